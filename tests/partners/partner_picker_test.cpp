/*
 * Drives the main window's partner picker end to end against a test database with a real
 * PartnerForm registered for the main window to find. The fixture fixes the clock, connects the
 * data module, loads the March calendar fixture and changes two partners so that the picker's
 * presets must leave them out. ScriptedModal's handler takes the place of the form's modal run: it
 * inspects the list and presets, picks a row, and returns a result. The test then checks the main
 * window's stored code, its edit text, and the calendar row counts before and after F12.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/menu_form.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "partners/partner_form.h"
#include "tests/cashflow/calendar_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// The main window and the real partner window, found by name as the program finds it.
struct PartnerPickerTest : ::testing::Test {
  // The body runs after every member, including the main window, has been constructed, so the
  // clock, colour schemes and connection are set up after the window exists but before it is
  // shown.
  PartnerPickerTest() {
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    InitColorSchemes();
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // The fixture must be loaded first so that partner 103 exists for the UPDATE below.
    test::loadMarchFixture(db);
    // A supplier and an inactive customer that the caller's presets keep out of the list.
    db.exec(
        QStringLiteral("UPDATE partner SET partner_tipus = 2 WHERE kod = 103;"
                       "INSERT INTO partner (kod, nev, hasznalatban) VALUES (104, 'Delta Kft.', 0)"));
    partners = std::make_unique<PartnerForm>();
    WindowRegistry::instance().add(partners.get());
  }
  ~PartnerPickerTest() override {
    // This runs in the destructor body, before the members are destroyed, so the registry drops
    // the form while the pointer is still valid.
    WindowRegistry::instance().remove(partners.get());
    Clock::setFixed({});
    ClearColorSchemes();
  }

  // Declared first, so these are constructed before the database, the data module and the main
  // window, and destroyed after them.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  MenuForm window;
  std::unique_ptr<PartnerForm> partners;
};

TEST_F(PartnerPickerTest, APartnerPickedFromTheFilterBarFillsTheEditAndFiltersTheCalendarAfterF12) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // This is the unfiltered calendar, used as the baseline for the row counts below.
  ASSERT_EQ(window.DBGridMAIN->model()->rowCount(), 33);

  QStringList listed;
  QString type;
  QString state;
  // Records what the form lists and what its two preset combo boxes show. It then moves to Alfa,
  // presses Return in the grid, and hands back whatever result the form set.
  modal.setHandler([&](QDialog& dialog) {
    EXPECT_EQ(&dialog, partners.get());
    Dataset& rows = *partners->query();
    for (int row = 0; row < rows.recordCount(); ++row)
      listed << rows.value(row, rows.fieldIndex(QStringLiteral("nev"))).toString();
    type = partners->ComboBox_partner_tipus->currentText();
    state = partners->ComboBox_hasznalatban->currentText();
    // locate fails if the presets had filtered Alfa out of the list.
    EXPECT_TRUE(rows.locate(QStringLiteral("kod"), test::kAlfa));
    QTest::keyClick(partners->DBGridMAIN, Qt::Key_Return);
    return dialog.result();
  });
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  EXPECT_EQ(type, QStringLiteral("Vevő"));
  EXPECT_EQ(state, QStringLiteral("Aktív"));
  // Only the two active customers appear: 103 is now a supplier and 104 is inactive, and the
  // presets are "Vevő" and "Aktív".
  EXPECT_EQ(listed, QStringList({"Alfa Kft.", "Béta Bt."}));
  EXPECT_EQ(window.partnerKod(), test::kAlfa);
  EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("Alfa Kft."));
  EXPECT_EQ(window.DBGridMAIN->model()->rowCount(), 33) << "picking does not re-read the calendar";

  // F12 is what applies the picked partner as a calendar filter, cutting 33 rows to 4.
  QTest::keyClick(window.DBGridMAIN, Qt::Key_F12);
  EXPECT_EQ(window.DBGridMAIN->model()->rowCount(), 4) << "Alfa's four days with items; its correction is no row";
  EXPECT_TRUE(dialogs.calls().empty());

  // Opened again, the window starts on the chosen partner; leaving it keeps the choice.
  int startedOn = 0;
  // This replaces the first handler, so the second click only reads where the form starts and
  // leaves through its exit action.
  modal.setHandler([&](QDialog&) {
    startedOn = partners->query()->field(QStringLiteral("kod")).asInteger();
    partners->Kilepes->trigger();
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(window.SpeedButton_partner_kod, Qt::LeftButton);
  EXPECT_EQ(startedOn, test::kAlfa);
  EXPECT_EQ(window.partnerKod(), test::kAlfa);
  EXPECT_EQ(window.Edit_partner_kod->text(), QStringLiteral("Alfa Kft."));
}

}  // namespace
