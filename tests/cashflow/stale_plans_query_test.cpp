/*
 * Checks stale_plans against a seeded database. A planned item counts as stale once its day is
 * before the given today and its project has no matching document dated on or after that day. The
 * fixture turns each StaleCase into its own project, numbered from 501, with one plan and at most
 * one document. The test compares the ElavultZQuery list, ofProject() and count() with each case's
 * expected flag.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "cashflow/stale_plans_query.h"
#include "data/dataset.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// A fixed today, so only the cases' dates decide staleness. A plan dated on this very day is not
// yet stale.
const QDate kToday(2025, 6, 15);

// One project per case, so no case's documents reach another's plan. Each planned item
// carries the case's name as its description.
struct StaleCase {
  const char* name;
  const char* plan;       // datum, novekedes of the planned item
  const char* documents;  // the project's documents, as VALUES rows or empty
  // Whether the plan must be listed as stale at kToday.
  bool stale;
};

// Document strings read kind:fajta:date for a customer document, where c is a plain one and x a
// cancelled one. A supplier invoice is written s:date. Project numbers follow array order, so
// inserting a case renumbers the later ones.
const StaleCase kCases[] = {
    {"income realised by a later invoice", "'2025-05-01', 100000", "c:5:'2025-05-20'", false},
    {"income partly realised: a smaller invoice is still a document", "'2025-05-01', 100000", "c:5:'2025-05-02'",
     false},
    {"income realised by an invoice on the same day", "'2025-05-01', 100000", "c:5:'2025-05-01'", false},
    {"income realised by a delivery note", "'2025-05-01', 100000", "c:4:'2025-05-03'", false},
    {"income realised by a final invoice", "'2025-05-01', 100000", "c:18:'2025-05-03'", false},
    {"income not realised: only an earlier invoice", "'2025-05-01', 100000", "c:5:'2025-04-30'", true},
    {"income not realised: the later invoice is cancelled", "'2025-05-01', 100000", "x:5:'2025-05-20'", true},
    {"income not realised: a later supplier invoice is no income", "'2025-05-01', 100000", "s:'2025-05-20'", true},
    {"income without any document", "'2025-05-01', 100000", "", true},
    {"cost realised by a later supplier invoice", "'2025-05-01', -40000", "s:'2025-05-10'", false},
    {"cost not realised: only an earlier supplier invoice", "'2025-05-01', -40000", "s:'2025-04-10'", true},
    {"cost not realised: a later customer invoice is no cost", "'2025-05-01', -40000", "c:5:'2025-05-10'", true},
    {"in the future", "'2025-07-01', 100000", "", false},
    {"due today: not yet passed", "'2025-06-15', 100000", "", false},
    {"a plan of nothing", "'2025-05-01', 0", "", false},
};

struct StalePlansTest : ::testing::Test {
  StalePlansTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    session.setParams(db.params());
    session.connectToServer();
    // Projects are numbered from 501 in array order. The test recomputes the same numbers, so both
    // loops must walk kCases in the same way.
    int projekt = 500;
    for (const StaleCase& c : kCases) {
      ++projekt;
      // The name is put between quotes unescaped, so case names must not contain an apostrophe.
      // The plan string fills both datum and novekedes, and the description is cut to 80
      // characters.
      db.exec(QStringLiteral("INSERT INTO projektek (kod, leiras) VALUES (%1, '%2');"
                             "INSERT INTO projektek_konyveles (projekt, tipus, datum, novekedes, afa, leiras)"
                             " VALUES (%1, 1, %3, 0, left('%2', 80))")
                  .arg(projekt)
                  .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.plan)));
      // An empty string splits into one empty part, so no document is inserted for it.
      const QStringList document = QString::fromUtf8(c.documents).split(QLatin1Char(':'));
      // An x document gets 9 in sztornozott_bizonylat_kod and a c document gets 0. Both get 0 in
      // sztornozo_bizonylat_kod.
      if (document.first() == QLatin1String("c") || document.first() == QLatin1String("x"))
        db.exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (projekt, bizonylat_fajta, kelte, sztornozott_bizonylat_kod,"
                               " sztornozo_bizonylat_kod) VALUES (%1, %2, %3, %4, 0)")
                    .arg(projekt)
                    .arg(document[1], document[2], document.first() == QLatin1String("x") ? "9" : "0"));
      // Supplier invoices live in their own table with a fixed amount of 1000, so only their date
      // matters here.
      if (document.first() == QLatin1String("s"))
        db.exec(QStringLiteral("INSERT INTO szallitoi_szamlak (projekt, kelte, fizetendo) VALUES (%1, %2, 1000)")
                    .arg(projekt)
                    .arg(document[1]));
    }
    // The empty project has no documents of its own: its plans are never stale.
    db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, novekedes, afa, leiras)"
                           " VALUES (0, 1, '2025-01-01', 5000, 0, 'empty project')"));
    // A correction is no plan.
    db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, novekedes, leiras)"
                           " VALUES (501, 4, '2025-01-01', 5000, 'a correction')"));
  }
  TestDatabase db;
  Session session;
};

TEST_F(StalePlansTest, APlanIsStaleWhenItsDayHasPassedWithoutADocumentOfItsProjectOnOrAfterIt) {
  // The list uses setupList's SQL, with :ma bound to kToday.
  Dataset list(nullptr, &session, QStringLiteral("ElavultZQuery"));
  stale_plans::setupList(list);
  list.setParam(QStringLiteral("ma"), kToday);
  list.open();
  QSet<QString> listed;
  for (int row = 0; row < list.recordCount(); ++row)
    listed.insert(list.value(row, list.fieldIndex(QStringLiteral("leiras"))).toString());

  int expected = 0;
  int projekt = 500;
  for (const StaleCase& c : kCases) {
    ++projekt;
    // left(80) mirrors the SQL's left(..., 80), so long names still match.
    const QString name = QString::fromUtf8(c.name).left(80);
    EXPECT_EQ(listed.contains(name), c.stale) << c.name;
    EXPECT_EQ(stale_plans::ofProject(session, projekt, kToday).size(), c.stale ? 1 : 0) << c.name;
    if (c.stale) ++expected;
  }
  EXPECT_EQ(list.recordCount(), expected) << "nothing else is listed: the empty project, a correction";
  EXPECT_EQ(stale_plans::count(session, kToday), expected);
  // Each project's leiras equals its case name, so row 0's project text must equal its item's
  // description.
  EXPECT_EQ(list.value(0, list.fieldIndex(QStringLiteral("projekt_str"))).toString(),
            list.value(0, list.fieldIndex(QStringLiteral("leiras"))).toString())
      << "each item names its project";
  // On 2025-04-01 every case's plan day, in May at the earliest, is still ahead.
  EXPECT_EQ(stale_plans::count(session, QDate(2025, 4, 1)), 0) << "before the plans' day nothing is stale";
}

}  // namespace
