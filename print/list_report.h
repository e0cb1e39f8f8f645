#pragma once

#include <QString>
#include <functional>

#include "print/report.h"

namespace zelvik {

class Dataset;

namespace report {

// One column of a standard list: the header label and the detail data text share the tag;
// a column with `sum` also gets a total in the summary band.
struct ListColumn {
  ListColumn(int tag, QString title, QString field, double width, Align alignment = Align::Left, QString mask = {},
             bool sum = false)
      : tag(tag),
        title(std::move(title)),
        field(std::move(field)),
        width(width),
        alignment(alignment),
        mask(std::move(mask)),
        sum(sum) {}

  int tag = 0;
  QString title;
  QString field;
  double width = 80;  // report pixels
  Align alignment = Align::Left;
  QString mask;  // number or date mask; empty: the field's own format
  bool sum = false;
};

// The standard list of the program's windows: the title lines (title, sub-title and the
// filter line "szűrő: ") in a title band or a page header, a column header band, a detail
// band, a summary band and the page footer with the maker's text, the print time and the
// page number. Columns are added left to right; before every layout the title lines take
// the band's width and the footer items are placed from its right edge, so the list fits
// any paper and orientation the print control panel chooses.
class ListReport {
 public:
  enum class TitlePlace { TitleBand, PageHeader };

  ListReport(const QString& name, const QString& title, const QString& subTitle,
             TitlePlace place = TitlePlace::TitleBand);
  ListReport(const ListReport&) = delete;
  ListReport& operator=(const ListReport&) = delete;

  Report& report() { return m_report; }
  void setDataset(Dataset* dataset) { m_report.dataset = dataset; }

  Band* titleBand() const { return m_titleBand; }
  Band* headerBand() const { return m_headerBand; }
  Band* detailBand() const { return m_detailBand; }
  Band* summaryBand() const { return m_summaryBand; }
  Band* footerBand() const { return m_footerBand; }

  Label* QRLabelT;
  Label* QRLabel_Alcim;
  Label* QRLabel_szuro;

  // Adds a column after the last one.
  void addColumn(const ListColumn& column);
  // The summary total of a column; null when the column has none.
  Sum* sumOf(int tag) const;
  // The right edge of the last column.
  double columnsRight() const { return m_nextLeft; }

  // Run before every layout, after the title lines and the footer were placed.
  std::function<void(Report&)> beforePrint;

  // Fonts of the standard list.
  static QFont titleFont();
  static QFont textFont();
  static QFont headerFont();
  static QFont totalFont();

 private:
  void buildTitle(const QString& title, const QString& subTitle, TitlePlace place);
  void buildFooter();
  void placeTitleAndFooter();

  Report m_report;
  Band* m_titleBand = nullptr;
  Band* m_headerBand = nullptr;
  Band* m_detailBand = nullptr;
  Band* m_summaryBand = nullptr;
  Band* m_footerBand = nullptr;
  Label* m_footerTimeCaption = nullptr;
  SystemData* m_footerTime = nullptr;
  Label* m_footerPageCaption = nullptr;
  SystemData* m_footerPage = nullptr;
  double m_nextLeft = 0;
};

}  // namespace report
}  // namespace zelvik
