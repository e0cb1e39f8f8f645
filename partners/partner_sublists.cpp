/*
 * Defines the three partner sub-lists (address book, bank accounts, contacts) as SubListConfig
 * values and runs each one in a PartnerSubList widget. The widget owns a Dataset over the config's
 * statement, a read-only DBGrid of the configured columns, four navigation buttons and a
 * FieldBinder for the edit area beside the grid. Clicks call insert, delete, save and cancel
 * through guarded. Dataset hooks fill new rows from the owner callback, check required fields and
 * stamp user data before a post, settle the default flags in the same write, and log once the
 * change is committed. The owner callback must be set before reload binds the partner code.
 */
#include "partners/partner_sublists.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/default_row.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "partners/partner_query.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

// Reads one field of the current row as text; the log lines of the configs are built from it.
QString text(Dataset& rows, const char* field) { return rows.field(QLatin1String(field)).asString(); }

// An auto-raised tool button with the given object name, tooltip and icon; the icon is looked up
// by number through actionIcon.
QToolButton* navButton(QWidget* parent, const QString& name, int icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(actionIcon(icon));
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

// A code outside 0 to 3 gives an empty string, so the type column stays blank for such a row.
QString cimTipusNev(int tipus) {
  switch (tipus) {
    case 0:
      return QStringLiteral("Székhely");
    case 1:
      return QStringLiteral("Postacím");
    case 2:
      return QStringLiteral("Telephely");
    case 3:
      return QStringLiteral("Szállítási cím");
    default:
      return {};
  }
}

// The address book is the only list with a typeField, so its default flag is settled per partner
// and address type, and it gets the calculated cim_tipus_str column.
SubListConfig cimtarConfig() {
  SubListConfig config;
  config.name = QStringLiteral("Cimtar");
  config.table = QStringLiteral("partner_cimtar");
  config.sql = partner::subListLines(config.table, QStringLiteral("cim_tipus"));
  config.logCategory = QStringLiteral("PARTNER, CÍMTÁR");
  // The type is logged as its number, not its name; for example type 3, postcode 6000, settlement
  // X and address Y give "3; 6000 X, Y".
  config.logText = [](Dataset& rows) {
    return text(rows, "cim_tipus") + QStringLiteral("; ") + text(rows, "iszam") + QLatin1Char(' ') +
           text(rows, "telepules") + QStringLiteral(", ") + text(rows, "cim");
  };
  config.columns = {{QStringLiteral("cim_tipus_str"), QStringLiteral("Típus"), 90},
                    {QStringLiteral("nev"), QStringLiteral("Név"), 160},
                    {QStringLiteral("iszam"), QStringLiteral("Irányítószám"), 70},
                    {QStringLiteral("telepules"), QStringLiteral("Település"), 110},
                    {QStringLiteral("cim"), QStringLiteral("Cím"), 150},
                    {QStringLiteral("orszag"), QStringLiteral("Ország"), 90},
                    {QStringLiteral("alapertelmezett_str"), QStringLiteral("Alapért."), 50}};
  config.defaultFlag = QStringLiteral("alapertelmezett");
  config.typeField = QStringLiteral("cim_tipus");
  config.required = {
      {QStringLiteral("cim_tipus"), QStringLiteral("A típus mező nem maradhat üresen!"),
       QStringLiteral("DBComboBox_cim_tipus")},
      {QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!"), QStringLiteral("DBEdit_cim_nev")},
      {QStringLiteral("iszam"), QStringLiteral("Az irányítószám mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_cim_iszam")},
      {QStringLiteral("telepules"), QStringLiteral("A település mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_cim_telepules")},
      {QStringLiteral("cim"), QStringLiteral("A cím mező nem maradhat üresen!"), QStringLiteral("DBEdit_cim_cim")}};
  // A new address takes the partner's name and country, and type 1 ("Postacím" in cimTipusNev).
  config.newRowDefaults = [](Dataset& rows, const PartnerOwner& partner) {
    rows.field(QStringLiteral("nev")).setValue(partner.nev);
    rows.field(QStringLiteral("orszag")).setValue(partner.orszag);
    rows.field(QStringLiteral("cim_tipus")).setValue(1);
  };
  return config;
}

// The bank list has no type field, required fields or new-row defaults. Its flag column is
// alapertelmezetett, so the constructor derives alapertelmezetett_str, the name its grid column
// uses.
SubListConfig bankConfig() {
  SubListConfig config;
  config.name = QStringLiteral("Bank");
  config.table = QStringLiteral("partner_bank");
  config.sql = partner::subListLines(config.table, QStringLiteral("kod"));
  config.logCategory = QStringLiteral("PARTNER, BANK");
  config.logText = [](Dataset& rows) {
    return text(rows, "bank_neve") + QStringLiteral("; ") + text(rows, "bankszamla") + QLatin1Char(' ') +
           text(rows, "partner_kod");
  };
  config.columns = {{QStringLiteral("bank_neve"), QStringLiteral("Bank neve"), 130},
                    {QStringLiteral("bankszamla"), QStringLiteral("Bankszámla sz."), 170},
                    {QStringLiteral("swift"), QStringLiteral("SWIFT kód"), 80},
                    {QStringLiteral("iban"), QStringLiteral("IBAN"), 200},
                    {QStringLiteral("alapertelmezetett_str"), QStringLiteral("Alapért."), 50}};
  config.defaultFlag = QStringLiteral("alapertelmezetett");
  return config;
}

// Contacts are ordered by name. szamla_cimzett is settled as an exclusive flag, one row per
// partner, besides the default flag.
SubListConfig kapcsolatConfig() {
  SubListConfig config;
  config.name = QStringLiteral("Kapcsolat");
  config.table = QStringLiteral("partner_emailtar");
  config.sql = partner::subListLines(config.table, QStringLiteral("nev"));
  config.logCategory = QStringLiteral("PARTNER, KAPCSOLAT");
  config.logText = [](Dataset& rows) {
    return text(rows, "nev") + QStringLiteral("; ") + text(rows, "telefon") + QLatin1Char(' ') + text(rows, "email") +
           QStringLiteral(", ") + text(rows, "beosztas");
  };
  config.columns = {{QStringLiteral("nev"), QStringLiteral("Név"), 150},
                    {QStringLiteral("beosztas"), QStringLiteral("Beosztás"), 110},
                    {QStringLiteral("email"), QStringLiteral("Email"), 170},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon"), 110},
                    {QStringLiteral("alapertelmezett_str"), QStringLiteral("Alapért."), 50}};
  config.defaultFlag = QStringLiteral("alapertelmezett");
  config.exclusiveFlags = {QStringLiteral("szamla_cimzett")};
  config.newRowDefaults = [](Dataset& rows, const PartnerOwner& partner) {
    rows.field(QStringLiteral("nev")).setValue(partner.nev);
  };
  return config;
}

// The calculated columns and the calc hook are set up here, before any open, so every opened row
// carries the *_str values the grid shows.
PartnerSubList::PartnerSubList(SubListConfig config, QWidget* parent) : QWidget(parent), m_config(std::move(config)) {
  setObjectName(QStringLiteral("Panel_") + m_config.name);
  m_query = new Dataset(this, &TDM::instance().ZConnection(), m_config.name + QStringLiteral("ZQuery"));
  m_query->setSql(m_config.sql);
  m_query->setUpdateTable(m_config.table);
  for (const RequiredField& required : std::as_const(m_config.required))
    m_query->fieldSetup(required.field).required = true;
  // Opened by the partner window for the tab on show, not by the bulk open.
  m_query->setTag(-1);
  // For example "alapertelmezett" gives "alapertelmezett_str", the name the config's grid column
  // uses.
  const QString flagText = m_config.defaultFlag + QStringLiteral("_str");
  m_query->addCalculatedField(flagText, FieldType::String);
  if (!m_config.typeField.isEmpty())
    m_query->addCalculatedField(m_config.typeField + QStringLiteral("_str"), FieldType::String);
  // A flag value of 1 shows as "Igen" and any other value as an empty string; the type name comes
  // from cimTipusNev.
  m_query->onCalcFields.add([this, flagText](Dataset& rows) {
    rows.field(flagText).setValue(rows.field(m_config.defaultFlag).asInteger() == 1 ? QStringLiteral("Igen")
                                                                                    : QString());
    if (!m_config.typeField.isEmpty())
      rows.field(m_config.typeField + QStringLiteral("_str"))
          .setValue(cimTipusNev(rows.field(m_config.typeField).asInteger()));
  });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  m_grid = new DBGrid(QStringLiteral("DBGrid_") + m_config.name, this);
  QStringList fields;
  for (const MasterDataColumn& column : std::as_const(m_config.columns)) {
    fields << column.field;
    m_grid->setFieldTitle(column.field, column.title);
    m_grid->setFieldWidth(column.field, column.width);
  }
  // The grid only shows and selects rows; editing goes through the bound fields in the area beside
  // it.
  m_grid->setDataset(m_query, fields)->setEditable(false);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->setDefaultSectionSize(20);
  m_grid->verticalHeader()->setFixedWidth(14);
  left->addWidget(m_grid, 1);
  auto* nav = new QHBoxLayout;
  nav->setSpacing(1);
  const QString prefix = QStringLiteral("SpeedButton_") + m_config.name;
  ButtonUj = navButton(this, prefix + QStringLiteral("_uj"), 0, QStringLiteral("Új tétel"));
  ButtonTorles = navButton(this, prefix + QStringLiteral("_torles"), 1, QStringLiteral("Tétel törlése"));
  ButtonRogzites = navButton(this, prefix + QStringLiteral("_rogzites"), 10, QStringLiteral("Rögzítés"));
  ButtonVisszavonas = navButton(this, prefix + QStringLiteral("_visszavonas"), 8, QStringLiteral("Visszavonás"));
  for (QToolButton* button : {ButtonUj, ButtonTorles, ButtonRogzites, ButtonVisszavonas}) nav->addWidget(button);
  nav->addStretch(1);
  left->addLayout(nav);
  // The grid side and the field area share the width in a 3 to 2 ratio.
  layout->addLayout(left, 3);
  auto* right = new QWidget(this);
  right->setObjectName(QStringLiteral("Panel_") + m_config.name + QStringLiteral("_mezok"));
  m_fields = new QGridLayout(right);
  m_fields->setContentsMargins(6, 0, 0, 0);
  m_fields->setVerticalSpacing(3);
  layout->addWidget(right, 2);

  m_binder = new FieldBinder(m_query, this);
  // The binder may put the dataset into edit only when it is open and has a current row (recNo not
  // negative); otherwise it gets false and the change is not taken.
  m_binder->setEditGate([this] {
    if (!m_query->isOpen() || m_query->recNo() < 0) return false;
    m_query->edit();
    return true;
  });
  // wire runs before updateButtons, so the stateChanged connection already keeps the buttons
  // current after this first setting.
  wire();
  updateButtons();
}

void PartnerSubList::wire() {
  connect(ButtonUj, &QToolButton::clicked, this, [this] { guarded([this] { insertRow(); }); });
  connect(ButtonTorles, &QToolButton::clicked, this, [this] { guarded([this] { deleteRow(); }); });
  connect(ButtonRogzites, &QToolButton::clicked, this, [this] { guarded([this] { saveRow(); }); });
  connect(ButtonVisszavonas, &QToolButton::clicked, this, [this] { guarded([this] { cancelRow(); }); });
  connect(m_query, &Dataset::stateChanged, this, [this] { updateButtons(); });
  // The partner code and the defaults come from owner at the moment of appending; with no owner
  // the row gets code 0 and empty name and country.
  m_query->onNewRecord.add([this](Dataset& rows) {
    const PartnerOwner partner = owner ? owner() : PartnerOwner{};
    rows.field(QStringLiteral("partner_kod")).setValue(partner.kod);
    if (m_config.newRowDefaults) m_config.newRowDefaults(rows, partner);
  });
  // Throwing DatasetError makes the post fail, so a save started by the grid is refused too. The
  // log words are chosen here, while the state still tells an insert from an edit.
  m_query->beforePost.add([this](Dataset& rows) {
    // Also reached by moving off the row in the list's grid, without the save button.
    if (const RequiredField* missing = missingField()) throw DatasetError(missing->message);
    TDM::instance().StoreUserData(rows);
    const auto kind =
        rows.state() == Dataset::State::Insert ? masterdata::LogKind::Inserted : masterdata::LogKind::Modified;
    m_pendingLog = masterdata::logWords(kind) + m_config.logText(rows);
  });
  // The flags of the other rows stand or fall with the row's own statement.
  m_query->onPostWrite.add([this](Dataset&) { setDefaultFlags(); });
  // A row is also saved when the user moves off it in the grid: the log tells of every
  // committed save, and the list is read again once the move is over.
  m_query->afterPost.add([this](Dataset&) {
    // The reread waits for a zero-time timer, so a move in the grid can finish first. saveRow
    // clears the flag after its own refresh, so the deferred run does nothing then; it also does
    // nothing while a new edit is open.
    m_rereadDue = true;
    QTimer::singleShot(0, this, [this] {
      if (!m_rereadDue || m_query->isEditing() || !m_query->isOpen()) return;
      m_rereadDue = false;
      guarded([this] { m_query->refresh(); });
      emit changed();
    });
    // The log line is written at once; only the reread is deferred.
    TDM::instance().AddLogItem(m_config.logCategory, m_pendingLog);
  });
  // The deleted row's words are taken while it is still current and logged once it is gone.
  m_query->beforeDelete.add([this](Dataset& rows) {
    m_pendingLog = masterdata::logWords(masterdata::LogKind::Deleted) + m_config.logText(rows);
  });
  m_query->afterDelete.add([this](Dataset&) { TDM::instance().AddLogItem(m_config.logCategory, m_pendingLog); });
}

// A new row needs a partner with a code above 0; delete needs an open list that has rows; save and
// cancel are enabled only while editing.
void PartnerSubList::updateButtons() {
  const bool editing = m_query->isEditing();
  const bool saved = owner && owner().kod > 0;
  ButtonUj->setEnabled(!editing && saved);
  ButtonTorles->setEnabled(!editing && m_query->isOpen() && !m_query->isEmpty());
  ButtonRogzites->setEnabled(editing);
  ButtonVisszavonas->setEnabled(editing);
}

// Trimming makes a field holding only spaces count as empty. The returned pointer points into
// m_config.required, which lives as long as the widget.
const RequiredField* PartnerSubList::missingField() {
  for (const RequiredField& required : std::as_const(m_config.required))
    if (m_query->field(required.field).asString().trimmed().isEmpty()) return &required;
  return nullptr;
}

// An unsaved edit is first saved, and cancelled only if that fails, so it is never written under
// another partner's code. The list is then closed and reopened with the current code, which is 0
// with no owner.
void PartnerSubList::reload() {
  // A row being entered belongs to the partner it was started for: it is saved before
  // the list shows other rows, and dropped only when it cannot be saved.
  if (m_query->isEditing()) {
    bool saved = false;
    guarded([&] { saved = saveRow(); });
    if (!saved && m_query->isEditing()) m_query->cancel();
  }
  m_query->close();
  const int partner = owner ? owner().kod : 0;
  m_query->setParam(QStringLiteral("partner_kod"), partner);
  m_query->open();
  updateButtons();
}

// Any edit in progress is dropped without saving before the dataset closes.
void PartnerSubList::close() {
  if (m_query->isEditing()) m_query->cancel();
  m_query->close();
}

// The checks run in order: an open list, a saved partner, the insert right, then saving the
// current edit. If any of them fails, no row is appended.
void PartnerSubList::insertRow() {
  if (!m_query->isOpen()) return;
  // The rows belong to a saved partner; a partner still being entered has no code yet.
  if (!owner || owner().kod <= 0) return;
  if (mayInsert && !mayInsert()) {
    if (noRightMessage) noRightMessage();
    return;
  }
  if (m_query->isEditing() && !saveRow()) return;
  m_query->append();
}

// flush moves the widgets' text into the fields before the check. Unlike beforePost, this check
// shows a message and focuses the edit named in the rule, and it leaves the row in edit state.
bool PartnerSubList::saveRow() {
  if (!m_query->isEditing()) return true;
  m_binder->flush();
  if (const RequiredField* missing = missingField()) {
    Dialogs::instance().message(QStringLiteral("Tétel felviteli hiba"), missing->message, MsgIcon::Warning, MsgOk,
                                MsgOk);
    if (auto* edit = findChild<QWidget*>(missing->focusWidget)) edit->setFocus();
    return false;
  }
  m_query->post();
  // The flag is cleared before the synchronous refresh, so the reread that afterPost queued
  // returns without running again.
  m_rereadDue = false;
  m_query->refresh();
  emit changed();
  return true;
}

void PartnerSubList::cancelRow() {
  if (m_query->isEditing()) m_query->cancel();
}

// The user must confirm the delete; the log words are taken in beforeDelete and written in
// afterDelete.
void PartnerSubList::deleteRow() {
  if (!m_query->isOpen() || m_query->isEmpty()) return;
  if (!Dialogs::instance().ask(Dialogs::questionCaption(), QStringLiteral("Törölhető a kijelölt tétel?"))) return;
  m_query->remove();
  emit changed();
}

// The default is per partner (and per type where the list has types); an exclusive flag
// is the same rule without a sole row taking it by itself.
void PartnerSubList::setDefaultFlags() {
  // Runs in the post's own write, after the row's values are final. For example, an address saved
  // for partner 12 with type 3 has groupColumns {partner_kod, cim_tipus} and group {12, 3}.
  Session& session = *m_query->session();
  const int kod = m_query->field(QStringLiteral("kod")).asInteger();
  const int partner = m_query->field(QStringLiteral("partner_kod")).asInteger();
  const auto flagged = [this](const QString& flag) { return m_query->field(flag).asInteger() == 1; };
  DefaultRowRule rule{m_config.table, m_config.defaultFlag, {QStringLiteral("partner_kod")}, true, false};
  QList<int> group{partner};
  if (!m_config.typeField.isEmpty()) {
    rule.groupColumns << m_config.typeField;
    group << m_query->field(m_config.typeField).asInteger();
  }
  // The change carries the saved row's code, whether its flag is 1, and the group values in the
  // same order as groupColumns.
  settleDefaultRow(session, rule, {DefaultRowChange::Kind::Saved, kod, flagged(m_config.defaultFlag), group});
  for (const QString& flag : std::as_const(m_config.exclusiveFlags))
    settleDefaultRow(session, {m_config.table, flag, {QStringLiteral("partner_kod")}},
                     {DefaultRowChange::Kind::Saved, kod, flagged(flag), {partner}});
}

}  // namespace zelvik
