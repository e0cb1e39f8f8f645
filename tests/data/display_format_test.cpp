/*
 * Checks the text forms of values. format::number writes a Decimal or a double by a mask, and
 * format::parseAmount reads a typed amount against a column's precision and scale.
 * format::editNumber writes the edit form, which parseAmount must read back to the same value, and
 * format::displayText picks the writer by FieldType. Every expectation pins the output character
 * by character: a space groups thousands, a comma is the decimal sign, and a null value or a value
 * that is no number is never written as 0.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <limits>

#include "data/display_format.h"

using namespace zelvik;

// Builds an exact Decimal from plain text. The result of fromPlainText is dereferenced, so each
// literal passed here must be valid plain text.
Decimal dec(const char* text) { return *Decimal::fromPlainText(QString::fromLatin1(text)); }

struct NumberCase {
  const char* value;  // the exact value, as the server writes it
  const char* mask;
  const char* text;
};

// gtest calls this to name a failing parameter, so a failure shows the value and the mask rather
// than the struct's bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " by " << c.mask; }

class NumberMask : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberMask, WritesTheValueByTheMask) {
  const auto& c = GetParam();
  EXPECT_EQ(format::number(dec(c.value), QString::fromUtf8(c.mask)), QString::fromUtf8(c.text))
      << c.value << " " << c.mask;
}

// In a mask, a comma groups by three and is written as a space, and the dot is written as a
// decimal comma. Halves round away from zero, so -1234567.5 gives -1 234 568, and 999.5 carries to
// 1 000. 1.005 gives 1,01 because the Decimal holds it exactly, while a double would hold slightly
// less. A mask with ';' has positive, negative and zero sections, so -5 gives (5) and 0 gives
// nulla. An empty mask writes plain digits with a decimal comma and no exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMask,
    ::testing::Values(NumberCase{"1234567.4", "###,###,###,###,##0", "1 234 567"},
                      NumberCase{"-1234567.5", "###,###,###,###,##0", "-1 234 568"},
                      NumberCase{"0", "###,###,###,###,##0", "0"}, NumberCase{"-0.4", "###,###,###,###,##0", "0"},
                      NumberCase{"999.5", "###,###,##0", "1 000"}, NumberCase{"12.345", "0.00", "12,35"},
                      NumberCase{"1.005", "0.00", "1,01"}, NumberCase{"5", "0.##", "5"},
                      NumberCase{"5.5", "#,##0.00 Ft", "5,50 Ft"}, NumberCase{"-5", "#,##0;(#,##0);nulla", "(5)"},
                      NumberCase{"0", "#,##0;(#,##0);nulla", "nulla"}, NumberCase{"7", "000", "007"},
                      NumberCase{"123456", "", "123456"}, NumberCase{"0.25", "", "0,25"},
                      // Digits a double cannot hold: shown as they are, never rounded up.
                      NumberCase{"99999999999999.99", "###,###,###,###,##0.00", "99 999 999 999 999,99"},
                      NumberCase{"12345678901234.57", "###,###,###,###,##0.00", "12 345 678 901 234,57"},
                      NumberCase{"99999999999999.99", "###,###,###,###,##0", "100 000 000 000 000"},
                      NumberCase{"12345678901234567", "", "12345678901234567"},
                      NumberCase{"-0.0000001", "", "-0,0000001"}));

TEST(NumberMask, FloatColumnsAreWrittenByTheirShortestText) {
  // 0.1 + 0.2 is a double just above 0.3, and the mask's two decimals still give 0,30.
  EXPECT_EQ(format::number(0.1 + 0.2, QStringLiteral("0.00")), QStringLiteral("0,30"));
  // Beyond 18 digits a float is still written out in full, never as "1e+20".
  EXPECT_EQ(format::number(1e20, QString()), QStringLiteral("100000000000000000000"));
  EXPECT_EQ(format::number(-1.5e17, QStringLiteral("#,##0")), QStringLiteral("-150 000 000 000 000 000"));
  // What is no number is never shown as 0.
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(format::number(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("#,##0")), QStringLiteral("NaN"));
  EXPECT_EQ(format::number(infinity, QStringLiteral("#,##0")), QStringLiteral("Infinity"));
  EXPECT_EQ(format::number(-infinity, QString()), QStringLiteral("-Infinity"));
  // A bigint of 19 digits is shown whole.
  EXPECT_EQ(format::displayText(QVariant(std::numeric_limits<qlonglong>::min()), FieldType::LargeInt,
                                QStringLiteral("###,##0")),
            QStringLiteral("-9223372036854775808"));
}

// Pairs one typed text with the column it goes into. The default (16,2) allows 16 - 2 = 14 whole
// digits, so its largest amount is 99 999 999 999 999,99.
struct TypedAmount {
  const char* text;
  const char* value;  // the amount read, as plain text; nullptr: refused
  int precision = 16;
  int scale = 2;
};

void PrintTo(const TypedAmount& c, std::ostream* os) {
  *os << '"' << c.text << "\" into (" << c.precision << ',' << c.scale << ')';
}

class ParseAmount : public ::testing::TestWithParam<TypedAmount> {};

// A typed amount is read as the amount meant, or refused with a reason; never read as
// another number.
TEST_P(ParseAmount, ReadsTheAmountMeantOrRefusesIt) {
  const TypedAmount& c = GetParam();
  // parseAmount takes the text and a {precision, scale} pair. An accepted entry must carry a value
  // and an empty error, and a refused one must carry a reason.
  const format::AmountEntry entry = format::parseAmount(QString::fromUtf8(c.text), {c.precision, c.scale});
  if (c.value) {
    ASSERT_TRUE(entry.ok()) << entry.error.toStdString();
    EXPECT_EQ(*entry.value, dec(c.value));
    EXPECT_TRUE(entry.error.isEmpty());
  } else {
    EXPECT_FALSE(entry.ok()) << entry.value->toPlainText().toStdString();
    EXPECT_FALSE(entry.error.isEmpty());
  }
}

// A dot followed by exactly three digits groups thousands, so 1.500 is 1500, while 1.5, 1.50 and
// 0.500 are refused as uncertain. A mix of dot and space groups, a group that is not three digits,
// a unit, or an exponent is also refused. 12,340 fits scale 2 because only its trailing zero lies
// beyond the scale, whereas 12,345 needs scale 4. Under (0,-1) a 20-digit text is still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAmount,
    ::testing::Values(
        // Dots and spaces group thousands; the comma is the decimal sign.
        TypedAmount{"1.500", "1500"}, TypedAmount{"1.500.000", "1500000"}, TypedAmount{"1 500,5", "1500.5"},
        TypedAmount{"1,5", "1.5"}, TypedAmount{"-1 234", "-1234"}, TypedAmount{"1.234,5", "1234.5"},
        TypedAmount{"1.234.567,89", "1234567.89"}, TypedAmount{"100000", "100000"},
        TypedAmount{"1\u00a0234\u00a0567", "1234567"}, TypedAmount{"1\u202f000", "1000"},
        TypedAmount{"- 50000", "-50000"}, TypedAmount{"+12,5", "12.5"}, TypedAmount{"  27000  ", "27000"},
        TypedAmount{",5", "0.5"}, TypedAmount{"0", "0"}, TypedAmount{"12,340", "12.34"},
        TypedAmount{"99 999 999 999 999,99", "99999999999999.99"}, TypedAmount{"12,345", "12.345", 18, 4},
        // Uncertain or malformed: refused.
        TypedAmount{"1.5", nullptr}, TypedAmount{"1234.5", nullptr}, TypedAmount{"1.50", nullptr},
        TypedAmount{"0.500", nullptr}, TypedAmount{"1 234.567", nullptr}, TypedAmount{"1.234 567", nullptr},
        TypedAmount{"1,234.5", nullptr}, TypedAmount{"12 34", nullptr}, TypedAmount{"1234 567", nullptr},
        TypedAmount{"100 000 Ft", nullptr}, TypedAmount{"1e5", nullptr}, TypedAmount{"abc", nullptr},
        TypedAmount{"12a", nullptr}, TypedAmount{"-", nullptr}, TypedAmount{"", nullptr}, TypedAmount{"   ", nullptr},
        TypedAmount{"1,2,3", nullptr}, TypedAmount{"--5", nullptr}, TypedAmount{"1,", nullptr},
        // More decimals than the column keeps, more digits than it holds.
        TypedAmount{"12,345", nullptr}, TypedAmount{"1,5", nullptr, 9, 0}, TypedAmount{"100 000 000 000 000", nullptr},
        TypedAmount{"12345678901234567890", nullptr}, TypedAmount{"12345678901234567890", nullptr, 0, -1},
        TypedAmount{"1 000 000 000", nullptr, 9, 0}));

TEST(ParseAmount, MessagesSayWhyAndNameTheLargestAmount) {
  const auto error = [](const char* text, int precision, int scale) {
    return format::parseAmount(QString::fromUtf8(text), {precision, scale}).error;
  };
  // For (16,2) the largest amount has 14 whole digits and 2 decimals. For (18,4) it has 14 whole
  // digits and 4 decimals, so the 15-digit 100000000000000 is over it.
  EXPECT_TRUE(error("12345678901234567890", 16, 2).contains(QStringLiteral("99 999 999 999 999,99")));
  EXPECT_TRUE(error("100000000000000", 18, 4).contains(QStringLiteral("99 999 999 999 999,9999")));
  // The dot-decimal refusal and the too-many-decimals refusal each carry their own reason, and the
  // latter names the scale 2.
  EXPECT_TRUE(error("1.5", 16, 2).contains(QStringLiteral("vessző")));
  EXPECT_TRUE(error("12,345", 16, 2).contains(QStringLiteral("2 tizedesjegy")));
  EXPECT_EQ(format::largestAmount({16, 2}), QStringLiteral("99 999 999 999 999,99"));
  EXPECT_EQ(format::largestAmount({9, 0}), QStringLiteral("999 999 999"));
}

TEST(EditNumber, GroupsTheWholePartKeepsEveryDecimalAndReadsBack) {
  const std::vector<std::pair<const char*, const char*>> cases{{"0", "0"},
                                                               {"123", "123"},
                                                               {"-123", "-123"},
                                                               {"1234", "1 234"},
                                                               {"-9500000", "-9 500 000"},
                                                               {"1234567.891", "1 234 567,891"},
                                                               {"-0.25", "-0,25"},
                                                               {"100000.00", "100 000"},
                                                               {"99999999999999.99", "99 999 999 999 999,99"},
                                                               {"-170000", "-170 000"}};
  // Each value must come out grouped by spaces, with all its decimals and with trailing zeros
  // dropped (100000.00 gives 100 000). parseAmount under (0,-1) must then read the text back to an
  // equal Decimal, so the edit form loses no digit.
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(format::editNumber(dec(value)), QString::fromUtf8(text)) << value;
    EXPECT_EQ(format::parseAmount(format::editNumber(dec(value)), {0, -1}).value, dec(value)) << text;
  }
}

TEST(DisplayText, DatesNullsAndTextsByKind) {
  // The default date form ends in a dot. In a mask, mm is the month and nn the minutes, as the
  // datetime case shows.
  EXPECT_EQ(format::displayText(QDate(2024, 2, 29), FieldType::Date), QStringLiteral("2024.02.29."));
  EXPECT_EQ(format::displayText(QDate(2024, 2, 9), FieldType::Date, QStringLiteral("yyyy.mm.dd")),
            QStringLiteral("2024.02.09"));
  EXPECT_EQ(format::displayText(QDateTime(QDate(2024, 2, 9), QTime(7, 5)), FieldType::DateTime,
                                QStringLiteral("yyyy.mm.dd hh:nn")),
            QStringLiteral("2024.02.09 07:05"));
  // A null QVariant of a numeric or Decimal type gives an empty text, not 0.
  EXPECT_EQ(format::displayText(QVariant(QMetaType::fromType<double>()), FieldType::Float, QStringLiteral("0")),
            QString());
  EXPECT_EQ(format::displayText(QVariant::fromValue(dec("1234.5")), FieldType::Decimal, QStringLiteral("#,##0.00")),
            QStringLiteral("1 234,50"));
  EXPECT_EQ(format::displayText(QVariant(QMetaType::fromType<Decimal>()), FieldType::Decimal), QString());
  EXPECT_EQ(format::displayText(QStringLiteral("Árvíztűrő"), FieldType::String), QStringLiteral("Árvíztűrő"));
}
