/*
 * Holds the project registry's query text and balance-column data apart from the database and
 * widgets. designLines gives a 36-line design that pulls partner, staff and lookup names through
 * subqueries; filterLines builds the filter lines from the window's Filters, taking the code and
 * in-use lines from codeFilterLines, which the list report also uses, and adding three text lines
 * whose typed text is escaped and quoted into the SQL itself. isStoredColumn guards what may enter
 * the order clause, and the three balance lists pair fifteen field names, titles and unrounded
 * values by position, so they must stay in the same order.
 */
#include "registry/projektek_query.h"

#include "data/project_figures.h"
#include "data/sql_text.h"

namespace zelvik::projektek {

// Each name comes from a scalar subquery, which gives null when no row matches, so a project with
// an unknown partner or staff code still appears; an inner join would drop it.
QStringList designLines() {
  QStringList lines{
      QStringLiteral("select projektek.*, (SELECT nev FROM partner WHERE partner.kod = projektek.partner_kod) as "
                     "partner_str_pre,"),
      QStringLiteral("    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.kiadta) as kiadta_str_pre,"),
      QStringLiteral("    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.ellenorzi) as ellenorzi_str_pre,"),
      QStringLiteral("    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.vegzi) as vegzi_str_pre,"),
      QStringLiteral("    (SELECT lang_0000040e FROM projekt_utemezes WHERE projekt_utemezes.kod = projektek.utemezes) "
                     "as utemezes_str_pre,"),
      QStringLiteral("    (SELECT lang_0000040e FROM projekt_besorolas WHERE projekt_besorolas.kod = "
                     "projektek.besorolas) as besorolas_str_pre,"),
      QStringLiteral("    (SELECT lang_0000040e FROM projekt_statusz WHERE projekt_statusz.kod = projektek.statusz) "
                     "as statusz_str_pre"),
      QStringLiteral("  from projektek"),
      QStringLiteral("  where (kod <> 0)")};
  while (lines.size() < 36) lines << QString();
  return lines;
}

// The text is trimmed, so " 12 " gives 12; empty text, "12a", "1.5" or a number beyond the int
// range fail toInt and give no value.
std::optional<int> codeFilterValue(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

namespace {

// Empty text gives an empty line, so its slot stays blank. Otherwise the text goes into the SQL as
// a quoted literal, not as a parameter: likeEscape runs first so the appended % stays a wildcard,
// and quote wraps the whole pattern.
QString textLine(const char* column, const QString& text) {
  if (text.isEmpty()) return {};
  return QStringLiteral("   and (upper(") + QLatin1String(column) + QStringLiteral(") like upper(") +
         sql::quote(sql::likeEscape(text) + QLatin1Char('%')) + QStringLiteral("))");
}

}  // namespace

QStringList codeFilterLines(const Filters& filters, bool inUseOnly, const QString& qualifier) {
  // Zero means nothing was picked and leaves the line empty; partner 7 with qualifier "projektek."
  // gives "   and (projektek.partner_kod = '7')".
  const auto codeLine = [&](const char* column, int code) {
    if (code == 0) return QString();
    return QStringLiteral("   and (") + qualifier + QLatin1String(column) + QStringLiteral(" = '") +
           QString::number(code) + QStringLiteral("')");
  };
  QString kodLine;
  // A numeric code becomes an equality on kod; text that is no number becomes "and false", so no
  // project matches instead of the filter being ignored.
  if (!filters.kod.isEmpty()) {
    const std::optional<int> code = codeFilterValue(filters.kod);
    kodLine = code ? QStringLiteral("   and ") + qualifier + QStringLiteral("kod = '") + QString::number(*code) +
                         QLatin1Char('\'')
                   : QStringLiteral("   and false");
  }
  // Always seven lines in fixed positions (five codes, in-use, code), because the callers place
  // them in consecutive slots. A typed code leaves out the in-use condition, so a project not in
  // use can still be found by its code.
  return {codeLine("partner_kod", filters.partner),
          codeLine("besorolas", filters.besorolas),
          codeLine("statusz", filters.statusz),
          codeLine("utemezes", filters.utemezes),
          codeLine("ellenorzi", filters.ellenorzi),
          inUseOnly && filters.kod.isEmpty()
              ? QStringLiteral("   and (") + qualifier + QStringLiteral("hasznalatban = 1)")
              : QString(),
          kodLine};
}

QStringList filterLines(const Filters& filters, bool selectionMode) {
  return codeFilterLines(filters, selectionMode, QString())
         << textLine("helyszin", filters.helyszin) << textLine("leiras", filters.leiras)
         << textLine("megjegyzes", filters.megjegyzes);
}

// Names are compared trimmed and lower-cased, so " Partner_Kod" passes; the subquery aliases count
// as well, as the select produces them as columns.
bool isStoredColumn(const QString& name) {
  static const QStringList stored{QStringLiteral("kod"),
                                  QStringLiteral("partner_kod"),
                                  QStringLiteral("helyszin"),
                                  QStringLiteral("leiras"),
                                  QStringLiteral("megjegyzes"),
                                  QStringLiteral("rogzites"),
                                  QStringLiteral("datum1"),
                                  QStringLiteral("datum2"),
                                  QStringLiteral("besorolas"),
                                  QStringLiteral("statusz"),
                                  QStringLiteral("utemezes"),
                                  QStringLiteral("kiadta"),
                                  QStringLiteral("ellenorzi"),
                                  QStringLiteral("vegzi"),
                                  QStringLiteral("bejelento"),
                                  QStringLiteral("hasznalatban"),
                                  QStringLiteral("forditott_adozas"),
                                  QStringLiteral("forditott_adozas_afakulcs"),
                                  QStringLiteral("c_userid"),
                                  QStringLiteral("c_date"),
                                  QStringLiteral("c_time"),
                                  QStringLiteral("m_userid"),
                                  QStringLiteral("m_date"),
                                  QStringLiteral("m_time"),
                                  QStringLiteral("partner_str_pre"),
                                  QStringLiteral("kiadta_str_pre"),
                                  QStringLiteral("ellenorzi_str_pre"),
                                  QStringLiteral("vegzi_str_pre"),
                                  QStringLiteral("utemezes_str_pre"),
                                  QStringLiteral("besorolas_str_pre"),
                                  QStringLiteral("statusz_str_pre")};
  return stored.contains(name.trimmed().toLower());
}

// Fifteen entries (kBalanceCount), index for index with balanceTitles and balanceValues.
const QStringList& balanceFields() {
  static const QStringList fields{QStringLiteral("tervezett_bevetel"),
                                  QStringLiteral("tervezett_kiadas"),
                                  QStringLiteral("tervezett_egyenleg"),
                                  QStringLiteral("tenyleges_bevetel"),
                                  QStringLiteral("tenyleges_bevetel_szall"),
                                  QStringLiteral("tenyleges_kiadas"),
                                  QStringLiteral("tenyleges_egyenleg"),
                                  QStringLiteral("penzugyi_szamlak"),
                                  QStringLiteral("penzugyi_szamlak_kifiz"),
                                  QStringLiteral("penzugyi_korrekcio"),
                                  QStringLiteral("penzugyi_korrosszegyenleg"),
                                  QStringLiteral("penzugyi_szallitoiszamlak"),
                                  QStringLiteral("penzugyi_szallitoiszamlak_kifiz"),
                                  QStringLiteral("penzugyi_korrekcio_tartozas"),
                                  QStringLiteral("penzugyi_korrszallitoiosszegy")};
  return fields;
}

const QStringList& balanceTitles() {
  static const QStringList titles{QStringLiteral("Tervezett bevétel"),
                                  QStringLiteral("Tervezett kiadás"),
                                  QStringLiteral("Tervezett egyenleg"),
                                  QStringLiteral("Tényleges bevétel"),
                                  QStringLiteral("Tényleges bevétel (csak szállítók)"),
                                  QStringLiteral("Tényleges kiadás"),
                                  QStringLiteral("Tényleges egyenleg"),
                                  QStringLiteral("Vevői számlák"),
                                  QStringLiteral("Kifizetett vevői számlák"),
                                  QStringLiteral("Követelés korrekció"),
                                  QStringLiteral("Követelés egyenleg"),
                                  QStringLiteral("Szállítói számlák"),
                                  QStringLiteral("Kifizetett szállítói számlák"),
                                  QStringLiteral("Tartozás korrekció"),
                                  QStringLiteral("Tartozás egyenleg")};
  return titles;
}

// A subset of balanceFields in its own order; only these eight decide whether the balances are
// computed.
const QStringList& balanceSwitchFields() {
  static const QStringList fields{QStringLiteral("tenyleges_bevetel"), QStringLiteral("tervezett_bevetel"),
                                  QStringLiteral("tervezett_kiadas"),  QStringLiteral("tervezett_egyenleg"),
                                  QStringLiteral("tenyleges_kiadas"),  QStringLiteral("tenyleges_egyenleg"),
                                  QStringLiteral("penzugyi_szamlak"),  QStringLiteral("penzugyi_szallitoiszamlak")};
  return fields;
}

// Nothing is rounded here, unlike the list's moneyValues. The fifth value is delivery notes plus
// project usage, and each balance is settled minus invoiced plus correction: invoiced 1200, paid
// 1000 and a correction of 50 give -150.
std::array<Decimal, kBalanceCount> balanceValues(const TProjektForgalomInfo& info) {
  const Decimal tervBevetel = info.tervezett_bevetel.netto;
  const Decimal tervKiadas = info.tervezett_kiadas.netto;
  const Decimal tenyBevetel = info.tenyleges_bevetel.netto;
  const Decimal tenyKiadas = info.tenyleges_kiadas.netto;
  const Decimal szamlak = info.szamla.brutto;
  const Decimal szamlakKifiz = info.kiegyenlites.brutto;
  const Decimal szallitoi = info.szallitoi_szamla.brutto;
  const Decimal szallitoiKifiz = info.szallitoi_kiegyenlites.brutto;
  return {tervBevetel,
          tervKiadas,
          tervBevetel - tervKiadas,
          tenyBevetel,
          info.szallitolevel.netto + info.projekt_felhasznalas.netto,
          tenyKiadas,
          tenyBevetel - tenyKiadas,
          szamlak,
          szamlakKifiz,
          info.korrekcio_koveteles,
          szamlakKifiz - szamlak + info.korrekcio_koveteles,
          szallitoi,
          szallitoiKifiz,
          info.korrekcio_tartozas,
          szallitoiKifiz - szallitoi + info.korrekcio_tartozas};
}

}  // namespace zelvik::projektek
