#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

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

 private:
  QLabel* m_label;
  QProgressBar* m_bar;
};

}  // namespace zelvik
