/*
 * Draws the calendar's three running balances as step lines against a date axis. A dash-dot
 * vertical line marks today and, when there is one, a square mark and a vertical line mark the
 * first negative day. The constructor builds the axes and six series once, applies default colours
 * and clears them. setDays then replaces every series' points and rebuilds the value axis on each
 * call, and dress turns a ColorSet into the five colours applyColors takes. dayAt and positionOf
 * map between view points and days through the same chart coordinates, and a left click on the
 * plot emits daySelected.
 */
#include "cashflow/balance_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <cmath>

#include "app/window_helpers.h"

namespace zelvik {

namespace {

// Legend names of m_lines[0..2], in the order DayBalance carries the balances: egyenleg,
// tervnelkul, csakteny.
const char* const kSeriesNames[] = {"Egyenleg", "Egyenleg tervnélkül", "Egyenleg csak tény"};

// Local midnight of the day in milliseconds, the x unit of every series; dayAt turns such a value
// back with fromMSecsSinceEpoch.
qint64 msecsOf(const QDate& day) { return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch(); }

// A slot counts as not given when its colour is invalid or its RGB bits are all zero; dress then
// falls back to the built-in colour for that slot.
bool isUnset(const QColor& color) { return !color.isValid() || (color.rgb() & 0xFFFFFF) == 0; }

QColor darker(const QColor& color, int factor) { return color.darker(factor); }

// Hides only the series' legend markers; the series itself is still drawn.
void hideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

}  // namespace

// Example: low 0, high 1234, count 5 gives raw 246.8 and power 100; factors 1 and 2 give 100 and
// 200, below raw, so the step is 500 and the ticks are 0, 500, 1000, 1500. An empty or reversed
// range, or a count below 1, gives just low and low + 1.
QList<double> niceTicks(double low, double high, int count) {
  if (!(high > low) || count < 1) return {low, low + 1};
  const double raw = (high - low) / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Used when even 5 × power stays below raw, e.g. raw 7 with power 1: 5 < 7, so the step is 10.
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= raw) {
      step = factor * power;
      break;
    }
  // Forints: no step below one.
  step = std::max(step, 1.0);
  QList<double> ticks;
  // The ticks start at or below low and end at or above high, so the whole range lies between the
  // first and last tick.
  const auto last = qint64(std::ceil(high / step));
  for (auto k = qint64(std::floor(low / step)); k <= last; ++k) ticks << double(k) * step;
  return ticks;
}

// Every series is attached to both axes after being added to the chart, so mapping through
// m_lines[0] in dayAt and positionOf uses the same scale as the marks.
BalanceChart::BalanceChart(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("Chart_egyenleg"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(120, 80);
  auto* chart = new QChart;
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);

  m_dates = new QDateTimeAxis;
  m_dates->setFormat(QStringLiteral("yyyy.MM.dd."));
  m_dates->setTickCount(7);
  m_values = new QCategoryAxis;
  m_values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart->addAxis(m_dates, Qt::AlignBottom);
  chart->addAxis(m_values, Qt::AlignLeft);

  for (int i = 0; i < 3; ++i) {
    m_lines[i] = new QLineSeries;
    m_lines[i]->setName(QString::fromUtf8(kSeriesNames[i]));
  }
  m_today = new QLineSeries;
  m_today->setName(QStringLiteral("Ma"));
  m_negativeLine = new QLineSeries;
  m_negative = new QScatterSeries;
  m_negative->setName(QStringLiteral("Első negatív nap"));
  m_negative->setMarkerSize(10);
  m_negative->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  // The legend lists the balances in the grid's order; the marks draw above the lines.
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
           m_lines[0], m_lines[1], m_lines[2], m_today, m_negativeLine, m_negative}) {
    chart->addSeries(series);
    series->attachAxis(m_dates);
    series->attachAxis(m_values);
  }
  // m_negativeLine never gets a legend entry; the scatter mark m_negative stands for the first
  // negative day in the legend.
  hideFromLegend(chart, m_negativeLine);
  setChart(chart);
  // The starting colours are the same ones dress falls back to for unset slots.
  applyColors(Qt::white, Qt::white, QColor(0x1F, 0x4E, 0x99), QColor(0x64, 0x64, 0x64), Qt::red);
  // Leaves the value axis at 0 to 1 and the negative mark hidden until setDays runs.
  clear();
}

void BalanceChart::applyColors(const QColor& plot, const QColor& background, const QColor& strong,
                               const QColor& second, const QColor& alert) {
  chart()->setPlotAreaBackgroundBrush(plot);
  chart()->setPlotAreaBackgroundVisible(true);
  chart()->setBackgroundBrush(background);
  // One colour family per scheme; the lines part by their strokes, so they stay apart in
  // the grey scheme too.
  const struct {
    QColor color;
    qreal width;
    Qt::PenStyle style;
  } pens[] = {{strong, 2.2, Qt::SolidLine}, {second, 1.4, Qt::DashLine}, {darker(second, 160), 1.4, Qt::DotLine}};
  for (int i = 0; i < 3; ++i) {
    QPen pen(pens[i].color, pens[i].width, pens[i].style);
    m_lines[i]->setPen(pen);
  }
  // Today's line uses a darker shade of the second colour than the third balance (factor 200
  // against 160), dash-dot against its dotted line.
  m_today->setPen(QPen(darker(second, 200), 1.0, Qt::DashDotLine));
  m_negativeLine->setPen(QPen(alert, 1.0, Qt::SolidLine));
  m_negative->setColor(alert);
  m_negative->setBorderColor(darker(alert, 150));
}

void BalanceChart::dress(const ColorSet& colors) {
  // Each slot falls back on its own; the two line colours taken from a scheme are darkened by
  // factor 130, while the plot, background and alert colours are used as given.
  const QColor plot = isUnset(colors[SlotGrid]) ? QColor(Qt::white) : colors[SlotGrid];
  const QColor background = isUnset(colors[SlotPanel]) ? QColor(Qt::white) : colors[SlotPanel];
  const QColor strong = isUnset(colors[SlotUnused]) ? QColor(0x1F, 0x4E, 0x99) : darker(colors[SlotUnused], 130);
  const QColor second = isUnset(colors[SlotActionBar]) ? QColor(0x64, 0x64, 0x64) : darker(colors[SlotActionBar], 130);
  const QColor alert = isUnset(colors[SlotFilterAlert]) ? QColor(Qt::red) : colors[SlotFilterAlert];
  applyColors(plot, background, strong, second, alert);
}

void BalanceChart::clear() {
  for (QLineSeries* line : m_lines) line->clear();
  m_today->clear();
  m_negativeLine->clear();
  m_negative->clear();
  // The name is reset because setDays writes the marked day into it.
  m_negative->setName(QStringLiteral("Első negatív nap"));
  m_negative->setVisible(false);
  // With 0 and 1, niceTicks gets raw 0.2, a step of 0.2 that is raised to 1, so the axis shows the
  // ticks 0 and 1.
  setValueAxis(0, 1);
}

void BalanceChart::setDays(const QList<calendar::DayBalance>& days, const QDate& from, const QDate& to,
                           const QDate& today, std::optional<QDate> firstNegative) {
  // Steps, not slopes: a balance holds from its day to the next one.
  QList<QPointF> points[3];
  // Each day adds at most two points (the previous value at its x, then its own), plus one closing
  // point per line.
  for (QList<QPointF>& line : points) line.reserve(days.size() * 2);
  // low and high start at 0, so the value axis always includes zero even when every balance is
  // positive.
  double low = 0, high = 0;
  double previous[3] = {0, 0, 0};
  bool started = false;
  std::optional<double> negativeValue;
  for (const calendar::DayBalance& day : days) {
    const double x = double(msecsOf(day.datum));
    const double values[3] = {day.egyenleg.toDouble(), day.tervnelkul.toDouble(), day.csakteny.toDouble()};
    for (int i = 0; i < 3; ++i) {
      // Example: 100 on day A, then 150 on day B gives (A,100), (B,100), (B,150); the first day
      // has no previous value, so it gets one point only.
      if (started) points[i] << QPointF(x, previous[i]);
      points[i] << QPointF(x, values[i]);
      previous[i] = values[i];
      low = std::min(low, values[i]);
      high = std::max(high, values[i]);
    }
    // The mark is placed only when firstNegative is one of the listed days; any other date leaves
    // negativeValue empty and nothing is marked.
    if (firstNegative && day.datum == *firstNegative) negativeValue = values[0];
    started = true;
  }
  // An invalid from falls back to the first listed day, then to today, so an empty list still gets
  // a one-day range.
  const QDate first = from.isValid() ? from : (days.isEmpty() ? today : days.first().datum);
  // last is exclusive, one day past the end, so the final day has a width on the axis.
  const QDate last = to.isValid() ? to.addDays(1) : (days.isEmpty() ? today.addDays(1) : days.last().datum.addDays(1));
  // The last balance holds to the end of the range.
  if (started)
    for (int i = 0; i < 3; ++i) points[i] << QPointF(double(msecsOf(last)), previous[i]);
  for (int i = 0; i < 3; ++i) m_lines[i]->replace(points[i]);

  setValueAxis(low, high);
  // Read after setValueAxis, so the vertical lines span the rounded tick range, not just low to
  // high.
  const double bottom = m_values->min(), top = m_values->max();
  m_dates->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)));

  m_today->clear();
  // Today's line is drawn only when first <= today < last.
  if (today >= first && today < last) {
    const double x = double(msecsOf(today));
    m_today->replace({QPointF(x, bottom), QPointF(x, top)});
  }
  m_negativeLine->clear();
  m_negative->clear();
  // The mark is shown only when its day was found among the days.
  m_negative->setVisible(bool(negativeValue));
  if (negativeValue) {
    const double x = double(msecsOf(*firstNegative));
    m_negativeLine->replace({QPointF(x, bottom), QPointF(x, top)});
    m_negative->replace({QPointF(x, *negativeValue)});
    m_negative->setName(QStringLiteral("Első negatív nap: ") + firstNegative->toString(QStringLiteral("yyyy.MM.dd.")));
  } else {
    m_negative->setName(QStringLiteral("Első negatív nap"));
  }
  // Runs after every update: m_negativeLine stays out of the legend, and m_negative keeps its
  // entry only while it marks a day.
  hideFromLegend(chart(), m_negativeLine);
  if (!negativeValue) hideFromLegend(chart(), m_negative);
}

void BalanceChart::setValueAxis(double low, double high) {
  // A span below one is widened to one, so niceTicks never gets an empty range.
  if (high - low < 1) high = low + 1;
  const QList<double> ticks = niceTicks(low, high, 5);
  // The old categories are removed by their labels before new ones are appended, and m_valueLabels
  // is rebuilt in step with them.
  for (const QString& label : m_values->categoriesLabels()) m_values->remove(label);
  m_valueLabels.clear();
  // The start value is the first tick, so the lowest category begins there rather than at the axis
  // default.
  m_values->setStartValue(ticks.first());
  for (double tick : ticks) {
    // A category label must be unique; the values are, so their texts are too.
    const QString label = GroupThousands(QString::number(qint64(std::llround(tick))));
    m_values->append(label, tick);
    m_valueLabels << label;
  }
  // The range ends exactly on the outer ticks, so every label sits on a drawn value.
  m_values->setRange(ticks.first(), ticks.last());
}

// Maps view to scene to chart coordinates and rejects points outside plotArea. It then reads x
// through m_lines[0] and floors the milliseconds before fromMSecsSinceEpoch gives the local date.
std::optional<QDate> BalanceChart::dayAt(const QPoint& position) const {
  const QPointF scene = mapToScene(position);
  const QPointF inChart = chart()->mapFromScene(scene);
  if (!chart()->plotArea().contains(inChart)) return std::nullopt;
  const QPointF value = chart()->mapToValue(inChart, m_lines[0]);
  return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(value.x()))).date();
}

QPoint BalanceChart::positionOf(const QDate& day) const {
  const QRectF plot = chart()->plotArea();
  // The middle of the day's width, so rounding cannot land on the day before.
  const double x = double(msecsOf(day)) + 12.0 * 3600 * 1000;
  // The y value given here does not matter: y is replaced by the middle of the plot area, so the
  // point lies inside plotArea and dayAt of the result gives back the same day.
  const QPointF inChart = chart()->mapToPosition(QPointF(x, m_values->min()), m_lines[0]);
  return mapFromScene(chart()->mapToScene(QPointF(inChart.x(), plot.center().y())));
}

// Only a left click inside the plot is taken; any other press goes on to QChartView.
void BalanceChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const std::optional<QDate> day = dayAt(event->position().toPoint())) {
      emit daySelected(*day);
      event->accept();
      return;
    }
  QChartView::mousePressEvent(event);
}

}  // namespace zelvik
