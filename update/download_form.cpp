/*
 * Downloads files over HTTP or HTTPS and uses them to fetch and start the updater and the
 * remote-help tool. fetch runs one GET inside a local event loop and streams the body to a sink.
 * fetchText collects a small text this way, and downloadChecked hashes the body while writing it
 * to a save file. publishedSha256 and downloadProgram combine these into "download only what
 * matches the checksum beside it". StartProgramUpdate and OpenRemoteHelp show the window around
 * downloadProgram and then run the result. m_error is shared state: every fetch clears it first,
 * fail sets it and writes the log, and the callers append it to their warnings.
 */
#include "update/download_form.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "app/busy_cursor.h"
#include "app/installation.h"
#include "app/modal.h"
#include "app/window_helpers.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

QString messageCaption() { return QCoreApplication::applicationName(); }

void beepThreeTimes() {
  for (int i = 0; i < 3; ++i) QApplication::beep();
}

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

// The first 64 hexadecimal characters of a checksum file ("<hex>  <name>" or the bare
// hex); empty when there are none.
QByteArray checksumOf(const QByteArray& text) {
  // The word boundaries mean a hex run longer than 64 characters does not match. Lower-casing
  // makes the result comparable with QByteArray::toHex output.
  const QRegularExpression hex(QStringLiteral("\\b([0-9a-fA-F]{64})\\b"));
  const QRegularExpressionMatch match = hex.match(QString::fromLatin1(text));
  return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

}  // namespace

// Integer division truncates, e.g. 1572864 gives 1536 and 1023 gives 0; the default QLocale
// decides the grouping.
QString DownloadedSizeText(qint64 bytes) { return QLocale().toString(bytes / 1024) + QStringLiteral(" KB"); }

// updaterPath is a plain concatenation of programFolder() and updaterFile. proxy and timeoutMs
// keep their defaults, and remoteHelpDownloadFolder stays empty, so OpenRemoteHelp falls back to
// the program's temporary folder.
UpdatePlaces UpdatePlaces::fromInstallation() {
  const InstallationSettings& installation = Installation();
  UpdatePlaces places;
  places.updaterUrl = QUrl(installation.updaterUrl);
  places.updaterPath = programFolder() + installation.updaterFile;
  places.user = installation.downloadUser;
  places.password = installation.downloadPassword;
  places.remoteHelpCommand = installation.remoteHelpCommand;
  places.remoteHelpUrl = QUrl(installation.remoteHelpUrl);
  const QString command = installation.remoteHelpCommand;
  places.remoteHelpFolders = {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                              QStringLiteral("/opt/") + command,
                              QStringLiteral("/opt/") + command + QStringLiteral("/bin")};
  return places;
}

// places is filled from the installation here; tests overwrite its fields after construction.
DownloadForm::DownloadForm(QWidget* parent) : QDialog(parent), places(UpdatePlaces::fromInstallation()) {
  setObjectName(QStringLiteral("Form_D"));
  setWindowTitle(QStringLiteral("Adatok letöltése interneten keresztül ..."));
  // On top of every window, without the close and minimise buttons: it closes itself.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  // While shown, input to the other windows of the application is blocked.
  setWindowModality(Qt::ApplicationModal);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(48, 48));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  Label_D = new QLabel(this);
  Label_D->setObjectName(QStringLiteral("Label_D"));
  Label_D->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* right = new QVBoxLayout;
  right->addStretch();
  right->addWidget(Label_D);
  right->addWidget(ProgressBar);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Image1);
  layout->addLayout(right, 1);
  setFixedSize(420, 110);

  // The default ends the session and asks the event loop to exit with 0; the exit takes effect
  // only once control is back in that loop.
  endProgram = [] {
    TDM::instance().ZConnection().disconnectFromServer();
    QCoreApplication::exit(0);
  };
}

// A total of 0 or less means the size is unknown, so the maximum is kept. Values are clamped to
// INT_MAX because the bar takes int, and repaint draws at once.
void DownloadForm::showProgress(qint64 received, qint64 total) {
  if (total > 0 && ProgressBar->maximum() != static_cast<int>(std::min<qint64>(total, INT_MAX)))
    ProgressBar->setMaximum(static_cast<int>(std::min<qint64>(total, INT_MAX)));
  ProgressBar->setValue(static_cast<int>(std::min<qint64>(received, INT_MAX)));
  Label_D->setText(DownloadedSizeText(received));
  Label_D->repaint();
}

// Always returns false, so callers can write "return fail(...)". User info is stripped from the
// logged URL.
bool DownloadForm::fail(const QUrl& url, const QString& reason) {
  m_error = reason;
  WriteErrorLog(QStringLiteral("Letöltés sikertelen: %1: %2").arg(url.toString(QUrl::RemoveUserInfo), reason));
  return false;
}

// One GET, the body handed to `sink` chunk by chunk as it arrives; false (with the
// reason) on any failure, a refused chunk, a body beyond `limit` or shorter than the
// size the server announced.
bool DownloadForm::fetch(const QUrl& url, const std::function<bool(const QByteArray&)>& sink, qint64 limit) {
  // Clears the previous error, so publishedSha256 can tell a failed fetch from an empty body.
  m_error.clear();
  // Anything but http or https, including an empty URL, fails before any network work.
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
    return fail(url, QStringLiteral("Érvénytelen letöltési cím."));
  // The client and its cookie jar live for this call only, so cookies carry across the redirects
  // of one download and no further.
  QNetworkAccessManager client;
  ApplyProxySettings(client, places.proxy);
  client.setCookieJar(new QNetworkCookieJar(&client));
  QNetworkRequest request(url);
  // Redirects are followed, never from HTTPS down to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0"));
  request.setRawHeader("Connection", "Keep-Alive");
  request.setRawHeader("Proxy-Connection", "Keep-Alive");
  request.setRawHeader("Cache-Control", "no-cache");
  // The header is set up front and sent with every request, with the password encoded as UTF-8.
  if (!places.user.isEmpty())
    request.setRawHeader("Authorization",
                         "Basic " + (places.user + QLatin1Char(':') + places.password).toUtf8().toBase64());
  request.setTransferTimeout(places.timeoutMs);

  QNetworkReply* reply = client.get(request);
  QEventLoop loop;
  qint64 received = 0;
  bool refused = false;
  // received keeps counting after a refusal so the reason test below still holds. With fetchText's
  // 65536 limit, a 70000-byte body is aborted once the total passes 65536.
  connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    received += chunk.size();
    if (refused) return;
    if (received > limit || !sink(chunk)) {
      refused = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::downloadProgress, &loop,
          [this](qint64 done, qint64 total) { showProgress(done, total); });
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The loop is entered only if the reply has not already finished, since finished would never
  // fire again. Excluding user input keeps clicks out while timers and sockets, such as a test
  // server on this thread, are still served.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The reply is read below, so it is only scheduled for deletion here.
  reply->deleteLater();
  Label_D->clear();

  // Over the limit, or refused by the sink, which has already put its own reason into m_error
  // (downloadChecked's "unwritable" text).
  if (refused) return fail(url, received > limit ? QStringLiteral("A válasz túl hosszú.") : m_error);
  // The status is 0 when no HTTP answer came, e.g. on a timeout or a refused connection.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError)
    return fail(url,
                status ? QStringLiteral("HTTP %1: %2").arg(status).arg(reply->errorString()) : reply->errorString());
  // Any other answer without a network error, such as a redirect that was not followed, counts as
  // failure.
  if (status != 200) return fail(url, QStringLiteral("HTTP %1").arg(status));
  const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
  // A reply that ended without error but short, e.g. 100000 received of 200000 announced, is
  // reported with both counts.
  if (announced.isValid() && announced.toLongLong() != received)
    return fail(url, QStringLiteral("A letöltés megszakadt (%1 / %2 bájt).").arg(received).arg(announced.toLongLong()));
  return true;
}

// Capped at 64 KiB; on failure the result is empty and m_error holds the reason.
QByteArray DownloadForm::fetchText(const QUrl& url) {
  QByteArray text;
  const bool fetched = fetch(
      url,
      [&](const QByteArray& chunk) {
        text += chunk;
        return true;
      },
      64 * 1024);
  return fetched ? text : QByteArray();
}

// No checksum: an empty sha256 skips the comparison in downloadChecked.
bool DownloadForm::Letoltes(const QUrl& url, const QString& targetFile) { return downloadChecked(url, targetFile, {}); }

bool DownloadForm::downloadChecked(const QUrl& url, const QString& targetFile, const QByteArray& sha256) {
  // The busy cursor lasts for the whole call, and the bar restarts at 0 of 100.
  BusyCursor busy;
  ProgressBar->setMaximum(100);
  ProgressBar->setValue(0);
  // The body goes into a temporary file beside the target, which it replaces only once
  // it is whole and checked.
  QSaveFile file(targetFile);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Used for the open, write and commit failures, with file's error string read at the moment of
  // the failure.
  const auto unwritable = [&] {
    return QStringLiteral("A fájl nem írható: %1 (%2)").arg(QDir::toNativeSeparators(targetFile), file.errorString());
  };
  // If the temporary file cannot be opened, no request is sent at all.
  bool done = file.open(QIODevice::WriteOnly);
  if (!done) {
    fail(url, unwritable());
  } else {
    done = fetch(
        url,
        [&](const QByteArray& chunk) {
          hash.addData(chunk);
          // A short write refuses the chunk; the m_error set here is what fetch's refused branch
          // reports.
          if (file.write(chunk) == chunk.size()) return true;
          m_error = unwritable();
          return false;
        },
        std::numeric_limits<qint64>::max());
    // The expected checksum is lower-cased so an upper-case published value still matches.
    if (done && !sha256.isEmpty() && hash.result().toHex() != sha256.toLower())
      done = fail(url, QStringLiteral("A letöltött fájl ellenőrzőösszege nem egyezik a kiszolgálón közölttel."));
    // The target is replaced only here, after the body is whole and checked.
    if (done && !file.commit()) done = fail(url, unwritable());
    // Discards the temporary file; the older target keeps its bytes.
    if (!done) file.cancelWriting();
  }
  // Cleared here too, because the open-failure path never reaches fetch.
  Label_D->clear();
  return done;
}

QByteArray DownloadForm::publishedSha256(const QUrl& url) {
  QUrl checksumUrl = url;
  checksumUrl.setPath(url.path() + QStringLiteral(".sha256"));
  const QByteArray text = fetchText(checksumUrl);
  // A failed fetch has already set m_error and logged it. An empty body without an error falls
  // through and fails as a missing checksum.
  if (text.isEmpty() && !m_error.isEmpty()) return {};
  const QByteArray sum = checksumOf(text);
  if (sum.isEmpty()) fail(checksumUrl, QStringLiteral("Az ellenőrzőösszeg hiányzik vagy hibás."));
  return sum;
}

// A program from the server: only with the checksum published beside it, and started
// only when the body matched it; then it may be run by its owner.
bool DownloadForm::downloadProgram(const QUrl& url, const QString& target) {
  // Without a usable published checksum, nothing is downloaded.
  const QByteArray sum = publishedSha256(url);
  if (sum.isEmpty()) return false;
  if (!downloadChecked(url, target, sum)) return false;
  // The result of setting permissions is not checked; only the file's existence decides the return
  // value.
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
  return QFile::exists(target);
}

// Asks first, then downloads the updater, runs it, and ends the program whether or not it started.
void DownloadForm::StartProgramUpdate() {
  if (!Dialogs::instance().ask(QStringLiteral("Frissítés letöltés"),
                               QStringLiteral("A program interneten keresztül közvetlenül frissíthető!\r"
                                              "A frissítés során a Zelvik Cash-Flow az adatok megtartása mellett "
                                              "kerül lecserélésre."),
                               MsgYes))
    return;
  if (places.updaterUrl.isEmpty()) {
    Dialogs::instance().warning(messageCaption(),
                                QStringLiteral("Ebben a telepítésben nincs megadva, honnan tölthető le a frissítés "
                                               "(installation.ini, UpdaterUrl).\rLépjen kapcsolatba a "
                                               "rendszergazdájával!"));
    return;
  }
  // The window is shown only for the download and hidden whatever its outcome.
  setWindowTitle(QStringLiteral("Frissítő program letöltése"));
  show();
  const bool downloaded = downloadProgram(places.updaterUrl, places.updaterPath);
  hide();
  if (!downloaded) {
    // The screen would otherwise stay silent: the user asked for an update and must know
    // it did not happen (the reason is in the error log too).
    Dialogs::instance().warning(
        messageCaption(),
        QStringLiteral("A frissítő program letöltése nem sikerült, a program nem frissült.\r") + m_error);
    return;
  }
  // A nonzero result means the updater did not start; after the beeps and the error, endProgram
  // still runs.
  if (RunProgram(quoted(places.updaterPath), false, ShowMode::Minimized) != 0) {
    beepThreeTimes();
    Dialogs::instance().error(messageCaption(),
                              QStringLiteral("A frissítés nem tudott elindulni. Egy külső program akadályozza a "
                                             "működését!\rLépjen kapcsolatba a rendszergazdájával!"));
  }
  // The updater replaces the program: it must not be running any more.
  if (endProgram) endProgram();
}

// Starts the installed tool when possible; otherwise downloads it with its checksum and starts the
// copy.
void DownloadForm::OpenRemoteHelp() {
  const QString command = places.remoteHelpCommand;
  // PATH is searched first, then the configured folders.
  QString installed = QStandardPaths::findExecutable(command);
  if (installed.isEmpty()) installed = QStandardPaths::findExecutable(command, places.remoteHelpFolders);
  // A tool that is found but fails to start falls through to a fresh download.
  if (!installed.isEmpty() && RunProgram(quoted(installed), false, ShowMode::Minimized) == 0) return;
  if (places.remoteHelpUrl.isEmpty()) {
    Dialogs::instance().warning(messageCaption(),
                                QStringLiteral("A távsegítő program (%1) nincs telepítve, és ebben a telepítésben "
                                               "nincs megadva, honnan tölthető le.\rLépjen kapcsolatba a "
                                               "rendszergazdájával!")
                                    .arg(command));
    return;
  }
  QString folder = places.remoteHelpDownloadFolder;
  if (folder.isEmpty()) folder = GetProgramTempFolder();
  // The downloaded file takes the command's name inside the chosen folder.
  const QString target = QDir(folder).filePath(command);
  setWindowTitle(QStringLiteral("Távsegítő program letöltése"));
  show();
  const bool downloaded = downloadProgram(places.remoteHelpUrl, target);
  hide();
  if (!downloaded) {
    Dialogs::instance().warning(messageCaption(),
                                QStringLiteral("A távsegítő program letöltése nem sikerült.\r") + m_error);
    return;
  }
  // Unlike the update, a failed start here reports the error and leaves the program running.
  if (RunProgram(quoted(target), false, ShowMode::Minimized) != 0) {
    beepThreeTimes();
    Dialogs::instance().error(messageCaption(),
                              QStringLiteral("Az indítás nem sikerült.\rLépjen kapcsolatba a rendszergazdájával!"));
  }
}

}  // namespace zelvik
