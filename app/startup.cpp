/*
 * Runs the program's start, step by step. The constructor takes the script folder, the script
 * policy and the public-address page from the installation. DataModuleCreate then runs the steps
 * in order, each reading and writing the shared machine settings. The connection loop retries
 * tryConnect and falls back to the connection dialog; afterConnect and openSharedDatasets run only
 * while a connection is open. A step that gives up calls requestEnd, which sets the end flag and
 * also closes the connection, so the later connected() checks skip every step after it.
 */
#include "app/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinterInfo>

#include "app/about_box.h"
#include "app/command_line.h"
#include "app/connect_form.h"
#include "app/dialogs.h"
#include "app/dressing.h"
#include "app/installation.h"
#include "app/machine_settings.h"
#include "app/modal.h"
#include "app/network_info.h"
#include "data/db_error.h"
#include "data/paths.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {

// A database that keeps failing after a successful connect (no owner table, say) is
// handled as a failed connection so the loop ends through the dialog.
constexpr int kMaxSilentPasses = 3;

// The protocol names tryConnect accepts from the settings; any other value, an empty one included,
// is replaced by postgresql-8 before connecting.
const QStringList kKnownProtocols{QStringLiteral("postgresql-9"), QStringLiteral("postgresql-8"),
                                  QStringLiteral("postgresql-7"), QStringLiteral("postgresql")};
}  // namespace

// An installed program keeps the update scripts it has run; otherwise they may be deleted. The
// three public fields are set here, so a caller can overwrite them before DataModuleCreate.
Startup::Startup(TDM& dm, AboutBox* splash, std::function<ConnectForm*()> connectForm)
    : scriptFolder(ProgramLayout::current().scriptFolder()),
      recordedScripts(ProgramLayout::current().installed ? SchemaBootstrap::RecordedScripts::Kept
                                                         : SchemaBootstrap::RecordedScripts::Deleted),
      publicAddressBaseUrl(Installation().publicAddressBaseUrl),
      m_dm(dm),
      m_splash(splash),
      m_connectForm(std::move(connectForm)) {}

bool Startup::connected() const { return m_dm.ZConnection().isConnected(); }

void Startup::progress(const QString& text) {
  if (m_splash) m_splash->IncProgress(text);
}

// Once at start, so the user learns why query dumps and the reconnect log are missing;
// the program itself works without them.
void Startup::warnOfUnsafeTempFolder() {
  try {
    // Called only for its check, since the returned folder is not used here. A TempFolderError
    // becomes a warning box and start-up goes on.
    GetProgramTempFolder();
  } catch (const TempFolderError& error) {
    Dialogs::instance().message(
        Dialogs::questionCaption(),
        error.message() + QStringLiteral("\rA program munkafájlokat (lekérdezések, kapcsolódási napló) nem "
                                         "ír bele, amíg a mappát rendbe nem teszik."),
        MsgIcon::Warning, MsgOk, MsgOk);
  }
}

void Startup::requestEnd() {
  m_endRequested = true;
  m_dm.ZConnection().disconnectFromServer();
}

void Startup::askPublicAddress() {
  MachineSettingsData& settings = MachineSettings();
  // An empty page address means no query at all: the internet is marked unavailable and PublicIp
  // keeps the value the loaded settings held.
  if (publicAddressBaseUrl.isEmpty()) {
    settings.InternetAvailable = false;
    return;
  }
  progress(QStringLiteral("Internet ellenőrzés / ip cím lekérdezés"));
  try {
    PublicIpQuery query;
    query.baseUrl = publicAddressBaseUrl;
    // The hook is used instead of the real query when it is set. A throwing query leaves PublicIp
    // unassigned and only clears InternetAvailable.
    settings.PublicIp = queryPublicIp ? queryPublicIp() : QueryPublicIp(query);
  } catch (const std::exception&) {
    settings.InternetAvailable = false;
  }
}

bool Startup::DataModuleCreate() {
  UiHooks& ui = UiHooks::instance();
  m_dm.clearUserCache();
  LoadMachineSettings();
  MachineSettingsData& settings = MachineSettings();
  ui.setCursor(CursorShape::DatabaseBusy);

  warnOfUnsafeTempFolder();
  if (m_splash && !m_splash->isVisible()) m_splash->show();
  askPublicAddress();
  // Both switches are checked after the query, so they override its result; /LOCALSAFE also pins
  // the local server below.
  if (HasSwitch(QStringLiteral("/LOCALNET")) || HasSwitch(QStringLiteral("/LOCALSAFE")))
    settings.InternetAvailable = false;
  // The host is compared in any letter case. For example, Host "LocalHost" with port 6000 becomes
  // localhost:5432, with the public address set to localhost too.
  if (settings.Host.toLower() == QLatin1String("localhost") || HasSwitch(QStringLiteral("/LOCALSAFE"))) {
    settings.PublicIp = QStringLiteral("localhost");
    settings.Host = QStringLiteral("localhost");
    settings.Port = QStringLiteral("5432");
  }
  const LocalHostInfo local = GetLocalHostAndIp();
  settings.LocalHostName = local.hostName;
  settings.LocalIp = local.address;
  progress(QStringLiteral("Adatbázis kapcsolódás. [") + settings.Host + QLatin1Char(':') + settings.Database +
           QLatin1Char(']'));

  // The connection must be closed before the loop. If it is open, it is closed, a box is shown and
  // the start ends with the cursor restored.
  if (m_dm.ZConnection().isConnected()) {
    m_dm.ZConnection().disconnectFromServer();
    Dialogs::instance().message(Dialogs::questionCaption(), QStringLiteral("ZConnection.Connected default !!!!!!!!!!"),
                                MsgIcon::None, MsgOk, MsgOk);
    m_endRequested = true;
    ui.setCursor(CursorShape::Default);
    return false;
  }
  // The no-internet note appears only when a query page exists but no address came back.
  if (settings.PublicIp.isEmpty() && !publicAddressBaseUrl.isEmpty()) {
    Dialogs::instance().message(Dialogs::questionCaption(),
                                QStringLiteral("Valószínűleg nincs internet kapcsolat!\n"
                                               "A program egyes részfunkciói korlátozásra kerülnek!"),
                                MsgIcon::Information, MsgOk, MsgOk);
  }

  // The loop returns either connected or, after a cancelled dialog, disconnected; in the second
  // case neither step below runs.
  connectionLoop();
  if (connected() && !afterConnect()) {
    ui.setCursor(CursorShape::Default);
    return false;
  }
  if (connected() && !openSharedDatasets()) {
    ui.setCursor(CursorShape::Default);
    return false;
  }
  ui.setCursor(CursorShape::Default);
  return !m_endRequested;
}

bool Startup::tryConnect() {
  MachineSettingsData& settings = MachineSettings();
  // An unknown protocol is overwritten in the settings themselves, so the dialog later shows
  // postgresql-8.
  if (!kKnownProtocols.contains(settings.Protocol)) settings.Protocol = QStringLiteral("postgresql-8");
  m_dm.ZConnection().disconnectFromServer();
  m_dm.ZConnection().setParams(connectionParams(settings));
  if (!m_dm.SafeZConnection(m_dm.ZConnection())) return false;
  // Settings are saved only after a successful connect, so values typed into the dialog are stored
  // once they work.
  SaveMachineSettings();
  // Opening and closing the test query proves that a statement runs. An exception from it reaches
  // connectionLoop as a failed pass.
  Dataset* test = m_dm.TesztZQuery();
  test->open();
  test->close();
  return true;
}

void Startup::connectionLoop() {
  MachineSettingsData& settings = MachineSettings();
  // Counts consecutive passes that threw; it is reset whenever the dialog is reached.
  int failedPasses = 0;
  for (;;) {
    bool ok = false;
    try {
      ok = tryConnect();
    } catch (const std::exception&) {
      // An error inside a pass starts the next one; one that keeps coming back is
      // treated as a failed connection so the user can correct the settings.
      if (++failedPasses < kMaxSilentPasses) continue;
    }
    // With kMaxSilentPasses at 3, passes 1 and 2 throw and start again at once; the third throw
    // falls through with ok false to the dialog. A pass that returns false without throwing goes
    // to the dialog straight away.
    if (ok) return;
    failedPasses = 0;
    m_dm.ZConnection().disconnectFromServer();
    if (HasSwitch(QStringLiteral("/LOCALNET"))) {
      Dialogs::instance().message(
          Dialogs::questionCaption(),
          QStringLiteral(
              "Helyi hálózati működésre utaló paraméterrel működik a program! (/LOCALNET)\n\n"
              "Ezért a szerver név mezőben vagy egy belső hálózati IP cím (a szerveré) legyen megadva,\n"
              "vagy ha ez a gép látja el a szerver funkciókat is, akkor a localhost szöveg utaljon a sajátgépre"),
          MsgIcon::Information, MsgOk, MsgOk);
    }
    // The dialog comes from the factory given to the constructor and is filled from the settings.
    // The public address is shown but not read back below.
    ConnectForm* form = m_connectForm();
    form->Edit_IP->setText(settings.PublicIp);
    form->Edit_host->setText(settings.Host);
    form->Edit_DataBase->setText(settings.Database);
    form->setProtocol(settings.Protocol);
    form->Edit_UserId->setText(settings.User);
    form->Edit_Pass->setText(settings.Password);
    form->Edit_port->setText(settings.Port);
    // Cancelling closes the connection and leaves the loop. The dialog's fields are copied back
    // only when it is accepted.
    if (showModal(*form) != QDialog::Accepted) {
      m_dm.ZConnection().disconnectFromServer();
      return;
    }
    settings.Host = form->Edit_host->text();
    settings.Database = form->Edit_DataBase->text();
    settings.Protocol = form->protocol();
    settings.User = form->Edit_UserId->text();
    settings.Password = form->Edit_Pass->text();
    settings.Port = form->Edit_port->text();
  }
}

bool Startup::afterConnect() {
  progress(QStringLiteral("Átálló szkriptek futtatása."));
  const MachineSettingsData& settings = MachineSettings();
  m_dm.setWorkstation({settings.PublicIp, settings.LocalHostName, settings.LocalIp});
  if (!m_dm.QueryingUpdateScript(scriptFolder, recordedScripts)) {
    requestEnd();
    return false;
  }
  // If the scripts left the connection closed, the reconnect is skipped and true is returned;
  // DataModuleCreate then skips the shared datasets as well.
  if (!connected()) return true;
  try {
    m_dm.ZConnection().disconnectFromServer();
    // A fresh connection after the scripts. If it or opening the owner query throws, the user is
    // told to restart and the start ends.
    m_dm.ZConnection().connectToServer();
    if (!m_dm.TulajdonosZQuery()->isOpen()) m_dm.TulajdonosZQuery()->open();
  } catch (const std::exception&) {
    Dialogs::instance().message(QApplication::applicationName(),
                                QStringLiteral("Indítsa újra a programot, az átállás megtörtént!"), MsgIcon::None,
                                MsgOk, MsgOk);
    requestEnd();
    return false;
  }
  m_dm.RunFixedStatements();
  // The parameters that worked are stored in the data module, but only while the connection is
  // still open.
  if (connected()) m_dm.setConnectionParams(m_dm.ZConnection().params());
  return true;
}

bool Startup::openSharedDatasets() {
  progress(QStringLiteral("Adattáblák megnyitása."));
  if (!OpenCloseDatasets(&m_dm, QStringLiteral("OPEN"))) {
    requestEnd();
    return false;
  }
  m_dm.DevizaCheckAndRebuild();
  // The row of "admin", not of the working user: the working user's row is loaded only
  // after a reconnect.
  m_dm.SetSetup(QStringLiteral("admin"));
  InitColorSchemes();
  return true;
}

QStringList installedPrinters() {
  QStringList printers = QPrinterInfo::availablePrinterNames();
  // Qt's own PDF printer is always there and counts as a printer.
  printers << QStringLiteral("PDF");
  return printers;
}

bool CheckDefaultPrinter(const QStringList& printers) {
  // An empty list shows the printer error box and returns false.
  if (!printers.isEmpty()) return true;
  Dialogs::instance().message(QStringLiteral("Printer elérés hiba..."),
                              QStringLiteral("Nincs alapnyomtató definiálva vagy a program nem éri el a nyomtatót!\r\r"
                                             "FONTOS! Ha COMODO Antivirus rendszert használ, akkor annak egyik "
                                             "szolgáltatása\ra SANDBOX akadályozhatja a program frissítés utáni első "
                                             "indítását!"),
                              MsgIcon::None, MsgOk, MsgOk);
  return false;
}

}  // namespace zelvik
