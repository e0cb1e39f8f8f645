/*
 * Checks how Dataset writes an edited or deleted row when another session changed or deleted it in
 * the meantime. The fixture makes a cikk table with a serial key and columns of many types, plus a
 * napló table without a key. It connects two sessions, A and B, and installs ScriptedDialogs for
 * the conflict questions. Each test opens A's list and lets B or the fixture's connection change
 * the server row. It then posts or removes on A and checks the question asked, any WriteAbandoned
 * thrown, A's state and the server's row.
 */
#include <gtest/gtest.h>

#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
// The caption the same-field conflict question must carry.
const QString kCaption = QStringLiteral("Zelvik CashFlow dialog");

// Two workstations on one database: each has its own session and its own copy of the list.
struct DatasetConflictTest : ::testing::Test {
  DatasetConflictTest()
      : sessionA(QStringLiteral("A"), Session::Isolation::ReadCommitted, true),
        sessionB(QStringLiteral("B"), Session::Isolation::ReadCommitted, true) {
    // csavar and alátét hold microsecond times, an amount with 11 integer digits, a tiny float,
    // padded char(6) values and, for csavar, bytes. anya is mostly NULL, and napló has no key
    // column.
    db.exec(QStringLiteral(
        "CREATE TABLE cikk (kod serial PRIMARY KEY, nev varchar(40), ar numeric(16,2), megj text,"
        "  jel char(6), suly double precision, m_date timestamp, m_time time, kep bytea);"
        "INSERT INTO cikk (nev, ar, megj, jel, suly, m_date, m_time, kep) VALUES"
        "  ('csavar', 12345678901.23, 'régi', 'ab', 0.1, '2026-03-01 10:11:12.345678', '08:09:10.987654', '\\x00ff'),"
        "  ('anya', 5, NULL, NULL, NULL, NULL, NULL, NULL),"
        "  ('alátét', 7.5, 'x', 'cd', 1e-7, '2026-01-01 00:00:00', '23:59:59.999999', NULL);"
        "CREATE TABLE napló (szoveg text, szam int);"
        "INSERT INTO napló VALUES ('a', 1), ('b', 2);"));
    sessionA.setParams(db.params());
    sessionA.connectToServer();
    sessionB.setParams(db.params());
    sessionB.connectToServer();
    // Installed before any Dataset asks. The destructor uninstalls it, so nothing reaches this
    // fixture's dialogs after it is gone.
    Dialogs::install(&dialogs);
  }
  ~DatasetConflictTest() override { Dialogs::install(nullptr); }

  // Each call opens a fresh Dataset on the given session, so it holds the rows as the server has
  // them at that moment.
  std::unique_ptr<Dataset> list(Session& session, const char* sql = "select * from cikk order by kod") {
    auto query = std::make_unique<Dataset>(nullptr, &session, QStringLiteral("CikkZQuery"));
    query->setSql({QString::fromUtf8(sql)});
    query->open();
    return query;
  }

  // Workstation B changes a field of a row and posts it.
  void changeOnB(const QString& nev, const QString& field, const QVariant& value) {
    // B's list is opened, posted and destroyed within the call, so B's change is on the server
    // before A posts.
    auto b = list(sessionB);
    ASSERT_TRUE(b->locate(QStringLiteral("nev"), nev));
    b->edit();
    b->field(field).setValue(value);
    b->post();
  }

  QString onServer(const QString& sql) { return db.scalar(sql); }

  TestDatabase db;
  Session sessionA, sessionB;
  ScriptedDialogs dialogs;
};

TEST_F(DatasetConflictTest, ChangesOfDifferentFieldsByTwoWorkstationsAreBothKeptWithoutAQuestion) {
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("csavar"));
  a->edit();
  a->field(QStringLiteral("megj")).setValue(QStringLiteral("A megjegyzése"));
  // '99,5' uses a decimal comma, and the server stores 99.50.
  changeOnB(QStringLiteral("csavar"), QStringLiteral("ar"), QStringLiteral("99,5"));
  a->post();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(onServer("SELECT ar || '|' || megj FROM cikk WHERE nev = 'csavar'"), QStringLiteral("99.50|A megjegyzése"));
  EXPECT_EQ(a->field(QStringLiteral("ar")).asDecimal(),
            Decimal::fromUnits(995, 1));  // the row as the server now holds it
}

// Values read with less precision than the server keeps (microseconds, large amounts,
// floats, padded char, bytes) must not look like another workstation's change: every
// column is written and then every row deleted without a question.
TEST_F(DatasetConflictTest, ValuesReadWithLessPrecisionAreNoConflict) {
  // Every column of every row is written from A's first read. m_time is stored to the millisecond,
  // as 01:02:03.004.
  auto a = list(sessionA);
  for (const char* nev : {"csavar", "anya", "alátét"}) {
    ASSERT_TRUE(a->locate(QStringLiteral("nev"), QString::fromUtf8(nev)));
    a->edit();
    a->field(QStringLiteral("ar")).setValue(QStringLiteral("12,5"));
    a->field(QStringLiteral("megj")).setValue(QStringLiteral("új"));
    a->field(QStringLiteral("jel")).setValue(QStringLiteral("zz"));
    a->field(QStringLiteral("suly")).setValue(0.3);
    a->field(QStringLiteral("m_date")).setValue(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10)));
    a->field(QStringLiteral("m_time")).setValue(QTime(1, 2, 3, 4));
    a->post();
  }
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk WHERE megj = 'új' AND m_time = '01:02:03.004'"), QStringLiteral("3"));
  // Then csavar gets microseconds added to both times and an amount with 14 integer digits, which
  // `again` reads afresh.
  db.exec(
      QStringLiteral("UPDATE cikk SET m_date = m_date + interval '0.000123 s', m_time = m_time + interval "
                     "'0.000456 s', ar = 99999999999999.99 WHERE nev = 'csavar'"));
  auto again = list(sessionA);
  // Each remove() takes the current row, so three calls delete every row, and none may ask.
  for (int left = 3; left > 0; --left) again->remove();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk"), QStringLiteral("0"));
}

// One answer to the same-field conflict, with the outcome it must give.
struct SameFieldCase {
  const char* label;
  MsgButton answer;
  const char* onServer;     // ar of the row afterwards
  qint64 shownByA;          // what A's list shows afterwards
  bool abandoned;           // post() reported that nothing was written
  Dataset::State stateOfA;  // reload ends the edit, going back keeps it
};

// Makes gtest print a case by its label.
void PrintTo(const SameFieldCase& c, std::ostream* os) { *os << c.label; }

class SameFieldTest : public DatasetConflictTest, public ::testing::WithParamInterface<SameFieldCase> {};

TEST_P(SameFieldTest, TheUserChoosesBetweenOverwriteReloadAndEditing) {
  const SameFieldCase& c = GetParam();
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("anya"));
  a->edit();
  // A changes ar and megj, and B then changes ar too, so ar clashes and the question is asked.
  a->field(QStringLiteral("ar")).setValue(QStringLiteral("111"));
  a->field(QStringLiteral("megj")).setValue(QStringLiteral("A"));
  changeOnB(QStringLiteral("anya"), QStringLiteral("ar"), QStringLiteral("222"));
  dialogs.answer(c.answer);
  // Only Yes writes; No and Cancel throw WriteAbandoned.
  if (c.abandoned)
    EXPECT_THROW(a->post(), WriteAbandoned);
  else
    a->post();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, kCaption);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította")));
  // Yes overwrites, No reloads, and Cancel goes back to editing.
  EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo | MsgCancel);
  EXPECT_EQ(onServer("SELECT ar FROM cikk WHERE nev = 'anya'"), QString::fromUtf8(c.onServer));
  EXPECT_EQ(a->state(), c.stateOfA);
  EXPECT_EQ(a->field(QStringLiteral("nev")).asString(), QStringLiteral("anya"));  // still on the row
  EXPECT_EQ(a->field(QStringLiteral("ar")).asDecimal(), Decimal(c.shownByA));
}

// The label also names each instance of the test.
INSTANTIATE_TEST_SUITE_P(
    Answers, SameFieldTest,
    ::testing::Values(SameFieldCase{"overwrite", MsgYes, "111.00", 111, false, Dataset::State::Browse},
                      SameFieldCase{"reload", MsgNo, "222.00", 222, true, Dataset::State::Browse},
                      SameFieldCase{"back_to_editing", MsgCancel, "222.00", 111, true, Dataset::State::Edit}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DatasetConflictTest, AnUpdateOfARowDeletedMeanwhileWritesNothing) {
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("anya"));
  a->edit();
  a->field(QStringLiteral("megj")).setValue(QStringLiteral("A"));
  // The fixture's own connection deletes the row, so A's update finds nothing to change.
  db.exec(QStringLiteral("DELETE FROM cikk WHERE nev = 'anya'"));
  // Cancel keeps A editing its own megj. Posting again with Ok drops the row from A's list,
  // leaving 2 rows, and the server keeps its 2 rows.
  dialogs.answer(MsgCancel);
  EXPECT_THROW(a->post(), WriteAbandoned);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó törölte")));
  EXPECT_EQ(a->state(), Dataset::State::Edit);
  EXPECT_EQ(a->field(QStringLiteral("megj")).asString(), QStringLiteral("A"));
  dialogs.answer(MsgOk);
  EXPECT_THROW(a->post(), WriteAbandoned);
  EXPECT_EQ(a->state(), Dataset::State::Browse);
  EXPECT_EQ(a->recordCount(), 2);
  EXPECT_FALSE(a->locate(QStringLiteral("nev"), QStringLiteral("anya")));
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk"), QStringLiteral("2"));
}

TEST_F(DatasetConflictTest, OverwritingARowDeletedInTheMeantimeIsReportedAsDeleted) {
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("anya"));
  a->edit();
  a->field(QStringLiteral("ar")).setValue(1);
  changeOnB(QStringLiteral("anya"), QStringLiteral("ar"), 2);
  // Between the question and the answer the row goes too.
  struct DeletingDialogs : ScriptedDialogs {
    TestDatabase* db;
    MsgButton message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                      MsgButton defaultButton) override {
      if (calls().empty()) db->exec(QStringLiteral("DELETE FROM cikk WHERE nev = 'anya'"));
      return ScriptedDialogs::message(caption, text, icon, buttons, defaultButton);
    }
  } deleting;
  deleting.db = &db;
  deleting.answer(MsgYes);
  deleting.answer(MsgCancel);
  Dialogs::install(&deleting);
  EXPECT_THROW(a->post(), WriteAbandoned);
  ASSERT_EQ(deleting.calls().size(), 2u);
  EXPECT_TRUE(deleting.calls()[1].text.contains(QStringLiteral("törölte")));
  EXPECT_EQ(a->state(), Dataset::State::Edit);
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk WHERE nev = 'anya'"), QStringLiteral("0"));
}

TEST_F(DatasetConflictTest, DeletingARowChangedMeanwhileAsksFirst) {
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("csavar"));
  changeOnB(QStringLiteral("csavar"), QStringLiteral("m_time"), QTime(8, 9, 11));
  // B's new m_time makes the delete ask with Yes and No only. No reloads A's row with B's value
  // and deletes nothing.
  dialogs.answer(MsgNo);  // reload
  EXPECT_THROW(a->remove(), WriteAbandoned);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította")));
  EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo);
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk"), QStringLiteral("3"));
  EXPECT_EQ(a->recordCount(), 3);
  EXPECT_EQ(a->field(QStringLiteral("nev")).asString(), QStringLiteral("csavar"));
  EXPECT_EQ(a->field(QStringLiteral("m_time")).value().toTime(), QTime(8, 9, 11));

  // After another change by B, Yes deletes the row regardless.
  changeOnB(QStringLiteral("csavar"), QStringLiteral("megj"), QStringLiteral("B"));
  dialogs.answer(MsgYes);  // delete anyway
  a->remove();
  EXPECT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(onServer("SELECT count(*) FROM cikk WHERE nev = 'csavar'"), QStringLiteral("0"));
  EXPECT_EQ(a->recordCount(), 2);
}

TEST_F(DatasetConflictTest, DeletingARowAlreadyDeletedIsReportedNeverAsSuccess) {
  auto a = list(sessionA);
  a->locate(QStringLiteral("nev"), QStringLiteral("anya"));
  int deleted = 0;
  // afterDelete must not fire for a row that was already gone.
  a->afterDelete.add([&](Dataset&) { ++deleted; });
  auto b = list(sessionB);
  b->locate(QStringLiteral("nev"), QStringLiteral("anya"));
  b->remove();
  // The row disappears from A's list too, and the current row moves to the one after it.
  EXPECT_THROW(a->remove(), WriteAbandoned);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Ezt a sort egy másik felhasználó már törölte."));
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(a->recordCount(), 2);
  EXPECT_FALSE(a->locate(QStringLiteral("nev"), QStringLiteral("anya")));
  EXPECT_EQ(a->recNo(), 1);  // the row that came after it
}

TEST_F(DatasetConflictTest, RowsWithoutKeyReportAChangedOrDeletedRow) {
  // Without a key column, a change and a deletion give the same message, naming both. After Ok,
  // A's field is reloaded to the server's 10, and the server keeps a10,b2.
  auto a = list(sessionA, "select szoveg, szam from napló order by szoveg");
  db.exec(QStringLiteral("UPDATE napló SET szam = 10 WHERE szoveg = 'a'"));
  a->edit();
  a->field(QStringLiteral("szam")).setValue(5);
  dialogs.answer(MsgOk);
  EXPECT_THROW(a->post(), WriteAbandoned);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("módosította vagy törölte")));
  EXPECT_EQ(a->field(QStringLiteral("szam")).asInteger(), 10);
  EXPECT_EQ(onServer("SELECT string_agg(szoveg || szam, ',' ORDER BY szoveg) FROM napló"), QStringLiteral("a10,b2"));
}
}  // namespace
