/*
 * Drives the partner maintenance window through Qt Test key and mouse events, each test on its own
 * database from the fixture, and checks its layout, filters, paging, blinking alerts, sub-lists
 * and rules for closing. Tests add their partners with addPartner before showActive, because
 * showing the window reads its rows. The filter cases are parameterised over one fixed set of
 * seven partners, and the demo-company suite uses the other database template and saves
 * screenshots into the system temp folder. FilesWindow stands in for the attached-files window, so
 * that the form's lookup through WindowRegistry can be observed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "app/text_editor.h"
#include "app/window_registry.h"
#include "data/paths.h"
#include "data/text_file.h"
#include "partners/partner_filter.h"
#include "partners/partner_sublists.h"
#include "tests/partners/partner_fixture.h"
#include "tests/support/own_temp_folder.h"

using namespace zelvik;
using zelvik::test::TestDatabase;
using zelvik::test::typeText;

namespace {

using PartnerFormTest = test::PartnerWindowTest;

// ---- the window ---------------------------------------------------------------------------------

TEST_F(PartnerFormTest, TheWindowHasItsTabsActionsAndMenu) {
  // One row gives the window a current record, which the code and payment-mode checks below read.
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  EXPECT_EQ(window.objectName(), QStringLiteral("PartnerForm"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Partnertörzs"));
  EXPECT_GE(window.minimumWidth(), 815);
  QStringList tabs;
  // The tab order matters further down: the remarks tab is taken at index 3, and the screenshot
  // loop walks the same nine tabs.
  for (int i = 0; i < window.PageControl1->count(); ++i) tabs << window.PageControl1->tabText(i);
  EXPECT_EQ(tabs, QStringList({"Adatok", "Bank és fizetés", "ISO lap", "Megjegyzés", "Egyéb", "Magán", "Címek",
                               "Kapcsolat", "Kedvezmény"}));
  QStringList items;
  // Separators are written as "-" and the & mnemonic markers are dropped, so the menu compares as
  // plain text.
  for (QAction* action : window.PopupActionBar1->actions())
    items << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&')));
  EXPECT_EQ(items, QStringList({"Újtétel", "Tétel törlés", "-", "Kapcsolt fájlok", "-", "Export", "-",
                                "Táblázat oszlopainak karbantartása", "Táblázat oszlopbeállításainak mentése", "-",
                                "Kilépés"}));
  QStringList left;
  // Only the visible actions count, since the toolbar may also carry hidden ones.
  for (QAction* action : window.ActionToolBar1->actions())
    if (action->isVisible()) left << action->objectName();
  EXPECT_EQ(left, QStringList({"Ujtetel", "Torles", "Visszavonas"}));
  EXPECT_TRUE(window.Kapcsolt_fajlok->isEnabled());
  EXPECT_TRUE(window.Export->isEnabled());
  EXPECT_EQ(actionIconIndex(window.szures_torles), 55);
  EXPECT_EQ(window.szures_torles->toolTip(), QStringLiteral("Szűrési feltételek törlése"));
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Aktív"));
  EXPECT_EQ(window.ComboBox_partner_tipus->currentIndex(), -1);
  EXPECT_FALSE(window.CheckBox_forgalom->isChecked());
  EXPECT_EQ(window.ComboBox_forgalom->currentText(), QStringLiteral("vásárolt"));
  // The purchase period starts out 365 days long.
  EXPECT_EQ(window.DateTimePicker_forgalom1->date().daysTo(window.DateTimePicker_forgalom2->date()), 365);
  EXPECT_FALSE(window.Panel_cimvalaszto->isVisible());
  EXPECT_FALSE(window.DBComboBox_Kvota_engedely->isEnabled()) << "the fixed user is no superuser";
  EXPECT_FALSE(window.GroupBox_webaruhaz->isVisible());
  EXPECT_TRUE(window.Edit_Nev->hasFocus());
  // The code is shown zero-padded to eight digits, so a kod of 42 reads "00000042".
  EXPECT_EQ(window.DBEdit_kod->text(), QStringLiteral("%1").arg(field("kod").toInt(), 8, 10, QLatin1Char('0')));
  EXPECT_EQ(window.DBEdit_fizetesmod_str->text(), QStringLiteral("Átutalás"));
}

TEST_F(PartnerFormTest, EveryColumnTitleFitsItsColumn) {
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  DBGrid& grid = *window.DBGridMAIN;
  const QFontMetrics metrics(grid.horizontalHeader()->font());
  QStringList cut;
  for (int position = 0; position < grid.columnCount(); ++position)
    if (grid.isVisibleAt(position) && grid.widthAt(position) <= metrics.horizontalAdvance(grid.titleAt(position)))
      cut << grid.titleAt(position);
  EXPECT_EQ(cut, QStringList());
  // At least nine columns, so that an empty grid cannot pass the check above.
  EXPECT_GE(grid.columnCount(), 9);
}

// The five fields that may not stay empty carry the required colour in every scheme,
// marked by their binder; the others keep their scheme's colour.
TEST_F(PartnerFormTest, RequiredFieldsTakeTheRequiredColourInEveryScheme) {
  addPartner(QStringLiteral("Alfa Kft."));
  const QList<QWidget*> required{window.FirstField, window.DBEdit_Iszam, window.DBEdit_Telepules, window.DBEdit_Cim,
                                 window.DBComboBox_Orszag};
  auto* other = child<QLineEdit>("DBEdit_szoveges_kod");
  // Colour schemes 1 to 5 are each written to the setup and re-read; the user cache is cleared so
  // that SetSetup does not return the previous scheme.
  for (int scheme = 1; scheme <= 5; ++scheme) {
    db.exec(QStringLiteral("UPDATE _setup SET color_main = %1 WHERE userid = 'admin'").arg(scheme));
    dm.clearUserCache();
    dm.SetSetup(QStringLiteral("admin"));
    showActive();
    for (QWidget* widget : required) {
      EXPECT_TRUE(isRequiredField(widget)) << widget->objectName().toStdString();
      EXPECT_EQ(widget->palette().color(QPalette::Base), kRequiredFieldColor)
          << "scheme " << scheme << " " << widget->objectName().toStdString();
    }
    // A field outside the five serves as the contrast: it must be neither marked nor given the
    // required colour.
    EXPECT_FALSE(isRequiredField(other));
    EXPECT_NE(other->palette().color(QPalette::Base), kRequiredFieldColor) << "scheme " << scheme;
    // Hiding the window lets the next showActive apply the new scheme.
    window.hide();
  }
}

// ---- filters --------------------------------------------------------------------------------------

struct FilterCase {
  const char* label;
  const char* widget;  // a text filter, or "" for none
  const char* text;
  int partnerTipus;  // index of the type filter, -1 none
  int hasznalatban;  // index of the state filter
  int kvota;         // index of the quota filter, -1 none
  // Names in any order; the test sorts them before comparing, as names() does.
  QStringList expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

// Combines the fixture-based window test with a parameter, so every FilterCase gets a fresh window
// and database.
class PartnerFilterTest : public PartnerFormTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PartnerFilterTest, EveryFilterMatchesItsTextLiterally) {
  const FilterCase& c = GetParam();
  // The seven partners come in near-pairs that each case tells apart: "Alfa Kft." and "Alfa Bt."
  // for the prefix, "100% Bau" and "100 Bau" for a literal percent, "Back\slash" and "Backxslash"
  // for a literal backslash, and szoveges_kod A_1 and AX1 for a literal underscore.
  const int alfa = addPartner(QStringLiteral("Alfa Kft."),
                              QStringLiteral("partner_tipus = 1, telepules = 'Szeged', adoszam = '12345676-2-41'"));
  addPartner(QStringLiteral("Alfa Bt."),
             QStringLiteral("partner_tipus = 2, hasznalatban = 0, iso_minosites = 'ISO 9001'"));
  addPartner(QStringLiteral("O'Brien Ltd."),
             QStringLiteral("partner_tipus = 3, orszag = 'Ausztria', adoazonosito = '8412345678'"));
  // 'B''1' in the SQL stores the text B'1, which the text_code_is_exact case types.
  addPartner(QStringLiteral("100% Bau Kft."),
             QStringLiteral("partner_tipus = 4, kvota_engedely = 12, szoveges_kod = 'B''1'"));
  addPartner(QStringLiteral("100 Bau Kft."), QStringLiteral("partner_tipus = 5, hasznalatban = -1"));
  addPartner(QStringLiteral("Back\\slash Zrt."), QStringLiteral("szoveges_kod = 'A_1'"));
  addPartner(QStringLiteral("Backxslash Zrt."), QStringLiteral("szoveges_kod = 'AX1'"));
  // The address holds both an apostrophe and a percent sign, and belongs to Alfa Kft. only.
  db.exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) VALUES (%1, 'Anna', "
                         "'anna.o''hara%ceg@alfa.example')")
              .arg(alfa));
  showActive();
  // An empty widget name means no text filter; its first character is tested rather than the whole
  // string.
  if (*c.widget) typeInto(child<QLineEdit>(c.widget), QString::fromUtf8(c.text));
  // Index -1 leaves the type and quota combos with no selection, which means no filter.
  window.ComboBox_partner_tipus->setCurrentIndex(c.partnerTipus);
  window.ComboBox_hasznalatban->setCurrentIndex(c.hasznalatban);
  window.ComboBox_kvota->setCurrentIndex(c.kvota);
  refresh();
  QStringList expected = c.expected;
  expected.sort();
  EXPECT_EQ(names(), expected);
  // No message box must appear, which a failing query or a quoting mistake would bring up.
  EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PartnerFilterTest,
    ::testing::Values(
        FilterCase{"active_only",
                   "",
                   "",
                   -1,
                   0,
                   -1,
                   {"Alfa Kft.", "O'Brien Ltd.", "100% Bau Kft.", "Back\\slash Zrt.", "Backxslash Zrt."}},
        FilterCase{"all_states",
                   "",
                   "",
                   -1,
                   3,
                   -1,
                   {"Alfa Kft.", "Alfa Bt.", "O'Brien Ltd.", "100% Bau Kft.", "100 Bau Kft.", "Back\\slash Zrt.",
                    "Backxslash Zrt."}},
        FilterCase{"inactive", "", "", -1, 1, -1, {"Alfa Bt."}},
        FilterCase{"potential", "", "", -1, 2, -1, {"100 Bau Kft."}},
        FilterCase{"name_from_the_start_any_case", "Edit_Nev", "alfa", -1, 3, -1, {"Alfa Kft.", "Alfa Bt."}},
        FilterCase{"name_inside_does_not_match", "Edit_Nev", "Kft", -1, 3, -1, {}},
        FilterCase{"apostrophe", "Edit_Nev", "O'B", -1, 3, -1, {"O'Brien Ltd."}},
        FilterCase{"percent_is_literal", "Edit_Nev", "100%", -1, 3, -1, {"100% Bau Kft."}},
        FilterCase{"backslash_is_literal", "Edit_Nev", "Back\\", -1, 3, -1, {"Back\\slash Zrt."}},
        FilterCase{"underscore_is_literal", "Edit_szoveges_kod", "A_1", -1, 3, -1, {"Back\\slash Zrt."}},
        FilterCase{"text_code_is_exact", "Edit_szoveges_kod", "B'1", -1, 3, -1, {"100% Bau Kft."}},
        FilterCase{"town", "Edit_Telepules", "sze", -1, 3, -1, {"Alfa Kft."}},
        FilterCase{"iso", "Edit_ISO_minosites", "iso 9", -1, 3, -1, {"Alfa Bt."}},
        FilterCase{"email_inside_the_address", "Edit_Email", "HARA%CEG@", -1, 3, -1, {"Alfa Kft."}},
        FilterCase{"email_percent_is_literal", "Edit_Email", "a%c", -1, 3, -1, {"Alfa Kft."}},
        FilterCase{"email_no_match", "Edit_Email", "o'harax", -1, 3, -1, {}},
        FilterCase{"tax_number", "Edit_Adoszam", "1234", -1, 3, -1, {"Alfa Kft."}},
        FilterCase{"tax_number_finds_the_tax_id", "Edit_Adoszam", "8412", -1, 3, -1, {"O'Brien Ltd."}},
        FilterCase{"customers_include_both",
                   "",
                   "",
                   0,
                   3,
                   -1,
                   {"Alfa Kft.", "O'Brien Ltd.", "Back\\slash Zrt.", "Backxslash Zrt."}},
        FilterCase{"suppliers_include_both", "", "", 1, 3, -1, {"Alfa Bt.", "O'Brien Ltd."}},
        FilterCase{"internal", "", "", 2, 3, -1, {"100% Bau Kft."}},
        FilterCase{"commission", "", "", 3, 3, -1, {"100 Bau Kft."}},
        FilterCase{"quota_blocked", "", "", -1, 3, 6, {"100% Bau Kft."}},
        FilterCase{
            "quota_may_buy", "", "", 0, 3, 0, {"Alfa Kft.", "O'Brien Ltd.", "Back\\slash Zrt.", "Backxslash Zrt."}}),
    [](const auto& info) { return std::string(info.param.label); });

// Besides the expectations, this checks that the form clears the overridden controls, so the user
// sees what the search used.
TEST_F(PartnerFormTest, TheCodeFilterOverridesTheTextFiltersAndTheTypeButKeepsStateAndQuota) {
  const int alfa = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("kvota_engedely = 12"));
  const int beta = addPartner(QStringLiteral("Béta Kft."), QStringLiteral("hasznalatban = 0, kvota_engedely = 12"));
  showActive();
  typeInto(window.Edit_Nev, QStringLiteral("Zzz"));
  typeInto(window.Edit_Telepules, QStringLiteral("Pécs"));
  typeInto(window.Edit_Email, QStringLiteral("x@"));
  typeInto(window.Edit_Adoszam, QStringLiteral("9"));
  typeInto(window.Edit_ISO_minosites, QStringLiteral("I"));
  typeInto(window.Edit_szoveges_kod, QStringLiteral("T"));
  window.ComboBox_partner_tipus->setCurrentIndex(2);
  window.ComboBox_kvota->setCurrentIndex(6);
  // The code is typed last, after every filter it will override.
  typeInto(window.Edit_Kod, QString::number(alfa));
  refresh();
  EXPECT_EQ(names(), QStringList({"Alfa Kft."}));
  for (QLineEdit* edit : {window.Edit_Nev, window.Edit_Telepules, window.Edit_Email, window.Edit_Adoszam,
                          window.Edit_ISO_minosites, window.Edit_szoveges_kod})
    EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
  EXPECT_EQ(window.ComboBox_partner_tipus->currentIndex(), -1);
  // Quota index 6 and the "Aktív" state survive the override; they still restrict the next search
  // by code.
  EXPECT_EQ(window.ComboBox_kvota->currentIndex(), 6);
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Aktív"));

  // The inactive partner is not found by its code while the state filter says "Aktív".
  typeInto(window.Edit_Kod, QString::number(beta));
  refresh();
  EXPECT_EQ(names(), QStringList());
  // Index 3 is the "Mind" state, which lifts the state restriction.
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  refresh();
  EXPECT_EQ(names(), QStringList({"Béta Kft."}));
  // The quota filter still holds: a partner that may buy is not shown.
  window.ComboBox_kvota->setCurrentIndex(0);
  refresh();
  EXPECT_EQ(names(), QStringList());
}

TEST_F(PartnerFormTest, TheQueryIsCutBackToTwentyLinesAndTheFinishedTextIsWrittenToTheTemporaryFolder) {
  // The own temp folder moves GetProgramTempFolder under it, which is asserted before the dump is
  // read.
  const test::OwnTempFolder own;
  // A link planted under the dump's name must not have the dump written into its target.
  const QString target = own.path() + QStringLiteral("/masik_fajlja.txt");
  QFile targetFile(target);
  ASSERT_TRUE(targetFile.open(QIODevice::WriteOnly));
  targetFile.write("eredeti");
  targetFile.close();
  // A symbolic link under the dump's file name points at a file of its own.
  ASSERT_TRUE(QFile::link(target, GetProgramTempFolder() + QStringLiteral("PartnerForm_PartnerZQuery.SQL")));
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  typeInto(window.Edit_Nev, QStringLiteral("Al'fa"));
  window.ComboBox_partner_tipus->setCurrentIndex(1);
  refresh();
  // Refreshing a second time shows that the filter lines replace the earlier ones rather than
  // piling up, since the count below stays at 25.
  refresh();
  const QStringList sql = rows().sql();
  // 25 lines: 20 fixed ones (0 to 19, with 3 to 19 blank), three filter lines, the order clause
  // and the LIMIT.
  ASSERT_EQ(sql.size(), 25);
  EXPECT_TRUE(sql[0].startsWith(QStringLiteral("select *, (SELECT lang_0000040e||'' FROM fizetesmod")));
  EXPECT_EQ(sql[2], QStringLiteral("  where (kod <> 0)"));
  for (int line = 3; line < 20; ++line) EXPECT_EQ(sql[line], QString()) << line;
  // Type index 1 matches partner_tipus 2 or 3, so the partners that are both also count; LIMIT 50
  // is the page size.
  EXPECT_EQ(sql.mid(20), QStringList({"  and (upper(nev) like upper('Al''fa%'))",
                                      "   and ((partner_tipus = 2) or (partner_tipus = 3))",
                                      "   and (hasznalatban = 1)", "  order by nev ASC", "  LIMIT 50"}));
  EXPECT_TRUE(window.szuro_aktiv);
  ASSERT_TRUE(GetProgramTempFolder().startsWith(own.path()));
  QFile dump(GetProgramTempFolder() + QStringLiteral("PartnerForm_PartnerZQuery.SQL"));
  ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
  // The dump is CP1250-encoded text with CRLF after every line, the last one included.
  EXPECT_EQ(decode1250(dump.readAll()), sql.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
  // The target still reads "eredeti", so writing the dump did not follow the link.
  EXPECT_EQ(targetFile.readAll(), QByteArray("eredeti"));
  targetFile.close();

  // "Mind" and no other filter: nothing is in force.
  window.Edit_Nev->clear();
  window.ComboBox_partner_tipus->setCurrentIndex(-1);
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  refresh();
  EXPECT_FALSE(window.szuro_aktiv);
  // 22 lines are the 20 fixed ones plus order and LIMIT, with no filter line at all.
  EXPECT_EQ(rows().sql().size(), 22);
}

TEST_F(PartnerFormTest, ThePurchasePeriodFilterFindsBuyersAndNonBuyersOfThePeriod) {
  const int vevo = addPartner(QStringLiteral("Vevő Kft."));
  const int regi = addPartner(QStringLiteral("Régi Kft."));
  addPartner(QStringLiteral("Csendes Kft."));
  // Vevő has a kind-5 document on 10 March 2024; Régi has a kind-3 one on 10 January 2023 and a
  // kind-4 one on 11 March 2024.
  db.exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte) VALUES "
                         "(5, %1, '2024-03-10'), (3, %2, '2023-01-10'), (4, %2, '2024-03-11')")
              .arg(vevo)
              .arg(regi));
  showActive();
  window.DateTimePicker_forgalom1->setDate(QDate(2024, 3, 1));
  // Both ends of the period are inclusive, so the 10 March document counts, while the 11 March one
  // falls outside.
  window.DateTimePicker_forgalom2->setDate(QDate(2024, 3, 10));
  window.CheckBox_forgalom->setChecked(true);
  refresh();
  EXPECT_EQ(names(), QStringList({"Vevő Kft."}));
  window.ComboBox_forgalom->setCurrentIndex(1);
  refresh();
  // "not bought" for the same period: Régi's only document in range is none, so it joins Csendes.
  EXPECT_EQ(names(), QStringList({"Csendes Kft.", "Régi Kft."}));
  window.DateTimePicker_forgalom1->setDate(QDate(2023, 1, 1));
  refresh();
  // Moving the start back to 2023 brings Régi's kind-3 document into range, which leaves only
  // Csendes.
  EXPECT_EQ(names(), QStringList({"Csendes Kft."}));
  // Paging counts with the same parameters.
  EXPECT_EQ(window.osszes_sor, 1);
}

TEST_F(PartnerFormTest, ClearingTheFiltersKeepsTypeAndStateAndReadsFromPageOne) {
  addPartner(QStringLiteral("Alfa Kft."));
  addPartner(QStringLiteral("Béta Kft."), QStringLiteral("partner_tipus = 2"));
  showActive();
  typeInto(window.Edit_Nev, QStringLiteral("Al"));
  typeInto(window.Edit_Email, QStringLiteral("x"));
  window.ComboBox_kvota->setCurrentIndex(2);
  window.ComboBox_partner_tipus->setCurrentIndex(1);
  // Clearing empties the texts and the quota but keeps the type (index 1, suppliers) and the
  // state, and reads the rows again at once.
  window.szures_torles->trigger();
  EXPECT_EQ(window.Edit_Nev->text(), QString());
  EXPECT_EQ(window.Edit_Email->text(), QString());
  EXPECT_EQ(window.ComboBox_kvota->currentIndex(), -1);
  EXPECT_EQ(window.ComboBox_partner_tipus->currentIndex(), 1);
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Aktív"));
  // Béta is the only supplier, which shows that the kept type filter took part in the fresh read.
  EXPECT_EQ(names(), QStringList({"Béta Kft."}));
  EXPECT_EQ(window.page(), 1);
}

TEST_F(PartnerFormTest, TextFilterChangesRefreshAfterASecondWhenAutomaticCodeChangesOnlyMark) {
  addPartner(QStringLiteral("Alfa Kft."));
  const int beta = addPartner(QStringLiteral("Béta Kft."));
  // The setup flag switches the automatic filter on; it is read when the window shows.
  setSetup(QStringLiteral("partnertorzsben_automatikus_szuro_bekapcsolas = 1"));
  showActive();
  EXPECT_TRUE(window.CheckBox_automatikus->isChecked());
  typeInto(window.Edit_Nev, QStringLiteral("B"));
  EXPECT_TRUE(window.frissites_kell);
  EXPECT_TRUE(window.Timer_automatikus->isActive());
  // Straight after typing, the rows are still those of the previous read.
  EXPECT_EQ(names().size(), 2) << "not before the second has passed";
  // Polls for up to three seconds for the refresh that the one-second timer triggers.
  QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList({"Béta Kft."}), 3000);
  EXPECT_FALSE(window.frissites_kell);
  EXPECT_TRUE(window.Edit_Nev->hasFocus()) << "the refresh leaves the focus where it was";

  // A code change only marks that a refresh is needed; no timer is started.
  typeInto(window.Edit_Kod, QString::number(beta + 1));
  EXPECT_TRUE(window.frissites_kell);
  EXPECT_FALSE(window.Timer_automatikus->isActive());

  setSetup(QStringLiteral("partnertorzsben_automatikus_szuro_bekapcsolas = 0"));
  // Closing and showing again makes the window re-read the changed setup.
  window.close();
  showActive();
  EXPECT_FALSE(window.CheckBox_automatikus->isChecked());
  typeInto(window.Edit_Nev, QStringLiteral("A"));
  EXPECT_FALSE(window.Timer_automatikus->isActive());
}

TEST_F(PartnerFormTest, ActiveFilterControlsBlinkBoldAndTheRefreshImageAlternatesUntilTheRefresh) {
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  // "Mind" is the state that does not count as a filter.
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  typeInto(window.Edit_Telepules, QStringLiteral("Sz"));
  // The focus goes to the grid, because a control with the focus is never made bold.
  window.DBGridMAIN->setFocus();
  // Each tick flips the blink, so the first tick turns the town filter bold and the next turns it
  // back.
  window.filterTick();
  EXPECT_TRUE(window.Edit_Telepules->font().bold());
  EXPECT_FALSE(window.Edit_Nev->font().bold());
  EXPECT_FALSE(window.ComboBox_hasznalatban->font().bold()) << "\"Mind\" is no filter";
  const int first = actionIconIndex(window.Frissit);
  window.filterTick();
  EXPECT_FALSE(window.Edit_Telepules->font().bold());
  EXPECT_NE(actionIconIndex(window.Frissit), first);
  // While a refresh is due, the refresh action alternates between the two icons.
  EXPECT_TRUE((QList<int>{kIconFrissit, kIconFrissitKell}).contains(actionIconIndex(window.Frissit)));
  refresh();
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  window.filterTick();
  // After the refresh, ticking leaves the plain refresh icon in place.
  EXPECT_EQ(actionIconIndex(window.Frissit), kIconFrissit);
  // A control with the focus does not turn bold.
  window.Edit_Telepules->setFocus();
  window.filterTick();
  window.filterTick();
  EXPECT_FALSE(window.Edit_Telepules->font().bold());
}

TEST_F(PartnerFormTest, ATypedPageNumberBeyondTheLastPageGivesTheLastPage) {
  db.exec(
      QStringLiteral("INSERT INTO partner (nev, fizetesmod) SELECT 'Partner ' || lpad(n::text, 3, '0'), 1 "
                     "FROM generate_series(1, 120) AS n"));
  setSetup(QStringLiteral("datareclimit = 50"));
  showActive();
  // 120 rows at 50 a page make three pages: 50, 50 and 20.
  EXPECT_EQ(window.pageCount(), 3);
  QTest::mouseDClick(window.Label_Of_No, Qt::LeftButton);
  ASSERT_TRUE(window.Edit_Of_No->isVisible());
  EXPECT_EQ(window.Edit_Of_No->selectedText(), QStringLiteral("1"));
  // The "x" is rejected, because the box takes digits only.
  QTest::keyClicks(window.Edit_Of_No, QStringLiteral("9x"));
  EXPECT_EQ(window.Edit_Of_No->text(), QStringLiteral("9")) << "digits only";
  QTest::keyClick(window.Edit_Of_No, Qt::Key_Return);
  EXPECT_FALSE(window.Edit_Of_No->isVisible());
  // Page 9 is beyond the last and gives page 3, which holds the remaining 20 rows.
  EXPECT_EQ(window.page(), 3);
  EXPECT_EQ(rows().recordCount(), 20);
  QTest::mouseDClick(window.Label_Of_No, Qt::LeftButton);
  QTest::keyClick(window.Edit_Of_No, Qt::Key_2);
  QTest::keyClick(window.Edit_Of_No, Qt::Key_Return);
  EXPECT_EQ(window.page(), 2);
  // Page 2 starts with the 51st name.
  EXPECT_EQ(field("nev"), QStringLiteral("Partner 051"));
  QTest::mouseDClick(window.Label_Of_No, Qt::LeftButton);
  QTest::keyClick(window.Edit_Of_No, Qt::Key_0);
  QTest::keyClick(window.Edit_Of_No, Qt::Key_Return);
  // Page 0 is below the first and gives page 1.
  EXPECT_EQ(window.page(), 1);
  // Leaving the box hides it without a change.
  QTest::mouseDClick(window.Label_Of_No, Qt::LeftButton);
  QTest::keyClick(window.Edit_Of_No, Qt::Key_3);
  // Moving the focus away hides the box and drops the typed 3.
  window.DBGridMAIN->setFocus();
  EXPECT_FALSE(window.Edit_Of_No->isVisible());
  EXPECT_EQ(window.page(), 1);
}

}  // namespace

namespace {

// The window on the demo company, for a look at every tab.
struct PartnerDemoTest : ::testing::Test, test::PartnerFixture {
  // The demo template supplies the demo company's data instead of the schema-only lookups the
  // fixture inserts.
  PartnerDemoTest() : test::PartnerFixture(TestDatabase::Template::Demo) {}
  PartnerForm window;
};

TEST_F(PartnerDemoTest, ScreenshotsOfTheTabsWithTheDemoCompany) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The "Mind" state lets every demo partner show.
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  QTest::keyClick(window.Edit_Nev, Qt::Key_Return);
  ASSERT_TRUE(window.query()->locate(QStringLiteral("kod"), 1));
  QDir().mkpath(QDir::tempPath() + QStringLiteral("/partner-shots"));
  const QStringList files{"adatok", "bank", "iso", "megjegyzes", "egyeb", "magan", "cimek", "kapcsolat", "kedvezmeny"};
  // One image per tab, named by its index and the tab.
  for (int i = 0; i < files.size(); ++i) {
    window.PageControl1->setCurrentIndex(i);
    QApplication::processEvents();
    EXPECT_TRUE(
        window.grab().save((QDir::tempPath() + QStringLiteral("/partner-shots/%1-%2.png")).arg(i).arg(files[i])));
  }
  // A sub-list is read only while its tab shows.
  window.PageControl1->setCurrentIndex(0);
  // Moving to partner 17 while the first tab shows does not re-read the address list.
  ASSERT_TRUE(window.query()->locate(QStringLiteral("kod"), 17));
  EXPECT_EQ(window.Cimtar->query()->recordCount(), 2) << "still the rows of partner 1";
  // Showing the addresses tab (index 6) reads the list for partner 17.
  window.PageControl1->setCurrentIndex(6);
  EXPECT_EQ(window.Cimtar->query()->recordCount(), 1);
  ASSERT_TRUE(window.query()->locate(QStringLiteral("kod"), 1));
  // The discount tab reads both of its queries for partner 1.
  window.PageControl1->setCurrentIndex(8);
  EXPECT_EQ(window.KedvezmenyZQuery->recordCount(), 2);
  EXPECT_EQ(window.Kedvezmeny_szabadZQuery->recordCount(), 1);
  window.close();

  // select() opens the window as a picker through the scripted modal; the handler saves a
  // screenshot of that state and then rejects.
  modal.setHandler([&](QDialog&) {
    window.query()->locate(QStringLiteral("kod"), 1);
    QApplication::processEvents();
    window.grab().save(QDir::tempPath() + QStringLiteral("/partner-shots/valasztas.png"));
    return int(QDialog::Rejected);
  });
  window.select({0, 0, {}});
}

}  // namespace

namespace {

TEST_F(PartnerFormTest, TheTaxProblemFilterListsHungarianCompaniesWithoutACheckedTaxNumber) {
  addPartner(QStringLiteral("Nincs Adószám Kft."), QStringLiteral("adoszam = ''"));
  // A blank tax-number mask counts as no tax number at all.
  addPartner(QStringLiteral("Üres Forma Bt."), QStringLiteral("adoszam = '        - -  '"));
  addPartner(QStringLiteral("Ellenőrzött Zrt."), QStringLiteral("adoszam = '12345676-2-41', "
                                                                "adoszam_ellenorzes_eredmenye = 'OK'"));
  addPartner(QStringLiteral("Hibás Kft."), QStringLiteral("adoszam = '12345676-2-41', "
                                                          "adoszam_ellenorzes_eredmenye = 'ERR'"));
  addPartner(QStringLiteral("Sosem Ellenőrzött Kft."), QStringLiteral("adoszam = '12345676-2-41', "
                                                                      "adoszam_ellenorzes_eredmenye = NULL"));
  addPartner(QStringLiteral("Kovács János"), QStringLiteral("adoszam = ''"));
  addPartner(QStringLiteral("Belső Kft."), QStringLiteral("adoszam = '', partner_tipus = 4"));
  addPartner(QStringLiteral("Alpen Kft."), QStringLiteral("adoszam = '', orszag = 'Ausztria'"));
  showActive();
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  window.CheckBox_adoszam_hibas->setChecked(true);
  refresh();
  // Only the missing, blank, failed and never-checked tax numbers are listed; the checked one, the
  // person's name, the internal partner and the Austrian one stay out.
  EXPECT_EQ(names(), QStringList({"Hibás Kft.", "Nincs Adószám Kft.", "Sosem Ellenőrzött Kft.", "Üres Forma Bt."}));
}

}  // namespace

namespace {

TEST_F(PartnerFormTest, ShowingClearsTheFiltersWhenTheUserAsksAndKeepsTheNameFilterOnlyForSelection) {
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  typeInto(window.Edit_Nev, QStringLiteral("Al"));
  typeInto(window.Edit_Email, QStringLiteral("x"));
  // Closing keeps the typed filters in the controls for the next showing.
  window.close();
  QString nameFilter;
  QString emailFilter;
  modal.setHandler([&](QDialog&) {
    nameFilter = window.Edit_Nev->text();
    emailFilter = window.Edit_Email->text();
    return int(QDialog::Rejected);
  });
  typeInto(window.Edit_Nev, QStringLiteral("Al"));
  // Opening as a picker keeps both filters, which the handler records while the dialog is up.
  window.select({0, 0, {}});
  EXPECT_EQ(nameFilter, QStringLiteral("Al")) << "a picker keeps what the user typed last";
  EXPECT_EQ(emailFilter, QStringLiteral("x"));
  // Showing for maintenance drops only the name filter.
  showActive();
  EXPECT_EQ(window.Edit_Nev->text(), QString()) << "maintenance starts without a name filter";
  EXPECT_EQ(window.Edit_Email->text(), QStringLiteral("x"));
  window.close();
  // With this setup flag every filter is cleared when the window starts, so the picker then sees
  // an empty e-mail filter.
  setSetup(QStringLiteral("partnertorzsben_szurotorles_indulaskor = 1"));
  window.select({0, 0, {}});
  EXPECT_EQ(emailFilter, QString());
}

TEST_F(PartnerFormTest, FilterBarRemarksTabAndWarningGroupShowWhatNeedsAttention) {
  const int alfa = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("megjegyzes_biz = 'Csak előre fizetés', "
                                                                          "figyelmezteto_uzenet = 'Vigyázat'"));
  const int beta = addPartner(QStringLiteral("Béta Kft."));
  showActive();
  // The bar blinks only while the area is collapsed and a filter line is in force.
  window.blinkFilterBar();
  EXPECT_FALSE(window.filterAlertShown());
  window.toggleFilterPanel();
  window.blinkFilterBar();
  EXPECT_TRUE(window.filterAlertShown()) << "the state filter \"Aktív\" is a filter line";
  // The alert alternates with each blink.
  window.blinkFilterBar();
  EXPECT_FALSE(window.filterAlertShown());
  window.ComboBox_hasznalatban->setCurrentIndex(3);
  refresh();
  window.blinkFilterBar();
  // After "Mind" and a refresh no filter line is in force, so there is nothing to blink for.
  EXPECT_FALSE(window.filterAlertShown());

  QTabBar* tabs = window.PageControl1->tabBar();
  // Index 3 is the remarks tab, "Megjegyzés", in the tab order checked in the first test.
  const int remarks = 3;
  locate(alfa);
  QSet<QRgb> colours;
  for (int beat = 0; beat < 2; ++beat) {
    window.filterTick();
    colours << tabs->tabTextColor(remarks).rgb();
  }
  // Alfa has a document remark, so over two ticks the tab text takes two colours, one of them
  // white.
  EXPECT_EQ(colours.size(), 2);
  EXPECT_TRUE(colours.contains(QColor(Qt::white).rgb()));
  // Alfa's warning message turns the warning group's text dark red; Béta's plain black follows.
  EXPECT_EQ(window.GroupBox_figyelmezteto->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
  locate(beta);
  for (int beat = 0; beat < 2; ++beat) {
    window.filterTick();
    EXPECT_NE(tabs->tabTextColor(remarks), QColor(Qt::white));
  }
  EXPECT_EQ(window.GroupBox_figyelmezteto->palette().color(QPalette::WindowText), QColor(Qt::black));
  // On its own tab it does not blink.
  locate(alfa);
  window.showTab(QStringLiteral("Megjegyzés"));
  for (int beat = 0; beat < 2; ++beat) {
    window.filterTick();
    EXPECT_NE(tabs->tabTextColor(remarks), QColor(Qt::white));
  }
}

TEST_F(PartnerFormTest, AFilterBoxWithTheFocusIsLighterThanTheWindow) {
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  const QColor window50 = ActiveColors()[SlotWindow];
  // The window colour must not be black, or the lighter shade could not be told from a plain
  // lightened black.
  ASSERT_NE(window50.rgb() & 0xFFFFFF, 0u);
  // Each channel goes up by 50 and is capped at 255, so 100 becomes 150 and 220 becomes 255.
  const QColor lighter(qMin(window50.red() + 50, 255), qMin(window50.green() + 50, 255),
                       qMin(window50.blue() + 50, 255));
  window.Edit_Telepules->setFocus();
  EXPECT_EQ(window.Edit_Telepules->palette().color(QPalette::Base), lighter);
  window.ComboBox_kvota->setFocus();
  // Once the focus leaves, the town filter returns to the grid colour and the quota combo takes
  // the lighter one.
  EXPECT_EQ(window.Edit_Telepules->palette().color(QPalette::Base), ActiveColors()[SlotGrid]);
  EXPECT_EQ(window.ComboBox_kvota->palette().color(QPalette::Base), lighter);
}

TEST_F(PartnerFormTest, TheCodeShowsWithEightDigitsAndHelpOpensPage302) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  QList<QUrl> opened;
  // The opener records each URL and reports success, so the help action's target can be checked.
  MasterDataForm::setUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  showActive();
  const int column = window.DBGridMAIN->positionOf(QStringLiteral("kod"));
  ASSERT_GE(column, 0);
  EXPECT_EQ(window.DBGridMAIN->model()->index(0, column).data().toString(),
            QStringLiteral("%1").arg(kod, 8, 10, QLatin1Char('0')));
  EXPECT_EQ(window.DBGridMAIN->titleAt(column), QStringLiteral("Kód"));
  window.Segitseg->trigger();
  // The opener is reset so that later tests do not use this capture.
  MasterDataForm::setUrlOpener({});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("?page_id=302")));
}

TEST_F(PartnerFormTest, EscInAListCancelsItsChangeBeforeItClosesTheWindow) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  window.showTab(QStringLiteral("Bank és fizetés"));
  // A new bank row is inserted on the bank tab.
  QTest::mouseClick(window.Bank->ButtonUj, Qt::LeftButton);
  auto* bank = child<QLineEdit>("DBEdit_bank_neve");
  typeInto(bank, QStringLiteral("OTP"));
  // The first Esc cancels the unsaved bank row: the window stays open, the list is back in Browse
  // and nothing reached partner_bank.
  QTest::keyClick(bank, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Bank->query()->state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner_bank")), QStringLiteral("0"));
  // With nothing pending, a second Esc closes the window.
  QTest::keyClick(bank, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PartnerFormTest, ClosingWithAPendingListChangeAsksFirst) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  window.showTab(QStringLiteral("Kapcsolat"));
  QTest::mouseClick(window.Kapcsolat->ButtonUj, Qt::LeftButton);
  // "No" to the pending-transaction question keeps the window open with the insert still pending.
  dialogs.answer(MsgNo);
  window.close();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Folyamatban lévő tranzakció"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Kapcsolat->query()->state(), Dataset::State::Insert);
  // "Yes" closes the window and drops the new contact row, as the empty partner_emailtar shows.
  dialogs.answer(MsgYes);
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner_emailtar")), QStringLiteral("0"));
}

}  // namespace

namespace {

TEST_F(PartnerFormTest, SeveralRowsCanBeMarkedUntilARowIsChanged) {
  addPartner(QStringLiteral("Alfa Kft."));
  addPartner(QStringLiteral("Béta Kft."));
  addPartner(QStringLiteral("Gamma Kft."));
  showActive();
  const auto rowCenter = [&](int row) {
    return window.DBGridMAIN->visualRect(window.DBGridMAIN->model()->index(row, 0)).center();
  };
  QTest::mouseClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, rowCenter(0));
  // A Ctrl-click adds row 2 to row 0 and moves the current record to Gamma.
  QTest::mouseClick(window.DBGridMAIN->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(2));
  EXPECT_EQ(window.DBGridMAIN->selectionModel()->selectedRows().size(), 2);
  EXPECT_EQ(field("nev"), QStringLiteral("Gamma Kft."));
  // Editing the current record narrows the selection to the edited row.
  typeInto(window.FirstField, QStringLiteral("Gamma Zrt."));
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  ASSERT_EQ(window.DBGridMAIN->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(window.DBGridMAIN->selectionModel()->selectedRows()[0].row(), 2);
}

}  // namespace

namespace {

// Stands for the attached-files window: takes the owner links as properties, as the real
// one does.
class FilesWindow : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int partner_kod MEMBER partner_kod)
  Q_PROPERTY(int projekt_kod MEMBER projekt_kod)

 public:
  // The object name is what the form looks up in WindowRegistry, and registering makes the window
  // findable there.
  FilesWindow() {
    setObjectName(QStringLiteral("file_listaForm"));
    WindowRegistry::instance().add(this);
  }
  // Leaving the registry on destruction keeps a stale pointer out of it for later tests.
  ~FilesWindow() override { WindowRegistry::instance().remove(this); }
  // Starts at -1, so the check that it is set to Béta's code cannot pass by default.
  int partner_kod = -1;
  int projekt_kod = 0;
};

TEST_F(PartnerFormTest, AttachedFilesOpenForTheCurrentPartnerWithEveryProject) {
  addPartner(QStringLiteral("Alfa Kft."));
  const int beta = addPartner(QStringLiteral("Béta Kft."));
  showActive();
  locate(beta);
  // Created after locate, so the form finds it registered when the action runs.
  FilesWindow files;
  QStringList opened;
  // The handler records which dialog the form opened modally and rejects it.
  modal.setHandler([&](QDialog& dialog) {
    opened << dialog.objectName();
    return int(QDialog::Rejected);
  });
  window.Kapcsolt_fajlok->trigger();
  EXPECT_EQ(opened, QStringList({"file_listaForm"}));
  EXPECT_EQ(files.partner_kod, beta);
  EXPECT_EQ(files.projekt_kod, 0);
  EXPECT_TRUE(dialogs.calls().empty());
}

}  // namespace

#include "partner_form_test.moc"
