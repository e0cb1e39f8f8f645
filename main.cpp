#include <QApplication>

#include "app/application.h"
#include "app/dialogs.h"
#include "app/startup.h"
#include "app/window_registry.h"
#include "cashflow/menu_form.h"
#include "print/grid_column_edit_form.h"

// Creates every window once, in the program's fixed order, then runs the message loop.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  zelvik::QtDialogs dialogs;
  zelvik::Dialogs::install(&dialogs);
  if (!zelvik::CheckDefaultPrinter(zelvik::installedPrinters())) return 0;
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));

  zelvik::MenuForm menuForm;
  zelvik::WindowRegistry::instance().add(&menuForm);
  zelvik::Shell shell;
  shell.start();
  // The connection dialog may have been created by the start-up already; this is the
  // place it takes in the order otherwise.
  shell.connectForm();
  // The grid column editor, which every grid's "Táblázat oszlopainak karbantartása"
  // finds through the registry.
  zelvik::GridColumnEditForm gridColumnEditForm;
  zelvik::WindowRegistry::instance().add(&gridColumnEditForm);

  const int exitCode = shell.run(menuForm);
  zelvik::Dialogs::install(nullptr);
  return exitCode;
}
