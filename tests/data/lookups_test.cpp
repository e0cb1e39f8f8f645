/*
 * Checks TDM's lookup helpers against a PostgreSQL test database. Each fixture connects a new TDM
 * and seeds rows with plain SQL, then calls a getter and compares the record it fills or returns.
 * The tests pin what a missing code gives, how found rows map field by field, and which getters
 * answer from cached datasets that stay stale until closed. They also cover how the partner record
 * and a document line's second line are put together from several tables. The offline test shows
 * that partner 0 is answered without any connection.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>

#include "data/tdm.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
struct LookupTest : ::testing::Test {
  LookupTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }
  // Declared first of the three members, so the hooks are built before the TDM and destroyed after
  // it.
  test::RecordingHooks hooks;
  TestDatabase db;
  TDM dm;
};

// One row in every lookup table, so that a missing code is looked for among real rows.
const char* const kLookupRows = R"(
  INSERT INTO munkatars (kod, nev, userid, pass, adoazonosito, superuser, szuletes_ideje, megjegyzes)
    VALUES (5, 'Kovács Anna', 'kanna', 'titok', '8412345678', 1, '1980-03-04', 'műszakvezető');
  INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva) VALUES (1, 'Folyamatban', 1, 0);
  INSERT INTO projekt_besorolas (kod, lang_0000040e) VALUES (1, 'Felújítás');
  INSERT INTO projekt_utemezes (kod, lang_0000040e) VALUES (1, 'Havi');
  INSERT INTO fizetesmod (kod, lang_0000040e, lang_00000409, zaradek_lang_0000040e, zaradek_lang_00000409,
                          halasztott_fizetesu, hatarido, postakoltseg, keszpenzes, alapertelmezett)
    VALUES (3, 'Átutalás', 'Transfer', 'Fizetendő 8 napon belül', 'Payable within 8 days', 1, 8, 0, 0, 0);
  INSERT INTO uzletkoto (kod, nev, iranyitoszam, telepules, cim, telefon, megjegyzes)
    VALUES (4, 'Nagy Béla', '6720', 'Szeged', 'Kárász u. 2', '+36 62 111', 'dél');
  INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (6, 'Viszonteladó');
  INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (7, 'Tiltott', 0), (8, 'Minősített', 1), (9, 'Auditált', 1);
  INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, kotott_fizetesmod, fizetesmod, netto_limit)
    VALUES (2, 12.5, 'Törzsvásárló', 1, 3, 100000);
  INSERT INTO esemeny_naplo (kod, naploszam, esemeny_kod, partner_kod, datum, leiras, megjegyzes)
    VALUES (11, 2024001, 3, 0, '2024-05-06', 'Telefon', 'visszahívni');
)";

// Reduces a named getter call to one string, so that results of different shapes can share one
// loop.
struct NotFoundCase {
  const char* name;
  std::function<QString(TDM&)> result;
  QString expected;
};
}  // namespace

TEST(LookupOffline, PartnerZeroNeedsNoDatabase) {
  test::RecordingHooks hooks;
  TDM offline;
  // Nothing answers on port 1 of the loopback address, so any connection attempt would fail.
  // Partner code 0 must still come back empty at once, with no connection, no busy text and in
  // under a second.
  ConnectionParams nowhere = TestDatabase::serverParams(QStringLiteral("postgres"));
  nowhere.host = QStringLiteral("127.0.0.1");
  nowhere.port = 1;
  offline.setConnectionParams(nowhere);
  QElapsedTimer timer;
  timer.start();
  const PartnerInfo info = offline.GetPartnerInfo(0, 0, 0);
  EXPECT_EQ(info.Kod, 0);
  EXPECT_TRUE(info.nev.isEmpty());
  EXPECT_FALSE(offline.ZConnection().isConnected());
  EXPECT_TRUE(hooks.busyTexts.isEmpty());
  EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(LookupTest, MissingCodesGiveTheDocumentedEmptyResults) {
  db.exec(QString::fromUtf8(kLookupRows));
  // Missing codes fall into three groups. Getters that return a record give an empty one: the
  // partner comes with Kod -1, and the project with an eight-zero code text. GetMunkatarsInfo
  // returns false and zeroes only kod. The other bool getters return false and leave the record
  // exactly as it came in.
  const std::vector<NotFoundCase> cases = {
      {"partner",
       [](TDM& dm) {
         auto p = dm.GetPartnerInfo(999);
         return QString("%1|%2|%3").arg(p.Kod).arg(p.nev, p.Telepules);
       },
       "-1||"},
      {"employee keeps the rest",
       [](TDM& dm) {
         MunkatarsInfo m;
         m.kod = 77;
         m.Nev = "előző";
         const bool found = dm.GetMunkatarsInfo(999, m);
         return QString("%1|%2|%3").arg(int(found)).arg(m.kod).arg(m.Nev);
       },
       "0|0|előző"},
      {"project",
       [](TDM& dm) {
         auto p = dm.GetProjektInfo(999);
         return QString("%1|%2|%3").arg(p.kod).arg(p.kod_szoveg, p.leiras);
       },
       "0|00000000|"},
      {"schedule name", [](TDM& dm) { return dm.GetProjekt_utemezesNev(999); }, ""},
      {"classification name", [](TDM& dm) { return dm.GetProjekt_besorolasNev(999); }, ""},
      {"status name", [](TDM& dm) { return dm.GetProjekt_statuszNev(999); }, ""},
      {"status record",
       [](TDM& dm) {
         auto s = dm.GetProjektStatuszInfo(999);
         return QString("%1|%2").arg(s.kod).arg(s.lang_0000040e);
       },
       "0|"},
      {"postcode", [](TDM& dm) { return dm.GetIszam("Sehollya"); }, ""},
      {"town", [](TDM& dm) { return dm.GetTelepules("0000"); }, ""},
      {"countries", [](TDM& dm) { return QString::number(dm.GetCountryList_from_database().size()); }, "0"},
      {"diary",
       [](TDM& dm) {
         auto e = dm.GetEsemenyInfo(999);
         return QString("%1|%2").arg(e.Kod).arg(e.leiras);
       },
       "0|"},
      {"payment method",
       [](TDM& dm) {
         auto f = dm.GetFizmodInfo(999, "");
         return QString("%1|%2").arg(f.kod).arg(f.nev);
       },
       "0|"},
      {"default payment method", [](TDM& dm) { return QString::number(dm.GetAlapertelmezettFizetesmod()); }, "0"},
      {"agent unchanged",
       [](TDM& dm) {
         UzletkotoInfo u;
         u.Kod = 44;
         u.nev = "előző";
         const bool found = dm.GetUzletkotoInfo(999, u);
         return QString("%1|%2|%3").arg(int(found)).arg(u.Kod).arg(u.nev);
       },
       "0|44|előző"},
      {"partner group unchanged",
       [](TDM& dm) {
         QString name = "előző";
         const bool found = dm.GetPartnerCsoportInfo(999, name);
         return QString("%1|%2").arg(int(found)).arg(name);
       },
       "0|előző"},
      {"ISO status unchanged",
       [](TDM& dm) {
         IsoStatuszInfo i{"előző", 5};
         const bool found = dm.GetIso_StatuszInfo(999, i);
         return QString("%1|%2|%3").arg(int(found)).arg(i.lang_0000040e).arg(i.Engedely);
       },
       "0|előző|5"},
      {"discount unchanged",
       [](TDM& dm) {
         KedvezmenyInfo k;
         k.Kod = 55;
         k.Kedvezmeny = Decimal(3);
         const bool found = dm.GetKedvezmenyInfo(999, k);
         return QString("%1|%2|%3").arg(int(found)).arg(k.Kod).arg(k.Kedvezmeny.toPlainText());
       },
       "0|55|3"},
  };
  for (const NotFoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString result;
    ASSERT_NO_THROW(result = c.result(dm));
    EXPECT_EQ(result, c.expected);
  }

  // With every status forbidden there is no permitted one, so the default is 0.
  db.exec("UPDATE iso_statusz SET engedely = 0");
  EXPECT_EQ(dm.GetDefaultISO_statusz(), 0);
}

TEST_F(LookupTest, FoundRowsFillTheirRecords) {
  db.exec(QString::fromUtf8(kLookupRows));
  // Marks method 3 as the default so that GetAlapertelmezettFizetesmod has one to find. With no
  // default it gives 0, as the missing-codes test shows.
  db.exec("UPDATE fizetesmod SET alapertelmezett = 1 WHERE kod = 3");

  MunkatarsInfo m;
  ASSERT_TRUE(dm.GetMunkatarsInfo(5, m));
  EXPECT_EQ(m.kod, 5);
  EXPECT_EQ(m.UserId, "kanna");
  EXPECT_EQ(m.Pass, "titok");
  EXPECT_EQ(m.Nev, "Kovács Anna");
  EXPECT_EQ(m.Adoazonosito, "8412345678");
  EXPECT_EQ(m.Superuser, 1);
  EXPECT_EQ(m.Szuletes_ideje, QDate(1980, 3, 4));
  EXPECT_EQ(m.megjegyzes, "műszakvezető");

  UzletkotoInfo u;
  ASSERT_TRUE(dm.GetUzletkotoInfo(4, u));
  EXPECT_EQ(QStringList({QString::number(u.Kod), u.nev, u.iranyitoszam, u.Telepules, u.Cim, u.Telefon, u.Megjegyzes}),
            QStringList({"4", "Nagy Béla", "6720", "Szeged", "Kárász u. 2", "+36 62 111", "dél"}));

  QString group;
  ASSERT_TRUE(dm.GetPartnerCsoportInfo(6, group));
  EXPECT_EQ(group, "Viszonteladó");

  IsoStatuszInfo iso;
  ASSERT_TRUE(dm.GetIso_StatuszInfo(7, iso));
  EXPECT_EQ(iso.lang_0000040e, "Tiltott");
  EXPECT_EQ(iso.Engedely, 0);
  // Of rows 7, 8 and 9, row 7 has engedely 0, so the first permitted one is 8.
  EXPECT_EQ(dm.GetDefaultISO_statusz(), 8);  // the first permitted one, not the first row

  KedvezmenyInfo k;
  ASSERT_TRUE(dm.GetKedvezmenyInfo(2, k));
  EXPECT_EQ(k.Kod, 2);
  // 12.5 is 125 units at one decimal place, compared as an exact Decimal.
  EXPECT_EQ(k.Kedvezmeny, Decimal::fromUnits(125, 1));
  EXPECT_EQ(k.lang_0000040e, "Törzsvásárló");
  EXPECT_EQ(k.kotott_fizetesmod, 1);
  EXPECT_EQ(k.fizetesmod, 3);
  EXPECT_EQ(k.netto_limit, 100000);

  const EsemenyInfo e = dm.GetEsemenyInfo(11);
  EXPECT_EQ(e.Kod, 11);
  EXPECT_EQ(e.naploszam, 2024001);
  EXPECT_EQ(e.esemeny_kod, 3);
  EXPECT_EQ(e.leiras, "Telefon");
  EXPECT_EQ(e.megjegyzes, "visszahívni");
  EXPECT_EQ(e.datum, QDate(2024, 5, 6));

  const ProjektStatuszInfo s = dm.GetProjektStatuszInfo(1);
  EXPECT_EQ(s.kod, 1);
  EXPECT_EQ(s.lang_0000040e, "Folyamatban");
  EXPECT_EQ(s.hasznalatban, 1);

  EXPECT_EQ(dm.GetAlapertelmezettFizetesmod(), 3);

  db.exec(
      "INSERT INTO wsh_co_country (ctr_code, ctr_name) VALUES ('HU', 'Magyarország'), ('AT', 'Ausztria'), "
      "('DE', 'Németország')");
  // The rows are inserted as HU, AT, DE, and the names come back sorted: Ausztria, Magyarország,
  // Németország.
  EXPECT_EQ(dm.GetCountryList_from_database(), QStringList({"Ausztria", "Magyarország", "Németország"}));
}

TEST_F(LookupTest, PaymentMethodNameFollowsTheLanguage) {
  db.exec(QString::fromUtf8(kLookupRows));
  struct Case {
    const char* nyelv;
    const char* nev;
    const char* zaradek;
  };
  // An empty code, 0 or 0000040E picks the lang_0000040e columns, and 00000409 picks the
  // lang_00000409 columns. No 00000407 columns were filled, so that language gives an empty name
  // and clause. Code, deferral and deadline are the same in every language.
  const Case cases[] = {
      {"", "Átutalás", "Fizetendő 8 napon belül"},
      {"0", "Átutalás", "Fizetendő 8 napon belül"},
      {"0000040E", "Átutalás", "Fizetendő 8 napon belül"},
      {"00000409", "Transfer", "Payable within 8 days"},
      {"00000407", "", ""},  // a language nobody filled in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nyelv);
    const FizmodInfo f = dm.GetFizmodInfo(3, c.nyelv);
    EXPECT_EQ(f.kod, 3);
    EXPECT_EQ(f.nev, QString::fromUtf8(c.nev));
    EXPECT_EQ(f.zaradek, QString::fromUtf8(c.zaradek));
    EXPECT_EQ(f.halasztott_fizetesu, 1);
    EXPECT_EQ(f.hatarido, 8);
  }
}

TEST_F(LookupTest, CachedLookupsStayStaleUntilTheCacheIsClosed) {
  db.exec(QString::fromUtf8(kLookupRows));
  struct Case {
    const char* table;
    const char* insert;
    std::function<QString(TDM&)> lookup;  // of code 2
    std::function<void(TDM&)> closeCache;
  };
  // Each cache is closed by its own means: projekt_besorolas only by closeLookupCache with the
  // dataset's name, and the others through their accessors.
  const std::vector<Case> cases = {
      {"projekt_statusz", "INSERT INTO projekt_statusz (kod, lang_0000040e) VALUES (2, 'Lezárt')",
       [](TDM& dm) { return dm.GetProjekt_statuszNev(2); }, [](TDM& dm) { dm.GetProjekt_statuszZQuery()->close(); }},
      {"projekt_besorolas", "INSERT INTO projekt_besorolas (kod, lang_0000040e) VALUES (2, 'Lezárt')",
       [](TDM& dm) { return dm.GetProjekt_besorolasNev(2); },
       [](TDM& dm) { dm.closeLookupCache("GetProjekt_besorolasZQuery"); }},
      {"projekt_utemezes", "INSERT INTO projekt_utemezes (kod, lang_0000040e) VALUES (2, 'Lezárt')",
       [](TDM& dm) { return dm.GetProjekt_utemezesNev(2); }, [](TDM& dm) { dm.GetProjekt_utemezesZQuery()->close(); }},
      {"munkatars", "INSERT INTO munkatars (kod, nev) VALUES (2, 'Lezárt')",
       [](TDM& dm) {
         MunkatarsInfo m;
         dm.GetMunkatarsInfo(2, m);
         return m.Nev;
       },
       [](TDM& dm) { dm.GetMunkatarsInfoZQuery()->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // The first call opens the cache over the table as it is. The following insert is missed until
    // the cache is closed and the next call reopens it.
    EXPECT_EQ(c.lookup(dm), QString());  // opens the cache
    db.exec(QString::fromUtf8(c.insert));
    EXPECT_EQ(c.lookup(dm), QString());
    c.closeCache(dm);
    EXPECT_EQ(c.lookup(dm), "Lezárt");
  }
  // The direct lookup of the same table sees a row the moment it exists.
  db.exec("INSERT INTO projekt_statusz (kod, lang_0000040e, projekt_zarva) VALUES (3, 'Archivált', 1)");
  // The status name cache is still open from the loop, so code 3 is missed by name.
  // GetProjektStatuszInfo queries directly and finds it.
  EXPECT_EQ(dm.GetProjekt_statuszNev(3), QString());
  const ProjektStatuszInfo direct = dm.GetProjektStatuszInfo(3);
  EXPECT_EQ(direct.lang_0000040e, "Archivált");
  EXPECT_EQ(direct.projekt_zarva, 1);
  // Caches stay out of the data module's bulk close.
  EXPECT_TRUE(OpenCloseDatasets(&dm, "CLOSE"));
  EXPECT_TRUE(dm.GetProjekt_statuszZQuery()->isOpen());
}

TEST_F(LookupTest, ProjectCodeTextHasEightDigits) {
  db.exec(
      "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes, rogzites, datum1, datum2, besorolas, "
      "statusz, utemezes, vegzi, ellenorzi, bejelento, hasznalatban, forditott_adozas) VALUES "
      "(42, 0, 'Szeged, Fő tér', 'Tetőcsere', 'sürgős', '2024-01-02', '2024-02-01', '2024-06-30', 0, 0, 0, 0, 0, "
      "'Kiss P.', 1, 1)");
  // Code 0 has no row, so it gives an empty record whose kod_szoveg is eight zeros. Code 42 gives
  // 00000042.
  const ProjektInfo empty = dm.GetProjektInfo(0);
  EXPECT_EQ(empty.kod, 0);
  EXPECT_EQ(empty.kod_szoveg, "00000000");
  EXPECT_TRUE(empty.helyszin.isEmpty());
  EXPECT_TRUE(empty.leiras.isEmpty());

  const ProjektInfo p = dm.GetProjektInfo(42);
  EXPECT_EQ(p.kod, 42);
  EXPECT_EQ(p.kod_szoveg, "00000042");
  EXPECT_EQ(p.helyszin, "Szeged, Fő tér");
  EXPECT_EQ(p.leiras, "Tetőcsere");
  EXPECT_EQ(p.megjegyzes, "sürgős");
  EXPECT_EQ(p.rogzites, QDate(2024, 1, 2));
  EXPECT_EQ(p.datum2, QDate(2024, 6, 30));
  EXPECT_EQ(p.bejelento, "Kiss P.");
  EXPECT_EQ(p.forditott_adozas, 1);
}

TEST_F(LookupTest, TownsAndPostcodesTakeTheFirstRowAndSurviveQuotes) {
  db.exec(
      "INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('8000', 'Szentgyörgy'), ('7000', 'Szentgyörgy'), "
      "('9999', 'Kis''falu'), ('12''3', 'Hamis'), ('5555', 'Per\\jel')");
  // Two rows share the town name, and the first inserted, 8000, is returned. Town names with a
  // quote or a backslash must match as typed, and an SQL-shaped name matches nothing.
  EXPECT_EQ(dm.GetIszam("Szentgyörgy"), "8000");
  EXPECT_EQ(dm.GetTelepules("7000"), "Szentgyörgy");
  EXPECT_EQ(dm.GetIszam("Kis'falu"), "9999");
  EXPECT_EQ(dm.GetTelepules("12'3"), "Hamis");
  EXPECT_EQ(dm.GetIszam("Per\\jel"), "5555");
  EXPECT_EQ(dm.GetIszam("x' OR '1'='1"), QString());
}

TEST_F(LookupTest, PartnerWithAddressesContactsAndLanguage) {
  db.exec(R"(
    INSERT INTO lang_key (key_code, key_name, key_order) VALUES ('00000409', 'English', 2);
    INSERT INTO partner (kod, nev, iszam, telepules, cim, orszag, adoszam, adoszam_eu, fizetesmod, fizetesi_hat_ido,
                         telefon, bankszamla1, email, masodik_nyelv, cegjegyzekszam)
      VALUES (101, 'Kék Kft.', '6720', 'Szeged', 'Fő u. 1', 'Magyarország', '12345678-2-06', 'HU12345678', 3, 15,
              '', 'régi számla', 'regi@kek.hu', '00000407', '06-09-000001'),
             (102, 'O''Brien Bt.', '1011', 'Budapest', 'Fő u. 2', 'Magyarország', '', '', 0, 0,
              '+36 1 000', 'saját számla', 'sajat@obrien.hu', '00000409', '');
    INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim, orszag) VALUES
      (201, 101, 2, 'Telephely', '6000', 'Kecskemét', 'Ipar u. 5', ''),
      (202, 101, 3, 'Raktár', '1010', 'Wien', 'Ring 1', 'Ausztria'),
      (203, 101, 1, 'Posta', '6701', 'Szeged', 'Pf. 12', '');
    INSERT INTO partner_emailtar (kod, partner_kod, nev, email, telefon, alapertelmezett, adoazonosito) VALUES
      (301, 101, 'Első', '', '', 0, '8000000001'),
      (302, 101, 'Második', 'masodik@kek.hu', '+36 62 222', 1, '8000000002'),
      (303, 101, 'Harmadik', 'harmadik@kek.hu', '+36 30 333', 0, '8000000003'),
      (304, 102, 'Kapcsolat', '', '+36 20 444', 0, '');
    INSERT INTO partner_bank (kod, partner_kod, bankszamla) VALUES (401, 101, ''), (402, 101, '11773016-11111111');
  )");

  // Cim1 is address 201 (type 2) and Cim2 is address 202 (type 3). Cim2_sorok lists name, town,
  // street, postcode and country. An address with an empty country takes the partner's, which
  // gives Magyarország for 201. The partner's empty phone and bank account are filled from the
  // first non-empty contact phone and bank row. The contact name and tax id come from the contact
  // with alapertelmezett 1. masodik_nyelv 00000407 has no lang_key row, so it is cleared.
  const PartnerInfo p = dm.GetPartnerInfo(101, 201, 202);
  EXPECT_EQ(p.Kod, 101);
  EXPECT_EQ(p.nev, "Kék Kft.");
  EXPECT_EQ(p.Fizetesmod, 3);
  EXPECT_EQ(p.Fizetesi_hat_ido, 15);
  EXPECT_EQ(p.adoszam, "12345678-2-06");
  EXPECT_EQ(p.adoszam_eu, "HU12345678");
  EXPECT_EQ(p.row.value("cegjegyzekszam").toString(), "06-09-000001");
  EXPECT_TRUE(p.masodik_nyelv.isEmpty());  // not a document language
  EXPECT_EQ(p.telefon, "+36 62 222");      // the first contact phone that is not empty
  EXPECT_EQ(p.bankszamla, "11773016-11111111");
  EXPECT_EQ(p.email, "masodik@kek.hu");
  EXPECT_EQ(p.Kapcsolattarto_nev, "Második");  // the default contact
  EXPECT_EQ(p.Kapcsolattarto_adoazonosito, "8000000002");
  EXPECT_EQ(p.Kapcsolattarto_email, "");  // the partner's first contact has none

  EXPECT_EQ(p.Cim1.Kod, 201);
  EXPECT_EQ(p.Cim1.Cim_tipus, 2);
  EXPECT_EQ(QStringList({p.Cim1.Nev, p.Cim1.Iszam, p.Cim1.Telepules, p.Cim1.Cim, p.Cim1.Orszag}),
            QStringList({"Telephely", "6000", "Kecskemét", "Ipar u. 5", "Magyarország"}));
  EXPECT_EQ(p.Cim2.Kod, 202);
  EXPECT_EQ(p.Cim2_sorok, QStringList({"Raktár", "Wien", "Ring 1", "1010", "Ausztria"}));

  // A site is no second address; the partner's own address stays.
  const PartnerInfo site = dm.GetPartnerInfo(101, 0, 201);
  EXPECT_EQ(site.Cim1.Kod, 0);
  EXPECT_EQ(site.Cim1.Nev, "Kék Kft.");
  EXPECT_EQ(site.Cim2.Kod, 0);
  EXPECT_EQ(site.Cim2_sorok, QStringList({"Kék Kft.", "Szeged", "Fő u. 1", "6720", "Magyarország"}));

  // The unknown first code 999 gives the partner's own address. Address 203, of type 1, is taken
  // as the second address, with the partner's country filled in.
  const PartnerInfo postal = dm.GetPartnerInfo(101, 999, 203);
  EXPECT_EQ(postal.Cim1.Kod, 0);
  EXPECT_EQ(postal.Cim2.Cim_tipus, 1);
  EXPECT_EQ(postal.Cim2_sorok, QStringList({"Posta", "Szeged", "Pf. 12", "6701", "Magyarország"}));

  // Own values stay where the sub-tables have nothing; a known second language stays.
  const PartnerInfo own = dm.GetPartnerInfo(102);
  EXPECT_EQ(own.nev, "O'Brien Bt.");
  EXPECT_EQ(own.masodik_nyelv, "00000409");
  EXPECT_EQ(own.telefon, "+36 1 000");
  EXPECT_EQ(own.bankszamla, "saját számla");
  EXPECT_EQ(own.email, "sajat@obrien.hu");
  EXPECT_EQ(own.Kapcsolattarto_nev, "Kapcsolat");
  EXPECT_EQ(own.Cim1.Nev, "O'Brien Bt.");

  // x'y has no lang_key row, so the language is cleared.
  db.exec("UPDATE partner SET masodik_nyelv = 'x''y' WHERE kod = 102");
  EXPECT_TRUE(dm.GetPartnerInfo(102).masodik_nyelv.isEmpty());
}

TEST_F(LookupTest, PartnerCountryFallsBackForBothAddresses) {
  db.exec(R"(
    INSERT INTO partner (kod, nev, orszag) VALUES (110, 'Határ Kft.', 'Szlovákia');
    INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, orszag) VALUES
      (211, 110, 2, 'Telep', ''), (212, 110, 3, 'Lerakat', ''), (213, 110, 1, 'Iroda', 'Csehország');
  )");
  // Both chosen addresses have an empty country and take the partner's. Address 213 has its own
  // country and keeps it, both in Cim1 and in the fifth line of Cim2_sorok.
  const PartnerInfo both = dm.GetPartnerInfo(110, 211, 212);
  EXPECT_EQ(both.Cim1.Orszag, "Szlovákia");
  EXPECT_EQ(both.Cim2.Orszag, "Szlovákia");
  EXPECT_EQ(both.Cim2_sorok.value(4), "Szlovákia");
  const PartnerInfo given = dm.GetPartnerInfo(110, 213, 213);
  EXPECT_EQ(given.Cim1.Orszag, "Csehország");
  EXPECT_EQ(given.Cim2_sorok.value(4), "Csehország");
}

TEST_F(LookupTest, SecondLineOfADocumentLine) {
  db.exec(R"(
    DELETE FROM _setup_main;
    INSERT INTO _setup_main (tetel_megnevezes, tetel_megnevezes_delimiter) VALUES ('', '');
    INSERT INTO mennyisegi_egyseg (kod, lang_0000040e) VALUES (1, 'darab');
    INSERT INTO tetel_egyedi (kod, tetel_kod, egyedi_azonosito) VALUES (1, 9, 'SN-1'), (2, 9, 'SN-2');
    INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod) VALUES (7, 1), (7, 2);
  )");
  // Pattern digits choose the parts in order: 1 Nev, 2 Sor2, 3 Sor3, 4 Sor4, 5 kod, 6
  // szoveges_kod, 7 kapcsolt_fokonyviszam, 8 Vonalkod and 9 the unit weight, while 0 picks
  // nothing. The parts are joined by the delimiter with a space on either side, and an empty or
  // absent field adds neither a part nor a delimiter.
  struct Case {
    const char* name;
    const char* pattern;
    const char* delimiter;
    const char* columns;
    const char* expected;
  };
  // Kod 7 finds two raktar_mozgas_egyedi rows, whose identifiers 1 and 2 give SN-1 and SN-2,
  // appended as [SN-1, SN-2]. An egyed_info column in the query replaces that list. Weight 2.5
  // with unit 1 reads 2.5 kg/darab, a line with no unit column uses egység instead, and weight 0
  // is left out.
  const Case cases[] = {
      {"pattern and delimiter", "12", "-", "' Csavar ' as Nev, 'M8 ' as Sor2, 0 as kod", "Csavar - M8"},
      {"plain line is trimmed", "1", "-", "'Csavar   ' as Nev, '  ' as megjegyzes, 0 as kod", "Csavar"},
      {"EKÁER and remark", "12", "-",
       "'Csavar' as Nev, 'M8' as Sor2, 'E123' as ekaer_szam, ' sürgős ' as megjegyzes, 0 as kod",
       "Csavar - M8 EKÁER szám:E123  sürgős"},
      {"unit identifiers", "12", "-", "'Csavar' as Nev, 'M8' as Sor2, 7 as kod", "Csavar - M8 [SN-1, SN-2]"},
      {"identifier text of the query wins", "1", "-", "'Csavar' as Nev, 7 as kod, ' E-info ' as egyed_info",
       "Csavar E-info"},
      {"empty part takes no second delimiter", "123", "/", "'A' as Nev, '' as Sor2, 'C' as Sor3", "A / C"},
      {"missing field is no part", "142", "-", "'A' as Nev, 'D' as Sor4", "A - D"},
      {"pattern order", "000000021", ";", "'Név' as Nev, 'Sor' as Sor2, 77 as kod", "Sor ; Név"},
      {"weight with its unit", "19", "-", "'Csavar' as Nev, 2.5 as egy_egyseg_sulya, 1 as mennyisegi_egyseg",
       "Csavar - 2.5 kg/darab"},
      {"weight without a unit field", "19", "-", "'Csavar' as Nev, 2.5 as egy_egyseg_sulya", "Csavar - 2.5 kg/egység"},
      {"zero weight is left out", "91", "-", "'Csavar' as Nev, 0.0 as egy_egyseg_sulya", "Csavar"},
      {"codes and texts", "5678", "|",
       "12 as kod, 'CS-8' as szoveges_kod, '911' as kapcsolt_fokonyviszam, '599' as Vonalkod", "12 | CS-8 | 911 | 599"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // _setup_main holds a single row, and each case rewrites its pattern and delimiter before the
    // line is read.
    db.exec(QStringLiteral("UPDATE _setup_main SET tetel_megnevezes = '%1', tetel_megnevezes_delimiter = '%2'")
                .arg(QString::fromUtf8(c.pattern), QString::fromUtf8(c.delimiter)));
    // A read-only dataset over a bare select, so each case's row has exactly the columns that case
    // lists.
    Dataset line(nullptr, &dm.ZConnection(), QStringLiteral("SorZQuery"));
    line.setReadOnly(true);
    line.setSql({QStringLiteral("select ") + QString::fromUtf8(c.columns)});
    line.open();
    EXPECT_EQ(dm.GetMasodik_sor(line), QString::fromUtf8(c.expected));
  }
}

TEST_F(LookupTest, ItemNamePatternComesFromTheOpenSettingsRow) {
  db.exec(
      "DELETE FROM _setup_main; INSERT INTO _setup_main (tetel_megnevezes, tetel_megnevezes_delimiter) VALUES ('21', "
      "'/')");
  // While the settings dataset is open, GetMasodik_sor uses its row with pattern 21 and misses the
  // update to 12. Once the dataset is closed, the next call reads 12.
  dm._setup_mainSQL()->open();
  db.exec("UPDATE _setup_main SET tetel_megnevezes = '12'");  // behind the data module's back
  Dataset line(nullptr, &dm.ZConnection(), QStringLiteral("SorZQuery"));
  line.setReadOnly(true);
  line.setSql({QStringLiteral("select 'Csavar' as Nev, 'M8' as Sor2")});
  line.open();
  EXPECT_EQ(dm.GetMasodik_sor(line), "M8 / Csavar");
  dm._setup_mainSQL()->close();
  EXPECT_EQ(dm.GetMasodik_sor(line), "Csavar / M8");
}
