/*
 * Builds the stale-plans dialog: a header label, a read-only grid over one dataset, and a bottom
 * bar with two actions. The constructor connects the grid's double click to the project-sheet
 * action, which opens the current row's project in the window registered as projektForm. Each time
 * the dialog is shown, the query is re-run with today's date. It is closed again when the dialog
 * hides, so every showing reads fresh rows and a hidden dialog keeps no query open.
 */
#include "cashflow/elavult_tervek_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/selection.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/stale_plans_query.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"

namespace zelvik {

ElavultTervekForm::ElavultTervekForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ElavultTervekForm"));
  setWindowTitle(QStringLiteral("Elavult tervek"));

  ElavultZQuery = new Dataset(this, nullptr, QStringLiteral("ElavultZQuery"));
  ElavultZQuery->setTag(-1);
  stale_plans::setupList(*ElavultZQuery);

  PanelFej = new QLabel(QStringLiteral("Elavult tervek"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(32);

  DBGridElavult = new DBGrid(QStringLiteral("DBGridElavult"), this);
  DBGridElavult->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridElavult->verticalHeader()->hide();
  // Grid-level read-only on top of NoEditTriggers: the view starts no editor, and the dataset side
  // is also marked not editable.
  DBGridElavult->setDataset(ElavultZQuery, stale_plans::listGridFields())->setEditable(false);

  Projekt_adatlap = makeWindowAction(this, QStringLiteral("Projekt_adatlap"), QStringLiteral("&Projekt adatlap"));
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"));
  connect(Projekt_adatlap, &QAction::triggered, this, [this] {
    guarded([this] {
      Dataset& list = *ElavultZQuery;
      // A closed or empty list has no current row, so there is no "projekt" field to read.
      if (!list.isOpen() || list.isEmpty()) return;
      // If no window named projektForm is registered, the action does nothing.
      if (auto* sheet = FindWindow<RecordWindow>(QStringLiteral("projektForm")))
        sheet->showRecord(list.field(QStringLiteral("projekt")).asInteger());
    });
  });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  // Double click reuses the action itself, so both ways in share the same guard and the same
  // empty-list check.
  connect(DBGridElavult, &QAbstractItemView::doubleClicked, Projekt_adatlap, &QAction::trigger);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("DBNavPanel"));
  auto* left = new QToolBar(bar);
  left->setObjectName(QStringLiteral("ActionToolBar1"));
  left->setToolButtonStyle(Qt::ToolButtonTextOnly);
  left->addAction(Projekt_adatlap);
  auto* right = new QToolBar(bar);
  right->setObjectName(QStringLiteral("ActionToolBar2"));
  right->setToolButtonStyle(Qt::ToolButtonTextOnly);
  right->addAction(Kilepes);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  barLayout->addWidget(left);
  // The stretch pushes the exit toolbar to the right edge and keeps the project action on the
  // left.
  barLayout->addStretch(1);
  barLayout->addWidget(right);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(DBGridElavult, 1);
  layout->addWidget(bar);
  resize(900, 420);
}

void ElavultTervekForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] {
    DressWindow(this);
    // The session is set again on every showing, before open, so the query always runs on the
    // connection current at that moment.
    ElavultZQuery->setSession(&TDM::instance().ZConnection());
    // The cut-off day is bound as the "ma" parameter. A dialog kept open over midnight goes on
    // using the earlier day until it is shown again.
    ElavultZQuery->setParam(QStringLiteral("ma"), Clock::today());
    // Closing first makes open actually re-run the query with the new parameter, even if the
    // dataset was left open.
    ElavultZQuery->close();
    ElavultZQuery->open();
    DBGridElavult->setFocus();
  });
}

void ElavultTervekForm::hideEvent(QHideEvent* event) {
  // Closing the query before the base hide releases its rows while the dialog is not visible.
  ElavultZQuery->close();
  QDialog::hideEvent(event);
}

}  // namespace zelvik
