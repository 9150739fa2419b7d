-- The rows of the regulatory series that come from our own records: the
-- members' deposits (R08 D0841), the staff designations and leaves (R17
-- A1713), the liquidity and capital ledger lines (R20 A2011, R21 A2112)
-- and the operating counts (R24 B2422, D2441, D2442, D2443).
--
-- Every row function takes (exercise, period) and works at the period's
-- last day; a quarterly report is asked for with the quarter's last month
-- (3, 6, 9 or 12), which its wrapper checks. An exercise outside 1900-2100
-- or a period outside 1-12 gives no rows. A row is a text array in the
-- column order of the report's settings row (fregulatorioconfig): amounts
-- with two decimals and no thousands separator, dates yyyymmdd, keys as
-- texts. Only the report wrappers call them.

-- ---------------------------------------------------------------- users' dates
--
-- A user's creation day is the day its row is written (the column's
-- default, today); its deactivation day is the day it is saved inactive,
-- cleared when it is saved active again (a user back at work has no leave
-- pending). A user written inactive from the start is deactivated that day.
CREATE FUNCTION tusuariofechas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.fechaalta := coalesce(NEW.fechaalta, current_date);
    NEW.fechabaja := CASE WHEN NEW.activo = 0 THEN current_date END;
  ELSIF NEW.activo = 0 AND OLD.activo <> 0 THEN
    NEW.fechabaja := current_date;
  ELSIF NEW.activo <> 0 THEN
    NEW.fechabaja := NULL;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tusuariofechas() FROM PUBLIC;
CREATE TRIGGER usuario_fechas BEFORE INSERT OR UPDATE OF activo ON usuario
  FOR EACH ROW EXECUTE FUNCTION tusuariofechas();

-- ---------------------------------------------------------------- R08 D0841
--
-- Deposits by contract at the period's last day: every contract of a
-- product that takes deposits (fproductodeposito: savings and fixed-term;
-- share capital is the members' capital, not a deposit) whose balance at
-- that day is above 0.00, the balance by the one rule of a contract's
-- balance (fsaldoscontratos). The dates and the rate are those of the
-- term in force that day (fplazocontrato: a later reinvestment leaves a
-- closed quarter's file as it was); the rate is the contract's, or the
-- product's of that day when the contract has none (ftasasproductos), as
-- stored; the maturity date only for fixed-term contracts (the others
-- have no term). Contract number in six digits. By branch, member key, contract
-- number. The period's last day is worked out once (fcarterafinperiodo,
-- NULL out of range: no balance above 0.00, no rows), not once per
-- contract.
CREATE FUNCTION r08d0841filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[cl.clave::text, lpad(c.nocontrato::text, 6, '0'), p.descripcion::text,
               to_char(z.fechacontrato, 'YYYYMMDD'),
               CASE WHEN p.clasificacionproductoid = 2 THEN to_char(z.fechavencimiento, 'YYYYMMDD') ELSE '' END,
               (CASE WHEN z.tasa > 0 THEN z.tasa ELSE t.tasa END)::text,
               round(s.saldo, 2)::text]
    FROM fsaldoscontratos(fcarterafinperiodo(p_ejercicio, p_periodo)) s
    JOIN contrato c ON c.contratoid = s.contratoid
    CROSS JOIN LATERAL fplazocontrato(c.contratoid, fcarterafinperiodo(p_ejercicio, p_periodo)) z
    JOIN productop p ON p.clave = c.producto
    JOIN ftasasproductos(fcarterafinperiodo(p_ejercicio, p_periodo),
                         fcarterafinperiodo(p_ejercicio, p_periodo)) t ON t.producto = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
   WHERE fproductodeposito(p.clasificacionproductoid) AND s.saldo > 0
   ORDER BY c.sucursalid, cl.clave, c.nocontrato, c.contratoid
$$;
REVOKE EXECUTE ON FUNCTION r08d0841filas(integer, integer) FROM PUBLIC;

-- ---------------------------------------------------------------- R17 A1713
--
-- The users created in the month ('ALTA', on their creation day) and those
-- deactivated in it ('BAJA', on their deactivation day); a user created
-- and deactivated in the same month gives both rows. Users whose dates are
-- unknown (older than the record of them) are never reported. The branch
-- by its name. By date, 'ALTA' before 'BAJA', login name.
CREATE FUNCTION r17a1713filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[u.usuarioid::text, u.nombre::text, coalesce(su.nombre::text, ''), m.movimiento,
               to_char(m.fecha, 'YYYYMMDD')]
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN usuario u
    CROSS JOIN LATERAL (VALUES ('ALTA', u.fechaalta), ('BAJA', u.fechabaja)) m(movimiento, fecha)
    LEFT JOIN sucursal su ON su.sucursalid = u.sucursalid
   WHERE m.fecha BETWEEN f.desde AND f.fin
   ORDER BY m.fecha, m.movimiento, u.usuarioid
$$;
REVOKE EXECUTE ON FUNCTION r17a1713filas(integer, integer) FROM PUBLIC;

-- ---------------------------------------------------------------- R20 and R21
--
-- The ledger balance of a list of account key prefixes at a month's end,
-- of a branch (0 every branch together): the final balance of the period by the one
-- balance rule (fsaldoscuenta), signed by each account's nature (a debit
-- account's balance is debits - credits, a credit account's the other way
-- round), so that an account holds its usual positive figure. A prefix
-- takes the accounts whose key starts with it, each line counted once: an
-- account is taken only when the account it accumulates into does not
-- itself start with the prefix (its figure already holds those below it).
-- A prefix with no account, or whose accounts have no lines, is 0.00. No
-- rows for a period out of range.
CREATE FUNCTION fsaldosprefijos(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
                                p_prefijos text[])
RETURNS TABLE(prefijo text, saldo numeric)
LANGUAGE sql STABLE AS $$
  WITH saldos AS (
    SELECT s.cuenta, s.saldofinal
      FROM fperiodoreporte(p_ejercicio, p_periodo) f
      CROSS JOIN fsaldoscuenta(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) s)
  SELECT x.prefijo, coalesce(sum(s.saldofinal), 0.00)
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN unnest(p_prefijos) x(prefijo)
    LEFT JOIN catalogo c ON left(c.cuenta, length(x.prefijo)) = x.prefijo
                        AND left(c.acumula, length(x.prefijo)) <> x.prefijo
    LEFT JOIN saldos s ON s.cuenta = c.cuenta
   GROUP BY x.prefijo
$$;
REVOKE EXECUTE ON FUNCTION fsaldosprefijos(integer, integer, integer, text[]) FROM PUBLIC;

-- The same, every branch together.
CREATE FUNCTION fsaldosprefijos(p_ejercicio integer, p_periodo integer, p_prefijos text[])
RETURNS TABLE(prefijo text, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fsaldosprefijos(0, p_ejercicio, p_periodo, p_prefijos)
$$;
REVOKE EXECUTE ON FUNCTION fsaldosprefijos(integer, integer, text[]) FROM PUBLIC;

-- The rows of a ledger report from its fixed lines: a row per line in its
-- order (concept, its prefixes joined by ",", the sum of their balances by
-- fsaldosprefijos), then the total line: its concept, no account, and the
-- sum of each line's balance times its sign (1 added, -1 taken away, 0 a
-- line shown but not part of the total).
CREATE FUNCTION fregulatoriolineas(p_ejercicio integer, p_periodo integer, p_conceptos text[],
                                   p_prefijos text[], p_signos integer[], p_total text)
RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  WITH lineas AS (
    SELECT l.orden, l.concepto, string_to_array(l.prefijos, ',') AS prefijos, l.signo
      FROM unnest(p_conceptos, p_prefijos, p_signos) WITH ORDINALITY l(concepto, prefijos, signo, orden)),
  saldos AS (
    SELECT * FROM fsaldosprefijos(p_ejercicio, p_periodo,
                                  ARRAY(SELECT DISTINCT x FROM lineas, unnest(lineas.prefijos) x))),
  importes AS (
    SELECT l.orden, l.concepto, l.prefijos, l.signo,
           (SELECT coalesce(sum(s.saldo), 0.00) FROM saldos s WHERE s.prefijo = ANY (l.prefijos)) AS saldo
      FROM lineas l
     WHERE EXISTS (SELECT 1 FROM saldos))
  SELECT ARRAY[i.concepto, array_to_string(i.prefijos, ','), round(i.saldo, 2)::text]
    FROM (SELECT i.orden, i.concepto, i.prefijos, i.saldo FROM importes i
          UNION ALL
          SELECT 1e9, p_total, '{}'::text[], sum(i.signo * i.saldo) FROM importes i HAVING count(*) > 0) i
   ORDER BY i.orden
$$;
REVOKE EXECUTE ON FUNCTION fregulatoriolineas(integer, integer, text[], text[], integer[], text) FROM PUBLIC;

-- The loan portfolio's accounts in the chart, by what they hold, as a text
-- of account key prefixes separated by commas (fsaldosprefijos' form).
-- Rule, as the loan products post (one account of each per portfolio):
--   'CARTERA'     the loans: 1301 those in force + 1302 the past-due ones;
--   'VENCIDA'     the past-due loans alone: 1302;
--   'INTERESES'   the interest accrued and not collected on them: 1303 on
--                 the loans in force + 1304 on the past-due ones (normal
--                 and default interest alike);
--   'ESTIMACION'  the preventive reserve for credit risks: 1390 (a credit
--                 account under the portfolio's title).
-- Any other text: NULL. Every report that reads the portfolio in the books
-- takes its accounts here (R21 A2112, the reserve against the books);
-- the financial ratios keep the same keys in their table (1301,1302 the
-- portfolio, 1302 the past-due part, 1390 the reserve).
CREATE FUNCTION fcuentascartera(p_rubro text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_rubro WHEN 'CARTERA' THEN '1301,1302' WHEN 'VENCIDA' THEN '1302'
                      WHEN 'INTERESES' THEN '1303,1304' WHEN 'ESTIMACION' THEN '1390' END
$$;
REVOKE EXECUTE ON FUNCTION fcuentascartera(text) FROM PUBLIC;

-- The reserve account of the chart (fcuentascartera's 'ESTIMACION'): every
-- account whose key starts with it holds the reserve the books have
-- constituted.
CREATE FUNCTION fcuentaeprc() RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT fcuentascartera('ESTIMACION') $$;
REVOKE EXECUTE ON FUNCTION fcuentaeprc() FROM PUBLIC;

-- The reserve constituted: the preventive reserve for credit risks the
-- books hold at a month's end, of a branch (0 every branch together). Rule:
-- the balance of the reserve accounts (fcuentaeprc) at the period's end by
-- fsaldosprefijos (the one balance rule: applied, uncancelled entries, each
-- line counted once), as the usual positive figure of a credit account;
-- 0.00 when they hold no line, and for a period out of range. One figure
-- with one rule: every report that shows the reserve constituted reads it
-- here (the total reserve sheet reprctotal, R21 A2112's reserve line and
-- the loans analytic's column, which spreads it over the loans).
CREATE FUNCTION feprcconstituida(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT round(coalesce(sum(p.saldo), 0.00), 2)
    FROM fsaldosprefijos(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo, ARRAY[fcuentaeprc()]) p
$$;
REVOKE EXECUTE ON FUNCTION feprcconstituida(integer, integer, integer) FROM PUBLIC;

-- The reserve constituted spread over the loans a report lists, so that
-- the loan-by-loan column adds up to the books' figure exactly: R =
-- feprcconstituida(branch, exercise, period), in cents, shared in
-- proportion to each loan's weight, by the largest remainder:
--   w_i      = the loan's required reserve (p_requeridas); when none of
--              them requires any (their sum is 0), its base (p_bases), and
--              when that is 0 too, 1 each;
--   share_i  = R x 100 x w_i / sum of w, in cents;
--   cents_i  = floor(share_i), and the cents left over (R x 100 - the sum
--              of the floors, fewer than the loans) go one each to the
--              loans of largest share_i - floor(share_i), ties in the
--              order the report gives (the order of p_prestamos);
--   importe  = cents_i / 100.
-- Books at 0.00 give 0.00 on every loan. With 1,000.00 in the books and
-- required reserves 4,063.95, 139.36 and 102.03 (4,305.34 in all): shares
-- 94,393.24, 3,236.91 and 2,369.85 cents, floors 99,998 cents, the 2 cents
-- left to the two largest remainders (.91, .85): 943.93, 32.37, 23.70.
-- The loans analytic and the committee's second portfolio layout read it.
CREATE FUNCTION feprcconstituidaprestamos(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_prestamos integer[], p_requeridas numeric[], p_bases numeric[])
RETURNS TABLE(prestamoid integer, importe numeric)
LANGUAGE sql STABLE AS $$
  WITH peso AS (
    SELECT u.prestamoid, coalesce(u.requerida, 0) AS requerida, coalesce(u.base, 0) AS base, u.orden
      FROM unnest(p_prestamos, p_requeridas, p_bases) WITH ORDINALITY u(prestamoid, requerida, base, orden)),
  pesos AS (
    SELECT sum(p.requerida) AS requerida, sum(p.base) AS base, count(*) AS n FROM peso p),
  libros AS (
    SELECT round(feprcconstituida(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) * 100) AS centavos),
  parte AS (
    SELECT p.prestamoid, p.orden,
           l.centavos * CASE WHEN t.requerida > 0 THEN p.requerida / t.requerida
                             WHEN t.base > 0 THEN p.base / t.base
                             ELSE 1.0 / t.n END AS exacto
      FROM peso p, pesos t, libros l),
  piso AS (
    SELECT q.prestamoid, q.orden, floor(q.exacto) AS centavos, q.exacto - floor(q.exacto) AS resto FROM parte q)
  SELECT q.prestamoid,
         round((q.centavos
                + CASE WHEN row_number() OVER (ORDER BY q.resto DESC, q.orden)
                            <= l.centavos - sum(q.centavos) OVER () THEN 1 ELSE 0 END) / 100, 2)
    FROM piso q, libros l
$$;
REVOKE EXECUTE ON FUNCTION feprcconstituidaprestamos(integer, integer, integer, integer[], numeric[], numeric[])
  FROM PUBLIC;

-- R20 A2011, liquidity: the cash, the banks and the investments in
-- securities (the liquid assets, added into the total), and the deposits
-- on demand and at term that they stand against (shown, not added).
-- Prefixes of the chart's keys: 1101 cash, 1102 banks, 1200 investments,
-- 2101 deposits on demand, 2102 deposits at term. Total: the liquid assets.
CREATE FUNCTION r20a2011filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT f.valores
    FROM (SELECT array_agg(concepto ORDER BY orden) AS conceptos, array_agg(prefijos ORDER BY orden) AS prefijos,
                 array_agg(signo ORDER BY orden) AS signos
            FROM (VALUES
                    (1, 'CAJA',                                 '1101', 1),
                    (2, 'BANCOS',                               '1102', 1),
                    (3, 'INVERSIONES EN VALORES',               '1200', 1),
                    (4, 'DEPOSITOS DE AHORRO A LA VISTA',       '2101', 0),
                    (5, 'DEPOSITOS A PLAZO',                    '2102', 0)) l(orden, concepto, prefijos, signo)) l
    CROSS JOIN fregulatoriolineas(p_ejercicio, p_periodo, l.conceptos, l.prefijos, l.signos,
                                  'TOTAL ACTIVOS LIQUIDOS') f
$$;
REVOKE EXECUTE ON FUNCTION r20a2011filas(integer, integer) FROM PUBLIC;

-- R21 A2112, capital requirements: the capital (the members' contribution
-- certificates and the results of earlier exercises, shown), and the loan
-- portfolio exposed to credit risk: the loans and their accrued interest,
-- less the preventive reserve for credit risks. Prefixes: 3101
-- certificates, 3201 earlier results; the portfolio's by fcuentascartera:
-- the loans in force and past due (1301,1302), their accrued interest
-- (1303,1304). The reserve's line is the reserve constituted of every
-- branch, feprcconstituida (the reserve accounts, fcuentaeprc), the figure
-- the reserve sheet and the loans analytic show. Total: the portfolio net
-- of its reserve (loans + interest - reserve).
CREATE FUNCTION r21a2112filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  WITH lineas AS (
    SELECT f.valores, f.n
      FROM (SELECT array_agg(concepto ORDER BY orden) AS conceptos, array_agg(prefijos ORDER BY orden) AS prefijos,
                   array_agg(signo ORDER BY orden) AS signos
              FROM (VALUES
                      (1, 'CERTIFICADOS DE APORTACION',         '3101', 0),
                      (2, 'RESULTADO DE EJERCICIOS ANTERIORES', '3201', 0),
                      (3, 'CARTERA DE CREDITO',                 fcuentascartera('CARTERA'), 1),
                      (4, 'INTERESES DEVENGADOS POR COBRAR',    fcuentascartera('INTERESES'), 1))
                   l(orden, concepto, prefijos, signo)) l
      CROSS JOIN fregulatoriolineas(p_ejercicio, p_periodo, l.conceptos, l.prefijos, l.signos, '')
                 WITH ORDINALITY f(valores, n)),
  reserva AS (
    SELECT feprcconstituida(0, p_ejercicio, p_periodo) AS saldo)
  SELECT x.valores
    FROM (SELECT l.n, l.valores FROM lineas l WHERE l.n <= 4
          UNION ALL
          SELECT 5, ARRAY['ESTIMACION PREVENTIVA PARA RIESGOS CREDITICIOS', fcuentaeprc(), r.saldo::text]
            FROM reserva r WHERE EXISTS (SELECT 1 FROM lineas)
          UNION ALL
          SELECT 6, ARRAY['CARTERA NETA DE ESTIMACION', '', round(l.valores[3]::numeric - r.saldo, 2)::text]
            FROM lineas l, reserva r WHERE l.n = 5) x
   ORDER BY x.n
$$;
REVOKE EXECUTE ON FUNCTION r21a2112filas(integer, integer) FROM PUBLIC;

-- ---------------------------------------------------------------- R24
--
-- What the four R24 reports count at the period's last day (fin), every
-- branch at once, a row per branch (every branch of the table: its opening
-- day is not a reliable record, the column takes the day the row was
-- written):
--   socios      members at fin: status "SOCIO ACTIVO" (2) at fin, read
--               off the dated history of the member's status
--               (fclientesestatusfecha, 212_cliente_estatus.sql: the file
--               opens on its application date, each move is dated). By
--               the member's branch;
--   contratos   contracts of the products that take deposits
--               (fproductodeposito) with a balance above 0.00 at fin
--               (fsaldoscontratos), by the contract's branch;
--   prestamos   loans in the portfolio at fin (fencarterafecha, read
--               once: a written-off loan is not one), by the loan's branch;
--   depositos, retiros  deposits and withdrawals of those contracts
--               (fproductodeposito: share capital's are not) dated in the
--               quarter that ends at fin (its three months) that stood at
--               fin (an opposite line is no operation, nor is the line it
--               cancelled by fin; one cancelled later still stood), at
--               the branch where each was made: its receipt's
--               (folio.sucursalid, the branch of its cash transaction),
--               the contract's when the receipt names none;
--   abonos      loan payments dated in that quarter that stood at fin (by
--               the same rule) and collected money from the member
--               (fabonorecuperacion, 370_abonos.sql: a waiver alone, or
--               the pay-off of a renewed or restructured loan by the new
--               one, moved none and is no use of a service), at the branch
--               where each was made (fsucursalabono: its cash
--               transaction's, else the loan's);
--   empleados   users active at fin: created on or before fin (or on an
--               unknown day) and either active now or deactivated after
--               fin, by the user's branch.
-- An operation counts at the branch where it was made, whichever branch
-- holds its contract or loan: a deposit made at NORTE into a contract of
-- MATRIZ is one of NORTE's; what a branch holds (members, contracts,
-- loans) counts where it is held.
CREATE FUNCTION fconteosucursal(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(sucursalid integer, nombre text, socios bigint, contratos bigint, prestamos bigint,
              depositos bigint, retiros bigint, abonos bigint, empleados bigint)
LANGUAGE sql STABLE AS $$
  WITH f AS (
    SELECT r.fin, (date_trunc('month', r.fin) - interval '2 months')::date AS desde
      FROM fperiodoreporte(p_ejercicio, p_periodo) r),
  socios AS (
    SELECT c.sucursalid, count(*) AS n
      FROM f CROSS JOIN fclientesestatusfecha(f.fin) e
      JOIN cliente c ON c.clienteid = e.clienteid
     WHERE e.estatusclienteid = 2
     GROUP BY c.sucursalid),
  contratos AS (
    SELECT c.sucursalid, count(*) AS n
      FROM f CROSS JOIN fsaldoscontratos(f.fin) s
      JOIN contrato c ON c.contratoid = s.contratoid
      JOIN productop p ON p.clave = c.producto
     WHERE fproductodeposito(p.clasificacionproductoid) AND s.saldo > 0 GROUP BY c.sucursalid),
  prestamos AS (
    SELECT k.sucursalid, count(*) AS n FROM f CROSS JOIN fencarterafecha(0, f.fin) k
     GROUP BY k.sucursalid),
  movimientos AS (
    SELECT coalesce(o.sucursalid, c.sucursalid) AS sucursalid,
           count(*) FILTER (WHERE m.tipo = 'D') AS depositos,
           count(*) FILTER (WHERE m.tipo = 'R') AS retiros
      FROM f JOIN movimientoahorro m ON m.fecha BETWEEN f.desde AND f.fin
      JOIN contrato c ON c.contratoid = m.contratoid
      JOIN productop p ON p.clave = c.producto
      LEFT JOIN folio o ON o.folioid = m.folioid
     WHERE fproductodeposito(p.clasificacionproductoid) AND m.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid AND r.fecha <= f.fin)
     GROUP BY 1),
  abonos AS (
    SELECT fsucursalabono(b.transaccionid, p.sucursalid) AS sucursalid, count(*) AS n
      FROM f JOIN abono b ON b.fecha BETWEEN f.desde AND f.fin
      JOIN prestamo p ON p.prestamoid = b.prestamoid
     WHERE b.reversoid = 0
       AND fabonorecuperacion(b.tipo, b.capital, b.interesnormal, b.interesmoratorio, b.iva, b.gastocobranza)
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.fecha <= f.fin)
     GROUP BY 1),
  empleados AS (
    SELECT u.sucursalid, count(*) AS n FROM usuario u, f
     WHERE coalesce(u.fechaalta, f.fin) <= f.fin AND (u.activo = 1 OR u.fechabaja > f.fin)
     GROUP BY u.sucursalid)
  SELECT s.sucursalid, s.nombre::text, coalesce(so.n, 0), coalesce(co.n, 0), coalesce(pr.n, 0),
         coalesce(mo.depositos, 0), coalesce(mo.retiros, 0), coalesce(ab.n, 0), coalesce(em.n, 0)
    FROM f CROSS JOIN sucursal s
    LEFT JOIN socios so ON so.sucursalid = s.sucursalid
    LEFT JOIN contratos co ON co.sucursalid = s.sucursalid
    LEFT JOIN prestamos pr ON pr.sucursalid = s.sucursalid
    LEFT JOIN movimientos mo ON mo.sucursalid = s.sucursalid
    LEFT JOIN abonos ab ON ab.sucursalid = s.sucursalid
    LEFT JOIN empleados em ON em.sucursalid = s.sucursalid
$$;
REVOKE EXECUTE ON FUNCTION fconteosucursal(integer, integer) FROM PUBLIC;

-- R24 B2422, operating variables: the counts of fconteosucursal added over
-- the branches, and the number of those branches. Five lines in this
-- order; none for a period out of range.
CREATE FUNCTION r24b2422filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[l.concepto, l.valor::text]
    FROM (SELECT count(*) AS sucursales, sum(c.socios) AS socios, sum(c.contratos) AS contratos,
                 sum(c.prestamos) AS prestamos, sum(c.empleados) AS empleados
            FROM fconteosucursal(p_ejercicio, p_periodo) c HAVING count(*) > 0) t
    CROSS JOIN LATERAL (VALUES (1, 'SOCIOS ACTIVOS', t.socios),
                               (2, 'SUCURSALES', t.sucursales),
                               (3, 'CONTRATOS DE AHORRO CON SALDO', t.contratos),
                               (4, 'PRESTAMOS EN CARTERA', t.prestamos),
                               (5, 'EMPLEADOS', t.empleados)) l(orden, concepto, valor)
   ORDER BY l.orden
$$;
REVOKE EXECUTE ON FUNCTION r24b2422filas(integer, integer) FROM PUBLIC;

-- R24 D2441, use of the services by branch: its active members, its
-- savings contracts with a balance and its loans in the portfolio
-- (fconteosucursal). By branch id.
CREATE FUNCTION r24d2441filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[c.nombre, c.socios::text, c.contratos::text, c.prestamos::text]
    FROM fconteosucursal(p_ejercicio, p_periodo) c
   ORDER BY c.sucursalid
$$;
REVOKE EXECUTE ON FUNCTION r24d2441filas(integer, integer) FROM PUBLIC;

-- R24 D2442, how often the services are used, by branch: the deposits,
-- withdrawals and loan payments of the quarter (fconteosucursal). By
-- branch id.
CREATE FUNCTION r24d2442filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[c.nombre, c.depositos::text, c.retiros::text, c.abonos::text]
    FROM fconteosucursal(p_ejercicio, p_periodo) c
   ORDER BY c.sucursalid
$$;
REVOKE EXECUTE ON FUNCTION r24d2442filas(integer, integer) FROM PUBLIC;

-- R24 D2443, where the service points are: every branch (as
-- fconteosucursal), its state and municipality by name (blank when the
-- branch names none) and its postal code in five digits (blank when 0).
-- By branch id.
CREATE FUNCTION r24d2443filas(p_ejercicio integer, p_periodo integer) RETURNS TABLE(valores text[])
LANGUAGE sql STABLE AS $$
  SELECT ARRAY[s.nombre::text, coalesce(e.nombre::text, ''), coalesce(m.nombre::text, ''),
               CASE WHEN s.cp > 0 THEN lpad(s.cp::text, 5, '0') ELSE '' END]
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN sucursal s
    LEFT JOIN estado e ON e.estadoid = s.estadoid
    LEFT JOIN municipio m ON m.municipioid = s.municipioid
   ORDER BY s.sucursalid
$$;
REVOKE EXECUTE ON FUNCTION r24d2443filas(integer, integer) FROM PUBLIC;
