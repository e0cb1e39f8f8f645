/*
 * Tests DownloadForm against a local HttpTestServer. The fixture points every place at a temporary
 * folder and at that server, and replaces endProgram with a counter. Dialog answers are scripted
 * with dialogs.answer and the calls are read back with dialogs.calls(). Each test drives one entry
 * point (Letoltes, StartProgramUpdate or OpenRemoteHelp) and then checks the requests the server
 * saw, the files left in the folder, the error log and the dialog calls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "app/program_update.h"
#include "app/window_registry.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/update/http_test_server.h"
#include "update/download_form.h"

using namespace zelvik;
using zelvik::test::HttpTestServer;

namespace {

// A file that cannot be opened reads as an empty byte array, so a missing file compares equal to
// an empty body.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from this helper, so the calling test goes on
// after a failed open.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Polls every 20 ms for up to 10 s while processing events, because a started script writes its
// mark from a separate process.
bool waitForFile(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  while (!QFile::exists(path) && clock.elapsed() < 10000) QTest::qWait(20);
  return QFile::exists(path);
}

// Lower-case hex, the same form that checksumOf and downloadChecked compare against.
QByteArray sha256Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A "program" that leaves a mark when it runs.
QByteArray markingScript(const QString& mark) { return "#!/bin/sh\necho elindult > '" + mark.toUtf8() + "'\n"; }

// Members are built in declaration order, so dir exists before the constructor body uses it and
// before server's handler can run; the destructor body runs while dir still exists.
struct DownloadTest : ::testing::Test {
  DownloadTest() {
    setErrorLogPath(dir.filePath(QStringLiteral("hibak.log")));
    // A file name inside the temporary folder that the test never writes.
    form.places.proxy.configPath = dir.filePath(QStringLiteral("nincs-proxy.cfg"));
    form.places.user = QStringLiteral("letolto");
    form.places.password = QStringLiteral("jelszó");
    form.places.updaterPath = dir.filePath(QStringLiteral("updaterzelvik"));
    form.places.updaterUrl = server.url(QStringLiteral("/frissito"));
    // Lets the silent "/csend" case fail after about 2 s of no bytes instead of the 30 s default.
    form.places.timeoutMs = 2000;
    // Counts calls instead of disconnecting and exiting, so the test process keeps running.
    form.endProgram = [this] { ++ended; };
  }
  ~DownloadTest() override { setErrorLogPath({}); }

  // The server's files; requests without the account get 401.
  HttpTestServer::Response answer(const HttpTestServer::Request& request) {
    // Built from the same UTF-8 bytes as fetch's header, so the non-ASCII password checks the
    // encoding too; even the redirect needs the account.
    const QByteArray expected = "Basic " + QByteArray("letolto:jelszó").toBase64();
    if (request.headers.value("authorization") != expected) return {401, "kell a jelszó", {}};
    // Letoltes on "/regi" therefore produces two recorded requests: the redirect and the file.
    if (request.path == "/regi") return {302, {}, {{"Location", "/frissito"}}};
    // Announces 200000 bytes, sends 100000 and hangs up.
    if (request.path == "/elvagva") return {200, QByteArray(200000, 'x'), {}, true};
    if (request.path == "/csend") return {200, {}, {}, false, true};
    // Any path not put into files, such as "/nincs", gets 404.
    if (!files.contains(request.path)) return {404, "nincs ilyen", {}};
    return {200, files.value(request.path), {}};
  }
  QString errorLog() const { return QString::fromUtf8(readFile(dir.filePath(QStringLiteral("hibak.log")))); }

  QTemporaryDir dir;
  QHash<QByteArray, QByteArray> files;
  HttpTestServer server{[this](const HttpTestServer::Request& request) { return answer(request); }};
  ScriptedDialogs dialogs;
  DownloadForm form;
  int ended = 0;
};

// 1572864 / 1024 = 1536, grouped with a no-break space in Hungarian and a comma in US English;
// 1023 / 1024 truncates to 0. The saved default locale is restored for later tests.
TEST(DownloadedSize, ThousandsGroupedAsTheWorkstationGroupsThem) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  EXPECT_EQ(DownloadedSizeText(1572864), QStringLiteral("1\u00a0536 KB"));
  EXPECT_EQ(DownloadedSizeText(1023), QStringLiteral("0 KB"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(DownloadedSizeText(1572864), QStringLiteral("1,536 KB"));
  QLocale::setDefault(before);
}

TEST_F(DownloadTest, TheAccountIsSentAndRedirectsAreFollowed) {
  const QString target = dir.filePath(QStringLiteral("letoltott.bin"));
  files.insert("/frissito", QByteArray(300000, 'u'));
  // The first request hits "/regi", gets 302 and the client follows it to "/frissito".
  EXPECT_TRUE(form.Letoltes(server.url(QStringLiteral("/regi")), target)) << form.lastError().toStdString();
  EXPECT_EQ(readFile(target), QByteArray(300000, 'u'));
  ASSERT_EQ(server.requests().size(), 2);
  EXPECT_EQ(server.requests()[0].headers.value("user-agent"), QByteArray("Mozilla/4.0"));
  EXPECT_EQ(server.requests()[0].headers.value("cache-control"), QByteArray("no-cache"));
  EXPECT_EQ(server.requests()[1].path, QByteArray("/frissito"));
  // fetch and downloadChecked clear the label once the download ends.
  EXPECT_TRUE(form.Label_D->text().isEmpty());

  // The wrong password makes the server answer 401, which fetch reports as "HTTP 401: ..." in
  // lastError().
  form.places.password = QStringLiteral("rossz");
  EXPECT_FALSE(form.Letoltes(server.url(QStringLiteral("/frissito")), target));
  EXPECT_TRUE(form.lastError().contains(QStringLiteral("401"))) << form.lastError().toStdString();
}

// Whatever goes wrong, the older file of the name stays byte for byte and no partial
// file is left beside it; the failure is in the error log.
TEST_F(DownloadTest, AFailedDownloadLeavesTheOlderFileWholeAndNothingElse) {
  const QString target = dir.filePath(QStringLiteral("regi.bin"));
  const QByteArray older("a korábbi változat\n");
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {
      {"/elvagva", "cut half-way"},
      {"/nincs", "404"},
      {"/csend", "no answer"},
  };
  for (const auto& c : cases) {
    // The older file is rewritten on each pass so every case starts from the same bytes.
    writeFile(target, older);
    // The log size before the call, so growth is checked per case.
    const qsizetype logged = errorLog().size();
    EXPECT_FALSE(form.Letoltes(server.url(QString::fromLatin1(c.path)), target)) << c.reason;
    EXPECT_EQ(readFile(target), older) << c.reason;
    // Only the log and the target remain: the temporary file beside the target was discarded.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("hibak.log"), QStringLiteral("regi.bin")}))
        << c.reason;
    EXPECT_GT(errorLog().size(), logged) << c.reason;
    // fail logs the URL, so the log names the failing path.
    EXPECT_TRUE(errorLog().contains(QString::fromLatin1(c.path))) << c.reason;
    // No override cursor may remain after the call, whichever way it failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.reason << ": the hourglass stays";
  }
  // A folder that cannot be written: nothing fetched is kept either.
  EXPECT_FALSE(form.Letoltes(server.url(QStringLiteral("/frissito")), dir.filePath(QStringLiteral("nincs/x.bin"))));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Answering no returns before any request, file write or endProgram call; the question is the only
// dialog.
TEST_F(DownloadTest, AnsweringNoChangesNothing) {
  dialogs.answer(MsgNo);
  form.StartProgramUpdate();
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_FALSE(QFile::exists(form.places.updaterPath));
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Frissítés letöltés"));
}

TEST_F(DownloadTest, TheUpdaterStartsOnlyWhenItMatchesItsChecksumAndThenTheProgramEnds) {
  const QString mark = dir.filePath(QStringLiteral("elindult"));
  const QByteArray updater = markingScript(mark);
  writeFile(form.places.updaterPath, "régi frissítő");

  // A body that is not what the server published: not kept, not started.
  files.insert("/frissito", updater);
  // The published checksum belongs to other bytes, so downloadChecked cancels the write and the
  // old updater stays.
  files.insert("/frissito.sha256", sha256Hex("valami más") + "  updaterzelvik\n");
  dialogs.answer(MsgYes);
  form.StartProgramUpdate();
  EXPECT_EQ(readFile(form.places.updaterPath), QByteArray("régi frissítő"));
  EXPECT_EQ(ended, 0);
  // The last dialog is the warning, whose text ends with m_error.
  EXPECT_TRUE(dialogs.calls().back().text.contains(QStringLiteral("ellenőrzőösszege nem egyezik")));
  // Gives a wrongly started program time to leave its mark before checking that it did not.
  QTest::qWait(200);
  EXPECT_FALSE(QFile::exists(mark));

  // checksumOf takes the first 64-hex run, so the trailing file name is ignored.
  files.insert("/frissito.sha256", sha256Hex(updater) + "  updaterzelvik\n");
  dialogs.clear();
  dialogs.answer(MsgYes);
  form.StartProgramUpdate();
  EXPECT_EQ(readFile(form.places.updaterPath), updater);
  // downloadProgram adds the owner's execute permission after the commit.
  EXPECT_TRUE(QFile::permissions(form.places.updaterPath) & QFileDevice::ExeOwner);
  EXPECT_TRUE(waitForFile(mark));
  EXPECT_EQ(ended, 1);
  // No warning or error follows a successful start.
  EXPECT_EQ(dialogs.calls().size(), 1u) << "only the question";
  EXPECT_FALSE(form.isVisible());
}

TEST_F(DownloadTest, AnUpdaterThatCannotStartIsReportedAndTheProgramStillEnds) {
  const QByteArray notAProgram("ez nem program\n");
  files.insert("/frissito", notAProgram);
  // A bare hex checksum with no file name is accepted as well.
  files.insert("/frissito.sha256", sha256Hex(notAProgram));
  dialogs.answer(MsgYes);
  form.StartProgramUpdate();
  EXPECT_EQ(ended, 1);
  // The question first, then the error about the start; endProgram still ran.
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_TRUE(dialogs.calls()[1].text.startsWith(QStringLiteral("A frissítés nem tudott elindulni.")));
}

TEST_F(DownloadTest, AnInstalledRemoteHelpToolStartsWithoutDownloading) {
  const QString mark = dir.filePath(QStringLiteral("tavsegito"));
  QDir(dir.path()).mkdir(QStringLiteral("opt"));
  // Written executable, which findExecutable needs in order to find it.
  writeFile(dir.filePath(QStringLiteral("opt/zelvik-probe-remote")), markingScript(mark), true);
  form.places.remoteHelpCommand = QStringLiteral("zelvik-probe-remote");
  form.places.remoteHelpFolders = {dir.filePath(QStringLiteral("opt"))};
  form.places.remoteHelpUrl = server.url(QStringLiteral("/tavsegito"));
  // The tool is not found on PATH, so it is found in remoteHelpFolders and started without any
  // request.
  form.OpenRemoteHelp();
  EXPECT_TRUE(waitForFile(mark));
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DownloadTest, AMissingRemoteHelpToolIsDownloadedCheckedAndStarted) {
  const QString mark = dir.filePath(QStringLiteral("tavsegito"));
  const QByteArray tool = markingScript(mark);
  files.insert("/tavsegito", tool);
  files.insert("/tavsegito.sha256", sha256Hex(tool));
  QDir(dir.path()).mkdir(QStringLiteral("munka"));
  form.places.remoteHelpCommand = QStringLiteral("zelvik-probe-remote");
  // "ures" is never created, so the lookup fails and the tool is downloaded into "munka".
  form.places.remoteHelpFolders = {dir.filePath(QStringLiteral("ures"))};
  form.places.remoteHelpDownloadFolder = dir.filePath(QStringLiteral("munka"));
  form.places.remoteHelpUrl = server.url(QStringLiteral("/tavsegito"));
  form.OpenRemoteHelp();
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("munka/zelvik-probe-remote"))), tool);
  EXPECT_TRUE(waitForFile(mark));
  EXPECT_TRUE(dialogs.calls().empty());

  // Without an address to fetch it from, the user is told so.
  form.places.remoteHelpUrl = QUrl();
  // A name installed nowhere, so the empty URL is reached and the warning names the command.
  form.places.remoteHelpCommand = QStringLiteral("zelvik-probe-nincs");
  form.OpenRemoteHelp();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("zelvik-probe-nincs")));
}

// Removed again at the end, so the registry does not keep a pointer to a destroyed form.
TEST(ProgramUpdater, TheMainWindowFindsTheDownloadWindowByItsName) {
  DownloadForm form;
  EXPECT_EQ(form.objectName(), QStringLiteral("Form_D"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Adatok letöltése interneten keresztül ..."));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  WindowRegistry::instance().add(&form);
  EXPECT_EQ(FindProgramUpdater(), &form);
  WindowRegistry::instance().remove(&form);
}

}  // namespace
