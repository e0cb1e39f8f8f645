#pragma once

#include <QDialog>

class QAction;
class QDoubleSpinBox;

namespace zelvik {

// "Oszlop tulajdonságok": the minimum and maximum print width of one column of the print
// panel's list, in report pixels (0: no limit). The panel hands over the values and
// takes them back when the dialog was closed with "Mentés".
class Report_Init_oszlop_tul_Form : public QDialog {
  Q_OBJECT

 public:
  explicit Report_Init_oszlop_tul_Form(QWidget* parent = nullptr);

  // Shows the dialog for the column of that report; true when "Mentés" closed it, the
  // values then hold the entries rounded to whole pixels.
  bool edit(int reportNumber, int headerPosition, int& minWidth, int& maxWidth);

  int reportNumber() const { return m_reportNumber; }
  int headerPosition() const { return m_headerPosition; }

  QDoubleSpinBox* RxSpinEdit_min;
  QDoubleSpinBox* RxSpinEdit_max;
  QAction* Rendben;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int m_reportNumber = 0;
  int m_headerPosition = -1;
};

}  // namespace zelvik
