/*
 * Holds one process-wide list of window pointers: add ignores repeats, remove drops every copy,
 * and find returns the first window whose object name matches, or null.
 */
#include "app/window_registry.h"

#include <QWidget>

namespace zelvik {

WindowRegistry& WindowRegistry::instance() {
  static WindowRegistry registry;
  return registry;
}

void WindowRegistry::add(QWidget* window) {
  if (!m_windows.contains(window)) m_windows.append(window);
}

void WindowRegistry::remove(QWidget* window) { m_windows.removeAll(window); }

QWidget* WindowRegistry::find(const QString& name) const {
  for (QWidget* window : m_windows)
    if (window->objectName() == name) return window;
  return nullptr;
}

QStringList WindowRegistry::names() const {
  QStringList out;
  for (QWidget* window : m_windows) out << window->objectName();
  return out;
}

}  // namespace zelvik
