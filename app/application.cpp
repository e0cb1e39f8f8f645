/*
 * Sets the Hungarian locale and Qt's translations, and owns the windows and objects the start-up
 * needs. Shell builds the busy window, the splash, the data module and the UI hooks in member
 * order. It registers the windows and hands the start-up a factory for the connection dialog. run
 * then shows the main window and queues the splash's Deactivated.
 */
#include "app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "app/about_box.h"
#include "app/app_ui_hooks.h"
#include "app/connect_form.h"
#include "app/progress_form.h"
#include "app/startup.h"
#include "app/window_registry.h"
#include "data/tdm.h"

namespace zelvik {

bool SpeakHungarian() {
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  QLocale::setDefault(hungarian);
  // Lives as long as the application, which keeps a pointer to it.
  static QTranslator* translator = nullptr;
  // A repeated call only resets the default locale; a failed load leaves the pointer null, so the
  // next call tries again.
  if (translator) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (!loaded->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(loaded)) {
    delete loaded;
    return false;
  }
  translator = loaded;
  return true;
}

Shell::Shell()
    : m_progress(std::make_unique<ProgressForm>()),
      m_about(std::make_unique<AboutBox>()),
      m_dm(std::make_unique<TDM>()),
      m_hooks(std::make_unique<AppUiHooks>(m_progress.get())) {
  WindowRegistry::instance().add(m_progress.get());
  WindowRegistry::instance().add(m_about.get());
  AboutBox* splash = m_about.get();
  m_hooks->setSplash([splash] { return splash->isVisible(); },
                     [splash](const QString& text) { splash->SetTableName(text); });
  m_startup = std::make_unique<Startup>(*m_dm, splash, [this] { return &connectForm(); });
}

Shell::~Shell() {
  WindowRegistry::instance().remove(m_progress.get());
  WindowRegistry::instance().remove(m_about.get());
  if (m_connect) WindowRegistry::instance().remove(m_connect.get());
}

void Shell::start() { m_startup->DataModuleCreate(); }

bool Shell::endRequested() const { return m_startup->endRequested(); }

ConnectForm& Shell::connectForm() {
  if (!m_connect) {
    m_connect = std::make_unique<ConnectForm>();
    addWindow(m_connect.get());
  }
  return *m_connect;
}

void Shell::addWindow(QWidget* window) {
  WindowRegistry::instance().add(window);
  if (m_about->isVisible()) m_about->SetTableName(QStringLiteral("Ablak létrehozása: ") + window->windowTitle());
}

int Shell::run(QMainWindow& mainWindow) {
  if (endRequested()) return 0;
  mainWindow.show();
  mainWindow.activateWindow();
  // The main window taking over closes the splash.
  QTimer::singleShot(0, m_about.get(), &AboutBox::Deactivated);
  QApplication::exec();
  return 0;
}

}  // namespace zelvik
