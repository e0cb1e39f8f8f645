#pragma once

#include <QIcon>
#include <QStyle>

class QAction;
class QObject;
class QWidget;

namespace zelvik {

// The images of the shared action set, by their place in the list: 0 new row,
// 1 delete, 2 print, 3 choose, 4 open the edit panel, 5 collapse it, 6 help, 7 refresh,
// 8 undo, 9 exit, 10 save, 22 refresh due (a filter changed since the rows were read),
// 41 tax number checked OK, 42 checked with another result, 55 clear the filters,
// 56 tax number refused by the register.
inline constexpr int kIconSegitseg = 6;
inline constexpr int kIconFrissit = 7;
inline constexpr int kIconFrissitKell = 22;

QIcon actionIcon(int index);
// Gives the action the image and keeps the index readable as its "imageIndex" property.
void setActionIcon(QAction* action, int index);
int actionIconIndex(const QAction* action);

// A window's action by its object name (tests and the stored settings find it so), not
// put into the window's own actions; without an image or with a standard one of its style.
// It answers Alt + the letter its caption marks with "&" (KeepMnemonicShortcut).
QAction* makeNamedAction(QObject* owner, const QString& name, const QString& text);
QAction* makeNamedAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon);
// An action put into the window's actions, so its shortcut works while the window is
// active: without an image, with a standard image of the window's style, or with an
// image of the shared set (none for a negative index).
QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text);
QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon);
QAction* makeWindowAction(QWidget* owner, const QString& name, const QString& text, int icon);

}  // namespace zelvik
