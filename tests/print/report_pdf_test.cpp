#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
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

PageItem richItem(const QString& html, const QRectF& rect) {
  PageItem item = textItem(html, rect, defaultFont(), Align::Left, Qt::black);
  item.kind = PageItem::Kind::RichText;
  return item;
}

QStringList nonEmptyLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  return lines;
}

// Pictures for a person to look at: copied where ZELVIK_PDF_PICTURES names, if set.
void keepPicture(const QImage& picture, const QString& name) {
  const QString keep = qEnvironmentVariable("ZELVIK_PDF_PICTURES");
  if (!keep.isEmpty()) picture.save(QDir(keep).filePath(name + QStringLiteral(".png")));
}

// A page of a PDF as pdftoppm renders it.
QImage rendered(const QString& fileName, int page, int dpi) {
  const QString base = fileName + QStringLiteral(".p%1").arg(page);
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-singlefile"), fileName, base});
  render.waitForFinished(60000);
  const QImage picture = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  keepPicture(picture, QFileInfo(base).fileName() + QStringLiteral("-pdf"));
  return picture;
}

// A page as the painter draws it for the preview and the printer, on a picture of the
// given size and resolution. Lines are not smoothed, as a PDF reader draws thin lines.
QImage painted(const Page& page, const QSize& size, int dpi, const QString& name) {
  QImage picture(size, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  picture.setDotsPerMeterX(dotsPerMeter);
  picture.setDotsPerMeterY(dotsPerMeter);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  paintPage(painter, page, dpi);
  painter.end();
  keepPicture(picture, name + QStringLiteral("-painter"));
  return picture;
}

// How two renderings of a page differ: pixels of ink in the first, and pixels of either
// that no pixel of the other within a pixel's reach matches in colour. Renderers place a
// glyph's edge or a thin line a fraction of a pixel apart; a glyph, accent, line or
// colour of its own shows as a cluster of such pixels.
struct Difference {
  int ink = 0;
  int differing = 0;
};

int unmatched(const QImage& a, const QImage& b) {
  const auto close = [](QRgb p, QRgb q) {
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) <=
           96;
  };
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pixel = a.pixel(x, y);
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx)
          matched = b.valid(x + dx, y + dy) && close(pixel, b.pixel(x + dx, y + dy));
      count += !matched;
    }
  return count;
}

Difference compare(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {0, 1 << 30};
  Difference result;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) result.ink += qGray(a.pixel(x, y)) < 200;
  result.differing = unmatched(a, b) + unmatched(b, a);
  return result;
}

// The PDF's pages look as the painter draws them for the preview: at most a few edge
// pixels of the letters differ, where the two renderers smooth a glyph's edge otherwise.
// Both draw at the report's resolution, where the painter rounds underlines and glyph
// positions as it did for the PDF.
void expectLooksAsPainted(const Document& document, const QString& fileName) {
  const int dpi = int(kPixelsPerInch);
  const QString name = QFileInfo(fileName).completeBaseName();
  for (int page = 1; page <= int(document.pages.size()); ++page) {
    SCOPED_TRACE(QStringLiteral("%1 page %2").arg(name).arg(page).toStdString());
    const QImage pdfPage = rendered(fileName, page, dpi);
    ASSERT_FALSE(pdfPage.isNull());
    const QImage painterPage =
        painted(document.pages[page - 1], pdfPage.size(), dpi, name + QStringLiteral(".p%1").arg(page));
    const Difference difference = compare(painterPage, pdfPage);
    EXPECT_GT(difference.ink, 500);
    EXPECT_LT(difference.differing, difference.ink / 50) << difference.differing << " of " << difference.ink;
  }
}

// The fonts of a PDF as pdffonts lists them: name, type, embedded, subset, letters known.
struct PdfFont {
  QString name, type;
  bool embedded = false, subset = false, letters = false;
};

std::vector<PdfFont> pdfFonts(const QString& fileName) {
  QProcess process;
  process.start(QStringLiteral("pdffonts"), {fileName});
  process.waitForFinished(60000);
  std::vector<PdfFont> fonts;
  const QRegularExpression row(
      QStringLiteral("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"));
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = row.match(line.trimmed());
    if (m.hasMatch())
      fonts.push_back({m.captured(1), m.captured(2), m.captured(4) == QLatin1String("yes"),
                       m.captured(5) == QLatin1String("yes"), m.captured(6) == QLatin1String("yes")});
  }
  return fonts;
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
// layout shapes (an arrow, an underlined word) read as well as those drawn glyph by glyph.
TEST_F(ReportPdfTest, TextsOfSeveralFontsAndColoursReadBackAndLookAsThePainterDrawsThem) {
  Document document;
  document.title = QStringLiteral("Betűk és színek");
  PageSetup landscape;
  landscape.orientation = Orientation::Landscape;
  document.pages = {pageOfFontsAndColours(PageSetup{}.pageSizePixels()),
                    pageOfFontsAndColours(landscape.pageSizePixels())};
  const QString fileName = temp.path() + QStringLiteral("/betuk.pdf");
  ASSERT_TRUE(writePdf(document, fileName));

  const QStringList expected{"EFy* kimutatás (ŐSZI ÁRVÍZ)", "Árvíztűrő tükörfúrógép – 5% -1 234 567,30",
                             "AVAV Te P. őű Aláhúzott", "nyíl → jobbra"};
  EXPECT_EQ(nonEmptyLines(pdfText(fileName)), expected + expected);

  // Each font is in the file once, whatever the number of pages using it, cut down to the
  // glyphs used, every glyph with its letter.
  const std::vector<PdfFont> fonts = pdfFonts(fileName);
  ASSERT_EQ(fonts.size(), 3u);  // regular, bold, italic
  for (const PdfFont& font : fonts) {
    EXPECT_EQ(font.type, QStringLiteral("CID TrueType")) << font.name.toStdString();
    EXPECT_TRUE(font.embedded && font.subset && font.letters) << font.name.toStdString();
  }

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

  expectLooksAsPainted(document, fileName);
}

// A list laid out from the database, rows on banded backgrounds with a frame around the
// total: the pages read as the list and look as the painter draws them.
TEST_F(ReportPdfTest, ListPagesLookAsThePainterDrawsThem) {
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
  // The font goes in with the glyphs used, not whole (a whole font is some 400 KB).
  EXPECT_LT(QFileInfo(fileName).size(), 40 * 1024);
  expectLooksAsPainted(document, fileName);
}

// A rich text of styled paragraphs under the list's rows: its lines read in order, in
// its colours, and the pages look as the painter draws them. The rich text runs over page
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
  EXPECT_EQ(wordsRead, words) << lines.join(QLatin1Char(0x0a)).toStdString();
  const qsizetype row = lines.indexOf(QStringLiteral("4 őszibarack -0,05"));
  const qsizetype first = lines.indexOf(QStringLiteral("Első bekezdés félkövér szóval és piros résszel."));
  ASSERT_GE(row, 0) << lines.join('\n').toStdString();
  EXPECT_GT(first, row);
  EXPECT_LT(first, lines.indexOf(notes.first()));
  expectLooksAsPainted(document, fileName);
}

// Fonts of every kind of outline go in: TrueType and CFF cut down to the glyphs used, a
// Type 1 font (which no subsetter cuts) drawn from its outlines. Accented capitals are
// built of other glyphs in a TrueType font: large, so a missing accent shows.
TEST_F(ReportPdfTest, FontsOfEveryOutlineAreEmbeddedReadAndDrawnAsThePainterDrawsThem) {
  const struct {
    const char* family;
    const char* table;  // the outlines' table the font must have, empty for none
    const char* type;   // as pdffonts names the font
    bool subset;
  } cases[] = {{"Liberation Serif", "glyf", "CID TrueType", true},
               {"P052 [UKWN]", "CFF ", "CID Type 0C (OT)", true},
               {"P052 [urw]", "", "Type 3", false}};
  const QString text = QStringLiteral("ŐSZI ÁRVÍZ – tükörfúrógép őű AVAV");
  for (const auto& font : cases) {
    SCOPED_TRACE(font.family);
    QFont face(QString::fromUtf8(font.family));
    face.setPointSizeF(26);
    face.setHintingPreference(QFont::PreferNoHinting);  // as the report's fonts: the preview places glyphs as measured
    const QRawFont raw = QRawFont::fromFont(face);
    for (const char* table : {"glyf", "CFF "})
      ASSERT_EQ(!raw.fontTable(table).isEmpty(), QByteArray(table) == font.table)
          << "the font is not installed with the outlines this case needs";
    Document document;
    document.pages.push_back(Page{
        PageSetup{}.pageSizePixels(),
        {textItem(text, QRectF(40, 40, 700, 60), face, Align::Left, Qt::black),
         textItem(QStringLiteral("Kisbetűs sor: ő és ű"), QRectF(40, 120, 700, 60), face, Align::Left, Qt::darkBlue)}});
    const QString fileName = temp.path() + QStringLiteral("/betutipus-%1.pdf").arg(&font - cases);
    ASSERT_TRUE(writePdf(document, fileName));
    EXPECT_EQ(nonEmptyLines(pdfText(fileName)), (QStringList{text, "Kisbetűs sor: ő és ű"}));
    const std::vector<PdfFont> fonts = pdfFonts(fileName);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].type, QString::fromUtf8(font.type));
    EXPECT_TRUE(fonts[0].embedded && fonts[0].letters);
    EXPECT_EQ(fonts[0].subset, font.subset);
    expectLooksAsPainted(document, fileName);
  }
}

// A rich text of every kind the text editor makes: tables with borders and cell colours,
// lists, a rule, underlined, struck-out and highlighted words, images (one see-through),
// ligatures and a letter with a combining accent. It looks as the painter draws it and
// reads as written.
TEST_F(ReportPdfTest, RichTextsOfEveryKindLookAsThePainterDrawsThemAndRead) {
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString redFile = temp.path() + QStringLiteral("/piros.png");
  ASSERT_TRUE(red.save(redFile));
  QImage glass(40, 40, QImage::Format_ARGB32);
  glass.fill(QColor(0, 0, 255, 100));
  const QString glassFile = temp.path() + QStringLiteral("/uveg.png");
  ASSERT_TRUE(glass.save(glassFile));
  const QString html = QStringLiteral(
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><td>bal cella</td>"
                           "<td bgcolor=\"#ffe080\">jobb cella</td></tr></table>"
                           "<ul><li>első pont</li><li>második pont</li></ul>"
                           "<ol><li>egyes</li><li>kettes</li></ol><hr/>"
                           "<p>Egy <u>aláhúzott</u>, egy <s>áthúzott</s> és egy "
                           "<span style=\"background-color:#ffff00\">kiemelt</span> szó.</p>"
                           "<p>Hivatalos affér: e\u0301 <img src=\"%1\"> kép <img src=\"%2\"> üveg</p>")
                           .arg(redFile, glassFile);
  Document document;
  document.pages.push_back(Page{PageSetup{}.pageSizePixels(), {richItem(html, QRectF(40, 40, 500, 400))}});
  const QString fileName = temp.path() + QStringLiteral("/gazdag.pdf");
  ASSERT_TRUE(writePdf(document, fileName));
  const QStringList lines = nonEmptyLines(pdfText(fileName));
  for (const char* expected : {"bal cella jobb cella", "első pont", "második pont", "1. egyes", "2. kettes",
                               "Egy aláhúzott, egy áthúzott és egy kiemelt szó."})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << lines.join('\n').toStdString();
  const QString last = lines.isEmpty() ? QString() : lines.back();
  EXPECT_TRUE(last.startsWith(QStringLiteral("Hivatalos affér: e\u0301")) ||
              last.startsWith(QStringLiteral("Hivatalos affér: \u00E9")))
      << last.toStdString();
  EXPECT_TRUE(last.endsWith(QStringLiteral("kép üveg"))) << last.toStdString();

  const QImage page = rendered(fileName, 1, 96);
  int redPixels = 0, bluish = 0;
  for (int y = 40; y < 440; ++y)
    for (int x = 40; x < 540; ++x) {
      const QRgb c = page.pixel(x, y);
      redPixels += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
      bluish += qBlue(c) > 200 && qRed(c) > 100 && qRed(c) < 200;  // blue at 100 of 255 over white
    }
  EXPECT_GE(redPixels, 40 * 20 * 9 / 10);
  EXPECT_GE(bluish, 40 * 40 * 9 / 10);
  expectLooksAsPainted(document, fileName);
}

}  // namespace
