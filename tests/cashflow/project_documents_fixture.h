/*
 * Builds a small cashflow data set in a fresh TestDatabase: two partners, a hand-planned and an
 * automatically planned project, planned items, a kind-4 note and a kind-5 invoice with their
 * lines and printed texts, a supplier invoice, and payments against both invoices. The constructor
 * does all the inserting through the helper methods. These helpers share the database and the item
 * key in tetel, so tetel must be set before any line() call. The keys tests ask about are left in
 * the public int fields.
 */
#pragma once

#include <QString>

#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

namespace zelvik::test {

// A manual project and an automatic one with planned items, documents, payments and a
// supplier invoice in January 2025.
struct ProjectDocuments {
  // db is declared before dm, so the database exists from the template before this body runs; dm
  // is then pointed at it and connected before anything is inserted.
  explicit ProjectDocuments(TestDatabase::Template from = TestDatabase::Template::Schema) : db(from) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    partner = insert(QStringLiteral("INSERT INTO partner (nev) VALUES ('Vevő Kft.')"));
    other = insert(QStringLiteral("INSERT INTO partner (nev) VALUES ('Más Bt.')"));
    const int manual =
        insert(QStringLiteral("INSERT INTO projekt_besorolas (lang_0000040e, automata_tervezes) VALUES ('m', 0)"));
    const int automatic =
        insert(QStringLiteral("INSERT INTO projekt_besorolas (lang_0000040e, automata_tervezes) VALUES ('a', 1)"));
    const int afa = insert(QStringLiteral("INSERT INTO afa_kulcs (afakulcs, lang_0000040e) VALUES (27, '27%')"));
    tetel = insert(QStringLiteral("INSERT INTO tetel (lang_0000040e, afa_kulcs) VALUES ('Munkadíj', %1)").arg(afa));
    // The installation's item-name pattern: the name, then its further lines.
    db.exec(QStringLiteral("DELETE FROM _setup_main; INSERT INTO _setup_main (tetel_megnevezes) VALUES ('1234')"));
    kezi = project(partner, manual);
    db.exec(QStringLiteral("UPDATE projektek SET helyszin = 'Győr, Fő tér 1.', leiras = 'Irodafelújítás', "
                           "megjegyzes = 'Kulcs a portán.' WHERE kod = %1")
                .arg(kezi));
    auto_ = project(other, automatic);

    // Two items fall in January: 100 000 net with 27 000 VAT and -20 000 with -5 400, together 80
    // 000 net and 21 600 VAT.
    planned(kezi, "2025-01-12", "2025-01-20", "100000", "27000");
    planned(kezi, "2025-01-13", "2025-01-14", "-20000", "-5400");
    planned(kezi, "2025-03-01", "2025-03-01", "5000", "1350");  // outside the range
    const int note = document(kezi, 4, "2025-01-15", "2025-01-18", "0", "0");
    line(note, "2", "0", "1000", "1270", "600");
    // The header carries 10 000 net and 12 700 gross and its one line matches them; the 5 000 paid
    // on 17 January leaves 12 700 - 5 000 = 7 700 of the gross.
    const int invoice = document(kezi, 5, "2025-01-16", "2025-01-19", "10000", "12700");
    line(invoice, "1", "0", "10000", "12700", "7000");
    payment(QStringLiteral("raktar_mozgas_fej_kod"), invoice, "2025-01-17", "5000");
    const int supplierInvoice = insert(
        QStringLiteral("INSERT INTO szallitoi_szamlak (projekt, fiz_hatarido, fizetendo_huf, brutto_vegosszeg_huf,"
                       " brutto_vegosszeg) VALUES (%1, '2025-01-18', 3000, 3000, 3000)")
            .arg(kezi));
    payment(QStringLiteral("szallitoi_szamlak_kod"), supplierInvoice, "2025-01-19", "1000");

    // The only document of the automatic project: 3 pieces with 1 invoiced, so 2 pieces stay open,
    // 2 × 100 = 200 net and 2 × 127 = 254 gross.
    const int autoNote = document(auto_, 4, "2025-01-11", "2025-01-11", "0", "0");
    line(autoNote, "3", "1", "100", "127", "50");
  }

  // Appends RETURNING kod, so sql must be a single INSERT into a table with a kod column; an empty
  // result gives 0.
  int insert(const QString& sql) { return db.scalar(sql + QStringLiteral(" RETURNING kod")).toInt(); }
  int project(int partnerKod, int besorolas) {
    return insert(QStringLiteral("INSERT INTO projektek (partner_kod, besorolas) VALUES (%1, %2)")
                      .arg(partnerKod)
                      .arg(besorolas));
  }
  void planned(int projekt, const char* datum, const char* pugyi, const char* novekedes, const char* afa) {
    db.exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa) "
                           "VALUES (%1, 1, '%2', '%3', %4, %5)")
                .arg(projekt)
                .arg(QLatin1String(datum), QLatin1String(pugyi), QLatin1String(novekedes), QLatin1String(afa)));
  }
  // Both datum and kelte take %3, and the gross amount fills both gross totals through %6. Every
  // document gets a text header named Vevő Kft., whatever the project's partner is.
  int document(int projekt, int fajta, const char* datum, const char* due, const char* netto, const char* brutto) {
    const int kod =
        insert(QStringLiteral("INSERT INTO raktar_mozgas_fej (projekt, bizonylat_fajta, bizonylatszam, datum, kelte, "
                              "fiz_hatarido, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                              "brutto_arbevetel_vegosszeg) VALUES (%1, %2, 'B-%1-%2', '%3', '%3', '%4', %5, %6, %6)")
                   .arg(projekt)
                   .arg(fajta)
                   .arg(QLatin1String(datum), QLatin1String(due), QLatin1String(netto), QLatin1String(brutto)));
    db.exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES (%1, 'Vevő Kft.')").arg(kod));
    return kod;
  }
  void line(int fej, const char* mennyiseg, const char* szamlazva, const char* netto, const char* brutto,
            const char* atlagar) {
    const int sor = insert(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, "
                                          "mennyiseg_szamlazva, netto_egysegar_huf, brutto_egysegar_huf, "
                                          "forras_raktar_atlagar) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                               .arg(fej)
                               .arg(tetel)
                               .arg(QLatin1String(mennyiseg), QLatin1String(szamlazva), QLatin1String(netto),
                                    QLatin1String(brutto), QLatin1String(atlagar)));
    // The line's printed text, as the commercial system keeps it beside every line.
    db.exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev, mee) VALUES (%1, 'Munkadíj', 'óra')").arg(sor));
  }
  // column names the key of penzeszkoz_iktato the payment points at, raktar_mozgas_fej_kod or
  // szallitoi_szamlak_kod, and goes into the SQL as written.
  void payment(const QString& column, int kod, const char* datum, const char* osszeg) {
    db.exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (%1, datum, osszeg) VALUES (%2, '%3', %4)")
                .arg(column)
                .arg(kod)
                .arg(QLatin1String(datum), QLatin1String(osszeg)));
  }

  TestDatabase db;
  TDM dm;
  // Keys of the rows the constructor made; each stays 0 until it is filled.
  int partner = 0, other = 0, tetel = 0, kezi = 0, auto_ = 0;
};

}  // namespace zelvik::test
