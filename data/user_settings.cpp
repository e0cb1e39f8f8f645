/*
 * Keeps the user's settings row, the installation's single settings row, record stamps and the
 * event log in order through the data module's sessions. SetSetup reopens the user settings query
 * for one user id, appends a row with the defaults of kNewSetupRow and every right set to 1 when
 * none matches, and resets a colour scheme out of range. createSetupMainQuery builds the
 * installation query, whose after-open handler makes sure a row exists and fills its missing
 * values from kSetupMainDefaults. StoreUserData fills the C_ or M_ stamp columns from the server
 * clock, and AddLogItem writes each log entry on the separate behind session, disconnecting it
 * afterwards.
 */
#include "data/user_settings.h"

#include <QCoreApplication>

#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {
// Values of a new settings row besides the rights, which are all 1.
const std::pair<const char*, QVariant> kNewSetupRow[] = {
    {"color_main", 1},
    {"lang", QStringLiteral("0000040E")},
    {"multilangmode", 0},
    {"datareclimit", 50},
    {"allwindowsmaximalized", 0},
    {"showwindowtitles", 1},
    {"nyugta_mozgasnem", 0},
    {"nyugta_kiallitomezo_modosithato", 1},
    {"nyugta_mozgasnemmezo_modosithato", 1},
    {"nyugta_partnermezo_modosithato", 1},
    {"termekkereses_szuressel", 1},
    {"partnerkereses_szuressel", 1},
    {"beszerzesiar_lathato", 1},
    {"szallito_mozgasnemmezo_modosithato", 1},
    {"szamla_mozgasnemmezo_modosithato", 1},
    {"bizatadas_mozgasnemmezo_modosithato", 1},
    {"projektfelhasznalas_mozgasnemmezo_modosithato", 1},
    {"felvasarlasijegy_mozgasnemmezo_modosithato", 1},
};

// WhenEmpty means blank or whitespace-only text, WhenZero means null or zero, and WhenNull means
// null only, so a stored 0 is kept.
enum class Fill { WhenEmpty, WhenZero, WhenNull };
struct SetupMainDefault {
  const char* column;
  QVariant value;
  Fill when;
};
// Columns the table lacks are skipped by the after-open handler, so this list may name columns a
// database does not have.
const SetupMainDefault kSetupMainDefaults[] = {
    {"nyugta_cime", QStringLiteral("Nyugta kísérő"), Fill::WhenEmpty},
    {"fajta1_nev", QStringLiteral("Fajta 1."), Fill::WhenEmpty},
    {"fajta2_nev", QStringLiteral("Fajta 2."), Fill::WhenEmpty},
    {"fajta3_nev", QStringLiteral("Fajta 3."), Fill::WhenEmpty},
    {"fajta4_nev", QStringLiteral("Fajta 4."), Fill::WhenEmpty},
    {"fajta5_nev", QStringLiteral("Fajta 5."), Fill::WhenEmpty},
    {"fajta6_nev", QStringLiteral("Fajta 6."), Fill::WhenEmpty},
    {"tetel_nevsor2", QStringLiteral("2. sor"), Fill::WhenEmpty},
    {"tetel_nevsor3", QStringLiteral("3. sor"), Fill::WhenEmpty},
    {"tetel_nevsor4", QStringLiteral("4. sor"), Fill::WhenEmpty},
    {"tetel_megnevezes", QStringLiteral("000001234"), Fill::WhenEmpty},
    {"deviza_nev", QStringLiteral("HUF"), Fill::WhenEmpty},
    {"tetel_kep_max_meret", 50, Fill::WhenZero},
    {"arazasimod", 1, Fill::WhenZero},
    {"szamla_bizonylat_hivatkozas_szallito", 1, Fill::WhenNull},
    {"szamla_bizonylat_hivatkozas_projektszallito", 1, Fill::WhenNull},
    {"profromaszamla_peldanyszam", 1, Fill::WhenNull},
    {"kimenomegrendeles_peldanyszam", 1, Fill::WhenNull},
    {"penztarbiz_peldanyszam", 1, Fill::WhenNull},
    {"penztarbiz_ki_peldanyszam", 1, Fill::WhenNull},
    {"penztarbiz_be_nyomtatas_letrejottekor", 1, Fill::WhenNull},
    {"penztarbiz_ki_nyomtatas_letrejottekor", 1, Fill::WhenNull},
    {"arajanlat_peldanyszam", 1, Fill::WhenNull},
    {"fizetesi_hatarido_automatikus_szamitas", 2, Fill::WhenNull},
};

// For example arazasimod at 0 counts as missing under WhenZero and becomes 1, while
// penztarbiz_peldanyszam at 0 is kept because WhenNull looks at null only.
bool missing(const Field& field, Fill when) {
  switch (when) {
    case Fill::WhenEmpty:
      return field.asString().trimmed().isEmpty();
    case Fill::WhenZero:
      return field.isNull() || field.asDecimal().isZero();
    case Fill::WhenNull:
      return field.isNull();
  }
  // Reached only for a value outside the enum; it keeps every path returning.
  return false;
}

void setIfPresent(Dataset& dataset, const QString& column, const QVariant& value) {
  // Columns the dataset lacks are silently skipped.
  if (dataset.hasField(column)) dataset.field(column).setValue(value);
}
}  // namespace

void UserSettings::createSetupMainQuery() {
  m_setupMain = new Dataset(&m_dm, &m_dm.ZConnection(), QStringLiteral("_setup_mainSQL"));
  m_setupMain->setSql({QStringLiteral("SELECT *"), QStringLiteral("  from _setup_main")});
  // The handler runs on every open, so reopening the query applies the defaults again.
  m_setupMain->afterOpen.add([this](Dataset& query) { _setup_mainSQLAfterOpen(query); });
}

void UserSettings::SetSetup(const QString& userid) {
  Dataset& setup = *m_dm.setupSQL();
  // The query is closed before the parameter changes so that the next open reads the new user's
  // row.
  setup.close();
  setup.setParam(QStringLiteral("userID"), userid);
  setup.open();
  m_dm.AutoDisableReqField(setup);
  setup.first();
  // A first row whose userid differs from the requested one is treated like an empty result, and a
  // new row is appended.
  if (setup.isEmpty() || setup.field(QStringLiteral("userid")).asString() != userid) {
    setup.append();
    setup.field(QStringLiteral("userid")).setValue(userid);
    for (const auto& [column, value] : kNewSetupRow) setIfPresent(setup, QLatin1String(column), value);
    // Every stored column whose name contains "_jog_" in any letter case is set to 1; calculated
    // columns are left alone.
    for (const FieldDef& def : setup.fieldDefs()) {
      if (!def.calculated && def.name.contains(QLatin1String("_jog_"), Qt::CaseInsensitive))
        setup.field(def.name).setValue(1);
    }
    setup.post();
  }
  const int scheme = setup.field(QStringLiteral("color_main")).asInteger();
  // For example 0 or 7 is saved back as 1 at once, while 3 stays as it is.
  if (scheme < 1 || scheme > 5) {
    setup.edit();
    setup.field(QStringLiteral("color_main")).setValue(1);
    setup.post();
  }
}

void UserSettings::_setup_mainSQLAfterOpen(Dataset& query) {
  m_dm.AutoDisableReqField(query);
  // An empty table gets one blank row first, so the filling loop always has a row to work on.
  if (query.isEmpty()) {
    query.append();
    query.post();
  }
  query.first();
  bool changed = false;
  for (const SetupMainDefault& entry : kSetupMainDefaults) {
    const QString column = QLatin1String(entry.column);
    if (!query.hasField(column) || !missing(query.field(column), entry.when)) continue;
    // edit() is called for each missing value, but the row is posted only once, after all of them
    // are filled.
    query.edit();
    query.field(column).setValue(entry.value);
    changed = true;
  }
  if (changed) query.post();
}

void UserSettings::StoreUserData(Dataset& dataset) {
  // Only rows being inserted or edited get stamps: an insert fills C_USERID, C_DATE and C_TIME, an
  // edit fills the M_ columns.
  if (!dataset.isEditing()) return;
  // The server's clock is used so that stamps from different workstations agree.
  const ServerClock clock = m_dm.GetDateTime();
  const QString time = clock.time.toString(QStringLiteral("HH:mm:ss"));
  const QString prefix = dataset.state() == Dataset::State::Insert ? QStringLiteral("C_") : QStringLiteral("M_");
  for (const QString& stamp : {QStringLiteral("USERID"), QStringLiteral("DATE"), QStringLiteral("TIME")}) {
    // Every workstation's save stamps the row: another one's stamp is no conflict.
    if (dataset.hasField(prefix + stamp)) dataset.field(prefix + stamp).def().lastWriterWins = true;
  }
  setIfPresent(dataset, prefix + QStringLiteral("USERID"), CurrentUser().UserId);
  setIfPresent(dataset, prefix + QStringLiteral("DATE"), clock.date);
  setIfPresent(dataset, prefix + QStringLiteral("TIME"), time);
  // The commercial system's cancelled documents carry the time of the change as well.
  if (dataset.hasField(QStringLiteral("ido")) && dataset.hasField(QStringLiteral("sztornozott_bizonylat_kod")) &&
      dataset.field(QStringLiteral("sztornozott_bizonylat_kod")).asInteger() != 0)
    dataset.field(QStringLiteral("ido")).setValue(time);
}

void UserSettings::AddLogItem(const QString& muvelet, const QString& leiras) {
  Session& session = m_dm.ZConnection_behind();
  // When the log session cannot connect, the text goes to the error log and a warning box, and the
  // method returns without throwing.
  if (!m_dm.SafeZConnection(session)) {
    // The change itself is saved; the user learns that its log line is missing instead
    // of finding a gap in the log later.
    const QString text =
        QStringLiteral("Az eseménynapló sora nem rögzíthető, mert a naplózó kapcsolat nem jött létre:\r") + muvelet +
        QStringLiteral(" - ") + leiras;
    UiHooks::instance().busyHide();
    WriteErrorLog(text);
    Dialogs::instance().warning(QCoreApplication::applicationName(), text);
    return;
  }
  try {
    Dataset log(nullptr, &session, QStringLiteral("AddLogItemSQL"));
    // The limit keeps the open to at most one fetched row; the row appended after it is the one
    // that gets saved.
    log.setSql({QStringLiteral("select *"), QStringLiteral("  from _masterlog"), QStringLiteral("  limit 1")});
    log.open();
    m_dm.AutoDisableReqField(log);
    log.append();
    log.field(QStringLiteral("Felhasznalo")).setValue(CurrentUser().UserId);
    log.field(QStringLiteral("Muvelet")).setValue(muvelet);
    log.field(QStringLiteral("Leiras")).setValue(leiras);
    log.post();
    log.close();
  } catch (...) {
    session.disconnectFromServer();
    throw;
  }
  session.disconnectFromServer();
}

void UserSettings::DeleteError(Dataset&, const DbError& error) {
  // The database's own message is added in brackets after the fixed text; the dataset argument is
  // not used.
  Dialogs::instance().message(
      QStringLiteral("Törlés hiba"),
      QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.") +
          QStringLiteral("\r\r(") + error.message() + QLatin1Char(')'),
      MsgIcon::Error, MsgOk, MsgOk);
}

}  // namespace zelvik
