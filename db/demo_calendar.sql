-- The demo company's calendar as "Naptár feltöltése" leaves it on the day of loading:
-- five years back, fifteen years ahead, ISO week numbers. Loaded by the demo command
-- only, so the calendar is full at the first start.
CREATE TABLE IF NOT EXISTS public."_Flw_naptar"(  kod serial,  datum date,  het smallint,  CONSTRAINT "_Flw_naptar_pkey" PRIMARY KEY (kod))WITHOUT OIDS;
DELETE FROM "_Flw_naptar";
INSERT INTO "_Flw_naptar" (datum, het)
  SELECT d::date, extract(week FROM d)::smallint
    FROM generate_series(current_date - 1825, current_date + 5474, interval '1 day') AS d;
