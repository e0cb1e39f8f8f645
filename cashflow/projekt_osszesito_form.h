#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace zelvik {

class FigurePanels;

// "Projekt összesítő tábla": the turnover ("FORGALOM") and financial ("PÉNZÜGY") figures
// of every project together, in the panels of the project data sheet.
class ProjektOsszesitoForm : public QDialog {
  Q_OBJECT

 public:
  explicit ProjektOsszesitoForm(QWidget* parent = nullptr);
  ~ProjektOsszesitoForm() override;

  QLabel* PanelFej;
  // The FORGALOM and PÉNZÜGY panels with their labels.
  std::unique_ptr<FigurePanels> Figures;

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
};

}  // namespace zelvik
