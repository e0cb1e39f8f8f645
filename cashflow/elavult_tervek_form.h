#pragma once

#include <QDialog>

class QAction;
class QLabel;

namespace zelvik {

class DBGrid;
class Dataset;

// "Elavult tervek": every planned item whose date has passed while no document of its
// project realised it (the rule is cashflow/stale_plans_query.h), to review them; a
// double click or "Projekt adatlap" opens the item's project. Only a list: nothing here
// changes an amount.
class ElavultTervekForm : public QDialog {
  Q_OBJECT

 public:
  explicit ElavultTervekForm(QWidget* parent = nullptr);

  QLabel* PanelFej;
  DBGrid* DBGridElavult;
  Dataset* ElavultZQuery;
  QAction* Projekt_adatlap;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

}  // namespace zelvik
