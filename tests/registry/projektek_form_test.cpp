/*
 * Drives the project registry window through GoogleTest against a seeded per-test database,
 * covering its list and column titles, its text, code and picked filters, its starting order, its
 * editing rules, selection mode, the balance columns and the summary window. The fixture builds
 * the shared state: a fixed clock, a TDM connected to the test database, admin as the current
 * user, seed rows, the loaded setup, colour schemes and a URL opener that opens nothing; the
 * destructor resets the global parts. ScriptedDialogs records every message box and ScriptedModal
 * runs each modal dialog through a handler the test sets. StandIn windows answer by object name in
 * place of the partner, status, employee, editor, data sheet and summary windows. Helpers read the
 * dataset behind the grid by kod, so tests compare lists of project codes rather than grid rows; a
 * separate demo test fills all balance columns on the demo template and saves screenshots.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <ostream>
#include <vector>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/selection.h"
#include "app/text_editor.h"
#include "app/window_registry.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "registry/project_balances.h"
#include "registry/projektek_form.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"
#include "tests/support/stand_in_window.h"

using namespace zelvik;
using zelvik::test::TestDatabase;
using StandIn = zelvik::test::StandInWindow;

namespace {

// Caption of the general message boxes, compared with the caption of each call that
// ScriptedDialogs records.
const QString kCaption = QStringLiteral("Zelvik CashFlow dialog");
// Caption of the messages raised while an item is entered or checked, such as an empty location or
// the reverse charge warnings.
const QString kInputCaption = QStringLiteral("Tétel felviteli hiba");

// Partners with tax numbers of VAT type 1 and 2 and one without; an open and a closed
// status; projects whose locations test the text filters.
//   10 Alfa, "Budapest, Fő utca 1.", planned +100 000 (VAT 27 000) and -40 000 (VAT -10 800)
//   11 Alfa, "O'Hara tér 5", description "Raktár"
//   12 O'Brien, closed
//   13 O'Brien, "100%_tiszta"
//   14 no partner, "100 forint", not in use
struct ProjektekFormTest : ::testing::Test {
  // Members, the window included, are constructed before this body in declaration order, so the
  // seed rows and setup below reach the window only through what it reads when it is shown.
  ProjektekFormTest() {
    // Fixed at 2024-03-15 10:00, so a new project's dates are predictable: both rogzites and
    // datum1 become 2024-03-15, and datum2 becomes 2024-03-22.
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // Must be admin, the same user as the _setup row that setup() updates and as the stored grid
    // layouts.
    CurrentUser().UserId = QStringLiteral("admin");
    // Partner names and locations double their apostrophes as SQL requires. The planned items of
    // project 10 are +100 000 and -40 000, which the balance test expects as 100 000 income, 40
    // 000 expense and 60 000 balance.
    db.exec(QStringLiteral(
        "INSERT INTO partner (kod, nev, telepules, cim, adoszam) VALUES"
        "  (1, 'Alfa Kft.', 'Budapest', 'Fő utca 1.', '12345678-1-42'),"
        "  (2, 'O''Brien Bt.', 'Győr', 'Ipar út 2.', '87654321-2-08'),"
        "  (3, 'Adószám Nélkül Kft.', 'Pécs', 'Tér 3.', '');"
        "INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva, alapertelmezett) VALUES"
        "  (1, 'Folyamatban', 1, 0, 1), (2, 'Lezárt', 1, 1, 0);"
        "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes, statusz, hasznalatban, datum1) VALUES"
        "  (10, 1, 'Budapest, Fő utca 1.', 'Irodaház', 'első', 1, 1, '2024-01-10'),"
        "  (11, 1, 'O''Hara tér 5', 'Raktár', '', 1, 1, '2024-02-01'),"
        "  (12, 2, 'Győr, Ipar út', 'Csarnok', '', 2, 1, '2024-02-15'),"
        "  (13, 2, '100%_tiszta', 'Mosoda', '', 1, 1, '2024-03-01'),"
        "  (14, 0, '100 forint', 'Bolt', '', 1, 0, '2024-03-05');"
        "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa) VALUES"
        "  (10, 1, 1, '2024-03-05', 100000, 27000), (10, 1, 1, '2024-03-20', -40000, -10800),"
        "  (11, 1, 1, '2024-03-06', 5000, 1350);"));
    // Loaded after the seed rows so the setup row for admin is read as it stands now; setup()
    // calls it again after each change.
    dm.SetSetup(QStringLiteral("admin"));
    InitColorSchemes();
    // Replaced so no test opens a browser; returning true reports the link as opened.
    MasterDataForm::setUrlOpener([](const QUrl&) { return true; });
  }
  // Undoes the global changes of the constructor so the next test starts from the plain clock,
  // schemes and opener.
  ~ProjektekFormTest() override {
    MasterDataForm::setUrlOpener({});
    ClearColorSchemes();
    Clock::setFixed({});
  }

  // The assignments are spliced into the SQL as given, so callers pass literal column settings;
  // the reload makes the new values count at once.
  void setup(const QString& assignments) {
    db.exec(QStringLiteral("UPDATE _setup SET ") + assignments + QStringLiteral(" WHERE userid = 'admin'"));
    dm.SetSetup(QStringLiteral("admin"));
  }
  // Waits until the window is active because later key clicks go to whatever widget holds focus.
  void show() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // The dataset behind the main grid, owned by the window; every helper below reads through it.
  Dataset& rows() { return *window.query(); }
  // Codes in record order, so a comparison checks both which projects are listed and their order.
  QList<int> kods() {
    QList<int> shown;
    const int column = rows().fieldIndex(QStringLiteral("kod"));
    for (int row = 0; row < rows().recordCount(); ++row) shown << rows().value(row, column).toInt();
    return shown;
  }
  int current() { return rows().field(QStringLiteral("kod")).asInteger(); }
  // A fatal assertion in this helper ends the helper only; the calling test goes on.
  void moveTo(int kod) { ASSERT_TRUE(rows().locate(QStringLiteral("kod"), kod)); }
  // Returns the formatted text of the column, for example "00000012" for kod 12 or "100 000" for a
  // balance, which is what the user sees.
  QString cell(int kod, const QString& field) {
    const int row = kods().indexOf(kod);
    return rows().displayText(row, rows().fieldIndex(field));
  }
  // Types into a filter and presses Enter there, as the user refreshes.
  void filterBy(QLineEdit* edit, const QString& text) {
    // Setting the text alone does not refresh; the Enter key below applies every filter as it
    // stands.
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Formats each recorded dialog as "caption: text" so a whole run of messages compares against
  // one list.
  QStringList messages() const {
    QStringList texts;
    for (const ScriptedDialogs::Call& call : dialogs.calls()) texts << call.caption + QStringLiteral(": ") + call.text;
    return texts;
  }
  // Events are processed first so pending paints and balance fills reach the image; files go to
  // registry-shots under the temporary folder.
  static void grab(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/registry-shots"));
    widget.grab().save(QDir::tempPath() + QStringLiteral("/registry-shots/") + name + QStringLiteral(".png"));
  }

  // Declared before the window, so the dialog and modal stubs are built before it and destroyed
  // after it.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  ProjektekForm window;
};

// ---- the list -------------------------------------------------------------------------------

// Titles such as "Rögzítés időpontja" read in full; a narrower width the user stored
// still wins, and its title is then cut at its end.
TEST_F(ProjektekFormTest, EveryColumnTitleFitsItsColumnUnlessTheUserStoredItNarrower) {
  // Stores a width of 40 for the m_userid column, checked below, which is narrower than its title
  // needs.
  dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0m_userid"), 0, 40, 1);
  show();
  DBGrid& grid = *window.DBGridMAIN;
  const QHeaderView* titles = grid.horizontalHeader();
  EXPECT_TRUE(titles->defaultAlignment() & Qt::AlignLeft);
  const QFontMetrics metrics(titles->font());
  int checked = 0;
  for (int position = 0; position < grid.columnCount(); ++position) {
    // Hidden columns are skipped, and so is m_userid, whose stored width is meant to cut its
    // title.
    if (!grid.isVisibleAt(position) || grid.fieldAt(position) == QLatin1String("m_userid")) continue;
    ++checked;
    // Strictly greater, so the title fits with room to spare; the streamed title names the column
    // that fails.
    EXPECT_GT(grid.widthAt(position), metrics.horizontalAdvance(grid.titleAt(position)))
        << grid.titleAt(position).toStdString();
  }
  // At least six columns must have been checked, so an empty or all-hidden grid cannot pass the
  // loop.
  EXPECT_GE(checked, 6);
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("m_userid")), 40);
  // The c_time title named here is one of the longer ones and must still fit in full.
  EXPECT_GE(grid.fieldWidth(QStringLiteral("c_time")), metrics.horizontalAdvance(QStringLiteral("Rögzítés időpontja")));
}

TEST_F(ProjektekFormTest, ShowsTheProjectsWithTheirNamesAndCodesOfEightDigits) {
  show();
  EXPECT_EQ(window.objectName(), QStringLiteral("ProjektekForm"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Projektek"));
  EXPECT_EQ(kods(), (QList<int>{10, 11, 12, 13, 14}));
  // The code column pads to eight digits: 12 shows as 00000012.
  EXPECT_EQ(cell(12, QStringLiteral("kod")), QStringLiteral("00000012"));
  EXPECT_EQ(cell(12, QStringLiteral("partner_str")), QStringLiteral("O'Brien Bt."));
  EXPECT_EQ(cell(12, QStringLiteral("statusz_str")), QStringLiteral("Lezárt"));
  EXPECT_EQ(window.DBEdit_kod->text(), QStringLiteral("00000010"));
  // In browse mode the filter area starts collapsed to its bar.
  EXPECT_TRUE(window.filterCollapsed()) << "browsing: the filter area shows its bar only";
  EXPECT_EQ(window.PageControl1->currentWidget(), window.TabSheet_adatok);

  // Separators become "-" so the expected lists show where each menu group ends.
  const auto names = [](const QList<QAction*>& list) {
    QStringList out;
    for (QAction* action : list) out << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return out;
  };
  EXPECT_EQ(names(window.ActionToolBar1->actions()),
            QStringList({"Nyomtatas", "Kivalaszt", "IdoTablazatNezet", "ProjektAblak"}));
  EXPECT_EQ(names(window.PopupActionBar1->actions()),
            QStringList({"Ujtetel", "Torles", "Nyomtatas", "-", "ProjektAblak", "-", "OszlopKarbantartas",
                         "OszlopMentes", "-", "Kilepes"}));
  // Browsing shows the summary action and hides the choose action; selection mode, tested below,
  // shows the reverse.
  EXPECT_TRUE(window.IdoTablazatNezet->isVisible());
  EXPECT_FALSE(window.Kivalaszt->isVisible());
}

TEST_F(ProjektekFormTest, TheQueryIsWrittenToItsDumpFileWithFiltersOrderAndLimit) {
  // The dump path must fall under this folder, so each run writes its own file.
  const test::OwnTempFolder own;
  show();
  filterBy(window.Edit_helyszin, QStringLiteral("O'H"));
  // The dump is read raw, decoded by decode1250 and split on CRLF line ends.
  const QStringList dumped = decode1250([&] {
                               EXPECT_TRUE(ProjektekForm::sqlDumpPath().startsWith(own.path()));
                               QFile file(ProjektekForm::sqlDumpPath());
                               EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                               return file.readAll();
                             }())
                                 .split(QStringLiteral("\r\n"));
  // At least 37 lines, so every index checked below exists.
  ASSERT_GE(dumped.size(), 37);
  EXPECT_EQ(dumped[7], QStringLiteral("  from projektek"));
  // The typed O'H has its apostrophe doubled and a trailing % added, and upper() on both sides
  // makes the match ignore letter case.
  EXPECT_EQ(dumped[22], QStringLiteral("   and (upper(helyszin) like upper('O''H%'))"));
  EXPECT_EQ(dumped[30], QStringLiteral("  order by kod ASC")) << "the default order: code, ascending";
  // The list reads 50 rows at a time.
  EXPECT_EQ(dumped[36], QStringLiteral("  LIMIT 50"));
  EXPECT_EQ(kods(), (QList<int>{11}));
}

// The code names one project whatever the other filters held; they are emptied.
TEST_F(ProjektekFormTest, TheCodeFilterOverridesAndEmptiesTheOtherFilters) {
  StandIn partners(QStringLiteral("PartnerForm"));
  partners.answer = {true, 2, QStringLiteral("O'Brien Bt.")};
  show();
  window.pickPartner();
  // Set without Enter, so this leiras filter applies only with the Enter pressed in the next
  // field.
  window.Edit_leiras->setText(QStringLiteral("Csarnok"));
  filterBy(window.Edit_helyszin, QStringLiteral("Győr"));
  EXPECT_EQ(kods(), (QList<int>{12}));

  // A code filter of 10 finds project 10 even though partner 2, Győr and Csarnok were set, because
  // the other filters are emptied first.
  filterBy(window.Edit_kod, QStringLiteral("10"));
  EXPECT_EQ(kods(), (QList<int>{10}));
  EXPECT_EQ(window.filters().partner, 0);
  EXPECT_EQ(window.Edit_partner_kod->text(), QString());
  EXPECT_EQ(window.Edit_helyszin->text(), QString());
  EXPECT_EQ(window.Edit_leiras->text(), QString());
  // Emptying the other filters raises no message.
  EXPECT_TRUE(dialogs.calls().empty());
}

// Text that is no project code lists nothing and says why, instead of a database error.
TEST_F(ProjektekFormTest, ACodeFilterThatIsNoNumberShowsAnEmptyListAndAMessage) {
  show();
  // Each text fails as a code: letters, the letter O for a zero, an inner space, a value beyond
  // the 32-bit range of 2 147 483 647, and text shaped like SQL.
  for (const char* typed : {"abc", "1O", "12 3", "99999999999", "1'; drop table projektek; --"}) {
    SCOPED_TRACE(typed);
    dialogs.clear();
    filterBy(window.Edit_kod, QString::fromUtf8(typed));
    EXPECT_TRUE(kods().isEmpty());
    ASSERT_EQ(dialogs.calls().size(), 1u) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogs.calls()[0].caption, kCaption);
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("csak számot")))
        << dialogs.calls()[0].text.toStdString();
    // No rows and a zero row count, instead of the previous list.
    EXPECT_EQ(window.osszes_sor, 0);
  }
  dialogs.clear();
  // Surrounding spaces and leading zeros are accepted: " 0013 " finds project 13.
  filterBy(window.Edit_kod, QStringLiteral(" 0013 "));
  EXPECT_EQ(kods(), (QList<int>{13}));
  EXPECT_TRUE(dialogs.calls().empty());
  // The table still holds its starting six rows, so the SQL-shaped text did not run as a
  // statement.
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projektek")), QStringLiteral("6"));
}

// One filter edit by object name, the typed text in UTF-8, and the codes expected to remain.
struct TextFilterCase {
  const char* filter;
  const char* text;
  QList<int> found;
};

// Typed texts match from the start of the column, any letter case, every character
// literally: the apostrophe, and the LIKE characters % _ and \.
TEST_F(ProjektekFormTest, TextFiltersMatchTheirTextLiterallyFromTheStart) {
  show();
  // Worked cases: "100" finds 13 and 14, since 14 is listed in browse mode though not in use;
  // "1_0" finds nothing because _ matches only itself; "fő utca" finds nothing because matching
  // starts at the beginning; "BUDAPEST, FŐ" finds 10 regardless of case, accented letters
  // included.
  const std::vector<TextFilterCase> cases{
      {"Edit_helyszin", "O'Hara", {11}},  {"Edit_helyszin", "o'h", {11}},   {"Edit_helyszin", "'", {}},
      {"Edit_helyszin", "100%", {13}},    {"Edit_helyszin", "100%_", {13}}, {"Edit_helyszin", "1_0", {}},
      {"Edit_helyszin", "100", {13, 14}}, {"Edit_helyszin", "fő utca", {}}, {"Edit_helyszin", "BUDAPEST, FŐ", {10}},
      {"Edit_helyszin", "\\", {}},        {"Edit_leiras", "rakt", {11}},    {"Edit_leiras", "%", {}},
      {"Edit_megjegyzes", "ELS", {10}},
  };
  for (const TextFilterCase& c : cases) {
    SCOPED_TRACE(std::string(c.filter) + " " + c.text);
    // Clears every filter first, so each case starts from nothing and no earlier text carries
    // over.
    window.SpeedButton_SzuresTorles->click();
    filterBy(window.findChild<QLineEdit*>(QLatin1String(c.filter)), QString::fromUtf8(c.text));
    EXPECT_EQ(kods(), c.found);
  }
  // No case may raise a message, the backslash and lone apostrophe included.
  EXPECT_TRUE(dialogs.calls().empty()) << messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjektekFormTest, PickedFiltersComeFromTheirWindowsAndDeleteClearsThem) {
  StandIn partners(QStringLiteral("PartnerForm"));
  StandIn statuses(QStringLiteral("Projekt_statuszForm"));
  StandIn employees(QStringLiteral("MunkatarsForm"));
  db.exec(
      QStringLiteral("INSERT INTO munkatars (kod, nev, userid, pass) VALUES (7, 'Kiss Anna', 'anna', 'x');"
                     "UPDATE projektek SET ellenorzi = 7 WHERE kod = 11"));
  show();

  // F5 opens the filter area and the partner picker at once.
  partners.answer = {false, 0, QString()};
  // F5 pressed in the grid, not in the filter area.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F5);
  EXPECT_FALSE(window.filterCollapsed());
  ASSERT_EQ(partners.requests.size(), 1u);
  // With no partner filter yet the picker starts at code 0, and partner_tipus and hasznalatban are
  // preset to 0.
  EXPECT_EQ(partners.requests[0].kezdo_kod, 0);
  EXPECT_EQ(partners.requests[0].presets.value(QStringLiteral("partner_tipus")), QVariant(0));
  EXPECT_EQ(partners.requests[0].presets.value(QStringLiteral("hasznalatban")), QVariant(0));
  EXPECT_EQ(window.filters().partner, 0) << "a cancelled pick changes nothing";
  // The refresh icon shows that the list matches its filters; after a pick it switches until Enter
  // refreshes.
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);

  partners.answer = {true, 2, QStringLiteral("O'Brien Bt.")};
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("O'Brien Bt."));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  // Focus returns to the partner edit, so a plain Enter applies the pick.
  EXPECT_EQ(QApplication::focusWidget(), window.Edit_partner_kod);
  QTest::keyClick(window.Edit_partner_kod, Qt::Key_Return);
  // Partner 2 owns projects 12 and 13.
  EXPECT_EQ(kods(), (QList<int>{12, 13}));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);

  statuses.answer = {true, 2, QStringLiteral("ignored")};
  QTest::mouseClick(window.SpeedButton_statusz_kod, Qt::LeftButton);
  EXPECT_EQ(window.Edit_statusz_kod->text(), QStringLiteral("Lezárt")) << "the name from the lookup services";
  QTest::keyClick(window.Edit_statusz_kod, Qt::Key_Return);
  // Partner 2 together with status 2, the closed one, leaves only 12.
  EXPECT_EQ(kods(), (QList<int>{12}));

  // Delete clears both picked filters before the employee pick, so only ellenorzi remains.
  QTest::keyClick(window.Edit_partner_kod, Qt::Key_Delete);
  QTest::keyClick(window.Edit_statusz_kod, Qt::Key_Delete);
  EXPECT_EQ(window.Edit_statusz_kod->text(), QString());
  employees.answer = {true, 7, QStringLiteral("Kiss Anna")};
  QTest::mouseClick(window.SpeedButton_ellenorzi_kod, Qt::LeftButton);
  EXPECT_EQ(window.Edit_ellenorzi_kod->text(), QStringLiteral("Kiss Anna"));
  QTest::keyClick(window.Edit_ellenorzi_kod, Qt::Key_Return);
  // Only project 11 was given ellenorzi 7 above.
  EXPECT_EQ(kods(), (QList<int>{11}));
  EXPECT_EQ(employees.requests.size(), 1u);
}

TEST_F(ProjektekFormTest, ClearingTheFiltersGoesBackToTheUsersDefaults) {
  // Default status 1 and default partner 2 for the list filters.
  setup(QStringLiteral("alapertelmezett_szuro_projekt_statusz_kod = 1, alapertelmezett_szuro_projekt_partner_kod = 2"));
  show();
  // At show the partner filter is the caller's preset (none), not the default.
  EXPECT_EQ(window.filters().partner, 0);
  // The status default applies at show, while the partner default does not.
  EXPECT_EQ(window.Edit_statusz_kod->text(), QStringLiteral("Folyamatban"));
  // Status 1 drops project 12, whose status 2 is the closed one.
  EXPECT_EQ(kods(), (QList<int>{10, 11, 13, 14}));
  filterBy(window.Edit_leiras, QStringLiteral("Irod"));
  EXPECT_EQ(kods(), (QList<int>{10}));
  // Clearing restores both defaults: partner 2 with status 1 leaves only 13.
  window.SpeedButton_SzuresTorles->click();
  EXPECT_EQ(window.Edit_leiras->text(), QString());
  EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("O'Brien Bt."));
  EXPECT_EQ(kods(), (QList<int>{13}));
}

TEST_F(ProjektekFormTest, TheFunctionKeysJumpToTheirFilters) {
  show();
  // Each function key with the filter edit it must focus.
  const std::vector<std::pair<Qt::Key, QLineEdit*>> jumps{{Qt::Key_F6, window.Edit_helyszin},
                                                          {Qt::Key_F7, window.Edit_leiras},
                                                          {Qt::Key_F8, window.Edit_megjegyzes},
                                                          {Qt::Key_F9, window.Edit_kod}};
  for (const auto& [key, edit] : jumps) {
    // Toggles once and again if needed, so every key starts from a collapsed filter area.
    window.toggleFilterPanel();
    if (!window.filterCollapsed()) window.toggleFilterPanel();
    window.DBGridMAIN->setFocus();
    // Sent to whatever holds focus, which is the grid.
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_FALSE(window.filterCollapsed());
    EXPECT_EQ(QApplication::focusWidget(), edit) << edit->objectName().toStdString();
  }
}

// A starting order from the setup: column, direction, expected codes, and whether one refusal
// message appears.
struct OrderCase {
  const char* column;
  int direction;
  QList<int> order;
  bool refused;
};

TEST_F(ProjektekFormTest, TheInitialOrderComesFromTheUsersSettings) {
  // Direction 1 sorts up and 0 down: locations ascending give 14, 13, 10, 12, 11, and datum1
  // descending from 03-05 to 01-10 gives 14, 13, 12, 11, 10. A column the list cannot sort by is
  // refused with a message, an unknown one silently, and both fall back to code order.
  const std::vector<OrderCase> cases{
      {"helyszin", 1, {14, 13, 10, 12, 11}, false},
      {"datum1", 0, {14, 13, 12, 11, 10}, false},
      {"partner_str", 1, {10, 11, 12, 13, 14}, true},
      {"nincs_ilyen; drop table projektek", 1, {10, 11, 12, 13, 14}, false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.column);
    dialogs.clear();
    // The column text is quoted as an SQL string, so even the text with a semicolon is stored as a
    // value.
    setup(QStringLiteral("alapertelmezett_tablazatsorrend_projekt = ") + sql::quote(QLatin1String(c.column)) +
          QStringLiteral(", alapertelmezett_tablazatsorrend_projekt_irany = ") + QString::number(c.direction));
    show();
    EXPECT_EQ(kods(), c.order);
    EXPECT_EQ(dialogs.calls().size(), c.refused ? 1u : 0u) << messages().join(QLatin1Char('\n')).toStdString();
    if (c.refused && !dialogs.calls().empty()) {
      EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Erre az oszlopra a lista nem rendezhető!"));
    }
    // Hidden between cases so the next show reads the changed setup again on the same window.
    window.hide();
  }
}

// ---- editing ---------------------------------------------------------------------------------

TEST_F(ProjektekFormTest, ANewProjectGetsItsDefaultsAndCannotBeSavedWithoutALocation) {
  show();
  // Starts on the remarks tab to show that a new item returns to the data tab.
  window.PageControl1->setCurrentWidget(window.TabSheet_megjegyzes);
  window.Ujtetel->trigger();
  ASSERT_EQ(rows().state(), Dataset::State::Insert);
  EXPECT_EQ(window.PageControl1->currentWidget(), window.TabSheet_adatok);
  EXPECT_EQ(QApplication::focusWidget(), window.DBEdit_partner_str);
  EXPECT_EQ(rows().field(QStringLiteral("hasznalatban")).asInteger(), 1);
  EXPECT_EQ(rows().field(QStringLiteral("statusz")).asInteger(), 1);
  EXPECT_EQ(rows().field(QStringLiteral("rogzites")).asDate(), QDate(2024, 3, 15));
  EXPECT_EQ(rows().field(QStringLiteral("datum1")).asDate(), QDate(2024, 3, 15));
  // datum2 is datum1 plus seven days: 2024-03-15 becomes 2024-03-22.
  EXPECT_EQ(rows().field(QStringLiteral("datum2")).asDate(), QDate(2024, 3, 22));
  EXPECT_EQ(rows().field(QStringLiteral("helyszin")).asString(), QString());

  window.PageControl1->setCurrentWidget(window.TabSheet_megjegyzes);
  // Saving with an empty location is refused with one message; the row stays in insert and focus
  // goes to the location field.
  window.Rogzites->trigger();
  EXPECT_EQ(messages(), QStringList{kInputCaption + QStringLiteral(": A helyszin mező nem maradhat üresen!")});
  EXPECT_EQ(rows().state(), Dataset::State::Insert);
  EXPECT_EQ(window.PageControl1->currentWidget(), window.TabSheet_adatok);
  EXPECT_EQ(QApplication::focusWidget(), window.FirstField);

  // Typed into FirstField, the location edit; the second save then succeeds.
  QTest::keyClicks(window.FirstField, QStringLiteral("Szeged"));
  window.Rogzites->trigger();
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("select statusz || ' ' || datum2 from projektek where helyszin = 'Szeged'")),
            QStringLiteral("1 2024-03-22"));
  // The save also writes a line to _masterlog with the new location.
  EXPECT_EQ(db.scalar(QStringLiteral("select leiras from _masterlog where muvelet = 'PROJEKTEK'")),
            QStringLiteral("Új tétel rögzítve: Szeged; "));
}

// Pressing Delete in a reference field clears that reference; the partner's is the
// location too, which for no partner is a single blank.
TEST_F(ProjektekFormTest, DeleteInTheReferenceFieldsClearsThem) {
  db.exec(
      QStringLiteral("INSERT INTO munkatars (kod, nev, userid, pass) VALUES (7, 'Kiss Anna', 'anna', 'x');"
                     "UPDATE projektek SET vegzi = 7 WHERE kod = 10"));
  show();
  moveTo(10);
  // Delete in the partner field starts editing and empties the partner, which also sets the
  // location to a single blank.
  QTest::keyClick(window.DBEdit_partner_str, Qt::Key_Delete);
  ASSERT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_EQ(rows().field(QStringLiteral("partner_kod")).asInteger(), 0);
  EXPECT_EQ(rows().field(QStringLiteral("helyszin")).asString(), QStringLiteral(" "));
  EXPECT_EQ(window.FirstField->text(), QStringLiteral(" "));
  EXPECT_EQ(window.DBEdit_partner_str->text(), QString());
  QTest::keyClick(window.DBEdit_vegzi_str, Qt::Key_Delete);
  EXPECT_EQ(window.DBEdit_vegzi_str->text(), QString());
  window.Rogzites->trigger();
  // Partner, location and vegzi joined with | give "0| |0" after the save.
  EXPECT_EQ(db.scalar(QStringLiteral("select partner_kod || '|' || helyszin || '|' || vegzi from projektek "
                                     "where kod = 10")),
            QStringLiteral("0| |0"));

  // The status takes its own right.
  setup(QStringLiteral("torzs_jog_projektek_statusz = 0"));
  moveTo(11);
  // Without the status right Delete does nothing: the row stays in browse with status 1.
  QTest::keyClick(window.DBEdit_statusz_str, Qt::Key_Delete);
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
  EXPECT_EQ(rows().field(QStringLiteral("statusz")).asInteger(), 1);
  setup(QStringLiteral("torzs_jog_projektek_statusz = 1"));
  QTest::keyClick(window.DBEdit_statusz_str, Qt::Key_Delete);
  EXPECT_EQ(rows().field(QStringLiteral("statusz")).asInteger(), 0);
  // Discards the cleared status before the next case.
  window.Visszavonas->trigger();

  // Without the edit right nothing changes.
  setup(QStringLiteral("torzs_jog_projektek_e = 0"));
  // With the edit right off, Delete changes nothing and one message says the right is missing.
  QTest::keyClick(window.DBEdit_partner_str, Qt::Key_Delete);
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
  EXPECT_EQ(rows().field(QStringLiteral("partner_kod")).asInteger(), 1);
  EXPECT_EQ(messages().last(), kCaption + QStringLiteral(": Nincs jogosultsága ehhez a művelethez!"));
}

// A partner code and the warning expected when the reverse charge box is ticked for one of its
// projects.
struct ReverseChargeCase {
  int partner;
  const char* warning;  // empty: none
};

// Ticking reverse charge is checked against the partner's tax number; a warning only.
TEST_F(ProjektekFormTest, TickingReverseChargeWarnsByThePartnersTaxNumberAndKeepsTheTick) {
  // Partner 1's tax number has VAT type 1 and is warned, partner 2's has type 2 and passes, and
  // partner 3 has no tax number and is warned differently.
  const std::vector<ReverseChargeCase> cases{
      {1, "A projekthez kapcsolt partner adószáma alapján nem alkalmazható a fordított adózás!"},
      {2, ""},
      {3,
       "A projekthez kapcsolt partner adószáma nincs megadva, így nem lehet fordított adózást alkalmazni a "
       "projekten!"},
  };
  // Project 13 moves to partner 3 so the case without a tax number has a project.
  db.exec(QStringLiteral("UPDATE projektek SET partner_kod = 3 WHERE kod = 13"));
  show();
  for (const ReverseChargeCase& c : cases) {
    SCOPED_TRACE(c.partner);
    dialogs.clear();
    // Partner 1 maps to project 10, 2 to 12 and 3 to 13.
    moveTo(c.partner == 1 ? 10 : c.partner == 2 ? 12 : 13);
    // Clicked 8 pixels in at mid height so the click lands on the box itself.
    QTest::mouseClick(window.DBCheckBox_forditott_adozas, Qt::LeftButton, {},
                      QPoint(8, window.DBCheckBox_forditott_adozas->height() / 2));
    if (*c.warning)
      EXPECT_EQ(messages(), QStringList{kInputCaption + QStringLiteral(": ") + QString::fromUtf8(c.warning)});
    else
      EXPECT_TRUE(dialogs.calls().empty());
    // A warning leaves the tick and the field set to 1, and the save still succeeds.
    EXPECT_TRUE(window.DBCheckBox_forditott_adozas->isChecked());
    EXPECT_EQ(rows().field(QStringLiteral("forditott_adozas")).asInteger(), 1);
    window.Rogzites->trigger();
    EXPECT_EQ(rows().state(), Dataset::State::Browse);
  }
  // All three projects end up saved with reverse charge.
  EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(kod::text, ',' order by kod) from projektek "
                                     "where forditott_adozas = 1")),
            QStringLiteral("10,12,13"));
}

TEST_F(ProjektekFormTest, DoubleClickingTheRemarksEditsThemInTheTextEditor) {
  StandIn editor(QStringLiteral("Memo_editorForm"));
  show();
  moveTo(10);
  window.PageControl1->setCurrentWidget(window.TabSheet_megjegyzes);
  QTest::mouseDClick(window.DBMemo_megjegyzes->viewport(), Qt::LeftButton);
  EXPECT_EQ(editor.titles, QStringList{QStringLiteral("Projekt megjegyzés")});
  EXPECT_EQ(editor.shownTexts, QStringList{QStringLiteral("első")});
  EXPECT_EQ(rows().state(), Dataset::State::Browse) << "cancelled: nothing changes";

  // The next double click saves this two-line text back into the remarks field.
  editor.saveText = true;
  editor.editedText = QStringLiteral("első sor\nmásodik sor");
  QTest::mouseDClick(window.DBMemo_megjegyzes->viewport(), Qt::LeftButton);
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_EQ(window.DBMemo_megjegyzes->toPlainText(), QStringLiteral("első sor\nmásodik sor"));
  window.Rogzites->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("select megjegyzes from projektek where kod = 10")),
            QStringLiteral("első sor\nmásodik sor"));
}

TEST_F(ProjektekFormTest, InsertEditAndDeleteFirstClearTheSelectionOfSeveralRows) {
  // Every confirmation is answered No, so the delete below removes nothing.
  dialogs.answer(MsgNo);
  show();
  const auto selectSeveral = [&] {
    moveTo(10);
    // Selects all five listed rows before each action.
    window.DBGridMAIN->selectAll();
    ASSERT_EQ(window.DBGridMAIN->selectionModel()->selectedRows().size(), 5);
  };
  selectSeveral();
  // Delete first narrows the selection to one row; with No answered the row count stays at six.
  window.Torles->trigger();
  EXPECT_EQ(window.DBGridMAIN->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projektek")), QStringLiteral("6"));

  selectSeveral();
  // Enter in the grid starts editing, again narrowing the selection to one row.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Return);
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_EQ(window.DBGridMAIN->selectionModel()->selectedRows().size(), 1);
  window.Visszavonas->trigger();

  selectSeveral();
  window.Ujtetel->trigger();
  EXPECT_EQ(rows().state(), Dataset::State::Insert);
  // At most one row, because the new row may have no selection at all.
  EXPECT_LE(window.DBGridMAIN->selectionModel()->selectedRows().size(), 1);
  window.Visszavonas->trigger();
}

// ---- opening other windows and picking ------------------------------------------------------------

TEST_F(ProjektekFormTest, DoubleClickingARowOpensTheProjectDataSheet) {
  show();
  const auto doubleClick = [&](int kod) {
    moveTo(kod);
    // Column 1 is a data column of the row being clicked.
    const QModelIndex index = window.DBGridMAIN->model()->index(kods().indexOf(kod), 1);
    const QPoint at = window.DBGridMAIN->visualRect(index).center();
    // A single click first makes the row current before the double click.
    QTest::mouseClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
  };
  doubleClick(11);  // no data sheet in the program: nothing happens
  EXPECT_TRUE(dialogs.calls().empty());
  StandIn sheet(QStringLiteral("projektForm"));
  doubleClick(11);
  window.ProjektAblak->trigger();
  // Both the double click and ProjektAblak open the sheet on project 11.
  EXPECT_EQ(sheet.records, (QList<int>{11, 11}));
}

// A closed project takes no more items: picking it is refused and the window stays.
TEST_F(ProjektekFormTest, SelectionRefusesAClosedProject) {
  QList<int> listed;
  QStringList refusals;
  bool stayedOpen = false;
  // Runs while select() is modal: it checks the selection mode screen, tries the closed project
  // 12, then picks 11 with Enter and returns the dialog result.
  modal.setHandler([&](QDialog&) {
    EXPECT_TRUE(window.Kivalaszt->isVisible());
    EXPECT_FALSE(window.IdoTablazatNezet->isVisible());
    EXPECT_FALSE(window.filterCollapsed());
    EXPECT_EQ(window.focusWidget(), window.Edit_partner_kod);
    listed = kods();
    EXPECT_EQ(current(), 12) << "the caller's project";
    window.Kivalaszt->trigger();
    refusals = messages();
    // A refused choice must keep the window open and leave no chosen code.
    stayedOpen = window.isVisible() && window.valasztott_kod.isEmpty();
    moveTo(11);
    QTest::keyClick(window.DBGridMAIN, Qt::Key_Return);
    return int(window.result());
  });
  // Starts on project 12, the caller's project.
  const SelectionResult result = window.select({12, 0, {}});
  // Project 14, not in use, is left out in selection mode.
  EXPECT_EQ(listed, (QList<int>{10, 11, 12, 13})) << "projects not in use are not offered";
  EXPECT_EQ(refusals,
            QStringList{kCaption + QStringLiteral(": Ez egy lezárt projekt, további tételek nem rendelhetők hozzá.")});
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.valasztott_kod, 11);
  // Selection mode is switched off once select() returns.
  EXPECT_FALSE(window.valaszto_mod);
}

TEST_F(ProjektekFormTest, APresetPartnerInSelectionModeCannotBeLeft) {
  StandIn partners(QStringLiteral("PartnerForm"));
  modal.setHandler([&](QDialog&) {
    EXPECT_EQ(kods(), (QList<int>{12, 13}));
    EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("O'Brien Bt."));
    // With a preset partner its picker and the clear button are disabled.
    EXPECT_FALSE(window.SpeedButton_partner_kod->isEnabled());
    EXPECT_FALSE(window.SpeedButton_SzuresTorles->isEnabled());
    // Neither Delete nor F5 may remove or replace the preset partner, and no partner picker is
    // asked.
    QTest::keyClick(window.Edit_partner_kod, Qt::Key_Delete);
    QTest::keyClick(window.Edit_partner_kod, Qt::Key_F5);
    EXPECT_EQ(window.filters().partner, 2);
    // Rejected, so the result reports that nothing was chosen.
    return int(QDialog::Rejected);
  });
  SelectionRequest request;
  request.elore_partner_kod = 2;
  const SelectionResult result = window.select(request);
  EXPECT_FALSE(result.chosen);
  EXPECT_TRUE(partners.requests.empty());
  EXPECT_EQ(window.elore_partner_kod, 0) << "cleared when the window closes";
}

// ---- the balance columns ----------------------------------------------------------------------------

TEST_F(ProjektekFormTest, BalanceColumnsAreZeroWithoutASavedLayoutAndFilledWithOne) {
  show();
  // With no saved layout showing a balance column the balances stay off and their cells read 0.
  EXPECT_FALSE(window.balances()->isOn());
  EXPECT_EQ(cell(10, QStringLiteral("tervezett_bevetel")), QStringLiteral("0"));
  EXPECT_EQ(cell(10, QStringLiteral("tervezett_egyenleg")), QStringLiteral("0"));
  EXPECT_FALSE(window.balances()->pending());
  window.hide();

  // A saved layout that shows a balance column of another user, or hides it, does not count.
  dm.SetGrid(QStringLiteral("other"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0tervezett_kiadas"),
             15, 100, 1);
  dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0tervezett_kiadas"),
             15, 100, 0);
  show();
  EXPECT_FALSE(window.balances()->isOn());
  window.hide();

  // A visible balance column in admin's own layout switches them on.
  dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0penzugyi_szamlak"),
             20, 100, 1);
  show();
  EXPECT_TRUE(window.balances()->isOn());
  // The rows on screen fill in from the event loop.
  QTRY_COMPARE(cell(10, QStringLiteral("tervezett_bevetel")), QStringLiteral("100 000"));
  EXPECT_EQ(cell(10, QStringLiteral("tervezett_kiadas")), QStringLiteral("40 000"));
  EXPECT_EQ(cell(10, QStringLiteral("tervezett_egyenleg")), QStringLiteral("60 000"));
  // Project 11 has a single planned item of 5 000.
  QTRY_COMPARE(cell(11, QStringLiteral("tervezett_bevetel")), QStringLiteral("5 000"));
  // A project with nothing to sum shows a real zero once its figures are in.
  QTRY_COMPARE(cell(12, QStringLiteral("tenyleges_egyenleg")), QStringLiteral("0"));
}

// A project whose figures cannot be read shows empty cells, never zeros that would pass
// for a balance; the error is told once, however many turns and refreshes ask again, and
// the list and the other rows go on.
TEST_F(ProjektekFormTest, AFailureReadingOneProjectsFiguresShowsThatRowEmptyAndTheErrorOnce) {
  // Behind the program's back, the planned items of project 11 make any sum of them fail.
  db.exec(
      QStringLiteral("ALTER TABLE projektek_konyveles RENAME TO projektek_konyveles_tabla;"
                     "CREATE VIEW projektek_konyveles AS SELECT kod, projekt, partner_kod, tipus, datum,"
                     "  CASE WHEN projekt = 11 THEN novekedes / 0 ELSE novekedes END AS novekedes, afa"
                     "  FROM projektek_konyveles_tabla;"));
  // A visible balance column in admin's layout turns the balances on.
  dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0tenyleges_bevetel"),
             18, 100, 1);
  show();
  // Filled from the event loop, a few rows a turn.
  QTRY_COMPARE(cell(10, QStringLiteral("tervezett_bevetel")), QStringLiteral("100 000"));
  // Waits until no filling is left pending.
  QTRY_VERIFY(!window.balances()->pending());
  // Reading each cell asks for that row's figures, rows off screen included; computeAll then
  // finishes them at once.
  for (int kod : kods()) cell(kod, QStringLiteral("tervezett_bevetel"));
  window.balances()->computeAll();
  for (const QString& field :
       {QStringLiteral("tervezett_bevetel"), QStringLiteral("tenyleges_bevetel"), QStringLiteral("tervezett_egyenleg")})
    EXPECT_EQ(cell(11, field), QString()) << field.toStdString();
  EXPECT_EQ(cell(12, QStringLiteral("tervezett_bevetel")), QStringLiteral("0")) << "a real zero stays a zero";
  EXPECT_EQ(kods(), (QList<int>{10, 11, 12, 13, 14}));
  // Exactly one message, carrying the database's division by zero error.
  ASSERT_EQ(dialogs.calls().size(), 1u) << messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("division by zero")))
      << dialogs.calls()[0].text.toStdString();

  // A refresh reads the list and the figures again, yet project 11 still shows empty and the
  // message count stays at one.
  window.Frissit->trigger();
  for (int kod : kods()) cell(kod, QStringLiteral("tervezett_bevetel"));
  window.balances()->computeAll();
  EXPECT_EQ(cell(11, QStringLiteral("tervezett_bevetel")), QString());
  EXPECT_EQ(cell(10, QStringLiteral("tervezett_bevetel")), QStringLiteral("100 000"));
  EXPECT_EQ(dialogs.calls().size(), 1u) << messages().join(QLatin1Char('\n')).toStdString();
}

// ---- the demo company ------------------------------------------------------------------------------

TEST(ProjektekFormDemo, TheRegistryWithItsBalancesOnTheDemoCompany) {
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  // Built on the demo template, without the fixture and without a fixed clock.
  TestDatabase db(TestDatabase::Template::Demo);
  TDM dm;
  dm.setConnectionParams(db.params());
  dm.ZConnection().connectToServer();
  CurrentUser().UserId = QStringLiteral("admin");
  dm.SetSetup(QStringLiteral("admin"));
  InitColorSchemes();
  // Makes every balance switch column visible in admin's layout, placed from position 14 by its
  // order in balanceFields, 150 wide.
  for (const QString& column : projektek::balanceSwitchFields())
    dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0") + column,
               14 + projektek::balanceFields().indexOf(column), 150, 1);
  {
    ProjektekForm window;
    window.resize(1280, 760);
    window.show();
    // Only exposed, not active, since no keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Dataset& rows = *window.query();
    ASSERT_GT(rows.recordCount(), 3);
    QTRY_VERIFY(!window.balances()->pending());
    ProjektekFormTest::grab(window, QStringLiteral("registry"));
    // Rows below the screen fill in as they are read.
    const int first = rows.fieldIndex(projektek::balanceFields()[0]);
    // Reading the first balance field of every row asks for all rows' figures before computeAll.
    for (int row = 0; row < rows.recordCount(); ++row) rows.value(row, first);
    window.balances()->computeAll();
    // Each row shows its own project's figures, column by column.
    int nonZero = 0;
    for (int row = 0; row < rows.recordCount(); ++row) {
      const int kod = rows.value(row, rows.fieldIndex(QStringLiteral("kod"))).toInt();
      TProjektForgalomInfo info;
      // The expected values come from the same TDM call, turned into columns by balanceValues.
      dm.GetProjektForgalomInfo(kod, QStringLiteral("projekt"), info);
      const auto expected = projektek::balanceValues(info);
      for (int i = 0; i < projektek::kBalanceCount; ++i) {
        const Decimal shown = rows.value(row, rows.fieldIndex(projektek::balanceFields()[i])).value<Decimal>();
        EXPECT_EQ(shown, expected[i]) << kod << " " << projektek::balanceFields()[i].toStdString();
        if (!shown.isZero()) ++nonZero;
      }
    }
    // More than ten nonzero cells show that the demo data produced real figures, not only zeros.
    EXPECT_GT(nonZero, 10);
    const DatasetModel& model = *window.DBGridMAIN->datasetModel();
    // Scrolls to a balance column for the second screenshot.
    window.DBGridMAIN->scrollTo(model.index(0, model.columnOf(QStringLiteral("penzugyi_korrszallitoiosszegy"))));
    ProjektekFormTest::grab(window, QStringLiteral("registry-balances"));
    window.DBGridMAIN->scrollTo(model.index(0, 0));
    // Opens the filter area for the third screenshot.
    window.toggleFilterPanel();
    ProjektekFormTest::grab(window, QStringLiteral("registry-filters"));
    EXPECT_TRUE(dialogs.calls().empty());
  }
  // Runs after the block, once the window is destroyed.
  ClearColorSchemes();
}

}  // namespace

// The registry stays on top, so "Összesítő" used to open behind it and the program
// seemed to hang: the summary opens above the registry and stays on top while it runs.
TEST_F(ProjektekFormTest, TheSummaryOpensAboveTheRegistry) {
  StandIn summary(QStringLiteral("Projekt_osszesitoForm"));
  show();
  QWindow* transientParent = nullptr;
  bool onTop = false;
  modal.setHandler([&](QDialog& shown) {
    EXPECT_EQ(&shown, &summary);
    transientParent = shown.windowHandle() ? shown.windowHandle()->transientParent() : nullptr;
    onTop = shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    return int(QDialog::Rejected);
  });
  window.IdoTablazatNezet->trigger();
  ASSERT_EQ(modal.shown(), 1);
  // The registry itself stays on top, so the summary must too, and above it.
  ASSERT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The summary window's transient parent is the registry's window.
  EXPECT_EQ(transientParent, window.windowHandle());
  EXPECT_TRUE(onTop);
}
