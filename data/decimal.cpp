#include "data/decimal.h"

#include <QByteArray>
#include <QLocale>
#include <QMetaType>
#include <cmath>
#include <ostream>

namespace zelvik {

namespace {
using Wide = __int128;

constexpr qint64 kLimit = 999'999'999'999'999'999LL;  // 18 nines

Wide power10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// value / 10^drop, halves away from zero.
Wide roundDrop(Wide value, int drop) {
  if (drop <= 0) return value;
  const Wide p = power10(drop);
  Wide q = value / p;
  const Wide r = value % p;
  const Wide twice = (r < 0 ? -r : r) * 2;
  if (twice >= p) q += value < 0 ? -1 : 1;
  return q;
}

// Fits a wide result into 18 digits, giving up fraction digits before failing.
Decimal fit(Wide units, int scale) {
  while (scale > 0 && (units > kLimit || units < -kLimit || scale > Decimal::kMaxDigits)) {
    units = roundDrop(units, 1);
    --scale;
  }
  if (units > kLimit || units < -kLimit) throw DecimalOverflow();
  return Decimal::fromUnits(static_cast<qint64>(units), scale);
}

// Registers the type once, with the conversions a QVariant caller needs: text for
// display helpers and SQL, and back.
const bool kRegistered = [] {
  QMetaType::registerConverter<Decimal, QString>(&Decimal::toPlainText);
  // Only a safety net for drawing code; amounts are read with decimalOf.
  QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
  QMetaType::registerConverter<int, Decimal>([](int v) { return Decimal(v); });
  QMetaType::registerConverter<qlonglong, Decimal>([](qlonglong v) { return Decimal(v); });
  QMetaType::registerConverter<double, Decimal>(&Decimal::fromDouble);
  return true;
}();
}  // namespace

Decimal Decimal::fromUnits(qint64 units, int scale) {
  Decimal d;
  d.m_units = units;
  d.m_scale = qBound(0, scale, kMaxDigits);
  return d;
}

std::optional<Decimal> Decimal::fromPlainText(const char* p, int length) {
  int i = 0;
  bool negative = false;
  if (i < length && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  Wide units = 0;
  int scale = 0, digits = 0, dropped = 0;
  bool point = false, any = false;
  int roundDigit = -1;
  for (; i < length; ++i) {
    const char c = p[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    if (units == 0 && c == '0' && !point) continue;  // leading zeros
    if (digits >= kMaxDigits) {
      if (!point) return std::nullopt;
      if (roundDigit < 0) roundDigit = c - '0';
      ++dropped;
      continue;
    }
    units = units * 10 + (c - '0');
    if (units != 0 || point) ++digits;
    if (point) ++scale;
  }
  if (!any) return std::nullopt;
  if (roundDigit >= 5) ++units;
  if (negative) units = -units;
  return fit(units, scale);
}

std::optional<Decimal> Decimal::fromPlainText(QStringView text) {
  const QByteArray bytes = text.toLatin1();
  return fromPlainText(bytes.constData(), static_cast<int>(bytes.size()));
}

Decimal Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) return Decimal();
  const QByteArray text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
  return fromPlainText(text.constData(), static_cast<int>(text.size())).value_or(Decimal());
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
  // Digits of the magnitude; the magnitude of the smallest int64 is never reached (18 digits).
  QString digits = QString::number(negative ? -m_units : m_units);
  if (m_scale > 0) {
    if (digits.size() <= m_scale) digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
    digits.insert(digits.size() - m_scale, QLatin1Char('.'));
  }
  return negative ? QLatin1Char('-') + digits : digits;
}

Decimal Decimal::rounded(int decimals) const {
  decimals = qBound(0, decimals, kMaxDigits);
  if (decimals >= m_scale) return *this;
  return fit(roundDrop(m_units, m_scale - decimals), decimals);
}

Decimal Decimal::withScale(int scale) const {
  if (scale <= m_scale) return *this;
  const Wide units = Wide(m_units) * power10(scale - m_scale);
  if (units > kLimit || units < -kLimit) throw DecimalOverflow();
  return fromUnits(static_cast<qint64>(units), scale);
}

qint64 Decimal::truncated() const {
  qint64 whole = m_units;
  for (int i = 0; i < m_scale; ++i) whole /= 10;
  return whole;
}

double Decimal::toDouble() const { return toPlainText().toDouble(); }

Decimal Decimal::operator-() const { return fromUnits(-m_units, m_scale); }

Decimal operator+(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.m_scale, b.m_scale);
  const Wide sum = Wide(a.m_units) * power10(scale - a.m_scale) + Wide(b.m_units) * power10(scale - b.m_scale);
  return fit(sum, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  return fit(Wide(a.m_units) * Wide(b.m_units), a.m_scale + b.m_scale);
}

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
      return Decimal(value.toLongLong());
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
