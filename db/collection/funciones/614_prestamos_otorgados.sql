-- The loans granted (Préstamos > Reportes > Colocacion de Préstamos), module
-- 503: the loans delivered in a period, of one branch or of all.

-- The loans whose delivery date (fechaentrega) falls from p_fechainicial to
-- p_fechafinal, both days included (a reversed period gives nothing), of
-- branch p_sucursalid (0: every branch), narrowed by:
--   * the member key range p_clavede .. p_clavea as typed (case and
--     surrounding blanks do not matter; an empty bound leaves that side open);
--   * the product key p_producto and the promoter key p_promotor (empty or
--     '<TODOS>': any);
--   * p_estatus, the position of the window's status list: "<TODOS>" (0)
--     and nothing chosen (-1) are any status; k from 1 to the number of
--     statuses is the k-th status in ascending id order; the position just
--     after the last status, "<VIGENTES Y PAGADOS>", is current (3) or paid
--     off (4); a position beyond that matches nothing.
-- Money: monto is the loan's amount as granted (prestamo.monto), unchanged
-- by what has been paid since.
-- Columns: 0 member key, 1 name ("PATERNO MATERNO NOMBRE", a company by its
-- legal name), 2 loan number, 3 delivery date, 4 maturity date (NULL when
-- the loan has none yet), 5 amount, 6 promoter key, 7 status description,
-- 8 product description, 9 guarantee (the type of the loan's first
-- guarantee by id, empty without one), 10 purpose (destino).
-- By promoter, delivery date, member key and loan id. In plpgsql: the
-- filters it shares with the collection lists load after this area.
CREATE FUNCTION rprestamos(p_sucursalid integer, p_fechainicial date, p_fechafinal date, p_clavede text,
    p_clavea text, p_producto text, p_estatus integer, p_promotor text)
RETURNS TABLE(clave text, nombre text, noprestamo text, fechaentrega date, fechavencimiento date,
              monto numeric, promotor text, estatus text, producto text, garantia text, destino text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(503);
  PERFORM fverificafechas(p_fechainicial, p_fechafinal);
  RETURN QUERY
  WITH estatuses AS (
    SELECT e.estatusprestamoid AS id, row_number() OVER (ORDER BY e.estatusprestamoid) AS posicion,
           count(*) OVER () AS total
      FROM estatusprestamo e),
  elegidos AS (
    SELECT s.id FROM estatuses s
     WHERE coalesce(p_estatus, 0) < 1
        OR s.posicion = p_estatus
        OR (p_estatus = s.total + 1 AND s.id IN (3, 4))),
  primera AS (
    SELECT DISTINCT ON (g.prestamoid) g.prestamoid, t.descripcion
      FROM garantia g JOIN tipogarantia t ON t.tipogarantiaid = g.tipogarantiaid
     ORDER BY g.prestamoid, g.garantiaid)
  SELECT c.clave::text,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         p.noprestamo::text, p.fechaentrega,
         CASE WHEN p.fechavencimiento > DATE '1900-01-01' THEN p.fechavencimiento END,
         p.monto, p.promotor::text, e.descripcion::text, coalesce(pa.descripcion::text, p.producto::text),
         coalesce(pr.descripcion::text, ''), p.destino::text
    FROM prestamo p
    JOIN elegidos el ON el.id = p.estatus
    JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN primera pr ON pr.prestamoid = p.prestamoid
   WHERE p.fechaentrega BETWEEN p_fechainicial AND p_fechafinal
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
     AND (fcobranzatodos(p_producto) OR p.producto = btrim(p_producto))
     AND (fcobranzatodos(p_promotor) OR p.promotor = btrim(p_promotor))
   ORDER BY p.promotor, p.fechaentrega, c.clave, p.prestamoid;
END
$$;
