#include "app/grid_layout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <stdexcept>

#include "app/busy_cursor.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/progress_form.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// Stored positions move columns one by one, so a layout may need several passes to
// settle; conflicting rows (two columns at one position) give up after this many.
constexpr int kMaxOrderPasses = 30;

const QString kSavingText =
    QStringLiteral("Kis türelmet...\nA táblázat(ok) oszlop beállításainak mentése folyamatban.");

// The busy window for the length of a save; hidden again whatever ends the save.
class SaveProgress {
 public:
  explicit SaveProgress(int columns)
      : m_form(qobject_cast<ProgressForm*>(WindowRegistry::instance().find(QStringLiteral("Progress_Form")))) {
    if (m_form) {
      m_form->setText(kSavingText);
      m_form->DuckInit(columns);
      m_form->show();
    }
    QCoreApplication::processEvents();
  }
  ~SaveProgress() {
    if (m_form) m_form->hide();
  }
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;

  void step(int position) {
    if (m_form) m_form->DuckRepaint(position);
    QCoreApplication::processEvents();
  }

 private:
  ProgressForm* m_form;
};

}  // namespace

QString GridColumnKey(const DBGrid& grid, const QString& fieldName) {
  return grid.objectName() + QString::number(tagOf(&grid)) + fieldName;
}

void SaveGridLayout(const QString& formName, DBGrid& grid) {
  const BusyCursor busy;
  const int columns = grid.columnCount();
  SaveProgress progress(columns);
  TDM& dm = TDM::instance();
  QList<GridColumnRow> rows;
  for (int position = 0; position < columns; ++position)
    rows.append({GridColumnKey(grid, grid.fieldAt(position)),
                 {position, grid.widthAt(position), grid.isVisibleAt(position) ? 1 : 0}});
  dm.SaveGridRows(CurrentUser().UserId, formName, grid.objectName(), rows,
                  [&progress](int position) { progress.step(position); });
}

void RestoreGridLayout(const QString& formName, DBGrid& grid) {
  // A window shown without a data module (tried out alone) has no layouts to apply.
  if (!TDM::exists()) return;
  const BusyCursor busy;
  TDM& dm = TDM::instance();
  const QString user = CurrentUser().UserId;
  const auto stored = [&](int position) {
    return dm.GetGrid(user, formName, GridColumnKey(grid, grid.fieldAt(position)));
  };

  // A failing pass ends quietly: what it applied stays, and the next step still runs.
  try {
    for (int position = 0; position < grid.columnCount(); ++position) {
      const GridColumnLayout row = stored(position);
      if (!row.stored()) continue;
      grid.setVisibleAt(position, row.visible == 1);
      grid.setWidthAt(position, row.width);
    }
  } catch (const std::exception&) {
  }

  // Position 0 is never applied directly: that column reaches the front as the others
  // move behind it. A stored position beyond the last column (the grid lost columns)
  // raises and ends the pass.
  try {
    for (int pass = 0; pass < kMaxOrderPasses; ++pass) {
      bool moved = false;
      for (int position = 0; position < grid.columnCount(); ++position) {
        const GridColumnLayout row = stored(position);
        if (row.index > 0 && row.index != position) {
          grid.moveColumn(position, row.index);
          moved = true;
        }
      }
      if (!moved) break;
    }
  } catch (const std::exception&) {
  }

  bool anyVisible = false;
  for (int position = 0; position < grid.columnCount() && !anyVisible; ++position)
    anyVisible = grid.isVisibleAt(position);
  if (!anyVisible)
    for (int position = 0; position < grid.columnCount(); ++position) grid.setVisibleAt(position, true);
}

GridLayoutActions AddGridLayoutActions(QWidget& window, DBGrid& grid, const QString& nameSuffix) {
  GridLayoutActions actions;
  actions.OszlopKarbantartas = new QAction(QStringLiteral("Táblázat oszlopainak karbantartása"), &window);
  actions.OszlopKarbantartas->setObjectName(QStringLiteral("OszlopKarbantartas") + nameSuffix);
  actions.OszlopMentes = new QAction(QStringLiteral("Táblázat oszlopbeállításainak mentése"), &window);
  actions.OszlopMentes->setObjectName(QStringLiteral("OszlopMentes") + nameSuffix);

  // The actions belong to the window and the connections to the grid, so neither
  // handler outlives what it touches.
  QWidget* owner = &window;
  DBGrid* target = &grid;
  QObject::connect(actions.OszlopKarbantartas, &QAction::triggered, target, [owner, target] {
    guarded([&] {
      auto* editor = WindowRegistry::instance().findInterface<GridColumnEditor>();
      if (!editor) throw std::runtime_error("A táblázat oszlopszerkesztő ablaka nem érhető el.");
      editor->editColumns(*target, owner->objectName());
    });
  });
  QObject::connect(actions.OszlopMentes, &QAction::triggered, target,
                   [owner, target] { guarded([&] { SaveGridLayout(owner->objectName(), *target); }); });

  grid.popupMenu()->addAction(actions.OszlopKarbantartas);
  grid.popupMenu()->addAction(actions.OszlopMentes);
  return actions;
}

}  // namespace zelvik
