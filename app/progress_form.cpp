/*
 * Builds the busy window: a light grey framed panel with a centred, wrapping label, a bar without
 * text and a hidden "Mégse" button, centred on the primary screen. Callers set the range with
 * DuckInit, move the bar with DuckRepaint and change the text with setText. Both repaint at once,
 * so the change shows even while the caller keeps the event loop busy. offerStop switches the
 * button and the window's modality together and clears the stop flag, which a click or Esc then
 * sets.
 */
#include "app/progress_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvik {

ProgressForm::ProgressForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Progress_Form"));
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Box);
  panel->setAutoFillBackground(true);
  panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: #F5F5F5; }"));
  m_label = new QLabel(panel);
  m_label->setObjectName(QStringLiteral("Label_Fejresz"));
  m_label->setAlignment(Qt::AlignCenter);
  m_label->setWordWrap(true);
  m_label->setMinimumHeight(36);
  m_bar = new QProgressBar(panel);
  m_bar->setObjectName(QStringLiteral("ProgressBar1"));
  m_bar->setTextVisible(false);
  m_stop = new QPushButton(QStringLiteral("Mégse"), panel);
  m_stop->setObjectName(QStringLiteral("Button_Megse"));
  m_stop->hide();
  // The click only records the request; the waiting code has to poll stopRequested.
  connect(m_stop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(m_label);
  inner->addWidget(m_bar);
  inner->addWidget(m_stop, 0, Qt::AlignHCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  resize(420, 100);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void ProgressForm::DuckInit(int max) {
  m_bar->setRange(0, max);
  m_bar->setValue(0);
}

void ProgressForm::DuckRepaint(int position) {
  // QProgressBar ignores a value outside its range, so DuckInit(10) then DuckRepaint(12) would
  // leave the old value; clamping shows 10.
  m_bar->setValue(qMin(position, m_bar->maximum()));
  m_bar->repaint();
}

void ProgressForm::setText(const QString& text) {
  m_label->setText(text);
  m_label->repaint();
}

QString ProgressForm::text() const { return m_label->text(); }
int ProgressForm::position() const { return m_bar->value(); }
int ProgressForm::maximum() const { return m_bar->maximum(); }

void ProgressForm::offerStop(bool offered) {
  // Cleared whether the button is being offered or withdrawn.
  m_stopRequested = false;
  const bool visible = isVisible();
  // Modality takes effect when the window is shown.
  if (visible) hide();
  setWindowModality(offered ? Qt::ApplicationModal : Qt::NonModal);
  m_stop->setVisible(offered);
  // The height follows the layout with or without the button, never below 100.
  resize(width(), qMax(100, sizeHint().height()));
  if (visible) show();
}

void ProgressForm::keyPressEvent(QKeyEvent* event) {
  // Only a bare Esc while the button is visible; going through click() takes the same path as the
  // mouse.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_stop->isVisible()) {
    m_stop->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zelvik
