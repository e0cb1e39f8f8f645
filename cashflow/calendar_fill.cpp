/*
 * Rebuilds the table of days. calendarDays lists 7300 days starting 1825 days before today, each
 * with its ISO week number. fillCalendar then works inside one transaction: it creates the table
 * when needed, locks it, deletes every row and inserts the list in batches of parameterised
 * multi-row INSERTs.
 */
#include "cashflow/calendar_fill.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include "data/session.h"

namespace zelvik::calendar {

namespace {

const QString kCreateTable = QStringLiteral(
    "CREATE TABLE public.\"_Flw_naptar\"(  kod serial,  datum date,  het smallint,  CONSTRAINT \"_Flw_naptar_pkey\" "
    "PRIMARY KEY (kod))WITHOUT OIDS;");

// Numbers the placeholders two per row, so rows = 2 gives ($1, $2), ($3, $4), matching the datum,
// het order in which insertDays fills params.
QString insertText(int rows) {
  QString text = QStringLiteral("INSERT INTO \"_Flw_naptar\" (datum, het) VALUES ");
  text.reserve(text.size() + rows * 16);
  for (int row = 0; row < rows; ++row) {
    if (row > 0) text += QStringLiteral(", ");
    text += QStringLiteral("($%1, $%2)").arg(2 * row + 1).arg(2 * row + 2);
  }
  return text;
}

void createTableWhenMissing(Session& session) {
  const PgResult found = session.exec(QStringLiteral("SELECT to_regclass('public.\"_Flw_naptar\"') IS NULL"));
  // PostgreSQL sends a boolean as the text 't' or 'f'; to_regclass gives null when the name
  // resolves to no table, so 't' means the table must be created.
  if (found.text(0, 0) == QLatin1String("t")) session.exec(kCreateTable);
}

void insertDays(Session& session, const QList<CalendarDay>& days) {
  QVector<QVariant> params;
  params.reserve(2 * kFillBatchRows);
  QString fullBatch;
  for (qsizetype start = 0; start < days.size(); start += kFillBatchRows) {
    // 7300 days give seven batches of 1000 and a last one of 300.
    const int rows = static_cast<int>(qMin<qsizetype>(kFillBatchRows, days.size() - start));
    params.clear();
    for (int row = 0; row < rows; ++row) {
      const CalendarDay& day = days[start + row];
      params << QVariant(day.datum) << QVariant(day.het);
    }
    if (rows < kFillBatchRows) {
      session.exec(insertText(rows), params);
      continue;
    }
    // The text for a full batch is built once and reused; only a short last batch gets its own
    // text.
    if (fullBatch.isEmpty()) fullBatch = insertText(rows);
    session.exec(fullBatch, params);
  }
}

}  // namespace

int isoWeekNumber(const QDate& date) { return date.weekNumber(); }

QList<CalendarDay> calendarDays(const QDate& today) {
  QList<CalendarDay> days;
  days.reserve(kFillDayCount);
  const QDate first = today.addDays(-kFillDaysBack);
  for (int i = 0; i < kFillDayCount; ++i) {
    const QDate day = first.addDays(i);
    days.append({day, isoWeekNumber(day)});
  }
  return days;
}

int fillCalendar(Session& session, const QDate& today) {
  const QList<CalendarDay> days = calendarDays(today);
  session.ensureAlive(QStringLiteral("ZQuerynaptar"), QStringLiteral("Dataset"), 30);
  Transaction transaction(session);
  createTableWhenMissing(session);
  // A second workstation filling at the same time waits here instead of deleting only
  // the rows it saw and leaving both fills' rows behind. Readers are not blocked: they
  // keep seeing the old calendar until the commit.
  session.exec(QStringLiteral("LOCK TABLE \"_Flw_naptar\" IN EXCLUSIVE MODE"));
  session.exec(QStringLiteral("DELETE FROM \"_Flw_naptar\""));
  insertDays(session, days);
  transaction.commit();
  return static_cast<int>(days.size());
}

}  // namespace zelvik::calendar
