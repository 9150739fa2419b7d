-- The cash desk's reports: the cash cut of a day, the folios of a period,
-- the account statistics by savings product and the cash deposits of a
-- period with their layout file. They load after the treasury's files,
-- which keep a cash transaction's bank deposit and its journal entry.
--
-- Which folios a report takes (ffoliosreporte): those issued between two
-- dates by a series, a blank series meaning every series; a folio belongs
-- to the branch where its transaction was made, whoever's series
-- registered it (folio.sucursalid, set by the rule of fsucursaltransaccion,
-- 474_caja_transaccion.sql), branch 0 meaning every branch, so the
-- consolidated reports hold every folio once. The lines of a folio are
-- those its receipts print (smovimiento, 471_caja_recibos.sql): its
-- original lines, never the opposite lines a cancellation adds.
--
-- The cash cut counts money as the till moved it: a folio cancelled later
-- stays in the cut of its day as it was, and its cancellation, a cash
-- transaction of its own (472_caja_cancelacion.sql), is in the cut of the
-- cancellation's day, of the series that cancelled it, with the opposite
-- lines and what the till handed back (fcancelacionesreporte).

-- The folios of the reports' filters, cancelled ones included, in date,
-- series and number order, found by branch and date (or series and date)
-- by index.
CREATE FUNCTION ffoliosreporte(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS SETOF folio
LANGUAGE sql STABLE AS $$
  SELECT f.*
    FROM folio f
   WHERE f.fecha BETWEEN p_desde AND p_hasta
     AND (coalesce(p_sucursalid, 0) = 0 OR f.sucursalid = p_sucursalid)
     AND (btrim(coalesce(p_serie, '')) = '' OR f.serie = btrim(p_serie)::bpchar)
   ORDER BY f.fecha, f.serie, f.numero
$$;
REVOKE EXECUTE ON FUNCTION ffoliosreporte(integer,date,date,text) FROM PUBLIC;

-- The folios cancelled between two dates by a series (a blank series:
-- every series), each with the cash transaction of its cancellation, at
-- the branch where that transaction was made (fsucursaltransaccion; 0:
-- every branch), in cancellation date, series and number order. Folios
-- cancelled before cancellations had a transaction of their own are not
-- among them.
CREATE FUNCTION fcancelacionesreporte(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS SETOF folio
LANGUAGE sql STABLE AS $$
  SELECT f.*
    FROM folio f
   WHERE f.transaccioncancelacion > 0 AND f.fechacancelacion BETWEEN p_desde AND p_hasta
     AND (coalesce(p_sucursalid, 0) = 0
          OR fsucursaltransaccion(f.transaccioncancelacion, f.usuariocancelacion) = p_sucursalid)
     AND (btrim(coalesce(p_serie, '')) = '' OR rtrim(f.usuariocancelacion) = btrim(p_serie))
   ORDER BY f.fechacancelacion, f.usuariocancelacion, f.serie, f.numero
$$;
REVOKE EXECUTE ON FUNCTION fcancelacionesreporte(integer,date,date,text) FROM PUBLIC;

-- The journal entry of a cash transaction's bank deposit ("I-12": kind and
-- number): the one that stands, neither the deposit nor its entry
-- cancelled (a deposit cancelled in the treasury and sent again names the
-- new one); NULL when its money stayed in the till or no deposit of it
-- stands (a cancelled folio's).
CREATE FUNCTION fpolizatransaccion(p_transaccionid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT rtrim(p.tipo) || '-' || p.numero
    FROM movibanco m JOIN poliza p ON p.polizaid = m.polizaid
   WHERE m.transaccionid = p_transaccionid AND p_transaccionid > 0
     AND m.cancelado = 0 AND p.cancelada = 0
   ORDER BY m.movibancoid
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fpolizatransaccion(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- cash cut
--
-- The three parts of the cut are planned at every call with the branch,
-- day and series known (plan_cache_mode): the branch's tellers then lead to
-- their folios of the day by index, instead of every folio of the day.

-- The cash lines of the cuts of a range of days: the lines of the folios
-- of those days, series and branch (those cancelled too, unless cancelled
-- before cancellations had a transaction of their own), each with its
-- folio's date, and the opposite lines of the cancellations of those days
-- by that series and branch (fcancelacionesreporte), each with the
-- cancellation's date and under the folio it undid; every line with its
-- product type:
--   * a savings or investment movement: TP the contract's product key,
--     described by the product;
--   * a loan payment: TP the loan's product key, described as "ABONO " and
--     the loan product;
--   * a loan disbursement moves no cash at the desk: the loan's money goes
--     into the member's savings contract. It shows as both sides of that
--     move: the contract's deposit (a savings movement, above) and a line
--     with TP the loan's product key, described as "DISPERSION " and the
--     loan product, whose retiro is the net paid into the contract. The two
--     cancel out, so the cut's total stays the cash counted;
--   * a maturity moves no cash at the desk either: the capital goes from
--     the investment to the member's account (a withdrawal and a deposit)
--     and the net interest into the account or the investment, paid by the
--     cooperative, not by the till (fcuadretransaccion counts it so). Its
--     folio shows those movements and one line more, with TP the
--     investment's product key, described as "INTERES " and the product,
--     whose retiro is what the movements put in beyond what they took out:
--     the net interest. The folio's lines then add up to 0.00, as its
--     count does (it has none). 50,000.00 matured with 953.39 net: a
--     retiro of 50,000.00 from the investment, a deposito of 50,953.39
--     into the account and the interest's retiro of 953.39; the cut's
--     total 50,953.39 - 50,953.39 = 0.00. Its cancellation's opposite
--     lines come with the opposite interest line, a deposito.
-- Money: deposito = the amount of a deposit or a payment, retiro = the
-- amount of a withdrawal or of a disbursement's net; interes, moratorio and
-- iva are what a payment covered of them (already inside its amount);
-- factura, the payment's invoice number (0 for other lines). An opposite
-- line falls in the column the line it undoes would not: the withdrawal
-- that undoes a deposit of 1,000.00 is a retiro of 1,000.00, the payment
-- that undoes one (its total negative) a retiro of its amount, the
-- disbursement that undoes one a retiro of minus its net.
-- A folio belongs to one day, and a cancellation to one, so the lines of a
-- range are those of the cuts of its days put together.
CREATE FUNCTION fcortecajalineasrango(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(orden integer, tp text, descripcion text, folioid integer, serie text, numero integer,
              transaccionid integer, clave text, factura integer, deposito numeric, retiro numeric,
              interes numeric, moratorio numeric, iva numeric, fecha date)
LANGUAGE sql STABLE AS $$
  -- The range's folios read once; their lines are then found by index in
  -- one pass (the same lines smovimiento prints on each receipt).
  WITH f AS MATERIALIZED (
    SELECT x.folioid, x.serie, x.numero, x.tipo, x.transaccionid, x.fecha, false AS reverso,
           x.transaccionid AS original
      FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, p_serie) x
     WHERE x.cancelado = 0 OR x.transaccioncancelacion > 0
    UNION ALL
    SELECT x.folioid, x.serie, x.numero, x.tipo, x.transaccioncancelacion, x.fechacancelacion, true,
           x.transaccionid
      FROM fcancelacionesreporte(p_sucursalid, p_desde, p_hasta, p_serie) x),
  l AS (
    SELECT f.folioid, f.reverso, 1 AS orden, rtrim(m.producto) AS tp, coalesce(pp.descripcion, '')::text AS descripcion,
           m.clienteid, 0 AS factura,
           CASE WHEN m.tipo = 'D' THEN m.monto ELSE 0.00 END AS deposito,
           CASE WHEN m.tipo = 'D' THEN 0.00 ELSE m.monto END AS retiro,
           0.00 AS interes, 0.00 AS moratorio, 0.00 AS iva
      FROM f
      JOIN movimientoahorro m ON m.folioid = f.folioid AND (m.reversoid > 0) = f.reverso
                             AND (NOT f.reverso OR m.transaccionid = f.transaccionid)
      LEFT JOIN productop pp ON pp.clave = m.producto
    UNION ALL
    SELECT f.folioid, f.reverso, 2, rtrim(p.producto), 'ABONO ' || coalesce(pa.descripcion, ''), b.clienteid,
           b.factura, greatest(b.total, 0.00), greatest(-b.total, 0.00), b.interesnormal,
           b.interesmoratorio, b.iva
      FROM f
      JOIN abono b ON b.transaccionid = f.transaccionid AND b.tipo = 0 AND (b.reversoid > 0) = f.reverso
                  AND f.tipo IN (2, 3) AND (b.referenciaid > 0) = (f.tipo = 3)
      JOIN prestamo p ON p.prestamoid = b.prestamoid
      LEFT JOIN productoa pa ON pa.clave = p.producto
    UNION ALL
    SELECT f.folioid, f.reverso, 3, rtrim(p.producto), 'DISPERSION ' || coalesce(pa.descripcion, ''), d.clienteid,
           0, 0.00, d.neto, 0.00, 0.00, 0.00
      FROM f
      JOIN dispersion d ON d.transaccionid = f.transaccionid AND (d.reversoid > 0) = f.reverso AND f.tipo = 1
      JOIN prestamo p ON p.prestamoid = d.prestamoid
      LEFT JOIN productoa pa ON pa.clave = p.producto
    UNION ALL
    SELECT f.folioid, f.reverso, 4, rtrim(i.producto), 'INTERES ' || coalesce(pp.descripcion, ''), i.clienteid,
           0, greatest(-i.neto, 0.00), greatest(i.neto, 0.00), 0.00, 0.00, 0.00
      FROM f
      JOIN transaccion t ON t.transaccionid = f.original AND t.origen = 'V'
      CROSS JOIN LATERAL (
        -- The maturity's investment, whether it stands or was undone by
        -- the cancellation of its receipt.
        SELECT coalesce((SELECT c.producto
                           FROM (SELECT v.contratoid, v.vencimientoinversionid FROM vencimientoinversion v
                                  WHERE v.transaccionid = f.original
                                 UNION ALL
                                 SELECT v.contratoid, v.vencimientoinversionid FROM vencimientoinversioncancelado v
                                  WHERE v.transaccionid = f.original) v
                           JOIN contrato c ON c.contratoid = v.contratoid
                          ORDER BY v.vencimientoinversionid LIMIT 1),
                        min(m.producto)) AS producto,
               min(m.clienteid) AS clienteid,
               sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE -m.monto END) AS neto
          FROM movimientoahorro m
         WHERE m.folioid = f.folioid AND (m.reversoid > 0) = f.reverso
           AND (NOT f.reverso OR m.transaccionid = f.transaccionid)) i
      LEFT JOIN productop pp ON pp.clave = i.producto
     WHERE i.neto <> 0)
  SELECT l.orden, l.tp, l.descripcion, f.folioid, rtrim(f.serie), f.numero, f.transaccionid,
         coalesce(c.clave, '')::text, l.factura, l.deposito, l.retiro, l.interes, l.moratorio, l.iva,
         f.fecha
    FROM l
    JOIN f ON f.folioid = l.folioid AND f.reverso = l.reverso
    LEFT JOIN cliente c ON c.clienteid = l.clienteid
$$;
REVOKE EXECUTE ON FUNCTION fcortecajalineasrango(integer,date,date,text) FROM PUBLIC;

-- The cash lines of the cut of one day: those of the range of that day
-- alone (fcortecajalineasrango, its rules).
CREATE FUNCTION fcortecajalineas(p_sucursalid integer, p_fecha date, p_serie text)
RETURNS TABLE(orden integer, tp text, descripcion text, folioid integer, serie text, numero integer,
              transaccionid integer, clave text, factura integer, deposito numeric, retiro numeric,
              interes numeric, moratorio numeric, iva numeric)
LANGUAGE sql STABLE AS $$
  SELECT l.orden, l.tp, l.descripcion, l.folioid, l.serie, l.numero, l.transaccionid, l.clave, l.factura,
         l.deposito, l.retiro, l.interes, l.moratorio, l.iva
    FROM fcortecajalineasrango(p_sucursalid, p_fecha, p_fecha, p_serie) l
$$;
REVOKE EXECUTE ON FUNCTION fcortecajalineas(integer,date,text) FROM PUBLIC;

-- Summary of the cash lines of a range of days by product type
-- (fcortecajalineasrango): per type,
--   deposito = the sum of its deposits and payments,
--   retiro   = the sum of its withdrawals (and disbursements' nets),
--   saldo    = deposito - retiro;
-- savings types first, then loan payments, then disbursements, each by
-- key; a last row "TOTAL" adds them up. No row at all when there is no line.
-- The cut is the summary of one day; the movements analytic, of a range.
CREATE FUNCTION fresumencaja(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE sql STABLE AS $$
  WITH g AS (
    SELECT l.orden, l.tp, l.descripcion, sum(l.deposito) AS d, sum(l.retiro) AS r
      FROM fcortecajalineasrango(p_sucursalid, p_desde, p_hasta, p_serie) l
     GROUP BY l.orden, l.tp, l.descripcion)
  SELECT x.tp, x.descripcion, x.d, x.r, x.d - x.r
    FROM (SELECT 0 AS k, g.orden, g.tp, g.descripcion, g.d, g.r FROM g
          UNION ALL
          SELECT 1, 0, '', 'TOTAL', sum(g.d), sum(g.r) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.orden, x.tp, x.descripcion
$$;
REVOKE EXECUTE ON FUNCTION fresumencaja(integer,date,date,text) FROM PUBLIC;

-- The tabulation of a range of days: the notes, coins, cheques and
-- transfers counted in the cash transactions that hold a folio of the
-- range and in those of the range's cancellations (the folios and
-- cancellations of fcortecajalineasrango), per instrument:
--   cantidad = the pieces counted (change handed back counts negative),
--   total    = the sum of the lines' amounts (received less paid out);
-- by instrument; a last row "TOTAL" (no count) adds the totals. The
-- register makes every transaction's count equal its net (deposits,
-- payments and investments less withdrawals), so the TOTAL agrees with the
-- summary's. A transaction whose every folio was cancelled before
-- cancellations had a transaction of their own is left out, as it was
-- then; one with such a folio and another standing keeps its whole count.
-- A transaction's folios all carry its date, and a cancellation's
-- transaction is its own, so each one counts once, on its day.
CREATE FUNCTION ftabulacioncaja(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(instrumento text, cantidad integer, total numeric)
LANGUAGE sql STABLE AS $$
  WITH tr AS (
    SELECT f.transaccionid
      FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, p_serie) f
     WHERE f.cancelado = 0 OR f.transaccioncancelacion > 0
    UNION
    SELECT f.transaccioncancelacion
      FROM fcancelacionesreporte(p_sucursalid, p_desde, p_hasta, p_serie) f),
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
   ORDER BY x.k, x.instrumentoid
$$;
REVOKE EXECUTE ON FUNCTION ftabulacioncaja(integer,date,date,text) FROM PUBLIC;

-- The cut's summary and tabulation: those of its day (fresumencaja,
-- ftabulacioncaja).
CREATE FUNCTION rcortecajaresumen(p_sucursalid integer, p_fecha date, p_serie text)
RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(302);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY SELECT * FROM fresumencaja(p_sucursalid, p_fecha, p_fecha, p_serie);
END
$$;

CREATE FUNCTION rcortecajatabulacion(p_sucursalid integer, p_fecha date, p_serie text)
RETURNS TABLE(instrumento text, cantidad integer, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(302);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY SELECT * FROM ftabulacioncaja(p_sucursalid, p_fecha, p_fecha, p_serie);
END
$$;

-- The detail of the cut: a row per folio of each product type (a folio of
-- a group payment, a row per member), with
--   deposito, retiro, interes, moratorio, iva = the sums of its lines of
--   that type (fcortecajalineas);
--   isr = 0 and ide = 0: the cash desk withholds no income tax and does not
--   collect the tax on cash deposits;
--   total = deposito - retiro, the cash the folio moved;
-- factura, the payments' invoice number; poliza, the journal entry of the
-- transaction's bank deposit. After the rows of each type a "SUB-TOTAL"
-- row (in CLAVE) adds them up, and a last "TOTAL" row adds every row, so
-- its total agrees with the summary and the tabulation. Types in the
-- summary's order; rows by series, folio and member key, a cancelled
-- folio's row before its cancellation's. No row at all when the cut has no
-- lines.
CREATE FUNCTION rcortecajadetalle(p_sucursalid integer, p_fecha date, p_serie text)
RETURNS TABLE(tp text, clave text, serie text, folio integer, factura integer, poliza text,
              deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric,
              isr numeric, ide numeric, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(302);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  WITH r AS (
    SELECT l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid, nullif(max(l.factura), 0) AS factura,
           sum(l.deposito) AS d, sum(l.retiro) AS w, sum(l.interes) AS i, sum(l.moratorio) AS m,
           sum(l.iva) AS v
      FROM fcortecajalineas(p_sucursalid, p_fecha, p_serie) l
     GROUP BY l.orden, l.tp, l.clave, l.serie, l.numero, l.transaccionid),
  x AS (
    SELECT 0 AS k, r.orden, r.tp, 0 AS sub, r.clave, r.serie, r.numero, r.factura,
           fpolizatransaccion(r.transaccionid) AS poliza, r.d, r.w, r.i, r.m, r.v, r.transaccionid AS tr
      FROM r
    UNION ALL
    SELECT 0, r.orden, r.tp, 1, 'SUB-TOTAL', NULL, NULL, NULL, NULL, sum(r.d), sum(r.w), sum(r.i),
           sum(r.m), sum(r.v), NULL
      FROM r GROUP BY r.orden, r.tp
    UNION ALL
    SELECT 1, 0, '', 0, 'TOTAL', NULL, NULL, NULL, NULL, sum(r.d), sum(r.w), sum(r.i), sum(r.m),
           sum(r.v), NULL
      FROM r HAVING count(*) > 0)
  SELECT x.tp, x.clave, x.serie, x.numero, x.factura, x.poliza, x.d, x.w, x.i, x.m, x.v,
         0.00::numeric, 0.00::numeric, x.d - x.w
    FROM x
   ORDER BY x.k, x.orden, x.tp, x.sub, x.serie, x.numero, x.clave, x.tr;
END
$$;

-- ---------------------------------------------------------------- folios

-- The folios of a period: status 1 those standing, 2 the cancelled ones,
-- any other value (-1 and 0 included) every folio. Per folio: its number,
-- series, date, the journal entry of its transaction's bank deposit, the
-- member key of its first line, a concept (its kind, and for a cancelled
-- folio the date and concept of the cancellation) and its amount:
--   monto = the sum of its lines as its receipts print them (deposits,
--   payments and disbursements positive, withdrawals negative), for a
--   cancelled folio what it was before the cancellation.
-- By date, series and folio number.
CREATE FUNCTION rfolios(p_sucursalid integer, p_desde date, p_hasta date, p_serie text,
    p_estatus integer)
RETURNS TABLE(folio integer, serie text, fecha date, poliza text, clave text, concepto text,
              monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(305);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT f.numero, rtrim(f.serie), f.fecha, fpolizatransaccion(f.transaccionid),
         coalesce(l.clave, ''),
         CASE f.tipo WHEN 1 THEN 'DISPERSION DE CREDITO' WHEN 3 THEN 'ABONO GRUPAL'
                     ELSE 'RECIBO DE CAJA' END
           || CASE WHEN f.cancelado = 1
                   THEN ' - CANCELADO EL ' || to_char(f.fechacancelacion, 'DD/MM/YYYY')
                        || CASE WHEN btrim(f.conceptocancelacion) <> ''
                                THEN ': ' || btrim(f.conceptocancelacion) ELSE '' END
                   ELSE '' END,
         coalesce(l.monto, 0.00)
    FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, p_serie) f
    LEFT JOIN LATERAL (
      SELECT (array_agg(s.clave::text ORDER BY s.renglon))[1] AS clave, sum(s.importe) AS monto
        FROM smovimiento(f.folioid, f.serie) s) l ON true
   WHERE coalesce(p_estatus, 0) NOT IN (1, 2)
      OR (p_estatus = 1 AND f.cancelado = 0)
      OR (p_estatus = 2 AND f.cancelado = 1)
   ORDER BY f.fecha, f.serie, f.numero
$$;

-- ---------------------------------------------------------------- account statistics

-- The savings contracts by product at a date, from the movements:
--   a contract's balance at the date = the sum of its movements dated on
--   or before it, deposits positive and withdrawals negative (the
--   cancellation of a folio adds opposite movements, dated the day of the
--   cancellation);
--   registros = the product's contracts of the branch (0: every branch)
--   whose balance at the date is not 0; saldo = the sum of those balances.
-- Leasing products keep payments, not balances, and are left out. Products
-- without such contracts are left out. By product key; a last row "TOTAL"
-- adds both columns up.
CREATE FUNCTION restadistico_ctas(p_sucursalid integer, p_fecha date)
RETURNS TABLE(producto text, descripcion text, registros integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(304);
  SELECT fverificafechas(p_fecha);
  WITH s AS (
    SELECT c.producto, sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE -m.monto END) AS saldo
      FROM contrato c
      JOIN movimientoahorro m ON m.contratoid = c.contratoid AND m.fecha <= p_fecha
     WHERE coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid
     GROUP BY c.contratoid, c.producto
    HAVING sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE -m.monto END) <> 0),
  g AS (
    SELECT p.clave, p.descripcion, count(*)::integer AS n, sum(s.saldo) AS saldo
      FROM s JOIN productop p ON p.clave = s.producto
     WHERE p.clasificacionproductoid <> 4
     GROUP BY p.clave, p.descripcion)
  SELECT x.clave::text, x.descripcion::text, x.n, x.saldo
    FROM (SELECT 0 AS k, g.clave, g.descripcion, g.n, g.saldo FROM g
          UNION ALL
          SELECT 1, '', 'TOTAL', sum(g.n)::integer, sum(g.saldo) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.clave
$$;

-- ---------------------------------------------------------------- cash deposits

-- The members' cash deposits of a period at a branch:
--   importe = the sum of the cash part (movimientoahorro.efectivo) of the
--   member's savings and investment deposits dated between the two dates
--   on the folios of the branch (ffoliosreporte: the branch where the
--   transaction was made, whoever's series registered it and whatever the
--   member's branch; 0: every branch), leaving out deposits undone by a
--   folio cancellation;
-- members with some cash whose importe >= the minimum (rounded to cents).
-- With the member's key, names (a company's name in `nombre`), RFC, CURP,
-- address, telephones and e-mail. By member key.
CREATE FUNCTION rdepositosefectivo(p_sucursalid integer, p_desde date, p_hasta date,
    p_minimo numeric)
RETURNS TABLE(clave text, paterno text, materno text, nombre text, rfc text, curp text,
              direccion text, telefono text, correo text, importe numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(317);
  SELECT fverificaimportes(p_minimo);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH d AS (
    SELECT m.clienteid, sum(m.efectivo) AS efectivo
      FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, '') f
      JOIN movimientoahorro m ON m.folioid = f.folioid
     WHERE m.tipo = 'D' AND m.reversoid = 0 AND m.efectivo > 0
       AND m.fecha BETWEEN p_desde AND p_hasta
       AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid)
     GROUP BY m.clienteid)
  SELECT btrim(c.clave)::text, btrim(c.paterno)::text, btrim(c.materno)::text,
         CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN btrim(c.razonsocial)
              ELSE btrim(c.nombre) END::text,
         btrim(c.rfc)::text, btrim(c.curp)::text, dom.domicilio,
         coalesce(concat_ws(' ', nullif(btrim(c.celular), ''), nullif(btrim(c.telefonocasa), ''),
                            nullif(btrim(c.telefonotrabajo), '')), ''),
         btrim(c.correoelectronico)::text, d.efectivo
    FROM d
    JOIN cliente c ON c.clienteid = d.clienteid
    CROSS JOIN LATERAL fcobranzadomicilio(c.clienteid) dom
   WHERE d.efectivo >= round(coalesce(p_minimo, 0), 2)
   ORDER BY c.clave, c.clienteid
$$;

-- The cash deposits of rdepositosefectivo as one XML text, for the
-- authority's file. The official layout is not at hand: this is our own
-- plain layout, one element per field, amounts without thousands
-- separators and with two decimals, dates as yyyy-mm-dd:
--   <DepositosEfectivo>
--     <Encabezado> Entidad (the branch's legal name, or the first branch's
--       for every branch), RFC, Sucursal ("CONSOLIDADO" for every branch),
--       FechaInicial, FechaFinal, ImporteMinimo, Registros (the rows),
--       Total (the sum of their amounts) </Encabezado>
--     <Deposito> Clave, Paterno, Materno, Nombre, RFC, CURP, Direccion,
--       Telefono, Correo, Importe </Deposito>  (one per row, in its order)
--   </DepositosEfectivo>
-- Lines end in LF. Always one row.
CREATE FUNCTION fdepositosefectivoxml(p_sucursalid integer, p_desde date, p_hasta date,
    p_minimo numeric)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_s     sucursal%ROWTYPE;
  v_n     integer := 0;
  v_total numeric := 0;
  v_filas text := '';
  r       record;
BEGIN
  PERFORM fverificapermiso(317);
  PERFORM fverificaimportes(p_minimo);
  PERFORM fverificafechas(p_desde, p_hasta);
  SELECT * INTO v_s FROM sucursal s
   WHERE s.sucursalid = p_sucursalid OR coalesce(p_sucursalid, 0) = 0
   ORDER BY s.sucursalid LIMIT 1;
  FOR r IN SELECT * FROM rdepositosefectivo(p_sucursalid, p_desde, p_hasta, p_minimo) LOOP
    v_n := v_n + 1;
    v_total := v_total + r.importe;
    v_filas := v_filas || E'  <Deposito>\n'
      || '    <Clave>' || fxmltexto(r.clave) || E'</Clave>\n'
      || '    <Paterno>' || fxmltexto(r.paterno) || E'</Paterno>\n'
      || '    <Materno>' || fxmltexto(r.materno) || E'</Materno>\n'
      || '    <Nombre>' || fxmltexto(r.nombre) || E'</Nombre>\n'
      || '    <RFC>' || fxmltexto(r.rfc) || E'</RFC>\n'
      || '    <CURP>' || fxmltexto(r.curp) || E'</CURP>\n'
      || '    <Direccion>' || fxmltexto(r.direccion) || E'</Direccion>\n'
      || '    <Telefono>' || fxmltexto(r.telefono) || E'</Telefono>\n'
      || '    <Correo>' || fxmltexto(r.correo) || E'</Correo>\n'
      || '    <Importe>' || to_char(r.importe, 'FM999999999990.00') || E'</Importe>\n'
      || E'  </Deposito>\n';
  END LOOP;
  RETURN QUERY SELECT
    E'<?xml version="1.0" encoding="UTF-8"?>\n<DepositosEfectivo>\n  <Encabezado>\n'
    || '    <Entidad>' || fxmltexto(btrim(coalesce(v_s.razonsocial, ''))) || E'</Entidad>\n'
    || '    <RFC>' || fxmltexto(btrim(coalesce(v_s.rfc, ''))) || E'</RFC>\n'
    || '    <Sucursal>'
    || CASE WHEN coalesce(p_sucursalid, 0) = 0 THEN 'CONSOLIDADO'
            ELSE fxmltexto(btrim(coalesce(v_s.nombre, ''))) END || E'</Sucursal>\n'
    || '    <FechaInicial>' || to_char(p_desde, 'YYYY-MM-DD') || E'</FechaInicial>\n'
    || '    <FechaFinal>' || to_char(p_hasta, 'YYYY-MM-DD') || E'</FechaFinal>\n'
    || '    <ImporteMinimo>' || to_char(round(coalesce(p_minimo, 0), 2), 'FM999999999990.00')
    || E'</ImporteMinimo>\n'
    || '    <Registros>' || v_n || E'</Registros>\n'
    || '    <Total>' || to_char(v_total, 'FM999999999990.00') || E'</Total>\n'
    || E'  </Encabezado>\n' || v_filas || E'</DepositosEfectivo>';
END
$$;
