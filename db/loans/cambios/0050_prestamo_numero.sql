-- A loan past a request carries its number, whatever function or session
-- writes it: authorised (2), in force (3), paid off (4), written off (6),
-- renewed (8) or restructured (9). A request (1), a cancelled (5) or a
-- rejected (7) loan may have none. The loan window used to save a request
-- made AUTORIZADO without drawing a number, and the cash desk paid it out
-- with an empty reference on its receipt and in the lists.
--
-- The loans saved before past a request without a number get one here, as
-- the server draws them (fprestamosiguiente, which this file may not call:
-- on a fresh load it does not exist yet): the product key, the branch in
-- two digits at least and the branch's next running number of the product
-- in six digits at least (IND-01-000012), skipping a number already taken;
-- by loan id. Their change log keeps the snapshot of the change.
--
-- Written to run again on a database that has the check: it then changes
-- no loan.
DO $$
DECLARE
  r        record;
  v_n      integer;
  v_numero text;
BEGIN
  IF EXISTS (SELECT 1 FROM pg_constraint c
              WHERE c.conrelid = 'prestamo'::regclass AND c.conname = 'prestamo_numerado') THEN
    RETURN;
  END IF;
  FOR r IN SELECT p.prestamoid, p.sucursalid, btrim(p.producto) AS producto FROM prestamo p
            WHERE p.estatus NOT IN (1, 5, 7) AND p.noprestamo = ''
            ORDER BY p.prestamoid
  LOOP
    LOOP
      INSERT INTO foliocredito AS f (sucursalid, concepto, ultimo)
      VALUES (r.sucursalid, 'PRESTAMO ' || r.producto, 1)
      ON CONFLICT (sucursalid, concepto) DO UPDATE SET ultimo = f.ultimo + 1
      RETURNING ultimo INTO v_n;
      v_numero := r.producto || '-'
               || CASE WHEN r.sucursalid BETWEEN 0 AND 9 THEN '0' ELSE '' END || r.sucursalid::text
               || '-' || CASE WHEN v_n < 1000000 THEN to_char(v_n, 'FM000000') ELSE v_n::text END;
      EXIT WHEN NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.noprestamo = v_numero);
    END LOOP;
    UPDATE prestamo p SET noprestamo = v_numero WHERE p.prestamoid = r.prestamoid;
  END LOOP;
  ALTER TABLE prestamo ADD CONSTRAINT prestamo_numerado CHECK (estatus IN (1, 5, 7) OR noprestamo <> '');
END
$$;
