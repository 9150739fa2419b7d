-- A member's movement history: one row per movement, by date, then folio,
-- then the kind and id of the movement, and a last row "TOTAL" with the
-- sum of every amount column (only when there is a movement).
--
-- Rules:
--   * savings deposit (movimientoahorro 'D'): deposito = monto,
--     total = monto, "DEPOSITO <producto>" ("DISPERSION <producto>" when it
--     is a loan paid into the contract);
--   * savings withdrawal ('R'): retiro = monto, total = monto,
--     "RETIRO <producto>";
--   * loan payment (abono of a loan of the member, or made by the member):
--     deposito = capital, interes = interesnormal, moratorio =
--     interesmoratorio, iva = iva, total = the payment's total,
--     "ABONO PRESTAMO <noprestamo>" (the loan id when it has no number);
--   * isr and ide are 0 (no process withholds them yet);
--   * serie and folio are those of the movement's receipt (empty when it
--     has none);
--   * a movement belongs to the branch where it was made, whoever's
--     series registered it (a user may log in at any branch): its cash
--     transaction's, as its folios keep it (folio.sucursalid); a savings
--     line whose receipt names none is its contract's, a payment without a
--     transaction or folio (a restructure's pay-off, a line written outside
--     the cash desk) its loan's: the rule of fsucursalabono
--     (627_recuperacion.sql, an area loaded after this one). Branch 0
--     means every branch; both dates are included, and a NULL date leaves
--     that end open.
CREATE FUNCTION fhistoricocliente(p_clienteid integer, p_sucursalid integer, p_inicio date, p_fin date)
RETURNS TABLE(fecha date, serie text, folio text, deposito numeric, retiro numeric, interes numeric,
              moratorio numeric, iva numeric, isr numeric, ide numeric, total numeric, descripcion text)
LANGUAGE sql STABLE AS $$
  WITH mov AS (
    SELECT m.fecha, coalesce(rtrim(f.serie), '') AS serie, coalesce(f.numero::text, '') AS folio,
           f.numero AS numero, 1 AS clase, m.movimientoid AS id,
           CASE WHEN m.tipo = 'D' THEN m.monto ELSE 0 END AS deposito,
           CASE WHEN m.tipo = 'R' THEN m.monto ELSE 0 END AS retiro,
           0::numeric AS interes, 0::numeric AS moratorio, 0::numeric AS iva, m.monto AS total,
           CASE WHEN m.dispersionid > 0 AND m.reversoid = 0 THEN 'DISPERSION '
                WHEN m.tipo = 'D' THEN 'DEPOSITO ' ELSE 'RETIRO ' END || rtrim(m.producto) AS descripcion,
           coalesce(f.sucursalid, c.sucursalid) AS sucursalid
      FROM movimientoahorro m
      LEFT JOIN folio f ON f.folioid = m.folioid
      LEFT JOIN contrato c ON c.contratoid = m.contratoid
     WHERE m.clienteid = p_clienteid
    UNION ALL
    SELECT a.fecha, coalesce(rtrim(f.serie), ''), coalesce(f.numero::text, ''), f.numero, 2, a.abonoid,
           a.capital, 0, a.interesnormal, a.interesmoratorio, a.iva, a.total,
           'ABONO PRESTAMO ' || coalesce(nullif(rtrim(p.noprestamo), ''), a.prestamoid::text),
           coalesce((SELECT o.sucursalid FROM folio o
                      WHERE a.transaccionid > 0 AND o.transaccionid = a.transaccionid
                      ORDER BY o.tipo LIMIT 1), p.sucursalid)
      FROM abono a
      JOIN prestamo p ON p.prestamoid = a.prestamoid
      LEFT JOIN folio f ON f.transaccionid = a.transaccionid AND a.transaccionid > 0
                       AND f.tipo = CASE WHEN a.referenciaid > 0 THEN 3 ELSE 2 END
     WHERE a.clienteid = p_clienteid OR (a.clienteid = 0 AND p.clienteid = p_clienteid)
  ), elegidos AS (
    SELECT mv.*
      FROM mov mv
     WHERE (p_inicio IS NULL OR mv.fecha >= p_inicio)
       AND (p_fin IS NULL OR mv.fecha <= p_fin)
       AND (coalesce(p_sucursalid, 0) = 0 OR mv.sucursalid = p_sucursalid)
  )
  SELECT r.fecha, r.serie, r.folio, r.deposito, r.retiro, r.interes, r.moratorio, r.iva, r.isr, r.ide,
         r.total, r.descripcion
    FROM (SELECT e.fecha, e.serie, e.folio, e.deposito, e.retiro, e.interes, e.moratorio, e.iva,
                 0::numeric AS isr, 0::numeric AS ide, e.total, e.descripcion,
                 0 AS parte, e.numero, e.clase, e.id
            FROM elegidos e
          UNION ALL
          SELECT NULL::date, '', '', sum(e.deposito), sum(e.retiro), sum(e.interes), sum(e.moratorio),
                 sum(e.iva), 0, 0, sum(e.total), 'TOTAL', 1, NULL, NULL, NULL
            FROM elegidos e
          HAVING count(*) > 0) r
   ORDER BY r.parte, r.fecha, r.numero NULLS FIRST, r.clase, r.id
$$;
REVOKE EXECUTE ON FUNCTION fhistoricocliente(integer, integer, date, date) FROM PUBLIC;

-- The whole history.
CREATE FUNCTION shistoricocliente(p_clienteid integer)
RETURNS TABLE(fecha date, serie text, folio text, deposito numeric, retiro numeric, interes numeric,
              moratorio numeric, iva numeric, isr numeric, ide numeric, total numeric, descripcion text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT * FROM fhistoricocliente(p_clienteid, 0, NULL, NULL)
$$;

-- The movements of one branch (0: all) between two dates, both included.
CREATE FUNCTION shistoricoclienterango(p_clienteid integer, p_sucursalid integer, p_inicio date, p_fin date)
RETURNS TABLE(fecha date, serie text, folio text, deposito numeric, retiro numeric, interes numeric,
              moratorio numeric, iva numeric, isr numeric, ide numeric, total numeric, descripcion text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT fverificafechas(p_inicio, p_fin);
  SELECT * FROM fhistoricocliente(p_clienteid, p_sucursalid, p_inicio, p_fin)
$$;
