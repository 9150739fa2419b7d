-- The institution has one set of prevention parameters: every rule reads
-- the first (the lowest id), and the window changes it. The table holds
-- one row at most, whoever writes it. A database that already holds more
-- than one (an earlier version's window added them) stops the upgrade,
-- naming them, so that the prevention officer keeps the set in force (in
-- the first row) and the others are deleted before upgrading again: the
-- rules would otherwise keep reading one of them while the officer looks
-- at another.
DO $$
DECLARE
  v_filas text;
BEGIN
  SELECT string_agg(parametropldid::text, ', ' ORDER BY parametropldid) INTO v_filas FROM parametropld
  HAVING count(*) > 1;
  IF v_filas IS NOT NULL THEN
    RAISE EXCEPTION 'La tabla parametropld tiene más de un juego de parámetros de prevención (filas %), y el sistema lee solo el primero: deje en la primera fila los parámetros vigentes, borre las demás (DELETE FROM parametropld WHERE parametropldid <> %) y vuelva a actualizar',
      v_filas, (SELECT min(parametropldid) FROM parametropld);
  END IF;
END
$$;

CREATE UNIQUE INDEX IF NOT EXISTS parametropld_uno ON parametropld ((true));
