#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

#include "print/report.h"
#include "print/report_private.h"
#include "tests/print/report_fixture.h"

using namespace zelvik;
using namespace zelvik::report;
using zelvik::test::pdfText;
using zelvik::test::ReportFixture;

namespace {

using ReportPdfTest = ReportFixture;

PageItem textItem(const QString& text, const QRectF& rect, const QFont& font, Align alignment, const QColor& color) {
  PageItem item;
  item.text = text;
  item.rect = rect;
  item.font = font;
  item.alignment = alignment;
  item.color = color;
  return item;
}

PageItem boxItem(PageItem::Kind kind, const QRectF& rect, const QColor& color) {
  PageItem item;
  item.kind = kind;
  item.rect = rect;
  item.color = color;
  return item;
}

QStringList nonEmptyLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  return lines;
}

// A page of a PDF as pdftoppm renders it.
QImage rendered(const QString& fileName, int page, int dpi) {
  const QString base = fileName + QStringLiteral(".p%1").arg(page);
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-singlefile"), fileName, base});
  render.waitForFinished(60000);
  // Pictures for a person to look at: copied where ZELVIK_PDF_PICTURES names, if set.
  const QString keep = qEnvironmentVariable("ZELVIK_PDF_PICTURES");
  if (!keep.isEmpty()) {
    const QString copy = QDir(keep).filePath(QFileInfo(base).fileName() + QStringLiteral(".png"));
    QFile::remove(copy);
    QFile::copy(base + QStringLiteral(".png"), copy);
  }
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How two renderings of a page differ: pixels of ink in the first, and pixels whose colour
// differs visibly between them.
struct Difference {
  int ink = 0;
  int differing = 0;
};

Difference compare(const QImage& a, const QImage& b) {
  Difference result;
  if (a.size() != b.size()) return {0, 1 << 30};
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      result.ink += qGray(left[x]) < 200;
      const int d = std::max({std::abs(qRed(left[x]) - qRed(right[x])), std::abs(qGreen(left[x]) - qGreen(right[x])),
                              std::abs(qBlue(left[x]) - qBlue(right[x]))});
      result.differing += d > 96;
    }
  }
  return result;
}

// The report's writer and Qt's writer give the same pages: at most a few edge pixels of
// the letters differ, where the two place a glyph a fraction of a pixel apart.
void expectSameRendering(const Document& document, const QString& folder, const QString& name) {
  const QString own = folder + QStringLiteral("/%1-own.pdf").arg(name);
  const QString qt = folder + QStringLiteral("/%1-qt.pdf").arg(name);
  ASSERT_TRUE(writeOwnPdf(document, own, nullptr));
  ASSERT_TRUE(writeQtPdf(document, qt, nullptr));
  for (int page = 1; page <= int(document.pages.size()); ++page) {
    const QImage ownPage = rendered(own, page, 80), qtPage = rendered(qt, page, 80);
    ASSERT_FALSE(ownPage.isNull());
    ASSERT_EQ(ownPage.size(), qtPage.size());
    const Difference difference = compare(qtPage, ownPage);
    EXPECT_GT(difference.ink, 500) << name.toStdString() << " page " << page;
    EXPECT_LT(difference.differing, difference.ink / 50) << name.toStdString() << " page " << page;
  }
}

Page pageOfFontsAndColours(const QSizeF& size) {
  QFont bold = defaultFont();
  bold.setBold(true);
  bold.setPointSizeF(12);
  QFont italic = defaultFont();
  italic.setItalic(true);
  italic.setPointSizeF(10);
  QFont underlined = defaultFont();
  underlined.setUnderline(true);
  Page page{size, {}};
  page.items = {
      boxItem(PageItem::Kind::Fill, QRectF(30, 90, 440, 20), QColor(220, 230, 255)),
      textItem(QStringLiteral("EFy* kimutatás (ŐSZI ÁRVÍZ)"), QRectF(40, 40, 400, 24), bold, Align::Left, Qt::black),
      textItem(QStringLiteral("Árvíztűrő tükörfúrógép – 5%"), QRectF(40, 92, 200, 17), defaultFont(), Align::Left,
               Qt::black),
      textItem(QStringLiteral("-1 234 567,30"), QRectF(300, 92, 150, 17), defaultFont(), Align::Right, Qt::red),
      boxItem(PageItem::Kind::Frame, QRectF(30, 120, 440, 20), QColor(0, 0, 128)),
      textItem(QStringLiteral("AVAV Te P. őű"), QRectF(40, 122, 200, 17), italic, Align::Center, Qt::blue),
      textItem(QStringLiteral("Aláhúzott"), QRectF(300, 122, 150, 17), underlined, Align::Right, Qt::black),
      textItem(QStringLiteral("nyíl → jobbra"), QRectF(40, 160, 200, 17), bold, Align::Left, QColor(0, 128, 0))};
  return page;
}

// Every text reads back in order, in its fonts, colours and Hungarian letters (and letters
// whose glyph numbers hold a bracket, backslash or carriage return byte); texts the
// layout shapes (an arrow) read as well as those drawn glyph by glyph.
TEST_F(ReportPdfTest, TextsOfSeveralFontsAndColoursReadBackAndLookAsQtDrawsThem) {
  Document document;
  document.title = QStringLiteral("Betűk és színek");
  PageSetup landscape;
  landscape.orientation = Orientation::Landscape;
  document.pages = {pageOfFontsAndColours(PageSetup{}.pageSizePixels()),
                    pageOfFontsAndColours(landscape.pageSizePixels())};
  const QString fileName = temp.path() + QStringLiteral("/betuk.pdf");
  ASSERT_TRUE(writeOwnPdf(document, fileName, nullptr));

  const QStringList expected{"EFy* kimutatás (ŐSZI ÁRVÍZ)", "Árvíztűrő tükörfúrógép – 5% -1 234 567,30",
                             "AVAV Te P. őű Aláhúzott", "nyíl → jobbra"};
  EXPECT_EQ(nonEmptyLines(pdfText(fileName)), expected + expected);

  // Each font is in the file once, whatever the number of pages using it.
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.count("/FontFile2"), 3);  // regular, bold, italic

  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {fileName});
  info.waitForFinished(60000);
  const QString details = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Title:\\s+Betűk és színek"))))
      << details.toStdString();
  EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << details.toStdString();
  // Each page keeps its own paper: A4, then A4 in landscape.
  QProcess sizes;
  sizes.start(QStringLiteral("pdfinfo"),
              {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), fileName});
  sizes.waitForFinished(60000);
  const QString pageSizes = QString::fromUtf8(sizes.readAllStandardOutput());
  EXPECT_TRUE(pageSizes.contains(QRegularExpression(QStringLiteral("Page +1 size: +595.2\\d* x 841.8\\d* pts"))))
      << pageSizes.toStdString();
  EXPECT_TRUE(pageSizes.contains(QRegularExpression(QStringLiteral("Page +2 size: +841.8\\d* x 595.2\\d* pts"))))
      << pageSizes.toStdString();

  // The red amount is red, the green arrow's text green.
  const QImage page = rendered(fileName, 1, 96);
  const auto pixelsLike = [&](const QRectF& rect, const std::function<bool(QRgb)>& like) {
    int count = 0;
    for (int y = int(rect.top()); y < int(rect.bottom()); ++y)
      for (int x = int(rect.left()); x < int(rect.right()); ++x) count += like(page.pixel(x, y));
    return count;
  };
  EXPECT_GT(pixelsLike(QRectF(300, 92, 150, 17), [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90; }), 30);
  EXPECT_GT(pixelsLike(QRectF(40, 160, 200, 17), [](QRgb c) { return qGreen(c) > 90 && qRed(c) < 60; }), 30);
  // The underline runs under the whole word.
  EXPECT_GT(pixelsLike(QRectF(300, 122, 150, 17), [](QRgb c) { return qGray(c) < 128; }), 60);

  expectSameRendering(document, temp.path(), QStringLiteral("betuk"));
}

// A list laid out from the database, rows on banded backgrounds with a frame around the
// total: the pages read as the list and look as Qt draws them.
TEST_F(ReportPdfTest, ListPagesLookAsQtDrawsThem) {
  addRows(10, 70);
  Dataset& data = query(QStringLiteral("SELECT * FROM proba_tetel ORDER BY kod"));
  auto list = listReport(data);
  list->band(BandType::Detail)->alternateBackground = QColor(235, 235, 235);
  list->band(BandType::ColumnHeader)->background = QColor(200, 220, 255);
  list->band(BandType::Summary)->control(QStringLiteral("QRExpr_osszeg"))->frame = true;
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_GE(document.pages.size(), 2u);
  const QString fileName = temp.path() + QStringLiteral("/lista.pdf");
  ASSERT_TRUE(writePdf(document, fileName));
  const QStringList lines = nonEmptyLines(pdfText(fileName));
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Tételek listája"));
  EXPECT_EQ(lines[1], QStringLiteral("Kód Név Összeg Kelt"));
  EXPECT_EQ(lines[2], QStringLiteral("1 alma 0,10 2026.01.05"));
  EXPECT_TRUE(lines.contains(QStringLiteral("4 őszibarack -0,05")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Összesen: 1 234 638,00"))) << lines.join('\n').toStdString();
  // The font goes in with the glyphs used, not whole (a whole font is some 90 KB).
  EXPECT_LT(QFileInfo(fileName).size(), 40 * 1024);
  expectSameRendering(document, temp.path(), QStringLiteral("lista"));
}

// A rich text of styled paragraphs under the list's rows: its lines read in order, in
// its colours, and the pages look as Qt draws them. The rich text runs over page
// boundaries, within a paragraph and between paragraphs, and shows every line once.
TEST_F(ReportPdfTest, RichTextUnderARowTableReadsInOrderOnceAcrossPages) {
  Dataset& data = query(QStringLiteral("SELECT * FROM proba_tetel ORDER BY kod"));
  auto list = listReport(data);
  RichText* rich = list->band(BandType::Summary)->add<RichText>(QStringLiteral("QRRichText"));
  rich->top = 24;
  rich->width = 400;
  QString html = QStringLiteral(
      "<p>Első bekezdés <b>félkövér szóval</b> és <span style=\"color:#c00000\">piros "
      "résszel</span>.</p>");
  // A paragraph of one style wraps over a page's end: its lines are one run of glyphs.
  QStringList words;
  for (int i = 1; i <= 1200; ++i) words << QStringLiteral("szó%1").arg(i);
  html += QStringLiteral("<p>") + words.join(QLatin1Char(' ')) + QStringLiteral("</p>");
  for (int i = 1; i <= 90; ++i) html += QStringLiteral("<p>Megjegyzés %1. sora: tűzőgép</p>").arg(i);
  rich->text = html;
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_GE(document.pages.size(), 2u);
  ASSERT_TRUE(ownPdfWriterDraws(document));
  const QString fileName = temp.path() + QStringLiteral("/megjegyzes.pdf");
  ASSERT_TRUE(writePdf(document, fileName));

  const QStringList lines = nonEmptyLines(pdfText(fileName));
  QStringList notes;
  for (const QString& line : lines)
    if (line.startsWith(QStringLiteral("Megjegyzés"))) notes << line;
  ASSERT_EQ(notes.size(), 90) << lines.join('\n').toStdString();
  for (int i = 0; i < 90; ++i) EXPECT_EQ(notes[i], QStringLiteral("Megjegyzés %1. sora: tűzőgép").arg(i + 1));
  QStringList wordsRead;
  for (const QString& line : lines)
    if (line.startsWith(QStringLiteral("szó"))) wordsRead += line.split(QLatin1Char(' '));
  EXPECT_EQ(wordsRead, words);
  const qsizetype row = lines.indexOf(QStringLiteral("4 őszibarack -0,05"));
  const qsizetype first = lines.indexOf(QStringLiteral("Első bekezdés félkövér szóval és piros résszel."));
  ASSERT_GE(row, 0) << lines.join('\n').toStdString();
  EXPECT_GT(first, row);
  EXPECT_LT(first, lines.indexOf(notes.first()));
  expectSameRendering(document, temp.path(), QStringLiteral("megjegyzes"));
}

// What the report's writer leaves to Qt's: a rich text with a table, and a font without
// TrueType outlines. Both files read and show their texts.
TEST_F(ReportPdfTest, WhatTheOwnWriterCannotDrawGoesThroughQtsWriter) {
  EXPECT_TRUE(plainRichText(QStringLiteral("<p>Egy <b>kettő</b> <span style=\"color:red\">három</span></p>")));
  for (const char* html : {"<table><tr><td>a</td></tr></table>", "<p><img src=\"x.png\"></p>", "<ul><li>a</li></ul>",
                           "<p>a <u>b</u></p>", "<p style=\"background-color:yellow\">a</p>"})
    EXPECT_FALSE(plainRichText(QString::fromUtf8(html))) << html;

  Page page{PageSetup{}.pageSizePixels(), {}};
  PageItem rich = textItem(QStringLiteral("<table border=\"1\"><tr><td>bal cella</td><td>jobb cella</td></tr></table>"),
                           QRectF(40, 40, 400, 60), defaultFont(), Align::Left, Qt::black);
  rich.kind = PageItem::Kind::RichText;
  page.items.push_back(rich);
  Document withTable;
  withTable.pages.push_back(page);
  EXPECT_FALSE(ownPdfWriterDraws(withTable));
  const QString tableFile = temp.path() + QStringLiteral("/tabla.pdf");
  ASSERT_TRUE(writePdf(withTable, tableFile));
  EXPECT_TRUE(pdfText(tableFile).contains(QRegularExpression(QStringLiteral("bal cella\\s+jobb cella"))));

  QFont outlines(QStringLiteral("P052"));  // PostScript outlines (an OpenType CFF font)
  outlines.setPointSizeF(14);
  ASSERT_TRUE(QRawFont::fromFont(outlines).fontTable("glyf").isEmpty()) << "the font is not installed as CFF";
  Document withCff;
  withCff.pages.push_back(
      Page{PageSetup{}.pageSizePixels(),
           {textItem(QStringLiteral("Postscript betűk"), QRectF(40, 40, 400, 30), outlines, Align::Left, Qt::black)}});
  EXPECT_TRUE(pdfOf(withCff).isEmpty());
  const QString cffFile = temp.path() + QStringLiteral("/cff.pdf");
  ASSERT_TRUE(writePdf(withCff, cffFile));
  EXPECT_EQ(nonEmptyLines(pdfText(cffFile)), QStringList{"Postscript betűk"});
  EXPECT_GT(compare(rendered(cffFile, 1, 80), rendered(cffFile, 1, 80)).ink, 100);
}

}  // namespace
