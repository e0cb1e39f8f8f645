#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/action_keys.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;

namespace {

QKeySequence alt(Qt::Key letter) { return QKeySequence(Qt::ALT | letter); }

struct MarkCase {
  const char* caption;
  QKeySequence key;
};

class MnemonicKeyTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MnemonicKeyTest, TheMarkedLetterIsTheKey) {
  EXPECT_EQ(MnemonicKey(QString::fromUtf8(GetParam().caption)), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Cases, MnemonicKeyTest,
                         ::testing::Values(MarkCase{"&Nyomtatás", alt(Qt::Key_N)},
                                           MarkCase{"Ú&jtétel felvitele", alt(Qt::Key_J)},  // after an accented letter
                                           MarkCase{"Ö&sszesítő", alt(Qt::Key_S)},
                                           MarkCase{"Ki&lépés", alt(Qt::Key_L)},           // lower case in the caption
                                           MarkCase{"Adatok && számok", QKeySequence()},  // a doubled mark is an "&"
                                           MarkCase{"Frissít", QKeySequence()},
                                           MarkCase{"Végén&", QKeySequence()}));

TEST(KeepMnemonicShortcutTest, TheLetterFollowsTheCaptionAndStaysBehindTheActionsOwnKeys) {
  QDialog window;
  QAction* print = makeNamedAction(&window, QStringLiteral("Nyomtatas"), QStringLiteral("&Nyomtatás"));
  EXPECT_EQ(print->shortcuts(), QList<QKeySequence>{alt(Qt::Key_N)});
  // A menu underlines the letter; only a key of the action's own is written beside it.
  EXPECT_FALSE(print->isShortcutVisibleInContextMenu());

  // Given later, the window's own key comes first, as menus show the first one.
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(print->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_P), alt(Qt::Key_N)}));
  EXPECT_TRUE(print->isShortcutVisibleInContextMenu());

  // A new caption replaces the letter and keeps the own key.
  print->setText(QStringLiteral("Lista &előnézet"));
  EXPECT_EQ(print->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_P), MnemonicKey("Lista &előnézet")}));
  print->setText(QStringLiteral("Lista előnézet"));
  EXPECT_EQ(print->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_P)});
}

TEST(KeepMnemonicShortcutTest, AnIconOnlyOrMenuOnlyActionAnswersItsLetterInItsWindow) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QToolBar(&window);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  layout->addWidget(bar);
  QAction* refresh = makeWindowAction(&window, QStringLiteral("Frissit"), QStringLiteral("&Frissit"), kIconFrissit);
  bar->addAction(refresh);
  QAction* insert = makeWindowAction(&window, QStringLiteral("Ujtetel"), QStringLiteral("Ú&jtétel felvitele"));
  QMenu popup(&window);
  popup.addAction(insert);
  int refreshed = 0, inserted = 0;
  QObject::connect(refresh, &QAction::triggered, [&] { ++refreshed; });
  QObject::connect(insert, &QAction::triggered, [&] { ++inserted; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
  QTest::keyClick(&window, Qt::Key_J, Qt::AltModifier);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(inserted, 1);
  // A disabled action does nothing, also by its key.
  insert->setEnabled(false);
  QTest::keyClick(&window, Qt::Key_J, Qt::AltModifier);
  EXPECT_EQ(inserted, 1);
}

// Qt's tool bar buttons draw the caption without its mark; the program's style puts the
// underline back, so the marked button differs from one with the plain caption.
TEST(ProgramStyleTest, AToolBarButtonUnderlinesItsActionsMarkedLetter) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QToolBar(&window);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(bar);
  QAction* marked = makeNamedAction(&window, QStringLiteral("Nyomtatas"), QStringLiteral("&Nyomtatás"));
  QAction* plain = makeNamedAction(&window, QStringLiteral("Nyomtatas2"), QStringLiteral("Nyomtatás"));
  QAction* again = makeNamedAction(&window, QStringLiteral("Nyomtatas3"), QStringLiteral("Nyomtatás"));
  bar->addActions({marked, plain, again});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto picture = [&](QAction* action) { return bar->widgetForAction(action)->grab().toImage(); };
  ASSERT_EQ(bar->widgetForAction(marked)->size(), bar->widgetForAction(plain)->size());
  EXPECT_EQ(picture(plain), picture(again)) << "two plain buttons look alike";
  EXPECT_NE(picture(marked), picture(plain)) << "the marked letter is not underlined";
  EXPECT_EQ(qobject_cast<QToolButton*>(bar->widgetForAction(marked))->text(), QStringLiteral("Nyomtatás"));
}

}  // namespace
