/*
 * Runs the partner and staff SQL builders against a live test database and compares one column of
 * each result row by row. The fixture inserts lookup rows, three staff members and two partners:
 * Anna, with every lookup code set to 1, and Béla, whose zero codes match no lookup row. It also
 * inserts each partner's discounts, addresses and bank accounts. column() opens a Dataset on the
 * given lines with the named parameters and reads one field per row. Parameterized suites cover
 * the discount split, the per-partner sub-lists and the staff filter by name and use.
 */
#include <gtest/gtest.h>

#include <QVariant>
#include <ostream>

#include "data/dataset.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "partners/munkatars_query.h"
#include "partners/partner_filter.h"
#include "partners/partner_query.h"
#include "registry/master_data_rules.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Two partners with their lookups, discounts, addresses and accounts; three people.
struct PartnerQueryTest : ::testing::Test {
  PartnerQueryTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // lang_key holds Hungarian in both code spellings so the language test can check that both are
    // left out. key_order decides the order of the rest: Német is 2 and Angol is 3. The
    // iso_statusz code 3 carries engedely 0 to give a refused case.
    db.exec(QStringLiteral(
        "INSERT INTO fizetesmod (kod, lang_0000040e) VALUES (1, 'Átutalás');"
        "INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Nagyker');"
        "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1), (3, 'Tiltott', 0);"
        "INSERT INTO uzletkoto (kod, nev, telepules, cim, megjegyzes) VALUES (1, 'Kiss Anna', 'Pécs', 'Fő u. 2.', "
        "'észak');"
        "INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e) VALUES (1, 5, 'Törzsvevő'), (2, 10, 'Nagytétel'),"
        "  (3, 2, 'Készpénz');"
        "INSERT INTO lang_key (key_code, key_name, key_order) VALUES ('00000409', 'Angol', 3),"
        "  ('0000040E', 'Magyar', 1), ('0000040e', 'magyar', 0), ('00000407', 'Német', 2);"
        "INSERT INTO munkatars (nev, hasznalatban) VALUES ('Bodnár Éva', 1), ('Balogh Ödön', 0), ('Csonka Ákos', 1);"));
    // The values fill nev, telepules, fizetesmod, partner_csoport_kod, iso_engedely and
    // uzletkoto_kod in that order. Béla's zeros therefore join to no name.
    anna = partnerRow(QStringLiteral("'Anna Kft.', 'Szeged', 1, 1, 1, 1"));
    bela = partnerRow(QStringLiteral("'Béla Bt.', 'Sopron', 0, 0, 0, 0"));
    // Anna gets discounts 1 and 3 and Béla gets 2. Anna's addresses are inserted type 3 before
    // type 1, so ordering by type must change the insertion order. B2 is inserted before B1, so
    // ordering by kod rather than by name puts B2 first.
    db.exec(QStringLiteral("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (%1, 1), (%1, 3), "
                           "(%2, 2);"
                           "INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, telepules) VALUES "
                           "(%1, 3, 'Raktár', 'Makó'), (%1, 1, 'Posta', 'Szeged'), (%2, 2, 'Telep', 'Sopron');"
                           "INSERT INTO partner_bank (partner_kod, bank_neve) VALUES (%1, 'B2'), (%2, 'B9'), "
                           "(%1, 'B1');")
                .arg(anna)
                .arg(bela));
  }

  // values is spliced in as raw SQL, and RETURNING kod hands back the key the database assigned.
  int partnerRow(const QString& values) {
    return db
        .scalar(QStringLiteral("INSERT INTO partner (nev, telepules, fizetesmod, partner_csoport_kod, iso_engedely, "
                               "uzletkoto_kod) VALUES (") +
                values + QStringLiteral(") RETURNING kod"))
        .toInt();
  }

  // One column of what the lines give, row by row, with the named parameters set.
  QStringList column(const QStringList& lines, const QString& name, const QList<QPair<QString, QVariant>>& params) {
    Dataset query(nullptr, &dm.ZConnection(), QStringLiteral("PartnerQueryTest"));
    query.setSql(lines);
    // Parameters are set before open, which runs the query once.
    for (const auto& [param, value] : params) query.setParam(param, value);
    query.open();
    QStringList out;
    // A NULL value comes out as an empty QString. This is how Béla's unmatched lookup names
    // compare equal to QString().
    for (int row = 0; row < query.recordCount(); ++row) out << query.value(row, query.fieldIndex(name)).toString();
    return out;
  }

  TestDatabase db;
  TDM dm;
  int anna = 0;
  int bela = 0;
};

TEST_F(PartnerQueryTest, TheListJoinsTheNamesOfItsCodesAndLeavesOutThePlaceholderRow) {
  const QStringList lines =
      partner::listLines({}, masterdata::orderLine(QStringLiteral("nev"), masterdata::kAscending));
  // With no filters, the order line follows the base lines directly, so the list is one line
  // longer than kFirstFilterLine.
  ASSERT_EQ(lines.size(), partner::kFirstFilterLine + 1);
  EXPECT_EQ(column(lines, QStringLiteral("nev"), {}),
            (QStringList{QStringLiteral("Anna Kft."), QStringLiteral("Béla Bt.")}));
  EXPECT_EQ(column(lines, QStringLiteral("fizetesmod_str_prl"), {}),
            (QStringList{QStringLiteral("Átutalás"), QString()}));
  EXPECT_EQ(column(lines, QStringLiteral("partner_csoport_str_prl"), {}),
            (QStringList{QStringLiteral("Nagyker"), QString()}));
  EXPECT_EQ(column(lines, QStringLiteral("iso_engedely_str_prl"), {}),
            (QStringList{QStringLiteral("Minősített"), QString()}));
  // Anna's agent name is built as "nev (telepules, cim); megjegyzes" from the single uzletkoto
  // row.
  EXPECT_EQ(column(lines, QStringLiteral("uzletkoto_str_prl"), {}),
            (QStringList{QStringLiteral("Kiss Anna (Pécs, Fő u. 2.); észak"), QString()}));
}

TEST_F(PartnerQueryTest, TheListTakesTheFilterLinesBeforeItsOrder) {
  partner::PartnerFilter filter;
  // The lower-case "sop" still matches "Sopron", which the expected single Béla row confirms.
  filter.telepules = QStringLiteral("sop");
  const QStringList filters = partner::filterLines(filter);
  ASSERT_FALSE(filters.isEmpty());
  const QStringList lines =
      partner::listLines(filters, masterdata::orderLine(QStringLiteral("nev"), masterdata::kDescending));
  // The filter lines sit at kFirstFilterLine, ahead of the order line.
  EXPECT_EQ(lines.mid(partner::kFirstFilterLine, filters.size()), filters);
  EXPECT_EQ(column(lines, QStringLiteral("nev"), {}), QStringList{QStringLiteral("Béla Bt.")});
  // With the filter cleared, both partners return, in descending name order: Béla, then Anna.
  filter.telepules.clear();
  EXPECT_EQ(column(partner::listLines(partner::filterLines(filter),
                                      masterdata::orderLine(QStringLiteral("nev"), masterdata::kDescending)),
                   QStringLiteral("nev"), {}),
            (QStringList{QStringLiteral("Béla Bt."), QStringLiteral("Anna Kft.")}));
}

// bela picks Béla instead of Anna. given holds the linked codes in query order, and free holds the
// codes not linked.
struct DiscountCase {
  const char* label;
  bool bela;
  QStringList given;  // discount codes
  QStringList free;
};

// gtest prints the label as the parameter's name instead of the raw bytes.
void PrintTo(const DiscountCase& c, std::ostream* os) { *os << c.label; }

class PartnerDiscounts : public PartnerQueryTest, public ::testing::WithParamInterface<DiscountCase> {};

TEST_P(PartnerDiscounts, SplitEveryDiscountIntoGivenAndFree) {
  const int kod = GetParam().bela ? bela : anna;
  EXPECT_EQ(
      column(partner::kedvezmenyLines(), QStringLiteral("kedvezmeny_kod"), {{QStringLiteral("Partner_kod"), kod}}),
      GetParam().given);
  QStringList free =
      column(partner::szabadKedvezmenyLines(), QStringLiteral("kod"), {{QStringLiteral("Partner_kod"), kod}});
  // Only the free list is sorted before comparing, so its order is not checked but the given
  // list's order is.
  free.sort();
  EXPECT_EQ(free, GetParam().free);
}

// Anna has 1 and 3, leaving 2 free. Béla has 2, leaving 1 and 3 free.
INSTANTIATE_TEST_SUITE_P(Cases, PartnerDiscounts,
                         ::testing::Values(DiscountCase{"two given", false, {"1", "3"}, {"2"}},
                                           DiscountCase{"one given", true, {"2"}, {"1", "3"}}));

TEST_F(PartnerQueryTest, RemovingTheDiscountsTakesOnlyThePartnersOwn) {
  dm.ExecSQL(partner::removeDiscountsStatement(anna));
  // After the removal only Béla's single row is left, so string_agg returns his code alone.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(partner_kod::text, ',') FROM partner_kedvezmeny")),
            QString::number(bela));
  QStringList free =
      column(partner::szabadKedvezmenyLines(), QStringLiteral("kod"), {{QStringLiteral("Partner_kod"), anna}});
  free.sort();
  // With its rows gone, Anna again has all three discounts free.
  EXPECT_EQ(free, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(PartnerQueryTest, TheAddressChoiceStartsWithTheSeatAndFollowsTheTypes) {
  const QList<QPair<QString, QVariant>> params{{QStringLiteral("partner_kod"), anna}};
  // The seat comes first as type 0, taken from the partner row itself with telepules Szeged. Posta
  // (type 1) and Raktár (type 3) follow.
  EXPECT_EQ(column(partner::cimvalasztoLines(), QStringLiteral("cim_tipus"), params),
            (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_EQ(column(partner::cimvalasztoLines(), QStringLiteral("telepules"), params),
            (QStringList{QStringLiteral("Szeged"), QStringLiteral("Szeged"), QStringLiteral("Makó")}));
  EXPECT_EQ(column(partner::cimvalasztoLines(), QStringLiteral("nev"), {{QStringLiteral("partner_kod"), bela}}),
            (QStringList{QStringLiteral("Béla Bt."), QStringLiteral("Telep")}));
}

TEST_F(PartnerQueryTest, TheLanguagesLeaveOutHungarianInEitherSpelling) {
  // Both Hungarian spellings are left out. The rest follow key_order: Német (2) before Angol (3).
  EXPECT_EQ(column(partner::langKeyLines(), QStringLiteral("key_name"), {}),
            (QStringList{QStringLiteral("Német"), QStringLiteral("Angol")}));
}

struct SubListCase {
  const char* label;
  const char* table;
  const char* order;
  const char* column;
  bool bela;
  QStringList values;
};

void PrintTo(const SubListCase& c, std::ostream* os) { *os << c.label; }

class PartnerSubListLines : public PartnerQueryTest, public ::testing::WithParamInterface<SubListCase> {};

TEST_P(PartnerSubListLines, GiveThePartnersOwnRowsInOrder) {
  const SubListCase& c = GetParam();
  // Each case runs subListLines for one table and order, with partner_kod set to the case's
  // partner.
  EXPECT_EQ(column(partner::subListLines(QLatin1String(c.table), QLatin1String(c.order)), QLatin1String(c.column),
                   {{QStringLiteral("partner_kod"), c.bela ? bela : anna}}),
            c.values);
}

// Addresses sort by type, so Posta (1) comes before Raktár (3). partner_emailtar has no rows, so
// the result is empty.
INSTANTIATE_TEST_SUITE_P(Cases, PartnerSubListLines,
                         ::testing::Values(
                             SubListCase{
                                 "addresses by type", "partner_cimtar", "cim_tipus", "nev", false, {"Posta", "Raktár"}},
                             SubListCase{"accounts by code", "partner_bank", "kod", "bank_neve", false, {"B2", "B1"}},
                             SubListCase{"another partner's account", "partner_bank", "kod", "bank_neve", true, {"B9"}},
                             SubListCase{"no contacts", "partner_emailtar", "nev", "nev", false, {}}));

TEST_F(PartnerQueryTest, TheIsoStatusSaysWhetherASupplierMayDeliver) {
  EXPECT_EQ(dm.GetSQLResult(partner::isoPermittedStatement(1)), QStringLiteral("1"));
  EXPECT_EQ(dm.GetSQLResult(partner::isoPermittedStatement(3)), QStringLiteral("0"));
  // Code 99 has no iso_statusz row, and the result comes back as an empty QString instead of "0".
  EXPECT_EQ(dm.GetSQLResult(partner::isoPermittedStatement(99)), QString());
}

// name is the prefix typed into the name filter, and choice is the in-use selection text.
struct StaffCase {
  const char* label;
  const char* name;
  const char* choice;
  QStringList names;
};

void PrintTo(const StaffCase& c, std::ostream* os) { *os << c.label; }

class StaffLines : public PartnerQueryTest, public ::testing::WithParamInterface<StaffCase> {};

TEST_P(StaffLines, FilterByNameAndUse) {
  const StaffCase& c = GetParam();
  QStringList lines = munkatars::designLines();
  // Replaces the line at kInUseLine with the condition munkatarsInUseLine builds for the chosen
  // text.
  lines[munkatars::kInUseLine] = munkatarsInUseLine(QString::fromUtf8(c.choice));
  // likeEscape makes any wildcard in the name literal, and the appended % turns it into a prefix
  // match. For example, "B" becomes "B%".
  EXPECT_EQ(column(lines, QStringLiteral("nev"),
                   {{QStringLiteral("nev"), sql::likeEscape(QString::fromUtf8(c.name)) + QLatin1Char('%')}}),
            c.names);
}

// The expected lists run in name order. The last case escapes "%" to a literal, which no name
// starts with, so it returns nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StaffLines,
                         ::testing::Values(StaffCase{"in use", "", "Használatban", {"Bodnár Éva", "Csonka Ákos"}},
                                           StaffCase{"inactive", "", "Inaktív", {"Balogh Ödön"}},
                                           StaffCase{"everyone, without the placeholder",
                                                     "",
                                                     "Mind",
                                                     {"Balogh Ödön", "Bodnár Éva", "Csonka Ákos"}},
                                           StaffCase{"a name's start", "B", "Mind", {"Balogh Ödön", "Bodnár Éva"}},
                                           StaffCase{"a percent sign is literal", "%", "Mind", {}}));

}  // namespace
