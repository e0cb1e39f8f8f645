#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QFrame;

namespace zelvik {

// Major + "." + minor and release written together; the build number is dropped, so
// 1.1.0.7 reads "1.10". The splash shows it after a "V".
QString GetProgramVersion(int major, int minor, int release);
QString GetProgramVersion();

// The about box, which serves as the splash during start-up: product name, version,
// and a status line with a progress bar.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // Blue status text and one step of the bar.
  void IncProgress(const QString& text);
  // Black status text: the dataset or script being worked on.
  void SetTableName(const QString& text);
  // The main window took over: the status panel goes and the box closes.
  void Deactivated();

  QString statusText() const;
  int progress() const;

 signals:
  // Every status text as it is shown, in order.
  void statusShown(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void setStatus(const QString& text, const QColor& color);

  QFrame* m_status;
  QLabel* m_label;
  QProgressBar* m_bar;
  bool m_wasActive = false;
};

}  // namespace zelvik
