/*
 * Runs the three lookup windows ProjektStatuszForm, ProjektBesorolasForm and ProjektUtemezesForm
 * against a fresh test database. It checks their parts and actions, choosing a row for a caller,
 * title-click sorting, refreshing, inserting, editing and saving with stamps and log lines,
 * cancelling, per-user rights, deleting, the single default status, computed columns, the
 * collapsing edit panel, help and printing. LookupFormTest connects a data module as admin and
 * swaps the URL opener for a recorder. ScriptedDialogs records each message and answers with what
 * answer() set. ScriptedModal hands a modal showing to the handler from setHandler and takes its
 * return value as the dialog's result, so a test sets the handler and answer before the step that
 * opens the dialog. LookupKind holds what differs among the three windows, so parameterised suites
 * run one check on each.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>
#include <ostream>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "print/list_report.h"
#include "print/report_init_form.h"
#include "print/report_settings.h"
#include "registry/project_lookup_forms.h"
#include "tests/print/pdf_text.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Types text as keys do; letters beyond ASCII (á, é, ő ...) go as key events with their text.
void typeText(QWidget* widget, const QString& text) {
  // QChar::toLatin1 can hold only one byte, so letters at or above 0x80 (á, ő) are sent as a key
  // event with Qt::Key_unknown and the character as its text. A line edit inserts that text just
  // as it does for an ordinary key.
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// The caption of the windows' general messages. The sort refusal, the missing-right message and
// the delete question are all checked against it.
const QString kCaption = QStringLiteral("Zelvik CashFlow dialog");

// The three lookup windows by what sets them apart, for tests that hold for all of them.
struct LookupKind {
  // table is where rows are added, rightsEntity the part of the rights column names that setRight
  // addresses, and logCategory the muvelet value the window's log lines are filed under.
  // pickOnlyInUse tells whether choosing lists only rows with hasznalatban 1, and make builds a
  // fresh window of the kind.
  const char* label;
  const char* table;
  const char* rightsEntity;
  const char* logCategory;
  bool pickOnlyInUse;
  std::function<std::unique_ptr<ProjectLookupForm>()> make;
};

// Names a failing case by its label instead of the byte dump of the struct with its std::function.
void PrintTo(const LookupKind& kind, std::ostream* os) { *os << kind.label; }

// Each make is a lambda, so every test gets its own window. Only ProjektBesorolasForm offers rows
// that are not in use when a caller picks.
const LookupKind kStatus{"statusz", "projekt_statusz", "projektstatusz", "PROJEKT STÁTUSZ", true, [] {
                           return std::make_unique<ProjektStatuszForm>();
                         }};
const LookupKind kBesorolas{"besorolas", "projekt_besorolas", "projektbesorolas", "PROJEKT BESOROLÁS", false, [] {
                              return std::make_unique<ProjektBesorolasForm>();
                            }};
const LookupKind kUtemezes{"utemezes", "projekt_utemezes", "projektutemezes", "PROJEKT ÜTEMEZÉS", true, [] {
                             return std::make_unique<ProjektUtemezesForm>();
                           }};

// A fresh database with the placeholder rows of the lookups, the data module connected,
// the user "admin" with every right, the colour schemes filled as after start-up.
struct LookupFormTest : ::testing::Test {
  LookupFormTest() {
    // The connection parameters must be set before connectToServer. SetSetup loads the setup row
    // of admin, which holds the rights that setRight later changes. The opener only records and
    // reports success, so F1 opens no browser and the help test reads the address from opened.
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin");
    dm.SetSetup(QStringLiteral("admin"));
    InitColorSchemes();
    MasterDataForm::setUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  ~LookupFormTest() override {
    // Undoes the two globals the constructor set, the URL opener and the colour schemes, so the
    // next test starts from the same state.
    MasterDataForm::setUrlOpener({});
    ClearColorSchemes();
  }

  int addRow(const QString& table, const QString& name, int inUse = 1, const QString& extra = {},
             const QString& extraValues = {}) {
    // Inserts a row with name in lang_0000040e, name plus " EN" in lang_00000409 and the in-use
    // flag. extra and extraValues are spliced into the SQL unquoted, each after a comma, so text
    // values must come already quoted, as "'A'" in the sort test. For example, extra
    // "alapertelmezett" with "1" gives "..., hasznalatban, alapertelmezett) values (..., 1, 1)".
    // The code is read back by name, so names must be unique within a table.
    db.exec(QStringLiteral("insert into %1 (lang_0000040e, lang_00000409, hasznalatban%2) values (%3, %4, %5%6)")
                .arg(table, extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, sql::quote(name),
                     sql::quote(name + QStringLiteral(" EN")), QString::number(inUse),
                     extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    return kodOf(table, name);
  }
  int kodOf(const QString& table, const QString& name) {
    // A name that matches no row gives an empty scalar, which toInt turns into 0, the same code
    // the placeholder row has.
    return db.scalar(QStringLiteral("select kod from %1 where lang_0000040e = %2").arg(table, sql::quote(name)))
        .toInt();
  }
  void setRight(const QString& entity, char letter, int value) {
    // Writes one right column for admin. For example, ("projektstatusz", 'i', 0) sets
    // torzs_jog_projektstatusz_i to 0. SetSetup runs again so the data module holds the new value,
    // and only a window built after this call is checked against it.
    db.exec(QStringLiteral("update _setup set torzs_jog_%1_%2 = %3 where userid = 'admin'")
                .arg(entity, QString(QLatin1Char(letter)), QString::number(value)));
    dm.SetSetup(QStringLiteral("admin"));
  }
  QStringList logLines(const QString& category) {
    // Joins every log description of one category with '|', ordered by kod, so insertion order is
    // kept. With no rows the scalar is empty and the result is an empty list rather than one empty
    // line.
    const QString lines =
        db.scalar(QStringLiteral("select string_agg(leiras, '|' order by kod) from _masterlog where muvelet = ") +
                  sql::quote(category));
    return lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('|'));
  }
  // The rows of the window's list, by their Hungarian names, in the order shown.
  static QStringList names(MasterDataForm& window) {
    QStringList shown;
    // Reads the loaded dataset rather than the grid, so the order is the one the query's order
    // line gives.
    Dataset& rows = *window.query();
    const int column = rows.fieldIndex(QStringLiteral("lang_0000040e"));
    for (int row = 0; row < rows.recordCount(); ++row) shown << rows.value(row, column).toString();
    return shown;
  }
  static QString current(MasterDataForm& window, const char* field = "lang_0000040e") {
    // The named field of the dataset's current record as text, so a test can see where the cursor
    // stands after a locate, a pick or a save.
    return window.query()->field(QLatin1String(field)).asString();
  }
  static void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // qWaitForWindowActive lets keys sent right after reach this window. An ASSERT failure inside
    // this void helper returns from the helper only.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  static void grab(QWidget& window, const QString& name) {
    // Pending layout and paint events run first, so the grab shows the finished window. The
    // picture is saved under the temp directory's md-shots folder for viewing, and nothing
    // compares it.
    QApplication::processEvents();
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/md-shots"));
    window.grab().save(QDir::tempPath() + QStringLiteral("/md-shots/") + name + QStringLiteral(".png"));
  }
  QStringList messages() const {
    // Each recorded message as "caption: text", joined into failure output when a message count
    // differs from what a test expects.
    QStringList texts;
    for (const ScriptedDialogs::Call& call : dialogs.calls()) texts << call.caption + QStringLiteral(": ") + call.text;
    return texts;
  }

  // Members are built in this order and destroyed in reverse, so the scripted dialogs and modal
  // exist before the database and the data module connect, and dm goes before db.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  QList<QUrl> opened;
};

// ---- the window and its actions ---------------------------------------------------------

TEST_F(LookupFormTest, StatusWindowHasThePatternsPartsActionsAndColumns) {
  // One row, so the grid has a current record and the edit panel fields have something to show.
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Folyamatban"));
  ProjektStatuszForm window;
  showActive(window);
  grab(window, QStringLiteral("projekt_statusz"));

  EXPECT_EQ(window.objectName(), QStringLiteral("Projekt_statuszForm"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Projekt státusz"));
  // The window keeps this minimum size, stays above other windows and has no maximize button.
  EXPECT_EQ(window.minimumSize(), QSize(640, 250));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The parts are looked up by object name. The filter panel Panel_Szures is not built in these
  // windows.
  for (const char* name : {"PanelFej", "DBGridMAIN", "DBNavPanel", "ActionToolBar1", "ActionToolBar2", "Panel_Also",
                           "FirstField", "BitBtnPost", "PopupActionBar1"})
    EXPECT_NE(window.findChild<QObject*>(QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("Panel_Szures")), nullptr);

  struct ActionRow {
    QAction* action;
    const char* name;
    const char* caption;
    QList<QKeySequence> keys;  // the designed shortcut first, then the marked letter
    int icon;
  };
  const auto alt = [](Qt::Key letter) { return QKeySequence(Qt::ALT | letter); };
  // Each row pins the object name, the caption without its & marker, the exact shortcut list and
  // the icon index. The eleven toolbar actions expect indexes 0 to 10 in turn, and the two column
  // actions expect -1.
  const QList<ActionRow> actions{
      {window.Ujtetel, "Ujtetel", "Újtétel felvitele", {alt(Qt::Key_J)}, 0},
      {window.Torles, "Torles", "Tétel törlés", {alt(Qt::Key_T)}, 1},
      {window.Nyomtatas, "Nyomtatas", "Nyomtatás", {QKeySequence(Qt::CTRL | Qt::Key_P), alt(Qt::Key_N)}, 2},
      {window.Kivalaszt, "Kivalaszt", "Kiválasztás", {alt(Qt::Key_I)}, 3},
      {window.Kinyit, "Kinyit", "Kinyit", {}, 4},
      {window.Becsuk, "Becsuk", "Becsuk", {}, 5},
      {window.Segitseg, "Segitseg", "Segítség", {QKeySequence(Qt::Key_F1)}, 6},
      {window.Frissit, "Frissit", "Frissit", {QKeySequence(Qt::Key_F12)}, 7},
      {window.Visszavonas, "Visszavonas", "Visszavonás", {alt(Qt::Key_V)}, 8},
      {window.Kilepes, "Kilepes", "Kilépés", {alt(Qt::Key_K)}, 9},
      {window.Rogzites, "Rogzites", "Rögzítés", {}, 10},
      {window.OszlopKarbantartas, "OszlopKarbantartas", "Táblázat oszlopainak karbantartása", {}, -1},
      {window.OszlopMentes, "OszlopMentes", "Táblázat oszlopbeállításainak mentése", {}, -1},
  };
  for (const ActionRow& row : actions) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.action->objectName(), QLatin1String(row.name));
    // Captions are compared with & removed. The marker positions are pinned below for two actions,
    // since the marked letter is the Alt key the window answers.
    EXPECT_EQ(row.action->text().remove(QLatin1Char('&')), QString::fromUtf8(row.caption));
    EXPECT_EQ(row.action->shortcuts(), row.keys);
    EXPECT_EQ(actionIconIndex(row.action), row.icon);
  }
  // Ú&jtétel marks j, matching the Alt+J above, and &Kilépés marks K, matching Alt+K.
  EXPECT_EQ(window.Ujtetel->text(), QStringLiteral("Ú&jtétel felvitele"));
  EXPECT_EQ(window.Kilepes->text(), QStringLiteral("&Kilépés"));

  const auto names = [](const QList<QAction*>& list) {
    QStringList out;
    for (QAction* action : list) out << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return out;
  };
  // Toolbar and pop-up orders are compared by name, with "-" standing for a separator, so a moved
  // or dropped action shows in the failure.
  EXPECT_EQ(names(window.ActionToolBar1->actions()),
            QStringList({"Ujtetel", "Torles", "Nyomtatas", "Visszavonas", "Kivalaszt"}));
  EXPECT_EQ(names(window.ActionToolBar2->actions()),
            QStringList({"Kilepes", "-", "Segitseg", "Frissit", "Becsuk", "Kinyit"}));
  // The second bar is laid out right to left, so its first action, Kilépés, is drawn at the far
  // edge.
  EXPECT_EQ(window.ActionToolBar2->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(names(window.PopupActionBar1->actions()),
            QStringList({"Ujtetel", "Torles", "Nyomtatas", "-", "OszlopKarbantartas", "OszlopMentes", "-", "Kilepes"}));

  // Browsing for maintenance: no choosing, the edit panel open, nothing pending.
  EXPECT_FALSE(window.Kivalaszt->isVisible());
  EXPECT_TRUE(window.Becsuk->isVisible());
  EXPECT_FALSE(window.Kinyit->isVisible());
  EXPECT_GT(window.Panel_Also->height(), 0);
  // Visszavonas is enabled only while a change is pending and Kilepes only while none is. The
  // insert test checks the reverse.
  EXPECT_FALSE(window.Visszavonas->isEnabled());
  EXPECT_TRUE(window.Kilepes->isEnabled());
  EXPECT_TRUE(window.Ujtetel->isEnabled());
  EXPECT_TRUE(window.Torles->isEnabled());

  QStringList titles;
  // Titles are read by visual position, the order the user sees, not by model column.
  for (int position = 0; position < window.DBGridMAIN->columnCount(); ++position)
    titles << window.DBGridMAIN->titleAt(position);
  EXPECT_EQ(titles, QStringList({"Projekt státusz", "Projekt státusz (angolul)", "Projekt státusz (németül)",
                                 "Használat", "Rögzítő", "Rögzítés dátuma", "Rögzítés időpontja", "Utolsó módosító",
                                 "Utolsó módosítás dátuma", "Utolsó módosítás időpontja"}));
  QStringList boxes;
  // The checkboxes are read in the order findChildren returns them from the panel.
  for (const QCheckBox* box : window.Panel_Also->findChildren<QCheckBox*>()) boxes << box->text();
  EXPECT_EQ(boxes,
            QStringList({"Használatban", "Alapertelmezett", "Ezzel a besorolással jelölt projekt lezártnak minősül",
                         "Ezzel a besorolással jelölt projekt átmenetinek minősül, kijelzést igényel!"}));
  EXPECT_EQ(window.Panel_Also->findChild<QLabel*>(QStringLiteral("Label_besorolas"))->text(),
            QStringLiteral("Besorolás:"));
  // FirstField, the name that may not stay empty, is painted with the required-field base colour.
  EXPECT_EQ(window.FirstField->palette().color(QPalette::Base), kRequiredFieldColor);
}

TEST_F(LookupFormTest, TheOtherTwoWindowsDifferInColumnsAndFlags) {
  ProjektBesorolasForm besorolas;
  // Shown without waiting for activation, since only titles, captions and query text are checked
  // here.
  besorolas.show();
  grab(besorolas, QStringLiteral("projekt_besorolas"));
  EXPECT_EQ(besorolas.windowTitle(), QStringLiteral("Projekt besorolás"));
  EXPECT_EQ(besorolas.DBGridMAIN->titleAt(4), QStringLiteral("Automata tervezés"));
  EXPECT_EQ(besorolas.DBCheckBox_automata_tervezes->text(), QStringLiteral("Automata tervezés"));
  // The query is kept as a list of lines. "kod <> 0" keeps the placeholder row out of the list in
  // every window.
  EXPECT_EQ(besorolas.query()->sql(),
            QStringList({"select *", "  from projekt_besorolas", "  where kod <> 0", "  order by lang_0000040e ASC"}));
  besorolas.close();

  ProjektUtemezesForm utemezes;
  utemezes.show();
  grab(utemezes, QStringLiteral("projekt_utemezes"));
  EXPECT_EQ(utemezes.windowTitle(), QStringLiteral("Projekt ütemezés"));
  EXPECT_EQ(utemezes.DBGridMAIN->titleAt(3), QStringLiteral("Használat"));
  EXPECT_EQ(utemezes.DBGridMAIN->titleAt(4), QStringLiteral("Rögzítő"));
  EXPECT_EQ(utemezes.Panel_Also->findChildren<QCheckBox*>().size(), 1);
  // Here four empty lines stand between the where line and the order line, so the order line is at
  // index 7. The sort test reads index 7 of ProjektStatuszForm's query the same way.
  EXPECT_EQ(utemezes.query()->sql(), QStringList({"select *", "  from projekt_utemezes", "  where kod <> 0", "", "", "",
                                                  "", "  order by lang_0000040e ASC"}));
}

// ---- selection ---------------------------------------------------------------------------

class LookupSelection : public LookupFormTest, public ::testing::WithParamInterface<LookupKind> {};

TEST_P(LookupSelection, PicksTheRowStartingOnTheCallersCode) {
  const QString table = QLatin1String(GetParam().table);
  // Three rows, the last not in use. Each window's in-use rule then shows in what the handler
  // lists.
  addRow(table, QStringLiteral("Alfa"));
  const int beta = addRow(table, QStringLiteral("Béta"));
  addRow(table, QStringLiteral("Nyugdíjas"), 0);
  auto window = GetParam().make();
  QStringList listed;
  // The handler runs where select would wait in its modal loop. The window is in choosing mode
  // with Kivalaszt and Kinyit shown and the edit panel collapsed. The cursor starts on the
  // caller's code, and Return in the grid chooses that row and sets the result the handler hands
  // back.
  modal.setHandler([&](QDialog&) {
    EXPECT_TRUE(window->valaszto_mod);
    EXPECT_TRUE(window->Kivalaszt->isVisible());
    EXPECT_EQ(window->Panel_Also->height(), 0);
    EXPECT_TRUE(window->Kinyit->isVisible());
    listed = names(*window);
    EXPECT_EQ(current(*window), QStringLiteral("Béta"));
    QTest::keyClick(window->DBGridMAIN, Qt::Key_Return);
    return int(window->result());
  });
  // The starting code goes first in the argument. The chosen code comes back both in the result
  // and, as text, in the window's valasztott_kod, and choosing mode ends with the window hidden.
  const SelectionResult result = window->select({beta, 0, {}});
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.valasztott_kod, beta);
  EXPECT_EQ(window->valasztott_kod, QString::number(beta));
  EXPECT_FALSE(window->valaszto_mod);
  EXPECT_FALSE(window->isVisible());
  // Rows not in use can be picked only where the table says nothing about picking them.
  if (GetParam().pickOnlyInUse)
    EXPECT_EQ(listed, QStringList({"Alfa", "Béta"}));
  else
    EXPECT_EQ(listed, QStringList({"Alfa", "Béta", "Nyugdíjas"}));
}

TEST_P(LookupSelection, LeavingWithoutChoosingHandsBackNothing) {
  const QString table = QLatin1String(GetParam().table);
  const int alfa = addRow(table, QStringLiteral("Alfa"));
  auto window = GetParam().make();
  for (const bool byAction : {false, true}) {
    modal.setHandler([&](QDialog&) {
      // Both arms of the conditional must have one type, so close's bool result is cast to void.
      // Either way the showing ends Rejected.
      byAction ? window->Kilepes->trigger() : void(window->close());
      EXPECT_FALSE(window->isVisible());
      return int(QDialog::Rejected);
    });
    const SelectionResult result = window->select({alfa, 0, {}});
    // Neither a plain close nor Kilepes fills valasztott_kod, and neither raises a message.
    EXPECT_FALSE(result.chosen) << byAction;
    EXPECT_TRUE(window->valasztott_kod.isEmpty());
  }
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_P(LookupSelection, AStartCodeThatCannotBePickedLeavesTheCursorOnTheFirstRow) {
  const QString table = QLatin1String(GetParam().table);
  addRow(table, QStringLiteral("Alfa"));
  addRow(table, QStringLiteral("Béta"));
  const int retired = addRow(table, QStringLiteral("Zárt"), 0);
  auto window = GetParam().make();
  // Code 0 belongs to the placeholder, which the query leaves out, so the cursor falls back to the
  // first row. The retired row is missing from the lists that offer only rows in use, but
  // ProjektBesorolasForm lists it and starts on it.
  for (const int start : {0, retired}) {
    QString onRow;
    modal.setHandler([&](QDialog&) {
      onRow = current(*window);
      return int(QDialog::Rejected);
    });
    window->select({start, 0, {}});
    if (start == retired && !GetParam().pickOnlyInUse)
      EXPECT_EQ(onRow, QStringLiteral("Zárt"));
    else
      EXPECT_EQ(onRow, QStringLiteral("Alfa")) << start;
  }
}

TEST_P(LookupSelection, DoubleClickChoosesOnlyInSelectionMode) {
  const QString table = QLatin1String(GetParam().table);
  addRow(table, QStringLiteral("Alfa"));
  const int beta = addRow(table, QStringLiteral("Béta"));
  auto window = GetParam().make();
  // A single click first makes the row current, then the double-click goes to the same point in
  // viewport coordinates. Row 1 is Béta, as the rows are sorted by name.
  const auto doubleClickRow = [&](int row) {
    QWidget* cells = window->DBGridMAIN->viewport();
    const QPoint at = window->DBGridMAIN->visualRect(window->DBGridMAIN->model()->index(row, 0)).center();
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
  };
  QSignalSpy doubleClicks(window->DBGridMAIN, &QAbstractItemView::doubleClicked);
  window->show();
  // Outside choosing mode the double-click reaches the grid's signal but chooses nothing and keeps
  // the window open.
  doubleClickRow(1);
  ASSERT_EQ(doubleClicks.size(), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->valasztott_kod.isEmpty());
  window->close();

  modal.setHandler([&](QDialog&) {
    doubleClickRow(1);
    return int(window->result());
  });
  // Start code 0 puts the cursor on the first row, yet the double-click on row 1 picks Béta, so
  // the pick follows the clicked row.
  const SelectionResult result = window->select({0, 0, {}});
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.valasztott_kod, beta);
}

// The name generator labels each instance by kind, so a failure names the window instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Windows, LookupSelection, ::testing::Values(kStatus, kBesorolas, kUtemezes),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- sorting and refreshing ------------------------------------------------------------------

TEST_F(LookupFormTest, TitleClicksSortByTheColumnAndFlipOnTheSecondClick) {
  // The three rows sort differently by lang_0000040e (Alfa, Béta, Gamma) and by lang_00000407
  // ('C', 'A', 'B'), so each order shows in the names.
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Béta"), 1, QStringLiteral("lang_00000407"),
         QStringLiteral("'A'"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Alfa"), 1, QStringLiteral("lang_00000407"),
         QStringLiteral("'C'"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Gamma"), 1, QStringLiteral("lang_00000407"),
         QStringLiteral("'B'"));
  ProjektStatuszForm window;
  showActive(window);
  QHeaderView* titles = window.DBGridMAIN->horizontalHeader();
  const auto clickTitle = [&](const char* field) {
    // positionOf gives the field's visual position. The click goes to its logical section, 5
    // pixels in from the left edge and half the header height down.
    const int logical = titles->logicalIndex(window.DBGridMAIN->positionOf(QLatin1String(field)));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(logical) + 5, titles->height() / 2));
  };
  // The marked column and its direction as the grid's title row draws them: the model's
  // marker and the header's arrow must agree (ascending is drawn "up").
  const auto marker = [&] {
    const DatasetModel* model = window.DBGridMAIN->datasetModel();
    // The header's indicator section is turned back into a visual index, since fieldAt works in
    // visual positions, as positionOf does.
    const QString headerField = window.DBGridMAIN->fieldAt(titles->visualIndex(titles->sortIndicatorSection()));
    EXPECT_EQ(headerField, model->sortField());
    // QHeaderView draws Qt::AscendingOrder as a down arrow, so the header holds the other order.
    EXPECT_NE(titles->sortIndicatorOrder(), model->sortOrder());
    return std::make_pair(model->sortField(), model->sortOrder());
  };

  EXPECT_EQ(window.query()->sql().value(7), QStringLiteral("  order by lang_0000040e ASC"));
  EXPECT_EQ(names(window), QStringList({"Alfa", "Béta", "Gamma"}));
  EXPECT_EQ(marker(), std::make_pair(QStringLiteral("lang_0000040e"), Qt::AscendingOrder));

  clickTitle("lang_0000040e");
  // After the first click rendezo_irany is 1, the value that goes with DESC here. The refresh test
  // finds it still at 2 when a click comes while an edit is pending.
  EXPECT_EQ(window.rendezo_irany, 1);
  EXPECT_EQ(window.query()->sql().value(7), QStringLiteral("  order by lang_0000040e DESC"));
  EXPECT_EQ(names(window), QStringList({"Gamma", "Béta", "Alfa"}));
  EXPECT_EQ(marker(), std::make_pair(QStringLiteral("lang_0000040e"), Qt::DescendingOrder));

  clickTitle("lang_0000040e");
  EXPECT_EQ(names(window), QStringList({"Alfa", "Béta", "Gamma"}));
  EXPECT_EQ(marker(), std::make_pair(QStringLiteral("lang_0000040e"), Qt::AscendingOrder));

  // Another column keeps the direction.
  clickTitle("lang_0000040e");
  // The extra click leaves the list descending, so the new column keeps that direction. C, B and A
  // then list Alfa, Gamma and Béta.
  clickTitle("lang_00000407");
  EXPECT_EQ(window.query()->sql().value(7), QStringLiteral("  order by lang_00000407 DESC"));
  EXPECT_EQ(names(window), QStringList({"Alfa", "Gamma", "Béta"}));

  // A computed column cannot order the list.
  ASSERT_TRUE(dialogs.calls().empty());
  // hasznalatban_str is computed by the program and has no column in the table, so the click is
  // refused with one message. The sort field, the order line and the header marker all stay as
  // before.
  clickTitle("hasznalatban_str");
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, kCaption);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Erre az oszlopra a lista nem rendezhető!"));
  EXPECT_EQ(window.rendezo_mezo, QStringLiteral("lang_00000407"));
  EXPECT_EQ(window.query()->sql().value(7), QStringLiteral("  order by lang_00000407 DESC"));
  EXPECT_EQ(marker(), std::make_pair(QStringLiteral("lang_00000407"), Qt::DescendingOrder));
}

TEST_F(LookupFormTest, RefreshKeepsTheCurrentRowAndNeverDropsAPendingChange) {
  addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Havi"));
  addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Negyedéves"));
  ProjektUtemezesForm window;
  showActive(window);
  // The cursor is placed on Negyedéves first, so the refresh can be seen to keep it.
  ASSERT_TRUE(window.query()->locate(QStringLiteral("lang_0000040e"), QStringLiteral("Negyedéves")));
  addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Egyszeri"));
  // F12 in the grid reloads. The row added behind the window appears, sorted first, and the cursor
  // stays on Negyedéves.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F12);
  EXPECT_EQ(names(window), QStringList({"Egyszeri", "Havi", "Negyedéves"}));
  EXPECT_EQ(current(window), QStringLiteral("Negyedéves"));

  window.FirstField->setFocus();
  window.FirstField->selectAll();
  // Typing into the bound field puts the dataset into Edit, the pending change the reloads below
  // must keep.
  typeText(window.FirstField, QStringLiteral("Negyedévente"));
  ASSERT_EQ(window.query()->state(), Dataset::State::Edit);
  addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Éves"));
  // With the change pending, neither Frissit nor a title click reloads. The state, the typed text
  // and the three-row count (Éves is not fetched) stay, and rendezo_irany keeps its earlier 2.
  window.Frissit->trigger();
  window.titleClick(QStringLiteral("lang_0000040e"));
  EXPECT_EQ(window.query()->state(), Dataset::State::Edit);
  EXPECT_EQ(window.FirstField->text(), QStringLiteral("Negyedévente"));
  EXPECT_EQ(window.query()->recordCount(), 3);
  EXPECT_EQ(window.rendezo_irany, 2);
}

// ---- insert, edit, save ----------------------------------------------------------------------

TEST_F(LookupFormTest, ANewStatusIsSavedWithItsDefaultsStampsAndLogLine) {
  ProjektStatuszForm window;
  showActive(window);
  // Ujtetel starts an insert with hasznalatban 1 and projekt_zarva 0 filled in, alapertelmezett
  // left null and focus on the name field. While the row is pending, undo is on and the exit
  // action off.
  window.Ujtetel->trigger();
  ASSERT_EQ(window.query()->state(), Dataset::State::Insert);
  EXPECT_EQ(QApplication::focusWidget(), window.FirstField);
  EXPECT_EQ(current(window, "hasznalatban"), QStringLiteral("1"));
  EXPECT_EQ(current(window, "projekt_zarva"), QStringLiteral("0"));
  EXPECT_TRUE(window.query()->field(QStringLiteral("alapertelmezett")).isNull());
  EXPECT_TRUE(window.DBCheckBox_hasznalatban->isChecked());
  EXPECT_TRUE(window.Visszavonas->isEnabled());
  EXPECT_FALSE(window.Kilepes->isEnabled());

  // The name holds a quote, a percent sign and an underscore, and the select below matches it
  // literally, so it must be stored as typed.
  typeText(window.FirstField, QStringLiteral("O'Hara 50%_kész"));
  // Clicking BitBtnPost saves: the state goes back to Browse, the two actions swap back and no
  // message appears.
  QTest::mouseClick(window.BitBtnPost, Qt::LeftButton);
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  EXPECT_FALSE(window.Visszavonas->isEnabled());
  EXPECT_TRUE(window.Kilepes->isEnabled());
  EXPECT_TRUE(dialogs.calls().empty()) << messages().join(QLatin1Char('\n')).toStdString();

  // concat_ws folds every check into one text: kod, both flags, the creating user, then t for the
  // date, the time and the empty modifier, so one comparison covers them all.
  const QString stored = db.scalar(QStringLiteral(
      "select concat_ws('/', kod, hasznalatban, projekt_zarva, c_userid, c_date = current_date, "
      "c_time is not null, m_userid is null) from projekt_statusz where lang_0000040e = 'O''Hara 50%_kész'"));
  const QString kod = stored.section(QLatin1Char('/'), 0, 0);
  EXPECT_EQ(stored, kod + QStringLiteral("/1/0/admin/t/t/t"));
  // The dataset's current row carries the code the database gave the new row.
  EXPECT_EQ(current(window, "kod"), kod);
  // The line is written before the row has its code.
  EXPECT_EQ(logLines(QStringLiteral("PROJEKT STÁTUSZ")), QStringList({"Új tétel rögzítve: O'Hara 50%_kész; "}));
}

class LookupRequiredName : public LookupFormTest, public ::testing::WithParamInterface<LookupKind> {};

TEST_P(LookupRequiredName, AnEmptyNameNeverReachesTheDatabase) {
  auto window = GetParam().make();
  showActive(*window);
  window->Ujtetel->trigger();
  window->DBGridMAIN->setFocus();
  // Rogzites with the name empty brings one error. The insert stays pending with focus back on
  // FirstField, and no row or log line is written; the count of 1 is the placeholder row.
  window->Rogzites->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Tétel felviteli hiba"));
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("A besorolás mező nem maradhat üresen!"));
  EXPECT_EQ(window->query()->state(), Dataset::State::Insert);
  EXPECT_EQ(QApplication::focusWidget(), window->FirstField);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(GetParam().table)), QStringLiteral("1"));
  EXPECT_TRUE(logLines(QLatin1String(GetParam().logCategory)).isEmpty());

  // Moving off the row is a save as well, and is refused the same way.
  addRow(QLatin1String(GetParam().table), QStringLiteral("Másik"));
  // Down in the grid tries to leave the insert row, which counts as a save, so the same error
  // comes a second time and the insert stays.
  QTest::keyClick(window->DBGridMAIN, Qt::Key_Down);
  EXPECT_EQ(window->query()->state(), Dataset::State::Insert);
  EXPECT_EQ(dialogs.calls().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Windows, LookupRequiredName, ::testing::Values(kStatus, kBesorolas, kUtemezes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LookupFormTest, TypingIntoARowEditsItAndTheSaveStampsAndLogsTheChange) {
  // automata_tervezes starts at 0, so the checkbox click below turns it to 1.
  const int kod = addRow(QStringLiteral("projekt_besorolas"), QStringLiteral("Ipari"), 1,
                         QStringLiteral("automata_tervezes"), QStringLiteral("0"));
  ProjektBesorolasForm window;
  showActive(window);
  window.FirstField->setFocus();
  window.FirstField->selectAll();
  typeText(window.FirstField, QStringLiteral("Ipari (gépészet)"));
  EXPECT_EQ(window.query()->state(), Dataset::State::Edit);
  EXPECT_TRUE(window.Visszavonas->isEnabled());
  window.DBCheckBox_automata_tervezes->click();
  window.Rogzites->trigger();
  // The save stamps m_userid and m_date, and c_userid stays null, as the row was added by plain
  // SQL. An edit's log line ends with the row's code, unlike an insert's.
  EXPECT_EQ(db.scalar(QStringLiteral("select concat_ws('/', lang_0000040e, automata_tervezes, m_userid, "
                                     "m_date = current_date, c_userid is null) from projekt_besorolas where kod = ") +
                      QString::number(kod)),
            QStringLiteral("Ipari (gépészet)/1/admin/t/t"));
  EXPECT_EQ(logLines(QStringLiteral("PROJEKT BESOROLÁS")),
            QStringList({QStringLiteral("Módosítás rögzítve: Ipari (gépészet); ") + QString::number(kod)}));
  // The computed column follows the saved value at once, showing the word for 1.
  const int column = window.DBGridMAIN->datasetModel()->columnOf(QStringLiteral("automata_tervezes_str"));
  EXPECT_EQ(window.DBGridMAIN->model()->index(0, column).data().toString(), QStringLiteral("Bekapcsolva"));
}

TEST_F(LookupFormTest, EnterMovesOnLikeTabAndEnterInTheGridStartsAnEdit) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  ProjektStatuszForm window;
  showActive(window);
  window.DBGridMAIN->setFocus();
  // Return in the grid starts an edit of the current row and moves focus to the name field. Return
  // there moves on to the next control as Tab would and leaves the window open.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Return);
  EXPECT_EQ(window.query()->state(), Dataset::State::Edit);
  EXPECT_EQ(QApplication::focusWidget(), window.FirstField);
  QTest::keyClick(window.FirstField, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), window.DBCheckBox_hasznalatban);
  EXPECT_TRUE(window.isVisible());
  // Esc while browsing leaves the window as Kilépés does.
  window.Visszavonas->trigger();
  // Visszavonas has already ended the edit, so the window is back to browsing, where Esc closes
  // it.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// ---- cancelling ---------------------------------------------------------------------------------

TEST_F(LookupFormTest, EscDiscardsANewRowWithoutAQuestion) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  ProjektStatuszForm window;
  showActive(window);
  window.Ujtetel->trigger();
  typeText(window.FirstField, QStringLiteral("Félbehagyott"));
  // Esc in the field drops the new row with no question. The field shows the current row's name
  // again, focus goes to the grid and the window stays open. The count of 2 is Aktív plus the
  // placeholder row.
  QTest::keyClick(window.FirstField, Qt::Key_Escape);
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  EXPECT_EQ(names(window), QStringList({"Aktív"}));
  EXPECT_EQ(window.FirstField->text(), QStringLiteral("Aktív"));
  EXPECT_EQ(QApplication::focusWidget(), window.DBGridMAIN);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_statusz")), QStringLiteral("2"));
}

TEST_F(LookupFormTest, AnotherWindowTakingOverCancelsButAMessageBoxDoesNot) {
  ProjektStatuszForm window;
  showActive(window);
  window.Ujtetel->trigger();
  typeText(window.FirstField, QStringLiteral("Várakozó"));

  QMessageBox box(QMessageBox::Warning, QStringLiteral("Üzenet"), QStringLiteral("x"));
  // A message box taking the activation leaves the pending insert in place.
  showActive(box);
  EXPECT_EQ(window.query()->state(), Dataset::State::Insert);
  box.hide();

  showActive(window);
  QDialog picker;
  // Another window becoming active cancels the insert. The list is then empty, since the table
  // holds only the placeholder, which is never listed, and the exit action is on again.
  showActive(picker);
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  EXPECT_EQ(window.query()->recordCount(), 0);
  EXPECT_TRUE(window.Kilepes->isEnabled());
}

struct CloseCase {
  // The answer given to the close question, and whether the window must then be gone.
  MsgButton answer;
  bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << (c.answer == MsgYes ? "Yes" : "No"); }

class CloseConfirmation : public LookupFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseConfirmation, ClosingWithAPendingChangeAsksFirst) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  ProjektStatuszForm window;
  showActive(window);
  window.Ujtetel->trigger();
  typeText(window.FirstField, QStringLiteral("Új"));
  // The exit action is off while a change is pending.
  window.Kilepes->trigger();
  // The disabled exit action does nothing: the window stays and no question is asked.
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(dialogs.calls().empty());

  // The answer is set before close, so the scripted question returns it.
  dialogs.answer(GetParam().answer);
  // Closing with an insert pending asks a Yes/No question whose two sentences are split by a
  // carriage return. Yes closes the window and the query; No keeps the window, the insert and the
  // typed text. Either way nothing is written to the table.
  window.close();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Folyamatban lévő tranzakció"));
  EXPECT_EQ(dialogs.calls()[0].text,
            QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni."
                           "\rJóváhagyja a tranzakció megszakítását?"));
  EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo);
  EXPECT_EQ(window.isVisible(), !GetParam().closes);
  if (GetParam().closes) {
    EXPECT_FALSE(window.query()->isOpen());
  } else {
    EXPECT_EQ(window.query()->state(), Dataset::State::Insert);
    EXPECT_EQ(window.FirstField->text(), QStringLiteral("Új"));
  }
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_statusz")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseConfirmation,
                         ::testing::Values(CloseCase{MsgYes, true}, CloseCase{MsgNo, false}));

// ---- rights ------------------------------------------------------------------------------------------

TEST_F(LookupFormTest, WithoutTheInsertRightTheKeyGetsOneMessageStoredOnceAsALanguageText) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  // The right is taken away before the window is built, so the window starts with it in effect.
  setRight(QStringLiteral("projektstatusz"), 'i', 0);
  ProjektStatuszForm window;
  showActive(window);
  // The disabled action triggers nothing and says nothing. The Insert key in the grid is what
  // brings the message, once per press, and the dataset stays in Browse.
  EXPECT_FALSE(window.Ujtetel->isEnabled());
  window.Ujtetel->trigger();
  EXPECT_TRUE(dialogs.calls().empty());

  window.DBGridMAIN->setFocus();
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Insert);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, kCaption);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Insert);
  EXPECT_EQ(dialogs.calls().size(), 2u);
  // After two refusals the message text is stored exactly once as a lang_text row under form 'All'
  // and object 'Nincsjog!'.
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from lang_text where lang_formname = 'All' and "
                                     "lang_object = 'Nincsjog!' and lang_0000040e = 'Nincs jogosultsága ehhez a "
                                     "művelethez!'")),
            QStringLiteral("1"));
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_statusz")), QStringLiteral("2"));
}

TEST_F(LookupFormTest, WithoutTheEditRightTypingIsRefusedAndTheNameStays) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  setRight(QStringLiteral("projektstatusz"), 'e', 0);
  ProjektStatuszForm window;
  showActive(window);
  window.FirstField->setFocus();
  // A key in the field is refused before the dataset leaves Browse, so the name is unchanged. A
  // checkbox click is refused as well and springs back unchecked, adding a second message.
  QTest::keyClick(window.FirstField, Qt::Key_X);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
  EXPECT_EQ(window.query()->state(), Dataset::State::Browse);
  EXPECT_EQ(window.FirstField->text(), QStringLiteral("Aktív"));
  window.DBCheckBox_projekt_zarva->click();
  EXPECT_FALSE(window.DBCheckBox_projekt_zarva->isChecked());
  EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(LookupFormTest, WithoutTheDeleteRightTheRowStays) {
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Aktív"));
  setRight(QStringLiteral("projektstatusz"), 'd', 0);
  ProjektStatuszForm window;
  showActive(window);
  EXPECT_FALSE(window.Torles->isEnabled());
  window.DBGridMAIN->setFocus();
  // Without the delete right the action is off, and the Delete key in the grid brings the refusal
  // and keeps the row.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_Delete);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
  EXPECT_EQ(names(window), QStringList({"Aktív"}));
}

// ---- deleting --------------------------------------------------------------------------------------

TEST_F(LookupFormTest, DeleteAsksAndLogsNoKeepsTheRow) {
  addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Havi"));
  const int kod = addRow(QStringLiteral("projekt_utemezes"), QStringLiteral("Heti"));
  ProjektUtemezesForm window;
  showActive(window);
  // The cursor moves to Heti by its code, so the question and the delete act on that row.
  window.query()->locate(QStringLiteral("kod"), kod);
  dialogs.answer(MsgNo);
  // No keeps both rows. Yes removes the row from the list and the table and logs its name and
  // code.
  window.Torles->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, kCaption);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Törölhető a kijelölt tétel?"));
  EXPECT_EQ(names(window), QStringList({"Havi", "Heti"}));

  dialogs.answer(MsgYes);
  window.Torles->trigger();
  EXPECT_EQ(names(window), QStringList({"Havi"}));
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_utemezes where kod = ") + QString::number(kod)),
            QStringLiteral("0"));
  EXPECT_EQ(logLines(QStringLiteral("PROJEKT ÜTEMEZÉS")),
            QStringList({QStringLiteral("Törölve: Heti; ") + QString::number(kod)}));
}

TEST_F(LookupFormTest, ADeleteTheDatabaseRefusesSaysWhyAndLeavesTheRow) {
  const int used = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Használt"));
  // A project row that refers to the status makes the database refuse the delete through the
  // projektek_statusz_fkey constraint.
  db.exec(QStringLiteral("insert into projektek (leiras, statusz) values ('Híd', %1)").arg(used));
  ProjektStatuszForm window;
  showActive(window);
  dialogs.answer(MsgYes);
  window.Torles->trigger();
  // Three messages come: the question, the refusal under "Törlés hiba", and one with the
  // database's text naming the constraint. The row stays listed and current.
  ASSERT_EQ(dialogs.calls().size(), 3u) << messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(dialogs.calls()[1].caption, QStringLiteral("Törlés hiba"));
  EXPECT_TRUE(dialogs.calls()[1].text.startsWith(QStringLiteral("A törlés nem lehetséges")));
  EXPECT_TRUE(dialogs.calls()[2].text.contains(QStringLiteral("projektek_statusz_fkey")))
      << dialogs.calls()[2].text.toStdString();
  EXPECT_EQ(names(window), QStringList({"Használt"}));
  EXPECT_EQ(current(window, "kod"), QString::number(used));
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_statusz where kod = ") + QString::number(used)),
            QStringLiteral("1"));
}

TEST_F(LookupFormTest, DeletingFromAnEmptyListAsksAndDoesNothing) {
  ProjektBesorolasForm window;
  showActive(window);
  dialogs.answer(MsgYes);
  // The question is asked even with an empty list. The Yes answer then deletes nothing: only the
  // placeholder row remains and no log line is written.
  window.Torles->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Törölhető a kijelölt tétel?"));
  EXPECT_TRUE(logLines(QStringLiteral("PROJEKT BESOROLÁS")).isEmpty());
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from projekt_besorolas")), QStringLiteral("1"));
}

// ---- the default status ---------------------------------------------------------------------------

TEST_F(LookupFormTest, ASecondDefaultStatusClearsTheFirst) {
  const int first = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Ajánlat"), 1,
                           QStringLiteral("alapertelmezett"), QStringLiteral("1"));
  const int second = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Megrendelt"));
  ProjektStatuszForm window;
  showActive(window);
  window.query()->locate(QStringLiteral("kod"), second);
  // Checking alapertelmezett on the second row and saving clears it on every other row. The
  // expected text lists the placeholder, kod 0, first, as it is ordered by kod.
  window.DBCheckBox_alapertelmezett->click();
  window.Rogzites->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(kod || '=' || alapertelmezett, ',' order by kod) from "
                                     "projekt_statusz")),
            QStringLiteral("0=0,%1=0,%2=1").arg(first).arg(second));
  // After the save the cursor stays on the saved row, and the first row's value in the dataset
  // also reads 0.
  EXPECT_EQ(current(window, "kod"), QString::number(second));
  ASSERT_TRUE(window.query()->locate(QStringLiteral("kod"), first));
  EXPECT_EQ(current(window, "alapertelmezett"), QStringLiteral("0"));
}

// Saving a status as default and clearing the others are one change: when the clearing
// fails, no status changes, the log tells of nothing, and the user's change stays pending.
TEST_F(LookupFormTest, ADefaultStatusWhoseClearingFailsChangesNothing) {
  const int first = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Ajánlat"), 1,
                           QStringLiteral("alapertelmezett"), QStringLiteral("1"));
  const int second = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Megrendelt"));
  // The trigger refuses any update that takes alapertelmezett from 1 to 0, so clearing the first
  // row fails while setting the second alone would not.
  db.exec(
      QStringLiteral("CREATE FUNCTION zarolt_alapertelmezett() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "  IF OLD.alapertelmezett = 1 AND NEW.alapertelmezett = 0 THEN "
                     "    RAISE EXCEPTION 'az alapértelmezett státusz zárolva'; END IF; RETURN NEW; END $$;"
                     "CREATE TRIGGER zarolt BEFORE UPDATE ON projekt_statusz FOR EACH ROW "
                     "  EXECUTE FUNCTION zarolt_alapertelmezett();"));
  const auto defaults = [&] {
    return db.scalar(
        QStringLiteral("select string_agg(kod || '=' || alapertelmezett, ',' order by kod) from "
                       "projekt_statusz"));
  };
  ProjektStatuszForm window;
  showActive(window);
  window.query()->locate(QStringLiteral("kod"), second);
  window.DBCheckBox_alapertelmezett->click();
  window.Rogzites->trigger();
  // One message with the database's text. Neither row changes, since the setting and the clearing
  // are one change, no log line is written, and the edit stays pending with the value 1.
  ASSERT_EQ(dialogs.calls().size(), 1u) << messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("zárolva"))) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(defaults(), QStringLiteral("0=0,%1=1,%2=0").arg(first).arg(second));
  EXPECT_TRUE(logLines(QStringLiteral("PROJEKT STÁTUSZ")).isEmpty());
  EXPECT_EQ(window.query()->state(), Dataset::State::Edit);
  EXPECT_EQ(current(window, "alapertelmezett"), QStringLiteral("1"));

  // With the trigger dropped, one more Rogzites saves the same pending edit and writes one log
  // line.
  db.exec(QStringLiteral("DROP TRIGGER zarolt ON projekt_statusz"));
  window.Rogzites->trigger();
  EXPECT_EQ(defaults(), QStringLiteral("0=0,%1=0,%2=1").arg(first).arg(second));
  EXPECT_EQ(logLines(QStringLiteral("PROJEKT STÁTUSZ")),
            QStringList({QStringLiteral("Módosítás rögzítve: Megrendelt; ") + QString::number(second)}));
}

// Deleting the default and handing the flag to the smallest code are one change too.
TEST_F(LookupFormTest, ADeletedDefaultWhoseSuccessorCannotTakeOverStays) {
  // Dropping the constraint lets the placeholder row kod 0 be deleted, so Megrendelt would be the
  // smallest code left after Ajánlat.
  db.exec(
      QStringLiteral("alter table projektek drop constraint projektek_statusz_fkey; "
                     "delete from projekt_statusz where kod = 0"));
  const int first = addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Ajánlat"), 1,
                           QStringLiteral("alapertelmezett"), QStringLiteral("1"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Megrendelt"));
  // This trigger refuses every update, so handing the flag to the next row fails after the delete.
  // Both are one change, so Ajánlat stays with its flag, the list keeps both rows and nothing is
  // logged.
  db.exec(
      QStringLiteral("CREATE FUNCTION nincs_uj_alapertelmezett() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "  RAISE EXCEPTION 'új alapértelmezett nem adható'; END $$;"
                     "CREATE TRIGGER nincs_uj BEFORE UPDATE ON projekt_statusz FOR EACH ROW "
                     "  EXECUTE FUNCTION nincs_uj_alapertelmezett();"));
  ProjektStatuszForm window;
  showActive(window);
  window.query()->locate(QStringLiteral("kod"), first);
  dialogs.answer(MsgYes);
  window.Torles->trigger();
  EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("nem adható")))
      << messages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(lang_0000040e || '=' || alapertelmezett, ',' order by kod) "
                                     "from projekt_statusz")),
            QStringLiteral("Ajánlat=1,Megrendelt=0"));
  EXPECT_EQ(names(window), QStringList({"Ajánlat", "Megrendelt"}));
  EXPECT_TRUE(logLines(QStringLiteral("PROJEKT STÁTUSZ")).isEmpty());
}

struct DefaultAfterDeleteCase {
  // keepPlaceholder false drops the constraint and removes kod 0 first. expected lists, in kod
  // order, the names of the rows flagged default afterwards.
  const char* label;
  bool deleteTheDefault;
  bool keepPlaceholder;
  const char* expected;  // the defaults afterwards, by name ("" for the placeholder row)
};

void PrintTo(const DefaultAfterDeleteCase& c, std::ostream* os) { *os << c.label; }

class DefaultAfterDelete : public LookupFormTest, public ::testing::WithParamInterface<DefaultAfterDeleteCase> {};

TEST_P(DefaultAfterDelete, TheSmallestCodeTakesOverOnlyWhenNoDefaultIsLeft) {
  if (!GetParam().keepPlaceholder)
    db.exec(
        QStringLiteral("alter table projektek drop constraint projektek_statusz_fkey; "
                       "delete from projekt_statusz where kod = 0"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Ajánlat"), 1, QStringLiteral("alapertelmezett"),
         QStringLiteral("1"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Megrendelt"));
  addRow(QStringLiteral("projekt_statusz"), QStringLiteral("Teljesítve"));
  ProjektStatuszForm window;
  showActive(window);
  // Deleting Ajánlat leaves no default, so the smallest code takes the flag: the placeholder,
  // whose name shows as empty text, or Megrendelt when the placeholder is gone. Deleting
  // Teljesítve leaves Ajánlat flagged.
  window.query()->locate(QStringLiteral("lang_0000040e"),
                         GetParam().deleteTheDefault ? QStringLiteral("Ajánlat") : QStringLiteral("Teljesítve"));
  dialogs.answer(MsgYes);
  window.Torles->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(lang_0000040e, ',' order by kod) from projekt_statusz where "
                                     "alapertelmezett = 1")),
            QString::fromUtf8(GetParam().expected));
  // Two of the three added rows remain listed, since the placeholder is never listed.
  EXPECT_EQ(window.query()->recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DefaultAfterDelete,
    ::testing::Values(DefaultAfterDeleteCase{"default_gone_placeholder_takes_it", true, true, ""},
                      DefaultAfterDeleteCase{"default_gone_smallest_code_takes_it", true, false, "Megrendelt"},
                      DefaultAfterDeleteCase{"other_row_gone_flags_unchanged", false, true, "Ajánlat"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- computed columns, panel, help ---------------------------------------------------------------

TEST_F(LookupFormTest, ComputedColumnsShowWordsForOneAndZeroOnly) {
  addRow(QStringLiteral("projekt_besorolas"), QStringLiteral("A bekapcsolt"), 1, QStringLiteral("automata_tervezes"),
         QStringLiteral("1"));
  addRow(QStringLiteral("projekt_besorolas"), QStringLiteral("B kikapcsolt"), 0, QStringLiteral("automata_tervezes"),
         QStringLiteral("0"));
  // The third row holds 7 and 3, values other than 1 and 0, so both computed columns show empty
  // text for it, as inUseText and switchText do.
  addRow(QStringLiteral("projekt_besorolas"), QStringLiteral("C furcsa"), 7, QStringLiteral("automata_tervezes"),
         QStringLiteral("3"));
  ProjektBesorolasForm window;
  window.show();
  const DatasetModel* model = window.DBGridMAIN->datasetModel();
  // Reads one computed column cell by cell in model row order, which is name order here.
  const auto column = [&](const char* field) {
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
      cells << model->index(row, model->columnOf(QLatin1String(field))).data().toString();
    return cells;
  };
  EXPECT_EQ(column("hasznalatban_str"), QStringList({"Használatban", "Nem használt", ""}));
  EXPECT_EQ(column("automata_tervezes_str"), QStringList({"Bekapcsolva", "Kikapcsolva", ""}));
}

TEST_F(LookupFormTest, TheEditPanelCollapsesAndOpensWhenItsFirstFieldIsEntered) {
  ProjektUtemezesForm window;
  showActive(window);
  const int designed = window.Panel_Also->height();
  ASSERT_GT(designed, 0);
  // Becsuk collapses the panel to height 0 and swaps which of Becsuk and Kinyit is shown. Focusing
  // FirstField brings back the height measured at showing.
  window.Becsuk->trigger();
  EXPECT_EQ(window.Panel_Also->height(), 0);
  EXPECT_FALSE(window.Becsuk->isVisible());
  EXPECT_TRUE(window.Kinyit->isVisible());
  window.FirstField->setFocus();
  EXPECT_EQ(window.Panel_Also->height(), designed);
  EXPECT_TRUE(window.Becsuk->isVisible());
  EXPECT_FALSE(window.Kinyit->isVisible());
}

TEST_F(LookupFormTest, HelpOpensTheFixedPageOfTheLookups) {
  ProjektStatuszForm window;
  showActive(window);
  // F1 in the grid goes through Segitseg to the replaced opener, so exactly one address lands in
  // opened, built with the fixed page number the rules test also uses.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("http://www.korvanet.hu/online_help/dx2007/?page_id=9999999"));
}

// ---- printing ------------------------------------------------------------------------------

class LookupPrint : public LookupFormTest, public ::testing::WithParamInterface<LookupKind> {};

// Nyomtatas hands the window's own list to the print control panel under the window's
// report number, with the filter line emptied; the preview shows every row of the table in
// the three languages with its in-use text.
TEST_P(LookupPrint, TheListGoesToThePanelAndPrintsEveryRow) {
  const QString table = QLatin1String(GetParam().table);
  addRow(table, QStringLiteral("Alfa"));
  addRow(table, QStringLiteral("Béta"));
  addRow(table, QStringLiteral("Nyugdíjas"), 0);
  // Each name plus " DE" goes into lang_00000407, so the third language column has text the
  // preview must show.
  db.exec(QStringLiteral("update %1 set lang_00000407 = lang_0000040e || ' DE'").arg(table));
  // Report settings are reset first, so the panel starts from reset settings whatever ran before.
  ResetReportSettings();
  auto window = GetParam().make();
  showActive(*window);
  ASSERT_TRUE(window->Nyomtatas->isEnabled());
  ASSERT_NE(window->listReport(), nullptr);
  // An old filter text is put on the list report beforehand, so the test can see the print empty
  // it before the panel appears.
  window->listReport()->QRLabel_szuro->caption = QStringLiteral("Szűrő:régi");

  const QString caption = window->windowTitle();
  // Each table has its own report number, and the name stored for that number must match the
  // window's list report.
  const int number = QString::fromLatin1(GetParam().table) == QStringLiteral("projekt_statusz")    ? 43
                     : QString::fromLatin1(GetParam().table) == QStringLiteral("projekt_utemezes") ? 44
                                                                                                   : 45;
  Report_Init_Form* panel = nullptr;
  QStringList columns;
  QString filterLine = QStringLiteral("<not shown>");
  // The handler keeps the panel, the filter caption as it stands when the panel appears and the
  // offered columns, then runs Elonezet so the preview handler collects one document.
  // processEvents first lets the panel finish filling its list.
  modal.setHandler([&](QDialog& dialog) {
    panel = qobject_cast<Report_Init_Form*>(&dialog);
    if (!panel) return int(QDialog::Rejected);
    QApplication::processEvents();
    filterLine = window->listReport()->QRLabel_szuro->caption;
    for (int row = 0; row < panel->CheckListBox_Fields->count(); ++row)
      columns << panel->CheckListBox_Fields->item(row)->text();
    panel->Elonezet->trigger();
    return int(QDialog::Accepted);
  });
  std::vector<report::Document> previews;
  // The preview handler is set only around the key press and emptied after, so documents from
  // other tests never land in this vector.
  report::setPreviewHandler([&](const report::Document& document, QWidget*) { previews.push_back(document); });
  // Ctrl+P in the grid reaches Nyomtatas, which hands the list to the panel through the scripted
  // modal.
  QTest::keyClick(window->DBGridMAIN, Qt::Key_P, Qt::ControlModifier);
  report::setPreviewHandler({});

  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ReportNumber, number);
  EXPECT_EQ(ReportName(number), window->listReport()->report().name);
  // The panel's report works on the window's own dataset object, so the printed rows follow the
  // window's query.
  EXPECT_EQ(panel->Handled_Report->dataset, window->query());
  EXPECT_EQ(filterLine, QString());
  // The panel offers the three language columns, titled from the window caption, and the in-use
  // text.
  EXPECT_EQ(columns, QStringList({caption, caption + QStringLiteral(" (angolul)"),
                                  caption + QStringLiteral(" (németül)"), QStringLiteral("Használatban")}));
  ASSERT_EQ(previews.size(), 1u);
  const QString text = test::pdfTextOf(previews.front(), QLatin1String(GetParam().label));
  for (const QString& expected :
       {caption, QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
        caption + QStringLiteral(" (angolul)"), caption + QStringLiteral(" (németül)"), QStringLiteral("Alfa EN"),
        QStringLiteral("Béta DE"), QStringLiteral("Nyugdíjas"), QStringLiteral("Nem használt"), QStringLiteral("Lap:")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  // One line per row: the three rows and no placeholder row.
  EXPECT_EQ(text.count(QStringLiteral("Használatban")), 1 + 2) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("szűrő")));
}

INSTANTIATE_TEST_SUITE_P(Windows, LookupPrint, ::testing::Values(kStatus, kBesorolas, kUtemezes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
