/*
 * Builds the frameless about dialog that also serves as the start-up splash, and drives its status
 * line. The constructor lays out the product labels and a status panel, centres the box on the
 * primary screen and shows it at once. IncProgress and SetTableName both go through setStatus,
 * which colours and sets the label and then emits statusShown. Once the box has been active,
 * losing activation while the status panel is visible calls Deactivated, which hides the panel and
 * closes the box; Esc also closes it.
 */
#include "app/about_box.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvik {

QString GetProgramVersion(int major, int minor, int release) {
  // Minor and release are written with no separator between them: major 2, minor 3, release 4
  // gives "2.34".
  return QStringLiteral("%1.%2%3").arg(major).arg(minor).arg(release);
}

QString GetProgramVersion() {
  return GetProgramVersion(ZELVIK_VERSION_MAJOR, ZELVIK_VERSION_MINOR, ZELVIK_VERSION_PATCH);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("Névjegy"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  auto* product = new QLabel(QStringLiteral("Zelvik"), this);
  product->setObjectName(QStringLiteral("Label_Termek"));
  product->setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
  product->setStyleSheet(QStringLiteral("color: #1F4E79;"));
  auto* subtitle = new QLabel(QStringLiteral("CashFlow"), this);
  subtitle->setObjectName(QStringLiteral("Label_Alcim"));
  subtitle->setFont(QFont(QStringLiteral("Arial"), 24));
  subtitle->setStyleSheet(QStringLiteral("color: #2E75B6;"));
  auto* version = new QLabel(QStringLiteral("V") + GetProgramVersion(), this);
  version->setObjectName(QStringLiteral("Label_Verzio"));
  version->setFont(QFont(QStringLiteral("Arial"), 10));
  version->setAlignment(Qt::AlignRight);

  m_status = new QFrame(this);
  m_status->setObjectName(QStringLiteral("Panel_Status"));
  m_status->setFrameShape(QFrame::StyledPanel);
  m_label = new QLabel(m_status);
  m_label->setObjectName(QStringLiteral("Label_Data"));
  m_label->setFont(QFont(QStringLiteral("Arial"), 8));
  m_bar = new QProgressBar(m_status);
  m_bar->setObjectName(QStringLiteral("ProgressBar"));
  // Each IncProgress call adds one step, so the bar is full after 110 calls and stays full after
  // that.
  m_bar->setRange(0, 110);
  m_bar->setValue(0);
  m_bar->setTextVisible(false);
  m_bar->setMaximumHeight(10);
  auto* statusLayout = new QVBoxLayout(m_status);
  statusLayout->addWidget(m_label);
  statusLayout->addWidget(m_bar);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 12);
  layout->addWidget(product);
  layout->addWidget(subtitle);
  layout->addWidget(version);
  layout->addStretch();
  layout->addWidget(m_status);
  setFixedSize(420, 260);
  // Without a primary screen the box keeps its default position.
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
}

void AboutBox::setStatus(const QString& text, const QColor& color) {
  QPalette palette = m_label->palette();
  palette.setColor(QPalette::WindowText, color);
  m_label->setPalette(palette);
  m_label->setText(text);
  // Emitted after the label already shows the text, so a listener reading statusText gets the new
  // value.
  emit statusShown(text);
}

void AboutBox::IncProgress(const QString& text) {
  setStatus(text, Qt::blue);
  m_bar->setValue(qMin(m_bar->value() + 1, m_bar->maximum()));
  // Lets the label and the bar repaint while the caller keeps the event loop busy.
  QApplication::processEvents();
}

void AboutBox::SetTableName(const QString& text) {
  setStatus(text, Qt::black);
  // repaint draws at once instead of waiting for the event loop, so the name appears even during
  // long blocking work.
  m_label->repaint();
}

void AboutBox::Deactivated() {
  m_label->clear();
  m_bar->hide();
  m_status->hide();
  close();
}

QString AboutBox::statusText() const { return m_label->text(); }
int AboutBox::progress() const { return m_bar->value(); }

void AboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AboutBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // The box must have been active once before a loss of activation counts; Deactivated hides the
    // status panel, so later deactivations do nothing.
    if (isActiveWindow())
      m_wasActive = true;
    else if (m_wasActive && m_status->isVisible())
      Deactivated();
  }
  QDialog::changeEvent(event);
}

}  // namespace zelvik
