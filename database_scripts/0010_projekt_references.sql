-- References among the project tables, so that the database refuses to delete
-- a status, classification or schedule still used by a project, or a project
-- that still has planned items or corrections. Added only where both tables
-- exist and the constraint is missing, so the script can run again safely;
-- NOT VALID leaves rows written before the constraint alone, so old data can
-- never make the script fail, while new rows and deletions are checked.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN
        SELECT * FROM (VALUES
            ('projektek', 'projektek_besorolas_fkey', 'besorolas', 'projekt_besorolas'),
            ('projektek', 'projektek_statusz_fkey', 'statusz', 'projekt_statusz'),
            ('projektek', 'projektek_utemezes_fkey', 'utemezes', 'projekt_utemezes'),
            ('projektek_konyveles', 'projektek_konyveles_projekt_fkey', 'projekt', 'projektek')
        ) AS v (tabla, nev, oszlop, cel)
    LOOP
        IF to_regclass('public.' || r.tabla) IS NOT NULL
           AND to_regclass('public.' || r.cel) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM pg_constraint
                            WHERE conname = r.nev
                              AND conrelid = to_regclass('public.' || r.tabla)) THEN
            EXECUTE format('ALTER TABLE public.%I ADD CONSTRAINT %I FOREIGN KEY (%I) REFERENCES public.%I (kod) NOT VALID',
                           r.tabla, r.nev, r.oszlop, r.cel);
        END IF;
    END LOOP;
END
$$;
