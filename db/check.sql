-- Sanity checks run by db/check.sh after schema, update scripts and demo.
-- Each check either prints "ok ..." or stops psql with the reason. The
-- program's own queries are run here in the shape it sends them (parameters
-- replaced by literals), so a missing table or column shows up at once.
-- With -v scale=1 the checks that count demo rows exactly are skipped.

\set QUIET on
\pset footer off
SET client_min_messages = warning;

CREATE FUNCTION pg_temp.expect(ok boolean, what text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
    IF ok IS NOT TRUE THEN
        RAISE EXCEPTION 'check failed: %', what;
    END IF;
    RETURN 'ok  ' || what;
END
$$;

-- Hungarian tax number: 8 digits with a check digit, VAT type, county code.
CREATE FUNCTION pg_temp.adoszam_ok(a text, afatipusok text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT a ~ '^[0-9]{8}-[0-9]-[0-9]{2}$'
       AND position(substr(a, 10, 1) IN afatipusok) > 0
       AND (substr(a, 12, 2)::int BETWEEN 2 AND 20 OR substr(a, 12, 2)::int IN (22, 41, 42, 43, 44, 51))
       AND substr(a, 8, 1)::int =
           (10 - (9 * substr(a, 1, 1)::int + 7 * substr(a, 2, 1)::int + 3 * substr(a, 3, 1)::int
                  + 1 * substr(a, 4, 1)::int + 9 * substr(a, 5, 1)::int + 7 * substr(a, 6, 1)::int
                  + 3 * substr(a, 7, 1)::int) % 10) % 10
$$;

\echo '-- row counts'
SELECT t.tabla, t.sorok
  FROM (VALUES
    ('partner', (SELECT count(*) FROM partner WHERE kod <> 0)),
    ('munkatars', (SELECT count(*) FROM munkatars WHERE kod <> 0)),
    ('wsh_co_city', (SELECT count(*) FROM wsh_co_city)),
    ('projektek', (SELECT count(*) FROM projektek WHERE kod <> 0)),
    ('raktar_mozgas_fej', (SELECT count(*) FROM raktar_mozgas_fej)),
    ('raktar_mozgas', (SELECT count(*) FROM raktar_mozgas)),
    ('szallitoi_szamlak', (SELECT count(*) FROM szallitoi_szamlak)),
    ('penzeszkoz_iktato', (SELECT count(*) FROM penzeszkoz_iktato)),
    ('projektek_konyveles', (SELECT count(*) FROM projektek_konyveles)),
    ('_Flw_naptar_korrekcio', (SELECT count(*) FROM "_Flw_naptar_korrekcio")),
    ('fajl_tar', (SELECT count(*) FROM fajl_tar))
  ) AS t (tabla, sorok);

\echo '-- basics'
SELECT pg_temp.expect((SELECT count(*) FROM tulajdonos) = 1, 'select * from tulajdonos returns one row');
SELECT pg_temp.expect(null_to_zero(NULL::numeric) = 0 AND null_to_zero(2.5::numeric) = 2.5
                      AND null_to_zero(NULL::integer) = 0 AND null_to_zero(NULL::bigint) = 0
                      AND null_to_zero(NULL::double precision) = 0 AND null_to_zero(NULL) = 0
                      AND null_to_zero(sum(osszeg)) >= 0, 'null_to_zero for numeric, integer, bigint, float, unknown')
  FROM penzeszkoz_iktato WHERE false;
SELECT pg_temp.expect((SELECT count(*) FROM partner WHERE kod = 0) = 1
                  AND (SELECT count(*) FROM munkatars WHERE kod = 0) = 1
                  AND (SELECT count(*) FROM projektek WHERE kod = 0) = 1
                  AND (SELECT count(*) FROM projekt_statusz WHERE kod = 0) = 1
                  AND (SELECT count(*) FROM projekt_besorolas WHERE kod = 0) = 1
                  AND (SELECT count(*) FROM projekt_utemezes WHERE kod = 0) = 1, 'placeholder rows kod 0');
SELECT pg_temp.expect((SELECT count(*) FROM fajl_tar WHERE mappa_kod = 0) = 1, 'one root folder');
SELECT pg_temp.expect(count(*) = 0, 'every Hungarian tax number is valid')
  FROM (SELECT adoszam FROM partner WHERE orszag = 'Magyarország' AND adoszam <> ''
                                      AND NOT pg_temp.adoszam_ok(adoszam, '1245')
        UNION ALL
        SELECT adoszam_csoportos FROM partner WHERE adoszam_csoportos <> ''
                                                AND NOT pg_temp.adoszam_ok(adoszam_csoportos, '5')
        UNION ALL
        SELECT adoszam FROM tulajdonos WHERE NOT pg_temp.adoszam_ok(adoszam, '1245')) bad;

\echo '-- start-up statements'
-- The fixed statements sent at every start; the CREATE must fail harmlessly.
UPDATE projektek  SET forditott_adozas = 0,      forditott_adozas_afakulcs = (SELECT kod FROM afa_kulcs WHERE forditott_adozas = 1 ORDER BY kod LIMIT 1)  WHERE kod = 0;
DO $$
BEGIN
    EXECUTE 'CREATE TABLE public."_Flw_naptar_korrekcio" ( kod serial, datum date, terv_osszeg numeric(16,2), varhato_osszeg numeric(16,2), teny_osszeg numeric(16,2), fizetendo numeric(16,2), fizetett numeric(16,2), CONSTRAINT "_Flw_naptar_korrekcio_pkey" PRIMARY KEY (kod) ) WITHOUT OIDS;';
    RAISE EXCEPTION 'creating _Flw_naptar_korrekcio a second time should fail';
EXCEPTION WHEN duplicate_table THEN
    NULL;
END
$$;
SELECT pg_temp.expect(count(*) = 1, '_scriptlog exists')
  FROM information_schema.tables WHERE table_schema = 'public' AND table_name = '_scriptlog';
SELECT kod, statusz FROM _scriptlog WHERE script = '0001_scriptlog.sql' ORDER BY kod;
SELECT * FROM _masterlog WHERE "muvelet" = 'UpdateScript' AND "leiras" = '0001_scriptlog.sql';
SELECT logged_username, ip, host, local_ip
  FROM _currentip
 WHERE lastsign_date = current_date
   AND lastsign_time >= current_time - interval '55 second';
SELECT pg_temp.expect(count(*) = 1, 'home currency HUF') FROM deviza WHERE nev = 'HUF';
SELECT * FROM _setup_main;
SELECT * FROM tulajdonos;

\echo '-- settings, texts, layouts, reports'
BEGIN;
INSERT INTO _setup (userid) VALUES ('check_user');
SELECT pg_temp.expect(color_main = 1 AND lang = '0000040E' AND datareclimit = 50 AND multilangmode = 0
                      AND torzs_jog_projektek_i = 1 AND torzs_jog_partner_d = 1 AND torzs_jog_munkatars_e = 1
                      AND torzs_jog_projektstatusz_i = 1 AND torzs_jog_projektek_statusz = 1,
                      'a new _setup row gets the defaults and every right')
  FROM _setup WHERE userid = 'check_user';
SELECT pg_temp.expect(count(*) = 0, 'no right column defaults to anything but 1')
  FROM information_schema.columns
 WHERE table_name = '_setup' AND column_name LIKE '%\_jog\_%' AND column_default <> '1';
INSERT INTO lang_text (lang_0000040e, lang_00000409, lang_00000407, lang_formname, lang_object_type, lang_object)
VALUES ('Nincs jogosultsága ehhez a művelethez!', '???', '???', 'All', 'TEXT', 'Nincsjog!');
SELECT pg_temp.expect(count(*) = 1, 'lang_text lookup by Lang_FormName, Lang_Object, Lang_Object_Type')
  from lang_text
  where Lang_FormName = 'All'
    and Lang_Object = 'Nincsjog!'
    and Lang_Object_Type = 'TEXT';
INSERT INTO _grids (userid, formname, columnname, index, width, visible)
VALUES ('check_user', 'MenuForm', 'DBGridMAIN0datum', 0, 80, 1);
select * from _grids where userid = 'check_user';
DELETE FROM _grids WHERE (userid = 'check_user') AND (formname = 'MenuForm') AND (columnname LIKE 'DBGridMAIN%') ;
INSERT INTO _reports (userid, reportname, oriental, page, margin_left, margin_right, margin_top, margin_bottom, emptycol)
VALUES ('check_user', 'ProjektekLista', 1, 1, 10, 10, 10, 15, 0);
INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, size_max)
SELECT kod, 0, 0, 1, 0, 0 FROM _reports WHERE userid = 'check_user';
delete from _reports_items where report_kod = (SELECT kod FROM _reports WHERE userid = 'check_user');
INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ('admin2', 'CHECK', 'log row');
SELECT pg_temp.expect(datum = current_date AND ido IS NOT NULL, '_masterlog stamps date and time')
  FROM _masterlog WHERE muvelet = 'CHECK';
ROLLBACK;

\echo '-- lookups'
SELECT kod, lang_0000040e FROM projekt_utemezes ORDER BY kod;
SELECT count(*) AS munkatars FROM munkatars;
SELECT * FROM fizetesmod ORDER BY kod LIMIT 1;
SELECT kod FROM fizetesmod WHERE alapertelmezett = 1 LIMIT 1;
SELECT * FROM partner_csoport ORDER BY kod LIMIT 1;
SELECT * FROM iso_statusz WHERE (engedely = 1) ORDER BY kod LIMIT 1;
SELECT * FROM uzletkoto ORDER BY kod LIMIT 1;
SELECT * FROM kedvezmeny ORDER BY kod LIMIT 1;
select * from mennyisegi_egyseg order by kod limit 1;
select * from bizonylat_nyelv order by kod limit 1;
select cit_zip from wsh_co_city where cit_name = 'Budapest' order by kod limit 1;
select cit_name from wsh_co_city where cit_zip = '6720';
SELECT ctr_name FROM wsh_co_country ORDER BY ctr_name LIMIT 3;
SELECT * from esemeny_naplo where kod = 1;
SELECT * FROM projekt_statusz where kod = '4';
SELECT kod FROM projekt_statusz WHERE alapertelmezett = 1 LIMIT 1;
select *
   from munkatars
   where userid = 'admin2';
SELECT pg_temp.expect(count(*) = 1, 'GetUserPass finds admin2') FROM munkatars WHERE userid = 'admin2';
-- partner lookup and its follow-ups
SELECT * from partner where kod = 1;
SELECT key_order FROM lang_key WHERE key_code = '00000407';
SELECT telefon FROM partner_emailtar WHERE partner_kod = 1 AND telefon <> '' ORDER BY kod LIMIT 1;
SELECT bankszamla FROM partner_bank WHERE partner_kod = 1 AND bankszamla <> '' ORDER BY kod LIMIT 1;
SELECT email FROM partner_emailtar WHERE partner_kod = 1 AND email <> '' ORDER BY kod LIMIT 1;
SELECT * from partner_cimtar where kod = 1 and ((cim_tipus = 1) or (cim_tipus = 3));
SELECT * FROM partner_emailtar WHERE partner_kod = 1 order by alapertelmezett DESC, kod DESC LIMIT 1;
select * from projektek where kod = 1;

\echo '-- partner window'
select *, (SELECT lang_0000040e||'' FROM fizetesmod WHERE partner.fizetesmod = kod) as fizetesmod_str_prl, (SELECT lang_0000040e||'' FROM partner_csoport WHERE partner.partner_csoport_kod = kod) as partner_csoport_str_prl, (SELECT lang_0000040e||'' FROM iso_statusz WHERE partner.iso_engedely = kod) as iso_engedely_str_prl, (SELECT nev||' ('||telepules||', '||cim||'); '||megjegyzes FROM uzletkoto WHERE partner.uzletkoto_kod = kod) as uzletkoto_str_prl
  from partner
  where (kod <> 0)
  and (upper(nev) like upper('k%'))
  and ((SELECT COUNT(*) FROM partner_emailtar pe WHERE pe.partner_kod = partner.kod AND UPPER(email) LIKE upper('%example%')) > 0 )
  and ( (upper(adoszam) like upper('6%'))    or (upper(adoazonosito) like upper('6%')) )
   and (kod in (SELECT partner_kod FROM raktar_mozgas_fej WHERE (kelte >= current_date - 365 and kelte <= current_date) and (bizonylat_fajta = 5 or bizonylat_fajta = 3) GROUP BY partner_kod ORDER BY partner_kod))
   and ((partner_tipus = 1) or (partner_tipus = 3))
   and (hasznalatban = 1)
   and (kvota_engedely = 0)
   and (uzletkoto_kod in (SELECT kod FROM uzletkoto WHERE munkatars_kod = 2) )
  order by nev ASC
  LIMIT 50;
SELECT pg_temp.expect(count(*) >= 1, 'tax-number problem filter runs and finds the partner checked with ERR')
  FROM partner
 WHERE (kod <> 0)
   AND ( ( ( (UPPER(nev) like '% KFT%') OR (UPPER(nev) like '% BT%') OR (UPPER(nev) like '% NYRT%') OR (UPPER(nev) like '% KKT%') OR (UPPER(nev) like '% RT%') OR (UPPER(nev) like '% ZRT%') OR (UPPER(nev) like '% EV%') OR (UPPER(nev) like '% EC%') )
      AND ( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ) )
        OR ( (not( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ))
        AND (not(adoszam_ellenorzes_eredmenye = 'OK')) ) )
   AND (not(partner_tipus = 4))
   AND ( orszag = 'Magyarország');
SELECT 0 as kod, 0 as cim_tipus, nev, Telepules, Iszam, Cim
   from partner
   where kod = 1
UNION
SELECT kod, cim_tipus, nev, Telepules, Iszam, Cim
   from partner_cimtar
   where Partner_kod = 1
order by cim_tipus;
select *
  from lang_key
where (key_code <> '0000040e') and (key_code <> '0000040E')


order by key_order;
select *
  from partner_kedvezmeny
  where Partner_kod = 1;
select *
  from kedvezmeny
  left outer
  join partner_kedvezmeny
  on kedvezmeny.kod = partner_kedvezmeny.Kedvezmeny_kod
  and partner_kedvezmeny.Partner_kod = 1
  where partner_kedvezmeny.kod is null;
SELECT COUNT(*) FROM partner_bank WHERE partner_kod = 1;
SELECT engedely FROM iso_statusz WHERE kod = 3;
DO $$
BEGIN
    DELETE FROM partner WHERE kod = (SELECT partner_kod FROM raktar_mozgas_fej ORDER BY kod LIMIT 1);
    RAISE EXCEPTION 'deleting a partner with documents should be refused';
EXCEPTION WHEN foreign_key_violation THEN
    NULL;
END
$$;
SELECT pg_temp.expect(true, 'the database refuses to delete a partner that has documents');

\echo '-- employees'
select *
  from munkatars
  where (nev LIKE 'N%')

  AND (hasznalatban = 1)
  order by nev ASC
  LIMIT 50;
SELECT kod, nev, userid
   FROM munkatars WHERE hasznalatban = 1
   ORDER BY 2;

\echo '-- project registry'
select projektek.*, (SELECT nev FROM partner WHERE partner.kod = projektek.partner_kod) as partner_str_pre,
    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.kiadta) as kiadta_str_pre,
    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.ellenorzi) as ellenorzi_str_pre,
    (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.vegzi) as vegzi_str_pre,
    (SELECT lang_0000040e FROM projekt_utemezes WHERE projekt_utemezes.kod = projektek.utemezes) as utemezes_str_pre,
    (SELECT lang_0000040e FROM projekt_besorolas WHERE projekt_besorolas.kod = projektek.besorolas) as besorolas_str_pre,
    (SELECT lang_0000040e FROM projekt_statusz WHERE projekt_statusz.kod = projektek.statusz) as statusz_str_pre
  from projektek
  where (kod <> 0)
   and (partner_kod = '2')
   and (besorolas = '1')
   and (statusz = '2')
   and (utemezes = '2')
   and (ellenorzi = '4')
   and (hasznalatban = 1)
   and (upper(helyszin) like upper('debrecen%'))
   and (upper(leiras) like upper('irodaház%'))
   and (upper(megjegyzes) like upper('%'))
  order by helyszin ASC
  LIMIT 50 OFFSET 0;
SELECT kod FROM _grids WHERE visible = 1 AND userid = 'admin2' AND formname = 'ProjektekForm' AND (columnname = 'DBGridMAINtervezett_bevetel' or columnname = 'DBGridMAIN0tervezett_bevetel');
-- the classification windows' statements
select *
  from projekt_statusz
  where kod <> 0
 AND (hasznalatban = 1)



  order by Lang_0000040E ASC;
BEGIN;
UPDATE projekt_statusz SET alapertelmezett = 0 WHERE (kod <> 1);
UPDATE projekt_statusz SET alapertelmezett = 1    WHERE kod in(SELECT min(kod) FROM projekt_statusz  WHERE (SELECT kod  FROM projekt_statusz  WHERE alapertelmezett = 1) is null);
ROLLBACK;
DO $$
BEGIN
    DELETE FROM projekt_statusz WHERE kod = (SELECT statusz FROM projektek WHERE kod <> 0 ORDER BY kod LIMIT 1);
    RAISE EXCEPTION 'deleting a status in use should be refused';
EXCEPTION WHEN foreign_key_violation THEN
    NULL;
END
$$;
SELECT pg_temp.expect(true, 'the database refuses to delete a status still in use');

\echo '-- project list report'
select projektek.*, partner.nev as partner_str
  from projektek
    inner join partner on partner.kod = projektek.partner_kod
  where upper(projektek.helyszin) like upper('%') and (projektek.kod <> 0)
   and upper(projektek.leiras) like upper('%')
   and upper(projektek.megjegyzes) like upper('%')
   and (projektek.hasznalatban = 1)
  order by partner.nev, projektek.partner_kod
\g /dev/null

\echo '-- project data sheet'
SELECT pg_temp.expect(count(*) = 1, 'the data sheet header finds the empty project through its placeholder lookups') FROM (
select projektek.*,
       projekt_besorolas.lang_0000040e as besorolas_str,
       projekt_besorolas.automata_tervezes as automata_tervezes,
       projekt_utemezes.lang_0000040e as utemezes_str,
       projekt_statusz.lang_0000040e as statusz_str,
       (SELECT nev FROM partner WHERE partner.kod = projektek.partner_kod) as partner_str,
       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.kiadta) as kiadta_str,
       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.ellenorzi) as ellenorzi_str,
       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.vegzi) as vegzi_str
   from projektek, projekt_besorolas, projekt_utemezes, projekt_statusz
   where projektek.besorolas = projekt_besorolas.kod
    and projektek.utemezes = projekt_utemezes.kod
    and projektek.statusz = projekt_statusz.kod
    and projektek.kod = 0) h;
select *
  from projektek_konyveles
  where projekt = 1
    and tipus = 1
    order by datum ASC
\g /dev/null
select *
  from projektek_konyveles
  where projekt = 1
    and tipus = 4
order by datum;
select szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.telj_datum, szallitoi_szamlak.fiz_hatarido, szallitoi_szamlak.kelte,
       szallitoi_szamlak.netto_vegosszeg, szallitoi_szamlak.brutto_vegosszeg, szallitoi_szamlak.netto_vegosszeg_huf,
       szallitoi_szamlak.brutto_vegosszeg_huf, szallitoi_szamlak.megjegyzes, szallitoi_szamlak.fizetendo_huf,
       szallitoi_szamlak.fizetendo, szallitoi_szamlak.partner_nev, szallitoi_szamlak.partner_orszag,
       szallitoi_szamlak.partner_iszam, szallitoi_szamlak.partner_telepules, szallitoi_szamlak.partner_cim,
       szallitoi_szamlak.kod,
       round( ( sum(penzeszkoz_iktato.osszeg) / Max(szallitoi_szamlak.brutto_vegosszeg) ) * Max(szallitoi_szamlak.brutto_vegosszeg_huf) ) as osszeg
from szallitoi_szamlak
left join penzeszkoz_iktato on szallitoi_szamlak.kod = penzeszkoz_iktato.szallitoi_szamlak_kod
where szallitoi_szamlak.projekt = 2
group by 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17
  order by 12;
-- customer documents of a project: the invoice part with payments of the project's partner
select raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.bizonylatszam,
       raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum,
       raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,
       Max(raktar_mozgas_fej.megjegyzes) as megjegyzes, bizonylatszoveg_fej.partner_nev,
       raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf as brutto_osszeg_huf,
       raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf as netto_osszeg_huf,
       sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto_nyilv_huf,
       sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_nyilv_huf,
       round((Max(penzeszkoz_iktato.osszeg)/Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg))*Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf)) as osszeg
  from raktar_mozgas_fej
    inner join raktar_mozgas on raktar_mozgas.fej_kod = raktar_mozgas_fej.kod
    inner join bizonylatszoveg_fej on bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod
    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod
    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod
    left join (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg
from penzeszkoz_iktato
where (partner_kod = 3) AND (raktar_mozgas_fej_kod <> 0)
group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod
  where (raktar_mozgas_fej.projekt = 3)
    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
    and (raktar_mozgas_fej.bizonylat_fajta = 5)
  group by raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.bizonylatszam,
           raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum,
           raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf,
           raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf, raktar_mozgas_fej.megjegyzes, bizonylatszoveg_fej.partner_nev
  order by 5;

\echo '-- customer document list of a project'
select raktar_mozgas.*, bizonylatszoveg.*
  from raktar_mozgas
    inner join bizonylatszoveg on raktar_mozgas.kod = bizonylatszoveg.sor_kod
  where (raktar_mozgas.fej_kod = 13)
  order by raktar_mozgas.kod
\g /dev/null
SELECT rme.*, te.egyedi_azonosito
 from raktar_mozgas_egyedi rme, tetel_egyedi te
 where rme.egyedi_azonosito_kod = te.kod
   and rme.rm_kod = (SELECT kod FROM raktar_mozgas WHERE fej_kod = 13 ORDER BY kod LIMIT 1);
select tetel.kod, sum(raktar_mozgas.mennyiseg) as mennyiseg, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4,
       raktar_mozgas.kapcsolt_fokonyviszam,
       sum(raktar_mozgas.brutto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as brutto_osszeg_huf,
       sum(raktar_mozgas.netto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_osszeg_huf,
       bizonylatszoveg.mee,
       sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto_nyilv_huf,
       sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_nyilv_huf,
       tetel.tetel_tipus
  from raktar_mozgas_fej
    inner join raktar_mozgas on raktar_mozgas.fej_kod = raktar_mozgas_fej.kod
    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod
    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod
    inner join bizonylatszoveg on raktar_mozgas.kod = bizonylatszoveg.sor_kod
  where (raktar_mozgas_fej.projekt = 1)
    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
    and (raktar_mozgas_fej.bizonylat_fajta = 4)
    and ((raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva) <> 0)
  and raktar_mozgas_fej.kelte >= current_date - 3650 and raktar_mozgas_fej.kelte <= current_date
  group by tetel.tetel_tipus, tetel.kod, raktar_mozgas.kapcsolt_fokonyviszam, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, bizonylatszoveg.mee
  order by 13, 3,4,5,6,7;

\echo '-- timeline summary'
select projektek.*, projekt_besorolas.automata_tervezes
  from projektek, projekt_besorolas
  where projektek.besorolas = projekt_besorolas.kod
    and (projektek.kod = 1)
\g /dev/null
select penzeszkoz_iktato.datum, penzeszkoz_iktato.osszeg
   from penzeszkoz_iktato
    inner join raktar_mozgas_fej on penzeszkoz_iktato.raktar_mozgas_fej_kod = raktar_mozgas_fej.kod
    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod
    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod
   where (raktar_mozgas_fej.bizonylat_fajta = 4)
  and (raktar_mozgas_fej.projekt = 1)
   order by penzeszkoz_iktato.datum;
select penzeszkoz_iktato.datum, penzeszkoz_iktato.osszeg
   from penzeszkoz_iktato
    inner join szallitoi_szamlak on penzeszkoz_iktato.szallitoi_szamlak_kod = szallitoi_szamlak.kod
    inner join projektek on szallitoi_szamlak.projekt = projektek.kod
    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod
   where (szallitoi_szamlak.kod > 0)
  and (szallitoi_szamlak.projekt = 1)
   order by penzeszkoz_iktato.datum;

\echo '-- attached files'
SELECT nev, kiterjesztes, betoltve, modositva, kod, mappa, mappa_kod,
             tulajdonos, file_size_byte, tulajdonos_userid, leiras,
             m_userid, m_date, m_time, c_userid, c_date, c_time,
             jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
             jogosultsag_tulaj_olvasas,jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles
   FROM fajl_tar
   WHERE (mappa_kod <> 0)
    AND partner_kod = 2

    AND projekt_kod = 1





  order by mappa DESC, nev ASC;
SELECT kod FROM fajl_tar WHERE mappa_kod = 0;
SELECT szovegresz
  FROm megjegyzes_szovegreszek
    where (egyeb_helyen = 1)
      or (mindenhol = 1)
  ORDER BY hasznalat_db, szovegresz;

\echo '-- turnover figures (project 1, project 4 planned from documents, all projects)'
CREATE FUNCTION pg_temp.forgalom(f text)
RETURNS TABLE (tag text, netto numeric, brutto numeric, nyilv_netto numeric, nyilv_brutto numeric, osszeg numeric)
LANGUAGE plpgsql AS $fn$
DECLARE
    ervenyes constant text := E'\n  where (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)\n    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)\n';
    sorok constant text := E'    inner join raktar_mozgas on raktar_mozgas.fej_kod = raktar_mozgas_fej.kod\n'
                        || E'    inner join bizonylatszoveg_fej on bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod\n'
                        || E'    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod\n'
                        || E'    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod\n'
                        || E'    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod\n';
    besorolas constant text := E'    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod\n';
    nyitott text;
BEGIN
    -- a. and b.: open delivery and project usage notes
    FOREACH nyitott IN ARRAY ARRAY['4', '13'] LOOP
        RETURN QUERY EXECUTE
            E'select ''nyitott ' || nyitott || E'''::text, SUM(netto_osszeg_huf), SUM(brutto_osszeg_huf), SUM(netto_nyilv_huf), SUM(brutto_nyilv_huf), NULL::numeric\n'
         || E'  from (select raktar_mozgas_fej.partner_kod,\n'
         || E'   sum(brutto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as brutto_osszeg_huf,\n'
         || E'   sum(netto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_osszeg_huf,\n'
         || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto_nyilv_huf,\n'
         || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_nyilv_huf\n'
         || E'  from raktar_mozgas_fej\n' || sorok || besorolas || ervenyes || f || E'\n'
         || E'    and (raktar_mozgas_fej.bizonylat_fajta = ' || nyitott || E')\n'
         || E'    and (projekt_besorolas.automata_tervezes = 1)\n'
         || E'  group by raktar_mozgas_fej.partner_kod -- // automata tervezés (szállítólevél)\n'
         || E'union all\n'
         || E' select raktar_mozgas_fej.partner_kod,\n'
         || E'   sum(brutto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as brutto_osszeg_huf,\n'
         || E'   sum(netto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_osszeg_huf,\n'
         || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto_nyilv_huf,\n'
         || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as netto_nyilv_huf\n'
         || E'  from raktar_mozgas_fej\n' || sorok || besorolas || ervenyes || f || E'\n'
         || E'    and (raktar_mozgas_fej.bizonylat_fajta = ' || nyitott || E')\n'
         || E'    and (projekt_besorolas.automata_tervezes = 0)\n'
         || E'  group by raktar_mozgas_fej.partner_kod) as Data -- // NEM automata tervezés (szállítólevél)';
    END LOOP;
    -- c. invoices with the payments on them, converted to HUF
    RETURN QUERY EXECUTE
        E'select ''szamla''::text, SUM(netto_osszeg_huf), SUM(brutto_osszeg_huf), SUM(netto_nyilv_huf), SUM(brutto_nyilv_huf), SUM(osszeg)\n'
     || E'  from (select raktar_mozgas_fej.kod,\n'
     || E'   Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_osszeg_huf,\n'
     || E'   Max(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_osszeg_huf,\n'
     || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto_nyilv_huf,\n'
     || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg)) as netto_nyilv_huf,\n'
     || E'   round((Max(penzeszkoz_iktato.osszeg)/Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg))*Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf)) as osszeg\n'
     || E'  from raktar_mozgas_fej\n'
     || E'    left join (select raktar_mozgas_fej_kod, SUM(penzeszkoz_iktato.osszeg) as osszeg from penzeszkoz_iktato group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod\n'
     || sorok || ervenyes || f || E'\n'
     || E'    and (raktar_mozgas_fej.bizonylat_fajta = 5)\n'
     || E'  group by raktar_mozgas_fej.kod) as data';
    -- d. supplier invoices with the payments made on them
    RETURN QUERY EXECUTE
        E'select ''szallitoi''::text, SUM(netto_vegosszeg_huf), SUM(brutto_vegosszeg_huf), NULL::numeric, NULL::numeric,\n'
     || E'    SUM(osszeg)\n'
     || E'  from (select szallitoi_szamlak.kod, szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.netto_vegosszeg_huf, szallitoi_szamlak.brutto_vegosszeg_huf,\n'
     || E'   round( ( sum(penzeszkoz_iktato.osszeg) / Max(szallitoi_szamlak.brutto_vegosszeg) ) * Max(szallitoi_szamlak.brutto_vegosszeg_huf) ) as osszeg\n'
     || E'   from szallitoi_szamlak\n'
     || E'     left join penzeszkoz_iktato on szallitoi_szamlak.kod = penzeszkoz_iktato.szallitoi_szamlak_kod\n'
     || E'     inner join projektek on szallitoi_szamlak.projekt = projektek.kod\n'
     || E'   where szallitoi_szamlak.kod > 0\n' || f || E'\n'
     || E'   group by 1,2,3,4) as data';
    -- f. planned income: by hand, or from the open notes and the invoices
    RETURN QUERY EXECUTE
        E'select ''tervezett bevetel''::text, SUM(osszeg), SUM(brutto), NULL::numeric, NULL::numeric, NULL::numeric\n'
     || E'  from (select SUM(projektek_konyveles.novekedes) as osszeg, SUM(projektek_konyveles.novekedes + projektek_konyveles.afa) as brutto\n'
     || E'  from projektek_konyveles\n'
     || E'    inner join projektek on projektek_konyveles.projekt = projektek.kod\n' || besorolas
     || E'  where (projektek_konyveles.tipus = 1)\n'
     || E'    and (projektek_konyveles.novekedes > 0)\n'
     || E'    and (projekt_besorolas.automata_tervezes = 0)\n' || f || E'\n'
     || E'union all\n'
     || E'select sum(netto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as osszeg,\n'
     || E'   sum(brutto_egysegar_huf * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as brutto\n'
     || E'  from raktar_mozgas_fej\n'
     || E'    inner join raktar_mozgas on raktar_mozgas.fej_kod = raktar_mozgas_fej.kod\n'
     || E'    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod\n' || besorolas
     || ervenyes || f || E'\n'
     || E'    and ((raktar_mozgas_fej.bizonylat_fajta = 4) or (raktar_mozgas_fej.bizonylat_fajta = 13))\n'
     || E'    and (projekt_besorolas.automata_tervezes = 1)\n'
     || E'union all\n'
     || E'select Sum(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as osszeg,\n'
     || E'   Sum(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto\n'
     || E'  from raktar_mozgas_fej\n'
     || E'    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod\n' || besorolas
     || ervenyes || f || E'\n'
     || E'    and (raktar_mozgas_fej.bizonylat_fajta = 5)\n'
     || E'    and (projekt_besorolas.automata_tervezes = 1)) as Data';
    -- g. planned cost: by hand, or the cost value of the documents
    RETURN QUERY EXECUTE
        E'select ''tervezett kiadas''::text, SUM(osszeg), SUM(brutto), NULL::numeric, NULL::numeric, NULL::numeric\n'
     || E'  from (select SUM(projektek_konyveles.novekedes * -1) as osszeg, SUM((projektek_konyveles.novekedes * -1) + (projektek_konyveles.afa * -1)) as brutto\n'
     || E'  from projektek_konyveles\n'
     || E'    inner join projektek on projektek_konyveles.projekt = projektek.kod\n' || besorolas
     || E'  where projektek_konyveles.tipus = 1\n'
     || E'    and projektek_konyveles.novekedes < 0\n'
     || E'    and (projekt_besorolas.automata_tervezes = 0)\n' || f || E'\n'
     || E'union all\n'
     || E'select sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) as osszeg,\n'
     || E'   sum(forras_raktar_atlagar * (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)) * (1+(max(afa_kulcs.afakulcs)/100)) as brutto\n'
     || E'  from raktar_mozgas_fej\n'
     || E'    inner join raktar_mozgas on raktar_mozgas.fej_kod = raktar_mozgas_fej.kod\n'
     || E'    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod\n'
     || E'    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod\n'
     || E'    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod\n' || besorolas
     || ervenyes || f || E'\n'
     || E'    and ((raktar_mozgas_fej.bizonylat_fajta = 13) or (raktar_mozgas_fej.bizonylat_fajta = 4) or (raktar_mozgas_fej.bizonylat_fajta = 5))\n'
     || E'    and (projekt_besorolas.automata_tervezes = 1)\n'
     || E'  group by raktar_mozgas_fej.partner_kod) as Data';
    -- h. and i. payables and receivables corrections
    RETURN QUERY EXECUTE
        E'select ''korrekcio 4''::text, SUM(projektek_konyveles.novekedes) as osszeg, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric\n'
     || E'  from projektek_konyveles\n'
     || E'    inner join projektek on projektek_konyveles.projekt = projektek.kod\n'
     || E'  where projektek_konyveles.tipus = 4\n' || f;
    RETURN QUERY EXECUTE
        E'select ''korrekcio 5''::text, SUM(projektek_konyveles.novekedes) as osszeg, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric\n'
     || E'  from projektek_konyveles\n'
     || E'    inner join projektek on projektek_konyveles.projekt = projektek.kod\n'
     || E'  where projektek_konyveles.tipus = 5\n' || f;
END
$fn$;

SELECT * FROM pg_temp.forgalom('    and (projektek.kod = 1)');
SELECT * FROM pg_temp.forgalom('    and (projektek.kod = 4)');
SELECT * FROM pg_temp.forgalom('    and (projektek.partner_kod = 1)') WHERE tag IN ('szamla', 'szallitoi');
SELECT * FROM pg_temp.forgalom('    ');

\if :{?scale}
\else
SELECT pg_temp.expect(netto = 17500000 AND brutto = 22225000, 'project 1 planned income 17 500 000 net, 22 225 000 gross')
  FROM pg_temp.forgalom('    and (projektek.kod = 1)') WHERE tag = 'tervezett bevetel';
SELECT pg_temp.expect(netto = 5700000, 'project 1 planned cost 5 700 000 net')
  FROM pg_temp.forgalom('    and (projektek.kod = 1)') WHERE tag = 'tervezett kiadas';
SELECT pg_temp.expect(netto = 1009000, 'project 4 planned income from its open notes and invoices: 1 009 000 net')
  FROM pg_temp.forgalom('    and (projektek.kod = 4)') WHERE tag = 'tervezett bevetel';
SELECT pg_temp.expect(netto = 1472000, 'project 1 open delivery note: 180 EPS sheets and 25 m3 concrete not yet invoiced, 1 472 000 net')
  FROM pg_temp.forgalom('    and (projektek.kod = 1)') WHERE tag = 'nyitott 4';
SELECT pg_temp.expect(osszeg = 1950000, 'EUR invoice: 5 000 EUR paid of 10 000 shows as 1 950 000 HUF')
  FROM pg_temp.forgalom('    and (projektek.kod = 12)') WHERE tag = 'szamla';
SELECT pg_temp.expect(netto = 9270000, 'project 2 invoices without the cancelled pair: 9 270 000 net')
  FROM pg_temp.forgalom('    and (projektek.kod = 2)') WHERE tag = 'szamla';
SELECT pg_temp.expect(netto = -150000, 'project 1 receivables correction -150 000')
  FROM pg_temp.forgalom('    and (projektek.kod = 1)') WHERE tag = 'korrekcio 5';
\endif

\echo '-- project date range'
SELECT * from projektek where kod = '1' \g /dev/null
SELECT MIN(datum1) as datum1, MAX(datum2) as datum2 from projektek where kod <> 0;
SELECT min(datum) as datum1, max(datum) as datum2 from projektek_konyveles where projekt = '1';
SELECT min(datum) as datum1, max(datum) as datum2, max(fiz_hatarido) as datum3  from raktar_mozgas_fej where projekt = '1';

\if :{?scale}
\else
\echo '-- demo coverage'
SELECT pg_temp.expect(count(*) BETWEEN 15 AND 30, 'between 15 and 30 partners') FROM partner WHERE kod <> 0;
SELECT pg_temp.expect(count(*) = 5, 'document kinds 4, 5, 13, 16, 18')
  FROM (SELECT DISTINCT bizonylat_fajta FROM raktar_mozgas_fej WHERE bizonylat_fajta IN (4, 5, 13, 16, 18)) k;
SELECT pg_temp.expect(count(*) = 1, 'a cancelled invoice and its cancelling document point at each other')
  FROM raktar_mozgas_fej a JOIN raktar_mozgas_fej b ON b.kod = a.sztornozott_bizonylat_kod
 WHERE b.sztornozo_bizonylat_kod = a.kod;
SELECT pg_temp.expect(count(*) >= 1, 'an invoice in EUR') FROM raktar_mozgas_fej WHERE deviza_nev = 'EUR' AND bizonylat_fajta = 5;
SELECT pg_temp.expect(count(*) FILTER (WHERE fizetve >= brutto) >= 1 AND count(*) FILTER (WHERE fizetve < brutto) >= 1,
                      'customer invoices paid in full and in part')
  FROM (SELECT f.kod, f.brutto_arbevetel_vegosszeg AS brutto, sum(p.osszeg) AS fizetve
          FROM raktar_mozgas_fej f JOIN penzeszkoz_iktato p ON p.raktar_mozgas_fej_kod = f.kod
         GROUP BY f.kod, f.brutto_arbevetel_vegosszeg) x;
SELECT pg_temp.expect(count(*) FILTER (WHERE fizetve >= fizetendo) >= 1 AND count(*) FILTER (WHERE fizetve < fizetendo) >= 1,
                      'supplier invoices paid in full and in part')
  FROM (SELECT s.kod, s.fizetendo, sum(p.osszeg) AS fizetve
          FROM szallitoi_szamlak s JOIN penzeszkoz_iktato p ON p.szallitoi_szamlak_kod = s.kod
         GROUP BY s.kod, s.fizetendo) x;
SELECT pg_temp.expect((SELECT count(*) FROM projekt_statusz WHERE kod <> 0 AND kod NOT IN (SELECT statusz FROM projektek)) = 0
                  AND (SELECT count(*) FROM projekt_besorolas WHERE kod <> 0 AND kod NOT IN (SELECT besorolas FROM projektek)) = 0
                  AND (SELECT count(*) FROM projekt_utemezes WHERE kod <> 0 AND kod NOT IN (SELECT utemezes FROM projektek)) = 0,
                      'every status, classification and schedule is used by a project');
SELECT pg_temp.expect(count(*) >= 1, 'a project planned automatically')
  FROM projektek p JOIN projekt_besorolas b ON b.kod = p.besorolas WHERE p.kod <> 0 AND b.automata_tervezes = 1;
SELECT pg_temp.expect(count(*) >= 10, 'ten or more projects') FROM projektek WHERE kod <> 0;
SELECT pg_temp.expect(count(*) FILTER (WHERE tipus = 1 AND afa IS NOT NULL) > 0
                  AND count(*) FILTER (WHERE tipus = 4) > 0 AND count(*) FILTER (WHERE tipus = 5) > 0
                  AND count(*) FILTER (WHERE tipus IN (4, 5) AND afa IS NOT NULL) = 0,
                      'planned items with VAT; payables and receivables corrections without VAT')
  FROM projektek_konyveles;
SELECT pg_temp.expect(count(*) = 1, 'employee admin2 is Adminisztrátor VAroz')
  FROM munkatars WHERE userid = 'admin2' AND nev = 'Adminisztrátor VAroz';
SELECT pg_temp.expect(count(*) = 1, 'employee admin') FROM munkatars WHERE userid = 'admin';
SELECT pg_temp.expect(count(DISTINCT afakulcs) FILTER (WHERE afakulcs IN (27, 18, 5, 0)) = 4
                  AND count(*) FILTER (WHERE forditott_adozas = 1) >= 1, 'VAT keys 27, 18, 5, 0 and a reverse-charge key')
  FROM afa_kulcs;
SELECT pg_temp.expect(count(*) = 2, 'currencies HUF and EUR') FROM deviza WHERE nev IN ('HUF', 'EUR');
SELECT pg_temp.expect(min(d) <= current_date - 365 AND max(d) >= current_date + 90, 'dates spread around today')
  FROM (SELECT kelte AS d FROM raktar_mozgas_fej UNION ALL SELECT datum FROM projektek_konyveles) x;
SELECT pg_temp.expect(forditott_adozas_afakulcs = (SELECT kod FROM afa_kulcs WHERE forditott_adozas = 1 ORDER BY kod LIMIT 1),
                      'the empty project points at the reverse-charge key')
  FROM projektek WHERE kod = 0;
SELECT pg_temp.expect(count(*) = 0, 'no NULL in the project texts that the list report matches with LIKE')
  FROM projektek WHERE helyszin IS NULL OR leiras IS NULL OR megjegyzes IS NULL;
SELECT pg_temp.expect(count(*) = 0, 'document header totals match their lines')
  FROM raktar_mozgas_fej f
 WHERE f.netto_arbevetel_vegosszeg_huf <> (SELECT round(sum(mennyiseg * netto_egysegar_huf), 2) FROM raktar_mozgas WHERE fej_kod = f.kod);
\endif

\echo '-- cash-flow calendar (on a temporary calendar table)'
BEGIN;
CREATE TABLE public."_Flw_naptar"(  kod serial,  datum date,  het smallint,  CONSTRAINT "_Flw_naptar_pkey" PRIMARY KEY (kod))WITHOUT OIDS;
INSERT INTO "_Flw_naptar" (datum, het)
SELECT d::date, extract(week FROM d)::smallint
  FROM generate_series(current_date - 1825, current_date + 5474, interval '1 day') AS d;

CREATE TEMP TABLE naptar AS
 select datum, het, projekt, partner_kod,
        terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett,
        egyenleg, egyenleg_tervnelkul, egyenleg_csakteny
 FROM
 (select datum, het, projekt, partner_kod,
        terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett, forras, kulcs,
        sum(egyenleg) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding and current row) as egyenleg,
        sum(egyenleg_tervnelkul) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding and current row) as egyenleg_tervnelkul,
        sum(egyenleg_csakteny) over (order by datum asc, forras asc, kulcs asc rows between unbounded preceding and current row) as egyenleg_csakteny
 FROM
 (SELECT n.datum, n.het,
        szla.projekt, szla.partner_kod, szla.forras, szla.kulcs,
        szla.terv_osszeg, szla.varhato_osszeg as varhato_osszeg, szla.teny_osszeg as teny_osszeg, szla.fizetendo as fizetendo, szla.fizetett as fizetett,
        (szla.terv_osszeg + szla.varhato_osszeg + szla.teny_osszeg - szla.fizetendo - szla.fizetett) as egyenleg,
        (szla.varhato_osszeg + szla.teny_osszeg - szla.fizetendo - szla.fizetett) as egyenleg_tervnelkul,
        (szla.teny_osszeg - szla.fizetett) as egyenleg_csakteny
    FROM "_Flw_naptar" n
   LEFT JOIN (SELECT -1 as projekt, 0 as partner_kod, datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett, 0 as forras, kod as kulcs
                 FROM "_Flw_naptar_korrekcio"
 union all
              SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.fiz_hatarido as datum, 0 as terv_osszeg, (raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - null_to_zero(penzeszkoz_iktato.osszeg)) as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 1 as forras, raktar_mozgas_fej.kod as kulcs
                 FROM raktar_mozgas_fej
                 LEFT JOIN (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (raktar_mozgas_fej_kod <> 0)
                           group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod
                WHERE (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )
                   and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
                   and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
                   AND (projekt <> 0)
                   AND ( (penzeszkoz_iktato.raktar_mozgas_fej_kod is null) or (raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - penzeszkoz_iktato.osszeg > 0) )
 union all
               SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, penzeszkoz_iktato.datum, 0 as terv_osszeg, 0 as varhato_osszeg, penzeszkoz_iktato.osszeg as teny_osszeg, 0 as fizetendo, 0 as fizetett, 2 as forras, raktar_mozgas_fej.kod as kulcs
                 FROM raktar_mozgas_fej
                 left join (select raktar_mozgas_fej_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (raktar_mozgas_fej_kod <> 0)
                           group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod
                where (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )
                AND (projekt <> 0)
                   and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
                   and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
                 AND (not(penzeszkoz_iktato.raktar_mozgas_fej_kod is null))
 union all
               SELECT pk.projekt, pk.partner_kod, pk.datum, pk.novekedes+pk.afa as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 3 as forras, pk.kod as kulcs
                 FROM projektek_konyveles pk WHERE (pk.tipus = 1)
 union all
 select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, (szsz.fizetendo - null_to_zero(penzeszkoz_iktato.osszeg)) as fizetendo, 0 as fizetett, 4 as forras, szsz.kod as kulcs
   from szallitoi_szamlak szsz
            left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (szallitoi_szamlak_kod <> 0)
                           group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = penzeszkoz_iktato.szallitoi_szamlak_kod
   where (projekt <> 0)
      AND ( (penzeszkoz_iktato.szallitoi_szamlak_kod is null) or (szsz.fizetendo - penzeszkoz_iktato.osszeg > 0) )
 union all
 select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, penzeszkoz_iktato.osszeg as fizetett, 5 as forras, szsz.kod as kulcs
   from szallitoi_szamlak szsz
            left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (szallitoi_szamlak_kod <> 0)
                           group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = penzeszkoz_iktato.szallitoi_szamlak_kod
   where (projekt <> 0)
                 AND (not(penzeszkoz_iktato.szallitoi_szamlak_kod is null))

   ) szla ON szla.datum = n.datum
   ORDER BY n.datum, szla.forras, szla.kulcs) data) data2
   WHERE ( (datum >= date_trunc('year', current_date - 90)::date) AND (datum <= (date_trunc('year', current_date) + interval '1 year - 1 day')::date) )
   
   
   ORDER BY datum, forras, kulcs;

SELECT count(*) AS napok, count(*) FILTER (WHERE projekt IS NOT NULL) AS tetelek,
       count(*) FILTER (WHERE projekt = -1) AS korrekciok
  FROM naptar;
SELECT datum, het, projekt, partner_kod,
       (SELECT nev FROM partner WHERE kod = naptar.partner_kod) AS partner_str,
       (SELECT leiras FROM projektek WHERE kod = naptar.projekt) AS projekt_str,
       terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett,
       egyenleg, egyenleg_tervnelkul, egyenleg_csakteny
  FROM naptar
 WHERE datum BETWEEN current_date - 35 AND current_date + 25 AND projekt IS NOT NULL
 ORDER BY datum, projekt
 LIMIT 40;
SELECT pg_temp.expect(count(*) = count(DISTINCT datum) + count(*) FILTER (WHERE projekt IS NOT NULL)
                                   - count(DISTINCT datum) FILTER (WHERE projekt IS NOT NULL),
                      'every calendar day is listed once or once per item')
  FROM naptar;
SELECT pg_temp.expect(count(*) = 0, 'no cancelled or cancelling invoice in the calendar')
  FROM naptar n
 WHERE n.projekt = 2 AND n.varhato_osszeg IN (SELECT brutto_arbevetel_vegosszeg_huf FROM raktar_mozgas_fej
                                              WHERE sztornozott_bizonylat_kod <> 0 OR sztornozo_bizonylat_kod <> 0);
\if :{?scale}
\else
SELECT pg_temp.expect(count(*) = (SELECT count(*) FROM "_Flw_naptar_korrekcio"
                                   WHERE datum >= date_trunc('year', current_date - 90)
                                     AND datum < date_trunc('year', current_date) + interval '1 year'),
                      'calendar corrections appear as rows of project -1')
  FROM naptar WHERE projekt = -1;
SELECT pg_temp.expect(count(*) = 0, 'corrections of projects are no rows of the calendar')
  FROM naptar WHERE projekt > 0 AND terv_osszeg IS NULL;
\endif

SELECT SUM(szla.terv_osszeg) as terv_osszeg, SUM(szla.varhato_osszeg) as varhato_osszeg, SUM(szla.teny_osszeg) as teny_osszeg, SUM(szla.fizetendo) as fizetendo, SUM(szla.fizetett) as fizetett
    FROM "_Flw_naptar" n
  LEFT JOIN (              SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.fiz_hatarido as datum, 0 as terv_osszeg, (raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - null_to_zero(penzeszkoz_iktato.osszeg)) as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 1 as forras, raktar_mozgas_fej.kod as kulcs
                 FROM raktar_mozgas_fej
                 LEFT JOIN (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (raktar_mozgas_fej_kod <> 0)
                           group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod
                WHERE (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )
                   and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
                   and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
                   AND (projekt <> 0)
                   AND ( (penzeszkoz_iktato.raktar_mozgas_fej_kod is null) or (raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf - penzeszkoz_iktato.osszeg > 0) )
 union all
               SELECT raktar_mozgas_fej.projekt, raktar_mozgas_fej.partner_kod, penzeszkoz_iktato.datum, 0 as terv_osszeg, 0 as varhato_osszeg, penzeszkoz_iktato.osszeg as teny_osszeg, 0 as fizetendo, 0 as fizetett, 2 as forras, raktar_mozgas_fej.kod as kulcs
                 FROM raktar_mozgas_fej
                 left join (select raktar_mozgas_fej_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (raktar_mozgas_fej_kod <> 0)
                           group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod
                where (raktar_mozgas_fej.bizonylat_fajta in (16,18,5) )
                AND (projekt <> 0)
                   and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)
                   and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)
                 AND (not(penzeszkoz_iktato.raktar_mozgas_fej_kod is null))
 union all
               SELECT pk.projekt, pk.partner_kod, pk.datum, pk.novekedes+pk.afa as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 3 as forras, pk.kod as kulcs
                 FROM projektek_konyveles pk WHERE (pk.tipus = 1)
 union all
 select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, (szsz.fizetendo - null_to_zero(penzeszkoz_iktato.osszeg)) as fizetendo, 0 as fizetett, 4 as forras, szsz.kod as kulcs
   from szallitoi_szamlak szsz
            left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (szallitoi_szamlak_kod <> 0)
                           group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = penzeszkoz_iktato.szallitoi_szamlak_kod
   where (projekt <> 0)
      AND ( (penzeszkoz_iktato.szallitoi_szamlak_kod is null) or (szsz.fizetendo - penzeszkoz_iktato.osszeg > 0) )
 union all
 select szsz.projekt, szsz.partner_kod, szsz.fiz_hatarido, 0 as terv_osszeg, 0 as varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, penzeszkoz_iktato.osszeg as fizetett, 5 as forras, szsz.kod as kulcs
   from szallitoi_szamlak szsz
            left join (select szallitoi_szamlak_kod, max(datum) as datum, sum(osszeg) as osszeg
                              from penzeszkoz_iktato
                             where (szallitoi_szamlak_kod <> 0)
                           group by szallitoi_szamlak_kod) as penzeszkoz_iktato on szsz.kod = penzeszkoz_iktato.szallitoi_szamlak_kod
   where (projekt <> 0)
                 AND (not(penzeszkoz_iktato.szallitoi_szamlak_kod is null))

  ) szla ON szla.datum = n.datum
;
ROLLBACK;

\echo '-- all checks passed'
