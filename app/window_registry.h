#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace zelvik {

// The program's windows, one instance each, in the order they were created. Windows
// find one another here by name (or by an interface they implement), so no window
// folder includes another's headers.
class WindowRegistry {
 public:
  static WindowRegistry& instance();

  void add(QWidget* window);
  void remove(QWidget* window);
  QWidget* find(const QString& name) const;
  QList<QWidget*> windows() const { return m_windows; }
  QStringList names() const;

  // The first window that implements the interface T.
  template <typename T>
  T* findInterface() const {
    for (QWidget* window : m_windows)
      if (auto* found = dynamic_cast<T*>(window)) return found;
    return nullptr;
  }

 private:
  QList<QWidget*> m_windows;
};

// The window of that name when it implements the interface T; null when the program
// has no such window (yet).
template <typename T>
T* FindWindow(const QString& name) {
  return dynamic_cast<T*>(WindowRegistry::instance().find(name));
}

}  // namespace zelvik
