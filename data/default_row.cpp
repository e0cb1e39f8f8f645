/*
 * Keeps one default row per group after a save or delete by issuing SQL through the session.
 * settleDefaultRow makes sure a transaction is open, and settle takes an advisory lock and then
 * runs the one UPDATE that the change calls for.
 */
#include "data/default_row.h"

#include <QVariant>
#include <QVector>

#include "data/db_error.h"
#include "data/session.h"

namespace zelvik {

namespace {

// Quotes a name as an SQL identifier, doubling any embedded double quote.
QString identifier(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// " AND g1 = $n AND g2 = $n+1 ...", the group's values appended to params.
QString groupCondition(const DefaultRowRule& rule, const DefaultRowChange& change, QVector<QVariant>& params) {
  QString condition;
  for (int i = 0; i < rule.groupColumns.size(); ++i) {
    // The placeholder number is the parameter count after the append; a group value missing from
    // the change becomes 0.
    params << change.group.value(i);
    condition += QStringLiteral(" AND ") + identifier(rule.groupColumns[i]) + QStringLiteral(" = $") +
                 QString::number(params.size());
  }
  return condition;
}

void settle(Session& session, const DefaultRowRule& rule, const DefaultRowChange& change) {
  const QString table = identifier(rule.table);
  const QString flag = identifier(rule.flag);
  // The lock key is table.flag, so changes under this rule wait for each other in every group
  // until the transaction ends.
  QVector<QVariant> params{rule.table + QLatin1Char('.') + rule.flag};
  // One group at a time: a default saved at another workstation meanwhile is seen.
  session.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext($1))"), params);
  params.clear();
  if (change.kind == DefaultRowChange::Kind::Deleted) {
    if (!rule.smallestTakesOver) return;
    const QString group = groupCondition(rule, change, params);
    // The group condition is built once and appears in both subqueries with the same placeholders
    // and parameters.
    session.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + flag +
                     QStringLiteral(" = 1 WHERE kod = (SELECT min(kod) FROM ") + table + QStringLiteral(" WHERE true") +
                     group + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") +
                     flag + QStringLiteral(" = 1") + group + QLatin1Char(')'),
                 params);
    return;
  }
  // The code is $1, so the group's placeholders start at $2.
  params << change.kod;
  const QString group = groupCondition(rule, change, params);
  if (change.flagged) {
    session.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + flag + QStringLiteral(" = 0 WHERE ") +
                     flag + QStringLiteral(" <> 0 AND kod <> $1") + group,
                 params);
  } else if (rule.soleRowIsDefault) {
    session.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + flag +
                     QStringLiteral(" = 1 WHERE kod = $1 AND (SELECT count(*) FROM ") + table +
                     QStringLiteral(" WHERE true") + group + QStringLiteral(") = 1"),
                 params);
  }
}

}  // namespace

void settleDefaultRow(Session& session, const DefaultRowRule& rule, const DefaultRowChange& change) {
  // With autocommit off or a transaction already open, the statements run in the caller's
  // transaction; otherwise they get their own.
  if (!session.autoCommit() || session.inTransaction()) {
    settle(session, rule, change);
    return;
  }
  Transaction transaction(session);
  settle(session, rule, change);
  transaction.commit();
}

}  // namespace zelvik
