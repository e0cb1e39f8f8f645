-- Files and folders attached to partners and projects, content included.
-- Folders nest through mappa_kod; the row with mappa_kod 0 is the root folder
-- into which new files are stored, and whose rights new files copy.
CREATE TABLE IF NOT EXISTS fajl_tar (
    kod serial PRIMARY KEY,
    mappa smallint DEFAULT 0,
    mappa_kod integer DEFAULT 0,
    nev varchar(100) DEFAULT '',
    kiterjesztes varchar(20) DEFAULT '',
    betoltve timestamp,
    modositva timestamp,
    file_size_byte integer DEFAULT 0,
    leiras varchar(500) DEFAULT '',
    fajl bytea,
    partner_kod integer DEFAULT 0,
    projekt_kod integer DEFAULT 0,
    fesem_kod integer DEFAULT 0,
    tulajdonos integer DEFAULT 0,
    tulajdonos_userid varchar(20) DEFAULT '',
    jogosultsag_olvasas smallint DEFAULT 0,
    jogosultsag_modositas smallint DEFAULT 0,
    jogosultsag_torles smallint DEFAULT 0,
    jogosultsag_tulaj_olvasas smallint DEFAULT 0,
    jogosultsag_tulaj_modositas smallint DEFAULT 0,
    jogosultsag_tulaj_torles smallint DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE fajl_tar
    ADD COLUMN IF NOT EXISTS mappa smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS mappa_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS nev varchar(100) DEFAULT '',
    ADD COLUMN IF NOT EXISTS kiterjesztes varchar(20) DEFAULT '',
    ADD COLUMN IF NOT EXISTS betoltve timestamp,
    ADD COLUMN IF NOT EXISTS modositva timestamp,
    ADD COLUMN IF NOT EXISTS file_size_byte integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS leiras varchar(500) DEFAULT '',
    ADD COLUMN IF NOT EXISTS fajl bytea,
    ADD COLUMN IF NOT EXISTS partner_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS projekt_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS fesem_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tulajdonos integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tulajdonos_userid varchar(20) DEFAULT '',
    ADD COLUMN IF NOT EXISTS jogosultsag_olvasas smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS jogosultsag_modositas smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS jogosultsag_torles smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS jogosultsag_tulaj_olvasas smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS jogosultsag_tulaj_modositas smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS jogosultsag_tulaj_torles smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

CREATE INDEX IF NOT EXISTS fajl_tar_partner_idx ON fajl_tar (partner_kod, projekt_kod);
CREATE INDEX IF NOT EXISTS fajl_tar_mappa_idx ON fajl_tar (mappa_kod);

-- Without a root folder no file can be stored: every user may read and
-- change what is filed there, only the owner may delete it.
INSERT INTO fajl_tar (mappa, mappa_kod, nev, betoltve, leiras,
                      jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,
                      jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles)
SELECT 1, 0, 'root', localtimestamp(0), 'Gyökér mappa', 1, 1, 0, 1, 1, 1
 WHERE NOT EXISTS (SELECT 1 FROM fajl_tar WHERE mappa_kod = 0);
