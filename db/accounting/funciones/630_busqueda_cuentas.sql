-- The account search: the accounts whose number begins with the typed text
-- or whose name contains it (without regard to case). The text is taken
-- literally: '%', '_' and '\' match only themselves. An empty text gives
-- the whole chart. In account order.
CREATE FUNCTION scatalogolike(p_texto text) RETURNS SETOF vcatalogo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(300, 400, 401, 500, 600, 601, 603, 605, 618, 619, 621, 622, 654);
  WITH t AS (
    SELECT replace(replace(replace(btrim(coalesce(p_texto, '')), '\', '\\'), '%', '\%'), '_', '\_')
           AS patron)
  SELECT c.* FROM vcatalogo c, t
   WHERE c.cuenta::text LIKE t.patron || '%'
      OR upper(c.nombre) LIKE '%' || upper(t.patron) || '%'
   ORDER BY c.cuenta
$$;
