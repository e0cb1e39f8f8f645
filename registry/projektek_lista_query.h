#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "data/decimal.h"
#include "registry/projektek_query.h"

namespace zelvik {

struct TProjektForgalomInfo;

// The project list report's query, filter line and money columns, without database or
// widgets.
namespace projektek_lista {

// The 22 design lines; lines 6 to 21 are slots.
QStringList designLines();

inline constexpr int kFirstSlotLine = 10;  // partner, classification, status, schedule,
                                           // checker, in use, code: lines 10 to 16
inline constexpr int kOrderLine = 20;

enum class Order { Code, Partner };

// A code filter names one project: the other filters are dropped so as not to hide it.
projektek::Filters effective(const projektek::Filters& filters);
// The value of the :helyszin, :leiras and :megjegyzes parameters: the text taken
// literally (LIKE characters escaped), matched from the start.
QString textParam(const QString& text);
// Lines 10 to 16 for the (effective) filters.
QStringList slotLines(const projektek::Filters& filters);
QString orderLine(Order order);

// The names the picked filters show.
struct PickedNames {
  QString partner;
  QString besorolas;
  QString statusz;
  QString utemezes;
  QString ellenorzi;
};
// The report's filter line: "Szűrő:" and the active filters joined by "  *  "; empty when
// no filter is active.
QString filterCaption(const projektek::Filters& filters, const PickedNames& names);

// The sixteen money columns in print order, with their tags (15 to 24 and 26 to 31),
// their titles and their values.
inline constexpr int kMoneyCount = 16;
struct MoneyColumn {
  int tag;
  const char* field;
  const char* title;
};
const std::array<MoneyColumn, kMoneyCount>& moneyColumns();
// A project's money columns from its turnover figures, rounded where the list rounds.
std::array<Decimal, kMoneyCount> moneyValues(const TProjektForgalomInfo& info);

inline constexpr char kMoneyMask[] = "###,###,###,##0.00";

}  // namespace projektek_lista
}  // namespace zelvik
