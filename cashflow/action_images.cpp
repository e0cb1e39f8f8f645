/*
 * Maps indexes of the shared action set's images to icons from the application style, and records
 * on each action the index it was given so it can be read back later. The "refresh due" icon is
 * painted once, on first request, as a red dot over the reload icon at three sizes.
 */
#include "cashflow/action_images.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace zelvik {

namespace {

const char kImageIndexProperty[] = "imageIndex";

// The refresh image with a red dot in its corner: the rows shown are stale.
QIcon refreshDue() {
  QIcon icon;
  const QIcon base = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
  for (int size : {16, 24, 32}) {
    QPixmap pixmap = base.pixmap(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x10, 0x10));
    // The dot's diameter is 45% of the side and it sits in the top-right corner: at size 16 it is
    // 7.2 px wide, spanning x from 8.8 to 16.
    const qreal dot = size * 0.45;
    painter.drawEllipse(QRectF(size - dot, 0, dot, dot));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ActionImage(int index) {
  switch (index) {
    case kImageSegitseg:
      return QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton);
    case kImageFrissit:
      return QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    case kImageFrissitKell: {
      // The static is built on the first call only, so a QApplication must already exist by then.
      static const QIcon due = refreshDue();
      return due;
    }
    default:
      // An unknown index gives a null icon, so the action shows no image.
      return {};
  }
}

void SetActionImage(QAction* action, int index) {
  action->setIcon(ActionImage(index));
  action->setProperty(kImageIndexProperty, index);
}

int ActionImageIndex(const QAction* action) {
  const QVariant index = action->property(kImageIndexProperty);
  // Gives -1 for actions never passed to SetActionImage.
  return index.isValid() ? index.toInt() : -1;
}

}  // namespace zelvik
