#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace zelvik {

// "Fájl másolat készítés": writes a stored file's bytes to a file on disk that the user
// names, the stored name proposed in the home folder.
class FileMasolatKeszitesForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int kod MEMBER kod)

 public:
  explicit FileMasolatKeszitesForm(QWidget* parent = nullptr);

  int kod = 0;

  QLabel* PanelFej;
  QLineEdit* FilenameEdit1;
  QToolButton* FilenameEdit1_gomb;
  QToolBar* ActionToolBar1;
  QAction* Rogzites;
  QAction* Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void browse();
  void RogzitesExecute();
};

}  // namespace zelvik
