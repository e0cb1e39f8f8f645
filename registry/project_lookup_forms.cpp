/*
 * Builds the project lookup-table windows for statuses, classifications and schedules on one
 * shared master-data form. lookupConfig turns a ProjectLookupKind into the form's configuration:
 * query name, SQL lines, grid columns, rights, log, help and report settings. lookupList builds
 * the printed list. The ProjectLookupForm constructor then adds the computed in-use column, the
 * name box and the in-use check box. Each subclass passes its kind and may add check boxes,
 * computed columns and new-row defaults. The status form also keeps a single default status
 * through hooks on the query's write and delete.
 */
#include "registry/project_lookup_forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/field_binder.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "print/list_report.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

constexpr int kLookupHelpPage = 9999999;

MasterDataConfig lookupConfig(const ProjectLookupKind& kind) {
  MasterDataConfig config;
  config.name = kind.name;
  config.caption = kind.caption;
  // The last four characters are dropped: "Projekt_statuszForm" becomes "Projekt_statusz", giving
  // "Projekt_statuszZQuery".
  config.queryName = kind.name.left(kind.name.size() - 4) + QStringLiteral("ZQuery");
  const QString from = QStringLiteral("  from ") + kind.table;
  if (kind.selectionFilter) {
    config.sql = {QStringLiteral("select *"),
                  from,
                  QStringLiteral("  where kod <> 0"),
                  QString(),
                  QString(),
                  QString(),
                  QString(),
                  QStringLiteral("  order by Lang_0000040E")};
    // selectionFilterLine and orderLine are indices into config.sql. Here 3 is the first empty
    // line after the where clause and 7 is the order line, so changing the list means changing
    // both indices.
    config.selectionFilterLine = 3;
    config.selectionFilter = QStringLiteral(" AND (hasznalatban = 1)");
    config.orderLine = 7;
  } else {
    config.sql = {QStringLiteral("select *"), from, QStringLiteral("  where kod <> 0"),
                  QStringLiteral("  order by Lang_0000040E")};
    // Without a selection filter the list has four lines, and the order line is at index 3.
    config.orderLine = 3;
  }
  config.rightsEntity = kind.rightsEntity;
  config.logCategory = kind.logCategory;
  config.helpPage = kLookupHelpPage;
  config.reportNumber = kind.reportNumber;
  // The last value of each entry is the column width. hasznalatban_str is the calculated field
  // that the constructor adds to the query.
  config.columns = {{QStringLiteral("lang_0000040e"), kind.caption, 190},
                    {QStringLiteral("lang_00000409"), kind.caption + QStringLiteral(" (angolul)"), 170},
                    {QStringLiteral("lang_00000407"), kind.caption + QStringLiteral(" (németül)"), 170},
                    {QStringLiteral("hasznalatban_str"), QStringLiteral("Használat"), 100}};
  // The kind's own columns follow the four shared ones; for example, the classification form adds
  // automata_tervezes_str.
  config.columns += kind.extraColumns;
  config.required = {{QStringLiteral("Lang_0000040E"), QStringLiteral("A besorolás mező nem maradhat üresen!")}};
  config.lookupCache = kind.lookupCache;
  return config;
}

// The lookup's list: its names in the three languages and whether each is in use.
std::unique_ptr<report::ListReport> lookupList(const ProjectLookupKind& kind) {
  using report::Align;
  // The report name is derived the same way as the query name, so "Projekt_statuszForm" gives
  // "Projekt_statuszLista".
  auto list = std::make_unique<report::ListReport>(
      kind.name.left(kind.name.size() - 4) + QStringLiteral("Lista"), kind.caption,
      QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"));
  list->addColumn({1, kind.caption, QStringLiteral("lang_0000040e"), 200});
  list->addColumn({2, kind.caption + QStringLiteral(" (angolul)"), QStringLiteral("lang_00000409"), 190});
  list->addColumn({3, kind.caption + QStringLiteral(" (németül)"), QStringLiteral("lang_00000407"), 190});
  // Only the in-use column passes an alignment, so it alone is centred.
  list->addColumn({4, QStringLiteral("Használatban"), QStringLiteral("hasznalatban_str"), 90, Align::Center});
  return list;
}

}  // namespace

ProjectLookupForm::ProjectLookupForm(const ProjectLookupKind& kind, QWidget* parent)
    : MasterDataForm(lookupConfig(kind), parent) {
  // The field exists before the hook sets it. inUseText leaves it empty for any value other than 1
  // or 0.
  query()->addCalculatedField(QStringLiteral("hasznalatban_str"), FieldType::String, QStringLiteral("Használat"));
  query()->onCalcFields.add([](Dataset& rows) {
    rows.field(QStringLiteral("hasznalatban_str"))
        .setValue(masterdata::inUseText(rows.field(QStringLiteral("hasznalatban")).value()));
  });

  auto* label = new QLabel(QStringLiteral("Besorolás:"), Panel_Also);
  label->setObjectName(QStringLiteral("Label_besorolas"));
  // The buddy lets the label's shortcut move the focus to the name box.
  label->setBuddy(FirstField);
  FirstField->setMaxLength(30);
  FirstField->setMinimumWidth(260);
  binder()->bindText(FirstField, QStringLiteral("lang_0000040e"));
  editLayout()->addWidget(label, 0, 0);
  editLayout()->addWidget(FirstField, 0, 1);
  // The in-use box is added first, so every subclass flag appears below it.
  DBCheckBox_hasznalatban =
      addFlag("DBCheckBox_hasznalatban", QStringLiteral("Használatban"), QStringLiteral("hasznalatban"));
  setListReport(lookupList(kind));
}

QCheckBox* ProjectLookupForm::addFlag(const char* name, const QString& text, const QString& field) {
  auto* box = new QCheckBox(text, Panel_Also);
  box->setObjectName(QLatin1String(name));
  binder()->bindCheck(box, field);
  // Each flag takes the layout row after the previous one, in column 1 spanning eight columns, so
  // flags stack in the order they are added.
  editLayout()->addWidget(box, m_nextRow++, 1, 1, 8);
  return box;
}

// A new row starts in use. Subclasses call this first and then set their own fields.
void ProjectLookupForm::newRowDefaults(Dataset& query) { query.field(QStringLiteral("hasznalatban")).setValue(1); }

// ---- statuses -----------------------------------------------------------------------------

ProjektStatuszForm::ProjektStatuszForm(QWidget* parent)
    : ProjectLookupForm({QStringLiteral("Projekt_statuszForm"),
                         QStringLiteral("Projekt státusz"),
                         QStringLiteral("projekt_statusz"),
                         QStringLiteral("projektstatusz"),
                         QStringLiteral("PROJEKT STÁTUSZ"),
                         43,
                         true,
                         QStringLiteral("GetProjekt_statuszZQuery"),
                         {}},
                        parent) {
  // These flags are added in the constructor after the base class, so they follow the in-use box
  // in this order.
  DBCheckBox_alapertelmezett =
      addFlag("DBCheckBox_alapertelmezett", QStringLiteral("Alapertelmezett"), QStringLiteral("alapertelmezett"));
  DBCheckBox_projekt_zarva =
      addFlag("DBCheckBox_projekt_zarva", QStringLiteral("Ezzel a besorolással jelölt projekt lezártnak minősül"),
              QStringLiteral("projekt_zarva"));
  DBCheckBox_instabil_statusz =
      addFlag("DBCheckBox_instabil_statusz",
              QStringLiteral("Ezzel a besorolással jelölt projekt átmenetinek minősül, kijelzést igényel!"),
              QStringLiteral("instabil_statusz"));
  // The other statuses' flags change in the transaction of the row's own statement.
  query()->onPostWrite.add([](Dataset& rows) { settleDefault(rows, DefaultRowChange::Kind::Saved); });
  // A delete runs the same settling with the Deleted kind, so removing the default row hands the
  // flag on as kStatusDefault describes.
  query()->onDeleteWrite.add([](Dataset& rows) { settleDefault(rows, DefaultRowChange::Kind::Deleted); });
}

void ProjektStatuszForm::newRowDefaults(Dataset& query) {
  ProjectLookupForm::newRowDefaults(query);
  // Only projekt_zarva starts at 0 here; alapertelmezett and instabil_statusz get no value from
  // this method.
  query.field(QStringLiteral("projekt_zarva")).setValue(0);
}

namespace {

// The last status saved as default is the only default; with the default deleted, the
// smallest code takes its place (the placeholder row 0 where the table has one).
const DefaultRowRule kStatusDefault{
    QStringLiteral("projekt_statusz"), QStringLiteral("alapertelmezett"), {}, false, true};

}  // namespace

void ProjektStatuszForm::settleDefault(Dataset& rows, DefaultRowChange::Kind kind) {
  // The settling runs on the row's own session with the code and default flag read from the row
  // being written.
  settleDefaultRow(*rows.session(), kStatusDefault,
                   {kind,
                    rows.field(QStringLiteral("kod")).asInteger(),
                    rows.field(QStringLiteral("alapertelmezett")).asInteger() == 1,
                    {}});
}

void ProjektStatuszForm::afterSave() {
  // Rows are re-read only when the saved row is flagged default, because settling then clears the
  // flag on the other statuses.
  if (query()->field(QStringLiteral("alapertelmezett")).asInteger() == 1) refreshRows();
}

// Every delete re-reads the rows, because the deleted row may have been the default, which then
// moves to another row.
void ProjektStatuszForm::afterDelete() { refreshRows(); }

// ---- classifications ---------------------------------------------------------------------

ProjektBesorolasForm::ProjektBesorolasForm(QWidget* parent)
    : ProjectLookupForm({QStringLiteral("Projekt_besorolasForm"),
                         QStringLiteral("Projekt besorolás"),
                         QStringLiteral("projekt_besorolas"),
                         QStringLiteral("projektbesorolas"),
                         QStringLiteral("PROJEKT BESOROLÁS"),
                         45,
                         false,
                         QStringLiteral("GetProjekt_besorolasZQuery"),
                         {{QStringLiteral("automata_tervezes_str"), QStringLiteral("Automata tervezés"), 120}}},
                        parent) {
  // This calculated field matches the extra column passed in the kind, and switchText leaves it
  // empty for values other than 1 or 0.
  query()->addCalculatedField(QStringLiteral("automata_tervezes_str"), FieldType::String,
                              QStringLiteral("Automata tervezés"));
  query()->onCalcFields.add([](Dataset& rows) {
    rows.field(QStringLiteral("automata_tervezes_str"))
        .setValue(masterdata::switchText(rows.field(QStringLiteral("automata_tervezes")).value()));
  });
  DBCheckBox_automata_tervezes =
      addFlag("DBCheckBox_automata_tervezes", QStringLiteral("Automata tervezés"), QStringLiteral("automata_tervezes"));
}

void ProjektBesorolasForm::newRowDefaults(Dataset& query) {
  ProjectLookupForm::newRowDefaults(query);
  // The base class sets hasznalatban to 1 first; the automatic planning flag then starts off.
  query.field(QStringLiteral("automata_tervezes")).setValue(0);
}

// ---- schedules -------------------------------------------------------------------------------

ProjektUtemezesForm::ProjektUtemezesForm(QWidget* parent)
    : ProjectLookupForm({QStringLiteral("Projekt_utemezesForm"),
                         QStringLiteral("Projekt ütemezés"),
                         QStringLiteral("projekt_utemezes"),
                         QStringLiteral("projektutemezes"),
                         QStringLiteral("PROJEKT ÜTEMEZÉS"),
                         44,
                         true,
                         QStringLiteral("GetProjekt_utemezesZQuery"),
                         {}},
                        parent) {}

}  // namespace zelvik
