#include "app/modal.h"

#include <QDialog>
#include <QMetaObject>

#include "app/window_registry.h"

namespace zelvik {

namespace {
ModalRunner* installed = nullptr;
}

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

int showModal(QDialog& dialog) { return ModalRunner::instance().run(dialog); }

void ShowModalByName(const QString& name, const QList<QPair<const char*, int>>& values) {
  auto* window = FindWindow<QDialog>(name);
  if (!window) return;
  for (const auto& [property, value] : values)
    if (window->metaObject()->indexOfProperty(property) >= 0) window->setProperty(property, value);
  showModal(*window);
}

}  // namespace zelvik
