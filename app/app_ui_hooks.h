#pragma once

#include <functional>

#include "data/ui_hooks.h"

namespace zelvik {

class ProgressForm;

// The data layer's reports shown on the real windows: the busy window, the splash's
// table name, cursors and error boxes through the dialog service.
class AppUiHooks : public UiHooks {
 public:
  explicit AppUiHooks(ProgressForm* busy);
  ~AppUiHooks() override;

  bool busyVisible() const override;
  void busyShow(int range) override;
  void busySetText(const QString& text) override;
  void busySetPosition(int position) override;
  void busyHide() override;
  void busyOfferStop(bool offered) override;
  bool busyStopRequested() const override;
  bool splashVisible() const override;
  void splashSetTableName(const QString& text) override;
  void setCursor(CursorShape shape) override;
  void processEvents() override;
  void errorBox(const QString& caption, const QString& text) override;
  QList<QObject*> visibleWindows() const override;

  // The splash arrives with the start-up sequence.
  void setSplash(std::function<bool()> visible, std::function<void(const QString&)> setTableName);

 private:
  ProgressForm* m_busy;
  std::function<bool()> m_splashVisible;
  std::function<void(const QString&)> m_splashTableName;
};

}  // namespace zelvik
