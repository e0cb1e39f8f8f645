// The report's PDF writer: a paint device whose engine writes PDF instructions, so that a
// PDF page is drawn by the same painting code as the preview and the printer. Qt's own
// PDF engine writes every glyph as an instruction of its own, which takes most of a long
// list's output time; here the glyphs of a text go out as one text instruction, and the
// plain texts of a list come from the page painter as glyphs, without shaping them again.
#include <QFile>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "print/pdf_file.h"
#include "print/pdf_fonts.h"
#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

namespace {

using pdf::appendInt;
using pdf::appendNumber;

constexpr double kPointsPerPixel = 72.0 / kPixelsPerInch;
// A glyph is moved when it strays this far (device pixels) from where the layout placed
// it: a fiftieth of a point, finer than a 1200-dpi printer's dot.
constexpr double kDrift = 0.025;

// A glyph's code in a literal string: half the bytes of hexadecimal, so half to compress.
// Brackets and backslashes are escaped, and so is a carriage return, which a reader would
// take for a line end.
char* putCode(char* out, quint32 code, bool twoBytes) {
  const char bytes[2] = {char(code >> 8), char(code)};
  for (int i = twoBytes ? 0 : 1; i < 2; ++i) {
    const char byte = bytes[i];
    if (byte == '(' || byte == ')' || byte == '\\') {
      *out++ = '\\';
      *out++ = byte;
    } else if (byte == '\r') {
      *out++ = '\\';
      *out++ = 'r';
    } else {
      *out++ = byte;
    }
  }
  return out;
}

// What the pages share: the file, its fonts, images and transparency states, and the one
// Resources dictionary every page names.
class PdfDocument {
 public:
  explicit PdfDocument(QString title) : m_title(std::move(title)) {
    m_catalog = m_file.reserve();
    m_pages = m_file.reserve();
    m_info = m_file.reserve();
    m_resources = m_file.reserve();
  }

  pdf::Fonts& fonts() { return m_fonts; }

  void addPage(const QSizeF& size, const QByteArray& content) {
    const int contents = m_file.reserve(), page = m_file.reserve();
    m_file.stream(contents, content, 1);
    QByteArray& out = m_file.out();
    m_file.begin(page);
    out.append("<</Type/Page/Parent ");
    m_file.appendReference(m_pages);
    out.append("/MediaBox[0 0 ");
    appendNumber(out, size.width() * kPointsPerPixel);
    out.append(' ');
    appendNumber(out, size.height() * kPointsPerPixel);
    out.append("]/Resources ");
    m_file.appendReference(m_resources);
    out.append("/Contents ");
    m_file.appendReference(contents);
    out.append(">>\n");
    m_file.end();
    m_pageObjects.push_back(page);
  }

  // The image's resource name; an image drawn again is written once. Transparent pixels
  // go into a soft mask.
  QByteArray image(const QImage& image, const QString& key) {
    if (const auto known = m_images.find(key); known != m_images.end()) return known->second;
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray colours, opacity;
    colours.reserve(pixels.width() * pixels.height() * 3);
    for (int y = 0; y < pixels.height(); ++y) {
      const char* line = reinterpret_cast<const char*>(pixels.constScanLine(y));
      if (!alpha) {
        colours.append(line, pixels.width() * 3);
        continue;
      }
      for (int x = 0; x < pixels.width(); ++x) {
        colours.append(line + x * 4, 3);
        opacity.append(line[x * 4 + 3]);
      }
    }
    const auto header = [&](const char* space) {
      QByteArray dictionary("/Type/XObject/Subtype/Image/Width ");
      appendInt(dictionary, pixels.width());
      dictionary.append("/Height ");
      appendInt(dictionary, pixels.height());
      dictionary.append("/ColorSpace/").append(space).append("/BitsPerComponent 8");
      return dictionary;
    };
    const int object = m_file.reserve();
    QByteArray dictionary = header("DeviceRGB");
    if (alpha) {
      const int mask = m_file.reserve();
      m_file.stream(mask, opacity, 6, header("DeviceGray"));
      dictionary.append("/SMask ");
      appendInt(dictionary, mask);
      dictionary.append(" 0 R");
    }
    m_file.stream(object, colours, 6, dictionary);
    const QByteArray name = "Im" + QByteArray::number(qsizetype(m_images.size() + 1));
    m_imageObjects.emplace_back(name, object);
    m_images.emplace(key, name);
    return name;
  }

  // The name of the graphics state that fills and strokes with these opacities (0–255).
  QByteArray transparency(int fill, int stroke) {
    const int key = fill * 256 + stroke;
    if (const auto known = m_states.find(key); known != m_states.end()) return known->second;
    const QByteArray name = "G" + QByteArray::number(qsizetype(m_states.size() + 1));
    m_states.emplace(key, name);
    return name;
  }

  QByteArray finish() {
    m_fonts.write(m_file);
    QByteArray& out = m_file.out();
    m_file.begin(m_resources);
    out.append("<</ProcSet[/PDF/Text/ImageC]/Font<<").append(m_fonts.fontDictionary()).append(">>");
    if (!m_imageObjects.empty()) {
      out.append("/XObject<<");
      for (const auto& [name, object] : m_imageObjects) {
        out.append('/').append(name).append(' ');
        m_file.appendReference(object);
      }
      out.append(">>");
    }
    if (!m_states.empty()) {
      out.append("/ExtGState<<");
      for (const auto& [key, name] : m_states) {
        out.append('/').append(name).append("<</ca ");
        appendNumber(out, (key / 256) / 255.0);
        out.append("/CA ");
        appendNumber(out, (key % 256) / 255.0);
        out.append(">>");
      }
      out.append(">>");
    }
    out.append(">>\n");
    m_file.end();
    m_file.begin(m_pages);
    out.append("<</Type/Pages/Count ");
    appendInt(out, qsizetype(m_pageObjects.size()));
    out.append("/Kids[");
    for (const int page : m_pageObjects) {
      m_file.appendReference(page);
      out.append(' ');
    }
    out.append("]>>\n");
    m_file.end();
    m_file.begin(m_catalog);
    out.append("<</Type/Catalog/Pages ");
    m_file.appendReference(m_pages);
    out.append(">>\n");
    m_file.end();
    m_file.begin(m_info);
    out.append("<</Title");
    pdf::appendTextString(out, m_title);
    out.append("/Creator");
    pdf::appendTextString(out, QStringLiteral("Zelvik CashFlow"));
    out.append(">>\n");
    m_file.end();
    return m_file.finish(m_catalog, m_info);
  }

 private:
  QString m_title;
  pdf::File m_file;
  pdf::Fonts m_fonts;
  int m_catalog = 0, m_pages = 0, m_info = 0, m_resources = 0;
  std::vector<int> m_pageObjects;
  std::map<QString, QByteArray> m_images;
  std::vector<std::pair<QByteArray, int>> m_imageObjects;
  std::map<int, QByteArray> m_states;
};

QColor withOpacity(const QColor& color, double opacity) {
  QColor result(color);
  result.setAlphaF(float(color.alphaF() * opacity));
  return result;
}

// The paint engine of one page at a time. It takes the painter's state as Qt hands it
// over and writes an instruction only when what it sets changes. Brushes other than plain
// colours it leaves to the painter, which draws them as images.
class PdfEngine final : public QPaintEngine {
 public:
  explicit PdfEngine(PdfDocument& document)
      : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | Antialiasing | AlphaBlend | ConstantOpacity),
        m_document(document) {}

  void setPageSize(const QSizeF& size) { m_size = size; }

  bool begin(QPaintDevice*) override {
    m_content.clear();
    m_content.reserve(64 * 1024);
    m_height = m_size.height() * kPointsPerPixel;
    m_transform = QTransform();
    m_scale = 1;
    m_pen = QPen();
    m_brush = QBrush();
    m_opacity = 1;
    m_clips.clear();
    m_clipEnabled = m_clipDirty = false;
    m_clipOpen = false;
    forgetGraphicsState();
    setActive(true);
    return true;
  }

  bool end() override {
    endText();
    if (m_clipOpen) m_content.append("Q\n");
    m_clipOpen = false;
    m_document.addPage(m_size, m_content);
    setActive(false);
    return true;
  }

  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform) {
      m_transform = state.transform();
      m_scale = std::sqrt(std::abs(m_transform.determinant()));
    }
    if (flags & DirtyPen) m_pen = state.pen();
    if (flags & DirtyBrush) m_brush = state.brush();
    if (flags & DirtyOpacity) m_opacity = state.opacity();
    if (flags & DirtyClipPath) clip(state.clipPath(), state.clipOperation());
    if (flags & DirtyClipRegion) {
      QPainterPath path;
      path.addRegion(state.clipRegion());
      clip(path, state.clipOperation());
    }
    if (flags & DirtyClipEnabled) {
      m_clipEnabled = state.isClipEnabled();
      m_clipDirty = true;
    }
  }

  void drawRects(const QRectF* rects, int count) override {
    if (m_handOverOnly) return;
    const bool fill = brushShows(), stroke = penShows();
    if (!fill && !stroke) return;
    startPainting(fill, stroke);
    for (int i = 0; i < count; ++i) {
      if (m_transform.type() <= QTransform::TxScale) {
        const QRectF r = m_transform.mapRect(rects[i]);
        appendPoint(r.bottomLeft());
        appendNumber(m_content, r.width() * kPointsPerPixel);
        m_content.append(' ');
        appendNumber(m_content, r.height() * kPointsPerPixel);
        m_content.append(" re\n");
      } else {
        appendPolygon(m_transform.map(QPolygonF(rects[i])), true);
      }
    }
    finishPainting(fill, stroke, false);
  }

  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF rect(rects[i]);
      drawRects(&rect, 1);
    }
  }

  void drawLines(const QLineF* lines, int count) override {
    if (!penShows()) return;
    startPainting(false, true);
    for (int i = 0; i < count; ++i) {
      appendPoint(m_transform.map(lines[i].p1()));
      m_content.append("m ");
      appendPoint(m_transform.map(lines[i].p2()));
      m_content.append("l\n");
    }
    m_content.append("S\n");
  }

  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      const QLineF line(lines[i]);
      drawLines(&line, 1);
    }
  }

  void drawPath(const QPainterPath& path) override {
    const bool fill = brushShows(), stroke = penShows();
    if ((!fill && !stroke) || path.isEmpty()) return;
    startPainting(fill, stroke);
    appendPath(m_transform.map(path));
    finishPainting(fill, stroke, path.fillRule() == Qt::OddEvenFill);
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    const bool fill = mode != PolylineMode && brushShows(), stroke = penShows();
    if ((!fill && !stroke) || count < 2) return;
    startPainting(fill, stroke);
    appendPolygon(m_transform.map(QPolygonF(QList<QPointF>(points, points + count))), mode != PolylineMode);
    finishPainting(fill, stroke, mode == OddEvenMode);
  }

  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QList<QPointF> exact(points, points + count);
    drawPolygon(exact.constData(), count, mode);
  }

  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
    drawImageFrom(rect, pixmap.toImage(), source, pixmap.cacheKey());
  }

  void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
    drawImageFrom(rect, image, source, image.cacheKey());
  }

  // A text the painter laid out: shaped once more in its font, which gives the glyphs the
  // painter drew, and written with them. A text in a turned or slanted coordinate system
  // is filled as outlines.
  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    const QString text = item.text();
    const QColor color = withOpacity(m_pen.color(), m_opacity);
    if (text.isEmpty() || m_pen.style() == Qt::NoPen || color.alpha() == 0) return;
    const QRectF box(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    if (clippedAway(m_transform.mapRect(box))) return;
    if (!uprightScaling()) {
      QPaintEngine::drawTextItem(origin, item);
      return;
    }
    QTextLayout layout(text, item.font(), layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(item.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A justified line widens its spaces: the same widening goes on the glyphs after them.
    std::vector<double> spaces;
    for (const QGlyphRun& run : runs) {
      quint32 space = 0;
      int found = 1;
      const QChar blank(QLatin1Char(' '));
      if (!run.rawFont().glyphIndexesForChars(&blank, 1, &space, &found)) continue;
      const QList<quint32> glyphs = run.glyphIndexes();
      for (qsizetype i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == space) spaces.push_back(run.positions()[i].x());
    }
    const double widening = spaces.empty() ? 0 : (item.width() - line.naturalTextWidth()) / double(spaces.size());
    const bool oneToOne = runs.size() == 1 && lettersMatch(runs.front(), text);
    if (!oneToOne) beginActualText(text);
    for (const QGlyphRun& run : runs) {
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      m_xs.resize(glyphs.size());
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        double x = positions[i].x();
        if (std::abs(widening) > 0.01)
          x += widening * double(std::count_if(spaces.begin(), spaces.end(), [&](double s) { return s < x; }));
        m_xs[i] = x + origin.x();
      }
      const double baseline = positions.isEmpty() ? 0 : positions.front().y() - line.ascent() + origin.y();
      writeGlyphs(m_document.fonts().sourceOf(run.rawFont()), run.rawFont().pixelSize(), color, glyphs.constData(),
                  m_xs.data(), glyphs.size(), baseline, oneToOne ? QStringView(text) : QStringView());
    }
    if (!oneToOne) endActualText();
  }

  // The glyphs of a plain text, at report positions on a baseline, each showing the letter
  // at its index of `letters`.
  void drawGlyphs(const QRawFont& font, const QColor& colour, const quint32* glyphs, const double* xs, qsizetype count,
                  double baseline, QStringView letters) {
    const QColor color = withOpacity(colour, m_opacity);
    if (count == 0 || color.alpha() == 0) return;
    const double ascent = font.ascent(), descent = font.descent();
    const QRectF box(xs[0], baseline - ascent, xs[count - 1] - xs[0] + font.averageCharWidth() * 2, ascent + descent);
    if (clippedAway(m_transform.mapRect(box))) return;
    if (!uprightScaling()) {
      QPainterPath outlines;
      for (qsizetype i = 0; i < count; ++i) outlines.addPath(font.pathForGlyph(glyphs[i]).translated(xs[i], baseline));
      const QBrush brush = m_brush;
      const QPen pen = m_pen;
      m_brush = color;
      m_pen = Qt::NoPen;
      drawPath(outlines);
      m_brush = brush;
      m_pen = pen;
      return;
    }
    if (!(m_lastRawFont == font)) {
      m_lastRawFont = font;
      m_lastSource = &m_document.fonts().sourceOf(font);
    }
    writeGlyphs(*m_lastSource, font.pixelSize(), color, glyphs, xs, count, baseline, letters);
  }

  // The painter hands its state to the engine only when it draws: an empty rectangle,
  // which the engine ignores, makes it hand it over before glyphs come directly.
  void takeStateOf(QPainter& painter) {
    m_handOverOnly = true;
    const QRectF nothing;
    painter.drawRects(&nothing, 1);
    m_handOverOnly = false;
  }

 private:
  void clip(const QPainterPath& path, Qt::ClipOperation operation) {
    const QPainterPath mapped = m_transform.map(path);
    if (operation == Qt::NoClip) {
      m_clipEnabled = false;
      m_clips.clear();
    } else if (operation == Qt::ReplaceClip) {
      m_clipEnabled = true;
      m_clips = {mapped};
    } else {
      m_clipEnabled = true;
      m_clips.push_back(mapped);
    }
    m_clipDirty = true;
  }

  // Whether a text of this box (device pixels) is left out: it shows only where the
  // middle of its line lies inside the clip. A text layout draws the line above a clip's
  // top as well, for its descenders; written, that line would read twice, here and on the
  // page before.
  bool clippedAway(const QRectF& box) const {
    if (!m_clipEnabled) return false;
    const double middle = box.center().y();
    for (const QPainterPath& path : m_clips) {
      const QRectF bounds = path.boundingRect();
      if (middle < bounds.top() || middle > bounds.bottom() || box.right() < bounds.left() ||
          box.left() > bounds.right())
        return true;
    }
    return false;
  }

  bool uprightScaling() const {
    return m_transform.type() <= QTransform::TxScale && std::abs(m_transform.m11() - m_transform.m22()) < 1e-9 &&
           m_transform.m11() > 0;
  }

  bool penShows() const {
    return m_pen.style() != Qt::NoPen && m_pen.brush().style() != Qt::NoBrush &&
           withOpacity(m_pen.color(), m_opacity).alpha() > 0;
  }
  bool brushShows() const {
    return m_brush.style() != Qt::NoBrush && withOpacity(m_brush.color(), m_opacity).alpha() > 0;
  }

  // Whether each glyph of a shaped run is the one the font maps its letter to: then the
  // glyphs alone tell the text.
  static bool lettersMatch(const QGlyphRun& run, const QString& text) {
    const QList<quint32> glyphs = run.glyphIndexes();
    if (glyphs.size() != text.size()) return false;
    for (const QChar c : text)
      if (c.isSurrogate()) return false;
    QList<quint32> mapped(text.size());
    int count = int(text.size());
    if (!run.rawFont().glyphIndexesForChars(text.constData(), int(text.size()), mapped.data(), &count)) return false;
    return mapped == glyphs;
  }

  // Glyphs the letters do not map to one by one (ligatures, marks, letters from another
  // font) read as the text they were shaped from.
  void beginActualText(const QString& text) {
    endText();
    m_content.append("/Span<</ActualText");
    pdf::appendTextString(m_content, text);
    m_content.append(">>BDC\n");
  }
  void endActualText() {
    endText();
    m_content.append("EMC\n");
  }

  void writeGlyphs(pdf::FontSource& source, double pixelSize, const QColor& color, const quint32* glyphs,
                   const double* xs, qsizetype count, double baseline, QStringView letters) {
    ensureClip();
    setTransparency(color.alpha(), m_strokeAlpha);
    setFill(color);
    const double size = pixelSize * m_scale;
    m_codes.resize(count);
    m_placed.resize(count);
    m_deviceXs.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
      const auto [font, code] = source.use(glyphs[i], letters.isEmpty() ? 0 : letters[i].unicode());
      m_placed[i] = font;
      m_codes[i] = code;
      m_deviceXs[i] = xs[i] * m_transform.m11() + m_transform.dx();
    }
    const double y = baseline * m_transform.m22() + m_transform.dy();
    for (qsizetype from = 0; from < count;) {
      qsizetype to = from + 1;
      while (to < count && m_placed[to] == m_placed[from]) ++to;
      writeRun(*m_placed[from], size, m_codes.data() + from, m_deviceXs.data() + from, to - from, y);
      from = to;
    }
  }

  // Codes of one font on one baseline, each at its x (device pixels): one text instruction,
  // moving a glyph only where the font's advances would put it elsewhere.
  void writeRun(pdf::Font& font, double size, const quint32* codes, const double* xs, qsizetype count,
                double baseline) {
    if (!m_inText) {
      m_content.append("BT\n");
      m_inText = true;
      m_lineX = m_lineY = 0;
      m_font = nullptr;
    }
    if (m_font != &font || m_fontSize != size) {
      m_content.append('/').append(font.name).append(' ');
      appendNumber(m_content, size * kPointsPerPixel);
      m_content.append(" Tf\n");
      m_font = &font;
      m_fontSize = size;
    }
    const double x = xs[0] * kPointsPerPixel, y = m_height - baseline * kPointsPerPixel;
    appendNumber(m_content, x - m_lineX);
    m_content.append(' ');
    appendNumber(m_content, y - m_lineY);
    m_content.append(" Td[(");
    // Where the reader puts each glyph, rounded as the numbers written are.
    m_lineX = double(std::llround(x * 1000)) / 1000;
    m_lineY = double(std::llround(y * 1000)) / 1000;
    // The codes go into a buffer first: appending them one by one to the page is slow.
    m_text.resize(count * 32 + 8);
    char* code = m_text.data();
    const double scale = size / 1000;
    double at = xs[0];
    for (qsizetype i = 0; i < count; ++i) {
      const double drift = xs[i] - at;
      if (std::abs(drift) > kDrift) {
        const long long thousandths = std::llround(-drift / scale);
        *code++ = ')';
        code = std::to_chars(code, code + 24, thousandths).ptr;
        *code++ = '(';
        at -= thousandths * scale;
      }
      code = putCode(code, codes[i], font.twoByteCodes);
      at += font.width(codes[i]) * scale;
    }
    m_content.append(m_text.data(), code - m_text.data());
    m_content.append(")]TJ\n");
  }

  void drawImageFrom(const QRectF& rect, const QImage& image, const QRectF& source, qint64 cacheKey) {
    if (rect.isEmpty() || image.isNull() || source.isEmpty()) return;
    const QRect part = source.toAlignedRect() & image.rect();
    if (part.isEmpty()) return;
    const QString key = QString::number(cacheKey) + QLatin1Char('@') + QString::number(part.x()) + QLatin1Char(',') +
                        QString::number(part.y()) + QLatin1Char(',') + QString::number(part.width()) +
                        QLatin1Char(',') + QString::number(part.height());
    const QByteArray name = m_document.image(part == image.rect() ? image : image.copy(part), key);
    ensureClip();
    endText();
    setTransparency(qRound(255 * m_opacity), m_strokeAlpha);
    // The image's unit square, its first row at the top, onto the rectangle on the page.
    const auto corner = [&](double u, double v) {
      const QPointF point = m_transform.map(QPointF(rect.left() + u * rect.width(), rect.bottom() - v * rect.height()));
      return QPointF(point.x() * kPointsPerPixel, m_height - point.y() * kPointsPerPixel);
    };
    const QPointF origin = corner(0, 0), across = corner(1, 0) - origin, up = corner(0, 1) - origin;
    m_content.append("q ");
    for (const double value : {across.x(), across.y(), up.x(), up.y(), origin.x(), origin.y()}) {
      appendNumber(m_content, value);
      m_content.append(' ');
    }
    m_content.append("cm /").append(name).append(" Do Q\n");
  }

  void ensureClip() {
    if (!m_clipDirty) return;
    m_clipDirty = false;
    endText();
    if (m_clipOpen) {
      m_content.append("Q\n");
      m_clipOpen = false;
      forgetGraphicsState();
    }
    if (!m_clipEnabled) return;
    m_content.append("q\n");
    m_clipOpen = true;
    for (const QPainterPath& path : m_clips) {
      if (path.isEmpty())
        m_content.append("0 0 0 0 re ");
      else
        appendPath(path);
      m_content.append(path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
    }
  }

  void startPainting(bool fill, bool stroke) {
    ensureClip();
    endText();
    const QColor fillColor = withOpacity(m_brush.color(), m_opacity);
    const QColor strokeColor = withOpacity(m_pen.color(), m_opacity);
    setTransparency(fill ? fillColor.alpha() : m_fillAlpha, stroke ? strokeColor.alpha() : m_strokeAlpha);
    if (fill) setFill(fillColor);
    if (stroke) setStroke(strokeColor);
  }

  void finishPainting(bool fill, bool stroke, bool evenOdd) {
    m_content.append(fill && stroke ? (evenOdd ? "B*\n" : "B\n") : fill ? (evenOdd ? "f*\n" : "f\n") : "S\n");
  }

  void setTransparency(int fill, int stroke) {
    if (fill == m_fillAlpha && stroke == m_strokeAlpha) return;
    m_fillAlpha = fill;
    m_strokeAlpha = stroke;
    m_content.append('/').append(m_document.transparency(fill, stroke)).append(" gs\n");
  }

  void appendColour(const QColor& color) {
    const QRgb rgb = color.rgb();
    for (const int part : {qRed(rgb), qGreen(rgb), qBlue(rgb)}) {
      appendNumber(m_content, part / 255.0);
      m_content.append(' ');
    }
  }

  void setFill(const QColor& color) {
    if (m_fillSet && m_fill == color.rgb()) return;
    appendColour(color);
    m_content.append("rg\n");
    m_fill = color.rgb();
    m_fillSet = true;
  }

  // The pen's colour, width (a cosmetic pen's in device pixels, any other's scaled with
  // the drawing), caps, joins and dashes.
  void setStroke(const QColor& color) {
    if (!m_strokeSet || m_stroke != color.rgb()) {
      appendColour(color);
      m_content.append("RG\n");
      m_stroke = color.rgb();
      m_strokeSet = true;
    }
    const double penWidth = m_pen.widthF() > 0 ? m_pen.widthF() : 1;
    const double width = (m_pen.isCosmetic() || m_pen.widthF() == 0 ? penWidth : penWidth * m_scale);
    if (width != m_lineWidth) {
      appendNumber(m_content, width * kPointsPerPixel);
      m_content.append(" w\n");
      m_lineWidth = width;
    }
    const int cap = m_pen.capStyle() == Qt::RoundCap ? 1 : m_pen.capStyle() == Qt::SquareCap ? 2 : 0;
    if (cap != m_cap) {
      appendInt(m_content, cap);
      m_content.append(" J\n");
      m_cap = cap;
    }
    const int join = m_pen.joinStyle() == Qt::RoundJoin ? 1 : m_pen.joinStyle() == Qt::BevelJoin ? 2 : 0;
    if (join != m_join) {
      appendInt(m_content, join);
      m_content.append(" j\n");
      m_join = join;
    }
    QByteArray dash("[");
    if (m_pen.style() != Qt::SolidLine) {
      for (const double part : m_pen.dashPattern()) {
        appendNumber(dash, part * width * kPointsPerPixel);
        dash.append(' ');
      }
    }
    dash.append("]");
    appendNumber(dash, m_pen.style() != Qt::SolidLine ? m_pen.dashOffset() * width * kPointsPerPixel : 0);
    if (dash != m_dash) {
      m_content.append(dash).append(" d\n");
      m_dash = dash;
    }
  }

  // After a clip's end, the graphics state is the page's again.
  void forgetGraphicsState() {
    m_fillSet = m_strokeSet = false;
    m_lineWidth = 1 / kPointsPerPixel;
    m_cap = m_join = 0;
    m_dash = "[]0";
    m_fillAlpha = m_strokeAlpha = 255;
    m_font = nullptr;
  }

  void endText() {
    if (!m_inText) return;
    m_content.append("ET\n");
    m_inText = false;
  }

  void appendPoint(const QPointF& point) {
    appendNumber(m_content, point.x() * kPointsPerPixel);
    m_content.append(' ');
    appendNumber(m_content, m_height - point.y() * kPointsPerPixel);
    m_content.append(' ');
  }

  void appendPolygon(const QPolygonF& polygon, bool closed) {
    for (qsizetype i = 0; i < polygon.size(); ++i) {
      appendPoint(polygon[i]);
      m_content.append(i == 0 ? "m " : "l ");
    }
    if (closed) m_content.append("h ");
  }

  void appendPath(const QPainterPath& path) {
    int start = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element& element = path.elementAt(i);
      if (element.isMoveTo()) {
        closeIfBack(path, start, i);
        start = i;
        appendPoint(element);
        m_content.append("m ");
      } else if (element.isLineTo()) {
        appendPoint(element);
        m_content.append("l ");
      } else if (element.isCurveTo()) {
        appendPoint(element);
        appendPoint(path.elementAt(i + 1));
        appendPoint(path.elementAt(i + 2));
        m_content.append("c ");
        i += 2;
      }
    }
    closeIfBack(path, start, path.elementCount());
  }

  // A subpath that ends where it began is closed, so its corner is joined.
  void closeIfBack(const QPainterPath& path, int start, int end) {
    if (end - start < 2) return;
    const QPainterPath::Element& first = path.elementAt(start);
    const QPainterPath::Element& last = path.elementAt(end - 1);
    if (first.x == last.x && first.y == last.y) m_content.append("h ");
  }

  PdfDocument& m_document;
  QSizeF m_size;
  double m_height = 0;  // the page's height in points
  QByteArray m_content;

  QTransform m_transform;
  double m_scale = 1;
  QPen m_pen;
  QBrush m_brush;
  double m_opacity = 1;
  std::vector<QPainterPath> m_clips;  // device pixels, each intersecting the others
  bool m_clipEnabled = false;
  bool m_clipDirty = false;
  bool m_clipOpen = false;  // the page's content is inside the clip's saved state
  bool m_handOverOnly = false;

  bool m_inText = false;
  double m_lineX = 0, m_lineY = 0;
  const pdf::Font* m_font = nullptr;
  double m_fontSize = 0;
  QRgb m_fill = 0, m_stroke = 0;
  bool m_fillSet = false, m_strokeSet = false;
  double m_lineWidth = 0;
  int m_cap = 0, m_join = 0;
  QByteArray m_dash;
  int m_fillAlpha = 255, m_strokeAlpha = 255;

  QRawFont m_lastRawFont;
  pdf::FontSource* m_lastSource = nullptr;
  std::vector<pdf::Font*> m_placed;
  std::vector<quint32> m_codes;
  std::vector<double> m_deviceXs;
  std::vector<double> m_xs;
  std::vector<char> m_text;
};

// The pages as a paint device of 96 dots per inch, a report pixel to a dot: fonts resolve
// as the layout measured them.
class PdfDevice final : public QPaintDevice, public GlyphDevice {
 public:
  explicit PdfDevice(PdfDocument& document) : m_engine(document) {}

  void setPageSize(const QSizeF& size) {
    m_size = size;
    m_engine.setPageSize(size);
  }

  QPaintEngine* paintEngine() const override { return &m_engine; }

  void drawGlyphs(QPainter& painter, const QRawFont& font, const QColor& color, const quint32* glyphs, const double* xs,
                  qsizetype count, double baseline, QStringView letters) override {
    m_engine.takeStateOf(painter);
    m_engine.drawGlyphs(font, color, glyphs, xs, count, baseline, letters);
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return int(std::ceil(m_size.width()));
      case PdmHeight:
        return int(std::ceil(m_size.height()));
      case PdmWidthMM:
        return qRound(pixelsToMm(m_size.width()));
      case PdmHeightMM:
        return qRound(pixelsToMm(m_size.height()));
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return int(kPixelsPerInch);
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
  }

 private:
  mutable PdfEngine m_engine;
  QSizeF m_size;
};

}  // namespace

QByteArray pdfOf(const Document& document) {
  PdfDocument pdf(document.title);
  PdfDevice device(pdf);
  const std::vector<Page> blank{Page{document.setup.pageSizePixels(), {}}};
  for (const Page& page : document.pages.empty() ? blank : document.pages) {
    device.setPageSize(page.size);
    QPainter painter;
    if (!painter.begin(&device)) return {};
    paintPage(painter, page, kPixelsPerInch);
    if (!painter.end()) return {};
  }
  return pdf.finish();
}

bool writePdf(const Document& document, const QString& fileName, QString* error) {
  const QByteArray bytes = pdfOf(document);
  return writeThroughTemporary(
      fileName,
      [&](const QString& temporaryName) {
        QFile file(temporaryName);
        return !bytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
      },
      error);
}

}  // namespace zelvik::report
