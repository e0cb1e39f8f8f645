/*
 * Checks the SQL text helpers. Named `:name` slots become numbered `$n` placeholders, while quoted
 * text, comments, casts and dollar-quoted bodies are left untouched. Literals and LIKE patterns
 * are quoted, and text holding a NUL character is refused. A query's lines are reshaped into a
 * row-count query, and the LIMIT/OFFSET line is built and put in place. The binding cases run as
 * one parameterised test, each row giving the input, the expected text and the expected names.
 */
#include <gtest/gtest.h>

#include "data/db_error.h"
#include "data/sql_text.h"

using namespace zelvik;

// One binding case: the input SQL, the text expected after binding, and the parameter names in the
// order of their numbers.
struct BindCase {
  const char* sql;
  const char* bound;
  QStringList names;
};

// GoogleTest uses this overload to name a failing case by its input SQL instead of dumping the
// struct's bytes.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.sql; }

class BindNamedParams : public ::testing::TestWithParam<BindCase> {};

TEST_P(BindNamedParams, TurnsSlotsIntoNumbersAndLeavesTheRestAlone) {
  const auto& c = GetParam();
  const sql::NamedParams out = sql::bindNamedParams(QString::fromUtf8(c.sql));
  EXPECT_EQ(out.text, QString::fromUtf8(c.bound));
  EXPECT_EQ(out.names, c.names);
}

// `:P` and `:p` both become `$1` and `:q` becomes `$2`, so names are folded to lower case and a
// repeated name reuses its number. `x::date` and `1 :: int` stay casts. `'HH24:MI'`, the `E''`
// string with an escaped quote and the `$$` body hide their colons.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindNamedParams,
    ::testing::Values(BindCase{"select * from t where a = :projekt", "select * from t where a = $1", {"projekt"}},
                      BindCase{"where a = :P and b = :q or c = :p", "where a = $1 and b = $2 or c = $1", {"p", "q"}},
                      BindCase{"select x::date, ':nem' from t where y = :igen",
                               "select x::date, ':nem' from t where y = $1",
                               {"igen"}},
                      BindCase{"select 'it''s :x' -- :y\n, \":z\" /* :w */ from t",
                               "select 'it''s :x' -- :y\n, \":z\" /* :w */ from t",
                               {}},
                      BindCase{"select E'a\\' :b' , $$ :c $$, :d", "select E'a\\' :b' , $$ :c $$, $1", {"d"}},
                      BindCase{"select to_char(d, 'HH24:MI') from t where k = :kod",
                               "select to_char(d, 'HH24:MI') from t where k = $1",
                               {"kod"}},
                      BindCase{"select 1 :: int", "select 1 :: int", {}}));

TEST(SqlQuote, DoublesApostrophesAndKeepsBackslashesAndAccents) {
  EXPECT_EQ(sql::quote(QStringLiteral("O'Brien \\ Ődön")), QStringLiteral("'O''Brien \\ Ődön'"));
  EXPECT_EQ(sql::quote(QString()), QStringLiteral("''"));
  // `%`, `_` and the backslash each get a backslash in front, so `50%_a\b` becomes `50\%\_a\\b`;
  // `quote` only doubles apostrophes.
  EXPECT_EQ(sql::likeEscape(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
}

// Dropping the NUL quietly stored another text than the one typed.
TEST(SqlQuote, ATextWithANulCharacterIsRefused) {
  const QString withNul = QStringLiteral("O'") + QChar(0) + QStringLiteral("Brien");
  try {
    sql::quote(withNul);
    FAIL() << "quoted";
  } catch (const DbError& error) {
    EXPECT_EQ(error.sqlState(), QStringLiteral("22021"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("NUL")));
  }
  // Only the real zero character is refused; a backslash followed by `0` and the visible U+2400
  // symbol pass.
  EXPECT_NO_THROW(sql::requireNoNul(QStringLiteral("0 \\0 \u2400")));
}

TEST(RowCountLines, KeepsOnlyFromAndWhereOfAFiveLineQuery) {
  const QStringList lines{"select kod, nev, sum(x) as s", "  from partner", "  where nev like 'A%'", "  order by nev",
                          "  LIMIT 50"};
  // The result keeps one entry per input line, so indexes still match: the select list becomes
  // `select COUNT(*)`, the from and where lines stay, and the order and limit lines become empty.
  EXPECT_EQ(sql::rowCountLines(lines),
            (QStringList{"select COUNT(*)", "  from partner", "  where nev like 'A%'", "", ""}));
}

TEST(RowCountLines, BlanksAMultiLineSelectListAndLaterOrderLines) {
  const QStringList lines{"select a,", "  b,", "  c", "FROM t", "order by a", "limit 3", "where_x"};
  // Continuation lines of the select list are blanked up to the FROM line, which matches in upper
  // case too. The line starting `where_x` is kept even though it follows the order and limit
  // lines.
  EXPECT_EQ(sql::rowCountLines(lines), (QStringList{"select COUNT(*)", "", "", "FROM t", "", "", "where_x"}));
}

TEST(RecLimit, LineTextForEveryCombination) {
  EXPECT_EQ(sql::recLimitLine(50, 0, false), QStringLiteral("  LIMIT 50"));
  // The offset is limit times page, 50 × 2 = 100; with the limit switched off the line is empty.
  EXPECT_EQ(sql::recLimitLine(50, 2, false), QStringLiteral("  LIMIT 50 OFFSET 100"));
  EXPECT_EQ(sql::recLimitLine(50, 2, true), QString());
}

TEST(RecLimit, ReplacesTheLastLimitLineOrAppends) {
  // Only the last LIMIT line is replaced; the earlier ones at indexes 0 and 2 are left as they
  // were.
  QStringList lines{"  LIMIT 1", "select *", "  LIMIT 5", "from t", "  LIMIT 7"};
  sql::putRecLimitLine(lines, QStringLiteral("  LIMIT 50"));
  EXPECT_EQ(lines, (QStringList{"  LIMIT 1", "select *", "  LIMIT 5", "from t", "  LIMIT 50"}));

  QStringList fresh{"  LIMIT 9", "from t"};  // line 0 never counts
  sql::putRecLimitLine(fresh, QStringLiteral("  LIMIT 50"));
  // With no LIMIT line past the first, the new line is appended as a third entry.
  EXPECT_EQ(fresh, (QStringList{"  LIMIT 9", "from t", "  LIMIT 50"}));
}
