/*
 * Converts a laid-out report document into an RTF file. rtfOf writes a header with a font table
 * built from the text items' font families, the paper size and the margins. It then writes each
 * page's lines as paragraphs, with a page break between pages. Each line is one paragraph whose
 * items are placed by tab stops measured from the left margin. writeRtf builds the whole content
 * in memory and then writes it to the temporary name that writeThroughTemporary supplies.
 */
#include <QFile>
#include <QStringList>
#include <cmath>

#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

namespace {

// 1440 twips make an inch, so this is twips per report pixel; if kPixelsPerInch were 96, one pixel
// would be 15 twips.
constexpr double kTwipsPerPixel = 1440.0 / kPixelsPerInch;

int twips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }
int twipsOfMm(double mm) { return twips(mmToPixels(mm)); }

// RTF text: 7-bit characters as they are (with the control characters escaped), every
// other character as a Unicode escape with "?" for readers that do not know it.
QByteArray escaped(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    const ushort code = c.unicode();
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\line ";
    } else if (code == '\t') {
      out += "\\tab ";
    } else if (code >= 0x20 && code < 0x80) {
      out += static_cast<char>(code);
    } else if (code >= 0x80) {
      out += "\\u" + QByteArray::number(static_cast<short>(code)) + '?';
    }
  }
  return out;
}

// The fonts of the document by family, in the order they first appear.
QStringList fontFamilies(const Document& document) {
  QStringList families;
  for (const Page& page : document.pages)
    for (const PageItem& item : page.items) {
      const bool text = item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::RichText;
      // A family's position in this list becomes its \f number, which paragraph finds again with
      // indexOf.
      if (text && !families.contains(item.font.family())) families << item.font.family();
    }
  // Keeps an entry 0 in the font table, which the header's \deff0 names as the default font.
  if (families.isEmpty()) families << defaultFont().family();
  return families;
}

QByteArray header(const Document& document, const QStringList& families) {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1038\n{\\fonttbl";
  for (int i = 0; i < families.size(); ++i)
    out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset238 " + escaped(families[i]) + ";}";
  out += "}\n{\\colortbl;\\red0\\green0\\blue0;}\n";
  // The paper comes from the first page's size; a document without pages uses the setup's page
  // size.
  const QSizeF size = document.pages.empty() ? document.setup.pageSizePixels() : document.pages.front().size;
  const PageSetup& setup = document.setup;
  out += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" + QByteArray::number(twips(size.height()));
  out += "\\margl" + QByteArray::number(twipsOfMm(setup.leftMm)) + "\\margr" +
         QByteArray::number(twipsOfMm(setup.rightMm));
  out += "\\margt" + QByteArray::number(twipsOfMm(setup.topMm)) + "\\margb" +
         QByteArray::number(twipsOfMm(setup.bottomMm));
  if (size.width() > size.height()) out += "\\landscape";
  out += "\n";
  return out;
}

// One line as a paragraph: a tab stop at every item's left edge (right-aligned items at
// their right edge, centred ones at their middle), the texts separated by tabs.
QByteArray paragraph(const Line& line, double leftMargin, double spaceBefore, const QStringList& families) {
  QByteArray stops;
  QByteArray texts;
  // RTF tab stops must rise from left to right, so a stop at or left of the previous one is pushed
  // to one twip past it.
  int lastStop = 0;
  for (const PageItem* item : line.items) {
    const QRectF& rect = item->rect;
    const double x = item->alignment == Align::Right    ? rect.right()
                     : item->alignment == Align::Center ? rect.center().x()
                                                        : rect.left();
    const int stop = std::max(twips(x - leftMargin), lastStop + 1);
    // A left-aligned item at the margin, while no stop is set yet, gets no tab; max has already
    // lifted its stop of 0 to 1, and lastStop stays 0.
    const bool atMargin = item->alignment == Align::Left && stop <= 1 && lastStop == 0;
    if (!atMargin) {
      if (item->alignment == Align::Right) stops += "\\tqr";
      if (item->alignment == Align::Center) stops += "\\tqc";
      stops += "\\tx" + QByteArray::number(stop);
      texts += "\\tab ";
      lastStop = stop;
    }
    const int font = std::max(0, static_cast<int>(families.indexOf(item->font.family())));
    // A font sized in pixels reports a point size of -1, so pixels are converted at 72 points per
    // 96: 16 px gives 12 pt.
    const double points = item->font.pointSizeF() > 0 ? item->font.pointSizeF() : item->font.pixelSize() * 72.0 / 96.0;
    // \fs counts half-points, so 12 pt is written as \fs24.
    texts += "{\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(std::lround(points * 2));
    if (item->font.bold()) texts += "\\b";
    if (item->font.italic()) texts += "\\i";
    texts += ' ' + escaped(plainTextOf(*item)) + '}';
  }
  // \pard\plain drops the previous line's formatting; a negative gap from overlapping lines
  // becomes no space before.
  return "\\pard\\plain\\sb" + QByteArray::number(std::max(0, twips(spaceBefore))) + "\\sa0" + stops + ' ' + texts +
         "\\par\n";
}

QByteArray rtfOf(const Document& document) {
  const QStringList families = fontFamilies(document);
  QByteArray out = header(document, families);
  const double leftMargin = mmToPixels(document.setup.leftMm);
  for (size_t i = 0; i < document.pages.size(); ++i) {
    if (i > 0) out += "\\page\n";
    double lastBottom = mmToPixels(document.setup.topMm);
    for (const Line& line : linesOf(document.pages[i])) {
      // The space before is the gap to the bottom of the previous line: a line at top 120 after
      // one ending at 100 gets 20 px.
      out += paragraph(line, leftMargin, line.top - lastBottom, families);
      lastBottom = line.bottom;
    }
  }
  out += "}\n";
  return out;
}

}  // namespace

bool writeRtf(const Document& document, const QString& fileName, QString* error) {
  const QByteArray content = rtfOf(document);
  return writeThroughTemporary(
      fileName,
      [&](const QString& temporaryName) {
        QFile file(temporaryName);
        // Success requires that the file opened, that every byte was written and that the flush
        // worked.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size() &&
               file.flush();
      },
      error);
}

}  // namespace zelvik::report
