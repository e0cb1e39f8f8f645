#include "data/display_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>

namespace zelvik::format {

namespace {
const QChar kThousands = QLatin1Char(' ');
const QChar kDecimal = QLatin1Char(',');

struct Section {
  QString prefix, suffix;
  int minInt = 0;     // '0' placeholders before the point
  int minFrac = 0;    // '0' placeholders after the point
  int maxFrac = 0;    // all placeholders after the point
  bool grouping = false;
  bool hasDigits = false;
};

Section parseSection(const QString& mask) {
  Section s;
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) {
    s.prefix = mask;
    return s;
  }
  s.hasDigits = true;
  s.prefix = mask.left(first);
  s.suffix = mask.mid(last + 1);
  bool afterPoint = false;
  for (qsizetype i = first; i <= last; ++i) {
    const QChar c = mask[i];
    if (c == QLatin1Char('.')) {
      afterPoint = true;
    } else if (c == QLatin1Char(',')) {
      if (!afterPoint) s.grouping = true;
    } else if (c == QLatin1Char('0')) {
      afterPoint ? (++s.minFrac, ++s.maxFrac) : ++s.minInt;
    } else if (c == QLatin1Char('#')) {
      if (afterPoint) ++s.maxFrac;
    }
  }
  // A point right after the last placeholder still belongs to the number.
  if (s.suffix.startsWith(QLatin1Char('.'))) s.suffix.remove(0, 1);
  return s;
}

QString applySection(double magnitude, const Section& s) {
  if (!s.hasDigits) return s.prefix;
  const double scale = std::pow(10.0, s.maxFrac);
  // Round half away from zero on the decimal text, not on the binary value.
  const double rounded = std::round(magnitude * scale + (magnitude >= 0 ? 1e-9 : -1e-9)) / scale;
  QString digits = QString::number(rounded, 'f', s.maxFrac);
  QString intPart = digits, fracPart;
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    intPart = digits.left(point);
    fracPart = digits.mid(point + 1);
  }
  while (fracPart.size() > s.minFrac && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
  if (intPart == QLatin1String("0") && s.minInt == 0) intPart.clear();
  while (intPart.size() < s.minInt) intPart.prepend(QLatin1Char('0'));
  if (s.grouping) {
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, kThousands);
  }
  QString out = intPart;
  if (!fracPart.isEmpty()) out += kDecimal + fracPart;
  if (out.isEmpty()) out = QStringLiteral("0");
  return s.prefix + out + s.suffix;
}
}  // namespace

QString number(double value, const QString& mask) {
  if (mask.isEmpty()) return plainNumber(value);
  const QStringList sections = mask.split(QLatin1Char(';'));
  const Section positive = parseSection(sections[0]);
  // A value that rounds to zero takes the zero section and no minus sign.
  const double shown = std::round(std::fabs(value) * std::pow(10.0, positive.maxFrac));
  if (shown == 0 && sections.size() > 2 && !sections[2].isEmpty()) return applySection(0, parseSection(sections[2]));
  if (value < 0 && shown != 0) {
    if (sections.size() > 1 && !sections[1].isEmpty()) return applySection(-value, parseSection(sections[1]));
    return QLatin1Char('-') + applySection(-value, positive);
  }
  return applySection(std::fabs(value), positive);
}

QString plainNumber(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qlonglong>(value));
  QString text = QString::number(value, 'g', 15);
  text.replace(QLatin1Char('.'), kDecimal);
  return text;
}

std::optional<double> parseNumber(const QString& text) {
  QString normal = text.trimmed();
  for (const QChar space : {QChar(0x00A0), QChar(0x202F), QChar(0x2009)}) normal.replace(space, QLatin1Char(' '));
  static const QRegularExpression shape(
      QStringLiteral("^([+-]?) ?(\\d{1,3}(?: \\d{3})+|\\d*)(?:[.,](\\d+))?$"));
  const QRegularExpressionMatch match = shape.match(normal);
  if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) return std::nullopt;
  QString plain = match.captured(1) + match.captured(2).remove(QLatin1Char(' '));
  if (match.hasCaptured(3)) plain += QLatin1Char('.') + match.captured(3);
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString editNumber(double value) {
  QString text = plainNumber(value);
  const qsizetype comma = text.indexOf(kDecimal);
  const qsizetype end = comma < 0 ? text.size() : comma;
  const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  for (qsizetype at = end - 3; at > start; at -= 3) text.insert(at, kThousands);
  return text;
}

QString qtDateMask(const QString& mask) {
  QString out;
  const QString lower = mask.toLower();
  bool afterHour = false;
  for (qsizetype i = 0; i < lower.size();) {
    auto run = [&](QChar c) {
      qsizetype n = 0;
      while (i + n < lower.size() && lower[i + n] == c) ++n;
      return n;
    };
    const QChar c = lower[i];
    const qsizetype n = run(c);
    if (c == QLatin1Char('y')) {
      out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else if (c == QLatin1Char('m')) {
      out += QString(n, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
      afterHour = false;
    } else if (c == QLatin1Char('n')) {
      out += QString(n, QLatin1Char('m'));
    } else if (c == QLatin1Char('h')) {
      out += QString(n, QLatin1Char('H'));
      afterHour = true;
    } else if (c == QLatin1Char('d') || c == QLatin1Char('s') || c == QLatin1Char('z')) {
      out += QString(n, c);
    } else {
      out += QLatin1Char('\'') + mask.mid(i, n) + QLatin1Char('\'');
    }
    i += n;
  }
  return out;
}

QString displayText(const QVariant& value, FieldType type, const QString& mask) {
  if (value.isNull()) return {};
  switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float: return number(value.toDouble(), mask);
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("Igen") : QStringLiteral("Nem");
    case FieldType::Date:
      return value.toDate().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd.") : qtDateMask(mask));
    case FieldType::Time:
      return value.toTime().toString(mask.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateMask(mask));
    case FieldType::DateTime:
      return value.toDateTime().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd. HH:mm:ss") : qtDateMask(mask));
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    case FieldType::String:
    case FieldType::Memo: break;
  }
  return value.toString();
}

}  // namespace zelvik::format
