/*
 * Tests how per-report print settings are held in memory by report number and stored in the
 * _reports and _reports_items tables of a test database. Each test connects a TDM to its own
 * TestDatabase as user admin and starts from reset settings. It then edits the entry that
 * ReportSettings returns and stores it. The helper queries read each table back as one ordered
 * string, so a single expectation checks a table's whole contents.
 */
#include <gtest/gtest.h>

#include "data/current_user.h"
#include "data/report_store.h"
#include "data/tdm.h"
#include "print/report_settings.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

struct ReportSettingsTest : ::testing::Test {
  // Stored report rows carry the current user's id, so the user is set before any store. Settings
  // are reset here and again in the destructor, so edits made through ReportSettings in one test
  // are not seen by the next.
  ReportSettingsTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin");
    ResetReportSettings();
  }
  ~ReportSettingsTest() override { ResetReportSettings(); }

  // Each _reports row becomes
  // userid|reportname|oriental|page|margin_left|margin_right|margin_top|margin_bottom|emptycol,
  // and rows are joined by ';' in kod order.
  QString reports() {
    return db.scalar(QStringLiteral(
        "select string_agg(userid || '|' || reportname || '|' || oriental || '|' || page || '|' || margin_left || '|' "
        "|| margin_right || '|' || margin_top || '|' || margin_bottom || '|' || emptycol, ';' order by kod) "
        "from _reports"));
  }
  // Each item row becomes reportname:fieldid/fieldno/fieldcheck/size_min/size_max, ordered by
  // report name and then field id.
  QString items() {
    return db.scalar(QStringLiteral(
        "select string_agg(r.reportname || ':' || fieldid || '/' || fieldno || '/' || fieldcheck || '/' || size_min "
        "|| '/' || size_max, ';' order by r.reportname, fieldid) "
        "from _reports_items i join _reports r on r.kod = i.report_kod"));
  }

  // Members are built in declaration order, so the database exists before the constructor connects
  // dm to it, and dm is destroyed first.
  TestDatabase db;
  TDM dm;
};

}  // namespace

TEST_F(ReportSettingsTest, EveryNumberStartsWithTheDefaultsAndOnlyTheProgramsReportsHaveNames) {
  for (int number = kFirstReportNumber; number <= kLastReportNumber; ++number) {
    const ReportEntry& entry = ReportSettings(number);
    EXPECT_EQ(entry.paper, 1);
    EXPECT_EQ(entry.orientation, 0);
    EXPECT_EQ(entry.rightMargin, Decimal(10));
    EXPECT_EQ(entry.leftMargin, Decimal(10));
    EXPECT_EQ(entry.topMargin, Decimal(10));
    EXPECT_EQ(entry.bottomMargin, Decimal(15));
    EXPECT_EQ(entry.emptyColumns, 0);
    for (const ReportColumnSlot& slot : entry.columns) {
      EXPECT_EQ(slot.headerPosition, -1);
      EXPECT_FALSE(slot.checked);
      EXPECT_EQ(slot.minWidth, 0);
      EXPECT_EQ(slot.maxWidth, 0);
    }
  }
  // Valid numbers run from kFirstReportNumber to kLastReportNumber; 0 and 121 fall outside and
  // throw.
  EXPECT_THROW(ReportSettings(0), std::out_of_range);
  EXPECT_THROW(ReportSettings(121), std::out_of_range);

  const QList<std::pair<int, QString>> names{{7, "MunkatarsQuickRep"},
                                             {43, "Projekt_statuszLista"},
                                             {44, "Projekt_utemezesLista"},
                                             {45, "Projekt_besorolasLista"},
                                             {49, "ProjektekLista"},
                                             {63, "projekt_vevo_lista"},
                                             {64, "projekt_vevo_lista_teteles"},
                                             {76, "projekt_vevo_lista_fkszam"},
                                             {1, ""},
                                             {120, ""}};
  for (const auto& [number, name] : names) EXPECT_EQ(ReportName(number), name) << number;
}

TEST_F(ReportSettingsTest, StoringWritesTheSwappedRoundedMarginsAndOneRowPerOccupiedSlot) {
  ReportEntry& entry = ReportSettings(49);
  entry.paper = 0;
  entry.orientation = 1;
  entry.rightMargin = *Decimal::fromPlainText(u"12.6");
  entry.leftMargin = *Decimal::fromPlainText(u"7.4");
  entry.topMargin = *Decimal::fromPlainText(u"2.5");
  entry.bottomMargin = *Decimal::fromPlainText(u"0.49");
  entry.emptyColumns = 1;
  // Slot values are headerPosition, checked, minWidth, maxWidth, matching
  // fieldno/fieldcheck/size_min/size_max in items(); the slot index becomes fieldid.
  entry.columns[0] = {3, true, 0, 0};
  entry.columns[1] = {0, false, 25, 0};
  entry.columns[2] = {1, true, 0, 40};
  entry.columns[40] = {2, true, 7, 9};

  StoreReportSettings(dm, 49);
  // Right margin in margin_left, left margin in margin_right, halves away from zero.
  EXPECT_EQ(reports(), QStringLiteral("admin|ProjektekLista|1|0|13|7|3|0|1"));
  EXPECT_EQ(items(), QStringLiteral("ProjektekLista:0/3/1/0/0;ProjektekLista:1/0/0/25/0;ProjektekLista:2/1/1/0/40;"
                                    "ProjektekLista:40/2/1/7/9"));

  // A second store updates the one row and replaces the slots: a slot emptied since is gone.
  const QString kod = db.scalar(QStringLiteral("select kod from _reports"));
  entry.columns[1] = {};
  entry.columns[40] = {};
  entry.orientation = 0;
  StoreReportSettings(dm, 49);
  EXPECT_EQ(reports(), QStringLiteral("admin|ProjektekLista|0|0|13|7|3|0|1"));
  // An unchanged kod shows the report row was updated in place rather than deleted and inserted
  // again.
  EXPECT_EQ(db.scalar(QStringLiteral("select kod from _reports")), kod);
  EXPECT_EQ(items(), QStringLiteral("ProjektekLista:0/3/1/0/0;ProjektekLista:2/1/1/0/40"));

  // Another user's row of the same report is a row of its own.
  CurrentUser().UserId = QStringLiteral("kata");
  // Kata's store adds her own report row with the two slots still set, so the items total 2 for
  // admin plus 2 for kata.
  StoreReportSettings(dm, 49);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from _reports where reportname = 'ProjektekLista'")),
            QStringLiteral("2"));
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from _reports_items")), QStringLiteral("4"));

  // A number without a name is remembered for the run but never stored.
  ReportSettings(100).columns[0] = {0, true, 0, 0};
  // Report 100 has no name, so the count stays at the two rows stored above.
  StoreReportSettings(dm, 100);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from _reports")), QStringLiteral("2"));
}

TEST_F(ReportSettingsTest, AFailedStoreLeavesTheStoredSettingsWhole) {
  ReportEntry& entry = ReportSettings(7);
  entry.columns[0] = {0, true, 0, 0};
  entry.columns[1] = {1, true, 0, 0};
  StoreReportSettings(dm, 7);
  const QString before = reports() + QLatin1Char('#') + items();

  // A slot the table refuses (size_max beyond its column) fails after the delete.
  db.exec(QStringLiteral("alter table _reports_items add constraint small_max check (size_max < 1000)"));
  entry.orientation = 1;
  entry.columns[1].maxWidth = 5000;
  EXPECT_THROW(StoreReportSettings(dm, 7), DbError);
  // Both the orientation update and the slot delete must roll back with the failed insert for the
  // tables to match their earlier contents.
  EXPECT_EQ(reports() + QLatin1Char('#') + items(), before);
}

TEST_F(ReportSettingsTest, SetReportAndSetReportItemInsertOnceThenUpdate) {
  // After the user and name, the arguments are oriental, page, the left, right, top and bottom
  // margins, and emptycol, as reports() shows. A second call for the same user and report returns
  // the same kod and overwrites the row.
  const int kod = SetReport(dm, QStringLiteral("admin"), QStringLiteral("MunkatarsQuickRep"), 1, 2, 11, 12, 13, 14, 1);
  EXPECT_EQ(QString::number(kod), db.scalar(QStringLiteral("select kod from _reports")));
  EXPECT_EQ(SetReport(dm, QStringLiteral("admin"), QStringLiteral("MunkatarsQuickRep"), 0, 1, 1, 2, 3, 4, 0), kod);
  EXPECT_EQ(reports(), QStringLiteral("admin|MunkatarsQuickRep|0|1|1|2|3|4|0"));

  SetReportItem(dm, kod, 5, 2, 1, 10, 20);
  // A second item for field 5 replaces the first rather than adding a row.
  SetReportItem(dm, kod, 5, 3, 0, 11, 21);
  SetReportItem(dm, kod, 6, 0, 1, 0, 0);
  EXPECT_EQ(items(), QStringLiteral("MunkatarsQuickRep:5/3/0/11/21;MunkatarsQuickRep:6/0/1/0/0"));
  ClearAllReportItem(dm, kod);
  EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from _reports_items")), QStringLiteral("0"));
}
