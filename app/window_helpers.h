#pragma once

#include <QDate>
#include <QString>

#include "data/decimal.h"

class QLabel;

namespace zelvik {

// Set at installation: the maker's address printed under every report.
inline constexpr char kMakerWebAddress[] = "www.korvanet.hu";

QDate FirstDayOfYear(const QDate& date);
QDate LastDayOfYear(const QDate& date);
QDate LastDayOfMonth(const QDate& date);

// A space between groups of three digits counted from the right, the minus sign kept
// next to the first digit ("-1234" -> "-1 234", "-123" -> "-123"); a text with a decimal
// comma is only trimmed.
QString GroupThousands(const QString& text);

// Builds the filter line of a printed report: "Szűrő:" first, then the parts joined by
// "  *  ".
void AppendFilterCaption(const QString& text, QString& caption);
void AppendFilterCaption(const QString& text, QLabel* label);

// The left-hand text of every report's page footer.
QString GetReportFooterText();

// How the started program's window should open. X11 programs choose their own window
// state, so it is accepted for the callers' sake and not passed on.
enum class ShowMode { Normal, Minimized, Maximized, Hidden };

// Starts a command line (program and arguments, quoted where they hold blanks) in the
// current folder. With `wait`: returns the program's exit code, keeping the windows alive
// while it runs; without: returns 0 as soon as it has started. -1 when it cannot start.
int RunProgram(const QString& commandLine, bool wait, ShowMode showMode = ShowMode::Normal);

// How dates and numbers go into SQL text, whatever the workstation's locale: dates as
// 'yyyy-mm-dd' (compact: 'yyyymmdd'), "." before decimals, no grouping.
struct SqlFormatSettings {
  QString shortDateFormat;
  QChar dateSeparator;
  QChar decimalSeparator;
  bool compact = false;

  QString date(const QDate& value) const;
  QString number(const Decimal& value) const;
};
const SqlFormatSettings& SqlFormat();
const SqlFormatSettings& CompactDateFormat();

}  // namespace zelvik
