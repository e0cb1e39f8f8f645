#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QAction;
class QLabel;

namespace zelvik {

class DBGrid;
class Dataset;

// One calendar row taken apart: the correction, the customer document with its
// payments, the planned item or the supplier invoice with its payments behind the
// row's figures, with dates, amounts and partners. Opened by the main window for its
// current row.
class NaptarTetelekForm : public QDialog {
  Q_OBJECT

 public:
  // The calendar row: its day and names for the heading, its source and key.
  struct Row {
    QDate datum;
    QString partner;
    QString projekt;
    int forras = 0;
    int kulcs = 0;
  };

  explicit NaptarTetelekForm(QWidget* parent = nullptr);

  // Shows the row's items modally; `openSheet` opens what a double click on the
  // calendar row would (the project's data sheet, the correction table).
  void showRow(const Row& row, std::function<void()> openSheet);

  QLabel* PanelFej;
  QLabel* Label_sor;
  DBGrid* DBGridTetelek;
  Dataset* TetelekZQuery;
  QAction* Projekt_adatlap;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Row m_row;
  std::function<void()> m_openSheet;
};

}  // namespace zelvik
