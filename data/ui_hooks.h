#pragma once

#include <QList>
#include <QString>

class QObject;

namespace zelvik {

enum class CursorShape { Default, Busy, DatabaseBusy };

// What the data layer tells the user interface while it works: the busy window of the
// connection retries, the splash's table names, cursors and the error box of a failed
// bulk open. The data layer has no widgets; the application installs the real hooks
// and tests run with the silent default (or their own recording hooks).
class UiHooks {
 public:
  virtual ~UiHooks() = default;

  virtual bool busyVisible() const { return false; }
  virtual void busyShow(int range) { (void)range; }
  virtual void busySetText(const QString& text) { (void)text; }
  virtual void busySetPosition(int position) { (void)position; }
  virtual void busyHide() {}
  // A wait the user may give up: the busy window offers a stop button while offered,
  // and busyStopRequested() tells whether it was pressed since.
  virtual void busyOfferStop(bool offered) { (void)offered; }
  virtual bool busyStopRequested() const { return false; }

  virtual bool splashVisible() const { return false; }
  virtual void splashSetTableName(const QString& text) { (void)text; }

  virtual void setCursor(CursorShape shape) { (void)shape; }
  // Keeps the windows alive during long waits.
  virtual void processEvents() {}
  virtual void errorBox(const QString& caption, const QString& text) {
    (void)caption;
    (void)text;
  }

  // Windows whose datasets are refreshed after the main session is re-established.
  virtual QList<QObject*> visibleWindows() const { return {}; }

  static UiHooks& instance();
  // Installs hooks owned by the caller; nullptr restores the silent default.
  static void install(UiHooks* hooks);
};

}  // namespace zelvik
