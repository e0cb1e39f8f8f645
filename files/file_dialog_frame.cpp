/*
 * Builds the frame shared by the file dialogs in two calls. makeFileDialogTop creates the header
 * label, the file box and its browse button, all parented to the dialog. layOutFileDialog then
 * places those three widgets, the caller's captioned rows and a tool bar built from the actions
 * into the dialog's layout. It must run after makeFileDialogTop, because it uses that call's
 * widgets.
 */
#include "files/file_dialog_frame.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvik::fajl {

FileDialogTop makeFileDialogTop(QDialog* dialog, const QString& title) {
  FileDialogTop top;
  top.header = new QLabel(title, dialog);
  top.header->setObjectName(QStringLiteral("PanelFej"));
  top.header->setAlignment(Qt::AlignCenter);
  top.header->setMinimumHeight(32);
  top.file = new QLineEdit(dialog);
  top.file->setObjectName(QStringLiteral("FilenameEdit1"));
  // Only the browse dialog chooses the file.
  top.file->setReadOnly(true);
  top.browse = new QToolButton(dialog);
  top.browse->setObjectName(QStringLiteral("FilenameEdit1_gomb"));
  top.browse->setIcon(dialog->style()->standardIcon(QStyle::SP_DirOpenIcon));
  return top;
}

// The file box and its button share one row with the given caption, and the caller's rows follow
// in list order. The tool bar that is returned is the one already placed at the foot.
QToolBar* layOutFileDialog(QDialog* dialog, const FileDialogTop& top, const QString& fileCaption,
                           const QList<QPair<QString, QWidget*>>& rows, const QList<QAction*>& actions) {
  auto* bar = new QToolBar(dialog);
  bar->setObjectName(QStringLiteral("ActionToolBar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QAction* action : actions) {
    if (action)
      bar->addAction(action);
    else
      bar->addSeparator();
  }

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(top.file, 1);
  fileRow->addWidget(top.browse);
  auto* form = new QFormLayout;
  form->setContentsMargins(10, 10, 10, 10);
  form->addRow(fileCaption, fileRow);
  for (const auto& [caption, widget] : rows) form->addRow(caption, widget);
  auto* layout = new QVBoxLayout(dialog);
  // The outer layout has no margins, so the header and the tool bar reach the dialog's edges. Only
  // the form keeps a 10 px margin.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top.header);
  layout->addLayout(form);
  // The stretch takes the extra height when the dialog is enlarged, so the tool bar stays at the
  // bottom.
  layout->addStretch(1);
  layout->addWidget(bar);
  return bar;
}

}  // namespace zelvik::fajl
