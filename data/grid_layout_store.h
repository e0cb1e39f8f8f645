#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace zelvik {

class Dataset;
class TDM;

// One column's stored layout; every value is -1 when the column has no row.
struct GridColumnLayout {
  int index = -1;
  int width = -1;
  int visible = -1;

  bool stored() const { return index >= 0; }
  friend bool operator==(const GridColumnLayout&, const GridColumnLayout&) = default;
};

// One column of a grid layout being saved, under its column key.
struct GridColumnRow {
  QString columnname;
  GridColumnLayout layout;
};

// The current user's stored grid column layouts (rows of _grids), searched in memory.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class GridLayoutStore {
 public:
  // The row of one column of one window; exact, case-sensitive names.
  GridColumnLayout GetGrid(const QString& userid, const QString& formname, const QString& columnname);
  // Stores one column's row: one UPDATE when it differs, one INSERT when it is new,
  // nothing when it already holds these values.
  void SetGrid(const QString& userid, const QString& formname, const QString& columnname, int index, int width,
               int visible);
  // Removes every row of one window whose column key begins with the grid's name.
  void DeleteGridRows(const QString& userid, const QString& formname, const QString& gridName);
  // Replaces the rows of one grid by these columns in one transaction: a failure leaves
  // the layout stored before whole. step is told each column's position before it is written.
  void SaveGridRows(const QString& userid, const QString& formname, const QString& gridName,
                    const QList<GridColumnRow>& columns, const std::function<void(int)>& step = {});

  // The cache of the current user's rows (tag -1: the bulk open of the data module
  // leaves it alone; it opens on first use).
  Dataset& GetGridSQL();

 protected:
  explicit GridLayoutStore(TDM& dm) : m_dm(dm) {}
  ~GridLayoutStore() = default;

  TDM& m_dm;

 private:
  void openGridCache(const QString& userid);
  bool locateGridRow(const QString& formname, const QString& columnname);

  // Created on first use: the main session does not exist yet while this base part of
  // the data module is constructed.
  Dataset* m_gridSql = nullptr;
};

}  // namespace zelvik
