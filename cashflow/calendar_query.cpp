/*
 * Assembles the cash-flow calendar: one statement that joins every day of "_Flw_naptar" to the
 * items due on it and carries three running balances. It also builds a totals statement from the
 * same branch lines and writes the filter lines into fixed slots of the calendar text. Besides the
 * SQL, it sets up the grid's fields, colours rows, chooses where a row leads, and fills the
 * partner and project name columns through NameCache, which looks codes up in batches and keeps
 * them per session.
 */
#include "cashflow/calendar_query.h"

#include <QSet>
#include <algorithm>

#include "data/dataset.h"
#include "data/session.h"
#include "data/sql_text.h"

namespace zelvik::calendar {

namespace {

// Lines 0 to 66 of the calendar query. Every item branch names its source (forras, 0 to 5)
// and its row's key (kulcs), so the rows of one day always come in the same order and the
// running balances on them do not change between two readings of the same data. Only
// planned items (tipus 1) of projektek_konyveles belong here: corrections carry no VAT
// and would show as empty rows.
const char* const kCalendarText[] = {
    "select datum, het, projekt, partner_kod,",
    "       terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett,",
    "       egyenleg, egyenleg_tervnelkul, egyenleg_csakteny, forras, kulcs",
    "FROM",
    "(select datum, het, projekt, partner_kod,",
    "       terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett, forras, kulcs,",
    "       sum(egyenleg) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding and current "
    "row) as egyenleg,",
    "       sum(egyenleg_tervnelkul) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding "
    "and current row) as egyenleg_tervnelkul,",
    "       sum(egyenleg_csakteny) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding "
    "and current row) as egyenleg_csakteny",
    "FROM",
    "(SELECT n.datum, n.het,",
    "       szla.projekt, szla.partner_kod, szla.forras, szla.kulcs,",
    "       szla.terv_osszeg, szla.varhato_osszeg as varhato_osszeg, szla.teny_osszeg as teny_osszeg, szla.fizetendo "
    "as fizetendo, szla.fizetett as fizetett,",
    "       (szla.terv_osszeg + szla.varhato_osszeg + szla.teny_osszeg - szla.fizetendo - szla.fizetett) as egyenleg,",
    "       (szla.varhato_osszeg + szla.teny_osszeg - szla.fizetendo - szla.fizetett) as egyenleg_tervnelkul,",
    "       (szla.teny_osszeg - szla.fizetett) as egyenleg_csakteny",
    "   FROM \"_Flw_naptar\" n",
    "  LEFT JOIN (SELECT -1 as projekt, 0 as partner_kod, datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, "
    "fizetett, 0 as forras, kod as kulcs",
    "                FROM \"_Flw_naptar_korrekcio\"",
    "union all",
    "             SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.fiz_hatarido as "
    "datum, 0 as terv_osszeg, (raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - "
    "null_to_zero(penzeszkoz_iktato.osszeg)) as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 1 as "
    "forras, raktar_mozgas_fej.kod as kulcs",
    "                FROM raktar_mozgas_fej",
    "                LEFT JOIN (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg",
    "                             from penzeszkoz_iktato",
    "                            where (raktar_mozgas_fej_kod <> 0)",
    "                          group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = "
    "penzeszkoz_iktato.raktar_mozgas_fej_kod",
    "               WHERE (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )",
    "                  and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)",
    "                  and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)",
    "                  AND (projekt <> 0)",
    "                  AND ( (penzeszkoz_iktato.raktar_mozgas_fej_kod is null) or "
    "(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - penzeszkoz_iktato.osszeg > 0) )",
    "union all",
    "              SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, penzeszkoz_iktato.datum, 0 as "
    "terv_osszeg, 0 as varhato_osszeg, penzeszkoz_iktato.osszeg as teny_osszeg, 0 as fizetendo, 0 as fizetett, 2 as "
    "forras, raktar_mozgas_fej.kod as kulcs",
    "                FROM raktar_mozgas_fej",
    "                left join (select raktar_mozgas_fej_kod, max(datum) as datum, sum(osszeg) as osszeg",
    "                             from penzeszkoz_iktato",
    "                            where (raktar_mozgas_fej_kod <> 0)",
    "                          group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = "
    "penzeszkoz_iktato.raktar_mozgas_fej_kod",
    "               where (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )",
    "               AND (projekt <> 0)",
    "                  and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)",
    "                  and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)",
    "                AND (not(penzeszkoz_iktato.raktar_mozgas_fej_kod is null))",
    "union all",
    "              SELECT pk.projekt, pk.partner_kod, pk.datum, pk.novekedes+pk.afa as terv_osszeg, 0 as "
    "varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 3 as forras, pk.kod as kulcs",
    "                FROM projektek_konyveles pk WHERE (pk.tipus = 1)",
    "union all",
    "select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as "
    "teny_osszeg, (szsz.fizetendo - null_to_zero(penzeszkoz_iktato.osszeg)) as fizetendo, 0 as fizetett, 4 as forras, "
    "szsz.kod as kulcs",
    "  from szallitoi_szamlak szsz",
    "           left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg",
    "                             from penzeszkoz_iktato",
    "                            where (szallitoi_szamlak_kod <> 0)",
    "                          group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = "
    "penzeszkoz_iktato.szallitoi_szamlak_kod",
    "  where (projekt <> 0)",
    "     AND ( (penzeszkoz_iktato.szallitoi_szamlak_kod is null) or (szsz.fizetendo - penzeszkoz_iktato.osszeg > 0) )",
    "union all",
    "select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as "
    "teny_osszeg, 0 as fizetendo, penzeszkoz_iktato.osszeg as fizetett, 5 as forras, szsz.kod as kulcs",
    "  from szallitoi_szamlak szsz",
    "           left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg",
    "                             from penzeszkoz_iktato",
    "                            where (szallitoi_szamlak_kod <> 0)",
    "                          group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = "
    "penzeszkoz_iktato.szallitoi_szamlak_kod",
    "  where (projekt <> 0)",
    "                AND (not(penzeszkoz_iktato.szallitoi_szamlak_kod is null))",
    "",
    "  ) szla ON szla.datum = n.datum",
    "  ORDER BY n.datum, szla.forras, szla.kulcs) data) data2",
};
// The static_assert holds the text at 67 lines, so kNaptarFromLine, kBranch2FirstLine and
// kBranch6LastLine, which index into it, stop the build instead of picking wrong lines when the
// text changes length.
constexpr int kCalendarTextLines = static_cast<int>(std::size(kCalendarText));
static_assert(kCalendarTextLines == 67);

// Where the item branches 2 to 6 stand in the calendar query: the first line of
// branch 2, then the rest up to the last line of branch 6.
constexpr int kNaptarFromLine = 16;
// Branch 1 (corrections) opens on the LEFT JOIN line before branch 2. The totals start from branch
// 2 and open the join themselves, so corrections are left out of their sums.
constexpr int kBranch2FirstLine = 20;
constexpr int kBranch6LastLine = 63;

// Lookups are split so that one statement never carries an unbounded list.
constexpr int kCodesPerQuery = 1000;

QString line(int index) { return QString::fromLatin1(kCalendarText[index]); }

// A null or unreadable amount counts as zero.
bool isZero(const QVariant& amount) {
  const std::optional<Decimal> value = decimalOf(amount);
  return !value || value->isZero();
}

}  // namespace

// Field names of the calendar grid's columns in order; partner_str and projekt_str are the
// calculated fields addNameFields adds.
QStringList gridFields() {
  return {QStringLiteral("datum"),
          QStringLiteral("het"),
          QStringLiteral("partner_str"),
          QStringLiteral("projekt_str"),
          QStringLiteral("terv_osszeg"),
          QStringLiteral("varhato_osszeg"),
          QStringLiteral("teny_osszeg"),
          QStringLiteral("fizetendo"),
          QStringLiteral("fizetett"),
          QStringLiteral("egyenleg"),
          QStringLiteral("egyenleg_tervnelkul"),
          QStringLiteral("egyenleg_csakteny")};
}

// Each item row's own change is terv + varhato + teny - fizetendo - fizetett for egyenleg, the
// same without terv for egyenleg_tervnelkul, and teny - fizetett for egyenleg_csakteny; the window
// sums add these up in datum, forras, kulcs order. A day with no item keeps one row of NULL
// amounts, which SUM skips, so it repeats the previous row's balance, or stays NULL before the
// first amount.
QStringList calendarQueryLines() {
  QStringList lines;
  lines.reserve(kCalendarLineCount);
  for (int i = 0; i < kCalendarTextLines; ++i) lines << line(i);
  while (lines.size() < kCalendarLineCount) lines << QString();
  // Padding to kCalendarLineCount gives the filter and order lines fixed indexes. The order line
  // repeats the window's order, so the grid reads the running balances in the order they were
  // summed.
  lines[kOrderLine] = QStringLiteral("   ORDER BY datum, forras, kulcs");
  return lines;
}

// Sums the five item amounts of branches 2 to 6 over the days, without running balances or an
// ORDER BY.
QStringList totalsQueryLines() {
  QStringList lines;
  lines << QStringLiteral(
      "SELECT SUM(szla.terv_osszeg) as terv_osszeg, SUM(szla.varhato_osszeg) as varhato_osszeg, "
      "SUM(szla.teny_osszeg) as teny_osszeg, SUM(szla.fizetendo) as fizetendo, SUM(szla.fizetett) as fizetett");
  lines << line(kNaptarFromLine);
  lines << QStringLiteral("  LEFT JOIN (") + line(kBranch2FirstLine);
  for (int i = kBranch2FirstLine + 1; i <= kBranch6LastLine; ++i) lines << line(i);
  lines << QString() << QStringLiteral("  ) szla ON szla.datum = n.datum") << QString();
  return lines;
}

// Always three lines: the date range, then the partner and project tests. A test is a line of
// three spaces when its code is 0, so the block keeps its size whatever the filter. Codes are
// integers put in with arg; dates go through sql::dateText into quoted literals.
QStringList filterLines(const Filter& filter) {
  QStringList lines;
  lines << QStringLiteral("   WHERE ( (datum >= '") + sql::dateText(filter.from) +
               QStringLiteral("') AND (datum <= '") + sql::dateText(filter.to) + QStringLiteral("') )");
  lines << (filter.partnerKod != 0 ? QStringLiteral("   AND (partner_kod = %1)").arg(filter.partnerKod)
                                   : QStringLiteral("   "));
  lines << (filter.projektKod != 0 ? QStringLiteral("   AND (projekt = %1)").arg(filter.projektKod)
                                   : QStringLiteral("   "));
  return lines;
}

void writeFilterLines(QStringList& lines, const Filter& filter) {
  const QStringList filterText = filterLines(filter);
  while (lines.size() < kCalendarLineCount) lines << QString();
  // Overwrites kFilterLine and the lines after it in place, so calling it again with another
  // filter replaces the previous one instead of adding to it.
  for (int i = 0; i < filterText.size(); ++i) lines[kFilterLine + i] = filterText[i];
}

// Starts on 1 January of the year that held the day 90 days back, which early in a year is the
// previous year and later on is the current one.
QDate defaultFromDate(const QDate& today) { return QDate(today.addDays(-90).year(), 1, 1); }

QDate defaultToDate(const QDate& today) { return QDate(today.year(), 12, 31); }

// The count matters only for its parity; days before the fixed day give negative counts whose % 2
// is 0 or -1, so even and odd still alternate.
int dayCount(const QDate& date) { return static_cast<int>(QDate(2001, 1, 1).daysTo(date)); }

// Correction rows get one fixed colour. Other rows pick one pair of colours by the parity of their
// ISO week, then one colour of the pair by the parity of the day, so days alternate within a week
// and odd and even weeks use different pairs.
QColor rowColor(const QDate& datum, int het, int projekt) {
  if (projekt == kCorrectionProjekt) return QColor(0xC2, 0x36, 0x39);
  const bool oddWeek = het % 2 != 0;
  const bool evenDay = dayCount(datum) % 2 == 0;
  if (oddWeek) return evenDay ? QColor(0xD7, 0xFF, 0xD7) : QColor(0xFF, 0xFF, 0xFF);
  return evenDay ? QColor(0xA6, 0xD3, 0x7C) : QColor(0xD6, 0xD6, 0xD6);
}

QColor gridBackground() { return QColor(0xC2, 0x36, 0x39); }

// A correction leads to the correction table and a row with a project to its sheet. A row without
// a project leads to the registry when all its amounts are zero or null, an empty list included,
// and otherwise to an empty project sheet.
RowTarget rowTarget(int projekt, const QList<QVariant>& amounts) {
  if (projekt == kCorrectionProjekt) return RowTarget::CorrectionTable;
  if (projekt != 0) return RowTarget::ProjectSheet;
  if (std::all_of(amounts.cbegin(), amounts.cend(), isZero)) return RowTarget::ProjectRegistry;
  return RowTarget::EmptyProjectSheet;
}

// ---- names ------------------------------------------------------------------------

QString NameCache::partner(int kod) { return name(m_partners, kod); }

QString NameCache::projekt(int kod) { return name(m_projects, kod); }

// Code 0 is nameless and never looked up; an unknown code is fetched on its own, one statement per
// miss, unless prefetch has loaded it.
QString NameCache::name(Table& table, int kod) {
  if (kod == 0) return {};
  if (!table.names.contains(kod)) fetch(table, {kod});
  return table.names.value(kod);
}

void NameCache::prefetch(const QList<int>& partnerCodes, const QList<int>& projectCodes) {
  fetch(m_partners, partnerCodes);
  fetch(m_projects, projectCodes);
}

// A different session drops both caches, since the names came through the old one; setting the
// same session keeps them.
void NameCache::setSession(Session* session) {
  if (session != m_session) clear();
  m_session = session;
}

void NameCache::clear() {
  m_partners.names.clear();
  m_projects.names.clear();
}

// Skips 0 and codes already cached or already listed, then queries the rest in chunks of
// kCodesPerQuery, so 2500 new codes make statements of 1000, 1000 and 500. It throws DbError
// without a session only when something is left to fetch.
void NameCache::fetch(Table& table, const QList<int>& codes) {
  QList<int> missing;
  QSet<int> seen;
  for (int kod : codes)
    if (kod != 0 && !table.names.contains(kod) && !seen.contains(kod)) {
      seen.insert(kod);
      missing << kod;
    }
  if (!missing.isEmpty() && !m_session) throw DbError(QStringLiteral("A névkeresésnek nincs adatbázis kapcsolata."));
  for (qsizetype start = 0; start < missing.size(); start += kCodesPerQuery) {
    const QList<int> chunk = missing.mid(start, kCodesPerQuery);
    QStringList list;
    for (int kod : chunk) list << QString::number(kod);
    // table.select is completed with the comma-separated codes and a closing parenthesis; each
    // statement adds one to m_queries.
    const PgResult result = m_session->exec(table.select + list.join(QLatin1Char(',')) + QLatin1Char(')'));
    ++m_queries;
    // A code without a row is remembered as nameless, so it is not asked again.
    for (int kod : chunk) table.names.insert(kod, QString());
    // The rows overwrite the empty names stored just before, so only codes without a row stay
    // nameless.
    for (int row = 0; row < result.rows(); ++row) table.names.insert(result.value(row, 0).toInt(), result.text(row, 1));
  }
}

// The two handlers share the loaded flag. afterOpen clears the names and the flag, so the first
// onCalcFields after each open prefetches the codes of every row at once instead of querying row
// by row. names is captured by reference and must outlive the dataset's handlers.
void addNameFields(Dataset& query, NameCache& names) {
  query.addCalculatedField(QStringLiteral("partner_str"), FieldType::String, QStringLiteral("Partner"));
  query.addCalculatedField(QStringLiteral("projekt_str"), FieldType::String, QStringLiteral("Projekt"));
  auto loaded = std::make_shared<bool>(false);
  query.afterOpen.add([&names, loaded](Dataset&) {
    names.clear();
    *loaded = false;
  });
  query.onCalcFields.add([&names, loaded](Dataset& rows) {
    if (!*loaded) {
      *loaded = true;
      const int partnerColumn = rows.fieldIndex(QStringLiteral("partner_kod"));
      const int projektColumn = rows.fieldIndex(QStringLiteral("projekt"));
      QList<int> partners, projects;
      for (int row = 0; row < rows.recordCount(); ++row) {
        partners << rows.value(row, partnerColumn).toInt();
        projects << rows.value(row, projektColumn).toInt();
      }
      names.prefetch(partners, projects);
    }
    const int partnerKod = rows.field(QStringLiteral("partner_kod")).asInteger();
    const int projekt = rows.field(QStringLiteral("projekt")).asInteger();
    // A code of 0 leaves the calculated field as it is.
    if (partnerKod != 0) rows.field(QStringLiteral("partner_str")).setValue(names.partner(partnerKod));
    if (projekt != 0) rows.field(QStringLiteral("projekt_str")).setValue(names.projekt(projekt));
  });
}

// projekt and partner_kod stay in the rows for addNameFields to read but are not shown.
void setupCalendarFields(Dataset& query) {
  const struct {
    const char* name;
    const char* label;
  } labels[] = {{"datum", "Dátum"},
                {"het", "Hét"},
                {"terv_osszeg", "Terv összeg"},
                {"varhato_osszeg", "Várható összeg"},
                {"teny_osszeg", "Tény összeg"},
                {"fizetendo", "Fizetendő"},
                {"fizetett", "Fizetett"},
                {"egyenleg", "Egyenleg"},
                {"egyenleg_tervnelkul", "Egyenleg tervnélkül"},
                {"egyenleg_csakteny", "Egyenleg csak tény"}};
  for (const auto& entry : labels) {
    FieldDef& def = query.fieldSetup(QString::fromLatin1(entry.name));
    def.displayLabel = QString::fromUtf8(entry.label);
    def.readOnly = true;
  }
  for (const QString& amount : kAmountFields) query.fieldSetup(amount).displayFormat = kAmountFormat;
  // forras and kulcs name the item behind a row, for taking it apart.
  for (const char* hidden : {"projekt", "partner_kod", "forras", "kulcs"}) {
    FieldDef& def = query.fieldSetup(QString::fromLatin1(hidden));
    def.visible = false;
    def.readOnly = true;
  }
  query.setReadOnly(true);
}

// The totals statement returns five sums, so only the first five entries of kAmountFields are set
// up here.
void setupTotalsFields(Dataset& query) {
  for (int i = 0; i < 5; ++i) {
    FieldDef& def = query.fieldSetup(kAmountFields[i]);
    def.displayFormat = kAmountFormat;
    def.readOnly = true;
  }
  query.setReadOnly(true);
}

}  // namespace zelvik::calendar
