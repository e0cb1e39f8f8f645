/*
 * Carries the data layer's UiHooks calls to the real widgets. Busy calls go to the ProgressForm
 * given at construction, and splash calls go to the callbacks set by setSplash. Cursor, event and
 * error-box calls go to QApplication and the dialog service. Each busy and splash call does
 * nothing, or answers false, when its target is missing.
 */
#include "app/app_ui_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "app/dialogs.h"
#include "app/progress_form.h"

namespace zelvik {

AppUiHooks::AppUiHooks(ProgressForm* busy) : m_busy(busy) { UiHooks::install(this); }

AppUiHooks::~AppUiHooks() {
  // Uninstalls only when no other hooks object has been installed since this one.
  if (&UiHooks::instance() == this) UiHooks::install(nullptr);
}

bool AppUiHooks::busyVisible() const { return m_busy && m_busy->isVisible(); }

void AppUiHooks::busyShow(int range) {
  if (!m_busy) return;
  m_busy->DuckInit(range);
  m_busy->show();
  m_busy->raise();
}

void AppUiHooks::busySetText(const QString& text) {
  if (m_busy) m_busy->setText(text);
}

void AppUiHooks::busySetPosition(int position) {
  if (m_busy) m_busy->DuckRepaint(position);
}

void AppUiHooks::busyHide() {
  if (m_busy) m_busy->hide();
}

void AppUiHooks::busyOfferStop(bool offered) {
  if (m_busy) m_busy->offerStop(offered);
}

bool AppUiHooks::busyStopRequested() const { return m_busy && m_busy->stopRequested(); }

bool AppUiHooks::splashVisible() const { return m_splashVisible && m_splashVisible(); }

void AppUiHooks::splashSetTableName(const QString& text) {
  if (m_splashTableName) m_splashTableName(text);
}

void AppUiHooks::setCursor(CursorShape shape) {
  // Pops every override cursor, including ones pushed elsewhere, so the default cursor returns
  // whatever the nesting.
  if (shape == CursorShape::Default) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return;
  }
  const QCursor cursor(shape == CursorShape::Busy ? Qt::WaitCursor : Qt::BusyCursor);
  // Replacing the top cursor instead of pushing keeps repeated Busy or Working calls to one entry,
  // which a single Default call then removes.
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(cursor);
  else
    QApplication::setOverrideCursor(cursor);
}

void AppUiHooks::processEvents() { QApplication::processEvents(); }

void AppUiHooks::errorBox(const QString& caption, const QString& text) {
  Dialogs::instance().message(caption, text, MsgIcon::Error, MsgOk, MsgOk);
}

QList<QObject*> AppUiHooks::visibleWindows() const {
  QList<QObject*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) windows.append(widget);
  return windows;
}

void AppUiHooks::setSplash(std::function<bool()> visible, std::function<void(const QString&)> setTableName) {
  m_splashVisible = std::move(visible);
  m_splashTableName = std::move(setTableName);
}

}  // namespace zelvik
