-- The project register. Row 0 is the empty project: planned items, documents
-- and supplier invoices that belong to no project point at it.
-- Texts default to '' because the list report matches them with LIKE.
CREATE TABLE IF NOT EXISTS projektek (
    kod serial PRIMARY KEY,
    partner_kod integer DEFAULT 0,
    helyszin varchar(1000) DEFAULT '',
    leiras varchar(1000) DEFAULT '',
    megjegyzes varchar(2000) DEFAULT '',
    rogzites date,
    datum1 date,
    datum2 date,
    besorolas integer DEFAULT 0,
    statusz integer DEFAULT 0,
    utemezes integer DEFAULT 0,
    kiadta integer DEFAULT 0,
    ellenorzi integer DEFAULT 0,
    vegzi integer DEFAULT 0,
    bejelento varchar(40) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    forditott_adozas smallint DEFAULT 0,
    forditott_adozas_afakulcs integer DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE projektek
    ADD COLUMN IF NOT EXISTS partner_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS helyszin varchar(1000) DEFAULT '',
    ADD COLUMN IF NOT EXISTS leiras varchar(1000) DEFAULT '',
    ADD COLUMN IF NOT EXISTS megjegyzes varchar(2000) DEFAULT '',
    ADD COLUMN IF NOT EXISTS rogzites date,
    ADD COLUMN IF NOT EXISTS datum1 date,
    ADD COLUMN IF NOT EXISTS datum2 date,
    ADD COLUMN IF NOT EXISTS besorolas integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS statusz integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utemezes integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS kiadta integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ellenorzi integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS vegzi integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bejelento varchar(40) DEFAULT '',
    ADD COLUMN IF NOT EXISTS hasznalatban smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS forditott_adozas smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS forditott_adozas_afakulcs integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

CREATE INDEX IF NOT EXISTS projektek_partner_idx ON projektek (partner_kod);

-- The empty project: no texts (its lookups answer with empty names), never
-- reverse-charged; its reverse-charge key is the first such VAT key, as the
-- program's start-up keeps it.
INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes,
                       besorolas, statusz, utemezes, hasznalatban,
                       forditott_adozas, forditott_adozas_afakulcs)
SELECT 0, 0, '', '', '', 0, 0, 0, 0, 0,
       coalesce((SELECT kod FROM afa_kulcs WHERE forditott_adozas = 1 ORDER BY kod LIMIT 1), 0)
 WHERE NOT EXISTS (SELECT 1 FROM projektek WHERE kod = 0);
