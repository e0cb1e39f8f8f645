// A 10,000-row list written to PDF through the print control panel against the same rows
// written as semicolon-separated text by the panel's text export, in one run on the same
// server: prints the median of each and their ratio (goal: the PDF at most 5 times the text).
//
// Both sides start from the list's query closed and run the panel's "Exportálás fájlba"
// with a file name the save dialog answers, so each includes opening the query (fetch),
// storing the report's settings in _reports and _reports_items, and writing the file
// through a temporary file and a rename.
//   PDF:  the measuring pass over every value of every row in its font, the totals pass,
//         placing the columns, the layout pass of the pages and the PDF drawing.
//   text: every checked column's plain text of every row, quoted and joined, encoded in
//         code page 1250; the query is closed again afterwards.
// The runs alternate, so a slower moment of the machine falls on all of them.
//
// Then the drawing alone, of the same laid-out pages, alternating as well:
//   report's writer: the pages drawn by the page painter on the report's PDF device, the
//         fonts cut down and the file written through a temporary file and a rename.
//   Qt's writer: the same pages printed on a QPrinter that writes a PDF file (what Qt's
//         PDF writer gives), as the report wrote its PDFs before it had a writer of its own.
//
//   bench_report_pdf [rows] [repeats]
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "print/report.h"
#include "print/report_init_form.h"

using namespace zelvik;

namespace {

void createList(TDM& dm, int rows) {
  dm.ExecSQL(
      QStringLiteral(
          "create temp table bench_lista as select g as kod, 'Partner ' || (g % 977) || ' Kereskedelmi Kft.' as nev,"
          " (array['Budapest','Győr','Pécs','Debrecen','Szeged'])[1 + g % 5] as varos,"
          " 'Projekt ' || g || ' – ' || repeat('leírás ', 1 + g % 4) as leiras,"
          " round((g * 7919 % 10000000) / 3.0, 2)::numeric(16,2) as osszeg,"
          " date '2026-01-01' + (g % 365) as datum,"
          " (array['Nyitott','Lezárt','Folyamatban'])[1 + g % 3] as statusz"
          " from generate_series(1, %1) g")
          .arg(rows));
}

struct ListReport {
  report::Report report{QStringLiteral("ProjektekLista")};
  report::Band* header = nullptr;
  report::Band* detail = nullptr;
  report::Band* summary = nullptr;

  explicit ListReport(Dataset& data) {
    using namespace report;
    report.dataset = &data;
    report.title = QStringLiteral("Projektek");
    Label* title = report.addBand(BandType::Title)->add<Label>(QStringLiteral("QRLabelT"));
    title->caption = QStringLiteral("Projektek listája");
    title->stretchToBand = true;
    header = report.addBand(BandType::ColumnHeader);
    detail = report.addBand(BandType::Detail, QStringLiteral("QRBand_Detail"));
    summary = report.addBand(BandType::Summary);
    const struct {
      const char* caption;
      const char* field;
      const char* mask;
    } columns[] = {{"Kód", "kod", ""},
                   {"Partner", "nev", ""},
                   {"Város", "varos", ""},
                   {"Leírás", "leiras", ""},
                   {"Összeg", "osszeg", "###,###,###,##0"},
                   {"Dátum", "datum", "yyyy.mm.dd"},
                   {"Státusz", "statusz", ""}};
    int tag = 1;
    for (const auto& column : columns) {
      Label* label = header->add<Label>();
      label->caption = QString::fromUtf8(column.caption);
      DataText* text = detail->add<DataText>();
      text->field = QString::fromUtf8(column.field);
      text->mask = QString::fromUtf8(column.mask);
      label->tag = text->tag = tag++;
      label->width = text->width = 60;
    }
    Sum* total = summary->add<Sum>();
    total->field = QStringLiteral("osszeg");
    total->mask = QStringLiteral("###,###,###,##0");
    total->tag = 5;
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;

  TDM dm;
  dm.ZConnection().connectToServer();
  CurrentUser().UserId = QStringLiteral("admin");
  createList(dm, rows);
  Dataset query(nullptr, &dm.ZConnection(), QStringLiteral("BenchListaZQuery"));
  query.setSql({QStringLiteral("select * from bench_lista order by kod")});
  ListReport list(query);

  ScriptedDialogs dialogs;
  Dialogs::install(&dialogs);
  Report_Init_Form panel;
  panel.handOver(&list.report, list.header, list.detail, list.summary, 49, QStringLiteral("Normal"));
  panel.show();
  QApplication::processEvents();

  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("lista.pdf"));
  const QString csv = folder.filePath(QStringLiteral("lista.csv"));
  const auto timed = [&](const QString& fileName) {
    query.close();
    dialogs.answerFile(fileName);
    QElapsedTimer timer;
    timer.start();
    panel.Export->trigger();
    return timer.nsecsElapsed() / 1e6;
  };
  std::vector<double> pdfMs, csvMs;
  for (int i = 0; i < repeats; ++i) {
    pdfMs.push_back(timed(pdf));
    csvMs.push_back(timed(csv));
  }
  // Where the PDF's time goes, once more step by step.
  query.close();
  QElapsedTimer step;
  step.start();
  panel.ReportPrepare(false);
  const double prepareMs = step.nsecsElapsed() / 1e6;
  step.restart();
  report::Document document;
  report::layout({&list.report}, document);
  const double layoutMs = step.nsecsElapsed() / 1e6;
  const QString qtPdf = folder.filePath(QStringLiteral("lista-qt.pdf"));
  std::vector<double> drawMs, qtDrawMs;
  bool drawn = true;
  for (int i = 0; i < repeats; ++i) {
    step.restart();
    drawn = report::writePdf(document, pdf) && drawn;
    drawMs.push_back(step.nsecsElapsed() / 1e6);
    step.restart();
    QPrinter printer(QPrinter::HighResolution);
    report::setupPrinter(printer, document);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qtPdf);
    drawn = report::print(document, printer) && drawn;
    qtDrawMs.push_back(step.nsecsElapsed() / 1e6);
  }
  const qint64 ownBytes = QFileInfo(pdf).size();
  const qint64 qtBytes = QFileInfo(qtPdf).size();
  Dialogs::install(nullptr);
  const bool written =
      drawn && ownBytes > 0 && QFileInfo(csv).size() > 0 && qtBytes > 0 && dialogs.calls().size() == 2u * repeats;
  std::printf("rows:                         %d (%d pages)\n", rows, int(panel.lastDocument().pages.size()));
  std::printf("text export (median of %d):    %.1f ms\n", repeats, median(csvMs));
  std::printf("PDF from the panel (median):  %.1f ms   ratio %.2f (goal <= 5)\n", median(pdfMs),
              median(pdfMs) / median(csvMs));
  std::printf("  of which: open and measure %.1f ms, layout %.1f ms\n", prepareMs, layoutMs);
  std::printf("drawing the pages (median of %d): report's writer %.1f ms, Qt's writer %.1f ms   ratio %.2f\n", repeats,
              median(drawMs), median(qtDrawMs), median(qtDrawMs) / median(drawMs));
  std::printf("  file sizes: %lld bytes (Qt's writer: %lld bytes)\n", static_cast<long long>(ownBytes),
              static_cast<long long>(qtBytes));
  if (!written) std::fprintf(stderr, "a file was not written or a message was shown\n");
  return written ? 0 : 1;
}
