#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>

class QMenu;

namespace zelvik {

class Dataset;
class DatasetModel;

// The data grid of every window: a dataset's fields as columns, addressed by field
// name, with titles, widths, visibility and an order the user may change. The grid's
// object name is its component name ("DBGridMAIN") and its tag the dynamic property
// "tag" (see dressing.h); both key its stored layout.
//
// The selection follows the dataset's current row, and a row the user selects becomes
// the dataset's current row. Column settings survive a re-open of the dataset, even
// though the columns vanish while it is closed.
class DBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DBGrid(const QString& name = {}, QWidget* parent = nullptr);
  ~DBGrid() override;

  // Shows the dataset's fields named (every visible field when empty) through a model
  // that the grid owns; returned for cell styling.
  DatasetModel* setDataset(Dataset* dataset, const QStringList& fieldNames = {});
  Dataset* dataset() const;
  DatasetModel* datasetModel() const { return m_model; }

  // Columns by their position on screen, hidden ones included, from 0.
  int columnCount() const;
  QStringList fieldsInOrder() const;
  QString fieldAt(int position) const;
  // -1 when the grid has no column of that field.
  int positionOf(const QString& fieldName) const;
  QString titleAt(int position) const;
  // A hidden column keeps the width it will show with again.
  int widthAt(int position) const;
  bool isVisibleAt(int position) const;
  // The setters throw std::out_of_range for a position beyond the columns.
  void setWidthAt(int position, int width);
  void setVisibleAt(int position, bool visible);
  // The column at `from` is taken out and put in at `to`; the others close up.
  void moveColumn(int from, int to);
  // Widens every shown column narrower than its title (sort marker included) so the
  // title reads in full with the grid's current font.
  void fitTitles();

  // Columns by field name. Settings made while the dataset is closed (no columns yet)
  // are applied when the column appears.
  QString fieldTitle(const QString& fieldName) const;
  void setFieldTitle(const QString& fieldName, const QString& title);
  int fieldWidth(const QString& fieldName) const;
  void setFieldWidth(const QString& fieldName, int width);
  bool isFieldVisible(const QString& fieldName) const;
  void setFieldVisible(const QString& fieldName, bool visible);

  // The pop-up menu of the grid (created empty on first use); windows add their
  // actions to it.
  QMenu* popupMenu();
  void setPopupMenu(QMenu* menu);

 signals:
  // A column title was clicked (the window sorts by it).
  void titleClicked(const QString& fieldName);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct ColumnState {
    QString field;
    int width = -1;    // -1: as it is
    int visible = -1;  // -1: as it is, else 0 or 1
  };

  int logicalAt(int position) const;
  int checkedLogicalAt(int position) const;
  void keepLayout();
  void restoreKeptLayout();
  void followDataset(int row);
  void selectedRowChanged(const QModelIndex& current);
  static QString key(const QString& fieldName) { return fieldName.toLower(); }

  DatasetModel* m_model = nullptr;
  QPointer<QMenu> m_popup;
  QStringList m_fieldOfLogical;           // logical column -> field name
  QHash<QString, int> m_hiddenWidth;      // by lower-case field name
  QList<ColumnState> m_kept;              // screen order before the columns went
  QHash<QString, ColumnState> m_pending;  // settings for columns not there yet
  QHash<QString, QString> m_titles;       // titles given before the model existed
  bool m_following = false;
};

}  // namespace zelvik
