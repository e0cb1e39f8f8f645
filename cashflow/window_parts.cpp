/*
 * Builds the widgets and queries that the project list windows share: read-only datasets, framed
 * value boxes, caption grids and the listing tool bar.
 */
#include "cashflow/window_parts.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include "app/action_icons.h"
#include "data/dataset.h"

namespace zelvik {

// The dataset is made read-only before its SQL text is set.
Dataset* makeReadOnlyQuery(QObject* owner, const QString& name, const QStringList& lines) {
  auto* query = new Dataset(owner, nullptr, name);
  query->setReadOnly(true);
  query->setSql(lines);
  return query;
}

QLabel* valueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::StyledPanel);
  // At least 280 pixels wide, so long partner or place names stay readable.
  label->setMinimumWidth(280);
  return label;
}

QGridLayout* captionGrid(QWidget* parent, const QList<QPair<QString, QLabel*>>& rows) {
  // Returned without a parent, so the caller must install it. Row i holds the caption in column 0
  // and its value box in column 1.
  auto* grid = new QGridLayout;
  for (int i = 0; i < rows.size(); ++i) {
    grid->addWidget(new QLabel(rows[i].first, parent), i, 0);
    grid->addWidget(rows[i].second, i, 1);
  }
  return grid;
}

ListingActions makeListingActions(QDialog* window) {
  ListingActions actions;
  actions.Listazas = makeWindowAction(window, QStringLiteral("Listazas"), QStringLiteral("Listázás"),
                                      QStyle::SP_FileDialogContentsView);
  actions.Kilepes =
      makeWindowAction(window, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  actions.Segitseg =
      makeWindowAction(window, QStringLiteral("Segitseg"), QStringLiteral("Segítség"), QStyle::SP_MessageBoxQuestion);
  // F1 triggers Segitseg. Only Kilepes is connected here, to reject, so leaving closes the dialog
  // as Rejected.
  actions.Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(actions.Kilepes, &QAction::triggered, window, &QDialog::reject);
  actions.toolBar = new QToolBar(window);
  actions.toolBar->setObjectName(QStringLiteral("ActionToolBar"));
  actions.toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  actions.toolBar->addActions({actions.Listazas, actions.Kilepes, actions.Segitseg});
  return actions;
}

}  // namespace zelvik
