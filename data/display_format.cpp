/*
 * Turns field values into display text, with a space between thousands and a comma before
 * decimals, and reads typed amounts back. A numeric mask splits on ';' into positive, negative and
 * zero sections; parseSection reads one into placeholder counts and applySection renders a
 * magnitude through it, so only number decides the sign and the section. parseAmount checks typed
 * text against a field's limits, qtDateMask turns date masks into Qt format letters, and
 * displayText picks the formatter by field type.
 */
#include "data/display_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace zelvik::format {

namespace {
const QChar kThousands = QLatin1Char(' ');
const QChar kDecimal = QLatin1Char(',');

// One mask section: the text around the placeholders, the counts of '0' and '#' placeholders, and
// whether a ',' before the point asks for grouping.
struct Section {
  QString prefix, suffix;
  int minInt = 0;   // '0' placeholders before the point
  int minFrac = 0;  // '0' placeholders after the point
  int maxFrac = 0;  // all placeholders after the point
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
  // A section without placeholders is shown as literal text, whatever the value.
  if (first < 0) {
    s.prefix = mask;
    return s;
  }
  s.hasDigits = true;
  s.prefix = mask.left(first);
  s.suffix = mask.mid(last + 1);
  bool afterPoint = false;
  // Only '0' counts as a required whole digit; '#' before the point adds nothing. For "#,##0.00"
  // this gives grouping, minInt 1, minFrac 2 and maxFrac 2.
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

QString applySection(const Decimal& magnitude, const Section& s) {
  if (!s.hasDigits) return s.prefix;
  // Rounded to the most decimals the section shows; a value with fewer decimals keeps them and is
  // padded below. 1234.5 through "#,##0.00" gives "1234.5", then "1 234,50".
  const QString digits = magnitude.rounded(s.maxFrac).toPlainText();
  QString intPart = digits, fracPart;
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    intPart = digits.left(point);
    fracPart = digits.mid(point + 1);
  }
  while (fracPart.size() > s.minFrac && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
  while (fracPart.size() < s.minFrac) fracPart.append(QLatin1Char('0'));
  // With no required whole digit a zero whole part is dropped: 0.5 through "#.##" gives ",5", and
  // 0 gives an empty text that becomes "0" below.
  if (intPart == QLatin1String("0") && s.minInt == 0) intPart.clear();
  while (intPart.size() < s.minInt) intPart.prepend(QLatin1Char('0'));
  if (s.grouping) {
    // Inserting from the right keeps earlier positions valid: "1234567" becomes "1234 567", then
    // "1 234 567".
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, kThousands);
  }
  QString out = intPart;
  if (!fracPart.isEmpty()) out += kDecimal + fracPart;
  if (out.isEmpty()) out = QStringLiteral("0");
  return s.prefix + out + s.suffix;
}

// Whole part of a typed amount: plain digits, or groups of three after a first group of
// one to three digits, all separated by the same mark.
std::optional<QString> wholeDigits(const QString& whole, QChar& separator) {
  static const QRegularExpression plain(QStringLiteral("^\\d*$"));
  if (plain.match(whole).hasMatch()) return whole;
  // The first group starts with 1..9, and the backreference makes every later group use the same
  // mark: "1.234.567" passes, "1 234.567" and "01 234" do not.
  static const QRegularExpression grouped(QStringLiteral("^[1-9]\\d{0,2}(?:([ .])\\d{3})(?:\\1\\d{3})*$"));
  const QRegularExpressionMatch match = grouped.match(whole);
  if (!match.hasMatch()) return std::nullopt;
  separator = match.captured(1).at(0);
  return QString(whole).remove(separator);
}

const QString kAmountHelp = QStringLiteral(
    "Az összeget számjegyekkel írja, tizedesvesszővel; az ezreseket szóköz vagy pont "
    "választhatja el (például -1 234 567,89 vagy 1.234.567,89).");
}  // namespace

QString number(const Decimal& value, const QString& mask) {
  if (mask.isEmpty()) return plainNumber(value);
  const QStringList sections = mask.split(QLatin1Char(';'));
  const Section positive = parseSection(sections[0]);
  // A value that rounds to zero takes the zero section and no minus sign.
  const bool shownZero = value.rounded(positive.maxFrac).isZero();
  if (shownZero && sections.size() > 2 && !sections[2].isEmpty())
    return applySection(Decimal(), parseSection(sections[2]));
  if (value.isNegative() && !shownZero) {
    // A negative section gets the magnitude and supplies any sign itself; without one, a minus
    // goes before the positive section.
    if (sections.size() > 1 && !sections[1].isEmpty()) return applySection(-value, parseSection(sections[1]));
    return QLatin1Char('-') + applySection(-value, positive);
  }
  return applySection(value.abs(), positive);
}

QString number(double value, const QString& mask) {
  if (const std::optional<Decimal> exact = Decimal::fromDouble(value)) return number(*exact, mask);
  // As the server writes what no mask can show.
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
  // Only finite magnitudes of 10^18 and more get here; they show without decimals.
  return QString::number(value, 'f', 0);
}

QString plainNumber(const Decimal& value) {
  const int decimals = value.fractionDigits();
  // Rounding to the digits that remain only drops trailing zeros, so it is exact: 12.500 gives
  // "12,5".
  QString text = value.rounded(decimals).toPlainText();
  text.replace(QLatin1Char('.'), kDecimal);
  return text;
}

QString groupThousands(QString text) {
  const qsizetype comma = text.indexOf(kDecimal);
  const qsizetype end = comma < 0 ? text.size() : comma;
  const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  // Stopping above the sign keeps the minus from being separated: "-123456,5" becomes "-123
  // 456,5", while "-123" stays as it is.
  for (qsizetype at = end - 3; at > start; at -= 3) text.insert(at, kThousands);
  return text;
}

QString editNumber(const Decimal& value) { return groupThousands(plainNumber(value)); }

QString largestAmount(AmountLimits limits) {
  // A negative scale counts as none; with 5 whole digits and a scale of 2 the text is "99 999,99".
  const int scale = limits.scale < 0 ? 0 : limits.scale;
  const int whole = limits.wholeDigits();
  QString text = groupThousands(QString(std::max(whole, 1), QLatin1Char('9')));
  if (whole <= 0) text = QStringLiteral("0");
  if (scale > 0) text += kDecimal + QString(scale, QLatin1Char('9'));
  return text;
}

AmountEntry parseAmount(const QString& text, AmountLimits limits) {
  AmountEntry entry;
  QString normal = text.trimmed();
  // No-break and thin spaces become plain spaces, so text grouped with them matches the grouping
  // pattern.
  for (const QChar space : {QChar(0x00A0), QChar(0x202F), QChar(0x2009)}) normal.replace(space, QLatin1Char(' '));
  const auto refuse = [&](const QString& why) {
    entry.error = QStringLiteral("'%1' nem érvényes összeg: %2").arg(text.trimmed(), why);
    return entry;
  };
  QString sign;
  if (normal.startsWith(QLatin1Char('-')) || normal.startsWith(QLatin1Char('+'))) {
    sign = normal.left(1);
    normal = normal.mid(1).trimmed();
  }
  const QStringList parts = normal.split(kDecimal);
  if (normal.isEmpty() || parts.size() > 2) return refuse(kAmountHelp);
  static const QRegularExpression fraction(QStringLiteral("^\\d+$"));
  // The fraction needs at least one digit, so "5," is refused while ",5" reads as 0.5.
  if (parts.size() == 2 && !fraction.match(parts[1]).hasMatch()) return refuse(kAmountHelp);
  QChar separator;
  const std::optional<QString> whole = wholeDigits(parts[0], separator);
  if (!whole) {
    // Text with a point and no comma that is not valid grouping, such as "1.5", gets the message
    // about the decimal mark.
    if (parts.size() == 1 && parts[0].contains(QLatin1Char('.')))
      return refuse(
          QStringLiteral("a tizedesjel a vessző, a pont csak az ezreseket választhatja el "
                         "(például 1,5 vagy 1.500)."));
    return refuse(kAmountHelp);
  }
  if (whole->isEmpty() && parts.size() == 1) return refuse(kAmountHelp);
  const QString fracDigits = parts.size() == 2 ? parts[1] : QString();
  QString plain = sign + (whole->isEmpty() ? QStringLiteral("0") : *whole);
  if (!fracDigits.isEmpty()) plain += QLatin1Char('.') + fracDigits;
  const std::optional<Decimal> value = Decimal::fromPlainText(QStringView(plain));
  const int scale = limits.scale;
  int fracShown = static_cast<int>(fracDigits.size());
  while (fracShown > 0 && fracDigits.at(fracShown - 1) == QLatin1Char('0')) --fracShown;
  if (scale >= 0 && fracShown > scale)
    return refuse(scale == 0 ? QStringLiteral("ez a mező csak egész számot tárol.")
                             : QStringLiteral("ez a mező legfeljebb %1 tizedesjegyet tárol.").arg(scale));
  // fromPlainText rounds away fraction digits beyond 18 digits in all, so fewer decimals than
  // typed means they did not fit: "12345678901234567,89" keeps one rounded decimal and is refused
  // as too large.
  if (!value || value->fractionDigits() < fracShown || value->wholeDigits() > limits.wholeDigits())
    return refuse(QStringLiteral("túl nagy; ez a mező legfeljebb %1 lehet.").arg(largestAmount(limits)));
  entry.value = value;
  return entry;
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
    // Letters are read in runs and compared in lower case; any other run is copied from the mask
    // in single quotes as literal text, so "yyyy.mm.dd" becomes "yyyy'.'MM'.'dd".
    const qsizetype n = run(c);
    if (c == QLatin1Char('y')) {
      out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else if (c == QLatin1Char('m')) {
      // An m run after an hour run means minutes, otherwise months; literal runs do not clear the
      // flag, so "hh:mm" becomes "HH':'mm".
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
      if (const std::optional<Decimal> whole = decimalOf(value.toLongLong())) return number(*whole, mask);
      // A value beyond 18 digits does not fit a Decimal and is shown without the mask.
      return QString::number(value.toLongLong());  // a bigint of 19 digits
    case FieldType::Float:
      return number(value.toDouble(), mask);
    case FieldType::Decimal:
      // A numeric too large to hold exactly arrives as its server text.
      return value.canConvert<Decimal>() && value.typeId() != QMetaType::QString ? number(value.value<Decimal>(), mask)
                                                                                 : value.toString();
    case FieldType::Boolean:
      return value.toBool() ? QStringLiteral("Igen") : QStringLiteral("Nem");
    case FieldType::Date:
      return value.toDate().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd.") : qtDateMask(mask));
    case FieldType::Time:
      return value.toTime().toString(mask.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateMask(mask));
    case FieldType::DateTime:
      return value.toDateTime().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd. HH:mm:ss") : qtDateMask(mask));
    case FieldType::Blob:
      return QStringLiteral("(BLOB)");
    case FieldType::String:
    case FieldType::Memo:
      break;
  }
  return value.toString();
}

}  // namespace zelvik::format
