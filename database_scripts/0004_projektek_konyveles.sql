-- Planned items and hand corrections of projects.
-- tipus 1: planned item, novekedes is the net amount (income positive, cost
--          negative) and afa its VAT, datum_pugyi the settlement date;
-- tipus 4: payables correction, 5: receivables correction; these carry only
--          datum and novekedes.
-- afa deliberately has no default: a correction keeps it NULL, and the
-- calendar adds novekedes + afa, so corrections stay out of the planned stream.
CREATE TABLE IF NOT EXISTS projektek_konyveles (
    kod serial PRIMARY KEY,
    projekt integer DEFAULT 0,
    tipus smallint DEFAULT 1,
    datum date,
    datum_pugyi date,
    novekedes numeric(18,4) DEFAULT 0,
    afa numeric(18,4),
    partner_kod integer DEFAULT 0,
    leiras varchar(80) DEFAULT '',
    c_userid varchar(20), c_date date, c_time time,
    m_userid varchar(20), m_date date, m_time time
);

ALTER TABLE projektek_konyveles
    ADD COLUMN IF NOT EXISTS projekt integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipus smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS datum date,
    ADD COLUMN IF NOT EXISTS datum_pugyi date,
    ADD COLUMN IF NOT EXISTS novekedes numeric(18,4) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS afa numeric(18,4),
    ADD COLUMN IF NOT EXISTS partner_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS leiras varchar(80) DEFAULT '',
    ADD COLUMN IF NOT EXISTS c_userid varchar(20),
    ADD COLUMN IF NOT EXISTS c_date date,
    ADD COLUMN IF NOT EXISTS c_time time,
    ADD COLUMN IF NOT EXISTS m_userid varchar(20),
    ADD COLUMN IF NOT EXISTS m_date date,
    ADD COLUMN IF NOT EXISTS m_time time;

CREATE INDEX IF NOT EXISTS projektek_konyveles_projekt_idx ON projektek_konyveles (projekt, tipus);
CREATE INDEX IF NOT EXISTS projektek_konyveles_datum_idx ON projektek_konyveles (datum);
