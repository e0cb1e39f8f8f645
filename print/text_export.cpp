/*
 * Turns field values into text for SQL, CSV and the clipboard. plainText formats a value by its
 * field type and ignores display formats. csvValue and csvLine quote and join one row with
 * semicolons, and clipboardValue wraps texts for pasting.
 */
#include "print/text_export.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include "data/decimal.h"

namespace zelvik::textexport {

QString plainText(const QVariant& value, FieldType type) {
  if (value.isNull()) return {};
  switch (type) {
    case FieldType::Float:
      // QString::number always writes "." and gives the shortest digits that read back as the same
      // double.
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Decimal: {
      const std::optional<Decimal> exact = decimalOf(value);
      // A value that decimalOf cannot read is written as its own string.
      if (!exact) return value.toString();
      return exact->rounded(exact->fractionDigits()).toPlainText();
    }
    case FieldType::Date:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Time:
      return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return value.toString();
  }
}

QString csvValue(const QString& value) {
  // Codes 1 to 32 include the space, tab and line breaks, and any one of them forces quotes.
  const bool quoted = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
    return (c.unicode() >= 1 && c.unicode() <= 32) || c == QLatin1Char('"') || c == QLatin1Char(';');
  });
  if (!quoted) return value;
  QString doubled = value;
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvLine(const QStringList& values) {
  // Joining a single empty value would give an empty line; "" writes it as one empty field
  // instead.
  if (values.size() == 1 && values.first().isEmpty()) return QStringLiteral("\"\"");
  QStringList written;
  written.reserve(values.size());
  for (const QString& value : values) written << csvValue(value);
  return written.join(QLatin1Char(';'));
}

QString clipboardValue(const QString& text, FieldType type) {
  // Values of any other type pass through unchanged, without quotes.
  if (type != FieldType::String && type != FieldType::Memo) return text;
  QString replaced = text;
  replaced.replace(QLatin1Char('"'), QChar(0x02DD));
  return QLatin1Char('"') + replaced + QLatin1Char('"');
}

}  // namespace zelvik::textexport
