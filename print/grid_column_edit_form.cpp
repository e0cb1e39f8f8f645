/*
 * A frameless, always-on-top dialog shows, hides and reorders the columns of one DBGrid. fillList
 * puts one checkable item per grid column into the list in position order, each item holding its
 * field name. A user's check change reaches applyCheck, which finds the column by that name and
 * sets its visibility. A drag within the list calls moveItem, which moves the grid column and the
 * item. m_filling is raised whenever the form sets check states itself, so itemChanged skips
 * those. The grid is held through a QPointer, so once it is destroyed the grid-touching steps see
 * null and do nothing.
 */
#include "print/grid_column_edit_form.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "data/dialogs.h"

namespace zelvik {

namespace {

// A check list whose items are moved by dragging one onto another. The drag is the
// list's own business (it never leaves the list): it starts once the mouse has moved
// the system's drag distance with the left button held on an item, so a plain click on
// a check box only checks it, and it ends on release: over an item the dragged one
// takes that item's place, anywhere else nothing happens.
class ColumnCheckList : public QListWidget {
 public:
  using QListWidget::QListWidget;

  // Called on a release over another item, with the dragged row and the row it was dropped on. It
  // is not called for a drop on itself, a drop outside the list, or when no function is set.
  std::function<void(int from, int to)> dropped;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class handles the press first, so selection and the check box behave as usual; only
    // a left press on an item can start a drag.
    QListWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex item = indexAt(at);
    m_source = event->button() == Qt::LeftButton && item.isValid() ? item.row() : -1;
    m_pressedAt = at;
    m_dragging = false;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (m_source >= 0 && event->buttons().testFlag(Qt::LeftButton)) {
      if (!m_dragging &&
          (event->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
      }
      // While dragging, moves never reach the base class, so it cannot act on them, for example by
      // changing the selection.
      if (m_dragging) {
        event->accept();
        return;
      }
    }
    QListWidget::mouseMoveEvent(event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // Without a drag the release goes to the base class, which is where a click on the check box
    // toggles it.
    if (!m_dragging) {
      m_source = -1;
      QListWidget::mouseReleaseEvent(event);
      return;
    }
    const int source = m_source;
    m_source = -1;
    m_dragging = false;
    viewport()->unsetCursor();
    // Resets any view state the base class entered on the press, since the base class never sees
    // this release.
    setState(QAbstractItemView::NoState);
    event->accept();
    const QPoint at = event->position().toPoint();
    // A release outside the visible area is treated as a drop on nothing.
    const QModelIndex target = viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
    if (target.isValid() && target.row() != source && dropped) dropped(source, target.row());
  }

 private:
  int m_source = -1;
  QPoint m_pressedAt;
  bool m_dragging = false;
};

}  // namespace

GridColumnEditForm::GridColumnEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("GridColumnEditForm"));
  setWindowTitle(QStringLiteral("Aktív táblázat oszlopai"));

  MindenKijelolese = makeNamedAction(this, QStringLiteral("MindenKijelolese"), QStringLiteral("&Mindet kijelöl"));
  MindenKijelolesTorlese =
      makeNamedAction(this, QStringLiteral("MindenKijelolesTorlese"), QStringLiteral("M&inden kijelölést töröl"));
  Kilepes = makeNamedAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"));
  Segitseg = makeNamedAction(this, QStringLiteral("Segitseg"), QStringLiteral("Segítség"));
  connect(MindenKijelolese, &QAction::triggered, this, [this] { guarded([this] { setAllChecked(true); }); });
  connect(MindenKijelolesTorlese, &QAction::triggered, this, [this] { guarded([this] { setAllChecked(false); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Box);
  auto* tools = new QToolBar(panel);
  tools->setObjectName(QStringLiteral("ActionToolBar1"));
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addAction(MindenKijelolese);
  tools->addAction(MindenKijelolesTorlese);
  tools->addSeparator();
  tools->addAction(Kilepes);
  tools->addAction(Segitseg);

  auto* heading = new QLabel(QStringLiteral("Aktív táblázat oszlopai:"), panel);
  heading->setObjectName(QStringLiteral("Label1"));
  auto* list = new ColumnCheckList(panel);
  list->setObjectName(QStringLiteral("CheckListBox1"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The lambda runs at once inside the drop, so capturing from and to by reference is enough.
  list->dropped = [this](int from, int to) { guarded([&] { moveItem(from, to); }); };
  CheckListBox1 = list;
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Changes made while m_filling is set are the form's own and are skipped here.
    if (!m_filling) guarded([&] { applyCheck(item); });
  });
  auto* dragNote =
      new QLabel(QStringLiteral("A fenti táblában az oszlopok felcserélhetők. (fogd és vidd módszer)"), panel);
  dragNote->setObjectName(QStringLiteral("Label2"));
  dragNote->setWordWrap(true);
  auto* widthNote = new QLabel(QStringLiteral("Az oszlopok szélességét a főablakon lehet módosítani."), panel);
  widthNote->setObjectName(QStringLiteral("Label3"));
  widthNote->setWordWrap(true);

  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(tools);
  inner->addWidget(heading);
  inner->addWidget(CheckListBox1, 1);
  inner->addWidget(dragNote);
  inner->addWidget(widthNote);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  resize(340, 440);
}

void GridColumnEditForm::editColumns(DBGrid& grid, const QString& formName) {
  (void)formName;
  setGrid(&grid);
  // The dialog is centred only when the grid sits in another window; otherwise it keeps its
  // position.
  if (const QWidget* caller = grid.window(); caller && caller != this)
    move(caller->frameGeometry().center() - rect().center());
  showModal(*this);
}

void GridColumnEditForm::setGrid(DBGrid* grid) { m_grid = grid; }

DBGrid* GridColumnEditForm::grid() const { return m_grid; }

void GridColumnEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void GridColumnEditForm::FormShow() {
  DressWindow(this);
  fillList();
}

void GridColumnEditForm::fillList() {
  // The rollback restores m_filling on every return, including the early one with no grid, which
  // leaves the list empty.
  const QScopedValueRollback filling(m_filling, true);
  CheckListBox1->clear();
  if (!m_grid) return;
  for (int position = 0; position < m_grid->columnCount(); ++position) {
    auto* item = new QListWidgetItem(m_grid->titleAt(position), CheckListBox1);
    // The item's reference to its column.
    item->setData(Qt::UserRole, m_grid->fieldAt(position));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(m_grid->isVisibleAt(position) ? Qt::Checked : Qt::Unchecked);
  }
}

void GridColumnEditForm::applyCheck(QListWidgetItem* item) {
  if (!m_grid || !item) return;
  // The column is looked up by field name rather than by row. A name the grid no longer knows
  // (position -1) is ignored.
  const int position = m_grid->positionOf(item->data(Qt::UserRole).toString());
  if (position >= 0) m_grid->setVisibleAt(position, item->checkState() == Qt::Checked);
}

void GridColumnEditForm::setAllChecked(bool checked) {
  // A grid without any column would show nothing to click on again: the first stays.
  const int kept = checked ? -1 : 0;
  for (int row = 0; row < CheckListBox1->count(); ++row) {
    if (row == kept) continue;
    // Each row becomes current in turn, so the last one processed stays selected.
    CheckListBox1->setCurrentRow(row);
    QListWidgetItem* item = CheckListBox1->item(row);
    {
      // The check is set with m_filling raised so that itemChanged does not call applyCheck; it is
      // called once explicitly below.
      const QScopedValueRollback filling(m_filling, true);
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    applyCheck(item);
  }
  // Checking all returns here without a message, and so does an empty list.
  if (kept < 0 || kept >= CheckListBox1->count()) return;
  QListWidgetItem* first = CheckListBox1->item(kept);
  if (first->checkState() != Qt::Checked) first->setCheckState(Qt::Checked);
  Dialogs::instance().message(QCoreApplication::applicationName(),
                              QStringLiteral("Legalább egy oszlop látható marad: \"%1\".").arg(first->text()),
                              MsgIcon::Information, MsgOk, MsgOk);
}

// Item i always stands for grid column i, so both move the same way.
void GridColumnEditForm::moveItem(int from, int to) {
  if (!m_grid) return;
  m_grid->moveColumn(from, to);
  // m_filling is raised so that no item signal fired during the move reaches applyCheck.
  const QScopedValueRollback filling(m_filling, true);
  // A move from 0 to 2 in A B C D takes A out, leaving B C D, and inserts it at 2, giving B C A D.
  QListWidgetItem* item = CheckListBox1->takeItem(from);
  CheckListBox1->insertItem(to, item);
  CheckListBox1->setCurrentRow(to);
}

}  // namespace zelvik
