#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace zelvik {

// An arithmetic result that does not fit in 18 digits, or a sum that 18 digits cannot
// hold exactly.
class DecimalOverflow : public std::overflow_error {
 public:
  DecimalOverflow() : std::overflow_error("Az összeg túl nagy (legfeljebb 18 számjegy).") {}
};

class DecimalDivisionByZero : public std::domain_error {
 public:
  DecimalDivisionByZero() : std::domain_error("Nullával nem lehet osztani.") {}
};

// How a value that lies exactly halfway between two results is rounded. Values nearer
// to one of them always go to the nearer one.
enum class Rounding {
  HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3: the rule of invoices and of SQL's round()
  HalfToEven,        // 2.5 -> 2, 3.5 -> 4: no drift when many halves are summed
};

// An exact decimal number: a 64-bit count of units of 10^-scale, at most 18 digits and
// a scale of 0..18. Amounts travel from the server to the screen and back in it, so no
// value is ever rounded by binary floating point. 18 digits hold every numeric(16,2)
// and numeric(18,4) column of the database.
//
// Every rounding rounds the exact value once, never a rounded intermediate.
class Decimal {
 public:
  static constexpr int kMaxDigits = 18;

  Decimal() = default;
  // Throws DecimalOverflow beyond 18 digits.
  explicit Decimal(qint64 whole);
  // units * 10^-scale. Throws DecimalOverflow beyond 18 digits and std::invalid_argument
  // for a scale outside 0..18.
  static Decimal fromUnits(qint64 units, int scale);
  // The plain form the server writes and SQL reads ("-1234.5600", "7", ".5"). Fraction
  // digits that do not fit in 18 digits are rounded half away from zero (long quotients);
  // nothing when the text is malformed or its whole part, also after that rounding, has
  // more than 18 digits.
  static std::optional<Decimal> fromPlainText(QStringView text);
  static std::optional<Decimal> fromPlainText(const char* text, int length);
  // For values that are binary floats already (float8 columns): their shortest exact
  // text, fraction digits beyond 18 digits rounded. Nothing for NaN, the infinities and
  // magnitudes of 10^18 and more.
  static std::optional<Decimal> fromDouble(double value);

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
  // Rounded to the given number of decimals (0..18). A value with fewer decimals comes
  // back unchanged, scale included.
  Decimal rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;
  // The same value with at least the given scale (throws DecimalOverflow).
  Decimal withScale(int scale) const;
  // Whole units (whole forints).
  qint64 toWhole(Rounding mode = Rounding::HalfAwayFromZero) const { return rounded(0, mode).m_units; }
  // Whole units cut toward zero.
  qint64 truncated() const;
  // Only for drawing (charts, proportions); never for values that are stored or added.
  double toDouble() const;

  // The exact product or quotient rounded once to at most `decimals` decimals (0..18),
  // fewer only where 18 digits cannot hold more. Throws DecimalOverflow when the whole
  // part has more than 18 digits, DecimalDivisionByZero for a zero divisor.
  Decimal multipliedBy(const Decimal& factor, int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;
  Decimal dividedBy(const Decimal& divisor, int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

  Decimal operator-() const;
  Decimal abs() const { return isNegative() ? -*this : *this; }
  // Sums are exact or throw DecimalOverflow; a sum never loses a digit.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
  // Exact while the digits fit; beyond 18 digits the exact product is rounded once,
  // halves away from zero.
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
// shortest text, or plain text "-12.5"); nothing for null, for a number that 18 digits
// cannot hold, and for anything else.
std::optional<Decimal> decimalOf(const QVariant& value);

}  // namespace zelvik

Q_DECLARE_METATYPE(zelvik::Decimal)
