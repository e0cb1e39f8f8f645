/*
 * Tests the report layout, which turns list reports built by ReportFixture over its test table
 * into a Document of pages holding positioned PageItems. Each test builds a report with
 * listReport, adjusts its bands and controls, calls layout, and checks the items' bands,
 * rectangles, texts and exact Decimal values. Some tests also write a PDF with writePdf and read
 * it back with pdfText into the fixture's temp directory. The last tests check PageSetup paper
 * sizes, the mm/pixel conversions, and that textWidth matches Qt's shaped width.
 */
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>

#include "data/clock.h"
#include "data/decimal.h"
#include "print/report.h"
#include "tests/print/report_fixture.h"

using namespace zelvik;
using namespace zelvik::report;
using zelvik::test::pdfText;
using zelvik::test::ReportFixture;

namespace {

using ReportLayoutTest = ReportFixture;

TEST_F(ReportLayoutTest, BandsFollowInOrderOnThePageAndInThePdf) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  // The expected texts below show "001" for kod but full dates like "2026.01.05" for kelt, so the
  // field's "yyyy" format never reaches that control.
  data.fieldSetup(QStringLiteral("kod")).displayFormat = QStringLiteral("000");    // no mask of its own: this one
  data.fieldSetup(QStringLiteral("kelt")).displayFormat = QStringLiteral("yyyy");  // its own mask wins
  auto list = listReport(data);
  Band* pageHeader = list->addBand(BandType::PageHeader);
  pageHeader->add<Label>()->caption = QStringLiteral("Fejléc");
  Document document;
  // layout returns false when nothing was laid out (see the empty-list test), so true here also
  // means the page list was filled.
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_EQ(document.pages.size(), 1u);
  const Page& page = document.pages.front();
  // Joining with '|' checks every text and its order in one comparison; the empty text after
  // "-0,05" is the fourth row's missing date. Amounts use a comma decimal separator and
  // space-separated thousands.
  EXPECT_EQ(texts(page).join(QLatin1Char('|')),
            QStringLiteral("Fejléc|Tételek listája|Kód|Név|Összeg|Kelt|"
                           "001|alma|0,10|2026.01.05|002|körte|0,20|2026.02.10|"
                           "003|szilva|1 234 567,05|2026.03.15|004|őszibarack|-0,05||"
                           "Összesen:|1 234 567,30|Lap:|1"));
  // Bands go down the page in order; the page footer sits on the bottom margin.
  const std::vector<BandType> order = {BandType::PageHeader, BandType::Title,   BandType::ColumnHeader,
                                       BandType::Detail,     BandType::Summary, BandType::PageFooter};
  double lastTop = 0;
  size_t lastBand = 0;
  for (const PageItem& item : page.items) {
    // A band not listed in order gives order.size(), which the assertion below rejects.
    const size_t band = std::find(order.begin(), order.end(), item.band) - order.begin();
    ASSERT_LT(band, order.size());
    EXPECT_GE(band, lastBand);
    // Tops never decrease across all items, so the items of one band are also stored top-down.
    EXPECT_GE(item.rect.top(), lastTop);
    lastBand = band;
    lastTop = item.rect.top();
  }
  // The last item is the page number in the footer. Its top plus the 20 px footer height (also
  // used for footerTop in the long-list test) must land exactly on the bottom margin.
  EXPECT_DOUBLE_EQ(page.items.back().rect.top() + 20, page.size.height() - mmToPixels(list->page.bottomMm));
  EXPECT_DOUBLE_EQ(page.items.front().rect.left(), mmToPixels(list->page.leftMm));
  // The summary's value is the exact total, typed for the spreadsheet.
  const PageItem& total = page.items[page.items.size() - 3];
  // Comparing Decimals checks the exact sum 0.10 + 0.20 + 1234567.05 - 0.05, not a rounded double.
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
    // On a miss, at stays put, so the remaining strings are still checked for order.
    if (found >= 0) at = found;
  }
  // Hidden files are listed too, so writing the PDF must leave nothing but lista.pdf behind.
  EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.pdf"});
}

}  // namespace

namespace {

// The texts of the items of one band type on a page, in order.
QStringList bandTexts(const Page& page, BandType band) {
  // Only Text items count, so fills and rich text slices never appear in the result.
  QStringList result;
  for (const PageItem& item : page.items)
    if (item.band == band && item.kind == PageItem::Kind::Text) result << item.text;
  return result;
}

TEST_F(ReportLayoutTest, LongListBreaksPagesWithHeadersRepeatedAndPagesNumbered) {
  // This adds the 150 rows "tétel 100" to "tétel 249", each with amount 1.01, after the four
  // original rows.
  addRows(100, 150);
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_GE(document.pages.size(), 3u);
  QStringList names;
  for (size_t i = 0; i < document.pages.size(); ++i) {
    const Page& page = document.pages[i];
    SCOPED_TRACE(i);
    // The title prints only on the first page, while the column header below repeats on each page.
    EXPECT_EQ(bandTexts(page, BandType::Title).size(), i == 0 ? 1 : 0);
    EXPECT_EQ(bandTexts(page, BandType::ColumnHeader), (QStringList{"Kód", "Név", "Összeg", "Kelt"}));
    EXPECT_EQ(bandTexts(page, BandType::PageFooter), (QStringList{"Lap:", QString::number(i + 1)}));
    // Nothing reaches into the footer or the bottom margin.
    const double footerTop = page.size.height() - mmToPixels(list->page.bottomMm) - 20;
    for (const PageItem& item : page.items)
      if (item.band != BandType::PageFooter) {
        EXPECT_LE(item.rect.bottom(), footerTop + 1e-6);
      }
    const QStringList details = bandTexts(page, BandType::Detail);
    // Each detail row yields four texts (code, name, amount, date), so index 1 and every fourth
    // after it is a name.
    for (qsizetype at = 1; at < details.size(); at += 4) names << details[at];
    // Only the last page carries the summary.
    EXPECT_EQ(bandTexts(page, BandType::Summary).isEmpty(), i + 1 < document.pages.size());
  }
  ASSERT_EQ(names.size(), 154);
  EXPECT_EQ(names.front(), QStringLiteral("alma"));
  // Sorted by kod, the four original rows come first, so index 4 is the first added row.
  EXPECT_EQ(names[4], QStringLiteral("tétel 100"));
  EXPECT_EQ(names.back(), QStringLiteral("tétel 249"));
  // 0.10 + 0.20 + 1234567.05 - 0.05 + 150 * 1.01
  EXPECT_EQ(bandTexts(document.pages.back(), BandType::Summary), (QStringList{"Összesen:", "1 234 718,80"}));
}

TEST_F(ReportLayoutTest, GroupsTotalExactlyAndStartNewPagesWhenAsked) {
  // Amounts whose binary sums are not the decimal ones.
  db.exec(
      QStringLiteral("UPDATE proba_tetel SET osszeg = 0.1 WHERE kod = 1; UPDATE proba_tetel SET osszeg = 0.2 "
                     "WHERE kod = 2;"));
  // Three more rows at 1.01 each form a group of their own. The group totals are 0.1 + 0.2 = 0.30,
  // 1234567.05 - 0.05 = 1234567.00, and 3 * 1.01 = 3.03.
  addRows(10, 3);
  // With newPageOnBreak each of the three groups starts its own page, so that run has three pages
  // instead of one.
  for (const bool newPage : {false, true}) {
    SCOPED_TRACE(newPage);
    Dataset& data = query(QStringLiteral("select * from proba_tetel order by partner, kod"));
    auto list = listReport(data);
    // addGroup returns the group header band, and its footer is reached through header->footer.
    Band* header = list->addGroup(QStringLiteral("partner"), QStringLiteral("QRGroup"), QStringLiteral("QRFooter"));
    header->newPageOnBreak = newPage;
    DataText* name = header->add<DataText>();
    name->field = QStringLiteral("partner");
    name->width = 300;
    Sum* subtotal = header->footer->add<Sum>();
    subtotal->field = QStringLiteral("osszeg");
    // With this mask the first subtotal prints as "0,30", as checked below.
    subtotal->mask = QStringLiteral("0.00##");
    subtotal->left = 210;
    subtotal->width = 110;
    Document document;
    ASSERT_TRUE(layout({list.get()}, document));
    ASSERT_EQ(document.pages.size(), newPage ? 3u : 1u);
    QStringList groups;
    std::vector<Decimal> totals;
    for (const Page& page : document.pages) {
      groups << bandTexts(page, BandType::GroupHeader);
      for (const PageItem& item : page.items)
        if (item.band == BandType::GroupFooter) totals.push_back(item.value.value<Decimal>());
      if (newPage) {
        EXPECT_EQ(bandTexts(page, BandType::GroupHeader).size(), 1);
      }
    }
    EXPECT_EQ(groups, (QStringList{"Alfa Kft.", "Béta Zrt.", "Gamma Bt."}));
    EXPECT_EQ(totals, (std::vector<Decimal>{*Decimal::fromPlainText(u"0.30"), *Decimal::fromPlainText(u"1234567.00"),
                                            *Decimal::fromPlainText(u"3.03")}));
    EXPECT_EQ(bandTexts(document.pages.front(), BandType::GroupFooter).front(), QStringLiteral("0,30"));
    // Each footer follows the last row of its group.
    const QStringList details = bandTexts(document.pages.front(), BandType::Detail);
    // Four texts per row puts the second row's name at index 5 in both runs, because the first
    // page holds the whole first group.
    EXPECT_EQ(details[5], QStringLiteral("körte"));
    // 0.30 + 1234567.00 + 3.03 = 1234570.33, exact even though 0.1 + 0.2 is not exact in binary.
    EXPECT_EQ(bandTexts(document.pages.back(), BandType::Summary).last(), QStringLiteral("1 234 570,33"));
  }
}

TEST_F(ReportLayoutTest, EmptyListPrintsOnlyWhenAskedAndCancelStops) {
  struct Case {
    bool printIfEmpty;
    bool laidOut;
  };
  // Without printIfEmpty an empty dataset lays out nothing and layout returns false. With it, one
  // page prints the bands without detail rows and a zero total.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    Dataset& data = query(QStringLiteral("select * from proba_tetel where kod < 0"));
    auto list = listReport(data);
    list->printIfEmpty = c.printIfEmpty;
    Document document;
    EXPECT_EQ(layout({list.get()}, document), c.laidOut);
    EXPECT_EQ(document.pages.size(), c.laidOut ? 1u : 0u);
    if (c.laidOut) {
      EXPECT_TRUE(bandTexts(document.pages[0], BandType::Detail).isEmpty());
      EXPECT_EQ(bandTexts(document.pages[0], BandType::Summary), (QStringList{"Összesen:", "0,00"}));
    }
  }
  // Of several reports an empty one is left out; a report without a dataset prints its
  // bands once.
  Dataset& none = query(QStringLiteral("select * from proba_tetel where kod < 0"));
  Dataset& some = query(QStringLiteral("select * from proba_tetel where kod = 1"));
  auto empty = listReport(none);
  auto filled = listReport(some);
  // cover shares the one-row dataset but loses it below, so its bands print once with no detail
  // rows and a zero sum.
  auto cover = listReport(some);
  cover->dataset = nullptr;
  Document document;
  ASSERT_TRUE(layout({empty.get(), filled.get(), cover.get()}, document));
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(bandTexts(document.pages[0], BandType::Detail).mid(0, 2), (QStringList{"1", "alma"}));
  // The skipped empty report takes no page number, so the first printed page is still 1.
  EXPECT_EQ(bandTexts(document.pages[0], BandType::PageFooter).last(), QStringLiteral("1"));
  EXPECT_TRUE(bandTexts(document.pages[1], BandType::Detail).isEmpty());
  EXPECT_EQ(bandTexts(document.pages[1], BandType::Title), QStringList{"Tételek listája"});
  EXPECT_EQ(bandTexts(document.pages[1], BandType::Summary), (QStringList{"Összesen:", "0,00"}));

  addRows(10, 50);
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  data.open();
  data.moveTo(7);
  auto list = listReport(data);
  int asked = 0;
  // document still holds the two pages from above. The callback is asked repeatedly during layout,
  // and returning true on the 20th call cancels. layout then returns false and leaves the document
  // empty.
  EXPECT_FALSE(layout({list.get()}, document, [&] { return ++asked == 20; }));
  // Exactly 20 calls: layout asks no more after cancelling.
  EXPECT_EQ(asked, 20);
  EXPECT_TRUE(document.pages.empty());
  EXPECT_EQ(data.recNo(), 7);  // rows are read by index, the cursor stays
}

TEST_F(ReportLayoutTest, CompositeReportsStartNewPagesAndNumberOn) {
  // The first report then has 84 rows and fills two pages. The second selects kod 4 down to 1.
  addRows(100, 80);
  Dataset& first = query(QStringLiteral("select * from proba_tetel order by kod"));
  Dataset& second = query(QStringLiteral("select * from proba_tetel where kod < 5 order by kod desc"));
  auto a = listReport(first);
  auto b = listReport(second);
  // The cast relies on the title band of listReport starting with a Label.
  static_cast<Label*>(b->band(BandType::Title)->controls().front().get())->caption = QStringLiteral("Második");
  b->page.orientation = Orientation::Landscape;
  int prepared = 0;
  // beforePrint runs during layout, before the report is laid out, so disabling the summary here
  // removes it from the output.
  b->beforePrint = [&](Report& report) {
    ++prepared;
    report.band(BandType::Summary)->enabled = false;
  };
  // The second dataset is still closed here; layout opens it.
  EXPECT_FALSE(second.isOpen());
  Document document;
  ASSERT_TRUE(layout({a.get(), b.get()}, document));
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(second.isOpen());
  // The second report starts a third page, and page numbers run on across both reports.
  ASSERT_EQ(document.pages.size(), 3u);
  for (size_t i = 0; i < document.pages.size(); ++i)
    EXPECT_EQ(bandTexts(document.pages[i], BandType::PageFooter).last(), QString::number(i + 1));
  const Page& last = document.pages.back();
  EXPECT_EQ(bandTexts(last, BandType::Title), QStringList{"Második"});
  EXPECT_EQ(bandTexts(last, BandType::Detail).mid(0, 2), (QStringList{"4", "őszibarack"}));
  EXPECT_TRUE(bandTexts(last, BandType::Summary).isEmpty());
  // Orientation belongs to each report, so only the second report's page is landscape.
  EXPECT_GT(last.size.width(), last.size.height());
  EXPECT_LT(document.pages.front().size.width(), document.pages.front().size.height());
  // The first report's total on its second page is 1234567.30 + 80 * 1.01 = 1234648.10.
  EXPECT_EQ(bandTexts(document.pages[1], BandType::Summary).last(), QStringLiteral("1 234 648,10"));
  Document again;
  ASSERT_TRUE(layout({b.get()}, again));
  EXPECT_EQ(prepared, 2);  // every layout prepares the report anew
}

}  // namespace

namespace {

// Returns the first Text item of the band with that tag, or nullptr when none was laid out.
const PageItem* itemTagged(const Page& page, BandType band, int tag) {
  for (const PageItem& item : page.items)
    if (item.band == band && item.tag == tag && item.kind == PageItem::Kind::Text) return &item;
  return nullptr;
}

TEST_F(ReportLayoutTest, NothingIsDrawnOutsideTheBandAndCutNumbersBecomeHashes) {
  db.exec(
      QStringLiteral("UPDATE proba_tetel SET osszeg = 12345678901234.56, nev = 'nagyon hosszú megnevezés' "
                     "WHERE kod = 3"));
  Dataset& data = query(QStringLiteral("select * from proba_tetel where kod = 3"));
  auto list = listReport(data);
  list->page.paper = Paper::Custom;
  // With 10 mm margins (left is mmToPixels(10) below), an 80 mm band is about 302.4 px wide. That
  // puts tag 4 at left 310 wholly past the edge. Tags 2 and 3 get 60 px, too little for the long
  // name and the large amount.
  list->page.customWidthMm = 100;  // the band is 80 mm = 302.4 px wide
  Band* detail = list->band(BandType::Detail);
  const struct {
    int tag;
    double left;
    double width;
  } placed[] = {{1, 0, 40}, {2, 50, 60}, {3, 140, 60}, {4, 310, 80}};
  for (const auto& column : placed) {
    for (Band* band : {list->band(BandType::ColumnHeader), detail}) {
      for (const auto& control : band->controls()) {
        if (control->tag != column.tag) continue;
        control->left = column.left;
        control->width = column.width;
      }
    }
  }
  // This label runs from 250 to 450 px, across the band's right edge at about 302.4.
  Label* wide = detail->add<Label>();
  wide->caption = QStringLiteral("jobb szélen");
  wide->left = 250;
  wide->width = 200;
  wide->tag = 9;
  Label* off = detail->add<Label>();
  off->caption = QStringLiteral("nem látszik");
  // A disabled control must produce no item, checked through tag 10 below.
  off->enabled = false;
  off->tag = 10;
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  const Page& page = document.pages.front();
  const double left = mmToPixels(10);
  const double right = left + list->bandWidth();
  for (const PageItem& item : page.items) {
    EXPECT_GE(item.rect.left(), left);
    EXPECT_LE(item.rect.right(), right + 1e-6) << item.text.toStdString();
    if (item.kind == PageItem::Kind::Text) {
      // textWidth measures like the layout does, so every drawn text fits its rectangle after
      // cutting.
      EXPECT_LE(textWidth(item.font, item.text), item.rect.width() + 1e-6) << item.text.toStdString();
    }
  }
  // Beyond the band: left out; reaching past it: cut at its edge; too wide a number:
  // hashes across the control, never a cut amount.
  EXPECT_EQ(itemTagged(page, BandType::Detail, 4), nullptr);
  EXPECT_EQ(itemTagged(page, BandType::ColumnHeader, 4), nullptr);
  EXPECT_EQ(itemTagged(page, BandType::Detail, 10), nullptr);
  const PageItem* edge = itemTagged(page, BandType::Detail, 9);
  ASSERT_NE(edge, nullptr);
  EXPECT_DOUBLE_EQ(edge->rect.right(), right);
  EXPECT_TRUE(QStringLiteral("jobb szélen").startsWith(edge->text));
  const PageItem* name = itemTagged(page, BandType::Detail, 2);
  EXPECT_LT(name->text.size(), QStringLiteral("nagyon hosszú megnevezés").size());
  EXPECT_TRUE(QStringLiteral("nagyon hosszú megnevezés").startsWith(name->text));
  const PageItem* amount = itemTagged(page, BandType::Detail, 3);
  EXPECT_FALSE(amount->text.isEmpty());
  EXPECT_EQ(amount->text, QString(amount->text.size(), QLatin1Char('#')));
  EXPECT_EQ(amount->value.value<Decimal>(), *Decimal::fromPlainText(u"12345678901234.56"));
  // Starting from the summary's first Text item, the loop picks any summary Decimal printed as
  // hashes. The one-row total 12345678901234.56 overflows its control too.
  const PageItem* total = itemTagged(page, BandType::Summary, 0);
  for (const PageItem& item : page.items)
    if (item.band == BandType::Summary && item.value.canConvert<Decimal>() && item.text.startsWith('#')) total = &item;
  EXPECT_TRUE(total && total->text.startsWith('#'));
  const PageItem* title = itemTagged(page, BandType::Title, 0);
  // The title's rectangle spans exactly the band width.
  EXPECT_DOUBLE_EQ(title->rect.width(), list->bandWidth());

  // A total beyond 18 digits has no exact value to print: hashes, however wide the room.
  Dataset& huge =
      query(QStringLiteral("select g as kod, 'x' as nev, 9999999999999999.99::numeric as osszeg, "
                           "null::date as kelt from generate_series(1, 3) g"));
  // Three rows of 9999999999999999.99 sum to 19 digits before the point, more than the 18 the
  // comment above allows.
  auto sums = listReport(huge);
  // Widening the total's control to 400 px shows the hashes come from the value, not from lack of
  // room.
  sums->band(BandType::Summary)->controls().back()->width = 400;
  Document summed;
  ASSERT_TRUE(layout({sums.get()}, summed));
  const QStringList totals = bandTexts(summed.pages.front(), BandType::Summary);
  ASSERT_EQ(totals.size(), 2);
  EXPECT_GT(totals[1].size(), 20);
  EXPECT_EQ(totals[1], QString(totals[1].size(), QLatin1Char('#')));
}

TEST_F(ReportLayoutTest, DisabledBandsPrintNothingAndEverySecondRowIsShaded) {
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  // With the title disabled, none of its controls produce text.
  list->band(BandType::Title)->enabled = false;
  Band* detail = list->band(BandType::Detail);
  // Only every second detail row gets a Fill item in this colour, so with four rows the second and
  // fourth are shaded.
  detail->alternateBackground = QColor(230, 230, 230);
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  const Page& page = document.pages.front();
  EXPECT_TRUE(bandTexts(page, BandType::Title).isEmpty());
  std::vector<double> shaded;
  for (const PageItem& item : page.items)
    if (item.kind == PageItem::Kind::Fill) shaded.push_back(item.rect.top());
  std::vector<double> rowTops;
  for (const PageItem& item : page.items)
    if (item.band == BandType::Detail && item.tag == 1) rowTops.push_back(item.rect.top());
  ASSERT_EQ(rowTops.size(), 4u);
  EXPECT_EQ(shaded, (std::vector<double>{rowTops[1], rowTops[3]}));
  // Fills lie under the texts of their row.
  for (size_t i = 0; i < page.items.size(); ++i)
    if (page.items[i].kind == PageItem::Kind::Fill) {
      // Each fill comes directly before an item of its row with the same top, so texts are drawn
      // over it.
      EXPECT_EQ(page.items[i + 1].rect.top(), page.items[i].rect.top());
    }
}

TEST_F(ReportLayoutTest, RichTextGrowsItsBandAndContinuesOnTheNextPages) {
  QStringList lines;
  // A single 150-line note on row 2 is far taller than one page, so it must be split across pages.
  for (int i = 1; i <= 150; ++i) lines << QStringLiteral("Megjegyzés sora %1: árvíztűrő tükörfúrógép").arg(i);
  db.exec(QStringLiteral("UPDATE proba_tetel SET megjegyzes = '%1' WHERE kod = 2").arg(lines.join('\n')));
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  Band* detail = list->band(BandType::Detail);
  RichText* note = detail->add<RichText>(QStringLiteral("QRRichText"));
  note->field = QStringLiteral("megjegyzes");
  note->top = 18;
  note->left = 50;
  note->width = 400;
  // With height 0 the control's height comes from its text, which the slices below measure.
  note->height = 0;
  Document document;
  ASSERT_TRUE(layout({list.get()}, document));
  ASSERT_GE(document.pages.size(), 3u);
  double shown = 0;
  double lastTop = -1;
  int slices = 0;
  for (const Page& page : document.pages) {
    for (const PageItem& item : page.items) {
      if (item.kind != PageItem::Kind::RichText) continue;
      // Each slice carries the whole note. textTop is where the slice starts within it, and the
      // slice's height is how much of it shows.
      EXPECT_TRUE(item.text.contains(QStringLiteral("sora 150:")));  // rows without a note have none
      EXPECT_GT(item.textTop, lastTop);
      // Each slice starts where the previous ended, so the slices leave no gap and no overlap.
      EXPECT_DOUBLE_EQ(item.textTop, shown);
      shown += item.rect.height();
      lastTop = item.textTop;
      ++slices;
      // Slices stop above the 20 px footer on every page.
      EXPECT_LE(item.rect.bottom(), page.size.height() - mmToPixels(list->page.bottomMm) - 20 + 1e-6);
    }
  }
  // The slices together show the whole text, each line once.
  EXPECT_GE(slices, 2);
  EXPECT_GE(shown, 150 * lineHeight(note->font));
  // The upper bound allows up to 20% extra line spacing, plus one line.
  EXPECT_LT(shown, 151 * lineHeight(note->font) * 1.2);
  // The rows after the long one follow it, after its last slice.
  const QStringList lastDetails = bandTexts(document.pages.back(), BandType::Detail);
  EXPECT_TRUE(lastDetails.contains(QStringLiteral("őszibarack")));
  const QString pdf = temp.path() + QStringLiteral("/megjegyzes.pdf");
  ASSERT_TRUE(writePdf(document, pdf));
  const QString text = pdfText(pdf);
  // Each note line appears exactly once in the PDF, so no line is drawn twice on a slice border.
  for (int i = 1; i <= 150; ++i) EXPECT_EQ(text.count(QStringLiteral("Megjegyzés sora %1:").arg(i)), 1) << i;
  EXPECT_LT(text.indexOf(QStringLiteral("sora 150:")), text.indexOf(QStringLiteral("őszibarack")));
}

}  // namespace

namespace {

// Sizes are in pixels at 96 per inch. A custom paper replaces only the width and keeps the 297 mm
// height. Landscape swaps width and height.
TEST(ReportPageSetup, PaperSizesLieAsOriented) {
  const struct {
    Paper paper;
    double customWidthMm;
    Orientation orientation;
    double widthMm;
    double heightMm;
  } cases[] = {
      {Paper::A4, 0, Orientation::Portrait, 210, 297},       {Paper::A4, 0, Orientation::Landscape, 297, 210},
      {Paper::A3, 0, Orientation::Portrait, 297, 420},       {Paper::A5, 0, Orientation::Landscape, 210, 148},
      {Paper::A2, 0, Orientation::Portrait, 420, 594},       {Paper::Custom, 120, Orientation::Portrait, 120, 297},
      {Paper::Custom, 120, Orientation::Landscape, 297, 120}};
  for (const auto& c : cases) {
    PageSetup setup;
    setup.paper = c.paper;
    setup.customWidthMm = c.customWidthMm;
    setup.orientation = c.orientation;
    const QSizeF size = setup.pageSizePixels();
    EXPECT_NEAR(size.width(), c.widthMm / 25.4 * 96, 1e-9) << static_cast<int>(c.paper);
    EXPECT_NEAR(size.height(), c.heightMm / 25.4 * 96, 1e-9) << static_cast<int>(c.paper);
  }
  // 25.4 mm is one inch, which is 96 px.
  EXPECT_NEAR(mmToPixels(25.4), 96, 1e-12);
  EXPECT_NEAR(pixelsToMm(mmToPixels(13)), 13, 1e-12);
}

TEST_F(ReportLayoutTest, PrintTimeIsOneForTheWholeDocument) {
  addRows(100, 120);
  // A fixed clock makes the printed stamp predictable.
  Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
  auto list = listReport(data);
  SystemData* stamp = list->band(BandType::PageFooter)->add<SystemData>();
  stamp->what = SystemData::What::DateTime;
  stamp->left = 200;
  stamp->width = 150;
  Document document;
  // The result is kept so the clock is reset before an ASSERT can leave the test early with it
  // still fixed.
  const bool laidOut = layout({list.get()}, document);
  Clock::setFixed(QDateTime());
  ASSERT_TRUE(laidOut);
  ASSERT_GE(document.pages.size(), 2u);
  for (const Page& page : document.pages)
    EXPECT_EQ(bandTexts(page, BandType::PageFooter).last(), QStringLiteral("2026.03.04 05:06:07"));
}

}  // namespace

namespace {

TEST_F(ReportLayoutTest, BandsTallerThanThePageStayOnIt) {
  const struct {
    double headerHeight;
    double detailHeight;
  } cases[] = {{700, 20}, {20, 1500}, {700, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headerHeight + c.detailHeight);
    Dataset& data = query(QStringLiteral("select * from proba_tetel order by kod"));
    auto list = listReport(data);
    list->page.paper = Paper::A5;
    list->page.orientation = Orientation::Landscape;
    list->band(BandType::ColumnHeader)->height = c.headerHeight;
    Band* detail = list->band(BandType::Detail);
    detail->height = c.detailHeight;
    Label* low = detail->add<Label>();
    low->caption = QStringLiteral("lent");
    // The label sits at the bottom of the detail band, below the page whenever the band is taller
    // than the page.
    low->top = c.detailHeight - 20;
    Document document;
    ASSERT_TRUE(layout({list.get()}, document));
    // The page count must stay low: bands that can never fit must not make layout add page after
    // page.
    EXPECT_LT(document.pages.size(), 20u);
    for (const Page& page : document.pages) {
      for (const PageItem& item : page.items) {
        // Items are clipped to the page and stay above the bottom margin.
        EXPECT_TRUE(QRectF(QPointF(0, 0), page.size).contains(item.rect)) << item.text.toStdString();
        EXPECT_LE(item.rect.bottom(), page.size.height() - mmToPixels(list->page.bottomMm) + 1e-6);
      }
    }
  }
}

}  // namespace

// Texts are measured from letter advances and kerning pairs where no shaping is needed:
// the widths must be the shaped widths, in every font, for kerned pairs, Hungarian
// letters, punctuation, and texts that are still shaped.
TEST(ReportTextWidth, EqualsTheShapedWidthOnTheLayoutDevice) {
  // The 1x1 image serves as a paint device whose resolution matches the layout's kPixelsPerInch.
  // Dots per metre are pixels per inch / 25.4 * 1000.
  QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  device.setDotsPerMeterX(qRound(kPixelsPerInch / 25.4 * 1000.0));
  device.setDotsPerMeterY(device.dotsPerMeterX());
  QFont bold = defaultFont();
  bold.setBold(true);
  QFont large = defaultFont();
  large.setPointSizeF(14);
  large.setItalic(true);
  QFont spaced = defaultFont();
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  QFont serif(QStringLiteral("Liberation Serif"));
  serif.setPointSizeF(9);
  const char* const texts[] = {"",
                               "AVAV",
                               "To Yo LT P. Te",
                               "Árvíztűrő tükörfúrógép ŐŰ őű",
                               "1 234 567 890,12",
                               "1111 – „idézet” … € 5‰",
                               "e\u0301 combining",
                               "nyíl → jobbra",
                               "tab\there",
                               "Ǆ ǅ ɐ ˝",
                               "Партнер"};
  // The fonts cover bold, a larger italic, added letter spacing, and a second family.
  for (const QFont& font : {defaultFont(), bold, large, spaced, serif}) {
    const QFontMetricsF shaped(font, &device);
    for (const char* text : texts) {
      SCOPED_TRACE(font.key().toStdString() + " " + text);
      // Exact double equality: any difference in measuring would shift cutting and hashing in the
      // layout.
      EXPECT_DOUBLE_EQ(textWidth(font, QString::fromUtf8(text)), shaped.horizontalAdvance(QString::fromUtf8(text)));
    }
  }
}
