#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace zelvik {

class Dataset;
class FieldBinder;

// "Tulajdonságok": a folder's or file's data. Its owner may change the name, the
// description and the other users' rights; anybody may change its links to a partner
// and a project. Ends with OK when a change was written.
class FileTarTulajdonsagokForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int kod MEMBER kod)

 public:
  explicit FileTarTulajdonsagokForm(QWidget* parent = nullptr);
  ~FileTarTulajdonsagokForm() override;

  int kod = 0;
  Dataset* item() const { return m_item; }

  QLabel* PanelFej;
  QLineEdit* DBEdit_nev;
  QLabel* DBText_kiterjesztes;
  QLabel* DBText_betoltve;
  QLabel* DBText_modositva;
  QGroupBox* GroupBox_meret;
  QLabel* DBText_file_size_byte;
  QLabel* DBText_file_size_kbyte;
  QComboBox* DBLookupComboBox_tulajdonos_userid;
  QCheckBox* DBCheckBox_tulaj_modositas;
  QCheckBox* DBCheckBox_tulaj_olvasas;
  QCheckBox* DBCheckBox_tulaj_torles;
  QCheckBox* DBCheckBox_modositas;
  QCheckBox* DBCheckBox_olvasas;
  QCheckBox* DBCheckBox_torles;
  QLineEdit* DBEdit_partner_kod_text;
  QToolButton* SpeedButton_partner;
  QLineEdit* DBEdit_projekt_kod_text;
  QToolButton* SpeedButton_projekt;
  QLineEdit* DBEdit_leiras;
  QToolBar* ActionToolBar1;
  QAction* Rogzites;
  QAction* Kilepes;

  void pickPartner();
  void pickProject();
  void clearPartner();
  void clearProject();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFields();
  void FormShow();
  void RogzitesExecute();
  void showLinks();
  void setLinks(int partner, int fesem, int projekt);
  bool partnerWindowShown() const;

  Dataset* m_item;
  Dataset* m_munkatars;
  FieldBinder* m_binder;
};

}  // namespace zelvik
