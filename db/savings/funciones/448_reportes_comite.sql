-- The deposits and social capital reports of a period for the supervision
-- committee and for the CNBV, and the balances they stand on.
--
-- Every report takes (branch, exercise, period), 0 as the branch meaning
-- every branch, and reports at the period's last day. An exercise outside
-- 1900-2100 or a period outside 1-12 gives no rows (the windows refuse them
-- before calling). Every value is text: amounts with two decimals and no
-- thousands separator, dates yyyy-mm-dd, rates as stored.
--
-- The one balance rule of a savings contract at a date: the balance after
-- its last movement dated on or before that date (by date, then by
-- movement id), 0.00 before its first movement. fsaldoscontratos holds it
-- for every contract at once; the balance enquiry (sconsultasaldod) and the
-- reports below read it there.

-- Every contract's balance at a date (the rule above).
CREATE FUNCTION fsaldoscontratos(p_fecha date) RETURNS TABLE(contratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, coalesce(u.saldo, 0)::numeric
    FROM contrato c
    LEFT JOIN LATERAL (SELECT m.saldo FROM movimientoahorro m
                        WHERE m.contratoid = c.contratoid AND m.fecha <= p_fecha
                        ORDER BY m.fecha DESC, m.movimientoid DESC LIMIT 1) u ON true
$$;
REVOKE EXECUTE ON FUNCTION fsaldoscontratos(date) FROM PUBLIC;

-- The one rule of a contract's term at a date, which every report of a
-- date reads (the investment balances, the deposits analytic, the
-- committee's and the CNBV's deposits reports and sheets, R08 D0841). A
-- reinvestment restarts an investment's term on the contract row (its
-- date, maturity and amount), and its processed maturity keeps the term it
-- replaced: its start (maturity - days), its rate and its amount (the terms
-- of fplazosinversion, 421_contrato_consultas.sql). So the term in force
-- at a date is that of its first maturity processed after the date or
-- falling after it, or the contract's own when there is none (a matured
-- term not yet processed stays in force: it holds its money until its
-- maturity is processed, and a maturity processed late does not reach
-- back before the day it was processed). A term's maturity day is the next
-- term's first when it is processed that day. Savings and share capital
-- have one term, the contract's.
--   fechacontrato    the start of that term (the opening, or the maturity
--                    a reinvestment restarted it at);
--   fechavencimiento its maturity; tasa its rate; monto its agreed amount.
-- 30,000.00 from 16/09 to 16/12, reinvested on 16/12 to 17/03: at 30/11 it
-- is the term 16/09-16/12 of 30,000.00, at 16/12 and after, 16/12-17/03.
-- Reinvested instead on 05/01: until 04/01 it is still 16/09-16/12.
-- (A one-row table read beside each contract, CROSS JOIN LATERAL: the
-- planner folds it into the report's query, an index probe a contract.)
CREATE FUNCTION fplazocontrato(p_contratoid integer, p_fecha date)
RETURNS TABLE(fechacontrato date, fechavencimiento date, tasa numeric, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN v.dias IS NULL THEN c.fechacontrato ELSE v.fechavencimiento - v.dias END,
         coalesce(v.fechavencimiento, c.fechavencimiento), coalesce(v.tasa, c.tasa),
         coalesce(v.montoanterior, c.monto)
    FROM contrato c
    LEFT JOIN LATERAL (SELECT x.fechavencimiento, x.dias, x.tasa, x.montoanterior
                         FROM vencimientoinversion x
                        WHERE x.contratoid = c.contratoid AND (x.fechavencimiento > p_fecha OR x.fecha > p_fecha)
                        ORDER BY x.fechavencimiento
                        LIMIT 1) v ON true
   WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION fplazocontrato(integer, date) FROM PUBLIC;

-- The one rule of a contract's last deposit at a date: the day of its
-- latest deposit line dated on or before it, leaving out the deposits a
-- folio cancellation undid and the cancellations' own opposite lines (the
-- undo of a withdrawal or of a maturity writes a deposit line that is no
-- deposit); no row when none. The committee's report and the deposits
-- analytic read it here, beside each contract (LEFT JOIN LATERAL ... ON
-- true), from the contract's latest movements back.
CREATE FUNCTION fultimodeposito(p_contratoid integer, p_fecha date) RETURNS TABLE(fecha date)
LANGUAGE sql STABLE AS $$
  SELECT m.fecha
    FROM movimientoahorro m
   WHERE m.contratoid = p_contratoid AND m.tipo = 'D' AND m.reversoid = 0 AND m.fecha <= p_fecha
     AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid AND r.reversoid > 0)
   ORDER BY m.fecha DESC
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fultimodeposito(integer, date) FROM PUBLIC;

-- What each of the members `p_clientes` holds at a date, by the rule above,
-- summed by the classification of the contracts' products: share capital
-- (3), savings on demand (1) and fixed-term investments (2). Leasing (4) is
-- a debt of the member, not a holding: left out. A member with no contract
-- has no row.
CREATE FUNCTION fhaberesfecha(p_fecha date, p_clientes integer[])
RETURNS TABLE(clienteid integer, social numeric, vista numeric, plazo numeric)
LANGUAGE sql STABLE AS $$
  SELECT k.clienteid,
         coalesce(sum(s.saldo) FILTER (WHERE pp.clasificacionproductoid = 3), 0.00),
         coalesce(sum(s.saldo) FILTER (WHERE pp.clasificacionproductoid = 1), 0.00),
         coalesce(sum(s.saldo) FILTER (WHERE pp.clasificacionproductoid = 2), 0.00)
    FROM contrato k
    JOIN productop pp ON pp.clave = k.producto
    JOIN fsaldoscontratos(p_fecha) s ON s.contratoid = k.contratoid
   WHERE k.clienteid = ANY (p_clientes)
   GROUP BY k.clienteid
$$;
REVOKE EXECUTE ON FUNCTION fhaberesfecha(date, integer[]) FROM PUBLIC;

-- Every contract's average daily balance between two dates (both counted):
--   the balance of a day is the balance at the end of it (the rule above);
--   average = sum of the daily balances / number of days, to cents.
-- Worked from the balance the day before p_desde and the balance after
-- the last movement of each day with movements: each of those balances
-- holds from its day until the next one (or to p_hasta). 10,000.00 the
-- first 15 days of June and 20,000.00 the last 15: (10,000 x 15 +
-- 20,000 x 15) / 30 = 15,000.00. No rows when p_desde is after p_hasta.
CREATE FUNCTION fsaldospromedio(p_desde date, p_hasta date)
RETURNS TABLE(contratoid integer, saldopromedio numeric)
LANGUAGE sql STABLE AS $$
  WITH puntos AS (
    SELECT s.contratoid, p_desde AS dia, 0 AS orden, s.saldo
      FROM fsaldoscontratos(p_desde - 1) s
    UNION ALL
    (SELECT DISTINCT ON (m.contratoid, m.fecha) m.contratoid, m.fecha, 1, m.saldo
       FROM movimientoahorro m
      WHERE m.fecha BETWEEN p_desde AND p_hasta
      ORDER BY m.contratoid, m.fecha, m.movimientoid DESC)),
  tramos AS (
    SELECT p.contratoid, p.saldo,
           coalesce(lead(p.dia) OVER (PARTITION BY p.contratoid ORDER BY p.dia, p.orden),
                    p_hasta + 1) - p.dia AS dias
      FROM puntos p)
  SELECT t.contratoid, round(sum(t.saldo * t.dias) / greatest(p_hasta - p_desde + 1, 1), 2)
    FROM tramos t
   WHERE p_desde <= p_hasta
   GROUP BY t.contratoid
$$;
REVOKE EXECUTE ON FUNCTION fsaldospromedio(date, date) FROM PUBLIC;

-- The first and the last day of a period; no row for an exercise outside
-- 1900-2100 or a period outside 1-12.
CREATE FUNCTION fperiodoreporte(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(desde date, fin date)
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_ejercicio BETWEEN 1900 AND 2100 AND p_periodo BETWEEN 1 AND 12 THEN
    desde := make_date(p_ejercicio, p_periodo, 1);
    fin := (desde + interval '1 month')::date - 1;
    RETURN NEXT;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fperiodoreporte(integer, integer) FROM PUBLIC;

-- A member's name as the reports show it: a company's business name, a
-- person's names and surnames with single blanks.
CREATE FUNCTION fnombresocio(p_personaid integer, p_razonsocial text, p_nombre text,
                             p_paterno text, p_materno text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_personaid = 2 AND btrim(p_razonsocial) <> '' THEN btrim(p_razonsocial)
              ELSE btrim(regexp_replace(p_nombre || ' ' || p_paterno || ' ' || p_materno, '\s+', ' ', 'g'))
         END
$$;
REVOKE EXECUTE ON FUNCTION fnombresocio(integer, text, text, text, text) FROM PUBLIC;

-- The savings (classification 1) and fixed-term (2) contracts of a branch
-- (0 every branch) with a balance above 0.00 at the period's last day, and
-- their figures of the period:
--   saldo       the balance at the last day (the balance rule above): the
--               capital;
--   promedio    the average daily balance over the whole month
--               (fsaldospromedio from its first to its last day);
--   tasa        the contract's rate, or the product's of the last day
--               when the contract has none (the savings accrual's rule,
--               423_devengamiento_captacion.sql);
--   devengado   interest accrued and not paid at the last day: for a
--               fixed-term contract, finteresdevengado(contract, last day)
--               (421_contrato_consultas.sql: what its terms earned by then,
--               each from its start and never past its maturity, on the
--               capital it held, less what its processed maturities paid;
--               an investment pays its interest only at maturity); for
--               savings 0.00 (their interest is credited month by month);
--   generado    interest generated in the month: savings, the monthly
--               accrual's rule finteresplazo(average, rate, days of the
--               month) = average x rate / 100 x days / 360, to cents (in
--               a month in which the product's rate changed, for a
--               contract on the product's rate, per stretch of days at
--               one rate: finteresahorro);
--               fixed-term, the month's accrual of the investment
--               (fdevengoinversionmes: the interest of the month's days in
--               each of its terms, a reinvested one's earlier term
--               included);
--   ultimodeposito  the date of the last deposit on or before the last day
--               (fultimodeposito; NULL when none);
--   fechacontrato, fechavencimiento  the term in force at the last day
--               (fplazocontrato: a later reinvestment does not move it).
-- The rate of a fixed-term contract is that term's.
-- A fixed-term contract of 10,000.00 at 9 % from 16 June (30-day month):
-- accrued on 30 June 10,000 x 9 / 100 x 14 / 360 = 35.00, generated the
-- same; saldo 10,035.00 in the report.
CREATE FUNCTION fcaptacionperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(contratoid integer, clasificacion integer, fin date, saldo numeric, promedio numeric,
              tasa numeric, devengado numeric, generado numeric, ultimodeposito date,
              fechacontrato date, fechavencimiento date)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, p.clasificacionproductoid, f.fin, s.saldo, coalesce(a.saldopromedio, 0),
         x.tasa,
         CASE WHEN p.clasificacionproductoid = 2
              THEN coalesce((SELECT d.devengado FROM finteresdevengado(c.contratoid, f.fin) d), 0)
              ELSE 0 END,
         CASE WHEN p.clasificacionproductoid = 2
              THEN fdevengoinversionmes(c.contratoid, f.desde, f.fin)
              WHEN NOT c.tasa > 0 AND t.cambia
              THEN finteresahorro(c.contratoid, f.desde, f.fin, coalesce(a.saldopromedio, 0))
              ELSE finteresplazo(coalesce(a.saldopromedio, 0), x.tasa, f.fin - f.desde + 1) END,
         d.fecha, z.fechacontrato, z.fechavencimiento
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN fsaldoscontratos(f.fin) s
    JOIN contrato c ON c.contratoid = s.contratoid
    JOIN productop p ON p.clave = c.producto
    JOIN ftasasproductos(f.desde, f.fin) t ON t.producto = c.producto
    CROSS JOIN LATERAL fplazocontrato(c.contratoid, f.fin) z
    LEFT JOIN fsaldospromedio(f.desde, f.fin) a ON a.contratoid = c.contratoid
    CROSS JOIN LATERAL (SELECT CASE WHEN z.tasa > 0 THEN z.tasa ELSE t.tasa END AS tasa) x
    LEFT JOIN LATERAL fultimodeposito(c.contratoid, f.fin) d ON true
   WHERE p.clasificacionproductoid IN (1, 2)
     AND s.saldo > 0
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
$$;
REVOKE EXECUTE ON FUNCTION fcaptacionperiodo(integer, integer, integer) FROM PUBLIC;

-- The deposits report for the supervision committee: a row per contract of
-- fcaptacionperiodo, 16 columns:
--   0 member key, 1 name, 2 contract number (six digits), 3 branch, 4
--   contract date, 5 product (its description), 6 last deposit date (blank
--   when none), 7 maturity date (fixed-term only, blank for savings), 8 term
--   in days (fixed-term: maturity - contract date; savings 0), 9 days
--   between yield payments (fixed-term: 30 when the product pays the yield
--   monthly, else the term, the yield being paid at maturity; savings 30,
--   their interest being accrued monthly), 10 yearly rate, 11 average daily
--   balance of the month, 12 capital (the balance), 13 accrued interest not
--   paid, 14 balance + accrued interest, 15 interest generated in the month
--   (fcaptacionperiodo tells each rule). The dates, term and rate are
--   those of the term in force at the period's last day.
-- By branch, member key, contract number.
CREATE FUNCTION rcaptacioncomite(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, contrato text, sucursal text, fechacontrato text,
              tipocontrato text, fechaultimodeposito text, fechavencimiento text, plazo text,
              formapago text, tasa text, saldopromedio text, monto text, interesdevengado text,
              saldo text, interesgenerado text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(643);
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         lpad(c.nocontrato::text, 6, '0'), su.nombre::text, to_char(r.fechacontrato, 'YYYY-MM-DD'),
         p.descripcion::text, coalesce(to_char(r.ultimodeposito, 'YYYY-MM-DD'), ''),
         CASE WHEN r.clasificacion = 2 THEN to_char(r.fechavencimiento, 'YYYY-MM-DD') ELSE '' END,
         CASE WHEN r.clasificacion = 2 THEN (r.fechavencimiento - r.fechacontrato)::text ELSE '0' END,
         CASE WHEN r.clasificacion = 2 AND p.retirorendimientomensual = 0
              THEN (r.fechavencimiento - r.fechacontrato)::text ELSE '30' END,
         r.tasa::text, round(r.promedio, 2)::text, round(r.saldo, 2)::text,
         round(r.devengado, 2)::text, round(r.saldo + r.devengado, 2)::text,
         round(r.generado, 2)::text
    FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) r
    JOIN contrato c ON c.contratoid = r.contratoid
    JOIN productop p ON p.clave = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
    JOIN sucursal su ON su.sucursalid = c.sucursalid
   ORDER BY c.sucursalid, cl.clave, c.nocontrato, c.contratoid
$$;

-- The deposits report for the CNBV: the same contracts, 18 columns:
--   0 member key, 1 name, 2 tutor key and 3 tutor name (blank: the member
--   file keeps no tutor), 4 person type (2 a company, 1 a person, with or
--   without business activity), 5 admission date (the day the member got
--   its key), 6 birth date (blank when unknown), 7 branch, 8 contract date,
--   9 product (its description), 10 product type (the classification's
--   description), 11 yearly rate, 12 maturity date and 13 term in days (as
--   the committee's report), 14 capital (the balance), 15 accrued interest
--   not paid, 16 capital + that interest, 17 average daily balance of the
--   month. The dates, term and rate are those of the term in force at the
--   period's last day. By branch, member key, contract number.
CREATE FUNCTION rcaptacioncnbv(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, clavetutor text, nombretutor text, tipopersona text,
              fechaingreso text, fechanacimiento text, sucursal text, fechaapertura text,
              producto text, tipoproducto text, tasa text, fechavencimiento text, plazo text,
              capital text, interes text, saldo text, saldopromedio text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(651);
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         ''::text, ''::text, CASE WHEN cl.personaid = 2 THEN '2' ELSE '1' END,
         to_char(cl.fechaalta, 'YYYY-MM-DD'),
         coalesce(to_char(nullif(cl.fechanacimiento, DATE '1900-01-01'), 'YYYY-MM-DD'), ''),
         su.nombre::text, to_char(r.fechacontrato, 'YYYY-MM-DD'), p.descripcion::text,
         k.descripcion::text, r.tasa::text,
         CASE WHEN r.clasificacion = 2 THEN to_char(r.fechavencimiento, 'YYYY-MM-DD') ELSE '' END,
         CASE WHEN r.clasificacion = 2 THEN (r.fechavencimiento - r.fechacontrato)::text ELSE '0' END,
         round(r.saldo, 2)::text, round(r.devengado, 2)::text, round(r.saldo + r.devengado, 2)::text,
         round(r.promedio, 2)::text
    FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) r
    JOIN contrato c ON c.contratoid = r.contratoid
    JOIN productop p ON p.clave = c.producto
    JOIN clasificacionproducto k ON k.clasificacionproductoid = p.clasificacionproductoid
    JOIN cliente cl ON cl.clienteid = c.clienteid
    JOIN sucursal su ON su.sucursalid = c.sucursalid
   ORDER BY c.sucursalid, cl.clave, c.nocontrato, c.contratoid
$$;

-- The social capital contracts (classification 3) of a branch (0 every
-- branch) with a balance above 0.00 at the period's last day, with that
-- balance (the balance rule above).
CREATE FUNCTION fsocialperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(contratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, s.saldo
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN fsaldoscontratos(f.fin) s
    JOIN contrato c ON c.contratoid = s.contratoid
    JOIN productop p ON p.clave = c.producto
   WHERE p.clasificacionproductoid = 3
     AND s.saldo > 0
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
$$;
REVOKE EXECUTE ON FUNCTION fsocialperiodo(integer, integer, integer) FROM PUBLIC;

-- The social capital report for the supervision committee: a row per
-- contract of fsocialperiodo, 8 columns:
--   0 member key, 1 name, 2 kind of contribution (the product's
--   description), 3 contract date, 4 amount contributed (the balance at the
--   last day), 5 yearly rate (the contract's, or the product's of the
--   last day when the contract has none), 6 maturity date and 7 action at
--   maturity: blank, share capital has no term (its contracts take none)
--   and so no action.
-- By member key, contract number.
CREATE FUNCTION rcaptacionsocial(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, tipoaportacion text, fechainicio text, montoaportado text,
              tasa text, fechavencimiento text, accionvencimiento text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(647);
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         p.descripcion::text, to_char(c.fechacontrato, 'YYYY-MM-DD'), round(r.saldo, 2)::text,
         (CASE WHEN c.tasa > 0 THEN c.tasa ELSE t.tasa END)::text, ''::text, ''::text
    FROM fsocialperiodo(p_sucursalid, p_ejercicio, p_periodo) r
    JOIN contrato c ON c.contratoid = r.contratoid
    JOIN productop p ON p.clave = c.producto
    CROSS JOIN fperiodoreporte(p_ejercicio, p_periodo) f
    JOIN ftasasproductos(f.desde, f.fin) t ON t.producto = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
   ORDER BY cl.clave, c.nocontrato, c.contratoid
$$;

-- The social capital report for the CNBV: a row per member and branch of
-- the contracts of fsocialperiodo (a member's contracts added up), 22
-- columns:
--   0 member key, 1 name, 2 birth date (blank when unknown), 3 RFC, 4 CURP,
--   5 branch (the contracts'), 6 admission date (the day the member got its
--   key);
--   8 paid-in social capital = the balances;
--   10 incomplete social capital = for each contract, the product's
--      required amount (montoinicial) - the balance when the balance is
--      below it, else 0.00;
--   11 certificates = for each contract, the whole times the product's
--      required amount fits in the balance (0 when the product requires
--      none): 1,250.00 of a 500.00 share is 2 certificates, 250.00 short of
--      nothing, 300.00 is 0 certificates and 200.00 incomplete.
-- Held nowhere in our tables, so blank or 0.00: the six programme types (7,
-- 9, 12, 14, 16, 18) blank; the contribution certificates (13) and the
-- three fixed surpluses (15, 17, 19) 0.00; the two surplus maturities (20,
-- 21) blank.
-- By member key, branch.
CREATE FUNCTION rcaptacionsocialcnbv(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, fechanacimiento text, rfc text, curp text, sucursal text,
              fechaingreso text, tipoprograma1 text, partesocial text, tipoprograma2 text,
              partesocialincompleta text, certificados text, tipoprograma3 text,
              certificadosaportacion text, tipoprograma4 text, excedentesfijos text,
              tipoprograma5 text, excedentesfijosb text, tipoprograma6 text, excedentesfijos2 text,
              vencimientoexcedentes text, vencimientofijos text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(652);
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         coalesce(to_char(nullif(cl.fechanacimiento, DATE '1900-01-01'), 'YYYY-MM-DD'), ''),
         cl.rfc::text, cl.curp::text, su.nombre::text, to_char(cl.fechaalta, 'YYYY-MM-DD'),
         '', round(g.pagado, 2)::text, '', round(g.incompleta, 2)::text, g.certificados::text,
         '', '0.00', '', '0.00', '', '0.00', '', '0.00', '', ''
    FROM (SELECT c.clienteid, c.sucursalid, sum(r.saldo) AS pagado,
                 sum(greatest(p.montoinicial - r.saldo, 0)) AS incompleta,
                 sum(CASE WHEN p.montoinicial > 0 THEN floor(r.saldo / p.montoinicial) ELSE 0 END)::bigint
                   AS certificados
            FROM fsocialperiodo(p_sucursalid, p_ejercicio, p_periodo) r
            JOIN contrato c ON c.contratoid = r.contratoid
            JOIN productop p ON p.clave = c.producto
           GROUP BY c.clienteid, c.sucursalid) g
    JOIN cliente cl ON cl.clienteid = g.clienteid
    JOIN sucursal su ON su.sucursalid = g.sucursalid
   ORDER BY cl.clave, g.sucursalid, g.clienteid
$$;
