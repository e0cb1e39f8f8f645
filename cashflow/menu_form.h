#pragma once

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include "cashflow/calendar_query.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace zelvik {

class BalanceChart;
class DBGrid;
class Dataset;

// The main window: the cash-flow calendar. Every calendar day with what falls due or was
// paid on it, per project and partner, with three running balances; filtered by partner,
// project and date range; the all-time totals beside it. Its creation reads the command
// line before anything else exists; showing it sets the working user.
//
// The windows it opens live in other folders and are found by name in the window
// registry; one that does not exist yet is simply not opened.
class MenuForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit MenuForm(QWidget* parent = nullptr);
  ~MenuForm() override;

  // Window state: the chosen filters (0 = none).
  int partnerKod() const { return m_partnerKod; }
  int projektKod() const { return m_projektKod; }
  calendar::Filter filter() const;
  calendar::NameCache& names() { return m_names; }

  // Algorithm steps the actions and keys run; public so that callers and tests reach them.
  void FormShow();
  void Frissites();
  void GoToToday();
  void OpenCurrentRow();
  void PickPartner();
  void PickProjekt();
  void ClearPartner();
  void ClearProjekt();
  void FillCalendar();
  // Moves the grid to the day's first row, or to the last row before it when the day
  // has none (the balance the chart shows there).
  void GoToDay(const QDate& day);
  // The chart under the grid or beside it, shown or hidden; kept in the user's settings.
  void SetChartPlace(Qt::Orientation orientation);
  void SetChartVisible(bool visible);

  QLabel* PanelFej;
  QWidget* Panel_felso;
  QLineEdit* Edit_partner_kod;
  QToolButton* SpeedButton_partner_kod;
  QLineEdit* Edit_projekt_kod;
  QToolButton* SpeedButton_projekt_kod;
  QDateEdit* DateTimePicker1;
  QDateEdit* DateTimePicker2;
  DBGrid* DBGridMAIN;
  QWidget* Panel_osszesen;
  // The totals of terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett.
  QList<QLineEdit*> DBEdit_osszesen;
  // "Első negatív nap: …" under the totals, empty when the balance stays above zero.
  QLabel* Label_negativ_nap;
  QPushButton* Button_mai_nap;
  QSplitter* Splitter_grafikon;
  BalanceChart* Chart_egyenleg;
  QWidget* DBNavPanel;

  Dataset* _Flw_naptarZQuery;
  Dataset* _Flw_naptarOsszegZQuery;

  QAction* Nyomtatas;
  QAction* Segitseg;
  QAction* Frissit;
  QAction* Kilepes;
  QAction* OszlopKarbantartas;
  QAction* OszlopMentes;
  QAction* Projektek;
  QAction* Projektek_mind;
  QAction* Projekt_adatlap;
  QAction* UresProjekt;
  QAction* korrekciostabla;
  QAction* Naptrfeltltse1;
  QAction* Grafikon;
  QAction* Grafikon_alul;
  QAction* Grafikon_oldalt;
  // The help menu's items; the program update connects them.
  QAction* ProgramFrissitese;
  QAction* TavoliSegitseg;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildActions();
  QWidget* buildFilterBar();
  QWidget* buildTotalsPanel();
  QWidget* buildActionBar();
  void buildPopupMenu();
  void openCalendar();
  void openTotals();
  void showTotals();
  void resetGridColumns();
  void markRefreshDue();
  bool locateDate(const QDate& date);
  QVariant rowBackground(int row);
  void showBalances();
  void restoreChartLayout();
  void saveChartLayout();

  void openProjectRegistry(bool forRow);
  void openProjectSheet(int projekt);
  void openCorrectionTable(const QDate* onDate);

  calendar::NameCache m_names;
  int m_partnerKod = 0;
  int m_projektKod = 0;
  // The filter the shown rows were read with (the pickers may have moved since).
  calendar::Filter m_shownFilter;
  QTimer* m_chartSave = nullptr;
  bool m_restoringChart = false;
  // Field indexes of the open calendar, for painting rows without name look-ups.
  int m_datumColumn = -1;
  int m_hetColumn = -1;
  int m_projektColumn = -1;
};

}  // namespace zelvik
