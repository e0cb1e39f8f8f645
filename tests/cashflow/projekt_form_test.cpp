/*
 * Tests the project sheet ProjektForm against a real test database. It covers the pure rules of
 * the projekt namespace, then the sheet on the rows of loadSheetFixture, then the road from the
 * main window's calendar through the sheet and back. ProjektFormTest fixes the clock and user,
 * connects dm, loads the rows and registers the form. Each test opens a project with open(),
 * drives the sheet with keys, clicks and actions, and reads back both widgets and stored rows
 * through sql(). ScriptedDialogs records every message shown, and most tests end by checking that
 * none was.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/app_ui_hooks.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/selection.h"
#include "app/window_registry.h"
#include "cashflow/figure_panels.h"
#include "cashflow/menu_form.h"
#include "cashflow/projekt_form.h"
#include "cashflow/projekt_queries.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "tests/cashflow/calendar_fixture.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// These are the kod values loadSheetFixture inserts; changing one there means changing it here as
// well.
constexpr int kAlfa = 101;
constexpr int kBeta = 102;
constexpr int kKezi = 201;        // planned by hand, partner Alfa
constexpr int kFordított = 202;   // reverse-charged, partner Béta
constexpr int kAutomata = 203;    // planned from its documents
constexpr int kNincsIlyen = 299;  // no such project

// Three projects and project 201's documents, each chosen to show one rule:
//  301 a delivery note of 10 pieces, 4 invoiced: 6 pieces at 1 000 (cost 600)
//  302 an invoice of 1 000 EUR (390 000 HUF gross), 500 EUR paid by Alfa, 100 by Béta
//  303/304 a cancelled invoice and the one cancelling it
//  305 an invoice without payments
//  306 a usage note of 2 pieces, none invoiced
//  307 a delivery note invoiced in full
//  401 a supplier invoice paid in two parts, 402 an unpaid one
void loadSheetFixture(TestDatabase& db) {
  // All rows go in through one multi-statement exec with fixed keys. Invoice 302 is 1 000 EUR at
  // 390 000 HUF gross, so one EUR counts as 390 HUF. Project 201's tipus 1 items are 100 000 and
  // -40 000, and its tipus 4 and 5 rows are 7 700.5 and -5 000. Project 203 and project 0 each
  // have one planned item of their own, and 303 and 304 point at each other through the two
  // sztorno columns.
  db.exec(QStringLiteral(
      "INSERT INTO partner (kod, nev) VALUES (101, 'Alfa Kft.'), (102, 'Béta Bt.'), (103, 'Gamma Zrt.');"
      "INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES (1, 'Kivitelezés', 0),"
      "  (2, 'Karbantartás', 1);"
      "INSERT INTO projekt_utemezes (kod, lang_0000040e) VALUES (1, 'Egyszeri');"
      "INSERT INTO projekt_statusz (kod, lang_0000040e) VALUES (1, 'Folyamatban');"
      "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, besorolas, statusz, utemezes, forditott_adozas)"
      "  VALUES (201, 101, 'Debrecen, Piac utca 45.', 'Irodaház felújítás', 1, 1, 1, 0),"
      "         (202, 102, 'Sopron, Ipar körút 2.', 'Csarnokbővítés', 1, 1, 1, 1),"
      "         (203, 103, 'Győr, Kandó utca 10.', 'Karbantartás', 2, 1, 1, 0);"
      "INSERT INTO afa_kulcs (kod, afakulcs) VALUES (1, 27);"
      "INSERT INTO tetel (kod, afa_kulcs) VALUES (1, 1);"
      "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, projekt, partner_kod, bizonylatszam, kelte, datum,"
      "    brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, netto_arbevetel_vegosszeg_huf,"
      "    sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES"
      "  (301, 4, 201, 101, 'SZL-1', '2025-03-01', '2025-03-01', 0, 0, 0, 0, 0),"
      "  (302, 5, 201, 101, 'SZLA-2', '2025-03-05', '2025-03-05', 1000, 390000, 307087, 0, 0),"
      "  (303, 5, 201, 101, 'SZLA-3', '2025-03-06', '2025-03-06', 50000, 50000, 39370, 304, 0),"
      "  (304, 5, 201, 101, 'SZLA-4', '2025-03-07', '2025-03-07', -50000, -50000, -39370, 0, 303),"
      "  (305, 5, 201, 101, 'SZLA-5', '2025-03-08', '2025-03-08', 127000, 127000, 100000, 0, 0),"
      "  (306, 13, 201, 101, 'PF-6', '2025-03-09', '2025-03-09', 0, 0, 0, 0, 0),"
      "  (307, 4, 201, 101, 'SZL-7', '2025-03-02', '2025-03-02', 0, 0, 0, 0, 0);"
      "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, netto_egysegar_huf,"
      "    brutto_egysegar_huf, forras_raktar_atlagar) VALUES"
      "  (301, 1, 10, 4, 1000, 1270, 600), (302, 1, 1, 0, 307087, 390000, 400000),"
      "  (303, 1, 1, 0, 39370, 50000, 100), (304, 1, -1, 0, 39370, 50000, 100),"
      "  (305, 1, 1, 0, 100000, 127000, 50000), (306, 1, 2, 0, 500, 635, 300), (307, 1, 5, 5, 100, 127, 50);"
      "INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev)"
      "  SELECT kod, 'Alfa Kft.' FROM raktar_mozgas_fej WHERE kod BETWEEN 301 AND 307;"
      "INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, bizonylatszam, kelte, brutto_vegosszeg,"
      "    brutto_vegosszeg_huf, netto_vegosszeg_huf, partner_nev) VALUES"
      "  (401, 201, 103, 'GZ-401', '2025-03-10', 100000, 100000, 78740, 'Gamma Zrt.'),"
      "  (402, 201, 103, 'GZ-402', '2025-02-10', 20000, 20000, 15748, 'Gamma Zrt.');"
      "INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, szallitoi_szamlak_kod, partner_kod, datum, osszeg)"
      "  VALUES (302, 0, 101, '2025-03-20', 500), (302, 0, 102, '2025-03-21', 100),"
      "         (0, 401, 103, '2025-03-22', 30000), (0, 401, 103, '2025-03-25', 20000);"
      "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, datum_pugyi, novekedes, afa, leiras)"
      "  VALUES (201, 101, 1, '2025-04-01', '2025-04-11', 100000, 27000, 'Első ütem'),"
      "         (201, 103, 1, '2025-02-01', '2025-02-11', -40000, -10800, 'Anyag'),"
      "         (203, 103, 1, '2025-04-01', '2025-04-11', 5000, 1350, 'kézi tétel'),"
      "         (0, 0, 1, '2025-04-15', '2025-04-25', 20000, 5400, 'Projekten kívül');"
      "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, leiras)"
      "  VALUES (201, 101, 4, '2025-03-30', 7700.5, 'Tartozás'), (201, 101, 5, '2025-03-31', -5000, 'Követelés');"));
}

// Stands in for the partner master: answers a pick and remembers how it was asked.
class PartnerPicker : public QDialog, public SelectionWindow {
 public:
  // Registered under the object name PartnerForm, which is how the sheet reaches it. The
  // destructor removes it again, so no later test finds a dead window.
  PartnerPicker() {
    setObjectName(QStringLiteral("PartnerForm"));
    WindowRegistry::instance().add(this);
  }
  ~PartnerPicker() override { WindowRegistry::instance().remove(this); }
  // The request is recorded before the answer goes back, so a test can check both what was asked
  // and how often. Every call gets the same answer until the test changes it.
  SelectionResult select(const SelectionRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  SelectionResult answer;
  std::vector<SelectionRequest> requests;
};

// A window of another folder, shown modally with the values it was given.
class LaterWindow : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int kod MEMBER kod)
  Q_PROPERTY(int partner_kod MEMBER partner_kod)
  Q_PROPERTY(int projekt_kod MEMBER projekt_kod)

 public:
  // The object name is the one the sheet looks for; registering the window is what gives the
  // sheet's action something to open.
  explicit LaterWindow(const QString& name) {
    setObjectName(name);
    WindowRegistry::instance().add(this);
  }
  ~LaterWindow() override { WindowRegistry::instance().remove(this); }
  // The -1 start keeps a value the sheet never set apart from any key. The Q_PROPERTY declarations
  // give each member a property of the same name, so it can be set by name.
  int kod = -1;
  int partner_kod = -1;
  int projekt_kod = -1;
};

// Types over an edit's text as a user does (select all, delete, then key by key,
// accented letters too) and leaves it with Enter.
void typeInto(QLineEdit* edit, const QString& text) {
  // With everything selected, the single Backspace clears the whole text; on an empty edit it is
  // skipped. An empty text therefore just clears the edit and presses Enter.
  edit->selectAll();
  if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
  for (const QChar c : text) {
    // Each character is sent as a press and a release carrying the character as event text with
    // Key_unknown, so the edit inserts exactly that text. sendEvent delivers both synchronously.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
  // Enter ends the entry; after it returns, the tests find the typed value already in the dataset
  // field.
  QTest::keyClick(edit, Qt::Key_Return);
}

struct ProjektFormTest : ::testing::Test {
  // The clock is fixed at 10 May 2025, 9:00, so a new item is dated 2025-05-10 and settles on
  // 2025-05-20. admin2 is the user the stored c_userid and m_userid are checked against. The form
  // is registered so lookups by name, such as showRecord's, find it.
  ProjektFormTest() {
    Clock::setFixed(QDateTime(QDate(2025, 5, 10), QTime(9, 0)));
    CurrentUser().UserId = QStringLiteral("admin2");
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    loadSheetFixture(db);
    WindowRegistry::instance().add(&form);
  }
  // The form is hidden before it leaves the registry, and the clock is released so later tests
  // read real time again.
  ~ProjektFormTest() override {
    form.hide();
    WindowRegistry::instance().remove(&form);
    Clock::setFixed({});
  }

  // setKod comes before show. Each open starts afresh: the sort order, the enabled state and the
  // change marker all reset, as the tests that reopen show. The ASSERT ends only this helper, not
  // the calling test.
  void open(int kod) {
    form.setKod(kod);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  Dataset& terv() { return *form.TervezesZQuery; }
  // edits maps a field name to its line edit in the tab's edit panel; an unknown name gives
  // nullptr.
  QLineEdit* edit(const EditTab& tab, const QString& field) { return tab.edits.value(field); }
  // Focus goes to the edit first, as a user's click would put it, so the keys and the closing
  // Enter reach this edit and no other widget.
  void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    typeInto(edit, text);
  }
  // trigger() runs the action's handler synchronously, as a menu or toolbar press would.
  void click(QAction* action) { action->trigger(); }
  // The loop walks up from the grid to the page PageControl1 holds and makes it current, so the
  // header is shown and can take the click. The click lands mid-section: a section at 200 px that
  // is 80 px wide is clicked at x = 240, and y is half the header's height.
  void clickTitle(DBGrid* grid, const QString& field) {
    for (QWidget* page = grid; page; page = page->parentWidget())
      if (form.PageControl1->indexOf(page) >= 0) form.PageControl1->setCurrentWidget(page);
    QHeaderView* header = grid->horizontalHeader();
    const int logical = grid->datasetModel()->columnOf(field);
    const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  // Reads the model's display text, so values come formatted as the grid shows them, e.g. 6 000,00
  // with grouped thousands and a decimal comma.
  QString cell(DBGrid* grid, int row, const QString& field) {
    const auto* model = grid->datasetModel();
    return model->data(model->index(row, model->columnOf(field))).toString();
  }
  // Column titles in position order, from 0 to columnCount - 1.
  QStringList titles(DBGrid* grid) {
    QStringList texts;
    for (int p = 0; p < grid->columnCount(); ++p) texts << grid->titleAt(p);
    return texts;
  }
  QStringList column(DBGrid* grid, const QString& field) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << cell(grid, r, field);
    return texts;
  }
  // Returns the first value as text; a query that finds no row gives an empty string, which the
  // tests read as nothing stored.
  QString sql(const QString& text) { return db.scalar(text); }
  // Ends the main session's backend behind its back; the next open re-establishes it.
  void loseTheServer() {
    // Ending the backend alone shows nothing on the client side. The probe is the first query
    // afterwards, so the loss and all handling of it, including any question to the user, happen
    // inside this call.
    db.terminateBackend(dm.ZConnection().backendPid());
    Dataset probe(nullptr, &dm.ZConnection(), QStringLiteral("ProbeZQuery"));
    probe.setSql({"select 1"});
    probe.open();
  }

  // dialogs and modal are declared first, so they are built before and destroyed after the form
  // and the connection. form is declared last, so it goes before dm and db.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  ProjektForm form;
};

// ---- rules without a server --------------------------------------------------------

TEST(ProjektRules, SettlementDateIsTenDaysLater) {
  // Ten days on, across a year end too: 28 December 2025 + 10 days = 7 January 2026. An invalid
  // date gives an invalid one.
  EXPECT_EQ(projekt::settlementDate(QDate(2025, 5, 10)), QDate(2025, 5, 20));
  EXPECT_EQ(projekt::settlementDate(QDate(2025, 12, 28)), QDate(2026, 1, 7));
  EXPECT_FALSE(projekt::settlementDate(QDate()).isValid());
}

// One call of plannedVat: the net, the VAT field as it stands, the VAT computed last, the
// reverse-charge flag and the project key. expected is std::nullopt where plannedVat gives no
// value.
struct VatCase {
  Decimal novekedes;
  QVariant afa;
  std::optional<Decimal> computed;  // the VAT the program put there last
  int forditott;
  int projekt;
  std::optional<Decimal> expected;
};

TEST(ProjektRules, PlannedVatOnlyOverAnEmptyZeroOrComputedVatOfANormalProject) {
  const std::optional<Decimal> none;
  // At 27 %, a VAT is given when the field is empty, a double 0, an empty Decimal, or equal in
  // value to the one computed last. For example, 270 000 as a double matches 270 000.00 as a
  // two-place Decimal. Reverse-charged project 202 and project 0 get none.
  const std::vector<VatCase> cases{
      {Decimal(100000), QVariant(), none, 0, 201, Decimal(27000)},
      {Decimal(100000), QVariant(0.0), none, 0, 201, Decimal(27000)},
      {Decimal(-50000), QVariant(0.0), none, 0, 201, Decimal(-13500)},
      {Decimal(200000), QVariant(27000.0), none, 0, 201, std::nullopt},
      {Decimal(200000), QVariant::fromValue(Decimal(27000)), none, 0, 201, std::nullopt},
      {Decimal(100000), QVariant::fromValue(Decimal()), none, 0, 201, Decimal(27000)},
      {Decimal(100000), QVariant(0.0), none, 1, 202, std::nullopt},
      {Decimal(100000), QVariant(0.0), none, 0, 0, std::nullopt},
      // Exact, not the nearest double: 333.33 × 0.27 = 89.9991.
      {Decimal::fromUnits(33333, 2), QVariant(0.0), none, 0, 201, Decimal::fromUnits(899991, 4)},
      // A corrected net amount takes the VAT computed from the first one along...
      {Decimal(100000), QVariant::fromValue(Decimal(270000)), Decimal(270000), 0, 201, Decimal(27000)},
      {Decimal(100000), QVariant(270000.0), Decimal::fromUnits(27000000, 2), 0, 201, Decimal(27000)},
      // ...but never one the user typed over it, nor one in a reverse-charged project.
      {Decimal(100000), QVariant::fromValue(Decimal(30000)), Decimal(270000), 0, 201, std::nullopt},
      {Decimal(100000), QVariant::fromValue(Decimal(270000)), Decimal(270000), 1, 202, std::nullopt}};
  // Each failure names its case by net, VAT text and project, since all cases share one test.
  for (const VatCase& c : cases)
    EXPECT_EQ(projekt::plannedVat(c.novekedes, c.afa, c.computed, c.forditott, c.projekt), c.expected)
        << c.novekedes << " over " << c.afa.toString().toStdString() << " in " << c.projekt;
}

// In each list the sort clause is the last line, at index 30, 100 and 20, with empty lines padding
// the two longer lists up to it. Later tests read it back at kTervezesSortLine, kSzallitoiSortLine
// and index 100 of the dumped query. Kind 16 has no text and gives an empty string.
TEST(ProjektRules, SortClausesStandAtTheirLinesAndDocumentKindsHaveTheirTexts) {
  const QStringList terv = projekt::tervezesQueryLines();
  ASSERT_EQ(terv.size(), 31);
  EXPECT_EQ(terv[30], QStringLiteral("    order by datum"));
  const QStringList vevo = projekt::arbevetelQueryLines();
  ASSERT_EQ(vevo.size(), 101);
  EXPECT_EQ(vevo[100], QStringLiteral("  order by 5"));
  for (int line = 75; line < 100; ++line) EXPECT_TRUE(vevo[line].isEmpty()) << line;
  const QStringList szall = projekt::szallitoiQueryLines();
  ASSERT_EQ(szall.size(), 21);
  EXPECT_EQ(szall[20], QStringLiteral("  order by 12"));
  for (int line = 11; line < 20; ++line) EXPECT_TRUE(szall[line].isEmpty()) << line;
  EXPECT_EQ(projekt::sortClause(QStringLiteral("kelte"), true), QStringLiteral("  order by kelte DESC"));
  EXPECT_EQ(projekt::sortClause(QStringLiteral("datum"), false), QStringLiteral("  order by datum ASC"));
  EXPECT_EQ(projekt::bizonylatText(4), QStringLiteral("szállító"));
  EXPECT_EQ(projekt::bizonylatText(5), QStringLiteral("számla"));
  EXPECT_EQ(projekt::bizonylatText(13), QStringLiteral("projekt felhasználás"));
  EXPECT_EQ(projekt::bizonylatText(16), QString());
}

// ---- the sheet -----------------------------------------------------------------------

TEST_F(ProjektFormTest, HeaderFiguresTabsAndToolBarsOfAProjectPlannedByHand) {
  // The key shows padded to eight digits, 201 as 00000201, and a class with automata_tervezes 0
  // reads Manuális.
  open(kKezi);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Projekt"));
  EXPECT_EQ(form.DBEdit_partner_str->text(), QStringLiteral("Alfa Kft."));
  EXPECT_EQ(form.DBEdit_helyszin->text(), QStringLiteral("Debrecen, Piac utca 45."));
  EXPECT_EQ(form.DBEdit_leiras->text(), QStringLiteral("Irodaház felújítás"));
  EXPECT_EQ(form.DBEdit_kod->text(), QStringLiteral("00000201"));
  EXPECT_EQ(form.DBEdit_automata_tervezes_str->text(), QStringLiteral("Manuális"));
  for (QLineEdit* header : {form.DBEdit_partner_str, form.DBEdit_kod}) EXPECT_TRUE(header->isReadOnly());

  const FigurePanels& f = *form.Figures;
  // Only project 201's tipus 1 items count: income 100 000, expense 40 000 from the -40 000 item,
  // balance 100 000 - 40 000 = 60 000. The items of 203 and project 0 are left out.
  EXPECT_EQ(f.Label_terv_bevetel->text(), QStringLiteral("100 000"));
  EXPECT_EQ(f.Label_terv_kiadas->text(), QStringLiteral("40 000"));
  EXPECT_EQ(f.Label_terv_egyenleg->text(), QStringLiteral("60 000"));
  // Invoices 302 and 305; in parentheses the open note (6 000) and the usage note (1 000).
  EXPECT_EQ(f.Label_teny_bevetel->text(), QStringLiteral("407 087 (7 000)"));
  // 517 000 = invoice 302's 390 000 HUF gross + invoice 305's 127 000, and the cancelled pair
  // would add 50 000 - 50 000 = 0 either way. kov_korrekcio is the tipus 5 row, kot_korrekcio the
  // tipus 4 row, and kot_kiegyenlites the supplier payments 30 000 + 20 000.
  EXPECT_EQ(f.Label_kov_bizonylatolt->text(), QStringLiteral("517 000"));
  EXPECT_EQ(f.Label_kov_korrekcio->text(), QStringLiteral("-5 000"));
  EXPECT_EQ(f.Label_kot_korrekcio->text(), QStringLiteral("7700,5")) << "corrections are not rounded";
  EXPECT_EQ(f.Label_kot_kiegyenlites->text(), QStringLiteral("50 000"));

  QStringList tabs;
  for (int i = 0; i < form.PageControl1->count(); ++i) tabs << form.PageControl1->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"TERVEZÉS", "VEVŐI BIZONYLATOK", "SZÁLLÍTÓI SZÁMLÁK", "Kötelezettség korrekció",
                               "Követelés korrekció"}));
  EXPECT_EQ(form.PageControl1->currentIndex(), 0);
  EXPECT_EQ(form.PageControl1->tabToolTip(1), QStringLiteral("Árbevétel + Pénzügyi bevétel + Eredmény"));
  EXPECT_EQ(form.PageControl1->tabToolTip(2), QStringLiteral("Költség + Kiadás"));
  EXPECT_EQ(form.SpeedButton_partner->toolTip(), QStringLiteral("Partner törzs"));
  EXPECT_FALSE(form.Fobizonylat_megjelenites->isEnabled());
  EXPECT_FALSE(form.Raktarmozgas_megjelenites->isEnabled());
  EXPECT_EQ(form.Segitseg->shortcut(), QKeySequence(Qt::Key_F1));

  // Only this project's tipus 1 rows appear, ordered by date: -40 000 on 1 February before 100 000
  // on 1 April. partner_str is the partner's name found from partner_kod.
  EXPECT_EQ(titles(form.Tervezes.grid),
            (QStringList{"Dátum", "Pü.dátum", "Összeg", "Áfa összeg", "Partner", "Leírás"}));
  EXPECT_EQ(column(form.Tervezes.grid, QStringLiteral("novekedes")), (QStringList{"-40 000,00", "100 000,00"}));
  EXPECT_EQ(column(form.Tervezes.grid, QStringLiteral("partner_str")), (QStringList{"Gamma Zrt.", "Alfa Kft."}));
  // Separators read as "-", so the menu's layout is compared, not only its texts.
  const auto texts = [](const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions) list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
  };
  EXPECT_EQ(texts(form.Tervezes.grid->popupMenu()->actions()),
            (QStringList{"Újtétel felvitele", "Visszavonás", "Tétel törlés", "-", "Táblázat oszlopainak karbantartása",
                         "Táblázat oszlopbeállításainak mentése"}));
  // The other four grids have menus of their own, but each ends with the same two layout actions.
  for (DBGrid* grid :
       {form.RxDBGrid_Arbevetel, form.RxDBGrid_szallitoi, form.KorrekcioTartozas.grid, form.KorrekcioKoveteles.grid}) {
    const QStringList menu = texts(grid->popupMenu()->actions());
    EXPECT_EQ(menu.mid(menu.size() - 2),
              (QStringList{"Táblázat oszlopainak karbantartása", "Táblázat oszlopbeállításainak mentése"}))
        << grid->objectName().toStdString();
  }
  // Each action's object name follows the grid or tab it serves, and findChild must find it by
  // that name.
  for (const char* name :
       {"OszlopMentes_tervezes", "OszlopMentes_Arbevetel", "OszlopMentes_szallitoi", "OszlopMentes_Korrekcio_tartozas",
        "OszlopKarbantartas_Korrekcio_koveteles", "Ujtetel_korrekcio_tartozas", "Rogzites_korrekcio_koveteles"})
    EXPECT_NE(form.findChild<QAction*>(QLatin1String(name)), nullptr) << name;
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, ANewPlannedItemTakesItsDefaultsDatesAndVatWhileBeingEntered) {
  open(kKezi);
  click(form.Tervezes.Ujtetel);
  ASSERT_EQ(terv().state(), Dataset::State::Insert);
  // Defaults of a new item: today, 2025-05-10, from the fixed clock, a settlement date 10 days
  // later, the shown project and its partner Alfa, tipus 1, and net 0.
  EXPECT_EQ(terv().field(QStringLiteral("datum")).asDate(), QDate(2025, 5, 10));
  EXPECT_EQ(terv().field(QStringLiteral("datum_pugyi")).asDate(), QDate(2025, 5, 20));
  EXPECT_EQ(terv().field(QStringLiteral("projekt")).asInteger(), kKezi);
  EXPECT_EQ(terv().field(QStringLiteral("partner_kod")).asInteger(), kAlfa);
  EXPECT_EQ(terv().field(QStringLiteral("tipus")).asInteger(), 1);
  EXPECT_EQ(terv().field(QStringLiteral("novekedes")).asDecimal(), Decimal(0));
  EXPECT_FALSE(terv().field(QStringLiteral("afa")).isNull()) << "a new item starts with VAT 0, not empty";
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("partner_str"))->text(), QStringLiteral("Alfa Kft."));
  EXPECT_TRUE(edit(form.Tervezes, QStringLiteral("datum"))->hasFocus());

  // A new date moves the settlement date with it, 2025-06-01 + 10 = 2025-06-11, and the edit shows
  // it in the same yyyy.MM.dd. form as typed.
  type(edit(form.Tervezes, QStringLiteral("datum")), QStringLiteral("2025.06.01."));
  EXPECT_EQ(terv().field(QStringLiteral("datum_pugyi")).asDate(), QDate(2025, 6, 11));
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("datum_pugyi"))->text(), QStringLiteral("2025.06.11."));
  // The VAT follows the net while it is still the one computed last: 100 000 gives 27 000, 1 000
  // 000 gives 270 000, and back at 100 000 it is 27 000 again.
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("100000"));
  EXPECT_EQ(terv().field(QStringLiteral("afa")).asDecimal(), Decimal(27000));
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("afa"))->text(), QStringLiteral("27 000"));
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("1 000 000"));
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("afa"))->text(), QStringLiteral("270 000"));
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("100 000"));
  EXPECT_EQ(terv().field(QStringLiteral("afa")).asDecimal(), Decimal(27000)) << "the computed VAT follows the net";
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("afa"))->text(), QStringLiteral("27 000"));
  // Once 30 000 is typed it no longer equals the computed 27 000, so the new net of 200 000 leaves
  // it as it is.
  type(edit(form.Tervezes, QStringLiteral("afa")), QStringLiteral("30 000"));
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("200000"));
  EXPECT_EQ(terv().field(QStringLiteral("afa")).asDecimal(), Decimal(30000)) << "a typed VAT stays";
  type(edit(form.Tervezes, QStringLiteral("afa")), QStringLiteral("27 000"));
  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("Második ütem"));

  // Saving by the button puts the dataset back into browse and focus on the grid. c_userid comes
  // from the user set by the fixture, and c_date is filled.
  QTest::mouseClick(form.Tervezes.rogzitesButton, Qt::LeftButton);
  EXPECT_EQ(terv().state(), Dataset::State::Browse);
  EXPECT_TRUE(form.Tervezes.grid->hasFocus());
  EXPECT_EQ(
      sql(QStringLiteral("SELECT datum || ' ' || datum_pugyi || ' ' || novekedes::float8 || ' ' || afa::float8"
                         " || ' ' || partner_kod || ' ' || leiras || ' ' || c_userid || ' ' || (c_date IS NOT NULL)"
                         " FROM projektek_konyveles WHERE leiras = 'Második ütem'")),
      QStringLiteral("2025-06-01 2025-06-11 200000 27000 101 Második ütem admin2 true"));

  // The rules are for new items only: changing a stored item keeps its dates and VAT.
  type(edit(form.Tervezes, QStringLiteral("datum")), QStringLiteral("2025.07.01."));
  // Typing into a stored row puts it into edit at once; the date and net change, but datum_pugyi
  // and afa keep 2025-06-11 and 27 000, and m_userid is set on save.
  ASSERT_EQ(terv().state(), Dataset::State::Edit);
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("300000"));
  EXPECT_EQ(terv().field(QStringLiteral("datum_pugyi")).asDate(), QDate(2025, 6, 11));
  EXPECT_EQ(terv().field(QStringLiteral("afa")).asDecimal(), Decimal(27000));
  click(form.Tervezes.Rogzites);
  EXPECT_EQ(sql(QStringLiteral("SELECT datum || ' ' || datum_pugyi || ' ' || novekedes::float8 || ' ' || m_userid"
                               " FROM projektek_konyveles WHERE leiras = 'Második ütem'")),
            QStringLiteral("2025-07-01 2025-06-11 300000 admin2"));
  EXPECT_TRUE(dialogs.calls().empty());
}

// One case: the project, the net as typed, and the net and VAT expected in the stored row.
struct VatOfProject {
  int projekt;
  const char* typed;
  double novekedes;
  double afa;
};

// Whatever the project, the stored item carries a VAT the calendar can add, so its
// gross amount novekedes + afa is never empty.
TEST_F(ProjektFormTest, TheVatOfANewItemFollowsItsProject) {
  // Each case opens a project, adds one item and hides the form so the next open starts clean. In
  // 201, -50 000 × 27 % = -13 500 and the gross is -63 500. Reverse-charged 202 and project 0
  // store a VAT of 0, so the gross equals the net.
  const std::vector<VatOfProject> cases{
      {kKezi, "-50 000", -50000, -13500}, {kFordított, "100000", 100000, 0}, {0, "100 000", 100000, 0}};
  for (const VatOfProject& c : cases) {
    open(c.projekt);
    click(form.Tervezes.Ujtetel);
    type(edit(form.Tervezes, QStringLiteral("novekedes")), QString::fromUtf8(c.typed));
    type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("eset %1").arg(c.projekt));
    click(form.Tervezes.Rogzites);
    form.hide();
    EXPECT_EQ(sql(QStringLiteral("SELECT novekedes::float8 || ' ' || afa::float8 || ' ' || (novekedes + afa)::float8"
                                 " FROM projektek_konyveles WHERE leiras = 'eset %1'")
                      .arg(c.projekt)),
              QStringLiteral("%1 %2 %3").arg(c.novekedes).arg(c.afa).arg(c.novekedes + c.afa))
        << "project " << c.projekt;
  }
  EXPECT_TRUE(dialogs.calls().empty());
}

struct TypedAmount {
  const char* text;
  std::optional<double> stored;  // nothing: refused
};

TEST_F(ProjektFormTest, ANetAmountIsReadAsTheNumberMeantOrRefusedNeverStoredAsAnother) {
  // As the cases show, spaces or dots may group thousands by three and a comma comes before
  // decimals: 1.234,5 is 1234.5 and 1.500 is 1500. Refused are a group of two (12 34), a unit
  // (Ft), a dot before decimals (1,234.5 and 1.5) and a 20-digit number.
  const std::vector<TypedAmount> cases{{"100 000", 100000.0},
                                       {"1 234,5", 1234.5},
                                       {"-2 500,75", -2500.75},
                                       {"1.234,5", 1234.5},
                                       {"1.500", 1500.0},
                                       {"12 34", std::nullopt},
                                       {"100 000 Ft", std::nullopt},
                                       {"1,234.5", std::nullopt},
                                       {"1.5", std::nullopt},
                                       {"12345678901234567890", std::nullopt}};
  open(kKezi);
  for (const TypedAmount& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // Dialog calls are cleared for every case, so each refused text is counted on its own.
    dialogs.clear();
    click(form.Tervezes.Ujtetel);
    // The description carries the typed text, so each case's row can be found by it afterwards.
    type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("összeg ") + text);
    type(edit(form.Tervezes, QStringLiteral("novekedes")), text);
    click(form.Tervezes.Rogzites);
    const QString stored = sql(QStringLiteral("SELECT novekedes::float8 FROM projektek_konyveles WHERE leiras = '%1'")
                                   .arg(QStringLiteral("összeg ") + text));
    if (c.stored) {
      // QString::number gives 100000, 1234.5 and -2500.75, the same text the float8 cast returns.
      EXPECT_EQ(stored, QString::number(*c.stored)) << c.text;
      EXPECT_TRUE(dialogs.calls().empty()) << c.text;
    } else {
      EXPECT_EQ(stored, QString()) << c.text << ": nothing stored";
      // Told when leaving the edit and again when saving.
      ASSERT_EQ(dialogs.calls().size(), 2u) << c.text;
      for (const auto& call : dialogs.calls())
        EXPECT_TRUE(call.text.contains(QStringLiteral("'") + text + QStringLiteral("' nem érvényes összeg"))) << c.text;
      EXPECT_EQ(terv().state(), Dataset::State::Insert) << "the item waits for a correction";
      EXPECT_EQ(edit(form.Tervezes, QStringLiteral("novekedes"))->text(), text) << "the typing stays to be corrected";
      // Undo ends the waiting insert, so the next case can start a new item from browse.
      click(form.Tervezes.Visszavonas);
      EXPECT_EQ(terv().state(), Dataset::State::Browse);
    }
  }
}

TEST_F(ProjektFormTest, ClosingWithAnUnsavedItemDiscardsItWhenToldAndUndoAndDeleteWorkAtOnce) {
  open(kKezi);
  click(form.Tervezes.Ujtetel);
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("55555"));
  // The answer No to the close question drops the new item: the form closes and no row of 55 555
  // reaches the table.
  dialogs.answer(MsgNo);
  click(form.Kilepes);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE novekedes = 55555")),
            QStringLiteral("0"));

  open(kKezi);
  EXPECT_EQ(terv().recordCount(), 2);
  // An edit of a stored item is discarded the same way.
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("1"));
  ASSERT_EQ(terv().state(), Dataset::State::Edit);
  dialogs.answer(MsgNo);
  // Escape closes the sheet the way Kilepes does and asks the same question about the pending
  // edit.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE novekedes = 1")), QStringLiteral("0"));
  // One question for each of the two closes, and every dialog found a scripted answer.
  EXPECT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.unscripted(), 0);
  dialogs.clear();

  open(kKezi);
  click(form.Tervezes.Visszavonas);  // nothing to undo in browse
  click(form.Tervezes.Rogzites);     // nothing to save in browse
  EXPECT_EQ(terv().state(), Dataset::State::Browse);
  // first() is the item dated 1 February. Torles deletes it at once, leaving one tipus 1 row of
  // 201 in the table.
  terv().first();
  click(form.Tervezes.Torles);
  EXPECT_EQ(terv().recordCount(), 1);
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE projekt = 201 AND tipus = 1")),
            QStringLiteral("1"));
  EXPECT_TRUE(dialogs.calls().empty()) << "deleted without a question";
}

struct CloseAnswer {
  MsgButton answer;
  bool closed;
  const char* stored;  // count of the typed item afterwards
};

// Closing with an item being entered asks the question of the master-data windows:
// Yes saves the item, No discards it, Cancel keeps the sheet open with the item as typed.
TEST_F(ProjektFormTest, ClosingWithAPendingItemAsksWhatBecomesOfIt) {
  // Each case starts with no 55555 row, since the Yes case stores one. Yes closes and stores, No
  // closes and stores nothing, and Cancel keeps the sheet open with the item still in insert.
  const std::vector<CloseAnswer> cases{{MsgYes, true, "1"}, {MsgNo, true, "0"}, {MsgCancel, false, "0"}};
  for (const CloseAnswer& c : cases) {
    db.exec(QStringLiteral("DELETE FROM projektek_konyveles WHERE novekedes = 55555"));
    dialogs.clear();
    open(kKezi);
    // The pending insert is on the tipus 5 correction tab, so the close check is shown to cover
    // that dataset as well as the planning one.
    form.PageControl1->setCurrentWidget(form.KorrekcioKoveteles.page);
    click(form.KorrekcioKoveteles.Ujtetel);
    type(edit(form.KorrekcioKoveteles, QStringLiteral("novekedes")), QStringLiteral("55555"));
    dialogs.answer(c.answer);
    click(form.Kilepes);
    EXPECT_EQ(form.isVisible(), !c.closed) << c.answer;
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE novekedes = 55555 AND tipus = 5")),
              QString::fromLatin1(c.stored))
        << c.answer;
    ASSERT_EQ(dialogs.calls().size(), 1u) << c.answer;
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Folyamatban lévő tranzakció"));
    EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo | MsgCancel);
    if (!c.closed) {
      EXPECT_EQ(form.Korrekcio_kovetelesZQuery->state(), Dataset::State::Insert);
      // The kept item shows its net grouped, 55 555, though it was typed as 55555.
      EXPECT_EQ(edit(form.KorrekcioKoveteles, QStringLiteral("novekedes"))->text(), QStringLiteral("55 555"));
      // Hidden by hand, since Cancel left the sheet open and the next case opens it again.
      form.hide();
    }
  }
  // Nothing pending: the sheet closes without a word.
  dialogs.clear();
  open(kKezi);
  click(form.Kilepes);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(dialogs.calls().empty());
}

// The figure panels follow every save and delete at once, without "Frissítés".
TEST_F(ProjektFormTest, SavingOrDeletingAnItemRefreshesBothFigurePanels) {
  open(kKezi);
  const FigurePanels& f = *form.Figures;
  ASSERT_EQ(f.Label_terv_bevetel->text(), QStringLiteral("100 000"));
  ASSERT_EQ(f.Label_kot_korrekcio->text(), QStringLiteral("7700,5"));

  click(form.Tervezes.Ujtetel);
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("50 000"));
  click(form.Tervezes.Rogzites);
  // 100 000 + 50 000 = 150 000 income, and the balance is 150 000 - 40 000 = 110 000.
  EXPECT_EQ(f.Label_terv_bevetel->text(), QStringLiteral("150 000"));
  EXPECT_EQ(f.Label_terv_egyenleg->text(), QStringLiteral("110 000"));
  // locate moves to the new row by its Decimal net, so Torles removes that row and no other.
  ASSERT_TRUE(terv().locate(QStringLiteral("novekedes"), QVariant::fromValue(Decimal(50000))));
  click(form.Tervezes.Torles);
  EXPECT_EQ(f.Label_terv_bevetel->text(), QStringLiteral("100 000"));

  form.PageControl1->setCurrentWidget(form.KorrekcioTartozas.page);
  click(form.KorrekcioTartozas.Ujtetel);
  type(edit(form.KorrekcioTartozas, QStringLiteral("novekedes")), QStringLiteral("1 000"));
  click(form.KorrekcioTartozas.Rogzites);
  // 7700,5 + 1 000 = 8700,5, and the delete brings it back to 7700,5.
  EXPECT_EQ(f.Label_kot_korrekcio->text(), QStringLiteral("8700,5"));
  click(form.KorrekcioTartozas.Torles);
  EXPECT_EQ(f.Label_kot_korrekcio->text(), QStringLiteral("7700,5"));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, AnAutomaticallyPlannedProjectAllowsNoPlanningByHand) {
  // With automata_tervezes 1 the planning grid keeps its six columns but shows none of the
  // project's rows, though project 203 has a 5 000 item in the table. Adding, changing and picking
  // a partner are all disabled.
  open(kAutomata);
  EXPECT_EQ(form.DBEdit_automata_tervezes_str->text(), QStringLiteral("Automata"));
  EXPECT_EQ(form.Tervezes.grid->model()->rowCount(), 0) << "its planned item in the table is not shown";
  EXPECT_EQ(form.Tervezes.grid->columnCount(), 6) << "the titles stay";
  EXPECT_FALSE(form.Tervezes.panel->isEnabled());
  EXPECT_FALSE(form.Tervezes.grid->isEnabled());
  EXPECT_FALSE(form.SpeedButton_partner->isEnabled());
  for (QAction* action :
       {form.Tervezes.Ujtetel, form.Tervezes.Torles, form.Tervezes.Visszavonas, form.Tervezes.Rogzites})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_FALSE(form.Tervezes.rogzitesButton->isEnabled());
  form.Frissites->trigger();
  EXPECT_EQ(form.Tervezes.grid->model()->rowCount(), 0) << "a refresh does not bring the rows back";

  form.hide();
  // Opening a hand-planned project afterwards enables everything again, so the disabled state does
  // not carry from one open to the next.
  open(kKezi);
  EXPECT_TRUE(form.Tervezes.panel->isEnabled());
  EXPECT_TRUE(form.Tervezes.Ujtetel->isEnabled());
  EXPECT_EQ(form.Tervezes.grid->model()->rowCount(), 2);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, PickingAPartnerForAShownItemPutsItIntoEditAndACancelledPickChangesNothing) {
  PartnerPicker picker;
  open(kKezi);
  // first() is the Gamma Zrt. item, yet the pick starts on the project's partner Alfa, with the
  // preset hasznalatban 0.
  terv().first();  // the item of Gamma Zrt.
  // A refused pick leaves the item in browse and unchanged.
  picker.answer = {false, 0, QString()};
  QTest::mouseClick(form.SpeedButton_partner, Qt::LeftButton);
  ASSERT_EQ(picker.requests.size(), 1u);
  EXPECT_EQ(picker.requests[0].kezdo_kod, kAlfa) << "positioned on the project's partner";
  EXPECT_EQ(picker.requests[0].presets, (QVariantMap{{QStringLiteral("hasznalatban"), 0}}));
  EXPECT_EQ(terv().state(), Dataset::State::Browse);

  // An accepted pick puts the shown item into edit with Béta's key and name, with focus on the
  // partner edit; the table still holds 103 until Rogzites.
  picker.answer = {true, kBeta, QStringLiteral("Béta Bt.")};
  QTest::mouseClick(form.SpeedButton_partner, Qt::LeftButton);
  EXPECT_EQ(terv().state(), Dataset::State::Edit);
  EXPECT_EQ(terv().field(QStringLiteral("partner_kod")).asInteger(), kBeta);
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("partner_str"))->text(), QStringLiteral("Béta Bt."));
  EXPECT_TRUE(edit(form.Tervezes, QStringLiteral("partner_str"))->hasFocus());
  EXPECT_EQ(sql(QStringLiteral("SELECT partner_kod FROM projektek_konyveles WHERE leiras = 'Anyag'")),
            QStringLiteral("103"))
      << "stored only with Rögzítés";
  click(form.Tervezes.Rogzites);
  EXPECT_EQ(sql(QStringLiteral("SELECT partner_kod FROM projektek_konyveles WHERE leiras = 'Anyag'")),
            QStringLiteral("102"));
  // recNo is the zero-based row, so it indexes the grid directly.
  EXPECT_EQ(cell(form.Tervezes.grid, terv().recNo(), QStringLiteral("partner_str")), QStringLiteral("Béta Bt."));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, TitlesSortThePlannedItemsAndDatumTwiceSortsDescending) {
  // Közép is dated 1 March, between Anyag on 1 February and Első ütem on 1 April, but it has the
  // largest net, 500 000, so the date order and the net order differ.
  db.exec(
      QStringLiteral("INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa, leiras)"
                     " VALUES (201, 101, 1, '2025-03-01', 500000, 135000, 'Közép')"));
  open(kKezi);
  DBGrid* grid = form.Tervezes.grid;
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Anyag", "Közép", "Első ütem"}));
  // Sorted by net ascending: -40 000, 100 000, 500 000.
  clickTitle(grid, QStringLiteral("novekedes"));
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Anyag", "Első ütem", "Közép"}));
  // The first click on datum sorts ascending and the second descending. The order is written into
  // the query's SQL at kTervezesSortLine, and the model records both the field and the direction.
  clickTitle(grid, QStringLiteral("datum"));
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Anyag", "Közép", "Első ütem"}));
  clickTitle(grid, QStringLiteral("datum"));
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Első ütem", "Közép", "Anyag"}));
  EXPECT_EQ(terv().sql()[projekt::kTervezesSortLine], QStringLiteral("  order by datum DESC"));
  EXPECT_EQ(grid->datasetModel()->sortField(), QStringLiteral("datum"));
  EXPECT_EQ(grid->datasetModel()->sortOrder(), Qt::DescendingOrder);
  clickTitle(grid, QStringLiteral("partner_str"));  // calculated: no sort
  EXPECT_EQ(terv().sql()[projekt::kTervezesSortLine], QStringLiteral("  order by datum DESC"));
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Első ütem", "Közép", "Anyag"}));

  // Showing again starts over by date, ascending.
  form.hide();
  open(kKezi);
  EXPECT_EQ(column(grid, QStringLiteral("leiras")), (QStringList{"Anyag", "Közép", "Első ütem"}));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, CustomerDocumentsShowWhatIsOpenPaidAndEarned) {
  // OwnTempFolder gives this test its own temporary folder, and the check below makes sure the
  // dumped SQL is read from there.
  const test::OwnTempFolder own;
  open(kKezi);
  DBGrid* grid = form.RxDBGrid_Arbevetel;
  EXPECT_EQ(titles(grid),
            (QStringList{"Dátum", "Bizonylat", "Bizonylatszám", "Kelte", "Telj.dátuma", "Fiz.határidő",
                         "Nettó árbevétel", "Bruttó árbevétel", "Fizetve", "Nyilv.ár", "Haszon", "Vevő"}));
  // By date: the open note, the EUR invoice, the unpaid invoice, the usage note; the
  // cancelled pair and the note invoiced in full are missing.
  EXPECT_EQ(column(grid, QStringLiteral("bizonylatszam")), (QStringList{"SZL-1", "SZLA-2", "SZLA-5", "PF-6"}));
  EXPECT_EQ(column(grid, QStringLiteral("bizonylat_str")),
            (QStringList{"szállító", "számla", "számla", "projekt felhasználás"}));
  // Note 301 has 10 - 4 = 6 open pieces: 6 × 1 000 = 6 000 net and 6 × 1 270 = 7 620 gross. Usage
  // note 306 is 2 × 500 = 1 000 net and 2 × 635 = 1 270 gross.
  EXPECT_EQ(column(grid, QStringLiteral("netto_osszeg_huf_rounded")),
            (QStringList{"6 000,00", "307 087,00", "100 000,00", "1 000,00"}))
      << "6 of the note's 10 pieces";
  EXPECT_EQ(column(grid, QStringLiteral("brutto_osszeg_huf_rounded")),
            (QStringList{"7 620,00", "390 000,00", "127 000,00", "1 270,00"}));
  // Invoice 302's 500 EUR from Alfa at 390 HUF each is 195 000. Invoice 305 has no payment and
  // shows empty, while the notes show 0,00.
  EXPECT_EQ(column(grid, QStringLiteral("osszeg")), (QStringList{"0,00", "195 000,00", "", "0,00"}))
      << "500 of 1 000 EUR paid by the project's partner; Béta's 100 EUR does not count";
  // netto_nyilv_huf is pieces × forras_raktar_atlagar: 6 × 600 = 3 600 and 2 × 300 = 600. Haszon
  // is the net minus that: 6 000 - 3 600 = 2 400, 307 087 - 400 000 = -92 913, 100 000 - 50 000 =
  // 50 000, and 1 000 - 600 = 400.
  EXPECT_EQ(column(grid, QStringLiteral("netto_nyilv_huf")),
            (QStringList{"3 600,00", "400 000,00", "50 000,00", "600,00"}));
  EXPECT_EQ(column(grid, QStringLiteral("Haszon")), (QStringList{"2 400,00", "-92 913,00", "50 000,00", "400,00"}));
  EXPECT_EQ(column(grid, QStringLiteral("partner_nev")), QStringList(4, QStringLiteral("Alfa Kft.")));

  ASSERT_TRUE(GetProgramTempFolder().startsWith(own.path()));
  // Each open writes its query to projektForm_ArbevetelZQuery.sql in the program's temporary
  // folder. The file is decoded with decode1250 and split at CRLF, and index 100 holds the sort
  // clause.
  const QString dump = GetProgramTempFolder() + QStringLiteral("projektForm_ArbevetelZQuery.sql");
  QFile file(dump);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = decode1250(file.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_GT(lines.size(), 100);
  EXPECT_EQ(lines[100], QStringLiteral("  order by datum ASC"));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("select raktar_mozgas_fej.kod")));

  // Two clicks on kelte give descending order and rewrite the dump, so the file is reopened to
  // read the new clause.
  clickTitle(grid, QStringLiteral("kelte"));
  clickTitle(grid, QStringLiteral("kelte"));
  EXPECT_EQ(column(grid, QStringLiteral("bizonylatszam")), (QStringList{"PF-6", "SZLA-5", "SZLA-2", "SZL-1"}));
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(decode1250(file.readAll()).split(QStringLiteral("\r\n"))[100], QStringLiteral("  order by kelte DESC"))
      << "the dump follows every open";

  // Invoicing the rest of the note takes it off the tab.
  db.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 10 WHERE fej_kod = 301"));
  // The refresh keeps the descending kelte order, so only SZL-1 drops off the end.
  form.Frissites->trigger();
  EXPECT_EQ(column(grid, QStringLiteral("bizonylatszam")), (QStringList{"PF-6", "SZLA-5", "SZLA-2"}));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, SupplierInvoicesSumTheirPaymentsAndSortByTitle) {
  open(kKezi);
  DBGrid* grid = form.RxDBGrid_szallitoi;
  EXPECT_EQ(titles(grid), (QStringList{"Kelte", "Bizonylatszám", "Telj.dátum", "Fiz.határidő", "Nettó", "Bruttó",
                                       "Fizetve", "Partner", "Ország", "Iszám", "Település", "Utca"}));
  // Both supplier invoices of 201: GZ-402 has no payments and shows an empty Fizetve, while
  // GZ-401's two payments add up to 30 000 + 20 000 = 50 000.
  EXPECT_EQ(column(grid, QStringLiteral("bizonylatszam")), (QStringList{"GZ-402", "GZ-401"}));
  EXPECT_EQ(column(grid, QStringLiteral("osszeg")), (QStringList{"", "50 000,00"})) << "two part payments summed";
  EXPECT_EQ(column(grid, QStringLiteral("brutto_vegosszeg_huf")), (QStringList{"20 000,00", "100 000,00"}));
  // A single click on kelte already gives descending order here, as the SQL line at
  // kSzallitoiSortLine shows.
  clickTitle(grid, QStringLiteral("kelte"));
  EXPECT_EQ(column(grid, QStringLiteral("bizonylatszam")), (QStringList{"GZ-401", "GZ-402"}));
  EXPECT_EQ(form.SzallitoiZQuery->sql()[projekt::kSzallitoiSortLine], QStringLiteral("  order by kelte DESC"));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, CorrectionsAreEnteredWithoutVatAndMoveTheFinancialBalances) {
  open(kKezi);
  // Each correction tab is paired with its tipus and starts with the one row of that tipus from
  // loadSheetFixture.
  const std::vector<std::pair<EditTab*, int>> tabs{{&form.KorrekcioTartozas, 4}, {&form.KorrekcioKoveteles, 5}};
  for (const auto& [tab, tipus] : tabs) {
    form.PageControl1->setCurrentWidget(tab->page);
    EXPECT_EQ(tab->grid->model()->rowCount(), 1);
    click(tab->Ujtetel);
    Dataset& query = *tab->query;
    ASSERT_EQ(query.state(), Dataset::State::Insert);
    EXPECT_EQ(query.field(QStringLiteral("tipus")).asInteger(), tipus);
    EXPECT_EQ(query.field(QStringLiteral("projekt")).asInteger(), kKezi);
    EXPECT_EQ(query.field(QStringLiteral("partner_kod")).asInteger(), kAlfa);
    EXPECT_EQ(query.field(QStringLiteral("datum")).asDate(), QDate(2025, 5, 10));
    EXPECT_TRUE(tab->edits.value(QStringLiteral("datum"))->hasFocus());
    type(tab->edits.value(QStringLiteral("novekedes")), QStringLiteral("1 000"));
    type(tab->edits.value(QStringLiteral("leiras")), QStringLiteral("kézi %1").arg(tipus));
    // Saved by its button, the stored row has afa and datum_pugyi NULL: a correction carries
    // neither a VAT nor a settlement date.
    QTest::mouseClick(tab->rogzitesButton, Qt::LeftButton);
    EXPECT_EQ(query.state(), Dataset::State::Browse);
    EXPECT_EQ(sql(QStringLiteral("SELECT tipus || ' ' || novekedes::float8 || ' ' || (afa IS NULL) || ' '"
                                 " || (datum_pugyi IS NULL) || ' ' || c_userid FROM projektek_konyveles"
                                 " WHERE leiras = 'kézi %1'")
                      .arg(tipus)),
              QStringLiteral("%1 1000 true true admin2").arg(tipus));

    click(tab->Ujtetel);
    type(tab->edits.value(QStringLiteral("novekedes")), QStringLiteral("999"));
    // Undo on a new row removes it, leaving the fixture's row and the one just saved.
    click(tab->Visszavonas);
    EXPECT_EQ(query.recordCount(), 2) << "the undone row is gone";
  }
  form.Frissites->trigger();
  // 7700,5 + 1 000 = 8700,5 on the tipus 4 side and -5 000 + 1 000 = -4 000 on the tipus 5 side.
  EXPECT_EQ(form.Figures->Label_kot_korrekcio->text(), QStringLiteral("8700,5"));
  EXPECT_EQ(form.Figures->Label_kov_korrekcio->text(), QStringLiteral("-4 000"));
  // Receivables: every payer's payments count here, round(234 000 - 517 000) - 4 000.
  EXPECT_EQ(form.Figures->Label_kov_egyenleg->text(), QStringLiteral("-287 000")) << "grouped as GroupThousands does";

  Dataset& tartozas = *form.Korrekcio_tartozasZQuery;
  // The row is found by its description and deleted without a question.
  tartozas.locate(QStringLiteral("leiras"), QStringLiteral("kézi 4"));
  click(form.KorrekcioTartozas.Torles);
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE leiras = 'kézi 4'")),
            QStringLiteral("0"));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, TheEmptyProjectShowsItsItemsWithZeroFiguresAndAnUnknownOneStaysEmpty) {
  // Project 0 still lists the planned item stored with projekt 0, yet every figure panel reads 0
  // or 0 (0).
  open(0);
  EXPECT_EQ(form.DBEdit_kod->text(), QStringLiteral("00000000"));
  EXPECT_EQ(column(form.Tervezes.grid, QStringLiteral("leiras")), (QStringList{"Projekten kívül"}));
  for (QLabel* label : form.Figures->labels())
    EXPECT_TRUE(label->text() == QStringLiteral("0") || label->text() == QStringLiteral("0 (0)"))
        << label->objectName().toStdString() << " " << label->text().toStdString();
  form.hide();

  // An unknown key shows an empty header and no rows, with figures of 0 and no message.
  open(kNincsIlyen);
  EXPECT_EQ(form.DBEdit_kod->text(), QString());
  EXPECT_EQ(form.DBEdit_partner_str->text(), QString());
  EXPECT_EQ(form.Figures->Label_terv_bevetel->text(), QStringLiteral("0"));
  EXPECT_EQ(form.Tervezes.grid->model()->rowCount(), 0);
  EXPECT_TRUE(dialogs.calls().empty());
}

// Figures that cannot be read leave the panels empty: neither zeros nor the figures shown
// before pass for the project's balance.
TEST_F(ProjektFormTest, FiguresThatCannotBeReadLeaveThePanelsEmpty) {
  open(kKezi);
  ASSERT_EQ(form.Figures->Label_terv_bevetel->text(), QStringLiteral("100 000"));
  // Behind the program's back, the planned items of the project make any sum of them fail.
  db.exec(
      QStringLiteral("ALTER TABLE projektek_konyveles RENAME TO projektek_konyveles_tabla;"
                     "CREATE VIEW projektek_konyveles AS SELECT kod, projekt, tipus, datum, datum_pugyi,"
                     "  CASE WHEN projekt = 201 THEN novekedes / 0 ELSE novekedes END AS novekedes, afa,"
                     "  partner_kod, leiras, c_userid, c_date, c_time, m_userid, m_date, m_time"
                     "  FROM projektek_konyveles_tabla;"));
  // The refresh meets the server error and shows its text. Every label is emptied, neither keeping
  // 100 000 nor writing 0.
  form.Frissites->trigger();
  ASSERT_FALSE(dialogs.calls().empty());
  EXPECT_TRUE(dialogs.calls().back().text.contains(QStringLiteral("division by zero")))
      << dialogs.calls().back().text.toStdString();
  for (QLabel* label : form.Figures->labels()) EXPECT_EQ(label->text(), QString()) << label->objectName().toStdString();
}

TEST_F(ProjektFormTest, RefreshKeepsEachListOnItsRowAndLeavesAnEditAlone) {
  open(kKezi);
  // Both lists are positioned first, and then two rows dated in January go in ahead of the planned
  // one by date.
  terv().locate(QStringLiteral("leiras"), QStringLiteral("Első ütem"));
  const int kod = terv().field(QStringLiteral("kod")).asInteger();
  form.ArbevetelZQuery->locate(QStringLiteral("bizonylatszam"), QStringLiteral("SZLA-5"));
  db.exec(
      QStringLiteral("INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa)"
                     " VALUES (201, 101, 1, '2025-01-01', 1, 0), (201, 101, 1, '2025-01-02', 2, 0)"));
  form.Frissites->trigger();
  EXPECT_EQ(terv().recordCount(), 4);
  // The cursor stays on the same kod, not on the same row number, though the row has moved down by
  // two.
  EXPECT_EQ(terv().field(QStringLiteral("kod")).asInteger(), kod);
  EXPECT_EQ(form.ArbevetelZQuery->field(QStringLiteral("bizonylatszam")).asString(), QStringLiteral("SZLA-5"));

  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("félbe"));
  ASSERT_EQ(terv().state(), Dataset::State::Edit);
  form.Frissites->trigger();
  EXPECT_EQ(terv().state(), Dataset::State::Edit) << "a row being edited is not re-read";
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("leiras"))->text(), QStringLiteral("félbe"));
  EXPECT_TRUE(dialogs.calls().empty());
}

// The server drops the session twice while a planned item is being changed; the second
// re-establishment reads the open windows again. The change is saved on the new session
// or dropped as the user says, and the edit panel shows the highlighted row.
struct ReconnectCase {
  MsgButton answer;
  const char* stored;
};

TEST_F(ProjektFormTest, APendingItemSurvivesAReconnect) {
  AppUiHooks hooks(nullptr);  // the visible windows are the real ones
  // No leaves the stored text and Yes stores the typed one; either way the row ends in browse at
  // its old position.
  for (const ReconnectCase& c : {ReconnectCase{MsgNo, "Első ütem"}, ReconnectCase{MsgYes, "Első ütem, javítva"}}) {
    open(kKezi);
    ASSERT_TRUE(terv().locate(QStringLiteral("leiras"), QStringLiteral("Első ütem")));
    ASSERT_EQ(terv().recNo(), 1);
    loseTheServer();  // the first re-establishment only reconnects
    type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("Első ütem, javítva"));
    ASSERT_EQ(terv().state(), Dataset::State::Edit);
    dialogs.clear();
    // The one scripted answer is taken by the single question asked during the second
    // re-establishment, while the item is in edit.
    dialogs.answer(c.answer);
    loseTheServer();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("nem mentett módosítás")));
    EXPECT_EQ(
        sql(QStringLiteral("SELECT leiras FROM projektek_konyveles WHERE projekt = 201 AND datum = '2025-04-01'")),
        QString::fromUtf8(c.stored));
    EXPECT_EQ(terv().state(), Dataset::State::Browse);
    // Row 1 is Első ütem, second by date; the dataset, the grid cursor and the edit panel all
    // agree on it.
    EXPECT_EQ(terv().recNo(), 1);
    EXPECT_EQ(form.Tervezes.grid->currentIndex().row(), 1);
    EXPECT_EQ(edit(form.Tervezes, QStringLiteral("leiras"))->text(), QString::fromUtf8(c.stored));
    EXPECT_EQ(edit(form.Tervezes, QStringLiteral("datum"))->text(), QStringLiteral("2025.04.01."));
    form.hide();
  }
}

// Two workstations on one planned item: another field changed elsewhere is kept without a
// word; the same field is a question, and reloading shows the other value in the panel.
// Saving after the reconnect meets another workstation's change; going back to editing
// leaves the item pending with what was typed, on its row.
TEST_F(ProjektFormTest, APendingItemThatCannotBeSavedAfterAReconnectWaitsInItsEdit) {
  AppUiHooks hooks(nullptr);
  open(kKezi);
  ASSERT_TRUE(terv().locate(QStringLiteral("leiras"), QStringLiteral("Első ütem")));
  const QString where = QStringLiteral(" WHERE kod = ") + terv().field(QStringLiteral("kod")).asString();
  // The first loss happens in browse, so only the second one, with the edit pending, asks
  // anything.
  loseTheServer();
  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("A szövege"));
  // Another session changes the same field meanwhile, directly in the table.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET leiras = 'B szövege'") + where);
  dialogs.answer(MsgYes);     // save it now
  dialogs.answer(MsgCancel);  // changed elsewhere: back to editing
  loseTheServer();
  ASSERT_EQ(dialogs.calls().size(), 2u);
  // The second question is the conflict. Cancel returns to the edit with A szövege still typed,
  // while the table keeps B szövege.
  EXPECT_TRUE(dialogs.calls()[1].text.contains(QStringLiteral("másik felhasználó módosította")));
  EXPECT_EQ(sql(QStringLiteral("SELECT leiras FROM projektek_konyveles") + where), QStringLiteral("B szövege"));
  EXPECT_EQ(terv().state(), Dataset::State::Edit);
  EXPECT_EQ(terv().recNo(), 1);
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("leiras"))->text(), QStringLiteral("A szövege"));
}

TEST_F(ProjektFormTest, APlannedItemChangedOnAnotherWorkstationIsAQuestion) {
  open(kKezi);
  ASSERT_TRUE(terv().locate(QStringLiteral("leiras"), QStringLiteral("Első ütem")));
  const QString where = QStringLiteral(" WHERE kod = ") + terv().field(QStringLiteral("kod")).asString();
  const QString item = QStringLiteral(" FROM projektek_konyveles") + where;
  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("A szövege"));
  // Another session changes only datum, and the save merges it with the typed leiras without
  // asking.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET datum = '2025-04-03'") + where);
  click(form.Tervezes.Rogzites);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(sql(QStringLiteral("SELECT datum || ' ' || leiras") + item), QStringLiteral("2025-04-03 A szövege"));

  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("A második szövege"));
  // Now the same field is changed elsewhere. The answer No reloads, so the stored B szövege stays
  // and the panel shows it, with the grid cursor on the dataset's row.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET leiras = 'B szövege'") + where);
  dialogs.answer(MsgNo);  // reload
  click(form.Tervezes.Rogzites);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította")));
  EXPECT_EQ(sql(QStringLiteral("SELECT leiras") + item), QStringLiteral("B szövege"));
  EXPECT_EQ(terv().state(), Dataset::State::Browse);
  EXPECT_EQ(edit(form.Tervezes, QStringLiteral("leiras"))->text(), QStringLiteral("B szövege"));
  EXPECT_EQ(form.Tervezes.grid->currentIndex().row(), terv().recNo());
}

TEST_F(ProjektFormTest, StoredLayoutsAreAppliedToEveryGridOnShow) {
  const QList<QPair<QString, QString>> hidden{{"RxDBGrid_tervezes", "afa"},
                                              {"RxDBGrid_Arbevetel", "kelte"},
                                              {"RxDBGrid_szallitoi", "partner_orszag"},
                                              {"RxDBGrid_Korrekcio_tartozas", "leiras"},
                                              {"RxDBGrid_Korrekcio_koveteles", "leiras"}};
  // Each layout row is keyed by the grid's object name, the character 0 and the field name, under
  // the form name projektForm and the user admin2.
  for (const auto& [grid, field] : hidden)
    dm.SetGrid(QStringLiteral("admin2"), QStringLiteral("projektForm"), grid + QStringLiteral("0") + field, 1, 50, 0);
  open(kKezi);
  for (const auto& [name, field] : hidden) {
    auto* grid = form.findChild<DBGrid*>(name);
    ASSERT_NE(grid, nullptr) << name.toStdString();
    EXPECT_FALSE(grid->isFieldVisible(field)) << name.toStdString();
  }
  EXPECT_TRUE(form.Tervezes.grid->isFieldVisible(QStringLiteral("novekedes")));

  // Each grid saves its own layout under the sheet's name.
  for (QAction* save : {form.Tervezes.OszlopMentes, form.OszlopMentes_Arbevetel, form.OszlopMentes_szallitoi,
                        form.KorrekcioTartozas.OszlopMentes, form.KorrekcioKoveteles.OszlopMentes})
    save->trigger();
  // Grids are counted by splitting columnname at its first 0, which works because none of these
  // grid names contains one. Each count equals the grid's column count, 6, 12 and 12 as titled
  // above and 3 for each correction grid, hidden columns included.
  EXPECT_EQ(sql(QStringLiteral("SELECT string_agg(grid || ':' || n, ' ' ORDER BY grid)"
                               " FROM (SELECT split_part(columnname, '0', 1) AS grid, count(*) AS n FROM _grids"
                               " WHERE formname = 'projektForm' AND userid = 'admin2' GROUP BY 1) AS g")),
            QStringLiteral("RxDBGrid_Arbevetel:12 RxDBGrid_Korrekcio_koveteles:3 RxDBGrid_Korrekcio_tartozas:3 "
                           "RxDBGrid_szallitoi:12 RxDBGrid_tervezes:6"));
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, WindowsOfOtherFoldersOpenWithTheProjectWhenTheyExist) {
  open(kKezi);
  // With no window of these names registered, the three actions open nothing.
  form.Osszesito_tablazat->trigger();
  form.KapcsoltFajlok->trigger();
  form.Vevoi_tetelek->trigger();
  EXPECT_EQ(modal.shown(), 0) << "none of them exists yet";

  LaterWindow timeline(QStringLiteral("Projekt_idorendForm"));
  LaterWindow files(QStringLiteral("file_listaForm"));
  LaterWindow list(QStringLiteral("projekt_vevo_listaForm"));
  QStringList opened;
  // The handler receives each dialog the sheet shows modally and rejects it at once, so the test
  // goes on without waiting.
  modal.setHandler([&](QDialog& dialog) {
    opened << dialog.objectName();
    return int(QDialog::Rejected);
  });
  form.Osszesito_tablazat->trigger();
  form.KapcsoltFajlok->trigger();
  form.Vevoi_tetelek->trigger();
  EXPECT_EQ(opened, (QStringList{"Projekt_idorendForm", "file_listaForm", "projekt_vevo_listaForm"}));
  // The timeline and the list get the project key; the file list gets both the partner key and the
  // project key.
  EXPECT_EQ(timeline.kod, kKezi);
  EXPECT_EQ(files.partner_kod, kAlfa);
  EXPECT_EQ(files.projekt_kod, kKezi);
  EXPECT_EQ(list.kod, kKezi);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, EnterStepsThroughTheEditPanelAndShowRecordOpensModally) {
  open(kKezi);
  QLineEdit* datum = edit(form.Tervezes, QStringLiteral("datum"));
  datum->setFocus();
  // Enter moves focus off the date edit without pressing the save button or changing the dataset's
  // state.
  QTest::keyClick(datum, Qt::Key_Return);
  EXPECT_FALSE(datum->hasFocus());
  EXPECT_EQ(terv().state(), Dataset::State::Browse) << "Enter pressed no button";
  form.hide();

  int shownWith = -1;
  modal.setHandler([&](QDialog& dialog) {
    shownWith = static_cast<ProjektForm&>(dialog).DBEdit_kod->text().toInt();
    return int(QDialog::Rejected);
  });
  // The sheet is found in the registry by its object name projektForm and shown modally for
  // project 202 through showRecord. DBEdit_kod's text 00000202 reads as 202.
  RecordWindow* sheet = dynamic_cast<RecordWindow*>(WindowRegistry::instance().find(QStringLiteral("projektForm")));
  ASSERT_NE(sheet, nullptr);
  sheet->showRecord(kFordított);
  EXPECT_EQ(shownWith, kFordított);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ProjektFormTest, AnEmptiedVatOrDateIsNotStoredAsSomethingElse) {
  open(kKezi);
  click(form.Tervezes.Ujtetel);
  // An emptied date stays NULL, and the settlement date keeps 2025-05-20, since there is no date
  // to add 10 days to.
  type(edit(form.Tervezes, QStringLiteral("datum")), QString());
  EXPECT_TRUE(terv().field(QStringLiteral("datum")).isNull());
  EXPECT_EQ(terv().field(QStringLiteral("datum_pugyi")).asDate(), QDate(2025, 5, 20)) << "no date, no new settlement";
  // A date without a trailing dot is read too: 12 May + 10 days = 22 May. A net of 1 000 then
  // gives a VAT of 270.
  type(edit(form.Tervezes, QStringLiteral("datum")), QStringLiteral("2025.05.12"));
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("1 000"));
  EXPECT_EQ(terv().field(QStringLiteral("afa")).asDecimal(), Decimal(270));
  // Clearing the VAT edit stores 0, so novekedes + afa is 1 000, not NULL.
  type(edit(form.Tervezes, QStringLiteral("afa")), QString());
  type(edit(form.Tervezes, QStringLiteral("leiras")), QStringLiteral("áfa nélkül"));
  click(form.Tervezes.Rogzites);
  EXPECT_EQ(sql(QStringLiteral("SELECT datum_pugyi || ' ' || afa::float8 || ' ' || (novekedes + afa)::float8"
                               " FROM projektek_konyveles WHERE leiras = 'áfa nélkül'")),
            QStringLiteral("2025-05-22 0 1000"))
      << "an emptied VAT is stored as 0, so the item keeps its place in the plan";
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjektFormTest, AServerRefusalIsShownAndTheItemWaitsInItsInsert) {
  // A server constraint refuses nets of 1e9 or more, so 2 000 000 000 passes the sheet's own
  // checks but not the insert.
  db.exec(QStringLiteral("ALTER TABLE projektek_konyveles ADD CONSTRAINT tervezett_korlat CHECK (novekedes < 1e9)"));
  open(kKezi);
  click(form.Tervezes.Ujtetel);
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("2 000 000 000"));
  click(form.Tervezes.Rogzites);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("tervezett_korlat")));
  EXPECT_EQ(terv().state(), Dataset::State::Insert);
  EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM projektek_konyveles WHERE novekedes >= 1e9")),
            QStringLiteral("0"));
  // The VAT computed for 2 000 000 000 is still the one computed last, so the new net replaces it:
  // 2 000 × 27 % = 540.
  type(edit(form.Tervezes, QStringLiteral("novekedes")), QStringLiteral("2 000"));
  click(form.Tervezes.Rogzites);
  EXPECT_EQ(terv().state(), Dataset::State::Browse);
  EXPECT_EQ(sql(QStringLiteral("SELECT afa::float8 FROM projektek_konyveles WHERE novekedes = 2000")),
            QStringLiteral("540"))
      << "the VAT computed from the refused amount follows the corrected one";
}

// ---- the road of one event ---------------------------------------------------------

struct Balance {
  // One calendar row after the chosen day: its date and its two running balances.
  QDate datum;
  double egyenleg;
  double tervnelkul;
};

// Rows come in the calendar's own order, so two calls, before and after a change, compare index by
// index.
std::vector<Balance> balancesAfter(Dataset& calendar, const QDate& day) {
  std::vector<Balance> balances;
  const int datum = calendar.fieldIndex(QStringLiteral("datum"));
  for (int r = 0; r < calendar.recordCount(); ++r)
    if (calendar.value(r, datum).toDate() > day)
      balances.push_back({calendar.value(r, datum).toDate(),
                          calendar.value(r, calendar.fieldIndex(QStringLiteral("egyenleg"))).toDouble(),
                          calendar.value(r, calendar.fieldIndex(QStringLiteral("egyenleg_tervnelkul"))).toDouble()});
  return balances;
}

// How the sheet is reached from the main window, and what 100 000 net becomes there.
struct RoadCase {
  const char* name;
  int projekt;
  QDate rowDay;  // the calendar row double-clicked; invalid: "Üres projektadatlap"
  bool reverseCharged;
  // The expected terv_osszeg: 100 000 × 1.27 = 127 000 gross in a normal project, and 100 000
  // where no VAT is added.
  double planned;
};

// gtest prints a parameter through PrintTo, so failures name the case.
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class ProjektFormRoad : public ::testing::TestWithParam<RoadCase> {};

// A planned item of 100 000 net is added on the sheet opened from the main window and
// saved; after F12 the calendar shows its gross amount planned on the day and every
// later running balance higher by as much. Without VAT (reverse charge, the empty
// project) the item is still in the calendar with its net amount.
TEST_P(ProjektFormRoad, APlannedItemAddedOnTheSheetReachesTheCalendar) {
  const RoadCase& c = GetParam();
  const QDate today(2024, 3, 15);
  // The clock is fixed at 15 March 2024, so the new item, dated today, lands on that day's
  // calendar row.
  Clock::setFixed(QDateTime(today, QTime(10, 0)));
  InitColorSchemes();
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  dm.setConnectionParams(db.params());
  dm.ZConnection().connectToServer();
  test::loadMarchFixture(db);
  if (c.reverseCharged)
    db.exec(QStringLiteral("UPDATE projektek SET forditott_adozas = 1 WHERE kod = %1").arg(c.projekt));
  // The sheet is registered so the menu can find it when a calendar row or the empty-project
  // action opens it.
  MenuForm menu;
  ProjektForm sheet;
  WindowRegistry::instance().add(&sheet);
  menu.show();
  menu.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

  Dataset& calendar = *menu._Flw_naptarZQuery;
  const int datum = calendar.fieldIndex(QStringLiteral("datum"));
  const int projekt = calendar.fieldIndex(QStringLiteral("projekt"));
  // Running balances after today are taken before the change, at least eleven of them, so the
  // shift can be checked on each one.
  const std::vector<Balance> before = balancesAfter(calendar, today);
  ASSERT_GT(before.size(), 10u);
  int shownFor = -1;
  // The modal handler does the user's part while the sheet is shown. It adds a new item, types
  // 100000 into novekedes and presses the save button, then Rejected closes the sheet.
  modal.setHandler([&](QDialog& dialog) {
    auto& form = dynamic_cast<ProjektForm&>(dialog);
    shownFor = form.kod();
    form.Tervezes.Ujtetel->trigger();
    typeInto(form.Tervezes.edits.value(QStringLiteral("novekedes")), QStringLiteral("100000"));
    QTest::mouseClick(form.Tervezes.rogzitesButton, Qt::LeftButton);
    return int(QDialog::Rejected);
  });

  // The row is found by date and project, made current, scrolled into view, then clicked and
  // double-clicked at its centre.
  if (c.rowDay.isValid()) {
    int row = -1;
    for (int r = 0; r < calendar.recordCount() && row < 0; ++r)
      if (calendar.value(r, datum).toDate() == c.rowDay && calendar.value(r, projekt).toInt() == c.projekt) row = r;
    ASSERT_GE(row, 0);
    calendar.moveTo(row);
    const QModelIndex index = menu.DBGridMAIN->model()->index(row, 0);
    menu.DBGridMAIN->scrollTo(index);
    const QPoint at = menu.DBGridMAIN->visualRect(index).center();
    QTest::mouseClick(menu.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(menu.DBGridMAIN->viewport(), Qt::LeftButton, {}, at);
  } else {
    menu.UresProjekt->trigger();
  }
  ASSERT_EQ(modal.shown(), 1);
  EXPECT_EQ(shownFor, c.projekt);

  // F12 on the main grid reads the calendar again, and the new item must then have a row on today
  // for its project.
  QTest::keyClick(menu.DBGridMAIN, Qt::Key_F12);
  int planned = -1;
  for (int r = 0; r < calendar.recordCount(); ++r)
    if (calendar.value(r, datum).toDate() == today && calendar.value(r, projekt).toInt() == c.projekt) planned = r;
  ASSERT_GE(planned, 0) << "the new item has a row on its date";
  EXPECT_EQ(calendar.value(planned, calendar.fieldIndex(QStringLiteral("terv_osszeg"))).toDouble(), c.planned);
  const std::vector<Balance> after = balancesAfter(calendar, today);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].datum, before[i].datum);
    // Every later balance moves by exactly the planned gross, while egyenleg_tervnelkul stays as
    // it was.
    EXPECT_EQ(after[i].egyenleg, before[i].egyenleg + c.planned) << after[i].datum.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(after[i].tervnelkul, before[i].tervnelkul) << "the balance without plan stays";
  }
  EXPECT_TRUE(dialogs.calls().empty());
  // Undoes the registration, the colour schemes and the fixed clock set up above.
  WindowRegistry::instance().remove(&sheet);
  ClearColorSchemes();
  Clock::setFixed({});
}

// The lambda turns each case's name into the test name's suffix, so each name must be made of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjektFormRoad,
    ::testing::Values(RoadCase{"project_by_double_click", test::kIrodahaz, QDate(2024, 3, 10), false, 127000},
                      RoadCase{"reverse_charged_project", test::kRaktar, QDate(2024, 3, 18), true, 100000},
                      RoadCase{"empty_project_from_the_action", 0, QDate(), false, 100000}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// Every tab of three demo projects (planned by hand, planned from documents, invoiced
// in EUR) as pictures in the temporary folder's "sheet-shots".
TEST(ProjektFormDemo, EveryTabOfTheDemoProjectsFillsAndIsPictured) {
  // Uses the Demo template's own data rather than loadSheetFixture; projects 1, 4 and 12 must each
  // have customer documents.
  InitColorSchemes();
  ScriptedDialogs dialogs;
  TestDatabase db(TestDatabase::Template::Demo);
  TDM dm;
  dm.setConnectionParams(db.params());
  dm.ZConnection().connectToServer();
  ProjektForm form;
  const QString folder = QDir::tempPath() + QStringLiteral("/sheet-shots");
  QDir().mkpath(folder);
  // Each tab of each project is made current, laid out by processEvents, grabbed and saved as
  // projekt<kod>-tab<n>.png, with n counting from 1.
  for (int kod : {1, 4, 12}) {
    form.setKod(kod);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.DBEdit_leiras->text().isEmpty());
    EXPECT_GT(form.ArbevetelZQuery->recordCount(), 0) << kod;
    for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
      form.PageControl1->setCurrentIndex(tab);
      QApplication::processEvents();
      EXPECT_TRUE(form.grab().save(folder + QStringLiteral("/projekt%1-tab%2.png").arg(kod).arg(tab + 1)));
    }
    form.hide();
  }
  // Project 1 is shown again to check that its four other lists are not empty either.
  form.setKod(1);
  form.show();
  EXPECT_GT(form.TervezesZQuery->recordCount(), 0);
  EXPECT_GT(form.SzallitoiZQuery->recordCount(), 0);
  EXPECT_GT(form.Korrekcio_tartozasZQuery->recordCount(), 0);
  EXPECT_GT(form.Korrekcio_kovetelesZQuery->recordCount(), 0);
  form.hide();
  EXPECT_TRUE(dialogs.calls().empty());
  ClearColorSchemes();
}

}  // namespace

#include "projekt_form_test.moc"

TEST_F(ProjektFormTest, AnotherWorkstationsChangeOfThisProjectIsToldUnderTheFiguresUntilTheRefresh) {
  open(kKezi);
  // The marker stays hidden until another session changes this project.
  QLabel* marker = form.Label_terv_valtozas;
  EXPECT_FALSE(marker->isVisible());
  const QString before = form.Figures->Label_terv_bevetel->text();

  // These changes touch project 203 and _Flw_naptar_korrekcio, not this project; after 300 ms the
  // marker must still be hidden.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET novekedes = 1 WHERE projekt = 203"));
  db.exec(QStringLiteral("UPDATE \"_Flw_naptar_korrekcio\" SET terv_osszeg = 1"));
  QTest::qWait(300);
  EXPECT_FALSE(marker->isVisible()) << "other projects' changes are not this one's";

  // Changing Első ütem from 100 000 to 200 000 shows the marker within 5 seconds, yet the shown
  // figures stay as they were until Frissítés.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET novekedes = 200000 WHERE projekt = 201 AND tipus = 1"
                         " AND novekedes = 100000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return marker->isVisible(); }, 5000));
  EXPECT_EQ(marker->text(), QStringLiteral("Más munkaállomás módosította a projektet \u2013 Frissítés"));
  EXPECT_EQ(form.Figures->Label_terv_bevetel->text(), before) << "nothing is re-read by itself";

  // The refresh hides the marker and reads the new income.
  form.Frissites->trigger();
  EXPECT_FALSE(marker->isVisible());
  EXPECT_NE(form.Figures->Label_terv_bevetel->text(), before);

  // A change to the project's own row in projektek counts as well.
  db.exec(QStringLiteral("UPDATE projektek SET helyszin = 'Debrecen, Piac utca 46.' WHERE kod = 201"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return marker->isVisible(); }, 5000)) << "the project's own row";
  form.hide();
  // Hiding and opening again reads everything and hides the marker.
  open(kKezi);
  EXPECT_FALSE(marker->isVisible()) << "showing reads everything again";
}
