-- Which update scripts have run in this database (1 = success, 0 = failure).
-- The program records each script file here by its file name.
CREATE TABLE IF NOT EXISTS _scriptlog (
    kod serial PRIMARY KEY,
    script varchar(255) DEFAULT '',
    statusz integer DEFAULT 0,
    datum timestamp DEFAULT localtimestamp(0)
);

ALTER TABLE _scriptlog
    ADD COLUMN IF NOT EXISTS script varchar(255) DEFAULT '',
    ADD COLUMN IF NOT EXISTS statusz integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS datum timestamp DEFAULT localtimestamp(0);

CREATE INDEX IF NOT EXISTS _scriptlog_script_idx ON _scriptlog (script);
