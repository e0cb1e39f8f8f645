#pragma once

#include <memory>

class QMainWindow;
class QWidget;

namespace zelvik {

// Hungarian for the whole program: the default locale (month and day names, numbers)
// and Qt's own translations (standard buttons, dialogs), when the system has them.
// Returns whether the translations were found and installed.
bool SpeakHungarian();

class AboutBox;
class AppUiHooks;
class ConnectForm;
class ProgressForm;
class Startup;
class TDM;

// The windows every other window relies on, created in the program's fixed order after
// the main window: the busy window, the splash and the data module, whose creation runs
// the start-up. The connection dialog is created when the start-up first needs it.
class Shell {
 public:
  Shell();
  ~Shell();

  // Runs the data module's start-up (settings, connection, schema, shared datasets).
  void start();
  bool endRequested() const;

  ProgressForm& progressForm() { return *m_progress; }
  AboutBox& aboutBox() { return *m_about; }
  TDM& dm() { return *m_dm; }
  Startup& startup() { return *m_startup; }
  ConnectForm& connectForm();
  // A window created after the data module: registered, and its creation shown on the splash.
  void addWindow(QWidget* window);

  // Shows the main window (the splash then closes) and runs the message loop; the
  // exit code is 0 in every path.
  int run(QMainWindow& mainWindow);

 private:
  std::unique_ptr<ProgressForm> m_progress;
  std::unique_ptr<AboutBox> m_about;
  std::unique_ptr<TDM> m_dm;
  std::unique_ptr<AppUiHooks> m_hooks;
  std::unique_ptr<Startup> m_startup;
  std::unique_ptr<ConnectForm> m_connect;
};

}  // namespace zelvik
