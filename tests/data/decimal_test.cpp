/*
 * Unit tests for Decimal, a fixed-point number of at most 18 digits with 0 to 18 decimals, each
 * checked against a worked expected text. Most checks parse a literal through dec() and compare
 * toPlainText(), so the scale (trailing zeros) is tested as well as the value. Covered are reading
 * and rounding of long texts, the two rounding modes, exact sums, products and quotients rounded
 * once, the 18-digit limit in the constructors and in withScale, and conversion from double and
 * through QVariant. Refusals take two forms: an empty optional from parsing and conversion, or an
 * exception (DecimalOverflow, DecimalDivisionByZero, std::invalid_argument) from arithmetic and
 * constructors.
 */
#include <gtest/gtest.h>

#include <QVariant>
#include <cmath>
#include <limits>

#include "data/decimal.h"

using namespace zelvik;

namespace {
// Throwing instead of returning an empty optional makes a mistyped literal fail the test with its
// own text, rather than be compared as a default value.
Decimal dec(const char* text) {
  const std::optional<Decimal> value = Decimal::fromPlainText(QString::fromLatin1(text));
  if (!value) throw std::runtime_error(std::string("not a number: ") + text);
  return *value;
}

constexpr Rounding kAway = Rounding::HalfAwayFromZero;
constexpr Rounding kEven = Rounding::HalfToEven;
// The largest unit count of 18 digits, the edge of the type's range on either sign.
constexpr qint64 kNines = 999'999'999'999'999'999LL;
}  // namespace

// The server's text comes back digit for digit, also where a double would lose digits.
TEST(Decimal, ServerTextRoundTripsExactly) {
  // Each text is already in canonical form, so it must come back unchanged, trailing zeros
  // included ("1234.5600", "-0.50"). Texts such as "0.999999999999999999" carry more significant
  // digits than a double holds.
  for (const char* text : {"0", "-1", "12345678901234.57", "99999999999999.99", "-99999999999999.99",
                           "99999999999999.9999", "0.0001", "-0.50", "999999999999999999", "-999999999999999999",
                           "0.999999999999999999", "1234.5600"}) {
    EXPECT_EQ(dec(text).toPlainText(), QString::fromLatin1(text)) << text;
  }
  // These inputs are accepted but printed canonically: a leading point gains a 0, a plus sign and
  // leading zeros are dropped, and negative zero prints without a sign.
  EXPECT_EQ(dec(".5").toPlainText(), QStringLiteral("0.5"));
  EXPECT_EQ(dec("+7").toPlainText(), QStringLiteral("7"));
  EXPECT_EQ(dec("-0").toPlainText(), QStringLiteral("0"));
  EXPECT_EQ(dec("000000000000000000000012.5").toPlainText(), QStringLiteral("12.5"));
}

TEST(Decimal, MalformedOrTooLongTextIsRefusedWithoutThrowing) {
  // Each of these must give an empty optional, not an exception. "999999999999999999.5" is refused
  // because rounding it half away from zero needs a 19th whole digit. Extra decimals alone are
  // rounded instead (see the next test). " 1" shows that a space is refused here, while decimalOf
  // trims it.
  for (const char* text : {"", "-", "+", ".", "-.", "1e5", "1.2.3", "12a", "1,5", "1 000", " 1", "--1", "1-",
                           "1234567890123456789", "999999999999999999.5", "-999999999999999999.9"}) {
    std::optional<Decimal> value;
    EXPECT_NO_THROW(value = Decimal::fromPlainText(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(value) << text << " gave " << value.value_or(Decimal());
  }
  // The pointer-and-length overload refuses a null, empty input. The next line shows that a
  // non-ASCII numeric character after a digit is refused too.
  EXPECT_FALSE(Decimal::fromPlainText(nullptr, 0));
  EXPECT_FALSE(Decimal::fromPlainText(QStringView(u"1\u00BD")));
}

// Digits beyond 18 are rounded half away from zero, once, on the exact text.
TEST(Decimal, LongTextKeepsEighteenDigitsRoundedOnce) {
  // Only 18 significant digits are kept, and the scale is whatever the whole digits leave.
  // "12345678901234567.8449" has 17 whole digits, so one decimal is left: .8449 becomes .8 in one
  // rounding, where .845 -> .85 -> .9 one digit at a time would give .9.
  // "0.00000000000000000049999" stays 0 for the same reason. "0.9999999999999999995" carries into
  // 1 with 17 decimals, 18 digits in all.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"0.33333333333333333333", "0.333333333333333333"},
      {"0.66666666666666666666", "0.666666666666666667"},
      {"-0.66666666666666666666", "-0.666666666666666667"},
      {"12345678901234567.8449", "12345678901234567.8"},
      {"12345678901234567.85", "12345678901234567.9"},
      {"99999999999999999.95", "100000000000000000"},
      {"0.9999999999999999995", "1.00000000000000000"},
      {"0.0000000000000000005", "0.000000000000000001"},
      {"0.00000000000000000049999", "0.000000000000000000"},
      {"123456789012345678.4999", "123456789012345678"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(dec(text).toPlainText(), QString::fromLatin1(expected)) << text;
}

// The mode only matters at an exact half, so both columns agree except where the dropped digits
// are exactly 5, 50, ... of the last kept digit.
TEST(Decimal, RoundsInTheChosenMode) {
  struct Case {
    const char* value;
    int decimals;
    const char* away;
    const char* even;
  };
  // Rounding never adds decimals: "7" to 2 stays "7", and "7.25" to 18 keeps scale 2. A negative
  // decimals count acts like 0. "0.999999999999999999" to 17 carries to 1 with 17 zeros, which
  // still fits in 18 digits.
  const std::vector<Case> cases{
      {"2.5", 0, "3", "2"},
      {"3.5", 0, "4", "4"},
      {"-2.5", 0, "-3", "-2"},
      {"-3.5", 0, "-4", "-4"},
      {"0.5", 0, "1", "0"},
      {"1.5", 0, "2", "2"},
      {"2.51", 0, "3", "3"},
      {"2.49", 0, "2", "2"},
      {"-2.51", 0, "-3", "-3"},
      {"2.4999", 0, "2", "2"},
      {"-0.4999", 0, "0", "0"},
      {"0.0001", 0, "0", "0"},
      {"1.005", 2, "1.01", "1.00"},
      {"-1.005", 2, "-1.01", "-1.00"},
      {"0.125", 2, "0.13", "0.12"},
      {"0.135", 2, "0.14", "0.14"},
      // Every dropped digit counts, not only the first one: 0.1250001 is above the half.
      {"0.1250001", 2, "0.13", "0.13"},
      {"12345678901234.565", 2, "12345678901234.57", "12345678901234.56"},
      {"1234567.5000", 0, "1234568", "1234568"},
      {"99999999999999.50", 0, "100000000000000", "100000000000000"},
      {"99999999999999999.5", 0, "100000000000000000", "100000000000000000"},
      {"0.999999999999999999", 17, "1.00000000000000000", "1.00000000000000000"},
      {"0.000000000000000005", 17, "0.00000000000000001", "0.00000000000000000"},
      {"7", 2, "7", "7"},
      {"7.25", 18, "7.25", "7.25"},
      {"7.25", -3, "7", "7"},
  };
  // rounded() without a mode must match the away column, so half away from zero is its default.
  for (const Case& c : cases) {
    EXPECT_EQ(dec(c.value).rounded(c.decimals).toPlainText(), QString::fromLatin1(c.away)) << c.value;
    EXPECT_EQ(dec(c.value).rounded(c.decimals, kAway).toPlainText(), QString::fromLatin1(c.away)) << c.value;
    EXPECT_EQ(dec(c.value).rounded(c.decimals, kEven).toPlainText(), QString::fromLatin1(c.even)) << c.value;
  }
  // toWhole() rounds to an integer, by default half away from zero (-1234.5 -> -1235). truncated()
  // drops the fraction toward zero.
  EXPECT_EQ(dec("-1234.5").toWhole(), -1235);
  EXPECT_EQ(dec("-1234.5").toWhole(kEven), -1234);
  EXPECT_EQ(dec("-1234.9").truncated(), -1234);
}

TEST(Decimal, SumsAreExactOrRefused) {
  // 0.1 + 0.2 is exactly 0.3, and a large amount keeps its fillér.
  EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
  // 99999999999999.98 has 16 digits. A double would not keep the last cent of this sum reliably,
  // while Decimal adds it exactly.
  EXPECT_EQ((dec("99999999999999.98") + dec("0.01")).toPlainText(), QStringLiteral("99999999999999.99"));
  EXPECT_EQ((dec("100") - dec("0.01")).toPlainText(), QStringLiteral("99.99"));
  // Equality compares values, not scales.
  EXPECT_EQ(dec("1.50"), dec("1.5"));
  // Trailing zeros make room; the exact sum is kept.
  EXPECT_EQ((dec("99999999999999999.5") + dec("0.50")).toPlainText(), QStringLiteral("100000000000000000"));
  // The zero result keeps the operands' scale of 18.
  EXPECT_EQ((dec("0.000000000000000001") + dec("-0.000000000000000001")).toPlainText(),
            QStringLiteral("0.000000000000000000"));
  // A sum whose digits do not fit in 18 is refused, never cut.
  const std::vector<std::pair<const char*, const char*>> refused{
      {"99999999999999999.9", "0.01"},
      {"999999999999999999", "1"},
      {"-999999999999999999", "-1"},
      {"123456789012345678", "0.5"},
      {"0.000000000000000001", "1"},
      {"99999999999999999.9", "-0.000000000000000001"},
  };
  // Each pair is tried as a sum and as the difference with the negated operand, and both must
  // throw. "0.000000000000000001" + "1" needs 19 digits, and there is no rounding to make it fit.
  for (const auto& [a, b] : refused) {
    EXPECT_THROW(dec(a) + dec(b), DecimalOverflow) << a << " + " << b;
    EXPECT_THROW(dec(a) - (-dec(b)), DecimalOverflow) << a << " - " << b;
  }
  // 999999999999999998 + 1 reaches kNines, which still fits. One more gives 10^18, 19 digits,
  // which throws.
  Decimal total = dec("999999999999999998");
  EXPECT_NO_THROW(total += Decimal(1));
  EXPECT_THROW(total += Decimal(1), DecimalOverflow);
  EXPECT_EQ(total, Decimal(kNines));  // a failed sum leaves the total as it was
}

TEST(Decimal, ProductsAreRoundedOnceFromTheExactValue) {
  struct Case {
    const char* a;
    const char* b;
    const char* product;
  };
  // The product's scale is the sum of the operands' scales while it fits ("100000" * "0.27" ->
  // "27000.00"). Otherwise the whole digits decide. 47812640752593.61 * 9.0556 has 15 whole
  // digits, leaving 3 decimals: the exact ...186.694716 rounds once to .695.
  const std::vector<Case> cases{
      {"100000", "0.27", "27000.00"},
      {"-33333.3333", "0.27", "-8999.999991"},
      // 1445e-20: one rounding gives 14e-18; a digit at a time gave 144.5 -> 145 -> 15.
      {"0.000000001445", "0.00000001", "0.000000000000000014"},
      {"-0.000000001445", "0.00000001", "-0.000000000000000014"},
      {"0.999999999999999999", "0.999999999999999999", "0.999999999999999998"},
      {"123456789.123456789", "987654321.987654321", "121932631356500531"},
      {"999999999999999999", "0.5", "500000000000000000"},
      {"47812640752593.61", "9.0556", "432972149599186.695"},
      {"12345678901234.56", "1.2345", "15240740603574.0643"},
  };
  // Each product is checked in both operand orders, so the result may not depend on which side
  // holds more decimals.
  for (const Case& c : cases) {
    EXPECT_EQ((dec(c.a) * dec(c.b)).toPlainText(), QString::fromLatin1(c.product)) << c.a << " * " << c.b;
    EXPECT_EQ((dec(c.b) * dec(c.a)).toPlainText(), QString::fromLatin1(c.product)) << c.b << " * " << c.a;
  }
  // These throw because the whole part of the product needs 19 digits. In the last one,
  // 999999999999999999 * 1.00000000000000001 is about 1000000000000000008.99.
  EXPECT_THROW(dec("999999999999999999") * Decimal(10), DecimalOverflow);
  EXPECT_THROW(dec("999999999999999999") * dec("1.5"), DecimalOverflow);
  EXPECT_THROW(dec("999999999999999999") * dec("1.00000000000000001"), DecimalOverflow);
}

// An amount times a rate, rounded to fillér: a product first cut to 18 digits and then
// rounded again gives .70 where the exact product ...186.694716 gives .69.
TEST(Decimal, ProductToAGivenPrecisionRoundsTheExactProduct) {
  struct Case {
    const char* amount;
    const char* rate;
    int decimals;
    Rounding mode;
    const char* expected;
  };
  // 50 * 0.01 = 0.5 exactly, so to 0 decimals away gives 1 and even gives 0. 150 * 0.01 = 1.5
  // gives 2 under even. "1.5" * "1.5" to 4 gives "2.25": asking for more decimals does not pad.
  // 999999999999999999 * 0.5 = 499999999999999999.5 has 18 whole digits, so even asked for 2
  // decimals it rounds to 0 of them.
  const std::vector<Case> cases{
      {"47812640752593.61", "9.0556", 2, kAway, "432972149599186.69"},
      {"77417974455480.91", "5.6582", 2, kAway, "438046383064002.08"},
      {"99016219063353.00", "6.5233", 2, kAway, "645912501815970.62"},
      {"4703300514235.29", "4.3654", 2, kAway, "20531788064842.73"},
      {"1000.50", "0.27", 0, kAway, "270"},
      {"1000.50", "0.27", 2, kAway, "270.14"},
      {"1000.50", "0.27", 2, kEven, "270.14"},
      {"50", "0.01", 0, kAway, "1"},
      {"50", "0.01", 0, kEven, "0"},
      {"150", "0.01", 0, kEven, "2"},
      {"-50", "0.01", 0, kAway, "-1"},
      {"-50", "0.01", 0, kEven, "0"},
      {"1.5", "1.5", 4, kAway, "2.25"},
      {"999999999999999999", "0.5", 0, kEven, "500000000000000000"},
      {"999999999999999999", "0.5", 2, kAway, "500000000000000000"},
      {"0.000000001445", "0.00000001", 18, kEven, "0.000000000000000014"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dec(c.amount).multipliedBy(dec(c.rate), c.decimals, c.mode).toPlainText(),
              QString::fromLatin1(c.expected))
        << c.amount << " * " << c.rate << " to " << c.decimals;
  }
  // Asking for 0 decimals does not help when the whole part itself needs 19 digits.
  EXPECT_THROW(dec("999999999999999999").multipliedBy(dec("1.5"), 0), DecimalOverflow);
}

TEST(Decimal, QuotientsAreRoundedOnce) {
  struct Case {
    const char* a;
    const char* b;
    int decimals;
    Rounding mode;
    const char* expected;  // nullptr: more than 18 whole digits
  };
  // The sign follows the usual rule for each pair of operand signs. 1/8 = 0.125 and 10/4 = 2.5 are
  // exact halves, so the mode decides them. "1270" / "1.27" keeps the 2 decimals asked for, even
  // though they are zeros. "999999999999999999" / "0.999999999999999999" is 10^18, which has 19
  // whole digits.
  const std::vector<Case> cases{
      {"1", "3", 2, kAway, "0.33"},
      {"2", "3", 2, kAway, "0.67"},
      {"-2", "3", 2, kAway, "-0.67"},
      {"2", "-3", 2, kAway, "-0.67"},
      {"-2", "-3", 2, kAway, "0.67"},
      {"1", "8", 2, kAway, "0.13"},
      {"1", "8", 2, kEven, "0.12"},
      {"-1", "8", 2, kEven, "-0.12"},
      {"3", "8", 2, kEven, "0.38"},
      {"10", "4", 0, kAway, "3"},
      {"10", "4", 0, kEven, "2"},
      {"1", "7", 18, kAway, "0.142857142857142857"},
      {"0.000000000000000001", "3", 18, kAway, "0.000000000000000000"},
      {"0.000000000000000002", "4", 18, kAway, "0.000000000000000001"},
      {"0.000000000000000002", "4", 18, kEven, "0.000000000000000000"},
      // The exact quotient needs more decimals than 18 digits leave: fewer, rounded once.
      {"123456789012345678", "7", 2, kAway, "17636684144620811.1"},
      {"999999999999999999", "0.999999999999999999", 18, kAway, nullptr},
      {"1270", "1.27", 2, kAway, "1000.00"},
      {"0.5", "0.000000000000000002", 0, kAway, "250000000000000000"},
      {"100", "127", 4, kAway, "0.7874"},
  };
  // A null expected text marks a case that must throw DecimalOverflow instead of giving a value.
  for (const Case& c : cases) {
    const std::string what = std::string(c.a) + " / " + c.b + " to " + std::to_string(c.decimals);
    if (!c.expected) {
      EXPECT_THROW(dec(c.a).dividedBy(dec(c.b), c.decimals, c.mode), DecimalOverflow) << what;
      continue;
    }
    EXPECT_EQ(dec(c.a).dividedBy(dec(c.b), c.decimals, c.mode).toPlainText(), QString::fromLatin1(c.expected)) << what;
  }
  // Division by zero has its own exception, apart from overflow. 1 / 10^-18 is 10^18, one digit
  // too many.
  EXPECT_THROW(dec("1").dividedBy(Decimal(), 2), DecimalDivisionByZero);
  EXPECT_THROW(dec("1").dividedBy(dec("0.000000000000000001"), 0), DecimalOverflow);
}

// The constructors keep the 18-digit rule, so no value can be negated into an overflow.
TEST(Decimal, ConstructorsKeepEighteenDigits) {
  const qint64 smallest = std::numeric_limits<qint64>::min();
  const qint64 largest = std::numeric_limits<qint64>::max();
  // Both the plain constructor and fromUnits must refuse unit counts outside plus or minus kNines,
  // from one past the edge up to the limits of qint64.
  for (const qint64 units : {smallest, largest, kNines + 1, -kNines - 1}) {
    EXPECT_THROW(Decimal{units}, DecimalOverflow) << units;
    EXPECT_THROW(Decimal::fromUnits(units, 2), DecimalOverflow) << units;
  }
  // A scale outside 0..18 is a bad argument, not an overflow, so it has its own exception type.
  EXPECT_THROW(Decimal::fromUnits(1, 19), std::invalid_argument);
  EXPECT_THROW(Decimal::fromUnits(1, -1), std::invalid_argument);
  // The range is symmetric, so negating or taking abs() of either extreme gives the other one.
  EXPECT_EQ((-Decimal(-kNines)).toPlainText(), QStringLiteral("999999999999999999"));
  EXPECT_EQ((-Decimal::fromUnits(kNines, 18)).toPlainText(), QStringLiteral("-0.999999999999999999"));
  EXPECT_EQ(Decimal(-kNines).abs(), Decimal(kNines));
  // Raising the scale adds a zero to the unit count for each decimal. kNines at scale 2 moved to
  // scale 3 needs 19 digits, and so does 1 at scale 18 (10^18 units). Scale 17 still fits.
  EXPECT_THROW(Decimal::fromUnits(kNines, 2).withScale(3), DecimalOverflow);
  EXPECT_THROW(Decimal(1).withScale(19), DecimalOverflow);
  EXPECT_THROW(Decimal(1).withScale(18), DecimalOverflow);  // 19 digits
  EXPECT_EQ(Decimal(1).withScale(17).toPlainText(), QStringLiteral("1.00000000000000000"));
}

// Each value here must give an empty optional, never 0. This holds for fromDouble, for decimalOf
// and for a QVariant conversion. From 1e18 up, a double needs 19 whole digits.
TEST(Decimal, DoublesOutsideItsRangeAreRefusedNotZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {nan, inf, -inf, 1e18, -1e18, 1e300, -std::numeric_limits<double>::max()}) {
    EXPECT_FALSE(Decimal::fromDouble(value)) << value;
    EXPECT_FALSE(decimalOf(QVariant(value))) << value;
    EXPECT_FALSE(QVariant(value).canConvert<Decimal>() && QVariant(value).convert(QMetaType::fromType<Decimal>()))
        << value;
  }
  // The existing comment says the double is read through its shortest text, which is why 0.1 comes
  // out as exactly 0.1. Magnitudes below the smallest unit, such as 1e-30 and denorm_min, become
  // zero instead of being refused, and -0.0 equals zero.
  EXPECT_EQ(Decimal::fromDouble(0.1), dec("0.1"));
  EXPECT_EQ(Decimal::fromDouble(-0.0), Decimal());
  EXPECT_EQ(Decimal::fromDouble(999999999999999872.0), dec("999999999999999900"));  // shortest text
  EXPECT_EQ(Decimal::fromDouble(1e-30), Decimal());
  EXPECT_EQ(Decimal::fromDouble(std::numeric_limits<double>::denorm_min()), Decimal());
  EXPECT_EQ(Decimal::fromDouble(1234.5678), dec("1234.5678"));
}

// A Decimal in a QVariant prints as its plain text. decimalOf also accepts integers, doubles and
// strings, and it trims surrounding spaces.
TEST(Decimal, TravelsInAVariant) {
  const QVariant value = QVariant::fromValue(dec("-1234.56"));
  EXPECT_EQ(value.toString(), QStringLiteral("-1234.56"));
  EXPECT_EQ(decimalOf(value), dec("-1234.56"));
  EXPECT_EQ(decimalOf(QVariant(42)), Decimal(42));
  EXPECT_EQ(decimalOf(QVariant(0.1)), dec("0.1"));
  EXPECT_EQ(decimalOf(QVariant(QStringLiteral(" 12.5 "))), dec("12.5"));
  EXPECT_EQ(decimalOf(QVariant(qulonglong(kNines))), Decimal(kNines));
  EXPECT_FALSE(decimalOf(QVariant(QStringLiteral("12,5"))));
  EXPECT_FALSE(decimalOf(QVariant()));
  // A bigint of 19 digits is no amount; it is refused, not cut or made 0.
  EXPECT_FALSE(decimalOf(QVariant(std::numeric_limits<qlonglong>::min())));
  EXPECT_FALSE(decimalOf(QVariant(qulonglong(kNines) + 1)));
  // Converting the QVariant in place follows the same 18-digit limit: qlonglong max is refused,
  // -kNines is accepted.
  QVariant big(std::numeric_limits<qlonglong>::max());
  EXPECT_FALSE(big.convert(QMetaType::fromType<Decimal>()));
  QVariant small(qlonglong(-kNines));
  ASSERT_TRUE(small.convert(QMetaType::fromType<Decimal>()));
  EXPECT_EQ(small.value<Decimal>(), Decimal(-kNines));
  // QVariant equality for Decimal follows value equality, so differing scales still compare equal.
  EXPECT_EQ(QVariant::fromValue(dec("1.50")), QVariant::fromValue(dec("1.5")));
}
