#pragma once

#include <QDialog>

#include "files/file_lista_query.h"
#include "files/sane_scanner.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace zelvik {

// "Fájl betárolás": one file from disk, or one page from a scanner, stored as a new row
// of the file store in the given folder, attached to the owner of the list that opened
// it. Ends with OK when the list should be read again.
class FileBetarolasDialogForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int cel_mappa_kod MEMBER cel_mappa_kod)
  Q_PROPERTY(int tulaj_partner_kod READ tulajPartner WRITE setTulajPartner)
  Q_PROPERTY(int tulaj_fesem_kod READ tulajFesem WRITE setTulajFesem)
  Q_PROPERTY(int tulaj_projekt_kod READ tulajProjekt WRITE setTulajProjekt)

 public:
  explicit FileBetarolasDialogForm(QWidget* parent = nullptr);

  int cel_mappa_kod = 0;
  fajl::Owner owner;
  // The row stored last (0 when none).
  int storedKod() const { return m_storedKod; }

  int tulajPartner() const { return owner.partner; }
  void setTulajPartner(int kod) { owner.partner = kod; }
  int tulajFesem() const { return owner.fesem; }
  void setTulajFesem(int kod) { owner.fesem = kod; }
  int tulajProjekt() const { return owner.projekt; }
  void setTulajProjekt(int kod) { owner.projekt = kod; }

  // Puts a file into the file box as the browse dialog does.
  void chooseFile(const QString& path);

  QLabel* PanelFej;
  QLineEdit* FilenameEdit1;
  QToolButton* FilenameEdit1_gomb;
  QLineEdit* Edit_leiras;
  QToolBar* ActionToolBar1;
  QAction* Rogzites;
  QAction* Scan;
  QAction* Kilepes;
  QAction* Segitseg;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void browse();
  void fileChanged();
  void RogzitesExecute();
  void ScanExecute();
  // The scanner the user picks; empty when cancelled.
  QString chooseSource(const QList<ScanDevice>& found);

  int m_storedKod = 0;
};

}  // namespace zelvik
