#include "cashflow/projekt_osszesito_form.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "app/window_helpers.h"
#include "app/window_registry.h"
#include "data/display_format.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {

// clMaroon of the original palette: the colour value 128.
const QColor kNegativeBalance(128, 0, 0);

// Adding 0.0 turns a rounded -0 into 0, so a tiny loss never shows as "-0".
QString wholeHuf(double value) { return GroupThousands(format::plainNumber(std::round(value) + 0.0)); }
QString exactHuf(double value) { return GroupThousands(format::plainNumber(value)); }

QLabel* caption(QWidget* parent, const QString& text, Qt::Alignment align = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(align);
  // Ignored lets the grid's stretch factors alone decide the cell sizes, so a resize
  // keeps the cells' proportions whatever the texts are.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  return label;
}

QLabel* figure(QWidget* parent, const QString& name) {
  QLabel* label = caption(parent, QString(), Qt::AlignRight | Qt::AlignVCenter);
  label->setObjectName(name);
  label->setFrameShape(QFrame::StyledPanel);
  return label;
}

// A titled grid: the title over the column heads, then one row per row head.
QWidget* gridPanel(QWidget* parent, const QString& name, const QString& title, const QStringList& columns,
                   const QStringList& rows, const QList<QList<QLabel*>*>& cells) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(caption(panel, title, Qt::AlignLeft | Qt::AlignVCenter), 0, 0);
  grid->setColumnStretch(0, 2);
  for (int c = 0; c < columns.size(); ++c) {
    grid->addWidget(caption(panel, columns[c]), 0, c + 1);
    grid->setColumnStretch(c + 1, 3);
  }
  grid->setRowStretch(0, 1);
  for (int r = 0; r < rows.size(); ++r) {
    grid->addWidget(caption(panel, rows[r], Qt::AlignRight | Qt::AlignVCenter), r + 1, 0);
    for (int c = 0; c < cells[r]->size(); ++c) grid->addWidget(cells[r]->at(c), r + 1, c + 1);
    grid->setRowStretch(r + 1, 1);
  }
  return panel;
}

QAction* makeAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
  auto* action = new QAction(owner->style()->standardIcon(icon), text, owner);
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}

}  // namespace

ProjektOsszesitoForm::ProjektOsszesitoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Projekt_osszesitoForm"));
  setWindowTitle(QStringLiteral("Projekt összesítő tábla"));

  PanelFej = caption(this, QStringLiteral("Projekt összesítő tábla"));
  PanelFej->setObjectName(QStringLiteral("PanelFej"));

  Label_terv_bevetel = figure(this, QStringLiteral("Label_terv_bevetel"));
  Label_terv_kiadas = figure(this, QStringLiteral("Label_terv_kiadas"));
  Label_terv_egyenleg = figure(this, QStringLiteral("Label_terv_egyenleg"));
  Label_teny_bevetel = figure(this, QStringLiteral("Label_teny_bevetel"));
  Label_teny_kiadas = figure(this, QStringLiteral("Label_teny_kiadas"));
  Label_teny_egyenleg = figure(this, QStringLiteral("Label_teny_egyenleg"));
  QList<QLabel*> tervezett{Label_terv_bevetel, Label_terv_kiadas, Label_terv_egyenleg};
  QList<QLabel*> tenyleges{Label_teny_bevetel, Label_teny_kiadas, Label_teny_egyenleg};
  Panel_forgalom = gridPanel(this, QStringLiteral("Panel_forgalom"), QStringLiteral("FORGALOM"),
                             {QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")},
                             {QStringLiteral("Tervezett:"), QStringLiteral("Tényleges:")}, {&tervezett, &tenyleges});

  Label_kov_bizonylatolt = figure(this, QStringLiteral("Label_kov_bizonylatolt"));
  Label_kov_kiegyenlites = figure(this, QStringLiteral("Label_kov_kiegyenlites"));
  Label_kov_korrekcio = figure(this, QStringLiteral("Label_kov_korrekcio"));
  Label_kov_egyenleg = figure(this, QStringLiteral("Label_kov_egyenleg"));
  Label_kot_bizonylatolt = figure(this, QStringLiteral("Label_kot_bizonylatolt"));
  Label_kot_kiegyenlites = figure(this, QStringLiteral("Label_kot_kiegyenlites"));
  Label_kot_korrekcio = figure(this, QStringLiteral("Label_kot_korrekcio"));
  Label_kot_egyenleg = figure(this, QStringLiteral("Label_kot_egyenleg"));
  QList<QLabel*> kovetels{Label_kov_bizonylatolt, Label_kov_kiegyenlites, Label_kov_korrekcio, Label_kov_egyenleg};
  QList<QLabel*> kotelezettseg{Label_kot_bizonylatolt, Label_kot_kiegyenlites, Label_kot_korrekcio, Label_kot_egyenleg};
  Panel_penzugy =
      gridPanel(this, QStringLiteral("Panel_penzugy"), QStringLiteral("PÉNZÜGY"),
                {QStringLiteral("Bizonylatolt"), QStringLiteral("Kiegyenlítés"), QStringLiteral("Korrekció"),
                 QStringLiteral("Egyenleg")},
                {QStringLiteral("Követelés:"), QStringLiteral("Kötelezettség:")}, {&kovetels, &kotelezettseg});

  Osszesito_tablazat = makeAction(this, QStringLiteral("Osszesito_tablazat"), QStringLiteral("Összesítő táblázat"),
                                  QStyle::SP_FileDialogDetailedView);
  Frissites = makeAction(this, QStringLiteral("Frissites"), QStringLiteral("&Frissítés"), QStyle::SP_BrowserReload);
  Segitseg = makeAction(this, QStringLiteral("Segitseg"), QStringLiteral("&Segítség"), QStyle::SP_MessageBoxQuestion);
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  Kilepes = makeAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"), QStyle::SP_DialogCloseButton);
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
  layout->addWidget(Panel_forgalom, 3);
  layout->addWidget(Panel_penzugy, 3);
  layout->addWidget(ActionToolBar);
  resize(760, 380);
}

void ProjektOsszesitoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void ProjektOsszesitoForm::FormShow() {
  DressWindow(this);
  FrissitesExecute();
}

QList<QLabel*> ProjektOsszesitoForm::figureLabels() const {
  return {Label_terv_bevetel,  Label_terv_kiadas,   Label_terv_egyenleg,    Label_teny_bevetel,
          Label_teny_kiadas,   Label_teny_egyenleg, Label_kov_bizonylatolt, Label_kov_kiegyenlites,
          Label_kov_korrekcio, Label_kov_egyenleg,  Label_kot_bizonylatolt, Label_kot_kiegyenlites,
          Label_kot_korrekcio, Label_kot_egyenleg};
}

void ProjektOsszesitoForm::clearFigures() {
  for (QLabel* label : figureLabels()) label->clear();
  QPalette palette = Label_teny_egyenleg->palette();
  palette.setColor(QPalette::WindowText, Label_teny_kiadas->palette().color(QPalette::WindowText));
  Label_teny_egyenleg->setPalette(palette);
}

void ProjektOsszesitoForm::FrissitesExecute() {
  clearFigures();
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::DatabaseBusy);
  // On a database error the labels stay empty and the cursor is left to the next change.
  TProjektForgalomInfo info;
  TDM::instance().GetProjektForgalomInfo(0, QString(), info);
  fillFigures(info);
  ui.setCursor(CursorShape::Default);
}

void ProjektOsszesitoForm::fillFigures(const TProjektForgalomInfo& info) {
  const double tervEgyenleg = info.tervezett_bevetel.netto - info.tervezett_kiadas.netto;
  const double tenyEgyenleg = info.tenyleges_bevetel.netto - info.tenyleges_kiadas.netto;
  Label_terv_bevetel->setText(wholeHuf(info.tervezett_bevetel.netto));
  Label_terv_kiadas->setText(wholeHuf(info.tervezett_kiadas.netto));
  Label_terv_egyenleg->setText(wholeHuf(tervEgyenleg));
  Label_teny_bevetel->setText(QStringLiteral("%1 (%2)").arg(
      wholeHuf(info.tenyleges_bevetel.netto), wholeHuf(info.szallitolevel.netto + info.projekt_felhasznalas.netto)));
  Label_teny_kiadas->setText(wholeHuf(info.tenyleges_kiadas.netto));
  Label_teny_egyenleg->setText(wholeHuf(tenyEgyenleg));
  if (tenyEgyenleg < 0) {
    QPalette palette = Label_teny_egyenleg->palette();
    palette.setColor(QPalette::WindowText, kNegativeBalance);
    Label_teny_egyenleg->setPalette(palette);
  }

  Label_kov_bizonylatolt->setText(wholeHuf(info.szamla.brutto));
  Label_kov_kiegyenlites->setText(wholeHuf(info.kiegyenlites.brutto));
  Label_kov_korrekcio->setText(exactHuf(info.korrekcio_koveteles));
  Label_kov_egyenleg->setText(
      exactHuf(std::round(info.kiegyenlites.brutto - info.szamla.brutto) + info.korrekcio_koveteles));
  Label_kot_bizonylatolt->setText(wholeHuf(info.szallitoi_szamla.brutto));
  Label_kot_kiegyenlites->setText(wholeHuf(info.szallitoi_kiegyenlites.brutto));
  Label_kot_korrekcio->setText(exactHuf(info.korrekcio_tartozas));
  Label_kot_egyenleg->setText(exactHuf(std::round(info.szallitoi_kiegyenlites.brutto - info.szallitoi_szamla.brutto) +
                                       info.korrekcio_tartozas));
}

void ProjektOsszesitoForm::OsszesitoTablazatExecute() {
  auto* timeline = qobject_cast<QDialog*>(WindowRegistry::instance().find(QStringLiteral("Projekt_idorendForm")));
  if (!timeline) return;
  // Code 0: every project, or the partner the user picks there.
  if (timeline->metaObject()->indexOfProperty("kod") >= 0) timeline->setProperty("kod", 0);
  showModal(*timeline);
}

}  // namespace zelvik
