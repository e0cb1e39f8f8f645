#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace zelvik {

// Shows a window modally. The program's windows open one another through here, so a
// test can drive the opened window and answer for the user instead of blocking.
class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  virtual int run(QDialog& dialog);

  static ModalRunner& instance();
  static void install(ModalRunner* runner);
};

// Tests: each modal window is handed to the handler, which drives it and returns the
// dialog's result (QDialog::Accepted or Rejected). Without a handler: Rejected.
class ScriptedModal : public ModalRunner {
 public:
  using Handler = std::function<int(QDialog&)>;
  ScriptedModal();
  ~ScriptedModal() override;
  int run(QDialog& dialog) override;
  void setHandler(Handler handler) { m_handler = std::move(handler); }
  int shown() const { return m_shown; }

 private:
  Handler m_handler;
  int m_shown = 0;
};

// Remembers the active window as the opener for as long as the dialog runs.
int showModal(QDialog& dialog);

// The window that showed this one modally and still waits for it; none otherwise.
QWidget* openerOf(const QWidget* window);
// Whether `window` is `ancestor` or was opened by it, at any depth: as a child window or
// shown modally from it (the text editor over a partner window, a message over that).
bool isOpenedBy(const QWidget* window, const QWidget* ancestor);

// Shows the window of that name modally, after giving it those of the values it has a
// property for; nothing happens while the program has no such window (yet).
void ShowModalByName(const QString& name, const QList<QPair<const char*, int>>& values = {});

}  // namespace zelvik
