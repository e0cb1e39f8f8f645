#pragma once

#include <QDialog>
#include <QStringList>

#include "app/text_editor.h"

class QAction;
class QFrame;
class QLabel;
class QListView;
class QModelIndex;
class QPlainTextEdit;
class QToolBar;

namespace zelvik {

class Dataset;

// The lines without the empty ones at the end; empty lines above the last text stay.
QStringList RemoveTrailingEmptyLines(QStringList lines);

// "Szövegszerkesztő ablak": a remark field edited in a larger text area, with the
// ready-made snippets of megjegyzes_szovegreszek beside it; a click on one pastes it at
// the caret.
class MemoEditorForm : public QDialog, public TextEditor {
  Q_OBJECT

 public:
  explicit MemoEditorForm(QWidget* parent = nullptr);

  bool editText(QString& text, const QString& title) override;
  // The title panel's text, set by the caller.
  QString title() const;
  void setTitle(const QString& title);
  // Pastes the snippet of the list row at the caret (replacing a selection) through the
  // clipboard, which keeps it afterwards.
  void insertSnippet(int row);

  QFrame* PanelFej2;
  QLabel* PanelFej2_caption;
  QPlainTextEdit* Memo;
  QListView* DBCtrlGrid_megjegyzes_szovegreszek;
  Dataset* ZReadOnlyQuery_megjegyzes_szovegreszek;
  QToolBar* ActionToolBar1;
  QAction* Rogzit;
  QAction* Visszavon;

 public slots:
  // Closing with a changed text asks whether to keep it; "Visszavon" discards it as asked.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormShow();
  void RogzitExecute();
};

}  // namespace zelvik
