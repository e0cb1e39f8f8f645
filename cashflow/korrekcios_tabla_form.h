#pragma once

#include <QDate>
#include <QDialog>

#include "app/correction_table.h"

class QAction;
class QLabel;
class QToolBar;

namespace zelvik {

class DBGrid;
class Dataset;

// "Korrekciós tábla": the hand corrections of the cash-flow calendar, edited in place in
// the grid with a record navigator. Each row adds its five amounts to the calendar on its
// date. The main window opens it plainly, or positioned on a day by setting the flag
// `pozicional` and the date `datum` first (also reachable as properties by name).
class KorrekciosTablaForm : public QDialog, public CorrectionTable {
  Q_OBJECT
  Q_PROPERTY(bool pozicional READ pozicional WRITE setPozicional)
  Q_PROPERTY(QDate datum READ datum WRITE setDatum)

 public:
  explicit KorrekciosTablaForm(QWidget* parent = nullptr);

  void showCorrections(const QDate& positionOn = QDate()) override;

  bool pozicional() const { return m_pozicional; }
  void setPozicional(bool on) { m_pozicional = on; }
  QDate datum() const { return m_datum; }
  void setDatum(const QDate& date) { m_datum = date; }

  Dataset* query() const { return m_query; }

  QLabel* PanelFej;
  DBGrid* DBGrid1;
  QWidget* Panel_Also;
  QWidget* DBNavPanel;
  QToolBar* DBNavigator1;
  QToolBar* ActionToolBar_jobb;
  QAction* Kilepes;
  QAction* Segitseg;
  QAction* Frissit;

  // The navigator's buttons, in their order on the bar.
  QAction* nbFirst;
  QAction* nbPrior;
  QAction* nbNext;
  QAction* nbLast;
  QAction* nbInsert;
  QAction* nbDelete;
  QAction* nbEdit;
  QAction* nbPost;
  QAction* nbCancel;
  QAction* nbRefresh;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void FrissitExecute();
  void buildNavigator();
  void updateNavigator();
  void deleteRow();
  void refreshKeepingRow();
  void centreOnOwner();
  // Saves or discards a pending row as the user answers; false: the window stays.
  bool settleBeforeClose();

  Dataset* m_query;
  bool m_pozicional = false;
  QDate m_datum;
};

}  // namespace zelvik
