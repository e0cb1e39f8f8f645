#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "app/action_keys.h"
#include "data/tdm.h"

// Every test binary runs offscreen, also when CTest lists its tests at build time.
//
// CTest runs each test as a process of its own, side by side: every process works in a
// folder of its own under the run's temporary folder (the program's temporary folder,
// the reconnect logs, the error log, pictures), so no two tests share a file and no
// folder left by another account is in the way.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir own(QDir::tempPath() + QStringLiteral("/zelvik-test-XXXXXX"));
  if (!own.isValid()) {
    std::fprintf(stderr, "no temporary folder of its own: %s\n", qPrintable(own.errorString()));
    return 1;
  }
  // ZELVIK_KEEP_TEST_FOLDER keeps it, with its pictures, for a look after the run.
  own.setAutoRemove(qEnvironmentVariableIsEmpty("ZELVIK_KEEP_TEST_FOLDER"));
  qputenv("TMPDIR", QFile::encodeName(own.path()));
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = own.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  zelvik::setErrorLogPath(own.path() + QStringLiteral("/errors.log"));
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  // The windows draw as in the program: tool bar buttons underline their marked letter.
  zelvik::UseProgramStyle();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
