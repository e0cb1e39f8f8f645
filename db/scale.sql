-- Scale data for benchmarks: thousands of projects and hundreds of thousands
-- of documents, payments and planned items, spread over the years around
-- today. Runs after db/schema.sql and the update scripts (with or without
-- db/demo.sql), appends to what is there, and can be run again.
--
--   psql -v ON_ERROR_STOP=1 -f db/scale.sql
--   psql -v ON_ERROR_STOP=1 -v projects=500 -v headers=10000 ... -f db/scale.sql
--
-- Everything is generated set-based from generate_series; pseudo-random
-- choices come from a hash of the row number, so a run is reproducible.

\if :{?projects} \else \set projects 5000 \endif
\if :{?partners} \else \set partners 2000 \endif
\if :{?headers} \else \set headers 100000 \endif
\if :{?lines} \else \set lines 500000 \endif
\if :{?payments} \else \set payments 200000 \endif
\if :{?supplier_invoices} \else \set supplier_invoices 50000 \endif
\if :{?planned} \else \set planned 100000 \endif

\set ON_ERROR_STOP on
SET client_min_messages = warning;
\timing off

-- A number in [0, 1) from a row number and a salt.
CREATE FUNCTION pg_temp.rnd(bigint) RETURNS double precision
    LANGUAGE sql IMMUTABLE AS $$ SELECT (hashint8($1) & 2147483647)::double precision / 2147483648.0 $$;

BEGIN;

------------------------------------------------------------------------------
-- Lookups the generated rows point at, when the database has none yet
------------------------------------------------------------------------------

INSERT INTO afa_kulcs (afakulcs, lang_0000040e, afa_leiras, forditott_adozas)
SELECT v.kulcs, v.nev, v.nev, v.fad
  FROM (VALUES (27, '27%', 0), (5, '5%', 0), (0, 'FAD', 1)) AS v (kulcs, nev, fad)
 WHERE NOT EXISTS (SELECT 1 FROM afa_kulcs);

INSERT INTO tetel (lang_0000040e, tetel_tipus, afa_kulcs, kapcsolt_fokonyviszam, netto_eladasi_ar, beszerzesi_ar)
SELECT v.nev, v.tipus, (SELECT min(kod) FROM afa_kulcs WHERE afakulcs = 27), v.fkszam, v.ar, v.beszerzes
  FROM (VALUES ('Munkadíj', 0, '9111', 7000, 0), ('Építőanyag', 1, '9121', 2500, 1900),
               ('Villamos anyag', 1, '9122', 1800, 1200), ('Acélszerkezet', 2, '9131', 1150, 820),
               ('Szállítás', 9, '9141', 35000, 22000)) AS v (nev, tipus, fkszam, ar, beszerzes)
 WHERE NOT EXISTS (SELECT 1 FROM tetel);

INSERT INTO munkatars (nev, userid, pass)
SELECT 'Skála munkatárs ' || g, 'skala' || g, 'skala' || g
  FROM generate_series(1, 5) AS g
 WHERE NOT EXISTS (SELECT 1 FROM munkatars WHERE kod <> 0);

INSERT INTO projekt_statusz (lang_0000040e, alapertelmezett, projekt_zarva)
SELECT v.nev, v.alap, v.zarva
  FROM (VALUES ('Ajánlat', 0, 0), ('Folyamatban', 1, 0), ('Lezárt', 0, 1)) AS v (nev, alap, zarva)
 WHERE NOT EXISTS (SELECT 1 FROM projekt_statusz WHERE kod <> 0);

INSERT INTO projekt_besorolas (lang_0000040e, automata_tervezes)
SELECT v.nev, v.auto
  FROM (VALUES ('Kivitelezés', 0), ('Gépészet', 0), ('Karbantartás', 1)) AS v (nev, auto)
 WHERE NOT EXISTS (SELECT 1 FROM projekt_besorolas WHERE kod <> 0);

INSERT INTO projekt_utemezes (lang_0000040e)
SELECT v.nev FROM (VALUES ('Egyszeri'), ('Havi')) AS v (nev)
 WHERE NOT EXISTS (SELECT 1 FROM projekt_utemezes WHERE kod <> 0);

SELECT array_agg(kod ORDER BY kod)::text AS statuszok FROM projekt_statusz WHERE kod <> 0 \gset
SELECT array_agg(kod ORDER BY kod)::text AS besorolasok FROM projekt_besorolas WHERE kod <> 0 \gset
SELECT array_agg(kod ORDER BY kod)::text AS utemezesek FROM projekt_utemezes WHERE kod <> 0 \gset
SELECT array_agg(kod ORDER BY kod)::text AS munkatarsak FROM munkatars WHERE kod <> 0 \gset
SELECT array_agg(kod ORDER BY kod)::text AS tetelek FROM tetel \gset
SELECT coalesce(max(kod), 0) AS partner_base FROM partner \gset
SELECT coalesce(max(kod), 0) AS projekt_base FROM projektek \gset
SELECT coalesce(max(kod), 0) AS fej_base FROM raktar_mozgas_fej \gset
SELECT coalesce(max(kod), 0) AS szsz_base FROM szallitoi_szamlak \gset
SELECT coalesce(max(kod), 0) AS sor_base FROM raktar_mozgas \gset

------------------------------------------------------------------------------
-- Partners, with valid Hungarian tax numbers
------------------------------------------------------------------------------

INSERT INTO partner (kod, nev, szoveges_kod, iszam, telepules, cim, orszag, adoszam, partner_tipus,
                     fizetesmod, fizetesi_hat_ido, hasznalatban)
SELECT :partner_base + g, 'Skála Partner ' || lpad(g::text, 6, '0') || ' Kft.', 'SK' || lpad(g::text, 6, '0'),
       '1117', 'Budapest', 'Próba utca ' || (1 + g % 200) || '.', 'Magyarország',
       d || ((10 - (9 * substr(d, 1, 1)::int + 7 * substr(d, 2, 1)::int + 3 * substr(d, 3, 1)::int
                    + substr(d, 4, 1)::int + 9 * substr(d, 5, 1)::int + 7 * substr(d, 6, 1)::int
                    + 3 * substr(d, 7, 1)::int) % 10) % 10)::text || '-2-' || (41 + g % 4)::text,
       1 + g % 3, 0, (ARRAY[8, 15, 30])[1 + g % 3], CASE WHEN g % 50 = 0 THEN 0 ELSE 1 END
  FROM (SELECT g, (1000000 + (g::bigint * 7919) % 9000000)::text AS d
          FROM generate_series(1, :partners) AS g) x;

------------------------------------------------------------------------------
-- Projects
------------------------------------------------------------------------------

INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes, rogzites, datum1, datum2,
                       besorolas, statusz, utemezes, kiadta, ellenorzi, vegzi, bejelento, hasznalatban)
SELECT :projekt_base + g,
       :partner_base + 1 + (g - 1) % :partners,
       'Budapest, Skála utca ' || g || '.', 'Skála projekt ' || lpad(g::text, 6, '0'), '',
       d1 - 10, d1, d1 + 30 + (pg_temp.rnd(g * 16 + 2) * 400)::int,
       b[1 + (pg_temp.rnd(g * 16 + 3) * array_length(b, 1))::int % array_length(b, 1)],
       s[1 + (pg_temp.rnd(g * 16 + 4) * array_length(s, 1))::int % array_length(s, 1)],
       u[1 + (pg_temp.rnd(g * 16 + 5) * array_length(u, 1))::int % array_length(u, 1)],
       m[1 + g % array_length(m, 1)], m[1 + (g + 1) % array_length(m, 1)], m[1 + (g + 2) % array_length(m, 1)],
       '', CASE WHEN g % 20 = 0 THEN 0 ELSE 1 END
  FROM (SELECT g, current_date - 1000 + (pg_temp.rnd(g * 16 + 1) * 1100)::int AS d1,
               :'besorolasok'::int[] AS b, :'statuszok'::int[] AS s,
               :'utemezesek'::int[] AS u, :'munkatarsak'::int[] AS m
          FROM generate_series(1, :projects) AS g) x;

------------------------------------------------------------------------------
-- Customer documents: headers, lines, totals, printed texts
------------------------------------------------------------------------------

-- Kinds: 4 delivery note 25 %, 5 invoice 50 %, 13 usage note 10 %,
-- 16 and 18 further invoices. One pair in 500 is an invoice and the
-- document that cancels it. One document in 20 belongs to no project.
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, projekt, partner_kod, bizonylatszam, kelte, datum, telj_datum,
                               fiz_hatarido, fizetesmod, deviza_nev, arfolyam,
                               sztornozott_bizonylat_kod, sztornozo_bizonylat_kod, megjegyzes)
SELECT :fej_base + g, fajta, projekt,
       CASE WHEN projekt = 0 THEN :partner_base + 1 + g % :partners
            ELSE :partner_base + 1 + (projekt - :projekt_base - 1) % :partners END,
       'SK-' || fajta || '/' || lpad(g::text, 7, '0'),
       kelte, kelte, kelte - 2,
       CASE WHEN fajta IN (4, 13) THEN kelte ELSE kelte + (ARRAY[8, 15, 30])[1 + g % 3] END,
       1, deviza, CASE WHEN deviza = 'EUR' THEN 390 ELSE 1 END,
       CASE WHEN g % 500 = 1 THEN :fej_base + g + 1 ELSE 0 END,
       CASE WHEN g % 500 = 2 THEN :fej_base + g - 1 ELSE 0 END,
       ''
  FROM (SELECT g,
               CASE WHEN g % 500 IN (1, 2) THEN 5
                    WHEN r < 0.25 THEN 4 WHEN r < 0.75 THEN 5 WHEN r < 0.85 THEN 13 WHEN r < 0.93 THEN 16 ELSE 18 END AS fajta,
               CASE WHEN g % 20 = 0 THEN 0
                    ELSE :projekt_base + 1 + (pg_temp.rnd(g * 16 + 7) * :projects)::int % :projects END AS projekt,
               current_date - 1000 + (pg_temp.rnd(g * 16 + 8) * 1060)::int AS kelte,
               CASE WHEN g % 100 = 50 AND g % 500 NOT IN (1, 2) THEN 'EUR' ELSE 'HUF' END AS deviza
          FROM (SELECT g, pg_temp.rnd(g * 16 + 6) AS r FROM generate_series(1, :headers) AS g) y) x;

-- Five lines per document on average; a cancelling document repeats the
-- lines of the one it cancels with negative quantities. Notes are invoiced
-- fully, in part or not at all.
INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, mennyisegi_egyseg, afa_kulcs,
                           netto_egysegar, brutto_egysegar, netto_egysegar_huf, brutto_egysegar_huf,
                           forras_raktar_atlagar, kapcsolt_fokonyviszam)
SELECT f.kod, t.kod,
       x.menny * CASE WHEN f.sztornozo_bizonylat_kod <> 0 THEN -1 ELSE 1 END,
       CASE WHEN f.bizonylat_fajta <> 4 THEN 0
            WHEN x.r < 0.5 THEN x.menny
            WHEN x.r < 0.75 THEN floor(x.menny / 2)
            ELSE 0 END,
       t.mennyisegi_egyseg, t.afa_kulcs,
       round(x.ar / f.arfolyam, 4), round(x.ar * (1 + a.afakulcs / 100) / f.arfolyam, 4),
       x.ar, round(x.ar * (1 + a.afakulcs / 100), 4),
       round(x.ar * 0.72, 4), t.kapcsolt_fokonyviszam
  FROM (SELECT i, h,
               tt[1 + (pg_temp.rnd(src * 1024 + k * 3) * array_length(tt, 1))::int % array_length(tt, 1)] AS tetel_kod,
               1 + (pg_temp.rnd(src * 1024 + k * 3 + 1) * 40)::int AS menny,
               round((500 + pg_temp.rnd(src * 1024 + k * 3 + 2) * 60000)::numeric, 0) AS ar,
               pg_temp.rnd(i * 16 + 9) AS r
          FROM (SELECT i, h, k, CASE WHEN h % 500 = 2 THEN h - 1 ELSE h END AS src, :'tetelek'::int[] AS tt
                  FROM (SELECT i, 1 + (i - 1) % :headers AS h, (i - 1) / :headers AS k
                          FROM generate_series(1, :lines) AS i) z) w) x
  JOIN raktar_mozgas_fej f ON f.kod = :fej_base + x.h
  JOIN tetel t ON t.kod = x.tetel_kod
  JOIN afa_kulcs a ON a.kod = t.afa_kulcs
 ORDER BY x.i;

UPDATE raktar_mozgas_fej f
   SET netto_arbevetel_vegosszeg_huf = s.netto_huf,
       brutto_arbevetel_vegosszeg_huf = s.brutto_huf,
       netto_arbevetel_vegosszeg = round(s.netto_huf / f.arfolyam, 2),
       brutto_arbevetel_vegosszeg = round(s.brutto_huf / f.arfolyam, 2)
  FROM (SELECT fej_kod,
               round(sum(mennyiseg * netto_egysegar_huf), 2) AS netto_huf,
               round(sum(mennyiseg * brutto_egysegar_huf), 2) AS brutto_huf
          FROM raktar_mozgas
         WHERE fej_kod > :fej_base
         GROUP BY fej_kod) s
 WHERE s.fej_kod = f.kod;

INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, partner_cim,
                                 partner_orszag, partner_adoszam)
SELECT f.kod, p.nev, p.iszam, p.telepules, p.cim, p.orszag, p.adoszam
  FROM raktar_mozgas_fej f
  JOIN partner p ON p.kod = f.partner_kod
 WHERE f.kod > :fej_base
 ORDER BY f.kod;

INSERT INTO bizonylatszoveg (sor_kod, nev, sor2, sor3, sor4, mee, afa_leiras, tetel_azonosito_kod, szoveges_kod)
SELECT r.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, coalesce(m.lang_0000040e, ''), a.afa_leiras,
       t.szoveges_kod, t.szoveges_kod
  FROM raktar_mozgas r
  JOIN tetel t ON t.kod = r.tetel_kod
  JOIN afa_kulcs a ON a.kod = t.afa_kulcs
  LEFT JOIN mennyisegi_egyseg m ON m.kod = t.mennyisegi_egyseg
 WHERE r.kod > :sor_base
 ORDER BY r.kod;

------------------------------------------------------------------------------
-- Supplier invoices
------------------------------------------------------------------------------

INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, bizonylatszam, kelte, telj_datum, fiz_hatarido,
                               deviza_nev, arfolyam, netto_vegosszeg, brutto_vegosszeg,
                               netto_vegosszeg_huf, brutto_vegosszeg_huf, fizetendo, fizetendo_huf,
                               partner_nev, partner_orszag, partner_iszam, partner_telepules, partner_cim)
SELECT :szsz_base + g, projekt, p.kod, 'SZSK-' || lpad(g::text, 7, '0'),
       kelte, kelte - 1, kelte + (ARRAY[8, 15, 30, 45])[1 + g % 4],
       deviza, arfolyam,
       round(netto / arfolyam, 2), round(netto * 1.27 / arfolyam, 2),
       netto, round(netto * 1.27, 2),
       round(netto * 1.27 / arfolyam, 2), round(netto * 1.27, 2),
       p.nev, p.orszag, p.iszam, p.telepules, p.cim
  FROM (SELECT g,
               CASE WHEN g % 20 = 0 THEN 0
                    ELSE :projekt_base + 1 + (pg_temp.rnd(g * 16 + 11) * :projects)::int % :projects END AS projekt,
               :partner_base + 1 + (pg_temp.rnd(g * 16 + 12) * :partners)::int % :partners AS partner,
               current_date - 1000 + (pg_temp.rnd(g * 16 + 13) * 1030)::int AS kelte,
               round((50000 + pg_temp.rnd(g * 16 + 14) * 4950000)::numeric, 0) AS netto,
               CASE WHEN g % 33 = 0 THEN 'EUR' ELSE 'HUF' END AS deviza,
               CASE WHEN g % 33 = 0 THEN 390 ELSE 1 END AS arfolyam
          FROM generate_series(1, :supplier_invoices) AS g) x
  JOIN partner p ON p.kod = x.partner;

------------------------------------------------------------------------------
-- Payments
------------------------------------------------------------------------------

-- Three quarters of the payments go to customer documents issued by today;
-- 70 % of those documents are paid, each in equal parts. Where a document
-- gets one part fewer than the others it stays partly paid.
CREATE TEMP TABLE fizetheto ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY hashint4(kod), kod) AS n, kod, partner_kod, kelte, deviza_nev,
       brutto_arbevetel_vegosszeg AS brutto
  FROM raktar_mozgas_fej
 WHERE kod > :fej_base AND bizonylat_fajta IN (5, 16, 18)
   AND sztornozott_bizonylat_kod = 0 AND sztornozo_bizonylat_kod = 0
   AND kelte <= current_date AND brutto_arbevetel_vegosszeg > 0;
SELECT greatest(1, (count(*) * 0.7)::int) AS vevo_m, (:payments * 3) / 4 AS vevo_db FROM fizetheto \gset

INSERT INTO penzeszkoz_iktato (penzeszkoz, bizonylatszam, raktar_mozgas_fej_kod, partner_kod, datum, osszeg, deviza_nev)
SELECT 'Bank', 'BK-SK-' || j, f.kod, f.partner_kod,
       least(current_date, f.kelte + 5 + ((j - 1) / :vevo_m)::int * 20),
       round(f.brutto / ceil(:vevo_db::numeric / :vevo_m), 2), f.deviza_nev
  FROM generate_series(1, :vevo_db) AS j
  JOIN fizetheto f ON f.n = 1 + (j - 1) % :vevo_m;

CREATE TEMP TABLE fizetendo_szsz ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY hashint4(kod), kod) AS n, kod, partner_kod, kelte, deviza_nev, fizetendo
  FROM szallitoi_szamlak
 WHERE kod > :szsz_base AND kelte <= current_date AND fizetendo > 0;
SELECT greatest(1, (count(*) * 0.7)::int) AS szall_m, :payments - (:payments * 3) / 4 AS szall_db FROM fizetendo_szsz \gset

INSERT INTO penzeszkoz_iktato (penzeszkoz, bizonylatszam, szallitoi_szamlak_kod, partner_kod, datum, osszeg, deviza_nev)
SELECT 'Bank', 'BK-SZSK-' || j, s.kod, s.partner_kod,
       least(current_date, s.kelte + 10 + ((j - 1) / :szall_m)::int * 20),
       round(s.fizetendo / ceil(:szall_db::numeric / :szall_m), 2), s.deviza_nev
  FROM generate_series(1, :szall_db) AS j
  JOIN fizetendo_szsz s ON s.n = 1 + (j - 1) % :szall_m;

------------------------------------------------------------------------------
-- Planned items and corrections
------------------------------------------------------------------------------

-- 90 % planned items (a third of them costs), 10 % corrections without VAT.
INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, partner_kod, leiras)
SELECT projekt, tipus, datum,
       CASE WHEN tipus = 1 THEN datum + 10 END,
       netto,
       CASE WHEN tipus = 1 THEN round(netto * 0.27, 4) END,
       CASE WHEN projekt = 0 THEN 0 ELSE :partner_base + 1 + (projekt - :projekt_base - 1) % :partners END,
       CASE tipus WHEN 1 THEN 'Skála terv' ELSE 'Skála korrekció' END
  FROM (SELECT g,
               CASE WHEN g % 50 = 0 THEN 0
                    ELSE :projekt_base + 1 + (pg_temp.rnd(g * 16 + 15) * :projects)::int % :projects END AS projekt,
               CASE WHEN g % 10 = 3 THEN 4 WHEN g % 10 = 7 THEN 5 ELSE 1 END AS tipus,
               current_date - 1000 + (pg_temp.rnd(g * 16 + 16) * 1700)::int AS datum,
               round(((50000 + pg_temp.rnd(g * 16 + 17) * 3000000)
                      * CASE WHEN g % 3 = 0 THEN -1 ELSE 1 END)::numeric, 0) AS netto
          FROM generate_series(1, :planned) AS g) x;

-- Keys written explicitly above: move every key sequence past them.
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

SELECT (SELECT count(*) FROM projektek WHERE kod > :projekt_base) AS projektek,
       (SELECT count(*) FROM raktar_mozgas_fej WHERE kod > :fej_base) AS bizonylatok,
       (SELECT count(*) FROM raktar_mozgas WHERE kod > :sor_base) AS sorok,
       (SELECT count(*) FROM szallitoi_szamlak WHERE kod > :szsz_base) AS szallitoi_szamlak,
       (SELECT count(*) FROM penzeszkoz_iktato) AS penzmozgasok_osszesen,
       (SELECT count(*) FROM projektek_konyveles) AS tervek_osszesen;
