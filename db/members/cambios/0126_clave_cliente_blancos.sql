-- A member key is compared without any outer blank, not only spaces: a tab,
-- a line break, a form feed or a no-break space pasted around a key ("SJ000100"
-- followed by a tab) is no key of its own, and two members may not share one
-- key by that value. Keys stored with such blanks are written without them;
-- should two files already share a key so, the upgrade stops naming them,
-- so that the staff give one of them another key (or blank the key of a
-- file that is not an active member) before upgrading again.
DO $$
DECLARE
  v_dobles text;
BEGIN
  SELECT string_agg(d.clave || ' (socios ' || d.ids || ')', '; ' ORDER BY d.clave) INTO v_dobles
    FROM (SELECT upper(btrim(clave, E' \t\n\r\f\x0B\u00A0')) AS clave,
                 string_agg(clienteid::text, ', ' ORDER BY clienteid) AS ids
            FROM cliente WHERE btrim(clave, E' \t\n\r\f\x0B\u00A0') <> ''
           GROUP BY upper(btrim(clave, E' \t\n\r\f\x0B\u00A0')) HAVING count(*) > 1) d;
  IF v_dobles IS NOT NULL THEN
    RAISE EXCEPTION 'Dos o más socios tienen la misma clave escrita en mayúsculas y sin espacios, tabuladores ni saltos de línea: %. Cambie la clave de uno de ellos y vuelva a actualizar', v_dobles;
  END IF;
END
$$;

-- Only the key is written: the rules an earlier change kept unvalidated
-- (0112) are set aside for this one write and put back as they were, as
-- 0115 does.
DO $$
DECLARE
  r record;
  v_reglas text[] := '{}';
  v_regla text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM cliente
                  WHERE clave IS DISTINCT FROM upper(btrim(clave, E' \t\n\r\f\x0B\u00A0'))) THEN
    RETURN;
  END IF;
  FOR r IN SELECT c.conname, pg_get_constraintdef(c.oid) AS def FROM pg_constraint c
            WHERE c.conrelid = 'cliente'::regclass AND c.contype = 'c' AND NOT c.convalidated
            ORDER BY c.conname LOOP
    EXECUTE format('ALTER TABLE cliente DROP CONSTRAINT %I', r.conname);
    v_reglas := v_reglas || format('ALTER TABLE cliente ADD CONSTRAINT %I %s', r.conname, r.def);
  END LOOP;
  UPDATE cliente SET clave = upper(btrim(clave, E' \t\n\r\f\x0B\u00A0'))
   WHERE clave IS DISTINCT FROM upper(btrim(clave, E' \t\n\r\f\x0B\u00A0'));
  FOREACH v_regla IN ARRAY v_reglas LOOP
    EXECUTE v_regla;
  END LOOP;
END
$$;

DROP INDEX cliente_clave;
CREATE UNIQUE INDEX cliente_clave ON cliente(upper(btrim(clave, E' \t\n\r\f\x0B\u00A0')))
  WHERE btrim(clave, E' \t\n\r\f\x0B\u00A0') <> '';
