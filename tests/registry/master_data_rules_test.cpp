/*
 * Pins down the rules the master-data windows apply, each checked on plain values with no window
 * or database: how a title click changes the sort direction, the order-by line, page counts and
 * which paging buttons are live, log texts, help addresses, the words for flag values,
 * carriage-return joining, blank checks and the date forms a date box accepts. Each parameterised
 * suite pairs a case struct with a PrintTo overload in this namespace, so gtest names a failing
 * case by its inputs instead of dumping its bytes.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <ostream>

#include "app/field_binder.h"
#include "registry/master_data_rules.h"

using namespace zelvik;
using namespace zelvik::masterdata;

namespace {

// One title click: the field the list is sorted by and its direction before the click, the field
// clicked, and the direction the rule must hand back.
struct SortCase {
  const char* sortField;
  int direction;
  const char* clicked;
  int expected;
};

// gtest finds this overload by argument-dependent lookup, so a failing case is printed as
// "field/direction click field" instead of raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.sortField << "/" << c.direction << " click " << c.clicked;
}

class SortClick : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortClick, SameColumnFlipsOtherColumnKeepsTheDirection) {
  const SortCase& c = GetParam();
  // The direction flips only when the clicked field equals the sorted field. For example,
  // lang_0000040e descending clicked again gives ascending, while clicking lang_00000409 keeps
  // descending. An empty sort field, as on the first click of a showing, equals no column and so
  // keeps ascending.
  EXPECT_EQ(directionAfterClick(QString::fromUtf8(c.sortField), c.direction, QString::fromUtf8(c.clicked)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, SortClick,
                         ::testing::Values(SortCase{"lang_0000040e", kAscending, "lang_0000040e", kDescending},
                                           SortCase{"lang_0000040e", kDescending, "lang_0000040e", kAscending},
                                           SortCase{"lang_0000040e", kDescending, "lang_00000409", kDescending},
                                           SortCase{"nev", kAscending, "userid", kAscending},
                                           // the first click of a showing: nothing sorted yet
                                           SortCase{"", kAscending, "nev", kAscending}));

// Only kDescending yields DESC. The third case passes 0, a value that is neither named constant,
// and still gets ASC, so every other value sorts ascending. The two leading spaces match the order
// line the windows keep in their query text.
TEST(OrderLine, DescendingForOneAscendingOtherwise) {
  EXPECT_EQ(orderLine(QStringLiteral("nev"), kDescending), QStringLiteral("  order by nev DESC"));
  EXPECT_EQ(orderLine(QStringLiteral("nev"), kAscending), QStringLiteral("  order by nev ASC"));
  EXPECT_EQ(orderLine(QStringLiteral("lang_0000040e"), 0), QStringLiteral("  order by lang_0000040e ASC"));
}

// Total rows, the stored page-size setting (0 falls back to 50, as the first cases show), the page
// being shown, the page count expected and the four button states expected.
struct PagingCase {
  int rows;
  int datareclimit;
  int page;
  int pages;
  PagingButtons buttons;  // first, prior, next, last
};

void PrintTo(const PagingCase& c, std::ostream* os) {
  *os << c.rows << " rows, limit " << c.datareclimit << ", page " << c.page;
}

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, PageCountAndButtons) {
  const PagingCase& c = GetParam();
  // recLimit first turns the stored setting into a real page size, and pageCount then divides,
  // rounding up. For example, 101 rows at 50 give 3 pages and 100 give exactly 2; 7 rows at 3 give
  // 3; 0 rows still give 1 page.
  const int pages = pageCount(c.rows, recLimit(c.datareclimit));
  EXPECT_EQ(pages, c.pages);
  // The buttons depend only on the page and the count. First and prior are live after page 1, and
  // next and last before the final page. On a single page all four are off, even when the list is
  // empty.
  const PagingButtons buttons = pagingButtons(c.page, pages);
  EXPECT_EQ(buttons.first, c.buttons.first);
  EXPECT_EQ(buttons.prior, c.buttons.prior);
  EXPECT_EQ(buttons.next, c.buttons.next);
  EXPECT_EQ(buttons.last, c.buttons.last);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Paging,
    ::testing::Values(
        // a limit of 0 means 50 rows a page
        PagingCase{120, 0, 1, 3, {false, false, true, true}}, PagingCase{120, 0, 2, 3, {true, true, true, true}},
        PagingCase{120, 0, 3, 3, {true, true, false, false}}, PagingCase{100, 0, 2, 2, {true, true, false, false}},
        PagingCase{101, 0, 2, 3, {true, true, true, true}}, PagingCase{7, 3, 1, 3, {false, false, true, true}},
        // an empty list still has its one (empty) page
        PagingCase{0, 0, 1, 1, {false, false, false, false}}, PagingCase{50, 50, 1, 1, {false, false, false, false}}));

TEST(LogText, KindNameAndCodeAndTheEmptyCodeOfANewRow) {
  // A new row has no code yet, so its text ends with the separator and nothing after it. A name
  // that holds its own "; " or an apostrophe is written as it stands, with no quoting or escaping.
  EXPECT_EQ(logText(LogKind::Inserted, QStringLiteral("Aktív"), QString()),
            QStringLiteral("Új tétel rögzítve: Aktív; "));
  EXPECT_EQ(logText(LogKind::Modified, QStringLiteral("O'Brien; ob"), QStringLiteral("12")),
            QStringLiteral("Módosítás rögzítve: O'Brien; ob; 12"));
  EXPECT_EQ(logText(LogKind::Deleted, QStringLiteral("Régi"), QStringLiteral("3")), QStringLiteral("Törölve: Régi; 3"));
}

TEST(HelpUrl, SiteFixedPathAndPage) {
  // The site is joined to a fixed path and the page number. The two cases differ in scheme, host
  // and page, so none of the three is fixed inside helpUrl.
  EXPECT_EQ(helpUrl(QStringLiteral("http://www.korvanet.hu"), 9999999),
            QStringLiteral("http://www.korvanet.hu/online_help/dx2007/?page_id=9999999"));
  EXPECT_EQ(helpUrl(QStringLiteral("https://help.example"), 202),
            QStringLiteral("https://help.example/online_help/dx2007/?page_id=202"));
}

// A stored flag value and the two words expected for it: the in-use text and the on/off text.
struct FlagCase {
  QVariant value;
  const char* inUse;
  const char* switched;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.value.toString().toStdString(); }

class FlagTexts : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTexts, OneAndZeroHaveWordsEverythingElseIsEmpty) {
  const FlagCase& c = GetParam();
  // Only the integers 1 and 0 get words. The values 2 and -1, an invalid QVariant and a typed but
  // null int all give empty text from both functions, so a grid cell for an odd value stays blank.
  EXPECT_EQ(inUseText(c.value), QString::fromUtf8(c.inUse));
  EXPECT_EQ(switchText(c.value), QString::fromUtf8(c.switched));
}

INSTANTIATE_TEST_SUITE_P(Rules, FlagTexts,
                         ::testing::Values(FlagCase{QVariant(1), "Használatban", "Bekapcsolva"},
                                           FlagCase{QVariant(0), "Nem használt", "Kikapcsolva"},
                                           FlagCase{QVariant(2), "", ""}, FlagCase{QVariant(-1), "", ""},
                                           FlagCase{QVariant(), "", ""},
                                           FlagCase{QVariant(QMetaType(QMetaType::Int)), "", ""}));

TEST(CrLines, JoinedByACarriageReturnAlone) {
  // The separator is a bare carriage return with no line feed. The close-confirmation question in
  // the lookup window tests holds the same character between its two sentences.
  EXPECT_EQ(crLines({QStringLiteral("egy"), QStringLiteral("kettő"), QStringLiteral("három")}),
            QStringLiteral("egy\rkettő\rhárom"));
}

TEST(IsBlank, NullAndEmptyTextAreBlankABlankCharacterIsNot) {
  // A missing value, a null string and an empty string all count as blank. A single space counts
  // as content, so text is not trimmed before the check.
  EXPECT_TRUE(isBlank(QVariant()));
  EXPECT_TRUE(isBlank(QVariant(QMetaType(QMetaType::QString))));
  EXPECT_TRUE(isBlank(QStringLiteral("")));
  EXPECT_FALSE(isBlank(QStringLiteral(" ")));
  EXPECT_FALSE(isBlank(QStringLiteral("x")));
}

// The text typed into a date box, and the date expected from it; a null QDate marks text that must
// be refused.
struct DateCase {
  const char* text;
  QDate expected;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateText, TheFormsADateBoxTakes) {
  // The accepted forms are year first: dotted with or without the closing dot, dashed with spaces
  // around it, or eight bare digits. An impossible day (29 February 2023, while 2024 has one),
  // day-first order, empty text and a word all give a null QDate.
  EXPECT_EQ(parseDateText(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DateText,
    ::testing::Values(DateCase{"1980.03.14.", QDate(1980, 3, 14)}, DateCase{"1980.03.14", QDate(1980, 3, 14)},
                      DateCase{" 1980-03-14 ", QDate(1980, 3, 14)}, DateCase{"19800314", QDate(1980, 3, 14)},
                      DateCase{"2024.02.29.", QDate(2024, 2, 29)}, DateCase{"2023.02.29.", QDate()},
                      DateCase{"14.03.1980", QDate()}, DateCase{"", QDate()}, DateCase{"tegnap", QDate()}));

}  // namespace
