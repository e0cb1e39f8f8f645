#pragma once

#include <QList>
#include <QVariantMap>

#include "partners/partner_filter.h"
#include "registry/master_data_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace zelvik {

class DBGrid;
class Field;
class PartnerSubList;

// The partner master: customers, suppliers, internal units and commission sellers of
// the shared database with their addresses, bank accounts, contacts and discounts.
// Mostly opened by other windows to pick a partner; a caller may preset the
// partner-type and state filters ("partner_tipus", "hasznalatban": the index of the
// entry), and gets the partner's code and name back.
class PartnerForm : public MasterDataForm {
  Q_OBJECT

 public:
  explicit PartnerForm(QWidget* parent = nullptr);

  SelectionResult select(const SelectionRequest& request) override;
  // What "Export" hands the export window: the list's query as last opened, without its
  // empty lines.
  QString exportSql() const;

  // Window state beyond the pattern.
  bool valtozott_hivatkozas = false;  // a looked-up reference changed during the edit
  bool szuro_aktiv = false;           // a filter line is in force
  bool frissites_kell = false;        // a filter changed since the rows were read

  // The filter area.
  QLineEdit* Edit_Nev;
  QLineEdit* Edit_Telepules;
  QLineEdit* Edit_Email;
  QLineEdit* Edit_ISO_minosites;
  QLineEdit* Edit_Kod;
  QLineEdit* Edit_szoveges_kod;
  QLineEdit* Edit_Adoszam;
  QComboBox* ComboBox_partner_tipus;
  QComboBox* ComboBox_hasznalatban;
  QComboBox* ComboBox_kvota;
  QLineEdit* Edit_partner_csoport;
  QLineEdit* Edit_iso_statusz;
  QLineEdit* Edit_uzletkoto;
  QCheckBox* CheckBox_forgalom;
  QComboBox* ComboBox_forgalom;
  QDateEdit* DateTimePicker_forgalom1;
  QDateEdit* DateTimePicker_forgalom2;
  QCheckBox* CheckBox_adoszam_hibas;
  QCheckBox* CheckBox_automatikus;
  QLineEdit* Edit_Of_No;
  QTimer* Timer_automatikus;

  // The edit panel.
  QTabWidget* PageControl1;
  QLineEdit* DBEdit_kod;
  QComboBox* DBComboBox_hasznalatban;
  QLineEdit* DBEdit_Iszam;
  QLineEdit* DBEdit_Telepules;
  QLineEdit* DBEdit_Cim;
  QComboBox* DBComboBox_Orszag;
  QLineEdit* DBEdit_Adoszam;
  QLineEdit* DBEdit_adoszam_csoportos;
  QLineEdit* DBEdit_Adoszam_EU;
  QToolButton* SpeedButton_AdoszamStatusz;
  QComboBox* DBComboBox_Partner_tipus;
  QComboBox* DBComboBox_masodik_nyelv;
  QLineEdit* DBEdit_fizetesmod_str;
  QPlainTextEdit* DBMemo_Megjegyzes;
  QPlainTextEdit* DBMemo_megjegyzes_figyelmeztetes;
  QPlainTextEdit* DBMemo_megjegyzes_biz;
  QPlainTextEdit* DBMemo_ISO_beszallitott_termekek;
  QComboBox* DBComboBox_Kvota_engedely;
  QCheckBox* DBCheckBox_afa_mentes_forgalom;
  QCheckBox* DBCheckBox_afa_mentes_forgalom_eu;
  QGroupBox* GroupBox_figyelmezteto;
  QGroupBox* GroupBox_webaruhaz;
  QLabel* Label_kapcsolat_info;
  PartnerSubList* Cimtar;
  PartnerSubList* Bank;
  PartnerSubList* Kapcsolat;
  DBGrid* DBGrid_kedvezmeny;
  DBGrid* DBGrid_kedvezmeny_szabad;
  Dataset* KedvezmenyZQuery;
  Dataset* Kedvezmeny_szabadZQuery;
  QPushButton* Button_kedvezmeny_hozzaad;
  QPushButton* Button_kedvezmeny_torol;
  QPushButton* Button_kedvezmeny_mindtorol;

  // The address-choice panel of selection mode.
  QWidget* Panel_cimvalaszto;
  QListWidget* ListBox_szamlazasi_cim;
  QListWidget* ListBox_szallitasi_cim;
  Dataset* CimvalasztoZQuery;
  Dataset* Lang_keyZQuery;

  QAction* AdoszamStatusz;
  QAction* szures_torles;
  QAction* Kapcsolt_fajlok;
  QAction* Export;

  // The filter area as the query takes it.
  partner::PartnerFilter currentFilter() const;
  // The tabs of the edit panel by caption; hidden ones by the partner-type rules.
  bool tabShown(const QString& caption) const;
  void showTab(const QString& caption);

  // Steps that keys, timers and tests run.
  void clearFilterFields();
  void applyTypedPage();
  void showTypedPage();
  void filterTick();
  void adoszamStatuszClicked();
  void AdoszamMezoKontroll();
  void addDiscount();
  void removeDiscount();
  void removeAllDiscounts();

 protected:
  void prepareQuery(Dataset& query) override;
  void newRowDefaults(Dataset& query) override;
  QString logName() override;
  void beforeStore(Dataset& query) override;
  void afterSave() override;
  void prepareShow() override;
  void finishShow() override;
  void rowEntered() override;
  bool otherChangesPending() const override;
  void cancelOtherChanges() override;
  bool saveOtherChanges() override;
  bool filterActive() const override;
  void clearFilters() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void buildFilters();
  void buildAddressChoice();
  void buildEditPanel();
  QWidget* buildAdatokTab();
  QWidget* buildBankTab();
  QWidget* buildIsoTab();
  QWidget* buildMegjegyzesTab();
  QWidget* buildEgyebTab();
  QWidget* buildMaganTab();
  QWidget* buildCimekTab();
  QWidget* buildKapcsolatTab();
  QWidget* buildKedvezmenyTab();
  void wireRules();
  void filterChanged(bool automatic);
  void fieldChanged(const Field& changed);
  void applyTypeRules();
  void showTaxStatus();
  void readShownLists();
  void readAddressChoice();
  void readDiscounts();
  bool partnerKey(QObject* watched, QKeyEvent* key);
  void fillChoiceLists();
  void openMemoEditor(QPlainTextEdit* memo);
  void setFilterFocusColor(QWidget* widget, bool focused);
  void writeSqlDump(const Dataset& query);
  int currentKod();

  QList<QWidget*> m_filterControls;
  bool m_filling = false;
  bool m_blinkOn = false;
};

}  // namespace zelvik
