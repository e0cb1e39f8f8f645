/*
 * Tests the employee master-data window MunkatarsForm by driving it with Qt Test key and mouse
 * events against the test's own database. The fixture connects the data module, adds a superuser
 * "Rendszergazda" with userid admin and signs in as that user. It also installs colour schemes and
 * replaces the URL opener with one that only records URLs. ScriptedDialogs records the message
 * boxes shown and gives scripted answers, and ScriptedModal runs a handler in place of each modal
 * dialog. Results are read back three ways: from the window's dataset, from the munkatars table,
 * and from the "MUNKATÁRS" lines of _masterlog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <ostream>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "partners/munkatars_form.h"
#include "print/list_report.h"
#include "print/report_init_form.h"
#include "print/report_settings.h"
#include "tests/print/pdf_text.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Types text as keys do; letters beyond ASCII (á, é, ő ...) go as key events with their text.
void typeText(QWidget* widget, const QString& text) {
  // keyClick takes a single char, so only ASCII goes that way; any other letter is sent as an
  // unknown key that carries the letter as its text. "Kovács", for example, sends K, o, v and c as
  // key clicks and á as a text event.
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Each test starts from one listed employee, the administrator, signed in as admin.
struct MunkatarsFormTest : ::testing::Test {
  MunkatarsFormTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // The superuser flag of 1 makes the signed-in user an administrator, which the checkbox and
    // delete tests depend on.
    addEmployee(QStringLiteral("Rendszergazda"), QStringLiteral("admin"), 1, 1);
    useAs(QStringLiteral("admin"));
    InitColorSchemes();
    // The opener records the URL and reports success, so F1 help opens nothing and the test can
    // check what was asked for.
    MasterDataForm::setUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  // The opener lambda captures this, so it is reset before the members it writes to are destroyed.
  ~MunkatarsFormTest() override {
    MasterDataForm::setUrlOpener({});
    ClearColorSchemes();
  }

  // Every row gets the password 'jelszo', which the printing test checks never appears. The new
  // code is read back by userid, so each call in a test needs its own userid.
  int addEmployee(const QString& nev, const QString& userid, int inUse = 1, int superuser = 0,
                  const QString& iszam = {}, const QString& telepules = {}) {
    db.exec(QStringLiteral("insert into munkatars (nev, userid, pass, hasznalatban, superuser, lakas_iszam, "
                           "lakas_telepules) values (%1, %2, 'jelszo', %3, %4, %5, %6)")
                .arg(sql::quote(nev), sql::quote(userid))
                .arg(inUse)
                .arg(superuser)
                .arg(sql::quote(iszam), sql::quote(telepules)));
    return db.scalar(QStringLiteral("select kod from munkatars where userid = ") + sql::quote(userid)).toInt();
  }
  // Clears the data module's user cache and reloads the setup for the new id, so the next showing
  // works as that user.
  void useAs(const QString& userid) {
    CurrentUser().UserId = userid;
    dm.clearUserCache();
    dm.SetSetup(userid);
  }
  // The assignment is spliced into the SQL as given, then the setup is reloaded so the window
  // reads the new value on its next showing.
  void setSetup(const QString& assignment) {
    db.exec(QStringLiteral("update _setup set ") + assignment + QStringLiteral(" where userid = ") +
            sql::quote(CurrentUser().UserId));
    dm.SetSetup(CurrentUser().UserId);
  }
  // Reads nev from the window's dataset in its order, so it sees only the rows of the current
  // page.
  QStringList names() {
    QStringList shown;
    Dataset& rows = *window.query();
    const int column = rows.fieldIndex(QStringLiteral("nev"));
    for (int row = 0; row < rows.recordCount(); ++row) shown << rows.value(row, column).toString();
    return shown;
  }
  // Sorted, so comparisons do not depend on the order in which the list is shown.
  QStringList sortedNames() {
    QStringList shown = names();
    shown.sort();
    return shown;
  }
  QString field(const char* name) { return window.query()->field(QLatin1String(name)).asString(); }
  // The ASSERT here only ends this helper when the window never becomes active; the calling test
  // goes on.
  void showActive() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // selectAll first, so the typed text replaces whatever the edit held.
  void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    typeText(edit, text);
  }
  // string_agg joins the descriptions in kod order with '|'; with no log rows the result is empty,
  // and splitting an empty string would give one empty item, hence the check.
  QStringList logLines() {
    const QString lines = db.scalar(
        QStringLiteral("select string_agg(leiras, '|' order by kod) from _masterlog where muvelet = 'MUNKATÁRS'"));
    return lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('|'));
  }

  // window is declared last, so it is built after db and dm are ready and destroyed before them.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  QList<QUrl> opened;
  MunkatarsForm window;
};

// Checks the window's layout. It saves a screenshot to the temp folder, then checks the named
// child widgets, captions and tooltips, and the popup menu with '&' removed and separators written
// as "-". It also checks the required-field colour and that F1 asks the recorded opener for the
// help page.
TEST_F(MunkatarsFormTest, TheWindowHasItsFilterBarPagingAndMenu) {
  addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  showActive();
  QDir().mkpath(QDir::tempPath() + QStringLiteral("/md-shots"));
  window.grab().save(QDir::tempPath() + QStringLiteral("/md-shots/munkatars.png"));

  EXPECT_EQ(window.objectName(), QStringLiteral("MunkatarsForm"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Munkatárs"));
  for (const char* name : {"Panel_Szures", "Panel_SzuresSav", "Panel_offset", "Edit_Nev", "ComboBox_hasznalatban",
                           "DBEdit_userId", "DBEdit_pass", "DBCheckBox_admin", "DBCheckBox_hasznalatban"})
    EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(window.Label_Szures->text(), QStringLiteral("Szűrés"));
  EXPECT_EQ(window.SpeedButton_SzuresTorles->toolTip(), QStringLiteral("Szűrési feltételek törlése"));
  EXPECT_EQ(window.SpeedButton_Of_First->toolTip(), QStringLiteral("Első lap"));
  EXPECT_EQ(window.SpeedButton_Of_Prior->toolTip(), QStringLiteral("Előző lap"));
  EXPECT_EQ(window.SpeedButton_Of_Next->toolTip(), QStringLiteral("Következő lap"));
  EXPECT_EQ(window.SpeedButton_Of_Last->toolTip(), QStringLiteral("Utolsó lap"));
  EXPECT_EQ(window.Label_limit->text(), QStringLiteral("max. 50 tétel!"));
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("1"));
  QStringList items;
  for (QAction* action : window.PopupActionBar1->actions())
    items << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&')));
  EXPECT_EQ(items, QStringList({"Újtétel felvitele", "Tétel törlés", "Nyomtatás", "-", "Export", "-",
                                "Táblázat oszlopainak karbantartása", "Táblázat oszlopbeállításainak mentése", "-",
                                "Kilépés"}));
  EXPECT_TRUE(window.Nyomtatas->isEnabled());
  EXPECT_TRUE(window.Export->isEnabled());
  for (QWidget* required : {static_cast<QWidget*>(window.FirstField), static_cast<QWidget*>(window.DBEdit_userId),
                            static_cast<QWidget*>(window.DBEdit_pass)})
    EXPECT_EQ(required->palette().color(QPalette::Base), kRequiredFieldColor) << required->objectName().toStdString();
  // The placeholder row is never listed.
  EXPECT_EQ(sortedNames(), QStringList({"Kiss Kata", "Rendszergazda"}));
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("http://www.korvanet.hu/online_help/dx2007/?page_id=202"));
}

// ---- filters ---------------------------------------------------------------------------------

struct FilterCase {
  // label names the instance and is printed by PrintTo; name is typed into Edit_Nev and inUse is
  // set as the combo text.
  const char* label;
  const char* name;
  const char* inUse;
  QStringList expected;
};

// Google Test prints a parameter with this function, so failures show the label instead of the raw
// struct bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

class MunkatarsFilter : public MunkatarsFormTest, public ::testing::WithParamInterface<FilterCase> {};

// Covers the filter rules. Béla is added with inUse 0, so he is the only inactive employee. The
// pairs "Szabó_Éva"/"SzabóXÉva" and "100%os Ágnes"/"100 Ágnes" show that '_' and '%' are matched
// as plain characters: "Szabó_" finds only the first of each pair, where a LIKE wildcard would
// find both. Enter in the name edit refreshes the list, the fifth SQL line must be the in-use
// condition for the chosen combo text, and the window stays open.
TEST_P(MunkatarsFilter, NameAndInUseFiltersMatchTypedTextLiterally) {
  addEmployee(QStringLiteral("Kovács Anna"), QStringLiteral("anna"));
  addEmployee(QStringLiteral("Kovács Béla"), QStringLiteral("bela"), 0);
  addEmployee(QStringLiteral("O'Neil Péter"), QStringLiteral("peter"));
  addEmployee(QStringLiteral("Szabó_Éva"), QStringLiteral("eva"));
  addEmployee(QStringLiteral("SzabóXÉva"), QStringLiteral("evax"));
  addEmployee(QStringLiteral("100%os Ágnes"), QStringLiteral("agnes"));
  addEmployee(QStringLiteral("100 Ágnes"), QStringLiteral("agnes2"));
  showActive();
  typeInto(window.Edit_Nev, QString::fromUtf8(GetParam().name));
  window.ComboBox_hasznalatban->setCurrentText(QString::fromUtf8(GetParam().inUse));
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  QStringList expected = GetParam().expected;
  expected.sort();
  EXPECT_EQ(sortedNames(), expected);
  EXPECT_EQ(window.query()->sql().value(4), munkatarsInUseLine(QString::fromUtf8(GetParam().inUse)));
  EXPECT_TRUE(window.isVisible());
}

// The "all" and "in_use" cases include Rendszergazda, because an empty name filter puts no bound
// on names.
INSTANTIATE_TEST_SUITE_P(Filters, MunkatarsFilter,
                         ::testing::Values(FilterCase{"all",
                                                      "",
                                                      "Mind",
                                                      {"Kovács Anna", "Kovács Béla", "O'Neil Péter", "Szabó_Éva",
                                                       "SzabóXÉva", "100%os Ágnes", "100 Ágnes", "Rendszergazda"}},
                                           FilterCase{"in_use",
                                                      "",
                                                      "Használatban",
                                                      {"Kovács Anna", "O'Neil Péter", "Szabó_Éva", "SzabóXÉva",
                                                       "100%os Ágnes", "100 Ágnes", "Rendszergazda"}},
                                           FilterCase{"inactive", "", "Inaktív", {"Kovács Béla"}},
                                           FilterCase{"name_start", "Kovács", "Mind", {"Kovács Anna", "Kovács Béla"}},
                                           FilterCase{"name_and_in_use", "Kovács", "Használatban", {"Kovács Anna"}},
                                           FilterCase{"apostrophe", "O'Neil", "Mind", {"O'Neil Péter"}},
                                           FilterCase{"underscore_is_literal", "Szabó_", "Mind", {"Szabó_Éva"}},
                                           FilterCase{"percent_is_literal", "100%", "Mind", {"100%os Ágnes"}},
                                           FilterCase{"no_match", "Zs", "Mind", {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// A plain showing starts with "Mind" and lists both rows. After closing, select runs the window
// modally; the handler reads the filters while it is shown and returns Rejected to end it. The
// expected values show that selection resets the combo to "Használatban" and clears the typed
// "Kov", so only the administrator is listed.
TEST_F(MunkatarsFormTest, ShowingResetsTheFiltersByMode) {
  addEmployee(QStringLiteral("Kovács Béla"), QStringLiteral("bela"), 0);
  showActive();
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Mind"));
  EXPECT_EQ(names().size(), 2);
  typeInto(window.Edit_Nev, QStringLiteral("Kov"));
  window.close();

  QString shownFilter;
  QStringList listed;
  QString nameFilter = QStringLiteral("not shown");
  modal.setHandler([&](QDialog&) {
    shownFilter = window.ComboBox_hasznalatban->currentText();
    nameFilter = window.Edit_Nev->text();
    listed = names();
    return int(QDialog::Rejected);
  });
  window.select({0, 0, {}});
  EXPECT_EQ(shownFilter, QStringLiteral("Használatban"));
  EXPECT_EQ(nameFilter, QString());
  EXPECT_EQ(listed, QStringList({"Rendszergazda"}));
}

// The Frissit icon switches to kIconFrissitKell when a filter changes without a re-read, and back
// to kIconFrissit when the list is re-read: by F12 in the grid, Enter in the name edit, or Enter
// in the combo.
TEST_F(MunkatarsFormTest, FilterChangesMarkTheListStaleUntilARefreshFromPageOne) {
  addEmployee(QStringLiteral("Kovács Béla"), QStringLiteral("bela"), 0);
  showActive();
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  typeInto(window.Edit_Nev, QStringLiteral("Kov"));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  // F12 re-reads the list with the filter, so the rows are fresh and the mark goes off.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F12);
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  EXPECT_EQ(names(), QStringList({"Kovács Béla"}));
  typeInto(window.Edit_Nev, QStringLiteral("Kovács"));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);

  window.ComboBox_hasznalatban->setFocus();
  QTest::keyClick(window.ComboBox_hasznalatban, Qt::Key_Up);
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Inaktív"));
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissitKell);
  QTest::keyClick(window.ComboBox_hasznalatban, Qt::Key_Return);
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  EXPECT_EQ(names(), QStringList({"Kovács Béla"}));

  // Clearing sets the in-use filter, not "Mind".
  QTest::mouseClick(window.SpeedButton_SzuresTorles, Qt::LeftButton);
  EXPECT_EQ(window.Edit_Nev->text(), QString());
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Használatban"));
  EXPECT_EQ(names(), QStringList({"Rendszergazda"}));
}

// ---- row limit and paging -----------------------------------------------------------------------

struct MunkatarsPagingTest : MunkatarsFormTest {
  // 119 rows plus the administrator make 120; lpad keeps the names sortable as text, for example
  // "Dolgozó 001" before "Dolgozó 010". datareclimit 0 is the setup value under test.
  MunkatarsPagingTest() {
    db.exec(
        QStringLiteral("insert into munkatars (nev, userid, pass) select 'Dolgozó ' || lpad(n::text, 3, '0'), "
                       "'d' || n, 'x' from generate_series(1, 119) as n"));
    setSetup(QStringLiteral("datareclimit = 0"));
  }
  // The defaulted == lets EXPECT_EQ compare the four enabled states of first, prior, next and last
  // at once.
  struct Buttons {
    bool first, prior, next, last;
    bool operator==(const Buttons&) const = default;
  };
  Buttons buttons() {
    return {window.SpeedButton_Of_First->isEnabled(), window.SpeedButton_Of_Prior->isEnabled(),
            window.SpeedButton_Of_Next->isEnabled(), window.SpeedButton_Of_Last->isEnabled()};
  }
};

// Prints the four states as digits, for example "0011" on the first page.
void PrintTo(const MunkatarsPagingTest::Buttons& b, std::ostream* os) { *os << b.first << b.prior << b.next << b.last; }

// Walks the pages of 120 rows at 50 per page: 50, 50 and 20 rows, so three pages. Page 2 queries
// LIMIT 50 OFFSET 50, that is (2 - 1) * 50. The last page of 20 ends with Rendszergazda, which
// sorts after the Dolgozó names. Next on the last page stays on 3. The filter "Dolgozó 1" matches
// Dolgozó 100 to 119, 20 rows, which fit on one page, so all four buttons are off.
TEST_F(MunkatarsPagingTest, ALimitOfZeroPagesByFifty) {
  showActive();
  EXPECT_EQ(window.osszes_sor, 120);
  EXPECT_EQ(window.pageCount(), 3);
  EXPECT_EQ(window.query()->recordCount(), 50);
  EXPECT_EQ(window.Label_limit->text(), QStringLiteral("max. 50 tétel!"));
  EXPECT_EQ(names().first(), QStringLiteral("Dolgozó 001"));
  EXPECT_EQ(buttons(), (Buttons{false, false, true, true}));

  QTest::mouseClick(window.SpeedButton_Of_Next, Qt::LeftButton);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("2"));
  EXPECT_EQ(window.query()->sql().last(), QStringLiteral("  LIMIT 50 OFFSET 50"));
  EXPECT_EQ(names().first(), QStringLiteral("Dolgozó 051"));
  EXPECT_EQ(buttons(), (Buttons{true, true, true, true}));

  QTest::mouseClick(window.SpeedButton_Of_Last, Qt::LeftButton);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("3"));
  EXPECT_EQ(window.query()->recordCount(), 20);
  EXPECT_EQ(names().last(), QStringLiteral("Rendszergazda"));
  EXPECT_EQ(buttons(), (Buttons{true, true, false, false}));
  QTest::mouseClick(window.SpeedButton_Of_Next, Qt::LeftButton);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("3"));

  QTest::mouseClick(window.SpeedButton_Of_Prior, Qt::LeftButton);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("2"));
  // F12 stays on the page; Enter in a filter goes back to the first.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F12);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("2"));
  EXPECT_EQ(names().first(), QStringLiteral("Dolgozó 051"));
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("1"));
  QTest::mouseClick(window.SpeedButton_Of_Last, Qt::LeftButton);
  QTest::mouseClick(window.SpeedButton_Of_First, Qt::LeftButton);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("1"));
  EXPECT_EQ(names().first(), QStringLiteral("Dolgozó 001"));

  // A filter narrows the count the pages are made of.
  typeInto(window.Edit_Nev, QStringLiteral("Dolgozó 1"));
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  EXPECT_EQ(window.osszes_sor, 20);
  EXPECT_EQ(buttons(), (Buttons{false, false, false, false}));
}

// A No answer leaves page 2 with 50 rows. Yes sets limit_ki, loads all 120 rows and goes back to
// page 1. A new showing puts the limit on again.
TEST_F(MunkatarsPagingTest, TheLimitGoesOffOnlyWhenTheUserSaysYes) {
  showActive();
  QTest::mouseClick(window.SpeedButton_Of_Next, Qt::LeftButton);
  dialogs.answer(MsgNo);
  QTest::mouseClick(window.Label_limit, Qt::LeftButton);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Limit felügyelés"));
  EXPECT_EQ(dialogs.calls()[0].text,
            QStringLiteral("A sorlimit kikapcsolása a teljes tétellista megjelenítését eredményezi.\r"
                           "Ennek a funkciónak a bekapcsolása internetes elérés esetén több 10 másodpercig is "
                           "eltarthat.\rVégrehajtásra kerülhet a sorlimit kikapcsolása?"));
  EXPECT_EQ(window.query()->recordCount(), 50);
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("2"));

  dialogs.answer(MsgYes);
  QTest::mouseClick(window.Label_limit, Qt::LeftButton);
  EXPECT_TRUE(window.limit_ki);
  EXPECT_EQ(window.query()->recordCount(), 120);
  EXPECT_EQ(window.Label_limit->text(), QStringLiteral("limit kikapcsolva."));
  EXPECT_EQ(window.Label_Of_No->text(), QStringLiteral("1"));

  window.close();
  showActive();
  EXPECT_FALSE(window.limit_ki);
  EXPECT_EQ(window.query()->recordCount(), 50);
}

// ---- saving -------------------------------------------------------------------------------------

struct RequiredCase {
  // message is the expected error text and focus the object name of the widget that must get the
  // focus.
  const char* nev;
  const char* userid;
  const char* pass;
  const char* message;
  const char* focus;
};

void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.focus; }

class MunkatarsRequired : public MunkatarsFormTest, public ::testing::WithParamInterface<RequiredCase> {};

// The fields are checked in the order name, user id, password, and the first empty one is
// reported, so with all three empty the name is named. The row stays in Insert state and nothing
// is logged. The count of 2 is the rows present before the test: the administrator added by the
// fixture and one more that the window never lists.
TEST_P(MunkatarsRequired, TheFirstEmptyRequiredFieldStopsTheSave) {
  showActive();
  window.Ujtetel->trigger();
  typeInto(window.FirstField, QString::fromUtf8(GetParam().nev));
  typeInto(window.DBEdit_userId, QString::fromUtf8(GetParam().userid));
  typeInto(window.DBEdit_pass, QString::fromUtf8(GetParam().pass));
  window.Rogzites->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Tétel felviteli hiba"));
  EXPECT_EQ(dialogs.calls()[0].text, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(GetParam().focus));
  EXPECT_EQ(window.query()->state(), Dataset::State::Insert);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from munkatars")), QStringLiteral("2"));
  EXPECT_TRUE(logLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MunkatarsRequired,
    ::testing::Values(RequiredCase{"", "kata", "titok", "A nev mező nem maradhat üresen!", "FirstField"},
                      RequiredCase{"Kiss Kata", "", "titok", "A felhasználói név mező nem maradhat üresen!",
                                   "DBEdit_userId"},
                      RequiredCase{"Kiss Kata", "kata", "", "A jelszó mező nem maradhat üresen!", "DBEdit_pass"},
                      RequiredCase{"", "", "", "A nev mező nem maradhat üresen!", "FirstField"}));

// Checks saving a new employee. The userid typed as "ob kata " is stored as "obkata", and the date
// typed as "1985.07.02." as 1985-07-02. superuser defaults to 0 and c_userid records the signed-in
// user. Before saving the data module finds no such user (kod 0); right after, it returns the new
// name and password. The log line for a new row ends with an empty code.
TEST_F(MunkatarsFormTest, ANewEmployeeIsSavedWithoutBlanksInTheUserIdAndSignsInAtOnce) {
  showActive();
  EXPECT_EQ(dm.GetUserPass(QStringLiteral("obkata")).kod, 0);
  window.Ujtetel->trigger();
  EXPECT_TRUE(window.DBEdit_userId->isEnabled());
  EXPECT_EQ(field("superuser"), QStringLiteral("0"));
  typeInto(window.FirstField, QStringLiteral("O'Brien Kata"));
  typeInto(window.DBEdit_userId, QStringLiteral("ob kata "));
  typeInto(window.DBEdit_pass, QStringLiteral("titok"));
  typeInto(window.DBEdit_szuletes_ideje, QStringLiteral("1985.07.02."));
  QTest::mouseClick(window.BitBtnPost, Qt::LeftButton);
  ASSERT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();

  EXPECT_EQ(db.scalar(QStringLiteral("select concat_ws('/', userid, pass, superuser, hasznalatban, szuletes_ideje, "
                                     "c_userid) from munkatars where nev = 'O''Brien Kata'")),
            QStringLiteral("obkata/titok/0/1/1985-07-02/admin"));
  EXPECT_EQ(logLines(), QStringList({"Új tétel rögzítve: O'Brien Kata; obkata; "}));
  const UserRecord user = dm.GetUserPass(QStringLiteral("obkata"));
  EXPECT_EQ(user.Nev, QStringLiteral("O'Brien Kata"));
  EXPECT_EQ(user.pass, QStringLiteral("titok"));

  // Found again by its name, apostrophe and all.
  typeInto(window.Edit_Nev, QStringLiteral("O'B"));
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  EXPECT_EQ(names(), QStringList({"O'Brien Kata"}));
  EXPECT_FALSE(window.DBEdit_userId->isEnabled());
}

// An edit stamps m_userid with the signed-in user and logs the name, userid and kod.
TEST_F(MunkatarsFormTest, AnEditIsLoggedWithNameUserIdAndCode) {
  const int kod = addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  showActive();
  window.query()->locate(QStringLiteral("kod"), kod);
  typeInto(window.findChild<QLineEdit*>(QStringLiteral("DBEdit_telefon")), QStringLiteral("+36 30 123 4567"));
  window.Rogzites->trigger();
  EXPECT_EQ(
      db.scalar(QStringLiteral("select telefon || '/' || m_userid from munkatars where kod = ") + QString::number(kod)),
      QStringLiteral("+36 30 123 4567/admin"));
  EXPECT_EQ(logLines(), QStringList({QStringLiteral("Módosítás rögzítve: Kiss Kata; kata; ") + QString::number(kod)}));
}

// ---- deleting --------------------------------------------------------------------------------------

TEST_F(MunkatarsFormTest, AnAdministratorIsNeverDeletedOthersAreAfterTheQuestion) {
  // A superuser row is refused with an error and no question. Any other row is deleted after a Yes
  // to the confirmation, and the deletion is logged with its code.
  const int admin = db.scalar(QStringLiteral("select kod from munkatars where userid = 'admin'")).toInt();
  const int kata = addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  showActive();
  window.query()->locate(QStringLiteral("kod"), admin);
  window.Torles->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Tétel törlési hiba"));
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Adminisztrátori jogú munkatárs nem törölhető!"));
  EXPECT_EQ(names().size(), 2);

  window.query()->locate(QStringLiteral("kod"), kata);
  dialogs.answer(MsgYes);
  window.Torles->trigger();
  EXPECT_EQ(dialogs.calls().back().text, QStringLiteral("Törölhető a kijelölt tétel?"));
  EXPECT_EQ(names(), QStringList({"Rendszergazda"}));
  EXPECT_EQ(logLines(), QStringList({QStringLiteral("Törölve: Kiss Kata; kata; ") + QString::number(kata)}));
}

// ---- what the user may see and change ------------------------------------------------------------

TEST_F(MunkatarsFormTest, OnlyAnAdministratorMayTickTheAdministratorBox) {
  // As admin the box is enabled. As kata, who is not a superuser, it is disabled, and clicking it
  // neither starts an edit nor changes the superuser sum of 1.
  addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  showActive();
  EXPECT_TRUE(window.DBCheckBox_admin->isEnabled());
  window.close();

  useAs(QStringLiteral("kata"));
  showActive();
  EXPECT_FALSE(window.DBCheckBox_admin->isEnabled());
  QTest::mouseClick(window.DBCheckBox_admin, Qt::LeftButton);
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("select sum(superuser) from munkatars")), QStringLiteral("1"));
}

TEST_F(MunkatarsFormTest, AStoredUserIdCannotBeChangedANewRowTakesOne) {
  // An empty userid leaves the field editable so one can be entered; a stored userid locks it.
  addEmployee(QStringLiteral("Névtelen"), QString());
  showActive();
  ASSERT_TRUE(window.query()->locate(QStringLiteral("userid"), QStringLiteral("admin")));
  EXPECT_FALSE(window.DBEdit_userId->isEnabled());
  ASSERT_TRUE(window.query()->locate(QStringLiteral("nev"), QStringLiteral("Névtelen")));
  EXPECT_TRUE(window.DBEdit_userId->isEnabled());
}

TEST_F(MunkatarsFormTest, ThePasswordShowsAfterADoubleClickUntilTheNextShowing) {
  addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  // A double-click reveals the password, moving to another row keeps it shown, and a new showing
  // masks it again.
  showActive();
  EXPECT_EQ(window.DBEdit_pass->echoMode(), QLineEdit::Password);
  QTest::mouseDClick(window.DBEdit_pass, Qt::LeftButton);
  EXPECT_EQ(window.DBEdit_pass->echoMode(), QLineEdit::Normal);
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Down);
  EXPECT_EQ(window.DBEdit_pass->echoMode(), QLineEdit::Normal);
  window.close();
  showActive();
  EXPECT_EQ(window.DBEdit_pass->echoMode(), QLineEdit::Password);
}

struct AddressCase {
  const char* label;
  // iszam and telepules are stored on the employee before typing; expectedIszam and
  // expectedTelepules are both the field values and the edit texts after Tab.
  const char* iszam;      // as stored
  const char* telepules;  // as stored
  bool typePostcode;      // else the town is typed
  const char* typed;
  const char* expectedIszam;
  const char* expectedTelepules;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.label; }

class MunkatarsAddress : public MunkatarsFormTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(MunkatarsAddress, PostcodeAndTownFillEachOtherOnlyWhenEmpty) {
  // Two postcode-town pairs to look up; Tab leaves the edit, which is when the other field is
  // filled.
  db.exec(QStringLiteral("insert into wsh_co_city (cit_zip, cit_name) values ('7621', 'Pécs'), ('9021', 'Győr')"));
  const AddressCase& c = GetParam();
  const int kod = addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"), 1, 0, QString::fromUtf8(c.iszam),
                              QString::fromUtf8(c.telepules));
  showActive();
  window.query()->locate(QStringLiteral("kod"), kod);
  QLineEdit* edit = c.typePostcode ? window.DBEdit_lakas_iszam : window.DBEdit_lakas_telepules;
  typeInto(edit, QString::fromUtf8(c.typed));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(field("lakas_iszam"), QString::fromUtf8(c.expectedIszam));
  EXPECT_EQ(field("lakas_telepules"), QString::fromUtf8(c.expectedTelepules));
  EXPECT_EQ(window.DBEdit_lakas_telepules->text(), QString::fromUtf8(c.expectedTelepules));
  EXPECT_EQ(window.DBEdit_lakas_iszam->text(), QString::fromUtf8(c.expectedIszam));
}

// A value is filled in only when the other field is empty and the lookup finds a match: "0000" is
// unknown and leaves the town empty, while a stored "Szeged" or "1011" is kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, MunkatarsAddress,
    ::testing::Values(AddressCase{"postcode_fills_empty_town", "", "", true, "7621", "7621", "Pécs"},
                      AddressCase{"postcode_keeps_a_town", "", "Szeged", true, "7621", "7621", "Szeged"},
                      AddressCase{"unknown_postcode_leaves_town_empty", "", "", true, "0000", "0000", ""},
                      AddressCase{"town_fills_empty_postcode", "", "", false, "Pécs", "7621", "Pécs"},
                      AddressCase{"town_keeps_a_postcode", "1011", "", false, "Pécs", "1011", "Pécs"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- selection and the filter bar -----------------------------------------------------------------

TEST_F(MunkatarsFormTest, SelectionHandsBackCodeAndName) {
  // select opens on kata's row. Enter in the grid makes the choice, and the handler returns
  // window.result() so select sees the same outcome as a real modal run.
  const int kata = addEmployee(QStringLiteral("Kiss Kata"), QStringLiteral("kata"));
  modal.setHandler([&](QDialog&) {
    EXPECT_EQ(field("nev"), QStringLiteral("Kiss Kata"));
    QTest::keyClick(window.DBGridMAIN, Qt::Key_Return);
    return int(window.result());
  });
  const SelectionResult result = window.select({kata, 0, {}});
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.valasztott_kod, kata);
  EXPECT_EQ(result.valasztott_nev, QStringLiteral("Kiss Kata"));
}

TEST_F(MunkatarsFormTest, TheCollapsedFilterBarBlinksOnlyWhileAFilterIsActive) {
  // The timer beats every 500 ms; it is stopped so that the test calls blinkFilterBar itself.
  // Collapsing sets the panel height to 20. "Használatban" with an empty name counts as no filter,
  // so the bar stays normal. A name makes it alternate alert, normal, alert. Expanding restores
  // the designed height and the normal colour.
  showActive();
  ASSERT_TRUE(window.Timer_szures->isActive());
  EXPECT_EQ(window.Timer_szures->interval(), 500);
  // The beats are given by hand from here on.
  window.Timer_szures->stop();
  const int designed = window.Panel_Szures->height();
  const QColor normal = ActiveColors()[SlotFilterBar];
  const QColor alert = ActiveColors()[SlotFilterAlert];
  const auto barColor = [&] { return window.Panel_SzuresSav->palette().color(QPalette::Window); };

  QTest::mouseClick(window.Label_Szures, Qt::LeftButton);
  EXPECT_TRUE(window.filterCollapsed());
  EXPECT_EQ(window.Panel_Szures->height(), 20);
  // "Mind" is a filter of its own kind: clearing the filters sets "Használatban".
  window.ComboBox_hasznalatban->setCurrentText(QStringLiteral("Használatban"));
  window.blinkFilterBar();
  window.blinkFilterBar();
  EXPECT_EQ(barColor(), normal);

  window.Edit_Nev->setText(QStringLiteral("Kiss"));
  window.blinkFilterBar();
  EXPECT_EQ(barColor(), alert);
  window.blinkFilterBar();
  EXPECT_EQ(barColor(), normal);
  window.blinkFilterBar();
  EXPECT_EQ(barColor(), alert);

  QTest::mouseClick(window.Panel_SzuresSav, Qt::LeftButton);
  EXPECT_FALSE(window.filterCollapsed());
  EXPECT_EQ(window.Panel_Szures->height(), designed);
  window.blinkFilterBar();
  EXPECT_EQ(barColor(), normal);
}

// Nyomtatas prints the filtered list as the window shows it: its report 7 at the panel,
// the people's names, user ids and addresses, never their passwords.
TEST_F(MunkatarsFormTest, PrintingListsTheFilteredEmployees) {
  // Kiss Anna and Kovács Béla start with K; Nagy Éva does not, nor does Rendszergazda. The caption
  // preset to "Szűrő:régi" must be replaced, so "régi" may not appear in the printed text.
  addEmployee(QStringLiteral("Kiss Anna"), QStringLiteral("kissa"), 1, 0, QStringLiteral("6720"),
              QStringLiteral("Szeged"));
  addEmployee(QStringLiteral("Kovács Béla"), QStringLiteral("kovacsb"), 0, 0, QStringLiteral("9021"),
              QStringLiteral("Győr"));
  addEmployee(QStringLiteral("Nagy Éva"), QStringLiteral("nagye"));
  ResetReportSettings();
  showActive();
  typeInto(window.Edit_Nev, QStringLiteral("K"));
  window.ComboBox_hasznalatban->setCurrentText(QStringLiteral("Mind"));
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  ASSERT_EQ(sortedNames(), QStringList({"Kiss Anna", "Kovács Béla"}));
  window.listReport()->QRLabel_szuro->caption = QStringLiteral("Szűrő:régi");

  Report_Init_Form* panel = nullptr;
  QString firstColumns;
  // Events are processed before the checklist is read so its rows are filled in. Elonezet sends
  // the preview to the handler installed below instead of a window.
  modal.setHandler([&](QDialog& dialog) {
    panel = qobject_cast<Report_Init_Form*>(&dialog);
    if (!panel) return int(QDialog::Rejected);
    QApplication::processEvents();
    for (int row = 0; row < 3; ++row) firstColumns += panel->CheckListBox_Fields->item(row)->text() + QLatin1Char('|');
    panel->Elonezet->trigger();
    return int(QDialog::Accepted);
  });
  std::vector<report::Document> previews;
  report::setPreviewHandler([&](const report::Document& document, QWidget*) { previews.push_back(document); });
  // The preview handler is reset at once after printing, so later tests do not capture into this
  // test's local vector.
  window.Nyomtatas->trigger();
  report::setPreviewHandler({});

  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ReportNumber, 7);
  EXPECT_EQ(ReportName(7), QStringLiteral("MunkatarsQuickRep"));
  EXPECT_EQ(firstColumns, QStringLiteral("Név|Felhasználói név|Használat|"));
  ASSERT_EQ(previews.size(), 1u);
  const QString text = test::pdfTextOf(previews.front(), QStringLiteral("munkatarsak"));
  // "Inaktív" is the printed in-use value of Béla, who was added with inUse 0.
  for (const char* expected : {"Munkatársak listája", "Név", "Felhasználói név", "Kiss Anna", "kissa", "Szeged",
                               "Kovács Béla", "Inaktív", "Győr", "Lap:"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  for (const char* absent : {"Nagy Éva", "Rendszergazda", "jelszo", "régi"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

}  // namespace
