#include "data/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zelvik {

QString programFilePath() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QStringLiteral("zelvik-cashflow") : path;
}

QString programFolder() {
  QString dir = QFileInfo(programFilePath()).absolutePath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString GetProgramTempFolder() {
  QString base = QDir::tempPath();
  if (!QDir(base).exists()) base = QStringLiteral("/tmp");
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  const QString folder = base + QFileInfo(programFilePath()).completeBaseName() + QStringLiteral(".TMP/");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace zelvik
