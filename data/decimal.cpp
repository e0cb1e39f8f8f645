#include "data/decimal.h"

#include <QByteArray>
#include <QLocale>
#include <QMetaType>
#include <algorithm>
#include <cmath>
#include <ostream>

namespace zelvik {

namespace {
// Products of two 18-digit values have up to 36 digits; 10^38 still fits.
using Wide = __int128;

constexpr qint64 kLimit = 999'999'999'999'999'999LL;  // 18 nines
constexpr int kWideDigits = 38;

Wide power10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

Wide magnitude(Wide value) { return value < 0 ? -value : value; }

int digitCount(Wide value) {
  int n = 0;
  for (value = magnitude(value); value != 0; value /= 10) ++n;
  return n;
}

// Whether a magnitude cut toward zero to `kept` goes one up, `rest / divisor` being the
// part cut off (0 <= rest < divisor).
bool roundsUp(Wide kept, Wide rest, Wide divisor, Rounding mode) {
  if (rest == 0) return false;
  const Wide other = divisor - rest;  // no rest * 2: the divisor may be 10^38
  if (rest != other) return rest > other;
  return mode == Rounding::HalfAwayFromZero || kept % 2 != 0;
}

// value / 10^drop, rounded once.
Wide roundDrop(Wide value, int drop, Rounding mode) {
  if (drop <= 0) return value;
  if (drop > kWideDigits) return 0;  // far less than a half of the last unit kept
  const Wide p = power10(drop);
  Wide kept = magnitude(value) / p;
  if (roundsUp(kept, magnitude(value) % p, p, mode)) ++kept;
  return value < 0 ? -kept : kept;
}

// units * 10^-scale with at most `maxScale` decimals and 18 digits, the exact value
// rounded in one step; throws DecimalOverflow when the whole part does not fit.
Decimal fit(Wide units, int scale, int maxScale, Rounding mode) {
  const int drop = std::max({0, scale - maxScale, digitCount(units) - Decimal::kMaxDigits});
  if (drop > scale) throw DecimalOverflow();
  units = roundDrop(units, drop, mode);
  scale -= drop;
  // Rounding up 99…9 gives 10^18, whose last digit is a zero that can go exactly.
  if (magnitude(units) > kLimit) {
    if (scale == 0) throw DecimalOverflow();
    units /= 10;
    --scale;
  }
  return Decimal::fromUnits(static_cast<qint64>(units), scale);
}

std::optional<Decimal> checkedWhole(qint64 value) {
  if (value > kLimit || value < -kLimit) return std::nullopt;
  return Decimal(value);
}

// Registers the type once, with the conversions a QVariant caller needs: text for
// display helpers and SQL, and back.
const bool kRegistered = [] {
  QMetaType::registerConverter<Decimal, QString>(&Decimal::toPlainText);
  // Only a safety net for drawing code; amounts are read with decimalOf.
  QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
  // The conversions from numbers fail, rather than give 0, for what 18 digits cannot hold.
  const auto from = [](auto convert) {
    return [convert](const void* in, void* out) {
      const std::optional<Decimal> value = convert(in);
      if (value) *static_cast<Decimal*>(out) = *value;
      return value.has_value();
    };
  };
  QMetaType::registerConverterFunction(from([](const void* in) { return checkedWhole(*static_cast<const int*>(in)); }),
                                       QMetaType::fromType<int>(), QMetaType::fromType<Decimal>());
  QMetaType::registerConverterFunction(
      from([](const void* in) { return checkedWhole(*static_cast<const qlonglong*>(in)); }),
      QMetaType::fromType<qlonglong>(), QMetaType::fromType<Decimal>());
  QMetaType::registerConverterFunction(
      from([](const void* in) { return Decimal::fromDouble(*static_cast<const double*>(in)); }),
      QMetaType::fromType<double>(), QMetaType::fromType<Decimal>());
  return true;
}();
}  // namespace

Decimal::Decimal(qint64 whole) : m_units(whole) {
  if (whole > kLimit || whole < -kLimit) throw DecimalOverflow();
}

Decimal Decimal::fromUnits(qint64 units, int scale) {
  if (scale < 0 || scale > kMaxDigits) throw std::invalid_argument("Decimal scale outside 0..18");
  Decimal d(units);
  d.m_scale = scale;
  return d;
}

std::optional<Decimal> Decimal::fromPlainText(const char* p, int length) {
  int i = 0;
  bool negative = false;
  if (i < length && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  Wide units = 0;
  int scale = 0;
  int dropped = -1;  // the first fraction digit that found no room; those after it do not matter
  bool point = false, any = false;
  for (; i < length; ++i) {
    const char c = p[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    const int digit = c - '0';
    if (!point) {
      if (units * 10 + digit > kLimit) return std::nullopt;
      units = units * 10 + digit;
    } else if (dropped < 0 && scale < kMaxDigits && units * 10 + digit <= kLimit) {
      units = units * 10 + digit;
      ++scale;
    } else if (dropped < 0) {
      dropped = digit;
    }
  }
  if (!any) return std::nullopt;
  if (dropped >= 0) {
    // Halves away from zero: only the first digit cut off decides.
    units = units * 10 + dropped;
    ++scale;
  }
  try {
    return fit(negative ? -units : units, scale, kMaxDigits, Rounding::HalfAwayFromZero);
  } catch (const DecimalOverflow&) {
    return std::nullopt;  // "999999999999999999.5" rounds to 19 digits
  }
}

std::optional<Decimal> Decimal::fromPlainText(QStringView text) {
  const QByteArray bytes = text.toLatin1();
  return fromPlainText(bytes.constData(), static_cast<int>(bytes.size()));
}

std::optional<Decimal> Decimal::fromDouble(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e18) return std::nullopt;
  const QByteArray text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
  return fromPlainText(text.constData(), static_cast<int>(text.size()));
}

int Decimal::wholeDigits() const {
  qint64 whole = m_units;
  for (int i = 0; i < m_scale; ++i) whole /= 10;
  int n = 0;
  for (; whole != 0; whole /= 10) ++n;
  return n;
}

int Decimal::fractionDigits() const {
  int n = m_scale;
  qint64 u = m_units;
  while (n > 0 && u % 10 == 0) {
    u /= 10;
    --n;
  }
  return n;
}

QString Decimal::toPlainText() const {
  const bool negative = m_units < 0;
  // The constructors keep 18 digits, so the magnitude never overflows.
  QString digits = QString::number(negative ? -m_units : m_units);
  if (m_scale > 0) {
    if (digits.size() <= m_scale) digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
    digits.insert(digits.size() - m_scale, QLatin1Char('.'));
  }
  return negative ? QLatin1Char('-') + digits : digits;
}

Decimal Decimal::rounded(int decimals, Rounding mode) const {
  decimals = qBound(0, decimals, kMaxDigits);
  if (decimals >= m_scale) return *this;
  return fit(m_units, m_scale, decimals, mode);
}

Decimal Decimal::withScale(int scale) const {
  if (scale <= m_scale) return *this;
  if (scale > kMaxDigits) throw DecimalOverflow();
  const Wide units = Wide(m_units) * power10(scale - m_scale);
  if (magnitude(units) > kLimit) throw DecimalOverflow();
  return fromUnits(static_cast<qint64>(units), scale);
}

qint64 Decimal::truncated() const {
  qint64 whole = m_units;
  for (int i = 0; i < m_scale; ++i) whole /= 10;
  return whole;
}

double Decimal::toDouble() const { return toPlainText().toDouble(); }

Decimal Decimal::multipliedBy(const Decimal& factor, int decimals, Rounding mode) const {
  return fit(Wide(m_units) * Wide(factor.m_units), m_scale + factor.m_scale, qBound(0, decimals, kMaxDigits), mode);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int decimals, Rounding mode) const {
  if (divisor.isZero()) throw DecimalDivisionByZero();
  // |this| / |divisor| = (|units| * 10^divisor.scale) / (|divisor.units| * 10^scale), long
  // division digit by digit; the rest decides the rounding.
  const Wide numerator = magnitude(m_units) * power10(divisor.m_scale);
  const Wide denominator = magnitude(divisor.m_units) * power10(m_scale);
  Wide quotient = numerator / denominator;
  Wide rest = numerator % denominator;
  const int whole = digitCount(quotient);
  if (whole > kMaxDigits) throw DecimalOverflow();
  int scale = std::min(qBound(0, decimals, kMaxDigits), kMaxDigits - whole);
  for (int i = 0; i < scale; ++i) {
    rest *= 10;
    quotient = quotient * 10 + rest / denominator;
    rest %= denominator;
  }
  if (roundsUp(quotient, rest, denominator, mode)) ++quotient;
  if (quotient > kLimit) {
    if (scale == 0) throw DecimalOverflow();
    quotient /= 10;
    --scale;
  }
  const bool negative = (m_units < 0) != (divisor.m_units < 0);
  return fromUnits(static_cast<qint64>(negative ? -quotient : quotient), scale);
}

Decimal Decimal::operator-() const { return fromUnits(-m_units, m_scale); }

Decimal operator+(const Decimal& a, const Decimal& b) {
  int scale = std::max(a.m_scale, b.m_scale);
  Wide sum = Wide(a.m_units) * power10(scale - a.m_scale) + Wide(b.m_units) * power10(scale - b.m_scale);
  // Trailing zeros may go to make room ("0.50" + "99999999999999999.5"); a digit never.
  while (magnitude(sum) > kLimit && scale > 0 && sum % 10 == 0) {
    sum /= 10;
    --scale;
  }
  if (magnitude(sum) > kLimit) throw DecimalOverflow();
  return Decimal::fromUnits(static_cast<qint64>(sum), scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) { return a.multipliedBy(b, Decimal::kMaxDigits); }

int Decimal::compare(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.m_scale, b.m_scale);
  const Wide x = Wide(a.m_units) * power10(scale - a.m_scale), y = Wide(b.m_units) * power10(scale - b.m_scale);
  return x < y ? -1 : (x > y ? 1 : 0);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) { return out << value.toPlainText().toStdString(); }

std::optional<Decimal> decimalOf(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
      return checkedWhole(value.toLongLong());
    case QMetaType::ULongLong: {
      const qulonglong whole = value.toULongLong();
      return whole > qulonglong(kLimit) ? std::nullopt : checkedWhole(qint64(whole));
    }
    case QMetaType::Double:
    case QMetaType::Float:
      return Decimal::fromDouble(value.toDouble());
    case QMetaType::QString:
      return Decimal::fromPlainText(QStringView(value.toString()).trimmed());
    default:
      break;
  }
  if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>();
  return std::nullopt;
}

}  // namespace zelvik
