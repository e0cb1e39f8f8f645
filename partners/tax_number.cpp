/*
 * Checks Hungarian tax numbers and turns the results into warnings and status-button values for
 * the partner window. AdoszamEllenorzes tests the length, the digits, the VAT type, the regional
 * code and the check digit from checkDigit. adoszamEntry and csoportosEntry remove the hyphens to
 * test the length, then use checkedOrMisplaced: a number of the wrong VAT type for its field is
 * rejected before the full check runs. The status functions treat the empty hyphen mask as no tax
 * number.
 */
#include "partners/tax_number.h"

namespace zelvik::tax {

namespace {
const QString kWrongLength = QStringLiteral("A megadott adószám hossza hibás");
const QString kWrongNumber =
    QStringLiteral("A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\r"
                   "A mező értéke ettől függetlenül rögzítésre kerülthet\r"
                   "egy ismételt rögzítgomb megnyomásával.");
const QString kNumberCaption = QStringLiteral("Adószám hiba");
const QString kWrongPlaceCaption = QStringLiteral("Adószám rossz helyen");

QString withoutHyphens(const QString& value) {
  QString digits = value;
  digits.remove(QLatin1Char('-'));
  return digits;
}

// Type 1, 2 or 4 belongs in the tax number field, type 5 in the group field.
EntryWarning checkedOrMisplaced(const QString& value, bool belongsHere, const QString& misplacedText) {
  // The misplaced test wins over validity. The value is passed with its hyphens, so a hyphenated
  // entry is checked by the 13-character branch of AdoszamEllenorzes.
  if (!belongsHere) return {kWrongPlaceCaption, misplacedText};
  if (AdoszamEllenorzes(value) != 0) return {kNumberCaption, kWrongNumber};
  return {};
}
}  // namespace

// For the base "1234567" the weighted sum is 9+14+9+4+45+42+21 = 144, and (10 − 4) % 10 gives 6. A
// sum ending in 0 gives 0, not 10.
int checkDigit(const QString& base) {
  static const int weights[] = {9, 7, 3, 1, 9, 7, 3};
  if (base.size() < 7) return -1;
  int sum = 0;
  for (int i = 0; i < 7; ++i) {
    if (base[i] < QLatin1Char('0') || base[i] > QLatin1Char('9')) return -1;
    sum += (base[i].unicode() - '0') * weights[i];
  }
  return (10 - sum % 10) % 10;
}

int AdoszamEllenorzes(const QString& text) {
  QString digits;
  // The 13-character form drops indices 8 and 10 whatever characters stand there: "12345676-2-41"
  // becomes "12345676241", which passes with VAT type 2, region 41 and check digit 6.
  if (text.size() == 11)
    digits = text;
  else if (text.size() == 13)
    digits = text.left(8) + text.mid(9, 1) + text.mid(11, 2);
  else
    return -1;
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -2;
  // The digits hold the base at 0 to 6, the check digit at 7, the VAT type at 8 and the region at
  // 9 and 10; all digits were tested above, so toInt cannot fail here.
  const QChar vatType = digits[8];
  if (vatType != QLatin1Char('1') && vatType != QLatin1Char('2') && vatType != QLatin1Char('4') &&
      vatType != QLatin1Char('5'))
    return -3;
  const int region = digits.mid(9, 2).toInt();
  if (!((region >= 2 && region <= 20) || (region >= 22 && region <= 44) || region == 51)) return -4;
  // checkDigit reads only the first seven digits, so the check digit is compared with the value
  // computed from the base.
  if (digits[7].unicode() - '0' != checkDigit(digits)) return -5;
  return 0;
}

EntryWarning adoszamEntry(const QString& value, const QString& country) {
  // An empty value or a non-Hungarian partner gives no message, and clearRegisterCheck stays
  // false.
  if (value.isEmpty() || country != kHungary) return {};
  EntryWarning warning;
  const QString digits = withoutHyphens(value);
  if (digits.size() != 11) {
    warning = {QString(), kWrongLength};
  } else {
    const QChar type = digits[8];
    const bool belongsHere = type == QLatin1Char('1') || type == QLatin1Char('2') || type == QLatin1Char('4');
    warning = checkedOrMisplaced(value, belongsHere,
                                 QStringLiteral("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös "
                                                "adószám:\" mezőbe kell írni!"));
  }
  // A changed number has not been checked against the register yet.
  warning.clearRegisterCheck = true;
  return warning;
}

EntryWarning csoportosEntry(const QString& value) {
  if (value.isEmpty()) return {};
  const QString digits = withoutHyphens(value);
  // A group number must have VAT type 5; the length test counts the digits without hyphens, the
  // same way as adoszamEntry.
  if (digits.size() != 11) return {QString(), kWrongLength};
  return checkedOrMisplaced(
      value, digits[8] == QLatin1Char('5'),
      QStringLiteral("A megadott adószám NEM csoportos közös adószám, ezt nem lehet ebbe a mezőbe kell írni!"));
}

bool taxFieldEditable(const QString& country, const QString& fieldValue) {
  return country == kHungary || !fieldValue.isEmpty();
}

int statusImage(const QString& country, const QString& result) {
  // Image numbers are returned as given: 6 with no result or for a foreign partner, 41 for "OK",
  // 56 for "ERR" or "HIBÁS", and 42 for any other result.
  if (country != kHungary || result.isEmpty()) return 6;
  if (result == QLatin1String("OK")) return 41;
  if (result == QLatin1String("ERR") || result == QStringLiteral("HIBÁS")) return 56;
  return 42;
}

bool statusEnabled(const QString& adoszam, const QString& country) {
  return !isBlankTaxNumber(adoszam) && country == kHungary;
}

QString statusText(const QString& name, const QString& adoszam, const QString& result, const QDateTime& checkedAt) {
  if (isBlankTaxNumber(adoszam)) return QStringLiteral("Nincs adószám");
  const QString head = name + QStringLiteral("\rAdószám: ") + adoszam + QLatin1Char('\r');
  // An invalid time means no register check was ever made; the lines are separated by \r.
  if (!checkedAt.isValid()) return head + QStringLiteral("NAV Adószámellenőrzés még nem történt.");
  return head + QStringLiteral("NAV Adószámellenőrzés eredménye: ") + result + QStringLiteral(" (") +
         checkedAt.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) + QLatin1Char(')');
}

bool isBlankTaxNumber(const QString& value) {
  // The mask is compared untrimmed, so it must match exactly, spaces included.
  return value.trimmed().isEmpty() || value == QStringLiteral("        - -  ");
}

}  // namespace zelvik::tax
