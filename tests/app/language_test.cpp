#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>

#include "app/application.h"

using namespace zelvik;

// Qt's own texts follow the program's language: the date pickers' month and day names
// and the standard buttons of every dialog.
TEST(SpeakHungarianTest, DatePickersAndStandardButtonsAreHungarian) {
  ASSERT_TRUE(SpeakHungarian()) << "qtbase_hu.qm is missing (package qt6-translations-l10n)";
  EXPECT_EQ(QLocale().language(), QLocale::Hungarian);

  QCalendarWidget calendar;
  EXPECT_EQ(calendar.locale().standaloneMonthName(8), QStringLiteral("augusztus"));
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("H"));

  QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Igen"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nem"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
}
