#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/network_info.h"
#include "app/program_update.h"

class QLabel;
class QProgressBar;

namespace zelvik {

// "1 536 KB": the bytes so far in whole kilobytes, grouped as the workstation groups
// thousands.
QString DownloadedSizeText(qint64 bytes);

// Where the update and the remote-support tool come from and go to. The defaults are
// the installation's (installation.ini) and the program's folders; tests point them at
// a local server and folders of their own.
struct UpdatePlaces {
  QUrl updaterUrl;
  QString updaterPath;  // the updater's file beside the program
  QString user;         // the download server's account (basic authentication)
  QString password;
  QString remoteHelpCommand;
  QUrl remoteHelpUrl;
  QStringList remoteHelpFolders;  // looked at after the PATH
  QString remoteHelpDownloadFolder;
  ProxyCheck proxy;
  int timeoutMs = 30000;  // no byte for this long ends a download

  static UpdatePlaces fromInstallation();
};

// "Adatok letöltése interneten keresztül ...": a small window on top of the others with
// a download picture, the bar and the amount so far. It downloads over HTTP or HTTPS
// (proxy from "proxy.cfg", redirects, cookies, basic authentication) into a temporary
// file beside the target that replaces the target only when the body arrived whole (and
// matched its checksum when one is given): a failed or cut download never leaves a half
// file, and an older file of the name stays as it was.
class DownloadForm : public QDialog, public ProgramUpdater {
  Q_OBJECT

 public:
  explicit DownloadForm(QWidget* parent = nullptr);

  // Downloads `url` into `targetFile`; true on success. A failure is written to the
  // error log and kept in lastError().
  bool Letoltes(const QUrl& url, const QString& targetFile);
  // The same, the body's SHA-256 (hex) must equal `sha256`.
  bool downloadChecked(const QUrl& url, const QString& targetFile, const QByteArray& sha256);
  // A small text from the server (a checksum file): empty on failure.
  QByteArray fetchText(const QUrl& url);
  QString lastError() const { return m_error; }

  void StartProgramUpdate() override;
  void OpenRemoteHelp() override;

  UpdatePlaces places;
  // Ends the program after the updater was started (or could not be): the main session
  // is closed and the message loop ends. Tests record it instead.
  std::function<void()> endProgram;

  QLabel* Image1;
  QProgressBar* ProgressBar;
  QLabel* Label_D;

 private:
  bool fetch(const QUrl& url, const std::function<bool(const QByteArray&)>& sink, qint64 limit);
  bool fail(const QUrl& url, const QString& reason);
  // The checksum published beside `url`; empty after a failure.
  QByteArray publishedSha256(const QUrl& url);
  bool downloadProgram(const QUrl& url, const QString& target);
  void showProgress(qint64 received, qint64 total);
  QString m_error;
};

}  // namespace zelvik
