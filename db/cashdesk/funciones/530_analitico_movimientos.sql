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

-- Summary by product type and tabulation by instrument, as the cut's
-- (fresumencaja, ftabulacioncaja) over the range.
CREATE FUNCTION ranaliticomovsresumen(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(313);
  PERFORM fverificafechas(p_desde, p_hasta);
  RETURN QUERY SELECT * FROM fresumencaja(p_sucursalid, p_desde, p_hasta, fserieanalitico(p_serie));
END
$$;

CREATE FUNCTION ranaliticomovstabulacion(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(instrumento text, cantidad integer, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(313);
  PERFORM fverificafechas(p_desde, p_hasta);
  RETURN QUERY SELECT * FROM ftabulacioncaja(p_sucursalid, p_desde, p_hasta, fserieanalitico(p_serie));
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
  v_serie text;
BEGIN
  PERFORM fverificapermiso(313);
  PERFORM fverificafechas(p_desde, p_hasta);
  v_serie := fserieanalitico(p_serie);
  RETURN QUERY
  WITH r AS (
    SELECT l.fecha, l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid,
           nullif(max(l.factura), 0) AS factura, sum(l.deposito) AS d, sum(l.retiro) AS w,
           sum(l.interes) AS i, sum(l.moratorio) AS m, sum(l.iva) AS v
      FROM fcortecajalineasrango(p_sucursalid, p_desde, p_hasta, v_serie) l
     GROUP BY l.fecha, l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid),
  -- The journal entry of each transaction's bank deposit that stands, as
  -- fpolizatransaccion takes it, for every transaction at once.
  p AS (
    SELECT DISTINCT ON (mb.transaccionid) mb.transaccionid, rtrim(po.tipo) || '-' || po.numero AS poliza
      FROM movibanco mb
      JOIN poliza po ON po.polizaid = mb.polizaid
     WHERE mb.transaccionid IN (SELECT r.transaccionid FROM r WHERE r.transaccionid > 0)
       AND mb.cancelado = 0 AND po.cancelada = 0
     ORDER BY mb.transaccionid, mb.movibancoid),
  x AS (
    SELECT 0 AS k, r.fecha, r.orden, r.tp, r.clave, r.serie, r.numero, r.factura, p.poliza,
           r.d, r.w, r.i, r.m, r.v, r.transaccionid AS tr
      FROM r LEFT JOIN p ON p.transaccionid = r.transaccionid
    UNION ALL
    SELECT 1, NULL, 0, '', 'TOTAL', NULL, NULL, NULL, NULL, sum(r.d), sum(r.w), sum(r.i), sum(r.m),
           sum(r.v), NULL
      FROM r HAVING count(*) > 0)
  SELECT x.tp, x.clave, x.serie, x.numero, x.factura, x.poliza, x.d, x.w, x.i, x.m, x.v,
         0.00::numeric, 0.00::numeric, x.d - x.w, x.fecha
    FROM x
   ORDER BY x.k, x.fecha, x.serie, x.numero, x.clave, x.orden, x.tp, x.tr;
END
$$;
