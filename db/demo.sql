-- Demo company for Zelvik CashFlow: a Budapest building contractor with its
-- partners, staff, projects, customer documents, supplier invoices, payments,
-- plans and corrections.
--
-- Load once, after db/schema.sql and every database_scripts/*.sql:
--   psql -v ON_ERROR_STOP=1 -f db/demo.sql
-- Every date is relative to the day of loading, so the calendar always has
-- history behind today and plans ahead of it.

BEGIN;

SET client_min_messages = warning;

------------------------------------------------------------------------------
-- Languages, countries, towns
------------------------------------------------------------------------------

INSERT INTO lang_key (kod, key_code, key_name, key_order) VALUES
    (1, '0000040E', 'Magyar', 1),
    (2, '00000409', 'English', 2),
    (3, '00000407', 'Deutsch', 3);

INSERT INTO bizonylat_nyelv (kod, key_code, lang_0000040e, lang_00000409, lang_00000407) VALUES
    (1, '0000040E', 'Magyar', 'Hungarian', 'Ungarisch'),
    (2, '00000409', 'Angol', 'English', 'Englisch'),
    (3, '00000407', 'Német', 'German', 'Deutsch');

INSERT INTO wsh_co_country (ctr_code, ctr_name) VALUES
    ('HU', 'Magyarország'), ('AT', 'Ausztria'), ('DE', 'Németország'),
    ('SK', 'Szlovákia'), ('RO', 'Románia'), ('HR', 'Horvátország'),
    ('RS', 'Szerbia'), ('SI', 'Szlovénia'), ('UA', 'Ukrajna'),
    ('CZ', 'Csehország'), ('PL', 'Lengyelország'), ('IT', 'Olaszország'),
    ('FR', 'Franciaország'), ('NL', 'Hollandia'), ('GB', 'Egyesült Királyság');

-- Budapest comes with several postcodes: a lookup by town name takes the first.
INSERT INTO wsh_co_city (cit_zip, cit_name, cit_county) VALUES
    ('1011', 'Budapest', 'Budapest'),
    ('1051', 'Budapest', 'Budapest'),
    ('1117', 'Budapest', 'Budapest'),
    ('1126', 'Budapest', 'Budapest'),
    ('1134', 'Budapest', 'Budapest'),
    ('1139', 'Budapest', 'Budapest'),
    ('4024', 'Debrecen', 'Hajdú-Bihar'),
    ('4025', 'Debrecen', 'Hajdú-Bihar'),
    ('6720', 'Szeged', 'Csongrád-Csanád'),
    ('3525', 'Miskolc', 'Borsod-Abaúj-Zemplén'),
    ('7621', 'Pécs', 'Baranya'),
    ('9021', 'Győr', 'Győr-Moson-Sopron'),
    ('4400', 'Nyíregyháza', 'Szabolcs-Szatmár-Bereg'),
    ('6000', 'Kecskemét', 'Bács-Kiskun'),
    ('8000', 'Székesfehérvár', 'Fejér'),
    ('9700', 'Szombathely', 'Vas'),
    ('5000', 'Szolnok', 'Jász-Nagykun-Szolnok'),
    ('2800', 'Tatabánya', 'Komárom-Esztergom'),
    ('7400', 'Kaposvár', 'Somogy'),
    ('2030', 'Érd', 'Pest'),
    ('8200', 'Veszprém', 'Veszprém'),
    ('5600', 'Békéscsaba', 'Békés'),
    ('8900', 'Zalaegerszeg', 'Zala'),
    ('9400', 'Sopron', 'Győr-Moson-Sopron'),
    ('3300', 'Eger', 'Heves'),
    ('8800', 'Nagykanizsa', 'Zala'),
    ('2400', 'Dunaújváros', 'Fejér'),
    ('6800', 'Hódmezővásárhely', 'Csongrád-Csanád'),
    ('3100', 'Salgótarján', 'Nógrád'),
    ('2700', 'Cegléd', 'Pest'),
    ('6500', 'Baja', 'Bács-Kiskun'),
    ('2600', 'Vác', 'Pest'),
    ('2100', 'Gödöllő', 'Pest'),
    ('7100', 'Szekszárd', 'Tolna'),
    ('2500', 'Esztergom', 'Komárom-Esztergom'),
    ('8600', 'Siófok', 'Somogy'),
    ('2040', 'Budaörs', 'Pest'),
    ('2000', 'Szentendre', 'Pest'),
    ('5700', 'Gyula', 'Békés'),
    ('8360', 'Keszthely', 'Zala'),
    ('9200', 'Mosonmagyaróvár', 'Győr-Moson-Sopron'),
    ('9222', 'Hegyeshalom', 'Győr-Moson-Sopron'),
    ('8400', 'Ajka', 'Veszprém'),
    ('3000', 'Hatvan', 'Heves'),
    ('8500', 'Pápa', 'Veszprém'),
    ('7030', 'Paks', 'Tolna'),
    ('5100', 'Jászberény', 'Jász-Nagykun-Szolnok');

------------------------------------------------------------------------------
-- Lookups of the commercial system
------------------------------------------------------------------------------

INSERT INTO deviza (kod, nev, megjegyzes, arfolyam) VALUES
    (1, 'HUF', 'Magyar forint', 1),
    (2, 'EUR', 'Euró', 390),
    (3, 'USD', 'Amerikai dollár', 360);

INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, lang_00000409, lang_00000407, afa_leiras, forditott_adozas) VALUES
    (1, 27, '27%', '27%', '27%', '27%', 0),
    (2, 18, '18%', '18%', '18%', '18%', 0),
    (3, 5, '5%', '5%', '5%', '5%', 0),
    (4, 0, 'AM (Közösségen belüli értékesítés)', 'Intra-Community supply', 'Innergemeinschaftliche Lieferung', 'AM', 0),
    (5, 0, 'FAD (fordított adózás)', 'Reverse charge', 'Umkehrung der Steuerschuld', 'FAD', 1),
    (6, 0, 'TAM (tárgyi adómentes)', 'Exempt', 'Steuerfrei', 'TAM', 0);

INSERT INTO fizetesmod (kod, lang_0000040e, lang_00000409, lang_00000407, halasztott_fizetesu, hatarido,
                        postakoltseg, zaradek_lang_0000040e, keszpenzes, alapertelmezett) VALUES
    (1, 'Átutalás', 'Bank transfer', 'Überweisung', 1, 8, 0, '', 0, 1),
    (2, 'Készpénz', 'Cash', 'Barzahlung', 0, 0, 0, '', 1, 0),
    (3, 'Bankkártya', 'Credit card', 'Kreditkarte', 0, 0, 0, '', 0, 0),
    (4, 'Utánvét', 'Cash on delivery', 'Nachnahme', 0, 0, 1, '', 1, 0),
    (5, 'Átutalás 30 nap', 'Bank transfer, 30 days', 'Überweisung, 30 Tage', 1, 30, 0,
        'Késedelmes fizetés esetén a Ptk. szerinti késedelmi kamatot számítjuk fel.', 0, 0);

INSERT INTO partner_csoport (kod, lang_0000040e, lang_00000409, lang_00000407) VALUES
    (1, 'Kiemelt vevő', 'Key customer', 'Hauptkunde'),
    (2, 'Normál vevő', 'Customer', 'Kunde'),
    (3, 'Alvállalkozó', 'Subcontractor', 'Subunternehmer'),
    (4, 'Beszállító', 'Supplier', 'Lieferant');

INSERT INTO iso_statusz (kod, lang_0000040e, lang_00000409, lang_00000407, engedely) VALUES
    (1, 'Minősített beszállító', 'Qualified supplier', 'Qualifizierter Lieferant', 1),
    (2, 'Feltételesen elfogadott', 'Conditionally accepted', 'Bedingt zugelassen', 1),
    (3, 'Tiltott beszállító', 'Blocked supplier', 'Gesperrter Lieferant', 0);

INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, lang_00000409, lang_00000407, kotott_fizetesmod, fizetesmod, netto_limit) VALUES
    (1, 3, 'Törzsvevői kedvezmény', 'Loyalty discount', 'Treuerabatt', 0, 0, 0),
    (2, 2, 'Készpénzes fizetési kedvezmény', 'Cash discount', 'Skonto bei Barzahlung', 1, 2, 0),
    (3, 5, 'Nagy tételes kedvezmény', 'Volume discount', 'Mengenrabatt', 0, 0, 1000000);

INSERT INTO mennyisegi_egyseg (kod, lang_0000040e, lang_00000409, lang_00000407) VALUES
    (1, 'db', 'pcs', 'Stk'),
    (2, 'kg', 'kg', 'kg'),
    (3, 'm', 'm', 'm'),
    (4, 'm2', 'sqm', 'm2'),
    (5, 'm3', 'cbm', 'm3'),
    (6, 'óra', 'hour', 'Std'),
    (7, 'fm', 'rm', 'lfm'),
    (8, 'klt', 'lot', 'Pausch'),
    (9, 't', 't', 't');

INSERT INTO megjegyzes_szovegreszek (szovegresz, egyeb_helyen, mindenhol, hasznalat_db) VALUES
    ('A munkaterület átadás-átvétele megtörtént.', 1, 0, 12),
    ('Fizetési határidő: a számla kézhezvételétől számított 30 nap.', 0, 1, 30),
    ('A kivitelezés a jóváhagyott kiviteli tervek szerint történik.', 1, 0, 8),
    ('Műszaki átadás-átvétel után 5% jóteljesítési biztosíték kerül visszatartásra.', 1, 0, 5),
    ('Kapcsolattartó a helyszínen: építésvezető.', 0, 1, 3);

------------------------------------------------------------------------------
-- The operating company and its staff
------------------------------------------------------------------------------

INSERT INTO tulajdonos (nev, iszam, telepules, cim, orszag, adoszam, adoszam_eu, cegjegyzekszam,
                        bankszamla, iban, swift, telefon, email, web) VALUES
    ('Zelvik Demo Építő Kft.', '1117', 'Budapest', 'Budafoki út 59.', 'Magyarország',
     '43079249-2-42', 'HU43079249', '01-09-918273',
     '11773016-00118273-00000000', 'HU11 1177 3016 0011 8273 0000 0000', 'OTPVHUHB',
     '+36 1 555 0100', 'iroda@zelvikdemo.example', 'www.zelvikdemo.example');

INSERT INTO munkatars (kod, nev, userid, pass, adoazonosito, taj, lakas_iszam, lakas_telepules, lakas_cim,
                       telefon, szuletes_ideje, szuletes_helye, megjegyzes, superuser, hasznalatban) VALUES
    (1, 'Rendszergazda', 'admin', 'admin', '', '', '1117', 'Budapest', 'Budafoki út 59.',
        '+36 1 555 0100', NULL, '', 'Rendszergazdai fiók', 1, 1),
    (2, 'Adminisztrátor VAroz', 'admin2', 'admin2', '', '', '1117', 'Budapest', 'Budafoki út 59.',
        '+36 1 555 0101', NULL, '', 'A cash-flow tervező felhasználója', 1, 1),
    (3, 'Nagy Péter', 'nagyp', 'np2024', '8391827364', '035781246', '1134', 'Budapest', 'Róbert Károly körút 44.',
        '+36 30 555 1203', DATE '1974-05-12', 'Budapest', 'Projektvezető', 0, 1),
    (4, 'Tóth Katalin', 'tothk', 'tk2024', '8412093345', '046219837', '2040', 'Budaörs', 'Szabadság út 71.',
        '+36 30 555 1204', DATE '1981-11-03', 'Székesfehérvár', 'Műszaki ellenőr', 0, 1),
    (5, 'Varga László', 'vargal', 'vl2024', '8357720184', '027334519', '2030', 'Érd', 'Budai út 12.',
        '+36 20 555 1205', DATE '1969-02-27', 'Kecskemét', 'Építésvezető', 0, 1),
    (6, 'Horváth Zsuzsanna', 'horvathzs', 'hzs2024', '8445561203', '051882460', '1051', 'Budapest', 'Október 6. utca 9.',
        '+36 70 555 1206', DATE '1986-08-19', 'Debrecen', 'Gépészeti tervező', 0, 1),
    (7, 'Molnár Attila', 'molnara', 'ma2024', '8420017765', '044567120', '2100', 'Gödöllő', 'Dózsa György út 3.',
        '+36 30 555 1207', DATE '1979-12-01', 'Eger', 'Villamosmérnök', 0, 1),
    (8, 'Farkas Judit', 'farkasj', 'fj2024', '8470031298', '062145893', '2000', 'Szentendre', 'Dumtsa Jenő utca 5.',
        '+36 20 555 1208', DATE '1990-04-23', 'Vác', 'Kilépett munkatárs', 0, 0);

INSERT INTO uzletkoto (kod, nev, iranyitoszam, telepules, cim, telefon, megjegyzes, munkatars_kod, jutalek) VALUES
    (1, 'Varga László', '2030', 'Érd', 'Budai út 12.', '+36 20 555 1205', 'Dunántúli régió', 5, 2.5),
    (2, 'Horváth Zsuzsanna', '4024', 'Debrecen', 'Piac utca 20.', '+36 70 555 1206', 'Kelet-magyarországi régió', 6, 2);

------------------------------------------------------------------------------
-- Partners
------------------------------------------------------------------------------

-- partner_tipus: 1 customer, 2 supplier, 3 both, 4 internal unit.
INSERT INTO partner (kod, nev, szoveges_kod, partner_csoport_kod, iszam, telepules, cim, orszag,
                     adoszam, adoszam_eu, adoszam_csoportos, adoszam_ellenorizve, adoszam_ellenorzes_eredmenye,
                     partner_tipus, telefon, email, kapcsolattarto, fizetesmod, fizetesi_hat_ido,
                     cegjegyzekszam, iso_engedely, uzletkoto_kod, uzletkoto_jutalek, hasznalatban,
                     jellemzo_deviza_nev, bank_neve1, bankszamla1, megjegyzes, kvota_engedely, adoazonosito) VALUES
    (1, 'Dunamenti Acélszerkezet Zrt.', 'DUNACEL', 1, '1139', 'Budapest', 'Váci út 99.', 'Magyarország',
        '62601816-2-41', 'HU62601816', '', localtimestamp(0) - interval '40 days', 'OK',
        3, '+36 1 555 2101', 'info@dunamenti.example', 'Fekete Balázs', 5, 30,
        '01-10-047711', 1, 1, 2.5, 1, 'HUF', 'OTP Bank', '11714006-20412345-00000000',
        'Kiemelt partner, keretszerződés acélszerkezetekre.', 0, ''),
    (2, 'Kovács és Társa Építőipari Kft.', 'KOVTARS', 1, '4024', 'Debrecen', 'Piac utca 45.', 'Magyarország',
        '69083015-2-09', 'HU69083015', '', localtimestamp(0) - interval '95 days', 'OK',
        1, '+36 52 555 2102', 'iroda@kovacstarsa.example', 'Kovács István', 1, 15,
        '09-09-011234', 0, 2, 2, 1, 'HUF', 'K&H Bank', '10402805-50526573-10011005',
        '', 0, ''),
    (3, 'Tisza-Parti Gépészeti Kft.', 'TISZAGEP', 2, '6720', 'Szeged', 'Kárász utca 8.', 'Magyarország',
        '76131866-2-06', 'HU76131866', '', localtimestamp(0) - interval '12 days', 'OK',
        3, '+36 62 555 2103', 'szeged@tiszagep.example', 'Bodnár Ildikó', 1, 8,
        '06-09-004567', 1, 0, 0, 1, 'HUF', 'MBH Bank', '10300002-10345678-49020011',
        '', 0, ''),
    (4, 'Alföldi Villamossági Kft.', 'ALFVILL', 4, '6000', 'Kecskemét', 'Rákóczi út 21.', 'Magyarország',
        '19139094-2-03', 'HU19139094', '', localtimestamp(0) - interval '200 days', 'OK',
        2, '+36 76 555 2104', 'rendeles@alfoldivill.example', 'Szűcs Tamás', 1, 8,
        '03-09-110022', 1, 0, 0, 1, 'HUF', 'OTP Bank', '11732002-20345678-00000000',
        '', 0, ''),
    (5, 'Mecsek-Bau Kft.', 'MECSEKBAU', 2, '7621', 'Pécs', 'Király utca 17.', 'Magyarország',
        '70308240-2-02', '', '', localtimestamp(0) - interval '400 days', 'OK',
        1, '+36 72 555 2105', 'pecs@mecsekbau.example', 'Pintér Gyula', 1, 8,
        '02-09-078912', 0, 1, 2.5, 1, 'HUF', '', '',
        '', 0, ''),
    (6, 'Győri Logisztikai Központ Zrt.', 'GYORLOG', 1, '9021', 'Győr', 'Baross Gábor út 30.', 'Magyarország',
        '72819485-4-08', 'HU72819485', '66321224-5-44', localtimestamp(0) - interval '30 days', 'OK',
        1, '+36 96 555 2106', 'muszak@gyorlog.example', 'Németh Ádám', 5, 30,
        '08-10-001987', 0, 1, 2.5, 1, 'HUF', 'Raiffeisen Bank', '12010501-01234567-00100008',
        'Karbantartási keretszerződés havi elszámolással.', 0, ''),
    (7, 'Bükki Faipari Bt.', 'BUKKFA', 4, '3300', 'Eger', 'Széchenyi István utca 12.', 'Magyarország',
        '31993515-1-10', '', '', NULL, '',
        2, '+36 36 555 2107', 'bukkfa@bukkfa.example', 'Lakatos Ferenc', 1, 8,
        '10-06-020345', 2, 0, 0, 1, 'HUF', 'Takarékbank', '50400113-11012345-00000000',
        'Alanyi adómentes beszállító.', 0, ''),
    (8, 'Balaton Ingatlanfejlesztő Kft.', 'BALINGATL', 2, '8600', 'Siófok', 'Fő utca 140.', 'Magyarország',
        '91909372-2-14', 'HU91909372', '', localtimestamp(0) - interval '15 days', 'OK',
        1, '+36 84 555 2108', 'projekt@balatoningatlan.example', 'Simon Eszter', 5, 30,
        '14-09-312456', 0, 1, 2.5, 1, 'HUF', '', '',
        '', 0, ''),
    (9, 'Nyírségi Agrárcentrum Kft.', 'NYIRAGRAR', 2, '4400', 'Nyíregyháza', 'Kossuth tér 5.', 'Magyarország',
        '96579750-2-15', '', '', NULL, '',
        1, '+36 42 555 2109', 'titkarsag@nyiragrar.example', 'Balogh Imre', 1, 8,
        '15-09-066789', 0, 2, 2, 1, 'HUF', '', '',
        '', 0, ''),
    (10, 'Vértes Vasipari Kft.', 'VERTESVAS', 4, '2800', 'Tatabánya', 'Táncsics Mihály út 31.', 'Magyarország',
        '53231941-2-11', 'HU53231941', '', localtimestamp(0) - interval '60 days', 'OK',
        2, '+36 34 555 2110', 'ertekesites@vertesvas.example', 'Kiss Norbert', 1, 30,
        '11-09-005432', 1, 0, 0, 1, 'HUF', 'OTP Bank', '11740009-20123456-00000000',
        '', 0, ''),
    (11, 'Pannon Épületgépész Kft.', 'PANNONGEP', 3, '8000', 'Székesfehérvár', 'Budai út 90.', 'Magyarország',
        '97574916-2-07', 'HU97574916', '', localtimestamp(0) - interval '75 days', 'OK',
        3, '+36 22 555 2111', 'iroda@pannongep.example', 'Fodor Gábor', 1, 15,
        '07-09-019876', 1, 1, 2.5, 1, 'HUF', 'CIB Bank', '10700024-12345678-51100005',
        '', 0, ''),
    (12, 'Hegyvidéki Városgazdálkodási Nonprofit Kft.', 'HEGYVIDEK', 1, '1126', 'Budapest', 'Böszörményi út 23.', 'Magyarország',
        '28625276-2-43', 'HU28625276', '', localtimestamp(0) - interval '20 days', 'OK',
        1, '+36 1 555 2112', 'beszerzes@hegyvidek.example', 'Dr. Papp Judit', 5, 30,
        '01-09-987654', 0, 1, 0, 1, 'HUF', 'Magyar Államkincstár', '10032000-01234567-00000000',
        'Közbeszerzési szerződés alapján.', 0, ''),
    (13, 'Szabó Gábor e.v.', 'SZABOG', 2, '2600', 'Vác', 'Széchenyi utca 20.', 'Magyarország',
        '70189555-1-13', '', '', localtimestamp(0) - interval '300 days', 'OK',
        1, '+36 30 555 2113', 'szabo.gabor@szabog.example', 'Szabó Gábor', 2, 0,
        '', 0, 0, 0, 1, 'HUF', '', '',
        '', 1, ''),
    (14, 'Kiss Tüzép és Építőanyag Kereskedés Kft.', 'KISSTUZEP', 4, '2700', 'Cegléd', 'Pesti út 64.', 'Magyarország',
        '69797110-2-13', 'HU69797110', '', localtimestamp(0) - interval '110 days', 'OK',
        2, '+36 53 555 2114', 'tuzep@kisstuzep.example', 'Kiss Róbert', 1, 15,
        '13-09-145678', 1, 0, 0, 1, 'HUF', 'OTP Bank', '11742087-20198765-00000000',
        '', 0, ''),
    (15, 'Savaria Gépgyártó Kft.', 'SAVARIA', 4, '9700', 'Szombathely', 'Szent Márton utca 4.', 'Magyarország',
        '57104973-2-18', 'HU57104973', '', localtimestamp(0) - interval '180 days', 'OK',
        2, '+36 94 555 2115', 'sales@savariagep.example', 'Horváth Miklós', 1, 30,
        '18-09-101112', 3, 0, 0, 1, 'HUF', '', '',
        'ISO audit eredménye alapján letiltva, új rendelés csak jóváhagyással.', 0, ''),
    (16, 'Zalai Üvegtechnika Kft.', 'ZALAUVEG', 4, '8900', 'Zalaegerszeg', 'Kossuth Lajos utca 36.', 'Magyarország',
        '56507524-2-20', 'HU56507524', '', localtimestamp(0) - interval '50 days', 'OK',
        2, '+36 92 555 2116', 'info@zalaiuveg.example', 'Tóth Viktória', 1, 15,
        '20-09-060708', 2, 0, 0, 1, 'HUF', '', '',
        '', 0, ''),
    (17, 'Sopron-Bau Generálkivitelező Zrt.', 'SOPRONBAU', 1, '9400', 'Sopron', 'Ipar körút 2.', 'Magyarország',
        '50268599-2-51', 'HU50268599', '', localtimestamp(0) - interval '8 days', 'OK',
        1, '+36 99 555 2117', 'projekt@sopronbau.example', 'Major Dániel', 5, 30,
        '08-10-002233', 0, 1, 2.5, 1, 'HUF', 'Erste Bank', '11600006-00000000-12345678',
        'Építőipari fővállalkozó: fordított adózás alá eső munkák.', 0, ''),
    (18, 'Alpen Stahlhandel GmbH', 'ALPENSTAHL', 3, '1100', 'Wien', 'Laxenburger Straße 150', 'Ausztria',
        'ATU63912345', '', '', NULL, '',
        3, '+43 1 555 2118', 'office@alpenstahl.example', 'Ing. Markus Huber', 1, 30,
        'FN 234567x', 1, 0, 0, 1, 'EUR', 'Erste Bank Österreich', 'AT48 2011 1000 0123 4567',
        'Külföldi partner, EUR elszámolás.', 0, ''),
    (19, 'Belső karbantartó részleg', 'BELSO', 0, '1117', 'Budapest', 'Budafoki út 59.', 'Magyarország',
        '', '', '', NULL, '',
        4, '+36 1 555 0109', '', 'Varga László', 1, 0,
        '', 1, 0, 0, 1, 'HUF', '', '',
        '', 0, ''),
    (20, 'Magyar Energetikai Tanácsadó Kft.', 'MAGENERG', 2, '3525', 'Miskolc', 'Széchenyi István út 70.', 'Magyarország',
        '76712768-2-05', 'HU76712768', '', localtimestamp(0) - interval '500 days', 'ERR',
        1, '+36 46 555 2120', 'miskolc@magenerg.example', 'Oláh Krisztina', 1, 8,
        '05-09-030405', 0, 2, 2, 1, 'HUF', '', '',
        '', 0, ''),
    (21, 'Kovácsné Horváth Éva', '', 2, '8200', 'Veszprém', 'Óváros tér 9.', 'Magyarország',
        '', '', '', NULL, '',
        1, '+36 20 555 2121', 'horvath.eva@posta.example', '', 2, 0,
        '', 0, 0, 0, 1, 'HUF', '', '',
        'Magánszemély megrendelő.', 0, '8365432101'),
    (22, 'Régi Kereskedőház Kft.', 'REGIKER', 2, '8400', 'Ajka', 'Szabadság tér 3.', 'Magyarország',
        '94268461-2-19', '', '', localtimestamp(0) - interval '900 days', 'HIBÁS',
        1, '+36 88 555 2122', '', '', 1, 8,
        '19-09-000111', 0, 0, 0, 0, 'HUF', '', '',
        'Megszűnt cég, csak a régi bizonylatok miatt szerepel.', 12, '');

UPDATE partner SET szuletesi_datum = DATE '1972-09-14', szuletesi_hely = 'Veszprém', szuletesi_nev = 'Horváth Éva',
                   anyja_neve = 'Fehér Mária', taj_szam = '038459217'
 WHERE kod = 21;
UPDATE partner SET iso_minosites = 'ISO 9001:2015', iso_minosito = 'Certop Kft.',
                   iso_minosites_datuma = current_date - 420,
                   iso_beszallitott_termekek = 'Acél szerkezeti elemek, betonacél, lemezáru'
 WHERE kod IN (1, 10, 18);
UPDATE partner SET figyelmezteto_uzenet = 'Lejárt tartozás miatt csak előre fizetéssel szállítható!',
                   lejart_tartozas = 2380000, osszes_tartozas = 2380000
 WHERE kod = 6;
UPDATE partner SET masodik_nyelv = '00000407' WHERE kod = 18;
UPDATE partner SET c_userid = 'admin', c_date = current_date - 900, c_time = TIME '08:15:00' WHERE kod > 0;

INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim, orszag, alapertelmezett) VALUES
    (1, 1, 'Dunamenti Acélszerkezet Zrt.', '1300', 'Budapest', 'Pf. 112', 'Magyarország', 1),
    (1, 2, 'Dunamenti Acélszerkezet Zrt. gyártóüzem', '2040', 'Budaörs', 'Gyár utca 2.', 'Magyarország', 1),
    (6, 3, 'Győri Logisztikai Központ Zrt. raktár', '9021', 'Győr', 'Kandó Kálmán utca 10.', 'Magyarország', 1),
    (6, 3, 'Győri Logisztikai Központ Zrt. B csarnok', '9200', 'Mosonmagyaróvár', 'Ipari park 7.', 'Magyarország', 0),
    (17, 2, 'Sopron-Bau Zrt. telephely', '9400', 'Sopron', 'Ipar körút 2.', 'Magyarország', 1),
    (18, 3, 'Alpen Stahlhandel Lager Hegyeshalom', '9222', 'Hegyeshalom', 'Határ út 1.', 'Magyarország', 1);

INSERT INTO partner_bank (partner_kod, bank_neve, bankszamla, swift, iban, alapertelmezetett) VALUES
    (1, 'OTP Bank', '11714006-20412345-00000000', 'OTPVHUHB', 'HU42 1171 4006 2041 2345 0000 0000', 1),
    (1, 'K&H Bank', '10404010-50526677-88990000', 'OKHBHUHB', 'HU07 1040 4010 5052 6677 8899 0000', 0),
    (2, 'K&H Bank', '10402805-50526573-10011005', 'OKHBHUHB', '', 1),
    (3, 'MBH Bank', '10300002-10345678-49020011', 'MKKBHUHB', '', 1),
    (6, 'Raiffeisen Bank', '12010501-01234567-00100008', 'UBRTHUHB', '', 1),
    (17, 'Erste Bank', '11600006-00000000-12345678', 'GIBAHUHB', '', 1),
    (18, 'Erste Bank Österreich', '', 'GIBAATWW', 'AT48 2011 1000 0123 4567', 1);

INSERT INTO partner_emailtar (partner_kod, nev, beosztas, email, telefon, leiras, alapertelmezett, szamla_cimzett) VALUES
    (1, 'Fekete Balázs', 'beszerzési vezető', 'fekete.balazs@dunamenti.example', '+36 30 555 3101', '', 1, 0),
    (1, 'Csonka Erika', 'pénzügy', 'szamla@dunamenti.example', '+36 1 555 2199', 'Számlák fogadása', 0, 1),
    (2, 'Kovács István', 'ügyvezető', 'kovacs.istvan@kovacstarsa.example', '+36 30 555 3102', '', 1, 1),
    (3, 'Bodnár Ildikó', 'projektmenedzser', 'bodnar.ildiko@tiszagep.example', '+36 20 555 3103', '', 1, 1),
    (5, 'Pintér Gyula', 'műszaki igazgató', 'pinter.gyula@mecsekbau.example', '', '', 1, 0),
    (6, 'Németh Ádám', 'karbantartási vezető', 'nemeth.adam@gyorlog.example', '+36 30 555 3106', '', 1, 0),
    (6, 'Szalai Noémi', 'könyvelés', 'konyveles@gyorlog.example', '+36 96 555 2190', '', 0, 1),
    (17, 'Major Dániel', 'projektigazgató', 'major.daniel@sopronbau.example', '+36 30 555 3117', '', 1, 1),
    (18, 'Markus Huber', 'Einkauf', 'm.huber@alpenstahl.example', '+43 664 555 3118', '', 1, 1);

INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (1, 1), (1, 3), (2, 2), (12, 1);

INSERT INTO esemeny_naplo (naploszam, esemeny_kod, partner_kod, datum, leiras, megjegyzes) VALUES
    (1, 1, 2, current_date - 430, 'Helyszíni bejárás', 'Felmérés a debreceni irodaházban.'),
    (2, 2, 2, current_date - 410, 'Szerződéskötés', 'Vállalkozási szerződés aláírva.'),
    (3, 1, 8, current_date - 20, 'Ajánlatkérés', 'Apartmanház szerkezetépítésére kértek ajánlatot.');

------------------------------------------------------------------------------
-- Items
------------------------------------------------------------------------------

-- tetel_tipus: 0 service, 1 goods, 2 finished product, 7 mediated service,
-- 9 transport, 10 advance payment.
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, sor2, szoveges_kod, vonalkod, tetel_tipus, afa_kulcs,
                   mennyisegi_egyseg, egy_egyseg_sulya, kapcsolt_fokonyviszam, netto_eladasi_ar, beszerzesi_ar) VALUES
    (1, 'Kőműves munkadíj', 'Masonry labour', '', 'MD-KOM', '', 0, 1, 6, 0, '9111', 6500, 0),
    (2, 'Villanyszerelési munkadíj', 'Electrical installation labour', '', 'MD-VILL', '', 0, 1, 6, 0, '9112', 7500, 0),
    (3, 'Gépészeti szerelési munkadíj', 'HVAC installation labour', '', 'MD-GEP', '', 0, 1, 6, 0, '9113', 8000, 0),
    (4, 'Zsalukő 30 cm', 'Formwork block 30 cm', '30x50x23 cm', 'ZSK30', '5998811000047', 1, 1, 1, 21.5, '9121', 720, 540),
    (5, 'Betonacél B500B Ø12', 'Reinforcing steel B500B d12', 'szálban, 12 m', 'BA12', '5998811000054', 1, 1, 2, 1, '9121', 420, 330),
    (6, 'Transzportbeton C20/25', 'Ready-mix concrete C20/25', 'XC1, 16 mm', 'TB2025', '', 1, 1, 5, 0, '9121', 38000, 31000),
    (7, 'NYY-J 3x2,5 mm² kábel', 'Cable NYY-J 3x2.5', '', 'NYYJ325', '5998811000078', 1, 1, 7, 0.2, '9122', 690, 480),
    (8, 'Kismegszakító B16 1P', 'Circuit breaker B16 1P', '6 kA', 'KMB16', '5998811000085', 1, 1, 1, 0.1, '9122', 2400, 1500),
    (9, 'Acéllemez radiátor 22K 600x1000', 'Steel panel radiator 22K 600x1000', 'oldalcsatlakozós', 'RAD22610', '5998811000092', 1, 1, 1, 27, '9123', 48000, 36500),
    (10, 'EPS 100 hőszigetelő lemez 10 cm', 'EPS 100 insulation board 10 cm', '', 'EPS10010', '5998811000108', 1, 1, 4, 1.9, '9121', 2900, 2150),
    (11, 'Acél tartószerkezet S235, gyártott', 'Fabricated steel structure S235', 'korrózióvédelemmel', 'ACELSZ', '', 2, 1, 2, 1, '9131', 1150, 820),
    (12, 'Szállítás, anyagmozgatás', 'Transport', '', 'SZALL', '', 9, 1, 8, 0, '9141', 35000, 22000),
    (13, 'Előleg', 'Advance payment', '', 'ELOLEG', '', 10, 1, 8, 0, '9151', 0, 0),
    (14, 'Műszaki kézikönyv', 'Technical manual', 'nyomtatott kiadvány', 'KONYV', '9789635551234', 1, 3, 1, 0.6, '9124', 12000, 8000),
    (15, 'Szálláshely-szolgáltatás', 'Accommodation', 'szerelőcsapat részére', 'SZALLAS', '', 0, 2, 1, 0, '9142', 15000, 0),
    (16, 'Építőipari alvállalkozói szolgáltatás', 'Subcontracted construction work', 'fordított adózás', 'ALVALL', '', 7, 5, 8, 0, '9116', 0, 0),
    (17, 'Tervezési és műszaki tanácsadási díj', 'Design and consulting fee', '', 'TERV', '', 0, 1, 6, 0, '9117', 15000, 0),
    (18, 'Acél tartószerkezet S235, export', 'Fabricated steel structure S235, export', 'Közösségen belüli értékesítés', 'ACELEXP', '', 2, 4, 2, 1, '9132', 487.5, 350);

INSERT INTO tetel_egyedi (tetel_kod, egyedi_azonosito)
SELECT 9, 'RAD-' || to_char(current_date - 152, 'YYMM') || '-' || lpad(g::text, 4, '0')
  FROM generate_series(1, 6) AS g;

------------------------------------------------------------------------------
-- Project classifications and projects
------------------------------------------------------------------------------

INSERT INTO projekt_statusz (kod, lang_0000040e, lang_00000409, lang_00000407, hasznalatban,
                             projekt_zarva, instabil_statusz, alapertelmezett) VALUES
    (1, 'Ajánlat', 'Offer', 'Angebot', 1, 0, 0, 0),
    (2, 'Folyamatban', 'In progress', 'In Arbeit', 1, 0, 0, 1),
    (3, 'Felfüggesztve', 'Suspended', 'Ausgesetzt', 1, 0, 1, 0),
    (4, 'Lezárt', 'Closed', 'Abgeschlossen', 1, 1, 0, 0),
    (5, 'Archív', 'Archived', 'Archiviert', 0, 1, 0, 0);

-- Maintenance contracts are planned from their documents (automata_tervezes).
INSERT INTO projekt_besorolas (kod, lang_0000040e, lang_00000409, lang_00000407, hasznalatban, automata_tervezes) VALUES
    (1, 'Építőipari kivitelezés', 'Construction', 'Bauausführung', 1, 0),
    (2, 'Épületgépészet', 'Building services', 'Haustechnik', 1, 0),
    (3, 'Villamos kivitelezés', 'Electrical works', 'Elektroinstallation', 1, 0),
    (4, 'Karbantartás (keretszerződés)', 'Maintenance contract', 'Wartungsvertrag', 1, 1),
    (5, 'Tervezés és tanácsadás', 'Design and consulting', 'Planung und Beratung', 1, 0),
    (6, 'Régi besorolás', 'Former classification', 'Alte Einstufung', 0, 0);

INSERT INTO projekt_utemezes (kod, lang_0000040e, lang_00000409, lang_00000407, hasznalatban) VALUES
    (1, 'Egyszeri', 'One-off', 'Einmalig', 1),
    (2, 'Havi elszámolású', 'Monthly', 'Monatlich', 1),
    (3, 'Negyedéves elszámolású', 'Quarterly', 'Vierteljährlich', 1),
    (4, 'Ütemterv szerinti', 'Scheduled', 'Nach Terminplan', 0);

INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes, rogzites, datum1, datum2,
                       besorolas, statusz, utemezes, kiadta, ellenorzi, vegzi, bejelento,
                       hasznalatban, forditott_adozas, forditott_adozas_afakulcs)
SELECT v.kod, v.partner_kod, v.helyszin, v.leiras, v.megjegyzes,
       current_date + v.rogzites, current_date + v.datum1, current_date + v.datum2,
       v.besorolas, v.statusz, v.utemezes, v.kiadta, v.ellenorzi, v.vegzi, v.bejelento,
       v.hasznalatban, v.forditott_adozas, v.forditott_adozas_afakulcs
  FROM (VALUES
    (1, 2, 'Debrecen, Piac utca 45.', 'Irodaház homlokzati és belső felújítása',
        'Három ütemben, havi részszámlázással. A homlokzati hőszigetelés a második ütemben készül.',
        -420, -400, 40, 1, 2, 2, 2, 4, 5, 'Kovács István', 1, 0, 0),
    (2, 1, 'Budapest, Váci út 99.', 'Acélcsarnok gyártása és szerelése',
        'Acélszerkezet saját gyártásból, importált lemezáruval.',
        -230, -210, 60, 1, 2, 1, 3, 4, 7, 'Fekete Balázs', 1, 0, 0),
    (3, 3, 'Szeged, Kárász utca 8.', 'Irodaház fűtéskorszerűsítése',
        '', -160, -155, 45, 2, 2, 3, 3, 6, 6, 'Bodnár Ildikó', 1, 0, 0),
    (4, 6, 'Győr, Kandó Kálmán utca 10.', 'Raktárcsarnok villamos karbantartása (keretszerződés)',
        'Havi karbantartás, a szállítólevelek és számlák alapján tervezve.',
        -80, -75, 285, 4, 2, 2, 2, 7, 7, 'Németh Ádám', 1, 0, 0),
    (5, 8, 'Siófok, Fő utca 140.', 'Apartmanház szerkezetépítése',
        'Ajánlati szakasz, a szerződéskötés a tavaszi kezdésre várható.',
        -15, 90, 330, 1, 1, 1, 3, 3, 5, 'Simon Eszter', 1, 0, 0),
    (6, 5, 'Pécs, Király utca 17.', 'Üzletház villamos hálózatának kiépítése',
        'Lezárva, a jótállási idő fut.', -850, -840, -540, 3, 4, 1, 2, 4, 7, 'Pintér Gyula', 1, 0, 0),
    (7, 17, 'Sopron, Ipar körút 2.', 'Csarnokbővítés alvállalkozói kivitelezése',
        'Fordított adózás alá eső építőipari szolgáltatás.', -60, -55, 70, 1, 2, 2, 3, 4, 5, 'Major Dániel', 1, 1, 5),
    (8, 9, 'Nyíregyháza, Kossuth tér 5.', 'Terménytároló energetikai felmérése',
        'A megrendelő kérésére felfüggesztve.', -270, -260, 120, 5, 3, 3, 6, 4, 6, 'Balogh Imre', 1, 0, 0),
    (9, 20, 'Miskolc, Széchenyi István út 70.', 'Energetikai tanúsítványok készítése',
        'Archivált projekt.', -730, -720, -640, 5, 5, 4, 6, 3, 6, 'Oláh Krisztina', 0, 0, 0),
    (10, 13, 'Vác, Széchenyi utca 20.', 'Családi ház villanyszerelése',
        'Árajánlat kiküldve.', -5, 40, 70, 6, 1, 1, 7, 4, 7, 'Szabó Gábor', 1, 0, 0),
    (11, 12, 'Budapest, Böszörményi út 23.', 'Közintézmény fűtési rendszerének cseréje',
        'Közbeszerzés, negyedéves teljesítésigazolással.', -35, -30, 150, 2, 2, 3, 2, 4, 6, 'Dr. Papp Judit', 1, 0, 0),
    (12, 18, 'Mosonmagyaróvár, Ipari park 7.', 'Acélszerkezet gyártása osztrák megrendelőnek',
        'EUR alapú szerződés.', -75, -70, 30, 2, 2, 1, 3, 4, 7, 'Markus Huber', 1, 0, 0),
    -- The everyday run of the company: enough projects for a list of several pages, a few
    -- of them without remarks.
    (13, 1, 'Budapest, Soroksári út 160.', 'Logisztikai csarnok acélszerkezete',
        'Keretszerződés, lehívás alapján.', -126, -121, 205, 1, 2, 2, 6, 3, 5, 'Fekete Balázs', 1, 0, 0),
    (14, 1, 'Dunaharaszti, Némedi út 104.', 'Tetőszerkezet megerősítése',
        'A statikai szakvélemény elkészült.', -368, -354, -106, 1, 2, 1, 2, 3, 6, 'Fekete Balázs', 1, 0, 0),
    (15, 2, 'Debrecen, Füredi út 20.', 'Iskola tornatermének felújítása',
        'Nyári szünetben kivitelezendő.', -196, -177, -12, 1, 1, 1, 3, 4, 5, 'Kovács István', 1, 0, 0),
    (16, 2, 'Hajdúszoboszló, Szilfákalja út 7.', 'Fürdő kiszolgáló épületének bővítése',
        NULL, -138, -104, 170, 1, 2, 3, 3, 3, 6, 'Kovács István', 1, 0, 0),
    (17, 3, 'Szeged, Dugonics tér 13.', 'Egyetemi épület hőközpontjának cseréje',
        'Fűtési szezonon kívül.', -375, -342, -75, 2, 2, 3, 2, 4, 5, 'Bodnár Ildikó', 1, 0, 0),
    (18, 3, 'Hódmezővásárhely, Andrássy út 1.', 'Városháza fűtési rendszerének korszerűsítése',
        'Pályázati forrásból.', -166, -128, 185, 2, 1, 1, 2, 3, 5, 'Bodnár Ildikó', 1, 0, 0),
    (19, 5, 'Pécs, Rákóczi út 58.', 'Irodaház villamos felújítása',
        'Ütemezett leállásokkal.', -171, -141, 176, 3, 2, 2, 2, 3, 7, 'Pintér Gyula', 1, 0, 0),
    (20, 5, 'Komló, Városház tér 3.', 'Közvilágítás korszerűsítése',
        'LED-es lámpatestekre.', -104, -79, 179, 3, 2, 1, 3, 4, 6, 'Pintér Gyula', 1, 0, 0),
    (21, 6, 'Győr, Ipari Park 12.', 'Raktár tűzjelző rendszerének kiépítése',
        'Hatósági átvétellel.', -159, -124, 8, 3, 2, 1, 2, 6, 6, 'Németh Ádám', 1, 0, 0),
    (22, 6, 'Mosonmagyaróvár, Gabona rakpart 6.', 'Rakodórámpák villamos bekötése',
        NULL, -399, -389, -182, 3, 3, 1, 2, 3, 6, 'Németh Ádám', 1, 0, 0),
    (23, 8, 'Balatonfüred, Tagore sétány 4.', 'Szálloda homlokzatának felújítása',
        'Szezonon kívüli munkavégzés.', -309, -274, 41, 1, 1, 2, 2, 6, 5, 'Simon Eszter', 1, 0, 0),
    (24, 8, 'Keszthely, Kossuth Lajos utca 30.', 'Társasház tetőtér-beépítése',
        'A kiviteli terv jóváhagyásra vár.', -256, -237, 52, 5, 1, 1, 6, 6, 6, 'Simon Eszter', 1, 0, 0),
    (25, 9, 'Nyíregyháza, Debreceni út 265.', 'Gabonaszárító energetikai korszerűsítése',
        'Mezőgazdasági támogatásból.', -352, -323, -41, 2, 2, 3, 3, 3, 7, 'Balogh Imre', 1, 0, 0),
    (26, 9, 'Kisvárda, Csillag utca 12.', 'Hűtőház gépészeti felújítása',
        '', -35, -3, 254, 2, 2, 2, 2, 6, 6, 'Balogh Imre', 1, 0, 0),
    (27, 11, 'Székesfehérvár, Berényi út 72.', 'Gyártócsarnok légtechnikája',
        'Két műszakos kivitelezés.', -93, -72, 115, 2, 2, 2, 3, 6, 6, 'Fodor Gábor', 1, 0, 0),
    (28, 11, 'Várpalota, Szent István út 2.', 'Orvosi rendelő klímatizálása',
        NULL, -181, -145, 78, 2, 1, 1, 2, 6, 6, 'Fodor Gábor', 1, 0, 0),
    (29, 12, 'Budapest, Csörsz utca 18.', 'Óvoda fűtéskorszerűsítése',
        'Közbeszerzés, részteljesítésekkel.', -108, -71, 44, 2, 2, 3, 6, 6, 6, 'Dr. Papp Judit', 1, 0, 0),
    (30, 12, 'Budapest, Városmajor utca 59.', 'Sportcsarnok világításának cseréje',
        'Közbeszerzés.', -191, -180, 41, 3, 2, 1, 3, 4, 7, 'Dr. Papp Judit', 1, 0, 0),
    (31, 12, 'Budapest, Kékgolyó utca 6.', 'Idősek otthona vizesblokkjainak felújítása',
        'Lakott épületben.', -221, -216, -105, 1, 3, 2, 2, 6, 7, 'Dr. Papp Judit', 1, 0, 0),
    (32, 13, 'Vác, Köztársaság út 25.', 'Családi ház napelemes rendszere',
        'Hálózati csatlakozási engedély kell.', -316, -277, 64, 3, 1, 1, 6, 4, 6, 'Szabó Gábor', 1, 0, 0),
    (33, 14, 'Budaörs, Szabadság út 117.', 'Telephely térburkolása és kerítése',
        NULL, -286, -274, 57, 1, 2, 1, 6, 4, 7, 'Kiss Ferenc', 1, 0, 0),
    (34, 15, 'Szombathely, Körmendi út 80.', 'Gépgyártó üzem csarnokbővítése',
        'Acélszerkezet saját gyártásból.', -193, -159, 191, 1, 2, 2, 6, 4, 5, 'Horváth Péter', 1, 0, 0),
    (35, 15, 'Sárvár, Ipartelep utca 3.', 'Festőüzem elszívó rendszere',
        '', -202, -186, -96, 2, 2, 1, 3, 6, 7, 'Horváth Péter', 1, 0, 0),
    (36, 16, 'Zalaegerszeg, Kosztolányi utca 10.', 'Üzemcsarnok üvegezett homlokzata',
        'Egyedi gyártású elemek.', -125, -116, 171, 1, 2, 1, 6, 3, 5, 'Tóth Zoltán', 1, 0, 0),
    (37, 17, 'Sopron, Lackner Kristóf utca 35.', 'Bevásárlóközpont alvállalkozói munkái',
        'Fordított adózás alá eső szolgáltatás.', -48, -20, 254, 1, 2, 2, 2, 4, 7, 'Major Dániel', 1, 0, 0),
    (38, 17, 'Fertőd, Madách sétány 1.', 'Kastélyépület tetőfelújítása',
        'Műemléki felügyelettel.', -95, -58, 90, 1, 3, 3, 3, 4, 6, 'Major Dániel', 1, 0, 0),
    (39, 19, 'Budapest, Váci út 99.', 'Saját telephely karbantartása',
        'Belső elszámolás.', -160, -127, 59, 5, 2, 2, 6, 3, 6, 'Varga László', 1, 0, 0),
    (40, 20, 'Miskolc, Bajcsy-Zsilinszky út 2.', 'Középületek energetikai auditja',
        'Tíz épület felmérése.', -37, -32, 263, 5, 2, 1, 3, 3, 6, 'Oláh Krisztina', 1, 0, 0),
    (41, 20, 'Eger, Dobó István tér 2.', 'Hivatali épület energetikai tanúsítása',
        '', -154, -125, 167, 5, 1, 1, 3, 4, 7, 'Oláh Krisztina', 1, 0, 0),
    (42, 21, 'Érd, Diósdi út 45.', 'Családi ház fűtésszerelése',
        'Magánszemély megrendelő.', -250, -215, 14, 2, 2, 1, 6, 6, 6, 'Kovácsné Horváth Éva', 1, 0, 0),
    (43, 1, 'Százhalombatta, Ipari út 7.', 'Tárolótartály acél lépcsőtornya',
        'Ajánlat átdolgozás alatt.', -107, -67, 252, 1, 1, 1, 3, 6, 5, 'Fekete Balázs', 1, 0, 0),
    (44, 2, 'Nyíradony, Árpád tér 1.', 'Művelődési ház akadálymentesítése',
        'Pályázati határidő kötött.', -150, -134, 64, 1, 2, 1, 3, 3, 6, 'Kovács István', 1, 0, 0),
    (45, 6, 'Pápa, Jókai Mór utca 5.', 'Logisztikai központ kamerarendszere',
        'Havi karbantartással.', -168, -154, 135, 3, 2, 2, 6, 6, 5, 'Németh Ádám', 1, 0, 0),
    (46, 11, 'Dunaújváros, Vasmű út 41.', 'Kazánház felújítása',
        'Szakaszos üzemszünettel.', -81, -61, 109, 2, 2, 3, 3, 4, 5, 'Fodor Gábor', 1, 0, 0),
    (47, 3, 'Makó, Széchenyi tér 22.', 'Gyógyfürdő medencegépészete',
        NULL, -352, -322, -22, 2, 2, 2, 2, 4, 6, 'Bodnár Ildikó', 1, 0, 0)
  ) AS v (kod, partner_kod, helyszin, leiras, megjegyzes, rogzites, datum1, datum2,
          besorolas, statusz, utemezes, kiadta, ellenorzi, vegzi, bejelento,
          hasznalatban, forditott_adozas, forditott_adozas_afakulcs);

UPDATE projektek SET c_userid = 'admin2', c_date = rogzites, c_time = TIME '09:30:00' WHERE kod > 0;

------------------------------------------------------------------------------
-- Customer documents
------------------------------------------------------------------------------

-- kinds: 4 delivery note, 5 invoice, 13 project usage note,
--        16 advance invoice, 18 collective invoice.
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, projekt, partner_kod, bizonylatszam, raktar_mozgas_bizonylat,
                               kelte, datum, telj_datum, fiz_hatarido, fizetesmod, deviza_nev, arfolyam,
                               sztornozott_bizonylat_kod, sztornozo_bizonylat_kod, megjegyzes,
                               c_userid, c_date, c_time)
SELECT v.kod, v.fajta, v.projekt, v.partner,
       CASE v.fajta WHEN 4 THEN 'SZL' WHEN 5 THEN 'SZLA' WHEN 13 THEN 'PF' WHEN 16 THEN 'ESZ' ELSE 'GYSZ' END
           || '-' || to_char(current_date + v.kelte, 'YYYY') || '/' || lpad(v.sorszam::text, 5, '0'),
       v.raktar_biz,
       current_date + v.kelte, current_date + v.kelte, current_date + v.telj, current_date + v.fiz,
       v.fizmod, v.deviza, v.arfolyam, v.sztornozott, v.sztornozo, v.megjegyzes,
       'admin', current_date + v.kelte, TIME '10:00:00'
  FROM (VALUES
    -- project 1: notes fully and partly invoiced, paid, part-paid and open invoices, an advance invoice
    (1, 4, 1, 2, 12, '', -382, -382, -382, 1, 'HUF', 1.0, 0, 0, 'Anyagszállítás az 1. ütemhez'),
    (2, 5, 1, 2, 41, 'SZL/12', -375, -378, -367, 1, 'HUF', 1.0, 0, 0, '1. részszámla'),
    (3, 4, 1, 2, 88, '', -62, -62, -62, 1, 'HUF', 1.0, 0, 0, 'Hőszigetelés és beton a 2. ütemhez'),
    (4, 5, 1, 2, 97, 'SZL/88', -55, -57, -25, 5, 'HUF', 1.0, 0, 0, '2. részszámla'),
    (5, 5, 1, 2, 131, '', -10, -12, 20, 5, 'HUF', 1.0, 0, 0, '3. részszámla (munkadíj)'),
    (6, 16, 1, 2, 3, '', -400, -400, -392, 1, 'HUF', 1.0, 0, 0, 'Előlegszámla a szerződés szerint'),
    -- project 2: paid in two parts, a collective invoice, a usage note and a cancelled pair
    (7, 5, 2, 1, 58, '', -200, -203, -170, 5, 'HUF', 1.0, 0, 0, 'Acélszerkezet 1. szállítás'),
    (8, 18, 2, 1, 7, '', -30, -31, 0, 5, 'HUF', 1.0, 0, 0, 'Gyűjtőszámla a havi szállításokról'),
    (9, 13, 2, 1, 21, '', -90, -90, -90, 1, 'HUF', 1.0, 0, 0, 'Saját készletből felhasznált anyag'),
    (10, 5, 2, 1, 75, '', -100, -101, -85, 5, 'HUF', 1.0, 11, 0, 'Hibás mennyiséggel kiállítva'),
    (11, 5, 2, 1, 76, '', -98, -101, -85, 5, 'HUF', 1.0, 0, 10, 'Sztornó számla'),
    -- project 3: an invoiced note, paid partly by the customer and partly by a third party
    (12, 4, 3, 3, 47, '', -152, -152, -152, 1, 'HUF', 1.0, 0, 0, 'Radiátorok és szerelés'),
    (13, 5, 3, 3, 68, 'SZL/47', -145, -147, -115, 5, 'HUF', 1.0, 0, 0, ''),
    (14, 13, 3, 3, 40, '', -40, -40, -40, 1, 'HUF', 1.0, 0, 0, 'Villamos bekötés anyagai'),
    -- project 4 (planned from its documents): open notes and unpaid invoices
    (15, 4, 4, 6, 90, '', -70, -70, -70, 1, 'HUF', 1.0, 0, 0, 'Havi karbantartás'),
    (16, 5, 4, 6, 104, '', -35, -36, -5, 5, 'HUF', 1.0, 0, 0, 'Karbantartás, előző hónap'),
    (17, 4, 4, 6, 121, '', -20, -20, -20, 1, 'HUF', 1.0, 0, 0, 'Megszakítók cseréje'),
    (18, 5, 4, 6, 128, 'SZL/121', -15, -16, 15, 5, 'HUF', 1.0, 0, 0, 'Részszámla a szállítólevélről'),
    -- project 6 (closed): old invoices, paid
    (19, 5, 6, 5, 33, '', -820, -823, -812, 1, 'HUF', 1.0, 0, 0, ''),
    (20, 5, 6, 5, 19, '', -560, -562, -552, 1, 'HUF', 1.0, 0, 0, 'Végszámla'),
    -- project 7 (reverse charge)
    (21, 5, 7, 17, 99, '', -45, -46, -15, 5, 'HUF', 1.0, 0, 0, 'Fordított adózás: az adót a vevő fizeti.'),
    (22, 5, 7, 17, 135, '', -5, -6, 25, 5, 'HUF', 1.0, 0, 0, 'Fordított adózás: az adót a vevő fizeti.'),
    -- project 8
    (23, 5, 8, 9, 52, '', -250, -252, -220, 1, 'HUF', 1.0, 0, 0, 'Felmérés és tervezés'),
    -- project 11: an open note and an advance invoice
    (24, 4, 11, 12, 125, '', -25, -25, -25, 1, 'HUF', 1.0, 0, 0, '1. ütem anyagai'),
    (25, 16, 11, 12, 14, '', -28, -28, -20, 5, 'HUF', 1.0, 0, 0, 'Előleg a közbeszerzési szerződés szerint'),
    -- project 12: an invoice in EUR, partly paid
    (26, 5, 12, 18, 92, '', -65, -66, -35, 1, 'EUR', 390.0, 0, 0, 'Intra-Community supply, VAT exempt (Art. 138 VAT Directive)'),
    (27, 13, 12, 18, 35, '', -70, -70, -70, 1, 'HUF', 1.0, 0, 0, 'Betonacél a szerelvényekhez'),
    -- the empty project: an invoice outside every project
    (28, 5, 0, 13, 100, '', -50, -50, -42, 2, 'HUF', 1.0, 0, 0, 'Szállás és kézikönyv'),
    -- project 9 (archived)
    (29, 5, 9, 20, 61, '', -700, -702, -670, 1, 'HUF', 1.0, 0, 0, 'Energetikai tanúsítványok')
  ) AS v (kod, fajta, projekt, partner, sorszam, raktar_biz, kelte, telj, fiz, fizmod, deviza, arfolyam,
          sztornozott, sztornozo, megjegyzes);

-- Lines: unit prices net in HUF; the gross price follows the item's VAT key.
-- mennyiseg_szamlazva is the part of a note's quantity already invoiced.
INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, mennyisegi_egyseg, afa_kulcs,
                           netto_egysegar, brutto_egysegar, netto_egysegar_huf, brutto_egysegar_huf,
                           forras_raktar_atlagar, kapcsolt_fokonyviszam, megjegyzes)
SELECT l.fej, l.tetel, l.menny, l.szamlazva, t.mennyisegi_egyseg, t.afa_kulcs,
       round(l.ar / f.arfolyam, 4), round(l.ar * (1 + a.afakulcs / 100) / f.arfolyam, 4),
       l.ar, round(l.ar * (1 + a.afakulcs / 100), 4),
       l.atlagar, t.kapcsolt_fokonyviszam, l.megj
  FROM (VALUES
    (1, 4, 400, 400, 720, 540, ''), (1, 5, 1200, 1200, 420, 330, ''), (1, 12, 1, 1, 35000, 22000, ''),
    (2, 4, 400, 0, 720, 540, ''), (2, 5, 1200, 0, 420, 330, ''), (2, 12, 1, 0, 35000, 22000, ''),
    (2, 1, 120, 0, 6500, 0, 'Falazás, 1. ütem'),
    (3, 10, 300, 120, 2900, 2150, ''), (3, 6, 25, 0, 38000, 31000, ''),
    (4, 10, 120, 0, 2900, 2150, ''), (4, 1, 80, 0, 6500, 0, 'Hőszigetelés felrakása'),
    (5, 1, 100, 0, 6500, 0, 'Belső falazás'),
    (6, 13, 1, 0, 2000000, 0, ''),
    (7, 11, 8000, 0, 1150, 820, ''), (7, 12, 2, 0, 35000, 22000, ''),
    (8, 11, 2000, 0, 1150, 820, ''),
    (9, 5, 500, 0, 420, 330, ''), (9, 7, 150, 0, 690, 480, ''),
    (10, 11, 1000, 0, 1150, 820, ''),
    (11, 11, -1000, 0, 1150, 820, 'Sztornó'),
    (12, 9, 40, 40, 48000, 36500, ''), (12, 3, 200, 200, 8000, 0, ''),
    (13, 9, 40, 0, 48000, 36500, ''), (13, 3, 200, 0, 8000, 0, ''),
    (14, 7, 500, 0, 690, 480, ''), (14, 8, 60, 0, 2400, 1500, ''),
    (15, 2, 60, 0, 7500, 0, ''), (15, 8, 30, 0, 2400, 1500, ''),
    (16, 2, 40, 0, 7500, 0, ''), (16, 12, 1, 0, 35000, 22000, ''),
    (17, 8, 10, 4, 2400, 1500, ''), (17, 3, 16, 0, 8000, 0, ''),
    (18, 8, 4, 0, 2400, 1500, ''),
    (19, 2, 300, 0, 7500, 0, ''), (19, 7, 2000, 0, 690, 480, ''), (19, 8, 200, 0, 2400, 1500, ''),
    (20, 2, 150, 0, 7500, 0, ''),
    (21, 16, 1, 0, 8500000, 0, 'Szerkezetépítés 1. ütem'),
    (22, 16, 1, 0, 6200000, 0, 'Szerkezetépítés 2. ütem'),
    (23, 17, 180, 0, 15000, 0, ''), (23, 14, 3, 0, 12000, 8000, ''),
    (24, 9, 10, 0, 48000, 36500, ''), (24, 3, 40, 0, 8000, 0, ''),
    (25, 13, 1, 0, 3000000, 0, ''),
    (26, 18, 8000, 0, 487.5, 350, ''),
    (27, 5, 1000, 0, 420, 330, ''),
    (28, 15, 4, 0, 15000, 0, ''), (28, 14, 2, 0, 12000, 8000, ''),
    (29, 17, 120, 0, 15000, 0, '')
  ) AS l (fej, tetel, menny, szamlazva, ar, atlagar, megj)
  JOIN tetel t ON t.kod = l.tetel
  JOIN afa_kulcs a ON a.kod = t.afa_kulcs
  JOIN raktar_mozgas_fej f ON f.kod = l.fej
 ORDER BY l.fej, l.tetel;

UPDATE raktar_mozgas SET ekaer_szam = 'E' || to_char(current_date - 200, 'YYMMDD') || 'A0012345'
 WHERE fej_kod = 7 AND tetel_kod = 11;

-- Header totals from the lines, at full quantities.
UPDATE raktar_mozgas_fej f
   SET netto_arbevetel_vegosszeg_huf = s.netto_huf,
       brutto_arbevetel_vegosszeg_huf = s.brutto_huf,
       netto_arbevetel_vegosszeg = round(s.netto_huf / f.arfolyam, 2),
       brutto_arbevetel_vegosszeg = round(s.brutto_huf / f.arfolyam, 2)
  FROM (SELECT fej_kod,
               round(sum(mennyiseg * netto_egysegar_huf), 2) AS netto_huf,
               round(sum(mennyiseg * brutto_egysegar_huf), 2) AS brutto_huf
          FROM raktar_mozgas
         GROUP BY fej_kod) s
 WHERE s.fej_kod = f.kod;

-- The customer's data as printed on each document.
INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, partner_cim,
                                 partner_orszag, partner_adoszam)
SELECT f.kod, p.nev, p.iszam, p.telepules, p.cim, p.orszag, p.adoszam
  FROM raktar_mozgas_fej f
  JOIN partner p ON p.kod = f.partner_kod
 ORDER BY f.kod;

INSERT INTO bizonylatszoveg (sor_kod, nev, sor2, sor3, sor4, mee, afa_leiras, tetel_azonosito_kod,
                             szoveges_kod, vonalkod, egy_egyseg_sulya)
SELECT r.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, m.lang_0000040e, a.afa_leiras, t.szoveges_kod,
       t.szoveges_kod, t.vonalkod, t.egy_egyseg_sulya
  FROM raktar_mozgas r
  JOIN tetel t ON t.kod = r.tetel_kod
  JOIN afa_kulcs a ON a.kod = t.afa_kulcs
  JOIN mennyisegi_egyseg m ON m.kod = t.mennyisegi_egyseg
 ORDER BY r.kod;

-- Serial numbers of six radiators, moved by the radiator line of invoice 13.
INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg)
SELECT (SELECT kod FROM raktar_mozgas WHERE fej_kod = 13 AND tetel_kod = 9), te.kod, 1
  FROM tetel_egyedi te
 WHERE te.tetel_kod = 9
 ORDER BY te.kod;

------------------------------------------------------------------------------
-- Supplier invoices
------------------------------------------------------------------------------

INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, bizonylatszam, kelte, telj_datum, fiz_hatarido,
                               deviza_nev, arfolyam, netto_vegosszeg, brutto_vegosszeg,
                               netto_vegosszeg_huf, brutto_vegosszeg_huf, fizetendo, fizetendo_huf, megjegyzes,
                               partner_nev, partner_orszag, partner_iszam, partner_telepules, partner_cim,
                               c_userid, c_date, c_time)
SELECT v.kod, v.projekt, v.partner, v.szam || '/' || to_char(current_date + v.kelte, 'YYYY'),
       current_date + v.kelte, current_date + v.telj, current_date + v.fiz,
       v.deviza, v.arfolyam,
       v.netto, round(v.netto * (1 + v.afa / 100.0), 2),
       round(v.netto * v.arfolyam, 2), round(v.netto * (1 + v.afa / 100.0) * v.arfolyam, 2),
       round(v.netto * (1 + v.afa / 100.0), 2), round(v.netto * (1 + v.afa / 100.0) * v.arfolyam, 2),
       v.megjegyzes, p.nev, p.orszag, p.iszam, p.telepules, p.cim,
       'admin', current_date + v.kelte + 2, TIME '11:20:00'
  FROM (VALUES
    (1, 1, 14, 'KT-01187', -380, -381, -372, 'HUF', 1.0, 3200000.00, 27, 'Falazóelemek, betonacél'),
    (2, 1, 10, 'VV-2231', -58, -60, -28, 'HUF', 1.0, 1450000.00, 27, 'Acél kiegészítők'),
    (3, 1, 14, 'KT-01544', -8, -9, 22, 'HUF', 1.0, 640000.00, 27, 'Hőszigetelő ragasztó, háló'),
    (4, 2, 10, 'VV-2017', -210, -212, -180, 'HUF', 1.0, 5800000.00, 27, 'Szelvényacél'),
    (5, 2, 18, 'ASH-24-0871', -190, -192, -160, 'EUR', 390.0, 12000.00, 0, 'Lemezáru, Közösségen belüli beszerzés'),
    (6, 3, 11, 'PEG-0456', -140, -141, -110, 'HUF', 1.0, 2150000.00, 27, 'Alvállalkozói szerelés'),
    (7, 3, 4, 'AV-7781', -35, -36, -5, 'HUF', 1.0, 980000.00, 27, 'Villamos anyagok'),
    (8, 4, 4, 'AV-7802', -30, -31, 0, 'HUF', 1.0, 420000.00, 27, 'Megszakítók, sorkapcsok'),
    (9, 6, 4, 'AV-5120', -830, -832, -800, 'HUF', 1.0, 1900000.00, 27, 'Kábel és szerelvények'),
    (10, 7, 7, 'BF-0098', -40, -41, -10, 'HUF', 1.0, 2600000.00, 0, 'Zsaluzat bérlet (alanyi adómentes)'),
    (11, 11, 16, 'ZU-3340', -20, -21, 10, 'HUF', 1.0, 760000.00, 27, 'Üvegezés'),
    (12, 12, 10, 'VV-2288', -60, -62, -30, 'HUF', 1.0, 1300000.00, 27, 'Hegesztőanyag'),
    (13, 0, 7, 'BF-0112', -15, -16, 15, 'HUF', 1.0, 180000.00, 0, 'Irodai bútor javítása'),
    (14, 8, 11, 'PEG-0390', -240, -241, -210, 'HUF', 1.0, 350000.00, 27, 'Műszeres mérés'),
    (15, 2, 15, 'SG-24-118', -75, -76, -45, 'HUF', 1.0, 2300000.00, 27, 'Daru bérlet')
  ) AS v (kod, projekt, partner, szam, kelte, telj, fiz, deviza, arfolyam, netto, afa, megjegyzes)
  JOIN partner p ON p.kod = v.partner;

------------------------------------------------------------------------------
-- Cash and bank movements
------------------------------------------------------------------------------

-- Customer payments: share of the document's gross total in its own currency.
INSERT INTO penzeszkoz_iktato (penzeszkoz, bizonylatszam, raktar_mozgas_fej_kod, partner_kod, datum, osszeg,
                               deviza_nev, megjegyzes, c_userid, c_date, c_time)
SELECT CASE WHEN v.penztar THEN 'Pénztár' ELSE 'OTP bankszámla' END,
       CASE WHEN v.penztar THEN 'PB-' ELSE 'BK-' END || to_char(current_date + v.datum, 'YYYYMMDD') || '-' || v.fej,
       v.fej, v.fizeto, current_date + v.datum,
       coalesce(v.fix, round(f.brutto_arbevetel_vegosszeg * v.resz, 2)), f.deviza_nev, v.megj,
       'admin', current_date + v.datum, TIME '14:05:00'
  FROM (VALUES
    (2, 2, -360, 1.0, NULL::numeric, false, ''),
    (6, 2, -395, 1.0, NULL, false, 'Előleg'),
    (4, 2, -20, 0.5, NULL, false, 'Részfizetés'),
    (7, 1, -165, 0.6, NULL, false, 'Részfizetés'),
    (7, 1, -140, 0.4, NULL, false, 'Hátralék kiegyenlítése'),
    (13, 3, -110, 0.7, NULL, false, 'Részfizetés'),
    (13, 11, -100, 0.3, NULL, false, 'Harmadik fél fizetése a vevő helyett'),
    (19, 5, -805, 1.0, NULL, false, ''),
    (20, 5, -548, 1.0, NULL, false, ''),
    (21, 17, -12, 1.0, NULL, false, ''),
    (23, 9, -218, 1.0, NULL, false, ''),
    (25, 12, -22, 1.0, NULL, false, 'Előleg'),
    (26, 18, -30, NULL, 5000.00, false, 'Teilzahlung'),
    (28, 13, -50, 1.0, NULL, true, 'Készpénzes fizetés'),
    (29, 20, -668, 1.0, NULL, false, '')
  ) AS v (fej, fizeto, datum, resz, fix, penztar, megj)
  JOIN raktar_mozgas_fej f ON f.kod = v.fej;

-- Supplier payments.
INSERT INTO penzeszkoz_iktato (penzeszkoz, bizonylatszam, szallitoi_szamlak_kod, partner_kod, datum, osszeg,
                               deviza_nev, megjegyzes, c_userid, c_date, c_time)
SELECT 'OTP bankszámla', 'BK-' || to_char(current_date + v.datum, 'YYYYMMDD') || '-S' || v.szla,
       v.szla, s.partner_kod, current_date + v.datum, round(s.fizetendo * v.resz, 2), s.deviza_nev, v.megj,
       'admin', current_date + v.datum, TIME '15:40:00'
  FROM (VALUES
    (1, -370, 1.0, ''),
    (2, -27, 0.5, 'Részfizetés'),
    (4, -182, 0.5, 'Részfizetés'),
    (4, -178, 0.5, 'Hátralék'),
    (5, -158, 1.0, 'EUR átutalás'),
    (6, -108, 1.0, ''),
    (9, -801, 1.0, ''),
    (10, -9, 0.4, 'Részfizetés'),
    (12, -31, 1.0, ''),
    (14, -209, 1.0, ''),
    (15, -44, 0.4, 'Részfizetés, vitatott tétel miatt')
  ) AS v (szla, datum, resz, megj)
  JOIN szallitoi_szamlak s ON s.kod = v.szla;

------------------------------------------------------------------------------
-- Planned items and corrections of the projects
------------------------------------------------------------------------------

-- tipus 1: planned item. novekedes is net (income positive, cost negative),
-- afa its VAT at 27 %; the reverse-charged, the export and the empty project
-- carry no VAT.
INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, partner_kod, leiras,
                                 c_userid, c_date, c_time)
SELECT v.projekt, 1, current_date + v.datum, current_date + v.datum + v.pu,
       v.netto, round(v.netto * v.kulcs, 4), v.partner, v.leiras,
       'admin2', current_date + least(v.datum, 0) - 30, TIME '08:45:00'
  FROM (VALUES
    (1, 2, -390, 10, 9500000, 0.27, 'Vállalkozói díj, 1. részszámla'),
    (1, 14, -385, 10, -3300000, 0.27, 'Falazóanyag, betonacél'),
    (1, 2, -60, 30, 4200000, 0.27, 'Vállalkozói díj, 2. részszámla'),
    (1, 10, -58, 30, -1500000, 0.27, 'Hőszigetelés anyagköltsége'),
    (1, 2, 20, 10, 3800000, 0.27, 'Végszámla'),
    (1, 14, 15, 10, -900000, 0.27, 'Festés alvállalkozóval'),
    (2, 1, -205, 30, 12000000, 0.27, 'Acélszerkezet gyártása'),
    (2, 10, -200, 30, -6000000, 0.27, 'Szelvényacél'),
    (2, 18, -190, 30, -4700000, 0.27, 'Import lemezáru'),
    (2, 1, -30, 30, 3500000, 0.27, 'Havi szállítások'),
    (2, 1, 60, 30, 2000000, 0.27, 'Utólagos szerelés'),
    (2, 15, 45, 30, -800000, 0.27, 'Daru bérlet'),
    (3, 3, -150, 30, 11000000, 0.27, 'Fűtéskorszerűsítés'),
    (3, 11, -140, 30, -2400000, 0.27, 'Alvállalkozói szerelés'),
    (3, 4, -35, 30, -1000000, 0.27, 'Villamos anyagok'),
    (3, 3, 40, 30, 2500000, 0.27, 'Pótmunkák'),
    (5, 8, 120, 30, 25000000, 0.27, 'Szerkezetépítés, 1. ütem'),
    (5, 14, 100, 10, -14000000, 0.27, 'Alapanyagok'),
    (5, 8, 300, 30, 18000000, 0.27, 'Szerkezetépítés, 2. ütem'),
    (5, 10, 280, 10, -9500000, 0.27, 'Acél és zsaluzat'),
    (6, 5, -830, 10, 6200000, 0.27, 'Villamos hálózat'),
    (6, 4, -835, 10, -1900000, 0.27, 'Kábel és szerelvények'),
    (7, 17, -50, 30, 8500000, 0, 'Szerkezetépítés 1. ütem (fordított adózás)'),
    (7, 17, -8, 30, 6200000, 0, 'Szerkezetépítés 2. ütem (fordított adózás)'),
    (7, 7, -42, 30, -2600000, 0, 'Zsaluzat bérlet'),
    (7, 17, 60, 30, 4000000, 0, 'Szerkezetépítés 3. ütem (fordított adózás)'),
    (8, 9, -260, 30, 3000000, 0.27, 'Felmérés és tervezés'),
    (8, 11, -245, 30, -350000, 0.27, 'Műszeres mérés'),
    (8, 9, 90, 30, 1500000, 0.27, 'Kiviteli terv (felfüggesztés után)'),
    (9, 20, -720, 8, 1800000, 0.27, 'Tanúsítványok'),
    (10, 13, 45, 0, 1800000, 0.27, 'Villanyszerelés (ajánlat szerint)'),
    (10, 4, 40, 10, -600000, 0.27, 'Villamos anyagok'),
    (11, 12, -30, 30, 3000000, 0.27, 'Előleg'),
    (11, 12, 35, 30, 5000000, 0.27, 'Negyedéves teljesítés'),
    (11, 16, -20, 30, -760000, 0.27, 'Üvegezés'),
    (11, 11, 30, 30, -1200000, 0.27, 'Alvállalkozói szerelés'),
    (12, 18, -70, 30, 3900000, 0, 'Acélszerkezet export (EUR)'),
    (12, 10, -60, 30, -1300000, 0.27, 'Hegesztőanyag'),
    -- the everyday projects: the contract price, materials and some final invoices
    (13, 1, -111, 30, 3800000, 0.27, 'Vállalkozói díj'),
    (13, 14, -116, 15, -1730000, 0.27, 'Anyagköltség'),
    (14, 1, -344, 30, 6700000, 0.27, 'Vállalkozói díj'),
    (14, 14, -349, 15, -4670000, 0.27, 'Anyagköltség'),
    (14, 1, -106, 30, 2100000, 0.27, 'Végszámla'),
    (15, 2, -167, 30, 4700000, 0.27, 'Vállalkozói díj'),
    (15, 14, -172, 15, -3630000, 0.27, 'Anyagköltség'),
    (16, 2, -94, 30, 8000000, 0.27, 'Vállalkozói díj'),
    (16, 14, -99, 15, -5830000, 0.27, 'Anyagköltség'),
    (16, 2, 170, 30, 2500000, 0.27, 'Végszámla'),
    (17, 3, -332, 30, 3300000, 0.27, 'Vállalkozói díj'),
    (17, 14, -337, 15, -1640000, 0.27, 'Anyagköltség'),
    (17, 3, -75, 30, 600000, 0.27, 'Végszámla'),
    (18, 3, -118, 30, 5800000, 0.27, 'Vállalkozói díj'),
    (18, 14, -123, 15, -2700000, 0.27, 'Anyagköltség'),
    (18, 3, 185, 30, 4000000, 0.27, 'Végszámla'),
    (19, 5, -131, 30, 7200000, 0.27, 'Vállalkozói díj'),
    (19, 14, -136, 15, -4130000, 0.27, 'Anyagköltség'),
    (19, 5, 176, 30, 2400000, 0.27, 'Végszámla'),
    (20, 5, -69, 30, 10800000, 0.27, 'Vállalkozói díj'),
    (20, 14, -74, 15, -5140000, 0.27, 'Anyagköltség'),
    (21, 6, -114, 30, 5700000, 0.27, 'Vállalkozói díj'),
    (21, 14, -119, 15, -3310000, 0.27, 'Anyagköltség'),
    (22, 6, -379, 30, 1500000, 0.27, 'Vállalkozói díj'),
    (22, 14, -384, 15, -1170000, 0.27, 'Anyagköltség'),
    (22, 6, -182, 30, 3600000, 0.27, 'Végszámla'),
    (23, 8, -264, 30, 6800000, 0.27, 'Vállalkozói díj'),
    (23, 14, -269, 15, -5060000, 0.27, 'Anyagköltség'),
    (24, 8, -227, 30, 9400000, 0.27, 'Vállalkozói díj'),
    (24, 14, -232, 15, -4500000, 0.27, 'Anyagköltség'),
    (24, 8, 52, 30, 2600000, 0.27, 'Végszámla'),
    (25, 9, -313, 30, 9800000, 0.27, 'Vállalkozói díj'),
    (25, 14, -318, 15, -5440000, 0.27, 'Anyagköltség'),
    (25, 9, -41, 30, 4000000, 0.27, 'Végszámla'),
    (26, 9, 7, 30, 8600000, 0.27, 'Vállalkozói díj'),
    (26, 14, 2, 15, -5030000, 0.27, 'Anyagköltség'),
    (27, 11, -62, 30, 4900000, 0.27, 'Vállalkozói díj'),
    (27, 14, -67, 15, -3770000, 0.27, 'Anyagköltség'),
    (28, 11, -135, 30, 9700000, 0.27, 'Vállalkozói díj'),
    (28, 14, -140, 15, -5120000, 0.27, 'Anyagköltség'),
    (29, 12, -61, 30, 5000000, 0.27, 'Vállalkozói díj'),
    (29, 14, -66, 15, -3780000, 0.27, 'Anyagköltség'),
    (30, 12, -170, 30, 8600000, 0.27, 'Vállalkozói díj'),
    (30, 14, -175, 15, -5510000, 0.27, 'Anyagköltség'),
    (30, 12, 41, 30, 1200000, 0.27, 'Végszámla'),
    (31, 12, -206, 30, 6700000, 0.27, 'Vállalkozói díj'),
    (31, 14, -211, 15, -4980000, 0.27, 'Anyagköltség'),
    (32, 13, -267, 30, 5900000, 0.27, 'Vállalkozói díj'),
    (32, 14, -272, 15, -3130000, 0.27, 'Anyagköltség'),
    (33, 14, -264, 30, 2800000, 0.27, 'Vállalkozói díj'),
    (33, 14, -269, 15, -2070000, 0.27, 'Anyagköltség'),
    (34, 15, -149, 30, 4200000, 0.27, 'Vállalkozói díj'),
    (34, 14, -154, 15, -2380000, 0.27, 'Anyagköltség'),
    (35, 15, -176, 30, 10800000, 0.27, 'Vállalkozói díj'),
    (35, 14, -181, 15, -5660000, 0.27, 'Anyagköltség'),
    (35, 15, -96, 30, 2100000, 0.27, 'Végszámla'),
    (36, 16, -106, 30, 4900000, 0.27, 'Vállalkozói díj'),
    (36, 14, -111, 15, -2470000, 0.27, 'Anyagköltség'),
    (37, 17, -10, 30, 12000000, 0.27, 'Vállalkozói díj'),
    (37, 14, -15, 15, -6110000, 0.27, 'Anyagköltség'),
    (38, 17, -48, 30, 6700000, 0.27, 'Vállalkozói díj'),
    (38, 14, -53, 15, -4410000, 0.27, 'Anyagköltség'),
    (38, 17, 90, 30, 3200000, 0.27, 'Végszámla'),
    (39, 19, -117, 30, 5000000, 0.27, 'Vállalkozói díj'),
    (39, 14, -122, 15, -2950000, 0.27, 'Anyagköltség'),
    (40, 20, -22, 30, 6500000, 0.27, 'Vállalkozói díj'),
    (40, 14, -27, 15, -4940000, 0.27, 'Anyagköltség'),
    (41, 20, -115, 30, 8900000, 0.27, 'Vállalkozói díj'),
    (41, 14, -120, 15, -5560000, 0.27, 'Anyagköltség'),
    (41, 20, 167, 30, 2500000, 0.27, 'Végszámla'),
    (42, 21, -205, 30, 7400000, 0.27, 'Vállalkozói díj'),
    (42, 14, -210, 15, -3540000, 0.27, 'Anyagköltség'),
    (43, 1, -57, 30, 9700000, 0.27, 'Vállalkozói díj'),
    (43, 14, -62, 15, -5710000, 0.27, 'Anyagköltség'),
    (43, 1, 252, 30, 3300000, 0.27, 'Végszámla'),
    (44, 2, -124, 30, 9600000, 0.27, 'Vállalkozói díj'),
    (44, 14, -129, 15, -6630000, 0.27, 'Anyagköltség'),
    (44, 2, 64, 30, 2100000, 0.27, 'Végszámla'),
    (45, 6, -144, 30, 2700000, 0.27, 'Vállalkozói díj'),
    (45, 14, -149, 15, -1670000, 0.27, 'Anyagköltség'),
    (46, 11, -51, 30, 8600000, 0.27, 'Vállalkozói díj'),
    (46, 14, -56, 15, -4730000, 0.27, 'Anyagköltség'),
    (46, 11, 109, 30, 3500000, 0.27, 'Végszámla'),
    (47, 3, -312, 30, 5300000, 0.27, 'Vállalkozói díj'),
    (47, 14, -317, 15, -4200000, 0.27, 'Anyagköltség'),
    (47, 3, -22, 30, 2600000, 0.27, 'Végszámla'),
    -- the empty project: office rent and interest, outside every project
    (0, 0, -90, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, -60, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, -30, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, 0, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, 30, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, 60, 0, -450000, 0, 'Irodabérlet'),
    (0, 0, 10, 0, 120000, 0, 'Betéti kamat'),
    -- the new site is paid before the investment loan arrives: the balance dips
    -- below zero for about a month in the coming months
    (0, 0, 75, 0, -270000000, 0, 'Új telephely vételára'),
    (0, 0, 105, 0, 60000000, 0, 'Beruházási hitel folyósítása')
  ) AS v (projekt, partner, datum, pu, netto, kulcs, leiras);

-- tipus 4 payables and 5 receivables corrections: datum and novekedes only,
-- VAT and settlement date stay empty.
INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, partner_kod, leiras,
                                 c_userid, c_date, c_time)
SELECT v.projekt, v.tipus, current_date + v.datum, NULL, v.osszeg, NULL, p.partner_kod, v.leiras,
       'admin2', current_date + v.datum, TIME '16:10:00'
  FROM (VALUES
    (1, 5, -20, -150000, 'Kötbér levonása a vevői követelésből'),
    (1, 4, -25, 80000, 'Szállítói jóváírás'),
    (2, 4, -150, -250000, 'Szállítói késedelmi kamat'),
    (2, 5, -120, 100000, 'Vevői túlfizetés'),
    (3, 5, -90, 45000, 'Kerekítési különbözet')
  ) AS v (projekt, tipus, datum, osszeg, leiras)
  JOIN projektek p ON p.kod = v.projekt;

------------------------------------------------------------------------------
-- Hand corrections of the calendar
------------------------------------------------------------------------------

-- All five amounts are filled (0 where unused), so each row counts in the
-- running balances.
INSERT INTO "_Flw_naptar_korrekcio" (datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett)
SELECT current_date + v.datum, v.terv, v.varhato, v.teny, v.fizetendo, v.fizetett
  FROM (VALUES
    (-400, 0, 0, 8000000, 0, 0),
    (-180, 0, 0, 0, 0, 1250000),
    (-90, 0, 0, 0, 350000, 0),
    (-90, 0, 0, 0, 0, 350000),
    (15, 2000000, 0, 0, 0, 0),
    (45, 0, 0, 0, 1800000, 0)
  ) AS v (datum, terv, varhato, teny, fizetendo, fizetett);

------------------------------------------------------------------------------
-- Attached files
------------------------------------------------------------------------------

INSERT INTO fajl_tar (mappa, mappa_kod, nev, kiterjesztes, betoltve, leiras, partner_kod, projekt_kod,
                      tulajdonos, tulajdonos_userid,
                      jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
                      jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles)
SELECT 1, r.kod, 'Szerződések', '', localtimestamp(0) - interval '400 days', 'Debreceni irodaház szerződései',
       2, 1, 2, 'admin2', 1, 0, 0, 1, 1, 1
  FROM fajl_tar r
 WHERE r.mappa_kod = 0
 ORDER BY r.kod
 LIMIT 1;

INSERT INTO fajl_tar (mappa, mappa_kod, nev, kiterjesztes, betoltve, modositva, file_size_byte, leiras, fajl,
                      partner_kod, projekt_kod, tulajdonos, tulajdonos_userid,
                      jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
                      jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles)
SELECT 0, r.kod, v.nev, v.kit, localtimestamp(0) - v.kor * interval '1 day', NULL,
       octet_length(convert_to(v.szoveg, 'UTF8')), v.leiras, convert_to(v.szoveg, 'UTF8'),
       v.partner, v.projekt, 2, 'admin2', 1, 1, 0, 1, 1, 1
  FROM (VALUES
    ('Vallalkozasi_szerzodes', 'TXT', 405, 'Vállalkozási szerződés (kivonat)', 2, 1,
     E'Vállalkozási szerződés\r\nMegrendelő: Kovács és Társa Építőipari Kft.\r\nVállalkozó: Zelvik Demo Építő Kft.\r\nTárgy: irodaház felújítása, Debrecen, Piac utca 45.\r\n'),
    ('Arajanlat', 'TXT', 230, 'Árajánlat acélcsarnokra', 1, 2,
     E'Árajánlat\r\nAcélcsarnok gyártása és szerelése, Budapest, Váci út 99.\r\nNettó vállalási ár: 17 500 000 Ft\r\n'),
    ('Ajanlatkeres', 'TXT', 20, 'Ajánlatkérés e-mailben', 8, 5,
     E'Kérjük árajánlatukat apartmanház szerkezetépítésére.\r\n')
  ) AS v (nev, kit, kor, leiras, partner, projekt, szoveg)
 CROSS JOIN LATERAL (SELECT kod FROM fajl_tar WHERE mappa_kod = 0 ORDER BY kod LIMIT 1) r;

-- A sub-folder of the contracts and three real files: a PDF, a picture and a
-- spreadsheet, stored as their bytes.
INSERT INTO fajl_tar (mappa, mappa_kod, nev, kiterjesztes, betoltve, leiras, partner_kod, projekt_kod,
                      tulajdonos, tulajdonos_userid,
                      jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
                      jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles)
SELECT 1, f.kod, 'Aláírt példányok', '', localtimestamp(0) - interval '390 days', 'Aláírt, szkennelt szerződések',
       2, 1, 2, 'admin2', 1, 0, 0, 1, 1, 1
  FROM fajl_tar f
 WHERE f.mappa = 1 AND f.nev = 'Szerződések';

INSERT INTO fajl_tar (mappa, mappa_kod, nev, kiterjesztes, betoltve, modositva, file_size_byte, leiras, fajl,
                      partner_kod, projekt_kod, tulajdonos, tulajdonos_userid,
                      jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
                      jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles)
SELECT 0, r.kod, v.nev, v.kit, localtimestamp(0) - v.kor * interval '1 day',
       localtimestamp(0) - v.modositva * interval '1 day', octet_length(v.fajl), v.leiras, v.fajl,
       v.partner, v.projekt, 2, 'admin2', 1, 1, 0, 1, 1, 1
  FROM (VALUES
    ('Vallalkozasi_szerzodes_alairt', 'PDF', 388, NULL::integer, 'Aláírt vállalkozási szerződés', 2, 1, decode(
    '255044462d312e340a312030206f626a0a3c3c202f54797065202f436174616c6f67202f5061676573203220302052203e3e' ||
    '0a656e646f626a0a322030206f626a0a3c3c202f54797065202f5061676573202f4b696473205b33203020525d202f436f75' ||
    '6e742031203e3e0a656e646f626a0a332030206f626a0a3c3c202f54797065202f50616765202f506172656e742032203020' ||
    '52202f4d65646961426f78205b30203020353935203834325d202f436f6e74656e7473203420302052202f5265736f757263' ||
    '6573203c3c202f466f6e74203c3c202f4631203520302052203e3e203e3e203e3e0a656e646f626a0a342030206f626a0a3c' ||
    '3c202f4c656e67746820313138203e3e0a73747265616d0a4254202f46312031382054662037322037373020546420285661' ||
    '6c6c616c6b6f7a61736920737a65727a6f646573202d20616c616972742070656c64616e792920546a2030202d3238205464' ||
    '202f46312031322054662028446562726563656e2c205069616320757463612034352e2920546a2045540a656e6473747265' ||
    '616d0a656e646f626a0a352030206f626a0a3c3c202f54797065202f466f6e74202f53756274797065202f5479706531202f' ||
    '42617365466f6e74202f48656c766574696361203e3e0a656e646f626a0a787265660a3020360a3030303030303030303020' ||
    '36353533352066200a30303030303030303039203030303030206e200a30303030303030303538203030303030206e200a30' ||
    '303030303030313135203030303030206e200a30303030303030323431203030303030206e200a3030303030303034313020' ||
    '3030303030206e200a747261696c65720a3c3c202f53697a652036202f526f6f74203120302052203e3e0a73746172747872' ||
    '65660a3438300a2525454f460a', 'hex')),
    ('Csarnok_alaprajz', 'PNG', 220, 200, 'Acélcsarnok alaprajza', 1, 2, decode(
    '89504e470d0a1a0a0000000d49484452000000600000004008020000006a56e55900000d344944415478daeddc47ceebd876' ||
    '80d1371c0fc203f3c82ae75cca81ca47142f299162504e5d1beb7f4dc18d82e1d615d600840f1479f606a17ffdc77ffed767' ||
    'ff8b7f7d4ef039d0ff51a0bfc3172dda74e8d2a3cf802123c644e18b095366cc59b06445604dcc86247cf13fdfe453f82225' ||
    '63cb8e9c823d2515350d87f0c59113672e5cb971e7c193176f037dd9a24d872e3dfa0c1832624c14be9c3065c69c054b5604' ||
    'd6c46c48c297027d9992b165474ec19e928a9a8643f8f2c8893317aedcb8f3e0c98bb781be6ad1a643971e7d060c1931260a' ||
    '5f4d983263ce82252b026b623624e12b81be4ac9d8b223a7604f49454dc3217c75e4c4990b576edc79f0e4c5db405fb768d3' ||
    'a14b8f3e03868c181385af274c993167c192158135311b92f0b5405fa7646cd99153b0a7a4a2a6e110be3e72e2cc852b37ee' ||
    '3c78f2e26da06f5ab4e9d0a5479f0143468c89c23713a6cc98b360c98ac09a980d49f846a06f5232b6ecc829d8535251d370' ||
    '08df1c3971e6c2951b771e3c79f136d0b72dda74e8d2a3cf802123c644e1db095366cc59b06445604dcc86247c2bd0b72919' ||
    '5b76e414ec29a9a86938846f8f9c3873e1ca8d3b0f9ebc781be8bb166d3a74e9d167c0901163a2f0dd842933e62c58b222b0' ||
    '26664312be13e8bb948c2d3b720af69454d4341cc277474e9cb970e5c69d074f5ebc0df47d8b361dbaf4e83360c8883151f8' ||
    '7ec2941973162c59115813b32109df0bf47d4ac6961d39057b4a2a6a1a0ee1fb2327ce5cb872e3ce83272fde06faa1459b0e' ||
    '5d7af4193064c49828fc3061ca8c390b96ac08ac89d990841f04fa212563cb8e9c823d2515350d87f0c39113672e5cb971e7' ||
    'c193176f03fdd8a24d872e3dfa0c1832624c147e9c3065c69c054b5604d6c46c48c28f02fd9892b165474ec19e928a9a8643' ||
    'f8f1c8893317aedcb8f3e0c98bb7817e6ad1a643971e7d060c1931260a3f4d983263ce82252b026b623624e127817e4ac9d8' ||
    'b223a7604f49454dc321fc74e4c4990b576edc79f0e4c5db403fb768d3a14b8f3e03868c1813859f274c993167c192158135' ||
    '311b92f0b3403fa7646cd99153b0a7a4a2a6e1107e3e72e2cc852b37ee3c78f2e26da05f5ab4e9d0a5479f0143468c89c22f' ||
    '13a6cc98b360c98ac09a980d49f845a05f5232b6ecc829d8535251d37008bf1c3971e6c2951b771e3c79f136d0af2dda74e8' ||
    'd2a3cf802123c644e1d7095366cc59b06445604dcc8624fc2ad0af29195b76e414ec29a9a86938845f8f9c3873e1ca8d3b0f' ||
    '9ebcf81ce89f04faad459b0e5d7af4193064c49828fc3661ca8c390b96ac08ac89d99084df04fa2d2563cb8e9c823d251535' ||
    '0d87f0db9113672e5cb971e7c193176f03fddea24d872e3dfa0c1832624c147e9f3065c69c054b5604d6c46c48c2ef02fd9e' ||
    '92b165474ec19e928a9a8643f8fdc8893317aedcb8f3e0c98bb781fe68d1a643971e7d060c1931260a7f4c983263ce82252b' ||
    '026b623624e10f81fe48c9d8b223a7604f49454dc321fc71e4c4990b576edc79f0e4c5db407fb668d3a14b8f3e03868c1813' ||
    '853f274c993167c192158135311b92f0a7407fa6646cd99153b0a7a4a2a6e110fe3c72e2cc852b37ee3c78f2e26da0bf5ab4' ||
    'e9d0a5479f0143468c89c25f13a6cc98b360c98ac09a980d49f84ba0bf5232b6ecc829d8535251d370087f1d3971e6c2951b' ||
    '771e3c79f136d0df2dda74e8d2a3cf802123c644e1ef095366cc59b06445604dcc8624fc2dd0df29195b76e414ec29a9a869' ||
    '3884bf8f9c3873e1ca8d3b0f9ebc781ba8d5a24d872e3dfa0c1832624c145a13a6cc98b360c98ac09a980d496809d44ac9d8' ||
    'b223a7604f49454dc321b48e9c3873e1ca8d3b0f9ebc781ba8dda24d872e3dfa0c1832624c14da13a6cc98b360c98ac09a98' ||
    '0d49680bd44ec9d8b223a7604f49454dc321b48f9c3873e1ca8d3b0f9ebc781ba8d3a24d872e3dfa0c1832624c143a13a6cc' ||
    '98b360c98ac09a980d49e808d449c9d8b223a7604f49454dc321748e9c3873e1ca8d3b0f9ebc781ba8dba24d872e3dfa0c18' ||
    '32624c14ba13a6cc98b360c98ac09a980d49e80ad44dc9d8b223a7604f49454dc321748f9c3873e1ca8d3b0f9ebc781ba8d7' ||
    'a24d872e3dfa0c1832624c147a13a6cc98b360c98ac09a980d49e809d44bc9d8b223a7604f49454dc321f48e9c3873e1ca8d' ||
    '3b0f9ebc781ba8dfa24d872e3dfa0c1832624c14fa13a6cc98b360c98ac09a980d49e80bd44fc9d8b223a7604f49454dc321' ||
    'f48f9c3873e1ca8d3b0f9ebc781b68d0a24d872e3dfa0c1832624c140613a6cc98b360c98ac09a980d4918083448c9d8b223' ||
    'a7604f49454dc3210c8e9c3873e1ca8d3b0f9ebc781b68d8a24d872e3dfa0c1832624c148613a6cc98b360c98ac09a980d49' ||
    '180a344cc9d8b223a7604f49454dc3210c8f9c3873e1ca8d3b0f9ebcf8fc76c73f79bb63d4a24d872e3dfa0c1832624c1446' ||
    '13a6cc98b360c98ac09a980d4918b9824629195b76e414ec29a9a8693884d19113672e5cb971e7c193176f038d5bb4e9d0a5' ||
    '479f0143468c89c278c2941973162c59115813b321096381c629195b76e414ec29a9a8693884f19113672e5cb971e7c19317' ||
    '6f03452dda74e8d2a3cf802123c644219a3065c69c054b5604d6c46c484224509492b165474ec19e928a9a8643888e9c3873' ||
    'e1ca8d3b0f9ebc781b68d2a24d872e3dfa0c1832624c142613a6cc98b360c98ac09a980d4998083449c9d8b223a7604f4945' ||
    '4dc3214c8e9c3873e1ca8d3b0f9ebc781b68daa24d872e3dfa0c1832624c14a613a6cc98b360c98ac09a980d49980a344dc9' ||
    'd8b223a7604f49454dc3214c8f9c3873e1ca8d3b0f9ebc781b68d6a24d872e3dfa0c1832624c146613a6cc98b360c98ac09a' ||
    '980d499809344bc9d8b223a7604f49454dc321cc8e9c3873e1ca8d3b0f9ebc781b68dea24d872e3dfa0c1832624c14e613a6' ||
    'cc98b360c98ac09a980d49980b344fc9d8b223a7604f49454dc321cc8f9c3873e1ca8d3b0f9ebc781b68d1a24d872e3dfa0c' ||
    '1832624c141613a6cc98b360c98ac09a980d495808b448c9d8b223a7604f49454dc3212c8e9c3873e1ca8d3b0f9ebc781b68' ||
    'd9a24d872e3dfa0c1832624c149613a6cc98b360c98ac09a980d49580ab44cc9d8b223a7604f49454dc3212c8f9c3873e1ca' ||
    '8d3b0f9ebc781b68d5a24d872e3dfa0c1832624c145613a6cc98b360c98ac09a980d495809b44ac9d8b223a7604f49454dc3' ||
    '21ac8e9c3873e1ca8d3b0f9ebc781be8dfabd08f7ddfc752eb6373f3b19ef898c13f06cd8f69eae344fc71ec8bc2bf9fde1f' ||
    '8fa88ffbf0c7cde6e317f571d97cb4f9f8ac89d99084205048c9d8b223a7604f49454dc321842327ce5cb872e3ce83272fde' ||
    '065ab768d3a14b8f3e03868c181385f5842933e62c58b2e223ce9a980d49580bb44ec9d8b223a7604f49454dc321ac8f9c38' ||
    '73e1ca8d3b0f9ebc781b286ed1a643971e7d060c1931260af1842933e62c58b2e2e3ba5913b32109b140714ac6961d39057b' ||
    '4a2a6a1a0e213e72e2cc852b37ee3c78f2e26da04d8b361dbaf4e83360c8883151d84c983263ce82252b3e7e526b62362461' ||
    '23d0262563cb8e9c823d2515350d87b03972e2cc852b37ee3c78f2e26da0a4459b0e5d7af4193064c498282413a6cc98b360' ||
    'c90a779b644dcc862424022529195b76e414ec29a9a8693884e4c8893317aedcb8f3e0c98bb7813eb568d3a14b8f3e03868c' ||
    '1813854f13a6cc98b360c98ac09a980d49f824d0a7948c2d3b720af69454d4341cc2a72327ce5cb872e3ce83272f3e07fa27' ||
    '81d2166d3a74e9d167c0901163a2904e983263ce82252b3e9ee36b6236242115284dc9d8b223a7604f49454dc321a4474e9c' ||
    'b970e5c69d074f5ebc0d94b568d3a14b8f3e03868c1813856cc2941973162c59f171c45913b321099940594ac6961d39057b' ||
    '4a2a6a1a0e213b72e2cc852b37ee3c78f2e26da06d8b361dbaf4e83360c8883151d84e983263ce82252b3e4e7f6b62362461' ||
    '2bd0362563cb8e9c823d2515350d87b03d72e2cc852b37ee3c78f2e26da05d8b361dbaf4e83360c8883151d84d983263ce82' ||
    '252b3e0ec66b6236246127d02e2563cb8e9c823d2515350d87b03b72e2cc852b37ee3c78f2e26da0bc459b0e5d7af4193064' ||
    'c49828e413a6cc98b360c98a8f99614dcc8624e402e529195b76e414ec29a9a8693884fcc8893317aedcb8f3e0c98bb7818a' ||
    '166d3a74e9d167c0901163a2504c983263ce82252b3ec6a935311b92500854a4646cd99153b0a7a4a2a6e1108a2327ce5cb8' ||
    '72e3ce83272fde06dab768d3a14b8f3e03868c181385fd842933e62c58b2e263d25c13b321097b81f629195b76e414ec29a9' ||
    'a8693884fd9113672e5cb971e7c193176f03952dda74e8d2a3cf802123c644a19c3065c69c054b567c0ce16b623624a114a8' ||
    '4cc9d8b223a7604f49454dc32194474e9cb970e5c69d074f5ebc0d54b568d3a14b8f3e03868c1813856ac2941973162c59f1' ||
    'b19f5813b321099540554ac6961d39057b4a2a6a1a0ea13a72e2cc852b37ee3c78f2e26da0ba459b0e5d7af4193064c49828' ||
    'd413a6cc98b360c98a8fd5cd9a980d49a805aa5332b6ecc829d8535251d37008f59113672e5cb971e7c193176f03352dda74' ||
    'e8d2a3cf802123c644a1993065c69c054b567c6cb5d6c46c484223509392b165474ec19e928a9a8643688e9c3873e1ca8d3b' ||
    '0f9ebcf8fcf2c2e7ffeef81ce8ffc77f0320cb2d0b52ac706f0000000049454e44ae426082', 'hex')),
    ('Koltsegvetes', 'ODS', 215, 30, 'Költségvetés tételei', 1, 2, decode(
    '504b030414000000000000002100856c398a2e0000002e000000080000006d696d65747970656170706c69636174696f6e2f' ||
    '766e642e6f617369732e6f70656e646f63756d656e742e7370726561647368656574504b030414000000080077398d5d7f26' ||
    'd676b700000071010000150000004d4554412d494e462f6d616e69666573742e786d6c8d50cd0ac2300cbefb1423f7adea49' ||
    '8a9d379f401fa0b49916dab4acd9d0b7b71ba81311bce523df5fb23fdc82af46ecb38ba460d3aca14232d13aba28389f8ef5' ||
    '0e0eed6a1f34b90e33cbe750151de5175430f424a3ce2e4bd201b364236342b2d10c0189e5275fce492fb428b085f69dd639' ||
    '8f7551f7f737b71bbcaf93e6ab02b1b008689daef99e50814ec93ba3b9588a916c33f76a96759a9c7ad4365f1119c4ff8926' ||
    '124ff272cd8f6cc61b8b695d5cc5d7dbda07504b030414000000080077398d5df9a7259b35010000570400000b000000636f' ||
    '6e74656e742e786d6cc5944b4ec3301086f79c22f20a1621a51212b292546cba64433980eb4c69846347f604da9c850b64cd' ||
    '117231a67994a402545e228bc41effffcc7c8e9370b6c994f708d6a54647ece27cc23cd0d224a9be8fd8dd62ee5fb1597c12' ||
    '9ad52a95c013238b0c34fad268a4a7476eed78bb1ab1c26a6e844b1dd72203c751729383ee5d7ca8e64dad368262a98eb637' ||
    'e2911b3678b499b4adb7eb62803e6571cfb934c9763f71b90591b83500c6615bbdb97bed78572e62f5334206655d3946db35' ||
    '50f9d63c8d6cbe04a5f6e5852ac0c76d4e291c5ada756aa269328f177585a0c2a09bd2e020c9f7d2de0062fde29dcef1ecd3' ||
    'dcc121c42f615dcbba52ae04fb0025e08ff156ca0864a3157a99d3cbc9ee7aabda47fe05f9966841d1d9f81bda966c00db05' ||
    'beca3a0c91e0bde31f8c3e90e083df42fc0a504b0102140314000000000000002100856c398a2e0000002e00000008000000' ||
    '00000000000000008001000000006d696d6574797065504b0102140314000000080077398d5d7f26d676b700000071010000' ||
    '1500000000000000000000008001540000004d4554412d494e462f6d616e69666573742e786d6c504b010214031400000008' ||
    '0077398d5df9a7259b35010000570400000b000000000000000000000080013e010000636f6e74656e742e786d6c504b0506' ||
    '0000000003000300b20000009c0200000000', 'hex'))
  ) AS v (nev, kit, kor, modositva, leiras, partner, projekt, fajl)
 CROSS JOIN LATERAL (SELECT kod FROM fajl_tar WHERE mappa_kod = 0 ORDER BY kod LIMIT 1) r;

------------------------------------------------------------------------------
-- Settings, layouts, log
------------------------------------------------------------------------------

INSERT INTO _setup_main (nyugta_cime, fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, fajta6_nev,
                         tetel_nevsor2, tetel_nevsor3, tetel_nevsor4, tetel_megnevezes, tetel_megnevezes_delimiter,
                         deviza_nev, tetel_kep_max_meret, arazasimod,
                         szamla_bizonylat_hivatkozas_szallito, szamla_bizonylat_hivatkozas_projektszallito,
                         profromaszamla_peldanyszam, kimenomegrendeles_peldanyszam, penztarbiz_peldanyszam,
                         penztarbiz_ki_peldanyszam, penztarbiz_be_nyomtatas_letrejottekor,
                         penztarbiz_ki_nyomtatas_letrejottekor, arajanlat_peldanyszam,
                         fizetesi_hatarido_automatikus_szamitas)
VALUES ('Nyugta kísérő', 'Fajta 1.', 'Fajta 2.', 'Fajta 3.', 'Fajta 4.', 'Fajta 5.', 'Fajta 6.',
        '2. sor', '3. sor', '4. sor', '000001234', '-', 'HUF', 50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2);

-- The registry computes its balance columns only when the user's layout shows
-- them; the demo user has them visible at their designed places.
INSERT INTO _grids (userid, formname, columnname, "index", width, visible)
SELECT 'admin2', 'ProjektekForm', 'DBGridMAIN0' || v.oszlop, v.hely, 110, 1
  FROM (VALUES
    ('tervezett_bevetel', 14), ('tervezett_kiadas', 15), ('tervezett_egyenleg', 16),
    ('tenyleges_bevetel', 17), ('tenyleges_bevetel_szall', 18), ('tenyleges_kiadas', 19),
    ('tenyleges_egyenleg', 20), ('penzugyi_szamlak', 21)
  ) AS v (oszlop, hely);

INSERT INTO _masterlog (felhasznalo, muvelet, leiras, datum, ido)
SELECT 'admin2', 'PROJEKTEK', 'Új tétel rögzítve: ' || p.helyszin || '; ', p.rogzites, TIME '09:30:00'
  FROM projektek p
 WHERE p.kod > 0
 ORDER BY p.kod;

------------------------------------------------------------------------------
-- Housekeeping
------------------------------------------------------------------------------

-- What the program does at every start: the empty project is never
-- reverse-charged and points at the first reverse-charge VAT key.
UPDATE projektek SET forditott_adozas = 0,
       forditott_adozas_afakulcs = (SELECT kod FROM afa_kulcs WHERE forditott_adozas = 1 ORDER BY kod LIMIT 1)
 WHERE kod = 0;

-- Rows above were given explicit keys: move every key sequence past them.
DO $$
DECLARE
    r record;
    m integer;
BEGIN
    FOR r IN
        SELECT c.table_name, pg_get_serial_sequence(quote_ident(c.table_name), 'kod') AS seq
          FROM information_schema.columns c
         WHERE c.table_schema = 'public' AND c.column_name = 'kod'
           AND c.column_default LIKE 'nextval(%'
    LOOP
        EXECUTE format('SELECT max(kod) FROM public.%I', r.table_name) INTO m;
        IF coalesce(m, 0) > 0 THEN
            PERFORM setval(r.seq, m, true);
        ELSE
            PERFORM setval(r.seq, 1, false);
        END IF;
    END LOOP;
END
$$;

COMMIT;

ANALYZE;
