#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>

#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

namespace {

PreviewHandler& previewHandler() {
  static PreviewHandler handler;
  return handler;
}

// A font for a painter scaled from report pixels to the device: point sizes are resolved
// at the device's resolution, so they are brought back to 96 dpi before the scaling.
QFont deviceFont(const QFont& font, double deviceDpi) {
  if (font.pointSizeF() <= 0) return font;
  QFont scaled(font);
  scaled.setPointSizeF(font.pointSizeF() * kPixelsPerInch / deviceDpi);
  return scaled;
}

// Draws the slice of a rich text that this page shows, with its tables, lists, rules,
// images and backgrounds as the text's layout draws them. A line is drawn on the page
// that holds it whole: the layout cuts pages between lines, and the lines that end or
// begin at the slice's edges belong to the pages before and after. What reaches over
// the edges (a table's frame, a paragraph's background) is clipped there.
void paintRichText(QPainter& painter, const PageItem& item) {
  QTextDocument document;
  setUpTextDocument(document, item.text, item.font, item.rect.width());
  document.size();  // lays out every line: a long text is otherwise laid out a part at a time
  // Nothing is clipped across: a wide table shows whole.
  constexpr double kWide = 1e5;
  painter.save();
  painter.translate(item.rect.left(), item.rect.top() - item.textTop);
  painter.setClipRect(QRectF(-kWide, item.textTop - 0.5, 2 * kWide, item.rect.height() + 1), Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(-kWide, item.textTop + 0.5, 2 * kWide, std::max(0.0, item.rect.height() - 1));
  context.palette.setColor(QPalette::Text, item.color);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

QPageLayout pageLayoutOf(const QSizeF& pixels) {
  const bool landscape = pixels.width() > pixels.height();
  const QSizeF portrait(pixelsToMm(std::min(pixels.width(), pixels.height())),
                        pixelsToMm(std::max(pixels.width(), pixels.height())));
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Draws every page, each on paper of its own size.
bool paintDocument(const Document& document, QPrinter& printer, QPainter& painter) {
  for (size_t i = 0; i < document.pages.size(); ++i) {
    const Page& page = document.pages[i];
    if (i > 0) {
      if (page.size != document.pages[i - 1].size) printer.setPageLayout(pageLayoutOf(page.size));
      if (!printer.newPage()) return false;
    }
    paintPage(painter, page, printer.resolution());
  }
  return true;
}

// Draws the plain texts of a page at their baselines: a text was fitted into its rectangle
// by the layout, so no rectangle layout is needed here. On PDF (files, and printers, which
// get PDF) the glyphs of all texts of one font and colour go out as one glyph run: Qt's
// PDF writer makes a text object of every text drawn, and a long list would have tens of
// thousands of them. Glyphs are placed on whole device dots, which keeps the page streams
// short (a dot of a 1200-dpi page is 0.02 mm). Spaces leave no ink and are left out; text
// extraction sees the gap. The preview records its pages as pictures, which keep a glyph
// run as outlines: there every text is drawn as a text. The report's PDF writer takes the
// glyphs of each text as they are, with their letters.
class TextPainter {
 public:
  TextPainter(QPainter& painter, double deviceDpi)
      : m_painter(painter),
        m_base(painter.worldTransform()),
        m_dpi(deviceDpi),
        m_scale(deviceDpi / kPixelsPerInch),
        m_glyphRuns(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf),
        m_glyphDevice(dynamic_cast<GlyphDevice*>(painter.device())) {}

  void add(const PageItem& item) {
    if (m_last == nullptr || m_last->font != item.font || m_last->color != item.color) m_last = &runOf(item);
    const FontMeasure& measure = *m_last->measure;
    if (m_glyphDevice) {
      if (measure.glyphsOf(item.text, m_glyphs, m_advances))
        drawOnGlyphDevice(item, measure);
      else
        drawShaped(item, measure);
      return;
    }
    if (!m_glyphRuns || !measure.glyphsOf(item.text, m_glyphs, m_advances)) {
      drawShaped(item, measure);
      return;
    }
    double width = 0;
    for (const QPointF& advance : m_advances) width += advance.x();
    const QPointF origin = originOf(item, measure, width);
    double x = origin.x();
    const double y = std::round(origin.y() * m_scale);
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
      if (item.text[i] != QLatin1Char(' ')) {
        m_last->glyphs.append(m_glyphs[i]);
        m_last->positions.append(QPointF(std::round(x * m_scale), y));
      }
      x += m_advances[i].x();
    }
    const QFontMetricsF& metrics = measure.metrics();
    const QRectF ink(origin.x(), origin.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    m_pending = m_queued ? m_pending | ink | item.rect : ink | item.rect;
    m_queued = true;
  }

  // Whatever is drawn over queued texts waits for them.
  void before(const QRectF& rect) {
    if (m_queued && m_pending.intersects(rect)) flush();
  }

  // Frames and rich texts set a font and pen of their own.
  void forget() {
    m_font = nullptr;
    m_penSet = false;
  }

  void flush() {
    if (!m_queued) return;
    m_painter.save();
    m_painter.setWorldTransform(m_base);
    for (Run& run : m_runs) {
      if (run.glyphs.isEmpty()) continue;
      QGlyphRun glyphs;
      glyphs.setRawFont(run.deviceFont);
      glyphs.setGlyphIndexes(run.glyphs);
      glyphs.setPositions(run.positions);
      m_painter.setPen(run.color);
      m_painter.drawGlyphRun(QPointF(), glyphs);
      run.glyphs.clear();
      run.positions.clear();
    }
    m_painter.restore();
    m_queued = false;
  }

 private:
  struct Run {
    QFont font;
    QColor color;
    const FontMeasure* measure = nullptr;
    QRawFont deviceFont;  // the measured font at the device's size
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  Run& runOf(const PageItem& item) {
    for (Run& run : m_runs)
      if (run.font == item.font && run.color == item.color) return run;
    Run& run = m_runs.emplace_back();
    run.font = item.font;
    run.color = item.color;
    run.measure = &measureOf(item.font);
    run.deviceFont = run.measure->rawFont();
    run.deviceFont.setPixelSize(run.deviceFont.pixelSize() * m_scale);
    return run;
  }

  QPointF originOf(const PageItem& item, const FontMeasure& measure, double width) const {
    const QFontMetricsF& metrics = measure.metrics();
    double x = item.rect.left();
    if (item.alignment == Align::Right) x = item.rect.right() - width;
    if (item.alignment == Align::Center) x = item.rect.center().x() - width / 2;
    return {x, item.rect.top() + (item.rect.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent()};
  }

  void drawOnGlyphDevice(const PageItem& item, const FontMeasure& measure) {
    double width = 0;
    for (const QPointF& advance : m_advances) width += advance.x();
    const QPointF origin = originOf(item, measure, width);
    m_xs.resize(m_glyphs.size());
    double x = origin.x();
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
      m_xs[i] = x;
      x += m_advances[i].x();
    }
    m_glyphDevice->drawGlyphs(m_painter, measure.rawFont(), item.color, m_glyphs.constData(), m_xs.constData(),
                              m_glyphs.size(), origin.y(), item.text);
  }

  // A text that needs shaping, or a font that decorates its letters, is drawn as a text.
  void drawShaped(const PageItem& item, const FontMeasure& measure) {
    flush();
    if (!m_font || *m_font != item.font) {
      m_painter.setFont(deviceFont(item.font, m_dpi));
      m_font = &item.font;
    }
    if (!m_penSet || m_color != item.color) {
      m_painter.setPen(item.color);
      m_color = item.color;
      m_penSet = true;
    }
    m_painter.drawText(originOf(item, measure, measure.width(item.text)), item.text);
  }

  QPainter& m_painter;
  QTransform m_base;  // the device's own coordinates, before the scaling to report pixels
  double m_dpi;
  double m_scale;
  bool m_glyphRuns;
  GlyphDevice* m_glyphDevice;
  std::deque<Run> m_runs;
  Run* m_last = nullptr;
  QVarLengthArray<quint32, 128> m_glyphs;
  QVarLengthArray<QPointF, 128> m_advances;
  QVarLengthArray<double, 128> m_xs;
  bool m_queued = false;
  QRectF m_pending;               // where the queued glyphs are drawn
  const QFont* m_font = nullptr;  // the painter's font and pen as texts drawn apart left them
  QColor m_color;
  bool m_penSet = false;
};

}  // namespace

void paintPage(QPainter& painter, const Page& page, double deviceDpi) {
  painter.save();
  TextPainter texts(painter, deviceDpi);
  painter.scale(deviceDpi / kPixelsPerInch, deviceDpi / kPixelsPerInch);
  for (const PageItem& item : page.items) {
    switch (item.kind) {
      case PageItem::Kind::Fill:
        texts.before(item.rect);
        painter.fillRect(item.rect, item.color);
        break;
      case PageItem::Kind::Frame:
        texts.before(item.rect.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(item.color, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
        texts.forget();
        break;
      case PageItem::Kind::RichText:
        texts.flush();
        paintRichText(painter, item);
        texts.forget();
        break;
      case PageItem::Kind::Text:
        if (!item.text.isEmpty()) texts.add(item);
        break;
    }
  }
  texts.flush();
  painter.restore();
}

QString unwritableMessage(const QString& fileName) {
  return QStringLiteral("A fájl nem írható: %1").arg(QDir::toNativeSeparators(fileName));
}

bool writeThroughTemporary(const QString& fileName, const std::function<bool(const QString&)>& write, QString* error) {
  const QFileInfo target(fileName);
  QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  bool written = temporary.open();
  const QString temporaryName = temporary.fileName();
  temporary.close();
  written = written && write(temporaryName);
  if (written) {
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(temporaryName).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), failed);
    written = !failed;
  }
  if (!written) {
    if (error) *error = unwritableMessage(fileName);
    return false;
  }
  temporary.setAutoRemove(false);
  return true;
}

void setupPrinter(QPrinter& printer, const Document& document) {
  const QString& name = document.setup.printerName;
  QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) printer.setPrinterName(info.printerName());
  printer.setDocName(document.title);
  printer.setFullPage(true);
  printer.setCopyCount(std::max(1, document.setup.copies));
  printer.setPageLayout(
      pageLayoutOf(document.pages.empty() ? document.setup.pageSizePixels() : document.pages.front().size));
}

bool print(const Document& document, QPrinter& printer, QString* error) {
  // With no printer installed Qt falls back to a PDF printer without a file.
  const bool noPrinter = printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  QPainter painter;
  if (noPrinter || !painter.begin(&printer)) {
    if (error) *error = QStringLiteral("Nincs használható nyomtató: a nyomtatás nem indult el.");
    return false;
  }
  const bool painted = paintDocument(document, printer, painter);
  if (!painter.end() || !painted) {
    if (error) *error = QStringLiteral("A nyomtatás nem sikerült.");
    return false;
  }
  return true;
}

void setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

void showPreview(const Document& document, QWidget* parent) {
  if (previewHandler()) {
    previewHandler()(document, parent);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  setupPrinter(printer, document);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(document.title.isEmpty() ? QStringLiteral("Nyomtatási kép") : document.title);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* target) {
    QPainter painter(target);
    paintDocument(document, *target, painter);
  });
  dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
  dialog.exec();
}

}  // namespace zelvik::report
