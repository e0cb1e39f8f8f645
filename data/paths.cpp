/*
 * Finds where the program, its shipped data and its settings live, and builds the per-user
 * temporary folder. ProgramLayout::of decides between a self-contained copy and an installed
 * package by what lies beside the program, and current() runs it once for the running program.
 * GetProgramTempFolder names the folder, then checkedFolder creates it or opens it without
 * following links and accepts it only when this user owns it. If others may enter it, it is
 * tightened to owner-only access; any other case throws TempFolderError.
 */
#include "data/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace zelvik {

namespace {
QString withSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }

// Opened without following a link, so what is checked is the folder itself.
int openOwnFolder(const QByteArray& path) {
  // EEXIST is accepted, so an existing entry at that path still goes through the checks below
  // instead of being trusted.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return -1;
  // O_NOFOLLOW makes the open fail on a symbolic link and O_DIRECTORY on a plain file, so a link
  // or file in the folder's place never yields a descriptor.
  return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

QString refusalReason(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return QString::fromLocal8Bit(std::strerror(errno));
  // The owner must be the effective user, the same id that is put into the folder's name.
  if (info.st_uid != ::geteuid()) return QStringLiteral("a mappa egy másik felhasználóé");
  // 077 covers the group and other permission bits. fchmod works on the opened descriptor, so it
  // changes the folder that was checked and not whatever the path points to by then.
  if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
    return QStringLiteral("mások is írhatnak bele, és ez nem szüntethető meg");
  return {};
}

QString checkedFolder(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  const int fd = openOwnFolder(path);
  QString reason;
  if (fd < 0) {
    // errno is saved first because lstat below may overwrite it.
    const int error = errno;
    struct stat info {};
    const bool statted = ::lstat(path.constData(), &info) == 0;
    if (statted && S_ISLNK(info.st_mode))
      reason = QStringLiteral("szimbolikus hivatkozás áll a helyén");
    else if (statted && !S_ISDIR(info.st_mode))
      reason = QStringLiteral("a helyén egy fájl áll");
    else
      reason = QString::fromLocal8Bit(std::strerror(error));
  } else {
    reason = refusalReason(fd);
    ::close(fd);
  }
  // An empty reason means every check passed.
  if (reason.isEmpty()) return folder + QLatin1Char('/');
  throw TempFolderError(QStringLiteral("A program ideiglenes mappája (%1) nem használható: %2.")
                            .arg(QDir::toNativeSeparators(folder), reason));
}
}  // namespace

TempFolderError::TempFolderError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

QString programFilePath() {
  const QString path = QCoreApplication::applicationFilePath();
  // An empty application path falls back to a fixed name, so the temporary folder name still gets
  // a base.
  return path.isEmpty() ? QStringLiteral("zelvik-cashflow") : path;
}

QString programFolder() { return withSlash(QFileInfo(programFilePath()).absolutePath()); }

ProgramLayout ProgramLayout::of(const QString& programFolder, const QString& configFolder) {
  ProgramLayout layout;
  layout.programFolder = withSlash(programFolder);
  layout.dataFolder = layout.programFolder;
  layout.configFolder = withSlash(configFolder);
  // A "database_scripts" folder beside the program marks a self-contained copy: dataFolder stays
  // the program folder and installed stays false.
  if (isFolder(layout.programFolder + QStringLiteral("database_scripts"))) return layout;
  const QString shared = QDir::cleanPath(layout.programFolder + QStringLiteral(ZELVIK_DATA_FROM_PROGRAM));
  if (isFolder(shared)) {
    layout.dataFolder = withSlash(shared);
    layout.installed = true;
  }
  return layout;
}

const ProgramLayout& ProgramLayout::current() {
  // A function-local static, so the layout is worked out on the first call only and every later
  // call returns the same object.
  static const ProgramLayout layout = of(zelvik::programFolder());
  return layout;
}

QString ProgramLayout::configFile(const QString& name) const {
  const QString beside = programFolder + name;
  return QFileInfo::exists(beside) ? beside : configFolder + name;
}

QString ProgramLayout::userFilesFolder() const {
  if (!installed && QFileInfo(programFolder).isWritable()) return programFolder;
  return QDir::homePath();
}

QString GetProgramTempFolder() {
  QString base = QDir::tempPath();
  if (!QDir(base).exists()) base = QStringLiteral("/tmp");
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  // completeBaseName drops only the last suffix. For example, program "zelvik-cashflow" run by
  // user id 1000 gives "zelvik-cashflow-1000".
  const QString name =
      QFileInfo(programFilePath()).completeBaseName() + QLatin1Char('-') + QString::number(::geteuid());
  return checkedFolder(base + name);
}

}  // namespace zelvik
