/*
 * Adapts a Dataset to a Qt table model. The dataset's reset, rowInserted, rowRemoved and
 * rowChanged signals keep the model's own row count and the view's notifications in step. rebuild
 * maps each view column to a field index: the visible fields, or the fields named by setColumns.
 * Cells are read from the dataset, after an optional styler gets the first say. An edit moves the
 * dataset to the row, puts it in edit state and writes the field.
 */
#include "data/dataset_model.h"

#include "data/dataset.h"
#include "data/ui_hooks.h"

namespace zelvik {

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), m_dataset(dataset) {
  // A re-open or re-read may change every row and field, so the column map is rebuilt inside a
  // full model reset.
  connect(dataset, &Dataset::reset, this, [this] {
    beginResetModel();
    rebuild();
    endResetModel();
  });
  // m_rows changes between begin and end, as Qt's row protocol requires, rather than being read
  // from recordCount.
  connect(dataset, &Dataset::rowInserted, this, [this](int row) {
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
  });
  connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
    beginRemoveRows({}, row, row);
    --m_rows;
    endRemoveRows();
  });
  // Rows outside the model's own count, or a model with no columns, would give invalid indexes, so
  // no dataChanged is sent for them.
  connect(dataset, &Dataset::rowChanged, this, [this](int row) {
    if (row >= 0 && row < m_rows && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  });
  connect(dataset, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
  rebuild();
}

// Callers wrap this in a model reset. Named columns missing from the dataset are skipped, so later
// columns move left. Named columns are shown even when their field is not visible.
void DatasetModel::rebuild() {
  m_fieldOf.clear();
  m_rows = m_dataset ? m_dataset->recordCount() : 0;
  if (!m_dataset) return;
  if (m_columns.isEmpty()) {
    for (int f = 0; f < m_dataset->fieldCount(); ++f)
      if (m_dataset->fieldDefs()[f].visible) m_fieldOf.push_back(f);
  } else {
    for (const QString& name : m_columns) {
      const int f = m_dataset->fieldIndex(name);
      if (f >= 0) m_fieldOf.push_back(f);
    }
  }
}

void DatasetModel::setColumns(const QStringList& fieldNames) {
  beginResetModel();
  m_columns = fieldNames;
  rebuild();
  endResetModel();
}

// Gives -1 for a column outside the map, which every caller treats as "no field".
int DatasetModel::fieldIndexOf(int column) const {
  return column >= 0 && column < static_cast<int>(m_fieldOf.size()) ? m_fieldOf[column] : -1;
}

// An unknown name gives f = -1, which no map entry holds, so the result is -1.
int DatasetModel::columnOf(const QString& fieldName) const {
  const int f = m_dataset ? m_dataset->fieldIndex(fieldName) : -1;
  for (size_t c = 0; c < m_fieldOf.size(); ++c)
    if (m_fieldOf[c] == f) return static_cast<int>(c);
  return -1;
}

// Keyed by lower-case name, as headerData looks it up. A title for a hidden field is kept and
// shows once the field becomes a column.
void DatasetModel::setTitle(const QString& fieldName, const QString& title) {
  m_titles.insert(fieldName.toLower(), title);
  const int column = columnOf(fieldName);
  if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetModel::setSortMarker(const QString& fieldName, Qt::SortOrder order) {
  m_sortField = fieldName;
  m_sortOrder = order;
  // Every section is refreshed because the column of the previous marker is not kept.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_fieldOf.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  const int field = fieldIndexOf(index.column());
  if (!m_dataset || field < 0 || index.row() >= m_dataset->recordCount()) return {};
  // A valid styler answer wins for any role, before the dataset is asked.
  if (m_styler) {
    const QVariant styled = m_styler(index.row(), index.column(), role);
    if (styled.isValid()) return styled;
  }
  try {
    switch (role) {
      case Qt::DisplayRole: return m_dataset->displayText(index.row(), field);
      case Qt::EditRole: return m_dataset->value(index.row(), field);
      case Qt::TextAlignmentRole:
        return isNumericType(m_dataset->fieldDefs()[field].type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
      default: return {};
    }
  } catch (const std::exception& error) {
    // A failing calculation shows as an empty cell; painting must go on.
    return role == Qt::ToolTipRole ? QVariant(QString::fromUtf8(error.what())) : QVariant();
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  const int field = fieldIndexOf(section);
  if (field < 0) return {};
  const FieldDef& def = m_dataset->fieldDefs()[field];
  if (role == Qt::DisplayRole) {
    const QString title = m_titles.value(def.name.toLower());
    if (!title.isEmpty()) return title;
    return def.displayLabel.isEmpty() ? def.name : def.displayLabel;
  }
  // Only the marked field reports a sort order; the match ignores case.
  if (role == Qt::InitialSortOrderRole && def.name.compare(m_sortField, Qt::CaseInsensitive) == 0) return m_sortOrder;
  return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const int field = fieldIndexOf(index.column());
  // A cell is editable only if the model allows edits, the dataset is not read-only, and the field
  // is neither read-only nor calculated.
  if (m_editable && m_dataset && field >= 0 && !m_dataset->readOnly()) {
    const FieldDef& def = m_dataset->fieldDefs()[field];
    if (!def.readOnly && !def.calculated) flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int field = fieldIndexOf(index.column());
  if (role != Qt::EditRole || field < 0 || !m_dataset) return false;
  try {
    // The dataset edits its current row, so it must be on the cell's row before edit and setValue.
    if (m_dataset->recNo() != index.row()) m_dataset->moveTo(index.row());
    m_dataset->edit();
    m_dataset->field(field).setValue(value);
    return true;
  } catch (const WriteAbandoned&) {
    return false;
  } catch (const std::exception& error) {
    UiHooks::instance().errorBox(QStringLiteral("Error"), QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace zelvik
