/*
 * Checks that amount text typed into an edit-panel box and into a grid cell is read by the same
 * rules, against a PostgreSQL table that holds one numeric(16,2) row of 7. Each case sets the
 * value back to 7 and refreshes the dataset before typing, then either posts and compares the
 * stored text or expects a refusal that keeps 7.00 in the table and the typed text on screen. The
 * refusal messages are read back from ScriptedDialogs' calls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/db_grid.h"
#include "app/field_binder.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// One typed text and what the database must hold afterwards (nullptr: refused, the old
// value stays).
struct Typed {
  // What the user types, grouped with dots or spaces and with a comma for decimals.
  const char* text;
  // The text PostgreSQL returns for numeric(16,2), always with two decimals.
  const char* stored;
};

// Every amount field of the program reads typed text the same way: the edit panels
// through the binder and the grids through their cell editor.
const Typed kCases[] = {{"1.500", "1500.00"},
                        {"1.500.000", "1500000.00"},
                        {"1 500,5", "1500.50"},
                        {"1,5", "1.50"},
                        {"-1 234", "-1234.00"},
                        {"1.234,5", "1234.50"},
                        {"0", "0.00"},
                        {"99 999 999 999 999,99", "99999999999999.99"},
                        {"1.5", nullptr},
                        {"12,345", nullptr},
                        {"abc", nullptr},
                        {"12345678901234567890", nullptr},
                        {"100 000 000 000 000", nullptr},
                        {"1234.5", nullptr},
                        {"1 234.5", nullptr}};

struct AmountEntryTest : ::testing::Test {
  AmountEntryTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    // The single row starts at 7; reset() restores that value before each case.
    db.exec(
        QStringLiteral("CREATE TABLE osszegek (kod serial PRIMARY KEY, penz numeric(16,2), nev text);"
                       "INSERT INTO osszegek (penz, nev) VALUES (7, 'a');"));
    session.setParams(db.params());
    session.connectToServer();
    rows.setSql({QStringLiteral("select kod, penz, nev from osszegek order by kod")});
    rows.open();
  }

  // Reads through the test database's own connection, so it shows only what post has written.
  QString stored() { return db.scalar(QStringLiteral("SELECT penz FROM osszegek")); }
  void reset() { db.exec(QStringLiteral("UPDATE osszegek SET penz = 7")); }

  TestDatabase db;
  Session session;
  Dataset rows{nullptr, &session, QStringLiteral("OsszegekZQuery")};
  ScriptedDialogs dialogs;
};

TEST_F(AmountEntryTest, EditPanelStoresTheAmountMeantOrRefusesIt) {
  QLineEdit edit;
  FieldBinder binder(&rows);
  // The gate puts the row into edit mode and lets the change go ahead.
  binder.setEditGate([this] {
    rows.edit();
    return true;
  });
  binder.bindNumber(&edit, QStringLiteral("penz"));
  EXPECT_EQ(edit.text(), QStringLiteral("7"));
  for (const Typed& c : kCases) {
    SCOPED_TRACE(c.text);
    reset();
    rows.refresh();
    edit.setText(QString::fromUtf8(c.text));
    // setText does not emit textEdited, so the test emits it itself to make the binder see a user
    // edit.
    emit edit.textEdited(edit.text());
    bool refused = false;
    try {
      // A refused text throws DatasetError from flush or from post.
      binder.flush();
      rows.post();
    } catch (const DatasetError&) {
      refused = true;
      // What the user typed stays in the box to be corrected.
      EXPECT_EQ(edit.text(), QString::fromUtf8(c.text));
      // Cancelling drops the pending edit so the next case starts from the stored row.
      rows.cancel();
    }
    // Only the cases with no stored text may be refused.
    EXPECT_EQ(refused, c.stored == nullptr);
    EXPECT_EQ(stored(), QString::fromLatin1(c.stored ? c.stored : "7.00"));
  }
}

// Leaving a box with a refused amount says why and puts the focus back into the box.
TEST_F(AmountEntryTest, ARefusedAmountKeepsTheFocusInItsBox) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* amount = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(amount);
  layout->addWidget(other);
  FieldBinder binder(&rows);
  binder.setEditGate([this] {
    rows.edit();
    return true;
  });
  binder.bindNumber(amount, QStringLiteral("penz"));
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  amount->setFocus();
  amount->selectAll();
  QTest::keyClicks(amount, QStringLiteral("1.5"));
  other->setFocus();
  // The wait lets the focus-out handling and its message run.
  QTest::qWait(20);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("vessző")));
  EXPECT_TRUE(amount->hasFocus());
  EXPECT_EQ(amount->text(), QStringLiteral("1.5"));
  // Corrected, it goes through.
  amount->selectAll();
  QTest::keyClicks(amount, QStringLiteral("1.500"));
  other->setFocus();
  QTest::qWait(20);
  EXPECT_EQ(dialogs.calls().size(), 1u);
  // The accepted amount is shown again grouped with spaces.
  EXPECT_EQ(amount->text(), QStringLiteral("1 500"));
  rows.post();
  EXPECT_EQ(stored(), QStringLiteral("1500.00"));
}

TEST_F(AmountEntryTest, GridCellEditorReadsAmountsTheSameWay) {
  DBGrid grid(QStringLiteral("DBGrid1"));
  grid.setDataset(&rows)->setEditable(true);
  grid.resize(600, 300);
  grid.show();
  QApplication::setActiveWindow(&grid);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  // Row 0, the penz column, located by name through the dataset model.
  const QModelIndex cell = grid.model()->index(0, grid.datasetModel()->columnOf(QStringLiteral("penz")));
  for (const Typed& c : kCases) {
    SCOPED_TRACE(c.text);
    reset();
    rows.refresh();
    dialogs.clear();
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // The cell editor is created inside the viewport, so it is found there.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor shows the amount as it is typed, never "7.00".
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(c.text));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    if (c.stored) {
      EXPECT_TRUE(dialogs.calls().empty());
      rows.post();
      EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
    } else {
      ASSERT_EQ(dialogs.calls().size(), 1u);
      // The editor stays open with the text as typed and the focus in it.
      ASSERT_EQ(grid.viewport()->findChild<QLineEdit*>(), editor);
      EXPECT_EQ(editor->text(), QString::fromUtf8(c.text));
      EXPECT_TRUE(editor->hasFocus());
      // Escape closes the editor, but the row may still be in edit mode, so it is cancelled when
      // needed.
      QTest::keyClick(editor, Qt::Key_Escape);
      QTest::qWait(10);
      if (rows.isEditing()) rows.cancel();
      EXPECT_EQ(stored(), QStringLiteral("7.00"));
    }
  }
}

}  // namespace
