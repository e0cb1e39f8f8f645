#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <memory>

#include "cashflow/projekt_vevo_lista_query.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QToolBar;

namespace zelvik {

class Dataset;

namespace report {
class ListReport;
}

// "Projekt vevői bizonylatinak listája": the customer documents of one project on paper,
// document by document (with their lines when asked), summed per item or per ledger
// account, through the print control panel (reports 63, 64 and 76).
class ProjektVevoListaForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int kod READ kod WRITE setKod)

 public:
  explicit ProjektVevoListaForm(QWidget* parent = nullptr);
  ~ProjektVevoListaForm() override;

  int kod() const { return m_kod; }
  void setKod(int kod) { m_kod = kod; }

  QLabel* Label_partner;
  QLabel* Label_helyszin;
  QLabel* Label_leiras;
  QLabel* Label_kod;
  QLabel* Label_tervezes;
  QRadioButton* RadioButton_bizonylat;
  QRadioButton* RadioButton_tetel;
  QRadioButton* RadioButton_fkszam;
  QCheckBox* CheckBox_szallito;
  QCheckBox* CheckBox_szamla;
  QCheckBox* CheckBox_felhasznalas;
  QCheckBox* CheckBox_tetelek;
  QComboBox* ComboBox_datum;
  QDateEdit* DateEdit_tol;
  QDateEdit* DateEdit_ig;
  QToolBar* ActionToolBar;
  QAction* Listazas;
  QAction* Kilepes;
  QAction* Segitseg;

  Dataset* ProjektekZQuery;
  Dataset* ArbevetelZQuery;
  Dataset* TetelesArbevetelZQuery;
  Dataset* FkszamArbevetelZQuery;
  Dataset* TetelZQuery;

  // The three reports, as the print control panel gets them.
  report::ListReport& documentReport() { return *m_documents; }
  report::ListReport& itemReport() { return *m_items; }
  report::ListReport& accountReport() { return *m_accounts; }

  // "Listázás": the chosen list opened and handed to the print control panel.
  void ListazasExecute();
  // The choice as the window shows it.
  vevolista::Choice choice() const;
  // The filter line of the reports.
  QString filterLine() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormShow();
  void buildReports();
  void readLines();

  int m_kod = 0;
  std::unique_ptr<report::ListReport> m_documents;
  std::unique_ptr<report::ListReport> m_items;
  std::unique_ptr<report::ListReport> m_accounts;
  QHash<int, QString> m_linesHtml;  // document code -> its lines as a table
};

}  // namespace zelvik
