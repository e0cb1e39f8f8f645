#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace zelvik {

// The connection dialog shown when the database cannot be reached: the caller fills
// the fields from the machine settings and reads them back after "Kapcsolódás".
class ConnectForm : public QDialog {
  Q_OBJECT

 public:
  explicit ConnectForm(QWidget* parent = nullptr);

  QLineEdit* Edit_IP;
  QLineEdit* Edit_host;
  QLineEdit* Edit_DataBase;
  QComboBox* ComboBox_protocol;
  QLineEdit* Edit_UserId;
  QLineEdit* Edit_Pass;
  QLineEdit* Edit_port;
  QAction* Megszakit;
  QAction* Rogzit;

  void setProtocol(const QString& protocol);
  QString protocol() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // False (after a message, with the focus in the field) when a value cannot be stored.
  bool fieldsFitSettingsFile();

  bool m_closingByAction = false;
};

}  // namespace zelvik
