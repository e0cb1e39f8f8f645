/*
 * Measures report text as it will be laid out, using a fixed-resolution image instead of the
 * screen, and holds the report's page-size and band lookups. FontMeasure precomputes advances and
 * single glyphs for slots covering characters below U+0180 and three punctuation and currency
 * ranges. It adds pair kerning found by shaping each pair once. Text with any other character, or
 * a font with decorations or extra spacing, falls back to QFontMetricsF. measureOf caches one
 * FontMeasure per font key for the program's lifetime, and the free width, line-height and metrics
 * functions go through it.
 */
#include "print/report.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "print/report_private.h"

namespace zelvik::report {

namespace {

constexpr double kMmPerInch = 25.4;

// The device every text is measured on: 96 dots per inch whatever the screen is.
QPaintDevice* measuringDevice() {
  // Built once, on first use; a 1×1 image is enough because it only lends its resolution. At 96
  // pixels per inch, 96 / 25.4 × 1000 ≈ 3779.5, which rounds to 3780 dots per metre.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(kPixelsPerInch / kMmPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return &device;
}

QSizeF paperMm(const PageSetup& setup) {
  switch (setup.paper) {
    case Paper::A2:
      return {420, 594};
    case Paper::A3:
      return {297, 420};
    case Paper::A5:
      return {148, 210};
    case Paper::Custom:
      // A custom paper takes its width when that is positive, else 210, and is always 297 mm high.
      return {setup.customWidthMm > 0 ? setup.customWidthMm : 210, 297};
    case Paper::A4:
      break;
  }
  return {210, 297};
}

}  // namespace

double mmToPixels(double mm) { return mm / kMmPerInch * kPixelsPerInch; }
double pixelsToMm(double pixels) { return pixels / kPixelsPerInch * kMmPerInch; }

namespace {

// Letters drawn by their own glyph: nothing to join, reorder or combine and nothing
// invisible. The lists' Hungarian and other Latin texts are made of these.
bool standsAlone(char16_t c) {
  // Control codes, the C1 range and the soft hyphen are never drawn as glyphs of their own.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD) return false;
  if (c < 0x300) return true;
  return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20BF);
}

// Decorations and extra spacing are drawn by the text layout, not by the glyphs.
bool plainGlyphs(const QFont& font) {
  // With percentage spacing, 100 is the normal spacing, and 0 is accepted as unspaced too.
  const bool unspaced = font.letterSpacingType() == QFont::PercentageSpacing
                            ? font.letterSpacing() == 0 || font.letterSpacing() == 100
                            : font.letterSpacing() == 0;
  return unspaced && font.wordSpacing() == 0 && !font.underline() && !font.strikeOut() && !font.overline() &&
         font.kerning() && font.capitalization() == QFont::MixedCase &&
         (font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
}

}  // namespace

int FontMeasure::slotOf(char16_t c) {
  // Packs the accepted characters densely. 0–0x17F map to themselves, 0x2010–0x2027 to
  // 0x180–0x197, 0x2030–0x205E to 0x198–0x1C6 and 0x20A0–0x20BF to 0x1C7–0x1E6. The euro sign
  // U+20AC gets 0x1C7 + 0xC = 0x1D3; anything else gives -1.
  if (c < 0x180) return standsAlone(c) ? c : -1;
  if (c >= 0x2010 && c <= 0x2027) return 0x180 + (c - 0x2010);
  if (c >= 0x2030 && c <= 0x205E) return 0x198 + (c - 0x2030);
  if (c >= 0x20A0 && c <= 0x20BF) return 0x1C7 + (c - 0x20A0);
  return -1;
}

// The inverse of slotOf: slot 0x1D3 gives back U+20AC.
char16_t FontMeasure::letterOf(int slot) {
  if (slot < 0x180) return char16_t(slot);
  if (slot < 0x198) return char16_t(0x2010 + (slot - 0x180));
  if (slot < 0x1C7) return char16_t(0x2030 + (slot - 0x198));
  return char16_t(0x20A0 + (slot - 0x1C7));
}

FontMeasure::FontMeasure(const QFont& font)
    : m_font(font, measuringDevice()), m_metrics(m_font), m_raw(QRawFont::fromFont(m_font)) {
  std::fill(std::begin(m_advances), std::end(m_advances), 0);
  std::fill(std::begin(m_glyphs), std::end(m_glyphs), 0);
  // Without a valid raw font and plain glyphs, every slot keeps glyph 0, and widths always come
  // from the metrics.
  m_glyphsAlone = m_raw.isValid() && plainGlyphs(font);
  for (char16_t c = 0; c < 0x20C0; ++c) {
    const int slot = slotOf(c);
    if (slot < 0) continue;
    m_advances[slot] = m_metrics.horizontalAdvance(QChar(c));
    // A glyph is used only where it advances as the shaped letter does: a font the
    // system replaced or sized otherwise is shaped.
    const quint32 glyph = m_glyphsAlone ? glyphOf(QChar(c)) : 0;
    QPointF advance;
    if (glyph != 0 && m_raw.advancesForGlyphIndexes(&glyph, &advance, 1) && advance.x() == m_advances[slot])
      m_glyphs[slot] = glyph;
  }
  // NaN marks a pair not yet shaped. The table exists only when glyphs are used, which is also the
  // only case in which glyphsOf calls kerning().
  if (m_glyphsAlone) m_kerning.assign(kSlots * kSlots, std::numeric_limits<float>::quiet_NaN());
}

quint32 FontMeasure::glyphOf(QChar c) const {
  quint32 glyph = 0;
  int count = 1;
  // Returns 0 when the character does not map to exactly one glyph; a slot with glyph 0 makes
  // glyphsOf refuse the text.
  return m_raw.glyphIndexesForChars(&c, 1, &glyph, &count) && count == 1 ? glyph : 0;
}

// Shaping the pair gives the kerning of the font's table and of its positioning rules
// alike, and tells a ligature.
double FontMeasure::kerning(int left, int right) const {
  // Shapes a pair once and stores the result. Infinity is stored first and stays whenever shaping
  // does not give exactly the two looked-up glyphs in one run, which tells glyphsOf to give up.
  // Otherwise the kerning is the second glyph's position minus the first's advance: an advance of
  // 7 and a position of 6.5 give -0.5.
  float& known = m_kerning[left * kSlots + right];
  if (std::isnan(known)) {
    known = std::numeric_limits<float>::infinity();
    const QChar pair[2] = {QChar(letterOf(left)), QChar(letterOf(right))};
    QTextLayout layout(QString(pair, 2), m_font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
    if (runs.size() == 1 && runs.front().glyphIndexes() == QList<quint32>{m_glyphs[left], m_glyphs[right]}) {
      const QList<QPointF> positions = runs.front().positions();
      known = float(positions[1].x() - positions[0].x() - m_advances[left]);
    }
  }
  return known;
}

bool FontMeasure::glyphsOf(const QString& text, QVarLengthArray<quint32, 128>& glyphs,
                           QVarLengthArray<QPointF, 128>& advances) const {
  // Returns false, leaving the text to shaping, when glyphs are unused, a character lacks a slot
  // or glyph, or a pair shapes otherwise. Each pair's kerning is added to the left glyph's
  // advance. Empty text succeeds with no glyphs.
  if (!m_glyphsAlone) return false;
  glyphs.resize(text.size());
  advances.resize(text.size());
  int previous = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int slot = slotOf(text[i].unicode());
    if (slot < 0 || m_glyphs[slot] == 0) return false;
    glyphs[i] = m_glyphs[slot];
    advances[i] = QPointF(m_advances[slot], 0);
    if (previous >= 0) {
      const double kerned = kerning(previous, slot);
      if (std::isinf(kerned)) return false;
      advances[i - 1].rx() += kerned;
    }
    previous = slot;
  }
  return true;
}

double FontMeasure::width(const QString& text) const {
  QVarLengthArray<quint32, 128> glyphs;
  QVarLengthArray<QPointF, 128> advances;
  // Any text that glyphsOf refuses is measured by Qt's metrics instead.
  if (!glyphsOf(text, glyphs, advances)) return m_metrics.horizontalAdvance(text);
  double sum = 0;
  for (const QPointF& advance : advances) sum += advance.x();
  return sum;
}

double FontMeasure::estimate(const QString& text) const {
  double sum = 0;
  for (const QChar c : text) {
    const int slot = slotOf(c.unicode());
    // Returns -1 when a character has no slot; the sum leaves kerning out.
    if (slot < 0) return -1;
    sum += m_advances[slot];
  }
  return sum;
}

// Kerning and ligatures change a text's width by far less than a tenth: a text
// estimated that much narrower than its room fits without shaping it.
bool FontMeasure::fits(const QString& text, double room) const {
  const double estimated = estimate(text);
  // With room 100, an estimate of 85 is within 90 and fits at once. An estimate of 95, or a
  // character without a slot, leads to measuring the real width.
  if (estimated >= 0 && estimated <= room * 0.9) return true;
  return width(text) <= room;
}

QString FontMeasure::cut(const QString& text, double room) const {
  qsizetype length = 0;
  double sum = 0;
  for (const QChar c : text) {
    const int slot = slotOf(c.unicode());
    // First cuts the prefix by summed advances at the first character that overruns, then shortens
    // it one character at a time until its real width fits. A room narrower than the first
    // character gives an empty string.
    sum += slot >= 0 ? m_advances[slot] : m_metrics.horizontalAdvance(c);
    if (sum > room) break;
    ++length;
  }
  while (length > 0 && width(text.left(length)) > room) --length;
  return text.left(length);
}

const FontMeasure& measureOf(const QFont& font) {
  // Entries are never removed, and shared_ptr keeps each FontMeasure at one address as the hash
  // grows, so the references returned stay valid.
  static QHash<QString, std::shared_ptr<const FontMeasure>> cache;
  const QString key = font.key();
  auto found = cache.constFind(key);
  if (found == cache.constEnd()) found = cache.insert(key, std::make_shared<const FontMeasure>(font));
  return **found;
}

const QFontMetricsF& fontMetrics(const QFont& font) { return measureOf(font).metrics(); }

QPaintDevice* layoutDevice() { return measuringDevice(); }

double textWidth(const QFont& font, const QString& text) { return measureOf(font).width(text); }

double lineHeight(const QFont& font) { return fontMetrics(font).height(); }

QFont defaultFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QSizeF PageSetup::pageSizePixels() const {
  QSizeF mm = paperMm(*this);
  // Landscape swaps the paper's sides before converting to pixels.
  if (orientation == Orientation::Landscape) mm.transpose();
  return {mmToPixels(mm.width()), mmToPixels(mm.height())};
}

Control* Band::control(const QString& controlName) const {
  // Returns the first control whose name matches without regard to case, or null when none does.
  for (const auto& control : m_controls)
    if (control->name.compare(controlName, Qt::CaseInsensitive) == 0) return control.get();
  return nullptr;
}

Report::Report(QString name) : name(std::move(name)) {}
Report::~Report() = default;

Band* Report::addBand(BandType type, const QString& bandName) {
  m_bands.push_back(std::make_unique<Band>(type, bandName));
  return m_bands.back().get();
}

// Appends the header band and then its footer band, links the footer to the header, and returns
// the header.
Band* Report::addGroup(const QString& breakField, const QString& headerName, const QString& footerName) {
  Band* header = addBand(BandType::GroupHeader, headerName);
  header->breakField = breakField;
  header->footer = addBand(BandType::GroupFooter, footerName);
  return header;
}

// Returns the first band of the type in the order the bands were added, or null.
Band* Report::band(BandType type) const {
  for (const auto& band : m_bands)
    if (band->type() == type) return band.get();
  return nullptr;
}

Band* Report::bandNamed(const QString& bandName) const {
  for (const auto& band : m_bands)
    if (band->name.compare(bandName, Qt::CaseInsensitive) == 0) return band.get();
  return nullptr;
}

double Report::bandWidth() const {
  // The printable width: the page width minus the left and right margins, all in pixels.
  return page.pageSizePixels().width() - mmToPixels(page.leftMm) - mmToPixels(page.rightMm);
}

}  // namespace zelvik::report
