#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zelvik {

class Dataset;
class Session;

// The calendar of the main window as text and rules: its two queries, the filter lines,
// the default date range, the row colours and what a row opens. No widgets and no
// database here, so every rule is testable on its own.
namespace calendar {

// The calendar query has 123 lines; its filter stands in lines 100 to 102, outside the
// window sums, so the balances always run from the first calendar day whatever is shown.
inline constexpr int kCalendarLineCount = 123;
inline constexpr int kFilterLine = 100;
// After the filter the rows are shown in the order of the running balances.
inline constexpr int kOrderLine = 103;

// The amount columns, in the grid's order.
inline const QStringList kAmountFields{
    QStringLiteral("terv_osszeg"),         QStringLiteral("varhato_osszeg"),   QStringLiteral("teny_osszeg"),
    QStringLiteral("fizetendo"),           QStringLiteral("fizetett"),         QStringLiteral("egyenleg"),
    QStringLiteral("egyenleg_tervnelkul"), QStringLiteral("egyenleg_csakteny")};
// The grid's designed columns: the visible fields in their order.
QStringList gridFields();
inline const QString kAmountFormat = QStringLiteral("###,###,###,###,##0");

// Lines 0 to 122, the filter lines still empty.
QStringList calendarQueryLines();
// The all-time totals of the five item amounts: no correction branch, no filter.
QStringList totalsQueryLines();

struct Filter {
  QDate from;
  QDate to;
  int partnerKod = 0;  // 0: every partner
  int projektKod = 0;  // 0: every project
};

// The three filter lines (100, 101, 102); codes go in as integers, dates as 'yyyy-mm-dd'.
QStringList filterLines(const Filter& filter);
// Writes the filter lines into a calendar query's text.
void writeFilterLines(QStringList& lines, const Filter& filter);

// The date range a showing starts with: 1 January of the year of today - 90 days, to
// 31 December of this year.
QDate defaultFromDate(const QDate& today);
QDate defaultToDate(const QDate& today);

// Whole days from 1 January 2001, the base of the day stripes.
int dayCount(const QDate& date);
inline constexpr int kCorrectionProjekt = -1;
// The background of a calendar row: correction rows red, the other days striped by the
// parity of their week number and of their day count.
QColor rowColor(const QDate& datum, int het, int projekt);
// What the grid shows below its last row.
QColor gridBackground();

// Where opening a calendar row leads.
enum class RowTarget {
  CorrectionTable,    // a correction row: the correction table on its date
  ProjectSheet,       // the row's project's data sheet
  ProjectRegistry,    // a day without items
  EmptyProjectSheet,  // items of no project: the empty project's data sheet
};
// `amounts` are the row's five item amounts (terv, várható, tény, fizetendő, fizetett);
// an empty one counts as 0.
RowTarget rowTarget(int projekt, const QList<QVariant>& amounts);

// Names of the partners and projects that calendar rows show. Each code is asked once;
// a miss brings the names of every uncached code of the rows in one query per table, so
// showing and scrolling the calendar never costs a query per row.
class NameCache {
 public:
  explicit NameCache(Session* session = nullptr) : m_session(session) {}
  // The session the names are read on; the cache is emptied when it changes.
  void setSession(Session* session);

  // The partner's name (partner.nev); empty for 0 or an unknown code.
  QString partner(int kod);
  // The project's description (projektek.leiras); empty for 0 or an unknown code.
  QString projekt(int kod);
  // Brings the names of the codes not yet known, in one query per table.
  void prefetch(const QList<int>& partnerCodes, const QList<int>& projectCodes);
  // Forgets every name (a refresh shows names changed meanwhile).
  void clear();
  // Queries run since the cache was made, for those who watch the cost.
  int queries() const { return m_queries; }

 private:
  struct Table {
    QString select;  // "SELECT kod, <name> FROM <table> WHERE kod IN ("
    QHash<int, QString> names;
  };
  QString name(Table& table, int kod);
  void fetch(Table& table, const QList<int>& codes);

  Session* m_session;
  Table m_partners{QStringLiteral("SELECT kod, nev FROM partner WHERE kod IN ("), {}};
  Table m_projects{QStringLiteral("SELECT kod, leiras FROM projektek WHERE kod IN ("), {}};
  int m_queries = 0;
};

// Gives a calendar query its calculated fields partner_str and projekt_str. The first
// row shown after an open brings the names of all its rows' codes into the cache at
// once; the cache is emptied whenever the query opens.
void addNameFields(Dataset& query, NameCache& names);

// The calendar's fields: labels, formats, the hidden code columns, read-only throughout.
void setupCalendarFields(Dataset& query);
void setupTotalsFields(Dataset& query);

}  // namespace calendar
}  // namespace zelvik
