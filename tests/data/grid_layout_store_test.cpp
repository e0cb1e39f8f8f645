/*
 * Runs TDM's grid-column layout store against a real PostgreSQL database. SetGrid keeps one _grids
 * row per user, form and column, and GetGrid reads it back through a cached dataset that
 * GetGridSQL exposes. DeleteGridRows removes rows by a column-name prefix. The fixture connects a
 * fresh TDM and reads or writes _grids directly, around the cache, so each test can tell a
 * database write from a cache hit. The cache is bound to one user: a change of user or a closed
 * cache makes it re-read, while a repeated lookup for the same user is answered from memory.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "data/dataset.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

const QString kUser = QStringLiteral("admin2");
const QString kForm = QStringLiteral("ProjektekForm");
const QString kColumn = QStringLiteral("DBGridMAIN0tenyleges_bevetel");

// The TestDatabase member is declared before the TDM, so it is built first and destroyed last.
struct GridLayoutStoreTest : ::testing::Test {
  GridLayoutStoreTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }

  // "index/width/visible" of the stored row, read behind the program's back.
  QString stored(const QString& user, const QString& form, const QString& column) {
    // Gives an empty string when no row matches, which the delete test reads as "deleted".
    return db.scalar(QStringLiteral("SELECT \"index\" || '/' || width || '/' || visible FROM _grids "
                                    "WHERE userid = '%1' AND formname = '%2' AND columnname = '%3'")
                         .arg(user, form, column));
  }
  // The row version: it changes with every write of the row.
  QString version(const QString& column) {
    // xmin is the id of the transaction that wrote the current row version, so an unchanged xmin
    // proves that no UPDATE reached the row.
    return db.scalar(QStringLiteral("SELECT xmin::text FROM _grids WHERE columnname = '%1'").arg(column));
  }
  int rowCount() { return db.scalar(QStringLiteral("SELECT count(*) FROM _grids")).toInt(); }
  // Writes a row the TDM's cache has not seen, with width 80 and visible 1, so tests can see when
  // the cache re-reads.
  void insertBehindTheBack(const QString& user, const QString& form, const QString& column, int index) {
    db.exec(QStringLiteral("INSERT INTO _grids (userid, formname, columnname, \"index\", width, visible) "
                           "VALUES ('%1', '%2', '%3', %4, 80, 1)")
                .arg(user, form, column)
                .arg(index));
  }

  TestDatabase db;
  TDM dm;
};

}  // namespace

TEST_F(GridLayoutStoreTest, SetGridStoresARowThatGetGridReadsBack) {
  // A missing row gives a default-constructed layout whose stored() is false.
  EXPECT_EQ(dm.GetGrid(kUser, kForm, kColumn), GridColumnLayout{});
  EXPECT_FALSE(dm.GetGrid(kUser, kForm, kColumn).stored());

  dm.SetGrid(kUser, kForm, kColumn, 3, 120, 0);

  EXPECT_EQ(dm.GetGrid(kUser, kForm, kColumn), (GridColumnLayout{3, 120, 0}));
  EXPECT_EQ(stored(kUser, kForm, kColumn), QStringLiteral("3/120/0"));
  EXPECT_EQ(rowCount(), 1);
  // The key came from the database, and the cache holds it too.
  EXPECT_FALSE(db.scalar(QStringLiteral("SELECT kod FROM _grids")).isEmpty());
  EXPECT_EQ(dm.GetGridSQL().field(QStringLiteral("kod")).asString(),
            db.scalar(QStringLiteral("SELECT kod FROM _grids")));
}

TEST_F(GridLayoutStoreTest, EqualValuesWriteNothingAndChangedValuesUpdateTheSameRow) {
  dm.SetGrid(kUser, kForm, kColumn, 1, 90, 1);
  const QString kod = db.scalar(QStringLiteral("SELECT kod FROM _grids"));
  const QString written = version(kColumn);

  // Writing the same three values again must not touch the row at all, so its xmin stays the same.
  dm.SetGrid(kUser, kForm, kColumn, 1, 90, 1);
  EXPECT_EQ(version(kColumn), written) << "an equal row was written again";
  EXPECT_EQ(rowCount(), 1);

  struct Change {
    int index, width, visible;
  };
  // Each step changes one of index, width and visible in turn, so each field alone must be enough
  // to cause a write. The unchanged key and row count show that the change updates the row in
  // place.
  for (const Change change : {Change{2, 90, 1}, Change{2, 140, 1}, Change{2, 140, 0}}) {
    const QString before = version(kColumn);
    dm.SetGrid(kUser, kForm, kColumn, change.index, change.width, change.visible);
    EXPECT_NE(version(kColumn), before) << change.index << "/" << change.width << "/" << change.visible;
    EXPECT_EQ(stored(kUser, kForm, kColumn),
              QStringLiteral("%1/%2/%3").arg(change.index).arg(change.width).arg(change.visible));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT kod FROM _grids")), kod);
    EXPECT_EQ(rowCount(), 1);
  }
}

// The names are matched exactly: a name that differs only in case or length is another
// column, and storing it inserts a row of its own.
TEST_F(GridLayoutStoreTest, FormAndColumnNamesMatchExactlyAndCaseSensitively) {
  dm.SetGrid(kUser, kForm, kColumn, 4, 100, 1);
  // Each pair differs from the stored one by case, by a truncated or padded name, or by another
  // form. GetGrid must miss each of them, and SetGrid must add a row for each, giving 1 + 5 = 6
  // rows.
  const QList<QPair<QString, QString>> others{{kForm.toLower(), kColumn},
                                              {kForm, kColumn.toUpper()},
                                              {kForm, kColumn.left(kColumn.size() - 1)},
                                              {kForm + QLatin1Char(' '), kColumn},
                                              {QStringLiteral("PartnerForm"), kColumn}};
  for (const auto& [form, column] : others) {
    EXPECT_FALSE(dm.GetGrid(kUser, form, column).stored()) << form.toStdString() << " " << column.toStdString();
    dm.SetGrid(kUser, form, column, 7, 50, 0);
  }
  EXPECT_EQ(rowCount(), 1 + others.size());
  EXPECT_EQ(dm.GetGrid(kUser, kForm, kColumn), (GridColumnLayout{4, 100, 1}));
  for (const auto& [form, column] : others) EXPECT_EQ(dm.GetGrid(kUser, form, column), (GridColumnLayout{7, 50, 0}));
}

TEST_F(GridLayoutStoreTest, TwoUsersDoNotMixAndSwitchingTheUserReopensTheCache) {
  const QString other = QStringLiteral("admin");
  dm.SetGrid(kUser, kForm, kColumn, 1, 111, 1);
  dm.SetGrid(other, kForm, kColumn, 2, 222, 0);
  EXPECT_EQ(rowCount(), 2);
  EXPECT_EQ(stored(kUser, kForm, kColumn), QStringLiteral("1/111/1"));
  EXPECT_EQ(stored(other, kForm, kColumn), QStringLiteral("2/222/0"));

  // A row written behind the cache's back shows only once the cache is re-opened, which
  // a change of user does.
  const QString late = QStringLiteral("DBGridMAIN0nev");
  // Reading for the other user switches the cache to that user, so the insert below lands while
  // the cache holds that user's rows.
  EXPECT_EQ(dm.GetGrid(other, kForm, kColumn), (GridColumnLayout{2, 222, 0}));
  insertBehindTheBack(kUser, kForm, late, 5);
  // Switching back re-reads the table, so the cache now holds both of kUser's rows, including the
  // index 5 row inserted directly.
  EXPECT_EQ(dm.GetGrid(kUser, kForm, kColumn), (GridColumnLayout{1, 111, 1}));
  EXPECT_EQ(dm.GetGrid(kUser, kForm, late).index, 5);
  EXPECT_EQ(dm.GetGridSQL().param(QStringLiteral("userid")).toString(), kUser);
  EXPECT_EQ(dm.GetGridSQL().recordCount(), 2);

  insertBehindTheBack(kUser, kForm, QStringLiteral("DBGridMAIN0varos"), 6);
  // The same user again causes no re-read, so this later insert stays unseen.
  EXPECT_FALSE(dm.GetGrid(kUser, kForm, QStringLiteral("DBGridMAIN0varos")).stored())
      << "the same user's cache is searched in memory, not re-read";
  EXPECT_FALSE(dm.GetGrid(other, kForm, late).stored());
}

TEST_F(GridLayoutStoreTest, AClosedCacheIsOpenedAgain) {
  dm.SetGrid(kUser, kForm, kColumn, 1, 100, 1);
  insertBehindTheBack(kUser, kForm, QStringLiteral("DBGridMAIN0nev"), 3);
  // Closing the cache by hand makes the next GetGrid reopen and re-read it. The reopened dataset
  // must still have tag -1 and the TDM as its parent.
  dm.GetGridSQL().close();
  EXPECT_EQ(dm.GetGrid(kUser, kForm, QStringLiteral("DBGridMAIN0nev")).index, 3);
  EXPECT_TRUE(dm.GetGridSQL().isOpen());
  EXPECT_EQ(dm.GetGridSQL().tag(), -1);
  EXPECT_EQ(dm.GetGridSQL().parent(), &dm);
}

TEST_F(GridLayoutStoreTest, AFailedWriteLeavesTheCacheUsable) {
  // 101 characters is refused for columnname, so the insert throws DbError. The cache must leave
  // edit mode and hold no half-written row: the next write leaves exactly one row in both the
  // table and the cache.
  const QString tooLong(101, QLatin1Char('x'));
  EXPECT_THROW(dm.SetGrid(kUser, kForm, tooLong, 0, 10, 1), DbError);
  EXPECT_FALSE(dm.GetGridSQL().isEditing());
  dm.SetGrid(kUser, kForm, kColumn, 2, 60, 1);
  EXPECT_EQ(stored(kUser, kForm, kColumn), QStringLiteral("2/60/1"));
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(dm.GetGridSQL().recordCount(), 1);
}

// The grid's name is a prefix matched literally; only the window's and the user's rows
// of that grid go.
TEST_F(GridLayoutStoreTest, DeleteGridRowsTakesOnlyTheGridsRowsOfTheWindowAndUser) {
  struct Row {
    const char* user;
    const char* form;
    const char* column;
    bool deleted;
  };
  // Only rows of user admin2 and form projektForm whose column begins with RxDBGrid_tervezes go.
  // Because the prefix is matched literally, '_' and '%' act as plain characters, and RxDBGridX…
  // and RxDBGrid%… stay.
  const Row rows[] = {
      {"admin2", "projektForm", "RxDBGrid_tervezes0nev", true},
      {"admin2", "projektForm", "RxDBGrid_tervezes0datum", true},
      {"admin2", "projektForm", "RxDBGrid_tervezes20nev", true},  // begins with the name
      {"admin2", "projektForm", "RxDBGridXtervezes0nev", false},  // "_" is no wildcard
      {"admin2", "projektForm", "RxDBGrid%tervezes0nev", false},
      {"admin2", "projektForm", "rxdbgrid_tervezes0nev", false},
      {"admin2", "projektForm", "RxDBGrid_Arbevetel0nev", false},
      {"admin2", "ProjektForm", "RxDBGrid_tervezes0nev", false},
      {"admin", "projektForm", "RxDBGrid_tervezes0nev", false},
  };
  for (const Row& row : rows)
    insertBehindTheBack(QString::fromUtf8(row.user), QString::fromUtf8(row.form), QString::fromUtf8(row.column), 1);

  dm.DeleteGridRows(QStringLiteral("admin2"), QStringLiteral("projektForm"), QStringLiteral("RxDBGrid_tervezes"));

  for (const Row& row : rows)
    EXPECT_EQ(stored(QString::fromUtf8(row.user), QString::fromUtf8(row.form), QString::fromUtf8(row.column)).isEmpty(),
              row.deleted)
        << row.user << " " << row.form << " " << row.column;
}

TEST_F(GridLayoutStoreTest, ApostrophesInNamesReachTheDatabaseAsText) {
  const QString form = QStringLiteral("O'Form");
  const QString column = QStringLiteral("Grid'10nev");
  // The apostrophes in the form and column names must reach the table as plain characters.
  // Deleting by the prefix Grid'1 in O'Form then removes only that row and leaves the one for
  // Other.
  dm.SetGrid(kUser, form, column, 0, 70, 1);
  dm.SetGrid(kUser, QStringLiteral("Other"), column, 0, 70, 1);
  dm.DeleteGridRows(kUser, form, QStringLiteral("Grid'1"));
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT formname FROM _grids")), QStringLiteral("Other"));
}
