#pragma once

#include <QDialog>

class QAction;
class QGridLayout;
class QLabel;
class QToolBar;

namespace zelvik {

struct TProjektForgalomInfo;

// "Projekt összesítő tábla": the turnover ("FORGALOM") and financial ("PÉNZÜGY") figures
// of every project together, in the panels of the project data sheet.
class ProjektOsszesitoForm : public QDialog {
  Q_OBJECT

 public:
  explicit ProjektOsszesitoForm(QWidget* parent = nullptr);

  QLabel* PanelFej;
  QWidget* Panel_forgalom;
  QWidget* Panel_penzugy;

  // FORGALOM, net.
  QLabel* Label_terv_bevetel;
  QLabel* Label_terv_kiadas;
  QLabel* Label_terv_egyenleg;
  QLabel* Label_teny_bevetel;
  QLabel* Label_teny_kiadas;
  QLabel* Label_teny_egyenleg;
  // PÉNZÜGY, gross.
  QLabel* Label_kov_bizonylatolt;
  QLabel* Label_kov_kiegyenlites;
  QLabel* Label_kov_korrekcio;
  QLabel* Label_kov_egyenleg;
  QLabel* Label_kot_bizonylatolt;
  QLabel* Label_kot_kiegyenlites;
  QLabel* Label_kot_korrekcio;
  QLabel* Label_kot_egyenleg;

  QToolBar* ActionToolBar;
  QAction* Osszesito_tablazat;
  QAction* Frissites;
  QAction* Segitseg;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void FrissitesExecute();
  void OsszesitoTablazatExecute();
  void clearFigures();
  void fillFigures(const TProjektForgalomInfo& info);
  QList<QLabel*> figureLabels() const;
};

}  // namespace zelvik
