/*
 * Checks that a laid-out report Document comes out right as RTF, XLSX, PDF, printed output and
 * preview, by reading each file back. The helpers turn output into comparable data: rtfText
 * reduces RTF to plain text, zipEntry, sharedStrings and sheetCells pull cells out of the xlsx
 * archive, and pdfWords runs pdftotext for word boxes. Most tests query proba_tetel through the
 * fixture, build listReport, run layout into a Document, write it under the temp folder and
 * compare the result with expected Hungarian strings. PDF positions are compared in points,
 * converting layout pixels with pointsOf. The pdftotext and pdftoppm tools must be runnable.
 */
#include <zip.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

#include "data/decimal.h"
#include "print/report.h"
#include "print/report_private.h"
#include "tests/print/report_fixture.h"

using namespace zelvik;
using namespace zelvik::report;
using zelvik::test::pdfText;
using zelvik::test::ReportFixture;

namespace {

using ReportOutputTest = ReportFixture;

// The text of an RTF file: groups and control words dropped, \uN? escapes and the
// paragraph, tab and page marks decoded.
QString rtfText(const QByteArray& rtf) {
  QString text;
  const QRegularExpression word(QStringLiteral("^\\\\([a-z]+)(-?\\d+)? ?"));
  for (qsizetype at = 0; at < rtf.size();) {
    const char c = rtf[at];
    // Group braces and line breaks carry no text, so they are skipped; other control words such as
    // \b or \fs16 also add nothing.
    if (c == '{' || c == '}' || c == '\n') {
      ++at;
    } else if (c == '\\' && (rtf[at + 1] == '\\' || rtf[at + 1] == '{' || rtf[at + 1] == '}')) {
      // An escaped backslash or brace is a literal character.
      text += QLatin1Char(rtf[at + 1]);
      at += 2;
    } else if (c == '\\') {
      // Only the next 40 bytes go to the regex, which is enough for any control word this writer
      // emits.
      const QRegularExpressionMatch m = word.match(QString::fromLatin1(rtf.mid(at, 40)));
      // A backslash that is not a control word, such as a hex escape, stops decoding and leaves a
      // marker, so the text comparison fails visibly.
      if (!m.hasMatch()) return text + QStringLiteral("<bad control>");
      const QString name = m.captured(1);
      at += m.capturedLength(0);
      if (name == QLatin1String("u")) {
        text += QChar(static_cast<ushort>(static_cast<short>(m.captured(2).toInt())));
        if (rtf[at] == '?') ++at;
      } else if (name == QLatin1String("tab")) {
        text += QLatin1Char('\t');
      } else if (name == QLatin1String("par")) {
        text += QLatin1Char('\n');
      } else if (name == QLatin1String("page")) {
        text += QStringLiteral("<page>");
      } else if (name == QLatin1String("fonttbl") || name == QLatin1String("colortbl")) {
        // The opening brace was already dropped, so depth starts at 1; it ends just past the
        // closing brace, so no font or colour names reach the text.
        for (int depth = 1; depth > 0 && at < rtf.size(); ++at)  // the rest of the table's group
          depth += rtf[at] == '{' ? 1 : rtf[at] == '}' ? -1 : 0;
      }
    } else {
      // The test asserts that every byte is below 0x80, so plain bytes are ASCII.
      text += QLatin1Char(c);
      ++at;
    }
  }
  return text;
}

// Reads one entry of a zip file with libzip; it returns an empty array if the archive cannot be
// opened or the entry is missing.
QByteArray zipEntry(const QString& fileName, const char* entry) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
  if (!archive) return {};
  QByteArray content;
  zip_stat_t stat;
  if (zip_stat(archive, entry, 0, &stat) == 0) {
    zip_file_t* file = zip_fopen(archive, entry, 0);
    content.resize(static_cast<qsizetype>(stat.size));
    // A short read clears the buffer, so the caller sees empty content rather than a partial
    // entry.
    if (file && zip_fread(file, content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) content.clear();
    if (file) zip_fclose(file);
  }
  zip_close(archive);
  return content;
}

// A cell as the sheet holds it: its type attribute ("s" shared string, "" number), its
// value text, and its style index.
struct Cell {
  QString type;
  QString value;
  QString style;
};

// A <c> element records the current reference, type and style, and the following <v> fills that
// cell's value; a cell without <v> keeps an empty value.
std::map<QString, Cell> sheetCells(const QByteArray& sheet, const QStringList& shared) {
  std::map<QString, Cell> cells;
  QXmlStreamReader xml(sheet);
  QString reference;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
      reference = xml.attributes().value("r").toString();
      cells[reference] = {xml.attributes().value("t").toString(), {}, xml.attributes().value("s").toString()};
    } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
      const QString value = xml.readElementText();
      // With t="s" the value is an index into the shared strings, so v "3" becomes shared[3]; an
      // index out of range gives an empty string.
      cells[reference].value = cells[reference].type == QLatin1String("s") ? shared.value(value.toInt()) : value;
    }
  }
  return cells;
}

// Collects every <t> in document order, so list positions match the indexes that sheet cells refer
// to.
QStringList sharedStrings(const QByteArray& xml) {
  QStringList strings;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == QLatin1String("t")) strings << reader.readElementText();
  }
  return strings;
}

// The words of a PDF page with their boxes in points, as pdftotext places them.
struct Word {
  QString text;
  double left = 0;
  double right = 0;
};

// Waits up to 60 seconds for pdftotext -bbox writing to stdout; only x extents and text are kept,
// and words stay in output order.
std::vector<Word> pdfWords(const QString& fileName) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
  process.waitForFinished(60000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  std::vector<Word> words;
  for (const QRegularExpressionMatch& m : word.globalMatch(html))
    words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  return words;
}

// Converts a layout length to PDF points at 72 points per inch, e.g. 40 pixels becomes 40 * 72 /
// kPixelsPerInch points.
double pointsOf(double pixels) { return pixels * 72.0 / kPixelsPerInch; }

PageItem textItem(const QString& text, const QRectF& rect, const QFont& font, Align alignment, const QColor& color) {
  PageItem item;
  item.text = text;
  item.rect = rect;
  item.font = font;
  item.alignment = alignment;
  item.color = color;
  return item;
}

TEST_F(ReportOutputTest, RtfHoldsTheLinesWithTabStopsPagesAndHungarianLetters) {
  // The second page is then checked for the repeated header after a page mark.
  addRows(100, 80);
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  list->page.orientation = Orientation::Landscape;
  // 20 mm is 20 / 25.4 * 1440 = 1133.9 twips, which appears as \margl1134; landscape A4 gives
  // paper width 16838 and height 11906 twips.
  list->page.leftMm = 20;
  // Bolding the first summary control makes its run carry \b, so that run is checked together with
  // the Ö escape.
  static_cast<Label*>(list->band(BandType::Summary)->controls().front().get())->font.setBold(true);
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_GE(document.pages.size(), 2u);
  const QString fileName = temp.path() + QStringLiteral("/lista.rtf");
  ASSERT_TRUE(writeRtf(document, fileName));
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray rtf = file.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
  for (const char* bit : {"{\\fonttbl{\\f0\\fswiss\\fcharset238 Liberation Sans;}}", "\\paperw16838", "\\paperh11906",
                          "\\margl1134", "\\landscape", "\\tqr", "{\\f0\\fs16\\b \\u214?sszesen:}"})
    EXPECT_TRUE(rtf.contains(bit)) << bit;
  for (const char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  const QString text = rtfText(rtf);
  // One page mark between consecutive pages, so a two-page document has exactly one.
  EXPECT_EQ(text.count(QStringLiteral("<page>")), static_cast<int>(document.pages.size()) - 1);
  const QStringList lines = text.split(QLatin1Char('\n'));
  EXPECT_EQ(lines[0], QStringLiteral("Tételek listája"));
  // Columns are placed on tab stops, so each row line starts with a tab.
  EXPECT_EQ(lines[1], QStringLiteral("\tKód\tNév\tÖsszeg\tKelt"));
  EXPECT_EQ(lines[2], QStringLiteral("\t1\talma\t0,10\t2026.01.05"));
  EXPECT_TRUE(lines.contains(QStringLiteral("\t4\tőszibarack\t-0,05")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Összesen:\t1 234 648,10")));
  EXPECT_TRUE(lines.contains(QStringLiteral("<page>\tKód\tNév\tÖsszeg\tKelt")));
}

TEST_F(ReportOutputTest, SpreadsheetHoldsNumbersDatesAndTextsInColumns) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Band* summary = list->band(BandType::Summary);
  for (const auto& control : summary->controls()) control->font.setBold(true);
  // The mask's " Ft" suffix has to appear in styles.xml with its letters escaped as literals.
  static_cast<Sum*>(summary->controls().back().get())->mask = QStringLiteral("###,###,##0.00 Ft");
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  const QString fileName = temp.path() + QStringLiteral("/lista.xlsx");
  QString error;
  ASSERT_TRUE(writeXlsx(document, fileName, &error)) << error.toStdString();
  // Shared strings are read first because sheetCells resolves "s" cells through them.
  const QStringList shared = sharedStrings(zipEntry(fileName, "xl/sharedStrings.xml"));
  const std::map<QString, Cell> cells = sheetCells(zipEntry(fileName, "xl/worksheets/sheet1.xml"), shared);
  ASSERT_FALSE(cells.empty());
  // Columns: the distinct left edges 0 (title, kód, Összesen), 40 (page number), 50, 210, 330.
  const struct {
    const char* cell;
    const char* type;
    const char* value;
  } expected[] = {{"A1", "s", "Tételek listája"},
                  {"A2", "s", "Kód"},
                  {"C2", "s", "Név"},
                  {"D2", "s", "Összeg"},
                  {"A3", "", "1"},
                  {"C3", "s", "alma"},
                  {"D3", "", "0.1"},
                  {"E3", "", "46027"},  // 2026-01-05 as the spreadsheet counts days
                  {"D5", "", "1234567.05"},
                  {"C6", "s", "őszibarack"},
                  {"D6", "", "-0.05"},
                  {"A7", "s", "Összesen:"},
                  {"D7", "", "1234567.3"},
                  {"A8", "s", "Lap:"},
                  {"B8", "", "1"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.cell);
    const auto found = cells.find(QString::fromLatin1(e.cell));
    ASSERT_NE(found, cells.end());
    EXPECT_EQ(found->second.type, QString::fromLatin1(e.type));
    EXPECT_EQ(found->second.value, QString::fromUtf8(e.value));
  }
  EXPECT_EQ(cells.count(QStringLiteral("E6")), 0u);  // no date, no cell
  // The spreadsheet epoch 1899-12-30 is what turns 2026-01-05 into serial 46027.
  EXPECT_EQ(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 5)), 46027);
  // Bold and number formats are styles of their own.
  EXPECT_NE(cells.at(QStringLiteral("D7")).style, cells.at(QStringLiteral("D3")).style);
  EXPECT_NE(cells.at(QStringLiteral("A7")).style, cells.at(QStringLiteral("A2")).style);
  const QByteArray styles = zipEntry(fileName, "xl/styles.xml");
  // The unsuffixed number format comes from the other numeric columns.
  EXPECT_TRUE(styles.contains("formatCode=\"###,###,##0.00\"")) << styles.toStdString();
  EXPECT_TRUE(styles.contains("formatCode=\"###,###,##0.00 \\F\\t\""));  // letters are literals
  EXPECT_TRUE(styles.contains("formatCode=\"yyyy.mm.dd\""));
  EXPECT_TRUE(styles.contains("<b/>"));
  EXPECT_TRUE(zipEntry(fileName, "xl/workbook.xml").contains("name=\"Tételek listája\""));
}

// Each writer is given three targets it cannot create: a path under a regular file, a path under a
// missing folder, and a path that is an existing folder.
TEST_F(ReportOutputTest, FileThatCannotBeWrittenLeavesNothingAndSaysWhy) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  // A folder that is a file: not writable whoever runs the test.
  const QString locked = temp.path() + QStringLiteral("/zárolt");
  QFile plain(locked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QString occupied = temp.path() + QStringLiteral("/foglalt");
  // lista.pdf is made a folder with a child, so it cannot be removed or replaced by a file.
  ASSERT_TRUE(QDir().mkpath(occupied + QStringLiteral("/lista.pdf/tartalom")));
  using Writer = bool (*)(const Document&, const QString&, QString*);
  const struct {
    const char* name;
    Writer write;
  } writers[] = {{"pdf", &writePdf}, {"rtf", &writeRtf}, {"xlsx", &writeXlsx}};
  for (const auto& writer : writers) {
    for (const QString& target :
         {locked + QStringLiteral("/lista.") + writer.name, temp.path() + QStringLiteral("/nincs/lista.") + writer.name,
          occupied + QStringLiteral("/lista.pdf")}) {
      SCOPED_TRACE(target.toStdString());
      QString error;
      EXPECT_FALSE(writer.write(document, target, &error));
      EXPECT_TRUE(error.startsWith(QStringLiteral("A fájl nem írható: "))) << error.toStdString();
      // The message names the target in native separators, e.g. with backslashes on Windows.
      EXPECT_TRUE(error.endsWith(QDir::toNativeSeparators(target)));
    }
  }
  // With Hidden included, any leftover temporary or partial file, even dot-named, would appear
  // here.
  EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"foglalt", "zárolt"}));
  EXPECT_EQ(QDir(occupied).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"lista.pdf"});
  // A writer must not create the missing parent folder.
  EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/nincs")));
  // A file that is there already is replaced whole.
  const QString existing = temp.path() + QStringLiteral("/meglevo.rtf");
  QFile old(existing);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The 100000 bytes are far more than the report's RTF, so a writer that overwrote without
  // truncating would leave x runs behind.
  old.write(QByteArray(100000, 'x'));
  old.close();
  ASSERT_TRUE(writeRtf(document, existing));
  QFile replaced(existing);
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  const QByteArray content = replaced.readAll();
  EXPECT_TRUE(content.startsWith("{\\rtf1") && content.endsWith("}\n") && !content.contains('x' + QByteArray("xxx")));
}

// Texts of several fonts and colours share a page; texts that need shaping or a
// decorated font are drawn apart from the others. Every text reads in its place and order.
TEST_F(ReportOutputTest, TextsOfSeveralFontsAndColoursReadInOrderAtTheirAlignment) {
  QFont bold = defaultFont();
  bold.setBold(true);
  bold.setPointSizeF(12);
  QFont italic = defaultFont();
  italic.setItalic(true);
  QFont underlined = defaultFont();
  underlined.setUnderline(true);
  // An empty item list at the default page size; items are added below.
  Page page{PageSetup{}.pageSizePixels(), {}};
  const QRectF left(40, 100, 200, 17), right(300, 100, 150, 17), centre(40, 130, 200, 17);
  page.items = {textItem(QStringLiteral("Kimutatás címe"), QRectF(40, 40, 400, 24), bold, Align::Left, Qt::black),
                textItem(QStringLiteral("Árvíztűrő tükörfúrógép – 5%"), left, defaultFont(), Align::Left, Qt::black),
                textItem(QStringLiteral("1 234 567,30"), right, defaultFont(), Align::Right, Qt::red),
                textItem(QStringLiteral("AVAV Te P."), centre, italic, Align::Center, Qt::blue),
                textItem(QStringLiteral("Aláhúzott"), QRectF(300, 130, 150, 17), underlined, Align::Right, Qt::black),
                textItem(QStringLiteral("nyíl → jobbra"), QRectF(40, 160, 200, 17), bold, Align::Left, Qt::red)};
  Document document;
  document.pages.push_back(page);
  const QString fileName = temp.path() + QStringLiteral("/betuk.pdf");
  ASSERT_TRUE(writePdf(document, fileName));

  QStringList lines;
  for (const QString& line : pdfText(fileName).split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  // Texts on the same row merge into one extracted line, left one first, which checks both order
  // and row.
  EXPECT_EQ(lines, (QStringList{"Kimutatás címe", "Árvíztűrő tükörfúrógép – 5% 1 234 567,30", "AVAV Te P. Aláhúzott",
                                "nyíl → jobbra"}));

  const std::vector<Word> words = pdfWords(fileName);
  // Looks up the first word with exactly that text; a missing word records a failure and returns a
  // zero Word so the remaining checks still run.
  const auto word = [&](const char* text) {
    for (const Word& w : words)
      if (w.text == QString::fromUtf8(text)) return w;
    ADD_FAILURE() << "no word " << text;
    return Word{};
  };
  // Places agree with the layout's measure to a hundredth of a point or so.
  EXPECT_NEAR(word("Árvíztűrő").left, pointsOf(left.left()), 0.05);
  EXPECT_NEAR(word("567,30").right, pointsOf(right.right()), 0.05);
  // The right-aligned underlined text ends at 300 + 150 = 450 pixels.
  EXPECT_NEAR(word("Aláhúzott").right, pointsOf(450), 0.05);
  // Kerned pairs keep the shaped width: "AVAV" is narrower than its letters side by side.
  const double avav = textWidth(italic, QStringLiteral("AVAV"));
  EXPECT_NEAR(word("AVAV").right - word("AVAV").left, pointsOf(avav), 0.05);
  // Centred in a box whose centre is 40 + 200 / 2 = 140 pixels, so the text starts half of its
  // full width left of that point.
  EXPECT_NEAR(word("AVAV").left, pointsOf(centre.center().x() - textWidth(italic, QStringLiteral("AVAV Te P.")) / 2),
              0.05);
}

// A fill that the layout puts after a text covers it, as it did when every text was drawn
// on its own.
TEST_F(ReportOutputTest, FillDrawnAfterATextCoversIt) {
  Page page{PageSetup{}.pageSizePixels(), {}};
  const QRectF covered(40, 40, 200, 20), shown(40, 80, 200, 20);
  page.items.push_back(textItem(QStringLiteral("Eltakart szöveg"), covered, defaultFont(), Align::Left, Qt::black));
  page.items.push_back(textItem(QStringLiteral("Látható szöveg"), shown, defaultFont(), Align::Left, Qt::black));
  PageItem fill;
  // The fill comes after both texts in item order, and it only overlaps the first one.
  fill.kind = PageItem::Kind::Fill;
  fill.rect = covered;
  fill.color = QColor(255, 255, 0);
  page.items.push_back(fill);
  Document document;
  document.pages.push_back(page);
  const QString fileName = temp.path() + QStringLiteral("/takaras.pdf");
  ASSERT_TRUE(writePdf(document, fileName));
  EXPECT_TRUE(pdfText(fileName).contains(QStringLiteral("Látható szöveg")));
  // At 96 dpi a pixel of the picture is a report pixel.
  QProcess render;
  // -singlefile writes kep.png without a page-number suffix.
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-singlefile"),
                fileName, temp.path() + QStringLiteral("/kep")});
  ASSERT_TRUE(render.waitForFinished(60000));
  const QImage picture(temp.path() + QStringLiteral("/kep.png"));
  ASSERT_FALSE(picture.isNull());
  // Counts pixels with grey below 128, shrinking the rectangle by 2 pixels on every side so
  // anti-aliased edges of nearby items don't count.
  const auto darkPixels = [&](const QRectF& rect) {
    int dark = 0;
    for (int y = int(rect.top()) + 2; y < int(rect.bottom()) - 2; ++y)
      for (int x = int(rect.left()) + 2; x < int(rect.right()) - 2; ++x) dark += qGray(picture.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_EQ(darkPixels(covered), 0);
  EXPECT_GT(darkPixels(shown), 50);
  // The centre of the covered box must show the fill's own yellow, not just no dark pixels.
  EXPECT_EQ(QColor(picture.pixel(int(covered.center().x()), int(covered.center().y()))), QColor(255, 255, 0));
}

// The preview keeps its pages as pictures: texts go there as texts, never as the
// outlines of their letters, or a long list's preview would take gigabytes.
TEST(ReportPreviewPicture, KeepsTextsAsTexts) {
  Page page{PageSetup{}.pageSizePixels(), {}};
  qsizetype letters = 0;
  // 40 rows of about 30 letters each, 17 pixels apart.
  for (int row = 0; row < 40; ++row) {
    const QString text = QStringLiteral("Partner %1 Kereskedelmi Kft.").arg(row);
    page.items.push_back(textItem(text, QRectF(40, 40 + 17 * row, 300, 17), defaultFont(), Align::Left, Qt::black));
    letters += text.size();
  }
  QPicture picture;
  QPainter painter(&picture);
  paintPage(painter, page, 1200);
  painter.end();
  // Allows at most 50 bytes of picture per letter; glyph outlines would take far more.
  EXPECT_LT(picture.size(), 50 * letters);
}

TEST_F(ReportOutputTest, PrintingNeedsAPrinterAndTakesThePaperAndCopies) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  list->page.copies = 3;
  list->page.orientation = Orientation::Landscape;
  // A printer name that does not exist, so setupPrinter finds nothing to use.
  list->page.printerName = QStringLiteral("Nincs ilyen nyomtató");
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  // No printer is installed on a machine without a print server: a message, no crash.
  QPrinter printer(QPrinter::HighResolution);
  // Copies and orientation come from the document's page setup, even when no printer matches.
  setupPrinter(printer, document);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  QString error;
  EXPECT_FALSE(print(document, printer, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Nincs használható nyomtató")));
  // The same drawing on a printer that writes a file.
  const QString fileName = temp.path() + QStringLiteral("/nyomtatott.pdf");
  // Writing to a PDF file needs no print server, so the same document now prints.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  ASSERT_TRUE(print(document, printer, &error));
  const QString text = pdfText(fileName);
  EXPECT_TRUE(text.contains(QStringLiteral("őszibarack")));
  EXPECT_TRUE(text.contains(QStringLiteral("1 234 567,30")));
}

TEST_F(ReportOutputTest, PreviewIsAMaximisedPrintPreviewAboveItsParentUnlessReplaced) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  QWidget parent;
  parent.show();
  bool maximised = false;
  QWidget* shownParent = nullptr;
  int previewPages = 0;
  // The zero timer fires once showPreview's modal dialog runs its own event loop, so the dialog
  // can be inspected and closed from inside.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
    shownParent = dialog->parentWidget();
    QPrinter probe(QPrinter::HighResolution);
    probe.setOutputFormat(QPrinter::PdfFormat);
    probe.setOutputFileName(temp.path() + QStringLiteral("/kep.pdf"));
    // The dialog's paint handler draws into the PDF probe; one "alma" means the list's rows were
    // drawn once.
    emit dialog->paintRequested(&probe);
    previewPages = pdfText(temp.path() + QStringLiteral("/kep.pdf")).count(QStringLiteral("alma"));
    // Rejecting ends the modal loop, so showPreview returns and the flags can be checked.
    dialog->reject();
  });
  showPreview(document, &parent);
  EXPECT_TRUE(maximised);
  EXPECT_EQ(shownParent, &parent);
  EXPECT_EQ(previewPages, 1);

  const Document* captured = nullptr;
  // A handler replaces the dialog; it gets the caller's document by reference, which is why its
  // address is compared.
  setPreviewHandler([&](const Document& shown, QWidget* owner) {
    captured = &shown;
    EXPECT_EQ(owner, &parent);
  });
  showPreview(document, &parent);
  // Cleared right away with an empty handler, so it does not stay installed if the check below
  // fails.
  setPreviewHandler({});
  EXPECT_EQ(captured, &document);
}

}  // namespace
