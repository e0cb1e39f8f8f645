/*
 * Checks the tax-number helpers as free functions on plain strings, with no window or database.
 * The full-number check is run over a parameter table of expected result codes. The other tests
 * cover the seven-digit check digit, the warning built when a normal or group number is entered,
 * and the status image, enabling and text built from the stored result.
 */
#include <gtest/gtest.h>

#include "partners/tax_number.h"

using namespace zelvik;

// One table row: the input text and the code AdoszamEllenorzes must return. Zero passes, and the
// failing inputs below use -1 to -5.
struct CheckCase {
  const char* text;
  int result;
};

// Makes gtest print a failing parameter as its quoted text instead of raw struct bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TaxNumberCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TaxNumberCheck, GivesTheResultCode) {
  EXPECT_EQ(tax::AdoszamEllenorzes(QString::fromUtf8(GetParam().text)), GetParam().result);
}

// 1234567 has the check digit 6 (9+14+9+4+45+42+21 = 144); 3000001 sums to 30, so 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxNumberCheck,
    ::testing::Values(CheckCase{"12345676-1-42", 0}, CheckCase{"12345676142", 0}, CheckCase{"30000010-2-02", 0},
                      CheckCase{"12345676x5y51", 0},  // positions 9 and 11 are not looked at
                      CheckCase{"12345676-4-20", 0}, CheckCase{"12345676-1-22", 0}, CheckCase{"12345676-1-44", 0},
                      CheckCase{"", -1}, CheckCase{"1234567614", -1}, CheckCase{"123456761420", -1},
                      CheckCase{"12345676-1-420", -1}, CheckCase{"1234567a142", -2}, CheckCase{"+2345676142", -2},
                      CheckCase{"1234567 142", -2}, CheckCase{"12345676-1-4 ", -2}, CheckCase{"12345676-3-42", -3},
                      CheckCase{"12345676-0-42", -3}, CheckCase{"12345676-1-01", -4}, CheckCase{"12345676-1-21", -4},
                      CheckCase{"12345676-1-45", -4}, CheckCase{"12345676-1-50", -4}, CheckCase{"12345676-1-52", -4},
                      CheckCase{"12345677-1-42", -5}, CheckCase{"30000011-2-02", -5}));

// 0000000 gives a sum of 0, a multiple of ten, so it yields check digit 0 just like 3000001.
TEST(TaxNumberCheckDigit, WorkedExampleAndMultipleOfTen) {
  EXPECT_EQ(tax::checkDigit(QStringLiteral("1234567")), 6);
  EXPECT_EQ(tax::checkDigit(QStringLiteral("3000001")), 0);
  EXPECT_EQ(tax::checkDigit(QStringLiteral("0000000")), 0);
  // A base that is no seven digits has no check digit; nothing is read beyond the text.
  for (const char* base : {"", "123456", "12345a7", "\xd9\xa1234567"})
    EXPECT_EQ(tax::checkDigit(QString::fromUtf8(base)), -1) << base;
}

// For the Hungarian country, every entry sets clearRegisterCheck, even a valid one with no caption
// or text.
TEST(TaxNumberEntry, HungarianTaxNumberWarnsAndAlwaysClearsTheRegisterCheck) {
  const QString hu = tax::kHungary;
  struct Case {
    const char* value;
    const char* caption;
    const char* textStart;
  };
  // A valid number gives an empty caption and text. A wrong length gives text but no caption, and
  // a wrong check digit or group marker gives both.
  const Case cases[] = {
      {"12345676-1-42", "", ""},
      {"1234567614", "", "A megadott adószám hossza hibás"},
      {"12345677-1-42", "Adószám hiba", "A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\r"},
      {"12345676-3-42", "Adószám rossz helyen", "A megadott adószám csoportos közös adószám, ezt a \"Csoportos"},
      {"12345676-5-42", "Adószám rossz helyen", "A megadott adószám csoportos közös adószám"},
  };
  for (const Case& c : cases) {
    const tax::EntryWarning warning = tax::adoszamEntry(QString::fromUtf8(c.value), hu);
    EXPECT_EQ(warning.caption, QString::fromUtf8(c.caption)) << c.value;
    const QString start = QString::fromUtf8(c.textStart);
    if (start.isEmpty())
      EXPECT_TRUE(warning.text.isEmpty()) << c.value;
    else
      EXPECT_TRUE(warning.text.startsWith(start)) << c.value;
    EXPECT_TRUE(warning.clearRegisterCheck) << c.value;
  }
  const QString wrong = tax::adoszamEntry(QStringLiteral("12345677-1-42"), hu).text;
  // The check-digit message spans three lines joined by two '\r'.
  EXPECT_EQ(wrong.count(QLatin1Char('\r')), 2);
  EXPECT_TRUE(wrong.endsWith(QStringLiteral("egy ismételt rögzítgomb megnyomásával.")));
}

// A foreign country or an empty number yields no text and does not clear the register check.
TEST(TaxNumberEntry, ForeignOrEmptyTaxNumberIsNotChecked) {
  for (const tax::EntryWarning& warning :
       {tax::adoszamEntry(QStringLiteral("ATU123"), QStringLiteral("Ausztria")),
        tax::adoszamEntry(QString(), tax::kHungary)}) {
    EXPECT_TRUE(warning.text.isEmpty());
    EXPECT_FALSE(warning.clearRegisterCheck);
  }
}

// Here a 5 in the ninth place is accepted and a 1 is "misplaced", the reverse of adoszamEntry, and
// the check does not depend on the country.
TEST(TaxNumberEntry, GroupNumberIsCheckedWhateverTheCountry) {
  EXPECT_TRUE(tax::csoportosEntry(QStringLiteral("12345676-5-42")).text.isEmpty());
  EXPECT_EQ(tax::csoportosEntry(QStringLiteral("12345677-5-42")).caption, QStringLiteral("Adószám hiba"));
  const tax::EntryWarning misplaced = tax::csoportosEntry(QStringLiteral("12345676-1-42"));
  EXPECT_EQ(misplaced.caption, QStringLiteral("Adószám rossz helyen"));
  EXPECT_TRUE(misplaced.text.startsWith(QStringLiteral("A megadott adószám NEM csoportos közös adószám")));
  EXPECT_EQ(tax::csoportosEntry(QStringLiteral("123")).text, QStringLiteral("A megadott adószám hossza hibás"));
  EXPECT_FALSE(tax::csoportosEntry(QStringLiteral("12345676-1-42")).clearRegisterCheck);
}

TEST(TaxNumberStatus, ImageEnablingAndTextFollowTheStoredCheck) {
  const QString hu = tax::kHungary;
  // A foreign country or an empty stored result share one image. OK and FÜGG each get their own,
  // and ERR and HIBÁS share another.
  EXPECT_EQ(tax::statusImage(QStringLiteral("Ausztria"), QStringLiteral("OK")), 6);
  EXPECT_EQ(tax::statusImage(hu, QString()), 6);
  EXPECT_EQ(tax::statusImage(hu, QStringLiteral("OK")), 41);
  EXPECT_EQ(tax::statusImage(hu, QStringLiteral("ERR")), 56);
  EXPECT_EQ(tax::statusImage(hu, QStringLiteral("HIBÁS")), 56);
  EXPECT_EQ(tax::statusImage(hu, QStringLiteral("FÜGG")), 42);

  EXPECT_TRUE(tax::statusEnabled(QStringLiteral("12345676-1-42"), hu));
  // A mask with only separators counts as no number, and a non-Hungarian country disables the
  // status too.
  EXPECT_FALSE(tax::statusEnabled(QStringLiteral("        - -  "), hu));
  EXPECT_FALSE(tax::statusEnabled(QStringLiteral("12345676-1-42"), QStringLiteral("Szlovákia")));

  // Without a number the text is a fixed phrase. Otherwise it is the name, the number and the
  // result with its time, joined by '\r'.
  EXPECT_EQ(tax::statusText(QStringLiteral("Próba Kft."), QString(), QString(), {}), QStringLiteral("Nincs adószám"));
  EXPECT_EQ(tax::statusText(QStringLiteral("Próba Kft."), QStringLiteral("12345676-1-42"), QString(), {}),
            QStringLiteral("Próba Kft.\rAdószám: 12345676-1-42\rNAV Adószámellenőrzés még nem történt."));
  EXPECT_EQ(tax::statusText(QStringLiteral("Próba Kft."), QStringLiteral("12345676-1-42"), QStringLiteral("OK"),
                            QDateTime(QDate(2026, 3, 4), QTime(10, 5, 6))),
            QStringLiteral("Próba Kft.\rAdószám: 12345676-1-42\rNAV Adószámellenőrzés eredménye: OK (2026.03.04. 10:05:06)"));
}

// The group and EU fields open for a Hungarian partner, or for any country while they already hold
// a value.
TEST(TaxNumberFields, GroupAndEuFieldsOpenForHungarianPartnersOrWhileFilled) {
  EXPECT_TRUE(tax::taxFieldEditable(tax::kHungary, QString()));
  EXPECT_FALSE(tax::taxFieldEditable(QStringLiteral("Ausztria"), QString()));
  EXPECT_TRUE(tax::taxFieldEditable(QStringLiteral("Ausztria"), QStringLiteral("12345676-5-42")));
}
