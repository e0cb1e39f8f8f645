#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace zelvik {

// An arithmetic result that does not fit in 18 digits.
class DecimalOverflow : public std::overflow_error {
 public:
  DecimalOverflow() : std::overflow_error("Az összeg túl nagy (legfeljebb 18 számjegy).") {}
};

// An exact decimal number: a 64-bit count of units of 10^-scale. Amounts travel from the
// server to the screen and back in it, so no value is ever rounded by binary floating
// point. 18 digits hold every numeric(16,2) and numeric(18,4) column of the database.
class Decimal {
 public:
  static constexpr int kMaxDigits = 18;

  Decimal() = default;
  explicit Decimal(qint64 whole) : m_units(whole) {}
  // units * 10^-scale; scale 0..18.
  static Decimal fromUnits(qint64 units, int scale);
  // The plain form the server writes and SQL reads ("-1234.5600", "7", ".5"). Fraction
  // digits that do not fit in 18 digits are rounded half away from zero (long quotients);
  // nothing when the text is malformed or its whole part alone has more than 18 digits.
  static std::optional<Decimal> fromPlainText(QStringView text);
  static std::optional<Decimal> fromPlainText(const char* text, int length);
  // For values that are binary floats already (float8 columns): their shortest exact text.
  static Decimal fromDouble(double value);

  qint64 units() const { return m_units; }
  int scale() const { return m_scale; }
  bool isZero() const { return m_units == 0; }
  bool isNegative() const { return m_units < 0; }
  // Digits before the decimal point (0 for |x| < 1).
  int wholeDigits() const;
  // Digits after the point without trailing zeros.
  int fractionDigits() const;

  // "-1234.56": as many decimals as the scale, "." as SQL and the server write it.
  QString toPlainText() const;
  // Rounded to the given number of decimals, halves away from zero (throws DecimalOverflow).
  Decimal rounded(int decimals) const;
  // The same value with at least the given scale (throws DecimalOverflow).
  Decimal withScale(int scale) const;
  // Whole units, halves away from zero (whole forints).
  qint64 toWhole() const { return rounded(0).m_units; }
  // Whole units cut toward zero.
  qint64 truncated() const;
  // Only for drawing (charts, proportions); never for values that are stored or added.
  double toDouble() const;

  Decimal operator-() const;
  Decimal abs() const { return isNegative() ? -*this : *this; }
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
  // Exact while the digits fit; further fraction digits are rounded half away from zero.
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }

  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

 private:
  static int compare(const Decimal& a, const Decimal& b);
  qint64 m_units = 0;
  int m_scale = 0;
};

// Plain text, for test messages and logs.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

// The exact value of a number held in a variant (a Decimal, an integer, a float by its
// shortest text, or plain text "-12.5"); nothing for null or anything else.
std::optional<Decimal> decimalOf(const QVariant& value);

}  // namespace zelvik

Q_DECLARE_METATYPE(zelvik::Decimal)
