/*
 * Shows a dataset in a table view through a DatasetModel the grid owns. Columns are addressed
 * either by screen position, which the header maps to a logical section, or by field name, which
 * m_fieldOfLogical holds for each logical column. setDataset connects the model's reset signals to
 * keepLayout and restoreKeptLayout, so widths, visibility and order are noted by field name before
 * a reset and put back after it. Settings queued in m_pending for columns that are not there yet
 * are applied at the same point. The current row is kept in step both ways: followDataset moves
 * the selection to the dataset's row and selectedRowChanged moves the dataset to the selected row,
 * with m_following stopping each from setting off the other.
 */
#include "app/db_grid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScopedValueRollback>
#include <stdexcept>

#include "app/grid_delegate.h"
#include "app/guard.h"
#include "data/dataset.h"
#include "data/dataset_model.h"

namespace zelvik {

// An empty name leaves the object name untouched.
DBGrid::DBGrid(const QString& name, QWidget* parent) : QTableView(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new GridEditDelegate(this));
  QHeaderView* titles = horizontalHeader();
  titles->setSectionsMovable(true);
  // A title wider than its column is cut at its end, never at its start.
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titles->setSectionsClickable(true);
  // Reports the field of the clicked logical section; a section beyond m_fieldOfLogical emits
  // nothing.
  connect(titles, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (logical >= 0 && logical < m_fieldOfLogical.size()) emit titleClicked(m_fieldOfLogical[logical]);
  });
}

DBGrid::~DBGrid() = default;

// The old model and selection model are taken before setModel replaces them, and titles set
// earlier through setFieldTitle are replayed onto the new model.
DatasetModel* DBGrid::setDataset(Dataset* dataset, const QStringList& fieldNames) {
  DatasetModel* oldModel = m_model;
  QItemSelectionModel* oldSelection = selectionModel();
  m_model = new DatasetModel(dataset, this);
  if (!fieldNames.isEmpty()) m_model->setColumns(fieldNames);
  for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) m_model->setTitle(it.key(), it.value());
  setModel(m_model);
  // The view neither deletes the selection model it replaces nor a model it was given.
  delete oldSelection;
  delete oldModel;
  // Connected after the view's own handlers, so the header has settled when these run.
  connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::keepLayout);
  connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::restoreKeptLayout);
  connect(m_model, &DatasetModel::currentRowChanged, this, &DBGrid::followDataset);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { selectedRowChanged(current); });
  // Fills m_fieldOfLogical for the new model and applies the kept and pending settings; the
  // selection then goes to the dataset's current row, or is cleared (-1) when there is no dataset
  // or it is closed.
  restoreKeptLayout();
  followDataset(dataset && dataset->isOpen() ? dataset->recNo() : -1);
  return m_model;
}

Dataset* DBGrid::dataset() const { return m_model ? m_model->dataset() : nullptr; }

// ---- columns by position --------------------------------------------------------------

int DBGrid::columnCount() const { return horizontalHeader()->count(); }

int DBGrid::logicalAt(int position) const {
  if (position < 0 || position >= columnCount()) return -1;
  return horizontalHeader()->logicalIndex(position);
}

// For position 5 on a grid of 3 columns the message ends "nincs 5. oszlop (3 oszlop van)".
int DBGrid::checkedLogicalAt(int position) const {
  const int logical = logicalAt(position);
  if (logical < 0)
    throw std::out_of_range(QStringLiteral("%1: nincs %2. oszlop (%3 oszlop van)")
                                .arg(objectName())
                                .arg(position)
                                .arg(columnCount())
                                .toStdString());
  return logical;
}

QStringList DBGrid::fieldsInOrder() const {
  QStringList fields;
  for (int position = 0; position < columnCount(); ++position) fields << fieldAt(position);
  return fields;
}

QString DBGrid::fieldAt(int position) const {
  const int logical = logicalAt(position);
  return logical >= 0 && logical < m_fieldOfLogical.size() ? m_fieldOfLogical[logical] : QString();
}

// Compares field names case-insensitively over the logical columns and returns the first match's
// visual position.
int DBGrid::positionOf(const QString& fieldName) const {
  for (int logical = 0; logical < m_fieldOfLogical.size() && logical < columnCount(); ++logical)
    if (m_fieldOfLogical[logical].compare(fieldName, Qt::CaseInsensitive) == 0)
      return horizontalHeader()->visualIndex(logical);
  return -1;
}

QString DBGrid::titleAt(int position) const {
  const int logical = logicalAt(position);
  if (logical < 0 || !m_model) return {};
  return m_model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A hidden column reports the width remembered for it, or the header's default section size when
// none was ever recorded.
int DBGrid::widthAt(int position) const {
  const int logical = logicalAt(position);
  if (logical < 0) return -1;
  const QHeaderView* titles = horizontalHeader();
  if (titles->isSectionHidden(logical))
    return m_hiddenWidth.value(key(fieldAt(position)), titles->defaultSectionSize());
  return titles->sectionSize(logical);
}

bool DBGrid::isVisibleAt(int position) const {
  const int logical = logicalAt(position);
  return logical >= 0 && !horizontalHeader()->isSectionHidden(logical);
}

// For a hidden column the width is also kept in m_hiddenWidth, so widthAt reports it and
// setVisibleAt restores it on showing.
void DBGrid::setWidthAt(int position, int width) {
  const int logical = checkedLogicalAt(position);
  // The header keeps a hidden section's size for its showing; it reports 0 meanwhile.
  if (horizontalHeader()->isSectionHidden(logical)) m_hiddenWidth.insert(key(fieldAt(position)), width);
  horizontalHeader()->resizeSection(logical, width);
}

// Showing a column restores its remembered width, and hiding records the current width first; a
// request matching the current state changes nothing.
void DBGrid::setVisibleAt(int position, bool visible) {
  const int logical = checkedLogicalAt(position);
  QHeaderView* titles = horizontalHeader();
  const bool hidden = titles->isSectionHidden(logical);
  if (visible && hidden) {
    titles->showSection(logical);
    const auto width = m_hiddenWidth.constFind(key(fieldAt(position)));
    if (width != m_hiddenWidth.cend()) titles->resizeSection(logical, *width);
  } else if (!visible && !hidden) {
    m_hiddenWidth.insert(key(fieldAt(position)), titles->sectionSize(logical));
    titles->hideSection(logical);
  }
}

// Only widens columns, never narrows them, and skips hidden ones.
void DBGrid::fitTitles() {
  QHeaderView* titles = horizontalHeader();
  for (int logical = 0; logical < titles->count(); ++logical) {
    if (titles->isSectionHidden(logical)) continue;
    const int needed = titles->sectionSizeHint(logical);
    if (titles->sectionSize(logical) < needed) titles->resizeSection(logical, needed);
  }
}

// Both positions are checked before the header is touched, so an out-of-range move throws without
// moving anything.
void DBGrid::moveColumn(int from, int to) {
  checkedLogicalAt(from);
  checkedLogicalAt(to);
  horizontalHeader()->moveSection(from, to);
}

// ---- columns by field name ------------------------------------------------------------

QString DBGrid::fieldTitle(const QString& fieldName) const {
  const int position = positionOf(fieldName);
  return position >= 0 ? titleAt(position) : m_titles.value(key(fieldName));
}

// The title is stored even without a model, so the next setDataset applies it.
void DBGrid::setFieldTitle(const QString& fieldName, const QString& title) {
  m_titles.insert(key(fieldName), title);
  if (m_model) m_model->setTitle(fieldName, title);
}

// Without a column this returns the pending width, which is -1 when none was set.
int DBGrid::fieldWidth(const QString& fieldName) const {
  const int position = positionOf(fieldName);
  return position >= 0 ? widthAt(position) : m_pending.value(key(fieldName)).width;
}

// setFieldWidth("Nev", 80) while the dataset is closed stores pending {Nev, 80, -1}; when the
// column appears its width becomes 80 and its visibility is left as it is.
void DBGrid::setFieldWidth(const QString& fieldName, int width) {
  const int position = positionOf(fieldName);
  if (position >= 0) return setWidthAt(position, width);
  ColumnState& pending = m_pending[key(fieldName)];
  pending.field = fieldName;
  pending.width = width;
}

bool DBGrid::isFieldVisible(const QString& fieldName) const {
  const int position = positionOf(fieldName);
  // A field with neither a column nor a pending visibility reads as not visible.
  return position >= 0 ? isVisibleAt(position) : m_pending.value(key(fieldName)).visible == 1;
}

void DBGrid::setFieldVisible(const QString& fieldName, bool visible) {
  const int position = positionOf(fieldName);
  if (position >= 0) return setVisibleAt(position, visible);
  ColumnState& pending = m_pending[key(fieldName)];
  pending.field = fieldName;
  pending.visible = visible ? 1 : 0;
}

// ---- layout across re-opens -----------------------------------------------------------

// A closing dataset takes its fields (and so the columns) with it; what the user made of
// the columns is noted by field name before the header forgets it.
void DBGrid::keepLayout() {
  // An empty header keeps the earlier m_kept, so a reset of an already empty grid does not wipe
  // the layout noted before it.
  if (columnCount() == 0) return;
  m_kept.clear();
  for (int position = 0; position < columnCount(); ++position)
    m_kept.append({fieldAt(position), widthAt(position), isVisibleAt(position) ? 1 : 0});
}

void DBGrid::restoreKeptLayout() {
  // Rebuilt for each model column even when the header is empty; a column with no field maps to an
  // empty name.
  m_fieldOfLogical.clear();
  const Dataset* source = dataset();
  for (int column = 0; m_model && column < m_model->columnCount(); ++column) {
    const int field = m_model->fieldIndexOf(column);
    m_fieldOfLogical << (source && field >= 0 ? source->fieldDefs()[field].name : QString());
  }
  // With no columns, m_kept and m_pending stay for the next reset.
  if (columnCount() == 0) return;

  const auto apply = [this](int position, const ColumnState& state) {
    if (state.width >= 0) setWidthAt(position, state.width);
    if (state.visible >= 0) setVisibleAt(position, state.visible == 1);
  };
  // Kept columns come first in their old order; fields new to the grid follow them.
  int placed = 0;
  for (const ColumnState& state : std::as_const(m_kept)) {
    const int position = positionOf(state.field);
    if (position < 0) continue;
    if (position != placed) moveColumn(position, placed);
    apply(placed++, state);
  }
  // Each pending setting is applied once and erased, after the kept ones, so it wins over them; a
  // setting whose field is still missing stays queued.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    const int position = positionOf(it->field);
    if (position < 0) {
      ++it;
      continue;
    }
    apply(position, *it);
    it = m_pending.erase(it);
  }
}

// ---- current row ----------------------------------------------------------------------

void DBGrid::followDataset(int row) {
  // Returns while the grid itself is moving the dataset or the selection; the rollback clears
  // m_following on every exit.
  if (!m_model || m_following) return;
  const QScopedValueRollback following(m_following, true);
  if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
    selectionModel()->clear();
    return;
  }
  // Keeps the current column; otherwise the first visible column on screen is used, and column 0
  // when every column is hidden.
  int column = currentIndex().isValid() ? currentIndex().column() : -1;
  for (int position = 0; column < 0 && position < columnCount(); ++position)
    if (isVisibleAt(position)) column = logicalAt(position);
  const QModelIndex target = m_model->index(row, qMax(column, 0));
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(target);
}

void DBGrid::selectedRowChanged(const QModelIndex& current) {
  Dataset* source = dataset();
  // Ignores changes made by followDataset, and rows the dataset is already on.
  if (m_following || !current.isValid() || !source || !source->isOpen() || source->recNo() == current.row()) return;
  {
    const QScopedValueRollback following(m_following, true);
    // The dataset's own row signal during moveTo finds m_following set and does not move the
    // selection back.
    guarded([&] { source->moveTo(current.row()); });
  }
  // A pending edit that could not be posted keeps the dataset where it was.
  if (source->recNo() != current.row()) followDataset(source->recNo());
}

// ---- pop-up menu ----------------------------------------------------------------------

QMenu* DBGrid::popupMenu() {
  // Created on first use with the grid as its parent.
  if (!m_popup) {
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
  }
  return m_popup;
}

// m_popup is a QPointer, so a menu deleted elsewhere reads as null and the default context menu
// handling is used.
void DBGrid::setPopupMenu(QMenu* menu) { m_popup = menu; }

void DBGrid::contextMenuEvent(QContextMenuEvent* event) {
  // Without a menu, or with an empty one, the view's default handling runs.
  if (m_popup && !m_popup->actions().isEmpty()) {
    m_popup->exec(event->globalPos());
    event->accept();
    return;
  }
  QTableView::contextMenuEvent(event);
}

}  // namespace zelvik
