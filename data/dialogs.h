#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace zelvik {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum MsgButton {
  MsgNone = 0,
  MsgOk = 1,
  MsgCancel = 2,
  MsgYes = 4,
  MsgNo = 8,
  MsgAbort = 16,
  MsgRetry = 32,
  MsgIgnore = 64
};

// Every message box, question and file dialog of the program goes through here, so a
// test scripts the answers instead of a person clicking.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a message with the given buttons (MsgButton flags); returns the one pressed.
  virtual MsgButton message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                            MsgButton defaultButton) = 0;
  // Empty when the user cancels.
  virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString existingFolder(const QString& caption, const QString& folder) = 0;

  void info(const QString& caption, const QString& text);
  void warning(const QString& caption, const QString& text);
  void error(const QString& caption, const QString& text);
  // Yes / No question; true for Yes.
  bool ask(const QString& caption, const QString& text, MsgButton defaultButton = MsgYes);

  // The caption of the program's questions and rights messages: its title and " dialog".
  static QString questionCaption();

  static Dialogs& instance();
  // Installs a service owned by the caller; nullptr restores the default, which answers
  // every message with its default button (the application installs the real boxes).
  static void install(Dialogs* dialogs);
};

// Tests: records every call and answers from a queue. An unscripted message is answered
// with its default button and counted, so a test can tell it was not expected.
class ScriptedDialogs : public Dialogs {
 public:
  struct Call {
    QString kind;  // "message", "open", "save", "folder"
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    int buttons = 0;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;

  void answer(MsgButton button) { m_buttons.push_back(button); }
  void answerFile(const QString& path) { m_paths.push_back(path); }

  MsgButton message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                    MsgButton defaultButton) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString existingFolder(const QString& caption, const QString& folder) override;

  const std::vector<Call>& calls() const { return m_calls; }
  int unscripted() const { return m_unscripted; }
  void clear();

 private:
  QString nextPath(const QString& kind, const QString& caption);

  std::deque<MsgButton> m_buttons;
  std::deque<QString> m_paths;
  std::vector<Call> m_calls;
  int m_unscripted = 0;
};

}  // namespace zelvik
