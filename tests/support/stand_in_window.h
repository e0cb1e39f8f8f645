#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <vector>

#include "app/selection.h"
#include "app/text_editor.h"
#include "app/window_registry.h"

namespace zelvik::test {

// Stands in for a window of another folder or of a later part of the program, registered
// under its name: answers as scripted and remembers how it was asked.
class StandInWindow : public QDialog,
                      public SelectionWindow,
                      public RecordWindow,
                      public BrowseWindow,
                      public TextEditor {
 public:
  explicit StandInWindow(const QString& name) {
    setObjectName(name);
    WindowRegistry::instance().add(this);
  }
  ~StandInWindow() override { WindowRegistry::instance().remove(this); }

  SelectionResult select(const SelectionRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  void showRecord(int kod) override { records << kod; }
  void browse(const BrowseRequest& request) override {
    browsed << request.kezdo_kod.value_or(-1);
    partnerPresets << request.elore_partner_kod;
  }
  bool editText(QString& text, const QString& title) override {
    titles << title;
    shownTexts << text;
    if (!saveText) return false;
    text = editedText;
    return true;
  }

  SelectionResult answer;  // what a pick hands back
  std::vector<SelectionRequest> requests;
  QList<int> records;
  QList<int> browsed;  // the row to start on, -1: where the window was
  QList<int> partnerPresets;
  QStringList titles, shownTexts;  // of the texts given to edit
  bool saveText = false;           // the editor's answer, and the text it saves
  QString editedText;
};

}  // namespace zelvik::test
