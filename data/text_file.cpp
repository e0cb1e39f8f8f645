#include "data/text_file.h"

#include <QFile>
#include <QTextCodec>

namespace zelvik {

namespace {
QTextCodec* codec1250() {
  static QTextCodec* codec = QTextCodec::codecForName("windows-1250");
  return codec;
}

QByteArray joinLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += encode1250(line);
    out += "\r\n";
  }
  return out;
}
}  // namespace

QByteArray encode1250(const QString& text) { return codec1250()->fromUnicode(text); }

QString decode1250(const QByteArray& bytes) { return codec1250()->toUnicode(bytes); }

bool appendLines1250(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = joinLines(lines);
  return file.write(bytes) == bytes.size();
}

bool writePrivateFile1250(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray bytes = joinLines(lines);
  return file.write(bytes) == bytes.size();
}

}  // namespace zelvik
