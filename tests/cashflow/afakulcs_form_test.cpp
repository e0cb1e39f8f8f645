/*
 * Opens the calendar rows form against a test database. It checks that a column layout stored for
 * the current user and form is applied when the window is shown, and written back when the
 * OszlopMentes action is triggered. The fixture sets the user before the form exists, connects the
 * data module and fills ten calendar days, so the grid has known rows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "app/db_grid.h"
#include "cashflow/afakulcs_form.h"
#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/cashflow/calendar_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Members are built in declaration order, so the dialog recorder and the database exist before the
// form. The destructor hides the form before any member is destroyed.
struct AFAkulcsFormTest : ::testing::Test {
  AFAkulcsFormTest() {
    CurrentUser().UserId = QStringLiteral("admin2");
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    test::createCalendar(db, QDate(2025, 1, 1), QDate(2025, 1, 10));
  }
  ~AFAkulcsFormTest() override { form.hide(); }

  ScriptedDialogs dialogs;
  TestDatabase db;
  TDM dm;
  AFAkulcsForm form;
};

// The grid is "DBGridMAIN" of "AFAkulcsForm": a layout stored under that key on the
// shared database is the one the window shows and saves.
TEST_F(AFAkulcsFormTest, TheStoredLayoutIsRestoredOnShowAndSavedUnderTheGridsName) {
  // Stores one column entry for user admin2 and form AFAkulcsForm: its key, position, width and a
  // visible flag of 1 or 0.
  const auto store = [&](const char* column, int index, int width, int visible) {
    dm.SetGrid(QStringLiteral("admin2"), QStringLiteral("AFAkulcsForm"), QLatin1String(column), index, width, visible);
  };
  store("DBGridMAIN0het", 0, 70, 1);
  store("DBGridMAIN0datum", 1, 90, 1);
  store("DBGridMAIN0kod", 2, 40, 0);
  form.show();
  DBGrid* grid = form.findChild<DBGrid*>(QStringLiteral("DBGridMAIN"));
  ASSERT_EQ(grid, form.DBGridMAIN);
  // Ten rows, one for each day from January 1 to 10.
  EXPECT_EQ(grid->model()->rowCount(), 10);
  // Without a stored layout the columns run kod, datum, het, as the calendar window test shows.
  // This order therefore comes from the stored entries.
  EXPECT_EQ(grid->fieldsInOrder(), (QStringList{"het", "datum", "kod"}));
  EXPECT_EQ(grid->fieldWidth(QStringLiteral("het")), 70);
  EXPECT_FALSE(grid->isFieldVisible(QStringLiteral("kod")));
  EXPECT_TRUE(grid->isFieldVisible(QStringLiteral("datum")));

  ASSERT_EQ(form.findChild<QAction*>(QStringLiteral("OszlopMentes")), form.OszlopMentes);
  EXPECT_TRUE(grid->popupMenu()->actions().contains(form.OszlopMentes));
  grid->setFieldWidth(QStringLiteral("datum"), 95);
  // Saving writes every column. The unchanged het and kod entries keep their values, while datum's
  // width goes from 90 to 95.
  form.OszlopMentes->trigger();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(columnname || ' ' || \"index\" || ' ' || width || ' ' || "
                                     "visible, '; ' ORDER BY \"index\") FROM _grids "
                                     "WHERE userid = 'admin2' AND formname = 'AFAkulcsForm'")),
            QStringLiteral("DBGridMAIN0het 0 70 1; DBGridMAIN0datum 1 95 1; DBGridMAIN0kod 2 40 0"));
  // Neither showing the window nor saving the layout may open a dialog.
  EXPECT_TRUE(dialogs.calls().empty());
}

}  // namespace
