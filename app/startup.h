#pragma once

#include <QStringList>
#include <functional>

#include "data/bootstrap.h"

namespace zelvik {

class AboutBox;
class ConnectForm;
class TDM;

// What the data module's creation does at start: settings, public address, the
// connection loop with the connection dialog, update scripts, reconnect, the shared
// datasets, the user settings and the colour schemes. Each step runs only while the
// previous ones have not ended the start-up.
class Startup {
 public:
  Startup(TDM& dm, AboutBox* splash, std::function<ConnectForm*()> connectForm);

  // Loads the settings, asks for the public address, connects (through the connection
  // dialog while that fails), runs the update scripts and opens the shared datasets;
  // false when the program is to end.
  bool DataModuleCreate();
  bool endRequested() const { return m_endRequested; }
  bool connected() const;

  // The update scripts the program ships, and whether it may delete those it has run.
  QString scriptFolder;
  SchemaBootstrap::RecordedScripts recordedScripts = SchemaBootstrap::RecordedScripts::Deleted;
  // Where the public address is asked; empty: the installation has no such page, so
  // there is neither a query nor a warning about the internet.
  QString publicAddressBaseUrl;
  // The public-address query; replaceable so that a test needs no web endpoint.
  std::function<QString()> queryPublicIp;

 private:
  void connectionLoop();
  bool tryConnect();
  bool afterConnect();
  bool openSharedDatasets();
  void requestEnd();
  void warnOfUnsafeTempFolder();
  void progress(const QString& text);
  void askPublicAddress();

  TDM& m_dm;
  AboutBox* m_splash;
  std::function<ConnectForm*()> m_connectForm;
  bool m_endRequested = false;
};

// False (after the "Printer elérés hiba..." box) when the machine has no printer at all.
// The built-in PDF printer counts, so only a caller's explicit empty list fails.
bool CheckDefaultPrinter(const QStringList& printers);
QStringList installedPrinters();

}  // namespace zelvik
