-- Message texts per owner window and key, one column per language
-- (lang_ + Windows language id). Rows appear at a message's first use.
CREATE TABLE IF NOT EXISTS lang_text (
    kod serial PRIMARY KEY,
    lang_0000040e varchar(500) DEFAULT '',
    lang_00000409 varchar(500) DEFAULT '',
    lang_00000407 varchar(500) DEFAULT '',
    lang_formname varchar(40) DEFAULT '',
    lang_object varchar(100) DEFAULT '',
    lang_object_type varchar(4) DEFAULT 'TEXT'
);

ALTER TABLE lang_text
    ADD COLUMN IF NOT EXISTS lang_0000040e varchar(500) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000409 varchar(500) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_00000407 varchar(500) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_formname varchar(40) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_object varchar(100) DEFAULT '',
    ADD COLUMN IF NOT EXISTS lang_object_type varchar(4) DEFAULT 'TEXT';

CREATE INDEX IF NOT EXISTS lang_text_lookup_idx ON lang_text (lang_formname, lang_object, lang_object_type);
