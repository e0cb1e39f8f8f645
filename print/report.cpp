#include "print/report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

#include "print/report_private.h"

namespace zelvik::report {

namespace {

constexpr double kMmPerInch = 25.4;

// The device every text is measured on: 96 dots per inch whatever the screen is.
QPaintDevice* measuringDevice() {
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
      return {setup.customWidthMm > 0 ? setup.customWidthMm : 210, 297};
    case Paper::A4:
      break;
  }
  return {210, 297};
}

}  // namespace

double mmToPixels(double mm) { return mm / kMmPerInch * kPixelsPerInch; }
double pixelsToMm(double pixels) { return pixels / kPixelsPerInch * kMmPerInch; }

FontMeasure::FontMeasure(const QFont& font) : m_metrics(font, measuringDevice()) {
  for (int code = 0; code < kTabulated; ++code) m_advances[code] = m_metrics.horizontalAdvance(QChar(code));
}

double FontMeasure::estimate(const QString& text) const {
  double sum = 0;
  for (const QChar c : text) {
    if (c.unicode() >= kTabulated) return -1;
    sum += m_advances[c.unicode()];
  }
  return sum;
}

// Kerning and ligatures change a text's width by far less than a tenth: a text
// estimated that much narrower than its room fits without shaping it.
bool FontMeasure::fits(const QString& text, double room) const {
  const double estimated = estimate(text);
  if (estimated >= 0 && estimated <= room * 0.9) return true;
  return width(text) <= room;
}

QString FontMeasure::cut(const QString& text, double room) const {
  qsizetype length = 0;
  double sum = 0;
  for (const QChar c : text) {
    sum += c.unicode() < kTabulated ? m_advances[c.unicode()] : m_metrics.horizontalAdvance(c);
    if (sum > room) break;
    ++length;
  }
  while (length > 0 && width(text.left(length)) > room) --length;
  return text.left(length);
}

const FontMeasure& measureOf(const QFont& font) {
  static QHash<QString, std::shared_ptr<const FontMeasure>> cache;
  const QString key = font.key();
  auto found = cache.constFind(key);
  if (found == cache.constEnd()) found = cache.insert(key, std::make_shared<const FontMeasure>(font));
  return **found;
}

const QFontMetricsF& fontMetrics(const QFont& font) { return measureOf(font).metrics(); }

QPaintDevice* layoutDevice() { return measuringDevice(); }

double textWidth(const QFont& font, const QString& text) { return fontMetrics(font).horizontalAdvance(text); }

double lineHeight(const QFont& font) { return fontMetrics(font).height(); }

QFont defaultFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QSizeF PageSetup::pageSizePixels() const {
  QSizeF mm = paperMm(*this);
  if (orientation == Orientation::Landscape) mm.transpose();
  return {mmToPixels(mm.width()), mmToPixels(mm.height())};
}

Control* Band::control(const QString& controlName) const {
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

Band* Report::addGroup(const QString& breakField, const QString& headerName, const QString& footerName) {
  Band* header = addBand(BandType::GroupHeader, headerName);
  header->breakField = breakField;
  header->footer = addBand(BandType::GroupFooter, footerName);
  return header;
}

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
  return page.pageSizePixels().width() - mmToPixels(page.leftMm) - mmToPixels(page.rightMm);
}

}  // namespace zelvik::report
