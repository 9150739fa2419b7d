-- The prevention desk's cash reports: operations whose cash part falls in
-- the regulator's bands, transactions received in foreign currency, and the
-- loan payments with the instruments they were paid with. They read the
-- cash desk's tabulation, so they live with the cash desk.

-- The member's name as these reports print it: a company's business name,
-- a person's surnames and name with single blanks.
CREATE FUNCTION fnombrepldefectivo(p_personaid integer, p_razonsocial text, p_paterno text,
    p_materno text, p_nombre text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(CASE WHEN p_personaid = 2 AND btrim(p_razonsocial) <> '' THEN btrim(p_razonsocial)
                       ELSE btrim(regexp_replace(p_paterno || ' ' || p_materno || ' ' || p_nombre,
                                                 '\s+', ' ', 'g')) END, '')
$$;
REVOKE EXECUTE ON FUNCTION fnombrepldefectivo(integer, text, text, text, text) FROM PUBLIC;

-- The cash part of every operation dated in a range, at a branch (0: every
-- branch). Rule (amounts in cents):
--   * a savings deposit or withdrawal (movimientoahorro) that is not an
--     opposite line (reversoid = 0) and that no line undoes: its efectivo;
--   * a loan payment at the cash desk (abono tipo 0, not an opposite line
--     and not undone) with a transaction: the cash the transaction received
--     (its lines of notes and coins in pesos with a positive count:
--     instrument valor > 0, moneda 'MXN', cantidad > 0) less the cash parts
--     of that transaction's savings deposits, shared among its payments in
--     abonoid order: each takes what is left, at most its importe and never
--     below 0; 8,000.00 received, a 5,000.00 deposit in cash and payments of
--     2,000.00 and 2,000.00: 2,000.00 and 1,000.00;
--   * a payment without a transaction (entered outside the cash desk): 0.
-- The branch is the one where the operation was made: a savings line's
-- transaction's (transaccion.sucursalid), otherwise the member's; a
-- payment's by the one rule of fsucursalabono (627_recuperacion.sql: its
-- transaction's, otherwise the loan's). tipo 'M' a savings movement, 'A' a
-- payment; operacionid its id.
-- With p_minimo, only the operations whose cash part can reach it: a
-- savings line with that much cash, a payment of at least that amount (its
-- cash part is never above it); the shares of the payments kept are those
-- above, as the earlier payments of their transaction count all the same.
CREATE FUNCTION foperacionesefectivopld(p_sucursalid integer, p_desde date, p_hasta date,
                                        p_minimo numeric)
RETURNS TABLE(tipo text, operacionid integer, clienteid integer, fecha date, transaccionid integer,
              sucursalid integer, efectivo numeric)
LANGUAGE sql STABLE AS $$
  WITH movimientos AS (
    SELECT 'M'::text AS tipo, m.movimientoid AS operacionid, m.clienteid, m.fecha, m.transaccionid,
           coalesce(t.sucursalid, c.sucursalid) AS sucursalid, m.efectivo
      FROM movimientoahorro m
      LEFT JOIN transaccion t ON t.transaccionid = m.transaccionid
      LEFT JOIN cliente c ON c.clienteid = m.clienteid
     WHERE m.fecha BETWEEN p_desde AND p_hasta AND m.reversoid = 0
       AND (p_minimo IS NULL OR m.efectivo >= p_minimo)
       AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid AND r.reversoid > 0)
  ), abonos AS (
    SELECT b.abonoid, coalesce(nullif(b.clienteid, 0), p.clienteid) AS clienteid, b.fecha, b.transaccionid,
           b.importe, fsucursalabono(b.transaccionid, p.sucursalid) AS sucursalid
      FROM abono b
      JOIN prestamo p ON p.prestamoid = b.prestamoid
     WHERE b.fecha BETWEEN p_desde AND p_hasta AND b.tipo = 0 AND b.reversoid = 0
       AND (p_minimo IS NULL OR b.importe >= p_minimo)
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)
  ), transacciones AS (
    -- What each transaction with a payment in the range has in cash for its
    -- payments: received less its deposits' cash.
    SELECT x.transaccionid,
           coalesce((SELECT sum(t.importe) FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
                      WHERE t.transaccionid = x.transaccionid AND i.valor > 0 AND i.moneda = 'MXN'
                        AND t.cantidad > 0), 0)
         - coalesce((SELECT sum(m.efectivo) FROM movimientoahorro m
                      WHERE m.transaccionid = x.transaccionid AND m.tipo = 'D' AND m.reversoid = 0
                        AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid
                                                                         AND r.reversoid > 0)), 0)
           AS disponible
      FROM (SELECT DISTINCT a.transaccionid FROM abonos a WHERE a.transaccionid > 0) x
  ), previos AS (
    -- What the transaction's earlier payments (by id) asked for, the ones
    -- outside the range included.
    SELECT a.abonoid,
           coalesce((SELECT sum(e.importe) FROM abono e
                      WHERE e.transaccionid = a.transaccionid AND e.abonoid < a.abonoid AND e.tipo = 0
                        AND e.reversoid = 0
                        AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = e.abonoid
                                                                 AND r.reversoid > 0)), 0) AS antes
      FROM abonos a WHERE a.transaccionid > 0
  )
  SELECT m.tipo, m.operacionid, m.clienteid, m.fecha, m.transaccionid, m.sucursalid, m.efectivo
    FROM movimientos m
   WHERE coalesce(p_sucursalid, 0) = 0 OR m.sucursalid = p_sucursalid
  UNION ALL
  SELECT 'A', a.abonoid, a.clienteid, a.fecha, a.transaccionid, a.sucursalid,
         round(CASE WHEN a.transaccionid > 0
                    THEN greatest(0, least(a.importe, x.disponible - p.antes)) ELSE 0 END, 2)
    FROM abonos a
    LEFT JOIN transacciones x ON x.transaccionid = a.transaccionid
    LEFT JOIN previos p ON p.abonoid = a.abonoid
   WHERE coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid
$$;
REVOKE EXECUTE ON FUNCTION foperacionesefectivopld(integer, date, date, numeric) FROM PUBLIC;

-- Every operation of the range, whatever its cash part.
CREATE FUNCTION foperacionesefectivopld(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(tipo text, operacionid integer, clienteid integer, fecha date, transaccionid integer,
              sucursalid integer, efectivo numeric)
LANGUAGE sql STABLE AS $$
  SELECT * FROM foperacionesefectivopld(p_sucursalid, p_desde, p_hasta, NULL)
$$;
REVOKE EXECUTE ON FUNCTION foperacionesefectivopld(integer, date, date) FROM PUBLIC;

-- The operations of foperacionesefectivopld whose cash part lies between
-- two amounts (both included; a NULL top: no top), as the two cash reports
-- list them: member key and name, date (yyyy-mm-dd) and the cash part, by
-- date, member key and operation.
CREATE FUNCTION fefectivopldbanda(p_sucursalid integer, p_desde date, p_hasta date,
    p_minimo numeric, p_maximo numeric)
RETURNS TABLE(clave text, nombre text, fecha text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(c.clave::text, ''),
         coalesce(fnombrepldefectivo(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre), ''),
         to_char(o.fecha, 'YYYY-MM-DD'),
         o.efectivo
    FROM foperacionesefectivopld(p_sucursalid, p_desde, p_hasta, p_minimo) o
    LEFT JOIN cliente c ON c.clienteid = o.clienteid
   WHERE o.efectivo >= p_minimo AND (p_maximo IS NULL OR o.efectivo <= p_maximo)
   ORDER BY o.fecha, c.clave, o.tipo DESC, o.operacionid
$$;
REVOKE EXECUTE ON FUNCTION fefectivopldbanda(integer, date, date, numeric, numeric) FROM PUBLIC;

-- Operations whose cash part is from 300,000.00 to 500,000.00, both
-- included (500,000.01 is out of this band and below the next one).
CREATE FUNCTION refectivopfpld(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(clave text, nombre text, fecha text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1112);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT * FROM fefectivopldbanda(p_sucursalid, p_desde, p_hasta, 300000.00, 500000.00)
$$;

-- Operations whose cash part is above 1,000,000.00 (1,000,000.01 and up).
CREATE FUNCTION refectivopfpldmayor(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(clave text, nombre text, fecha text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1113);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT * FROM fefectivopldbanda(p_sucursalid, p_desde, p_hasta, 1000000.01, NULL)
$$;

-- Transactions received in foreign currency above 500.00 dollars. Rule
-- (amounts in cents): a transaction's date is the earliest of its savings
-- movements, payments and disbursements (the day of its first tabulation
-- line when it has none), its branch the transaction's (the tabulation's
-- when the transaction row is missing). Its dollars are the sum over its
-- received lines of foreign-currency instruments (instrumento.moneda <>
-- 'MXN', cantidad > 0):
--   * a dollar line (moneda 'USD'): its cantidad;
--   * a line of another currency: round(importe / the dollar's rate of the
--     date, 2), the rate being the latest on or before the date, the
--     branch's own before the institution's (sucursalid 0); without a rate
--     the line is left out. 1,000.00 EUR at 20.00 pesos (importe 20,000.00)
--     with the dollar at 17.50: round(20,000 / 17.5, 2) = 1,142.86.
-- Reported when the dollars are above 500.00 (500.00 is not). A transaction
-- undone at the cash desk is none, nor is a cancellation's own
-- (ftransaccionanulada, 473_caja_efectivo.sql). The
-- member is the transaction's: the lowest member id among its savings
-- movements and loan payments. By date, member key and transaction.
CREATE FUNCTION refectivopfpldext(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(clave text, nombre text, fecha text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1114);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH lineas AS (
    SELECT t.transaccionid, min(t.sucursalid) AS sucursaltab, min(t.registrado)::date AS registrado
      FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
     WHERE i.moneda <> 'MXN' AND t.cantidad > 0
     GROUP BY t.transaccionid
  ), transacciones AS (
    SELECT l.transaccionid, coalesce(x.sucursalid, l.sucursaltab) AS sucursalid,
           coalesce((SELECT min(f.fecha) FROM (
                       SELECT m.fecha FROM movimientoahorro m WHERE m.transaccionid = l.transaccionid
                       UNION ALL SELECT b.fecha FROM abono b WHERE b.transaccionid = l.transaccionid
                       UNION ALL SELECT d.fecha FROM dispersion d WHERE d.transaccionid = l.transaccionid) f),
                    l.registrado) AS fecha
      FROM lineas l LEFT JOIN transaccion x ON x.transaccionid = l.transaccionid
     WHERE NOT ftransaccionanulada(l.transaccionid)
  ), dolares AS (
    SELECT r.transaccionid, r.sucursalid, r.fecha,
           sum(CASE WHEN i.moneda = 'USD' THEN t.cantidad ELSE round(t.importe / k.valor, 2) END) AS monto
      FROM transacciones r
      JOIN tabulacion t ON t.transaccionid = r.transaccionid AND t.cantidad > 0
      JOIN instrumento i ON i.instrumentoid = t.instrumentoid AND i.moneda <> 'MXN'
      LEFT JOIN LATERAL (SELECT c.valor FROM tipocambio c
                          WHERE c.fecha <= r.fecha AND c.sucursalid IN (0, r.sucursalid)
                          ORDER BY c.fecha DESC, c.sucursalid DESC LIMIT 1) k ON true
     WHERE r.fecha BETWEEN p_desde AND p_hasta
       AND (coalesce(p_sucursalid, 0) = 0 OR r.sucursalid = p_sucursalid)
       AND (i.moneda = 'USD' OR k.valor IS NOT NULL)
     GROUP BY r.transaccionid, r.sucursalid, r.fecha
  )
  SELECT coalesce(c.clave::text, ''),
         coalesce(fnombrepldefectivo(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre), ''),
         to_char(d.fecha, 'YYYY-MM-DD'),
         d.monto
    FROM dolares d
    LEFT JOIN LATERAL (
      SELECT min(s.clienteid) AS clienteid FROM (
        SELECT m.clienteid FROM movimientoahorro m WHERE m.transaccionid = d.transaccionid
        UNION ALL SELECT coalesce(nullif(b.clienteid, 0), p.clienteid) FROM abono b
                    JOIN prestamo p ON p.prestamoid = b.prestamoid WHERE b.transaccionid = d.transaccionid) s
    ) s ON true
    LEFT JOIN cliente c ON c.clienteid = s.clienteid
   WHERE d.monto > 500
   ORDER BY d.fecha, c.clave, d.transaccionid
$$;

-- The loan payments of a range (not opposite lines and not undone) that
-- are recoveries, by date and id, with the instruments they were paid
-- with. A payment is a recovery when it collected money from the member,
-- by the one rule of fabonorecuperacion (370_abonos.sql), here as in
-- "Recuperación por fechas": a waiver that collected nothing is none, nor
-- is the pay-off of a renewed or restructured loan, which the new loan
-- paid. Rule (amounts in cents):
--   * LIQUIDACION when the member paid the loan off (status LIQUIDADO) and
--     this is its last recovery by date and id; otherwise ABONO (a renewed
--     or restructured loan was paid off by its new loan: its own payments
--     are ABONO);
--   * currency USD when the transaction's lines hold a foreign-currency
--     instrument, otherwise MXN;
--   * the transaction's tabulation lines are put in kinds: foreign currency
--     (moneda <> 'MXN'), cheque in pesos (instrument 16 or key '02'),
--     transfer in pesos (15 or key '03'), cash (notes and coins in pesos);
--     the rounding line is none. Each kind's net is the sum of all its lines
--     (change handed back is a negative cash line), in pesos, and for the
--     foreign kind also in dollars (a dollar line's cantidad; another
--     currency's importe over the day's dollar rate, left out without one);
--   * the payment's share of the transaction is 1 when the transaction holds
--     nothing but this payment, otherwise importe / the sum of the kinds'
--     positive nets in pesos, at most 1 (what the transaction took from
--     savings pays without tabulation) and 0 when nothing was tabulated;
--   * each kind's amount = round(net x share, 2): a 2,000.00 payment alone
--     in its transaction, paid with 1,000.00 in notes and a 1,000.00 cheque,
--     shows 1,000.00 and 1,000.00; 1,500.00 paid with a 2,000.00 note and
--     500.00 of change shows cash 1,500.00;
--   * each kind's banks: the distinct banks of its lines, joined by ", ";
--   * the rate is the day's dollar rate of the payment's date and branch
--     (the branch's own before the institution's), '' without one.
-- A payment without a transaction shows 0.00 in every kind and no banks.
-- The branch is the one where the payment was made (fsucursalabono,
-- 627_recuperacion.sql: its transaction's, otherwise the loan's). Amounts
-- come as the window shows and exports them, with thousands commas
-- ("1,500.00").
CREATE FUNCTION rrecuperacionpld(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(fecha date, nombre text, prestamo text, lineacredito text, monto text, tipo text,
              moneda text, cheque text, bancocheque text, transferencia text, bancotransferencia text,
              efectivo text, dolares text, tipocambio text, bancodolares text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1114);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH abonos AS (
    SELECT b.abonoid, b.fecha, b.importe, b.prestamoid, b.transaccionid,
           coalesce(nullif(b.clienteid, 0), p.clienteid) AS clienteid,
           fsucursalabono(b.transaccionid, p.sucursalid) AS sucursalid,
           p.noprestamo, coalesce(a.descripcion, '') AS lineacredito, p.estatus
      FROM abono b
      JOIN prestamo p ON p.prestamoid = b.prestamoid
      LEFT JOIN productoa a ON a.clave = p.producto
     WHERE b.fecha BETWEEN p_desde AND p_hasta AND b.reversoid = 0
       AND fabonorecuperacion(b.tipo, b.capital, b.interesnormal, b.interesmoratorio, b.iva, b.gastocobranza)
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid)
  ), filtrados AS (
    SELECT a.*, k.valor AS tasa
      FROM abonos a
      LEFT JOIN LATERAL (SELECT c.valor FROM tipocambio c
                          WHERE c.fecha <= a.fecha AND c.sucursalid IN (0, coalesce(a.sucursalid, 0))
                          ORDER BY c.fecha DESC, c.sucursalid DESC LIMIT 1) k ON true
     WHERE coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid
  ), lineas AS (
    SELECT f.abonoid, t.importe, t.banco,
           CASE WHEN i.moneda <> 'MXN' THEN 'D'
                WHEN i.instrumentoid = 16 OR i.clavepld = '02' THEN 'C'
                WHEN i.instrumentoid = 15 OR i.clavepld = '03' THEN 'T'
                WHEN i.valor > 0 THEN 'E' END AS clase,
           CASE WHEN i.moneda = 'USD' THEN t.cantidad
                WHEN i.moneda <> 'MXN' AND f.tasa IS NOT NULL THEN round(t.importe / f.tasa, 2) END AS usd
      FROM filtrados f
      JOIN tabulacion t ON t.transaccionid = f.transaccionid AND f.transaccionid > 0
      JOIN instrumento i ON i.instrumentoid = t.instrumentoid
  ), clases AS (
    SELECT l.abonoid, l.clase, sum(l.importe) AS neto, coalesce(sum(l.usd), 0) AS usd,
           coalesce(string_agg(DISTINCT nullif(btrim(l.banco), ''), ', '), '') AS bancos
      FROM lineas l WHERE l.clase IS NOT NULL
     GROUP BY l.abonoid, l.clase
  ), totales AS (
    SELECT f.abonoid,
           bool_or(k.clase = 'D') AS extranjera,
           coalesce(sum(greatest(k.neto, 0)), 0) AS positivo,
           sum(k.neto) FILTER (WHERE k.clase = 'C') AS cheque,
           max(k.bancos) FILTER (WHERE k.clase = 'C') AS bancocheque,
           sum(k.neto) FILTER (WHERE k.clase = 'T') AS transferencia,
           max(k.bancos) FILTER (WHERE k.clase = 'T') AS bancotransferencia,
           sum(k.neto) FILTER (WHERE k.clase = 'E') AS efectivo,
           sum(k.usd) FILTER (WHERE k.clase = 'D') AS dolares,
           max(k.bancos) FILTER (WHERE k.clase = 'D') AS bancodolares
      FROM filtrados f LEFT JOIN clases k ON k.abonoid = f.abonoid
     GROUP BY f.abonoid
  ), partes AS (
    SELECT f.abonoid,
           CASE WHEN f.transaccionid <= 0 THEN 0
                WHEN NOT EXISTS (SELECT 1 FROM abono e WHERE e.transaccionid = f.transaccionid
                                                        AND e.abonoid <> f.abonoid)
                 AND NOT EXISTS (SELECT 1 FROM movimientoahorro m WHERE m.transaccionid = f.transaccionid)
                 AND NOT EXISTS (SELECT 1 FROM dispersion d WHERE d.transaccionid = f.transaccionid) THEN 1
                WHEN x.positivo = 0 THEN 0
                ELSE least(1, f.importe / x.positivo) END AS parte
      FROM filtrados f JOIN totales x ON x.abonoid = f.abonoid
  )
  SELECT f.fecha, coalesce(fnombrepldefectivo(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre), ''),
         f.noprestamo::text, f.lineacredito::text,
         fformatoimporte(f.importe),
         CASE WHEN f.estatus = 4
               AND NOT EXISTS (SELECT 1 FROM abono e
                                WHERE e.prestamoid = f.prestamoid AND e.reversoid = 0
                                  AND fabonorecuperacion(e.tipo, e.capital, e.interesnormal, e.interesmoratorio,
                                                         e.iva, e.gastocobranza)
                                  AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = e.abonoid)
                                  AND (e.fecha, e.abonoid) > (f.fecha, f.abonoid))
              THEN 'LIQUIDACION' ELSE 'ABONO' END,
         CASE WHEN x.extranjera THEN 'USD' ELSE 'MXN' END,
         fformatoimporte(round(coalesce(x.cheque, 0) * p.parte, 2)),
         CASE WHEN p.parte > 0 THEN coalesce(x.bancocheque, '') ELSE '' END,
         fformatoimporte(round(coalesce(x.transferencia, 0) * p.parte, 2)),
         CASE WHEN p.parte > 0 THEN coalesce(x.bancotransferencia, '') ELSE '' END,
         fformatoimporte(round(coalesce(x.efectivo, 0) * p.parte, 2)),
         fformatoimporte(round(coalesce(x.dolares, 0) * p.parte, 2)),
         coalesce(to_char(f.tasa, 'FM999990.009999'), ''),
         CASE WHEN p.parte > 0 THEN coalesce(x.bancodolares, '') ELSE '' END
    FROM filtrados f
    JOIN totales x ON x.abonoid = f.abonoid
    JOIN partes p ON p.abonoid = f.abonoid
    LEFT JOIN cliente c ON c.clienteid = f.clienteid
   ORDER BY f.fecha, f.abonoid
$$;
