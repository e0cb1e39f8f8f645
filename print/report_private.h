#pragma once

#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <vector>

#include "print/report.h"

class QPainter;
class QPaintDevice;
class QTextDocument;

// Shared by the engine's own files; not for the windows.
class QTextBlock;

namespace zelvik::report {

// Measures texts of one font on the 96-dpi device. Shaping a text is what a long list's
// layout and drawing spend their time on, so a text of letters that need no shaping is
// measured and drawn from the font's glyphs: each letter's advance and the kerning of
// each pair as shaping the pair gives it, which is what shaping gives for such a text.
// Other texts, and texts with a pair that shaping joins into a ligature, are shaped.
class FontMeasure {
 public:
  explicit FontMeasure(const QFont& font);
  const QFontMetricsF& metrics() const { return m_metrics; }
  double width(const QString& text) const;
  bool fits(const QString& text, double room) const;
  // The longest start of the text that fits the room.
  QString cut(const QString& text, double room) const;
  // The glyphs of a text and the kerned advance of each, or false when the text needs
  // shaping (letters beyond the tables, ligatures, letters the font lacks) or the font
  // decorates or spaces its letters.
  bool glyphsOf(const QString& text, QVarLengthArray<quint32, 128>& glyphs,
                QVarLengthArray<QPointF, 128>& advances) const;
  // The font on the 96-dpi device; the glyphs drawn are those of this font.
  const QRawFont& rawFont() const { return m_raw; }

 private:
  // Letters kept in tables: Latin-1 and Latin Extended-A (ő, ű), then punctuation and
  // currency signs; -1 for others.
  static int slotOf(char16_t c);
  static char16_t letterOf(int slot);
  static constexpr int kSlots = 0x180 + 0x18 + 0x2F + 0x20;
  // The estimate, or a negative number for a text with letters outside the table.
  double estimate(const QString& text) const;
  quint32 glyphOf(QChar c) const;
  // The kerning of a pair of tabulated letters, shaped once per pair; infinite for a pair
  // that shaping does not draw as its two glyphs.
  double kerning(int left, int right) const;
  QFont m_font;  // resolved on the 96-dpi device
  QFontMetricsF m_metrics;
  QRawFont m_raw;
  bool m_glyphsAlone = false;  // the font draws plain glyphs: no decoration or spacing
  double m_advances[kSlots];
  quint32 m_glyphs[kSlots];              // 0: the letter is shaped
  mutable std::vector<float> m_kerning;  // NaN: not asked yet
};
// The measure of a font, kept per font for the program's life (a list uses a few).
const FontMeasure& measureOf(const QFont& font);
const QFontMetricsF& fontMetrics(const QFont& font);
// The device rich texts are laid out on (the same 96 dpi).
QPaintDevice* layoutDevice();
// A document for a rich text item: no margin, the item's font and width, laid out at 96 dpi.
void setUpTextDocument(QTextDocument& document, const QString& html, const QFont& font, double width);
// Where a block's lines are placed in the document, also inside a table's cell (whose
// block layouts are placed relative to their cell).
QPointF blockOrigin(QTextDocument& document, const QTextBlock& block);

// Draws one page in report pixels on a painter whose device has `deviceDpi` dots per inch.
void paintPage(QPainter& painter, const Page& page, double deviceDpi);

// One line of a page as the text files see it: the texts that share a top, left to right.
struct Line {
  double top = 0;
  double bottom = 0;
  std::vector<const PageItem*> items;
};
// The lines of a page, top to bottom. Rich texts count once, on the page where they start.
std::vector<Line> linesOf(const Page& page);
// The plain text of an item (rich texts without their markup).
QString plainTextOf(const PageItem& item);

// A device that takes glyphs as they are, with the letters they show: the PDF writer. The
// page painter hands it the glyphs of plain texts, at report positions on a baseline,
// instead of drawing glyph runs, which it could not read back.
class GlyphDevice {
 public:
  virtual void drawGlyphs(QPainter& painter, const QRawFont& font, const QColor& color, const quint32* glyphs,
                          const double* xs, qsizetype count, double baseline, QStringView letters) = 0;

 protected:
  ~GlyphDevice() = default;
};

// The PDF file of a document, drawn by paintPage; empty when it could not be drawn.
QByteArray pdfOf(const Document& document);

// Writes a file through a temporary file in the target folder and a rename: `write` gets
// the temporary file's name and answers whether it wrote it. False with a Hungarian
// message when the folder or the file cannot be written; nothing is left behind then.
bool writeThroughTemporary(const QString& fileName, const std::function<bool(const QString&)>& write, QString* error);
// "A fájl nem írható: <name>": the message of a file that could not be written.
QString unwritableMessage(const QString& fileName);

}  // namespace zelvik::report
