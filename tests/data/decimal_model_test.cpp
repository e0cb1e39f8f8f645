#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "data/decimal.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

// The server's numeric type computes exactly, so it is the model the arithmetic is held
// against: many random operands, each result checked by exact comparisons on the server
// (rounded once, in the chosen mode, to as many decimals as 18 digits allow; refused
// only where the exact result has too many digits).
namespace {

constexpr qint64 kNines = 999'999'999'999'999'999LL;

// The helpers compare scaled integers only, so the model itself never rounds.
const char* const kModelFunctions = R"SQL(
CREATE FUNCTION round_int(t numeric, m int) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN m = 0 THEN round(t)
              WHEN t - floor(t) > 0.5 THEN floor(t) + 1
              WHEN t - floor(t) < 0.5 THEN floor(t)
              WHEN mod(floor(t), 2) = 0 THEN floor(t)
              ELSE floor(t) + 1 END $$;
CREATE FUNCTION p10(s int) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT ('1' || repeat('0', s))::numeric $$;
-- x rounded to r's scale is r, and one decimal more would not fit in 18 digits.
CREATE FUNCTION rounded_once(x numeric, r numeric, d int, m int) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT scale(r) <= d
     AND r * p10(scale(r)) = round_int(x * p10(scale(r)), m)
     AND (scale(r) = least(d, 18) OR x = r
          OR abs(round_int(x * p10(scale(r) + 1), m)) > 999999999999999999) $$;
-- What 18 digits hold exactly.
CREATE FUNCTION fits18(x numeric) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT scale(trim_scale(x)) <= 18 AND abs(x) * p10(scale(trim_scale(x))) <= 999999999999999999 $$;
)SQL";

struct Case {
  QString a, b;
  int decimals = 18;
  Rounding mode = Rounding::HalfAwayFromZero;
  QString result;  // empty: refused
};

class Generator {
 public:
  explicit Generator(quint64 seed) : m_rng(seed) {}

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
  Rounding mode() { return between(0, 1) ? Rounding::HalfToEven : Rounding::HalfAwayFromZero; }

  qint64 unitsOf(int digits) {
    qint64 top = 1;
    for (int i = 0; i < digits; ++i) top *= 10;
    return std::uniform_int_distribution<qint64>(top / 10, top - 1)(m_rng);
  }
  Decimal withDigits(int digits, int scale) {
    const qint64 units = unitsOf(digits);
    return Decimal::fromUnits(between(0, 1) ? -units : units, scale);
  }
  // Any value the type holds, often at its edges: all nines, powers of ten, halves.
  Decimal any() {
    const int scale = between(0, 18);
    switch (between(0, 5)) {
      case 0:
        return Decimal::fromUnits(between(0, 1) ? kNines : -kNines, scale);
      case 1: {
        qint64 units = 1;
        for (int i = between(0, 17); i > 0; --i) units *= 10;
        return Decimal::fromUnits(units, scale);
      }
      case 2:
        return Decimal::fromUnits((unitsOf(between(1, 17)) / 10) * 10 + 5, scale);
      default:
        return withDigits(between(1, 18), scale);
    }
  }
  // Amounts of 14 to 16 digits in fillér and rates with 4 decimals.
  Decimal amount() { return withDigits(between(14, 16), 2); }
  Decimal rate() { return withDigits(between(1, 5), 4); }

  // A text the server's numeric reads as well: digits, at most one point, a sign.
  QString text() {
    QString out;
    if (between(0, 3) == 0) out += between(0, 1) ? QLatin1Char('-') : QLatin1Char('+');
    const int whole = between(0, 3) == 0 ? between(17, 20) : between(0, 18);
    for (int i = 0; i < whole; ++i) out += QChar(u'0' + (between(0, 4) == 0 ? 9 : between(0, 9)));
    const int fraction = between(0, 40);
    if (fraction > 0 || whole == 0) out += QLatin1Char('.');
    for (int i = 0; i < fraction || (whole == 0 && i == 0); ++i)
      out += QChar(u'0' + (between(0, 2) == 0 ? 9 : between(0, 9)));
    return out;
  }

 private:
  std::mt19937_64 m_rng;
};

QString outcome(const std::function<Decimal()>& compute) {
  try {
    return compute().toPlainText();
  } catch (const DecimalOverflow&) {
    return {};
  }
}

class DecimalModelTest : public ::testing::Test {
 protected:
  DecimalModelTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    session.setParams(db.params());
    session.connectToServer();
    session.exec(QString::fromUtf8(kModelFunctions));
  }

  // Checks every case on the server; `holds` is an SQL condition over a, b (numeric),
  // d, m (int) and r (numeric, null when the type refused).
  void expectModelHolds(const std::vector<Case>& cases, const QString& holds) {
    QStringList a, b, d, m, r;
    for (const Case& c : cases) {
      a << c.a;
      b << (c.b.isEmpty() ? QStringLiteral("1") : c.b);
      d << QString::number(c.decimals);
      m << QString::number(c.mode == Rounding::HalfToEven ? 1 : 0);
      r << c.result;
    }
    const PgResult found = session.exec(
        QStringLiteral("SELECT count(*), count(*) FILTER (WHERE NOT ok), "
                       "  (array_agg(a || ' ' || b || ' d' || d || ' m' || m || ' -> ' || coalesce(r::text, 'refused')) "
                       "     FILTER (WHERE NOT ok))[1:10] "
                       "FROM (SELECT *, coalesce(%1, false) AS ok FROM ("
                       "  SELECT a::numeric AS a, b::numeric AS b, d::int AS d, m::int AS m, r::numeric AS r "
                       "  FROM unnest(string_to_array($1, ','), string_to_array($2, ','), string_to_array($3, ','), "
                       "              string_to_array($4, ','), string_to_array($5, ',', '')) AS t(a, b, d, m, r)"
                       ") c) x")
            .arg(holds),
        {a.join(QLatin1Char(',')), b.join(QLatin1Char(',')), d.join(QLatin1Char(',')), m.join(QLatin1Char(',')),
         r.join(QLatin1Char(','))});
    EXPECT_EQ(found.text(0, 0).toLongLong(), qint64(cases.size()));
    EXPECT_EQ(found.text(0, 1).toStdString(), "0") << "cases off the model, the first ten: "
                                                     << found.text(0, 2).toStdString();
  }

  Generator gen{20240527};
  TestDatabase db;
  Session session;
};

constexpr int kCases = 40000;

}  // namespace

TEST_F(DecimalModelTest, ProductsAreTheExactProductRoundedOnce) {
  std::vector<Case> cases;
  for (int i = 0; i < kCases; ++i) {
    Case c;
    const bool money = i % 2 == 0;
    const Decimal a = money ? gen.amount() : gen.any();
    const Decimal b = money ? gen.rate() : gen.any();
    c.a = a.toPlainText();
    c.b = b.toPlainText();
    if (i % 4 < 2) {
      c.result = outcome([&] { return a * b; });
    } else {
      c.decimals = gen.between(0, 18);
      c.mode = gen.mode();
      c.result = outcome([&] { return a.multipliedBy(b, c.decimals, c.mode); });
    }
    cases.push_back(c);
  }
  expectModelHolds(cases, QStringLiteral("CASE WHEN r IS NULL THEN abs(round_int(a * b, m)) > 999999999999999999 "
                                         "ELSE rounded_once(a * b, r, d, m) END"));
}

TEST_F(DecimalModelTest, RoundingIsOnceInTheChosenMode) {
  std::vector<Case> cases;
  for (int i = 0; i < kCases; ++i) {
    Case c;
    const Decimal a = gen.any();
    c.a = a.toPlainText();
    c.decimals = gen.between(0, 18);
    c.mode = gen.mode();
    c.result = outcome([&] { return a.rounded(c.decimals, c.mode); });
    cases.push_back(c);
  }
  expectModelHolds(cases, QStringLiteral("r IS NOT NULL AND rounded_once(a, r, d, m)"));
}

TEST_F(DecimalModelTest, QuotientsAreTheExactQuotientRoundedOnce) {
  std::vector<Case> cases;
  for (int i = 0; i < kCases; ++i) {
    Case c;
    const Decimal a = i % 2 == 0 ? gen.amount() : gen.any();
    Decimal b = i % 2 == 0 ? gen.rate() : gen.any();
    if (b.isZero()) b = Decimal(7);
    c.a = a.toPlainText();
    c.b = b.toPlainText();
    c.decimals = gen.between(0, 18);
    c.mode = gen.mode();
    c.result = outcome([&] { return a.dividedBy(b, c.decimals, c.mode); });
    cases.push_back(c);
  }
  // r is a rounding of a / b when |a - r b| is at most half a unit of r's last digit
  // times |b|; at exactly half the mode decides. Its scale is the one asked for, or what
  // the whole digits of the quotient leave of 18.
  expectModelHolds(
      cases, QStringLiteral(
                 "CASE WHEN r IS NULL THEN length(abs(div(a, b))::text) > 18 "
                 "                      OR abs(div(a, b)) = 999999999999999999 "
                 "ELSE 2 * abs(a - r * b) * p10(scale(r)) <= abs(b) "
                 " AND (2 * abs(a - r * b) * p10(scale(r)) < abs(b) "
                 "      OR (m = 0 AND abs(r * b) > abs(a)) OR (m = 1 AND mod(r * p10(scale(r)), 2) = 0)) "
                 " AND (scale(r) = least(d, 18 - CASE WHEN div(a, b) = 0 THEN 0 ELSE length(abs(div(a, b))::text) END) "
                 "      OR abs(r) * p10(scale(r)) = 100000000000000000) "
                 "END"));
}

TEST_F(DecimalModelTest, SumsAreExactOrRefused) {
  std::vector<Case> cases;
  for (int i = 0; i < kCases; ++i) {
    Case c;
    const Decimal a = gen.any();
    const Decimal b = i % 3 == 0 ? gen.amount() : gen.any();
    c.a = a.toPlainText();
    // Every other case is a difference, checked as the sum with -b.
    c.b = (i % 2 ? b : -b).toPlainText();
    c.result = outcome([&] { return i % 2 ? a + b : a - b; });
    cases.push_back(c);
  }
  expectModelHolds(cases, QStringLiteral("CASE WHEN r IS NULL THEN NOT fits18(a + b) ELSE r = a + b END"));
}

// Server texts and long quotients: 18 digits kept, the rest rounded once half away from
// zero; refused only when the whole part does not fit.
TEST_F(DecimalModelTest, TextIsReadAsTheNearestEighteenDigitValue) {
  std::vector<Case> cases;
  for (int i = 0; i < kCases; ++i) {
    Case c;
    c.a = gen.text();
    std::optional<Decimal> read;
    EXPECT_NO_THROW(read = Decimal::fromPlainText(c.a)) << c.a.toStdString();
    if (read) c.result = read->toPlainText();
    cases.push_back(c);
  }
  expectModelHolds(cases, QStringLiteral("CASE WHEN r IS NULL THEN abs(round(a)) > 999999999999999999 "
                                         "ELSE rounded_once(a, r, 18, 0) END"));
}
