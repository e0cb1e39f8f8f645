#pragma once

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

#include "app/selection.h"
#include "registry/project_filter_boxes.h"
#include "registry/projektek_lista_query.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace zelvik {

class Dataset;
struct TProjektForgalomInfo;

namespace report {
class Band;
class ListReport;
}  // namespace report

// The project list on paper ("Projektek listája"): the projects with their planned,
// actual and financial figures in landscape, ordered by code or by partner, by partner
// optionally with subtotals and a new page for each. The registry opens it with its own
// filters; the user may change them before the preview.
class ProjektekListaForm : public QDialog {
  Q_OBJECT

 public:
  explicit ProjektekListaForm(QWidget* parent = nullptr);
  ~ProjektekListaForm() override;

  // Empties the filters (the four texts and the five codes).
  void clearFilters();
  // What the registry copies in before it shows the window.
  void setFilters(const projektek::Filters& filters, const projektek_lista::PickedNames& names);
  const projektek::Filters& filters() const { return m_filters; }
  // Clears the filters, takes the registry's and shows the window modally above it.
  void openWith(const projektek::Filters& filters, const projektek_lista::PickedNames& names);

  // How one project's figures are fetched (the data module's GetProjektForgalomInfo).
  using Figures = std::function<void(int kod, TProjektForgalomInfo& info)>;
  void setFigures(Figures figures) { m_figures = std::move(figures); }

  Dataset* query() const { return ProjektekZQuery; }
  report::ListReport& list() const { return *m_list; }
  report::Band* groupHeader() const { return m_groupHeader; }
  report::Band* groupFooter() const { return m_groupFooter; }

  // The steps the actions and tests run.
  // Re-reads the projects and their figures; false (the error told) when a row failed.
  bool prepareList();
  // Nyomtatas: the list, then the print control panel.
  void printList();
  void pickPartner();
  void pickBesorolas();
  void pickStatusz();
  void pickUtemezes();
  void pickEllenorzi();

  Dataset* ProjektekZQuery;
  QLabel* PanelFej;
  QLineEdit* Edit_helyszin;
  QLineEdit* Edit_leiras;
  QLineEdit* Edit_megjegyzes;
  QLineEdit* Edit_kod;
  QLineEdit* Edit_partner_kod;
  QLineEdit* Edit_besorolas_kod;
  QLineEdit* Edit_statusz_kod;
  QLineEdit* Edit_utemezes_kod;
  QLineEdit* Edit_ellenorzi_kod;
  QToolButton* SpeedButton_partner_kod;
  QToolButton* SpeedButton_besorolas_kod;
  QToolButton* SpeedButton_statusz_kod;
  QToolButton* SpeedButton_utemezes_kod;
  QToolButton* SpeedButton_ellenorzi_kod;
  QGroupBox* RadioGroup_sorrend;
  QRadioButton* RadioButton_kod;
  QRadioButton* RadioButton_partner;
  QGroupBox* GroupBox_egyeb;
  QCheckBox* CheckBox_lapdobas;
  QCheckBox* CheckBox_reszosszeg;
  QPushButton* BitBtn_nyomtatas;
  QPushButton* BitBtn_segitseg;
  QPushButton* BitBtn_kilepes;
  QAction* Nyomtatas;
  QAction* Segitseg;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFilters();
  void buildOptions();
  void buildButtons();
  void buildReport();
  void addCalculatedFields();
  void orderChanged();
  void BeforeOpen(Dataset& query);
  void fillRow(Dataset& rows);
  bool computeFigures();
  void beforePrint();

  struct RowNames {
    QString kiadta, ellenorzi, vegzi, besorolas, statusz, utemezes;
  };
  struct RowValues {
    RowNames names;
    std::array<Decimal, projektek_lista::kMoneyCount> money;
  };

  projektek::Filters m_filters;
  projektek::FilterBoxes m_boxes{m_filters};
  Figures m_figures;
  QHash<int, RowValues> m_rows;
  std::unique_ptr<report::ListReport> m_list;
  report::Band* m_groupHeader = nullptr;
  report::Band* m_groupFooter = nullptr;
  bool m_landscapeSeeded = false;
};

}  // namespace zelvik
