#pragma once

#include <QString>

namespace zelvik {

// The running program's file and folder (with a trailing slash).
QString programFilePath();
QString programFolder();

// The user's temporary folder followed by the program file's name with ".TMP" as its
// extension; created when missing. Working files, opened attachments and the
// reconnect log live here.
QString GetProgramTempFolder();

}  // namespace zelvik
