#pragma once

#include <QString>

class QAction;
class QWidget;

namespace zelvik {

class DBGrid;

// The key of a column's stored row: the grid's name, its tag and the field name run
// together ("DBGridMAIN0tenyleges_bevetel").
QString GridColumnKey(const DBGrid& grid, const QString& fieldName);

// Stores the current user's layout of every column of the grid under the window's
// name: the grid's old rows are deleted, then one row per column in screen order. The
// busy window shows the progress. A database error propagates; the rows written before
// it stay, and the cursor and the busy window are put back.
void SaveGridLayout(const QString& formName, DBGrid& grid);

// Applies the current user's stored layout to the grid from the data module's cache:
// widths and visibility, then the order. Columns without a row stay as designed; a
// layout that would hide every column shows them all. Never raises.
void RestoreGridLayout(const QString& formName, DBGrid& grid);

// The grid column editor, implemented by a window of another folder and found through
// the window registry.
class GridColumnEditor {
 public:
  virtual ~GridColumnEditor() = default;
  // Shows the editor modally on the grid; changes apply to the grid at once.
  virtual void editColumns(DBGrid& grid, const QString& formName) = 0;
};

struct GridLayoutActions {
  QAction* OszlopKarbantartas = nullptr;
  QAction* OszlopMentes = nullptr;
};

// Gives the window the actions "Táblázat oszlopainak karbantartása" (the column editor
// on the grid) and "Táblázat oszlopbeállításainak mentése" (SaveGridLayout under the
// window's name), appended to the grid's pop-up menu. A window with several grids
// names them apart with a suffix: "_tervezes" gives OszlopMentes_tervezes. Errors are
// shown in the standard error box.
GridLayoutActions AddGridLayoutActions(QWidget& window, DBGrid& grid, const QString& nameSuffix = {});

}  // namespace zelvik
