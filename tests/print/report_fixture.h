/*
 * Builds a four-row `proba_tetel` table in a fresh test database, connects a session to that
 * database, and offers a list report laid out over it. `db` is declared before `session`, so the
 * table exists and its parameters are known by the time the constructor connects. `query` makes
 * session-bound datasets that the fixture owns. `listReport` builds a report over one of them, and
 * `texts` pulls the text items out of a laid-out page so tests can compare what was printed.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <ostream>

#include "data/dataset.h"
#include "data/session.h"
#include "print/report.h"
#include "tests/print/pdf_text.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zelvik::test {

// A small real table of items with partners, amounts with fractions and dates, and a
// list report over it as the program's windows build theirs.
struct ReportFixture : ::testing::Test {
  // The rows cover two partners, fractional and negative amounts, an amount with seven integer
  // digits, and a NULL date (row 4). The remark column is always NULL.
  ReportFixture() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    db.exec(QStringLiteral(
        "CREATE TABLE proba_tetel (kod int PRIMARY KEY, partner text, nev text, osszeg numeric(16,2), kelt date,"
        "  megjegyzes text);"
        "INSERT INTO proba_tetel VALUES (1, 'Alfa Kft.', 'alma', 0.10, '2026-01-05', NULL),"
        "  (2, 'Alfa Kft.', 'körte', 0.20, '2026-02-10', NULL),"
        "  (3, 'Béta Zrt.', 'szilva', 1234567.05, '2026-03-15', NULL),"
        "  (4, 'Béta Zrt.', 'őszibarack', -0.05, NULL, NULL);"));
    session.setParams(db.params());
    session.connectToServer();
  }

  // Each dataset lives in its own `unique_ptr`, so the returned reference stays valid when later
  // calls grow the vector.
  Dataset& query(const QString& sql) {
    datasets.push_back(std::make_unique<Dataset>(nullptr, &session, QStringLiteral("ReportQuery")));
    datasets.back()->setSql({sql});
    return *datasets.back();
  }

  // Adds "n" more rows named "tétel <n>" with amount 1.01 each.
  void addRows(int from, int count) {
    db.exec(QStringLiteral("INSERT INTO proba_tetel SELECT g, 'Gamma Bt.', 'tétel ' || g, 1.01, '2026-04-01' "
                           "FROM generate_series(%1, %2) g")
                .arg(from)
                .arg(from + count - 1));
  }

  // Title, column header, detail (kód, név, összeg, kelt), summary with the total, page
  // footer with the page number.
  std::unique_ptr<report::Report> listReport(Dataset& data) {
    using namespace report;
    auto list = std::make_unique<Report>(QStringLiteral("TetelLista"));
    list->dataset = &data;
    list->title = QStringLiteral("Tételek listája");
    Label* title =
        list->addBand(BandType::Title, QStringLiteral("QRBand_Title"))->add<Label>(QStringLiteral("QRLabelT"));
    title->caption = QStringLiteral("Tételek listája");
    title->stretchToBand = true;
    Band* header = list->addBand(BandType::ColumnHeader);
    Band* detail = list->addBand(BandType::Detail, QStringLiteral("QRBand_Detail"));
    // Four columns. `left` and `width` place the header label and the detail text alike, and the
    // mask sets how the detail value is printed.
    const struct {
      const char* caption;
      const char* field;
      double left;
      double width;
      Align align;
      const char* mask;
    } columns[] = {{"Kód", "kod", 0, 40, Align::Right, ""},
                   {"Név", "nev", 50, 150, Align::Left, ""},
                   {"Összeg", "osszeg", 210, 110, Align::Right, "###,###,##0.00"},
                   {"Kelt", "kelt", 330, 80, Align::Left, "yyyy.mm.dd"}};
    int tag = 1;
    for (const auto& column : columns) {
      Label* label = header->add<Label>();
      label->caption = QString::fromUtf8(column.caption);
      DataText* text = detail->add<DataText>();
      text->field = QString::fromUtf8(column.field);
      text->mask = QString::fromUtf8(column.mask);
      // Both controls of a column get the same geometry, alignment and tag (1 to 4), which pairs
      // the header with its detail text.
      for (Control* control : {static_cast<Control*>(label), static_cast<Control*>(text)}) {
        control->left = column.left;
        control->width = column.width;
        control->alignment = column.align;
        control->tag = tag;
      }
      ++tag;
    }
    // The total sits under the Összeg column (left 210, width 110) with that column's mask.
    Band* summary = list->addBand(BandType::Summary, QStringLiteral("QRBand_Summary"));
    summary->add<Label>()->caption = QStringLiteral("Összesen:");
    Sum* total = summary->add<Sum>(QStringLiteral("QRExpr_osszeg"));
    total->field = QStringLiteral("osszeg");
    total->mask = QStringLiteral("###,###,##0.00");
    total->left = 210;
    total->width = 110;
    total->alignment = Align::Right;
    Band* footer = list->addBand(BandType::PageFooter);
    footer->add<Label>()->caption = QStringLiteral("Lap:");
    SystemData* page = footer->add<SystemData>();
    page->left = 40;
    page->width = 40;
    return list;
  }

  // Keeps only the text items, in the page's item order, and skips every other kind.
  static QStringList texts(const report::Page& page) {
    QStringList result;
    for (const report::PageItem& item : page.items)
      if (item.kind == report::PageItem::Kind::Text) result << item.text;
    return result;
  }

  OwnTempFolder temp;
  TestDatabase db;
  Session session;
  std::vector<std::unique_ptr<Dataset>> datasets;
};

}  // namespace zelvik::test
