-- The movements analytic of the cash desk: the cash cut of a range of days
-- instead of one, for a branch (0: every branch) and a series. Its three
-- parts follow the cut's rules (529_caja_reportes.sql) over the lines of
-- every folio of the range (fcortecajalineasrango), read in one pass; each
-- part over a range is the sum of the cuts of its days, so the analytic of
-- one day is that day's cut. A range whose first day comes after its last
-- has no lines.
--
-- The series: '' or '<TODOS>' (any case, blanks around) is every series;
-- any other text is one user's series, compared without the blanks around
-- it and in capitals, as the users' series are kept.

CREATE FUNCTION fserieanalitico(p_serie text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN upper(btrim(coalesce(p_serie, ''))) = '<TODOS>' THEN ''
              ELSE upper(btrim(coalesce(p_serie, ''))) END
$$;
REVOKE EXECUTE ON FUNCTION fserieanalitico(text) FROM PUBLIC;

-- Summary by product type, as the cut's (rcortecajaresumen): per type,
--   deposito = the sum of its deposits and payments of the range,
--   retiro   = the sum of its withdrawals (and disbursements' nets),
--   saldo    = deposito - retiro;
-- savings types first, then loan payments, then disbursements, each by key;
-- a last row "TOTAL" adds them up. No row at all when the range has no line.
CREATE FUNCTION ranaliticomovsresumen(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_serie text := fserieanalitico(p_serie);
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH g AS (
    SELECT l.orden, l.tp, l.descripcion, sum(l.deposito) AS d, sum(l.retiro) AS r
      FROM fcortecajalineasrango(p_sucursalid, p_desde, p_hasta, v_serie) l
     GROUP BY l.orden, l.tp, l.descripcion)
  SELECT x.tp, x.descripcion, x.d, x.r, x.d - x.r
    FROM (SELECT 0 AS k, g.orden, g.tp, g.descripcion, g.d, g.r FROM g
          UNION ALL
          SELECT 1, 0, '', 'TOTAL', sum(g.d), sum(g.r) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.orden, x.tp, x.descripcion;
END
$$;

-- The tabulation, as the cut's (rcortecajatabulacion): the notes, coins,
-- cheques and transfers counted in the cash transactions that hold a
-- folio of the range that is not cancelled, per instrument:
--   cantidad = the pieces counted (change handed back counts negative),
--   total    = the sum of the lines' amounts (received less paid out);
-- by instrument; a last row "TOTAL" (no count) adds the totals, and agrees
-- with the summary's. A transaction's folios all carry its date, so each
-- transaction is counted once, on its day.
CREATE FUNCTION ranaliticomovstabulacion(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(instrumento text, cantidad integer, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_serie text := fserieanalitico(p_serie);
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH tr AS (
    SELECT DISTINCT f.transaccionid
      FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, v_serie) f
     WHERE f.cancelado = 0),
  g AS (
    SELECT i.instrumentoid, i.descripcion, sum(t.cantidad) AS c, sum(t.importe) AS s
      FROM tabulacion t
      JOIN tr ON tr.transaccionid = t.transaccionid
      JOIN instrumento i ON i.instrumentoid = t.instrumentoid
     GROUP BY i.instrumentoid, i.descripcion)
  SELECT x.descripcion::text, round(x.c)::integer, x.s
    FROM (SELECT 0 AS k, g.instrumentoid, g.descripcion, g.c, g.s FROM g
          UNION ALL
          SELECT 1, 0, 'TOTAL', NULL, sum(g.s) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.instrumentoid;
END
$$;

-- The detail: a row per folio and product type (a folio of a group
-- payment, a row per member), as the cut's (rcortecajadetalle), with the
-- folio's date:
--   deposito, retiro, interes, moratorio, iva = the sums of its lines of
--   that type;
--   isr = 0 and ide = 0: the cash desk withholds no income tax and does not
--   collect the tax on cash deposits;
--   total = deposito - retiro, the cash the folio moved;
-- factura, the payments' invoice number (NULL for other lines); poliza,
-- the journal entry of the transaction's bank deposit (NULL when its money
-- stayed in the till). Rows by date, series, folio and member key (then
-- the summary's order of types); no sub-totals; a last row "TOTAL" (in
-- CLAVE, with no date) adds every row, so its total agrees with the
-- summary and the tabulation. No row at all when the range has no line.
CREATE FUNCTION ranaliticomovsdetalle(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, clave text, serie text, folio integer, factura integer, poliza text,
              deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric,
              isr numeric, ide numeric, total numeric, fecha date)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_serie text := fserieanalitico(p_serie);
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH r AS (
    SELECT l.fecha, l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid,
           nullif(max(l.factura), 0) AS factura, sum(l.deposito) AS d, sum(l.retiro) AS w,
           sum(l.interes) AS i, sum(l.moratorio) AS m, sum(l.iva) AS v
      FROM fcortecajalineasrango(p_sucursalid, p_desde, p_hasta, v_serie) l
     GROUP BY l.fecha, l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid),
  -- The journal entry of each transaction's bank deposit, its first one
  -- as fpolizatransaccion takes it, for every transaction at once.
  p AS (
    SELECT DISTINCT ON (mb.transaccionid) mb.transaccionid, rtrim(po.tipo) || '-' || po.numero AS poliza
      FROM movibanco mb
      JOIN poliza po ON po.polizaid = mb.polizaid
     WHERE mb.transaccionid IN (SELECT r.transaccionid FROM r WHERE r.transaccionid > 0)
     ORDER BY mb.transaccionid, mb.movibancoid),
  x AS (
    SELECT 0 AS k, r.fecha, r.orden, r.tp, r.clave, r.serie, r.numero, r.factura, p.poliza,
           r.d, r.w, r.i, r.m, r.v
      FROM r LEFT JOIN p ON p.transaccionid = r.transaccionid
    UNION ALL
    SELECT 1, NULL, 0, '', 'TOTAL', NULL, NULL, NULL, NULL, sum(r.d), sum(r.w), sum(r.i), sum(r.m),
           sum(r.v)
      FROM r HAVING count(*) > 0)
  SELECT x.tp, x.clave, x.serie, x.numero, x.factura, x.poliza, x.d, x.w, x.i, x.m, x.v,
         0.00::numeric, 0.00::numeric, x.d - x.w, x.fecha
    FROM x
   ORDER BY x.k, x.fecha, x.serie, x.numero, x.clave, x.orden, x.tp;
END
$$;
