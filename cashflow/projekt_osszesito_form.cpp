/*
 * Shows turnover and financial figures for all projects together in a dialog: a centred header,
 * the two panels of a FigurePanels and a toolbar, stacked vertically. Each time the dialog is
 * shown, it dresses the window and then refreshes. A refresh empties the panels, sets a busy
 * cursor, asks TDM for one TProjektForgalomInfo, fills the panels from it and restores the cursor.
 * The summary-table and refresh actions run inside guarded. Kilepes only rejects the dialog.
 */
#include "cashflow/projekt_osszesito_form.h"

#include <QAction>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "cashflow/figure_panels.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"

namespace zelvik {

ProjektOsszesitoForm::ProjektOsszesitoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Projekt_osszesitoForm"));
  setWindowTitle(QStringLiteral("Projekt összesítő tábla"));

  PanelFej = new QLabel(QStringLiteral("Projekt összesítő tábla"), this);
  PanelFej->setAlignment(Qt::AlignCenter);
  // The header takes its share of the height from the layout alone, as the panels do.
  PanelFej->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));

  // The panel pair must exist before the layout below, because the layout places its two panels by
  // pointer.
  Figures = std::make_unique<FigurePanels>(this);

  Osszesito_tablazat = makeWindowAction(this, QStringLiteral("Osszesito_tablazat"),
                                        QStringLiteral("Összesítő táblázat"), QStyle::SP_FileDialogDetailedView);
  Frissites =
      makeWindowAction(this, QStringLiteral("Frissites"), QStringLiteral("&Frissítés"), QStyle::SP_BrowserReload);
  Segitseg =
      makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("&Segítség"), QStyle::SP_MessageBoxQuestion);
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"), QStyle::SP_DialogCloseButton);
  // Both commands run inside guarded, like the show handler. Kilepes is connected straight to
  // reject because closing needs no database work.
  connect(Osszesito_tablazat, &QAction::triggered, this, [this] { guarded([this] { OsszesitoTablazatExecute(); }); });
  connect(Frissites, &QAction::triggered, this, [this] { guarded([this] { FrissitesExecute(); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);

  ActionToolBar = new QToolBar(this);
  ActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
  ActionToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar->addAction(Osszesito_tablazat);
  ActionToolBar->addSeparator();
  ActionToolBar->addAction(Frissites);
  ActionToolBar->addAction(Segitseg);
  ActionToolBar->addAction(Kilepes);

  // Header, turnover and financial panels share the height 1 : 3 : 3 at every size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej, 1);
  layout->addWidget(Figures->Panel_forgalom, 3);
  layout->addWidget(Figures->Panel_penzugy, 3);
  layout->addWidget(ActionToolBar);
  resize(760, 380);
}

ProjektOsszesitoForm::~ProjektOsszesitoForm() = default;

void ProjektOsszesitoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base class handles the show first, so the figures are re-read every time the dialog
  // becomes visible, not only the first time.
  guarded([this] { FormShow(); });
}

void ProjektOsszesitoForm::FormShow() {
  DressWindow(this);
  FrissitesExecute();
}

void ProjektOsszesitoForm::FrissitesExecute() {
  // The previous figures are cleared before the read, so a refresh never mixes old values with new
  // ones.
  Figures->clear();
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::DatabaseBusy);
  // On a database error the labels stay empty and the cursor is left to the next change.
  TProjektForgalomInfo info;
  // This passes code 0 and an empty string instead of a single project's code. info is filled in
  // place and then handed to the panels in one call.
  TDM::instance().GetProjektForgalomInfo(0, QString(), info);
  Figures->fill(info);
  ui.setCursor(CursorShape::Default);
}

void ProjektOsszesitoForm::OsszesitoTablazatExecute() {
  // Code 0: every project, or the partner the user picks there.
  ShowModalByName(QStringLiteral("Projekt_idorendForm"), {{"kod", 0}});
}

}  // namespace zelvik
