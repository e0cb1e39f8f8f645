/*
 * Tests saving and restoring a grid's column layout per user and window in the _grids table, the
 * two shared popup actions that do so, and DBGrid's own column handling. GridLayoutTest runs
 * against a real test database: it connects the data module, sets the current user, registers the
 * progress window and opens a read-only six-column query for the grid. Save writes one row per
 * column keyed by GridColumnKey, with its screen position, width and visibility; restore reads
 * them back through the data module's cache. DBGridTest covers the grid over an in-memory dataset:
 * selection sync, column moves, widths, visibility and title clicks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <ostream>
#include <set>
#include <tuple>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/grid_layout.h"
#include "app/progress_form.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// What a grid shows of its columns, in screen order.
struct Column {
  // The field name is used rather than the position, so layouts of grids with their columns in
  // different orders can still be compared.
  QString field;
  int width;
  bool visible;
  // Default equality lets whole layouts be compared with EXPECT_EQ and printed through PrintTo.
  bool operator==(const Column&) const = default;
};
using Layout = QList<Column>;

void PrintTo(const Column& column, std::ostream* os) {
  *os << column.field.toStdString() << "/" << column.width << (column.visible ? "" : "/hidden");
}

// Reads the grid by screen position, not by field order, so a restored order shows up as a
// different layout.
Layout layoutOf(const DBGrid& grid) {
  Layout layout;
  for (int position = 0; position < grid.columnCount(); ++position)
    layout.append({grid.fieldAt(position), grid.widthAt(position), grid.isVisibleAt(position)});
  return layout;
}

// Gives the grid a layout unlike its design: the order reversed, widths of their own,
// every second column hidden.
void rearrange(DBGrid& grid) {
  const QStringList fields = grid.fieldsInOrder();
  for (int i = 0; i < fields.size(); ++i) {
    grid.moveColumn(grid.positionOf(fields[i]), 0);
    grid.setFieldWidth(fields[i], 41 + 13 * i);
    grid.setFieldVisible(fields[i], i % 2 == 0);
  }
}

const QString kUser = QStringLiteral("admin2");

// A grid of a window over a real query, the busy window in the registry, the current
// user set, as a window's show handler has them.
struct GridLayoutTest : ::testing::Test {
  // The progress window is registered because the save looks it up there to show its progress. The
  // query is read-only over literal values: six columns, two rows.
  GridLayoutTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = kUser;
    WindowRegistry::instance().add(&progress);
    window.setObjectName(QStringLiteral("ProjektekForm"));
    query.setReadOnly(true);
    query.setSql({QStringLiteral("select kod, nev, varos, osszeg, datum, megjegyzes"),
                  QStringLiteral("  from (values (1, 'Első', 'Pécs', 100, date '2024-01-02', ''),"),
                  QStringLiteral("               (2, 'Második', 'Győr', 200, date '2024-02-03', 'x'))"),
                  QStringLiteral("       as t(kod, nev, varos, osszeg, datum, megjegyzes)")});
    query.open();
    grid.setDataset(&query);
  }
  // Removes the progress window from the registry before the member is destroyed, so the registry
  // holds no pointer to it afterwards.
  ~GridLayoutTest() override { WindowRegistry::instance().remove(&progress); }

  // Another grid of the same name as the window designed it.
  std::unique_ptr<DBGrid> freshGrid(const QStringList& fields = {}) {
    auto fresh = std::make_unique<DBGrid>(grid.objectName(), &window);
    fresh->setDataset(&query, fields);
    return fresh;
  }

  using StoredRow = std::tuple<QString, QString, QString, int, int, int>;  // user, form, column, index, width, visible
  // A set, so comparisons ignore the order in which the server returns rows.
  std::set<StoredRow> storedRows(const QString& where = QStringLiteral("true")) {
    std::set<StoredRow> rows;
    auto table = dm.GetSQLResultTable(
        QStringLiteral("select userid, formname, columnname, \"index\", width, visible from _grids where ") + where);
    for (table->first(); !table->eof(); table->next())
      rows.insert({table->field(0).asString(), table->field(1).asString(), table->field(2).asString(),
                   table->field(3).asInteger(), table->field(4).asInteger(), table->field(5).asInteger()});
    return rows;
  }
  // The surrogate keys of all stored rows in ascending order; comparing them tells rows that were
  // rewritten from rows left in place.
  QStringList kods() {
    return db.scalar(QStringLiteral("select string_agg(kod::text, ',' order by kod) from _grids"))
        .split(QLatin1Char(','));
  }

  // Members are built in declaration order. The data module's connection exists before the query
  // uses it, and the grid, parented to the window, is destroyed before the window.
  ScriptedDialogs dialogs;
  TestDatabase db;
  TDM dm;
  ProgressForm progress;
  QWidget window;
  Dataset query{nullptr, &dm.ZConnection(), QStringLiteral("ProjektekZQuery")};
  DBGrid grid{QStringLiteral("DBGridMAIN"), &window};
};

}  // namespace

// The key is the grid name, its tag as a decimal number (0 included) and the field name run
// together, e.g. "DBGridMAIN" + "12" + "nev".
TEST(GridColumnKeyTest, RunsGridNameTagAndFieldNameTogether) {
  struct Case {
    const char* grid;
    int tag;
    const char* field;
    const char* key;
  };
  for (const Case& c : {Case{"DBGridMAIN", 0, "tenyleges_bevetel", "DBGridMAIN0tenyleges_bevetel"},
                        Case{"RxDBGrid_tervezes", 0, "datum", "RxDBGrid_tervezes0datum"},
                        Case{"DBGridMAIN", 12, "nev", "DBGridMAIN12nev"}}) {
    // No parent is needed; the key depends only on the grid itself.
    DBGrid grid(QString::fromUtf8(c.grid));
    if (c.tag != 0) setTag(&grid, c.tag);
    EXPECT_EQ(GridColumnKey(grid, QString::fromUtf8(c.field)), QString::fromUtf8(c.key));
  }
}

// Hides a widened column and moves another, then expects one row per column with its screen
// position, width and 0/1 visibility.
TEST_F(GridLayoutTest, SaveStoresEveryColumnInScreenOrderWithTheBusyWindow) {
  grid.setFieldWidth(QStringLiteral("osszeg"), 133);
  grid.setFieldVisible(QStringLiteral("osszeg"), false);
  grid.moveColumn(grid.positionOf(QStringLiteral("varos")), 0);
  grid.setFieldWidth(QStringLiteral("nev"), 150);

  SaveGridLayout(window.objectName(), grid);

  std::set<StoredRow> expected;
  for (int position = 0; position < grid.columnCount(); ++position)
    expected.insert({kUser, window.objectName(), QStringLiteral("DBGridMAIN0") + grid.fieldAt(position), position,
                     grid.widthAt(position), grid.isVisibleAt(position) ? 1 : 0});
  EXPECT_EQ(storedRows(), expected);
  // A hidden column is stored with the width it shows with again.
  EXPECT_EQ(dm.GetGrid(kUser, window.objectName(), QStringLiteral("DBGridMAIN0osszeg")).width, 133);
  EXPECT_EQ(dm.GetGrid(kUser, window.objectName(), QStringLiteral("DBGridMAIN0osszeg")).visible, 0);

  // The progress window counts columns: its maximum is the column count and it ends on the last
  // position, count - 1. It is hidden again afterwards and the cursor is restored.
  EXPECT_EQ(progress.text(),
            QStringLiteral("Kis türelmet...\nA táblázat(ok) oszlop beállításainak mentése folyamatban."));
  EXPECT_EQ(progress.maximum(), grid.columnCount());
  EXPECT_EQ(progress.position(), grid.columnCount() - 1);
  EXPECT_FALSE(progress.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Saves a rearranged layout, then restores it onto two grids: a fresh one in the designed order
// and the original one after it was changed again.
TEST_F(GridLayoutTest, RestoreGivesBackWidthsVisibilityAndOrder) {
  const Layout designed = layoutOf(grid);
  rearrange(grid);
  const Layout saved = layoutOf(grid);
  ASSERT_NE(saved, designed);
  SaveGridLayout(window.objectName(), grid);

  // On a grid as designed (the window shown anew) and on one changed after the save.
  auto fresh = freshGrid();
  ASSERT_EQ(layoutOf(*fresh), designed);
  // Moves the first column to the end and shows every column at width 90, so nothing of the saved
  // layout is still in place.
  grid.moveColumn(0, grid.columnCount() - 1);
  for (int position = 0; position < grid.columnCount(); ++position) {
    grid.setVisibleAt(position, true);
    grid.setWidthAt(position, 90);
  }
  for (DBGrid* target : {fresh.get(), &grid}) {
    RestoreGridLayout(window.objectName(), *target);
    EXPECT_EQ(layoutOf(*target), saved);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(dialogs.calls().empty());
}

// The rows are stored for kUser and this window; another user, or the same user under another
// window name, gets no rows and the grid stays as designed.
TEST_F(GridLayoutTest, AUserWithoutRowsSeesTheGridAsDesigned) {
  rearrange(grid);
  SaveGridLayout(window.objectName(), grid);
  CurrentUser().UserId = QStringLiteral("admin");
  auto fresh = freshGrid();
  const Layout designed = layoutOf(*fresh);
  RestoreGridLayout(window.objectName(), *fresh);
  EXPECT_EQ(layoutOf(*fresh), designed);
  // The other window's name finds nothing either.
  CurrentUser().UserId = kUser;
  RestoreGridLayout(QStringLiteral("PartnerForm"), *fresh);
  EXPECT_EQ(layoutOf(*fresh), designed);
}

// All columns saved hidden with widths 60 + position. On restore they are all shown, each with its
// stored width.
TEST_F(GridLayoutTest, ALayoutWithEveryColumnHiddenShowsThemAll) {
  for (int position = 0; position < grid.columnCount(); ++position) {
    grid.setWidthAt(position, 60 + position);
    grid.setVisibleAt(position, false);
  }
  SaveGridLayout(window.objectName(), grid);
  auto fresh = freshGrid();
  RestoreGridLayout(window.objectName(), *fresh);
  for (int position = 0; position < fresh->columnCount(); ++position) {
    EXPECT_TRUE(fresh->isVisibleAt(position)) << position;
    EXPECT_EQ(fresh->widthAt(position), grid.fieldWidth(fresh->fieldAt(position)));
  }
}

// The layout is saved from five columns; the restored grid also has "megjegyzes" inserted at
// position 2. The new column keeps its designed width of 77 and its visibility, shown or hidden,
// while the others take their stored width, visibility and position.
TEST_F(GridLayoutTest, AColumnAddedAfterTheSaveKeepsItsDesignAndTheOthersTakeTheirPlaces) {
  const QStringList before{QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("varos"),
                           QStringLiteral("osszeg"), QStringLiteral("datum")};
  auto old = freshGrid(before);
  rearrange(*old);
  SaveGridLayout(window.objectName(), *old);

  for (const bool designedVisible : {true, false}) {
    QStringList after = before;
    after.insert(2, QStringLiteral("megjegyzes"));
    auto current = freshGrid(after);
    current->setFieldWidth(QStringLiteral("megjegyzes"), 77);
    current->setFieldVisible(QStringLiteral("megjegyzes"), designedVisible);

    RestoreGridLayout(window.objectName(), *current);

    EXPECT_EQ(current->fieldWidth(QStringLiteral("megjegyzes")), 77);
    EXPECT_EQ(current->isFieldVisible(QStringLiteral("megjegyzes")), designedVisible);
    for (const QString& field : before) {
      const GridColumnLayout stored = dm.GetGrid(kUser, window.objectName(), QStringLiteral("DBGridMAIN0") + field);
      EXPECT_EQ(current->fieldWidth(field), stored.width) << field.toStdString();
      EXPECT_EQ(current->isFieldVisible(field), stored.visible == 1) << field.toStdString();
      // Position 0 is never applied directly; every other stored position is reached.
      if (stored.index > 0) {
        EXPECT_EQ(current->positionOf(field), stored.index) << field.toStdString();
      }
    }
  }
}

// The grid name contains "_", which SQL LIKE treats as a wildcard, so a row for
// "RxDBGridXtervezes" is included to check that it is not taken for this grid's row.
TEST_F(GridLayoutTest, SavingOneGridLeavesOtherGridsWindowsAndUsersAlone) {
  window.setObjectName(QStringLiteral("projektForm"));
  DBGrid tervezes(QStringLiteral("RxDBGrid_tervezes"), &window);
  tervezes.setDataset(&query);
  const QStringList others{
      QStringLiteral("('admin2', 'projektForm', 'RxDBGridXtervezes0nev', 0, 50, 1)"),    // "_" would match any char
      QStringLiteral("('admin2', 'projektForm', 'RxDBGrid_Arbevetel0nev', 1, 51, 1)"),   // another grid
      QStringLiteral("('admin2', 'projektForm', 'DBGridMAIN0nev', 1, 51, 1)"),           // another grid
      QStringLiteral("('admin2', 'ProjektekForm', 'RxDBGrid_tervezes0nev', 2, 52, 0)"),  // another window
      QStringLiteral("('admin', 'projektForm', 'RxDBGrid_tervezes0nev', 3, 53, 1)"),     // another user
  };
  db.exec(QStringLiteral("insert into _grids (userid, formname, columnname, \"index\", width, visible) values ") +
          others.join(QLatin1Char(',')));
  // Taken before the row of a column the grid no longer has is added, so that row is not part of
  // what must survive.
  const std::set<StoredRow> before = storedRows();
  const QString otherKods = kods().join(QLatin1Char(','));
  // A row of a column the grid no longer has belongs to the grid and goes with it.
  db.exec(
      QStringLiteral("insert into _grids (userid, formname, columnname, \"index\", width, visible) "
                     "values ('admin2', 'projektForm', 'RxDBGrid_tervezes0regi', 9, 99, 1)"));

  SaveGridLayout(window.objectName(), tervezes);

  // The underscore is escaped, so this condition selects only the saved grid's rows.
  const QString own = QStringLiteral(
      "userid = 'admin2' and formname = 'projektForm' and "
      "columnname like 'RxDBGrid\\_tervezes%'");
  EXPECT_EQ(storedRows(QStringLiteral("not (") + own + QLatin1Char(')')), before);
  // Rows of other grids, windows and users keep their keys and stay at the front; the saved grid's
  // rows are new and come after them.
  EXPECT_TRUE(kods().join(QLatin1Char(',')).startsWith(otherKods + QLatin1Char(',')));
  std::set<QString> saved;
  for (const StoredRow& row : storedRows(own)) saved.insert(std::get<2>(row));
  std::set<QString> expected;
  for (const QString& field : tervezes.fieldsInOrder()) expected.insert(GridColumnKey(tervezes, field));
  // Exactly the current fields are stored: the row for "regi", a column the grid no longer has, is
  // gone.
  EXPECT_EQ(saved, expected);
}

TEST_F(GridLayoutTest, SavingTwiceWritesTheSameRowsAgain) {
  rearrange(grid);
  SaveGridLayout(window.objectName(), grid);
  const std::set<StoredRow> first = storedRows();
  const QStringList firstKods = kods();
  SaveGridLayout(window.objectName(), grid);
  EXPECT_EQ(storedRows(), first);
  // One row per column, with no duplicates left behind by the second save.
  EXPECT_EQ(static_cast<int>(first.size()), grid.columnCount());
  // Deleted and inserted again, not updated in place.
  for (const QString& kod : kods()) EXPECT_FALSE(firstKods.contains(kod)) << kod.toStdString();
}

// A save that fails after some of its columns keeps the layout stored before, whole,
// and the next restore still finds it.
TEST_F(GridLayoutTest, ASaveThatFailsHalfwayLeavesTheFormerLayoutWhole) {
  rearrange(grid);
  SaveGridLayout(window.objectName(), grid);
  const std::set<StoredRow> before = storedRows();
  const Layout saved = layoutOf(grid);
  ASSERT_EQ(static_cast<int>(before.size()), grid.columnCount());
  db.exec(QStringLiteral(
      "CREATE FUNCTION negyedik_oszlop() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "  IF NEW.\"index\" = 3 THEN RAISE EXCEPTION 'a negyedik oszlop nem írható'; END IF; "
      "  RETURN NEW; END $$;"
      "CREATE TRIGGER negyedik BEFORE INSERT ON _grids FOR EACH ROW EXECUTE FUNCTION negyedik_oszlop();"));
  for (const QString& field : grid.fieldsInOrder()) {
    grid.setFieldWidth(field, 77);
    grid.setFieldVisible(field, true);
  }
  // The failure surfaces as DbError. The table holds the former rows, no transaction is left open
  // and the cache dataset is not left in edit state.
  EXPECT_THROW(SaveGridLayout(window.objectName(), grid), DbError);
  EXPECT_EQ(storedRows(), before);
  EXPECT_FALSE(dm.ZConnection().inTransaction());
  EXPECT_FALSE(dm.GetGridSQL().isEditing());

  auto fresh = freshGrid();
  RestoreGridLayout(window.objectName(), *fresh);
  EXPECT_EQ(layoutOf(*fresh), saved);
}

// Six fields with stored positions 0, 3, 1, 2, 4 and 10 (fields.size() + 4). Every row is hidden,
// so the all-hidden rule shows them all. Positions 1 to 4 are applied, kod ends at 0 and the field
// stored at 10 stays last.
TEST_F(GridLayoutTest, APositionBeyondTheLastColumnEndsTheOrderPassQuietly) {
  // The layout of a grid that had more columns: every column hidden, "megjegyzes" stored
  // at a position this grid does not have.
  const QStringList fields = grid.fieldsInOrder();
  const QList<int> stored{0, 3, 1, 2, 4, static_cast<int>(fields.size()) + 4};
  for (int i = 0; i < fields.size(); ++i)
    dm.SetGrid(kUser, window.objectName(), GridColumnKey(grid, fields[i]), stored[i], 55 + i, 0);

  EXPECT_NO_THROW(RestoreGridLayout(window.objectName(), grid));

  for (int i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(grid.fieldWidth(fields[i]), 55 + i) << fields[i].toStdString();
    EXPECT_TRUE(grid.isFieldVisible(fields[i])) << "the all-hidden rule still ran";
    if (stored[i] > 0 && stored[i] < fields.size()) {
      EXPECT_EQ(grid.positionOf(fields[i]), stored[i]) << fields[i].toStdString();
    }
  }
  EXPECT_EQ(grid.positionOf(fields.last()), fields.size() - 1);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Position 0 is never applied directly: the column gets there only by the others moving
// behind it, so a lone row at position 0 moves nothing.
TEST_F(GridLayoutTest, AStoredFrontPositionIsReachedOnlyByTheOthersMovingBehind) {
  const QStringList designed = grid.fieldsInOrder();
  QStringList everyRow = designed;
  everyRow.move(designed.size() - 2, 0);
  const QList<std::pair<QStringList, QStringList>> cases{
      {everyRow, everyRow},           // every column stored: the order is reached
      {{designed.last()}, designed},  // only the last column, stored at the front
  };
  for (const auto& [stored, expected] : cases) {
    // Each case empties the table and closes the cache dataset, so the restore does not reuse rows
    // cached from the previous case.
    db.exec(QStringLiteral("delete from _grids"));
    dm.GetGridSQL().close();
    for (int index = 0; index < stored.size(); ++index)
      dm.SetGrid(kUser, window.objectName(), GridColumnKey(grid, stored[index]), index, 80, 1);
    auto fresh = freshGrid();
    RestoreGridLayout(window.objectName(), *fresh);
    EXPECT_EQ(fresh->fieldsInOrder(), expected) << stored.join(QLatin1Char(',')).toStdString();
  }
}

// The GetGrid call fills the data module's cache before the table is emptied. Restore still gives
// the saved layout, so it searches that cache rather than querying per column.
TEST_F(GridLayoutTest, RestoreSearchesTheCacheInsteadOfQueryingPerColumn) {
  rearrange(grid);
  const Layout saved = layoutOf(grid);
  SaveGridLayout(window.objectName(), grid);
  ASSERT_TRUE(dm.GetGrid(kUser, window.objectName(), GridColumnKey(grid, grid.fieldAt(0))).stored());
  // Gone from the table; a restore that asked the server per column would find nothing.
  db.exec(QStringLiteral("delete from _grids"));
  auto fresh = freshGrid();
  RestoreGridLayout(window.objectName(), *fresh);
  EXPECT_EQ(layoutOf(*fresh), saved);
}

// Each user saves a different layout under the same window and grid, and switching CurrentUser
// before a restore selects that user's rows.
TEST_F(GridLayoutTest, SwitchingTheUserRestoresThatUsersLayout) {
  rearrange(grid);
  const Layout mine = layoutOf(grid);
  SaveGridLayout(window.objectName(), grid);
  CurrentUser().UserId = QStringLiteral("admin");
  grid.moveColumn(0, 2);
  grid.setWidthAt(1, 300);
  const Layout theirs = layoutOf(grid);
  SaveGridLayout(window.objectName(), grid);

  for (const auto& [user, layout] : {std::pair{kUser, mine}, std::pair{QStringLiteral("admin"), theirs}}) {
    CurrentUser().UserId = user;
    auto fresh = freshGrid();
    RestoreGridLayout(window.objectName(), *fresh);
    EXPECT_EQ(layoutOf(*fresh), layout) << user.toStdString();
  }
}

// ---- the shared actions -----------------------------------------------------------------

namespace {
// Stands in for the column editor window of the print folder.
struct RecordingEditor : QWidget, GridColumnEditor {
  void editColumns(DBGrid& grid, const QString& formName) override {
    grids.append(&grid);
    formNames.append(formName);
  }
  QList<DBGrid*> grids;
  QStringList formNames;
};
}  // namespace

// Runs once without a suffix and once with "_tervezes". The suffix is appended to both action
// names, the actions belong to the owner window, and they come after the popup's existing entry.
TEST_F(GridLayoutTest, TheSharedActionsOpenTheEditorAndSaveUnderTheWindowsName) {
  RecordingEditor editor;
  WindowRegistry::instance().add(&editor);
  for (const QString& suffix : {QString(), QStringLiteral("_tervezes")}) {
    QWidget owner;
    owner.setObjectName(QStringLiteral("MunkatarsForm") + suffix);
    DBGrid target(QStringLiteral("DBGridMAIN") + suffix, &owner);
    target.setDataset(&query);
    target.popupMenu()->addAction(QStringLiteral("Ú&jtétel felvitele"));

    const GridLayoutActions actions = AddGridLayoutActions(owner, target, suffix);

    EXPECT_EQ(actions.OszlopKarbantartas->objectName(), QStringLiteral("OszlopKarbantartas") + suffix);
    EXPECT_EQ(actions.OszlopKarbantartas->text(), QStringLiteral("Táblázat oszlopainak karbantartása"));
    EXPECT_EQ(actions.OszlopMentes->objectName(), QStringLiteral("OszlopMentes") + suffix);
    EXPECT_EQ(actions.OszlopMentes->text(), QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    EXPECT_EQ(owner.findChild<QAction*>(QStringLiteral("OszlopMentes") + suffix), actions.OszlopMentes);
    const QList<QAction*> popup = target.popupMenu()->actions();
    ASSERT_EQ(popup.size(), 3);
    EXPECT_EQ(popup[1], actions.OszlopKarbantartas);
    EXPECT_EQ(popup[2], actions.OszlopMentes);

    // The edit action hands the editor the grid and the owner's name.
    actions.OszlopKarbantartas->trigger();
    ASSERT_FALSE(editor.grids.isEmpty());
    EXPECT_EQ(editor.grids.last(), &target);
    EXPECT_EQ(editor.formNames.last(), owner.objectName());

    // After a move, the save action stores positions under the owner's name, matching the grid's
    // current order.
    target.moveColumn(0, 3);
    actions.OszlopMentes->trigger();
    for (int position = 0; position < target.columnCount(); ++position)
      EXPECT_EQ(dm.GetGrid(kUser, owner.objectName(), GridColumnKey(target, target.fieldAt(position))).index, position);
  }
  EXPECT_EQ(editor.grids.size(), 2);
  EXPECT_TRUE(dialogs.calls().empty());
  WindowRegistry::instance().remove(&editor);
}

// With no editor in the registry, the edit action reports one error box with its caption. The save
// action fails on the window name's length and shows the server's message in a second box. The
// progress window is hidden, the cursor restored and the cache not left editing.
TEST_F(GridLayoutTest, TheSharedActionsReportFailuresInTheErrorBox) {
  // Without an editor window in the registry.
  QWidget owner;
  owner.setObjectName(QStringLiteral("NagyonHosszuNevuAblakAmiNemFerBe"));  // 32 characters: too long for _grids
  DBGrid target(QStringLiteral("DBGridMAIN"), &owner);
  target.setDataset(&query);
  const GridLayoutActions actions = AddGridLayoutActions(owner, target);

  actions.OszlopKarbantartas->trigger();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow"));

  actions.OszlopMentes->trigger();
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_TRUE(dialogs.calls()[1].text.contains(QStringLiteral("character varying(30)")))
      << dialogs.calls()[1].text.toStdString();
  EXPECT_FALSE(progress.isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(dm.GetGridSQL().isEditing());
}

// ---- the grid itself --------------------------------------------------------------------

namespace {
// An in-memory dataset with neither session nor connection, four typed fields, one of them with a
// display label, and five rows.
struct DBGridTest : ::testing::Test {
  DBGridTest() {
    for (const auto& [name, type] : {std::pair{"kod", FieldType::Integer}, std::pair{"nev", FieldType::String},
                                     std::pair{"varos", FieldType::String}, std::pair{"osszeg", FieldType::Integer}})
      memory.fieldSetup(QString::fromUtf8(name)).type = type;
    memory.fieldSetup(QStringLiteral("nev")).displayLabel = QStringLiteral("Név");
    memory.open();
    fill();
    grid.setDataset(&memory);
  }
  // Rows get kod 1 to 5 and a matching name; varos and osszeg stay empty. The dataset is left on
  // the first row.
  void fill() {
    for (int i = 1; i <= 5; ++i) {
      memory.append();
      memory.field(QStringLiteral("kod")).setValue(i);
      memory.field(QStringLiteral("nev")).setValue(QStringLiteral("Partner %1").arg(i));
      memory.post();
    }
    memory.first();
  }
  Dataset memory{nullptr, nullptr, QStringLiteral("MemTable")};
  DBGrid grid{QStringLiteral("DBGridMAIN")};
};
}  // namespace

// Moving the dataset moves the grid's current and selected row. Exactly one currentChanged per
// move shows that the grid's following selection does not move the dataset a second time, and the
// same holds the other way round.
TEST_F(DBGridTest, SelectionAndCurrentRowFollowEachOtherWithoutEcho) {
  EXPECT_EQ(grid.objectName(), QStringLiteral("DBGridMAIN"));
  EXPECT_EQ(tagOf(&grid), 0);
  QSignalSpy moves(&memory, &Dataset::currentChanged);
  for (const int row : {3, 0, 4}) {
    memory.moveTo(row);
    EXPECT_EQ(grid.currentIndex().row(), row);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(row, {}));
  }
  EXPECT_EQ(moves.size(), 3);

  moves.clear();
  for (const int row : {1, 2}) {
    grid.setCurrentIndex(grid.model()->index(row, 0));
    EXPECT_EQ(memory.recNo(), row);
  }
  EXPECT_EQ(moves.size(), 2);

  // Keys move the dataset like clicks do.
  grid.setFocus();
  // From row 2, set by the last click, the down key reaches row 3 in the dataset.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(memory.recNo(), 3);
}

// Closing the dataset empties the grid's columns. On reopening, the moved order, the widths, the
// hidden column and the display label come back.
TEST_F(DBGridTest, ColumnsKeepTheirLayoutWhileTheDatasetIsClosedAndReopened) {
  grid.moveColumn(grid.positionOf(QStringLiteral("osszeg")), 0);
  grid.setFieldWidth(QStringLiteral("nev"), 170);
  grid.setFieldWidth(QStringLiteral("varos"), 66);
  grid.setFieldVisible(QStringLiteral("varos"), false);
  const Layout before = layoutOf(grid);

  memory.close();
  EXPECT_EQ(grid.columnCount(), 0);
  memory.open();
  fill();
  EXPECT_EQ(layoutOf(grid), before);
  EXPECT_EQ(grid.fieldTitle(QStringLiteral("nev")), QStringLiteral("Név"));
}

// Settings made by field name while no columns exist are kept: positionOf gives -1 until the
// dataset opens, then width, visibility and title apply, and the order is that of the field
// definitions.
TEST_F(DBGridTest, SettingsMadeBeforeTheColumnsExistApplyWhenTheyAppear) {
  memory.close();
  grid.setFieldWidth(QStringLiteral("varos"), 123);
  grid.setFieldVisible(QStringLiteral("kod"), false);
  grid.setFieldTitle(QStringLiteral("osszeg"), QStringLiteral("Összeg"));
  EXPECT_EQ(grid.positionOf(QStringLiteral("varos")), -1);
  memory.open();
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("varos")), 123);
  EXPECT_FALSE(grid.isFieldVisible(QStringLiteral("kod")));
  EXPECT_EQ(grid.titleAt(grid.positionOf(QStringLiteral("osszeg"))), QStringLiteral("Összeg"));
  EXPECT_EQ(grid.fieldsInOrder(), (QStringList{"kod", "nev", "varos", "osszeg"}));
}

// While hidden, the header section is 0 wide but widthAt reports the kept width, and a width set
// meanwhile is the one the column shows with.
TEST_F(DBGridTest, AHiddenColumnKeepsItsWidthAndShowsWithIt) {
  const int position = grid.positionOf(QStringLiteral("nev"));
  grid.setWidthAt(position, 140);
  grid.setVisibleAt(position, false);
  EXPECT_EQ(grid.widthAt(position), 140);
  grid.setWidthAt(position, 95);
  EXPECT_EQ(grid.widthAt(position), 95);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(grid.horizontalHeader()->logicalIndex(position)), 0);
  grid.setVisibleAt(position, true);
  EXPECT_EQ(grid.widthAt(position), 95);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(grid.horizontalHeader()->logicalIndex(position)), 95);
}

// moveColumn behaves like QList::move. With four columns, any position outside 0..3 throws
// std::out_of_range and leaves the order unchanged.
TEST_F(DBGridTest, MovingAColumnClosesUpTheOthersAndPositionsBeyondTheColumnsRaise) {
  const QStringList before = grid.fieldsInOrder();
  grid.moveColumn(3, 1);
  QStringList expected = before;
  expected.move(3, 1);
  EXPECT_EQ(grid.fieldsInOrder(), expected);
  for (const auto& [from, to] : {std::pair{0, 4}, std::pair{-1, 0}, std::pair{4, 0}})
    EXPECT_THROW(grid.moveColumn(from, to), std::out_of_range) << from << "->" << to;
  EXPECT_THROW(grid.setVisibleAt(4, false), std::out_of_range);
  EXPECT_THROW(grid.setWidthAt(-1, 10), std::out_of_range);
  EXPECT_EQ(grid.fieldsInOrder(), expected);
}

// The grid is shown so the header has real section positions. The click lands 10 pixels into the
// section, and the signal carries the field name, which after the move differs from the logical
// index.
TEST_F(DBGridTest, ClickingATitleNamesItsField) {
  grid.resize(600, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.moveColumn(grid.positionOf(QStringLiteral("varos")), 0);
  QSignalSpy clicks(&grid, &DBGrid::titleClicked);
  QHeaderView* titles = grid.horizontalHeader();
  for (const QString& field : {QStringLiteral("varos"), QStringLiteral("osszeg")}) {
    const int logical = titles->logicalIndex(grid.positionOf(field));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(logical) + 10, titles->height() / 2));
    ASSERT_FALSE(clicks.isEmpty());
    EXPECT_EQ(clicks.takeLast().at(0).toString(), field);
  }
}
