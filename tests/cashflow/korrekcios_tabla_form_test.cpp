/*
 * Exercises the correction-table window against a freshly built test database, with the form
 * registered in WindowRegistry so it can be found by name or through the CorrectionTable
 * interface. Each test shows the form through ScriptedModal, whose handler runs the test's drive
 * callback while the dialog is up, so every check on the live window sits inside whileShown.
 * ScriptedDialogs answers and records message boxes. The rows loaded include two identical
 * 2025-03-31 entries, so editing, deleting and conflict detection have to act on the row's place
 * rather than its values. The stored outcome is then read back with SQL through table() and scalar
 * queries.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "app/correction_table.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/korrekcios_tabla_form.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

const QStringList kAmounts{"terv_osszeg", "varhato_osszeg", "teny_osszeg", "fizetendo", "fizetett"};

struct KorrekciosTablaTest : ::testing::Test {
  // Defaults to the bare schema; KorrekciosTablaDemoTest passes the demo template instead. Members
  // are built in declaration order, so db exists before dm is pointed at it, and form is built
  // only after dm.
  explicit KorrekciosTablaTest(TestDatabase::Template from = TestDatabase::Template::Schema) : db(from) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // Registering is what lets findInterface<CorrectionTable>() and find("korrekcios_tablaForm")
    // return this form in the tests below.
    WindowRegistry::instance().add(&form);
  }
  ~KorrekciosTablaTest() override {
    // The destructor body runs before the members are destroyed, so the form leaves the registry
    // while it still exists.
    WindowRegistry::instance().remove(&form);
    // Undoes the fixed clock that a test may have set, so the next test starts on the real time.
    Clock::setFixed({});
  }

  // Two equal rows on 2025-03-31 are told apart by nothing but their place.
  void loadRows() {
    // The rows go in out of date order; the grid shows them by date, which gives 2024-11-30 as row
    // 0, 2025-01-15 as row 1, the two 2025-03-31 rows as rows 2 and 3, and 2025-04-02 as row 4.
    // The tests below rely on that numbering.
    db.exec(QStringLiteral(
        "INSERT INTO \"_Flw_naptar_korrekcio\" (datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett) "
        "VALUES ('2025-04-02', 0, 0, 0, 0, 75000),"
        "       ('2025-03-31', 0, 0, 0, 350000, 0),"
        "       ('2024-11-30', 1234567.4, -50000.5, 0, 0, 0),"
        "       ('2025-03-31', 0, 0, 0, 350000, 0),"
        "       ('2025-01-15', 0, 0, 8000000, 0, 0)"));
  }

  // Shows the window as the program does and drives it while it is up.
  void whileShown(const std::function<void()>& show, const std::function<void()>& drive) {
    // The handler captures show and drive by reference, which is safe because it only runs inside
    // show() below. processEvents lets the window finish showing before drive inspects it, and the
    // returned dialog.result() is what the modal call reports.
    modal.setHandler([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      QApplication::processEvents();
      drive();
      return dialog.result();
    });
    // The handler has to be in place before show() because the modal call runs it synchronously.
    show();
  }
  void whileShown(const std::function<void()>& drive) {
    // The default opening passes no date, which leaves the cursor on the first row (see the
    // QDate() case in the first test).
    whileShown([&] { form.showCorrections(); }, drive);
  }

  Dataset& rows() { return *form.query(); }
  QDate currentDate() { return rows().field(QStringLiteral("datum")).asDate(); }
  // Renders the whole table as one string ordered by datum and then kod, with '-' for NULL, so
  // that a snapshot taken before an action can be compared with one taken after. kod keeps the two
  // equal 2025-03-31 rows in a stable order.
  QString table() {
    return db.scalar(
        QStringLiteral("SELECT string_agg(datum || ' ' || coalesce(terv_osszeg::text, '-') || ' ' || "
                       "coalesce(varhato_osszeg::text, '-') "
                       "|| ' ' || coalesce(teny_osszeg::text, '-') || ' ' || coalesce(fizetendo::text, '-') || ' ' || "
                       "coalesce(fizetett::text, '-'), '; ' ORDER BY datum, kod) FROM \"_Flw_naptar_korrekcio\""));
  }
  QModelIndex cell(int row, const QString& field) {
    // Looks the column up by field name through the dataset model, so the tests do not depend on
    // where a column sits in the grid.
    return form.DBGrid1->model()->index(row, form.DBGrid1->datasetModel()->columnOf(field));
  }
  template <typename Editor>
  Editor* openEditor(int row, const QString& field) {
    // Setting the current index first moves the dataset to that row before the editor opens on it.
    form.DBGrid1->setCurrentIndex(cell(row, field));
    form.DBGrid1->edit(cell(row, field));
    // The delegate's editor is a child of the viewport; nullptr means no editor of that type
    // opened.
    return form.DBGrid1->viewport()->findChild<Editor*>();
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  KorrekciosTablaForm form;
};

TEST_F(KorrekciosTablaTest, OpensOnTheFirstCorrectionOfTheDayAskedForAndPlainlyAfterClosing) {
  loadRows();
  auto* byInterface = WindowRegistry::instance().findInterface<CorrectionTable>();
  ASSERT_EQ(byInterface, &form);
  struct Case {
    QDate positionOn;
    int row;
  };
  // Worked cases: 2025-03-31 matches rows 2 and 3 and the cursor goes to the first of them, row 2;
  // 2025-04-02 gives row 4; a day without rows and a null date both leave the cursor on row 0.
  const Case cases[] = {
      {QDate(2025, 3, 31), 2},  // the first of the two rows of that day
      {QDate(2025, 4, 2), 4},
      {QDate(2025, 3, 30), 0},  // a day without corrections: the first row
      {QDate(), 0},
  };
  for (const Case& c : cases) {
    int shownRow = -1;
    QDate shownDate;
    whileShown([&] { byInterface->showCorrections(c.positionOn); },
               [&] {
                 shownRow = rows().recNo();
                 shownDate = currentDate();
                 EXPECT_EQ(form.DBGrid1->currentIndex().row(), shownRow);
                 EXPECT_EQ(rows().recordCount(), 5);
               });
    EXPECT_EQ(shownRow, c.row) << c.positionOn.toString(Qt::ISODate).toStdString();
    // Row 0 is the fallback, and its date (2024-11-30) is not the asked date, so the date is only
    // compared when a match was expected.
    if (c.row > 0) {
      EXPECT_EQ(shownDate, c.positionOn);
    }
    // The flag is cleared after each showing, so a later plain opening does not reuse the old
    // date.
    EXPECT_FALSE(form.pozicional());
  }

  // The main window's way: flag and date set by name, then the window shown; the
  // tool bar's opening afterwards sets neither.
  QWidget* byName = WindowRegistry::instance().find(QStringLiteral("korrekcios_tablaForm"));
  ASSERT_EQ(byName, &form);
  // These two properties are the only input used here; showModal(form) then opens the form without
  // any call on the interface.
  byName->setProperty("pozicional", true);
  byName->setProperty("datum", QDate(2025, 3, 31));
  int row = -1;
  whileShown([&] { showModal(form); }, [&] { row = rows().recNo(); });
  EXPECT_EQ(row, 2);
  // Showing clears the flag again, so the second showModal below lands on row 0 instead of row 2.
  EXPECT_FALSE(form.property("pozicional").toBool());
  whileShown([&] { showModal(form); }, [&] { row = rows().recNo(); });
  EXPECT_EQ(row, 0);
  // Four interface cases plus two showModal calls make six showings.
  EXPECT_EQ(modal.shown(), 6);
}

TEST_F(KorrekciosTablaTest, ShowsTheFiveAmountsInWholeForintsUnderTheirTitles) {
  loadRows();
  whileShown([&] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Korrekciós tábla"));
    EXPECT_EQ(form.PanelFej->text(), QStringLiteral("Korrekciós tábla"));
    QStringList titles;
    for (int position = 0; position < form.DBGrid1->columnCount(); ++position)
      titles << form.DBGrid1->titleAt(position);
    EXPECT_EQ(titles, (QStringList{"Dátum", "Terv összeg", "Várható összeg", "Tény összeg", "Fizetendő", "Fizetett"}));
    QAbstractItemModel* model = form.DBGrid1->model();
    // Dates are shown as yyyy.MM.dd. and amounts as whole numbers grouped by spaces: 1234567.4 is
    // shown as "1 234 567", and -50000.5 is shown as "-50 001".
    EXPECT_EQ(model->data(cell(0, "datum")).toString(), QStringLiteral("2024.11.30."));
    EXPECT_EQ(model->data(cell(0, "terv_osszeg")).toString(), QStringLiteral("1 234 567"));
    EXPECT_EQ(model->data(cell(0, "varhato_osszeg")).toString(), QStringLiteral("-50 001"));
    EXPECT_EQ(model->data(cell(0, "teny_osszeg")).toString(), QStringLiteral("0"));
    EXPECT_EQ(model->data(cell(1, "teny_osszeg")).toString(), QStringLiteral("8 000 000"));
    // The grid cells can be edited in place, which the edit and insert tests below depend on.
    EXPECT_TRUE(model->flags(cell(0, "fizetett")).testFlag(Qt::ItemIsEditable));
    // Clicking a title does not sort.
    QTest::mouseClick(form.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form.DBGrid1->horizontalHeader()->sectionViewportPosition(1) + 10, 5));
    // After the click the first row is still 2024-11-30 and the last is still 2025-04-02, which
    // shows no sorting took place.
    EXPECT_EQ(currentDate(), QDate(2024, 11, 30));
    EXPECT_EQ(model->data(cell(4, "datum")).toString(), QStringLiteral("2025.04.02."));
  });

  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Each tuple holds an action's text, its shortcuts in order and whether it is enabled. Segitseg
  // is the only disabled one.
  const QList<std::tuple<QAction*, QString, QList<QKeySequence>, bool>> actions{
      {form.Kilepes, "&Kilépés", {QKeySequence(Qt::ALT | Qt::Key_K)}, true},
      {form.Segitseg, "&Segítség", {QKeySequence(Qt::Key_F1), QKeySequence(Qt::ALT | Qt::Key_S)}, false},
      {form.Frissit, "&Frissit", {QKeySequence(Qt::Key_F12), QKeySequence(Qt::ALT | Qt::Key_F)}, true}};
  for (const auto& [action, text, keys, enabled] : actions) {
    EXPECT_EQ(action->text(), text);
    EXPECT_EQ(action->shortcuts(), keys);
    EXPECT_EQ(action->isEnabled(), enabled) << text.toStdString();
    // All three actions must sit on the right-hand tool bar.
    EXPECT_TRUE(form.ActionToolBar_jobb->actions().contains(action));
  }
  QStringList navigator;
  for (QAction* action : form.DBNavigator1->actions()) navigator << action->objectName();
  // The navigator's actions must come in exactly this order, because the enabled-state strings in
  // the next test are read position by position.
  EXPECT_EQ(navigator, (QStringList{"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit",
                                    "nbPost", "nbCancel", "nbRefresh"}));
}

TEST_F(KorrekciosTablaTest, TheNavigatorFollowsTheRowAndTheEditingState) {
  loadRows();
  whileShown([&] {
    // Builds one character per navigator action, '1' for enabled, in the order checked above.
    const auto enabled = [&] {
      QString flags;
      for (QAction* action : form.DBNavigator1->actions())
        flags += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
      return flags;
    };
    //                       F P N L I D E P C R
    EXPECT_EQ(enabled(), QStringLiteral("0011111001"));
    form.nbLast->trigger();
    EXPECT_EQ(rows().recNo(), 4);
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 4);
    // On the last row (4 of 5) Next and Last go off and First and Prior come on.
    EXPECT_EQ(enabled(), QStringLiteral("1100111001"));
    form.nbPrior->trigger();
    EXPECT_EQ(enabled(), QStringLiteral("1111111001"));
    form.nbEdit->trigger();
    // In edit mode Edit turns off and Post and Cancel turn on; the moving buttons stay enabled.
    EXPECT_EQ(enabled(), QStringLiteral("1111110111"));
    form.nbCancel->trigger();
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
    form.nbFirst->trigger();
    EXPECT_EQ(rows().recNo(), 0);
  });
}

TEST_F(KorrekciosTablaTest, AnEditInPlaceChangesOnlyTheRowEditedEvenAmongEqualRows) {
  loadRows();
  whileShown([&] {
    // The second of the two equal rows of 2025-03-31.
    ASSERT_TRUE(form.DBGrid1->model()->setData(cell(3, "fizetendo"), 400000.0));
    EXPECT_EQ(rows().state(), Dataset::State::Edit);
    // Leaving the row saves it, as in any data grid.
    form.DBGrid1->setCurrentIndex(cell(0, "datum"));
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
  });
  // One row keeps 350000.00 and the other now has 400000.00, so neither both nor the wrong one
  // changed.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(fizetendo::text, ' ' ORDER BY fizetendo) "
                                     "FROM \"_Flw_naptar_korrekcio\" WHERE datum = '2025-03-31'")),
            QStringLiteral("350000.00 400000.00"));
  // No message box appeared during the edit and save.
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(KorrekciosTablaTest, ANewRowTypedIntoTheGridIsStoredWithItsEmptyAmountsAsZero) {
  // With the clock fixed, the date editor's starting value (today) is known in advance.
  Clock::setFixed(QDateTime(QDate(2025, 5, 5), QTime(10, 0)));
  whileShown([&] {
    // The schema template starts with an empty table, so the new row is the only one.
    EXPECT_TRUE(rows().isEmpty());
    form.nbInsert->trigger();
    ASSERT_EQ(rows().state(), Dataset::State::Insert);

    auto* date = openEditor<QDateEdit>(0, "datum");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2025, 5, 5)) << "an empty date starts on today";
    date->setDate(QDate(2025, 5, 20));
    QTest::keyClick(date, Qt::Key_Return);
    QApplication::processEvents();  // the grid commits an edit ended by Enter from its event loop

    auto* amount = openEditor<QLineEdit>(0, "teny_osszeg");
    ASSERT_NE(amount, nullptr);
    // An empty amount starts as an empty editor, not as "0".
    EXPECT_EQ(amount->text(), QString());
    // Sixteen whole digits do not fit numeric(16,2): refused at entry, in Hungarian,
    // naming the largest amount; the editor stays open with the text as typed.
    QTest::keyClicks(amount, QStringLiteral("1 000 000 000 000 000"));
    QTest::keyClick(amount, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("99 999 999 999 999,99")))
        << dialogs.calls()[0].text.toStdString();
    // The refused editor is still the open one, so the retry below types into the same widget.
    ASSERT_EQ(form.DBGrid1->viewport()->findChild<QLineEdit*>(), amount);
    dialogs.clear();
    amount->selectAll();
    // "1.500" is stored as 1500.00, so the dot is read as a thousands separator here.
    QTest::keyClicks(amount, QStringLiteral("1.500"));
    QTest::keyClick(amount, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(currentDate(), QDate(2025, 5, 20));
    // The three amounts left untouched are still NULL in the dataset; they reach the table as 0.00
    // only when the row is posted.
    EXPECT_TRUE(rows().field(QStringLiteral("terv_osszeg")).isNull());
    form.nbPost->trigger();
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
  });
  EXPECT_EQ(table(), QStringLiteral("2025-05-20 0.00 0.00 1500.00 0.00 0.00"));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(KorrekciosTablaTest, DeletingAsksFirstAndRemovesOneOfTwoEqualRows) {
  loadRows();
  const QString before = table();
  whileShown([&] {
    // locate stops on the first matching row, row 2 of the equal pair.
    ASSERT_TRUE(rows().locate(QStringLiteral("datum"), QDate(2025, 3, 31)));
    dialogs.answer(MsgNo);
    // Answering No leaves the table exactly as the snapshot shows it.
    form.nbDelete->trigger();
    EXPECT_EQ(rows().recordCount(), 5);
    EXPECT_EQ(table(), before);
    dialogs.answer(MsgYes);
    form.nbDelete->trigger();
    EXPECT_EQ(rows().recordCount(), 4);
  });
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow dialog"));
  EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo);
  // Each of the two questions met a scripted answer; none came unanswered.
  EXPECT_EQ(dialogs.unscripted(), 0);
  // One of the two equal 2025-03-31 rows is left and the other four rows remain.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar_korrekcio\" WHERE datum = '2025-03-31'")),
            QStringLiteral("1"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar_korrekcio\"")), QStringLiteral("4"));
}

// The rows carry no key: a row another workstation changed meanwhile is found by none of
// its old values, and the user is told instead of the change vanishing or landing elsewhere.
TEST_F(KorrekciosTablaTest, ARowChangedOnAnotherWorkstationIsNeverOverwrittenSilently) {
  loadRows();
  whileShown([&] {
    ASSERT_TRUE(rows().locate(QStringLiteral("datum"), QDate(2025, 1, 15)));
    const int row = rows().recNo();
    ASSERT_TRUE(form.DBGrid1->model()->setData(cell(row, "teny_osszeg"), 9000000.0));
    // This stands for another session changing the same row: the old values the form holds no
    // longer match any stored row.
    db.exec(QStringLiteral("UPDATE \"_Flw_naptar_korrekcio\" SET teny_osszeg = 7000000 WHERE datum = '2025-01-15'"));
    dialogs.answer(MsgCancel);
    form.nbPost->trigger();
    // With Cancel the post is dropped and the user's value 9000000 stays in the edit.
    EXPECT_EQ(rows().state(), Dataset::State::Edit) << "back to editing";
    EXPECT_EQ(rows().field(QStringLiteral("teny_osszeg")).asFloat(), 9000000.0);
    // With OK the row is read again from the server and the cursor stays on the same place.
    dialogs.answer(MsgOk);
    form.DBGrid1->setCurrentIndex(cell(0, "datum"));  // leaving the row posts it
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
    EXPECT_EQ(rows().recNo(), row);
    EXPECT_EQ(rows().field(QStringLiteral("teny_osszeg")).asFloat(), 7000000.0) << "read again";
  });
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow dialog"));
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította vagy törölte")));
  // The only non-zero teny_osszeg left is the other session's 7000000, so the user's 9000000 was
  // never written.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(teny_osszeg::text, ' ') FROM \"_Flw_naptar_korrekcio\" "
                                     "WHERE teny_osszeg <> 0")),
            QStringLiteral("7000000.00"));
}

TEST_F(KorrekciosTablaTest, ARefusedRowStaysInEditUntilCancelledAndKeepsTheWindowOpen) {
  loadRows();
  // A CHECK constraint makes the server refuse any row with terv_osszeg = 13, so saving can fail
  // on demand.
  db.exec(
      QStringLiteral("ALTER TABLE \"_Flw_naptar_korrekcio\" ADD CONSTRAINT tiltott_osszeg CHECK (terv_osszeg <> 13)"));
  const QString before = table();
  whileShown([&] {
    form.nbEdit->trigger();
    // The server refuses the row.
    rows().field(QStringLiteral("terv_osszeg")).setValue(13);
    form.nbPost->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    // The server's error text, which names the constraint, is passed on to the user.
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("tiltott_osszeg")))
        << dialogs.calls()[0].text.toStdString();
    EXPECT_EQ(rows().state(), Dataset::State::Edit);

    // Asked to save on leaving, the server refuses again: the window stays.
    dialogs.answer(MsgYes);
    // Kilepes asks about the pending row (second dialog), Yes tries to post and the server refuses
    // again (third dialog).
    form.Kilepes->trigger();
    EXPECT_TRUE(form.isVisible()) << "leaving would lose the change silently";
    EXPECT_EQ(dialogs.calls().size(), 3u);

    // Escape cancels the edit without a question, and only after that does Kilepes close the
    // window.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
    EXPECT_TRUE(form.isVisible());
    form.Kilepes->trigger();
    EXPECT_FALSE(form.isVisible());
  });
  // Nothing was stored: the table matches the snapshot taken before the test.
  EXPECT_EQ(table(), before);
}

// One row of the leaving table: the answer given, whether the window must close, and the value
// stored afterwards.
struct CloseAnswer {
  MsgButton answer;
  bool closed;
  const char* stored;  // the changed row's terv_osszeg afterwards
};

// Leaving with a changed row asks the question of the master-data windows: Yes saves
// the row, No discards it, Cancel keeps the window open with the row in its edit.
TEST_F(KorrekciosTablaTest, LeavingWithAPendingRowAsksWhatBecomesOfIt) {
  loadRows();
  // Yes stores 4242.00, No closes and keeps 0.00, and Cancel keeps the window open; its later
  // Escape also leaves 0.00.
  const std::vector<CloseAnswer> cases{{MsgYes, true, "4242.00"}, {MsgNo, true, "0.00"}, {MsgCancel, false, "0.00"}};
  for (const CloseAnswer& c : cases) {
    // Resets the row before each case, because the Yes case leaves 4242 stored.
    db.exec(QStringLiteral("UPDATE \"_Flw_naptar_korrekcio\" SET terv_osszeg = 0 WHERE datum = '2025-04-02'"));
    dialogs.clear();
    whileShown([&] {
      ASSERT_TRUE(rows().locate(QStringLiteral("datum"), QDate(2025, 4, 2)));
      form.nbEdit->trigger();
      rows().field(QStringLiteral("terv_osszeg")).setValue(4242);
      dialogs.answer(c.answer);
      form.Kilepes->trigger();
      // The answer is streamed so that a failure names the case.
      EXPECT_EQ(form.isVisible(), !c.closed) << c.answer;
      if (!c.closed) {
        EXPECT_EQ(rows().state(), Dataset::State::Edit);
        QTest::keyClick(&form, Qt::Key_Escape);  // takes the change back, then closes
        form.Kilepes->trigger();
        EXPECT_FALSE(form.isVisible());
      }
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT terv_osszeg FROM \"_Flw_naptar_korrekcio\" WHERE datum = '2025-04-02'")),
              QString::fromLatin1(c.stored))
        << c.answer;
    // The first dialog of each case must be the pending-transaction question with three buttons.
    ASSERT_GE(dialogs.calls().size(), 1u) << c.answer;
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Folyamatban lévő tranzakció"));
    EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo | MsgCancel);
    EXPECT_EQ(dialogs.calls().size(), 1u) << "Esc takes a change back without a question";
  }
  dialogs.clear();
  // With no row in edit, Kilepes closes at once.
  whileShown([&] { form.Kilepes->trigger(); });
  EXPECT_TRUE(dialogs.calls().empty()) << "nothing pending, nothing asked";
}

TEST_F(KorrekciosTablaTest, RefreshShowsRowsWrittenElsewhere) {
  loadRows();
  whileShown([&] {
    db.exec(
        QStringLiteral("INSERT INTO \"_Flw_naptar_korrekcio\" (datum, terv_osszeg, varhato_osszeg, teny_osszeg, "
                       "fizetendo, fizetett) VALUES ('2024-01-01', 1, 0, 0, 0, 0)"));
    // A row written by another session is not seen until a refresh.
    EXPECT_EQ(rows().recordCount(), 5);
    form.Frissit->trigger();
    EXPECT_EQ(rows().recordCount(), 6);
    // Frissit reads the rows again and puts the cursor on the first row, which is the new
    // 2024-01-01 row because it sorts first.
    EXPECT_EQ(currentDate(), QDate(2024, 1, 1));
    form.nbLast->trigger();
    form.nbRefresh->trigger();
    // The navigator's refresh, by contrast, keeps the cursor on the sixth row (index 5), where
    // nbLast put it.
    EXPECT_EQ(rows().recNo(), 5) << "the navigator's refresh keeps the place";
  });
}

// The same fixture built on the demo-company template instead of the bare schema.
struct KorrekciosTablaDemoTest : KorrekciosTablaTest {
  KorrekciosTablaDemoTest() : KorrekciosTablaTest(TestDatabase::Template::Demo) {}
};

TEST_F(KorrekciosTablaDemoTest, LooksFinishedOnTheDemoCompany) {
  InitColorSchemes();
  // Opens on the latest correction before the server's current date, so the cursor must land on a
  // row that exists.
  const QDate positionOn = QDate::fromString(
      db.scalar(QStringLiteral("SELECT max(datum) FROM \"_Flw_naptar_korrekcio\" WHERE datum < current_date")),
      Qt::ISODate);
  QImage picture;
  whileShown([&] { form.showCorrections(positionOn); },
             [&] {
               EXPECT_EQ(rows().recordCount(),
                         db.scalar(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar_korrekcio\"")).toInt());
               EXPECT_EQ(currentDate(), positionOn);
               // The window is grabbed while it is still up inside the handler.
               picture = form.grab().toImage();
             });
  // The folder comes from ZELVIK_SCREENSHOTS when that variable is set, and from a folder under
  // the system temp path otherwise.
  const QString folder = qEnvironmentVariable("ZELVIK_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
  QDir().mkpath(folder);
  ASSERT_TRUE(picture.save(folder + QStringLiteral("/korrekcios_tablaForm.png")));
  // grab() works in device pixels, so the image is the form's size times the pixel ratio.
  EXPECT_EQ(picture.size(), form.size() * picture.devicePixelRatio());
  // The header carries the colour scheme's window colour.
  const QPoint header = form.PanelFej->geometry().topLeft() + QPoint(4, 4);
  // A point 4 pixels inside the header's top-left corner must carry the active scheme's window
  // colour.
  EXPECT_EQ(picture.pixelColor(header).rgb(), ActiveColors()[SlotWindow].rgb());
  ClearColorSchemes();
}

}  // namespace
