#include "app/modal.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include "app/window_registry.h"

namespace zelvik {

namespace {
ModalRunner* installed = nullptr;
QHash<const QWidget*, QPointer<QWidget>> openers;
}  // namespace

int ModalRunner::run(QDialog& dialog) { return dialog.exec(); }

ModalRunner& ModalRunner::instance() {
  static ModalRunner real;
  return installed ? *installed : real;
}

void ModalRunner::install(ModalRunner* runner) { installed = runner; }

ScriptedModal::ScriptedModal() { ModalRunner::install(this); }

ScriptedModal::~ScriptedModal() {
  if (installed == this) ModalRunner::install(nullptr);
}

int ScriptedModal::run(QDialog& dialog) {
  ++m_shown;
  dialog.show();
  const int result = m_handler ? m_handler(dialog) : QDialog::Rejected;
  dialog.hide();
  dialog.setResult(result);
  return result;
}

namespace {
// Keeps a window above the window that opened it while it runs: the window manager holds
// a transient window over its parent, and one opened from a window that stays on top
// stays on top as well, or it would open behind its opener and the program would seem
// to hang. The windows are not reparented, since every window lives until the program
// ends and none owns another.
class AboveOpener {
 public:
  AboveOpener(QDialog& dialog, QWidget* opener) : m_dialog(dialog) {
    if (!opener || opener == &dialog) return;
    const bool onTop = opener->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop && !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
      m_addedOnTop = true;
    }
    opener->winId();
    dialog.winId();
    dialog.windowHandle()->setTransientParent(opener->windowHandle());
  }
  ~AboveOpener() {
    if (m_addedOnTop) m_dialog.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (QWindow* window = m_dialog.windowHandle()) window->setTransientParent(nullptr);
  }
  AboveOpener(const AboveOpener&) = delete;
  AboveOpener& operator=(const AboveOpener&) = delete;

 private:
  QDialog& m_dialog;
  bool m_addedOnTop = false;
};
}  // namespace

int showModal(QDialog& dialog) {
  QWidget* active = QApplication::activeWindow();
  const AboveOpener above(dialog, active);
  const QPointer<QWidget> previous = openers.value(&dialog);
  if (active && active != &dialog) openers.insert(&dialog, active);
  struct Restore {
    QDialog& dialog;
    QPointer<QWidget> previous;
    ~Restore() {
      if (previous)
        openers.insert(&dialog, previous);
      else
        openers.remove(&dialog);
    }
  } restore{dialog, previous};
  return ModalRunner::instance().run(dialog);
}

QWidget* openerOf(const QWidget* window) { return openers.value(window); }

bool isOpenedBy(const QWidget* window, const QWidget* ancestor) {
  // Bounded, so that a window shown again from its own opener chain cannot loop.
  for (int depth = 0; window && depth < 64; ++depth) {
    if (window == ancestor) return true;
    const QWidget* parent = window->parentWidget();
    window = parent ? parent->window() : openerOf(window);
  }
  return false;
}

void ShowModalByName(const QString& name, const QList<QPair<const char*, int>>& values) {
  auto* window = FindWindow<QDialog>(name);
  if (!window) return;
  for (const auto& [property, value] : values)
    if (window->metaObject()->indexOfProperty(property) >= 0) window->setProperty(property, value);
  showModal(*window);
}

}  // namespace zelvik
