#include "app/modal.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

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

int showModal(QDialog& dialog) {
  QWidget* active = QApplication::activeWindow();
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
