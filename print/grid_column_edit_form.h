#pragma once

#include <QDialog>
#include <QPointer>

#include "app/grid_layout.h"

class QAction;
class QListWidget;
class QListWidgetItem;

namespace zelvik {

class DBGrid;

// The grid column editor: a check list of one grid's columns in screen order, where a
// check shows the column and dragging an item moves the column with it. Every change
// reaches the grid at once; nothing is stored (the window's own save action does that)
// and widths are never touched.
class GridColumnEditForm : public QDialog, public GridColumnEditor {
  Q_OBJECT

 public:
  explicit GridColumnEditForm(QWidget* parent = nullptr);

  // Sets the grid and shows the editor modally, centred over the grid's window. The
  // window's name is accepted for the callers' sake; the editor has no use for it.
  void editColumns(DBGrid& grid, const QString& formName) override;
  void setGrid(DBGrid* grid);
  DBGrid* grid() const;

  QListWidget* CheckListBox1;
  QAction* MindenKijelolese;
  QAction* MindenKijelolesTorlese;
  QAction* Kilepes;
  QAction* Segitseg;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void fillList();
  void applyCheck(QListWidgetItem* item);
  void setAllChecked(bool checked);
  void moveItem(int from, int to);

  QPointer<DBGrid> m_grid;
  bool m_filling = false;
};

}  // namespace zelvik
