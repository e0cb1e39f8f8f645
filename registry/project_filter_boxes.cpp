/*
 * Keeps the project filter boxes in step with a Filters record that is held by reference and
 * shared with the owner. Before a query, the typed line edits are read into that record. Each of
 * the five picked filters stores a code there while its read-only box shows the matching name. A
 * static table maps each Which value to its Filters member, its selection window and a way to get
 * the name. The pick method opens that window, and set writes the code and the shown name
 * together. setTyped and make must run before any method that dereferences the boxes.
 */
#include "registry/project_filter_boxes.h"

#include <QLineEdit>
#include <QToolButton>

#include "app/selection.h"
#include "app/window_registry.h"
#include "data/tdm.h"

namespace zelvik::projektek {

namespace {

using NameOf = QString (*)(const SelectionResult&);

struct Picker {
  // This points to the int member of Filters that this picker fills, and set and pick reach it
  // through .*.
  int Filters::*code;
  const char* window;
  NameOf nameOf;
};

QString returnedName(const SelectionResult& result) { return result.valasztott_nev; }

// The entries must follow the order of Which, because pickers()[which] indexes this table. Partner
// and employee take the name the window returns. The other three look the name up by the chosen
// code.
const std::array<Picker, FilterBoxes::kCount>& pickers() {
  static const std::array<Picker, FilterBoxes::kCount> all{{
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
SelectionRequest requestFor(FilterBoxes::Which which, int current) {
  if (which == FilterBoxes::Partner) return CustomerPickRequest(current);
  SelectionRequest request;
  request.kezdo_kod = current;
  return request;
}

}  // namespace

QString employeeName(int code) {
  // Code 0 means no employee and skips the lookup, and an info whose kod stays 0 is treated as
  // unknown.
  if (code == 0) return {};
  MunkatarsInfo info;
  TDM::instance().GetMunkatarsInfo(code, info);
  return info.kod == 0 ? QString() : info.Nev;
}

void FilterBoxes::setTyped(QLineEdit* kod, QLineEdit* helyszin, QLineEdit* leiras, QLineEdit* megjegyzes) {
  m_kod = kod;
  m_helyszin = helyszin;
  m_leiras = leiras;
  m_megjegyzes = megjegyzes;
}

void FilterBoxes::clearTyped() {
  for (QLineEdit* text : {m_kod, m_helyszin, m_leiras, m_megjegyzes}) text->clear();
}

Filters FilterBoxes::withTyped() const {
  Filters filters = m_filters;
  filters.kod = m_kod->text();
  filters.helyszin = m_helyszin->text();
  filters.leiras = m_leiras->text();
  filters.megjegyzes = m_megjegyzes->text();
  return filters;
}

void FilterBoxes::takeTyped() {
  if (!m_kod->text().isEmpty()) {
    for (QLineEdit* text : {m_helyszin, m_leiras, m_megjegyzes}) text->clear();
    // Besides emptying the boxes, clearPicked writes 0 into every picked code, so the query
    // filters on the typed code alone.
    clearPicked();
  }
  m_filters = withTyped();
}

QLineEdit* FilterBoxes::make(Which which, QWidget* parent, const char* boxName, const char* buttonName,
                             QToolButton*& button) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(boxName));
  edit->setReadOnly(true);
  button = new QToolButton(parent);
  button->setObjectName(QLatin1String(buttonName));
  button->setText(QStringLiteral("..."));
  // The button takes the box's height so the two line up in a row.
  button->setFixedHeight(edit->sizeHint().height());
  m_boxes[which] = edit;
  m_buttons[which] = button;
  return edit;
}

int FilterBoxes::indexOf(const QObject* box) const {
  for (int i = 0; i < kCount; ++i)
    if (box == m_boxes[i]) return i;
  return -1;
}

void FilterBoxes::set(Which which, int code, const QString& name) {
  m_filters.*pickers()[which].code = code;
  // The code is stored first, then shown. The cursor goes to 0 so a long name shows from its
  // start.
  m_boxes[which]->setText(name);
  m_boxes[which]->setCursorPosition(0);
}

void FilterBoxes::clearPicked() {
  for (int i = 0; i < kCount; ++i) set(static_cast<Which>(i), 0, QString());
}

bool FilterBoxes::pick(Which which) {
  const Picker& picker = pickers()[which];
  auto* window = FindWindow<SelectionWindow>(QLatin1String(picker.window));
  // A missing picker window gives false and leaves both the focus and the filter unchanged.
  if (!window) return false;
  const SelectionResult result = window->select(requestFor(which, m_filters.*picker.code));
  // A cancelled pick keeps the old code and name, and the box still takes the focus.
  if (result.chosen) set(which, result.valasztott_kod, picker.nameOf(result));
  m_boxes[which]->setFocus();
  return result.chosen;
}

projektek_lista::PickedNames FilterBoxes::names() const {
  return {m_boxes[Partner]->text(), m_boxes[Besorolas]->text(), m_boxes[Statusz]->text(), m_boxes[Utemezes]->text(),
          m_boxes[Ellenorzi]->text()};
}

void FilterBoxes::setPicked(const Filters& codes, const projektek_lista::PickedNames& names) {
  set(Partner, codes.partner, names.partner);
  set(Besorolas, codes.besorolas, names.besorolas);
  set(Statusz, codes.statusz, names.statusz);
  set(Utemezes, codes.utemezes, names.utemezes);
  set(Ellenorzi, codes.ellenorzi, names.ellenorzi);
}

}  // namespace zelvik::projektek
