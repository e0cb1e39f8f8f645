/*
 * Checks the column editor on a DBGrid bound to an in-memory dataset of five string fields. The
 * fixture sets widths by position, moves varos to the front and hides nev and megjegyzes. The
 * editor therefore opens on the order varos, kod, nev, adoszam, megjegyzes with visibility on, on,
 * off, on, off. open() shows the registered form through editColumns under a ScriptedModal handler
 * that runs the test body while the form is modal. Helpers read the list's titles and checks
 * beside the grid's titles and visibility, and the tests require both to match after every drag,
 * click or key press, with widths unchanged.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>

#include "app/db_grid.h"
#include "app/grid_layout.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "print/grid_column_edit_form.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

struct GridColumnEditFormTest : ::testing::Test {
  GridColumnEditFormTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin2");
    // This name is handed to editColumns as the window's name.
    window.setObjectName(QStringLiteral("PartnerForm"));
    const QList<std::pair<QString, QString>> fields{
        {"kod", "Kód"}, {"nev", "Név"}, {"varos", "Város"}, {"adoszam", "Adószám"}, {"megjegyzes", "Megjegyzés"}};
    for (const auto& [name, title] : fields) {
      // fieldSetup is asked twice for the same name, first setting the type, then the label; every
      // field is a string.
      memory.fieldSetup(name).type = FieldType::String;
      memory.fieldSetup(name).displayLabel = title;
    }
    memory.open();
    // One posted row gives the grid a record to show.
    memory.append();
    memory.field(QStringLiteral("nev")).setValue(QStringLiteral("Első Kft."));
    memory.post();
    grid.setDataset(&memory);
    // Widths of 60, 70, 80, 90 and 100 by position are all different, so a width moved to another
    // column would show in widths().
    for (int position = 0; position < grid.columnCount(); ++position) grid.setWidthAt(position, 60 + 10 * position);
    // A grid the user has already worked on: a column moved and two hidden.
    grid.moveColumn(grid.positionOf(QStringLiteral("varos")), 0);
    grid.setFieldVisible(QStringLiteral("nev"), false);
    grid.setFieldVisible(QStringLiteral("megjegyzes"), false);
    window.resize(800, 600);
    // The grid's own action reaches the editor through the registry. The destructor removes it so
    // the registry never keeps a pointer to a destroyed form.
    WindowRegistry::instance().add(&form);
  }
  ~GridColumnEditFormTest() override { WindowRegistry::instance().remove(&form); }

  // Opens the editor on the grid as the window's action does and drives it while shown.
  void open(const std::function<void(GridColumnEditForm&)>& drive) {
    modal.setHandler([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      // Lets the show events run before the body drives the form.
      QApplication::processEvents();
      drive(form);
      return int(QDialog::Rejected);
    });
    // By the time this returns, the handler has run the body and rejected the form.
    form.editColumns(grid, window.objectName());
  }

  QListWidget* list() { return form.CheckListBox1; }
  QStringList listTitles() {
    QStringList titles;
    for (int row = 0; row < list()->count(); ++row) titles << list()->item(row)->text();
    return titles;
  }
  QList<bool> listChecks() {
    QList<bool> checks;
    for (int row = 0; row < list()->count(); ++row) checks << (list()->item(row)->checkState() == Qt::Checked);
    return checks;
  }
  QStringList gridTitles() {
    QStringList titles;
    for (int position = 0; position < grid.columnCount(); ++position) titles << grid.titleAt(position);
    return titles;
  }
  QList<bool> gridVisibility() {
    QList<bool> visible;
    for (int position = 0; position < grid.columnCount(); ++position) visible << grid.isVisibleAt(position);
    return visible;
  }
  QHash<QString, int> widths() {
    // Keyed by field name, so reordering columns leaves the comparison unaffected and only a
    // change of width shows.
    QHash<QString, int> out;
    for (const QString& field : grid.fieldsInOrder()) out.insert(field, grid.fieldWidth(field));
    return out;
  }
  // A point on the item's text, away from its check box.
  QPoint itemPoint(int row) {
    const QRect rect = list()->visualItemRect(list()->item(row));
    // Ten pixels inside the right edge at mid height, so a press starts a drag or selects without
    // toggling.
    return QPoint(rect.right() - 10, rect.center().y());
  }
  QPoint checkBoxPoint(int row) {
    // Builds the style option the way an item view does for a checkable item. The style itself
    // then says where the indicator is, so the click lands on it under any style.
    QStyleOptionViewItem option;
    option.initFrom(list()->viewport());
    option.rect = list()->visualItemRect(list()->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list()->item(row)->text();
    return list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list()).center();
  }
  void drag(const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* viewport = list()->viewport();
    QTest::mousePress(viewport, button, {}, from);
    // The first move goes just past the drag distance sideways on the pressed item. Even a drop
    // back onto the same item or a nearby one then counts as a drag.
    QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() + 1, 0));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, button, {}, to);
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  Dataset memory{nullptr, nullptr, QStringLiteral("PartnerMemTable")};
  QWidget window;
  DBGrid grid{QStringLiteral("DBGridMAIN"), &window};
  GridColumnEditForm form;
};

}  // namespace

TEST_F(GridColumnEditFormTest, OpensOnTheGridListingItsColumnsInScreenOrder) {
  bool driven = false;
  // At opening the list mirrors the grid, including at least one unchecked column from the
  // fixture. After the handler rejects it, the form is hidden again.
  open([&](GridColumnEditForm& shown) {
    driven = true;
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.grid(), &grid);
    EXPECT_EQ(listTitles(), gridTitles());
    EXPECT_EQ(listChecks(), gridVisibility());
    EXPECT_TRUE(listChecks().contains(false));
  });
  EXPECT_TRUE(driven);
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_FALSE(form.isVisible());

  EXPECT_EQ(form.objectName(), QStringLiteral("GridColumnEditForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Aktív táblázat oszlopai"));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QStringList labels;
  for (const QLabel* label : form.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("Aktív táblázat oszlopai:")));
  EXPECT_TRUE(labels.contains(QStringLiteral("A fenti táblában az oszlopok felcserélhetők. (fogd és vidd módszer)")));
  EXPECT_TRUE(labels.contains(QStringLiteral("Az oszlopok szélességét a főablakon lehet módosítani.")));
  const QList<std::pair<QAction*, QString>> actions{{form.MindenKijelolese, "&Mindet kijelöl"},
                                                    {form.MindenKijelolesTorlese, "M&inden kijelölést töröl"},
                                                    {form.Kilepes, "Kilépés"},
                                                    {form.Segitseg, "Segítség"}};
  for (const auto& [action, text] : actions) {
    EXPECT_EQ(action->text(), text);
    // Each action is a child found by its objectName.
    EXPECT_EQ(form.findChild<QAction*>(action->objectName()), action);
  }
}

TEST_F(GridColumnEditFormTest, DraggingAnItemOntoAnotherMovesItsColumnThere) {
  struct Case {
    int from;  // item pressed; -1: below the last item
    int to;    // item released on; -1: below the last item
    Qt::MouseButton button;
    bool moves;
  };
  // Cases run in sequence, each on the order the previous one left. From varos, kod, nev, adoszam,
  // megjegyzes, moving 2 onto 0 gives nev, varos, kod, adoszam, megjegyzes. Then 0 onto 3 gives
  // varos, kod, adoszam, nev, megjegyzes. Then 4 onto 1 gives varos, megjegyzes, kod, adoszam,
  // nev.
  const Case cases[] = {
      {2, 0, Qt::LeftButton, true},    // the third onto the first
      {0, 3, Qt::LeftButton, true},    // the first onto the fourth
      {4, 1, Qt::LeftButton, true},    // the last onto the second
      {1, -1, Qt::LeftButton, false},  // a drop outside every item
      {3, 3, Qt::LeftButton, false},   // back onto itself
      {-1, 0, Qt::LeftButton, false},  // a press outside every item
      {2, 0, Qt::RightButton, false},  // only the left button drags
  };
  const QHash<QString, int> widthsBefore = widths();
  open([&](GridColumnEditForm&) {
    // 20 pixels under the last item. The assertion keeps this point inside the viewport, so it
    // hits empty space rather than leaving the list.
    const int below = list()->visualItemRect(list()->item(list()->count() - 1)).bottom() + 20;
    ASSERT_LT(below, list()->viewport()->height()) << "the list must show empty space under its items";
    const auto point = [&](int row) { return row < 0 ? QPoint(20, below) : itemPoint(row); };
    for (const Case& c : cases) {
      QStringList expected = gridTitles();
      // QStringList::move takes the item out at from and inserts it at to, which is where the
      // dropped column must land.
      if (c.moves) expected.move(c.from, c.to);
      const QList<bool> checks = listChecks();
      drag(point(c.from), point(c.to), c.button);
      EXPECT_EQ(gridTitles(), expected) << c.from << "->" << c.to;
      EXPECT_EQ(listTitles(), gridTitles()) << c.from << "->" << c.to;
      EXPECT_EQ(listChecks(), gridVisibility()) << c.from << "->" << c.to;
      if (!c.moves) {
        EXPECT_EQ(listChecks(), checks) << "a drag must not toggle a check";
      }
    }

    // Less than the system's drag distance is a click, even across the border of two items.
    const QStringList order = gridTitles();
    const QRect first = list()->visualItemRect(list()->item(0));
    // One pixel above the first item's bottom, moved three pixels down onto the second item. With
    // the drag distance above three, this is a click.
    const QPoint from(first.center().x(), first.bottom() - 1);
    const QPoint to = from + QPoint(0, 3);
    ASSERT_LT(3, QApplication::startDragDistance());
    ASSERT_EQ(list()->indexAt(to).row(), 1);
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list()->viewport(), to);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(gridTitles(), order);
  });
  // Moving columns never changes a width.
  EXPECT_EQ(widths(), widthsBefore);
}

TEST_F(GridColumnEditFormTest, ACheckShowsOrHidesItsColumnAtOnce) {
  const QHash<QString, int> widthsBefore = widths();
  open([&](GridColumnEditForm&) {
    const QStringList order = gridTitles();
    // Each row is toggled once by clicking its indicator and once by Space on the current row, so
    // the grid ends as it began. The first pass turns on, on, off, on, off into off, off, on, off,
    // on and never hides all columns, so the keep-one rule never steps in.
    const std::function<void(int)> toggles[] = {
        [&](int row) { QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkBoxPoint(row)); },
        [&](int row) {
          list()->setCurrentRow(row);
          QTest::keyClick(list(), Qt::Key_Space);
        },
    };
    for (const auto& toggle : toggles) {
      for (int row = 0; row < list()->count(); ++row) {
        const bool wasVisible = grid.isVisibleAt(row);
        toggle(row);
        // The column at the same position changes at once, without closing the editor.
        EXPECT_EQ(grid.isVisibleAt(row), !wasVisible) << row;
        EXPECT_EQ(listChecks(), gridVisibility()) << row;
      }
    }
    EXPECT_EQ(gridTitles(), order) << "a click on a check box only checks it";
  });
  EXPECT_EQ(widths(), widthsBefore);
}

TEST_F(GridColumnEditFormTest, ClearingEveryCheckKeepsTheFirstColumnAndSaysSo) {
  const QHash<QString, int> widthsBefore = widths();
  QList<bool> onlyFirst;
  open([&](GridColumnEditForm& shown) {
    // Only the first of the five columns stays visible.
    onlyFirst = QList<bool>(list()->count(), false);
    onlyFirst[0] = true;
    // The first column is hidden beforehand: clearing shows it again rather than none.
    list()->setCurrentRow(0);
    QTest::keyClick(list(), Qt::Key_Space);
    ASSERT_FALSE(grid.isVisibleAt(0));
    shown.MindenKijelolesTorlese->trigger();
    EXPECT_EQ(listChecks(), onlyFirst);
    EXPECT_EQ(gridVisibility(), onlyFirst);
    // One information message, starting with the fixed text and naming the first column's title.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Legalább egy oszlop látható marad")))
        << dialogs.calls()[0].text.toStdString();
    EXPECT_TRUE(dialogs.calls()[0].text.contains(grid.titleAt(0)));
    // Kilepes hides the form while the handler is still running.
    shown.Kilepes->trigger();
    EXPECT_FALSE(shown.isVisible());
  });
  // The grid keeps the hidden columns after the editor closes.
  EXPECT_EQ(gridVisibility(), onlyFirst);
  // Closing stores nothing; the window's own save action does.
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from _grids")), QStringLiteral("0"));

  open([&](GridColumnEditForm& shown) {
    // The second opening reads the grid again and starts with only the first column checked.
    EXPECT_EQ(listChecks(), onlyFirst);
    shown.MindenKijelolese->trigger();
    EXPECT_FALSE(listChecks().contains(false));
    // Select-all leaves the last item current.
    EXPECT_EQ(list()->currentRow(), list()->count() - 1);
  });
  EXPECT_FALSE(gridVisibility().contains(false));
  EXPECT_EQ(widths(), widthsBefore);
  // The count is still one, from the first opening.
  EXPECT_EQ(dialogs.calls().size(), 1u) << "checking every column says nothing";
}

TEST_F(GridColumnEditFormTest, TheGridsActionFindsTheEditorThroughTheRegistry) {
  // The actions are added to the window for this grid. OszlopKarbantartas finds the registered
  // editor and opens it on the grid without any message.
  const GridLayoutActions actions = AddGridLayoutActions(window, grid);
  QStringList listed;
  modal.setHandler([&](QDialog& dialog) {
    EXPECT_EQ(&dialog, &form);
    listed = listTitles();
    return int(QDialog::Rejected);
  });
  actions.OszlopKarbantartas->trigger();
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_EQ(listed, gridTitles());
  EXPECT_TRUE(dialogs.calls().empty());
}
