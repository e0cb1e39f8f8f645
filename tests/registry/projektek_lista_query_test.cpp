/*
 * Tests the projektek_lista query helpers. It checks the fixed design text, the seven slot lines
 * that `slotLines` writes after `effective` has narrowed the filters, and the escaping of LIKE
 * parameters. It also checks the two order lines, the caption that names the active filters, and
 * the sixteen money columns taken from a `TProjektForgalomInfo`. The slot and caption tables run
 * as parameterised suites: each case carries a label that `PrintTo` shows in failure output.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "data/project_figures.h"
#include "registry/projektek_lista_query.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using namespace zelvik::projektek_lista;
using projektek::Filters;

namespace {

// An empty QString, used in the case tables to mark a slot line that stays empty.
const QString e;

TEST(ProjektekListaQuery, TheDesignTextReadsNullTextsAsEmptyAndLeavesTheSlotsFree) {
  const QStringList lines = designLines();
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[0], QStringLiteral("select projektek.*, partner.nev as partner_str"));
  EXPECT_EQ(lines[2], QStringLiteral("    inner join partner on partner.kod = projektek.partner_kod"));
  EXPECT_EQ(lines[3], QStringLiteral("  where upper(coalesce(projektek.helyszin, '')) like upper(:helyszin) and "
                                     "(projektek.kod <> 0)"));
  EXPECT_EQ(lines[4], QStringLiteral("   and upper(coalesce(projektek.leiras, '')) like upper(:leiras)"));
  EXPECT_EQ(lines[5], QStringLiteral("   and upper(coalesce(projektek.megjegyzes, '')) like upper(:megjegyzes)"));
  for (int i = 6; i < 22; ++i) EXPECT_TRUE(lines[i].isEmpty()) << i;
}

// One slot case: `lines` holds the seven expected lines in slot order, and `label` is what
// `PrintTo` shows.
struct SlotCase {
  const char* label;
  Filters filters;
  QStringList lines;  // 10 to 16
};

// GoogleTest finds this overload beside `SlotCase` and prints only the label instead of the raw
// bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.label; }

class ProjektekListaSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ProjektekListaSlots, WriteLinesTenToSixteen) {
  // `effective` runs first, so the rule that a code filter drops the others is tested through the
  // same path the list uses.
  EXPECT_EQ(slotLines(effective(GetParam().filters)), GetParam().lines);
}

// Sets the five codes to 3 to 7 and a location. The `kod` argument alone decides whether
// `effective` keeps them: an empty text keeps them all.
Filters everything(const char* kod) {
  Filters f;
  f.partner = 3;
  f.besorolas = 4;
  f.statusz = 5;
  f.utemezes = 6;
  f.ellenorzi = 7;
  f.helyszin = QStringLiteral("Pécs");
  f.kod = QString::fromUtf8(kod);
  return f;
}

// Without a code this line fills the sixth slot (slot 15), so the list shows only projects in use.
const QString kInUse = QStringLiteral("   and (projektek.hasznalatban = 1)");

// With a code, only the seventh slot is written. The code is trimmed and read as a number, so "
// 0012 " becomes '12'. A text that is not a number is never quoted into the line; the slot becomes
// "and false", so no row matches.
INSTANTIATE_TEST_SUITE_P(Cases, ProjektekListaSlots,
                         ::testing::Values(SlotCase{"none: projects in use", Filters{}, {e, e, e, e, e, kInUse, e}},
                                           SlotCase{"the five codes",
                                                    everything(""),
                                                    {QStringLiteral("   and (projektek.partner_kod = '3')"),
                                                     QStringLiteral("   and (projektek.besorolas = '4')"),
                                                     QStringLiteral("   and (projektek.statusz = '5')"),
                                                     QStringLiteral("   and (projektek.utemezes = '6')"),
                                                     QStringLiteral("   and (projektek.ellenorzi = '7')"), kInUse, e}},
                                           SlotCase{"a code drops the other filters and the in-use line",
                                                    everything("12"),
                                                    {e, e, e, e, e, e, QStringLiteral("   and projektek.kod = '12'")}},
                                           SlotCase{"a code with blanks around it",
                                                    everything(" 0012 "),
                                                    {e, e, e, e, e, e, QStringLiteral("   and projektek.kod = '12'")}},
                                           SlotCase{"a code that is no number matches nothing",
                                                    everything("12' or '1'='1"),
                                                    {e, e, e, e, e, e, QStringLiteral("   and false")}}));

TEST(ProjektekListaQuery, ACodeFilterKeepsOnlyTheCode) {
  // With code "12" everything else is cleared: the location is emptied and the five codes are
  // checked by their sum being 0.
  const Filters only = effective(everything("12"));
  EXPECT_EQ(only.kod, QStringLiteral("12"));
  EXPECT_TRUE(only.helyszin.isEmpty());
  EXPECT_EQ(only.partner + only.besorolas + only.statusz + only.utemezes + only.ellenorzi, 0);
  // Without a code nothing is dropped.
  EXPECT_EQ(effective(everything("")).partner, 3);
  EXPECT_EQ(effective(everything("")).helyszin, QStringLiteral("Pécs"));
}

TEST(ProjektekListaQuery, TextParametersMatchFromTheStartTakingEveryCharacterLiterally) {
  // A null text gives just '%', which matches every row.
  EXPECT_EQ(textParam(QString()), QStringLiteral("%"));
  EXPECT_EQ(textParam(QStringLiteral("Pécs")), QStringLiteral("Pécs%"));
  // Each '%', '_' and backslash gets a backslash in front so it matches itself, and one '%' is
  // added at the end. "50%_a\b" thus matches texts that start with it.
  EXPECT_EQ(textParam(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b%"));
}

TEST(ProjektekListaQuery, OrderLines) {
  EXPECT_EQ(orderLine(Order::Code), QStringLiteral("  order by projektek.kod"));
  // Partner order sorts by the partner's name, with the partner code breaking ties between equal
  // names.
  EXPECT_EQ(orderLine(Order::Partner), QStringLiteral("  order by partner.nev, projektek.partner_kod"));
}

// `names` holds the shown names for partner, besorolas, statusz, utemezes and ellenorzi, in that
// order. `caption` is empty when no filter is active.
struct CaptionCase {
  const char* label;
  Filters filters;
  PickedNames names;
  QString caption;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.label; }

class ProjektekListaCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ProjektekListaCaption, NamesTheActiveFiltersInOrder) {
  // `filterCaption` gets the raw filters, not `effective` ones, so a code does not hide the other
  // kinds here.
  EXPECT_EQ(filterCaption(GetParam().filters, GetParam().names), GetParam().caption);
}

// Partner 1 is nonzero, so the first name of `kNames` appears in the caption.
Filters locationAndPartner() {
  Filters f;
  f.helyszin = QStringLiteral("Buda");
  f.partner = 1;
  return f;
}

// Partner stays 0 here, so the partner name of `kNames` is left out of the expected caption, while
// the other four names appear.
Filters allTexts() {
  Filters f;
  f.helyszin = QStringLiteral("Győr");
  f.leiras = QStringLiteral("Raktár");
  f.megjegyzes = QStringLiteral("Havi");
  f.kod = QStringLiteral("4");
  f.besorolas = 2;
  f.statusz = 3;
  f.utemezes = 4;
  f.ellenorzi = 5;
  return f;
}

const PickedNames kNames{QStringLiteral("Dunamenti Acélszerkezet Zrt."), QStringLiteral("Karbantartás"),
                         QStringLiteral("Folyamatban"), QStringLiteral("Havi elszámolású"),
                         QStringLiteral("Kiss Anna")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjektekListaCaption,
    ::testing::Values(
        // A name shown in a box whose code is 0 is no filter.
        CaptionCase{"no filter: empty", Filters{}, kNames, QString()},
        CaptionCase{"location and partner", locationAndPartner(), kNames,
                    QStringLiteral("Szűrő:Helyszín: Buda  *  Partner: Dunamenti Acélszerkezet Zrt.")},
        CaptionCase{"every kind in order", allTexts(), kNames,
                    QStringLiteral("Szűrő:Helyszín: Győr  *  Leírás: Raktár  *  Megjegyzés: Havi  *  Kód: 4  *  "
                                   "Besorolás: Karbantartás  *  Státusz: Folyamatban  *  Ütemezés: Havi elszámolású"
                                   "  *  Ellenőrzi: Kiss Anna")}));

// Builds a `Decimal` from plain text such as "1000.50".
Decimal d(const char* text) { return *Decimal::fromPlainText(QString::fromLatin1(text)); }

// Some columns are rounded to whole units, with ties going to the even neighbour: 381.5 becomes
// 382 and 1016.5 becomes 1016. Other columns keep their fraction, such as the corrections and the
// sums built on them.
TEST(ProjektekListaQuery, MoneyColumnsFromTheFigures) {
  TProjektForgalomInfo info;
  info.tervezett_bevetel.netto = d("1000.50");
  info.tervezett_kiadas.netto = d("400.25");
  info.tenyleges_bevetel.netto = d("800.5");
  info.tenyleges_kiadas.netto = d("300.5");
  info.szamla.brutto = d("1016.5");
  info.kiegyenlites.brutto = d("500.5");
  info.korrekcio_koveteles = d("10.75");
  info.szallitoi_szamla.brutto = d("381.5");
  info.szallitoi_kiegyenlites.brutto = d("127");
  info.korrekcio_tartozas = d("-2.25");
  info.szallitolevel.netto = d("50.25");
  info.projekt_felhasznalas.netto = d("20.25");

  // The values come back in the same order as `moneyColumns()`, one per column.
  const std::array<Decimal, kMoneyCount> values = moneyValues(info);
  const char* expected[kMoneyCount] = {"1000.50",  // planned revenue, as it is
                                       "400.25",   // planned costs, as they are
                                       "600",      // 600.25
                                       "800",      // 800.5 to the even neighbour
                                       "300",      // 300.5
                                       "500",      // 500.0
                                       "1016",     // 1016.5
                                       "500",      // 500.5
                                       "-505.25",  // round(500.5 - 1016.5) = -516, plus 10.75
                                       "10.75",
                                       "382",  // 381.5
                                       "127",     "-2.25",
                                       "-257",      // round(127 - 381.5 - 2.25) = round(-256.75)
                                       "70",        // round(70.5)
                                       "-435.25"};  // -505.25 + 70
  // A failing column is named by its field.
  for (int i = 0; i < kMoneyCount; ++i) EXPECT_EQ(values[i], d(expected[i])) << moneyColumns()[i].field;
}

TEST(ProjektekListaQuery, MoneyColumnsHaveTheirTagsWithoutTwentyFive) {
  QList<int> tags;
  for (const MoneyColumn& column : moneyColumns()) tags << column.tag;
  // Sixteen tags, 15 to 31 in order, with 25 left out.
  EXPECT_EQ(tags, (QList<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31}));
  EXPECT_STREQ(moneyColumns()[8].title, "Vevői egyenleg");
  EXPECT_STREQ(moneyColumns()[15].field, "Elmeleti_egyenleg_penzugyi");
}

}  // namespace
