#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zelvik {

// The busy window: a borderless panel in the middle of the screen with a two-line text
// and a bar. Whoever shows it sets the text and hides it again.
class ProgressForm : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressForm(QWidget* parent = nullptr);

  void DuckInit(int max);
  void DuckRepaint(int position);
  void setText(const QString& text);
  QString text() const;
  int position() const;
  int maximum() const;

  // A wait the user may give up shows "Mégse"; pressing it is remembered until the
  // button is offered again. While offered the window keeps the other windows from
  // input, so nothing starts work on the session that is being re-established.
  void offerStop(bool offered);
  bool stopRequested() const { return m_stopRequested; }
  QPushButton* stopButton() const { return m_stop; }

 protected:
  // Esc is "Mégse" while it is offered.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* m_label;
  QProgressBar* m_bar;
  QPushButton* m_stop;
  bool m_stopRequested = false;
};

}  // namespace zelvik
