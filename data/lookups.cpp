/*
 * Reads partners, staff, payment modes, projects and other reference rows into plain structs for
 * the data module. Partner and direct lookups each build a local read-only Dataset, run their SQL
 * and copy columns into the struct. Cached lookups keep one Dataset per name in m_caches. Each is
 * created on first use with tag -1, opened on every lookup and searched by kod. GetMasodik_sor
 * builds the second line of a document line from the item-name pattern in the settings, the line's
 * EKÁER number, its remark and its unit identifiers.
 */
#include "data/lookups.h"

#include "data/dataset.h"
#include "data/sql_text.h"
#include "data/tdm.h"

namespace zelvik {

namespace {
const QString kHungarian = QStringLiteral("0000040e");

// Codes go into SQL text as decimal digits; an int yields only digits and a sign, so no quoting is
// applied.
QString num(int code) { return QString::number(code); }

// Every follow-up query of a lookup runs on the lookup's one query object.
bool requery(Dataset& query, const QStringList& lines) {
  // Closed first so the new SQL takes effect. The result tells whether at least one row came back,
  // and callers read fields only in that case.
  query.close();
  query.setSql(lines);
  query.open();
  return !query.isEmpty();
}

// A missing column gives an empty string here, 0 in integer and a null QDate in date, not an
// error, so tables lacking a column still fill a struct.
QString text(Dataset& query, const char* name) {
  const QString field = QLatin1String(name);
  return query.hasField(field) ? query.field(field).asString() : QString();
}

int integer(Dataset& query, const char* name) {
  const QString field = QLatin1String(name);
  return query.hasField(field) ? query.field(field).asInteger() : 0;
}

QDate date(Dataset& query, const char* name) {
  const QString field = QLatin1String(name);
  return query.hasField(field) ? query.field(field).asDate() : QDate();
}

// Fills PartnerCim by brace order: kod, cim_tipus, nev, iszam, telepules, cim, orszag of the
// current partner_cimtar row.
PartnerCim addressOf(Dataset& query) {
  return {integer(query, "kod"),    integer(query, "cim_tipus"), text(query, "nev"),   text(query, "iszam"),
          text(query, "telepules"), text(query, "cim"),          text(query, "orszag")};
}

// The fields of the item-name pattern's digits 1 to 9.
const char* const kItemParts[] = {
    "Nev", "Sor2", "Sor3", "Sor4", "kod", "szoveges_kod", "kapcsolt_fokonyviszam", "Vonalkod", "egy_egyseg_sulya"};
}  // namespace

// ---- Partner -----------------------------------------------------------------------

PartnerInfo LookupServices::GetPartnerInfo(int code, int cim1, int cim2) {
  PartnerInfo info;
  // Code 0 runs no query and returns the default PartnerInfo.
  if (code == 0) return info;

  // No parent: the query lives on the stack and is destroyed when the function returns, and every
  // later requery reuses it.
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetPartnerInfoSQL"));
  query.setReadOnly(true);
  query.setSql(
      {QStringLiteral("SELECT *"), QStringLiteral(" from partner"), QStringLiteral("  where kod = ") + num(code)});
  query.open();
  // No row, or more than one row with this kod, marks the partner as not found with Kod -1, unlike
  // code 0, which leaves the default.
  if (query.recordCount() != 1) {
    info.Kod = -1;
    return info;
  }

  // Every column is also kept under its lowercased name, so columns without a member of their own
  // stay reachable.
  for (int i = 0; i < query.fieldCount(); ++i)
    info.row.insert(query.fieldDefs()[i].name.toLower(), query.field(i).value());
  info.Kod = integer(query, "kod");
  info.nev = text(query, "nev");
  info.Fizetesmod = integer(query, "fizetesmod");
  info.Fizetesi_hat_ido = integer(query, "fizetesi_hat_ido");
  info.Iszam = text(query, "iszam");
  info.Telepules = text(query, "telepules");
  info.Cim = text(query, "cim");
  info.Orszag = text(query, "orszag");
  info.adoszam = text(query, "adoszam");
  info.adoszam_eu = text(query, "adoszam_eu");
  info.adoszam_csoportos = text(query, "adoszam_csoportos");
  info.szoveges_kod = text(query, "szoveges_kod");
  info.cegjegyzekszam = text(query, "cegjegyzekszam");
  info.masodik_nyelv = text(query, "masodik_nyelv");
  info.telefon = text(query, "telefon");
  info.fax = text(query, "fax");
  // The partner row's bankszamla1 is only a fallback: the first non-empty partner_bank account
  // below replaces it.
  info.bankszamla = text(query, "bankszamla1");
  info.email = text(query, "email");
  info.megjegyzes = text(query, "megjegyzes");
  info.uzletkoto_kod = integer(query, "uzletkoto_kod");
  info.partner_csoport_kod = integer(query, "partner_csoport_kod");
  info.hasznalatban = integer(query, "hasznalatban");

  // A second language that documents cannot be printed in is no second language.
  if (!info.masodik_nyelv.isEmpty() &&
      !requery(query,
               {QStringLiteral("SELECT key_order FROM lang_key WHERE key_code = ") + sql::quote(info.masodik_nyelv)}))
    info.masodik_nyelv.clear();

  // Shared filter for the phone, bank and email queries; in each, the lowest kod with a non-empty
  // value wins through ORDER BY kod LIMIT 1.
  const QString ofPartner = QStringLiteral(" WHERE partner_kod = ") + num(code);
  // Unlike the bank account and email, the phone comes from partner_emailtar only when the partner
  // row has none.
  if (info.telefon.isEmpty() && requery(query, {QStringLiteral("SELECT telefon FROM partner_emailtar") + ofPartner +
                                                QStringLiteral(" AND telefon <> '' ORDER BY kod LIMIT 1")}))
    info.telefon = text(query, "telefon");
  if (requery(query, {QStringLiteral("SELECT bankszamla FROM partner_bank") + ofPartner +
                      QStringLiteral(" AND bankszamla <> '' ORDER BY kod LIMIT 1")}))
    info.bankszamla = text(query, "bankszamla");
  if (requery(query, {QStringLiteral("SELECT email FROM partner_emailtar") + ofPartner +
                      QStringLiteral(" AND email <> '' ORDER BY kod LIMIT 1")}))
    info.email = text(query, "email");

  // The partner's own address, with kod and cim_tipus 0, is kept for both addresses when cim1 or
  // cim2 is 0 or names no matching row.
  const PartnerCim own{0, 0, info.nev, info.Iszam, info.Telepules, info.Cim, info.Orszag};
  info.Cim1 = own;
  if (cim1 != 0 && requery(query, {QStringLiteral("SELECT *"), QStringLiteral(" from partner_cimtar"),
                                   QStringLiteral("  where kod = ") + num(cim1)}))
    info.Cim1 = addressOf(query);
  // An address row without a country takes the partner's country.
  if (info.Cim1.Orszag.isEmpty()) info.Cim1.Orszag = info.Orszag;

  info.Cim2 = own;
  // Only rows with cim_tipus 1 or 3 are taken for the second address; a row of another type leaves
  // the partner's own address.
  if (cim2 != 0 && requery(query, {QStringLiteral("SELECT *"), QStringLiteral(" from partner_cimtar"),
                                   QStringLiteral("  where kod = ") + num(cim2),
                                   QStringLiteral("    and ((cim_tipus = 1) or (cim_tipus = 3))")}))
    info.Cim2 = addressOf(query);
  if (info.Cim2.Orszag.isEmpty()) info.Cim2.Orszag = info.Orszag;
  // The second address as printable lines, in the order name, settlement, street, postcode,
  // country.
  info.Cim2_sorok = {info.Cim2.Nev, info.Cim2.Telepules, info.Cim2.Cim, info.Cim2.Iszam, info.Cim2.Orszag};

  const QStringList contacts{QStringLiteral("SELECT *"), QStringLiteral(" from partner_emailtar"),
                             QStringLiteral("  where partner_kod = ") + num(code)};
  // The contact's name and tax id come from the row marked alapertelmezett first, then from the
  // one with the highest kod.
  if (requery(query, contacts + QStringList{QStringLiteral("  order by alapertelmezett DESC, kod DESC"),
                                            QStringLiteral("  LIMIT 1")})) {
    info.Kapcsolattarto_nev = text(query, "nev");
    info.Kapcsolattarto_adoazonosito = text(query, "adoazonosito");
  }
  // The email uses the same filter without ordering and without a non-empty test, so the database
  // picks the row; it need not be the row the name came from, and its email may be empty.
  if (requery(query, contacts + QStringList{QStringLiteral("  LIMIT 1")}))
    info.Kapcsolattarto_email = text(query, "email");
  return info;
}

// ---- Cached lookups ----------------------------------------------------------------

Dataset* LookupServices::cacheQuery(const QString& name, const QStringList& sql) {
  // A reference into the map: a name seen for the first time gets a null entry, which the
  // assignment below fills. Each name therefore builds its Dataset once, and a later call with
  // other SQL under the same name keeps the first SQL.
  Dataset*& cache = m_caches[name];
  if (!cache) {
    // The data module is the parent, so the caches live as long as it does and are not freed here.
    cache = new Dataset(&m_dm, &m_dm.ZConnection(), name);
    // Tag -1: the bulk open and close of the data module leave the caches alone.
    cache->setTag(-1);
    cache->setReadOnly(true);
    cache->setSql(sql);
  }
  return cache;
}

Dataset* LookupServices::locateCached(Dataset* cache, int code) {
  // Opened on every lookup. The result is the cache positioned on the row whose kod matches, or
  // nullptr when there is none.
  cache->open();
  return cache->locate(QStringLiteral("kod"), code) ? cache : nullptr;
}

QString LookupServices::cachedName(Dataset* cache, int code) {
  Dataset* row = locateCached(cache, code);
  // The Hungarian name column; an unknown code gives an empty string.
  return row ? text(*row, "lang_0000040e") : QString();
}

void LookupServices::closeLookupCache(const QString& name) {
  const auto it = m_caches.find(name);
  // Only closes the cache; the next locateCached opens it again. An unknown name does nothing.
  if (it != m_caches.end()) it->second->close();
}

Dataset* LookupServices::GetMunkatarsInfoZQuery() {
  // Each getter names one cache and its SQL; repeated calls return the same Dataset.
  return cacheQuery(QStringLiteral("GetMunkatarsInfoZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral(" from munkatars")});
}
Dataset* LookupServices::GetProjekt_utemezesZQuery() {
  return cacheQuery(QStringLiteral("GetProjekt_utemezesZQuery"),
                    {QStringLiteral("SELECT kod, lang_0000040e"), QStringLiteral(" from projekt_utemezes")});
}
Dataset* LookupServices::GetProjekt_besorolasZQuery() {
  return cacheQuery(QStringLiteral("GetProjekt_besorolasZQuery"),
                    {QStringLiteral("SELECT kod, lang_0000040e"), QStringLiteral(" from projekt_besorolas")});
}
Dataset* LookupServices::GetProjekt_statuszZQuery() {
  return cacheQuery(QStringLiteral("GetProjekt_statuszZQuery"),
                    {QStringLiteral("SELECT kod, lang_0000040e"), QStringLiteral(" from projekt_statusz")});
}
Dataset* LookupServices::GetFizmodInfoZQuery() {
  return cacheQuery(QStringLiteral("GetFizmodInfoZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral("   from fizetesmod")});
}
Dataset* LookupServices::GetPartnerCsoportZQuery() {
  return cacheQuery(QStringLiteral("GetPartnerCsoportZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral("   from partner_csoport")});
}
Dataset* LookupServices::GetIso_StatuszInfoZQuery() {
  return cacheQuery(QStringLiteral("GetIso_StatuszInfoZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral("   from iso_statusz")});
}
Dataset* LookupServices::GetUzletkotoInfoZQuery() {
  return cacheQuery(QStringLiteral("GetUzletkotoInfoZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral("   from uzletkoto")});
}
Dataset* LookupServices::GetKedvezmenyInfoZQuery() {
  return cacheQuery(QStringLiteral("GetKedvezmenyInfoZQuery"),
                    {QStringLiteral("SELECT *"), QStringLiteral("   from kedvezmeny")});
}
Dataset* LookupServices::GetMennyisegiEgysegInfoZQuery() {
  return cacheQuery(QStringLiteral("GetMennyisegiEgysegInfoZQuery"),
                    {QStringLiteral("select *"), QStringLiteral("   from mennyisegi_egyseg")});
}
Dataset* LookupServices::GetBizonylat_nyelvZQuery() {
  return cacheQuery(QStringLiteral("GetBizonylat_nyelvZQuery"),
                    {QStringLiteral("select *"), QStringLiteral("  from bizonylat_nyelv")});
}

bool LookupServices::GetMunkatarsInfo(int code, MunkatarsInfo& info) {
  Dataset* row = locateCached(GetMunkatarsInfoZQuery(), code);
  if (!row) {
    // An unknown code sets kod to 0 and returns false, leaving the other members as they were.
    info.kod = 0;
    return false;
  }
  info.kod = integer(*row, "kod");
  info.UserId = text(*row, "userid");
  info.Pass = text(*row, "pass");
  info.Nev = text(*row, "nev");
  info.Adoazonosito = text(*row, "adoazonosito");
  info.Superuser = integer(*row, "superuser");
  info.Szuletes_ideje = date(*row, "szuletes_ideje");
  info.megjegyzes = text(*row, "megjegyzes");
  return true;
}

QString LookupServices::GetProjekt_utemezesNev(int code) { return cachedName(GetProjekt_utemezesZQuery(), code); }
QString LookupServices::GetProjekt_besorolasNev(int code) { return cachedName(GetProjekt_besorolasZQuery(), code); }
QString LookupServices::GetProjekt_statuszNev(int code) { return cachedName(GetProjekt_statuszZQuery(), code); }

FizmodInfo LookupServices::GetFizmodInfo(int code, const QString& nyelv) {
  FizmodInfo info;
  Dataset* row = locateCached(GetFizmodInfoZQuery(), code);
  if (!row) return info;
  // An empty language or "0" means Hungarian; any other code is lowercased, so nyelv "ABC" reads
  // lang_abc and zaradek_lang_abc. A language without these columns gives empty texts.
  const QString language = (nyelv.isEmpty() || nyelv == QLatin1String("0")) ? kHungarian : nyelv.toLower();
  const QString name = QStringLiteral("lang_") + language;
  const QString clause = QStringLiteral("zaradek_lang_") + language;
  info.kod = integer(*row, "kod");
  info.nev = row->hasField(name) ? row->field(name).asString() : QString();
  info.halasztott_fizetesu = integer(*row, "halasztott_fizetesu");
  info.hatarido = integer(*row, "hatarido");
  info.postakoltseg = integer(*row, "postakoltseg");
  info.zaradek = row->hasField(clause) ? row->field(clause).asString() : QString();
  info.keszpenzes = integer(*row, "keszpenzes");
  return info;
}

bool LookupServices::GetUzletkotoInfo(int code, UzletkotoInfo& info) {
  Dataset* row = locateCached(GetUzletkotoInfoZQuery(), code);
  // Not found leaves info untouched and returns false, as in the other bool lookups below.
  if (!row) return false;
  info.Kod = integer(*row, "kod");
  info.nev = text(*row, "nev");
  info.iranyitoszam = text(*row, "iranyitoszam");
  info.Telepules = text(*row, "telepules");
  info.Cim = text(*row, "cim");
  info.Telefon = text(*row, "telefon");
  info.Megjegyzes = text(*row, "megjegyzes");
  return true;
}

bool LookupServices::GetPartnerCsoportInfo(int code, QString& nev) {
  Dataset* row = locateCached(GetPartnerCsoportZQuery(), code);
  if (!row) return false;
  nev = text(*row, "lang_0000040e");
  return true;
}

bool LookupServices::GetIso_StatuszInfo(int code, IsoStatuszInfo& info) {
  Dataset* row = locateCached(GetIso_StatuszInfoZQuery(), code);
  if (!row) return false;
  info.lang_0000040e = text(*row, "lang_0000040e");
  info.Engedely = integer(*row, "engedely");
  return true;
}

bool LookupServices::GetKedvezmenyInfo(int code, KedvezmenyInfo& info) {
  Dataset* row = locateCached(GetKedvezmenyInfoZQuery(), code);
  if (!row) return false;
  info.Kod = integer(*row, "kod");
  // Read as a Decimal, so the discount keeps its exact decimal value.
  info.Kedvezmeny = row->field(QStringLiteral("kedvezmeny")).asDecimal();
  info.lang_0000040e = text(*row, "lang_0000040e");
  info.kotott_fizetesmod = integer(*row, "kotott_fizetesmod");
  info.fizetesmod = integer(*row, "fizetesmod");
  info.netto_limit = integer(*row, "netto_limit");
  return true;
}

// ---- Direct lookups ----------------------------------------------------------------

ProjektInfo LookupServices::GetProjektInfo(int code) {
  ProjektInfo info;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetProjektInfo"));
  query.setReadOnly(true);
  query.setSql(
      {QStringLiteral("select *"), QStringLiteral("  from projektek"), QStringLiteral("  where kod = :projekt")});
  // The code is bound as a parameter here, not pasted into the SQL text.
  query.setParam(QStringLiteral("projekt"), code);
  query.open();
  // An unknown project returns the default ProjektInfo.
  if (query.isEmpty()) return info;
  info.kod = integer(query, "kod");
  // The code as eight zero-padded decimal digits: kod 42 gives "00000042".
  info.kod_szoveg = QStringLiteral("%1").arg(info.kod, 8, 10, QLatin1Char('0'));
  info.besorolas = integer(query, "besorolas");
  info.partner_kod = integer(query, "partner_kod");
  info.helyszin = text(query, "helyszin");
  info.leiras = text(query, "leiras");
  info.rogzites = date(query, "rogzites");
  info.datum1 = date(query, "datum1");
  info.datum2 = date(query, "datum2");
  info.utemezes = integer(query, "utemezes");
  // utemezes_kod holds the same value as utemezes.
  info.utemezes_kod = info.utemezes;
  info.vegzi = integer(query, "vegzi");
  info.ellenorzi = integer(query, "ellenorzi");
  info.megjegyzes = text(query, "megjegyzes");
  info.hasznalatban = integer(query, "hasznalatban");
  info.statusz = integer(query, "statusz");
  info.bejelento = text(query, "bejelento");
  info.forditott_adozas = integer(query, "forditott_adozas");
  return info;
}

ProjektStatuszInfo LookupServices::GetProjektStatuszInfo(int code) {
  ProjektStatuszInfo info;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetProjektStatuszInfoSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral(" from projekt_statusz"),
                QStringLiteral(" where kod = '") + num(code) + QLatin1Char('\'')});
  query.open();
  if (query.isEmpty()) return info;
  info.kod = integer(query, "kod");
  info.lang_0000040e = text(query, "lang_0000040e");
  info.hasznalatban = integer(query, "hasznalatban");
  info.projekt_zarva = integer(query, "projekt_zarva");
  return info;
}

QString LookupServices::GetIszam(const QString& telepules) {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetIszamSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("select cit_zip"), QStringLiteral("   from wsh_co_city"),
                QStringLiteral("   where cit_name = ") + sql::quote(telepules)});
  query.open();
  // The postcode of a matching settlement row; no match gives an empty string.
  return query.isEmpty() ? QString() : text(query, "cit_zip");
}

QString LookupServices::GetTelepules(const QString& iszam) {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetTelepulesSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("select cit_name"), QStringLiteral("   from wsh_co_city"),
                QStringLiteral("   where cit_zip = ") + sql::quote(iszam)});
  query.open();
  // The reverse lookup: the name of a settlement with this postcode, or empty.
  return query.isEmpty() ? QString() : text(query, "cit_name");
}

QStringList LookupServices::GetCountryList_from_database() {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetCountryList_from_databaseSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT ctr_name FROM wsh_co_country ORDER BY ctr_name")});
  query.open();
  QStringList names;
  // The query has a single column, read by position; the names come in ctr_name order.
  for (query.first(); !query.eof(); query.next()) names << query.field(0).asString();
  return names;
}

EsemenyInfo LookupServices::GetEsemenyInfo(int code) {
  EsemenyInfo info;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetEsemenyInfoSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral(" from esemeny_naplo"),
                QStringLiteral("  where kod = ") + num(code)});
  query.open();
  // As with partners, anything but exactly one row returns the default EsemenyInfo.
  if (query.recordCount() != 1) return info;
  info.Kod = integer(query, "kod");
  info.naploszam = integer(query, "naploszam");
  info.esemeny_kod = integer(query, "esemeny_kod");
  info.megjegyzes = text(query, "megjegyzes");
  info.leiras = text(query, "leiras");
  info.datum = date(query, "datum");
  info.partner_kod = integer(query, "partner_kod");
  return info;
}

int LookupServices::GetAlapertelmezettFizetesmod() {
  // The kod of one payment mode marked alapertelmezett = 1, converted to int.
  return m_dm.GetSQLResult(QStringLiteral("SELECT kod FROM fizetesmod WHERE alapertelmezett = 1 LIMIT 1")).toInt();
}

int LookupServices::GetDefaultISO_statusz() {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetDefaultISO_statuszSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral("  FROM iso_statusz"),
                QStringLiteral("  WHERE (engedely = 1)"), QStringLiteral(" ORDER BY kod"), QStringLiteral(" LIMIT 1")});
  query.open();
  // The lowest-kod status with engedely = 1, or 0 when no status is permitted.
  return query.isEmpty() ? 0 : integer(query, "kod");
}

// ---- Second line of a document line ------------------------------------------------

QString LookupServices::itemDescription(Dataset& line) {
  // The data module's settings row while it is open; otherwise read here, without the
  // defaults its opening would write, since a lookup writes nothing.
  QString pattern, delimiter;
  // The data module's settings query may not exist yet, hence the null test before its state is
  // used.
  Dataset* setupMain = m_dm._setup_mainSQL();
  if (setupMain && setupMain->isOpen() && !setupMain->isEmpty()) {
    pattern = text(*setupMain, "tetel_megnevezes");
    delimiter = text(*setupMain, "tetel_megnevezes_delimiter");
  } else {
    Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetMasodik_sorSQL"));
    query.setReadOnly(true);
    query.setSql({QStringLiteral("SELECT *"), QStringLiteral("  from _setup_main")});
    query.open();
    pattern = text(query, "tetel_megnevezes");
    delimiter = text(query, "tetel_megnevezes_delimiter");
  }

  QString result, previous;
  // At most nine pattern characters are read. Each digit 1 to 9 picks the field at that place in
  // kItemParts, and other characters are skipped. Pattern "15" with Nev "Csavar", kod 12 and
  // delimiter "-" gives "Csavar - 12".
  for (const QChar digit : pattern.left(9)) {
    if (digit < QLatin1Char('1') || digit > QLatin1Char('9')) continue;
    const QString name = QLatin1String(kItemParts[digit.digitValue() - 1]);
    // A field the line lacks is skipped entirely and adds no delimiter.
    if (!line.hasField(name)) continue;
    QString part = line.field(name).asString().trimmed();
    // Digit 9 is a weight: empty or "0" gives an empty part; otherwise " kg/" and the unit's
    // cached name follow. A line without a unit field uses "egység", and an unknown unit code
    // gives an empty unit name.
    if (digit == QLatin1Char('9')) {
      if (part.isEmpty() || part == QLatin1String("0")) {
        part.clear();
      } else {
        const QString unit = line.hasField(QStringLiteral("mennyisegi_egyseg"))
                                 ? cachedName(GetMennyisegiEgysegInfoZQuery(),
                                              line.field(QStringLiteral("mennyisegi_egyseg")).asInteger())
                                 : QStringLiteral("egység");
        part += QStringLiteral(" kg/") + unit;
      }
    }
    // A delimiter goes before a part whenever the previous part was non-empty, even when this part
    // is empty; the part after an empty one gets none, so parts "A", "", "B" give "A - B".
    if (!result.isEmpty() && !previous.isEmpty()) result += QLatin1Char(' ') + delimiter + QLatin1Char(' ');
    result += part;
    previous = part;
  }
  return result;
}

// The individual identifiers recorded for this stock movement, matched on rm_kod, joined as "[X,
// Y]". A line without kod, or with no rows, gives an empty string.
QString LookupServices::unitIdentifiers(Dataset& line) {
  if (!line.hasField(QStringLiteral("kod"))) return {};
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetMasodik_sorSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT rme.*, te.egyedi_azonosito"),
                QStringLiteral(" from ") + QStringLiteral("raktar_mozgas_egyedi rme, tetel_egyedi te"),
                QStringLiteral(" where rme.egyedi_azonosito_kod = te.kod"),
                QStringLiteral("   and rme.rm_kod = ") + num(line.field(QStringLiteral("kod")).asInteger())});
  query.open();
  if (query.isEmpty()) return {};
  QStringList identifiers;
  for (query.first(); !query.eof(); query.next()) identifiers << text(query, "egyedi_azonosito");
  return QLatin1Char('[') + identifiers.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString LookupServices::GetMasodik_sor(Dataset& line) {
  QString result = itemDescription(line);
  const QString ekaer = text(line, "ekaer_szam");
  // The EKÁER number is added with its label only when the line holds one.
  if (!ekaer.isEmpty()) result += QStringLiteral(" EKÁER szám:") + ekaer + QLatin1Char(' ');
  // Trimming after each step keeps missing parts from leaving extra spaces.
  result = (result + QLatin1Char(' ') + text(line, "megjegyzes").trimmed()).trimmed();
  const QString units =
      line.hasField(QStringLiteral("egyed_info")) ? text(line, "egyed_info").trimmed() : unitIdentifiers(line);
  return (result + QLatin1Char(' ') + units).trimmed();
}

}  // namespace zelvik
