#include <gtest/gtest.h>

#include <QVariant>

#include "data/decimal.h"

using namespace zelvik;

namespace {
Decimal dec(const char* text) {
  const std::optional<Decimal> value = Decimal::fromPlainText(QString::fromLatin1(text));
  if (!value) throw std::runtime_error(std::string("not a number: ") + text);
  return *value;
}
}  // namespace

// The server's text comes back digit for digit, also where a double would lose digits.
TEST(Decimal, ServerTextRoundTripsExactly) {
  for (const char* text : {"0", "-1", "12345678901234.57", "99999999999999.99", "-99999999999999.99",
                           "99999999999999.9999", "0.0001", "-0.50", "999999999999999999", "1234.5600"}) {
    EXPECT_EQ(dec(text).toPlainText(), QString::fromLatin1(text)) << text;
  }
  EXPECT_EQ(dec(".5").toPlainText(), QStringLiteral("0.5"));
  EXPECT_EQ(dec("+7").toPlainText(), QStringLiteral("7"));
}

TEST(Decimal, MalformedOrTooLongTextIsRefused) {
  for (const char* text : {"", "-", ".", "1e5", "1.2.3", "12a", "1,5", "1 000", "1234567890123456789"})
    EXPECT_FALSE(Decimal::fromPlainText(QString::fromLatin1(text))) << text;
  // A long quotient keeps 18 digits, its last one rounded.
  EXPECT_EQ(dec("0.33333333333333333333").toPlainText(), QStringLiteral("0.333333333333333333"));
  EXPECT_EQ(dec("0.66666666666666666666").toPlainText(), QStringLiteral("0.666666666666666667"));
}

TEST(Decimal, RoundsHalvesAwayFromZero) {
  const std::vector<std::tuple<const char*, int, const char*>> cases{{"2.5", 0, "3"},
                                                                     {"-2.5", 0, "-3"},
                                                                     {"2.4999", 0, "2"},
                                                                     {"1.005", 2, "1.01"},
                                                                     {"-1.005", 2, "-1.01"},
                                                                     {"0.125", 2, "0.13"},
                                                                     {"12345678901234.565", 2, "12345678901234.57"},
                                                                     {"7", 2, "7"},
                                                                     {"-0.4", 0, "0"}};
  for (const auto& [text, decimals, expected] : cases)
    EXPECT_EQ(dec(text).rounded(decimals).toPlainText(), QString::fromLatin1(expected)) << text << " " << decimals;
  EXPECT_EQ(dec("-1234.5").toWhole(), -1235);
  EXPECT_EQ(dec("-1234.9").truncated(), -1234);
}

TEST(Decimal, ArithmeticIsExact) {
  // 0.1 + 0.2 is exactly 0.3, and a large amount keeps its fillér.
  EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
  EXPECT_EQ((dec("99999999999999.98") + dec("0.01")).toPlainText(), QStringLiteral("99999999999999.99"));
  EXPECT_EQ((dec("100") - dec("0.01")).toPlainText(), QStringLiteral("99.99"));
  EXPECT_EQ((dec("100000") * Decimal::fromUnits(27, 2)).toPlainText(), QStringLiteral("27000.00"));
  EXPECT_EQ((dec("-33333.3333") * Decimal::fromUnits(27, 2)).toPlainText(), QStringLiteral("-8999.999991"));
  EXPECT_EQ(dec("1.50"), dec("1.5"));
  EXPECT_LT(dec("-0.01"), Decimal());
  EXPECT_GT(dec("10"), dec("9.999"));
  EXPECT_THROW(dec("999999999999999999") + Decimal(1), DecimalOverflow);
  EXPECT_THROW(dec("999999999999999999") * Decimal(10), DecimalOverflow);
}

TEST(Decimal, TravelsInAVariant) {
  const QVariant value = QVariant::fromValue(dec("-1234.56"));
  EXPECT_EQ(value.toString(), QStringLiteral("-1234.56"));
  EXPECT_EQ(decimalOf(value), dec("-1234.56"));
  EXPECT_EQ(decimalOf(QVariant(42)), Decimal(42));
  EXPECT_EQ(decimalOf(QVariant(0.1)), dec("0.1"));
  EXPECT_EQ(decimalOf(QVariant(QStringLiteral(" 12.5 "))), dec("12.5"));
  EXPECT_FALSE(decimalOf(QVariant(QStringLiteral("12,5"))));
  EXPECT_FALSE(decimalOf(QVariant()));
  EXPECT_EQ(QVariant::fromValue(dec("1.50")), QVariant::fromValue(dec("1.5")));
}
