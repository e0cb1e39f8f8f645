#include <QDir>
#include <QFileInfo>

#include "data/decimal.h"
#include "print/report.h"
#include "tests/print/report_fixture.h"

using namespace zelvik;
using namespace zelvik::report;
using zelvik::test::ReportFixture;

namespace {

using ReportLayoutTest = ReportFixture;

TEST_F(ReportLayoutTest, BandsFollowInOrderOnThePageAndInThePdf) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Band* pageHeader = list->addBand(BandType::PageHeader);
  pageHeader->add<Label>()->caption = QStringLiteral("Fejléc");
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_EQ(document.pages.size(), 1u);
  const Page& page = document.pages.front();
  EXPECT_EQ(texts(page), (QStringList{"Fejléc",
                                      "Tételek listája",
                                      "Kód",
                                      "Név",
                                      "Összeg",
                                      "Kelt",
                                      "1",
                                      "alma",
                                      "0,10",
                                      "2026.01.05",
                                      "2",
                                      "körte",
                                      "0,20",
                                      "2026.02.10",
                                      "3",
                                      "szilva",
                                      "1 234 567,05",
                                      "2026.03.15",
                                      "4",
                                      "őszibarack",
                                      "-0,05",
                                      "",
                                      "Összesen:",
                                      "1 234 567,30",
                                      "Lap:",
                                      "1"}));
  // Bands go down the page in order; the page footer sits on the bottom margin.
  const std::vector<BandType> order = {BandType::PageHeader, BandType::Title,   BandType::ColumnHeader,
                                       BandType::Detail,     BandType::Summary, BandType::PageFooter};
  double lastTop = 0;
  size_t lastBand = 0;
  for (const PageItem& item : page.items) {
    const size_t band = std::find(order.begin(), order.end(), item.band) - order.begin();
    ASSERT_LT(band, order.size());
    EXPECT_GE(band, lastBand);
    EXPECT_GE(item.rect.top(), lastTop);
    lastBand = band;
    lastTop = item.rect.top();
  }
  EXPECT_DOUBLE_EQ(page.items.back().rect.top() + 20, page.size.height() - mmToPixels(list->page.bottomMm));
  EXPECT_DOUBLE_EQ(page.items.front().rect.left(), mmToPixels(list->page.leftMm));
  // The summary's value is the exact total, typed for the spreadsheet.
  const PageItem& total = page.items[page.items.size() - 3];
  EXPECT_EQ(total.value.value<Decimal>(), *Decimal::fromPlainText(u"1234567.30"));

  const QString pdf = temp.path() + QStringLiteral("/lista.pdf");
  QString error;
  ASSERT_TRUE(writePdf(document, pdf, &error)) << error.toStdString();
  const QString text = pdfText(pdf);
  qsizetype at = 0;
  for (const char* expected : {"Fejléc", "Tételek listája", "Kód", "Összeg", "alma", "körte", "szilva", "1 234 567,05",
                               "őszibarack", "-0,05", "Összesen:", "1 234 567,30", "Lap:"}) {
    const qsizetype found = text.indexOf(QString::fromUtf8(expected), at);
    EXPECT_GE(found, at) << expected << "\n" << text.toStdString();
    if (found >= 0) at = found;
  }
  EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.pdf"});
}

}  // namespace
