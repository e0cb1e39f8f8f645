#pragma once

#include "partners/munkatars_query.h"
#include "registry/master_data_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zelvik {

class Field;

// A user id as it is stored: without blanks.
QString withoutBlanks(const QString& userId);

// The staff table: the people who work with the program, whose rows are also their
// user accounts (user id, password, administrator flag).
class MunkatarsForm : public MasterDataForm {
  Q_OBJECT

 public:
  explicit MunkatarsForm(QWidget* parent = nullptr);

  QLineEdit* Edit_Nev;
  QComboBox* ComboBox_hasznalatban;
  QLineEdit* DBEdit_userId;
  QLineEdit* DBEdit_pass;
  QLineEdit* DBEdit_lakas_iszam;
  QLineEdit* DBEdit_lakas_telepules;
  QLineEdit* DBEdit_szuletes_ideje;
  QCheckBox* DBCheckBox_admin;
  QCheckBox* DBCheckBox_hasznalatban;
  QAction* Export;

 protected:
  void prepareQuery(Dataset& query) override;
  void newRowDefaults(Dataset& query) override;
  QString logName() override;
  bool deleteAllowed() override;
  void beforeStore(Dataset& query) override;
  void afterSave() override;
  void afterDelete() override;
  void prepareShow() override;
  void finishShow() override;
  void rowEntered() override;
  bool filterActive() const override;
  void clearFilters() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFilters();
  void buildEditPanel();
  QLineEdit* addEdit(const char* name, const QString& label, const QString& field, int maxLength, int row, int column);
  void fillAddress(const Field& changed);

  bool m_filling = false;
};

}  // namespace zelvik
