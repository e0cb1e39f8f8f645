/*
 * A dialog for editing one remark text in a large plain-text area, with a side list of ready-made
 * snippets read from megjegyzes_szovegreszek. editText loads the text and runs the dialog modally;
 * each showing reopens the snippet query with its filter line and hides the list when the query is
 * empty, and hiding closes it again. A click on a list row pastes that snippet at the caret
 * through the clipboard. Closing with Rögzít trims the trailing empty lines and accepts; other
 * closes of a changed text go through done(), which asks whether to save, discard or stay.
 */
#include "print/memo_editor_form.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/close_question.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// Index in the SQL line list of the empty placeholder line that FormShow fills with the where
// clause, so the "or (mindenhol = 1)" line below it extends that condition.
constexpr int kSnippetFilterLine = 2;
constexpr int kVisibleSnippets = 24;

// One snippet per row, the rows sharing the list's height so that 24 of them show, each
// closed by a line as the panels of a record grid are. A snippet longer than its row is
// cut short; its whole text shows as a tool tip.
class SnippetDelegate : public QStyledItemDelegate {
 public:
  explicit SnippetDelegate(QListView* list) : QStyledItemDelegate(list), m_list(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Example: a 600-pixel viewport gives 600 / 24 = 25 pixels a row; a 300-pixel one gives 12, so
    // the one-line minimum of font height plus 6 wins and fewer than 24 rows show.
    const int oneLine = option.fontMetrics.height() + 6;
    return {m_list->viewport()->width(), qMax(oneLine, m_list->viewport()->height() / kVisibleSnippets)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The closing line is drawn over the standard item painting, along the row's bottom edge.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    // Only tool tips over a real row are handled here; other help events keep the default
    // behaviour.
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), index.data().toString(), view);
    return true;
  }

 private:
  QListView* m_list;
};

// Row heights follow the list's height at once, not after the view's delayed relayout.
class SnippetList : public QListView {
 public:
  using QListView::QListView;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QListView::resizeEvent(event);
    // The delegate's sizeHint reads the viewport height, so the rows are laid out again right
    // after each resize.
    doItemsLayout();
  }
};

}  // namespace

// Example: "a", "", "b", "", "" becomes "a", "", "b"; a list of empty lines only becomes an empty
// list.
QStringList RemoveTrailingEmptyLines(QStringList lines) {
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

MemoEditorForm::MemoEditorForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Memo_editorForm"));
  setWindowTitle(QStringLiteral("Szövegszerkesztő ablak"));

  // The snippets are read-only; the session is attached only in FormShow, just before the query is
  // opened.
  ZReadOnlyQuery_megjegyzes_szovegreszek =
      new Dataset(this, nullptr, QStringLiteral("ZReadOnlyQuery_megjegyzes_szovegreszek"));
  ZReadOnlyQuery_megjegyzes_szovegreszek->setReadOnly(true);
  ZReadOnlyQuery_megjegyzes_szovegreszek->setSql(
      {QStringLiteral("SELECT szovegresz"), QStringLiteral("  FROm megjegyzes_szovegreszek"), QString(),
       QStringLiteral("      or (mindenhol = 1)"), QStringLiteral("  ORDER BY hasznalat_db, szovegresz")});

  PanelFej2 = new QFrame(this);
  PanelFej2->setObjectName(QStringLiteral("PanelFej2"));
  PanelFej2->setFrameShape(QFrame::StyledPanel);
  PanelFej2_caption = new QLabel(QStringLiteral("Bizonylat készítés"), PanelFej2);
  PanelFej2_caption->setObjectName(QStringLiteral("PanelFej2_caption"));
  PanelFej2_caption->setAlignment(Qt::AlignCenter);
  // The title keeps its designed size; dressing would make it an ordinary label.
  setTag(PanelFej2_caption, -1);
  QFont captionFont(QStringLiteral("Arial"), 12);
  captionFont.setBold(true);
  PanelFej2_caption->setFont(captionFont);
  auto* header = new QHBoxLayout(PanelFej2);
  header->setContentsMargins(6, 6, 6, 6);
  header->addWidget(PanelFej2_caption);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo->setTabChangesFocus(false);

  DBCtrlGrid_megjegyzes_szovegreszek = new SnippetList(this);
  DBCtrlGrid_megjegyzes_szovegreszek->setObjectName(QStringLiteral("DBCtrlGrid_megjegyzes_szovegreszek"));
  auto* snippets = new DatasetModel(ZReadOnlyQuery_megjegyzes_szovegreszek, DBCtrlGrid_megjegyzes_szovegreszek);
  snippets->setColumns({QStringLiteral("szovegresz")});
  snippets->setEditable(false);
  DBCtrlGrid_megjegyzes_szovegreszek->setModel(snippets);
  DBCtrlGrid_megjegyzes_szovegreszek->setItemDelegate(new SnippetDelegate(DBCtrlGrid_megjegyzes_szovegreszek));
  DBCtrlGrid_megjegyzes_szovegreszek->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBCtrlGrid_megjegyzes_szovegreszek->setWordWrap(true);
  DBCtrlGrid_megjegyzes_szovegreszek->setTextElideMode(Qt::ElideRight);
  DBCtrlGrid_megjegyzes_szovegreszek->setFixedWidth(300);
  // guarded wraps the handler so a failure while pasting does not leave the signal handler.
  connect(DBCtrlGrid_megjegyzes_szovegreszek, &QListView::clicked, this,
          [this](const QModelIndex& index) { guarded([&] { insertSnippet(index.row()); }); });

  Rogzit = makeWindowAction(this, QStringLiteral("Rogzit"), QStringLiteral("Rögzít"));
  Visszavon = makeWindowAction(this, QStringLiteral("Visszavon"), QStringLiteral("Visszavon"));
  connect(Rogzit, &QAction::triggered, this, [this] { guarded([this] { RogzitExecute(); }); });
  // The qualified call goes straight to QDialog::done, past this class's done(), so Visszavon
  // closes without the question about a changed text.
  connect(Visszavon, &QAction::triggered, this, [this] { QDialog::done(QDialog::Rejected); });

  auto* actionBar = new QWidget(this);
  actionBar->setObjectName(QStringLiteral("DBNavPanel"));
  ActionToolBar1 = new QToolBar(actionBar);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ActionToolBar1->addAction(Rogzit);
  ActionToolBar1->addSeparator();
  ActionToolBar1->addAction(Visszavon);
  auto* bar = new QHBoxLayout(actionBar);
  bar->setContentsMargins(4, 2, 4, 2);
  bar->addWidget(ActionToolBar1);
  bar->addStretch(1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  body->addWidget(Memo, 1);
  body->addWidget(DBCtrlGrid_megjegyzes_szovegreszek);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej2);
  layout->addLayout(body, 1);
  layout->addWidget(actionBar);
  resize(900, 620);
}

QString MemoEditorForm::title() const { return PanelFej2_caption->text(); }

void MemoEditorForm::setTitle(const QString& title) { PanelFej2_caption->setText(title); }

// Line breaks are normalised to "\n" before loading; on cancel the caller's text is left as it
// was, on accept it gets the editor's text after Rögzít trimmed its trailing empty lines.
bool MemoEditorForm::editText(QString& text, const QString& title) {
  Memo->clear();
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo->setPlainText(lines);
  setTitle(title);
  if (showModal(*this) != QDialog::Accepted) return false;
  text = Memo->toPlainText();
  return true;
}

void MemoEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Runs on every showing: the session and the filter line are set again, and the close before open
// forces a fresh read of the snippets.
void MemoEditorForm::FormShow() {
  DressWindow(this);
  Dataset& query = *ZReadOnlyQuery_megjegyzes_szovegreszek;
  query.setSession(&TDM::instance().ZConnection());
  query.setSqlLine(kSnippetFilterLine, QStringLiteral("    where (egyeb_helyen = 1)"));
  query.close();
  query.open();
  // With no snippet to offer, the list is hidden and the text area takes the whole width.
  DBCtrlGrid_megjegyzes_szovegreszek->setVisible(!query.isEmpty());
  Memo->setFocus();
}

void MemoEditorForm::hideEvent(QHideEvent* event) {
  // The query stays open only while the dialog is shown; insertSnippet checks isOpen for this
  // reason.
  ZReadOnlyQuery_megjegyzes_szovegreszek->close();
  QDialog::hideEvent(event);
}

void MemoEditorForm::insertSnippet(int row) {
  Dataset& query = *ZReadOnlyQuery_megjegyzes_szovegreszek;
  // A row outside the read records, or a click while the query is closed, pastes nothing.
  if (!query.isOpen() || row < 0 || row >= query.recordCount()) return;
  const QString snippet = query.value(row, query.fieldIndex(QStringLiteral("szovegresz"))).toString();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(snippet);
  Memo->setFocus();
  // A snippet put right after a word would be glued to it.
  QTextCursor cursor = Memo->textCursor();
  const int start = cursor.selectionStart();
  // The character before the caret or selection decides; a line start reads as a paragraph
  // separator, which counts as space, so no blank is added there. With a selection the blank
  // replaces it and the snippet follows the blank.
  if (start > 0 && !Memo->document()->characterAt(start - 1).isSpace()) {
    cursor.insertText(QStringLiteral(" "));
    Memo->setTextCursor(cursor);
  }
  Memo->paste();
}

void MemoEditorForm::done(int result) {
  // An accepted close, or one with an unchanged document, closes at once; only a rejected close of
  // a changed text asks.
  if (result == QDialog::Accepted || !Memo->document()->isModified()) return QDialog::done(result);
  PendingClose answer = PendingClose::Stay;
  guarded([&] { answer = AskPendingClose(); });
  // Saving goes through RogzitExecute, whose accept() comes back here with Accepted and closes;
  // Stay leaves the dialog open.
  if (answer == PendingClose::Save) return RogzitExecute();
  if (answer == PendingClose::Discard) QDialog::done(result);
}

void MemoEditorForm::RogzitExecute() {
  // The text is written back trimmed, so editText returns the trimmed text when it reads the
  // editor after the accept.
  const QStringList lines = RemoveTrailingEmptyLines(Memo->toPlainText().split(QLatin1Char('\n')));
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
  accept();
}

}  // namespace zelvik
