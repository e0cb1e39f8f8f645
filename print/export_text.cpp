/*
 * Turns one field value into export text according to its field type. exportWindowValue wraps text
 * and memo values in quotes and hands every other type to exportPlainText.
 */
#include "print/export_text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include "data/decimal.h"

namespace zelvik {

QString exportPlainText(const QVariant& value, FieldType type) {
  if (value.isNull()) return {};
  switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
      return QString::number(value.toLongLong());
    case FieldType::Decimal:
      // A value that does not convert to a decimal prints as a default-constructed Decimal. The
      // point then becomes a comma, so 1234.5 reads 1234,5.
      return decimalOf(value).value_or(Decimal()).toPlainText().replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Float:
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
          .replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Date:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Time:
      return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
      return {};
    default:
      return value.toString();
  }
}

QString exportWindowValue(const QVariant& value, FieldType type) {
  if (type != FieldType::String && type != FieldType::Memo) return exportPlainText(value, type);
  QString text = value.toString();
  // A null text value still yields two quote marks, because toString gives an empty string.
  text.replace(QLatin1Char('"'), QChar(0x02DD));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace zelvik
