-- The commercial and invoicing system's tables, as far as Zelvik CashFlow
-- reads or edits them. The commercial system owns these tables at a customer;
-- this file recreates them for the demo company, the tests and the benchmarks.
--
-- Load once into an empty UTF8 database:
--   psql -v ON_ERROR_STOP=1 -f db/schema.sql
-- then every database_scripts/*.sql in name order, then db/demo.sql.
--
-- Conventions the program relies on:
--   * every table has an integer key kod assigned by the database (serial);
--   * kod 0 is a placeholder row meaning "none" where lists refer to it;
--   * codes and flags that queries compare with "= 0" default to 0, texts to '',
--     so a row that leaves them out never holds NULL there; tables that only
--     the commercial system writes also refuse NULL, tables that Zelvik
--     CashFlow writes (settings, log, partners, employees) accept it, so an
--     insert that names a column it has no value for is not refused;
--   * amounts are numeric (totals and payments 16,2; unit prices and quantities
--     18,4 and 16,4), dates are date, times are time.

SET client_min_messages = warning;

-- coalesce under the name the commercial system's queries use; one overload per
-- argument type so that sums of integers, numerics and floats all resolve.
CREATE FUNCTION null_to_zero(numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS 'SELECT coalesce($1, 0)';
CREATE FUNCTION null_to_zero(integer) RETURNS integer
    LANGUAGE sql IMMUTABLE AS 'SELECT coalesce($1, 0)';
CREATE FUNCTION null_to_zero(bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS 'SELECT coalesce($1, 0)';
CREATE FUNCTION null_to_zero(double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE AS 'SELECT coalesce($1, 0)';

------------------------------------------------------------------------------
-- Housekeeping tables shared by the maker's programs
------------------------------------------------------------------------------

-- One settings and rights row per user id. Every column containing "_jog_" is
-- a right (1 = allowed); a new row gets every right.
CREATE TABLE _setup (
    kod serial PRIMARY KEY,
    userid varchar(30) DEFAULT '',
    color_main integer DEFAULT 1,
    lang varchar(8) DEFAULT '0000040E',
    multilangmode integer DEFAULT 0,
    datareclimit integer DEFAULT 50,
    allwindowsmaximalized integer DEFAULT 0,
    showwindowtitles integer DEFAULT 1,
    -- master-data rights: insert, edit, delete per entity
    torzs_jog_projektstatusz_i integer DEFAULT 1,
    torzs_jog_projektstatusz_e integer DEFAULT 1,
    torzs_jog_projektstatusz_d integer DEFAULT 1,
    torzs_jog_projektutemezes_i integer DEFAULT 1,
    torzs_jog_projektutemezes_e integer DEFAULT 1,
    torzs_jog_projektutemezes_d integer DEFAULT 1,
    torzs_jog_projektbesorolas_i integer DEFAULT 1,
    torzs_jog_projektbesorolas_e integer DEFAULT 1,
    torzs_jog_projektbesorolas_d integer DEFAULT 1,
    torzs_jog_projektek_i integer DEFAULT 1,
    torzs_jog_projektek_e integer DEFAULT 1,
    torzs_jog_projektek_d integer DEFAULT 1,
    torzs_jog_partner_i integer DEFAULT 1,
    torzs_jog_partner_e integer DEFAULT 1,
    torzs_jog_partner_d integer DEFAULT 1,
    torzs_jog_munkatars_i integer DEFAULT 1,
    torzs_jog_munkatars_e integer DEFAULT 1,
    torzs_jog_munkatars_d integer DEFAULT 1,
    -- the commercial system's own master tables
    torzs_jog_tetel_i integer DEFAULT 1,
    torzs_jog_tetel_e integer DEFAULT 1,
    torzs_jog_tetel_d integer DEFAULT 1,
    torzs_jog_afakulcs_i integer DEFAULT 1,
    torzs_jog_afakulcs_e integer DEFAULT 1,
    torzs_jog_afakulcs_d integer DEFAULT 1,
    torzs_jog_fizetesmod_i integer DEFAULT 1,
    torzs_jog_fizetesmod_e integer DEFAULT 1,
    torzs_jog_fizetesmod_d integer DEFAULT 1,
    torzs_jog_deviza_i integer DEFAULT 1,
    torzs_jog_deviza_e integer DEFAULT 1,
    torzs_jog_deviza_d integer DEFAULT 1,
    -- may change the status of a project from the registry
    torzs_jog_projektek_statusz integer DEFAULT 1,
    -- project registry defaults
    alapertelmezett_tablazatsorrend_projekt varchar(60) DEFAULT 'kod',
    alapertelmezett_tablazatsorrend_projekt_irany integer DEFAULT 1,
    alapertelmezett_szuro_projekt_partner_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_besorolas_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_statusz_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_utemezes_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_ellenorzi_kod integer DEFAULT 0,
    -- partner master behaviour
    partnertorzsben_szurotorles_indulaskor integer DEFAULT 0,
    partnertorzsben_automatikus_szuro_bekapcsolas integer DEFAULT 0,
    partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei integer DEFAULT 0,
    -- the commercial system's document entry settings
    nyugta_mozgasnem integer DEFAULT 0,
    nyugta_kiallitomezo_modosithato integer DEFAULT 1,
    nyugta_mozgasnemmezo_modosithato integer DEFAULT 1,
    nyugta_partnermezo_modosithato integer DEFAULT 1,
    termekkereses_szuressel integer DEFAULT 1,
    partnerkereses_szuressel integer DEFAULT 1,
    beszerzesiar_lathato integer DEFAULT 1,
    szallito_mozgasnemmezo_modosithato integer DEFAULT 1,
    szamla_mozgasnemmezo_modosithato integer DEFAULT 1,
    bizatadas_mozgasnemmezo_modosithato integer DEFAULT 1,
    projektfelhasznalas_mozgasnemmezo_modosithato integer DEFAULT 1,
    felvasarlasijegy_mozgasnemmezo_modosithato integer DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX _setup_userid_idx ON _setup (userid);

-- The installation's one row of general settings. Values that the programs
-- fill in when missing have no default here, so "missing" stays visible.
CREATE TABLE _setup_main (
    kod serial PRIMARY KEY,
    nyugta_cime varchar(60) DEFAULT '',
    fajta1_nev varchar(30) DEFAULT '',
    fajta2_nev varchar(30) DEFAULT '',
    fajta3_nev varchar(30) DEFAULT '',
    fajta4_nev varchar(30) DEFAULT '',
    fajta5_nev varchar(30) DEFAULT '',
    fajta6_nev varchar(30) DEFAULT '',
    tetel_nevsor2 varchar(30) DEFAULT '',
    tetel_nevsor3 varchar(30) DEFAULT '',
    tetel_nevsor4 varchar(30) DEFAULT '',
    tetel_megnevezes varchar(9) DEFAULT '',
    tetel_megnevezes_delimiter varchar(5) DEFAULT '',
    deviza_nev varchar(4) DEFAULT '',
    tetel_kep_max_meret integer DEFAULT 0,
    arazasimod integer DEFAULT 0,
    szamla_bizonylat_hivatkozas_szallito integer,
    szamla_bizonylat_hivatkozas_projektszallito integer,
    profromaszamla_peldanyszam integer,
    kimenomegrendeles_peldanyszam integer,
    penztarbiz_peldanyszam integer,
    penztarbiz_ki_peldanyszam integer,
    penztarbiz_be_nyomtatas_letrejottekor integer,
    penztarbiz_ki_nyomtatas_letrejottekor integer,
    arajanlat_peldanyszam integer,
    fizetesi_hatarido_automatikus_szamitas integer,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- Event log. Programs write felhasznalo, muvelet and leiras; the rest is ours.
CREATE TABLE _masterlog (
    kod serial PRIMARY KEY,
    felhasznalo varchar(30) DEFAULT '',
    muvelet varchar(60) DEFAULT '',
    leiras text DEFAULT '',
    datum date DEFAULT current_date,
    ido time DEFAULT localtime(0)
);
CREATE INDEX _masterlog_muvelet_idx ON _masterlog (muvelet, leiras);

-- Presence of running clients; each renews its row while it runs.
CREATE TABLE _currentip (
    kod serial PRIMARY KEY,
    logged_username varchar(60) NOT NULL DEFAULT '',
    ip varchar(45) NOT NULL DEFAULT '',
    host varchar(100) NOT NULL DEFAULT '',
    local_ip varchar(45) NOT NULL DEFAULT '',
    lastsign_date date,
    lastsign_time time
);

------------------------------------------------------------------------------
-- Languages, countries, towns
------------------------------------------------------------------------------

CREATE TABLE lang_key (
    kod serial PRIMARY KEY,
    key_code varchar(8) NOT NULL DEFAULT '',
    key_name varchar(40) NOT NULL DEFAULT '',
    key_order integer NOT NULL DEFAULT 0
);

CREATE TABLE bizonylat_nyelv (
    kod serial PRIMARY KEY,
    key_code varchar(8) NOT NULL DEFAULT '',
    lang_0000040e varchar(40) NOT NULL DEFAULT '',
    lang_00000409 varchar(40) NOT NULL DEFAULT '',
    lang_00000407 varchar(40) NOT NULL DEFAULT '',
    hasznalatban smallint NOT NULL DEFAULT 1
);

CREATE TABLE wsh_co_country (
    kod serial PRIMARY KEY,
    ctr_code varchar(3) NOT NULL DEFAULT '',
    ctr_name varchar(60) NOT NULL DEFAULT ''
);

-- Postcodes; a town with several postcodes has several rows.
CREATE TABLE wsh_co_city (
    kod serial PRIMARY KEY,
    cit_zip varchar(10) NOT NULL DEFAULT '',
    cit_name varchar(60) NOT NULL DEFAULT '',
    cit_county varchar(40) NOT NULL DEFAULT ''
);
CREATE INDEX wsh_co_city_zip_idx ON wsh_co_city (cit_zip);
CREATE INDEX wsh_co_city_name_idx ON wsh_co_city (cit_name);

------------------------------------------------------------------------------
-- Small lookups of the commercial system
------------------------------------------------------------------------------

CREATE TABLE deviza (
    kod serial PRIMARY KEY,
    nev varchar(4) DEFAULT '',
    megjegyzes varchar(60) DEFAULT '',
    arfolyam numeric(12,4) DEFAULT 1,
    hasznalatban smallint DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

CREATE TABLE afa_kulcs (
    kod serial PRIMARY KEY,
    afakulcs numeric(5,2) NOT NULL DEFAULT 0,
    lang_0000040e varchar(40) NOT NULL DEFAULT '',
    lang_00000409 varchar(40) NOT NULL DEFAULT '',
    lang_00000407 varchar(40) NOT NULL DEFAULT '',
    afa_leiras varchar(40) NOT NULL DEFAULT '',
    forditott_adozas integer NOT NULL DEFAULT 0,
    hasznalatban smallint NOT NULL DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

CREATE TABLE fizetesmod (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(50) NOT NULL DEFAULT '',
    lang_00000409 varchar(50) NOT NULL DEFAULT '',
    lang_00000407 varchar(50) NOT NULL DEFAULT '',
    halasztott_fizetesu integer NOT NULL DEFAULT 0,
    hatarido integer NOT NULL DEFAULT 0,
    postakoltseg integer NOT NULL DEFAULT 0,
    zaradek_lang_0000040e varchar(250) NOT NULL DEFAULT '',
    zaradek_lang_00000409 varchar(250) NOT NULL DEFAULT '',
    zaradek_lang_00000407 varchar(250) NOT NULL DEFAULT '',
    keszpenzes integer NOT NULL DEFAULT 0,
    alapertelmezett integer NOT NULL DEFAULT 0,
    hasznalatban smallint NOT NULL DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

CREATE TABLE partner_csoport (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(40) NOT NULL DEFAULT '',
    lang_00000409 varchar(40) NOT NULL DEFAULT '',
    lang_00000407 varchar(40) NOT NULL DEFAULT '',
    hasznalatban smallint NOT NULL DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- ISO supplier statuses; engedely 0 marks a supplier that may not deliver.
CREATE TABLE iso_statusz (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(50) NOT NULL DEFAULT '',
    lang_00000409 varchar(50) NOT NULL DEFAULT '',
    lang_00000407 varchar(50) NOT NULL DEFAULT '',
    engedely integer NOT NULL DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- Sales agents. Texts are concatenated by the partner query: never NULL.
CREATE TABLE uzletkoto (
    kod serial PRIMARY KEY,
    nev varchar(40) NOT NULL DEFAULT '',
    iranyitoszam varchar(10) NOT NULL DEFAULT '',
    telepules varchar(60) NOT NULL DEFAULT '',
    cim varchar(60) NOT NULL DEFAULT '',
    telefon varchar(30) NOT NULL DEFAULT '',
    megjegyzes varchar(200) NOT NULL DEFAULT '',
    munkatars_kod integer NOT NULL DEFAULT 0,
    jutalek numeric(6,2) NOT NULL DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

CREATE TABLE kedvezmeny (
    kod serial PRIMARY KEY,
    kedvezmeny numeric(6,2) NOT NULL DEFAULT 0,
    lang_0000040e varchar(40) NOT NULL DEFAULT '',
    lang_00000409 varchar(40) NOT NULL DEFAULT '',
    lang_00000407 varchar(40) NOT NULL DEFAULT '',
    kotott_fizetesmod integer NOT NULL DEFAULT 0,
    fizetesmod integer NOT NULL DEFAULT 0,
    netto_limit integer NOT NULL DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

CREATE TABLE mennyisegi_egyseg (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(20) NOT NULL DEFAULT '',
    lang_00000409 varchar(20) NOT NULL DEFAULT '',
    lang_00000407 varchar(20) NOT NULL DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- Ready-made remark snippets offered by the text editor window.
CREATE TABLE megjegyzes_szovegreszek (
    kod serial PRIMARY KEY,
    szovegresz varchar(1000) NOT NULL DEFAULT '',
    egyeb_helyen integer NOT NULL DEFAULT 0,
    mindenhol integer NOT NULL DEFAULT 0,
    hasznalat_db integer NOT NULL DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

------------------------------------------------------------------------------
-- The operating company, employees, partners
------------------------------------------------------------------------------

CREATE TABLE tulajdonos (
    kod serial PRIMARY KEY,
    nev varchar(120) NOT NULL DEFAULT '',
    iszam varchar(20) NOT NULL DEFAULT '',
    telepules varchar(60) NOT NULL DEFAULT '',
    cim varchar(60) NOT NULL DEFAULT '',
    orszag varchar(50) NOT NULL DEFAULT 'Magyarország',
    adoszam varchar(20) NOT NULL DEFAULT '',
    adoszam_eu varchar(20) NOT NULL DEFAULT '',
    adoszam_csoportos varchar(20) NOT NULL DEFAULT '',
    cegjegyzekszam varchar(30) NOT NULL DEFAULT '',
    bankszamla varchar(30) NOT NULL DEFAULT '',
    iban varchar(40) NOT NULL DEFAULT '',
    swift varchar(15) NOT NULL DEFAULT '',
    telefon varchar(60) NOT NULL DEFAULT '',
    fax varchar(60) NOT NULL DEFAULT '',
    email varchar(100) NOT NULL DEFAULT '',
    web varchar(100) NOT NULL DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- Staff, also the user accounts (userid, pass, superuser). The torzs_jog_
-- columns repeat the rights the commercial system keeps per employee.
CREATE TABLE munkatars (
    kod serial PRIMARY KEY,
    nev varchar(60) DEFAULT '',
    userid varchar(20) DEFAULT '',
    pass varchar(20) DEFAULT '',
    adoazonosito varchar(20) DEFAULT '',
    szem_ig_szam varchar(20) DEFAULT '',
    taj varchar(20) DEFAULT '',
    lakas_iszam varchar(10) DEFAULT '',
    lakas_telepules varchar(60) DEFAULT '',
    lakas_cim varchar(60) DEFAULT '',
    telefon varchar(30) DEFAULT '',
    szuletes_ideje date,
    szuletes_helye varchar(60) DEFAULT '',
    megjegyzes varchar(200) DEFAULT '',
    superuser smallint DEFAULT 0,
    hasznalatban smallint DEFAULT 1,
    torzs_jog_projektek_i integer DEFAULT 1,
    torzs_jog_projektek_e integer DEFAULT 1,
    torzs_jog_projektek_d integer DEFAULT 1,
    torzs_jog_partner_i integer DEFAULT 1,
    torzs_jog_partner_e integer DEFAULT 1,
    torzs_jog_partner_d integer DEFAULT 1,
    torzs_jog_munkatars_i integer DEFAULT 1,
    torzs_jog_munkatars_e integer DEFAULT 1,
    torzs_jog_munkatars_d integer DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX munkatars_userid_idx ON munkatars (userid);
INSERT INTO munkatars (kod, nev, userid, pass, hasznalatban) VALUES (0, '', '', '', 0);

CREATE TABLE partner (
    kod serial PRIMARY KEY,
    hasznalatban integer DEFAULT 1,
    nev varchar(120) DEFAULT '',
    szoveges_kod varchar(40) DEFAULT '',
    partner_csoport_kod integer DEFAULT 0,
    iszam varchar(20) DEFAULT '',
    telepules varchar(60) DEFAULT '',
    cim varchar(60) DEFAULT '',
    orszag varchar(50) DEFAULT 'Magyarország',
    adoszam varchar(20) DEFAULT '',
    adoszam_csoportos varchar(20) DEFAULT '',
    adoszam_eu varchar(20) DEFAULT '',
    adoszam_ellenorizve timestamp,
    adoszam_ellenorzes_eredmenye varchar(10) DEFAULT '',
    adoszam_nemzetkozi_azonositas smallint DEFAULT 0,
    partner_tipus integer DEFAULT 1,
    telefon varchar(60) DEFAULT '',
    fax varchar(60) DEFAULT '',
    gyujto integer DEFAULT 0,
    masodik_nyelv varchar(8) DEFAULT '',
    cegjegyzekszam varchar(30) DEFAULT '',
    kata_adoalany smallint DEFAULT 0,
    penzforgalmi_afas_adoalany smallint DEFAULT 0,
    -- bank and payment
    fizetesmod integer DEFAULT 0,
    fizetesi_hat_ido integer DEFAULT 0,
    kesedelmi_kamat_fix numeric(8,2) DEFAULT 0,
    szallitobol_szamlazaskor_teljesites_datum smallint DEFAULT 1,
    szamla_gyujtoszamla_formatum_megallapodas smallint DEFAULT 0,
    jellemzo_deviza_nev varchar(4) DEFAULT 'HUF',
    -- ISO sheet
    iso_beszallitott_termekek varchar(250) DEFAULT '',
    iso_minosites varchar(30) DEFAULT '',
    iso_minosites_datuma date,
    iso_minosito varchar(30) DEFAULT '',
    iso_engedely integer DEFAULT 0,
    -- remarks
    megjegyzes text DEFAULT '',
    megjegyzes_figyelmeztetes text DEFAULT '',
    megjegyzes_biz text DEFAULT '',
    -- other
    lejart_tartozas integer DEFAULT 0,
    osszes_tartozas integer DEFAULT 0,
    kvota_engedely integer DEFAULT 0,
    uzletkoto_kod integer DEFAULT 0,
    uzletkoto_jutalek numeric(6,2) DEFAULT 0,
    eng_szam varchar(30) DEFAULT '',
    afa_mentes_forgalom_eu integer DEFAULT 0,
    afa_mentes_forgalom integer DEFAULT 0,
    kedvezmeny_megj_tiltasa smallint DEFAULT 0,
    forditott_ados_nyiltkozat smallint DEFAULT 0,
    szallitolevel_tiltasa smallint DEFAULT 0,
    szallitolevel_ar_tiltasa smallint DEFAULT 0,
    figyelmezteto_uzenet varchar(500) DEFAULT '',
    szamla_kuldese_emailban smallint DEFAULT 0,
    -- private persons
    adoazonosito varchar(20) DEFAULT '',
    ostermeloi_szam varchar(30) DEFAULT '',
    ostermeloi_szam_lejarat date,
    osterm_regszam varchar(20) DEFAULT '',
    csalgazd_nyilv_szam varchar(20) DEFAULT '',
    taj_szam varchar(20) DEFAULT '',
    szuletesi_datum date,
    szuletesi_hely varchar(60) DEFAULT '',
    szuletesi_nev varchar(60) DEFAULT '',
    anyja_neve varchar(60) DEFAULT '',
    agrar_kamarai_reg_szam varchar(60) DEFAULT '',
    ggn_szam varchar(60) DEFAULT '',
    magannyugdijp_tag smallint DEFAULT 0,
    magannyugdijp varchar(50) DEFAULT '',
    -- carried along without an edit field
    csoport varchar(40) DEFAULT '',
    email varchar(60) DEFAULT '',
    kapcsolattarto varchar(250) DEFAULT '',
    bank_neve1 varchar(30) DEFAULT '',
    bankszamla1 varchar(30) DEFAULT '',
    iban1 varchar(40) DEFAULT '',
    swift1 varchar(15) DEFAULT '',
    bank_neve2 varchar(30) DEFAULT '',
    bankszamla2 varchar(30) DEFAULT '',
    iban2 varchar(40) DEFAULT '',
    swift2 varchar(15) DEFAULT '',
    kesedelmi_kamat numeric(8,2) DEFAULT 0,
    kesedelmi_kamat_mod integer DEFAULT 0,
    tevekenysegi_kor varchar(50) DEFAULT '',
    alkalmazotti_letszam integer DEFAULT 0,
    eves_arbevetel numeric(16,2) DEFAULT 0,
    webbolt_userid varchar(50) DEFAULT '',
    webbolt_password varchar(50) DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX partner_nev_idx ON partner (nev);
INSERT INTO partner (kod, nev, hasznalatban, orszag) VALUES (0, '', 0, '');

-- Address book: 1 postal address, 2 site, 3 delivery address.
CREATE TABLE partner_cimtar (
    kod serial PRIMARY KEY,
    partner_kod integer NOT NULL REFERENCES partner (kod),
    cim_tipus integer DEFAULT 1,
    nev varchar(120) DEFAULT '',
    iszam varchar(20) DEFAULT '',
    telepules varchar(60) DEFAULT '',
    cim varchar(60) DEFAULT '',
    orszag varchar(50) DEFAULT '',
    alapertelmezett smallint DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX partner_cimtar_partner_idx ON partner_cimtar (partner_kod);

-- The default flag really is spelled alapertelmezetett in this table.
CREATE TABLE partner_bank (
    kod serial PRIMARY KEY,
    partner_kod integer NOT NULL REFERENCES partner (kod),
    bank_neve varchar(30) DEFAULT '',
    bankszamla varchar(30) DEFAULT '',
    swift varchar(15) DEFAULT '',
    iban varchar(40) DEFAULT '',
    alapertelmezetett smallint DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX partner_bank_partner_idx ON partner_bank (partner_kod);

-- Contacts with e-mail addresses.
CREATE TABLE partner_emailtar (
    kod serial PRIMARY KEY,
    partner_kod integer NOT NULL REFERENCES partner (kod),
    nev varchar(60) DEFAULT '',
    beosztas varchar(60) DEFAULT '',
    email varchar(100) DEFAULT '',
    telefon varchar(50) DEFAULT '',
    leiras varchar(500) DEFAULT '',
    alapertelmezett smallint DEFAULT 0,
    szamla_cimzett smallint DEFAULT 0,
    adoazonosito varchar(10) DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX partner_emailtar_partner_idx ON partner_emailtar (partner_kod);

CREATE TABLE partner_kedvezmeny (
    kod serial PRIMARY KEY,
    partner_kod integer NOT NULL REFERENCES partner (kod),
    kedvezmeny_kod integer NOT NULL REFERENCES kedvezmeny (kod),
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX partner_kedvezmeny_partner_idx ON partner_kedvezmeny (partner_kod);

-- The commercial system's diary (event log of partner contacts).
CREATE TABLE esemeny_naplo (
    kod serial PRIMARY KEY,
    naploszam integer NOT NULL DEFAULT 0,
    esemeny_kod integer NOT NULL DEFAULT 0,
    partner_kod integer NOT NULL DEFAULT 0,
    datum date,
    leiras varchar(250) NOT NULL DEFAULT '',
    megjegyzes text NOT NULL DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

------------------------------------------------------------------------------
-- Items
------------------------------------------------------------------------------

-- tetel_tipus: 0 service, 1 goods, 2 finished product, ... 12 excise tax item.
CREATE TABLE tetel (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(200) NOT NULL DEFAULT '',
    lang_00000409 varchar(200) NOT NULL DEFAULT '',
    lang_00000407 varchar(200) NOT NULL DEFAULT '',
    sor2 varchar(200) NOT NULL DEFAULT '',
    sor3 varchar(200) NOT NULL DEFAULT '',
    sor4 varchar(200) NOT NULL DEFAULT '',
    szoveges_kod varchar(40) NOT NULL DEFAULT '',
    vonalkod varchar(40) NOT NULL DEFAULT '',
    tetel_tipus integer NOT NULL DEFAULT 0,
    afa_kulcs integer NOT NULL DEFAULT 0,
    mennyisegi_egyseg integer NOT NULL DEFAULT 0,
    egy_egyseg_sulya numeric(12,4) NOT NULL DEFAULT 0,
    kapcsolt_fokonyviszam varchar(20) NOT NULL DEFAULT '',
    netto_eladasi_ar numeric(18,4) NOT NULL DEFAULT 0,
    beszerzesi_ar numeric(18,4) NOT NULL DEFAULT 0,
    hasznalatban smallint NOT NULL DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

-- Individual identifiers (serial numbers) of items and the lines that moved them.
CREATE TABLE tetel_egyedi (
    kod serial PRIMARY KEY,
    tetel_kod integer NOT NULL DEFAULT 0,
    egyedi_azonosito varchar(60) NOT NULL DEFAULT ''
);

------------------------------------------------------------------------------
-- Customer documents
------------------------------------------------------------------------------

-- bizonylat_fajta: 4 delivery note, 5 invoice, 13 project usage note,
-- 16 and 18 further invoice kinds. A valid document has both cancellation
-- links 0: sztornozott_bizonylat_kod names the document that cancelled this
-- one, sztornozo_bizonylat_kod the document this one cancels.
-- *_huf totals are in HUF, brutto_arbevetel_vegosszeg in the document's currency.
CREATE TABLE raktar_mozgas_fej (
    kod serial PRIMARY KEY,
    projekt integer NOT NULL DEFAULT 0,
    partner_kod integer NOT NULL DEFAULT 0 REFERENCES partner (kod),
    bizonylat_fajta integer NOT NULL DEFAULT 0,
    bizonylatszam varchar(30) NOT NULL DEFAULT '',
    raktar_mozgas_bizonylat varchar(30) NOT NULL DEFAULT '',
    kelte date,
    datum date,
    telj_datum date,
    fiz_hatarido date,
    ido varchar(8) NOT NULL DEFAULT '',
    fizetesmod integer NOT NULL DEFAULT 0,
    deviza_nev varchar(4) NOT NULL DEFAULT 'HUF',
    arfolyam numeric(12,4) NOT NULL DEFAULT 1,
    megjegyzes text NOT NULL DEFAULT '',
    netto_arbevetel_vegosszeg numeric(16,2) NOT NULL DEFAULT 0,
    brutto_arbevetel_vegosszeg numeric(16,2) NOT NULL DEFAULT 0,
    netto_arbevetel_vegosszeg_huf numeric(16,2) NOT NULL DEFAULT 0,
    brutto_arbevetel_vegosszeg_huf numeric(16,2) NOT NULL DEFAULT 0,
    sztornozott_bizonylat_kod integer NOT NULL DEFAULT 0,
    sztornozo_bizonylat_kod integer NOT NULL DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX raktar_mozgas_fej_projekt_idx ON raktar_mozgas_fej (projekt, bizonylat_fajta);
CREATE INDEX raktar_mozgas_fej_partner_idx ON raktar_mozgas_fej (partner_kod, kelte);
CREATE INDEX raktar_mozgas_fej_fiz_hatarido_idx ON raktar_mozgas_fej (fiz_hatarido);

-- Document lines. mennyiseg_szamlazva is the part of a note's quantity that
-- an invoice has taken over; forras_raktar_atlagar the average purchase price.
CREATE TABLE raktar_mozgas (
    kod serial PRIMARY KEY,
    fej_kod integer NOT NULL REFERENCES raktar_mozgas_fej (kod),
    tetel_kod integer NOT NULL DEFAULT 0,
    mennyiseg numeric(16,4) NOT NULL DEFAULT 0,
    mennyiseg_szamlazva numeric(16,4) NOT NULL DEFAULT 0,
    mennyisegi_egyseg integer NOT NULL DEFAULT 0,
    afa_kulcs integer NOT NULL DEFAULT 0,
    netto_egysegar numeric(18,4) NOT NULL DEFAULT 0,
    brutto_egysegar numeric(18,4) NOT NULL DEFAULT 0,
    netto_egysegar_huf numeric(18,4) NOT NULL DEFAULT 0,
    brutto_egysegar_huf numeric(18,4) NOT NULL DEFAULT 0,
    forras_raktar_atlagar numeric(18,4) NOT NULL DEFAULT 0,
    kapcsolt_fokonyviszam varchar(20) NOT NULL DEFAULT '',
    megjegyzes varchar(250) NOT NULL DEFAULT '',
    ekaer_szam varchar(30) NOT NULL DEFAULT ''
);
CREATE INDEX raktar_mozgas_fej_kod_idx ON raktar_mozgas (fej_kod);

-- Header texts as printed (the customer's name at the time of issue).
CREATE TABLE bizonylatszoveg_fej (
    kod serial PRIMARY KEY,
    fej_kod integer NOT NULL DEFAULT 0,
    partner_nev varchar(120) NOT NULL DEFAULT '',
    partner_iszam varchar(20) NOT NULL DEFAULT '',
    partner_telepules varchar(60) NOT NULL DEFAULT '',
    partner_cim varchar(60) NOT NULL DEFAULT '',
    partner_orszag varchar(50) NOT NULL DEFAULT '',
    partner_adoszam varchar(20) NOT NULL DEFAULT ''
);
CREATE INDEX bizonylatszoveg_fej_fej_kod_idx ON bizonylatszoveg_fej (fej_kod);

-- Line texts as printed; sor_kod is the line (raktar_mozgas.kod).
CREATE TABLE bizonylatszoveg (
    kod serial PRIMARY KEY,
    sor_kod integer NOT NULL DEFAULT 0,
    nev varchar(200) NOT NULL DEFAULT '',
    sor2 varchar(200) NOT NULL DEFAULT '',
    sor3 varchar(200) NOT NULL DEFAULT '',
    sor4 varchar(200) NOT NULL DEFAULT '',
    mee varchar(20) NOT NULL DEFAULT '',
    afa_leiras varchar(40) NOT NULL DEFAULT '',
    tetel_azonosito_kod varchar(40) NOT NULL DEFAULT '',
    szoveges_kod varchar(40) NOT NULL DEFAULT '',
    vonalkod varchar(40) NOT NULL DEFAULT '',
    egy_egyseg_sulya numeric(12,4) NOT NULL DEFAULT 0
);
CREATE INDEX bizonylatszoveg_sor_kod_idx ON bizonylatszoveg (sor_kod);

CREATE TABLE raktar_mozgas_egyedi (
    kod serial PRIMARY KEY,
    rm_kod integer NOT NULL DEFAULT 0,
    egyedi_azonosito_kod integer NOT NULL DEFAULT 0,
    mennyiseg numeric(16,4) NOT NULL DEFAULT 1
);
CREATE INDEX raktar_mozgas_egyedi_rm_kod_idx ON raktar_mozgas_egyedi (rm_kod);

------------------------------------------------------------------------------
-- Supplier invoices and money movements
------------------------------------------------------------------------------

-- Amounts without _huf are in the invoice's currency; fizetendo is the amount
-- payable. The supplier's data are copied as printed on the invoice.
CREATE TABLE szallitoi_szamlak (
    kod serial PRIMARY KEY,
    projekt integer NOT NULL DEFAULT 0,
    partner_kod integer NOT NULL DEFAULT 0 REFERENCES partner (kod),
    bizonylatszam varchar(40) NOT NULL DEFAULT '',
    kelte date,
    telj_datum date,
    fiz_hatarido date,
    deviza_nev varchar(4) NOT NULL DEFAULT 'HUF',
    arfolyam numeric(12,4) NOT NULL DEFAULT 1,
    netto_vegosszeg numeric(16,2) NOT NULL DEFAULT 0,
    brutto_vegosszeg numeric(16,2) NOT NULL DEFAULT 0,
    netto_vegosszeg_huf numeric(16,2) NOT NULL DEFAULT 0,
    brutto_vegosszeg_huf numeric(16,2) NOT NULL DEFAULT 0,
    fizetendo numeric(16,2) NOT NULL DEFAULT 0,
    fizetendo_huf numeric(16,2) NOT NULL DEFAULT 0,
    megjegyzes text NOT NULL DEFAULT '',
    partner_nev varchar(120) NOT NULL DEFAULT '',
    partner_orszag varchar(50) NOT NULL DEFAULT '',
    partner_iszam varchar(20) NOT NULL DEFAULT '',
    partner_telepules varchar(60) NOT NULL DEFAULT '',
    partner_cim varchar(60) NOT NULL DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX szallitoi_szamlak_projekt_idx ON szallitoi_szamlak (projekt);
CREATE INDEX szallitoi_szamlak_fiz_hatarido_idx ON szallitoi_szamlak (fiz_hatarido);

-- Cash and bank movements. A customer payment names the document it pays in
-- raktar_mozgas_fej_kod, a supplier payment the supplier invoice in
-- szallitoi_szamlak_kod (0 = none); osszeg is in the paid document's currency.
CREATE TABLE penzeszkoz_iktato (
    kod serial PRIMARY KEY,
    penzeszkoz varchar(30) NOT NULL DEFAULT '',
    bizonylatszam varchar(40) NOT NULL DEFAULT '',
    raktar_mozgas_fej_kod integer NOT NULL DEFAULT 0,
    szallitoi_szamlak_kod integer NOT NULL DEFAULT 0,
    partner_kod integer NOT NULL DEFAULT 0,
    datum date,
    osszeg numeric(16,2) NOT NULL DEFAULT 0,
    deviza_nev varchar(4) NOT NULL DEFAULT 'HUF',
    megjegyzes varchar(250) NOT NULL DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);
CREATE INDEX penzeszkoz_iktato_rmf_idx ON penzeszkoz_iktato (raktar_mozgas_fej_kod);
CREATE INDEX penzeszkoz_iktato_szsz_idx ON penzeszkoz_iktato (szallitoi_szamlak_kod);
