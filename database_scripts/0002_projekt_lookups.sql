-- The three classifications of a project: status, classification, schedule.
-- Names are kept per language (lang_ + Windows language id); row 0 is the
-- placeholder "none" that the empty project and unclassified projects point at.

CREATE TABLE IF NOT EXISTS projekt_statusz (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(30) DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    projekt_zarva smallint DEFAULT 0,
    instabil_statusz smallint DEFAULT 0,
    alapertelmezett smallint DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE projekt_statusz
    ADD COLUMN IF NOT EXISTS lang_0000040e varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000409 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000407 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS hasznalatban smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS projekt_zarva smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS instabil_statusz smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS alapertelmezett smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

-- automata_tervezes = 1: the plan of such projects comes from their documents.
CREATE TABLE IF NOT EXISTS projekt_besorolas (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(30) DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    automata_tervezes smallint DEFAULT 0,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE projekt_besorolas
    ADD COLUMN IF NOT EXISTS lang_0000040e varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000409 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000407 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS hasznalatban smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS automata_tervezes smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

CREATE TABLE IF NOT EXISTS projekt_utemezes (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(30) DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE projekt_utemezes
    ADD COLUMN IF NOT EXISTS lang_0000040e varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000409 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000407 varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS hasznalatban smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

-- Placeholder rows: not in use, never the default, never closed.
INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva, instabil_statusz, alapertelmezett)
SELECT 0, '', 0, 0, 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM projekt_statusz WHERE kod = 0);

INSERT INTO projekt_besorolas (kod, lang_0000040e, hasznalatban, automata_tervezes)
SELECT 0, '', 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM projekt_besorolas WHERE kod = 0);

INSERT INTO projekt_utemezes (kod, lang_0000040e, hasznalatban)
SELECT 0, '', 0
 WHERE NOT EXISTS (SELECT 1 FROM projekt_utemezes WHERE kod = 0);
