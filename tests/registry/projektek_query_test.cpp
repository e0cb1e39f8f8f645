/*
 * Tests the projektek query helpers. It checks the 36-line design text and the ten lines that
 * `filterLines` writes into slots 15 to 24 from the filters and the selection mode. It also checks
 * `isStoredColumn`, which decides which names may order the list, and the fifteen balance values
 * from a `TProjektForgalomInfo`. Unlike the list query, `filterLines` takes the filters as given
 * and quotes text filters straight into the SQL after escaping them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "data/project_figures.h"
#include "registry/projektek_query.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using namespace zelvik::projektek;

namespace {

TEST(ProjektekQuery, TheDesignTextHasItsThirtySixLinesWithTheSlotsEmpty) {
  const QStringList lines = designLines();
  ASSERT_EQ(lines.size(), 36);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("select projektek.*, (SELECT nev FROM partner")));
  EXPECT_EQ(lines[7], QStringLiteral("  from projektek"));
  EXPECT_EQ(lines[8], QStringLiteral("  where (kod <> 0)"));
  for (int i = 9; i < 36; ++i) EXPECT_TRUE(lines[i].isEmpty()) << i;
}

// With `selectionMode` set, the in-use line is added unless a code filter is given.
struct SlotCase {
  const char* label;
  Filters filters;
  bool selectionMode;
  QStringList lines;  // 15 to 24
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.label; }

class ProjektekFilterLines : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ProjektekFilterLines, WriteLinesFifteenToTwentyFour) {
  EXPECT_EQ(filterLines(GetParam().filters, GetParam().selectionMode), GetParam().lines);
}

// Five nonzero codes, 3 to 7, each expected as its own quoted comparison.
Filters codes() {
  Filters f;
  f.partner = 3;
  f.besorolas = 4;
  f.statusz = 5;
  f.utemezes = 6;
  f.ellenorzi = 7;
  return f;
}

Filters texts(const char* helyszin, const char* leiras = "", const char* megjegyzes = "") {
  Filters f;
  f.helyszin = QString::fromUtf8(helyszin);
  f.leiras = QString::fromUtf8(leiras);
  f.megjegyzes = QString::fromUtf8(megjegyzes);
  return f;
}

Filters code(const char* kod) {
  Filters f;
  f.kod = QString::fromUtf8(kod);
  return f;
}

const QString e;

// A code of 4294967296 (2^32) is out of range and yields "and false". In texts, a single quote is
// doubled, '%', '_' and backslash get a backslash, a '%' is added at the end, and upper on both
// sides makes the match ignore case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjektekFilterLines,
    ::testing::Values(SlotCase{"none", Filters{}, false, {e, e, e, e, e, e, e, e, e, e}},
                      SlotCase{"picking: projects in use",
                               Filters{},
                               true,
                               {e, e, e, e, e, QStringLiteral("   and (hasznalatban = 1)"), e, e, e, e}},
                      SlotCase{
                          "the five codes",
                          codes(),
                          false,
                          {QStringLiteral("   and (partner_kod = '3')"), QStringLiteral("   and (besorolas = '4')"),
                           QStringLiteral("   and (statusz = '5')"), QStringLiteral("   and (utemezes = '6')"),
                           QStringLiteral("   and (ellenorzi = '7')"), e, e, e, e, e}},
                      SlotCase{"a code: not only projects in use",
                               code("12"),
                               true,
                               {e, e, e, e, e, e, QStringLiteral("   and kod = '12'"), e, e, e}},
                      SlotCase{"a code with blanks and zeros",
                               code(" 0012 "),
                               false,
                               {e, e, e, e, e, e, QStringLiteral("   and kod = '12'"), e, e, e}},
                      SlotCase{"a code that is no number",
                               code("12'; --"),
                               false,
                               {e, e, e, e, e, e, QStringLiteral("   and false"), e, e, e}},
                      SlotCase{"a code beyond the codes",
                               code("4294967296"),
                               false,
                               {e, e, e, e, e, e, QStringLiteral("   and false"), e, e, e}},
                      SlotCase{"texts, literally",
                               texts("O'Hara", "50%_", "a\\b"),
                               false,
                               {e, e, e, e, e, e, e, QStringLiteral("   and (upper(helyszin) like upper('O''Hara%'))"),
                                QStringLiteral("   and (upper(leiras) like upper('50\\%\\_%'))"),
                                QStringLiteral("   and (upper(megjegyzes) like upper('a\\\\b%'))")}}));

TEST(ProjektekQuery, OnlyStoredColumnsMayOrderTheList) {
  // Names are matched after trimming and regardless of case, as "DATUM1" and " partner_str_pre "
  // show.
  for (const char* stored : {"kod", "helyszin", "DATUM1", " partner_str_pre ", "m_time"})
    EXPECT_TRUE(isStoredColumn(QLatin1String(stored))) << stored;
  // The computed partner_str and balance columns, an empty name, and any text with more than a
  // bare name are refused.
  for (const char* other : {"partner_str", "tervezett_bevetel", "", "kod desc", "kod; drop table projektek"})
    EXPECT_FALSE(isStoredColumn(QLatin1String(other))) << other;
}

// Each column from its own figure: every figure a different power of two, so a column
// that takes a wrong one, or one too many, shows.
TEST(ProjektekQuery, BalanceColumnsComeFromTheirFigures) {
  TProjektForgalomInfo info;
  // Netto gets 4^k and brutto 2·4^k for the k-th amount, so every figure has its own bit. After
  // thirteen amounts, `bit` is 4^13 = 67108864 for the corrections.
  qint64 bit = 1;
  for (TEgysegar* amount :
       {&info.tervezett_bevetel, &info.tenyleges_bevetel, &info.szallitolevel, &info.projekt_felhasznalas, &info.szamla,
        &info.kiegyenlites, &info.tervezett_kiadas, &info.tenyleges_kiadas, &info.nyilv_szallitolevel,
        &info.nyilv_projekt_felhasznalas, &info.nyilv_szamla, &info.szallitoi_szamla, &info.szallitoi_kiegyenlites}) {
    amount->netto = Decimal(bit);
    amount->brutto = Decimal(bit * 2);
    bit *= 4;
  }
  info.korrekcio_tartozas = Decimal(bit);
  info.korrekcio_koveteles = Decimal(bit * 2);
  // One value per balance field, `kBalanceCount` in all.
  const auto values = balanceValues(info);
  // Netto 4^k and brutto 2*4^k in the order above: tervezett_bevetel 1/2, tenyleges_bevetel
  // 4/8, szallitolevel 16, projekt_felhasznalas 64, szamla 256/512, kiegyenlites 2048,
  // tervezett_kiadas 4096, tenyleges_kiadas 16384, szallitoi_szamla 8388608 gross,
  // szallitoi_kiegyenlites 33554432 gross; corrections 67108864 payable, 134217728 receivable.
  const std::array<qint64, kBalanceCount> expected{
      1,                             // planned revenue, net
      4096,                          // planned costs, net
      1 - 4096,                      // planned balance
      4,                             // invoiced revenue, net
      16 + 64,                       // open delivery notes + project usage, net
      16384,                         // actual costs, net
      4 - 16384,                     // actual balance
      512,                           // customer invoices, gross
      2048,                          // paid part of them
      134217728,                     // receivable corrections
      2048 - 512 + 134217728,        // receivable balance
      8388608,                       // supplier invoices, gross
      33554432,                      // paid part of them
      67108864,                      // payable corrections
      33554432 - 8388608 + 67108864  // payable balance
  };
  for (int i = 0; i < kBalanceCount; ++i)
    EXPECT_EQ(values[i], Decimal(expected[i])) << balanceFields()[i].toStdString();
  EXPECT_EQ(balanceFields().size(), kBalanceCount);
  EXPECT_EQ(balanceTitles().size(), kBalanceCount);
  // Every field offered for switching must be one of the balance fields.
  for (const QString& shown : balanceSwitchFields())
    EXPECT_TRUE(balanceFields().contains(shown)) << shown.toStdString();
}

}  // namespace
