/*
 * Checks the text-export helpers: CSV quoting and semicolon-joined lines, clipboard values chosen
 * by field type, and exact plain text of field values.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "data/decimal.h"
#include "print/text_export.h"

using namespace zelvik;
using namespace zelvik::textexport;

TEST(TextExportTest, ValuesAreQuotedOnlyWhenTheyHoldABlankAControlCharacterAQuoteOrASemicolon) {
  const QList<std::pair<QString, QString>> cases{
      {"a;b", "\"a;b\""},
      {"a b", "\"a b\""},
      {"1234.5", "1234.5"},
      {"Kovács", "Kovács"},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"x\ty", "\"x\ty\""},
      {QString(QChar(1)) + "z", QStringLiteral("\"") + QChar(1) + "z\""},
      {"a,b", "a,b"},
      {"", ""},
  };
  // A comma needs no quotes because ';' is the separator. Embedded quotes are doubled, and an
  // empty value stays bare.
  for (const auto& [value, written] : cases) EXPECT_EQ(csvValue(value), written) << value.toStdString();

  // A lone empty field is written as "" so that the line is not blank. Two empty fields need only
  // the separator.
  EXPECT_EQ(csvLine({""}), QStringLiteral("\"\""));
  EXPECT_EQ(csvLine({"", ""}), QStringLiteral(";"));
  EXPECT_EQ(csvLine({"1", "a;b", "", "c d"}), QStringLiteral("1;\"a;b\";;\"c d\""));
}

TEST(TextExportTest, TheClipboardQuotesTextsWithTheirQuotesReplacedAndLeavesNumbersBare) {
  // Texts are always quoted, even when empty, and each '"' becomes '˝' instead of being doubled.
  // Numbers and dates are left bare.
  EXPECT_EQ(clipboardValue("16\" monitor", FieldType::String), QStringLiteral("\"16˝ monitor\""));
  EXPECT_EQ(clipboardValue("sok \"szó\"", FieldType::Memo), QStringLiteral("\"sok ˝szó˝\""));
  EXPECT_EQ(clipboardValue("", FieldType::String), QStringLiteral("\"\""));
  EXPECT_EQ(clipboardValue("1234.5", FieldType::Decimal), QStringLiteral("1234.5"));
  EXPECT_EQ(clipboardValue("42", FieldType::Integer), QStringLiteral("42"));
  EXPECT_EQ(clipboardValue("2024-02-29", FieldType::Date), QStringLiteral("2024-02-29"));
}

TEST(TextExportTest, PlainTextsKeepEveryDigitAndNoDisplayFormat) {
  const auto exact = [](const char16_t* text) { return QVariant::fromValue(*Decimal::fromPlainText(text)); };
  // Every digit is kept, and trailing fractional zeros and a bare point are dropped: -1234.50
  // becomes -1234.5 and 700.00 becomes 700. Dates are written as ISO, and a null string variant
  // gives an empty text.
  EXPECT_EQ(plainText(exact(u"9999999999999999.99"), FieldType::Decimal), QStringLiteral("9999999999999999.99"));
  EXPECT_EQ(plainText(exact(u"-1234.50"), FieldType::Decimal), QStringLiteral("-1234.5"));
  EXPECT_EQ(plainText(exact(u"700.00"), FieldType::Decimal), QStringLiteral("700"));
  EXPECT_EQ(plainText(QVariant(qlonglong(1234567)), FieldType::LargeInt), QStringLiteral("1234567"));
  EXPECT_EQ(plainText(QVariant(QDate(2024, 2, 29)), FieldType::Date), QStringLiteral("2024-02-29"));
  EXPECT_EQ(plainText(QVariant(QMetaType::fromType<QString>()), FieldType::String), QString());
  EXPECT_EQ(plainText(QVariant(QStringLiteral("a b")), FieldType::String), QStringLiteral("a b"));
}
