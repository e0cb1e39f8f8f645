/*
 * Tests the memo editor form: the helper that trims trailing empty lines, and the form itself,
 * reached through the window registry as `FindTextEditor()` and driven while `ScriptedModal` holds
 * it "shown". Each test seeds the snippet table when it needs one, calls `edit()` with a lambda
 * that types, clicks snippets and ends with the save action (`Rogzit`), the cancel action
 * (`Visszavon`) or Escape. It then checks the text handed back. `ScriptedDialogs` answers the
 * close question and records it, so a test can count the questions asked. One test goes through
 * `EditFieldInTextEditor` to see how a dataset field and its state change.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>
#include <functional>

#include "app/dressing.h"
#include "app/modal.h"
#include "app/text_editor.h"
#include "app/window_registry.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "print/memo_editor_form.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Only empty strings after the last non-empty line go; empty lines between texts stay, and a list
// made only of empty lines ends up empty.
TEST(RemoveTrailingEmptyLines, DropsOnlyTheEmptyLinesAfterTheLastText) {
  struct Case {
    QStringList lines;
    QStringList kept;
  };
  const Case cases[] = {
      {{"a", "b", "", "", ""}, {"a", "b"}},
      {{"a", "", "b", ""}, {"a", "", "b"}},
      {{"", "", ""}, {}},
      {{}, {}},
      {{"", "a"}, {"", "a"}},
      {{"a", " ", ""}, {"a", " "}},  // blanks are text
  };
  // On failure the input lines are printed joined by "|", so the failing case can be told apart.
  for (const Case& c : cases)
    EXPECT_EQ(RemoveTrailingEmptyLines(c.lines), c.kept) << c.lines.join(QLatin1Char('|')).toStdString();
}

// Members are built in declaration order, so the database exists before the constructor body
// points `dm` at it. The form is built last and destroyed first.
struct MemoEditorTest : ::testing::Test {
  // The template picks the database contents: the schema alone by default, the demo data for
  // `MemoEditorDemoTest`.
  explicit MemoEditorTest(TestDatabase::Template from = TestDatabase::Template::Schema) : db(from) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // With the form registered, `FindTextEditor()` finds it, which `edit()` checks.
    WindowRegistry::instance().add(&form);
  }
  // Undoes the constructor's registration before the form member is destroyed.
  ~MemoEditorTest() override { WindowRegistry::instance().remove(&form); }

  // Five snippets. Only rows with `egyeb_helyen = 1` or `mindenhol = 1` are offered here, so 'Csak
  // a bizonylaton' never shows. By `hasznalat_db` the list reads Mindenhol (0), Azonos használat
  // and Gyakori (1 each), Ritka (5): row 1 is "Azonos használat" and row 3 is "Ritka".
  void loadSnippets() {
    db.exec(
        QStringLiteral("INSERT INTO megjegyzes_szovegreszek (szovegresz, egyeb_helyen, mindenhol, hasznalat_db) VALUES"
                       "  ('Ritka', 1, 1, 5), ('Gyakori', 1, 0, 1), ('Csak a bizonylaton', 0, 0, 0),"
                       "  ('Mindenhol', 0, 1, 0), ('Azonos használat', 1, 0, 1)"));
  }

  // Runs the editor through the registry, as the remark boxes do, driving it while shown.
  bool edit(QString& text, const QString& title, const std::function<void()>& drive) {
    // Runs in place of the real modal loop. Processing events first lets the form lay out and take
    // focus before `drive` acts. Whatever result the ending action set becomes the modal's answer.
    modal.setHandler([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      QApplication::processEvents();
      drive();
      return dialog.result();
    });
    TextEditor* editor = FindTextEditor();
    EXPECT_EQ(editor, &form);
    // A missing editor yields false without calling through a null pointer; otherwise the result
    // is whether the text was saved.
    return editor && editor->editText(text, title);
  }

  // Reads column 0 of the snippet list's model, row by row, as displayed.
  QStringList listed() {
    QStringList texts;
    QAbstractItemModel* model = form.DBCtrlGrid_megjegyzes_szovegreszek->model();
    for (int row = 0; row < model->rowCount(); ++row) texts << model->index(row, 0).data().toString();
    return texts;
  }
  void clickSnippet(int row) {
    QListView* list = form.DBCtrlGrid_megjegyzes_szovegreszek;
    // The click goes to the viewport at the centre of the row's rectangle, in viewport
    // coordinates, as a real mouse click would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  MemoEditorForm form;
};

TEST_F(MemoEditorTest, SavingReturnsTheTextWithoutItsTrailingEmptyLines) {
  loadSnippets();
  QString text = QStringLiteral("Első sor\r\n\r\nHarmadik sor\r\n\r\n\r\n");
  const bool saved = edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Szövegszerkesztő ablak"));
    EXPECT_EQ(form.title(), QStringLiteral("Projekt megjegyzés"));
    // The CRLF line ends arrive in the editor as plain "\n".
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("Első sor\n\nHarmadik sor\n\n\n"));
    EXPECT_EQ(form.focusWidget(), form.Memo);
    EXPECT_EQ(form.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Offered here or everywhere, the least used first.
    EXPECT_EQ(listed(), (QStringList{"Mindenhol", "Azonos használat", "Gyakori", "Ritka"}));
    EXPECT_TRUE(form.DBCtrlGrid_megjegyzes_szovegreszek->isVisible());
    QTextCursor start = form.Memo->textCursor();
    start.movePosition(QTextCursor::Start);
    form.Memo->setTextCursor(start);
    // Tab types a tab character at the caret rather than moving focus, which is why the saved text
    // starts with "\t".
    QTest::keyClick(form.Memo, Qt::Key_Tab);
    form.Rogzit->trigger();
  });
  // The text comes back with its three trailing empty lines dropped, while the empty line in the
  // middle stays.
  EXPECT_TRUE(saved);
  EXPECT_EQ(text, QStringLiteral("\tElső sor\n\nHarmadik sor"));

  text = QStringLiteral("\n\n\n");
  // Text made only of empty lines is saved as an empty string, and saving asks no question.
  EXPECT_TRUE(edit(text, QStringLiteral("Partner megjegyzés"), [&] { form.Rogzit->trigger(); }));
  EXPECT_EQ(text, QString());
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MemoEditorTest, AClickedSnippetIsPastedAtTheCaretAndStaysOnTheClipboard) {
  loadSnippets();
  QString text = QStringLiteral("Kezdet vége");
  edit(text, QStringLiteral("Partner - beszállított termékek (ISO)"), [&] {
    QTextCursor selection = form.Memo->textCursor();
    // In "Kezdet vége" position 7 is the "v" and 11 the end, so the selection covers "vége". The
    // space before it stays, so no extra space is added.
    selection.setPosition(7);
    selection.setPosition(11, QTextCursor::KeepAnchor);  // "vége"
    form.Memo->setTextCursor(selection);
    clickSnippet(1);
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("Kezdet Azonos használat"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Azonos használat"));

    QTextCursor start = form.Memo->textCursor();
    // At the very start of the text the snippet goes in with no space before it: "Ritka" runs
    // straight into "Kezdet".
    start.setPosition(0);
    form.Memo->setTextCursor(start);
    clickSnippet(3);
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("RitkaKezdet Azonos használat"));
    EXPECT_EQ(form.focusWidget(), form.Memo);
    form.Rogzit->trigger();
  });
  EXPECT_EQ(text, QStringLiteral("RitkaKezdet Azonos használat"));
  // The clipboard holds the last clicked snippet after the editor closes.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ritka"));
}

// A space is added only when the character before the insertion point is neither a space nor a
// line break. A selection is replaced first, so "Kezdet vége" with 6..11 selected loses " vége"
// and gets " Ritka".
TEST_F(MemoEditorTest, ASnippetAfterAWordIsKeptApartByOneSpace) {
  loadSnippets();
  struct Case {
    const char* text;
    int from;
    int to;  // the selection's end; equal to `from` for a bare caret
    const char* expected;
  };
  // In the last case position 5 lies between the comma and the space. Since a comma precedes it, "
  // Ritka" goes in and the following " második" stays: "Első, Ritka második".
  const Case cases[] = {
      {"Kezdet", 6, 6, "Kezdet Ritka"},                // after a word
      {"Kezdet vége", 6, 11, "Kezdet Ritka"},          // a selection right after a word
      {"Kezdet ", 7, 7, "Kezdet Ritka"},               // a space is there already
      {"Kezdet\n", 7, 7, "Kezdet\nRitka"},             // at the start of a line
      {"Első, második", 5, 5, "Első, Ritka második"},  // after a punctuation mark
  };
  // Starts empty; each case replaces the editor's whole text with `setPlainText`.
  QString text;
  edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    for (const Case& c : cases) {
      form.Memo->setPlainText(QString::fromUtf8(c.text));
      QTextCursor cursor = form.Memo->textCursor();
      cursor.setPosition(c.from);
      cursor.setPosition(c.to, QTextCursor::KeepAnchor);
      form.Memo->setTextCursor(cursor);
      clickSnippet(3);
      EXPECT_EQ(form.Memo->toPlainText(), QString::fromUtf8(c.expected)) << c.text;
      EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ritka")) << "the clipboard keeps the snippet";
    }
    form.Rogzit->trigger();
  });
  // What is saved is the result of the last case.
  EXPECT_EQ(text, QStringLiteral("Első, Ritka második"));
}

TEST_F(MemoEditorTest, ALongLineWrapsAtTheWindowsWidth) {
  // Two hundred words with no line break form a single paragraph, the first and only block.
  QString text = QStringLiteral("szó ").repeated(200);
  int lines = 0;
  edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    // Measured inside `drive`, while the form is shown and laid out at its width; more than one
    // line in the block means it wrapped.
    lines = form.Memo->document()->firstBlock().layout()->lineCount();
    EXPECT_EQ(form.Memo->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
    form.Visszavon->trigger();
  });
  EXPECT_GT(lines, 1);
}

// No snippets are loaded here, so the list is empty and hidden and the text area takes the full
// width.
TEST_F(MemoEditorTest, WithoutSnippetsTheTextAreaFillsTheWindow) {
  QString text = QStringLiteral("Szöveg");
  edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(form.DBCtrlGrid_megjegyzes_szovegreszek->isVisible());
    EXPECT_EQ(form.Memo->width(), form.width());
    form.Visszavon->trigger();
  });
  EXPECT_EQ(text, QStringLiteral("Szöveg"));
}

// One dialog answer and whether `editText` should then report a saved text.
struct CloseAnswer {
  MsgButton answer;
  bool saved;
};

// Closing a changed text (Esc, the window's close button) asks the question of the
// master-data windows: Yes keeps the text, No drops it, Cancel stays in the editor.
// "Visszavon" is the answer itself and drops it without a question.
TEST_F(MemoEditorTest, ClosingAChangedTextAsksWhetherToKeepIt) {
  // Cancel is tested apart below, since it leaves the editor open and needs a save to end.
  const std::vector<CloseAnswer> cases{{MsgYes, true}, {MsgNo, false}};
  for (const CloseAnswer& c : cases) {
    dialogs.clear();
    QString text = QStringLiteral("Régi");
    const bool saved = edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
      form.Memo->selectAll();
      // Replaces "Régi" with "Új\n", so the text counts as changed; the trailing line break is
      // dropped on saving.
      form.Memo->insertPlainText(QStringLiteral("Új\n"));
      // The answer is scripted before the key press, because the question is asked while Escape is
      // being handled.
      dialogs.answer(c.answer);
      QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(saved, c.saved) << c.answer;
    EXPECT_EQ(text, c.saved ? QStringLiteral("Új") : QStringLiteral("Régi")) << "saved without the empty last line";
    // Stops here so `calls()[0]` is never read from an empty list.
    ASSERT_EQ(dialogs.calls().size(), 1u) << c.answer;
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Folyamatban lévő tranzakció"));
    EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo | MsgCancel);
  }

  dialogs.clear();
  QString text = QStringLiteral("Régi");
  EXPECT_TRUE(edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    form.Memo->moveCursor(QTextCursor::Start);
    form.Memo->insertPlainText(QStringLiteral("Még "));
    dialogs.answer(MsgCancel);
    QTest::keyClick(&form, Qt::Key_Escape);
    // After Cancel the form is still shown with the edited text, and only `Rogzit` ends this run.
    EXPECT_TRUE(form.isVisible()) << "Cancel stays in the editor";
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("Még Régi"));
    form.Rogzit->trigger();
  }));
  EXPECT_EQ(text, QStringLiteral("Még Régi"));
  // One question only: the one answered with Cancel. Saving asked nothing.
  EXPECT_EQ(dialogs.calls().size(), 1u);

  dialogs.clear();
  // A typed change dropped with `Visszavon` returns false and asks nothing.
  EXPECT_FALSE(edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    QTest::keyClicks(form.Memo, QStringLiteral("x"));
    form.Visszavon->trigger();
  }));
  // Escape on an unchanged text also returns false and asks nothing.
  EXPECT_FALSE(edit(text, QStringLiteral("Projekt megjegyzés"), [&] { QTest::keyClick(&form, Qt::Key_Escape); }));
  EXPECT_EQ(text, QStringLiteral("Még Régi"));
  EXPECT_TRUE(dialogs.calls().empty()) << "an unchanged text or Visszavon closes without a question";
}

TEST_F(MemoEditorTest, AFieldGetsTheTextOnSaveAndStaysUntouchedOnCancel) {
  // A dataset with no session, used as an in-memory table with one memo field and one posted row.
  Dataset memory(nullptr, nullptr, QStringLiteral("ProjektekZQuery"));
  memory.fieldSetup(QStringLiteral("megjegyzes")).type = FieldType::Memo;
  memory.open();
  memory.append();
  memory.field(QStringLiteral("megjegyzes")).setValue(QStringLiteral("Régi szöveg"));
  memory.post();
  const auto runEditor = [&](QAction* ending, const QString& typed) {
    // Sets the typed text straight into the editor and ends the run with the given action.
    modal.setHandler([&, ending](QDialog& dialog) {
      form.Memo->setPlainText(typed);
      ending->trigger();
      return dialog.result();
    });
    return EditFieldInTextEditor(memory, QStringLiteral("megjegyzes"), QStringLiteral("Projekt megjegyzés"));
  };

  EXPECT_FALSE(runEditor(form.Visszavon, QStringLiteral("Eldobott")));
  // Cancelling leaves the dataset browsing with the old value, so nothing was put into edit.
  EXPECT_EQ(memory.state(), Dataset::State::Browse);
  EXPECT_EQ(memory.field(QStringLiteral("megjegyzes")).asString(), QStringLiteral("Régi szöveg"));

  EXPECT_TRUE(runEditor(form.Rogzit, QStringLiteral("Új szöveg\n\n")));
  // Saving leaves the row in Edit without posting it, with the trailing empty lines dropped.
  EXPECT_EQ(memory.state(), Dataset::State::Edit);
  EXPECT_EQ(memory.field(QStringLiteral("megjegyzes")).asString(), QStringLiteral("Új szöveg"));
  // Posts the edit so the dataset is back in Browse before the next append.
  memory.post();

  memory.append();
  EXPECT_TRUE(runEditor(form.Rogzit, QStringLiteral("Beszúrt")));
  EXPECT_EQ(memory.state(), Dataset::State::Insert) << "a row being inserted stays inserted";
  EXPECT_EQ(memory.field(QStringLiteral("megjegyzes")).asString(), QStringLiteral("Beszúrt"));
}

struct MemoEditorDemoTest : MemoEditorTest {
  // Same fixture on the demo database, whose snippet table is already filled.
  MemoEditorDemoTest() : MemoEditorTest(TestDatabase::Template::Demo) {}
};

TEST_F(MemoEditorDemoTest, LooksFinishedOnTheDemoCompany) {
  // Colour schemes are set up for the screenshot and cleared at the end.
  InitColorSchemes();
  QString text = QStringLiteral(
      "Az ajánlat 2025. március 31-ig érvényes.\n\nA kivitelezés ütemezése:\n\t1. bontás\n"
      "\t2. szerkezetépítés\n\t3. átadás");
  QImage picture;
  edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    // The list offers exactly the rows the database marks as usable elsewhere or everywhere.
    EXPECT_EQ(listed().size(), db.scalar(QStringLiteral("SELECT count(*) FROM megjegyzes_szovegreszek "
                                                        "WHERE egyeb_helyen = 1 OR mindenhol = 1"))
                                   .toInt());
    // Twenty-four rows share the list's height.
    QListView* list = form.DBCtrlGrid_megjegyzes_szovegreszek;
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    // Together these two bounds mean 24 whole rows fit in the viewport and a 25th does not.
    EXPECT_LE(24 * rowHeight, list->viewport()->height());
    EXPECT_GT(25 * rowHeight, list->viewport()->height());
    // Grabbed inside `drive`, since the form is only shown while the handler runs.
    picture = form.grab().toImage();
  });
  // Falls back to a "screenshots" folder under the system temp path when the variable is unset.
  const QString folder = qEnvironmentVariable("ZELVIK_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
  QDir().mkpath(folder);
  ASSERT_TRUE(picture.save(folder + QStringLiteral("/Memo_editorForm.png")));
  // The grabbed image is the form's size scaled by the device pixel ratio.
  EXPECT_EQ(picture.size(), form.size() * picture.devicePixelRatio());
  ClearColorSchemes();
}

}  // namespace

// Opened from a window (the remarks of the registry, say), the editor is held above it.
TEST_F(MemoEditorTest, TheEditorOpensAboveTheWindowThatOpenedIt) {
  QWidget opener;
  opener.show();
  // Makes the opener the active window, the one the editor should attach to.
  QApplication::setActiveWindow(&opener);
  QWindow* transientParent = nullptr;
  QString text = QStringLiteral("szöveg");
  edit(text, QStringLiteral("Projekt megjegyzés"), [&] {
    // The form's native window may not exist; null is recorded then.
    transientParent = form.windowHandle() ? form.windowHandle()->transientParent() : nullptr;
    form.Visszavon->trigger();
  });
  // Ensures the comparison is not between two null pointers.
  ASSERT_TRUE(opener.windowHandle());
  EXPECT_EQ(transientParent, opener.windowHandle());
}
