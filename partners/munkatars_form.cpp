/*
 * Holds the staff list form, a MasterDataForm set up by munkatarsConfig. The constructor adds two
 * calculated text columns, hooks field changes to the postcode and town lookup, and builds the
 * filter row and the edit grid, binding each edit to a field through binder. The other methods
 * fill in steps of the form's life: building the query from the filters, setting up a show,
 * enabling edits per row, checking deletes and cleaning up rows before they are stored. Saves and
 * deletes clear TDM's user cache, because these rows are the program's user accounts.
 */
#include "partners/munkatars_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "app/db_grid.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "app/sql_export.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "partners/munkatars_query.h"
#include "print/list_report.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

using munkatars::kAll;
using munkatars::kInactive;
using munkatars::kInUse;

MasterDataConfig munkatarsConfig() {
  MasterDataConfig config;
  config.name = QStringLiteral("MunkatarsForm");
  config.caption = QStringLiteral("Munkatárs");
  config.queryName = QStringLiteral("MunkatarsZQuery");
  config.sql = munkatars::designLines();
  config.orderLine = munkatars::kOrderLine;
  config.rightsEntity = QStringLiteral("munkatars");
  config.logCategory = QStringLiteral("MUNKATÁRS");
  config.helpPage = 202;
  config.reportNumber = 7;
  // Each column gives field, caption and width; hasznalatban_str and superuser_str get their
  // values from the onCalcFields handler in the constructor.
  config.columns = {{QStringLiteral("nev"), QStringLiteral("Név"), 170},
                    {QStringLiteral("userid"), QStringLiteral("Felhasználói név"), 110},
                    {QStringLiteral("hasznalatban_str"), QStringLiteral("Használat"), 90},
                    {QStringLiteral("superuser_str"), QStringLiteral("Adminisztrátor"), 90},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon"), 110},
                    {QStringLiteral("lakas_iszam"), QStringLiteral("Irányítószám"), 80},
                    {QStringLiteral("lakas_telepules"), QStringLiteral("Település"), 120},
                    {QStringLiteral("lakas_cim"), QStringLiteral("Cím"), 160},
                    {QStringLiteral("adoazonosito"), QStringLiteral("Adóazonosító"), 100},
                    {QStringLiteral("szem_ig_szam"), QStringLiteral("Személyi ig. szám"), 100},
                    {QStringLiteral("taj"), QStringLiteral("TAJ szám"), 90},
                    {QStringLiteral("szuletes_ideje"), QStringLiteral("Születési idő"), 90},
                    {QStringLiteral("szuletes_helye"), QStringLiteral("Születési hely"), 110},
                    {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), 200}};
  // Each entry gives a field, its message when empty, and the object name of the widget for that
  // field; these names match the ones set in buildEditPanel.
  config.required = {
      {QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!"), QStringLiteral("FirstField")},
      {QStringLiteral("userid"), QStringLiteral("A felhasználói név mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_userId")},
      {QStringLiteral("pass"), QStringLiteral("A jelszó mező nem maradhat üresen!"), QStringLiteral("DBEdit_pass")}};
  config.filterPanel = true;
  config.rowLimit = true;
  config.refreshKeepsPage = true;
  config.selectionNameField = QStringLiteral("nev");
  config.lookupCache = QStringLiteral("GetMunkatarsInfoZQuery");
  return config;
}

// The staff list on paper: the grid's columns that say who someone is and how to reach
// them; the account's password and administrator flag stay off paper.
std::unique_ptr<report::ListReport> munkatarsList() {
  auto list =
      std::make_unique<report::ListReport>(QStringLiteral("MunkatarsQuickRep"), QStringLiteral("Munkatársak listája"),
                                           QStringLiteral("/ a lista a táblázat sorrendjében készült /"));
  // Numbered 1 to 13 in print order; unlike the grid, superuser_str is left out.
  const QList<report::ListColumn> columns{{1, QStringLiteral("Név"), QStringLiteral("nev"), 150},
                                          {2, QStringLiteral("Felhasználói név"), QStringLiteral("userid"), 95},
                                          {3, QStringLiteral("Használat"), QStringLiteral("hasznalatban_str"), 75},
                                          {4, QStringLiteral("Telefon"), QStringLiteral("telefon"), 90},
                                          {5, QStringLiteral("Irányítószám"), QStringLiteral("lakas_iszam"), 70},
                                          {6, QStringLiteral("Település"), QStringLiteral("lakas_telepules"), 100},
                                          {7, QStringLiteral("Cím"), QStringLiteral("lakas_cim"), 150},
                                          {8, QStringLiteral("Adóazonosító"), QStringLiteral("adoazonosito"), 80},
                                          {9, QStringLiteral("Személyi ig. szám"), QStringLiteral("szem_ig_szam"), 95},
                                          {10, QStringLiteral("TAJ szám"), QStringLiteral("taj"), 75},
                                          {11, QStringLiteral("Születési idő"), QStringLiteral("szuletes_ideje"), 75},
                                          {12, QStringLiteral("Születési hely"), QStringLiteral("szuletes_helye"), 100},
                                          {13, QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"), 180}};
  for (const report::ListColumn& column : columns) list->addColumn(column);
  return list;
}

}  // namespace

// Drops every whitespace character, inner ones too: " ab c " becomes "abc".
QString withoutBlanks(const QString& userId) {
  QString kept;
  for (const QChar c : userId)
    if (!c.isSpace()) kept += c;
  return kept;
}

MunkatarsForm::MunkatarsForm(QWidget* parent) : MasterDataForm(munkatarsConfig(), parent) {
  query()->addCalculatedField(QStringLiteral("hasznalatban_str"), FieldType::String, QStringLiteral("Használat"));
  query()->addCalculatedField(QStringLiteral("superuser_str"), FieldType::String, QStringLiteral("Adminisztrátor"));
  query()->onCalcFields.add([](Dataset& rows) {
    // Any value other than 1, including 0 or an empty field, shows as kInactive.
    const int inUse = rows.field(QStringLiteral("hasznalatban")).asInteger();
    rows.field(QStringLiteral("hasznalatban_str")).setValue(inUse == 1 ? kInUse : kInactive);
    // Only an administrator gets a text; everyone else shows an empty cell.
    rows.field(QStringLiteral("superuser_str"))
        .setValue(rows.field(QStringLiteral("superuser")).asInteger() == 1 ? QStringLiteral("Igen") : QString());
  });
  // Every field change goes to fillAddress, which ignores fields other than postcode and town.
  query()->onFieldChange.add([this](Field changed) { fillAddress(changed); });

  buildFilters();
  buildEditPanel();

  Export = new QAction(QStringLiteral("Export"), this);
  Export->setObjectName(QStringLiteral("Export"));
  // The export runs on the query's current SQL text, so it follows the active filters; guarded
  // wraps the call.
  connect(Export, &QAction::triggered, this, [this] { guarded([this] { ShowExportWindow(query()->sqlText()); }); });
  // Export is placed before OszlopKarbantartas, with a separator between the two.
  PopupActionBar1->insertAction(OszlopKarbantartas, Export);
  PopupActionBar1->insertSeparator(OszlopKarbantartas);
  setListReport(munkatarsList());
}

void MunkatarsForm::buildFilters() {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  auto* nameLabel = new QLabel(QStringLiteral("Név:"), Panel_Szures);
  nameLabel->setObjectName(QStringLiteral("Label_Nev"));
  Edit_Nev = new QLineEdit(Panel_Szures);
  Edit_Nev->setObjectName(QStringLiteral("Edit_Nev"));
  Edit_Nev->setMaxLength(60);
  Edit_Nev->setMinimumWidth(220);
  auto* inUseLabel = new QLabel(QStringLiteral("Használat:"), Panel_Szures);
  inUseLabel->setObjectName(QStringLiteral("Label_hasznalatban"));
  ComboBox_hasznalatban = new QComboBox(Panel_Szures);
  ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
  ComboBox_hasznalatban->addItems({kInUse, kInactive, kAll});
  row->addWidget(nameLabel);
  row->addWidget(Edit_Nev);
  row->addSpacing(16);
  row->addWidget(inUseLabel);
  row->addWidget(ComboBox_hasznalatban);
  row->addStretch(1);
  filterLayout()->addLayout(row);

  // textEdited and activated fire only on the user's own changes, so the clear and setCurrentText
  // calls elsewhere do not mark the filter as changed.
  connect(Edit_Nev, &QLineEdit::textEdited, this, [this] { markFilterChanged(); });
  connect(ComboBox_hasznalatban, &QComboBox::activated, this, [this] { markFilterChanged(); });
  addRefreshOnEnter(Edit_Nev);
  addRefreshOnEnter(ComboBox_hasznalatban);
}

// The label goes in the given column and the edit in the next one. A maxLength of 0 or less keeps
// QLineEdit's default, and the label's object name is built from the field name.
QLineEdit* MunkatarsForm::addEdit(const char* name, const QString& label, const QString& field, int maxLength, int row,
                                  int column) {
  auto* edit = new QLineEdit(Panel_Also);
  edit->setObjectName(QLatin1String(name));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  auto* caption = new QLabel(label, Panel_Also);
  caption->setObjectName(QStringLiteral("Label_") + field);
  caption->setBuddy(edit);
  editLayout()->addWidget(caption, row, column);
  editLayout()->addWidget(edit, row, column + 1);
  binder()->bindText(edit, field);
  return edit;
}

void MunkatarsForm::buildEditPanel() {
  FirstField->setMaxLength(60);
  binder()->bindText(FirstField, QStringLiteral("nev"));
  auto* nameLabel = new QLabel(QStringLiteral("Név:"), Panel_Also);
  nameLabel->setObjectName(QStringLiteral("Label_nev"));
  nameLabel->setBuddy(FirstField);
  editLayout()->addWidget(nameLabel, 0, 0);
  editLayout()->addWidget(FirstField, 0, 1);
  // The grid holds label and edit pairs in columns 0-1 and 3-4, with column 2 kept as a 16-pixel
  // gap.
  DBEdit_userId = addEdit("DBEdit_userId", QStringLiteral("Felhasználói név:"), QStringLiteral("userid"), 20, 0, 3);
  DBEdit_pass = addEdit("DBEdit_pass", QStringLiteral("Jelszó:"), QStringLiteral("pass"), 20, 1, 0);
  addEdit("DBEdit_adoazonosito", QStringLiteral("Adóazonosító:"), QStringLiteral("adoazonosito"), 20, 1, 3);
  addEdit("DBEdit_szem_ig_szam", QStringLiteral("Személyi ig. szám:"), QStringLiteral("szem_ig_szam"), 20, 2, 0);
  addEdit("DBEdit_taj", QStringLiteral("TAJ szám:"), QStringLiteral("taj"), 20, 2, 3);
  DBEdit_lakas_iszam =
      addEdit("DBEdit_lakas_iszam", QStringLiteral("Irányítószám:"), QStringLiteral("lakas_iszam"), 10, 3, 0);
  DBEdit_lakas_telepules =
      addEdit("DBEdit_lakas_telepules", QStringLiteral("Település:"), QStringLiteral("lakas_telepules"), 60, 3, 3);
  addEdit("DBEdit_lakas_cim", QStringLiteral("Cím:"), QStringLiteral("lakas_cim"), 60, 4, 0);
  addEdit("DBEdit_telefon", QStringLiteral("Telefon:"), QStringLiteral("telefon"), 30, 4, 3);
  // Built by hand instead of through addEdit, so it gets bindDate and has no length limit.
  DBEdit_szuletes_ideje = new QLineEdit(Panel_Also);
  DBEdit_szuletes_ideje->setObjectName(QStringLiteral("DBEdit_szuletes_ideje"));
  auto* birthLabel = new QLabel(QStringLiteral("Születési idő:"), Panel_Also);
  birthLabel->setObjectName(QStringLiteral("Label_szuletes_ideje"));
  editLayout()->addWidget(birthLabel, 5, 0);
  editLayout()->addWidget(DBEdit_szuletes_ideje, 5, 1);
  binder()->bindDate(DBEdit_szuletes_ideje, QStringLiteral("szuletes_ideje"));
  addEdit("DBEdit_szuletes_helye", QStringLiteral("Születési hely:"), QStringLiteral("szuletes_helye"), 60, 5, 3);
  QLineEdit* remark =
      addEdit("DBEdit_megjegyzes", QStringLiteral("Megjegyzés:"), QStringLiteral("megjegyzes"), 200, 6, 0);
  // Removed and added again so the remark spans columns 1 to 4 instead of a single cell.
  editLayout()->removeWidget(remark);
  editLayout()->addWidget(remark, 6, 1, 1, 4);

  auto* flags = new QHBoxLayout;
  DBCheckBox_admin = new QCheckBox(QStringLiteral("Adminsztrátor"), Panel_Also);
  DBCheckBox_admin->setObjectName(QStringLiteral("DBCheckBox_admin"));
  binder()->bindCheck(DBCheckBox_admin, QStringLiteral("superuser"));
  DBCheckBox_hasznalatban = new QCheckBox(QStringLiteral("Használatban"), Panel_Also);
  DBCheckBox_hasznalatban->setObjectName(QStringLiteral("DBCheckBox_hasznalatban"));
  binder()->bindCheck(DBCheckBox_hasznalatban, QStringLiteral("hasznalatban"));
  flags->addWidget(DBCheckBox_admin);
  flags->addSpacing(16);
  flags->addWidget(DBCheckBox_hasznalatban);
  flags->addStretch(1);
  editLayout()->addLayout(flags, 7, 1, 1, 4);
  editLayout()->setColumnMinimumWidth(2, 16);
  editLayout()->setColumnStretch(1, 1);
  editLayout()->setColumnStretch(4, 1);
  editLayout()->setColumnStretch(9, 0);

  // The form watches the password edit so a double-click can reveal it, as eventFilter shows.
  DBEdit_pass->installEventFilter(this);
}

// ---- the query ----------------------------------------------------------------------------

void MunkatarsForm::prepareQuery(Dataset& query) {
  // The LIKE metacharacters in the typed name are escaped before '%' is appended, so the match is
  // by prefix; an empty box gives "%" and matches every name.
  query.setParam(QStringLiteral("nev"), sql::likeEscape(Edit_Nev->text()) + QLatin1Char('%'));
  query.setSqlLine(munkatars::kInUseLine, munkatarsInUseLine(ComboBox_hasznalatban->currentText()));
}

bool MunkatarsForm::filterActive() const {
  // The filter counts as active exactly when it differs from the state clearFilters leaves: an
  // empty name and kInUse.
  return !Edit_Nev->text().isEmpty() || ComboBox_hasznalatban->currentText() != kInUse;
}

void MunkatarsForm::clearFilters() {
  Edit_Nev->clear();
  ComboBox_hasznalatban->setCurrentText(kInUse);
}

// ---- showing --------------------------------------------------------------------------------

void MunkatarsForm::prepareShow() {
  Edit_Nev->clear();
  // With valaszto_mod set, only people in use are offered; otherwise everyone is listed.
  ComboBox_hasznalatban->setCurrentText(valaszto_mod ? kInUse : kAll);
  // The password is masked again on every show, even if a double-click revealed it before.
  DBEdit_pass->setEchoMode(QLineEdit::Password);
}

void MunkatarsForm::finishShow() {
  // Only a signed-in administrator may grant or take away administrator rights.
  DBCheckBox_admin->setEnabled(TDM::instance().GetUserPass(CurrentUser().UserId).superuser == 1);
}

// A stored user id is the person's sign-in name; only a row without one takes one here.
void MunkatarsForm::rowEntered() {
  // With no open query or no current row, the user id stays editable, so a new row can get one.
  const bool onRow = query()->isOpen() && query()->recNo() >= 0;
  DBEdit_userId->setEnabled(!onRow || query()->field(QStringLiteral("userid")).asString().isEmpty());
}

bool MunkatarsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBEdit_pass && event->type() == QEvent::MouseButtonDblClick)
    DBEdit_pass->setEchoMode(QLineEdit::Normal);
  return MasterDataForm::eventFilter(watched, event);
}

// ---- rows -------------------------------------------------------------------------------------

void MunkatarsForm::newRowDefaults(Dataset& query) { query.field(QStringLiteral("superuser")).setValue(0); }

QString MunkatarsForm::logName() {
  return query()->field(QStringLiteral("nev")).asString() + QStringLiteral("; ") +
         query()->field(QStringLiteral("userid")).asString();
}

bool MunkatarsForm::deleteAllowed() {
  // An empty list or a row without administrator rights can be deleted; an administrator's row is
  // refused with a warning.
  if (query()->isEmpty() || query()->field(QStringLiteral("superuser")).asInteger() != 1) return true;
  Dialogs::instance().message(QStringLiteral("Tétel törlési hiba"),
                              QStringLiteral("Adminisztrátori jogú munkatárs nem törölhető!"), MsgIcon::Warning, MsgOk,
                              MsgOk);
  return false;
}

void MunkatarsForm::beforeStore(Dataset& query) {
  Field userId = query.field(QStringLiteral("userid"));
  const QString stored = withoutBlanks(userId.asString());
  // The value is only written back when blanks were removed, so an unchanged id does not raise a
  // field change.
  if (stored != userId.asString()) userId.setValue(stored);
}

// The rows are the user accounts: sign-in lookups must read them again.
void MunkatarsForm::afterSave() { TDM::instance().clearUserCache(); }

// Deleting an account changes the sign-in data just as saving does.
void MunkatarsForm::afterDelete() { TDM::instance().clearUserCache(); }

// Postcode and town fill each other when the other one is still empty.
void MunkatarsForm::fillAddress(const Field& changed) {
  // setValue below fires onFieldChange again; the flag stops that nested call, and the rollback
  // clears it on every return.
  if (m_filling) return;
  const QScopedValueRollback filling(m_filling, true);
  Dataset& rows = *query();
  // Lower-cased so the comparison does not depend on how the field name is written.
  const QString name = changed.name().toLower();
  if (name == QLatin1String("lakas_iszam")) {
    Field town = rows.field(QStringLiteral("lakas_telepules"));
    if (!town.asString().isEmpty()) return;
    const QString found = TDM::instance().GetTelepules(changed.asString());
    // An empty lookup result leaves the town as it is; a town the user typed first is never
    // overwritten.
    if (!found.isEmpty()) town.setValue(found);
  } else if (name == QLatin1String("lakas_telepules")) {
    Field postcode = rows.field(QStringLiteral("lakas_iszam"));
    if (!postcode.asString().isEmpty()) return;
    const QString found = TDM::instance().GetIszam(changed.asString());
    if (!found.isEmpty()) postcode.setValue(found);
  }
}

}  // namespace zelvik
