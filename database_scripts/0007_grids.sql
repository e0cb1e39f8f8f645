-- Each user's column layout of every grid: one row per user, window and column.
-- columnname is the grid's name, its tag and the field name run together.
CREATE TABLE IF NOT EXISTS _grids (
    kod serial PRIMARY KEY,
    userid varchar(30) DEFAULT '',
    formname varchar(30) DEFAULT '',
    columnname varchar(100) DEFAULT '',
    "index" integer DEFAULT 0,
    width integer DEFAULT 0,
    visible smallint DEFAULT 1
);

ALTER TABLE _grids
    ADD COLUMN IF NOT EXISTS userid varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS formname varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS columnname varchar(100) DEFAULT '',
    ADD COLUMN IF NOT EXISTS "index" integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS width integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS visible smallint DEFAULT 1;

CREATE INDEX IF NOT EXISTS _grids_user_form_idx ON _grids (userid, formname);
