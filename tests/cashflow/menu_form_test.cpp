/*
 * Tests MenuForm, the cash-flow calendar window, on the March 2024 fixture with the clock fixed at
 * 15 March 10:00. Windows MenuForm would open are replaced by StandInWindow and StandInCorrections
 * objects registered under the names it looks up; they record each request instead of showing. The
 * default modal handler rejects any real dialog and records its name, so an empty `opened` means
 * each window showed itself. Filter and date changes take effect only at refresh() (F12 on the
 * grid) and meanwhile switch the Frissit icon from kIconFrissit to kIconFrissitKell. A last group
 * checks the BalanceChart built from the same rows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSplitter>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "app/correction_table.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/selection.h"
#include "app/window_registry.h"
#include "app/action_icons.h"
#include "cashflow/balance_chart.h"
#include "cashflow/calendar_fill.h"
#include "cashflow/menu_form.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/cashflow/calendar_fixture.h"
#include "tests/support/print_qstring.h"
#include "tests/support/recording_hooks.h"
#include "tests/support/stand_in_window.h"

using namespace zelvik;
using zelvik::test::StandInWindow;
using zelvik::test::TestDatabase;

namespace {

QDate march(int day) { return QDate(2024, 3, day); }

// Registered as "korrekcios_tablaForm" and implementing CorrectionTable, so MenuForm reaches it
// both by name and by interface; it records each requested date instead of showing.
class StandInCorrections : public QDialog, public CorrectionTable {
 public:
  StandInCorrections() {
    setObjectName(QStringLiteral("korrekcios_tablaForm"));
    WindowRegistry::instance().add(this);
  }
  ~StandInCorrections() override { WindowRegistry::instance().remove(this); }
  // A null QDate in shownOn means an opening without a position.
  void showCorrections(const QDate& positionOn) override { shownOn << positionOn; }
  QList<QDate> shownOn;
};

struct MenuFormTest : ::testing::Test {
  MenuFormTest() {
    // Fixes today at 15 March, which decides the default date range and the day the cursor opens
    // on.
    Clock::setFixed(QDateTime(march(15), QTime(10, 0)));
    InitColorSchemes();
    dm.setConnectionParams(db.params());
    dm.setRetryTimeoutMs(5000);
    dm.ZConnection().connectToServer();
    test::loadMarchFixture(db);
    // Any real dialog is rejected at once, and its objectName is recorded.
    modal.setHandler([this](QDialog& dialog) {
      opened << dialog.objectName();
      return int(QDialog::Rejected);
    });
  }
  ~MenuFormTest() override {
    Clock::setFixed({});
    ClearColorSchemes();
  }

  void show() {
    window.show();
    window.activateWindow();
    // Waiting for the window to become active makes sure the key presses sent later reach its
    // widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  Dataset& calendar() { return *window._Flw_naptarZQuery; }
  QDate currentDate() { return calendar().field(QStringLiteral("datum")).asDate(); }
  // Counts the rows the grid shows, which after a refresh follows the filters.
  int rows() { return window.DBGridMAIN->model()->rowCount(); }
  void press(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }
  // F12 on the grid is the refresh shortcut, the same key as Frissit.
  void refresh() { press(window.DBGridMAIN, Qt::Key_F12); }
  // The first row of the day, or of the day's row of that project.
  int rowOf(const QDate& datum, std::optional<int> projekt = {}) {
    // Reads values by row index, so the scan does not move the calendar's cursor.
    for (int r = 0; r < calendar().recordCount(); ++r)
      if (calendar().value(r, calendar().fieldIndex(QStringLiteral("datum"))).toDate() == datum &&
          (!projekt || calendar().value(r, calendar().fieldIndex(QStringLiteral("projekt"))).toInt() == *projekt))
        return r;
    return -1;
  }
  QString cell(int row, const QString& field) {
    const auto* model = window.DBGridMAIN->datasetModel();
    return model->data(model->index(row, model->columnOf(field))).toString();
  }
  QRgb background(int row) {
    const auto* model = window.DBGridMAIN->datasetModel();
    // The mask drops the alpha byte, so the result compares with plain 0xRRGGBB constants.
    return model->data(model->index(row, 0), Qt::BackgroundRole).value<QBrush>().color().rgb() & 0xFFFFFF;
  }
  QStringList totals() {
    QStringList texts;
    // The five totals are read in the order of DBEdit_osszesen.
    for (const QLineEdit* edit : window.DBEdit_osszesen) texts << edit->text();
    return texts;
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  QStringList opened;
  TestDatabase db;
  TDM dm;
  MenuForm window;
};

TEST_F(MenuFormTest, ShowOpensTheCalendarOnTodayWithTheDefaultRangeAndTheTotals) {
  show();
  // The user is set during show(); the test data defines admin2 as a user without superuser
  // rights.
  EXPECT_EQ(CurrentUser().UserId, QStringLiteral("admin2"));
  EXPECT_EQ(CurrentUser().UserName, QStringLiteral("Adminisztrátor VAroz"));
  EXPECT_FALSE(CurrentUser().IsSuperuser);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelvik Cash Flow"));
  // With today at 2024-03-15 the range opens at 2023-01-01; in the next test, with today at
  // 2024-05-15, it opens at 2024-01-01. Both end on 2024-12-31.
  EXPECT_EQ(window.DateTimePicker1->date(), QDate(2023, 1, 1));
  EXPECT_EQ(window.DateTimePicker2->date(), QDate(2024, 12, 31));
  EXPECT_EQ(window.partnerKod(), 0);
  EXPECT_EQ(window.projektKod(), 0);

  // 31 days of March plus a second row on both 18 and 22 March gives 33 rows.
  EXPECT_EQ(rows(), 33);
  EXPECT_EQ(currentDate(), march(15));
  // The grid's current row follows the dataset cursor.
  EXPECT_EQ(window.DBGridMAIN->currentIndex().row(), calendar().recNo());
  EXPECT_EQ(totals(), (QStringList{QStringLiteral("228 600"), QStringLiteral("500 000"), QStringLiteral("750 000"),
                                   QStringLiteral("450 000"), QStringLiteral("150 000")}));

  QStringList titles;
  for (int position = 0; position < window.DBGridMAIN->columnCount(); ++position)
    titles << window.DBGridMAIN->titleAt(position);
  EXPECT_EQ(titles, (QStringList{"Dátum", "Hét", "Partner", "Projekt", "Terv összeg", "Várható összeg", "Tény összeg",
                                 "Fizetendő", "Fizetett", "Egyenleg", "Egyenleg tervnélkül", "Egyenleg csak tény"}));
  const int day10 = rowOf(march(10));
  EXPECT_EQ(cell(day10, QStringLiteral("datum")), QStringLiteral("2024.03.10."));
  EXPECT_EQ(cell(day10, QStringLiteral("het")), QStringLiteral("10"));
  EXPECT_EQ(cell(day10, QStringLiteral("partner_str")), QStringLiteral("Alfa Kft."));
  EXPECT_EQ(cell(day10, QStringLiteral("projekt_str")), QStringLiteral("Irodaház felújítás"));
  EXPECT_EQ(cell(day10, QStringLiteral("varhato_osszeg")), QStringLiteral("500 000"));
  // The balance column accumulates: -50 800 on the 5th plus 500 000 expected on the 10th gives 449
  // 200.
  EXPECT_EQ(cell(day10, QStringLiteral("egyenleg")), QStringLiteral("449 200"));
  EXPECT_EQ(cell(rowOf(march(5)), QStringLiteral("terv_osszeg")), QStringLiteral("-50 800"));
  EXPECT_EQ(cell(rowOf(march(26)), QStringLiteral("terv_osszeg")), QString()) << "a correction of payables";
  EXPECT_EQ(cell(rowOf(march(1)), QStringLiteral("egyenleg")), QString()) << "before the first amount";

  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormTest, ADayMissingFromTheCalendarLeavesTheCursorOnTheFirstRow) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(8, 0)));
  show();
  // The calendar holds only March days, so 15 May has no row and the cursor stays on row 0, 1
  // March.
  EXPECT_EQ(window.DateTimePicker1->date(), QDate(2024, 1, 1));
  EXPECT_EQ(window.DateTimePicker2->date(), QDate(2024, 12, 31));
  EXPECT_EQ(calendar().recNo(), 0);
  EXPECT_EQ(currentDate(), march(1));
}

TEST_F(MenuFormTest, LaysOutTheActionsMenusAndKeysAsDesigned) {
  show();
  const auto texts = [](const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions) list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
  };
  EXPECT_EQ(texts(window.DBGridMAIN->popupMenu()->actions()),
            (QStringList{"Projektek", "Projekt adatlap", "-", "Ü&res projektadatlap", "-",
                         "Táblázat oszlopainak karbantartása", "Táblázat oszlopbeállításainak mentése", "-",
                         "Naptár feltöltése", "-", "Egyenleg grafikon"}));
  auto* left = window.findChild<QToolBar*>(QStringLiteral("ActionToolBar1"));
  auto* right = window.findChild<QToolBar*>(QStringLiteral("ActionToolBar2"));
  ASSERT_TRUE(left && right);
  EXPECT_EQ(texts(left->actions()),
            (QStringList{"&Nyomtatás", "&Projektek", "Ü&res projektadatlap", "&Korrekciós tábla"}));
  EXPECT_EQ(texts(right->actions()), (QStringList{"&Frissit", "&Segítség", "-", "Ki&lépés"}));
  // Kilepes is laid out to the right of Frissit on the right-hand tool bar.
  EXPECT_GT(right->widgetForAction(window.Kilepes)->x(), right->widgetForAction(window.Frissit)->x());
  EXPECT_EQ(window.Frissit->shortcut(), QKeySequence(Qt::Key_F12));
  EXPECT_EQ(window.Segitseg->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(window.Nyomtatas->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_FALSE(window.Nyomtatas->isEnabled());
  EXPECT_FALSE(window.Segitseg->isEnabled());
  ASSERT_EQ(window.menuBar()->actions().size(), 1);
  QMenu* help = window.menuBar()->actions().first()->menu();
  EXPECT_EQ(help->title(), QStringLiteral("Segítség"));
  EXPECT_EQ(texts(help->actions()), (QStringList{"Program frissítése", "Távoli segítségnyújtás ablak nyitása"}));
  EXPECT_EQ(window.Panel_osszesen->width(), 144);
  // Column 4 (Terv összeg) is read-only: the calendar grid is not edited in place.
  EXPECT_FALSE(window.DBGridMAIN->datasetModel()->flags(window.DBGridMAIN->model()->index(0, 4)) & Qt::ItemIsEditable);
}

TEST_F(MenuFormTest, TheFilterEditsKeepTheirYellowAndTheGridShowsCorrectionRedBelowItsRows) {
  show();
  const QColor yellow(0xFF, 0xFF, 0xE1);
  // The filter edits keep their own yellow base colour, whatever the colour scheme sets.
  EXPECT_EQ(window.Edit_partner_kod->palette().color(QPalette::Base), yellow);
  EXPECT_EQ(window.Edit_projekt_kod->palette().color(QPalette::Base), yellow);
  EXPECT_EQ(window.DBGridMAIN->palette().color(QPalette::Base), QColor(0xC2, 0x36, 0x39));
  // Dressing did reach the window: the date pickers carry the scheme's font.
  EXPECT_EQ(window.DateTimePicker1->font().family(), QStringLiteral("Arial"));
}

TEST_F(MenuFormTest, RowsArePaintedByWeekAndDayWithCorrectionsInRed) {
  show();
  EXPECT_EQ(background(rowOf(march(25))), 0xC23639u);
  EXPECT_EQ(background(rowOf(march(15))), 0xD7FFD7u);  // week 11, day 8474
  EXPECT_EQ(background(rowOf(march(16))), 0xFFFFFFu);  // week 11, day 8475
  EXPECT_EQ(background(rowOf(march(18))), 0xD6D6D6u);  // week 12, day 8477
  // The second row of 18 March gets the same colour as the first, because colour goes by day.
  EXPECT_EQ(background(rowOf(march(18)) + 1), 0xD6D6D6u);
  EXPECT_EQ(background(rowOf(march(19))), 0xA6D37Cu);  // week 12, day 8478
}

TEST_F(MenuFormTest, APartnerPickedInThePartnerWindowFiltersAtTheNextRefreshAndDeleteClearsIt) {
  StandInWindow partners(QStringLiteral("PartnerForm"));
  partners.answer = {true, test::kAlfa, QStringLiteral("Alfa Kft.")};
  show();
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  ASSERT_EQ(partners.requests.size(), 1u);
  // The first pick starts from code 0 and passes partner_tipus and hasznalatban presets of 0.
  EXPECT_EQ(partners.requests[0].kezdo_kod, 0);
  EXPECT_EQ(partners.requests[0].presets.value(QStringLiteral("partner_tipus")), QVariant(0));
  EXPECT_EQ(partners.requests[0].presets.value(QStringLiteral("hasznalatban")), QVariant(0));
  // Picking sets the code and text at once and only marks the refresh as due; the rows wait for
  // F12.
  EXPECT_EQ(window.partnerKod(), test::kAlfa);
  EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("Alfa Kft."));
  EXPECT_TRUE(window.Edit_partner_kod->hasFocus());
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  EXPECT_EQ(rows(), 33) << "picking does not re-read the calendar";

  refresh();
  // Filtered to kAlfa, four rows are left; the first is 5 March.
  ASSERT_EQ(rows(), 4) << "the payables correction of 03-26 is no calendar row";
  EXPECT_EQ(cell(0, QStringLiteral("datum")), QStringLiteral("2024.03.05."));
  EXPECT_EQ(cell(3, QStringLiteral("egyenleg")), QStringLiteral("1 199 200"));
  EXPECT_EQ(cell(3, QStringLiteral("egyenleg_tervnelkul")), QStringLiteral("1 250 000"));
  EXPECT_EQ(cell(3, QStringLiteral("egyenleg_csakteny")), QStringLiteral("750 000"));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit) << "the rows are fresh again";

  press(window.Edit_partner_kod, Qt::Key_F2);
  ASSERT_EQ(partners.requests.size(), 2u);
  // The second request starts from the partner already chosen.
  EXPECT_EQ(partners.requests[1].kezdo_kod, test::kAlfa);

  press(window.Edit_partner_kod, Qt::Key_Delete);
  EXPECT_EQ(window.partnerKod(), 0);
  EXPECT_EQ(window.Edit_partner_kod->text(), QString());
  EXPECT_EQ(rows(), 4) << "the cleared filter waits for the refresh";
  refresh();
  EXPECT_EQ(rows(), 33);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormTest, AProjectPickedInTheRegistryShowsItsDescriptionAndACancelledPickChangesNothing) {
  StandInWindow registry(QStringLiteral("ProjektekForm"));
  registry.answer = {false, 0, QString()};
  show();
  QTest::mouseClick(window.SpeedButton_projekt_kod, Qt::LeftButton);
  ASSERT_EQ(registry.requests.size(), 1u);
  EXPECT_EQ(window.projektKod(), 0);
  EXPECT_EQ(window.Edit_projekt_kod->text(), QString());
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);

  registry.answer = {true, test::kRaktar, QStringLiteral("whatever the registry calls it")};
  press(window.Edit_projekt_kod, Qt::Key_F2);
  ASSERT_EQ(registry.requests.size(), 2u);
  EXPECT_EQ(window.projektKod(), test::kRaktar);
  // The edit shows the project's name as MenuForm reads it, not the text the registry returned.
  EXPECT_EQ(window.Edit_projekt_kod->text(), QStringLiteral("Raktárcsarnok"));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  refresh();
  // Filtered to kRaktar, two rows remain.
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(cell(0, QStringLiteral("projekt_str")), QStringLiteral("Raktárcsarnok"));
  EXPECT_EQ(cell(1, QStringLiteral("terv_osszeg")), QStringLiteral("127 000"));

  QTest::mouseClick(window.SpeedButton_projekt_kod, Qt::LeftButton);
  // The third request starts from the project already chosen.
  EXPECT_EQ(registry.requests[2].kezdo_kod, test::kRaktar);
  press(window.Edit_projekt_kod, Qt::Key_Delete);
  EXPECT_EQ(window.projektKod(), 0);
  refresh();
  EXPECT_EQ(rows(), 33);
}

TEST_F(MenuFormTest, ChangingADateMarksTheRefreshDueAndTheRefreshAppliesIt) {
  show();
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  window.DateTimePicker1->setDate(march(20));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  EXPECT_EQ(rows(), 33);
  refresh();
  // After the refresh the remembered 15 March is outside the range, so the cursor goes to the
  // first row, 20 March.
  EXPECT_EQ(rows(), 13);  // 20 to 31 March, 22 March with two rows
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  EXPECT_EQ(currentDate(), march(20)) << "the remembered day is no longer shown: first row";
}

TEST_F(MenuFormTest, RefreshKeepsTheCurrentDayAndTheButtonGoesBackToToday) {
  show();
  // Puts the cursor on the second row of 22 March.
  calendar().moveTo(rowOf(march(22)) + 1);
  db.exec(
      QStringLiteral("INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa)"
                     " VALUES (201, 101, 1, '2024-03-10', 1000, 0)"));
  refresh();
  // The inserted 10 March item adds a row: 33 + 1 = 34.
  EXPECT_EQ(rows(), 34);
  EXPECT_EQ(currentDate(), march(22));
  // The refresh keeps the day, not the row: the cursor goes to the day's first row.
  EXPECT_EQ(calendar().recNo(), rowOf(march(22)));
  // The first total goes from 228 600 to 229 600 with the new 1 000 item.
  EXPECT_EQ(totals()[0], QStringLiteral("229 600")) << "the totals are read again with the calendar";
  // The new item appears as the row after kIrodahaz's row on the 10th.
  EXPECT_EQ(cell(rowOf(march(10), test::kIrodahaz) + 1, QStringLiteral("terv_osszeg")), QStringLiteral("1 000"));
  // Button_mai_nap moves the cursor back to the fixed today, 15 March.
  QTest::mouseClick(window.Button_mai_nap, Qt::LeftButton);
  EXPECT_EQ(currentDate(), march(15));
}

TEST_F(MenuFormTest, ARefreshReestablishesALostConnection) {
  show();
  const int before = dm.ZConnection().backendPid();
  // Killing the server process drops the connection; the refresh must reconnect (new backend pid)
  // with no dialog.
  db.terminateBackend(before);
  refresh();
  EXPECT_NE(dm.ZConnection().backendPid(), before);
  EXPECT_EQ(rows(), 33);
  EXPECT_EQ(currentDate(), march(15));
  EXPECT_EQ(cell(rowOf(march(10)), QStringLiteral("partner_str")), QStringLiteral("Alfa Kft."));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormTest, OpeningARowFollowsItsKind) {
  StandInWindow sheet(QStringLiteral("projektForm"));
  StandInWindow registry(QStringLiteral("ProjektekForm"));
  StandInCorrections corrections;
  show();
  // Each click moves the cursor first, then scrolls the row into view so the click lands on it.
  const auto doubleClick = [&](int row) {
    calendar().moveTo(row);
    const QModelIndex index = window.DBGridMAIN->model()->index(row, 0);
    window.DBGridMAIN->scrollTo(index);
    // A widget's double click arrives after the press and release of the first click.
    const QPoint at = window.DBGridMAIN->visualRect(index).center();
    QTest::mouseClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
  };

  // An item row opens its project sheet with the project's code.
  doubleClick(rowOf(march(10)));
  EXPECT_EQ(sheet.records, (QList<int>{test::kIrodahaz}));
  doubleClick(rowOf(march(28)));
  EXPECT_EQ(sheet.records, (QList<int>{test::kIrodahaz, 0})) << "items of no project: the empty project";
  doubleClick(rowOf(march(1)));
  // -1 means the registry opens where it was left, with no partner preset (0).
  EXPECT_EQ(registry.browsed, (QList<int>{-1})) << "a day without items: the registry where it was";
  EXPECT_EQ(registry.partnerPresets, (QList<int>{0}));
  EXPECT_TRUE(corrections.shownOn.isEmpty());
  doubleClick(rowOf(march(25)));
  // A correction row asks the corrections window to open on its own day.
  EXPECT_EQ(corrections.shownOn, (QList<QDate>{march(25)})) << "a correction row: positioned on its day";

  calendar().moveTo(rowOf(march(18)));
  window.Projektek->trigger();
  // On the 18 March kRaktar row, Projektek opens the registry on kRaktar with kBeta as the partner
  // preset.
  EXPECT_EQ(registry.browsed.last(), test::kRaktar);
  EXPECT_EQ(registry.partnerPresets.last(), test::kBeta);
  window.Projektek_mind->trigger();
  EXPECT_EQ(registry.browsed.last(), -1);
  EXPECT_EQ(registry.partnerPresets.last(), 0);
  window.UresProjekt->trigger();
  EXPECT_EQ(sheet.records.last(), 0);
  window.korrekciostabla->trigger();
  // The tool-bar action passes a null date: not positioned.
  EXPECT_EQ(corrections.shownOn, (QList<QDate>{march(25), QDate()})) << "the tool bar: not positioned";
  EXPECT_TRUE(opened.isEmpty()) << "each window shows itself";
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormTest, WindowsNotBuiltYetAreNotOpenedAndNothingFails) {
  show();
  for (int row : {rowOf(march(10)), rowOf(march(28)), rowOf(march(1)), rowOf(march(25))}) {
    calendar().moveTo(row);
    window.Projekt_adatlap->trigger();
  }
  for (QAction* action : {window.Projektek, window.Projektek_mind, window.UresProjekt, window.korrekciostabla})
    action->trigger();
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  press(window.Edit_projekt_kod, Qt::Key_F2);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(window.partnerKod(), 0);
  // The picker buttons change nothing without a window to pick from: the filter stays empty and no
  // refresh is due.
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
}

TEST_F(MenuFormTest, TheStoredColumnLayoutIsAppliedOnShowAndAgainAfterARefresh) {
  // SetGrid stores index, width and visible for one column (compare the _grids query further
  // down): het is hidden, and egyenleg is put at position 2 with width 150.
  dm.SetGrid(QStringLiteral("admin2"), QStringLiteral("MenuForm"), QStringLiteral("DBGridMAIN0het"), 1, 40, 0);
  dm.SetGrid(QStringLiteral("admin2"), QStringLiteral("MenuForm"), QStringLiteral("DBGridMAIN0egyenleg"), 2, 150, 1);
  show();
  DBGrid& grid = *window.DBGridMAIN;
  EXPECT_FALSE(grid.isFieldVisible(QStringLiteral("het")));
  EXPECT_EQ(grid.positionOf(QStringLiteral("egyenleg")), 2);
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("egyenleg")), 150);

  // The user moves egyenleg and shows het again; the refresh below puts back the stored layout.
  grid.moveColumn(grid.positionOf(QStringLiteral("egyenleg")), 8);
  grid.setFieldVisible(QStringLiteral("het"), true);
  refresh();
  EXPECT_EQ(grid.positionOf(QStringLiteral("egyenleg")), 2);
  EXPECT_FALSE(grid.isFieldVisible(QStringLiteral("het")));
}

TEST_F(MenuFormTest, TheCalendarFillOfThePopUpMenuShowsAfterTheNextRefresh) {
  show();
  test::RecordingHooks hooks;
  // The fill runs behind a busy window whose text the hooks record.
  window.Naptrfeltltse1->trigger();
  EXPECT_EQ(hooks.busyTexts, QStringList{QStringLiteral("Naptár feltöltése folyamatban ...")});
  EXPECT_FALSE(hooks.busyShown) << "the busy window is gone when the fill is done";
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Naptár feltöltése"));
  // The fill reports the number of days it wrote, here 7300, which matches the table count below.
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("A naptár feltöltése kész: 7300 nap."));
  EXPECT_EQ(dialogs.calls()[0].icon, MsgIcon::Information);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar\"")), QStringLiteral("7300"));
  // The grid still shows the old 33 rows until F12.
  EXPECT_EQ(rows(), 33) << "the old calendar stays until the refresh";
  refresh();
  // 2023 and 2024 have 731 days; 18 and 22 March hold two rows each.
  EXPECT_EQ(rows(), 733);
  EXPECT_EQ(currentDate(), march(15));
  const int dueInApril = rowOf(QDate(2024, 4, 15));
  ASSERT_GE(dueInApril, 0);
  // A due date in April had no calendar row before the fill, so it appears only now.
  EXPECT_EQ(cell(dueInApril, QStringLiteral("varhato_osszeg")), QStringLiteral("999 000"))
      << "an invoice due on a day the old calendar lacked";
}

TEST_F(MenuFormTest, AFillThatFailsHidesTheBusyWindowAndReportsNoDays) {
  show();
  test::RecordingHooks hooks;
  // Another workstation holds the table, so the fill cannot take its lock in time.
  dm.ZConnection().exec(QStringLiteral("SET lock_timeout = '200ms'"));
  Session other(QStringLiteral("Other"), Session::Isolation::ReadCommitted, true);
  other.setParams(db.params());
  other.connectToServer();
  other.startTransaction();
  other.exec(QStringLiteral("LOCK TABLE \"_Flw_naptar\" IN ACCESS EXCLUSIVE MODE"));
  window.Naptrfeltltse1->trigger();
  // Rolling back only after the trigger returns keeps the lock in place for the whole fill.
  other.rollback();
  EXPECT_FALSE(hooks.busyShown);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_FALSE(dialogs.calls()[0].text.contains(QStringLiteral("kész"))) << dialogs.calls()[0].text.toStdString();
  // The failed fill leaves the original 31 days in the table.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar\"")), QStringLiteral("31"));
}

// Rows of one day come in the order of their source and key at every refresh, so the
// balances shown on them stay the same for the same data.
TEST_F(MenuFormTest, TwoRefreshesShowADaysRowsInTheSameOrderWithTheSameBalances) {
  db.exec(
      QStringLiteral("INSERT INTO projektek_konyveles (kod, projekt, partner_kod, tipus, datum, novekedes, afa) VALUES"
                     "  (903, 201, 101, 1, '2024-03-20', 3000, 0), (901, 201, 101, 1, '2024-03-20', 1000, 0),"
                     "  (902, 201, 101, 1, '2024-03-20', 2000, 0)"));
  show();
  const auto day = [this] {
    QStringList shown;
    // Walks from the day's first row and stops at the first row of another day or at the end.
    for (int r = rowOf(march(20)); r >= 0 && r < rows() && calendar().value(r, 0).toDate() == march(20); ++r)
      shown << cell(r, QStringLiteral("terv_osszeg")) + QLatin1Char('/') + cell(r, QStringLiteral("egyenleg"));
    return shown;
  };
  // The running balance adds each row in turn: 1 454 200 + 2 000 = 1 456 200, + 3 000 = 1 459 200.
  const QStringList expected{"1 000/1 454 200", "2 000/1 456 200", "3 000/1 459 200"};
  EXPECT_EQ(day(), expected);
  // Changing only the description of row 901 must not change the order of the day's rows.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET leiras = 'első' WHERE kod = 901"));
  refresh();
  EXPECT_EQ(day(), expected);
  refresh();
  EXPECT_EQ(day(), expected);
}

TEST_F(MenuFormTest, AnEmptyCalendarShowsNothingAndAMissingOneReportsTheError) {
  db.exec(QStringLiteral("DELETE FROM \"_Flw_naptar\""));
  show();
  EXPECT_EQ(rows(), 0);
  // With no calendar rows all five totals are empty, and no error is shown.
  EXPECT_EQ(totals(), QStringList(5, QString()));
  EXPECT_TRUE(dialogs.calls().empty());

  db.exec(QStringLiteral("DROP TABLE \"_Flw_naptar\""));
  // With the table gone, the refresh reports an error that names it, and the window stays open.
  refresh();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("_Flw_naptar")));
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(window.isVisible());
}

TEST(MenuFormDemo, TheMainWindowOnTheDemoCompany) {
  ScriptedDialogs dialogs;
  InitColorSchemes();
  TestDatabase db(TestDatabase::Template::Demo);
  TDM dm;
  dm.setConnectionParams(db.params());
  dm.ZConnection().connectToServer();
  const QDate today = Clock::today();
  // Fills the demo calendar around today, so today's row exists when the window opens.
  calendar::fillCalendar(dm.ZConnection(), today);

  MenuForm window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.resize(1280, 800);
  QApplication::processEvents();
  Dataset& calendar = *window._Flw_naptarZQuery;
  EXPECT_EQ(calendar.field(QStringLiteral("datum")).asDate(), today);
  const QDate from = window.DateTimePicker1->date(), to = window.DateTimePicker2->date();
  // The calendar has one row for every day of the range plus extra rows for items, so it holds
  // more rows than days.
  EXPECT_GT(calendar.recordCount(), from.daysTo(to) + 1) << "every day of the range and the items besides";
  int named = 0;
  for (int r = 0; r < calendar.recordCount(); ++r)
    if (!calendar.value(r, calendar.fieldIndex(QStringLiteral("partner_str"))).toString().isEmpty()) ++named;
  EXPECT_GT(named, 10);
  for (const QLineEdit* total : window.DBEdit_osszesen) EXPECT_FALSE(total->text().isEmpty());
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_TRUE(window.grab().save(QDir::tempPath() + QStringLiteral("/menu_form_demo.png")));
  ClearColorSchemes();
}

}  // namespace

// F12 with the server away: the busy window counts the tries and offers to stop, the
// stop ends the wait with the usual error, and the calendar keeps the rows it showed
// instead of turning into an empty one. Once the server is back, F12 recovers.
TEST_F(MenuFormTest, WhileTheServerIsAwayTheCalendarKeepsItsRowsAndTheWaitCanBeStopped) {
  show();
  test::RecordingHooks hooks;
  // The hooks press stop after the second busy text, which ends the retry loop early.
  hooks.stopAfterTexts = 2;
  const ConnectionParams reachable = dm.ZConnection().params();
  ConnectionParams away = reachable;
  away.host = QStringLiteral("127.0.0.1");
  // Port 1 on the local host has nothing listening, so every connection attempt fails.
  away.port = 1;  // nothing listens there: the server is down
  dm.ZConnection().setParams(away);
  // Ending the current backend forces the next query to reconnect with the unreachable parameters.
  db.terminateBackend(dm.ZConnection().backendPid());

  QElapsedTimer timer;
  timer.start();
  refresh();
  EXPECT_LT(timer.elapsed(), 10000) << "the stop ends the 30 s wait";
  // The busy text counts the attempts out of 30; exactly two appear before the stop.
  EXPECT_EQ(hooks.busyTexts, (QStringList{QStringLiteral("Kapcsolódás az adatbázishoz \u2026 (1/30)"),
                                          QStringLiteral("Kapcsolódás az adatbázishoz \u2026 (2/30)")}));
  EXPECT_FALSE(hooks.busyShown);
  // The stop button is no longer offered once the wait ends.
  EXPECT_FALSE(hooks.stopOffered);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("PingServer error!")));
  // The failed refresh keeps the 33 rows shown before it.
  EXPECT_EQ(rows(), 33);
  EXPECT_EQ(cell(rowOf(march(10)), QStringLiteral("partner_str")), QStringLiteral("Alfa Kft."));

  // With the old parameters back and stopping switched off, the next F12 reconnects and adds no
  // dialog.
  dm.ZConnection().setParams(reachable);
  hooks.stopAfterTexts = 0;
  refresh();
  EXPECT_TRUE(dm.ZConnection().isConnected());
  EXPECT_EQ(rows(), 33);
  EXPECT_EQ(currentDate(), march(15));
  EXPECT_EQ(dialogs.calls().size(), 1u);
}

// ---- the balance chart -----------------------------------------------------------

namespace {

// The chart's x axis is milliseconds since the epoch at local midnight of the day.
double dayX(const QDate& day) { return double(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()); }

// The value a line holds on a day: the last point drawn at or before the day's start.
std::optional<double> lineValue(const QLineSeries* line, const QDate& day) {
  // Stays empty when every point lies after the day.
  std::optional<double> value;
  // Points are read in order, so the last one at or before the day wins.
  for (const QPointF& point : line->points())
    if (point.x() <= dayX(day)) value = point.y();
  return value;
}

// A supplier invoice of 2 000 000 due on 20 March takes the balance below zero from then on.
void addLargePayable(TestDatabase& db) {
  db.exec(QStringLiteral("INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, fiz_hatarido, fizetendo)"
                         " VALUES (402, 202, 102, '2024-03-20', 2000000)"));
}

}  // namespace

TEST_F(MenuFormTest, TheChartDrawsTheThreeBalancesOfTheShownRowsWithTodayMarked) {
  show();
  BalanceChart& chart = *window.Chart_egyenleg;
  EXPECT_TRUE(chart.isVisible());
  // The splitter's default orientation puts the chart under the grid.
  EXPECT_EQ(window.Splitter_grafikon->orientation(), Qt::Vertical) << "under the grid unless the user moved it";
  EXPECT_EQ(chart.series(0)->name(), QStringLiteral("Egyenleg"));
  EXPECT_EQ(chart.series(1)->name(), QStringLiteral("Egyenleg tervnélkül"));
  EXPECT_EQ(chart.series(2)->name(), QStringLiteral("Egyenleg csak tény"));
  // The closing balances of the hand-checked month, as the grid shows them.
  const struct {
    int day;
    double egyenleg, tervnelkul, csakteny;
  } expected[] = {{1, 0, 0, 0},
                  {5, -50800, 0, 0},
                  {10, 449200, 500000, 0},
                  {12, 949200, 1000000, 500000},
                  {18, 1453200, 1250000, 750000},
                  {22, 853200, 650000, 600000},
                  {25, 907200, 694000, 629000},
                  {31, 932600, 694000, 629000}};
  for (const auto& e : expected) {
    EXPECT_EQ(lineValue(chart.series(0), march(e.day)), e.egyenleg) << e.day;
    EXPECT_EQ(lineValue(chart.series(1), march(e.day)), e.tervnelkul) << e.day;
    EXPECT_EQ(lineValue(chart.series(2), march(e.day)), e.csakteny) << e.day;
  }
  // The today line is drawn as two points at the same x, 15 March.
  ASSERT_EQ(chart.todayLine()->count(), 2);
  EXPECT_EQ(chart.todayLine()->at(0).x(), dayX(march(15)));
  EXPECT_FALSE(chart.negativeMark()->isVisible()) << "the balance stays above zero from today on";
  EXPECT_EQ(window.Label_negativ_nap->text(), QString());
  // The first and last value labels bound the axis from -500 000 to 1 500 000.
  EXPECT_EQ(chart.valueLabels().first(), QStringLiteral("-500 000"));
  EXPECT_EQ(chart.valueLabels().last(), QStringLiteral("1 500 000"));
}

TEST_F(MenuFormTest, TheFirstNegativeDayFollowsTheFiltersAndTheRefresh) {
  addLargePayable(db);
  StandInWindow partners(QStringLiteral("PartnerForm"));
  StandInWindow registry(QStringLiteral("ProjektekForm"));
  show();
  EXPECT_EQ(window.Label_negativ_nap->text(), QStringLiteral("Első negatív nap: 2024.03.20."));
  ASSERT_TRUE(window.Chart_egyenleg->negativeMark()->isVisible());
  // The negative mark sits on 20 March at that day's balance.
  EXPECT_EQ(window.Chart_egyenleg->negativeMark()->at(0), QPointF(dayX(march(20)), -546800));
  EXPECT_EQ(window.Chart_egyenleg->negativeMark()->name(), QStringLiteral("Első negatív nap: 2024.03.20."));

  // Alfa's rows after today are all above zero; the raktár project's carry the dip.
  partners.answer = {true, test::kAlfa, QStringLiteral("Alfa Kft.")};
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  // A new filter changes the label only at the next refresh.
  EXPECT_EQ(window.Label_negativ_nap->text(), QStringLiteral("Első negatív nap: 2024.03.20.")) << "until F12";
  refresh();
  EXPECT_EQ(window.Label_negativ_nap->text(), QString());
  EXPECT_FALSE(window.Chart_egyenleg->negativeMark()->isVisible());
  press(window.Edit_partner_kod, Qt::Key_Delete);
  registry.answer = {true, test::kRaktar, QStringLiteral("Raktárcsarnok")};
  QTest::mouseClick(window.SpeedButton_projekt_kod, Qt::LeftButton);
  refresh();
  EXPECT_EQ(window.Label_negativ_nap->text(), QStringLiteral("Első negatív nap: 2024.03.20."));
  press(window.Edit_projekt_kod, Qt::Key_Delete);

  window.DateTimePicker2->setDate(march(19));
  refresh();
  // Ending the range on 19 March leaves the dip outside the rows shown, so no negative day is
  // reported.
  EXPECT_EQ(window.Label_negativ_nap->text(), QString()) << "the dip lies after the shown range";

  window.DateTimePicker2->setDate(march(31));
  db.exec(QStringLiteral("DELETE FROM szallitoi_szamlak WHERE kod = 402"));
  refresh();
  // Deleting the invoice in the database takes the dip away at the next refresh.
  EXPECT_EQ(window.Label_negativ_nap->text(), QString()) << "paid off in the database: gone at F12";
  // A 1 000 000 decrease on 29 March brings the balance below zero from that day.
  db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa)"
                         " VALUES (201, 101, 1, '2024-03-29', -1000000, 0)"));
  refresh();
  EXPECT_EQ(window.Label_negativ_nap->text(), QStringLiteral("Első negatív nap: 2024.03.29."));
}

TEST_F(MenuFormTest, TheFirstNegativeDayCountsFromToday) {
  const struct {
    QDate today;
    QString expected;
  } cases[] = {
      {march(1), QStringLiteral("Első negatív nap: 2024.03.05.")},  // dips on the 5th, recovers on the 10th
      {march(5), QStringLiteral("Első negatív nap: 2024.03.05.")},  // today itself below zero
      {march(6), QStringLiteral("Első negatív nap: 2024.03.06.")},  // still below zero, nothing booked
      {march(10), QString()},                                       // the dip is past
  };
  for (const auto& c : cases) {
    Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
    // Hiding and showing again reads the calendar with the new fixed today.
    window.hide();
    show();
    EXPECT_EQ(window.Label_negativ_nap->text(), c.expected) << c.today.toString(Qt::ISODate).toStdString();
    // The negative mark is shown exactly when the label names a day.
    EXPECT_EQ(window.Chart_egyenleg->negativeMark()->isVisible(), !c.expected.isEmpty());
  }
}

TEST_F(MenuFormTest, AClickOnTheChartMovesTheGridToThatDay) {
  StandInWindow registry(QStringLiteral("ProjektekForm"));
  show();
  BalanceChart& chart = *window.Chart_egyenleg;
  QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, chart.positionOf(march(22)));
  EXPECT_EQ(currentDate(), march(22));
  // A click lands on the first row of the clicked day.
  EXPECT_EQ(calendar().recNo(), rowOf(march(22))) << "the day's first row";
  EXPECT_EQ(window.DBGridMAIN->currentIndex().row(), calendar().recNo());

  // Filtered to one project, a day without its rows shows the balance of the row before it.
  registry.answer = {true, test::kRaktar, QStringLiteral("Raktárcsarnok")};
  QTest::mouseClick(window.SpeedButton_projekt_kod, Qt::LeftButton);
  refresh();
  ASSERT_EQ(rows(), 2);
  QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, chart.positionOf(march(25)));
  // With two rows, a click on 25 March, which has no row, selects row 1, the last row before it.
  EXPECT_EQ(calendar().recNo(), 1);
  QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, chart.positionOf(march(2)));
  // A click before the first row falls back to row 0.
  EXPECT_EQ(calendar().recNo(), 0) << "before the first row: the first row";
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormTest, TheChartsPlaceAndVisibilityAreKeptInTheUsersSettings) {
  show();
  // Grafikon_alul is disabled while the chart is already under the grid.
  EXPECT_FALSE(window.Grafikon_alul->isEnabled());
  window.Grafikon_oldalt->trigger();
  EXPECT_EQ(window.Splitter_grafikon->orientation(), Qt::Horizontal);
  EXPECT_TRUE(window.Grafikon_alul->isEnabled());
  EXPECT_FALSE(window.Grafikon_oldalt->isEnabled());
  // The chart's share of the horizontal splitter is stored as its width.
  const int width = window.Splitter_grafikon->sizes().at(1);
  EXPECT_GT(width, 150);
  const QString stored = QStringLiteral(
      "SELECT index || '/' || width || '/' || visible FROM _grids"
      " WHERE userid = 'admin2' AND formname = 'MenuForm' AND columnname = 'Grafikon_egyenleg'");
  // The chart's setting is kept in _grids as index/width/visible, here index 1 for the side
  // layout.
  EXPECT_EQ(db.scalar(stored), QStringLiteral("1/%1/1").arg(width));

  window.Grafikon->trigger();
  EXPECT_FALSE(window.Chart_egyenleg->isVisible());
  // Hiding stores visible 0 but keeps the width.
  EXPECT_EQ(db.scalar(stored), QStringLiteral("1/%1/0").arg(width)) << "hidden, the size is kept for later";

  // A second window reads the stored layout on show: side by side and hidden.
  MenuForm second;
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  EXPECT_EQ(second.Splitter_grafikon->orientation(), Qt::Horizontal);
  EXPECT_FALSE(second.Chart_egyenleg->isVisible());
  EXPECT_FALSE(second.Grafikon->isChecked());
  second.Grafikon->trigger();
  EXPECT_TRUE(second.Chart_egyenleg->isVisible());
  EXPECT_EQ(db.scalar(stored), QStringLiteral("1/%1/1").arg(width));

  second.Grafikon_alul->trigger();
  // Moving the chart back under the grid stores index 0.
  EXPECT_EQ(db.scalar(stored).left(2), QStringLiteral("0/"));
  EXPECT_TRUE(dialogs.calls().empty());
}
