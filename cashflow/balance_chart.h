#pragma once

#include <QChartView>
#include <QDate>
#include <optional>

#include "app/dressing.h"
#include "cashflow/balance_days.h"

class QCategoryAxis;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;

namespace zelvik {

// The three running balances of the calendar as lines over its date range, with today
// and the first day below zero marked. It draws what it is given (the calendar's own
// rows, day by day) and reads nothing itself; a click on the plot names the day under
// the mouse.
class BalanceChart : public QChartView, public SelfDressing {
  Q_OBJECT

 public:
  explicit BalanceChart(QWidget* parent = nullptr);

  // Draws the days over the range from..to; `firstNegative` is marked when given.
  void setDays(const QList<calendar::DayBalance>& days, const QDate& from, const QDate& to, const QDate& today,
               std::optional<QDate> firstNegative);
  void clear();

  // The day at a point of the view; nothing outside the plot.
  std::optional<QDate> dayAt(const QPoint& position) const;
  // Where a day is drawn (the middle of the plot's height), for those who click it.
  QPoint positionOf(const QDate& day) const;

  QLineSeries* series(int index) const { return m_lines[index]; }
  QLineSeries* todayLine() const { return m_today; }
  QScatterSeries* negativeMark() const { return m_negative; }
  const QList<QString>& valueLabels() const { return m_valueLabels; }

  void dress(const ColorSet& colors) override;

 signals:
  void daySelected(const QDate& day);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void applyColors(const QColor& plot, const QColor& background, const QColor& strong, const QColor& second,
                   const QColor& alert);
  void setValueAxis(double low, double high);

  QLineSeries* m_lines[3];
  QLineSeries* m_today;
  QLineSeries* m_negativeLine;
  QScatterSeries* m_negative;
  QDateTimeAxis* m_dates;
  QCategoryAxis* m_values;
  QList<QString> m_valueLabels;
};

// Tick values for an axis from low to high: round steps (1, 2 or 5 times a power of ten)
// that cover the range in about `count` steps.
QList<double> niceTicks(double low, double high, int count);

}  // namespace zelvik
