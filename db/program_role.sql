-- What Zelvik CashFlow's database role needs on a company's database, granted to an
-- ordinary login role (never a superuser). Run by the database's owner or an
-- administrator, once per database, and again after the commercial system was updated:
--
--   createuser --no-superuser --no-createdb --no-createrole --pwprompt DorvexUser
--   psql -d Dorvex_Data -v role=DorvexUser -f /usr/share/zelvik-cashflow/program_role.sql
--
-- The role creates the program's own tables itself (its update scripts, the calendar)
-- and so owns them; of the commercial system's tables it reads what the program shows
-- and writes only partners, employees, the user settings, the event log and the home
-- currency. Running the file again changes nothing.

\set ON_ERROR_STOP on
SELECT set_config('zelvik.role', :'role', false) AS "role";

DO $grant$
DECLARE
    program_role text := current_setting('zelvik.role');
    r record;
    key_sequence text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = program_role) THEN
        RAISE EXCEPTION 'no role named %', program_role;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = program_role AND (rolsuper OR rolbypassrls)) THEN
        RAISE EXCEPTION 'role % is a superuser or bypasses row security: the program needs an ordinary role',
            program_role;
    END IF;

    -- Connecting; a temporary table carries a stored file's content up in pieces.
    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I', current_database(), program_role);
    -- Its own tables and the calendar are created in the public schema.
    EXECUTE format('GRANT USAGE, CREATE ON SCHEMA public TO %I', program_role);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO %I', program_role);

    FOR r IN
        SELECT * FROM (VALUES
            -- housekeeping tables shared by the maker's programs
            ('_setup', 'SELECT, INSERT, UPDATE'),
            ('_setup_main', 'SELECT, INSERT, UPDATE'),
            ('_masterlog', 'SELECT, INSERT'),
            ('_currentip', 'SELECT'),
            ('lang_key', 'SELECT'),
            ('bizonylat_nyelv', 'SELECT'),
            -- lookups
            ('wsh_co_country', 'SELECT'),
            ('wsh_co_city', 'SELECT'),
            ('deviza', 'SELECT, INSERT'),
            ('afa_kulcs', 'SELECT'),
            ('fizetesmod', 'SELECT'),
            ('partner_csoport', 'SELECT'),
            ('iso_statusz', 'SELECT'),
            ('uzletkoto', 'SELECT'),
            ('kedvezmeny', 'SELECT'),
            ('mennyisegi_egyseg', 'SELECT'),
            ('megjegyzes_szovegreszek', 'SELECT'),
            ('tulajdonos', 'SELECT'),
            -- edited in the program's windows
            ('munkatars', 'SELECT, INSERT, UPDATE, DELETE'),
            ('partner', 'SELECT, INSERT, UPDATE, DELETE'),
            ('partner_cimtar', 'SELECT, INSERT, UPDATE, DELETE'),
            ('partner_bank', 'SELECT, INSERT, UPDATE, DELETE'),
            ('partner_emailtar', 'SELECT, INSERT, UPDATE, DELETE'),
            ('partner_kedvezmeny', 'SELECT, INSERT, UPDATE, DELETE'),
            -- documents, items and payments, read only
            ('esemeny_naplo', 'SELECT'),
            ('tetel', 'SELECT'),
            ('tetel_egyedi', 'SELECT'),
            ('raktar_mozgas_fej', 'SELECT'),
            ('raktar_mozgas', 'SELECT'),
            ('bizonylatszoveg_fej', 'SELECT'),
            ('bizonylatszoveg', 'SELECT'),
            ('raktar_mozgas_egyedi', 'SELECT'),
            ('szallitoi_szamlak', 'SELECT'),
            ('penzeszkoz_iktato', 'SELECT')
        ) AS v (tabla, jogok)
    LOOP
        IF to_regclass(format('public.%I', r.tabla)) IS NULL THEN
            RAISE WARNING 'table % is missing: the program will fail where it reads it', r.tabla;
            CONTINUE;
        END IF;
        EXECUTE format('GRANT %s ON public.%I TO %I', r.jogok, r.tabla, program_role);
        -- A row the program adds takes its key from the table's sequence.
        key_sequence := pg_get_serial_sequence(format('public.%I', r.tabla), 'kod');
        IF r.jogok LIKE '%INSERT%' AND key_sequence IS NOT NULL THEN
            EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %I', key_sequence, program_role);
        END IF;
    END LOOP;
END
$grant$;
