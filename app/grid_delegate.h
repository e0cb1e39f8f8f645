#pragma once

#include <QStyledItemDelegate>

namespace zelvik {

// The in-place editor of every grid cell. Numbers are typed as in the edit panels: the
// cell shows the value grouped with a decimal comma, and the typed text goes to the
// field, which reads it by the program's one amount rule. A text that rule refuses is
// reported and keeps the editor open with the focus in it, so nothing else is stored and
// nothing typed is lost.
class GridEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  bool m_complaining = false;
};

}  // namespace zelvik
