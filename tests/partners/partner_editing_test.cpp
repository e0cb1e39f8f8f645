/*
 * End-to-end tests of the partner window through its fixture. Each test seeds partner rows with
 * addPartner, shows the window with showActive and moves to a row with locate. It then types,
 * clicks or triggers actions. It checks three things: the messages the scripted dialogs recorded,
 * the window's widgets and dataset state, and what was written to the database, read back with
 * SQL. Parameterized suites cover tax-number entry, the register-check button, required fields,
 * the supplier permission question and edit conflicts between workstations. Answers to questions
 * are queued with dialogs.answer before the action that asks them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/field_binder.h"
#include "app/text_editor.h"
#include "app/window_registry.h"
#include "partners/partner_sublists.h"
#include "print/memo_editor_form.h"
#include "tests/partners/partner_fixture.h"

using namespace zelvik;
using zelvik::test::PartnerWindowTest;

namespace {

// Returns the caption of PageControl1's current page, so tests can tell which tab the window
// switched to by its visible text.
QString currentTab(const PartnerForm& window) {
  return window.PageControl1->tabText(window.PageControl1->currentIndex());
}

// ---- tax numbers ----------------------------------------------------------------------------------

const QString kWrongNumber = QStringLiteral(
    "A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\rA mező értéke ettől "
    "függetlenül rögzítésre kerülthet\regy ismételt rögzítgomb megnyomásával.");

// One row of the tax-number entry table. A nullptr caption means no message is expected at all. An
// empty string means exactly one message with an empty caption. registerCleared says whether
// saving must reset the stored register-check result and time.
struct TaxEntryCase {
  const char* label;
  const char* country;
  const char* widget;
  const char* value;
  const char* caption;  // of the one message; nullptr for none
  QString text;
  bool registerCleared;
};

// GoogleTest calls this to print a parameter. Printing only the label keeps failure output short
// and readable.
void PrintTo(const TaxEntryCase& c, std::ostream* os) { *os << c.label; }

class TaxEntry : public PartnerWindowTest, public ::testing::WithParamInterface<TaxEntryCase> {};

// The same flow runs for every row: type a value, press Return, leave and re-enter the field,
// save. At most one message may appear in total.
TEST_P(TaxEntry, WarnsOnceKeepsTheValueAndSavesIt) {
  const TaxEntryCase& c = GetParam();
  // The seed stores a valid tax number, a group number and an OK register check with a time.
  // Whether the save resets that check is then visible afterwards. Only the country varies by
  // case.
  const int kod = addPartner(QStringLiteral("Alfa Kft."),
                             QStringLiteral("orszag = '%1', adoszam = '62601816-2-41', adoszam_ellenorzes_eredmenye = "
                                            "'OK', adoszam_ellenorizve = '2024-05-06 10:11:12', adoszam_csoportos = "
                                            "'12345676-5-41'")
                                 .arg(QString::fromUtf8(c.country)));
  showActive();
  locate(kod);
  auto* edit = child<QLineEdit>(c.widget);
  typeInto(edit, QString::fromUtf8(c.value));
  // Return ends the entry. Any warning for the typed value is expected to appear from here.
  QTest::keyClick(edit, Qt::Key_Return);
  // Leaving the field again and saving bring no second message.
  window.DBGridMAIN->setFocus();
  edit->setFocus();
  // Rogzites is the save action. The typed value reaches the database through it even when a
  // warning was shown.
  window.Rogzites->trigger();
  // The call list is copied once so that every assertion below reads the same list.
  std::vector<ScriptedDialogs::Call> shown = dialogs.calls();
  if (c.caption) {
    // Exactly one call is required. A repeat of the warning on leaving the field or on saving
    // would make the size 2.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(shown[0].text, c.text);
  } else {
    EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  }
  // Picks the column from the widget name. DBEdit_Adoszam maps to adoszam, and the only other
  // widget used in the table maps to adoszam_csoportos.
  const QString column = QLatin1String(c.widget) == QLatin1String("DBEdit_Adoszam")
                             ? QStringLiteral("adoszam")
                             : QStringLiteral("adoszam_csoportos");
  // The stored value must equal the typed text in every row, including rows that warned.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT %1 FROM partner WHERE kod = %2").arg(column).arg(kod)),
            QString::fromUtf8(c.value))
      << "the rules only warn";
  // coalesce turns a NULL check time into '-'. A cleared register therefore reads "/-": an empty
  // result text and a NULL time. An untouched one still reads the seeded "OK/2024-05-06 10:11:12".
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT adoszam_ellenorzes_eredmenye || '/' || coalesce(adoszam_ellenorizve::text, "
                               "'-') FROM partner WHERE kod = %1")
                    .arg(kod)),
      c.registerCleared ? QStringLiteral("/-") : QStringLiteral("OK/2024-05-06 10:11:12"));
}

// In this table only Hungarian entries into the main tax field clear the register check; foreign
// entries and group-field entries keep it. Eleven digits without hyphens pass like the hyphenated
// form. Type-3 and type-5 numbers typed into the main field are sent to the group field. Foreign
// values are unchecked in the main field but length-checked in the group field. The last argument
// names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxEntry,
    ::testing::Values(
        TaxEntryCase{"valid_hungarian", "Magyarország", "DBEdit_Adoszam", "12345676-2-41", nullptr, {}, true},
        TaxEntryCase{"eleven_digits", "Magyarország", "DBEdit_Adoszam", "12345676241", nullptr, {}, true},
        TaxEntryCase{"wrong_length", "Magyarország", "DBEdit_Adoszam", "1234567-2-41", "",
                     QStringLiteral("A megadott adószám hossza hibás"), true},
        TaxEntryCase{"wrong_check_digit", "Magyarország", "DBEdit_Adoszam", "12345675-2-41", "Adószám hiba",
                     kWrongNumber, true},
        TaxEntryCase{"type_3_belongs_to_the_group_field", "Magyarország", "DBEdit_Adoszam", "12345676-3-41",
                     "Adószám rossz helyen",
                     QStringLiteral("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" "
                                    "mezőbe kell írni!"),
                     true},
        TaxEntryCase{"group_number_in_the_tax_field", "Magyarország", "DBEdit_Adoszam", "12345676-5-41",
                     "Adószám rossz helyen",
                     QStringLiteral("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" "
                                    "mezőbe kell írni!"),
                     true},
        TaxEntryCase{"foreign_partner_unchecked", "Ausztria", "DBEdit_Adoszam", "ATU12", nullptr, {}, false},
        TaxEntryCase{
            "valid_group_number", "Magyarország", "DBEdit_adoszam_csoportos", "12345676-5-41", nullptr, {}, false},
        TaxEntryCase{"non_group_number_in_the_group_field", "Magyarország", "DBEdit_adoszam_csoportos", "12345676-2-41",
                     "Adószám rossz helyen",
                     QStringLiteral("A megadott adószám NEM csoportos közös adószám, ezt nem lehet ebbe a mezőbe kell "
                                    "írni!"),
                     false},
        TaxEntryCase{"wrong_group_number", "Magyarország", "DBEdit_adoszam_csoportos", "12345670-5-41", "Adószám hiba",
                     kWrongNumber, false},
        TaxEntryCase{"foreign_group_number_is_checked", "Ausztria", "DBEdit_adoszam_csoportos", "123", "",
                     QStringLiteral("A megadott adószám hossza hibás"), false}),
    [](const auto& info) { return std::string(info.param.label); });

// One stored register-check state for the tax status button. A nullptr check time is seeded as SQL
// NULL. icon is the index actionIconIndex must report, and text is the message shown by clicking.
struct StatusCase {
  const char* label;
  const char* country;
  const char* adoszam;
  const char* result;
  const char* checked;  // nullptr: never checked
  int icon;
  bool enabled;
  QString text;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.label; }

class TaxStatus : public PartnerWindowTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(TaxStatus, TheButtonShowsTheStoredRegisterCheck) {
  const StatusCase& c = GetParam();
  // Builds the SET clause from the case. The time is quoted when given and written as the literal
  // NULL otherwise, so the never-checked rows store no time.
  const int kod = addPartner(
      QStringLiteral("Alfa Kft."),
      QStringLiteral("orszag = '%1', adoszam = '%2', adoszam_ellenorzes_eredmenye = '%3', adoszam_ellenorizve = %4")
          .arg(QString::fromUtf8(c.country), QString::fromUtf8(c.adoszam), QString::fromUtf8(c.result),
               c.checked ? QStringLiteral("'%1'").arg(QLatin1String(c.checked)) : QStringLiteral("NULL")));
  // A second row, so the grid holds more than the partner that is located.
  addPartner(QStringLiteral("Béta Kft."));
  showActive();
  locate(kod);
  // The icon and the enabled state come only from the stored columns; nothing is typed in this
  // test.
  EXPECT_EQ(actionIconIndex(window.AdoszamStatusz), c.icon);
  EXPECT_EQ(window.AdoszamStatusz->isEnabled(), c.enabled);
  // The click handler is called directly rather than through the action. The message is therefore
  // checked even in the rows where the button is disabled.
  window.adoszamStatuszClicked();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  // Every row expects exactly one message with an empty caption.
  EXPECT_EQ(dialogs.calls()[0].caption, QString());
  EXPECT_EQ(dialogs.calls()[0].text, c.text);
}

// By the table, a stored OK gives index 41, ERR and HIBÁS give 56, another result such as TORZS
// gives 42, and no check gives 6. The button is disabled without a tax number, for the all-blank
// hyphenated form and for a foreign partner. The foreign partner still reports its stored result
// in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxStatus,
    ::testing::Values(
        StatusCase{"ok", "Magyarország", "62601816-2-41", "OK", "2024-05-06 10:11:12", 41, true,
                   QStringLiteral("Alfa Kft.\rAdószám: 62601816-2-41\rNAV Adószámellenőrzés eredménye: OK "
                                  "(2024.05.06. 10:11:12)")},
        StatusCase{"err", "Magyarország", "62601816-2-41", "ERR", "2024-05-06 10:11:12", 56, true,
                   QStringLiteral("Alfa Kft.\rAdószám: 62601816-2-41\rNAV Adószámellenőrzés eredménye: ERR "
                                  "(2024.05.06. 10:11:12)")},
        StatusCase{"hibas", "Magyarország", "62601816-2-41", "HIBÁS", "2024-05-06 10:11:12", 56, true,
                   QStringLiteral("Alfa Kft.\rAdószám: 62601816-2-41\rNAV Adószámellenőrzés eredménye: HIBÁS "
                                  "(2024.05.06. 10:11:12)")},
        StatusCase{"other_result", "Magyarország", "62601816-2-41", "TORZS", "2024-05-06 10:11:12", 42, true,
                   QStringLiteral("Alfa Kft.\rAdószám: 62601816-2-41\rNAV Adószámellenőrzés eredménye: TORZS "
                                  "(2024.05.06. 10:11:12)")},
        StatusCase{"never_checked", "Magyarország", "62601816-2-41", "", nullptr, 6, true,
                   QStringLiteral("Alfa Kft.\rAdószám: 62601816-2-41\rNAV Adószámellenőrzés még nem történt.")},
        StatusCase{"no_tax_number", "Magyarország", "", "", nullptr, 6, false, QStringLiteral("Nincs adószám")},
        StatusCase{"empty_hyphenated_form", "Magyarország", "        - -  ", "", nullptr, 6, false,
                   QStringLiteral("Nincs adószám")},
        StatusCase{"foreign", "Ausztria", "ATU12345678", "OK", "2024-05-06 10:11:12", 6, false,
                   QStringLiteral("Alfa Kft.\rAdószám: ATU12345678\rNAV Adószámellenőrzés eredménye: OK "
                                  "(2024.05.06. 10:11:12)")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PartnerWindowTest, AChangedTaxNumberShowsAsNotCheckedAndTheGroupAndEuFieldsFollowTheCountry) {
  // No country is given here, and the group and EU fields are expected to be open for this row.
  // The stored check is stamped with now().
  const int hu = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("adoszam = '62601816-2-41', "
                                                                        "adoszam_ellenorzes_eredmenye = 'OK', "
                                                                        "adoszam_ellenorizve = now()"));
  const int at = addPartner(QStringLiteral("Alpen GmbH"), QStringLiteral("orszag = 'Ausztria'"));
  const int atEu =
      addPartner(QStringLiteral("Alpen EU GmbH"), QStringLiteral("orszag = 'Ausztria', adoszam_eu = 'X1'"));
  showActive();
  // The two predicates tie the read-only state to the background colour. Locked means read-only on
  // grey C0C0C0; open means editable on white. Both must hold.
  const auto locked = [](QLineEdit* edit) {
    return edit->isReadOnly() && edit->palette().color(QPalette::Base) == QColor(0xC0, 0xC0, 0xC0);
  };
  const auto open = [](QLineEdit* edit) {
    return !edit->isReadOnly() && edit->palette().color(QPalette::Base) == QColor(Qt::white);
  };
  locate(at);
  EXPECT_TRUE(locked(window.DBEdit_adoszam_csoportos));
  EXPECT_TRUE(locked(window.DBEdit_Adoszam_EU));
  locate(atEu);
  EXPECT_TRUE(locked(window.DBEdit_adoszam_csoportos));
  // For a foreign partner the EU field stays open when it already holds a value, while the group
  // field stays locked.
  EXPECT_TRUE(open(window.DBEdit_Adoszam_EU)) << "a value already there stays editable";
  locate(hu);
  EXPECT_TRUE(open(window.DBEdit_adoszam_csoportos));
  EXPECT_TRUE(open(window.DBEdit_Adoszam_EU));
  // 41 is the same index the ok row of the status table expects for a stored OK.
  EXPECT_EQ(actionIconIndex(window.AdoszamStatusz), 41);

  typeInto(window.DBEdit_Adoszam, QStringLiteral("12345676-2-41"));
  QTest::keyClick(window.DBEdit_Adoszam, Qt::Key_Tab);
  // Typing a new number and tabbing out switches the icon to 6 at once, before any save. The
  // message below then reports the new number as not yet checked.
  EXPECT_EQ(actionIconIndex(window.AdoszamStatusz), 6);
  window.adoszamStatuszClicked();
  EXPECT_EQ(dialogs.calls().back().text,
            QStringLiteral("Alfa Kft.\rAdószám: 12345676-2-41\rNAV Adószámellenőrzés még nem történt."));
  // A new country locks the fields at once.
  window.DBComboBox_Orszag->setCurrentIndex(window.DBComboBox_Orszag->findText(QStringLiteral("Ausztria")));
  // setCurrentIndex alone does not emit activated, since Qt emits that signal only for user
  // choices. The test emits it to stand for the user picking a country.
  emit window.DBComboBox_Orszag->activated(window.DBComboBox_Orszag->currentIndex());
  EXPECT_EQ(field("orszag"), QStringLiteral("Ausztria"));
  EXPECT_TRUE(locked(window.DBEdit_adoszam_csoportos));
  // A foreign country disables the status button as soon as it is chosen.
  EXPECT_FALSE(window.AdoszamStatusz->isEnabled());
}

// ---- saving -----------------------------------------------------------------------------------------

struct RequiredCase {
  // The required field cleared in the new row, the exact error text, the tab the window must
  // switch to and the object name of the widget that must receive focus.
  const char* field;
  const char* message;
  const char* tab;
  const char* focus;
};

void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.field; }

class PartnerRequired : public PartnerWindowTest, public ::testing::WithParamInterface<RequiredCase> {};

// A save with one required field empty must show one error, jump to that field's tab and focus,
// and keep the unsaved row in Insert.
TEST_P(PartnerRequired, AnEmptyRequiredFieldShowsItsTabAndKeepsTheNewRow) {
  showActive();
  // Starting on another tab shows that a new row itself switches to Adatok.
  window.showTab(QStringLiteral("Magán"));
  window.Ujtetel->trigger();
  EXPECT_EQ(currentTab(window), QStringLiteral("Adatok"));
  // The four text fields are filled directly in the dataset. orszag and fizetesmod come from the
  // new-row defaults. The field under test is then cleared, so exactly one rule fails.
  rows().field(QStringLiteral("nev")).setValue(QStringLiteral("Új Kft."));
  rows().field(QStringLiteral("iszam")).setValue(QStringLiteral("1111"));
  rows().field(QStringLiteral("telepules")).setValue(QStringLiteral("Budapest"));
  rows().field(QStringLiteral("cim")).setValue(QStringLiteral("Fő utca 2."));
  rows().field(QLatin1String(GetParam().field)).clear();
  // Moving away from the field's tab first makes the jump back to it observable.
  window.showTab(QStringLiteral("Megjegyzés"));
  window.Rogzites->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Tétel felviteli hiba"));
  EXPECT_EQ(dialogs.calls()[0].text, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(currentTab(window), QString::fromUtf8(GetParam().tab));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(GetParam().focus));
  EXPECT_EQ(rows().state(), Dataset::State::Insert);
  // No partner row other than the one with code 0 may exist, so the failed save wrote nothing.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner WHERE kod <> 0")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PartnerRequired,
    ::testing::Values(RequiredCase{"nev", "A nev mező nem maradhat üresen!", "Adatok", "FirstField"},
                      RequiredCase{"orszag", "Az ország mező nem maradhat üresen!", "Adatok", "DBComboBox_Orszag"},
                      RequiredCase{"iszam", "Az irányítószám mező nem maradhat üresen!", "Adatok", "DBEdit_Iszam"},
                      RequiredCase{"telepules", "A település mező nem maradhat üresen!", "Adatok", "DBEdit_Telepules"},
                      RequiredCase{"cim", "A cim mező nem maradhat üresen!", "Adatok", "DBEdit_Cim"},
                      RequiredCase{"fizetesmod", "A fizetésmód mező nem maradhat üresen!", "Bank és fizetés",
                                   "DBEdit_fizetesmod_str"}),
    [](const auto& info) { return std::string(info.param.field); });

// Filter index 1 on the type combo means suppliers here: a new row under it gets partner_tipus 2
// and the other defaults checked below.
TEST_F(PartnerWindowTest, ANewPartnerUnderTheSupplierFilterIsASupplierWithTheDefaults) {
  showActive();
  window.ComboBox_partner_tipus->setCurrentIndex(1);
  window.Ujtetel->trigger();
  ASSERT_EQ(rows().state(), Dataset::State::Insert);
  EXPECT_EQ(field("partner_tipus"), QStringLiteral("2"));
  EXPECT_EQ(field("fizetesmod"), QStringLiteral("1"));
  EXPECT_EQ(field("fizetesi_hat_ido"), QStringLiteral("8"));
  EXPECT_EQ(field("orszag"), QStringLiteral("Magyarország"));
  EXPECT_EQ(field("hasznalatban"), QStringLiteral("1"));
  EXPECT_EQ(field("jellemzo_deviza_nev"), QStringLiteral("HUF"));
  // Five fields joined as text; "00000" requires each of them to be exactly 0.
  EXPECT_EQ(field("partner_csoport_kod") + field("uzletkoto_kod") + field("gyujto") + field("afa_mentes_forgalom") +
                field("afa_mentes_forgalom_eu"),
            QStringLiteral("00000"));
  EXPECT_TRUE(window.FirstField->hasFocus());
  EXPECT_EQ(window.DBComboBox_Partner_tipus->currentText(), QStringLiteral("Szállító"));
  EXPECT_EQ(window.DBComboBox_Orszag->currentText(), QStringLiteral("Magyarország"));
  window.showTab(QStringLiteral("Kapcsolat"));
  // Contact rows need a saved partner, so before the save the Kapcsolat list is hidden and an
  // explanatory label is shown in its place.
  EXPECT_FALSE(window.Kapcsolat->isVisible());
  EXPECT_TRUE(window.Label_kapcsolat_info->isVisible());
  EXPECT_EQ(window.Label_kapcsolat_info->text(),
            QStringLiteral("Kapcsolat sorok csak a partner rögzítése után adhatók meg."));
  window.showTab(QStringLiteral("Adatok"));

  typeAndLeave(window.FirstField, QStringLiteral("Szállító Bt."));
  // Postcode 6720 fills the empty town with Szeged. Nothing is typed into the town field.
  typeAndLeave(window.DBEdit_Iszam, QStringLiteral("6720"));
  EXPECT_EQ(window.DBEdit_Telepules->text(), QStringLiteral("Szeged")) << "the town of the postcode";
  typeAndLeave(window.DBEdit_Cim, QStringLiteral("Kárász utca 1."));
  window.Rogzites->trigger();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  // concat_ws joins type, town, creating user and payment mode. The creating user is expected to
  // be admin.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('/', partner_tipus, telepules, c_userid, fizetesmod) FROM "
                                     "partner WHERE nev = 'Szállító Bt.'")),
            QStringLiteral("2/Szeged/admin/1"));
  // The insert log line ends right after "; ", while the edit and delete lines later in this file
  // carry the code there.
  EXPECT_EQ(logLines(QStringLiteral("PARTNER")), QStringList({"Új tétel rögzítve: Szállító Bt.; "}));
  window.showTab(QStringLiteral("Kapcsolat"));
  // After the save the contact list replaces the label.
  EXPECT_TRUE(window.Kapcsolat->isVisible());
  EXPECT_FALSE(window.Label_kapcsolat_info->isVisible());
  // The joined name of the payment mode is read again after the save.
  QTRY_COMPARE(field("fizetesmod_str_prl"), QStringLiteral("Átutalás"));
}

TEST_F(PartnerWindowTest, PostcodeAndTownFillEachOtherOnlyWhileTheOtherIsEmpty) {
  // Without extra columns the seeded partner has the town Budapest, so its town is not empty.
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  typeAndLeave(window.DBEdit_Iszam, QStringLiteral("6720"));
  // The town already holds Budapest, so postcode 6720 does not replace it.
  EXPECT_EQ(field("telepules"), QStringLiteral("Budapest")) << "a town is kept";
  typeAndLeave(window.DBEdit_Telepules, QString());
  // With the town emptied first, postcode 9400 now fills Sopron.
  typeAndLeave(window.DBEdit_Iszam, QStringLiteral("9400"));
  EXPECT_EQ(field("telepules"), QStringLiteral("Sopron"));
  typeAndLeave(window.DBEdit_Iszam, QString());
  // The reverse direction: with the postcode emptied, the town Szeged fills 6720.
  typeAndLeave(window.DBEdit_Telepules, QStringLiteral("Szeged"));
  EXPECT_EQ(field("iszam"), QStringLiteral("6720"));
  typeAndLeave(window.DBEdit_Telepules, QStringLiteral("Ismeretlen"));
  // An unknown town leaves the postcode filled before unchanged.
  EXPECT_EQ(field("iszam"), QStringLiteral("6720"));
}

TEST_F(PartnerWindowTest, TheTwoVatExemptionsExcludeEachOther) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  window.showTab(QStringLiteral("Egyéb"));
  // test::tick clicks the box as a user would, so the exclusion handler runs. Ticking the domestic
  // box afterwards clears the EU flag in both the field and the box.
  test::tick(window.DBCheckBox_afa_mentes_forgalom_eu);
  EXPECT_EQ(field("afa_mentes_forgalom_eu"), QStringLiteral("1"));
  test::tick(window.DBCheckBox_afa_mentes_forgalom);
  EXPECT_EQ(field("afa_mentes_forgalom"), QStringLiteral("1"));
  EXPECT_EQ(field("afa_mentes_forgalom_eu"), QStringLiteral("0"));
  EXPECT_FALSE(window.DBCheckBox_afa_mentes_forgalom_eu->isChecked());
  // Both set behind the boxes' back: saving keeps the foreign one.
  rows().field(QStringLiteral("afa_mentes_forgalom_eu")).setValue(1);
  rows().field(QStringLiteral("afa_mentes_forgalom")).setValue(1);
  window.Rogzites->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT afa_mentes_forgalom || '/' || afa_mentes_forgalom_eu FROM partner WHERE "
                                     "kod = ") +
                      QString::number(kod)),
            QStringLiteral("1/0"));
}

// Seeded partner type and ISO permission, the answers queued for the question, one per save, and
// the iso_engedely value expected afterwards.
struct IsoCase {
  const char* label;
  int tipus;
  int iso;
  std::vector<MsgButton> answers;  // one per save
  int expected;
};

void PrintTo(const IsoCase& c, std::ostream* os) { *os << c.label; }

class IsoQuestion : public PartnerWindowTest, public ::testing::WithParamInterface<IsoCase> {};

TEST_P(IsoQuestion, ASupplierNotPermittedIsAskedAboutOncePerSave) {
  const IsoCase& c = GetParam();
  // Type and permission are seeded as bare numbers in the SET clause.
  const int kod = addPartner(QStringLiteral("Gamma Kft."),
                             QStringLiteral("partner_tipus = %1, iso_engedely = %2").arg(c.tipus).arg(c.iso));
  showActive();
  locate(kod);
  for (MsgButton answer : c.answers) dialogs.answer(answer);
  // A harmless phone change puts the row into Edit, so the save runs its checks.
  typeAndLeave(child<QLineEdit>("DBEdit_Telefon"), QStringLiteral("+36 1 555 0000"));
  window.Rogzites->trigger();
  // The question is expected once when the case queues an answer and not at all otherwise.
  EXPECT_EQ(dialogs.calls().size(), c.answers.empty() ? 0u : 1u);
  for (const auto& call : dialogs.calls()) {
    EXPECT_EQ(call.caption, QStringLiteral("Zelvik CashFlow dialog"));
    EXPECT_EQ(call.text, QStringLiteral("A szállító partner nem engedélyezett beszállító az ISO lapon! Kívánja "
                                        "engedélyezni?"));
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT iso_engedely FROM partner WHERE kod = ") + QString::number(kod)).toInt(),
            c.expected);
  // Every answer, No included, ends with a finished save in Browse.
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
}

// Types 2 and 3 with permission 3 are asked. Yes stores 1 and No keeps 3. A permitted supplier (2)
// and a customer (1) are not asked, and type 4 is set to 1 without any question.
INSTANTIATE_TEST_SUITE_P(Cases, IsoQuestion,
                         ::testing::Values(IsoCase{"supplier_no_keeps_it", 2, 3, {MsgNo}, 3},
                                           IsoCase{"supplier_yes_permits", 2, 3, {MsgYes}, 1},
                                           IsoCase{"both_types_asked", 3, 3, {MsgYes}, 1},
                                           IsoCase{"permitted_not_asked", 2, 2, {}, 2},
                                           IsoCase{"customer_not_asked", 1, 3, {}, 3},
                                           IsoCase{"internal_gets_the_default", 4, 3, {}, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PartnerWindowTest, AnEditAndADeleteAreLoggedWithNameAndCode) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  // A change to the fax number makes the save an edit, so the first log line is the edit.
  typeAndLeave(child<QLineEdit>("DBEdit_Fax"), QStringLiteral("+36 1 555 0001"));
  window.Rogzites->trigger();
  // The Yes is queued before Torles asks its question. The delete then goes through, and its line
  // follows the edit line in the log.
  dialogs.answer(MsgYes);
  window.Torles->trigger();
  EXPECT_EQ(dialogs.calls().back().text, QStringLiteral("Törölhető a kijelölt tétel?"));
  EXPECT_EQ(logLines(QStringLiteral("PARTNER")),
            QStringList({QStringLiteral("Módosítás rögzítve: Alfa Kft.; %1").arg(kod),
                         QStringLiteral("Törölve: Alfa Kft.; %1").arg(kod)}));
  // The row is gone from the database after the delete.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner WHERE kod = ") + QString::number(kod)),
            QStringLiteral("0"));
}

// ---- keys, mouse and the partner type -------------------------------------------------------------------

TEST_F(PartnerWindowTest, EscCancelsAnInsertDoesNothingDuringAnEditAndClosesWhileBrowsing) {
  // Esc acts by dataset state: it drops an insert, is ignored during an edit and closes the window
  // while browsing.
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  window.Ujtetel->trigger();
  typeInto(window.FirstField, QStringLiteral("Új"));
  // Esc in the new row drops it, leaving only the seeded partner, and the window stays open.
  QTest::keyClick(window.FirstField, Qt::Key_Escape);
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(rows().recordCount(), 1);

  locate(kod);
  typeInto(window.FirstField, QStringLiteral("Alfa Zrt."));
  ASSERT_EQ(rows().state(), Dataset::State::Edit);
  // During an edit Esc keeps the row and the typed text unchanged.
  QTest::keyClick(window.FirstField, Qt::Key_Escape);
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.FirstField->text(), QStringLiteral("Alfa Zrt."));
  // Visszavonas cancels the edit, so the window is back in Browse before the last Esc.
  window.Visszavonas->trigger();

  QTest::keyClick(window.DBGridMAIN, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  // Closing by Esc asks nothing.
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PartnerWindowTest, PartnerTypesHideTheirTabsAndFields) {
  const int vevo = addPartner(QStringLiteral("Vevő Kft."), QStringLiteral("partner_tipus = 1"));
  const int belso = addPartner(QStringLiteral("Belső egység"), QStringLiteral("partner_tipus = 4"));
  const int szallito = addPartner(QStringLiteral("Szállító Kft."), QStringLiteral("partner_tipus = 2"));
  showActive();
  // Collects the captions of the visible tabs in order, reading PageControl1 again on each call.
  const auto shown = [&] {
    QStringList tabs;
    for (int i = 0; i < window.PageControl1->count(); ++i)
      if (window.PageControl1->isTabVisible(i)) tabs << window.PageControl1->tabText(i);
    return tabs;
  };
  locate(szallito);
  // By these checks a supplier shows nine tabs and a customer eight, without ISO lap. The internal
  // type 4 shows only the four listed tabs and hides the tax, language, group and collector
  // widgets.
  EXPECT_EQ(shown().size(), 9);
  locate(vevo);
  EXPECT_FALSE(shown().contains(QStringLiteral("ISO lap")));
  EXPECT_EQ(shown().size(), 8);
  EXPECT_TRUE(window.DBEdit_Adoszam->isVisible());
  locate(belso);
  EXPECT_EQ(shown(), QStringList({"Adatok", "Megjegyzés", "Magán", "Kapcsolat"}));
  for (const char* name :
       {"DBEdit_Adoszam", "SpeedButton_AdoszamStatusz", "DBEdit_adoszam_csoportos", "DBEdit_Adoszam_EU",
        "DBComboBox_masodik_nyelv", "DBEdit_partner_csoport_str", "DBCheckBox_gyujto", "Label_DBEdit_Adoszam"})
    EXPECT_FALSE(child<QWidget>(name)->isVisible()) << name;
  // Choosing another type in the edit panel applies at once.
  window.DBComboBox_Partner_tipus->setCurrentIndex(1);
  // As with the country, activated is emitted by hand to stand for a user's choice. Type 2 then
  // restores the supplier layout at once.
  emit window.DBComboBox_Partner_tipus->activated(1);
  EXPECT_EQ(field("partner_tipus"), QStringLiteral("2"));
  EXPECT_EQ(shown().size(), 9);
  EXPECT_TRUE(window.DBEdit_Adoszam->isVisible());
}

TEST_F(PartnerWindowTest, KeysOfTheWindow) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("masodik_nyelv = '00000407'"));
  showActive();
  locate(kod);
  // F5 to F9 open a collapsed filter area and go to their filter.
  window.toggleFilterPanel();
  ASSERT_TRUE(window.filterCollapsed());
  // The keys go to the grid. F7 focuses the town filter, F9 the code filter, F6 the ISO filter and
  // F5 the name filter.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F7);
  EXPECT_FALSE(window.filterCollapsed());
  EXPECT_TRUE(window.Edit_Telepules->hasFocus());
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F9);
  EXPECT_TRUE(window.Edit_Kod->hasFocus());
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F6);
  EXPECT_TRUE(window.Edit_ISO_minosites->hasFocus());
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F5);
  EXPECT_TRUE(window.Edit_Nev->hasFocus());

  // Typing does not choose in the lists that only the drop-down chooses from.
  window.ComboBox_hasznalatban->setFocus();
  // The letter key must not choose an item; only the arrow moves the choice, here to Aktív.
  QTest::keyClick(window.ComboBox_hasznalatban, Qt::Key_I);
  QTest::keyClick(window.ComboBox_hasznalatban, Qt::Key_Down);
  EXPECT_EQ(window.ComboBox_hasznalatban->currentText(), QStringLiteral("Aktív"));
  // Delete takes back the choice of the type and quota filters.
  window.ComboBox_partner_tipus->setCurrentIndex(1);
  window.ComboBox_partner_tipus->setFocus();
  // Delete clears the type filter to index -1 and sets frissites_kell. The quota filter is cleared
  // the same way below.
  QTest::keyClick(window.ComboBox_partner_tipus, Qt::Key_Delete);
  EXPECT_EQ(window.ComboBox_partner_tipus->currentIndex(), -1);
  EXPECT_TRUE(window.frissites_kell);
  window.ComboBox_kvota->setCurrentIndex(2);
  window.ComboBox_kvota->setFocus();
  QTest::keyClick(window.ComboBox_kvota, Qt::Key_Delete);
  EXPECT_EQ(window.ComboBox_kvota->currentIndex(), -1);
  window.DBComboBox_Orszag->setFocus();
  // A letter typed into the country box neither changes the field nor starts an edit.
  QTest::keyClick(window.DBComboBox_Orszag, Qt::Key_A);
  EXPECT_EQ(field("orszag"), QStringLiteral("Magyarország"));
  EXPECT_EQ(rows().state(), Dataset::State::Browse);

  // Enter in the remark memo is a line break.
  window.showTab(QStringLiteral("Megjegyzés"));
  window.DBMemo_Megjegyzes->setFocus();
  QTest::keyClicks(window.DBMemo_Megjegyzes, QStringLiteral("egy"));
  // Return inserts a newline and focus stays in the memo. The saved text keeps the \n.
  QTest::keyClick(window.DBMemo_Megjegyzes, Qt::Key_Return);
  QTest::keyClicks(window.DBMemo_Megjegyzes, QStringLiteral("ketto"));
  EXPECT_TRUE(window.DBMemo_Megjegyzes->hasFocus());
  EXPECT_EQ(window.DBMemo_Megjegyzes->toPlainText(), QStringLiteral("egy\nketto"));
  window.Rogzites->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT megjegyzes FROM partner WHERE kod = ") + QString::number(kod)),
            QStringLiteral("egy\nketto"));

  // Delete in the second-language box empties it.
  window.showTab(QStringLiteral("Adatok"));
  // The box is disabled while browsing. The seeded code shows as the text Német.
  EXPECT_FALSE(window.DBComboBox_masodik_nyelv->isEnabled()) << "only while the row is changed";
  EXPECT_EQ(window.DBComboBox_masodik_nyelv->currentText(), QStringLiteral("Német"));
  // Changing the fax number puts the row into Edit, which enables the language box.
  typeAndLeave(child<QLineEdit>("DBEdit_Fax"), QStringLiteral("1"));
  window.DBComboBox_masodik_nyelv->setFocus();
  QTest::keyClick(window.DBComboBox_masodik_nyelv, Qt::Key_Delete);
  // Delete empties the field and puts the box on index 0.
  EXPECT_EQ(field("masodik_nyelv"), QString());
  EXPECT_EQ(window.DBComboBox_masodik_nyelv->currentIndex(), 0);
}

TEST_F(PartnerWindowTest, CtrlAndTheWheelChangeTheGridFontDownToFourPoints) {
  addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  // A 9-point baseline makes the expected sizes exact.
  QFont font = window.DBGridMAIN->font();
  font.setPointSize(9);
  window.DBGridMAIN->setFont(font);
  // Sends one wheel event to the grid's viewport, 120 units of angleDelta per notch, which is one
  // standard notch. Positive notches roll up.
  const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent event(at, window.DBGridMAIN->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.DBGridMAIN->viewport(), &event);
  };
  wheel(1, Qt::ControlModifier);
  // Ctrl with one notch up grows 9 to 10. Without Ctrl the size stays 10.
  EXPECT_EQ(window.DBGridMAIN->font().pointSize(), 10);
  wheel(1, Qt::NoModifier);
  EXPECT_EQ(window.DBGridMAIN->font().pointSize(), 10);
  for (int i = 0; i < 8; ++i) wheel(-1, Qt::ControlModifier);
  // Eight notches down from 10 would reach 2, but the size stops at 4.
  EXPECT_EQ(window.DBGridMAIN->font().pointSize(), 4);
}

// Stands in for the text editor window: records what it was given and answers.
class StandInEditor : public QDialog, public TextEditor {
 public:
  StandInEditor() {
    setObjectName(QStringLiteral("Memo_editorForm"));
    WindowRegistry::instance().add(this);
  }
  ~StandInEditor() override { WindowRegistry::instance().remove(this); }
  // Records the title and the incoming text. When save is false it returns false and leaves text
  // untouched. Otherwise it replaces text with answer and returns true.
  bool editText(QString& text, const QString& title) override {
    titles << title;
    given << text;
    if (!save) return false;
    text = answer;
    return true;
  }
  QStringList titles;
  QStringList given;
  bool save = true;
  QString answer;
};

TEST_F(PartnerWindowTest, DoubleClickOnTheThreeMemosOpensTheTextEditor) {
  StandInEditor editor;
  const int kod = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("megjegyzes = 'régi'"));
  showActive();
  locate(kod);
  // Switches to the memo's page first, so the memo is visible when the double-click reaches its
  // viewport.
  const auto doubleClick = [&](QPlainTextEdit* memo) {
    window.PageControl1->setCurrentWidget(memo->parentWidget());
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
  };
  // With save off the editor is cancelled. It still receives the old text, but the row stays in
  // Browse.
  editor.save = false;
  doubleClick(window.DBMemo_Megjegyzes);
  EXPECT_EQ(editor.given, QStringList({"régi"}));
  EXPECT_EQ(rows().state(), Dataset::State::Browse) << "a cancelled editor changes nothing";
  editor.save = true;
  editor.answer = QStringLiteral("első sor\nmásodik sor");
  doubleClick(window.DBMemo_Megjegyzes);
  // An accepted editor writes its answer into the memo and puts the row into Edit.
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_EQ(window.DBMemo_Megjegyzes->toPlainText(), editor.answer);
  doubleClick(window.DBMemo_megjegyzes_figyelmeztetes);
  doubleClick(window.DBMemo_ISO_beszallitott_termekek);
  // The cancelled first call is recorded too, hence the remark title appears twice.
  EXPECT_EQ(editor.titles,
            QStringList({"Partner megjegyzés", "Partner megjegyzés", "Partnerhez kapcsolt figyelemztető üzenet",
                         "Partner - beszállított termékek (ISO)"}));
  window.Rogzites->trigger();
  // Both memos edited with the accepted answer are saved with the same text.
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT megjegyzes || '|' || iso_beszallitott_termekek FROM partner WHERE kod = ") +
                QString::number(kod)),
      editor.answer + QLatin1Char('|') + editor.answer);
}

// ---- two workstations ---------------------------------------------------------------------------

struct ConflictCase {
  // The answer to the conflict question, the name stored on the server afterwards, the name shown
  // in the edit panel and the dataset state expected after the save.
  const char* label;
  MsgButton answer;
  const char* stored;  // the partner's name on the server afterwards
  const char* shown;   // in the edit panel
  Dataset::State state;
};

void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.label; }

class PartnerConflict : public PartnerWindowTest, public ::testing::WithParamInterface<ConflictCase> {};

// Another workstation renamed the partner and changed its address while this one typed
// a name: the user chooses; the other workstation's address survives every answer.
TEST_P(PartnerConflict, TheSameFieldChangedOnAnotherWorkstationIsAQuestion) {
  const ConflictCase& c = GetParam();
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  typeAndLeave(window.FirstField, QStringLiteral("Beta Zrt."));
  // A direct UPDATE stands for the other workstation. It changes nev, the field this one edits,
  // along with cim and m_time.
  db.exec(
      QStringLiteral("UPDATE partner SET nev = 'Gamma Bt.', cim = 'Másik utca 2.', m_time = '11:12:13' WHERE kod = ") +
      QString::number(kod));
  dialogs.answer(c.answer);
  window.Rogzites->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow dialog"));
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította")));
  // The other workstation's cim is kept for every answer; only the name differs by case.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev || '|' || cim FROM partner WHERE kod = ") + QString::number(kod)),
            QString::fromUtf8(c.stored) + QStringLiteral("|Másik utca 2."));
  EXPECT_EQ(rows().state(), c.state);
  EXPECT_EQ(field("kod"), QString::number(kod));
  EXPECT_EQ(window.FirstField->text(), QString::fromUtf8(c.shown));
}

// Yes writes this workstation's name, and No reloads and shows the other name. Cancel keeps the
// server's name but leaves the typed name in the panel with the row still in Edit.
INSTANTIATE_TEST_SUITE_P(
    Answers, PartnerConflict,
    ::testing::Values(ConflictCase{"overwrite", MsgYes, "Beta Zrt.", "Beta Zrt.", Dataset::State::Browse},
                      ConflictCase{"reload", MsgNo, "Gamma Bt.", "Gamma Bt.", Dataset::State::Browse},
                      ConflictCase{"back_to_editing", MsgCancel, "Gamma Bt.", "Beta Zrt.", Dataset::State::Edit}),
    [](const auto& info) { return std::string(info.param.label); });

// Each workstation's save stamps the row, yet changes of different fields are both kept
// without a question.
TEST_F(PartnerWindowTest, DifferentFieldsChangedOnTwoWorkstationsAreBothKept) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  typeAndLeave(window.FirstField, QStringLiteral("Beta Zrt."));
  // The other workstation's save, stamps and all.
  db.exec(QStringLiteral("UPDATE partner SET cim = 'Másik utca 2.', m_userid = 'masik', m_date = current_date, "
                         "m_time = '23:59:58' WHERE kod = ") +
          QString::number(kod));
  window.activateWindow();
  window.Rogzites->trigger();
  // Only cim and the stamps changed elsewhere, while nev changed here, so no question is expected.
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev || '|' || cim FROM partner WHERE kod = ") + QString::number(kod)),
            QStringLiteral("Beta Zrt.|Másik utca 2."));
}

TEST_F(PartnerWindowTest, DeletingAPartnerAnotherWorkstationDeletedIsNoSuccess) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  addPartner(QStringLiteral("Delta Kft."));
  showActive();
  locate(kod);
  // The row is deleted behind the window's back before the delete is started.
  db.exec(QStringLiteral("DELETE FROM partner WHERE kod = ") + QString::number(kod));
  dialogs.answer(MsgYes);  // the delete question
  window.Torles->trigger();
  // Two calls: the delete question answered Yes, then the message that the row was already
  // deleted. The grid then lists only Delta Kft.
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[1].text, QStringLiteral("Ezt a sort egy másik felhasználó már törölte."));
  EXPECT_EQ(names(), QStringList({"Delta Kft."}));
}

// The real text editor, shown and activated over the partner window: a window this one
// opened never cancels the pending change underneath.
TEST_F(PartnerWindowTest, TheTextEditorOpenedFromARemarkKeepsThePendingChange) {
  MemoEditorForm editor;
  // The real editor is registered by hand and removed at the end of the test, before it is
  // destroyed at scope exit.
  WindowRegistry::instance().add(&editor);
  const int kod = addPartner(QStringLiteral("Alfa Kft."), QStringLiteral("megjegyzes = 'régi'"));
  showActive();
  locate(kod);
  typeAndLeave(window.FirstField, QStringLiteral("Beta Zrt."));
  ASSERT_EQ(rows().state(), Dataset::State::Edit);
  bool editorWasActive = false;
  // The modal handler runs in place of the dialog's event loop. It activates the editor, appends "
  // plusz" at the end of the memo, confirms with Rogzit and returns the dialog's result.
  modal.setHandler([&](QDialog& shown) {
    EXPECT_EQ(&shown, &editor);
    shown.activateWindow();
    editorWasActive = QTest::qWaitForWindowActive(&shown);
    editor.Memo->setFocus();
    QTest::keyClick(editor.Memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor.Memo, QStringLiteral(" plusz"));
    editor.Rogzit->trigger();
    return shown.result();
  });
  window.PageControl1->setCurrentWidget(window.DBMemo_Megjegyzes->parentWidget());
  QTest::mouseDClick(window.DBMemo_Megjegyzes->viewport(), Qt::LeftButton);
  WindowRegistry::instance().remove(&editor);
  EXPECT_TRUE(editorWasActive);
  EXPECT_EQ(modal.shown(), 1);
  // The pending name change survives the editor being active, and one save writes both the name
  // and the edited memo.
  EXPECT_EQ(rows().state(), Dataset::State::Edit);
  EXPECT_EQ(window.FirstField->text(), QStringLiteral("Beta Zrt."));
  window.activateWindow();
  window.Rogzites->trigger();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT nev || '|' || megjegyzes FROM partner WHERE kod = ") + QString::number(kod)),
      QStringLiteral("Beta Zrt.|régi plusz"));
}

// Activating a window the partner window did not open still drops its pending change.
TEST_F(PartnerWindowTest, AnotherWindowOfTheProgramTakingOverCancelsThePendingChange) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  typeAndLeave(window.FirstField, QStringLiteral("Beta Zrt."));
  ASSERT_EQ(rows().state(), Dataset::State::Edit);
  // An unrelated dialog shown and activated makes the window drop its edit. The database keeps the
  // old name.
  QDialog other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(rows().state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev FROM partner WHERE kod = ") + QString::number(kod)),
            QStringLiteral("Alfa Kft."));
}

}  // namespace

namespace {

// Numeric fields accept a decimal comma. 30 stays 30, 12,5 is stored as 12.50 and 2,25 as 2.25, as
// read back by the query.
TEST_F(PartnerWindowTest, DeadlineInterestAndCommissionAreTypedAsNumbers) {
  const int kod = addPartner(QStringLiteral("Alfa Kft."));
  showActive();
  locate(kod);
  window.showTab(QStringLiteral("Bank és fizetés"));
  // The deadline and interest fields are on Bank és fizetés, and the commission is on Egyéb, so
  // the tab is switched between them.
  typeAndLeave(child<QLineEdit>("DBEdit_Fizetesi_hat_ido"), QStringLiteral("30"));
  typeAndLeave(child<QLineEdit>("DBEdit_kesedelmi_kamat_fix"), QStringLiteral("12,5"));
  window.showTab(QStringLiteral("Egyéb"));
  typeAndLeave(child<QLineEdit>("DBEdit_Uzletkoto_jutalek"), QStringLiteral("2,25"));
  window.Rogzites->trigger();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT fizetesi_hat_ido || '/' || kesedelmi_kamat_fix || '/' || uzletkoto_jutalek "
                               "FROM partner WHERE kod = ") +
                QString::number(kod)),
      QStringLiteral("30/12.50/2.25"));
}

}  // namespace
