/*
 * Tests how DatasetModel shows a Dataset to Qt item views: one row per dataset row, one column per
 * visible field, headers taken from display labels and cell text from display formats. Each test
 * builds the model over the fixture dataset before opening it. The model must therefore follow the
 * dataset's open, close, append, cancel and remove, and send grid edits back through the dataset.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
// Creates a two-row table in the test database and connects the session to it. The dataset's SQL
// and field setups are configured before any open, so the setups name fields the query has not yet
// returned.
struct DatasetModelTest : ::testing::Test {
  DatasetModelTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    db.exec(
        QStringLiteral("CREATE TABLE proba_tetel (kod serial PRIMARY KEY, nev text, osszeg numeric(16,2), rejtett int);"
                       "INSERT INTO proba_tetel (nev, osszeg) VALUES ('egy', 1234567.4), ('kettő', -2500)"));
    session.setParams(db.params());
    session.connectToServer();
    q.setSession(&session);
    q.setSql({"select * from proba_tetel order by kod"});
    q.fieldSetup(QStringLiteral("osszeg")).displayFormat = QStringLiteral("###,###,###,###,##0");
    q.fieldSetup(QStringLiteral("osszeg")).displayLabel = QStringLiteral("Összeg");
    // Hiding this field leaves three model columns in query order: kod, nev and osszeg.
    q.fieldSetup(QStringLiteral("rejtett")).visible = false;
  }
  TestDatabase db;
  Session session;
  Dataset q{nullptr, nullptr, QStringLiteral("TetelZQuery")};
};
}  // namespace

TEST_F(DatasetModelTest, ShowsVisibleFieldsFormattedWithTitles) {
  DatasetModel model(&q);
  q.open();
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Összeg"));
  // The format drops the fraction and groups digits with spaces, so 1234567.4 shows as "1 234
  // 567".
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("1 234 567"));
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("-2 500"));
  EXPECT_EQ(model.data(model.index(1, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  // With the columns chosen explicitly, column 1 is nev rather than the query's second field.
  model.setColumns({QStringLiteral("osszeg"), QStringLiteral("nev")});
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("kettő"));
  q.close();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DatasetModelTest, EditingInTheGridPostsThroughTheDataset) {
  DatasetModel model(&q);
  q.open();
  // Editing a cell makes its row current and starts an edit on the dataset; the table is not
  // written until post.
  ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("második")));
  EXPECT_EQ(q.recNo(), 1);
  EXPECT_EQ(q.state(), Dataset::State::Edit);
  q.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT nev FROM proba_tetel ORDER BY kod DESC LIMIT 1")),
            QStringLiteral("második"));
  // Editability follows the dataset's read-only flag, without reopening.
  EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
  q.setReadOnly(true);
  EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DatasetModelTest, RowCountFollowsInsertCancelAndDelete) {
  DatasetModel model(&q);
  q.open();
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  q.append();
  EXPECT_EQ(model.rowCount(), 3);
  q.cancel();
  EXPECT_EQ(model.rowCount(), 2);
  q.first();
  q.remove();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(inserted.count(), 1);
  // The two removals are the cancelled appended row and the deleted first row.
  EXPECT_EQ(removed.count(), 2);
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("kettő"));
}

TEST_F(DatasetModelTest, CellStylerColoursRows) {
  DatasetModel model(&q);
  // The styler gets row, column and role, and an invalid QVariant keeps the default look. A null
  // amount falls back to a zero Decimal, which is not negative.
  model.setCellStyler([this](int row, int, int role) -> QVariant {
    if (role == Qt::BackgroundRole &&
        decimalOf(q.value(row, q.fieldIndex(QStringLiteral("osszeg")))).value_or(Decimal()).isNegative())
      return QColor(0xC2, 0x36, 0x39);
    return {};
  });
  q.open();
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
  // Only row 1 holds a negative amount (-2500), so only row 1 gets the colour.
  EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xC2, 0x36, 0x39));
}
