#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/action_keys.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "app/guard.h"
#include "app/startup.h"
#include "app/window_registry.h"
#include "cashflow/menu_form.h"
#include "program_windows.h"

namespace {

// The installed icon theme's picture of the program, or else the one built in.
QIcon programIcon() {
  QIcon builtIn;
  for (const QString& size : QDir(QStringLiteral(":/hicolor")).entryList(QDir::Dirs))
    builtIn.addFile(QStringLiteral(":/hicolor/%1/apps/zelvik-cashflow.png").arg(size));
  return QIcon::fromTheme(QStringLiteral("zelvik-cashflow"), builtIn);
}

// Creates every window once, in the program's fixed order, then runs the message loop.
// The main window comes first (it reads the command line), then the busy window, the
// splash and the data module, whose creation runs the start-up; the other windows
// follow in the order of ProgramWindows.
int runProgram() {
  if (!zelvik::CheckDefaultPrinter(zelvik::installedPrinters())) return 0;

  zelvik::MenuForm menuForm;
  zelvik::WindowRegistry::instance().add(&menuForm);
  zelvik::Shell shell;
  shell.start();
  const zelvik::ProgramWindows windows(shell);
  return shell.run(menuForm);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Set first: the box of an error that ends the start-up is captioned with it.
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  // The desktop entry's name, so a desktop puts the windows under its launcher and icon.
  application.setDesktopFileName(QStringLiteral("zelvik-cashflow"));
  application.setWindowIcon(programIcon());
  zelvik::SpeakHungarian();
  zelvik::UseProgramStyle();
  zelvik::QtDialogs dialogs;
  zelvik::Dialogs::install(&dialogs);
  zelvik::installTerminateHandler();
  const int exitCode = zelvik::guardedMain(runProgram);
  zelvik::Dialogs::install(nullptr);
  return exitCode;
}
