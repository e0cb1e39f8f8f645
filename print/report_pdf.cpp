// The report's own PDF writer. Qt's PDF engine writes every glyph as an instruction of its
// own and takes most of a long list's output time; a report page is only fills, frames and
// lines of text, which go out here as one text instruction per text.
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

namespace {

constexpr double kPointsPerPixel = 72.0 / kPixelsPerInch;
// A glyph is moved when it strays this far (report pixels) from where the layout placed
// it: a fiftieth of a point, finer than a 1200-dpi printer's dot.
constexpr double kDrift = 0.025;

void appendInt(QByteArray& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end - digits);
}

// A number with at most three decimals and no trailing zeros.
void appendNumber(QByteArray& out, double value) {
  long long thousandths = std::llround(value * 1000);
  if (thousandths < 0) {
    out.append('-');
    thousandths = -thousandths;
  }
  appendInt(out, thousandths / 1000);
  int fraction = int(thousandths % 1000);
  if (fraction == 0) return;
  char decimals[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
  int length = 4;
  while (decimals[length - 1] == '0') --length;
  out.append(decimals, length);
}

void appendHex4(QByteArray& out, unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15], kHex[(value >> 4) & 15], kHex[value & 15]};
  out.append(digits, 4);
}

// A glyph's two-byte code in a literal string: half the bytes of hexadecimal, so half to
// compress. Brackets and backslashes are escaped, and so is a carriage return, which a
// reader would take for a line end.
char* putCode(char* out, quint32 glyph) {
  for (const char byte : {char(glyph >> 8), char(glyph)}) {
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

// A zlib stream of the bytes (qCompress puts the length in front of one).
QByteArray deflated(const QByteArray& bytes, int level) { return qCompress(bytes, level).mid(4); }

quint16 bigEndian16(const QByteArray& table, int at) {
  return at + 2 <= table.size() ? quint16((uchar(table[at]) << 8) | uchar(table[at + 1])) : 0;
}

quint32 bigEndian32(const QByteArray& table, int at) {
  return (quint32(bigEndian16(table, at)) << 16) | bigEndian16(table, at + 2);
}

// The glyph outlines of a font with only the glyphs a document uses: the others are left
// empty and keep their numbers, so that a glyph's number stays its code. A glyph built of
// other glyphs (accented letters) keeps those as well. The glyph table and its index
// (in long offsets), and the header that tells the offsets' size.
struct GlyphSubset {
  QByteArray glyf, loca, head;
};

GlyphSubset glyphSubset(const QRawFont& font, std::vector<char> keep) {
  const QByteArray glyf = font.fontTable("glyf"), loca = font.fontTable("loca");
  GlyphSubset subset{{}, {}, font.fontTable("head")};
  const bool longOffsets = bigEndian16(subset.head, 50) == 1;
  const int count = int(bigEndian16(font.fontTable("maxp"), 4));
  const auto offset = [&](int glyph) {
    return longOffsets ? bigEndian32(loca, glyph * 4) : quint32(bigEndian16(loca, glyph * 2)) * 2;
  };
  keep.resize(std::max<size_t>(keep.size(), size_t(count)), 0);
  keep[0] = 1;  // the glyph of missing letters
  std::vector<int> pending;
  for (int glyph = 0; glyph < count; ++glyph)
    if (keep[glyph]) pending.push_back(glyph);
  while (!pending.empty()) {  // the parts of composite glyphs
    const int glyph = pending.back();
    pending.pop_back();
    const int at = int(offset(glyph)), end = int(offset(glyph + 1));
    if (end - at < 10 || qint16(bigEndian16(glyf, at)) >= 0) continue;
    for (int part = at + 10; part + 4 <= end;) {
      const quint16 flags = bigEndian16(glyf, part);
      const int component = bigEndian16(glyf, part + 2);
      if (component < count && !keep[component]) {
        keep[component] = 1;
        pending.push_back(component);
      }
      part += 4 + ((flags & 0x0001) ? 4 : 2) + ((flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0);
      if (!(flags & 0x0020)) break;  // no more components
    }
  }
  const auto put32 = [](QByteArray& out, quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
  };
  for (int glyph = 0; glyph < count; ++glyph) {
    put32(subset.loca, quint32(subset.glyf.size()));
    if (!keep[glyph]) continue;
    const quint32 at = offset(glyph), end = offset(glyph + 1);
    if (end > at && end <= quint32(glyf.size())) subset.glyf.append(glyf.constData() + at, end - at);
    subset.glyf.append((4 - subset.glyf.size() % 4) % 4, '\0');
  }
  put32(subset.loca, quint32(subset.glyf.size()));
  if (subset.head.size() >= 52) {
    subset.head[50] = 0;
    subset.head[51] = 1;
  }
  return subset;
}

// A TrueType font file rebuilt from the tables the font has, its glyphs cut down to those
// used: the tables a PDF reader draws glyphs from, looked up by glyph number.
QByteArray trueTypeFile(const QRawFont& font, const std::vector<char>& used) {
  static const char* const kTags[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                      "hmtx", "loca", "maxp", "name", "post", "prep"};
  const GlyphSubset subset = glyphSubset(font, used);
  std::vector<std::pair<QByteArray, QByteArray>> tables;
  for (const char* tag : kTags) {
    const QByteArray name(tag);
    const QByteArray table = name == "glyf"   ? subset.glyf
                             : name == "loca" ? subset.loca
                             : name == "head" ? subset.head
                                              : font.fontTable(tag);
    if (!table.isEmpty()) tables.emplace_back(name, table);
  }
  const auto put32 = [](QByteArray& out, quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
  };
  const auto put16 = [](QByteArray& out, quint16 value) {
    const char bytes[2] = {char(value >> 8), char(value)};
    out.append(bytes, 2);
  };
  const quint16 count = quint16(tables.size());
  quint16 power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  QByteArray file;
  put32(file, 0x00010000);
  put16(file, count);
  put16(file, quint16(power * 16));
  put16(file, log2);
  put16(file, quint16(count * 16 - power * 16));
  quint32 offset = 12 + 16 * count;
  for (const auto& [tag, table] : tables) {
    quint32 sum = 0;
    QByteArray padded = table;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
      sum += (quint32(uchar(padded[i])) << 24) | (uchar(padded[i + 1]) << 16) | (uchar(padded[i + 2]) << 8) |
             uchar(padded[i + 3]);
    file.append(tag);
    put32(file, sum);
    put32(file, offset);
    put32(file, quint32(table.size()));
    offset += quint32(padded.size());
  }
  for (const auto& entry : tables) {
    file.append(entry.second);
    file.append((4 - entry.second.size() % 4) % 4, '\0');
  }
  return file;
}

QString fontKeyOf(const QRawFont& font) {
  return font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|') + QString::number(font.weight()) +
         QLatin1Char('|') + QString::number(int(font.style()));
}

// One font of the document, embedded with the glyphs it uses and addressed by glyph number.
struct PdfFont {
  QRawFont raw;
  int object = 0;   // the Type0 font's object number; the rest follow it
  QByteArray name;  // the resource name, "F1"
  int unitsPerEm = 1000;
  std::vector<double> widths;    // per glyph with a metric of its own; the last goes on
  std::vector<char32_t> letter;  // per glyph: the letter it shows, 0 when unused or unknown
  std::vector<char> used;

  // The glyph's advance in thousandths of the font size.
  double width(quint32 glyph) const {
    if (widths.empty()) return 0;
    return widths[std::min<size_t>(glyph, widths.size() - 1)];
  }
  void use(quint32 glyph, char32_t shows) {
    if (glyph >= used.size()) {
      used.resize(glyph + 1, 0);
      letter.resize(glyph + 1, 0);
    }
    used[glyph] = 1;
    if (letter[glyph] == 0) letter[glyph] = shows;
  }
};

constexpr int kObjectsPerFont = 5;  // Type0, CIDFont, descriptor, font file, ToUnicode

// The content of one page: report pixels turned into points with y up, state kept so that
// a font or colour is set only when it changes.
class PageWriter {
 public:
  PageWriter(QByteArray& out, double pageHeight) : m_out(out), m_height(pageHeight) {}

  void fill(const QRectF& rect, const QColor& color) {
    endText();
    setFill(color);
    appendRect(rect);
    m_out.append("f\n");
  }

  void frame(const QRectF& rect, const QColor& color) {
    endText();
    if (!m_strokeSet || m_stroke != color.rgb()) {
      appendColour(color);
      m_out.append("RG ");
      m_stroke = color.rgb();
      m_strokeSet = true;
    }
    if (!m_lineWidthSet) {
      appendNumber(m_out, 0.75 * kPointsPerPixel);
      m_out.append(" w ");
      m_lineWidthSet = true;
    }
    appendRect(rect);
    m_out.append("S\n");
  }

  // Glyphs of one font on one baseline, each at its x (report pixels).
  void glyphs(PdfFont& font, double pixelSize, const QColor& color, const quint32* glyphs, const double* xs,
              qsizetype count, double baseline) {
    if (count == 0) return;
    if (!m_inText) {
      m_out.append("BT\n");
      m_inText = true;
      m_lineX = m_lineY = 0;
      m_font = nullptr;
    }
    setFill(color);
    if (m_font != &font || m_size != pixelSize) {
      m_out.append('/').append(font.name).append(' ');
      appendNumber(m_out, pixelSize * kPointsPerPixel);
      m_out.append(" Tf\n");
      m_font = &font;
      m_size = pixelSize;
    }
    const double x = xs[0] * kPointsPerPixel, y = m_height - baseline * kPointsPerPixel;
    appendNumber(m_out, x - m_lineX);
    m_out.append(' ');
    appendNumber(m_out, y - m_lineY);
    m_out.append(" Td[(");
    // Where the reader puts each glyph, rounded as the numbers written are.
    m_lineX = double(std::llround(x * 1000)) / 1000;
    m_lineY = double(std::llround(y * 1000)) / 1000;
    // The codes go into a buffer first: appending them one by one to the page is slow.
    m_codes.resize(count * 32 + 8);
    char* code = m_codes.data();
    const double scale = pixelSize / 1000;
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
      code = putCode(code, glyphs[i]);
      at += font.width(glyphs[i]) * scale;
    }
    m_out.append(m_codes.data(), code - m_codes.data());
    m_out.append(")]TJ\n");
  }

  void endText() {
    if (!m_inText) return;
    m_out.append("ET\n");
    m_inText = false;
  }

 private:
  void appendColour(const QColor& color) {
    const QRgb rgb = color.rgb();
    const int parts[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
    for (int part : parts) {
      appendNumber(m_out, part / 255.0);
      m_out.append(' ');
    }
  }

  void setFill(const QColor& color) {
    if (m_fillSet && m_fill == color.rgb()) return;
    appendColour(color);
    m_out.append("rg\n");
    m_fill = color.rgb();
    m_fillSet = true;
  }

  void appendRect(const QRectF& rect) {
    appendNumber(m_out, rect.left() * kPointsPerPixel);
    m_out.append(' ');
    appendNumber(m_out, m_height - rect.bottom() * kPointsPerPixel);
    m_out.append(' ');
    appendNumber(m_out, rect.width() * kPointsPerPixel);
    m_out.append(' ');
    appendNumber(m_out, rect.height() * kPointsPerPixel);
    m_out.append(" re ");
  }

  QByteArray& m_out;
  std::vector<char> m_codes;
  double m_height;  // the page's height in points
  bool m_inText = false;
  double m_lineX = 0, m_lineY = 0;
  const PdfFont* m_font = nullptr;
  double m_size = 0;
  QRgb m_fill = 0, m_stroke = 0;
  bool m_fillSet = false, m_strokeSet = false, m_lineWidthSet = false;
};

// The whole file, object by object; fonts are written last, once every page told which
// glyphs it used.
class PdfWriter {
 public:
  explicit PdfWriter(const Document& document) : m_document(document) {}

  QByteArray write() {
    m_out.reserve(1 << 20);
    m_out.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    m_offsets.resize(kFirstFree);
    std::vector<int> pages;
    for (const Page& page : m_document.pages) pages.push_back(writePage(page));
    if (pages.empty()) pages.push_back(writePage(Page{m_document.setup.pageSizePixels(), {}}));
    if (m_unembeddable) return {};
    writePages(pages);
    writeFonts();
    writeInfo();
    writeTrailer();
    return std::move(m_out);
  }

 private:
  static constexpr int kCatalog = 1, kPages = 2, kInfo = 3, kResources = 4, kFirstFree = 5;

  int reserve() {
    m_offsets.push_back(0);
    return int(m_offsets.size()) - 1;
  }
  void begin(int object) {
    m_offsets[object] = m_out.size();
    appendInt(m_out, object);
    m_out.append(" 0 obj\n");
  }
  void end() { m_out.append("endobj\n"); }
  void appendReference(int object) {
    appendInt(m_out, object);
    m_out.append(" 0 R");
  }
  void writeStream(int object, const QByteArray& bytes, const QByteArray& extra = {}, bool compress = true) {
    const QByteArray body = compress ? deflated(bytes, 1) : bytes;
    begin(object);
    m_out.append("<</Length ");
    appendInt(m_out, body.size());
    if (compress) m_out.append("/Filter/FlateDecode");
    m_out.append(extra).append(">>\nstream\n").append(body).append("\nendstream\n");
    end();
  }

  PdfFont& fontOf(const QRawFont& raw) {
    const QString key = fontKeyOf(raw);
    auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.constEnd()) return m_fonts[*found];
    PdfFont& font = m_fonts.emplace_back();
    font.raw = raw;
    if (raw.fontTable("glyf").isEmpty()) m_unembeddable = true;  // outlines other than TrueType's
    font.object = reserve();
    for (int i = 1; i < kObjectsPerFont; ++i) reserve();
    font.name = "F" + QByteArray::number(m_fonts.size());
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea");
    font.unitsPerEm = std::max<int>(1, bigEndian16(head, 18));
    const QByteArray metrics = raw.fontTable("hmtx");
    font.widths.resize(std::min<int>(bigEndian16(hhea, 34), int(metrics.size() / 4)));
    for (size_t glyph = 0; glyph < font.widths.size(); ++glyph)
      font.widths[glyph] = bigEndian16(metrics, int(glyph) * 4) * 1000.0 / font.unitsPerEm;
    m_fontIndex.insert(key, int(m_fonts.size()) - 1);
    return font;
  }

  // The fonts of the plain texts, by the measure that placed them.
  PdfFont& fontOf(const FontMeasure& measure) {
    if (m_lastMeasure == &measure) return *m_lastFont;
    auto found = m_measured.find(&measure);
    PdfFont& font = found != m_measured.end() ? *found->second : fontOf(measure.rawFont());
    m_measured[&measure] = &font;
    m_lastMeasure = &measure;
    m_lastFont = &font;
    return font;
  }

  int writePage(const Page& page) {
    QByteArray content;
    content.reserve(64 * 1024);
    const double height = page.size.height() * kPointsPerPixel;
    PageWriter writer(content, height);
    for (const PageItem& item : page.items) {
      switch (item.kind) {
        case PageItem::Kind::Fill:
          writer.fill(item.rect, item.color);
          break;
        case PageItem::Kind::Frame:
          writer.frame(item.rect, item.color);
          break;
        case PageItem::Kind::RichText:
          writeRichText(writer, item);
          break;
        case PageItem::Kind::Text:
          if (!item.text.isEmpty()) writeText(writer, item);
          break;
      }
    }
    writer.endText();
    const int contents = reserve(), object = reserve();
    writeStream(contents, content);
    begin(object);
    m_out.append("<</Type/Page/Parent ");
    appendReference(kPages);
    m_out.append("/MediaBox[0 0 ");
    appendNumber(m_out, page.size.width() * kPointsPerPixel);
    m_out.append(' ');
    appendNumber(m_out, height);
    m_out.append("]/Resources ");
    appendReference(kResources);
    m_out.append("/Contents ");
    appendReference(contents);
    m_out.append(">>\n");
    end();
    return object;
  }

  // A text placed as the layout measured it: left, right or centred in its rectangle on
  // the baseline that centres the font's height.
  void writeText(PageWriter& writer, const PageItem& item) {
    if (!m_itemMeasure || !(m_itemFont == item.font)) {
      m_itemFont = item.font;
      m_itemMeasure = &measureOf(item.font);
    }
    const FontMeasure& measure = *m_itemMeasure;
    const QFontMetricsF& metrics = measure.metrics();
    const double baseline =
        item.rect.top() + (item.rect.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    double left = 0, width = 0;
    const auto place = [&](double textWidth) {
      width = textWidth;
      left = item.alignment == Align::Right    ? item.rect.right() - width
             : item.alignment == Align::Center ? item.rect.center().x() - width / 2
                                               : item.rect.left();
    };
    if (measure.glyphsOf(item.text, m_glyphs, m_advances)) {
      double sum = 0;
      for (const QPointF& advance : m_advances) sum += advance.x();
      place(sum);
      PdfFont& font = fontOf(measure);
      m_xs.resize(m_glyphs.size());
      double x = left;
      for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
        font.use(m_glyphs[i], item.text[i].unicode());
        m_xs[i] = x;
        x += m_advances[i].x();
      }
      writer.glyphs(font, measure.rawFont().pixelSize(), item.color, m_glyphs.constData(), m_xs.constData(),
                    m_glyphs.size(), baseline);
    } else {
      place(measure.width(item.text));
      writeShaped(writer, item, QPointF(left, baseline));
    }
    writeDecorations(writer, item, metrics, left, width, baseline);
  }

  // Texts that need shaping, or fonts that space their letters: the text layout places the
  // glyphs, perhaps of several fonts.
  void writeShaped(PageWriter& writer, const PageItem& item, const QPointF& origin) {
    QTextLayout layout(item.text, item.font, layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    for (const QGlyphRun& run : layout.glyphRuns())
      writeRun(writer, run, item.text, item.color, origin - QPointF(0, line.ascent()));
  }

  // The glyphs of a run, moved by `offset`; of a run that breaks lines, the lines whose
  // baseline `shows` accepts.
  void writeRun(PageWriter& writer, const QGlyphRun& run, const QString& text, const QColor& color,
                const QPointF& offset, const std::function<bool(double)>& shows = {}) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty()) return;
    const QRawFont raw = run.rawFont();
    PdfFont& font = fontOf(raw);
    // The letters each glyph shows, for text extraction: a glyph that a letter maps to.
    QList<quint32> ofLetters(text.size());
    int mapped = int(text.size());
    raw.glyphIndexesForChars(text.constData(), int(text.size()), ofLetters.data(), &mapped);
    for (quint32 glyph : glyphs) {
      const qsizetype at = ofLetters.indexOf(glyph);
      font.use(glyph, at >= 0 ? text[at].unicode() : 0);
    }
    qsizetype from = 0;
    for (qsizetype i = 1; i <= glyphs.size(); ++i) {
      if (i < glyphs.size() && positions[i].y() == positions[from].y()) continue;
      if (shows && !shows(positions[from].y())) {
        from = i;
        continue;
      }
      m_xs.resize(i - from);
      for (qsizetype k = from; k < i; ++k) m_xs[k - from] = positions[k].x() + offset.x();
      writer.glyphs(font, raw.pixelSize(), color, glyphs.constData() + from, m_xs.constData(), i - from,
                    positions[from].y() + offset.y());
      from = i;
    }
  }

  // Underlined, struck-out or overlined fonts: the lines where Qt's painter draws them,
  // the underline a whole pixel under the baseline at least, within the descent.
  void writeDecorations(PageWriter& writer, const PageItem& item, const QFontMetricsF& metrics, double left,
                        double width, double baseline) {
    const double thickness = metrics.lineWidth();
    const auto line = [&](double y) {
      const double from = std::floor(left), to = std::floor(left + width);
      writer.fill(QRectF(from, y - thickness / 2, to - from, thickness), item.color);
    };
    if (item.font.underline()) {
      double offset = std::ceil(metrics.underlinePos()) + 0.5;
      if (metrics.underlinePos() <= metrics.descent()) offset = std::min(offset, metrics.descent() - 0.5);
      line(baseline + offset);
    }
    if (item.font.strikeOut()) line(baseline - metrics.ascent() / 3);
    if (item.font.overline()) line(baseline - metrics.ascent());
  }

  // The lines of the slice of a rich text that this page shows, each whole line once, in
  // the colours of its fragments.
  void writeRichText(PageWriter& writer, const PageItem& item) {
    QTextDocument document;
    setUpTextDocument(document, item.text, item.font, item.rect.width());
    document.size();  // lays out every line: a long text is otherwise laid out a part at a time
    const double from = item.textTop - 0.5;
    const double to = item.textTop + item.rect.height() + 0.5;
    const QPointF shift(item.rect.left(), item.rect.top() - item.textTop);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      const QTextLayout* lines = block.layout();
      const QPointF position = lines->position();
      std::vector<std::pair<double, double>> shown;  // baselines' bands of the lines shown
      for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        const double top = position.y() + line.y();
        if (top >= from && top + line.height() <= to) shown.emplace_back(line.y(), line.y() + line.height());
      }
      if (shown.empty()) continue;
      const auto visible = [&shown](double y) {
        return std::any_of(shown.begin(), shown.end(),
                           [y](const auto& band) { return y >= band.first && y <= band.second; });
      };
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment part = fragment.fragment();
        if (!part.isValid()) continue;
        const QBrush brush = part.charFormat().foreground();
        const QColor color = brush.style() == Qt::NoBrush ? item.color : brush.color();
        for (const QGlyphRun& run : part.glyphRuns())
          writeRun(writer, run, part.text(), color, shift + position, visible);
      }
    }
  }

  void writePages(const std::vector<int>& pages) {
    begin(kPages);
    m_out.append("<</Type/Pages/Count ");
    appendInt(m_out, qsizetype(pages.size()));
    m_out.append("/Kids[");
    for (int page : pages) {
      appendReference(page);
      m_out.append(' ');
    }
    m_out.append("]>>\n");
    end();
    begin(kCatalog);
    m_out.append("<</Type/Catalog/Pages ");
    appendReference(kPages);
    m_out.append(">>\n");
    end();
  }

  void writeFonts() {
    begin(kResources);
    m_out.append("<</ProcSet[/PDF/Text]/Font<<");
    for (const PdfFont& font : m_fonts) {
      m_out.append('/').append(font.name).append(' ');
      appendReference(font.object);
    }
    m_out.append(">>>>\n");
    end();
    for (size_t i = 0; i < m_fonts.size(); ++i) writeFont(m_fonts[i], int(i));
  }

  // The font's name behind a tag of six capitals that marks a subset of it, one tag per
  // font of the file.
  static QByteArray postScriptName(const PdfFont& font, int number) {
    QByteArray name = "ZELVA" + QByteArray(1, char('A' + number % 26)) + "+";
    for (const QChar c : font.raw.familyName() + QLatin1Char('-') + font.raw.styleName())
      if (c.unicode() > 32 && c.unicode() < 127 && !QByteArray("()<>[]{}/%#").contains(char(c.unicode())))
        name.append(char(c.unicode()));
    return name;
  }

  void writeFont(const PdfFont& font, int number) {
    const int type0 = font.object, cid = type0 + 1, descriptor = type0 + 2, file = type0 + 3, toUnicode = type0 + 4;
    const QByteArray name = postScriptName(font, number);
    begin(type0);
    m_out.append("<</Type/Font/Subtype/Type0/BaseFont/").append(name).append("/Encoding/Identity-H/DescendantFonts[");
    appendReference(cid);
    m_out.append("]/ToUnicode ");
    appendReference(toUnicode);
    m_out.append(">>\n");
    end();
    begin(cid);
    m_out.append("<</Type/Font/Subtype/CIDFontType2/BaseFont/").append(name);
    m_out.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    appendReference(descriptor);
    m_out.append("/CIDToGIDMap/Identity/DW 1000/W[");
    for (size_t glyph = 0; glyph < font.used.size(); ++glyph) {
      if (!font.used[glyph]) continue;
      appendInt(m_out, qsizetype(glyph));
      m_out.append('[');
      appendNumber(m_out, font.width(quint32(glyph)));
      m_out.append("]");
    }
    m_out.append("]>>\n");
    end();
    writeDescriptor(font, descriptor, file, name);
    const QByteArray fontFile = deflated(trueTypeFile(font.raw, font.used), 6);
    begin(file);
    m_out.append("<</Length ");
    appendInt(m_out, fontFile.size());
    m_out.append("/Filter/FlateDecode>>\nstream\n").append(fontFile).append("\nendstream\n");
    end();
    writeStream(toUnicode, toUnicodeMap(font));
  }

  void writeDescriptor(const PdfFont& font, int descriptor, int file, const QByteArray& name) {
    const QByteArray head = font.raw.fontTable("head"), hhea = font.raw.fontTable("hhea");
    const auto scaled = [&](const QByteArray& table, int at) {
      return qint16(bigEndian16(table, at)) * 1000.0 / font.unitsPerEm;
    };
    const bool italic = font.raw.style() != QFont::StyleNormal;
    begin(descriptor);
    m_out.append("<</Type/FontDescriptor/FontName/").append(name).append("/Flags ");
    appendInt(m_out, italic ? 32 + 64 : 32);
    m_out.append("/FontBBox[");
    for (int at : {36, 38, 40, 42}) {
      appendNumber(m_out, std::round(scaled(head, at)));
      m_out.append(' ');
    }
    m_out.append("]/ItalicAngle ").append(italic ? "-12" : "0").append("/Ascent ");
    appendNumber(m_out, std::round(scaled(hhea, 4)));
    m_out.append("/Descent ");
    appendNumber(m_out, std::round(scaled(hhea, 6)));
    m_out.append("/CapHeight ");
    appendNumber(m_out, std::round(scaled(hhea, 4)));
    m_out.append("/StemV ").append(font.raw.weight() >= QFont::Bold ? "120" : "80").append("/FontFile2 ");
    appendReference(file);
    m_out.append(">>\n");
    end();
  }

  static QByteArray toUnicodeMap(const PdfFont& font) {
    QByteArray map(
        "/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
        "1 begincodespacerange <0000><FFFF> endcodespacerange\n");
    std::vector<std::pair<quint32, char32_t>> pairs;
    for (size_t glyph = 0; glyph < font.letter.size(); ++glyph)
      if (font.letter[glyph] != 0) pairs.emplace_back(quint32(glyph), font.letter[glyph]);
    for (size_t start = 0; start < pairs.size(); start += 100) {
      const size_t count = std::min<size_t>(100, pairs.size() - start);
      appendInt(map, qsizetype(count));
      map.append(" beginbfchar\n");
      for (size_t i = start; i < start + count; ++i) {
        map.append('<');
        appendHex4(map, pairs[i].first);
        map.append("><");
        const char32_t letter = pairs[i].second;
        if (letter > 0xFFFF) {
          appendHex4(map, QChar::highSurrogate(letter));
          appendHex4(map, QChar::lowSurrogate(letter));
        } else {
          appendHex4(map, letter);
        }
        map.append(">\n");
      }
      map.append("endbfchar\n");
    }
    map.append("endcmap CMapName currentdict/CMap defineresource pop end end\n");
    return map;
  }

  // A text string as UTF-16 with its byte order mark, in hexadecimal.
  void appendTextString(const QString& text) {
    m_out.append("<FEFF");
    for (const QChar c : text) appendHex4(m_out, c.unicode());
    m_out.append('>');
  }

  void writeInfo() {
    begin(kInfo);
    m_out.append("<</Title");
    appendTextString(m_document.title);
    m_out.append("/Creator");
    appendTextString(QStringLiteral("Zelvik CashFlow"));
    m_out.append(">>\n");
    end();
  }

  void writeTrailer() {
    const qsizetype xref = m_out.size();
    m_out.append("xref\n0 ");
    appendInt(m_out, qsizetype(m_offsets.size()));
    m_out.append("\n0000000000 65535 f \n");
    char entry[21];
    for (size_t i = 1; i < m_offsets.size(); ++i) {
      std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
      m_out.append(entry, 20);
    }
    m_out.append("trailer\n<</Size ");
    appendInt(m_out, qsizetype(m_offsets.size()));
    m_out.append("/Root ");
    appendReference(kCatalog);
    m_out.append("/Info ");
    appendReference(kInfo);
    m_out.append(">>\nstartxref\n");
    appendInt(m_out, xref);
    m_out.append("\n%%EOF\n");
  }

  const Document& m_document;
  QByteArray m_out;
  std::vector<qsizetype> m_offsets;  // by object number; 0 is the free list's head
  std::deque<PdfFont> m_fonts;
  bool m_unembeddable = false;
  QHash<QString, int> m_fontIndex;
  std::map<const FontMeasure*, PdfFont*> m_measured;
  QFont m_itemFont;  // the font of the last text and its measure: a list uses a few fonts
  const FontMeasure* m_itemMeasure = nullptr;
  const FontMeasure* m_lastMeasure = nullptr;
  PdfFont* m_lastFont = nullptr;
  QVarLengthArray<quint32, 128> m_glyphs;
  QVarLengthArray<QPointF, 128> m_advances;
  QVarLengthArray<double, 128> m_xs;
};

}  // namespace

bool plainRichText(const QString& html) {
  static const char* const kDrawnApart[] = {"<table", "<img", "<ul",  "<ol",     "<hr",        "<u>",
                                            "<s>",    "<a ",  "<del", "<strike", "background", "text-decoration"};
  for (const char* mark : kDrawnApart)
    if (html.contains(QLatin1String(mark), Qt::CaseInsensitive)) return false;
  return true;
}

QByteArray pdfOf(const Document& document) { return PdfWriter(document).write(); }

bool writeOwnPdf(const Document& document, const QString& fileName, QString* error) {
  const QByteArray bytes = pdfOf(document);
  return !bytes.isEmpty() && writePdfBytes(bytes, fileName, error);
}

bool writePdfBytes(const QByteArray& bytes, const QString& fileName, QString* error) {
  return writeThroughTemporary(
      fileName,
      [&](const QString& temporaryName) {
        QFile file(temporaryName);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
               file.flush() && file.error() == QFileDevice::NoError;
      },
      error);
}

}  // namespace zelvik::report
