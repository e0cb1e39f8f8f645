#pragma once

#include <QMainWindow>

class QLabel;

namespace zelvik {

// The main window: the cash-flow calendar. Its creation reads the command line before
// anything else exists; showing it sets the working user and dresses it.
class MenuForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit MenuForm(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  QLabel* m_header;
  QLabel* m_owner;
};

}  // namespace zelvik
