/*
 * Writes a user's print settings for a report, and its column slots, into the shared report
 * tables. Each write selects the row by its key, edits it if found or appends a new one otherwise,
 * sets every column and posts, so one call both inserts and updates. The kod that SetReport
 * returns is the report_kod its items take, and ClearAllReportItem deletes every slot under a kod.
 */
#include "data/report_store.h"

#include <initializer_list>
#include <utility>

#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// Opens a query that holds at most the one row to be written, ready for a new row
// without kod, which the database assigns.
void openForWrite(TDM& dm, Dataset& query) {
  query.open();
  dm.AutoDisableReqField(query);
  // An empty result means no row has that key yet, so a new row is appended; otherwise only the
  // first row is edited.
  if (query.isEmpty()) {
    query.append();
  } else {
    query.first();
    query.edit();
  }
}

void setInts(Dataset& query, std::initializer_list<std::pair<const char*, int>> values) {
  // Each name must be a field of the opened query, and every value is written as an int.
  for (const auto& [field, value] : values) query.field(QString::fromLatin1(field)).setValue(value);
}

}  // namespace

int SetReport(TDM& dm, const QString& userid, const QString& reportname, int oriental, int page, int margin_left,
              int margin_right, int margin_top, int margin_bottom, int emptycol) {
  Dataset query(nullptr, &dm.ZConnection(), QStringLiteral("SetReportSQL"));
  query.setSql({QStringLiteral("select *"), QStringLiteral("   from _reports"),
                QStringLiteral("   where _reports.userid = :userid"),
                QStringLiteral("     and _reports.reportname = :reportname")});
  query.setParam(QStringLiteral("userid"), userid);
  query.setParam(QStringLiteral("reportname"), reportname);
  openForWrite(dm, query);
  // The key columns are set as well, because an appended row would otherwise lack them.
  query.field(QStringLiteral("userid")).setValue(userid);
  query.field(QStringLiteral("reportname")).setValue(reportname);
  setInts(query, {{"oriental", oriental},
                  {"page", page},
                  {"margin_left", margin_left},
                  {"margin_right", margin_right},
                  {"margin_top", margin_top},
                  {"margin_bottom", margin_bottom},
                  {"emptycol", emptycol}});
  query.post();
  // This is read after post, so for a new row kod holds what the database assigned.
  return query.field(QStringLiteral("kod")).asInteger();
}

void ClearAllReportItem(TDM& dm, int kod) {
  dm.ExecSQL(QStringLiteral("delete from _reports_items where report_kod = ") + QString::number(kod));
}

void SetReportItem(TDM& dm, int report_kod, int fieldid, int fieldno, int fieldcheck, int size_min, int size_max) {
  Dataset query(nullptr, &dm.ZConnection(), QStringLiteral("SetReportItemSQL"));
  query.setSql({QStringLiteral("select *"), QStringLiteral("  from _reports_items"),
                QStringLiteral("   where _reports_items.report_kod = ") + QString::number(report_kod),
                QStringLiteral("     and _reports_items.fieldid = ") + QString::number(fieldid)});
  openForWrite(dm, query);
  setInts(query, {{"report_kod", report_kod},
                  {"fieldid", fieldid},
                  {"fieldno", fieldno},
                  {"fieldcheck", fieldcheck},
                  {"size_min", size_min},
                  {"size_max", size_max}});
  query.post();
}

}  // namespace zelvik
