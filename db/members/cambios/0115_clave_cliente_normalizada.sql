-- A member key is compared as the windows type it: upper case, without outer
-- blanks. Keys stored otherwise ("sj007100", "SJ007200 ") are written so,
-- and two members may no longer share one key by that value. Should two
-- files already do so, the upgrade stops naming them, so that the staff
-- give one of them another key (or blank the key of a file that is not an
-- active member) before upgrading again.
DO $$
DECLARE
  v_dobles text;
BEGIN
  SELECT string_agg(d.clave || ' (socios ' || d.ids || ')', '; ' ORDER BY d.clave) INTO v_dobles
    FROM (SELECT upper(btrim(clave)) AS clave, string_agg(clienteid::text, ', ' ORDER BY clienteid) AS ids
            FROM cliente WHERE btrim(clave) <> ''
           GROUP BY upper(btrim(clave)) HAVING count(*) > 1) d;
  IF v_dobles IS NOT NULL THEN
    RAISE EXCEPTION 'Dos o más socios tienen la misma clave escrita en mayúsculas y sin espacios: %. Cambie la clave de uno de ellos y vuelva a actualizar', v_dobles;
  END IF;
END
$$;

-- Only the key is written. A member file that an earlier change kept
-- outside a rule it did not validate (0112 kept a postcode, a sex and the
-- like outside what the file offers) still breaks that rule, and
-- PostgreSQL checks every rule of the table on any write of the row: those
-- rules are set aside for this one write and put back as they were, still
-- unvalidated.
DO $$
DECLARE
  r record;
  v_reglas text[] := '{}';
  v_regla text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM cliente WHERE clave IS DISTINCT FROM upper(btrim(clave))) THEN
    RETURN;
  END IF;
  FOR r IN SELECT c.conname, pg_get_constraintdef(c.oid) AS def FROM pg_constraint c
            WHERE c.conrelid = 'cliente'::regclass AND c.contype = 'c' AND NOT c.convalidated
            ORDER BY c.conname LOOP
    EXECUTE format('ALTER TABLE cliente DROP CONSTRAINT %I', r.conname);
    v_reglas := v_reglas || format('ALTER TABLE cliente ADD CONSTRAINT %I %s', r.conname, r.def);
  END LOOP;
  UPDATE cliente SET clave = upper(btrim(clave)) WHERE clave IS DISTINCT FROM upper(btrim(clave));
  FOREACH v_regla IN ARRAY v_reglas LOOP
    EXECUTE v_regla;
  END LOOP;
END
$$;

DROP INDEX cliente_clave;
CREATE UNIQUE INDEX cliente_clave ON cliente(upper(btrim(clave))) WHERE btrim(clave) <> '';
