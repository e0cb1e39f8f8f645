/*
 * A read-only dialog that lists the rows of "_Flw_naptar" by date in a grid. The grid has
 * column-layout actions, and an Export entry heads its popup menu. The query is created without a
 * session. Each showing binds it to the shared connection, reopens it and restores the saved grid
 * layout, and each hiding closes it, so every showing reads the rows afresh.
 */
#include "cashflow/afakulcs_form.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/grid_layout.h"
#include "app/guard.h"
#include "app/sql_export.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"

namespace zelvik {

AFAkulcsForm::AFAkulcsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AFAkulcsForm"));
  setWindowTitle(QStringLiteral("Naptár sorok"));

  // No session yet; FormShow attaches the shared connection every time the dialog is shown.
  m_query = new Dataset(this, nullptr, QStringLiteral("_Flw_naptarZQuery"));
  m_query->setReadOnly(true);
  m_query->setSql(
      {QStringLiteral("SELECT *"), QStringLiteral("   FROM \"_Flw_naptar\""), QStringLiteral("   ORDER BY datum")});
  m_query->fieldSetup(QStringLiteral("kod")).displayLabel = QStringLiteral("Kód");
  m_query->fieldSetup(QStringLiteral("datum")).displayLabel = QStringLiteral("Dátum");
  m_query->fieldSetup(QStringLiteral("het")).displayLabel = QStringLiteral("Hét");

  PanelFej = new QLabel(QStringLiteral("Naptár sorok"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(36);
  DBGridMAIN = new DBGrid(QStringLiteral("DBGridMAIN"), this);
  DBGridMAIN->setDataset(m_query)->setEditable(false);
  DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridMAIN->verticalHeader()->setDefaultSectionSize(20);
  const GridLayoutActions layoutActions = AddGridLayoutActions(*this, *DBGridMAIN);
  OszlopKarbantartas = layoutActions.OszlopKarbantartas;
  OszlopMentes = layoutActions.OszlopMentes;
  Export = new QAction(QStringLiteral("Export"), this);
  Export->setObjectName(QStringLiteral("Export"));
  // The export window receives the query's SQL text, not the rows already fetched.
  connect(Export, &QAction::triggered, this, [this] { guarded([this] { ShowExportWindow(m_query->sqlText()); }); });
  QMenu* popup = DBGridMAIN->popupMenu();
  // Export goes before the menu's first action. Once Export sits at index 0, value(1) is that
  // former first action, so the separator lands between them.
  popup->insertAction(popup->actions().value(0), Export);
  popup->insertSeparator(popup->actions().value(1));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(DBGridMAIN, 1);
  resize(360, 480);
}

void AFAkulcsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void AFAkulcsForm::FormShow() {
  DressWindow(this);
  m_query->setSession(&TDM::instance().ZConnection());
  // Closing first makes open re-read the rows even if the dataset was left open.
  m_query->close();
  m_query->open();
  // The saved layout is looked up by the dialog's object name, "AFAkulcsForm", which the
  // constructor sets.
  RestoreGridLayout(objectName(), *DBGridMAIN);
}

void AFAkulcsForm::hideEvent(QHideEvent* event) {
  // The query is closed before the base handler runs, so a hidden dialog holds no open result.
  m_query->close();
  QDialog::hideEvent(event);
}

}  // namespace zelvik
