#pragma once

#include "registry/master_data_form.h"
#include "registry/project_filter_boxes.h"
#include "registry/projektek_query.h"

class QCheckBox;
class QPlainTextEdit;
class QTabWidget;

namespace zelvik {

class Field;
class ProjectBalances;

// The project registry: the projects with their partners, lookups and money figures,
// their basic data in a two-tab edit panel, and nine filters. Other windows open it to
// pick a project (SelectionWindow) or to browse a partner's projects (BrowseWindow).
class ProjektekForm : public MasterDataForm, public BrowseWindow {
  Q_OBJECT

 public:
  explicit ProjektekForm(QWidget* parent = nullptr);
  ~ProjektekForm() override;

  SelectionResult select(const SelectionRequest& request) override;
  void browse(const BrowseRequest& request) override;

  // A partner the list is narrowed to when it shows; cleared when the window closes.
  int elore_partner_kod = 0;

  // The filter state, and the balance columns.
  const projektek::Filters& filters() const { return m_filters; }
  ProjectBalances* balances() const { return m_balances; }

  // Filter area.
  QLineEdit* Edit_partner_kod;
  QLineEdit* Edit_kod;
  QLineEdit* Edit_helyszin;
  QLineEdit* Edit_leiras;
  QLineEdit* Edit_megjegyzes;
  QLineEdit* Edit_besorolas_kod;
  QLineEdit* Edit_statusz_kod;
  QLineEdit* Edit_utemezes_kod;
  QLineEdit* Edit_ellenorzi_kod;
  QToolButton* SpeedButton_partner_kod;
  QToolButton* SpeedButton_besorolas_kod;
  QToolButton* SpeedButton_statusz_kod;
  QToolButton* SpeedButton_utemezes_kod;
  QToolButton* SpeedButton_ellenorzi_kod;

  // Edit panel.
  QLineEdit* DBEdit_kod;
  QCheckBox* DBCheckBox_hasznalatban;
  QTabWidget* PageControl1;
  QWidget* TabSheet_adatok;
  QWidget* TabSheet_megjegyzes;
  QLineEdit* DBEdit_partner_str;
  QLineEdit* DBEdit_leiras;
  QLineEdit* DBEdit_rogzites;
  QLineEdit* DBEdit_datum1;
  QLineEdit* DBEdit_datum2;
  QLineEdit* DBEdit_besorolas_str;
  QLineEdit* DBEdit_statusz_str;
  QLineEdit* DBEdit_utemezes_str;
  QLineEdit* DBEdit_bejelento;
  QLineEdit* DBEdit_kiadta_str;
  QLineEdit* DBEdit_ellenorzi_str;
  QLineEdit* DBEdit_vegzi_str;
  QCheckBox* DBCheckBox_forditott_adozas;
  QPlainTextEdit* DBMemo_megjegyzes;

  QAction* ProjektAblak;
  QAction* IdoTablazatNezet;

  // The pickers of the filters (F5 and the buttons).
  void pickPartner();
  void pickBesorolas();
  void pickStatusz();
  void pickUtemezes();
  void pickEllenorzi();
  // Delete in a reference field of the edit panel (the field's code goes to 0).
  void clearReference(const QString& codeField);
  // Double-click on the remarks.
  void editRemarks();
  // The path of the last query's dump.
  static QString sqlDumpPath();
  // Nyomtatas: the project list window with this window's filters.
  void printList() override;

 protected:
  void prepareQuery(Dataset& query) override;
  void queryPrepared(Dataset& query) override;
  void newRowDefaults(Dataset& query) override;
  QString logName() override;
  void prepareShow() override;
  void finishShow() override;
  void rowEntered() override;
  bool filterActive() const override;
  void clearFilters() override;
  void beforeRowChange() override;
  void insertStarted() override;
  bool chooseAllowed() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildFilters();
  void buildEditPanel();
  void buildActions();
  void addCalculatedNames();
  QLineEdit* addField(QGridLayout* layout, const char* name, const QString& label, const QString& field, int row,
                      int column, bool readOnly, int span = 1);
  // Opens a filter's picker; a chosen row becomes the filter and the list is due a refresh.
  void pickFilter(projektek::FilterBoxes::Which which);
  bool filterKey(QObject* watched, int key);
  void applyInitialOrder();
  bool balancesShown();
  void fieldChanged(const Field& changed);
  void openProjectSheet();
  void openSummary();
  void clearGridSelection();

  projektek::Filters m_filters;
  projektek::FilterBoxes m_boxes{m_filters};
  ProjectBalances* m_balances;
  bool m_changingField = false;
  // A partner set on the row being edited, and its name.
  int m_changedPartner = -1;
  QString m_changedPartnerName;
};

}  // namespace zelvik
