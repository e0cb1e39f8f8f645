#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "data/dataset.h"

namespace zelvik {

// The one table model of every grid: a dataset's fields as columns, values formatted by
// the fields' display formats, rows read only when the view shows them.
class DatasetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Styling of single cells (row colours of the calendar, say): return an invalid
  // variant for the default.
  using CellStyler = std::function<QVariant(int row, int column, int role)>;

  explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

  Dataset* dataset() const { return m_dataset; }
  // The fields shown, in order; empty shows every visible field of the dataset.
  void setColumns(const QStringList& fieldNames);
  QStringList columns() const { return m_columns; }
  int fieldIndexOf(int column) const;
  int columnOf(const QString& fieldName) const;
  void setTitle(const QString& fieldName, const QString& title);
  void setCellStyler(CellStyler styler) { m_styler = std::move(styler); }
  void setEditable(bool editable) { m_editable = editable; }
  // The title-click sort marker shown on one column.
  void setSortMarker(const QString& fieldName, Qt::SortOrder order);
  QString sortField() const { return m_sortField; }
  Qt::SortOrder sortOrder() const { return m_sortOrder; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The dataset's current row moved; grids follow it with their selection.
  void currentRowChanged(int row);

 private:
  void rebuild();

  QPointer<Dataset> m_dataset;
  QStringList m_columns;
  QHash<QString, QString> m_titles;
  std::vector<int> m_fieldOf;  // column -> field index
  int m_rows = 0;
  CellStyler m_styler;
  bool m_editable = true;
  QString m_sortField;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

}  // namespace zelvik
