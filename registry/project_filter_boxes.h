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

// A member of staff's name as the project windows show it; empty for none (0) or an
// unknown code.
QString employeeName(int code);

// The boxes of the project filters, as the registry and the project list both hold them.
// Four are typed: code, location, description and remarks. Five are chosen in another
// window: partner, classification, status, schedule and checking employee; each of those
// has a read-only box showing the chosen row's name and a "..." button, and its code
// goes into the filters.
class FilterBoxes {
 public:
  enum Which { Partner, Besorolas, Statusz, Utemezes, Ellenorzi };
  static constexpr int kCount = 5;

  explicit FilterBoxes(Filters& filters) : m_filters(filters) {}

  void setTyped(QLineEdit* kod, QLineEdit* helyszin, QLineEdit* leiras, QLineEdit* megjegyzes);
  void clearTyped();
  // The filters with the texts the typed boxes hold now.
  Filters withTyped() const;
  // Before a query: the typed texts become the filters. A typed code names one project,
  // so the other filters are emptied first (they would only hide it).
  void takeTyped();

  // Makes a picked filter's box and its button, named as given.
  QLineEdit* make(Which which, QWidget* parent, const char* boxName, const char* buttonName, QToolButton*& button);

  QLineEdit* box(Which which) const { return m_boxes[which]; }
  QToolButton* button(Which which) const { return m_buttons[which]; }
  // The filter whose box this is, -1 for none.
  int indexOf(const QObject* box) const;

  void set(Which which, int code, const QString& name);
  void clearPicked();
  // Opens the filter's picker on the current value; true when a row was chosen (it is
  // then the filter). The box takes the focus unless the picker is missing.
  bool pick(Which which);

  // The names the picked boxes show, and all five picked filters set at once.
  projektek_lista::PickedNames names() const;
  void setPicked(const Filters& codes, const projektek_lista::PickedNames& names);

 private:
  Filters& m_filters;
  QLineEdit* m_kod = nullptr;
  QLineEdit* m_helyszin = nullptr;
  QLineEdit* m_leiras = nullptr;
  QLineEdit* m_megjegyzes = nullptr;
  std::array<QLineEdit*, kCount> m_boxes{};
  std::array<QToolButton*, kCount> m_buttons{};
};

}  // namespace zelvik::projektek
