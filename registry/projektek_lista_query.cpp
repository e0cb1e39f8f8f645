/*
 * Supplies the project list report's query text and column data without a database or widgets: a
 * 22-line design that joins projects to their partner and tests three text parameters, slot lines
 * from the code-filter builder the registry shares, an order clause, the printed filter caption
 * and the sixteen money columns with each project's values. effective narrows a filter set to the
 * typed code alone, so slotLines then leaves out the in-use condition and a typed code reaches a
 * project whatever its other fields hold.
 */
#include "registry/projektek_lista_query.h"

#include "app/window_helpers.h"
#include "data/project_figures.h"
#include "data/sql_text.h"

namespace zelvik::projektek_lista {

using projektek::Filters;

// A null location, description or remarks reads as empty text, so the list holds the
// projects the registry shows (a plain LIKE never matches null).
QStringList designLines() {
  QStringList lines{
      QStringLiteral("select projektek.*, partner.nev as partner_str"),
      QStringLiteral("  from projektek"),
      QStringLiteral("    inner join partner on partner.kod = projektek.partner_kod"),
      QStringLiteral("  where upper(coalesce(projektek.helyszin, '')) like upper(:helyszin) and (projektek.kod <> 0)"),
      QStringLiteral("   and upper(coalesce(projektek.leiras, '')) like upper(:leiras)"),
      QStringLiteral("   and upper(coalesce(projektek.megjegyzes, '')) like upper(:megjegyzes)")};
  while (lines.size() < 22) lines << QString();
  return lines;
}

// Any non-empty code text drops every other filter, even text that is no number: kod "12" with
// partner 5 and helyszin "Pest" gives kod "12" and nothing else.
Filters effective(const Filters& filters) {
  if (filters.kod.isEmpty()) return filters;
  Filters only;
  only.kod = filters.kod;
  return only;
}

// The typed text is escaped and then gets a trailing %, so "Pest" matches every value that starts
// with "Pest".
QString textParam(const QString& text) { return sql::likeEscape(text) + QLatin1Char('%'); }

QStringList slotLines(const Filters& filters) {
  // The in-use condition is asked for here; the "projektek." qualifier is needed because partner,
  // joined in, also has a kod column.
  return projektek::codeFilterLines(filters, true, QStringLiteral("projektek."));
}

// By partner, the name sorts first and partner_kod second, so two partners with the same name
// still keep their projects in separate runs.
QString orderLine(Order order) {
  return order == Order::Code ? QStringLiteral("  order by projektek.kod")
                              : QStringLiteral("  order by partner.nev, projektek.partner_kod");
}

// Picked codes print the names from PickedNames, not the numbers; each active filter adds one
// label and text, in this fixed order.
QString filterCaption(const Filters& filters, const PickedNames& names) {
  QString caption;
  const auto append = [&caption](bool active, const char* label, const QString& text) {
    if (active) AppendFilterCaption(QString::fromUtf8(label) + text, caption);
  };
  append(!filters.helyszin.isEmpty(), "Helyszín: ", filters.helyszin);
  append(!filters.leiras.isEmpty(), "Leírás: ", filters.leiras);
  append(!filters.megjegyzes.isEmpty(), "Megjegyzés: ", filters.megjegyzes);
  append(!filters.kod.isEmpty(), "Kód: ", filters.kod);
  append(filters.partner != 0, "Partner: ", names.partner);
  append(filters.besorolas != 0, "Besorolás: ", names.besorolas);
  append(filters.statusz != 0, "Státusz: ", names.statusz);
  append(filters.utemezes != 0, "Ütemezés: ", names.utemezes);
  append(filters.ellenorzi != 0, "Ellenőrzi: ", names.ellenorzi);
  return caption;
}

// Built once on first call; tag 25 is not used by any column.
const std::array<MoneyColumn, kMoneyCount>& moneyColumns() {
  static const std::array<MoneyColumn, kMoneyCount> columns{{
      {15, "Bevetel_tervezett", "Tervezett bevétel"},
      {16, "Kiadas_tervezett", "Tervezett kiadás"},
      {17, "Egyenleg_tervezett", "Tervezett egyenleg"},
      {18, "Bevetel_tenyleges", "Tényleges bevétel"},
      {19, "Kiadas_tenyleges", "Tényleges költség"},
      {20, "Egyenleg_tenyleges", "Tényleges egyenleg"},
      {21, "Bevetel_tenyleges_szamla", "Számlázott bevétel"},
      {22, "Bevetel_tenyl_szamla_penzugyi", "Pénzügyileg realizált bevétel"},
      {23, "KorrOsszEgyenleg_penzugyi", "Vevői egyenleg"},
      {24, "Korrekcio_k", "Korrekció (követelés)"},
      {26, "szallitoiszamlak", "Szállítói számlák"},
      {27, "szallitoiszamlak_kifiz", "Szállítói kiegyenlítések"},
      {28, "Korrekcio_t", "Korrekció (tartozás)"},
      {29, "korrszallitoiosszegyenleg", "Szállítói egyenleg"},
      {30, "Bevetel_tenyleges_szall", "Nem számlázott szállítók"},
      {31, "Elmeleti_egyenleg_penzugyi", "Elméleti tartozás"},
  }};
  return columns;
}

std::array<Decimal, kMoneyCount> moneyValues(const TProjektForgalomInfo& info) {
  // Rounds to whole units with ties to even: 2.5 gives 2 and 3.5 gives 4.
  const auto r = [](const Decimal& value) { return value.rounded(0, Rounding::HalfToEven); };
  // The planned income and expense print as given, while their difference is rounded.
  const Decimal tervBevetel = info.tervezett_bevetel.netto;
  const Decimal tervKiadas = info.tervezett_kiadas.netto;
  const Decimal szamlak = info.szamla.brutto;
  const Decimal kiegyenlites = info.kiegyenlites.brutto;
  const Decimal szallitoi = info.szallitoi_szamla.brutto;
  const Decimal szallitoiKifiz = info.szallitoi_kiegyenlites.brutto;
  // Customer balance: the rounded settled-minus-invoiced amount plus the unrounded receivable
  // correction; paid 1000.6 and invoiced 1200.2 give r(-199.6) = -200, and a correction of 50
  // makes -150.
  const Decimal vevoiEgyenleg = r(kiegyenlites - szamlak) + info.korrekcio_koveteles;
  // The last column adds this not-invoiced supplier amount to the customer balance.
  const Decimal nemSzamlazott = r(info.szallitolevel.netto + info.projekt_felhasznalas.netto);
  return {tervBevetel,
          tervKiadas,
          r(tervBevetel - tervKiadas),
          r(info.tenyleges_bevetel.netto),
          r(info.tenyleges_kiadas.netto),
          r(info.tenyleges_bevetel.netto - info.tenyleges_kiadas.netto),
          r(szamlak),
          r(kiegyenlites),
          vevoiEgyenleg,
          info.korrekcio_koveteles,
          r(szallitoi),
          r(szallitoiKifiz),
          info.korrekcio_tartozas,
          r(szallitoiKifiz - szallitoi + info.korrekcio_tartozas),
          nemSzamlazott,
          vevoiEgyenleg + nemSzamlazott};
}

}  // namespace zelvik::projektek_lista
