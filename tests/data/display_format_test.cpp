#include <gtest/gtest.h>

#include <QDate>

#include "data/display_format.h"

using namespace zelvik;

struct NumberCase {
  double value;
  const char* mask;
  const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " by " << c.mask; }

class NumberMask : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberMask, WritesTheValueByTheMask) {
  const auto& c = GetParam();
  EXPECT_EQ(format::number(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.value << " " << c.mask;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMask,
    ::testing::Values(NumberCase{1234567.4, "###,###,###,###,##0", "1 234 567"},
                      NumberCase{-1234567.5, "###,###,###,###,##0", "-1 234 568"},
                      NumberCase{0.0, "###,###,###,###,##0", "0"},
                      NumberCase{-0.4, "###,###,###,###,##0", "0"},
                      NumberCase{999.5, "###,###,##0", "1 000"},
                      NumberCase{12.345, "0.00", "12,35"},
                      NumberCase{1.005, "0.00", "1,01"},
                      NumberCase{5.0, "0.##", "5"},
                      NumberCase{5.5, "#,##0.00 Ft", "5,50 Ft"},
                      NumberCase{-5.0, "#,##0;(#,##0);nulla", "(5)"},
                      NumberCase{0.0, "#,##0;(#,##0);nulla", "nulla"},
                      NumberCase{7.0, "000", "007"},
                      NumberCase{123456.0, "", "123456"},
                      NumberCase{0.25, "", "0,25"}));

struct TypedNumber {
  const char* text;
  std::optional<double> value;  // nothing: refused
};

void PrintTo(const TypedNumber& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseNumber : public ::testing::TestWithParam<TypedNumber> {};

// A typed amount is read as the number meant, or refused; never read as another one.
TEST_P(ParseNumber, ReadsTheNumberMeantOrRefusesIt) {
  EXPECT_EQ(format::parseNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumber,
    ::testing::Values(TypedNumber{"100000", 100000.0}, TypedNumber{"100 000", 100000.0},
                      TypedNumber{"1 234 567,89", 1234567.89}, TypedNumber{"1\u00a0234\u00a0567", 1234567.0},
                      TypedNumber{"1\u202f000", 1000.0}, TypedNumber{"-50 000", -50000.0},
                      TypedNumber{"- 50000", -50000.0}, TypedNumber{"+12,5", 12.5}, TypedNumber{"1234.5", 1234.5},
                      TypedNumber{"  27000  ", 27000.0}, TypedNumber{",5", 0.5}, TypedNumber{"0", 0.0},
                      TypedNumber{"", std::nullopt}, TypedNumber{"   ", std::nullopt},
                      TypedNumber{"1.234,5", std::nullopt}, TypedNumber{"1,234.5", std::nullopt},
                      TypedNumber{"12 34", std::nullopt}, TypedNumber{"1234 567", std::nullopt},
                      TypedNumber{"100 000 Ft", std::nullopt}, TypedNumber{"1e5", std::nullopt},
                      TypedNumber{"abc", std::nullopt}, TypedNumber{"-", std::nullopt},
                      TypedNumber{"1,2,3", std::nullopt}, TypedNumber{"--5", std::nullopt}));

TEST(EditNumber, GroupsTheWholePartKeepsEveryDecimalAndReadsBack) {
  const std::vector<std::pair<double, const char*>> cases{
      {0, "0"},           {123, "123"},         {-123, "-123"},           {1234, "1 234"},
      {-9500000, "-9 500 000"}, {1234567.891, "1 234 567,891"}, {-0.25, "-0,25"}, {100000, "100 000"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(format::editNumber(value), QString::fromUtf8(text)) << value;
    EXPECT_EQ(format::parseNumber(format::editNumber(value)), value) << text;
  }
}

TEST(DisplayText, DatesNullsAndTextsByKind) {
  EXPECT_EQ(format::displayText(QDate(2024, 2, 29), FieldType::Date), QStringLiteral("2024.02.29."));
  EXPECT_EQ(format::displayText(QDate(2024, 2, 9), FieldType::Date, QStringLiteral("yyyy.mm.dd")),
            QStringLiteral("2024.02.09"));
  EXPECT_EQ(format::displayText(QDateTime(QDate(2024, 2, 9), QTime(7, 5)), FieldType::DateTime,
                                QStringLiteral("yyyy.mm.dd hh:nn")),
            QStringLiteral("2024.02.09 07:05"));
  EXPECT_EQ(format::displayText(QVariant(QMetaType::fromType<double>()), FieldType::Float, QStringLiteral("0")),
            QString());
  EXPECT_EQ(format::displayText(QStringLiteral("Árvíztűrő"), FieldType::String), QStringLiteral("Árvíztűrő"));
}
