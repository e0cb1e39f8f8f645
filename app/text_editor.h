#pragma once

#include <QString>
#include <QWidget>

#include "app/window_registry.h"
#include "data/dataset.h"

namespace zelvik {

// The larger editor of remark fields, with ready-made snippets beside the text; other
// windows reach it by its name through the window registry.
class TextEditor {
 public:
  virtual ~TextEditor() = default;
  // Shows `text` under `title` modally. True when the user saved: `text` then holds the
  // edited text without its trailing empty lines. Otherwise `text` is left as it was.
  virtual bool editText(QString& text, const QString& title) = 0;
};

inline TextEditor* FindTextEditor() {
  return FindWindow<TextEditor>(QStringLiteral("Memo_editorForm"));
}

// How a remark box hands its field to the editor: on save the dataset goes into edit
// (unless it is inserting or editing already) and the field takes the edited text; on
// cancel nothing changes, not even the dataset's state. False when nothing changed.
inline bool EditFieldInTextEditor(Dataset& dataset, const QString& fieldName, const QString& title) {
  TextEditor* editor = FindTextEditor();
  if (!editor) return false;
  QString text = dataset.field(fieldName).asString();
  if (!editor->editText(text, title)) return false;
  if (!dataset.isEditing()) dataset.edit();
  dataset.field(fieldName).setValue(text);
  return true;
}

}  // namespace zelvik
