#pragma once

#include <QDialog>
#include <memory>

#include "cashflow/idorend_query.h"
#include "cashflow/period_table.h"
#include "data/project_figures.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace zelvik {

class Dataset;

namespace report {
struct Document;
}

// "Összesítő táblázat": a project's story on paper — the data-sheet page with its
// figures, the planned items, customer documents and supplier invoices, and a table of
// days or ISO weeks with planned and actual amounts and running balances — composed
// into one report and shown in the preview. Opened with a project (kod), or with 0 for
// every project or the partner chosen in the window.
class ProjektIdorendForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int kod READ kod WRITE setKod)

 public:
  explicit ProjektIdorendForm(QWidget* parent = nullptr);
  ~ProjektIdorendForm() override;

  int kod() const { return m_kod; }
  void setKod(int kod) { m_kod = kod; }
  int partnerKod() const { return m_partnerKod; }

  // The header of a project, or the partner line without one.
  QWidget* Panel_projekt;
  QLabel* Label_partner;
  QLabel* Label_helyszin;
  QLabel* Label_leiras;
  QLabel* Label_kod;
  QWidget* Panel_partner;
  QLineEdit* Edit_partner;
  QToolButton* SpeedButton_partner;

  QCheckBox* CheckBox_egyenleg_tablazat;
  QCheckBox* CheckBox_tervezes;
  QCheckBox* CheckBox_arbevetel;
  QCheckBox* CheckBox_nyilvar;
  QCheckBox* CheckBox_szamla;
  QCheckBox* CheckBox_szallito;
  QCheckBox* CheckBox_pszallito;
  QCheckBox* CheckBox_szallitoi;
  QCheckBox* CheckBox_tablazat;
  QGroupBox* RadioGroup_tabl_form;
  QRadioButton* RadioButton_napi;
  QRadioButton* RadioButton_heti;
  QGroupBox* RadioGroup_tabl_fajta;
  QRadioButton* RadioButton_arbevetel;
  QRadioButton* RadioButton_penzugyi;

  QToolBar* ActionToolBar;
  QAction* Listazas;
  QAction* Kilepes;
  QAction* Segitseg;

  Dataset* ProjektekZQuery;
  Dataset* TervezesZQuery;
  Dataset* ArbevetelZQuery;
  Dataset* SzallitoiZQuery;
  Dataset* ArbFizetveZQuery;
  Dataset* SzallFizetveZQuery;
  // The period table of the last listing, newest period first (read by the report).
  Dataset* RxMemoryData_tabla;

  // "Listázás": reads the lists, builds the period table when asked, composes the report
  // and shows it in the preview. False when the user stopped the table's building
  // (nothing is shown then).
  bool ListazasExecute();
  // The same without the preview: the composed document (tests, and the preview).
  bool compose(report::Document& document);
  // The first steps of a listing: the lists read, the figures, and the period table when
  // asked. False when the user stopped the table's building.
  bool readAndBuild();
  // Picks the partner in the partner window; Delete in the box clears it.
  void PickPartner();
  void ClearPartner();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void updateEnabling();
  void openLists();
  void fillMemoryTable(const idorend::PeriodTable& table);
  idorend::Scope scope() const;

  int m_kod = 0;
  int m_partnerKod = 0;
  TProjektForgalomInfo m_figures;
};

}  // namespace zelvik
