#pragma once

#include <QString>

class QWidget;

namespace zelvik {

namespace report {
class Band;
class Report;
}  // namespace report

// Hands a list report to the print control panel ("Nyomtatást vezérlő panel") and shows
// the panel modally above the opener. The header band's labels are the columns (caption:
// title, tag: column key); the detail band holds one data text per column with the same
// tag; the summary band may hold one sum per tag. The report number names the report
// whose settings are remembered and stored.
void OpenPrintPanel(QWidget* opener, report::Report& report, report::Band* headerBand, report::Band* detailBand,
                    report::Band* summaryBand, int reportNumber, const QString& style = QStringLiteral("Normal"));

}  // namespace zelvik
