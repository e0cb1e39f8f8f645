/*
 * Lays out one or more list reports as pages of positioned fill, frame, text and rich-text items.
 * layout() resets the document, takes its title and page setup from the first report, then runs
 * one Layouter over every report, so page numbers run on across them. For each report, run() opens
 * the dataset and resolves each control's field, type and font measure once. It then walks the
 * rows: each row's break values are compared with those of the previous printed row to close and
 * reopen groups, the row is added to the running sums, and the detail bands are placed. placeBand
 * moves a band that does not fit above the page footer to a new page, or cuts it into slices that
 * placeSlice, placeControl and placeRich turn into items.
 */
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "data/clock.h"
#include "data/dataset.h"
#include "data/decimal.h"
#include "data/display_format.h"
#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

// The paint device is set before the HTML so the layout measures with that device's metrics; a
// zero margin makes the document's height that of its text alone.
void setUpTextDocument(QTextDocument& document, const QString& html, const QFont& font, double width) {
  document.documentLayout()->setPaintDevice(layoutDevice());
  document.setDocumentMargin(0);
  document.setDefaultFont(font);
  document.setHtml(html);
  document.setTextWidth(width);
}

// QTextLine positions are relative to their block, so this top-left corner is added to them to get
// document coordinates.
QPointF blockOrigin(QTextDocument& document, const QTextBlock& block) {
  return document.documentLayout()->blockBoundingRect(block).topLeft();
}

namespace {

// What the layout knows of a control once per report: its field and whether its value is
// a number (a number that does not fit is never drawn cut).
struct ControlInfo {
  // Field index in the dataset; it stays -1 when the control has no field or the field name is not
  // found.
  int column = -1;
  FieldType type = FieldType::String;
  // Sum controls always count as numeric, whatever their field is.
  bool numeric = false;
  int sumLevel = -1;  // Sum: the group level it totals, -1 the whole report
  // Points at measureOf's result for the control's font; placeBand refreshes it after a beforeRow
  // hook.
  const FontMeasure* measure = nullptr;
};

// The text of a control for one row, before it is fitted into the control.
struct ControlText {
  QString text;
  // The raw value travels with the formatted text; exact numbers are replaced by a Decimal in
  // textOf.
  QVariant value;
  bool numeric = false;
  QString mask;
  bool overflow = false;  // a total beyond 18 digits: no amount to print
};

// A number too wide for its control: hashes across the control, as spreadsheets do.
QString hashesFor(const FontMeasure& measure, double width) {
  const double hashWidth = measure.metrics().horizontalAdvance(QLatin1Char('#'));  // report pixels
  // The count is truncated: with a hash 7 pixels wide, a 50-pixel control gets 7 hashes (49
  // pixels). A zero-width glyph gives no hashes instead of a division by zero.
  const int count = hashWidth > 0 ? static_cast<int>(width / hashWidth) : 0;
  return QString(std::max(count, 0), QLatin1Char('#'));
}

// Line bottoms of a laid-out document, where a page may end without cutting a line.
std::vector<double> lineBottoms(QTextDocument& document) {
  std::vector<double> bottoms;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const QPointF origin = blockOrigin(document, block);
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      // Each bottom is the block's top plus the line's offset and height: two 14-pixel lines in a
      // block at 0 give 14 and 28.
      bottoms.push_back(origin.y() + line.y() + line.height());
    }
  }
  std::sort(bottoms.begin(), bottoms.end());
  return bottoms;
}

PageItem makeItem(PageItem::Kind kind, const QRectF& rect, BandType band) {
  PageItem item;
  item.kind = kind;
  item.rect = rect;
  item.band = band;
  return item;
}

// A rich text placed in a band: its HTML, its laid-out height and where it may be cut.
struct RichPart {
  const Control* control = nullptr;
  QString html;
  double height = 0;
  // Line bottoms relative to the control's top, in ascending order.
  std::vector<double> breaks;
};

class Layouter {
 public:
  // The timestamp is taken once here, so every DateTime control in every report of the document
  // shows the same moment.
  Layouter(Document& document, const std::function<bool()>& cancelled)
      : m_doc(document),
        m_cancelled(cancelled),
        m_stamp(Clock::now().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))) {}

  enum class Result { Done, Empty, Cancelled };
  Result run(Report& report);

 private:
  void prepare(Report& report);
  void resolve(const Band& band, int sumLevel);
  void startPage(bool firstOfReport);
  void finishPage();
  void newPage();
  void placeBand(const Band* band, bool fixed = false);
  void placeSlice(const Band& band, double bandHeight, double from, double to, const std::vector<RichPart>& rich);
  void placeControl(const Control& control, double bandTop, double bandHeight, double from, double to);
  void placeRich(const RichPart& part, double bandTop, double from, double to);
  ControlText textOf(const Control& control, const ControlInfo& info);
  std::vector<RichPart> richParts(const Band& band);
  double cutAt(const std::vector<RichPart>& rich, double from, double limit) const;
  void startGroups(int level);
  void closeGroups(int level);
  void addToSums();

  Document& m_doc;
  // Held by reference: the caller's function must outlive the Layouter, as layout()'s parameter
  // does.
  const std::function<bool()>& m_cancelled;
  QString m_stamp;

  Report* m_report = nullptr;
  Dataset* m_data = nullptr;
  // -1 before the first row; after the loop it keeps the last printed row, so the summary band
  // sees that row's data.
  int m_row = -1;
  // Rows printed so far in this report; it decides the alternate background and whether any group
  // footer is due.
  int m_detailCount = 0;
  std::unordered_map<const Control*, ControlInfo> m_info;
  std::unordered_map<const Control*, std::optional<Decimal>> m_sums;  // none: overflowed
  std::vector<const Band*> m_groups;
  std::vector<int> m_groupColumns;  // the break field of each group
  std::vector<QVariant> m_groupValues;

  // Never reset in prepare, so the second report of a document continues the first one's
  // numbering.
  int m_pageNumber = 0;  // runs on over the reports of one document
  Page* m_page = nullptr;
  double m_left = 0;
  double m_width = 0;
  double m_y = 0;
  double m_bodyTop = 0;  // below the page's headers: a band starting here has the whole page
  double m_bottom = 0;   // where the page footer starts
  double m_pageBottom = 0;
  BandType m_bandType = BandType::Detail;  // of the band being placed
};

Layouter::Result Layouter::run(Report& report) {
  // The hook runs before report.dataset is read, so a dataset it assigns is the one printed.
  if (report.beforePrint) report.beforePrint(report);
  m_report = &report;
  m_data = report.dataset;
  if (m_data && !m_data->isOpen()) m_data->open();
  const int rows = m_data ? m_data->recordCount() : 0;
  // An empty dataset without printIfEmpty starts no page at all; a report with no dataset still
  // prints its headers and summary.
  if (m_data && rows == 0 && !report.printIfEmpty) return Result::Empty;
  prepare(report);
  startPage(true);
  std::vector<const Band*> details;
  for (const auto& band : report.bands())
    if (band->type() == BandType::Detail) details.push_back(band.get());
  int previous = -1;  // the last row printed
  for (int row = 0; row < rows; ++row) {
    if (m_cancelled && m_cancelled()) return Result::Cancelled;
    // Filtered rows are skipped entirely: they are not summed, do not count as printed, and are
    // not used for break comparisons.
    if (report.rowFilter && !report.rowFilter(row)) continue;
    m_row = row;
    int level = 0;
    if (previous >= 0) {
      // level becomes the first group whose break value differs from the previous printed row.
      // Example with groups Country and City: after (HU, Pécs), the row (HU, Győr) gives level 1,
      // so only the City footer and header repeat. A group without a break column compares two
      // null variants and never breaks.
      while (level < static_cast<int>(m_groups.size()) &&
             (m_groupColumns[level] >= 0 ? m_data->value(row, m_groupColumns[level]) : QVariant()) ==
                 m_groupValues[level])
        ++level;
      // Footers are placed with the previous row current, so their data and beforeRow hooks see
      // the group's last row, not the first row of the next group.
      m_row = previous;
      closeGroups(level);
      m_row = row;
    }
    startGroups(level);
    addToSums();
    for (const Band* detail : details) placeBand(detail);
    ++m_detailCount;
    previous = row;
  }
  // Closes every open group, then the summary band, and the page footer goes on the last page.
  closeGroups(0);
  placeBand(report.band(BandType::Summary));
  finishPage();
  return Result::Done;
}

void Layouter::prepare(Report& report) {
  m_info.clear();
  m_sums.clear();
  m_groups.clear();
  m_groupColumns.clear();
  m_row = -1;
  m_detailCount = 0;
  m_width = report.bandWidth();
  for (const auto& band : report.bands()) {
    // Bands outside a group footer total the whole report: level -1 is never reset by startGroups.
    int level = -1;
    if (band->type() == BandType::GroupHeader && band->enabled) {
      m_groups.push_back(band.get());
      // Enabled group headers register in band order, so the order of the bands decides the
      // nesting level; a disabled header's footer is never placed.
      m_groupColumns.push_back(m_data ? m_data->fieldIndex(band->breakField) : -1);
    }
    if (band->type() == BandType::GroupFooter) {
      for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->footer == band.get()) level = static_cast<int>(i);
    }
    resolve(*band, level);
  }
  m_groupValues.assign(m_groups.size(), QVariant());
}

void Layouter::resolve(const Band& band, int sumLevel) {
  for (const auto& control : band.controls()) {
    ControlInfo info;
    QString field;
    if (control->kind() == Control::Kind::DataText) field = static_cast<const DataText&>(*control).field;
    if (control->kind() == Control::Kind::Sum) field = static_cast<const Sum&>(*control).field;
    if (control->kind() == Control::Kind::RichText) field = static_cast<const RichText&>(*control).field;
    // A field missing from the dataset leaves column at -1, so the control prints nothing and a
    // Sum on it adds nothing.
    if (m_data && !field.isEmpty()) info.column = m_data->fieldIndex(field);
    if (info.column >= 0) info.type = m_data->fieldDefs()[info.column].type;
    info.numeric = control->kind() == Control::Kind::Sum || (info.column >= 0 && isNumericType(info.type));
    if (control->kind() == Control::Kind::Sum) {
      info.sumLevel = sumLevel;
      m_sums[control.get()] = Decimal();
    }
    info.measure = &measureOf(control->font);
    m_info[control.get()] = info;
  }
}

void Layouter::startGroups(int level) {
  for (auto& [control, total] : m_sums)
    if (m_info[control].sumLevel >= level) total = Decimal();
  for (size_t i = level; i < m_groups.size(); ++i) {
    const Band* header = m_groups[i];
    m_groupValues[i] = m_groupColumns[i] >= 0 ? m_data->value(m_row, m_groupColumns[i]) : QVariant();
    // The first group of a report follows its headers on the page it starts.
    if (static_cast<int>(i) == level && header->newPageOnBreak && m_detailCount > 0) newPage();
    placeBand(header);
  }
}

void Layouter::closeGroups(int level) {
  // No footers are placed before the first printed row, so a report whose rows are all filtered
  // out prints no group footers.
  if (m_detailCount == 0) return;
  // Footers close from the innermost group outward.
  for (int i = static_cast<int>(m_groups.size()) - 1; i >= level; --i) placeBand(m_groups[i]->footer);
}

void Layouter::addToSums() {
  for (auto& [control, total] : m_sums) {
    const int column = m_info[control].column;
    // A Sum whose field is unknown is skipped. A null or non-numeric value (no Decimal) is
    // skipped, and so is an already overflowed total.
    if (column < 0) continue;
    const std::optional<Decimal> value = decimalOf(m_data->value(m_row, column));
    if (!value || !total) continue;
    // A sum that needs more than 18 digits is rounded or refused by Decimal: either way
    // it is no longer the exact total, and no total is printed rather than a wrong one.
    try {
      const Decimal sum = *total + *value;
      // A result with fewer decimals than its operands means digits were dropped to fit, so the
      // total is marked overflowed, just as an outright DecimalOverflow is.
      if (sum.scale() < std::max(total->scale(), value->scale()))
        total.reset();
      else
        total = sum;
    } catch (const DecimalOverflow&) {
      total.reset();
    }
  }
}

void Layouter::startPage(bool firstOfReport) {
  const PageSetup& setup = m_report->page;
  // Pages of a list hold about as many items as the one before.
  const size_t expected = m_doc.pages.empty() ? 0 : m_doc.pages.back().items.size();
  // The page pointer is taken again after each push_back because the vector may move its pages.
  m_doc.pages.push_back(Page{setup.pageSizePixels(), {}});
  m_page = &m_doc.pages.back();
  m_page->items.reserve(expected);
  ++m_pageNumber;
  m_left = mmToPixels(setup.leftMm);
  m_y = mmToPixels(setup.topMm);
  m_pageBottom = m_page->size.height() - mmToPixels(setup.bottomMm);
  const Band* footer = m_report->band(BandType::PageFooter);
  // Room for the page footer is reserved only when the footer is enabled; bodies stop at m_bottom.
  m_bottom = m_pageBottom - (footer && footer->enabled ? footer->height : 0);
  // Page headers, the title (first page only) and column headers are fixed: they are never moved
  // to a new page.
  placeBand(m_report->band(BandType::PageHeader), true);
  if (firstOfReport) placeBand(m_report->band(BandType::Title), true);
  placeBand(m_report->band(BandType::ColumnHeader), true);
  m_bodyTop = m_y;
}

void Layouter::finishPage() {
  const Band* footer = m_report->band(BandType::PageFooter);
  if (footer && footer->enabled) {
    // The footer sits at the bottom margin whatever height the body reached. It is placed whole
    // and with no rich parts, so only its plain controls appear.
    m_y = m_pageBottom - footer->height;
    placeSlice(*footer, footer->height, 0, footer->height, {});
  }
}

void Layouter::newPage() {
  finishPage();
  startPage(false);
}

std::vector<RichPart> Layouter::richParts(const Band& band) {
  std::vector<RichPart> parts;
  for (const auto& control : band.controls()) {
    // Rich texts that are disabled or start right of the band width are dropped, and so are empty
    // texts.
    if (control->kind() != Control::Kind::RichText || !control->enabled || control->left >= m_width) continue;
    const auto& rich = static_cast<const RichText&>(*control);
    const int column = m_info[control.get()].column;
    QString text = rich.text;
    // A field-bound text takes the current row's value and is empty when no row is current.
    if (!rich.field.isEmpty()) text = column >= 0 && m_row >= 0 ? m_data->value(m_row, column).toString() : QString();
    if (text.isEmpty()) continue;
    RichPart part;
    part.control = control.get();
    part.html = Qt::mightBeRichText(text) ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
    QTextDocument document;
    // The text is measured at the control's width clipped to the band, so its height and line
    // bottoms match where it is placed.
    setUpTextDocument(document, part.html, control->font, std::min(control->width, m_width - control->left));
    part.height = document.size().height();
    part.breaks = lineBottoms(document);
    parts.push_back(std::move(part));
  }
  return parts;
}

// Where a band slice may end at most at `limit`: after the last whole line of its rich
// texts that fits, or at the limit when a line alone is taller than the page.
double Layouter::cutAt(const std::vector<RichPart>& rich, double from, double limit) const {
  // Only parts that start above the limit and end below it are cut. Example: from 0, limit 100, a
  // part at top 20 with 14-pixel lines: 20+70=90 fits and 20+84 does not, so the cut is 90. A part
  // with no fitting line pulls the cut up to its top.
  double cut = limit;
  for (const RichPart& part : rich) {
    const double top = part.control->top;
    if (top + part.height <= limit || top >= limit) continue;
    double best = top > from ? top : from;
    for (double bottom : part.breaks)
      if (top + bottom <= limit) best = std::max(best, top + bottom);
    cut = std::min(cut, best);
  }
  // When no cut gets past from, for example because a single line is taller than the room, the
  // slice ends at the limit and that line is split.
  return cut > from ? cut : limit;
}

void Layouter::placeBand(const Band* band, bool fixed) {
  if (!band || !band->enabled) return;
  // The row hook runs only for row bands while a row is current; returning false leaves the band
  // out for that row.
  if (band->beforeRow && m_row >= 0 &&
      (band->type() == BandType::Detail || band->type() == BandType::GroupHeader ||
       band->type() == BandType::GroupFooter)) {
    Band& mutableBand = const_cast<Band&>(*band);
    if (!band->beforeRow(mutableBand, m_row)) return;
    // The row may have changed a control's font: measure it in that font.
    for (const auto& control : band->controls()) m_info[control.get()].measure = &measureOf(control->font);
  }
  const std::vector<RichPart> rich = richParts(*band);
  double height = band->height;
  // The band grows so that each of its rich texts fits below its top.
  for (const RichPart& part : rich) height = std::max(height, part.control->top + part.height);
  // A band that starts at the top of the body is not moved, since a new page would give it no more
  // room; it is cut instead.
  if (!fixed && m_y + height > m_bottom && m_y > m_bodyTop) newPage();
  double from = 0;
  // Example: body top 80, bottom 280 and a 250-pixel band at 80: the first slice ends at or before
  // 200, a new page follows, and the last 50 pixels fit below.
  while (!fixed && m_y + (height - from) > m_bottom) {
    const double room = m_bottom - m_y;
    // Without this stop, headers that fill the whole page would make new pages without end.
    if (room <= 0) break;  // headers fill the page
    const double to = cutAt(rich, from, from + room);
    placeSlice(*band, height, from, to, rich);
    from = to;
    newPage();
  }
  // Only a page whose headers leave no room cuts a band: never below the page's edge.
  const double room = std::max(0.0, (fixed ? m_pageBottom : m_bottom) - m_y);
  // The last slice is clipped to the room left. Fixed bands may reach into the footer area, down
  // to the bottom margin.
  placeSlice(*band, height, from, std::min(height, from + room), rich);
}

// One page's part of a band: [from, to) in band coordinates, drawn at m_y.
void Layouter::placeSlice(const Band& band, double bandHeight, double from, double to,
                          const std::vector<RichPart>& rich) {
  const double sliceHeight = to - from;
  QColor background = band.background;
  // m_detailCount is read before it is incremented, so the second, fourth and later rows get the
  // alternate color.
  if (band.type() == BandType::Detail && band.alternateBackground.isValid() && m_detailCount % 2 == 1)
    background = band.alternateBackground;
  if (background.isValid()) {
    PageItem fill = makeItem(PageItem::Kind::Fill, QRectF(m_left, m_y, m_width, sliceHeight), band.type());
    fill.color = background;
    m_page->items.push_back(std::move(fill));
  }
  // Band coordinates are mapped so that the slice's from lands at m_y; controls above from fall on
  // the earlier page.
  const double bandTop = m_y - from;
  m_bandType = band.type();
  for (const auto& control : band.controls()) {
    if (!control->enabled || control->kind() == Control::Kind::RichText) continue;
    placeControl(*control, bandTop, bandHeight, from, to);
  }
  // Rich texts are added after the other controls, in the order richParts found them.
  for (const RichPart& part : rich) placeRich(part, bandTop, from, to);
  // The page position advances by the slice, not by the whole band.
  m_y += sliceHeight;
}

void Layouter::placeControl(const Control& control, double bandTop, double bandHeight, double from, double to) {
  // A control belongs to the slice that holds its top and is never continued. Its height is
  // clipped at the slice's end, and stretchToBand widens it to the band's right edge.
  if (control.left >= m_width || control.top < from || control.top >= to) return;
  double width = control.stretchToBand ? m_width - control.left : std::min(control.width, m_width - control.left);
  const double height = std::min({control.height, bandHeight - control.top, to - control.top});
  if (width <= 0 || height <= 0) return;
  const QRectF rect(m_left + control.left, bandTop + control.top, width, height);
  if (control.background.isValid()) {
    PageItem fill = makeItem(PageItem::Kind::Fill, rect, m_bandType);
    fill.color = control.background;
    m_page->items.push_back(std::move(fill));
  }
  const ControlInfo& info = m_info[&control];
  ControlText content = textOf(control, info);
  if (content.overflow || !info.measure->fits(content.text, width))
    content.text = content.numeric ? hashesFor(*info.measure, width) : info.measure->cut(content.text, width);
  PageItem item = makeItem(PageItem::Kind::Text, rect, m_bandType);
  item.text = std::move(content.text);
  item.value = std::move(content.value);
  item.mask = std::move(content.mask);
  item.font = control.font;
  item.alignment = control.alignment;
  item.color = control.color;
  item.tag = control.tag;
  // Items go in as background fill, then frame, then text.
  if (control.frame) {
    PageItem frame = makeItem(PageItem::Kind::Frame, rect, m_bandType);
    frame.color = control.color;
    m_page->items.push_back(std::move(frame));
  }
  m_page->items.push_back(std::move(item));
}

void Layouter::placeRich(const RichPart& part, double bandTop, double from, double to) {
  const Control& control = *part.control;
  const double top = std::max(control.top, from);
  // The shown part runs from the slice's top to the larger of the laid-out and designed heights;
  // textTop tells how far into the text this page's part begins.
  const double bottom = std::min(control.top + std::max(part.height, control.height), to);
  if (bottom <= top) return;
  PageItem item = makeItem(
      PageItem::Kind::RichText,
      QRectF(m_left + control.left, bandTop + top, std::min(control.width, m_width - control.left), bottom - top),
      m_bandType);
  item.text = part.html;
  item.textTop = top - control.top;
  item.font = control.font;
  item.color = control.color;
  item.tag = control.tag;
  m_page->items.push_back(std::move(item));
}

ControlText Layouter::textOf(const Control& control, const ControlInfo& info) {
  switch (control.kind()) {
    case Control::Kind::Label:
      return {static_cast<const Label&>(control).caption, static_cast<const Label&>(control).caption, false, {}, false};
    case Control::Kind::SystemData:
      if (static_cast<const SystemData&>(control).what == SystemData::What::DateTime)
        return {m_stamp, m_stamp, false, {}, false};
      return {QString::number(m_pageNumber), m_pageNumber, false, {}, false};
    case Control::Kind::Sum: {
      const std::optional<Decimal>& total = m_sums[&control];
      const QString& mask = static_cast<const Sum&>(control).mask;
      // An overflowed total gives no text and sets the overflow flag, so placeControl prints
      // hashes.
      if (!total) return {QString(), QVariant(), true, mask, true};
      return {format::number(*total, mask), QVariant::fromValue(*total), true, mask, false};
    }
    case Control::Kind::DataText: {
      if (info.column < 0 || m_row < 0) return {};
      QVariant value = m_data->value(m_row, info.column);
      const QString& ownMask = static_cast<const DataText&>(control).mask;
      // The control's own mask wins over the field's display format.
      const QString mask = ownMask.isEmpty() ? m_data->fieldDefs()[info.column].displayFormat : ownMask;
      QString text = format::displayText(value, info.type, mask);
      // Non-integer numeric values travel as an exact Decimal when decimalOf can convert them;
      // integers keep their value.
      if (info.numeric && !value.isNull() && info.type != FieldType::Integer && info.type != FieldType::LargeInt) {
        if (const std::optional<Decimal> exact = decimalOf(value)) value = QVariant::fromValue(*exact);
      }
      return {std::move(text), std::move(value), info.numeric, mask, false};
    }
    case Control::Kind::RichText:
      break;
  }
  return {};
}

}  // namespace

bool layout(const QList<Report*>& reports, Document& out, const std::function<bool()>& cancelled) {
  // The document is reset first, so a cancelled or empty run leaves no stale pages.
  out = Document{};
  if (!reports.isEmpty()) {
    out.title = reports.first()->title.isEmpty() ? reports.first()->name : reports.first()->title;
    out.setup = reports.first()->page;
  }
  Layouter layouter(out, cancelled);
  for (Report* report : reports) {
    // A report that comes back Empty adds no pages and the next report still runs; a cancel
    // discards every page.
    if (layouter.run(*report) == Layouter::Result::Cancelled) {
      out.pages.clear();
      return false;
    }
  }
  // False also when no report produced a page.
  return !out.pages.empty();
}

}  // namespace zelvik::report
