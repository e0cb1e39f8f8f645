/*
 * Drives TDM::GetProjektForgalomInfo and TDM::GetMaxMinProjektDatum against a test database built
 * from the schema template, or from the demo company in the last suite. The fixture inserts
 * partners, projects, VAT rates, documents with lines, payments, supplier invoices and project
 * bookings through SQL helpers that return the new row's code. A TDM connected to the same
 * database then reads the figures. flatten turns each result into named Decimal amounts, and
 * expectFigures checks every one of them. ScriptedDialogs captures messages, so tests can assert
 * that none or exactly one appeared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Every amount of the record by name ("szamla.netto"), so a test states the figures it
// expects and every other one is checked to be 0.
// An expected figure: whole forints, or the text of an amount with decimals ("1.5").
struct Amount {
  // Both constructors are implicit, so a Figures initializer list can mix whole numbers and
  // decimal texts.
  Amount(qint64 whole) : value(whole) {}
  // Text goes through Decimal::fromPlainText, so a fractional figure such as "1.5" is compared
  // exactly rather than through a floating point value.
  Amount(const char* text) : value(Decimal::fromPlainText(QString::fromLatin1(text)).value()) {}
  Decimal value;
};
using Figures = std::map<std::string, Amount>;
using Actual = std::map<std::string, Decimal>;

// Thirteen TEgysegar members, each giving a .netto and a .brutto key, so together with the two
// corrections a flattened record holds 28 figures; deviza is left out and checked on its own.
const std::pair<const char*, TEgysegar TProjektForgalomInfo::*> kAmounts[] = {
    {"tervezett_bevetel", &TProjektForgalomInfo::tervezett_bevetel},
    {"tenyleges_bevetel", &TProjektForgalomInfo::tenyleges_bevetel},
    {"szallitolevel", &TProjektForgalomInfo::szallitolevel},
    {"projekt_felhasznalas", &TProjektForgalomInfo::projekt_felhasznalas},
    {"szamla", &TProjektForgalomInfo::szamla},
    {"kiegyenlites", &TProjektForgalomInfo::kiegyenlites},
    {"tervezett_kiadas", &TProjektForgalomInfo::tervezett_kiadas},
    {"tenyleges_kiadas", &TProjektForgalomInfo::tenyleges_kiadas},
    {"nyilv_szallitolevel", &TProjektForgalomInfo::nyilv_szallitolevel},
    {"nyilv_projekt_felhasznalas", &TProjektForgalomInfo::nyilv_projekt_felhasznalas},
    {"nyilv_szamla", &TProjektForgalomInfo::nyilv_szamla},
    {"szallitoi_szamla", &TProjektForgalomInfo::szallitoi_szamla},
    {"szallitoi_kiegyenlites", &TProjektForgalomInfo::szallitoi_kiegyenlites},
};

// Keys are the table's name plus ".netto" or ".brutto"; the two corrections keep their own names.
Actual flatten(const TProjektForgalomInfo& info) {
  Actual out;
  for (const auto& [name, member] : kAmounts) {
    out[std::string(name) + ".netto"] = (info.*member).netto;
    out[std::string(name) + ".brutto"] = (info.*member).brutto;
  }
  out["korrekcio_tartozas"] = info.korrekcio_tartozas;
  out["korrekcio_koveteles"] = info.korrekcio_koveteles;
  return out;
}

void expectFigures(const TProjektForgalomInfo& info, const Figures& expected) {
  const Actual actual = flatten(info);
  // The first pass catches a misspelt expected name, which the second pass, walking only the
  // actual figures, would never look up.
  for (const auto& [name, value] : expected) EXPECT_TRUE(actual.count(name)) << "no such figure: " << name;
  for (const auto& [name, value] : actual) {
    const auto it = expected.find(name);
    EXPECT_EQ(value, it == expected.end() ? Decimal() : it->second.value) << name;
  }
}

QString n(qint64 value) { return QString::number(value); }
// An empty date becomes SQL NULL and any other is quoted as a literal; projekt and document rely
// on this for their optional dates.
QString quoted(const QString& date) { return date.isEmpty() ? QStringLiteral("NULL") : "'" + date + "'"; }

// The defaults describe a HUF document with zero totals. The tests use fajta 4 for their notes, 5
// for invoices and 13 for usage documents.
struct Doc {
  int fajta = 5;
  qint64 netto_huf = 0;
  qint64 brutto_huf = 0;
  qint64 brutto = -1;  // in the document's currency; -1 takes the HUF total
  QString deviza = QStringLiteral("HUF");
  QString datum = QStringLiteral("2024-05-01");
  QString fiz_hatarido = QStringLiteral("2024-05-15");
};

// szamla is the quantity already invoiced; on notes and usage lines only mennyiseg minus szamlazva
// counts. atlagar is the unit cost behind the nyilv_ figures, e.g. 10 × 3000 = 30000 in the
// automatic-plan test.
struct Line {
  qint64 mennyiseg = 1;
  qint64 szamlazva = 0;
  qint64 netto = 0;  // unit prices in HUF
  qint64 brutto = 0;
  qint64 atlagar = 0;
};

struct ProjectFiguresTest : ::testing::Test {
  // Delegating constructor: ordinary tests use the schema template, and ProjectFiguresDemoTest
  // passes the demo one.
  ProjectFiguresTest() : ProjectFiguresTest(TestDatabase::Template::Schema) {}
  explicit ProjectFiguresTest(TestDatabase::Template from) : db(from) {
    // dm gets db's connection parameters and connects in the constructor body. That body runs
    // after the default member initializers below have already inserted the shared rows through
    // db.
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }

  // Appends RETURNING kod, so every insert helper gets the new row's code from db.scalar as an
  // int.
  int insert(const QString& sql) { return db.scalar(sql + QStringLiteral(" RETURNING kod")).toInt(); }

  int partner(const QString& nev) { return insert("INSERT INTO partner (nev) VALUES ('" + nev + "')"); }
  // automata_tervezes 1 makes a classification whose projects are planned automatically; the tests
  // use classification 0 on a project for planning by hand.
  int besorolas(int automata) {
    return insert(QStringLiteral("INSERT INTO projekt_besorolas (lang_0000040e, automata_tervezes) VALUES ('b', %1)")
                      .arg(automata));
  }
  int projekt(int partnerKod, int besorolasKod = 0, const QString& datum1 = {}, const QString& datum2 = {}) {
    return insert(
        QStringLiteral("INSERT INTO projektek (partner_kod, besorolas, datum1, datum2) VALUES (%1, %2, %3, %4)")
            .arg(partnerKod)
            .arg(besorolasKod)
            .arg(quoted(datum1), quoted(datum2)));
  }
  // Each call inserts a new VAT rate row and an item bound to it, so two items never share a rate
  // row.
  int tetel(qint64 afakulcs) {
    const int afa = insert("INSERT INTO afa_kulcs (afakulcs, lang_0000040e) VALUES (" + n(afakulcs) + ", 'afa')");
    return insert(QStringLiteral("INSERT INTO tetel (lang_0000040e, afa_kulcs) VALUES ('tétel', %1)").arg(afa));
  }
  // Also adds the header's bizonylatszoveg_fej row. When brutto is below zero it copies the HUF
  // gross total, so a HUF document's two gross totals match. A foreign document sets its own
  // currency total, and payments are measured against that total.
  int document(int projektKod, int partnerKod, const Doc& d) {
    const int kod = insert(
        QStringLiteral("INSERT INTO raktar_mozgas_fej (projekt, partner_kod, bizonylat_fajta, deviza_nev, datum, "
                       "fiz_hatarido, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                       "brutto_arbevetel_vegosszeg) VALUES (%1, %2, %3, '%4', %5, %6, %7, %8, %9)")
            .arg(projektKod)
            .arg(partnerKod)
            .arg(d.fajta)
            .arg(d.deviza, quoted(d.datum), quoted(d.fiz_hatarido), n(d.netto_huf), n(d.brutto_huf),
                 n(d.brutto < 0 ? d.brutto_huf : d.brutto)));
    db.exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES (%1, 'Vevő')").arg(kod));
    return kod;
  }
  void line(int fej, int tetelKod, const Line& l) {
    db.exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                           "netto_egysegar_huf, brutto_egysegar_huf, forras_raktar_atlagar) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(fej)
                .arg(tetelKod)
                .arg(n(l.mennyiseg), n(l.szamlazva), n(l.netto), n(l.brutto), n(l.atlagar)));
  }
  // A cancelled document and the one cancelling it, with the reversed quantity.
  void cancelledPair(int projektKod, int partnerKod, int fajta) {
    // The original sells 2 × 20000 net and is paid in full. The reversal has the same totals with
    // signs turned and a negated quantity. The two headers are then linked through
    // sztornozott_bizonylat_kod and sztornozo_bizonylat_kod, each pointing at the other.
    const int original = document(projektKod, partnerKod, {.fajta = fajta, .netto_huf = 40000, .brutto_huf = 50800});
    line(original, tetel27, {.mennyiseg = 2, .netto = 20000, .brutto = 25400, .atlagar = 9000});
    payment(original, partnerKod, 50800);
    const int reversal = document(projektKod, partnerKod, {.fajta = fajta, .netto_huf = -40000, .brutto_huf = -50800});
    line(reversal, tetel27, {.mennyiseg = -2, .netto = 20000, .brutto = 25400, .atlagar = 9000});
    db.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = %1 WHERE kod = %2")
                .arg(reversal)
                .arg(original));
    db.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = %1 WHERE kod = %2")
                .arg(original)
                .arg(reversal));
  }
  // Payment against a customer document on a fixed day; the paying partner need not be the
  // document's.
  void payment(int fej, int partnerKod, qint64 osszeg) {
    db.exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, partner_kod, datum, osszeg) "
                           "VALUES (%1, %2, '2024-06-01', %3)")
                .arg(fej)
                .arg(partnerKod)
                .arg(n(osszeg)));
  }
  // Always for the fixture's supplier. When brutto is below zero, the HUF gross total doubles as
  // the currency total.
  int supplierInvoice(int projektKod, qint64 netto_huf, qint64 brutto_huf, qint64 brutto = -1) {
    return insert(QStringLiteral("INSERT INTO szallitoi_szamlak (projekt, partner_kod, netto_vegosszeg_huf, "
                                 "brutto_vegosszeg_huf, brutto_vegosszeg) VALUES (%1, %2, %3, %4, %5)")
                      .arg(projektKod)
                      .arg(supplier)
                      .arg(n(netto_huf), n(brutto_huf), n(brutto < 0 ? brutto_huf : brutto)));
  }
  void supplierPayment(int szamla, qint64 osszeg) {
    db.exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (szallitoi_szamlak_kod, partner_kod, datum, osszeg) "
                           "VALUES (%1, %2, '2024-06-01', %3)")
                .arg(szamla)
                .arg(supplier)
                .arg(n(osszeg)));
  }
  // In these tests tipus 1 plans income when positive and expense when negative, 4 feeds
  // korrekcio_tartozas and 5 korrekcio_koveteles. afa is SQL text and NULL by default.
  void booking(int projektKod, int tipus, qint64 novekedes, const QString& afa = QStringLiteral("NULL"),
               const QString& datum = QStringLiteral("2024-04-01")) {
    db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, novekedes, afa) "
                           "VALUES (%1, %2, '%3', %4, %5)")
                .arg(projektKod)
                .arg(tipus)
                .arg(datum, n(novekedes), afa));
  }
  // A fresh record per call, so no figure carries over from an earlier query.
  TProjektForgalomInfo figures(int kod, const QString& mode = QStringLiteral("projekt")) {
    TProjektForgalomInfo info;
    dm.GetProjektForgalomInfo(kod, mode, info);
    return info;
  }
  // GetMaxMinProjektDatum falls back to the server's date, so tests compare with current_date read
  // from the server, not the local clock.
  QDate serverToday() { return QDate::fromString(db.scalar(QStringLiteral("SELECT current_date")), Qt::ISODate); }

  TestDatabase db;
  TDM dm;
  ScriptedDialogs dialogs;
  // These initializers run in declaration order after db, so each test starts with one customer,
  // one supplier, an automatic classification and an item at 27 percent.
  int customer = partner(QStringLiteral("Vevő Kft."));
  int supplier = partner(QStringLiteral("Szállító Bt."));
  int automatic = besorolas(1);
  int tetel27 = tetel(27);
};

// Type 1 gives the plan: +100000 with 27000 VAT is income 100000/127000, and -40000 with -10800 is
// expense 40000/50800 with signs turned. The two type 5 bookings add up to 5000. The booking on a
// second project must not count.
TEST_F(ProjectFiguresTest, HandPlannedProjectTakesItsPlanFromPlannedItemsAndKeepsCorrectionsApart) {
  const int kod = projekt(customer);
  booking(kod, 1, 100000, QStringLiteral("27000"));
  booking(kod, 1, -40000, QStringLiteral("-10800"));
  booking(kod, 4, -5000);
  booking(kod, 5, 3000);
  booking(kod, 5, 2000);
  booking(projekt(customer), 1, 7777, QStringLiteral("2100"));

  TProjektForgalomInfo info;
  // eredmeny is preset so the test sees the call reset it to 0.
  info.eredmeny = 9;
  dm.GetProjektForgalomInfo(kod, QStringLiteral("projekt"), info);

  EXPECT_EQ(info.eredmeny, 0);
  expectFigures(info, {{"tervezett_bevetel.netto", 100000},
                       {"tervezett_bevetel.brutto", 127000},
                       {"tervezett_kiadas.netto", 40000},
                       {"tervezett_kiadas.brutto", 50800},
                       {"korrekcio_tartozas", -5000},
                       {"korrekcio_koveteles", 5000}});
  for (const auto& [name, member] : kAmounts) EXPECT_EQ((info.*member).deviza, QStringLiteral("HUF")) << name;
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjectFiguresTest, AutomaticProjectPlansFromOpenNotesAndInvoicesCountingEqualPartsTwice) {
  const int kod = projekt(customer, automatic);
  const int note = document(kod, customer, {.fajta = 4, .netto_huf = 50000, .brutto_huf = 63500});
  line(note, tetel27, {.mennyiseg = 10, .netto = 5000, .brutto = 6350, .atlagar = 3000});
  const int invoice = document(kod, customer, {.fajta = 5, .netto_huf = 50000, .brutto_huf = 63500});
  line(invoice, tetel27, {.mennyiseg = 10, .netto = 5000, .brutto = 6350, .atlagar = 2000});
  booking(kod, 1, 999, QStringLiteral("270"));  // ignored: the plan comes from the documents

  // Note and invoice each sell 10 at 5000 net, and tervezett_bevetel adds both: 100000. Costs are
  // 10 × 3000 and 10 × 2000, grossed up by 27 percent to 38100 and 25400. Their sum, 50000/63500,
  // is both tenyleges_kiadas and tervezett_kiadas.
  expectFigures(figures(kod), {{"szallitolevel.netto", 50000},
                               {"szallitolevel.brutto", 63500},
                               {"nyilv_szallitolevel.netto", 30000},
                               {"nyilv_szallitolevel.brutto", 38100},
                               {"szamla.netto", 50000},
                               {"szamla.brutto", 63500},
                               {"tenyleges_bevetel.netto", 50000},
                               {"tenyleges_bevetel.brutto", 63500},
                               {"nyilv_szamla.netto", 20000},
                               {"nyilv_szamla.brutto", 25400},
                               {"tenyleges_kiadas.netto", 50000},
                               {"tenyleges_kiadas.brutto", 63500},
                               {"tervezett_bevetel.netto", 100000},
                               {"tervezett_bevetel.brutto", 127000},
                               {"tervezett_kiadas.netto", 50000},
                               {"tervezett_kiadas.brutto", 63500}});
}

TEST_F(ProjectFiguresTest, CancelledDocumentsAndTheirReversalsChangeNoFigure) {
  // Runs once planned by hand and once automatically, each on a new project so the passes don't
  // mix.
  for (const int classification : {0, automatic}) {
    SCOPED_TRACE(classification == 0 ? "planned by hand" : "planned automatically");
    const int kod = projekt(customer, classification);
    const int invoice = document(kod, customer, {.fajta = 5, .netto_huf = 10000, .brutto_huf = 12700});
    line(invoice, tetel27, {.netto = 10000, .brutto = 12700, .atlagar = 6000});
    payment(invoice, customer, 12700);
    // The header totals stay zero, yet the note's 3 × 1000 shows as szallitolevel 3000: note
    // figures come from its lines.
    const int note = document(kod, customer, {.fajta = 4});
    line(note, tetel27, {.mennyiseg = 3, .netto = 1000, .brutto = 1270, .atlagar = 500});
    const Actual before = flatten(figures(kod));
    ASSERT_EQ(before.at("szamla.netto"), Decimal(10000));
    ASSERT_EQ(before.at("kiegyenlites.brutto"), Decimal(12700));
    ASSERT_EQ(before.at("szallitolevel.netto"), Decimal(3000));

    // One cancelled pair of each document kind is added; every figure, payments included, must
    // stay as measured before.
    for (const int fajta : {4, 5, 13}) cancelledPair(kod, customer, fajta);

    const Actual after = flatten(figures(kod));
    for (const auto& [name, value] : before) EXPECT_EQ(after.at(name), value) << name;
  }
}

TEST_F(ProjectFiguresTest, ModeChoosesOneProjectAPartnersProjectsOrEveryProject) {
  const int other = partner(QStringLiteral("Másik Zrt."));
  const int p1 = projekt(customer);
  const int p2 = projekt(customer);
  const int p3 = projekt(other);
  // Each project (and the empty project) gets the same amount x in planned income,
  // invoices, supplier invoices and receivables corrections.
  const std::pair<int, qint64> amounts[] = {{p1, 1000}, {p2, 2000}, {p3, 4000}, {0, 500}};
  for (const auto& [kod, x] : amounts) {
    // x × 27 / 100 is exact for every x here, so the VAT text carries no rounding.
    booking(kod, 1, x, n(x * 27 / 100));
    booking(kod, 5, x);
    const int invoice = document(kod, customer, {.fajta = 5, .netto_huf = x, .brutto_huf = x * 127 / 100});
    // Line prices are zero, yet szamla.netto must be x: invoice figures come from the header
    // totals.
    line(invoice, tetel27, {});
    supplierInvoice(kod, x, x * 127 / 100);
  }

  struct Case {
    const char* mode;
    int kod;
    qint64 expected;
  };
  // Partner mode goes by the project's partner, not the document's. Every document names customer,
  // yet other gets only p3's 4000, and customer gets 1000 + 2000. An empty mode sums every project
  // including code 0, 7500, whatever code is passed.
  const Case cases[] = {{"projekt", p1, 1000},    {"projekt", p3, 4000}, {"partner", customer, 3000},
                        {"partner", other, 4000}, {"", 0, 7500},         {"", p1, 7500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.kod));
    const TProjektForgalomInfo info = figures(c.kod, QString::fromLatin1(c.mode));
    EXPECT_EQ(info.tervezett_bevetel.netto, Decimal(c.expected));
    EXPECT_EQ(info.szamla.netto, Decimal(c.expected));
    EXPECT_EQ(info.szallitoi_szamla.netto, Decimal(c.expected));
    EXPECT_EQ(info.korrekcio_koveteles, Decimal(c.expected));
  }
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ProjectFiguresTest, CodeZeroInAFilteredModeLeavesTheRecordAsTheCallerSetIt) {
  // The booking on project 0 shows below that an empty mode with code 0 counts it, while the
  // filtered modes do not.
  booking(0, 1, 500, QStringLiteral("135"));
  // An unknown mode with code 0 returns before it is looked at.
  for (const char* mode : {"projekt", "partner", "valami"}) {
    SCOPED_TRACE(mode);
    TProjektForgalomInfo info;
    info.eredmeny = 7;
    // Distinct preset values, 1.5 and 2.5 in EUR, show that the call touches nothing but eredmeny.
    info.tervezett_bevetel = {Decimal::fromUnits(15, 1), Decimal::fromUnits(25, 1), 0, QStringLiteral("EUR"), 0};
    info.korrekcio_tartozas = Decimal(3);
    dm.GetProjektForgalomInfo(0, QString::fromLatin1(mode), info);
    EXPECT_EQ(info.eredmeny, 0);
    Figures expected{
        {"tervezett_bevetel.netto", "1.5"}, {"tervezett_bevetel.brutto", "2.5"}, {"korrekcio_tartozas", 3}};
    expectFigures(info, expected);
    EXPECT_EQ(info.tervezett_bevetel.deviza, QStringLiteral("EUR"));
    EXPECT_TRUE(info.szamla.deviza.isEmpty());
  }
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(figures(0, QString()).tervezett_bevetel.netto, Decimal(500));
}

TEST_F(ProjectFiguresTest, UnknownModeIsReportedEndsTheApplicationAndCountsEveryProject) {
  const int p1 = projekt(customer);
  booking(p1, 1, 1000, QStringLiteral("270"));
  booking(projekt(customer), 1, 2000, QStringLiteral("540"));
  // The event loop ends at once when a quit is pending, else the fallback ends it with 1.
  auto runEventLoop = [](int fallbackMs) {
    QTimer::singleShot(fallbackMs, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
  };

  // A valid mode leaves no quit pending, so the loop runs until the 200 ms fallback and returns 1.
  EXPECT_EQ(figures(p1).tervezett_bevetel.netto, Decimal(1000));
  EXPECT_EQ(runEventLoop(200), 1);
  EXPECT_TRUE(dialogs.calls().empty());

  // "Projekt" differs from a valid mode only in case and is still refused: it is reported once,
  // then every project is counted, 1000 + 2000. The pending quit makes the next loop return 0 long
  // before its fallback.
  EXPECT_EQ(figures(p1, QStringLiteral("Projekt")).tervezett_bevetel.netto, Decimal(3000));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("GetProjektForgalomInfo - érvénytelen \"mode\" hiba: \"Projekt\""));
  EXPECT_EQ(runEventLoop(5000), 0);
}

TEST_F(ProjectFiguresTest, CostValueTakesEachDocumentsOwnHighestVatRate) {
  const int tetel5 = tetel(5);
  const int tetel18 = tetel(18);
  const int kod = projekt(customer, automatic);
  // All documents have the same customer: each keeps its own rate all the same.
  const int n1 = document(kod, customer, {.fajta = 4});
  line(n1, tetel27, {.mennyiseg = 10, .netto = 1500, .brutto = 1905, .atlagar = 1000});
  const int n2 = document(kod, customer, {.fajta = 4});
  line(n2, tetel5, {.mennyiseg = 5, .netto = 3000, .brutto = 3150, .atlagar = 2000});
  const int n3 = document(kod, customer, {.fajta = 4});  // lines of two rates: the higher one counts
  line(n3, tetel5, {.netto = 1000, .brutto = 1050, .atlagar = 1000});
  line(n3, tetel27, {.netto = 1000, .brutto = 1270, .atlagar = 1000});
  const int u1 = document(kod, customer, {.fajta = 13});
  line(u1, tetel27, {.mennyiseg = 4, .netto = 1000, .brutto = 1270, .atlagar = 1000});
  const int u2 = document(kod, customer, {.fajta = 13});
  line(u2, tetel18, {.mennyiseg = 6, .netto = 1000, .brutto = 1180, .atlagar = 1000});

  // Cost: n1 10000 -> 12700, n2 10000 -> 10500, n3 2000 -> 2540, u1 4000 -> 5080, u2 6000 -> 7080.
  expectFigures(figures(kod), {{"szallitolevel.netto", 32000},
                               {"szallitolevel.brutto", 37120},
                               {"nyilv_szallitolevel.netto", 22000},
                               {"nyilv_szallitolevel.brutto", 25740},
                               {"projekt_felhasznalas.netto", 10000},
                               {"projekt_felhasznalas.brutto", 12160},
                               {"nyilv_projekt_felhasznalas.netto", 10000},
                               {"nyilv_projekt_felhasznalas.brutto", 12160},
                               {"tenyleges_kiadas.netto", 32000},
                               {"tenyleges_kiadas.brutto", 37900},
                               {"tervezett_bevetel.netto", 42000},
                               {"tervezett_bevetel.brutto", 49280},
                               {"tervezett_kiadas.netto", 32000},
                               {"tervezett_kiadas.brutto", 37900}});
}

TEST_F(ProjectFiguresTest, PaymentOnADocumentWithZeroTotalCountsAsNothing) {
  const int kod = projekt(customer);
  const int invoice = document(kod, customer, {.fajta = 5, .netto_huf = 10000, .brutto_huf = 12700});
  line(invoice, tetel27, {.netto = 10000, .brutto = 12700, .atlagar = 6000});
  payment(invoice, customer, 12700);
  // free has zero totals, yet its cost of 500 still adds to nyilv_szamla: 6000 + 500 = 6500, or
  // 8255 gross at 27 percent. Its payment of 1000, and the 500 paid on the zero supplier invoice,
  // must add nothing and throw nothing.
  const int free = document(kod, customer, {.fajta = 5});
  line(free, tetel27, {.atlagar = 500});
  payment(free, customer, 1000);
  supplierPayment(supplierInvoice(kod, 0, 0), 500);
  supplierPayment(supplierInvoice(kod, 20000, 25400), 25400);

  TProjektForgalomInfo info;
  ASSERT_NO_THROW(dm.GetProjektForgalomInfo(kod, QStringLiteral("projekt"), info));
  expectFigures(info, {{"szamla.netto", 10000},
                       {"szamla.brutto", 12700},
                       {"tenyleges_bevetel.netto", 10000},
                       {"tenyleges_bevetel.brutto", 12700},
                       {"kiegyenlites.brutto", 12700},
                       {"nyilv_szamla.netto", 6500},
                       {"nyilv_szamla.brutto", 8255},
                       {"tenyleges_kiadas.netto", 6500},
                       {"tenyleges_kiadas.brutto", 8255},
                       {"szallitoi_szamla.netto", 20000},
                       {"szallitoi_szamla.brutto", 25400},
                       {"szallitoi_kiegyenlites.brutto", 25400}});
}

TEST_F(ProjectFiguresTest, RatesAndPaymentsStoredAsIntegersStillDivideExactly) {
  // With integer columns, an integer division would truncate: 500 of 1000 EUR would share out as
  // 0, and so would a rate of 27 / 100. The expected 195000, 11700 and 12700 hold only if these
  // divide exactly.
  db.exec(
      QStringLiteral("ALTER TABLE afa_kulcs ALTER COLUMN afakulcs TYPE integer USING afakulcs::integer;"
                     "ALTER TABLE raktar_mozgas_fej ALTER COLUMN brutto_arbevetel_vegosszeg TYPE integer,"
                     "  ALTER COLUMN brutto_arbevetel_vegosszeg_huf TYPE integer;"
                     "ALTER TABLE penzeszkoz_iktato ALTER COLUMN osszeg TYPE integer;"
                     "ALTER TABLE szallitoi_szamlak ALTER COLUMN brutto_vegosszeg TYPE integer,"
                     "  ALTER COLUMN brutto_vegosszeg_huf TYPE integer"));
  const int kod = projekt(customer);
  const int note = document(kod, customer, {.fajta = 4});
  line(note, tetel27, {.mennyiseg = 10, .netto = 1500, .brutto = 1905, .atlagar = 1000});
  const int invoice =
      document(kod, customer, {.fajta = 5, .netto_huf = 307087, .brutto_huf = 390000, .brutto = 1000, .deviza = "EUR"});
  line(invoice, tetel27, {.atlagar = 100000});
  payment(invoice, customer, 500);
  supplierPayment(supplierInvoice(kod, 30709, 39000, 100), 30);

  expectFigures(figures(kod), {{"szallitolevel.netto", 15000},
                               {"szallitolevel.brutto", 19050},
                               {"nyilv_szallitolevel.netto", 10000},
                               {"nyilv_szallitolevel.brutto", 12700},
                               {"szamla.netto", 307087},
                               {"szamla.brutto", 390000},
                               {"tenyleges_bevetel.netto", 307087},
                               {"tenyleges_bevetel.brutto", 390000},
                               {"kiegyenlites.brutto", 195000},
                               {"nyilv_szamla.netto", 100000},
                               {"nyilv_szamla.brutto", 127000},
                               {"tenyleges_kiadas.netto", 110000},
                               {"tenyleges_kiadas.brutto", 139700},
                               {"szallitoi_szamla.netto", 30709},
                               {"szallitoi_szamla.brutto", 39000},
                               {"szallitoi_kiegyenlites.brutto", 11700}});
}

TEST_F(ProjectFiguresTest, OpenNotesCountOnlyTheQuantityNotYetInvoiced) {
  struct Case {
    const char* name;
    int classification;
    Figures plan;
  };
  const Case cases[] = {
      {"planned by hand", 0, {}},
      {"planned automatically",
       automatic,
       {{"tervezett_bevetel.netto", 7000},
        {"tervezett_bevetel.brutto", 8890},
        {"tervezett_kiadas.netto", 4200},
        {"tervezett_kiadas.brutto", 5334}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int kod = projekt(customer, c.classification);
    const int partly = document(kod, customer, {.fajta = 4});
    line(partly, tetel27, {.mennyiseg = 10, .szamlazva = 4, .netto = 1000, .brutto = 1270, .atlagar = 600});
    const int invoiced = document(kod, customer, {.fajta = 4});
    line(invoiced, tetel27, {.mennyiseg = 5, .szamlazva = 5, .netto = 2000, .brutto = 2540, .atlagar = 1500});
    const int usage = document(kod, customer, {.fajta = 13});
    line(usage, tetel27, {.mennyiseg = 3, .szamlazva = 1, .netto = 500, .brutto = 635, .atlagar = 300});

    // The partly invoiced note leaves 6 of 10 open: 6000 net, 7620 gross, at a cost of 6 × 600 =
    // 3600. The fully invoiced note adds nothing. The usage leaves 2 of 3: 1000 net, cost 600.
    // tenyleges_kiadas is 3600 + 600, and the automatic plan adds sales of 6000 + 1000 and copies
    // the costs.
    Figures expected{{"szallitolevel.netto", 6000},
                     {"szallitolevel.brutto", 7620},
                     {"nyilv_szallitolevel.netto", 3600},
                     {"nyilv_szallitolevel.brutto", 4572},
                     {"projekt_felhasznalas.netto", 1000},
                     {"projekt_felhasznalas.brutto", 1270},
                     {"nyilv_projekt_felhasznalas.netto", 600},
                     {"nyilv_projekt_felhasznalas.brutto", 762},
                     {"tenyleges_kiadas.netto", 4200},
                     {"tenyleges_kiadas.brutto", 5334}};
    // The hand-planned case adds nothing, so its plan figures must be zero.
    expected.insert(c.plan.begin(), c.plan.end());
    expectFigures(figures(kod), expected);
  }
}

TEST_F(ProjectFiguresTest, PaymentsAreConvertedToHufByTheirDocumentsOwnTotals) {
  const int other = partner(QStringLiteral("Harmadik fél"));
  const int kod = projekt(customer);
  const int eur =
      document(kod, customer, {.fajta = 5, .netto_huf = 307087, .brutto_huf = 390000, .brutto = 1000, .deviza = "EUR"});
  line(eur, tetel27, {});
  payment(eur, customer, 400);
  payment(eur, other, 100);  // any payer counts
  const int huf = document(kod, customer, {.fajta = 5, .netto_huf = 100000, .brutto_huf = 127000});
  line(huf, tetel27, {});
  // A HUF invoice's currency total equals its HUF total, so 27000 paid counts as 27000.
  // kiegyenlites is 195000 + 27000 = 222000, and the unpaid third invoice adds only to szamla.
  payment(huf, customer, 27000);
  line(document(kod, customer, {.fajta = 5, .netto_huf = 10000, .brutto_huf = 12700}), tetel27, {});

  const int partlyPaid = supplierInvoice(kod, 100000, 127000);
  // Payments on one supplier invoice add up: 27000 + 50000, plus 19500 from the EUR one, gives
  // 96500.
  supplierPayment(partlyPaid, 27000);
  supplierPayment(partlyPaid, 50000);
  supplierPayment(supplierInvoice(kod, 61417, 78000, 200), 50);
  supplierInvoice(kod, 10000, 12700);

  // 500 EUR of 1000 EUR is half of 390000 HUF; the supplier's 50 EUR of 200 EUR a quarter of 78000.
  expectFigures(figures(kod), {{"szamla.netto", 417087},
                               {"szamla.brutto", 529700},
                               {"tenyleges_bevetel.netto", 417087},
                               {"tenyleges_bevetel.brutto", 529700},
                               {"kiegyenlites.brutto", 222000},
                               {"szallitoi_szamla.netto", 171417},
                               {"szallitoi_szamla.brutto", 217700},
                               {"szallitoi_kiegyenlites.brutto", 96500}});
}

TEST_F(ProjectFiguresTest, DateRangeOfAProjectWidensToItsItemsAndDocuments) {
  struct Booking {
    QString datum;
    int tipus;
  };
  struct Case {
    const char* name;
    QString datum1, datum2;
    std::vector<Booking> bookings;
    QString docDatum, docDue;  // one document when docDatum is set
    bool docCancelled;
    QString first, last;  // empty: the server's date
  };
  const std::vector<Case> cases = {
      {"planned item before the start",
       "2024-03-01",
       "2024-06-30",
       {{"2024-01-15", 1}},
       {},
       {},
       false,
       "2024-01-15",
       "2024-06-30"},
      {"invoice due after the end",
       "2024-03-01",
       "2024-06-30",
       {},
       "2024-05-01",
       "2024-08-15",
       false,
       "2024-03-01",
       "2024-08-15"},
      {"correction of any type counts",
       "2024-03-01",
       "2024-06-30",
       {{"2023-12-01", 5}},
       {},
       {},
       false,
       "2023-12-01",
       "2024-06-30"},
      {"cancelled document counts",
       "2024-03-01",
       "2024-06-30",
       {},
       "2024-02-10",
       "2024-07-31",
       true,
       "2024-02-10",
       "2024-07-31"},
      {"no start date",
       {},
       "2024-12-31",
       {{"2024-05-10", 1}},
       "2024-04-02",
       "2024-04-20",
       false,
       "2024-04-02",
       "2024-12-31"},
      {"no end date",
       "2024-03-01",
       {},
       {{"2024-04-01", 1}, {"2024-09-30", 1}},
       {},
       {},
       false,
       "2024-03-01",
       "2024-09-30"},
      {"nothing at all", {}, {}, {}, {}, {}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bookings take their tipus and date from the case. At most one document is added.
    const int kod = projekt(customer, 0, c.datum1, c.datum2);
    for (const Booking& b : c.bookings) booking(kod, b.tipus, 100, QStringLiteral("27"), b.datum);
    if (!c.docDatum.isEmpty()) {
      const int doc = document(kod, customer, {.fajta = 5, .datum = c.docDatum, .fiz_hatarido = c.docDue});
      // Writing sztornozott_bizonylat_kod alone marks the document cancelled; no reversal row is
      // created.
      if (c.docCancelled)
        db.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = 999 WHERE kod = %1").arg(doc));
    }
    // The range runs from the earliest to the latest of the project's own dates, its bookings of
    // any tipus, and its documents' dates and due dates, cancelled ones included. A missing bound
    // comes from the items, and with nothing at all both ends are the server's date.
    const ProjektDatumok range = dm.GetMaxMinProjektDatum(kod);
    const QDate today = serverToday();
    EXPECT_EQ(range.first, c.first.isEmpty() ? today : QDate::fromString(c.first, Qt::ISODate));
    EXPECT_EQ(range.last, c.last.isEmpty() ? today : QDate::fromString(c.last, Qt::ISODate));
  }
}

TEST_F(ProjectFiguresTest, DateRangeOfEveryProject) {
  const QDate today = serverToday();
  // Code 0 asks for every project; with no dates anywhere, both ends are the server's current
  // date.
  ProjektDatumok range = dm.GetMaxMinProjektDatum(0);
  EXPECT_EQ(range.first, today);
  EXPECT_EQ(range.last, today);

  // p1 has only an end date, and the booking's project has no dates at all.
  const int p1 = projekt(customer, 0, {}, QStringLiteral("2024-06-30"));
  booking(projekt(customer), 1, 100, QStringLiteral("27"), QStringLiteral("2024-02-01"));
  // A document on project 0 counts for the range of every project, and its due date sets the end.
  document(0, customer, {.fajta = 4, .datum = "2024-03-05", .fiz_hatarido = "2025-01-10"});
  // No project has a start date: the earliest item or document starts the range.
  range = dm.GetMaxMinProjektDatum(0);
  EXPECT_EQ(range.first, QDate(2024, 2, 1));
  EXPECT_EQ(range.last, QDate(2025, 1, 10));

  // Once a project's start date comes before every item, that date begins the range.
  db.exec(QStringLiteral("UPDATE projektek SET datum1 = '2024-01-01' WHERE kod = %1").arg(p1));
  range = dm.GetMaxMinProjektDatum(0);
  EXPECT_EQ(range.first, QDate(2024, 1, 1));
  EXPECT_EQ(range.last, QDate(2025, 1, 10));
}

// The demo company: every project's figures, every partner's and all of them at once
// add up alike, statement by statement, over documents, payments, plans and corrections.
struct ProjectFiguresDemoTest : ProjectFiguresTest {
  // The same fixture on the demo company's data; the fixture's own rows are added on top of it.
  ProjectFiguresDemoTest() : ProjectFiguresTest(TestDatabase::Template::Demo) {}

  // Runs the query through TDM and collects the first column of each row as an integer.
  std::vector<int> codes(const QString& sql) {
    std::vector<int> out;
    auto table = dm.GetSQLResultTable(sql);
    for (table->first(); !table->eof(); table->next()) out.push_back(table->field(0).asInteger());
    return out;
  }
};

TEST_F(ProjectFiguresDemoTest, AllProjectsAndEachPartnerAreTheSumsOfTheirProjects) {
  // The empty project cannot be asked for alone: its rows move to a project of their own.
  // The first partner gets two more projects, so partner sums span several projects.
  const QString firstPartner =
      db.scalar(QStringLiteral("SELECT partner_kod FROM projektek WHERE kod <> 0 ORDER BY kod LIMIT 1"));
  // The new project of the first partner takes every row of project 0 in the three tables updated
  // below.
  const int moved = insert(QStringLiteral("INSERT INTO projektek (partner_kod) VALUES (%1)").arg(firstPartner));
  for (const char* table : {"raktar_mozgas_fej", "szallitoi_szamlak", "projektek_konyveles"})
    db.exec(QStringLiteral("UPDATE %1 SET projekt = %2 WHERE projekt = 0").arg(QLatin1String(table)).arg(moved));
  // The second project also goes to the first partner.
  db.exec(QStringLiteral("UPDATE projektek SET partner_kod = %1 WHERE kod = (SELECT kod FROM projektek WHERE kod <> 0 "
                         "ORDER BY kod OFFSET 1 LIMIT 1)")
              .arg(firstPartner));

  Actual byProject, byPartner;
  for (const int kod : codes(QStringLiteral("SELECT kod FROM projektek WHERE kod <> 0")))
    for (const auto& [name, value] : flatten(figures(kod))) byProject[name] += value;
  // DISTINCT, so each partner's projects are counted once.
  for (const int kod : codes(QStringLiteral("SELECT DISTINCT partner_kod FROM projektek WHERE kod <> 0")))
    for (const auto& [name, value] : flatten(figures(kod, QStringLiteral("partner")))) byPartner[name] += value;
  const Actual all = flatten(figures(0, QString()));

  // A project of partner 0 would be missing from byPartner, since a filtered mode with code 0
  // returns without counting anything.
  ASSERT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM projektek WHERE kod <> 0 AND partner_kod = 0")), "0");
  // Nonzero sums over each kind of figure keep the equalities below from holding only because
  // everything is zero.
  for (const char* name : {"szamla.brutto", "kiegyenlites.brutto", "szallitolevel.netto", "nyilv_szamla.brutto",
                           "projekt_felhasznalas.netto", "szallitoi_kiegyenlites.brutto", "tervezett_bevetel.netto",
                           "tervezett_kiadas.brutto", "korrekcio_koveteles"})
    EXPECT_FALSE(byProject.at(name).isZero()) << name;
  // Each figure, summed by partner and taken over all projects at once, must equal its sum by
  // project.
  for (const auto& [name, value] : byProject) {
    EXPECT_EQ(byPartner.at(name), value) << name;
    EXPECT_EQ(all.at(name), value) << name;
  }
}

}  // namespace
