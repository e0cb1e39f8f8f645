#pragma once

#include <QDialog>
#include <QSet>
#include <QVariant>
#include <QHash>
#include <memory>
#include <optional>

#include "app/grid_layout.h"
#include "app/selection.h"
#include "data/decimal.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace zelvik {

class DBGrid;
class Dataset;
class FieldBinder;
class FigurePanels;
class PlanChanges;

// A tab that edits rows of projektek_konyveles through an edit panel: the planned
// items and the two kinds of corrections. Its actions are named by the tab's suffix
// (Ujtetel_tervezes, Rogzites_korrekcio_tartozas ...).
struct EditTab {
  Dataset* query = nullptr;
  FieldBinder* binder = nullptr;
  QWidget* page = nullptr;
  QWidget* panel = nullptr;
  QToolBar* toolBar = nullptr;
  DBGrid* grid = nullptr;
  QPushButton* rogzitesButton = nullptr;
  QAction* Ujtetel = nullptr;
  QAction* Torles = nullptr;
  QAction* Visszavonas = nullptr;
  QAction* Rogzites = nullptr;
  QAction* OszlopKarbantartas = nullptr;
  QAction* OszlopMentes = nullptr;
  // The panel's edits by field name.
  QHash<QString, QLineEdit*> edits;
};

// "Projekt": the data sheet of one project. A read-only header, the turnover and
// financial figures, and five tabs: the planned items (entered here), the customer
// documents and supplier invoices of the commercial system, and the hand corrections
// of payables and receivables. Opened modally for a project code by the main window
// and the project registry; the empty project 0 plans items that belong to no project.
class ProjektForm : public QDialog, public RecordWindow {
  Q_OBJECT
  Q_PROPERTY(int kod READ kod WRITE setKod)

 public:
  explicit ProjektForm(QWidget* parent = nullptr);
  ~ProjektForm() override;

  // Shows the sheet modally for the project.
  void showRecord(int kod) override;
  int kod() const { return m_kod; }
  void setKod(int kod) { m_kod = kod; }

  // Re-reads "all", or one part: "terv", "vevo", "szall". A part being edited is left
  // alone; the others come back on the row they were on.
  void RefreshData(const QString& part);

  QWidget* Panel_fej;
  QLineEdit* DBEdit_partner_str;
  QLineEdit* DBEdit_helyszin;
  QLineEdit* DBEdit_leiras;
  QLineEdit* DBEdit_kod;
  QLineEdit* DBEdit_automata_tervezes_str;
  std::unique_ptr<FigurePanels> Figures;
  // Under the figures: another workstation changed this project since it was read.
  QLabel* Label_terv_valtozas;

  QToolBar* ActionToolBar_fajlok;
  QToolBar* ActionToolBar_kilepes;
  QAction* Osszesito_tablazat;
  QAction* KapcsoltFajlok;
  QAction* Kilepes;
  QAction* Frissites;
  QAction* Segitseg;

  QTabWidget* PageControl1;

  // TERVEZÉS
  EditTab Tervezes;
  QToolButton* SpeedButton_partner;

  // VEVŐI BIZONYLATOK
  QWidget* TabSheet_arbevetel;
  QToolBar* ActionToolBar_arbevetel;
  DBGrid* RxDBGrid_Arbevetel;
  QAction* Fobizonylat_megjelenites;
  QAction* Raktarmozgas_megjelenites;
  QAction* Vevoi_tetelek;
  QAction* OszlopKarbantartas_Arbevetel;
  QAction* OszlopMentes_Arbevetel;

  // SZÁLLÍTÓI SZÁMLÁK
  QWidget* TabSheet_szallitoi;
  DBGrid* RxDBGrid_szallitoi;
  QAction* OszlopKarbantartas_szallitoi;
  QAction* OszlopMentes_szallitoi;

  // Kötelezettség korrekció, Követelés korrekció
  EditTab KorrekcioTartozas;
  EditTab KorrekcioKoveteles;

  Dataset* ProjektekZQuery;
  Dataset* TervezesZQuery;
  Dataset* ArbevetelZQuery;
  Dataset* SzallitoiZQuery;
  Dataset* Korrekcio_tartozasZQuery;
  Dataset* Korrekcio_kovetelesZQuery;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Closing with an item being entered or changed asks what becomes of it first.
  void done(int result) override;

 private:
  // Saves or discards the pending items as the user answers; false: the window stays.
  bool settleBeforeClose();
  // The sort of one title-sortable grid: its field and direction (1 descending,
  // 2 ascending).
  struct Sort {
    QString field;
    int direction = 2;
  };

  void buildHeader();
  void buildActions();
  void buildTervezesTab();
  void buildArbevetelTab();
  void buildSzallitoiTab();
  EditTab buildKorrekcioTab(Dataset* query, const QString& suffix, const QString& layoutSuffix, int tipus);
  EditTab buildEditTab(Dataset* query, const QString& suffix);
  void wireEditTab(EditTab& tab);
  GridLayoutActions addListTab(QWidget* tab, QToolBar* toolBar, DBGrid* grid, const QString& part,
                               const QString& suffix);
  DBGrid* buildGrid(const QString& name, Dataset* query, const QStringList& fields, QWidget* parent);

  void FormShow();
  void showHeader();
  void showFigures();
  void switchPlanning(bool on);
  void TitleClick(const QString& part, const QString& field);
  QString sortLine(const QString& part) const;

  void TervezesNewRecord(Dataset& query);
  void TervezesFieldChange(const QString& field);
  void KorrekcioNewRecord(Dataset& query, int tipus, const EditTab& tab);
  void PickPartner();
  void newRow(EditTab& tab);
  void postRow(EditTab& tab);
  void cancelRow(EditTab& tab);
  void deleteRow(EditTab& tab);
  void focusEdit(const EditTab& tab, const QString& field);

  void openTimeline();
  void openAttachedFiles();
  void openCustomerDocumentList();

  int projectInt(const QString& field) const;

  int m_kod = 0;
  PlanChanges* m_planChanges = nullptr;
  // Planned items of the project that reality has overtaken, marked in the grid.
  QSet<int> m_stale;
  QVariant planningCellStyle(int row, int role);
  void watchPlanChanges();
  bool m_planningOn = true;
  // The VAT the new planned item got from its net amount; a VAT still equal to it is
  // followed when the net amount changes, one the user typed is not.
  std::optional<Decimal> m_computedAfa;
  QHash<QString, Sort> m_sort;  // "terv", "vevo", "szall"
};

}  // namespace zelvik
