#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

namespace zelvik {

// The key a caption marks with "&" ("Ú&jtétel felvitele": Alt+J); empty without a mark.
QKeySequence MnemonicKey(const QString& caption);

// Makes the action answer Alt + the letter its caption marks, wherever it is shown: on a
// tool bar button (one that shows only the icon too), in a pop-up menu, or nowhere. Qt's
// tool bar buttons drop the mark, so the letter is kept as one more shortcut of the
// action, in step with later changes of its caption and shortcuts. makeNamedAction (and
// so makeWindowAction) does this for every action it makes.
void KeepMnemonicShortcut(QAction* action);

// The program's widget style: the desktop's own, except that a tool bar button draws its
// action's caption with the marked letter, underlined as the desktop underlines
// mnemonics. Installed once, right after the application object is made.
void UseProgramStyle();

}  // namespace zelvik
