#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {

// The staff window's statement, without a database or widgets.
namespace munkatars {

// The in-use filter's choices.
inline const QString kInUse = QStringLiteral("Használatban");
inline const QString kInactive = QStringLiteral("Inaktív");
inline const QString kAll = QStringLiteral("Mind");

// The design text: names starting with ":nev", the in-use line, the order line. Line 3
// keeps the placeholder row 0 out of the list, as every list does.
QStringList designLines();
inline constexpr int kInUseLine = 4;
inline constexpr int kOrderLine = 5;

}  // namespace munkatars

// The in-use filter's choices as the query takes them: "Használatban", "Inaktív" or
// "Mind" (anything else counts as "Mind").
QString munkatarsInUseLine(const QString& choice);

}  // namespace zelvik
