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
namespace zelvik::report {

// Metrics of a font on the 96-dpi measuring device, kept per font.
const QFontMetricsF& fontMetrics(const QFont& font);
// The device rich texts are laid out on (the same 96 dpi).
QPaintDevice* layoutDevice();
// A document for a rich text item: no margin, the item's font and width, laid out at 96 dpi.
void setUpTextDocument(QTextDocument& document, const QString& html, const QFont& font, double width);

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
