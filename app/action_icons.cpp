/*
 * Maps the shared action-set indices to icons, and builds named actions on top of them. Most icons
 * are standard icons of the application style; one is a refresh image with a red mark drawn on it.
 * setActionIcon records the index as the "imageIndex" property, which actionIconIndex reads back.
 * The makeNamedAction overloads create the action under its owner and keep its mnemonic shortcut
 * in step; the makeWindowAction overloads also add the action to the window's actions.
 */
#include "app/action_icons.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "app/action_keys.h"

namespace zelvik {

namespace {

QIcon standard(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

// The refresh image with a red mark, so a stale list stands out on the tool bar.
QIcon refreshDue() {
  // Drawn on a 32x32 copy; the disk spanning 17..31 fills the lower-right corner.
  QPixmap pixmap = standard(QStyle::SP_BrowserReload).pixmap(32, 32);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xE0, 0x10, 0x10));
  painter.drawEllipse(QRectF(17, 17, 14, 14));
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

QIcon actionIcon(int index) {
  switch (index) {
    case 0:
      return standard(QStyle::SP_FileIcon);
    case 1:
      return standard(QStyle::SP_TrashIcon);
    case 2:
      return standard(QStyle::SP_FileDialogContentsView);
    case 3:
      return standard(QStyle::SP_DialogApplyButton);
    case 4:
      return standard(QStyle::SP_ArrowUp);
    case 5:
      return standard(QStyle::SP_ArrowDown);
    case 6:
      return standard(QStyle::SP_MessageBoxQuestion);
    case 7:
      return standard(QStyle::SP_BrowserReload);
    case 8:
      return standard(QStyle::SP_DialogCancelButton);
    case 9:
      return standard(QStyle::SP_DialogCloseButton);
    case 10:
      return standard(QStyle::SP_DialogSaveButton);
    case 22:
      return refreshDue();
    case 41:
      return standard(QStyle::SP_DialogYesButton);
    case 42:
      return standard(QStyle::SP_MessageBoxWarning);
    case 55:
      return standard(QStyle::SP_LineEditClearButton);
    case 56:
      return standard(QStyle::SP_MessageBoxCritical);
    // An index not listed gives a null icon, so the action shows no image.
    default:
      return {};
  }
}

void setActionIcon(QAction* action, int index) {
  action->setIcon(actionIcon(index));
  action->setProperty("imageIndex", index);
}

int actionIconIndex(const QAction* action) {
  const QVariant index = action->property("imageIndex");
  // -1 when the action never got an index through setActionIcon.
  return index.isValid() ? index.toInt() : -1;
}

QAction* makeNamedAction(QObject* owner, const QString& name, const QString& text) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  KeepMnemonicShortcut(action);
  return action;
}

QAction* makeNamedAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
  QAction* action = makeNamedAction(owner, name, text);
  // Uses the owner's style, which may differ from the application style that actionIcon uses.
  action->setIcon(owner->style()->standardIcon(icon));
  return action;
}

QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text) {
  QAction* action = makeNamedAction(owner, name, text);
  owner->addAction(action);
  return action;
}

QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
  QAction* action = makeNamedAction(owner, name, text, icon);
  owner->addAction(action);
  return action;
}

QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text, int icon) {
  QAction* action = makeWindowAction(owner, name, text);
  // A negative index sets neither icon nor property, so actionIconIndex later reports -1; a
  // non-negative unlisted index stores the index but shows no image.
  if (icon >= 0) setActionIcon(action, icon);
  return action;
}

}  // namespace zelvik
