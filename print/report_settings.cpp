/*
 * Keeps the print panel's settings for each report number in one array that lasts for the whole
 * run, and writes a report's settings to the database. ReportSettings hands out a reference into
 * that array, and ResetReportSettings refills it with defaults. StoreReportSettings writes the
 * entry under its report name, then replaces its item rows, all inside one transaction.
 */
#include "print/report_settings.h"

#include <QHash>
#include <stdexcept>

#include "data/current_user.h"
#include "data/report_store.h"
#include "data/session.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

std::array<ReportEntry, kLastReportNumber>& entries() {
  // A function-local static is built on first use and shared by every caller for the rest of the
  // run.
  static std::array<ReportEntry, kLastReportNumber> all{};
  return all;
}

int wholeMillimetres(const Decimal& value) { return static_cast<int>(value.toWhole()); }

}  // namespace

ReportEntry& ReportSettings(int reportNumber) {
  if (reportNumber < kFirstReportNumber || reportNumber > kLastReportNumber)
    throw std::out_of_range("report number out of range");
  // Report number 1 is index 0 and 120 is index 119.
  return entries()[reportNumber - kFirstReportNumber];
}

void ResetReportSettings() { entries().fill(ReportEntry{}); }

QString ReportName(int reportNumber) {
  // The shared name table names more reports; these are the ones this program prints.
  static const QHash<int, QString> names{
      {7, QStringLiteral("MunkatarsQuickRep")},
      {43, QStringLiteral("Projekt_statuszLista")},
      {44, QStringLiteral("Projekt_utemezesLista")},
      {45, QStringLiteral("Projekt_besorolasLista")},
      {49, QStringLiteral("ProjektekLista")},
      {63, QStringLiteral("projekt_vevo_lista")},
      {64, QStringLiteral("projekt_vevo_lista_teteles")},
      {76, QStringLiteral("projekt_vevo_lista_fkszam")},
  };
  // A number missing from the table gives an empty string, which StoreReportSettings treats as
  // nothing to store.
  return names.value(reportNumber);
}

void StoreReportSettings(TDM& dm, int reportNumber) {
  const QString name = ReportName(reportNumber);
  if (name.isEmpty()) return;
  const ReportEntry& entry = ReportSettings(reportNumber);
  Transaction transaction(dm.ZConnection());
  const int kod =
      SetReport(dm, CurrentUser().UserId, name, entry.orientation, entry.paper, wholeMillimetres(entry.rightMargin),
                wholeMillimetres(entry.leftMargin), wholeMillimetres(entry.topMargin),
                wholeMillimetres(entry.bottomMargin), entry.emptyColumns);
  // The old items are cleared first, so a slot that is empty now leaves no row behind.
  ClearAllReportItem(dm, kod);
  for (int slot = 0; slot < kReportSlots; ++slot) {
    const ReportColumnSlot& column = entry.columns[slot];
    // Empty slots are skipped, and each stored item keeps its slot index, so the slot numbers can
    // have gaps.
    if (!column.occupied()) continue;
    SetReportItem(dm, kod, slot, column.headerPosition, column.checked ? 1 : 0, column.minWidth, column.maxWidth);
  }
  transaction.commit();
}

void StoreReportSettings(int reportNumber) { StoreReportSettings(TDM::instance(), reportNumber); }

}  // namespace zelvik
