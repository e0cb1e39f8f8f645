#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {

// Text files of the program are written in code page 1250 with CR LF line ends,
// readable by the commercial system's tools on the same workstation.
QByteArray encode1250(const QString& text);
QString decode1250(const QByteArray& bytes);
// False when a character of the text has no place in code page 1250 (it would be
// written as "?").
bool fitsCodePage1250(const QString& text);

// Bytes that are valid UTF-8 and hold at least one non-ASCII character: a file that an
// editor saved in UTF-8 rather than in code page 1250 (plain ASCII is the same in both).
bool looksLikeUtf8(const QByteArray& bytes);

// Appends the lines (each followed by CR LF) to the file, creating it when it does not
// exist. A symbolic link in the file's place is not followed: the append fails. Returns
// false when the file cannot be written; callers that log ignore that.
bool appendLines1250(const QString& path, const QStringList& lines);

// Writes the file anew, readable only by its owner (mode 0600): into a temporary file of
// the same folder, flushed to disk, then renamed over the old one. A failure at any
// point leaves the old file as it was, and a symbolic link in the file's place is
// replaced, never followed.
bool replaceFile(const QString& path, const QByteArray& bytes);
bool writePrivateFile1250(const QString& path, const QStringList& lines);

// A working file (a query dump) written anew into the program's temporary folder. False
// when that folder is refused or the file cannot be written: a dump is no reason to stop
// the work it records.
bool writeWorkingFile1250(const QString& fileName, const QStringList& lines);

}  // namespace zelvik
