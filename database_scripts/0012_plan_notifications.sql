-- Workstations tell each other when the plan changes. A change of a planned item or
-- a correction of a project (projektek_konyveles), of a calendar correction
-- ("_Flw_naptar_korrekcio") or of a project (projektek) sends a notification on the
-- channel zelvik_terv whose payload is the project's code (-1 for a calendar
-- correction, * when a table was emptied). Every workstation listens on its main
-- session and shows that its figures may be old; nothing is re-read by itself.
-- A notification is sent when the change commits, and only then.
CREATE OR REPLACE FUNCTION zelvik_terv_valtozas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_LEVEL = 'STATEMENT' THEN
        PERFORM pg_notify('zelvik_terv', '*');
    ELSIF TG_TABLE_NAME = '_Flw_naptar_korrekcio' THEN
        PERFORM pg_notify('zelvik_terv', '-1');
    ELSIF TG_TABLE_NAME = 'projektek' THEN
        IF TG_OP <> 'INSERT' THEN
            PERFORM pg_notify('zelvik_terv', OLD.kod::text);
        END IF;
        IF TG_OP <> 'DELETE' THEN
            PERFORM pg_notify('zelvik_terv', NEW.kod::text);
        END IF;
    ELSE
        IF TG_OP <> 'INSERT' THEN
            PERFORM pg_notify('zelvik_terv', coalesce(OLD.projekt, 0)::text);
        END IF;
        IF TG_OP <> 'DELETE' THEN
            PERFORM pg_notify('zelvik_terv', coalesce(NEW.projekt, 0)::text);
        END IF;
    END IF;
    RETURN NULL;
END
$$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['projektek_konyveles', '_Flw_naptar_korrekcio', 'projektek'] LOOP
        IF to_regclass(format('public.%I', t)) IS NOT NULL THEN
            BEGIN
                EXECUTE format('DROP TRIGGER IF EXISTS zelvik_terv_valtozas ON public.%I', t);
                EXECUTE format('CREATE TRIGGER zelvik_terv_valtozas AFTER INSERT OR UPDATE OR DELETE ON public.%I '
                               'FOR EACH ROW EXECUTE FUNCTION zelvik_terv_valtozas()', t);
                EXECUTE format('DROP TRIGGER IF EXISTS zelvik_terv_uritve ON public.%I', t);
                EXECUTE format('CREATE TRIGGER zelvik_terv_uritve AFTER TRUNCATE ON public.%I '
                               'FOR EACH STATEMENT EXECUTE FUNCTION zelvik_terv_valtozas()', t);
            EXCEPTION WHEN insufficient_privilege THEN
                -- A table the program's role does not own (it came with the shared
                -- database) keeps no trigger; its owner can run this script again.
                RAISE WARNING 'zelvik_terv_valtozas: no trigger on %: %', t, SQLERRM;
            END;
        END IF;
    END LOOP;
END
$$;
