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

UPDATE cliente SET clave = upper(btrim(clave)) WHERE clave IS DISTINCT FROM upper(btrim(clave));

DROP INDEX cliente_clave;
CREATE UNIQUE INDEX cliente_clave ON cliente(upper(btrim(clave))) WHERE btrim(clave) <> '';
