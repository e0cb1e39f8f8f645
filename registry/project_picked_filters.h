#pragma once

#include <QString>
#include <array>

#include "registry/projektek_lista_query.h"
#include "registry/projektek_query.h"

class QLineEdit;
class QObject;
class QToolButton;
class QWidget;

namespace zelvik::projektek {

// The five project filters chosen in another window rather than typed: partner,
// classification, status, schedule and checking employee. Each has a read-only box
// showing the chosen row's name and a "..." button; the code goes into the filters.
// The registry and the project list hold the same set.
class PickedFilters {
 public:
  enum Which { Partner, Besorolas, Statusz, Utemezes, Ellenorzi };
  static constexpr int kCount = 5;

  explicit PickedFilters(Filters& filters) : m_filters(filters) {}

  // Makes the box and its button, named as given, into the set.
  QLineEdit* make(Which which, QWidget* parent, const char* boxName, const char* buttonName, QToolButton*& button);

  QLineEdit* box(Which which) const { return m_boxes[which]; }
  QToolButton* button(Which which) const { return m_buttons[which]; }
  // The filter whose box this is, -1 for none.
  int indexOf(const QObject* box) const;

  void set(Which which, int code, const QString& name);
  void clear();
  // Opens the filter's picker on the current value; true when a row was chosen (it is
  // then the filter). The box takes the focus unless the picker is missing.
  bool pick(Which which);

  // The names the boxes show, and all five set at once.
  projektek_lista::PickedNames names() const;
  void setAll(const Filters& codes, const projektek_lista::PickedNames& names);

 private:
  Filters& m_filters;
  std::array<QLineEdit*, kCount> m_boxes{};
  std::array<QToolButton*, kCount> m_buttons{};
};

}  // namespace zelvik::projektek
