#pragma once

#include <QDateTime>
#include <QString>

// Hungarian tax numbers: the check of the number itself and what the partner window
// tells the user when one is typed. Every rule warns; a failing value is still stored.
namespace zelvik::tax {

// 0 when valid; -1 length neither 11 nor 13, -2 not all digits, -3 VAT type not 1, 2,
// 4 or 5, -4 regional code not in 02-20, 22-44 or 51, -5 wrong check digit. The
// thirteen-character form is judged on its digits alone (positions 9 and 11 skipped).
int AdoszamEllenorzes(const QString& text);

// The check digit of a seven-digit base: weights 9, 7, 3, 1, 9, 7, 3; -1 when the text
// does not start with seven digits.
int checkDigit(const QString& base);

// What typing a tax number into a field gives: a message to show (empty when none)
// and, for the partner's own tax number, whether the stored register check is cleared.
struct EntryWarning {
  QString caption;  // empty: the system's default message-box title
  QString text;
  bool clearRegisterCheck = false;
};

inline const QString kHungary = QStringLiteral("Magyarország");

// `Adoszam` of a partner in `country`; checked only for Hungarian partners.
EntryWarning adoszamEntry(const QString& value, const QString& country);
// `adoszam_csoportos`, checked whatever the country.
EntryWarning csoportosEntry(const QString& value);

// The group and EU tax fields can be edited for Hungarian partners, or while they hold a value.
bool taxFieldEditable(const QString& country, const QString& fieldValue);

// The image of the register-check status button and whether it is enabled.
int statusImage(const QString& country, const QString& result);
bool statusEnabled(const QString& adoszam, const QString& country);
// The text the status button shows.
QString statusText(const QString& name, const QString& adoszam, const QString& result, const QDateTime& checkedAt);

// An empty hyphenated form ("        - -  ") counts as no tax number.
bool isBlankTaxNumber(const QString& value);

}  // namespace zelvik::tax
