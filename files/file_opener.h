#pragma once

#include <QDateTime>
#include <QString>

namespace zelvik {

// Hands a working copy to the desktop's program for its type. Tests install a recorder
// instead of the desktop.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // False when no program could be started for the file.
  virtual bool openFile(const QString& path) = 0;
  // The command shown when the start failed.
  virtual QString commandLine(const QString& path) const;

  static FileOpener& instance();
  // A service owned by the caller; nullptr restores the desktop.
  static void install(FileOpener* opener);
};

// The desktop's association (xdg-open behind QDesktopServices). It returns as soon as
// the program was asked to start; the program may still have the file open long after.
class DesktopOpener : public FileOpener {
 public:
  bool openFile(const QString& path) override;
};

// What a working copy looked like when it was handed over: a later look tells whether a
// program saved it. Size and modification time together, so an editor that saves within
// the same second still shows as a change when the size moved.
class FileWatch {
 public:
  explicit FileWatch(const QString& path);
  // True when the file now differs in time or size from the snapshot (a vanished file
  // counts as unchanged: there is nothing to store).
  bool changed() const;
  const QString& path() const { return m_path; }

 private:
  QString m_path;
  QDateTime m_modified;
  qint64 m_size = 0;
};

}  // namespace zelvik
