#pragma once

#include <QString>
#include <QStringList>

// The partner window's statements and those of its own lists, without a database or
// widgets. The filter lines are in partner_filter.h.
namespace zelvik::partner {

// The list's design text: lines 0 to 19 (the query, its slots empty) and line 20, where
// the filter lines go.
inline constexpr int kFirstFilterLine = 20;
QStringList designLines();
// The list's text for the filter lines in force and an order line.
QStringList listLines(const QStringList& filterLines, const QString& orderLine);

// The discounts given to the partner ":Partner_kod", and those still free for it.
QStringList kedvezmenyLines();
QStringList szabadKedvezmenyLines();
// The partner's own seat (code 0, type 0) and its address book, by address type.
QStringList cimvalasztoLines();
// The languages besides Hungarian, in their order.
QStringList langKeyLines();
// The rows of one of the partner's lists (":partner_kod") in the given order.
QStringList subListLines(const QString& table, const QString& order);

// Every discount of the partner, in one statement.
QString removeDiscountsStatement(int partnerKod);
// Whether the ISO status lets a supplier deliver: "1" yes, "0" no.
QString isoPermittedStatement(int isoKod);

}  // namespace zelvik::partner
