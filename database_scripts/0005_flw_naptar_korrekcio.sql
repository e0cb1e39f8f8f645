-- Hand corrections of the cash-flow calendar; the program also creates this
-- table at start when it is missing, with the same statement.
-- The amounts have no defaults: the correction window decides what it stores.
CREATE TABLE IF NOT EXISTS public."_Flw_naptar_korrekcio" ( kod serial, datum date, terv_osszeg numeric(16,2), varhato_osszeg numeric(16,2), teny_osszeg numeric(16,2), fizetendo numeric(16,2), fizetett numeric(16,2), CONSTRAINT "_Flw_naptar_korrekcio_pkey" PRIMARY KEY (kod) ) WITHOUT OIDS;
