/*
 * Runs the main MenuForm together with a real ProjektekForm on the March fixture, plus a project
 * 203 that belongs to the same partner as test::kRaktar. The registry is added to WindowRegistry
 * so MenuForm's actions and its F2 lookup reach it, and each test's ScriptedModal handler inspects
 * or drives the registry while it is shown. The fixture fixes the clock and colour schemes,
 * connects, loads the fixture and only then sets the user and calls SetSetup.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "app/dressing.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/menu_form.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "registry/projektek_form.h"
#include "tests/cashflow/calendar_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// The main window and the real project registry together, on the hand-checked month
// with a second project of Béta Bt.
struct MenuFormRegistryTest : ::testing::Test {
  MenuFormRegistryTest() {
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    InitColorSchemes();
    dm.setConnectionParams(db.params());
    // Gives reconnection attempts a 5000 ms limit.
    dm.setRetryTimeoutMs(5000);
    dm.ZConnection().connectToServer();
    test::loadMarchFixture(db);
    db.exec(QStringLiteral(
        "UPDATE projektek SET helyszin = leiras WHERE kod <> 0;"
        "INSERT INTO projektek (kod, partner_kod, helyszin, leiras) VALUES (203, 102, 'Iroda', 'Iroda')"));
    CurrentUser().UserId = QStringLiteral("admin");
    dm.SetSetup(QStringLiteral("admin"));
    WindowRegistry::instance().add(&registry);
  }
  ~MenuFormRegistryTest() override {
    WindowRegistry::instance().remove(&registry);
    Clock::setFixed({});
    ClearColorSchemes();
  }

  // Reads the kod of each registry row in row order, without moving the dataset's cursor.
  QList<int> listed() {
    QList<int> kods;
    Dataset& rows = *registry.query();
    for (int row = 0; row < rows.recordCount(); ++row)
      kods << rows.value(row, rows.fieldIndex(QStringLiteral("kod"))).toInt();
    return kods;
  }
  // Moves the calendar cursor to the day's row of that project. When nothing matches it returns
  // false and leaves the cursor on the last row.
  bool moveToDay(int day, int projekt) {
    Dataset& calendar = *window._Flw_naptarZQuery;
    for (int row = 0; row < calendar.recordCount(); ++row) {
      calendar.moveTo(row);
      if (calendar.field(QStringLiteral("datum")).asDate() == QDate(2024, 3, day) &&
          calendar.field(QStringLiteral("projekt")).asInteger() == projekt)
        return true;
    }
    return false;
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  MenuForm window;
  ProjektekForm registry;
};

TEST_F(MenuFormRegistryTest, ACalendarRowOpensTheRegistryOnItsPartnersProjectsWithTheCursorOnItsProject) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QList<int> shown;
  int onProject = -1;
  QString partnerFilter;
  bool browsing = true;
  modal.setHandler([&](QDialog& dialog) {
    EXPECT_EQ(&dialog, &registry);
    shown = listed();
    onProject = registry.query()->field(QStringLiteral("kod")).asInteger();
    partnerFilter = registry.Edit_partner_kod->text();
    // Browsing means the registry is not in picker mode and its table view is visible.
    browsing = !registry.valaszto_mod && registry.IdoTablazatNezet->isVisible();
    // Rejecting closes the registry without choosing anything.
    return int(QDialog::Rejected);
  });

  ASSERT_TRUE(moveToDay(18, test::kRaktar));
  window.Projektek->trigger();
  EXPECT_EQ(shown, (QList<int>{test::kRaktar, 203})) << "only Béta Bt.'s projects";
  EXPECT_EQ(onProject, test::kRaktar);
  EXPECT_EQ(partnerFilter, QStringLiteral("Béta Bt."));
  EXPECT_TRUE(browsing);
  // The partner preset is used for one showing and is cleared afterwards.
  EXPECT_EQ(registry.elore_partner_kod, 0) << "the preset ends with the showing";

  // Every project, from where the registry was left.
  window.Projektek_mind->trigger();
  // The filter is gone, but the cursor stays on kRaktar where the registry was left.
  EXPECT_EQ(shown, (QList<int>{test::kIrodahaz, test::kRaktar, 203}));
  EXPECT_EQ(onProject, test::kRaktar);
  EXPECT_EQ(partnerFilter, QString());
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MenuFormRegistryTest, TheProjectLookupPicksInTheRegistry) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  modal.setHandler([&](QDialog&) {
    EXPECT_TRUE(registry.valaszto_mod);
    EXPECT_TRUE(registry.query()->locate(QStringLiteral("kod"), 203));
    // Kivalaszt accepts the current row, and its result is handed back to MenuForm.
    registry.Kivalaszt->trigger();
    return int(registry.result());
  });
  QTest::keyClick(window.Edit_projekt_kod, Qt::Key_F2);
  EXPECT_EQ(window.projektKod(), 203);
  // The edit shows the chosen project's description (leiras), not its code.
  EXPECT_EQ(window.Edit_projekt_kod->text(), QStringLiteral("Iroda"));
}

}  // namespace
