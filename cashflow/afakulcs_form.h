#pragma once

#include <QDialog>

class QAction;
class QLabel;

namespace zelvik {

class DBGrid;
class Dataset;

// "Naptár sorok": the days of the calendar table in date order, read only. It is created
// with the other windows, but nothing in the program opens it; its rows can be exported.
class AFAkulcsForm : public QDialog {
  Q_OBJECT

 public:
  explicit AFAkulcsForm(QWidget* parent = nullptr);

  Dataset* query() const { return m_query; }

  QLabel* PanelFej;
  DBGrid* DBGridMAIN;
  QAction* OszlopKarbantartas;
  QAction* OszlopMentes;
  QAction* Export;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormShow();

  Dataset* m_query;
};

}  // namespace zelvik
