/*
 * Exercises Dataset against a live test database: parameterised queries, moving and locating,
 * calculated fields, and inserts, edits and deletes written back to the underlying table. The
 * fixture creates a keyed termek table, a csoport table and a keyless napló table with duplicate
 * rows, then connects the session; query() builds a fresh dataset for each test. Several tests
 * make a write fail, through a field rule, a beforePost handler, the server or a follow-up
 * statement. They require the dataset to keep the pending edit and leave no transaction open. The
 * last tests cover in-memory datasets, numeric limits and amount text with space grouping and a
 * decimal comma.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/dataset.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
// Rows are inserted in kod order, so row 0 is alma, 1 Körte, 2 barack, 3 Kókusz. barack has no
// price and Körte no date, which the locate tests rely on.
struct DatasetTest : ::testing::Test {
  DatasetTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    db.exec(QStringLiteral(
        "CREATE TABLE termek (kod serial PRIMARY KEY, nev varchar(40) NOT NULL, ar numeric(16,2), csoport int DEFAULT "
        "0, "
        "  kelt date);"
        "CREATE TABLE csoport (kod serial PRIMARY KEY, nev text);"
        "INSERT INTO csoport (kod, nev) VALUES (1, 'Alap'), (2, 'Extra');"
        "INSERT INTO termek (nev, ar, csoport, kelt) VALUES ('alma', 100, 1, '2024-01-05'), ('Körte', 250.5, 2, NULL),"
        "  ('barack', NULL, 1, '2024-03-01'), ('Kókusz', 999.99, 2, '2023-12-31');"
        "CREATE TABLE napló (szoveg text, szam int);"
        "INSERT INTO napló VALUES ('a', 1), ('a', 1), ('b', 2);"));
    session.setParams(db.params());
    session.connectToServer();
  }

  // Each call replaces and destroys the previously owned dataset, so a reference returned by an
  // earlier call must not be used after the next call.
  Dataset& query(const QStringList& lines) {
    owned = std::make_unique<Dataset>(nullptr, &session, QStringLiteral("TesztZQuery"));
    owned->setSql(lines);
    return *owned;
  }

  TestDatabase db;
  Session session;
  std::unique_ptr<Dataset> owned;
};
}  // namespace

TEST_F(DatasetTest, OpensWithNamedParametersAndWalksTheRows) {
  Dataset& q = query({"select kod, nev, ar", "  from termek", "  where csoport = :csoport", "  order by kod"});
  // The named parameter :csoport is bound before open; group 2 selects Körte and Kókusz.
  q.setParam(QStringLiteral("csoport"), 2);
  q.open();
  ASSERT_EQ(q.recordCount(), 2);
  // Field lookup by name ignores case here, and an unknown name throws DatasetError.
  EXPECT_EQ(q.field(QStringLiteral("NEV")).asString(), QStringLiteral("Körte"));
  EXPECT_EQ(q.field(QStringLiteral("ar")).type(), FieldType::Decimal);
  QStringList names;
  for (q.first(); !q.eof(); q.next()) names << q.field(QStringLiteral("nev")).asString();
  EXPECT_EQ(names, (QStringList{"Körte", "Kókusz"}));
  // Once the walk reaches eof, recNo stays on the last of the two rows, index 1.
  EXPECT_EQ(q.recNo(), 1);
  EXPECT_THROW(q.field(QStringLiteral("nincs")), DatasetError);
}

TEST_F(DatasetTest, LocateMatchesByKindWithOptions) {
  Dataset& q = query({"select * from termek order by kod"});
  q.open();
  // A case-insensitive partial match on "kók" finds Kókusz at row 3.
  EXPECT_TRUE(q.locate(QStringLiteral("nev"), QStringLiteral("kók"), Dataset::CaseInsensitive | Dataset::PartialKey));
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("Kókusz"));
  EXPECT_FALSE(q.locate(QStringLiteral("nev"), QStringLiteral("kók")));
  EXPECT_EQ(q.recNo(), 3);  // a failed locate stays put
  // The text "250.5" matches the decimal price of Körte, so the cursor moves to row 1.
  EXPECT_TRUE(q.locate(QStringLiteral("ar"), QStringLiteral("250.5")));
  EXPECT_EQ(q.recNo(), 1);
  EXPECT_TRUE(q.locate(QStringLiteral("kelt"), QDate(2024, 3, 1)));
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("barack"));
  // A null QVariant matches barack's null price at row 2.
  EXPECT_TRUE(q.locate(QStringLiteral("ar"), QVariant()));
  EXPECT_EQ(q.recNo(), 2);
}

TEST_F(DatasetTest, CalculatedFieldsAreComputedOnlyForRowsReadAndCached) {
  // Adds 5000 rows with kod 5 to 5004, each priced at its kod minus 4.
  db.exec(QStringLiteral("INSERT INTO termek (nev, ar) SELECT 'tétel ' || g, g FROM generate_series(1, 5000) g"));
  Dataset& q = query({"select kod, nev, ar from termek order by kod"});
  int calls = 0;
  q.addCalculatedField(QStringLiteral("brutto"), FieldType::Decimal, QStringLiteral("Bruttó"), QStringLiteral("#,##0"));
  q.onCalcFields.add([&](Dataset& d) {
    ++calls;
    d.field(QStringLiteral("brutto"))
        .setValue(QVariant::fromValue(d.field(QStringLiteral("ar")).asDecimal() * Decimal::fromUnits(127, 2)));
  });
  // Opening computes nothing; the handler runs only when a row's calculated value is first read.
  q.open();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(q.recordCount(), 5004);
  // Row 4003 has kod 4004 and price 4000; 4000 × 1.27 = 5080, shown as "5 080".
  EXPECT_EQ(q.displayText(4003, q.fieldIndex(QStringLiteral("brutto"))), QStringLiteral("5 080"));
  // Reading the same cell again uses the cached value, so the handler count stays at 1.
  EXPECT_EQ(q.displayText(4003, q.fieldIndex(QStringLiteral("brutto"))), QStringLiteral("5 080"));
  EXPECT_EQ(calls, 1);
  q.moveTo(1);
  // Moving to row 1 computes Körte's value, 250.5 × 1.27 = 318.135, which is the second call.
  EXPECT_EQ(q.field(QStringLiteral("brutto")).asDecimal(), Decimal::fromUnits(318135, 3));
  EXPECT_EQ(calls, 2);
}

TEST_F(DatasetTest, InsertPostsToTheTableAndTakesTheKeyTheDatabaseAssigned) {
  Dataset& q = query({"select t.kod, t.nev, t.ar, t.csoport, c.nev as csoport_nev", "  from termek t",
                      "  left join csoport c on c.kod = t.csoport", "  order by t.kod"});
  // onNewRecord fills values at append, so the posted row gets price 10 without the test setting
  // it.
  q.onNewRecord.add([](Dataset& d) { d.field(QStringLiteral("ar")).setValue(10); });
  q.open();
  q.append();
  EXPECT_EQ(q.state(), Dataset::State::Insert);
  // Append adds a fifth row to the dataset before anything is written.
  EXPECT_EQ(q.recordCount(), 5);
  q.field(QStringLiteral("nev")).setValue(QStringLiteral("Dió 'szürke'"));
  // csoport_nev comes from the joined table; only termek columns are posted, so csoport keeps its
  // 2 rows.
  q.field(QStringLiteral("csoport_nev")).setValue(QStringLiteral("nem kerül a táblába"));
  q.post();
  // After the post the dataset holds the kod the database generated.
  const int kod = q.field(QStringLiteral("kod")).asInteger();
  EXPECT_GT(kod, 4);
  EXPECT_EQ(q.field(QStringLiteral("csoport")).asInteger(), 0);  // the column default came back
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev || '|' || ar FROM termek WHERE kod = %1").arg(kod)),
            QStringLiteral("Dió 'szürke'|10.00"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM csoport")), QStringLiteral("2"));
}

TEST_F(DatasetTest, EditWritesOnlyChangedColumnsOfTheRowFoundByKey) {
  Dataset& q = query({"select * from termek order by kod"});
  q.open();
  // barack is row 2.
  q.locate(QStringLiteral("nev"), QStringLiteral("barack"));
  db.exec(QStringLiteral("UPDATE termek SET csoport = 7 WHERE nev = 'barack'"));  // someone else's change
  q.edit();
  // The decimal comma in "12,5" is accepted and stored as 12.50.
  q.field(QStringLiteral("ar")).setValue(QStringLiteral("12,5"));
  q.post();
  // The concurrent csoport = 7 survives because only ar is written.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT ar || '|' || csoport FROM termek WHERE nev = 'barack'")),
            QStringLiteral("12.50|7"));
  EXPECT_EQ(q.field(QStringLiteral("csoport")).asInteger(), 7);  // the row as the database holds it now
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE ar = 12.5")), QStringLiteral("1"));
}

TEST_F(DatasetTest, RowsWithoutKeyAreFoundByAllTheirValuesOneAtATime) {
  // Without a primary key, rows are matched on all their old values. The two identical (a, 1) rows
  // share those values, yet only one of them is changed.
  Dataset& q = query({"select szoveg, szam from napló order by szoveg"});
  q.open();
  q.edit();
  q.field(QStringLiteral("szam")).setValue(5);
  q.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(szoveg || szam, ',' ORDER BY szoveg, szam) FROM napló")),
            QStringLiteral("a1,a5,b2"));
  // Deletes (b, 2), the last row by szoveg.
  q.last();
  q.remove();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM napló")), QStringLiteral("2"));
  EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(DatasetTest, DeleteRemovesTheRowAndMovesToTheNext) {
  Dataset& q = query({"select * from termek order by kod"});
  q.open();
  // Row 1 is Körte; after removal the cursor lands on the row that followed it, barack.
  q.moveTo(1);
  q.remove();
  EXPECT_EQ(q.recordCount(), 3);
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("barack"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'Körte'")), QStringLiteral("0"));
}

TEST_F(DatasetTest, RequiredFlagsComeFromTheCatalogAndCanBeSwitchedOff) {
  Dataset& q = query({"select * from termek"});
  q.open();
  // nev is NOT NULL in the table, so it is required; ar allows null.
  EXPECT_TRUE(q.field(QStringLiteral("nev")).required());
  EXPECT_FALSE(q.field(QStringLiteral("kod")).required());  // serial: the database fills it
  EXPECT_FALSE(q.field(QStringLiteral("ar")).required());
  q.append();
  // The required check runs in the dataset and throws before anything is sent, so the insert stays
  // pending.
  EXPECT_THROW(q.post(), DatasetError);
  EXPECT_EQ(q.state(), Dataset::State::Insert);
  q.field(QStringLiteral("nev")).setRequired(false);
  EXPECT_THROW(q.post(), DbError);  // now the database says no
  q.cancel();
  // Cancel drops the appended row and returns to browse with the original 4 rows.
  EXPECT_EQ(q.recordCount(), 4);
  EXPECT_EQ(q.state(), Dataset::State::Browse);
}

TEST_F(DatasetTest, AFailingBeforePostKeepsTheEditPending) {
  Dataset& q = query({"select * from termek order by kod"});
  // Throwing from beforePost aborts the post; the handler sees the edited values.
  q.beforePost.add([](Dataset& d) {
    if (d.field(QStringLiteral("ar")).asDecimal().isNegative()) throw DatasetError(QStringLiteral("negatív ár"));
  });
  q.open();
  q.edit();
  q.field(QStringLiteral("ar")).setValue(-1);
  EXPECT_THROW(q.post(), DatasetError);
  EXPECT_EQ(q.state(), Dataset::State::Edit);
  q.cancel();
  // Cancel restores the value read from the database, alma's 100.
  EXPECT_EQ(q.field(QStringLiteral("ar")).asDecimal(), Decimal(100));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT ar FROM termek WHERE nev = 'alma'")), QStringLiteral("100.00"));
}

// libpq would cut the text at the NUL and store "al"; the post is refused instead and
// the edit stays pending, whichever way the row is written.
TEST_F(DatasetTest, ATextWithANulCharacterIsRefusedAndNothingIsStored) {
  // One QString holding "al", a NUL character and "ma".
  const QString withNul = QStringLiteral("al") + QChar(0) + QStringLiteral("ma");
  // The post must fail with a DbError whose SQL state is 22021 and whose message mentions NUL. The
  // dataset must still be editing afterwards; the edit is then cancelled.
  auto expectRefused = [](Dataset& q) {
    try {
      q.post();
      FAIL() << "posted";
    } catch (const DbError& error) {
      EXPECT_EQ(error.sqlState(), QStringLiteral("22021"));
      EXPECT_TRUE(error.message().contains(QStringLiteral("NUL"))) << error.message().toStdString();
    }
    EXPECT_TRUE(q.isEditing());
    q.cancel();
  };
  Dataset& keyed = query({"select * from termek order by kod"});
  keyed.open();
  keyed.edit();
  keyed.field(QStringLiteral("nev")).setValue(withNul);
  expectRefused(keyed);
  // The same refusal must hold for an inserted row.
  keyed.append();
  keyed.field(QStringLiteral("nev")).setValue(withNul);
  expectRefused(keyed);

  // This call replaces keyed, which is not touched afterwards; the keyless table exercises the
  // all-values match.
  Dataset& keyless = query({"select szoveg, szam from napló order by szoveg"});
  keyless.open();
  keyless.edit();
  keyless.field(QStringLiteral("szoveg")).setValue(withNul);
  expectRefused(keyless);

  // Neither table changed.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(nev, ',' ORDER BY kod) FROM termek")),
            QStringLiteral("alma,Körte,barack,Kókusz"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(szoveg, ',' ORDER BY szoveg) FROM napló")),
            QStringLiteral("a,a,b"));
}

// Follow-up statements run in the transaction of the row's own statement: a failure in
// them takes the row back too, and the dataset keeps the user's values in edit.
TEST_F(DatasetTest, FollowUpsOfAPostStandOrFallWithTheRow) {
  Dataset& q = query({"select * from termek order by kod"});
  bool fail = true;
  QVariant seenKod;
  // onPostWrite runs after the row's own statement and inside its transaction, so it sees the
  // generated kod and shares the commit or rollback.
  q.onPostWrite.add([&](Dataset& d) {
    seenKod = d.field(QStringLiteral("kod")).value();
    session.exec(QStringLiteral("UPDATE csoport SET nev = 'utolsó: ' || $1::text WHERE kod = 1"),
                 {d.field(QStringLiteral("nev")).value()});
    // Dividing by zero makes the server raise an error inside the follow-up.
    if (fail) session.exec(QStringLiteral("SELECT 1/0"));
  });
  const auto groupName = [&] { return db.scalar(QStringLiteral("SELECT nev FROM csoport WHERE kod = 1")); };
  q.open();

  q.append();
  q.field(QStringLiteral("nev")).setValue(QStringLiteral("Dió"));
  EXPECT_THROW(q.post(), DbError);
  EXPECT_FALSE(seenKod.isNull()) << "the follow-up sees the key the database assigned";
  EXPECT_EQ(q.state(), Dataset::State::Insert);
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("Dió"));
  EXPECT_TRUE(q.field(QStringLiteral("kod")).isNull()) << "the rolled-back key is not kept";
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek")), QStringLiteral("4"));
  EXPECT_EQ(groupName(), QStringLiteral("Alap"));
  // No transaction is left open after the failed post.
  EXPECT_FALSE(session.inTransaction());

  fail = false;
  // The retry succeeds, and the kept key is the one the follow-up saw on this run.
  q.post();
  EXPECT_EQ(q.state(), Dataset::State::Browse);
  EXPECT_EQ(q.field(QStringLiteral("kod")).asInteger(), seenKod.toInt());
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'Dió'")), QStringLiteral("1"));
  EXPECT_EQ(groupName(), QStringLiteral("utolsó: Dió"));

  fail = true;
  // A failed edit post leaves both the row and the group name as the previous successful post left
  // them.
  q.edit();
  q.field(QStringLiteral("nev")).setValue(QStringLiteral("Mogyoró"));
  EXPECT_THROW(q.post(), DbError);
  EXPECT_EQ(q.state(), Dataset::State::Edit);
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("Mogyoró"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'Mogyoró'")), QStringLiteral("0"));
  EXPECT_EQ(groupName(), QStringLiteral("utolsó: Dió"));
  EXPECT_FALSE(session.inTransaction());
}

TEST_F(DatasetTest, FollowUpsOfADeleteStandOrFallWithTheRow) {
  Dataset& q = query({"select * from termek order by kod"});
  bool fail = true;
  // onDeleteWrite runs inside the delete's transaction and can still read the row being deleted.
  q.onDeleteWrite.add([&](Dataset& d) {
    session.exec(QStringLiteral("UPDATE csoport SET nev = 'törölve: ' || $1::text WHERE kod = 1"),
                 {d.field(QStringLiteral("nev")).value()});
    if (fail) session.exec(QStringLiteral("SELECT 1/0"));
  });
  q.open();
  q.moveTo(1);
  // The failed delete keeps the row in the dataset and in the table, and the cursor stays on
  // Körte.
  EXPECT_THROW(q.remove(), DbError);
  EXPECT_EQ(q.recordCount(), 4);
  EXPECT_EQ(q.field(QStringLiteral("nev")).asString(), QStringLiteral("Körte"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'Körte'")), QStringLiteral("1"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev FROM csoport WHERE kod = 1")), QStringLiteral("Alap"));

  fail = false;
  // With the follow-up succeeding, both the delete and the group rename are committed.
  q.remove();
  EXPECT_EQ(q.recordCount(), 3);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'Körte'")), QStringLiteral("0"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev FROM csoport WHERE kod = 1")), QStringLiteral("törölve: Körte"));
}

// Inside the caller's transaction the post commits nothing of its own: the caller's
// rollback takes the row and its follow-ups back.
TEST_F(DatasetTest, APostInTheCallersTransactionIsCommittedOnlyByTheCaller) {
  Dataset& q = query({"select * from termek order by kod"});
  q.onPostWrite.add([&](Dataset&) { session.exec(QStringLiteral("UPDATE csoport SET nev = 'x' WHERE kod = 1")); });
  q.open();
  {
    // The block ends without a commit; when the Transaction leaves scope, the edit and its
    // follow-up are rolled back.
    Transaction transaction(session);
    q.edit();
    q.field(QStringLiteral("nev")).setValue(QStringLiteral("alma2"));
    q.post();
    // The post runs within the caller's transaction and does not end it.
    EXPECT_TRUE(session.inTransaction());
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'alma2'")), QStringLiteral("0"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev FROM csoport WHERE kod = 1")), QStringLiteral("Alap"));
}

TEST_F(DatasetTest, MovingPostsAPendingEditAsAGridDoes) {
  Dataset& q = query({"select * from termek order by kod"});
  q.open();
  q.edit();
  q.field(QStringLiteral("nev")).setValue(QStringLiteral("alma2"));
  // next() posts the pending edit before moving, so alma2 is committed.
  q.next();
  EXPECT_EQ(q.state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM termek WHERE nev = 'alma2'")), QStringLiteral("1"));
}

TEST_F(DatasetTest, RefreshReadsAgainAndKeepsTheRowByKey) {
  // Ordered by nev, so the rows inserted as 'aaa' and 'abc' sort before barack and shift its row
  // number.
  Dataset& q = query({"select * from termek", "  order by nev"});
  q.open();
  q.locate(QStringLiteral("nev"), QStringLiteral("barack"));
  const int kod = q.field(QStringLiteral("kod")).asInteger();
  db.exec(QStringLiteral("INSERT INTO termek (nev) VALUES ('aaa'), ('abc')"));
  // Refresh runs the query again and returns to the row with the same kod, not the same index.
  q.refresh();
  EXPECT_EQ(q.recordCount(), 6);
  EXPECT_EQ(q.field(QStringLiteral("kod")).asInteger(), kod);
}

TEST_F(DatasetTest, SqlLinesArePaddedAndFieldSettingsSurviveReopen) {
  Dataset& q = query({"select nev, ar", "  from termek"});
  q.setSqlLine(5, QStringLiteral("  order by ar desc nulls last"));
  EXPECT_EQ(q.sql().size(), 6);
  // A field setup made before open applies once the field exists.
  q.fieldSetup(QStringLiteral("ar")).displayFormat = QStringLiteral("###,###,##0.00");
  q.open();
  // Sorted by ar descending with nulls last, the first row is Kókusz; the format renders 999.99 as
  // "999,99".
  EXPECT_EQ(q.field(QStringLiteral("ar")).displayText(), QStringLiteral("999,99"));
  // def() gives the field's definition by reference; the label set here survives close and open.
  q.field(QStringLiteral("nev")).def().displayLabel = QStringLiteral("Megnevezés");
  q.close();
  q.open();
  EXPECT_EQ(q.fieldDefs()[q.fieldIndex(QStringLiteral("nev"))].displayLabel, QStringLiteral("Megnevezés"));
  EXPECT_EQ(q.field(QStringLiteral("ar")).def().displayFormat, QStringLiteral("###,###,##0.00"));
}

TEST_F(DatasetTest, FieldValuesAreConvertedToTheFieldsKind) {
  Dataset& q = query({"select * from termek order by kod"});
  q.open();
  q.edit();
  // Text that is not an integer is refused for the integer column.
  EXPECT_THROW(q.field(QStringLiteral("csoport")).setValue(QStringLiteral("abc")), DatasetError);
  // An empty string sets the field to null rather than being refused.
  q.field(QStringLiteral("csoport")).setValue(QString());
  EXPECT_TRUE(q.field(QStringLiteral("csoport")).isNull());
  // ISO date text is parsed into the date column.
  q.field(QStringLiteral("kelt")).setValue(QStringLiteral("2025-06-30"));
  q.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT coalesce(csoport::text, 'null') || kelt FROM termek WHERE nev = 'alma'")),
            QStringLiteral("null2025-06-30"));
}

TEST_F(DatasetTest, InMemoryTableHoldsRowsWithoutADatabase) {
  // A default-constructed dataset has no session; its fields come only from fieldSetup entries,
  // and open needs no SQL.
  Dataset memory;
  memory.setObjectName(QStringLiteral("MemTable"));
  memory.fieldSetup(QStringLiteral("datum")).type = FieldType::Date;
  memory.fieldSetup(QStringLiteral("osszeg")).type = FieldType::Decimal;
  memory.open();
  for (int i = 1; i <= 3; ++i) {
    memory.append();
    memory.field(QStringLiteral("datum")).setValue(QDate(2024, 1, i));
    // The int value is converted into the Decimal field.
    memory.field(QStringLiteral("osszeg")).setValue(i * 1000);
    memory.post();
  }
  EXPECT_EQ(memory.recordCount(), 3);
  // locate also works over in-memory rows, landing on the second appended row.
  EXPECT_TRUE(memory.locate(QStringLiteral("datum"), QDate(2024, 1, 2)));
  EXPECT_EQ(memory.field(QStringLiteral("osszeg")).asDecimal(), Decimal(2000));
  memory.remove();
  EXPECT_EQ(memory.recordCount(), 2);
  memory.clearRows();
  EXPECT_TRUE(memory.isEmpty());
}

// A number no field can hold is refused with the reason; the field keeps its value and
// never becomes 0.
TEST_F(DatasetTest, NumbersBeyondEighteenDigitsOrNoNumbersAreRefused) {
  Dataset memory;
  memory.fieldSetup(QStringLiteral("darab")).type = FieldType::LargeInt;
  memory.fieldSetup(QStringLiteral("arany")).type = FieldType::Float;
  memory.fieldSetup(QStringLiteral("osszeg")).type = FieldType::Decimal;
  memory.open();
  memory.append();
  const double infinity = std::numeric_limits<double>::infinity();
  // Each case names a field, a value it cannot hold, and text the error message must contain.
  // qlonglong's max and min have 19 digits, one more than LargeInt accepts.
  const struct {
    const char* field;
    QVariant value;
    const char* reason;
  } cases[] = {
      {"darab", QVariant(std::numeric_limits<qlonglong>::max()), "túl nagy"},
      {"darab", QVariant(std::numeric_limits<qlonglong>::min()), "túl nagy"},
      {"arany", QVariant(1e20), "túl nagy"},
      {"arany", QVariant(std::numeric_limits<double>::quiet_NaN()), "nem szám"},
      {"osszeg", QVariant(-infinity), "nem szám"},
  };
  for (const auto& c : cases) {
    const QString field = QString::fromLatin1(c.field);
    try {
      memory.field(field).setValue(c.value);
      ADD_FAILURE() << c.field << " took " << c.value.toString().toStdString();
    } catch (const DatasetError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
    }
    // A refused value leaves the field null, as it was right after append.
    EXPECT_TRUE(memory.field(field).isNull()) << c.field;
  }
  // Eighteen nines is still accepted.
  memory.field(QStringLiteral("darab")).setValue(QVariant(qlonglong(999'999'999'999'999'999LL)));
  EXPECT_EQ(memory.field(QStringLiteral("darab")).asLargeInt(), 999'999'999'999'999'999LL);
}

TEST_F(DatasetTest, StatementsRunThroughExecSqlReportMatchedRows) {
  // execSql runs a statement that returns no rows, with the bound parameter, and returns the
  // matched row count; group 1 holds alma and barack.
  Dataset& q = query({"update termek set csoport = :cs", " where csoport = 1"});
  q.setParam(QStringLiteral("cs"), 3);
  EXPECT_EQ(q.execSql(), 2);
  EXPECT_EQ(q.execSql(), 0);  // no row of group 1 is left
  // Rows that already hold the value still count as matched.
  q.sql()[1] = QStringLiteral(" where csoport = 3");
  EXPECT_EQ(q.execSql(), 2);
}

// Amounts go to the server and come back digit for digit, and an amount the column
// cannot hold is refused before anything is sent.
TEST_F(DatasetTest, AmountsTravelExactlyAndTooLargeOnesAreRefused) {
  // penz holds up to 14 integer digits and 2 decimals, terv 14 and 4; the inserted values sit at
  // those limits.
  db.exec(
      QStringLiteral("CREATE TABLE osszegek (kod serial PRIMARY KEY, penz numeric(16,2), terv numeric(18,4), db int);"
                     "INSERT INTO osszegek (penz, terv, db) VALUES (12345678901234.57, 99999999999999.9999, 1);"));
  Dataset& q = query({"select kod, penz, terv, db from osszegek order by kod"});
  q.open();
  // asString gives the exact decimal text with a dot, digit for digit.
  EXPECT_EQ(q.field(QStringLiteral("penz")).asString(), QStringLiteral("12345678901234.57"));
  EXPECT_EQ(q.field(QStringLiteral("terv")).asString(), QStringLiteral("99999999999999.9999"));
  q.fieldDef(q.fieldIndex(QStringLiteral("penz"))).displayFormat = QStringLiteral("###,###,###,###,##0.00");
  // This format groups digits with spaces and writes a decimal comma.
  EXPECT_EQ(q.field(QStringLiteral("penz")).displayText(), QStringLiteral("12 345 678 901 234,57"));

  q.edit();
  // Input may use space grouping and a decimal comma; in "1.234,5678" the dot is taken as a group
  // separator.
  q.field(QStringLiteral("penz")).setValue(QStringLiteral("99 999 999 999 999,99"));
  q.field(QStringLiteral("terv")).setValue(QStringLiteral("1.234,5678"));
  q.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT penz || ' ' || terv FROM osszegek")),
            QStringLiteral("99999999999999.99 1234.5678"));

  struct Refused {
    const char* field;
    const char* text;
    const char* says;
  };
  // Each message must contain the given text. For amounts that are too large, that text is the
  // column's largest value in display form, such as 99 999 999 999 999,99 for numeric(16,2).
  for (const Refused& c :
       {Refused{"penz", "100 000 000 000 000", "99 999 999 999 999,99"},
        Refused{"penz", "12345678901234567890", "99 999 999 999 999,99"}, Refused{"penz", "1.5", "vessző"},
        Refused{"penz", "0,125", "2 tizedesjegy"}, Refused{"terv", "123456789012345", "99 999 999 999 999,9999"},
        Refused{"db", "1,5", "egész"}, Refused{"db", "12 345 678 901", "999 999 999"}}) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    // Each case starts a fresh edit and cancels it, so a refusal leaves nothing pending for the
    // next case.
    q.edit();
    try {
      q.field(QString::fromLatin1(c.field)).setValue(QString::fromUtf8(c.text));
      ADD_FAILURE() << "accepted";
    } catch (const DatasetError& error) {
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says))) << error.message().toStdString();
    }
    q.cancel();
  }
  // A computed value with more decimals than the column keeps is rounded, halves away from zero.
  q.edit();
  // fromPlainText yields an optional, dereferenced here for the literal "-0.125".
  q.field(QStringLiteral("penz")).setValue(QVariant::fromValue(*Decimal::fromPlainText(QStringLiteral("-0.125"))));
  q.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT penz || ' ' || terv FROM osszegek")), QStringLiteral("-0.13 1234.5678"));
}
