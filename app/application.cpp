#include "app/application.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "app/app_ui_hooks.h"
#include "app/guard.h"
#include "app/progress_form.h"
#include "data/tdm.h"

namespace zelvik {

int runApplication(QApplication& application) {
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  QMainWindow mainWindow;
  mainWindow.setObjectName(QStringLiteral("MenuForm"));
  mainWindow.setWindowTitle(QStringLiteral("Zelvik CashFlow"));
  ProgressForm busy;
  AppUiHooks hooks(&busy);
  TDM dm;
  auto* label = new QLabel(&mainWindow);
  label->setAlignment(Qt::AlignCenter);
  mainWindow.setCentralWidget(label);
  guarded([&] {
    if (dm.SafeZConnection(dm.ZConnection()) && OpenCloseDatasets(&dm, QStringLiteral("OPEN")))
      label->setText(dm.GetSQLResult(QStringLiteral("select nev from tulajdonos limit 1")));
  });
  mainWindow.resize(1024, 700);
  mainWindow.show();
  return application.exec();
}

}  // namespace zelvik
