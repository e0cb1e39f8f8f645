/*
 * Runs the customer-side turnover queries of the vevolista namespace against a seeded PostgreSQL
 * test database and checks which documents, items and ledger accounts they list. The fixture
 * builds one partner, one project, two items sharing a 27% VAT rate, and four documents with their
 * lines. Each test opens a Dataset through open(), which passes the Choice and the date-line
 * indices to prepare() before the query runs. sums() and column() flatten the opened rows so that
 * results compare as maps and lists.
 */
#include <gtest/gtest.h>

#include <map>

#include "cashflow/projekt_queries.h"
#include "cashflow/projekt_vevo_lista_query.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using namespace zelvik::vevolista;
using zelvik::test::TestDatabase;

namespace {

// A project with a delivery note half invoiced, one fully invoiced, an invoice of two
// items, and a usage note, due on different days of January and February 2025.
struct VevoListaTest : ::testing::Test {
  VevoListaTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // Each insert returns the new row's kod, so the partner and project keys chain into the rows
    // inserted after them.
    partner = insert(QStringLiteral("INSERT INTO partner (nev) VALUES ('Vevő Kft.')"));
    projekt = insert(QStringLiteral("INSERT INTO projektek (partner_kod) VALUES (%1)").arg(partner));
    const int afa = insert(QStringLiteral("INSERT INTO afa_kulcs (afakulcs, lang_0000040e) VALUES (27, '27%')"));
    // The two items differ in tetel_tipus and in their ledger account, 911 and 912. The account
    // sums below are keyed on these accounts, and the per-item list is ordered by item type.
    munka = insert(QStringLiteral("INSERT INTO tetel (lang_0000040e, afa_kulcs, tetel_tipus, kapcsolt_fokonyviszam) "
                                  "VALUES ('Munkadíj', %1, 0, '911')")
                       .arg(afa));
    anyag = insert(QStringLiteral("INSERT INTO tetel (lang_0000040e, afa_kulcs, tetel_tipus, kapcsolt_fokonyviszam) "
                                  "VALUES ('Kábel', %1, 1, '912')")
                       .arg(afa));
    // Only the invoice gets a nonzero total, 99999. That total matches none of the expected sums,
    // so the per-item test would show if a document's total were used in place of its lines.
    const int half = document(4, "2025-01-10", "2025-01-31", "0");
    // Quantity 4 with 2 invoiced at 1000, so 2 × 1000 = 2000 net stays open.
    line(half, munka, "4", "2", "1000");
    const int done = document(4, "2025-01-11", "2025-02-01", "0");
    // All 3 of 3 are invoiced, so nothing of this note is open.
    line(done, anyag, "3", "3", "500");
    const int invoice = document(5, "2025-01-12", "2025-01-20", "99999");
    line(invoice, munka, "1", "1", "2000");
    line(invoice, anyag, "2", "2", "300");
    // Nothing of the usage note is invoiced, so its 1 × 400 counts in full.
    const int usage = document(13, "2025-01-13", "2025-01-25", "0");
    line(usage, anyag, "1", "0", "400");
  }

  // Every table inserted through here needs a kod column, since RETURNING kod supplies the
  // returned key.
  int insert(const QString& sql) { return db.scalar(sql + QStringLiteral(" RETURNING kod")).toInt(); }
  // Creates the header with kelte reused as the fulfilment date and the number built as
  // B<kind>-<date>, e.g. B4-2025-01-10. It sets the three amount columns to `total`, and adds a
  // text header with the partner's name.
  int document(int fajta, const char* kelte, const char* due, const char* total) {
    const int kod = insert(
        QStringLiteral("INSERT INTO raktar_mozgas_fej (projekt, partner_kod, bizonylat_fajta, bizonylatszam, kelte, "
                       "telj_datum, fiz_hatarido, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                       "brutto_arbevetel_vegosszeg) VALUES (%1, %2, %3, 'B%3-%4', '%4', '%4', '%5', %6, %6, %6)")
            .arg(projekt)
            .arg(partner)
            .arg(fajta)
            .arg(QLatin1String(kelte), QLatin1String(due), QLatin1String(total)));
    db.exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES (%1, 'Vevő Kft.')").arg(kod));
    return kod;
  }
  // The line copies the item's ledger account from tetel through INSERT ... SELECT. It sets the
  // gross unit price to net × 1.27 and forras_raktar_atlagar to half the net, so 1000 net gives
  // 1270 gross and 500. The text row takes the item's name with the unit 'db'.
  void line(int fej, int tetel, const char* mennyiseg, const char* szamlazva, const char* netto) {
    const int sor =
        insert(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                              "netto_egysegar_huf, brutto_egysegar_huf, forras_raktar_atlagar, "
                              "kapcsolt_fokonyviszam) SELECT %1, %2, %3, %4, %5, %5 * 1.27, %5 / 2, "
                              "kapcsolt_fokonyviszam FROM tetel WHERE kod = %2")
                   .arg(fej)
                   .arg(tetel)
                   .arg(QLatin1String(mennyiseg), QLatin1String(szamlazva), QLatin1String(netto)));
    db.exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev, mee) SELECT %1, lang_0000040e, 'db' FROM tetel "
                           "WHERE kod = %2")
                .arg(sor)
                .arg(tetel));
  }
  // Closing first lets the same Dataset be reopened with other SQL or another choice, as the tests
  // do with `accounts`. prepare() receives the three date-line indices that belong to the SQL it
  // was given.
  Dataset& open(Dataset& query, const QStringList& lines, const Choice& choice, const int (&dateLines)[3]) {
    query.close();
    query.setSession(&dm.ZConnection());
    query.setSql(lines);
    prepare(query, choice, dateLines);
    query.open();
    return query;
  }
  // The whole of January with both ends included. The tests change `to` or the kind flags on the
  // copy this returns.
  Choice january() const {
    Choice choice;
    choice.projekt = projekt;
    choice.partner = partner;
    choice.from = QDate(2025, 1, 1);
    choice.to = QDate(2025, 1, 31);
    return choice;
  }
  // Each distinct value of `key` with the sum of `amount` over its rows (a row per kind).
  std::map<QString, Decimal> sums(Dataset& query, const QString& key, const QString& amount) {
    std::map<QString, Decimal> out;
    // A null amount adds nothing, through value_or(Decimal()).
    for (int row = 0; row < query.recordCount(); ++row)
      out[query.value(row, query.fieldIndex(key)).toString()] +=
          decimalOf(query.value(row, query.fieldIndex(amount))).value_or(Decimal());
    return out;
  }
  QStringList column(Dataset& query, const QString& field) {
    QStringList values;
    for (int row = 0; row < query.recordCount(); ++row) values << query.value(row, query.fieldIndex(field)).toString();
    return values;
  }

  TestDatabase db;
  TDM dm;
  int partner = 0, projekt = 0, munka = 0, anyag = 0;
  Dataset documents, items, accounts;
};

TEST_F(VevoListaTest, DateFilterLinesSitWhereTheyAreCopied) {
  // Each date-line index must point at an empty line of the SQL, where the chosen date filter is
  // copied in. dateFilterLine gives the text for the due-date filter.
  const QStringList document = arbevetelQueryLines();
  for (int line : kArbevetelDateLines) EXPECT_TRUE(document.value(line).isEmpty()) << line;
  EXPECT_EQ(document.last(), QStringLiteral("  order by 4, 3"));
  for (const QStringList& lines : {tetelesQueryLines(), fkszamQueryLines()})
    for (int line : kSummaryDateLines) EXPECT_TRUE(lines.value(line).isEmpty()) << line;
  EXPECT_EQ(
      dateFilterLine(DateFilter::FizetesiHatarido),
      QStringLiteral("  and raktar_mozgas_fej.fiz_hatarido >= :datum1 and raktar_mozgas_fej.fiz_hatarido <= :datum2"));
  // The data sheet's query is the same three parts with fixed kinds.
  EXPECT_EQ(projekt::arbevetelQueryLines().mid(0, 21), projekt::customerNotePart(QStringLiteral("4")).lines());
}

TEST_F(VevoListaTest, ListsByKindAndByTheChosenDateBothEndsIncluded) {
  Choice choice = january();
  setupArbevetelFields(documents);
  open(documents, arbevetelQueryLines(), choice, kArbevetelDateLines);
  // The fully invoiced note has nothing open; the rest in kind, then number order.
  EXPECT_EQ(column(documents, QStringLiteral("bizonylat_str")),
            QStringList({"szállító", "számla", "projekt felhasználás"}));

  // With the due-date filter, 911 sums 2000 open of the half note plus the invoice's 2000, giving
  // 4000. 912 sums the invoice's 2 × 300 plus the usage note's 400, giving 1000.
  choice.date = DateFilter::FizetesiHatarido;
  open(items, tetelesQueryLines(), choice, kSummaryDateLines);
  open(accounts, fkszamQueryLines(), choice, kSummaryDateLines);
  // Due 2025-01-31: in (the half-invoiced note's open 2000); the note due 2025-02-01
  // (fully invoiced anyway) is out.
  EXPECT_EQ(sums(accounts, QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("netto_osszeg_huf")),
            (std::map<QString, Decimal>{{"911", Decimal(4000)}, {"912", Decimal(1000)}}));
  // Ending on 01-30 drops the half note's 2000 from 911, while 912 stays at 1000.
  choice.to = QDate(2025, 1, 30);
  open(accounts, fkszamQueryLines(), choice, kSummaryDateLines);
  EXPECT_EQ(sums(accounts, QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("netto_osszeg_huf")),
            (std::map<QString, Decimal>{{"911", Decimal(2000)}, {"912", Decimal(1000)}}))
      << "the half-invoiced note due on the 31st left out";

  for (Dataset* query : {&documents, &items, &accounts}) query->close();
  choice = january();
  // With every kind switched off, all three queries must come back empty.
  choice.szallito = choice.szamla = choice.felhasznalas = false;
  EXPECT_TRUE(open(documents, arbevetelQueryLines(), choice, kArbevetelDateLines).isEmpty());
  EXPECT_TRUE(open(items, tetelesQueryLines(), choice, kSummaryDateLines).isEmpty());
  EXPECT_TRUE(open(accounts, fkszamQueryLines(), choice, kSummaryDateLines).isEmpty());
}

// Per item: what is still open of the notes, and an invoice's own lines (not its total
// on every item of it).
TEST_F(VevoListaTest, PerItemSumsOpenNoteQuantitiesAndInvoiceLines) {
  // The installation's item-name pattern: the name, then its further lines.
  db.exec(QStringLiteral("DELETE FROM _setup_main; INSERT INTO _setup_main (tetel_megnevezes) VALUES ('1234')"));
  // The field setup runs before open, as setupArbevetelFields does for the document list.
  setupTetelesFields(items);
  open(items, tetelesQueryLines(), january(), kSummaryDateLines);
  // A row per kind, in item-type order.
  EXPECT_EQ(column(items, QStringLiteral("tetel_tipus_str")),
            QStringList({"Szolgáltatási tétel", "Szolgáltatási tétel", "Áru", "Áru"}));
  // Munkadíj: 2 open of the note (2000) + the invoice's 2000; Kábel: the invoice's 600 +
  // the usage note's 400; the fully invoiced note adds nothing.
  EXPECT_EQ(sums(items, QStringLiteral("Masodik_sor"), QStringLiteral("netto_osszeg_huf")),
            (std::map<QString, Decimal>{{"Munkadíj", Decimal(4000)}, {"Kábel", Decimal(1000)}}));
  // The recorded unit cost is half the net price. Munkadíj gives 2 open × 500 + 1 × 1000 = 2000,
  // and Kábel gives 2 × 150 + 1 × 200 = 500.
  EXPECT_EQ(sums(items, QStringLiteral("Masodik_sor"), QStringLiteral("netto_nyilv_huf")),
            (std::map<QString, Decimal>{{"Munkadíj", Decimal(2000)}, {"Kábel", Decimal(500)}}));
}

}  // namespace
