#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QWidget;

namespace zelvik::fajl {

// The frame the store and copy dialogs share: the title on top, a read-only file box
// with its browse button, the dialog's own rows under it and the tool bar at the foot.
struct FileDialogTop {
  QLabel* header;
  QLineEdit* file;
  QToolButton* browse;
};

// The title and the file box (made first, so the file box is first in the tab order).
FileDialogTop makeFileDialogTop(QDialog* dialog, const QString& title);
// The tool bar with the actions (a null one stands for a separator) and the layout; the
// file box's caption and the further rows with theirs.
QToolBar* layOutFileDialog(QDialog* dialog, const FileDialogTop& top, const QString& fileCaption,
                           const QList<QPair<QString, QWidget*>>& rows, const QList<QAction*>& actions);

}  // namespace zelvik::fajl
