#pragma once

#include <QFontMetricsF>
#include <QString>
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
// layout spends its time on, so a text is first estimated from the advances of its
// letters and shaped only when the estimate comes near the room it has.
class FontMeasure {
 public:
  explicit FontMeasure(const QFont& font);
  const QFontMetricsF& metrics() const { return m_metrics; }
  double width(const QString& text) const { return m_metrics.horizontalAdvance(text); }
  bool fits(const QString& text, double room) const;
  // The longest start of the text that fits the room.
  QString cut(const QString& text, double room) const;

 private:
  static constexpr int kTabulated = 0x180;  // Latin-1 and Latin Extended-A (ő, ű)
  // The estimate, or a negative number for a text with letters outside the table.
  double estimate(const QString& text) const;
  QFontMetricsF m_metrics;
  double m_advances[kTabulated];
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

// Writes a file through a temporary file in the target folder and a rename: `write` gets
// the temporary file's name and answers whether it wrote it. False with a Hungarian
// message when the folder or the file cannot be written; nothing is left behind then.
bool writeThroughTemporary(const QString& fileName, const std::function<bool(const QString&)>& write, QString* error);
// "A fájl nem írható: <name>": the message of a file that could not be written.
QString unwritableMessage(const QString& fileName);

}  // namespace zelvik::report
