#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWindow>

#include "app/modal.h"

using namespace zelvik;

namespace {
QWindow* transientParentOf(const QWidget& window) {
  return window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
}
}  // namespace

// A window opened from another is held above its opener for as long as it runs, at
// every depth, and is free again once closed (the windows live until the program ends).
TEST(ShowModalTest, TheOpenedWindowIsTransientForItsOpenerAtEveryDepth) {
  ScriptedModal modal;
  QWidget registry;
  registry.show();
  QApplication::setActiveWindow(&registry);
  QDialog summary;
  QDialog editor;
  QWindow* summaryParent = nullptr;
  QWindow* editorParent = nullptr;
  QWidget* editorOpener = nullptr;
  modal.setHandler([&](QDialog& shown) {
    if (&shown == &summary) {
      summaryParent = transientParentOf(summary);
      QApplication::setActiveWindow(&summary);
      showModal(editor);
      QApplication::setActiveWindow(&registry);
    } else {
      editorParent = transientParentOf(editor);
      editorOpener = openerOf(&editor);
    }
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(showModal(summary), QDialog::Accepted);
  ASSERT_TRUE(registry.windowHandle());
  EXPECT_EQ(summaryParent, registry.windowHandle());
  EXPECT_EQ(editorParent, summary.windowHandle());
  EXPECT_EQ(editorOpener, &summary);
  EXPECT_EQ(transientParentOf(summary), nullptr);
  EXPECT_EQ(transientParentOf(editor), nullptr);
  EXPECT_EQ(summary.parentWidget(), nullptr);
}

// The registry stays on top; a window it opens must too, or it would open behind it.
TEST(ShowModalTest, AWindowOpenedFromAStayOnTopWindowStaysOnTopWhileItRuns) {
  ScriptedModal modal;
  QWidget registry(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  registry.show();
  QApplication::setActiveWindow(&registry);
  QDialog summary;
  bool onTopWhileShown = false;
  QWindow* parentWhileShown = nullptr;
  modal.setHandler([&](QDialog& shown) {
    onTopWhileShown = shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    parentWhileShown = transientParentOf(shown);
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(showModal(summary), QDialog::Rejected);
  EXPECT_TRUE(onTopWhileShown);
  EXPECT_EQ(parentWhileShown, registry.windowHandle());
  EXPECT_FALSE(summary.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // A window that stays on top by design keeps it.
  QDialog alwaysOnTop(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  showModal(alwaysOnTop);
  EXPECT_TRUE(alwaysOnTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
