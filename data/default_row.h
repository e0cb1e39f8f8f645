#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelvik {

class Session;

// A flag that marks one row of each group as its default (an address of each type, a
// partner's bank account, the status new projects get).
struct DefaultRowRule {
  QString table;
  QString flag;
  QStringList groupColumns;  // integer columns whose values make a group; none: the whole table
  // After a save that leaves the flag off, the group's only row carries it all the same.
  bool soleRowIsDefault = false;
  // After a delete that took the default away, the smallest code of the group takes it.
  bool smallestTakesOver = false;
};

// The row just saved or deleted: its code, its flag as saved and the values of the group
// columns, in the rule's order.
struct DefaultRowChange {
  enum class Kind { Saved, Deleted };
  Kind kind = Kind::Saved;
  int kod = 0;
  bool flagged = false;
  QList<int> group;
};

// Brings the group to the rule after a row's change: a row saved as default takes the
// flag from the others of its group. The statements are one transaction with the row's
// own (the caller's, when one is open), and changes of the same group from other
// workstations wait for each other, so they never leave two defaults. Throws DbError;
// the old default then stays.
void settleDefaultRow(Session& session, const DefaultRowRule& rule, const DefaultRowChange& change);

}  // namespace zelvik
