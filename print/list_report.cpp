/*
 * Builds a list-style report on a Report with six bands. A title band or page header holds the
 * title, subtitle and filter line, followed by a shaded column-header band, a detail band, a
 * summary band, and a page footer with footer text, print time and page number. addColumn lays
 * columns out left to right from m_nextLeft, placing each column's title, data field and optional
 * total in the same horizontal range of their bands. Widths that depend on the paper are set at
 * print time by placeTitleAndFooter through the report's beforePrint hook, before the caller's own
 * hook runs.
 */
#include "print/list_report.h"

#include <algorithm>
#include <cmath>

#include "app/window_helpers.h"

namespace zelvik::report {

namespace {

// Band and line heights in the report's units; the summary band reuses the header height.
constexpr double kTitleHeight = 24;
constexpr double kLineHeight = 16;
constexpr double kHeaderHeight = 20;
constexpr double kDetailHeight = 16;
constexpr double kFooterHeight = 18;
// Room between two columns, so that a right-aligned amount never touches the next text.
constexpr double kColumnGap = 8;
// The footer items' places counted from the band's right edge.
constexpr double kTimeCaptionFromRight = 263;
constexpr double kTimeFromRight = 190;
constexpr double kPageCaptionFromRight = 65;
constexpr double kPageFromRight = 38;

// One shade serves the column titles and, once any column has a total, the summary band.
const QColor kHeaderShade(0xE4, 0xE4, 0xE4);

QFont arial(int pointSize, bool bold = false, bool italic = false) {
  QFont font(QStringLiteral("Arial"), pointSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace

QFont ListReport::titleFont() { return arial(14, true); }
QFont ListReport::textFont() { return arial(8); }
QFont ListReport::headerFont() { return arial(8, true); }
QFont ListReport::totalFont() { return arial(8, true); }

ListReport::ListReport(const QString& name, const QString& title, const QString& subTitle, TitlePlace place)
    : m_report(name) {
  m_report.title = title;
  buildTitle(title, subTitle, place);
  m_headerBand = m_report.addBand(BandType::ColumnHeader, QStringLiteral("HeaderBand"));
  m_headerBand->height = kHeaderHeight;
  m_headerBand->background = kHeaderShade;
  m_detailBand = m_report.addBand(BandType::Detail, QStringLiteral("QRBand_Detail"));
  m_detailBand->height = kDetailHeight;
  m_summaryBand = m_report.addBand(BandType::Summary, QStringLiteral("SummaryBand"));
  m_summaryBand->height = kHeaderHeight;
  buildFooter();
  // The hook captures this, so the ListReport must stay at its address as long as the report may
  // print.
  m_report.beforePrint = [this](Report& report) {
    placeTitleAndFooter();
    if (beforePrint) beforePrint(report);
  };
}

void ListReport::buildTitle(const QString& title, const QString& subTitle, TitlePlace place) {
  // TitlePlace::TitleBand puts the title lines into a Title band; any other place puts them into a
  // PageHeader band.
  m_titleBand =
      m_report.addBand(place == TitlePlace::TitleBand ? BandType::Title : BandType::PageHeader,
                       place == TitlePlace::TitleBand ? QStringLiteral("TitleBand") : QStringLiteral("PageHeaderBand"));
  const auto line = [this](const char* name, const QString& text, const QFont& font, double top, double height) {
    auto* label = m_titleBand->add<Label>(QLatin1String(name));
    label->caption = text;
    label->font = font;
    label->top = top;
    label->height = height;
    label->alignment = Align::Center;
    label->stretchToBand = true;
    return label;
  };
  QRLabelT = line("QRLabelT", title, titleFont(), 0, kTitleHeight);
  QRLabel_Alcim = line("QRLabel_Alcim", subTitle, arial(8, false, true), kTitleHeight, kLineHeight);
  QRLabel_szuro = line("QRLabel_szuro", QStringLiteral("szűrő: "), textFont(), kTitleHeight + kLineHeight, kLineHeight);
  // The filter line is left-aligned and starts with its caption prefix, unlike the two centred
  // lines above it.
  QRLabel_szuro->alignment = Align::Left;
  // 24 for the title plus two 16-high lines plus 6 below them gives 62.
  m_titleBand->height = kTitleHeight + 2 * kLineHeight + 6;
}

void ListReport::buildFooter() {
  m_footerBand = m_report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"));
  m_footerBand->height = kFooterHeight;
  const QFont font = arial(7);
  // Added first to the footer band, so placeTitleAndFooter reaches it as controls().front().
  auto* maker = m_footerBand->add<Label>(QStringLiteral("QRLabel_footer"));
  maker->caption = GetReportFooterText();
  maker->font = font;
  maker->top = 2;
  maker->width = 400;
  m_footerTimeCaption = m_footerBand->add<Label>(QStringLiteral("QRLabel_rendszerido"));
  m_footerTimeCaption->caption = QStringLiteral("Rendszer idő:");
  m_footerTime = m_footerBand->add<SystemData>(QStringLiteral("QRSysData_ido"));
  m_footerTime->what = SystemData::What::DateTime;
  m_footerPageCaption = m_footerBand->add<Label>(QStringLiteral("QRLabel_lap"));
  m_footerPageCaption->caption = QStringLiteral("Lap:");
  m_footerPage = m_footerBand->add<SystemData>(QStringLiteral("QRSysData_lap"));
  m_footerPage->what = SystemData::What::PageNumber;
  for (Control* item : {static_cast<Control*>(m_footerTimeCaption), static_cast<Control*>(m_footerTime),
                        static_cast<Control*>(m_footerPageCaption), static_cast<Control*>(m_footerPage)}) {
    item->font = font;
    item->top = 2;
  }
}

// The title lines follow the paper, and the footer items stay at the right edge.
void ListReport::placeTitleAndFooter() {
  const double width = m_report.bandWidth();
  for (Label* line : {QRLabelT, QRLabel_Alcim, QRLabel_szuro}) {
    line->left = 0;
    line->width = width;
  }
  // With a band width of 700, the footer text is 433 wide and the time caption sits at 437 (73
  // wide). The time sits at 510 (125 wide), the page caption at 635 (27 wide), and the page number
  // at 662 (38 wide), ending exactly at 700.
  m_footerBand->controls().front()->width = width - kTimeCaptionFromRight - 4;
  m_footerTimeCaption->left = width - kTimeCaptionFromRight;
  m_footerTimeCaption->width = kTimeCaptionFromRight - kTimeFromRight;
  m_footerTime->left = width - kTimeFromRight;
  m_footerTime->width = kTimeFromRight - kPageCaptionFromRight;
  m_footerPageCaption->left = width - kPageCaptionFromRight;
  m_footerPageCaption->width = kPageCaptionFromRight - kPageFromRight;
  m_footerPage->left = width - kPageFromRight;
  m_footerPage->width = kPageFromRight;
}

// A column is never narrower than its title, so the title is never cut.
void ListReport::addColumn(const ListColumn& column) {
  // The title width plus 2, rounded up, is the floor: a width of 30 with a title measuring 41.3
  // becomes 44.
  const double width = std::max(column.width, std::ceil(textWidth(headerFont(), column.title)) + 2);
  auto* title = m_headerBand->add<Label>(QStringLiteral("QRLabel_") + column.field);
  title->caption = column.title;
  title->font = headerFont();
  title->height = kHeaderHeight;
  title->top = 2;
  // Only right alignment carries over to the title; centred and left columns get a left-aligned
  // title.
  title->alignment = column.alignment == Align::Right ? Align::Right : Align::Left;

  auto* data = m_detailBand->add<DataText>(QStringLiteral("QRDBText_") + column.field);
  data->field = column.field;
  data->mask = column.mask;
  data->font = textFont();
  data->alignment = column.alignment;

  Control* summary = nullptr;
  if (column.sum) {
    auto* total = m_summaryBand->add<Sum>(QStringLiteral("QRExpr_") + column.field);
    total->field = column.field;
    total->mask = column.mask;
    total->font = totalFont();
    total->alignment = Align::Right;
    total->top = 2;
    summary = total;
    // The grand totals stand out like the column titles.
    m_summaryBand->background = kHeaderShade;
  }
  // All three controls share the tag, left and width. A column without a total passes a null
  // summary, which is skipped here.
  for (Control* control : {static_cast<Control*>(title), static_cast<Control*>(data), summary}) {
    if (!control) continue;
    control->tag = column.tag;
    control->left = m_nextLeft;
    control->width = width;
  }
  // A 44-wide column at 0 puts the next one at 52.
  m_nextLeft += width + kColumnGap;
}

// Returns the first Sum in the summary band with the tag, or null if there is none. With duplicate
// tags the earliest column wins, and other kinds of controls with that tag are passed over.
Sum* ListReport::sumOf(int tag) const {
  for (const auto& control : m_summaryBand->controls())
    if (control->tag == tag && control->kind() == Control::Kind::Sum) return static_cast<Sum*>(control.get());
  return nullptr;
}

}  // namespace zelvik::report
