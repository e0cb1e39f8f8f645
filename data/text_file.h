#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {

// Text files of the program are written in code page 1250 with CR LF line ends,
// readable by the commercial system's tools on the same workstation.
QByteArray encode1250(const QString& text);
QString decode1250(const QByteArray& bytes);

// Appends the lines (each followed by CR LF) to the file, creating it when it does not
// exist. Returns false when the file cannot be written; callers that log ignore that.
bool appendLines1250(const QString& path, const QStringList& lines);

// Writes the file anew, readable only by its owner (mode 0600).
bool writePrivateFile1250(const QString& path, const QStringList& lines);

}  // namespace zelvik
