/*
 * Picks the opener through a replaceable global and opens files through the desktop's URL handler.
 * It also snapshots a file's time and size, so a later check can tell whether the file was saved.
 */
#include "files/file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zelvik {

namespace {
FileOpener* installed = nullptr;
}  // namespace

QString FileOpener::commandLine(const QString& path) const {
  return QStringLiteral("xdg-open \"") + path + QLatin1Char('"');
}

FileOpener& FileOpener::instance() {
  static DesktopOpener desktop;
  return installed ? *installed : desktop;
}

void FileOpener::install(FileOpener* opener) { installed = opener; }

bool DesktopOpener::openFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

FileWatch::FileWatch(const QString& path) : m_path(path) {
  const QFileInfo info(path);
  m_modified = info.lastModified();
  m_size = info.size();
}

bool FileWatch::changed() const {
  QFileInfo info(m_path);
  // Without this the info could answer from its cache instead of the disk.
  info.setCaching(false);
  if (!info.exists()) return false;
  return info.lastModified() != m_modified || info.size() != m_size;
}

}  // namespace zelvik
