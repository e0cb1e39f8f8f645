/*
 * Checks ListReport on the report fixture's proba_tetel rows ordered by kod, with four columns
 * tagged 1 to 4. The header, detail and summary controls are paired by tag. laidOut runs the
 * layout into a Document, and pdf writes that document and reads back its text. The tests cover
 * band geometry, title and footer positions on portrait and landscape paper, the printed content
 * and total, and pagination with a title band versus a repeated page header.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <ostream>

#include "app/window_helpers.h"
#include "print/list_report.h"
#include "tests/print/report_fixture.h"

using namespace zelvik;
using namespace zelvik::report;

namespace {

struct ListReportTest : test::ReportFixture {
  ListReportTest()
      : rows(query(QStringLiteral("select * from proba_tetel order by kod"))),
        list(QStringLiteral("TetelLista"), QStringLiteral("Tételek listája"), QStringLiteral("/ kód szerint /")) {
    list.setDataset(&rows);
    list.addColumn({1, QStringLiteral("Kód"), QStringLiteral("kod"), 40, Align::Right});
    list.addColumn({2, QStringLiteral("Név"), QStringLiteral("nev"), 150});
    // The trailing true is set only for the amount, and only its tag gets a summary control.
    list.addColumn({3, QStringLiteral("Összeg"), QStringLiteral("osszeg"), 110, Align::Right,
                    QStringLiteral("###,###,###,##0.00"), true});
    list.addColumn({4, QStringLiteral("Kelt"), QStringLiteral("kelt"), 80});
  }

  Document laidOut() {
    Document document;
    // A failed layout is reported, but the document is still returned, so later checks fail on its
    // content.
    EXPECT_TRUE(layout({&list.report()}, document));
    return document;
  }

  // The item of a page with this text, and where it starts within the band.
  static const PageItem* item(const Page& page, const QString& text) {
    // Returns the first text item with this text, in any band.
    for (const PageItem& found : page.items)
      if (found.kind == PageItem::Kind::Text && found.text == text) return &found;
    return nullptr;
  }
  static const PageItem* footerItem(const Page& page, const QString& text) {
    // Restricted to the page footer, so a page number such as 1 does not match a detail cell with
    // the same text.
    for (const PageItem& found : page.items)
      if (found.kind == PageItem::Kind::Text && found.text == text && found.band == BandType::PageFooter) return &found;
    return nullptr;
  }

  QString pdf(const Document& document, const char* name) {
    const QString file = QDir(temp.path()).filePath(QLatin1String(name));
    QString error;
    EXPECT_TRUE(writePdf(document, file, &error)) << error.toStdString();
    // Non-breaking spaces become plain ones, so grouped amounts such as 1 234 567,05 compare
    // against ordinary spaces.
    return test::pdfText(file).replace(QChar(0xA0), QLatin1Char(' '));
  }

  Dataset& rows;
  ListReport list;
};

TEST_F(ListReportTest, ColumnsPairHeaderDetailAndSumByTagSideBySide) {
  const auto& titles = list.headerBand()->controls();
  const auto& details = list.detailBand()->controls();
  ASSERT_EQ(titles.size(), 4u);
  ASSERT_EQ(details.size(), 4u);
  // Starting at -1 lets the first column begin at 0. Each later column must start past the right
  // edge of the one before.
  double right = -1;
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(titles[i]->tag, static_cast<int>(i) + 1);
    EXPECT_EQ(details[i]->tag, titles[i]->tag);
    EXPECT_EQ(details[i]->left, titles[i]->left);
    EXPECT_EQ(details[i]->width, titles[i]->width);
    EXPECT_GT(titles[i]->left, right) << "columns never overlap";
    right = titles[i]->left + titles[i]->width;
  }
  // Only the amount has a total, under its column.
  ASSERT_EQ(list.summaryBand()->controls().size(), 1u);
  ASSERT_NE(list.sumOf(3), nullptr);
  EXPECT_EQ(list.sumOf(3)->left, titles[2]->left);
  EXPECT_EQ(list.sumOf(1), nullptr);
}

// The title lines take the band's width and the footer keeps to the right edge, whatever
// the paper and orientation.
TEST_F(ListReportTest, TitleLinesAndFooterFollowThePaper) {
  for (const Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
    list.report().page.orientation = orientation;
    // A filter text set on the label at run time must span the full width, like the two title
    // lines.
    list.QRLabel_szuro->caption = QStringLiteral("Szűrő:Név: alma");
    const Document document = laidOut();
    ASSERT_FALSE(document.pages.empty());
    const Page& page = document.pages.front();
    const double left = mmToPixels(list.report().page.leftMm);
    const double width = list.report().bandWidth();
    // The band width is the page width minus both margins, in either orientation.
    EXPECT_NEAR(page.size.width() - left - mmToPixels(list.report().page.rightMm), width, 0.01);
    for (const QString& line :
         {QStringLiteral("Tételek listája"), QStringLiteral("/ kód szerint /"), QStringLiteral("Szűrő:Név: alma")}) {
      const PageItem* title = item(page, line);
      ASSERT_NE(title, nullptr) << line.toStdString();
      EXPECT_NEAR(title->rect.left(), left, 0.01);
      EXPECT_NEAR(title->rect.width(), width, 0.01) << line.toStdString();
    }
    const PageItem* maker = item(page, GetReportFooterText());
    ASSERT_NE(maker, nullptr);
    EXPECT_NEAR(maker->rect.left(), left, 0.01);
    // The maker text ends to the left of the time caption.
    EXPECT_LT(maker->rect.right(), left + width - 263);
    const PageItem* time = item(page, QStringLiteral("Rendszer idő:"));
    const PageItem* pageCaption = item(page, QStringLiteral("Lap:"));
    const PageItem* number = footerItem(page, QStringLiteral("1"));
    ASSERT_TRUE(time && pageCaption && number);
    // The footer captions sit at fixed distances from the band's right edge, so they move with the
    // paper width.
    EXPECT_NEAR(time->rect.left() - left, width - 263, 0.01);
    EXPECT_NEAR(pageCaption->rect.left() - left, width - 65, 0.01);
    EXPECT_NEAR(number->rect.left() - left, width - 38, 0.01);
    // The stamp's text varies, so it is found by its position in the footer and then parsed as a
    // date and time.
    const auto stamp = std::find_if(page.items.begin(), page.items.end(), [&](const PageItem& found) {
      return found.band == BandType::PageFooter && std::abs(found.rect.left() - left - (width - 190)) < 0.01;
    });
    ASSERT_NE(stamp, page.items.end());
    EXPECT_TRUE(QDateTime::fromString(stamp->text, QStringLiteral("yyyy.MM.dd hh:mm:ss")).isValid())
        << stamp->text.toStdString();
  }
}

TEST_F(ListReportTest, ThePdfHoldsTitlesColumnsRowsAndTheTotal) {
  // With the caption cleared, the label's design text must not print.
  list.QRLabel_szuro->caption.clear();
  const QString text = pdf(laidOut(), "lista.pdf");
  for (const char* expected :
       {"Tételek listája", "/ kód szerint /", "Kód", "Név", "Összeg", "Kelt", "alma", "körte", "szilva", "őszibarack",
        "1 234 567,05", "-0,05", "1 234 567,30", "Rendszer idő:", "Lap:", "www.korvanet.hu"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  // The design text of the filter line prints only where the window leaves it.
  EXPECT_FALSE(text.contains(QStringLiteral("szűrő:")));
}

// A title band opens the list once; a page header repeats the title on every page. Every
// page has its footer with its own number.
TEST_F(ListReportTest, LongListsNumberTheirPagesAndRepeatThePageHeader) {
  // More rows, so the list runs over at least three pages.
  addRows(10, 150);
  ListReport headed(QStringLiteral("TetelLista"), QStringLiteral("Fejléces lista"), QString(),
                    ListReport::TitlePlace::PageHeader);
  headed.setDataset(&rows);
  headed.addColumn({1, QStringLiteral("Név"), QStringLiteral("nev"), 150});
  for (ListReport* report : {&list, &headed}) {
    Document document;
    ASSERT_TRUE(layout({&report->report()}, document));
    ASSERT_GE(document.pages.size(), 3u);
    int titled = 0;
    for (size_t i = 0; i < document.pages.size(); ++i) {
      const Page& page = document.pages[i];
      if (item(page, report->QRLabelT->caption)) ++titled;
      EXPECT_NE(footerItem(page, QString::number(i + 1)), nullptr) << i;
    }
    // A title band prints the title on the first page only; a page header prints it on every page.
    EXPECT_EQ(titled, report == &list ? 1 : static_cast<int>(document.pages.size()));
  }
}

}  // namespace
