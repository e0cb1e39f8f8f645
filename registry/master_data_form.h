#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/selection.h"

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace zelvik {

class DBGrid;
class Dataset;
class FieldBinder;

namespace report {
class ListReport;
}

// One column of the main grid: the field, its title and a starting width (0: the grid's).
struct MasterDataColumn {
  QString field;
  QString title;
  int width = 0;
};

// A field that may not be saved empty: the message and the widget (by object name) that
// gets the focus.
struct RequiredField {
  QString field;
  QString message;
  QString focusWidget = QStringLiteral("FirstField");
};

// What makes one maintained table's window differ from the others.
struct MasterDataConfig {
  QString name;       // the window's name ("Projekt_statuszForm")
  QString caption;    // its title
  QString queryName;  // the object name of its query
  QStringList sql;    // the design text, line by line
  // The line that restricts the list in selection mode to rows that may be picked, and
  // its text; -1 for windows without one.
  int selectionFilterLine = -1;
  QString selectionFilter;
  int orderLine = -1;    // the order slot
  QString rightsEntity;  // "_setup" columns torzs_jog_<entity>_i, _e and _d
  QString logCategory;   // the event log's category
  int helpPage = 0;      // the online help page
  int reportNumber = 0;  // the window's report at the print control panel
  QList<MasterDataColumn> columns;
  QList<RequiredField> required;
  bool filterPanel = false;  // Panel_Szures with its bar
  bool rowLimit = false;     // Label_limit and the paging buttons (needs the filter panel)
  // Frissit keeps the page and the stale-filter image (otherwise it goes to page 1).
  bool refreshKeepsPage = false;
  QString selectionNameField;  // handed back as valasztott_nev; none when empty
  QString lookupCache;         // the data module's cache of this table, closed after changes
  // A window that may be maximised (and is then bigger than the pattern's minimum).
  bool maximizable = false;
  // The pattern's messages and questions as fixed Hungarian texts, not language texts.
  bool fixedTexts = false;
};

// The window of a maintained table: title, optional filter area, read-only grid of the
// rows, the action bar and the edit panel bound to the current row. It serves
// maintenance and, through SelectionWindow, picking one row for another window. Each
// member window configures it and overrides the hooks where its table differs.
//
// Every change of a row runs the same road: rights test, required fields, audit stamps,
// one event-log line (written before the row reaches the database), then the window's
// own after-save or after-delete rule.
class MasterDataForm : public QDialog, public SelectionWindow {
  Q_OBJECT

 public:
  explicit MasterDataForm(MasterDataConfig config, QWidget* parent = nullptr);
  ~MasterDataForm() override;

  const MasterDataConfig& config() const { return m_config; }
  // The window's list on paper, over its query; null where the window prints nothing.
  report::ListReport* listReport() const { return m_listReport.get(); }
  Dataset* query() const { return m_query; }
  FieldBinder* binder() const { return m_binder; }

  // Selection protocol.
  SelectionResult select(const SelectionRequest& request) override;
  bool valaszto_mod = false;
  int kezdo_kod = 0;
  QString valasztott_kod;
  QString valasztott_nev;

  // Sorting, row limit and paging state.
  QString rendezo_mezo;
  int rendezo_irany = 2;
  bool limit_ki = false;
  int osszes_sor = 0;
  int page() const { return m_page; }
  int pageCount() const;

  // Components, by their design names.
  QLabel* PanelFej;
  QWidget* Panel_Szures = nullptr;
  QWidget* Panel_SzuresSav = nullptr;
  QLabel* Label_Szures = nullptr;
  QToolButton* SpeedButton_SzuresTorles = nullptr;
  QWidget* Panel_offset = nullptr;
  QToolButton* SpeedButton_Of_First = nullptr;
  QToolButton* SpeedButton_Of_Prior = nullptr;
  QToolButton* SpeedButton_Of_Next = nullptr;
  QToolButton* SpeedButton_Of_Last = nullptr;
  QLabel* Label_Of_No = nullptr;
  QLabel* Label_limit = nullptr;
  QTimer* Timer_szures = nullptr;
  DBGrid* DBGridMAIN;
  QWidget* DBNavPanel;
  QToolBar* ActionToolBar1;
  QToolBar* ActionToolBar2;
  QWidget* Panel_Also;
  QLineEdit* FirstField;
  QPushButton* BitBtnPost;
  QMenu* PopupActionBar1;

  QAction* Ujtetel;
  QAction* Torles;
  QAction* Nyomtatas;
  QAction* Kivalaszt;
  QAction* Kinyit;
  QAction* Becsuk;
  QAction* Segitseg;
  QAction* Frissit;
  QAction* Visszavonas;
  QAction* Kilepes;
  QAction* Rogzites;
  QAction* OszlopKarbantartas;
  QAction* OszlopMentes;

  // The user's rights on this window's table ('i' insert, 'e' edit, 'd' delete).
  bool hasRight(char letter) const;
  // The filter bar's state: collapsed to its bar, and whether it is showing the alert
  // colour of its blinking now.
  bool filterCollapsed() const;
  bool filterAlertShown() const { return m_alertShown; }
  // One beat of the 500 ms filter timer.
  void blinkFilterBar();
  // Toggles the filter area between its bar and its designed height.
  void toggleFilterPanel();
  // Asks to switch the row limit off (a click on Label_limit).
  void askLimitOff();

  // Where the help pages open; tests put a recorder here instead of the browser.
  using UrlOpener = std::function<bool(const QUrl&)>;
  static void setUrlOpener(UrlOpener opener);
  // Opens a page through that opener (the help pages of the registry's other windows).
  static bool openUrl(const QUrl& url);

 protected:
  // The window's own slots, written before each open after the selection filter and the
  // order slot and before the row limit.
  virtual void prepareQuery(Dataset& query) { (void)query; }
  // Values of a new row.
  virtual void newRowDefaults(Dataset& query) { (void)query; }
  // The row's part of its log lines, before "; " and the code.
  virtual QString logName();
  // Last word before the delete question; the window says why when it refuses.
  virtual bool deleteAllowed() { return true; }
  // After the required fields passed, before the stamps and the log.
  virtual void beforeStore(Dataset& query) { (void)query; }
  virtual void afterSave() {}
  virtual void afterDelete() {}
  // Showing: before the query opens, and at the end.
  virtual void prepareShow() {}
  virtual void finishShow() {}
  // After every move to another row, and after the list was read.
  virtual void rowEntered() {}
  // Changes pending outside the window's own list (lists of the current row's own rows):
  // closing asks about them as about the row's own change.
  // Moving to another row saves them first; false keeps the cursor where it is.
  virtual bool otherChangesPending() const { return false; }
  virtual void cancelOtherChanges() {}
  virtual bool saveOtherChanges() { return true; }
  // Before an insert, an edit or a delete is tried (before the rights test).
  virtual void beforeRowChange() {}
  // After a new row was started and its defaults filled.
  virtual void insertStarted() {}
  // Last word before a chosen row is handed back; the window says why when it refuses.
  virtual bool chooseAllowed() { return true; }
  // The query text is final (slots, order and row limit written), just before it opens.
  virtual void queryPrepared(Dataset& query) { (void)query; }
  // Gives the window its list on paper (over the window's query) and enables Nyomtatas.
  void setListReport(std::unique_ptr<report::ListReport> list);

  // Filter windows: whether a filter restricts the list, and the clear-filters button.
  virtual bool filterActive() const { return false; }
  virtual void clearFilters() {}

  // The layout of the filter area above its bar, and of the edit panel.
  QVBoxLayout* filterLayout() const { return m_filterLayout; }
  QGridLayout* editLayout() const { return m_editLayout; }
  // Enter in this widget refreshes from page 1 instead of moving on.
  void addRefreshOnEnter(QWidget* widget) { m_refreshOnEnter.insert(widget); }
  // A filter changed: the list is stale until the next refresh.
  void markFilterChanged();

  // Re-reads the rows and goes back to the current one (the window's own rules after a
  // save or delete use it).
  void refreshRows();

  // The standard messages.
  void noRightMessage();
  void inputError(const QString& text);
  QString dialogCaption() const;
  // A message text of the pattern: the language text of owner "All", or the Hungarian
  // default itself in windows with fixed texts.
  QString patternText(const QString& key, const QString& hungarian) const;

 public:
  // The steps that actions, keys and tests run.
  void startInsert();
  bool startEdit();
  bool saveChanges();
  void cancelChanges();
  void deleteRow();
  void chooseRow();
  void refreshList();
  void refreshFromFirstPage();
  void goToPage(int page);
  void titleClick(const QString& field);
  void openPanel();
  void closePanel();
  void openHelp();
  // Nyomtatas: the print control panel on the window's list.
  virtual void printList();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int result) override;

 private:
  void buildActions();
  void buildLayout();
  void buildFilterPanel(QVBoxLayout* outer);
  void wireQuery();
  void arrangeTabOrder();
  void FormShow();
  void FormClose();
  void BeforeOpen(Dataset& query);
  void AfterOpen(Dataset& query);
  void BeforePost(Dataset& query);
  void BeforeDelete(Dataset& query);
  void writePendingLog();
  void updateSortMarkers();
  void updatePaging();
  void setPending(bool pending);
  bool validate(bool showMessage);
  QString kodText();
  bool keyPressed(QObject* watched, QKeyEvent* key);
  bool gridEvent(QEvent* event);
  bool saveBeforeLeavingRow();
  void setFilterBarColor(bool alert);
  bool pending() const;
  int designedEditHeight();

  MasterDataConfig m_config;
  std::unique_ptr<report::ListReport> m_listReport;
  Dataset* m_query;
  FieldBinder* m_binder;
  QVBoxLayout* m_filterLayout = nullptr;
  QWidget* m_filterContent = nullptr;
  QGridLayout* m_editLayout = nullptr;
  QSet<QWidget*> m_refreshOnEnter;
  int m_page = 1;
  int m_designedEditHeight = -1;
  int m_designedFilterHeight = -1;
  bool m_alertShown = false;
  bool m_tabOrderSet = false;
  QString m_pendingLog;
};

}  // namespace zelvik
