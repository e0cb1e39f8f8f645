/*
 * Backs the five picked project filters. make creates each read-only box with its button and
 * stores both by slot. pick looks up the slot's selection window by name through a fixed table,
 * opens it on the current code and, when a row is chosen, hands the result to set. set writes the
 * code into the Filters object passed to the constructor and the name into the box. names and
 * setAll read or write all five names at once.
 */
#include "registry/project_picked_filters.h"

#include <QLineEdit>
#include <QToolButton>

#include "app/selection.h"
#include "app/window_registry.h"
#include "data/tdm.h"

namespace zelvik::projektek {

namespace {

using NameOf = QString (*)(const SelectionResult&);

// One row per filter: the Filters member that holds its code, the object name of its selection
// window, and how the shown name is taken from the picker's result.
struct Picker {
  int Filters::*code;
  const char* window;
  NameOf nameOf;
};

// The partner and employee pickers return the name along with the code; the three classification
// pickers are looked up by code instead.
QString returnedName(const SelectionResult& result) { return result.valasztott_nev; }

const std::array<Picker, PickedFilters::kCount>& pickers() {
  // Built on first call and indexed by Which, so its order must follow the enum: Partner,
  // Besorolas, Statusz, Utemezes, Ellenorzi.
  static const std::array<Picker, PickedFilters::kCount> all{{
      {&Filters::partner, "PartnerForm", returnedName},
      {&Filters::besorolas, "Projekt_besorolasForm",
       [](const SelectionResult& result) { return TDM::instance().GetProjekt_besorolasNev(result.valasztott_kod); }},
      {&Filters::statusz, "Projekt_statuszForm",
       [](const SelectionResult& result) { return TDM::instance().GetProjekt_statuszNev(result.valasztott_kod); }},
      {&Filters::utemezes, "Projekt_utemezesForm",
       [](const SelectionResult& result) { return TDM::instance().GetProjekt_utemezesNev(result.valasztott_kod); }},
      {&Filters::ellenorzi, "MunkatarsForm", returnedName},
  }};
  return all;
}

// The partner picker offers customers; the others start on the current row.
SelectionRequest requestFor(PickedFilters::Which which, int current) {
  if (which == PickedFilters::Partner) return CustomerPickRequest(current);
  SelectionRequest request;
  request.kezdo_kod = current;
  return request;
}

}  // namespace

QLineEdit* PickedFilters::make(Which which, QWidget* parent, const char* boxName, const char* buttonName,
                               QToolButton*& button) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(boxName));
  edit->setReadOnly(true);
  button = new QToolButton(parent);
  button->setObjectName(QLatin1String(buttonName));
  button->setText(QStringLiteral("..."));
  button->setFixedHeight(edit->sizeHint().height());
  // Stored by slot so that box, button, indexOf and set can find them later.
  m_boxes[which] = edit;
  m_buttons[which] = button;
  return edit;
}

int PickedFilters::indexOf(const QObject* box) const {
  for (int i = 0; i < kCount; ++i)
    if (box == m_boxes[i]) return i;
  return -1;
}

void PickedFilters::set(Which which, int code, const QString& name) {
  // Writes through the member pointer, so the code lands in the owner's Filters object and not in
  // a copy.
  m_filters.*pickers()[which].code = code;
  m_boxes[which]->setText(name);
  // Shows the start of a long name rather than its end.
  m_boxes[which]->setCursorPosition(0);
}

void PickedFilters::clear() {
  // Each slot gets code 0 and an empty box.
  for (int i = 0; i < kCount; ++i) set(static_cast<Which>(i), 0, QString());
}

bool PickedFilters::pick(Which which) {
  const Picker& picker = pickers()[which];
  auto* window = FindWindow<SelectionWindow>(QLatin1String(picker.window));
  // With no such window, nothing changes, the focus stays where it was, and the result is false.
  if (!window) return false;
  const SelectionResult result = window->select(requestFor(which, m_filters.*picker.code));
  // A cancelled pick keeps the old code and name.
  if (result.chosen) set(which, result.valasztott_kod, picker.nameOf(result));
  m_boxes[which]->setFocus();
  return result.chosen;
}

projektek_lista::PickedNames PickedFilters::names() const {
  return {m_boxes[Partner]->text(), m_boxes[Besorolas]->text(), m_boxes[Statusz]->text(), m_boxes[Utemezes]->text(),
          m_boxes[Ellenorzi]->text()};
}

void PickedFilters::setAll(const Filters& codes, const projektek_lista::PickedNames& names) {
  set(Partner, codes.partner, names.partner);
  set(Besorolas, codes.besorolas, names.besorolas);
  set(Statusz, codes.statusz, names.statusz);
  set(Utemezes, codes.utemezes, names.utemezes);
  set(Ellenorzi, codes.ellenorzi, names.ellenorzi);
}

}  // namespace zelvik::projektek
