#pragma once

#include <QStringList>

#include "data/ui_hooks.h"

namespace zelvik::test {

// Remembers what the data layer showed: busy-window texts, error boxes, splash names.
class RecordingHooks : public UiHooks {
 public:
  RecordingHooks() { UiHooks::install(this); }
  ~RecordingHooks() override { UiHooks::install(nullptr); }

  bool busyVisible() const override { return busyShown; }
  void busyShow(int range) override {
    busyShown = true;
    busyRange = range;
  }
  void busySetText(const QString& text) override { busyTexts << text; }
  void busySetPosition(int position) override { busyPosition = position; }
  void busyHide() override { busyShown = false; }
  void busyOfferStop(bool offered) override { stopOffered = offered; }
  // Presses the stop button once the busy window has shown that many texts.
  bool busyStopRequested() const override { return stopAfterTexts > 0 && busyTexts.size() >= stopAfterTexts; }
  bool splashVisible() const override { return splash; }
  void splashSetTableName(const QString& text) override { tableNames << text; }
  void errorBox(const QString& caption, const QString& text) override {
    errors << caption + QStringLiteral(": ") + text;
  }
  QList<QObject*> visibleWindows() const override { return windows; }

  bool busyShown = false;
  bool stopOffered = false;
  int stopAfterTexts = 0;  // 0: never
  int busyRange = 0;
  int busyPosition = 0;
  bool splash = false;
  QStringList busyTexts;
  QStringList tableNames;
  QStringList errors;
  QList<QObject*> windows;
};

}  // namespace zelvik::test
