/*
 * Checks the scripted dialog double and the command-line switch table. A live ScriptedDialogs
 * becomes Dialogs::instance(). It answers from what was scripted, falls back to the default button
 * otherwise, and logs every call with its caption, buttons, text and kind. InitCommandLineSwitches
 * replaces the whole switch set, and HasSwitch matches entries without regard to case and only as
 * whole parameters.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/dialogs.h"

using namespace zelvik;

TEST(ScriptedDialogs, AnswersFromTheScriptAndCountsUnscriptedCalls) {
  ScriptedDialogs dialogs;
  // Constructing the double is enough to install it as the process-wide instance; no registration
  // call is needed.
  EXPECT_EQ(&Dialogs::instance(), &dialogs);
  dialogs.answer(MsgNo);
  EXPECT_FALSE(Dialogs::instance().ask(QStringLiteral("Zelvik CashFlow dialog"), QStringLiteral("Törli?")));
  // A scripted answer is consumed without counting as unscripted.
  EXPECT_EQ(dialogs.unscripted(), 0);
  // Unscripted: the default button, and the call is counted.
  EXPECT_TRUE(Dialogs::instance().ask(QStringLiteral("c"), QStringLiteral("t"), MsgYes));
  EXPECT_EQ(dialogs.unscripted(), 1);
  dialogs.answerFile(QStringLiteral("/tmp/a.csv"));
  EXPECT_EQ(Dialogs::instance().saveFileName(QStringLiteral("Mentés"), {}, {}), QStringLiteral("/tmp/a.csv"));
  ASSERT_EQ(dialogs.calls().size(), 3u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow dialog"));
  // An ask call given no explicit buttons is logged as offering Yes and No.
  EXPECT_EQ(dialogs.calls()[0].buttons, MsgYes | MsgNo);
  EXPECT_EQ(dialogs.calls()[2].kind, QStringLiteral("save"));
}

TEST(CommandLine, SwitchesAreUpperCasedWholeParameters) {
  InitCommandLineSwitches({QStringLiteral("prog"), QStringLiteral("/localsafe"), QStringLiteral("/FULL_SCREENX")});
  EXPECT_TRUE(HasSwitch(QStringLiteral("/LOCALSAFE")));
  // Case is ignored on the query side as well as on the stored parameters.
  EXPECT_TRUE(HasSwitch(QStringLiteral("/LocalSafe")));
  // "/FULL_SCREENX" only starts with the switch, and a partial match does not count.
  EXPECT_FALSE(HasSwitch(QStringLiteral("/FULL_SCREEN")));
  // The first parameter is the program itself and is not taken as a switch.
  EXPECT_FALSE(HasSwitch(QStringLiteral("prog")));
  InitCommandLineSwitches({QStringLiteral("prog")});
  // A new initialisation drops the switches of the previous one rather than adding to them.
  EXPECT_TRUE(CommandLineSwitches().isEmpty());
}
