#pragma once

#include <QDate>
#include <QString>

#include "data/sql_text.h"
#include "tests/support/pg_fixture.h"

namespace zelvik::test {

// The table of calendar days with one row per day from `from` to `to` and its ISO 8601
// week number, as the calendar fill leaves it.
inline void createCalendar(TestDatabase& db, const QDate& from, const QDate& to) {
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS public.\"_Flw_naptar\"(  kod serial,  datum date,  het smallint,"
                     "  CONSTRAINT \"_Flw_naptar_pkey\" PRIMARY KEY (kod))WITHOUT OIDS;"));
  db.exec(QStringLiteral("DELETE FROM \"_Flw_naptar\""));
  db.exec(QStringLiteral("INSERT INTO \"_Flw_naptar\" (datum, het) "
                         "SELECT d::date, extract(week FROM d)::smallint "
                         "FROM generate_series(date '%1', date '%2', interval '1 day') AS d")
              .arg(sql::dateText(from), sql::dateText(to)));
}

// Codes of the hand-checked month.
inline constexpr int kAlfa = 101;   // customer of project 201
inline constexpr int kBeta = 102;   // customer of project 202
inline constexpr int kGamma = 103;  // supplier of project 201
inline constexpr int kIrodahaz = 201;
inline constexpr int kRaktar = 202;

// March 2024, each item chosen to show one rule of the calendar:
//  03-05 planned cost of 201: -40 000 - 10 800 = -50 800
//  03-10 invoice 301 of 201 due, 1 000 000 gross, paid 300 000 (03-05) and 200 000 (03-12):
//        expected 500 000 on 03-10, actual 500 000 on 03-12 (the latest payment)
//  03-14 invoice 302 (kind 18) paid in full on 03-14: only actual 250 000 on 03-14
//  03-20 a cancelled pair 303/304 of 202: nothing
//  03-18 two equal planned items of 202: 100 000 + 27 000 each, two rows
//  03-22 supplier invoice 401 of 201, 600 000 payable, 150 000 paid on 03-08:
//        payable 450 000 and paid 150 000, both on the due date
//  03-25 a correction row: 10 000 / 20 000 / 30 000 / 5 000 / 1 000
//  03-26 a payables correction (type 4) of 201: no VAT, so no planned amount
//  03-28 a planned item of the empty project: 20 000 + 5 400 = 25 400
// Left out of the calendar: an invoice of project 0 (03-11), a delivery note (03-12)
// and an invoice due after the last calendar day (04-15).
inline void loadMarchFixture(TestDatabase& db) {
  createCalendar(db, QDate(2024, 3, 1), QDate(2024, 3, 31));
  db.exec(QStringLiteral(
      "INSERT INTO partner (kod, nev) VALUES (101, 'Alfa Kft.'), (102, 'Béta Bt.'), (103, 'Gamma Zrt.');"
      "INSERT INTO projektek (kod, partner_kod, leiras) VALUES"
      "  (201, 101, 'Irodaház felújítás'), (202, 102, 'Raktárcsarnok');"
      "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, projekt, partner_kod, fiz_hatarido,"
      "    brutto_arbevetel_vegosszeg_huf, sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES"
      "  (301, 5, 201, 101, '2024-03-10', 1000000, 0, 0),"
      "  (302, 18, 201, 101, '2024-03-15', 250000, 0, 0),"
      "  (303, 16, 202, 102, '2024-03-20', 400000, 304, 0),"
      "  (304, 16, 202, 102, '2024-03-20', -400000, 0, 303),"
      "  (305, 5, 202, 102, '2024-04-15', 999000, 0, 0),"
      "  (306, 5, 0, 102, '2024-03-11', 50000, 0, 0),"
      "  (307, 4, 201, 101, '2024-03-12', 70000, 0, 0);"
      "INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, fiz_hatarido, fizetendo) VALUES"
      "  (401, 201, 103, '2024-03-22', 600000);"
      "INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, szallitoi_szamlak_kod, datum, osszeg) VALUES"
      "  (301, 0, '2024-03-05', 300000), (301, 0, '2024-03-12', 200000),"
      "  (302, 0, '2024-03-14', 250000), (0, 401, '2024-03-08', 150000);"
      "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa) VALUES"
      "  (201, 101, 1, '2024-03-05', -40000, -10800),"
      "  (202, 102, 1, '2024-03-18', 100000, 27000),"
      "  (202, 102, 1, '2024-03-18', 100000, 27000),"
      "  (201, 101, 4, '2024-03-26', 77000, NULL),"
      "  (0, 0, 1, '2024-03-28', 20000, 5400);"
      "INSERT INTO \"_Flw_naptar_korrekcio\" (datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett)"
      "  VALUES ('2024-03-25', 10000, 20000, 30000, 5000, 1000);"));
}

}  // namespace zelvik::test
