/*
 * Tests the program's start-up against a PostgreSQL test database, along with reading the
 * installation settings, the printer check, the about box, the connection dialog, the guard around
 * main and the busy window shown during a reconnect. The StartupTest fixture moves the settings
 * into a temporary data folder, resets the global switches and machine settings, and stubs the
 * public-address query. It also collects every status line the splash shows. ScriptedDialogs and
 * ScriptedModal record the message boxes and modal windows the code raises, and a test can answer
 * a modal window through a handler. writeSettings must run before DataModuleCreate, because the
 * start-up reads the connection from the saved file and not from memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/about_box.h"
#include "app/app_ui_hooks.h"
#include "app/command_line.h"
#include "app/connect_form.h"
#include "app/dialogs.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/installation.h"
#include "app/machine_settings.h"
#include "app/modal.h"
#include "app/progress_form.h"
#include "app/startup.h"
#include "data/db_error.h"
#include "data/paths.h"
#include "data/session.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
// The members are built in declaration order. dataHome exists before anything looks up the
// settings folder, and startup is built after dm, splash and form, which it is given.
struct StartupTest : ::testing::Test {
  StartupTest() {
    // This must come before any settings path is computed, so that each test writes its settings
    // file under its own temporary folder and never under the user's real one.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // Resets the switches to the bare program name. Tests such as /localnet and /LocalSafe set
    // switches on shared state, and the next test must not inherit them.
    InitCommandLineSwitches({QStringLiteral("zelvik-cashflow")});
    // Clears the global settings so no values carry over from an earlier test.
    MachineSettings() = MachineSettingsData{};
    // Sets the data module's retry timeout to one second.
    dm.setRetryTimeoutMs(1000);
    // A fixed documentation address stands in for the network query. The first test expects it to
    // end up in MachineSettings().PublicIp.
    startup.queryPublicIp = [] { return QStringLiteral("192.0.2.7"); };
    // Records the texts in the order they are shown, so a test can compare the exact sequence of
    // start-up steps.
    QObject::connect(&splash, &AboutBox::statusShown, [this](const QString& text) { statusTexts << text; });
    // Gives the UI hooks the splash's visibility and its SetTableName. The name of each dataset
    // being opened then reaches statusTexts, and the first test expects "TulajdonosZQuery" among
    // them.
    hooks.setSplash([this] { return splash.isVisible(); }, [this](const QString& text) { splash.SetTableName(text); });
  }

  // Settings that reach the test database, as the settings file would hold them.
  void writeSettings(const QString& database, const QString& protocol = QStringLiteral("postgresql-7.3")) {
    const ConnectionParams server = TestDatabase::serverParams(database);
    MachineSettingsData& s = MachineSettings();
    s.Host = server.host;
    s.Port = QString::number(server.port);
    s.Database = database;
    // The user comes from the test server's parameters and the password is left empty, so the
    // connection relies on the server's own authentication.
    s.User = server.user;
    s.Password = QString();
    // The old "postgresql-7.3" default lets the first test check that a successful start writes
    // "postgresql-8" back to the file.
    s.Protocol = protocol;
    ASSERT_TRUE(SaveMachineSettings());
    // Clearing the in-memory copy after saving forces the start-up to load everything from the
    // file it just wrote.
    MachineSettings() = MachineSettingsData{};
  }

  // Reads a key straight from the [DataBase] section of the saved file, so a test sees what was
  // written back and not what is in memory.
  QString savedValue(const QString& key) {
    IniDocument ini;
    ini.load(SettingsLocations::current().mainFile());
    return ini.value(QStringLiteral("DataBase"), key);
  }

  QTemporaryDir dataHome;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  AboutBox splash;
  ProgressForm busy;
  AppUiHooks hooks{&busy};
  ConnectForm form;
  Startup startup{dm, &splash, [this] { return &form; }};
  QStringList statusTexts;
};
}  // namespace

// A good connection gives four fixed status lines in order, then the dataset names, then an empty
// line at the end. No dialog and no message box appear.
TEST_F(StartupTest, ConnectsWritesTheSettingsBackAndOpensTheSharedDatasets) {
  writeSettings(db.name());
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_TRUE(startup.connected());
  EXPECT_FALSE(startup.endRequested());
  EXPECT_EQ(modal.shown(), 0);
  EXPECT_TRUE(dm.TulajdonosZQuery()->isOpen());
  // The saved protocol was "postgresql-7.3" and the start-up rewrote it.
  EXPECT_EQ(savedValue(QStringLiteral("Protocol")), QStringLiteral("postgresql-8"));
  EXPECT_EQ(MachineSettings().PublicIp, QStringLiteral("192.0.2.7"));
  EXPECT_FALSE(MachineSettings().LocalHostName.isEmpty());
  EXPECT_EQ(dm.ZConnection_behind().params().database, db.name());

  const QString host = TestDatabase::serverParams(db.name()).host;
  ASSERT_GE(statusTexts.size(), 5);
  EXPECT_EQ(
      statusTexts.mid(0, 4),
      (QStringList{QStringLiteral("Internet ellenőrzés / ip cím lekérdezés"),
                   QStringLiteral("Adatbázis kapcsolódás. [") + host + QLatin1Char(':') + db.name() + QLatin1Char(']'),
                   QStringLiteral("Átálló szkriptek futtatása."), QStringLiteral("Adattáblák megnyitása.")}));
  EXPECT_TRUE(statusTexts.contains(QStringLiteral("TulajdonosZQuery")));
  // The last status is empty, so the splash is cleared once the start-up finishes.
  EXPECT_EQ(statusTexts.last(), QString());
  EXPECT_EQ(dialogs.calls().size(), 0u);
}

TEST_F(StartupTest, AFailedConnectionGoesThroughTheDialogAndKeepsTheTypedValues) {
  // The database does not exist, so the first connect fails. The unusual protocol "postgresql-9"
  // shows whether the dialog starts from the saved values.
  writeSettings(QStringLiteral("nincs_ilyen_adatbazis"), QStringLiteral("postgresql-9"));
  InitCommandLineSwitches({QStringLiteral("zelvik-cashflow"), QStringLiteral("/localnet")});
  QString shownProtocol, shownIp;
  // Captures what the dialog shows, types the right database name and accepts. The retry then
  // connects and the typed value is saved.
  modal.setHandler([&](QDialog& dialog) {
    auto& connect = static_cast<ConnectForm&>(dialog);
    shownProtocol = connect.protocol();
    shownIp = connect.Edit_IP->text();
    connect.Edit_DataBase->setText(db.name());
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_TRUE(startup.connected());
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_EQ(shownProtocol, QStringLiteral("postgresql-9"));
  EXPECT_EQ(shownIp, QStringLiteral("192.0.2.7"));
  EXPECT_EQ(savedValue(QStringLiteral("Database")), db.name());
  // The only message box is the notice about the local-network switch. The failed first connect
  // itself raises none.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Helyi hálózati működésre utaló paraméterrel")));
  // The switch also counts as no internet.
  EXPECT_FALSE(MachineSettings().InternetAvailable);
}

// With no settings file, cancelling the dialog leaves the program running but unconnected, and no
// settings file is created.
TEST_F(StartupTest, CancelledDialogLeavesTheProgramRunningWithoutConnectionAndWritesNothing) {
  writeSettings(QStringLiteral("nincs_ilyen_adatbazis"));
  QFile::remove(SettingsLocations::current().mainFile());
  // Puts a value in memory only, so the test can check that cancelling does not save it.
  MachineSettings().Database = QStringLiteral("x");
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_FALSE(startup.connected());
  EXPECT_FALSE(startup.endRequested());
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_FALSE(QFile::exists(SettingsLocations::current().mainFile()));
  EXPECT_FALSE(dm.TulajdonosZQuery()->isOpen());
}

// /LocalSafe replaces the saved host and port with localhost:5432 and also counts as no internet.
TEST_F(StartupTest, LocalSafeForcesLocalhostOnTheStandardPort) {
  writeSettings(db.name());
  InitCommandLineSwitches({QStringLiteral("zelvik-cashflow"), QStringLiteral("/LocalSafe")});
  QStringList shown;
  // Records the host, port and address fields as the dialog shows them, then cancels.
  modal.setHandler([&](QDialog& dialog) {
    auto& connect = static_cast<ConnectForm&>(dialog);
    shown << connect.Edit_host->text() << connect.Edit_port->text() << connect.Edit_IP->text();
    return int(QDialog::Rejected);
  });
  startup.DataModuleCreate();
  // Nothing listens on localhost:5432 here (the test server has only its socket), so
  // the dialog shows what the switch forced.
  EXPECT_EQ(shown, (QStringList{"localhost", "5432", "localhost"}));
  EXPECT_FALSE(MachineSettings().InternetAvailable);
}

// The connection succeeds but opening the owner table fails. The start-up ends in the dialog once,
// and because the scripted modal does not accept it here, it finishes unconnected instead of
// retrying forever.
TEST_F(StartupTest, ADatabaseWithoutTheOwnerTableEndsInTheDialogInsteadOfLooping) {
  db.exec(QStringLiteral("DROP TABLE tulajdonos"));
  writeSettings(db.name());
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_FALSE(startup.connected());
}

TEST_F(StartupTest, AnAlreadyConnectedSessionEndsTheProgram) {
  writeSettings(db.name());
  // Opens the program's connection before the start-up runs. The start-up treats this as an error:
  // it returns false, asks the program to end and closes the connection.
  dm.ZConnection().setParams(db.params());
  dm.ZConnection().connectToServer();
  EXPECT_FALSE(startup.DataModuleCreate());
  EXPECT_TRUE(startup.endRequested());
  EXPECT_FALSE(dm.ZConnection().isConnected());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("ZConnection.Connected default !!!!!!!!!!"));
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow dialog"));
}

// An empty public address gives a single no-internet warning, and the start-up still returns true.
TEST_F(StartupTest, NoPublicAddressWarnsAndGoesOn) {
  writeSettings(db.name());
  startup.queryPublicIp = [] { return QString(); };
  EXPECT_TRUE(startup.DataModuleCreate());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Valószínűleg nincs internet kapcsolat!\n"
                                                    "A program egyes részfunkciói korlátozásra kerülnek!"));
}

// An installation whose public-address page cannot be reached (a port nobody listens
// on) warns; one that names no such page neither asks nor warns.
TEST_F(StartupTest, AnUnreachableEndpointWarnsOfNoInternet) {
  writeSettings(db.name());
  quint16 closedPort = 0;
  {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    closedPort = server.serverPort();
  }
  // With no stub, the start-up queries the base URL itself and gets a refused connection.
  startup.queryPublicIp = nullptr;
  startup.publicAddressBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
  EXPECT_TRUE(startup.DataModuleCreate());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Valószínűleg nincs internet kapcsolat!")));
  EXPECT_FALSE(MachineSettings().InternetAvailable);
}

// With an empty base URL, the query stub is never called and the internet-check status line is
// skipped.
TEST_F(StartupTest, AnInstallationWithoutAnEndpointNeitherAsksNorWarns) {
  writeSettings(db.name());
  int queries = 0;
  startup.queryPublicIp = [&] {
    ++queries;
    return QString();
  };
  startup.publicAddressBaseUrl.clear();
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_TRUE(startup.connected());
  EXPECT_EQ(queries, 0);
  EXPECT_EQ(dialogs.calls().size(), 0u);
  EXPECT_FALSE(statusTexts.contains(QStringLiteral("Internet ellenőrzés / ip cím lekérdezés")));
}

TEST(InstallationSettingsTest, MissingKeysKeepTheDefaultsAndAnEmptyKeyStaysEmpty) {
  // A missing file gives the defaults for every key.
  test::OwnTempFolder folder;
  const InstallationSettings defaults;
  EXPECT_EQ(ReadInstallationSettings(folder.path() + QStringLiteral("/nincs.ini")).publicAddressBaseUrl,
            defaults.publicAddressBaseUrl);

  const QString path = folder.path() + QStringLiteral("/installation.ini");
  // An empty PublicAddressUrl overrides the default with an empty value. The spaces around
  // SupportPhone are trimmed. HostedServer sits under [Other], so it is ignored.
  ASSERT_TRUE(replaceFile(path,
                          "[Installation]\r\nPublicAddressUrl=\r\nSupportPhone= +36 30 123 4567 \r\n"
                          "UpdaterUrl=https://letoltes.example/frissito\r\nDownloadUser=ugyfel\r\n"
                          "RemoteHelpCommand=\r\n"
                          "[Other]\r\nHostedServer=nem.ez\r\n"));
  const InstallationSettings read = ReadInstallationSettings(path);
  EXPECT_TRUE(read.publicAddressBaseUrl.isEmpty());
  EXPECT_EQ(read.supportPhone, QStringLiteral("+36 30 123 4567"));
  EXPECT_EQ(read.hostedServerName, defaults.hostedServerName);
  EXPECT_EQ(read.proxyTestUrl, defaults.proxyTestUrl);
  EXPECT_EQ(read.onlineHelpSite, defaults.onlineHelpSite);
  // The update's address and account come only from the installation.
  EXPECT_TRUE(defaults.updaterUrl.isEmpty());
  EXPECT_TRUE(defaults.downloadUser.isEmpty());
  EXPECT_EQ(read.updaterUrl, QStringLiteral("https://letoltes.example/frissito"));
  EXPECT_EQ(read.downloadUser, QStringLiteral("ugyfel"));
  // A key the file does not name keeps its default even when other update keys are set.
  EXPECT_EQ(read.updaterFile, defaults.updaterFile);
  EXPECT_TRUE(read.remoteHelpCommand.isEmpty());
}

// The administrator's file sets the installation; a file beside the program (a copy of
// its own, the demo) changes only the keys it names.
TEST(InstallationSettingsTest, TheAdministratorsFileIsReadFirstAndTheProgramsKeysWin) {
  test::OwnTempFolder folder;
  // The administrator's folder comes first in the list and the program's folder second, so keys
  // read later override earlier ones. Both folders end with a slash, as the expected paths show.
  const ProgramLayout layout =
      ProgramLayout::of(folder.path() + QStringLiteral("/program"), folder.path() + QStringLiteral("/etc"));
  ASSERT_EQ(installationSettingsPaths(layout),
            (QStringList{folder.path() + QStringLiteral("/etc/installation.ini"),
                         folder.path() + QStringLiteral("/program/installation.ini")}));
  ASSERT_TRUE(QDir().mkpath(layout.configFolder) && QDir().mkpath(layout.programFolder));
  // A key commented out with ';' is ignored, so PublicAddressUrl keeps its default.
  ASSERT_TRUE(replaceFile(layout.configFolder + QStringLiteral("installation.ini"),
                          "; the defaults stay where a key is commented out\r\n[Installation]\r\n"
                          ";PublicAddressUrl=http://nem.ez\r\nHostedServer=db.ceg.hu\r\nSupportPhone=+36 1 111 1111\r\n"));
  const InstallationSettings defaults;
  InstallationSettings read = ReadInstallationSettings(installationSettingsPaths(layout));
  EXPECT_EQ(read.hostedServerName, QStringLiteral("db.ceg.hu"));
  EXPECT_EQ(read.supportPhone, QStringLiteral("+36 1 111 1111"));
  EXPECT_EQ(read.publicAddressBaseUrl, defaults.publicAddressBaseUrl);

  // The program's file changes only SupportPhone and PublicAddressUrl. HostedServer still comes
  // from the administrator's file.
  ASSERT_TRUE(replaceFile(layout.programFolder + QStringLiteral("installation.ini"),
                          "[Installation]\r\nPublicAddressUrl=\r\nSupportPhone=+36 1 222 2222\r\n"));
  read = ReadInstallationSettings(installationSettingsPaths(layout));
  EXPECT_EQ(read.hostedServerName, QStringLiteral("db.ceg.hu"));
  EXPECT_EQ(read.supportPhone, QStringLiteral("+36 1 222 2222"));
  EXPECT_TRUE(read.publicAddressBaseUrl.isEmpty());
  EXPECT_EQ(read.remoteHelpCommand, defaults.remoteHelpCommand);
}

// The package's file lists every key commented out with the program's own value, so
// an administrator who takes a line in changes nothing until the value is edited.
TEST(InstallationSettingsTest, ThePackagesFileShowsEveryKeyWithTheProgramsValue) {
  // The shipped file sits two folders above the test source folder, under packaging.
  QFile shipped(QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("../../packaging/installation.ini")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(shipped.readAll());
  // Read as shipped, with every key commented out, it must give exactly the defaults.
  EXPECT_TRUE(ReadInstallationSettings(shipped.fileName()) == InstallationSettings{});

  // With the multiline option, '^' matches at each line start. Each ";Key=" line loses only its
  // semicolon and keeps the key and its value.
  static const QRegularExpression commentedKey(QStringLiteral("^;([A-Za-z]+=)"), QRegularExpression::MultilineOption);
  QString uncommented = text;
  uncommented.replace(commentedKey, QStringLiteral("\\1"));
  const QStringList keys{"PublicAddressUrl", "ProxyTestUrl", "HostedServer", "SupportPhone",
                         "OnlineHelpSite", "UpdaterUrl", "UpdaterFile", "DownloadUser",
                         "DownloadPassword", "RemoteHelpCommand", "RemoteHelpUrl"};
  // Each key must start a line of its own, so a key mentioned inside a comment does not count.
  for (const QString& key : keys)
    EXPECT_TRUE(uncommented.contains(QStringLiteral("\n") + key + QLatin1Char('='))) << key.toStdString();
  test::OwnTempFolder folder;
  const QString path = folder.path() + QStringLiteral("/installation.ini");
  ASSERT_TRUE(replaceFile(path, uncommented.toUtf8()));
  // With every line taken in, the result must still equal the defaults, which proves each shipped
  // value is the program's own.
  EXPECT_TRUE(ReadInstallationSettings(path) == InstallationSettings{});
}

TEST(PrinterCheck, NoPrinterAtAllShowsTheMessageOnce) {
  ScriptedDialogs dialogs;
  // An empty printer list fails the check and shows one message with the printer-error caption.
  EXPECT_FALSE(CheckDefaultPrinter({}));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Printer elérés hiba..."));
  EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Nincs alapnyomtató definiálva")));
  // The second call, with the machine's installed printers, must pass without adding a second
  // message.
  EXPECT_TRUE(CheckDefaultPrinter(installedPrinters()));
  EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST(AboutBox, VersionTextAndProgress) {
  // The version is the major number, a dot, then the minor and release digits side by side. For
  // example, (1, 1, 0) gives "1.10" and (2, 0, 3) gives "2.03".
  EXPECT_EQ(GetProgramVersion(1, 1, 0), QStringLiteral("1.10"));
  EXPECT_EQ(GetProgramVersion(2, 0, 3), QStringLiteral("2.03"));
  AboutBox box;
  const auto* label = box.findChild<QLabel*>(QStringLiteral("Label_Verzio"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), QStringLiteral("V") + GetProgramVersion());
  // The about box is visible as soon as it is constructed.
  EXPECT_TRUE(box.isVisible());
  box.IncProgress(QStringLiteral("egy"));
  box.IncProgress(QStringLiteral("kettő"));
  box.SetTableName(QStringLiteral("TulajdonosZQuery"));
  // Each IncProgress call adds one step, so two calls give 2. SetTableName only replaces the
  // status text.
  EXPECT_EQ(box.progress(), 2);
  EXPECT_EQ(box.statusText(), QStringLiteral("TulajdonosZQuery"));
  // Deactivated hides the box and clears its status text.
  box.Deactivated();
  EXPECT_FALSE(box.isVisible());
  EXPECT_TRUE(box.statusText().isEmpty());
}

TEST(ConnectFormTest, EnterMovesOnDefaultsFillAndOnlyTheActionsClose) {
  ConnectForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  form.Edit_host->setFocus();
  // Return moves the focus to the next field instead of accepting the dialog.
  QTest::keyClick(form.Edit_host, Qt::Key_Return);
  EXPECT_TRUE(form.Edit_DataBase->hasFocus());
  form.findChild<QPushButton*>(QStringLiteral("Button_port_default"))->click();
  EXPECT_EQ(form.Edit_port->text(), QStringLiteral("5432"));
  form.setProtocol(QStringLiteral("postgresql"));
  form.findChild<QPushButton*>(QStringLiteral("Button_protocol_default"))->click();
  EXPECT_EQ(form.protocol(), QStringLiteral("postgresql-8"));
  EXPECT_EQ(form.Edit_Pass->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(form.Edit_IP->isReadOnly());

  // The close box does not close it; Esc is Mégsem's key.
  form.close();
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  form.show();
  form.Rogzit->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  form.show();
  form.Megszakit->trigger();
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Dressed like every other window, and before any scheme is loaded its action bar still
// shares the header's colour instead of the style's grey.
TEST(ConnectFormTest, TheActionBarTakesTheHeadersColour) {
  // The first pass runs before any colour scheme is loaded and the second after InitColorSchemes.
  // ClearColorSchemes ends each pass, so later tests start without schemes.
  for (const bool schemes : {false, true}) {
    SCOPED_TRACE(schemes ? "with colour schemes" : "before the schemes are loaded");
    if (schemes) InitColorSchemes();
    ConnectForm form;
    form.show();
    const auto* header = form.findChild<QWidget*>(QStringLiteral("PanelFej"));
    const auto* bar = form.findChild<QToolBar*>(QStringLiteral("ActionToolBar1"));
    ASSERT_TRUE(header && bar);
    // The bar must fill its own background, or its palette colour would not be painted and the
    // style's grey would show through.
    EXPECT_TRUE(bar->autoFillBackground());
    EXPECT_EQ(bar->palette().color(QPalette::Window), header->palette().color(QPalette::Window));
    if (schemes) {
      EXPECT_EQ(header->palette().color(QPalette::Window), ActiveColors()[SlotWindow]);
    }
    ClearColorSchemes();
  }
}

// The settings file is code page 1250: a Cyrillic password would be stored as "??????"
// and never connect again. The dialog says so and stays open with the focus in the field.
TEST(ConnectFormTest, AValueCodePage1250CannotHoldIsRefusedAndTheDialogStaysOpen) {
  // The settings file is written in code page 1250, so the dialog rejects a value that page cannot
  // hold and keeps the focus in that field.
  ScriptedDialogs dialogs;
  ConnectForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  form.Edit_host->setText(QStringLiteral("szerver.hu"));
  form.Edit_UserId->setText(QStringLiteral("Kovács"));
  // A fully Cyrillic password is refused with the message naming the password field.
  form.Edit_Pass->setText(QStringLiteral("пароль"));
  form.Rogzit->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text,
            QStringLiteral("A(z) „jelszó” mezőben olyan karakter van, amelyet a beállítások fájlja (1250-es kódlap) "
                           "nem tud tárolni.\rCsak közép-európai latin betűket használjon!"));
  EXPECT_TRUE(form.Edit_Pass->hasFocus());

  // The Hungarian letters ő and ű fit code page 1250, so the password now passes. The database
  // name has one Cyrillic letter, and the message quotes that letter.
  form.Edit_Pass->setText(QStringLiteral("árvíztűrő"));
  form.Edit_DataBase->setText(QStringLiteral("Cég_Дата"));
  form.Rogzit->trigger();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_TRUE(
      dialogs.calls()[1].text.startsWith(QStringLiteral("A(z) „Adatbázis neve” mezőben olyan karakter van "
                                                        "(„Д”)")))
      << dialogs.calls()[1].text.toStdString();
  EXPECT_TRUE(form.Edit_DataBase->hasFocus());

  // Once every field fits, Rogzit accepts and no further message appears.
  form.Edit_DataBase->setText(QStringLiteral("Cég_Adat"));
  form.Rogzit->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(dialogs.calls().size(), 2u);
}

// Before, such an error ran into std::terminate and the program vanished without a word.
TEST_F(StartupTest, AnErrorThatEscapesTheStartUpEndsWithAMessageBoxAndExitCodeOne) {
  writeSettings(db.name());
  // Dropping the currency table makes the start-up throw. guardedMain must turn that into an error
  // box and exit code 1, not the 0 or 2 the body would return.
  db.exec(QStringLiteral("DROP TABLE deviza CASCADE"));
  // The log's size before the run is 0 if the file does not exist yet. Seeking there reads only
  // what this run appended.
  const qint64 logBefore = QFileInfo(errorLogPath()).size();
  const int exitCode = guardedMain([this] { return startup.DataModuleCreate() ? 0 : 2; });
  EXPECT_EQ(exitCode, 1);
  ASSERT_FALSE(dialogs.calls().empty());
  const ScriptedDialogs::Call& box = dialogs.calls().back();
  EXPECT_EQ(box.icon, MsgIcon::Error);
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("Váratlan hiba történt, a program leáll.")));
  EXPECT_TRUE(box.text.contains(QStringLiteral("deviza"))) << box.text.toStdString();
  QFile log(errorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  log.seek(logBefore);
  // The log is written in code page 1250, so it is decoded that way before searching for the table
  // name.
  EXPECT_TRUE(decode1250(log.readAll()).contains(QStringLiteral("deviza")));
}

TEST(GuardedMain, ExitCodeOfTheBodyOrOneForAnythingThrown) {
  ScriptedDialogs dialogs;
  // A normal return passes the body's own code through unchanged and shows no box.
  EXPECT_EQ(guardedMain([] { return 0; }), 0);
  EXPECT_EQ(guardedMain([] { return 3; }), 3);
  EXPECT_TRUE(dialogs.calls().empty());
  // A thrown int is not a standard exception, so the box ends with the generic unknown-error text.
  EXPECT_EQ(guardedMain([]() -> int { throw 42; }), 1);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.endsWith(QStringLiteral("ismeretlen hiba")));
}

// What even so reaches std::terminate (an exception through the event loop) ends with
// exit code 1 after the box, not with an abort.
TEST(GuardedMainDeathTest, TerminationEndsWithExitCodeOne) {
  // The "threadsafe" style runs the death test in a freshly started copy of the test binary. This
  // keeps the already running Qt application out of the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        installTerminateHandler();
        std::terminate();
      },
      ::testing::ExitedWithCode(1), "");
}

// The start-up says once why there will be no query dumps or reconnect log, and goes on.
TEST_F(StartupTest, AnUnsafeTemporaryFolderIsReportedOnceAndTheStartGoesOn) {
  writeSettings(db.name());
  const test::OwnTempFolder own;
  // The folder name is built the way the expected message names it: the program file's base name,
  // a dash and the effective user id, placed inside own's folder.
  const QString folder = own.path() + QLatin1Char('/') + QFileInfo(programFilePath()).completeBaseName() +
                         QLatin1Char('-') + QString::number(::geteuid());
  // A symbolic link in place of the folder makes it unusable. The start-up warns once and still
  // connects.
  ASSERT_TRUE(QFile::link(own.path(), folder));
  EXPECT_TRUE(startup.DataModuleCreate());
  EXPECT_TRUE(startup.connected());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(dialogs.calls()[0].text.startsWith(
      QStringLiteral("A program ideiglenes mappája (%1) nem használható: szimbolikus hivatkozás áll a helyén.")
          .arg(folder)))
      << dialogs.calls()[0].text.toStdString();
}

// The real busy window during a reconnect: it shows each try and a "Mégse" button that
// keeps the other windows from input; pressing it ends the wait with the usual error.
TEST(ReconnectBusyWindow, ShowsTheTriesAndItsStopButtonEndsTheWait) {
  ProgressForm busy;
  // The hooks route the session's reconnect waiting into this busy window.
  AppUiHooks hooks(&busy);
  // A visible main window gives the application-modal busy window something to block.
  QWidget mainWindow;
  mainWindow.show();
  ConnectionParams away = TestDatabase::serverParams(QStringLiteral("postgres"));
  away.host = QStringLiteral("127.0.0.1");
  // Port 1 on the loopback address refuses every try, so each try fails quickly.
  away.port = 1;  // nothing listens there
  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.setParams(away);

  QStringList seen;
  bool buttonShown = false;
  bool modal = false;
  QTimer observer;
  // The observer only runs if the wait keeps processing events. It records each distinct try text
  // and presses Mégse once two tries have been seen.
  QObject::connect(&observer, &QTimer::timeout, [&] {
    if (!busy.isVisible()) return;
    if (!seen.contains(busy.text())) seen << busy.text();
    buttonShown = busy.stopButton()->isVisible();
    modal = busy.windowModality() == Qt::ApplicationModal;
    if (seen.size() == 2) busy.stopButton()->click();
  });
  observer.start(100);
  QElapsedTimer timer;
  timer.start();
  try {
    // Up to 30 tries are allowed, but pressing Mégse after the second ends the wait with the usual
    // PingServer error well within ten seconds.
    session.ensureAlive(QStringLiteral("Q"), QStringLiteral("Dataset"), 30);
    FAIL() << "no error";
  } catch (const DbError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("PingServer error!"));
  }
  EXPECT_LT(timer.elapsed(), 10000);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Kapcsolódás az adatbázishoz \u2026 (1/30)"),
                               QStringLiteral("Kapcsolódás az adatbázishoz \u2026 (2/30)")}));
  EXPECT_TRUE(buttonShown);
  EXPECT_TRUE(modal);
  // Once the wait ends, the window is hidden, its modality and stop button are back to normal, and
  // the stop request is cleared, so the next reconnect starts fresh.
  EXPECT_FALSE(busy.isVisible());
  EXPECT_EQ(busy.windowModality(), Qt::NonModal);
  EXPECT_TRUE(busy.stopButton()->isHidden());
  EXPECT_FALSE(busy.stopRequested());
}
