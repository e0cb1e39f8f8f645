-- Print settings per user and report, and the column slots of each report.
-- margin_left holds the right margin and margin_right the left one: the
-- commercial system's programs read them that way.
CREATE TABLE IF NOT EXISTS _reports (
    kod serial PRIMARY KEY,
    userid varchar(30) DEFAULT '',
    reportname varchar(40) DEFAULT '',
    oriental smallint DEFAULT 0,
    page smallint DEFAULT 1,
    margin_left smallint DEFAULT 10,
    margin_right smallint DEFAULT 10,
    margin_top smallint DEFAULT 10,
    margin_bottom smallint DEFAULT 15,
    emptycol smallint DEFAULT 0
);

ALTER TABLE _reports
    ADD COLUMN IF NOT EXISTS userid varchar(30) DEFAULT '',
    ADD COLUMN IF NOT EXISTS reportname varchar(40) DEFAULT '',
    ADD COLUMN IF NOT EXISTS oriental smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS page smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS margin_left smallint DEFAULT 10,
    ADD COLUMN IF NOT EXISTS margin_right smallint DEFAULT 10,
    ADD COLUMN IF NOT EXISTS margin_top smallint DEFAULT 10,
    ADD COLUMN IF NOT EXISTS margin_bottom smallint DEFAULT 15,
    ADD COLUMN IF NOT EXISTS emptycol smallint DEFAULT 0;

CREATE INDEX IF NOT EXISTS _reports_user_report_idx ON _reports (userid, reportname);

CREATE TABLE IF NOT EXISTS _reports_items (
    kod serial PRIMARY KEY,
    report_kod integer DEFAULT 0,
    fieldid integer DEFAULT 0,
    fieldno integer DEFAULT -1,
    fieldcheck smallint DEFAULT 0,
    size_min integer DEFAULT 0,
    size_max integer DEFAULT 0
);

ALTER TABLE _reports_items
    ADD COLUMN IF NOT EXISTS report_kod integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS fieldid integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS fieldno integer DEFAULT -1,
    ADD COLUMN IF NOT EXISTS fieldcheck smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS size_min integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS size_max integer DEFAULT 0;

CREATE INDEX IF NOT EXISTS _reports_items_report_idx ON _reports_items (report_kod, fieldid);
