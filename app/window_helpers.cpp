/*
 * Small helpers shared by windows and reports: the date bounds of a year or month, digit grouping,
 * a report's filter line and footer, starting external programs, and the fixed SQL formats. The
 * filter-line helpers extend a caption call by call. The two SQL formats are function-local
 * statics, created on first use and shared afterwards.
 */
#include "app/window_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>

#include "data/display_format.h"
#include "data/sql_text.h"

namespace zelvik {

namespace {
const QString kFilterHead = QStringLiteral("Szűrő:");
const QString kFilterSeparator = QStringLiteral("  *  ");
constexpr int kPollMs = 100;
}  // namespace

QDate FirstDayOfYear(const QDate& date) { return QDate(date.year(), 1, 1); }

QDate LastDayOfYear(const QDate& date) { return QDate(date.year(), 12, 31); }

// daysInMonth gives the month's length, e.g. 2024-02-10 gives 2024-02-29.
QDate LastDayOfMonth(const QDate& date) { return QDate(date.year(), date.month(), date.daysInMonth()); }

QString GroupThousands(const QString& text) {
  const QString trimmed = text.trimmed();
  // A text with a decimal comma is returned only trimmed.
  return trimmed.contains(QLatin1Char(',')) ? trimmed : format::groupThousands(trimmed);
}

void AppendFilterCaption(const QString& text, QString& caption) {
  // An empty caption first gets the head, even when the text is empty. Trace: "" with "A" gives
  // "Szűrő:A", then "B" gives "Szűrő:A  *  B".
  if (caption.isEmpty()) caption = kFilterHead;
  if (text.isEmpty()) return;
  if (caption != kFilterHead) caption += kFilterSeparator;
  caption += text;
}

void AppendFilterCaption(const QString& text, QLabel* label) {
  QString caption = label->text();
  AppendFilterCaption(text, caption);
  label->setText(caption);
}

QString GetReportFooterText() {
  return QStringLiteral("Készült a Zelvik CashFlow programmal - ") + QLatin1String(kMakerWebAddress);
}

int RunProgram(const QString& commandLine, bool wait, ShowMode showMode) {
  (void)showMode;
  QStringList arguments = QProcess::splitCommand(commandLine);
  if (arguments.isEmpty()) return -1;
  const QString program = arguments.takeFirst();
  // Without waiting, 0 means only that the program was started.
  if (!wait) return QProcess::startDetached(program, arguments, QDir::currentPath()) ? 0 : -1;

  QProcess process;
  process.setWorkingDirectory(QDir::currentPath());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted()) return -1;
  // Waits in 100 ms slices, handling events between them, so the windows keep responding.
  while (process.state() != QProcess::NotRunning) {
    if (!process.waitForFinished(kPollMs)) QCoreApplication::processEvents();
  }
  // A program killed by a signal has no exit code of its own: it failed, but it did start.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

QString SqlFormatSettings::date(const QDate& value) const {
  return compact ? sql::compactDateText(value) : sql::dateText(value);
}

QString SqlFormatSettings::number(const Decimal& value) const { return value.toPlainText(); }

const SqlFormatSettings& SqlFormat() {
  static const SqlFormatSettings format{QStringLiteral("yyyy-mm-dd"), QLatin1Char('-'), QLatin1Char('.'), false};
  return format;
}

const SqlFormatSettings& CompactDateFormat() {
  static const SqlFormatSettings format{QStringLiteral("yyyymmdd"), QLatin1Char('-'), QLatin1Char('.'), true};
  return format;
}

}  // namespace zelvik
