-- The loan portfolio at a date: where every loan stood at a cut-off date D,
-- worked out again from its payment table and its payments, so that a
-- report dated in the past shows the past and not today's balances. The
-- portfolio reports (buckets, analytics) and the loan-loss reserve stand on
-- it, through the portfolio rule below (fencartera: a loan written off by D
-- is in the position, not in the portfolio). Money in cents, rounded half
-- away from zero, by the rules of 370_abonos.sql (fadeudoamortizaciones
-- and faplicaabono).
--
-- Which loans: those delivered by D (fechaentrega <= D) whose status at D
-- was open: in force (3) or written off (6), or paid off (4), renewed (8)
-- or restructured (9) after D (fechaliquidacion > D: still owing at D).
-- Requests (1), authorised loans (2), cancelled (5) and rejected (7) loans
-- never are.
--
-- The payments: only those standing and dated on or before D. A payment
-- cancelled at the cash desk counts for nothing at any date (the
-- cancellation put the instalments back as they were before it).
--
-- Each instalment at D:
--   * a payment "touched" the instalment when it covered part of it (it has
--     an abonoamortizacion row). An instalment that no payment dated after D
--     touched is at D what its row says today: its paid amounts, its status,
--     the default interest it keeps (moratoriodevengado) and the date it
--     accrues from (fechamoratorio). Those amounts are the sums of its
--     payments, all dated on or before D;
--   * an instalment that a later payment touched is rebuilt from its
--     payments dated on or before D: what was paid of each concept
--     (capital, interest, default interest, IVA, collection fee) and waived
--     (normal and default interest) is the sum of those payments' rows; it
--     is not paid up at D. Its default interest follows the path faplicaabono
--     walked: the time late is cut by those payments (in date order, then
--     payment order) into stretches; stretch k runs from the due date or the
--     previous payment, whichever is later, to payment k, and is charged on
--     the capital owed during it, rounded to cents as fadeudoamortizaciones
--     rounds:
--       kept at D     = sum over the stretches of
--                       round(capital owed * tasamoratorio / 100 / 30 * days, 2)
--                       - default interest paid - default interest waived;
--       accrues from  = the due date or the last of those payments, whichever
--                       is later;
--   * paid up at D: status 1 and no payment dated after D touched it;
--     late at D: due before D and not paid up at D;
--   * what it owes at D, as fadeudoamortizaciones (nothing when paid up):
--       capital       = monto - capital paid;
--       interest      = interes - interest paid - interest waived;
--       default       = kept at D + (when due before D)
--                       round(capital owed * tasamoratorio / 100 / 30
--                             * max(D - accrues from, 0), 2);
--       collection fee= (when late) the product's fee (valor1 of its
--                       collection-expense formula) - what was paid of it;
--       IVA           = fivaadeudo(IVA factor of the loan, fee + default +
--                       interest charged (paid plus owed), IVA paid).
--
-- Each loan at D:
--   capitalpagado     capital paid by the payments dated on or before D;
--   saldocapital      capital owed of every instalment (the capital balance);
--   capitalvigente    of it, that of the instalments not late;
--   capitalvencido, interesvencido, moratorio, ivavencido, gastocobranza
--                     what the late instalments owe of each;
--   totalvencido      the sum of those five;
--   ivasincuota       of ivavencido, the IVA owed on everything but the
--                     collection fee still owed (the portfolio buckets'
--                     overdue amount leaves a fee and its IVA out): over
--                     each late instalment fivaadeudo(IVA factor, fee paid +
--                     default + interest charged, IVA paid);
--   montovencido      "Monto Vencido", the overdue amount the portfolio
--                     reports show: what is overdue without the collection
--                     fee and its IVA (a fee and its IVA go together; the
--                     IVA paid with a fee is among the IVA paid, so a fee
--                     paid keeps its IVA out of what is owed):
--                       capitalvencido + interesvencido + moratorio + ivasincuota.
--                     An instalment owing 253.62 of interest and 54.14 of
--                     default, its 150.00 fee unpaid and nothing paid, at
--                     16 %: ivavencido (150.00 + 54.14 + 253.62) x 0.16 =
--                     73.24, ivasincuota (54.14 + 253.62) x 0.16 = 49.24 (not
--                     the fee's 24.00), montovencido its capital + 253.62 +
--                     54.14 + 49.24: totalvencido less the fee and its 24.00;
--   interesdevengado  interest to the day of the running instalment (the
--                     first one due on or after D, the due dates following
--                     the instalment numbers as every schedule has them; its
--                     period starts at the previous instalment's due date,
--                     or at fechaentrega for the first):
--                       round(interes * days elapsed / period days, 2)
--                       (finteresdevengado), less what was paid or waived of
--                       that instalment's interest by D, never below 0;
--                     0 when every instalment is due before D;
--   dias              D - due date of the oldest late instalment (0: none);
--   vencidas          late instalments; cuotasexigibles instalments due on or
--                     before D (0: none due yet, "en espera");
--   fechaexigible     due date of the oldest instalment not paid up at D;
--   fechaultimoabono  the last payment at D (fultimoabono: the last standing
--                     payment dated on or before D that moved money);
--   reestructurado    it restructures a loan (prestamoorigenid <> 0, tipoorigen 2);
--   relacionado       a related party's loan: its borrower a related person
--                     (fsociosrelacionados) or the loan marked related
--                     (creditorelacionado <> 0);
--   castigado         written off by D: status 6 and fechacastigo on or
--                     before D (a status 6 without a date counts as written off);
--   estatus           'CASTIGADO' when written off, else 'VENCIDO' when more
--                     than 90 days late, else 'VIGENTE'.
-- At today's date the figures are those of fcobranzaatraso for every loan.

-- The loans of the portfolio at D (the rule above: delivered by D, open at
-- D) of one loan (p_prestamoid > 0), else of one branch (p_sucursalid > 0),
-- else of every branch, with their rates: tm the default interest of a day,
-- t the IVA factor, cuota the collection fee of a late instalment; and the
-- loan's own columns the position shows, so that the loan is read once.
-- p_clasificacion > 0 keeps only the loans of that credit classification
-- (the product's clasificacion: 1 commercial, 2 consumer, 3 housing), for a
-- report about one of them (the reserve sheets), which then ages none of
-- the others; 0, the default, keeps every loan. The functions below pass
-- it on: a loan's figures are the same whichever loans are asked for.
CREATE FUNCTION fcarteraelegidos(p_sucursalid integer, p_prestamoid integer, p_fecha date,
                                 p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, fechaentrega date, tm numeric, t numeric, cuota numeric,
              sucursalid integer, clienteid integer, noprestamo text, producto text, clasificacion integer,
              monto numeric, fechavencimiento date, noamortizaciones integer, periododias integer,
              garantialiquida numeric, reestructurado boolean, relacionado boolean, castigado boolean)
LANGUAGE sql STABLE AS $$
  SELECT p.prestamoid, p.fechaentrega,
         p.tasamoratorio::numeric / 100 / 30,
         CASE WHEN pa.aplicaiva = 1 THEN s.tasaiva::numeric / 100 ELSE 0 END,
         coalesce(round(f.valor1::numeric, 2), 0),
         p.sucursalid, p.clienteid, p.noprestamo::text, p.producto::text, pa.clasificacion, p.monto,
         p.fechavencimiento, p.noamortizaciones, p.periododias, p.garantialiquida,
         p.prestamoorigenid <> 0 AND p.tipoorigen = 2,
         p.creditorelacionado <> 0 OR p.clienteid IN (SELECT r.clienteid FROM fsociosrelacionados() r),
         p.estatus = 6 AND coalesce(p.fechacastigo, p_fecha) <= p_fecha
    FROM prestamo p
    JOIN productoa pa ON pa.clave = p.producto
    JOIN sucursal s ON s.sucursalid = p.sucursalid
    LEFT JOIN formula f ON f.formulaid = pa.formulagastocobranza
   WHERE CASE WHEN coalesce(p_prestamoid, 0) > 0 THEN p.prestamoid = p_prestamoid
              ELSE coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid END
     AND p.fechaentrega <= p_fecha
     AND (p.estatus IN (3, 6) OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion > p_fecha))
     AND (coalesce(p_clasificacion, 0) = 0 OR pa.clasificacion = p_clasificacion)
$$;
REVOKE EXECUTE ON FUNCTION fcarteraelegidos(integer,integer,date,integer) FROM PUBLIC;

-- The standing payments of those loans, of any date (a cancelled one is
-- undone by an opposite payment that names it; neither counts).
CREATE FUNCTION fcarterapagos(p_sucursalid integer, p_prestamoid integer, p_fecha date,
                              p_clasificacion integer DEFAULT 0)
RETURNS TABLE(abonoid integer, prestamoid integer, fecha date)
LANGUAGE sql STABLE AS $$
  SELECT b.abonoid, b.prestamoid, b.fecha
    FROM fcarteraelegidos(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion) x
    JOIN abono b ON b.prestamoid = x.prestamoid
   WHERE b.reversoid = 0
     AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)
$$;
REVOKE EXECUTE ON FUNCTION fcarterapagos(integer,integer,date,integer) FROM PUBLIC;

-- Each instalment of those loans at D, by the rules above: what was paid
-- of it by D (cp capital, ip interest, mp default, vp IVA, gp fee), the
-- interest waived (ib), whether it is paid up (pagada), late (vencida) or
-- the running one (corriente), and what it owes at D: capital (kc),
-- interest (ki), default interest (km) and collection fee (kg), all 0.00
-- when paid up. `anterior` is the due date of the instalment before it;
-- `castigado` says that its loan is written off by D (fcarteraelegidos), so
-- that a report of the portfolio's instalments leaves it out (fencartera).
-- The loan position below and the instalment reports read it.
CREATE FUNCTION fcarteracuotas(p_sucursalid integer, p_prestamoid integer, p_fecha date,
                               p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, amortizacionid integer, numero integer, fecha date, anterior date,
              fechaentrega date, interes numeric, t numeric, pagada boolean, vencida boolean,
              corriente boolean, cp numeric, ip numeric, mp numeric, vp numeric, gp numeric, ib numeric,
              kc numeric, ki numeric, km numeric, kg numeric, castigado boolean)
LANGUAGE sql STABLE AS $$
  WITH prestamos AS NOT MATERIALIZED (
    SELECT * FROM fcarteraelegidos(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion)),
  pagos AS NOT MATERIALIZED (
    SELECT * FROM fcarterapagos(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion)),
  -- the instalments that a payment dated after D touched
  tocadas AS MATERIALIZED (
    SELECT DISTINCT aa.amortizacionid
      FROM pagos g JOIN abonoamortizacion aa ON aa.abonoid = g.abonoid
     WHERE g.fecha > p_fecha),
  -- their payments dated on or before D, each with the default interest of
  -- the stretch it closed
  tramos AS (
    SELECT aa.amortizacionid, g.fecha, aa.capital, aa.interes, aa.moratorio, aa.iva, aa.gastocobranza,
           aa.bonificacionnormal, aa.bonificacionmoratorio,
           round((a.monto - coalesce(sum(aa.capital) OVER w, 0)) * x.tm
                 * greatest(g.fecha - greatest(a.fecha, coalesce(max(g.fecha) OVER w, a.fecha)), 0),
                 2) AS cargo
      FROM tocadas k
      JOIN abonoamortizacion aa ON aa.amortizacionid = k.amortizacionid
      JOIN pagos g ON g.abonoid = aa.abonoid
      JOIN amortizacion a ON a.amortizacionid = k.amortizacionid
      JOIN prestamos x ON x.prestamoid = a.prestamoid
     WHERE g.fecha <= p_fecha
    WINDOW w AS (PARTITION BY aa.amortizacionid ORDER BY g.fecha, g.abonoid
                 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)),
  rehechas AS (
    SELECT t.amortizacionid, sum(t.capital) AS capital, sum(t.interes) AS interes,
           sum(t.moratorio) AS moratorio, sum(t.iva) AS iva, sum(t.gastocobranza) AS gastocobranza,
           sum(t.bonificacionnormal) AS bonificacionnormal,
           sum(t.bonificacionmoratorio) AS bonificacionmoratorio, sum(t.cargo) AS cargo,
           max(t.fecha) AS ultimo
      FROM tramos t GROUP BY t.amortizacionid),
  -- each instalment at D: paid (cp capital, ip interest, mp default, vp IVA,
  -- gp fee), waived (ib interest), default kept (mdev) and accruing from
  -- (fmor); `anterior` the due date of the instalment before it
  cuotas AS (
    SELECT x.prestamoid, a.amortizacionid, a.numero, a.fecha, a.monto, a.interes, x.tm, x.t, x.cuota, x.fechaentrega,
           x.castigado,
           lag(a.fecha) OVER (PARTITION BY x.prestamoid ORDER BY a.numero) AS anterior,
           k.amortizacionid IS NULL AND a.estatus = 1 AS pagada,
           CASE WHEN k.amortizacionid IS NULL THEN a.capitalpagado ELSE coalesce(r.capital, 0.00) END AS cp,
           CASE WHEN k.amortizacionid IS NULL THEN a.interespagado ELSE coalesce(r.interes, 0.00) END AS ip,
           CASE WHEN k.amortizacionid IS NULL THEN a.moratoriopagado ELSE coalesce(r.moratorio, 0.00) END AS mp,
           CASE WHEN k.amortizacionid IS NULL THEN a.ivapagado ELSE coalesce(r.iva, 0.00) END AS vp,
           CASE WHEN k.amortizacionid IS NULL THEN a.gastocobranzapagado
                ELSE coalesce(r.gastocobranza, 0.00) END AS gp,
           CASE WHEN k.amortizacionid IS NULL THEN a.interesbonificado
                ELSE coalesce(r.bonificacionnormal, 0.00) END AS ib,
           CASE WHEN k.amortizacionid IS NULL THEN a.moratoriodevengado
                ELSE coalesce(r.cargo - r.moratorio - r.bonificacionmoratorio, 0.00) END AS mdev,
           CASE WHEN k.amortizacionid IS NULL THEN a.fechamoratorio
                ELSE greatest(a.fecha, coalesce(r.ultimo, a.fecha)) END AS fmor
      FROM prestamos x
      JOIN amortizacion a ON a.prestamoid = x.prestamoid
      LEFT JOIN tocadas k ON k.amortizacionid = a.amortizacionid
      LEFT JOIN rehechas r ON r.amortizacionid = a.amortizacionid),
  -- what each instalment owes at D: capital (kc), interest (ki), default
  -- (km) and collection fee (kg); `corriente` the running instalment (due
  -- dates follow the instalment numbers)
  adeudo AS (
    SELECT c.*, NOT c.pagada AND c.fecha < p_fecha AS vencida,
           c.fecha >= p_fecha AND (c.anterior IS NULL OR c.anterior < p_fecha) AS corriente,
           CASE WHEN c.pagada THEN 0.00 ELSE c.monto - c.cp END AS kc,
           CASE WHEN c.pagada THEN 0.00 ELSE c.interes - c.ip - c.ib END AS ki,
           CASE WHEN c.pagada THEN 0.00
                ELSE c.mdev + CASE WHEN c.fecha < p_fecha
                                   THEN round((c.monto - c.cp) * c.tm * greatest(p_fecha - c.fmor, 0), 2)
                                   ELSE 0.00 END END AS km,
           CASE WHEN NOT c.pagada AND c.fecha < p_fecha THEN greatest(c.cuota - c.gp, 0.00) ELSE 0.00 END AS kg
      FROM cuotas c)
  SELECT d.prestamoid, d.amortizacionid, d.numero, d.fecha, d.anterior, d.fechaentrega, d.interes, d.t,
         d.pagada, d.vencida, d.corriente, d.cp, d.ip, d.mp, d.vp, d.gp, d.ib, d.kc, d.ki, d.km, d.kg, d.castigado
    FROM adeudo d
$$;
REVOKE EXECUTE ON FUNCTION fcarteracuotas(integer,integer,date,integer) FROM PUBLIC;

-- The position of the loans at D: those of one loan (p_prestamoid > 0),
-- else of one branch (p_sucursalid > 0), else of every branch (of one
-- classification when p_clasificacion > 0, as fcarteraelegidos). One
-- statement: the loans, their instalments and their payments are read
-- together, never one loan at a time. In no order (fcarteraprestamos
-- orders them): a caller planned for the branch and date given that reads
-- a few of the figures (the state of the portfolio, the reserve sheets)
-- gets a plan that works out only those, without the member's name or the
-- last payment when it does not read them.
CREATE FUNCTION fcarterafilas(p_sucursalid integer, p_prestamoid integer, p_fecha date,
                              p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer, monto numeric,
              fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric,
              capitalvigente numeric, capitalvencido numeric, interesvencido numeric,
              moratorio numeric, ivavencido numeric, gastocobranza numeric, totalvencido numeric,
              interesdevengado numeric, dias integer, vencidas integer, cuotasexigibles integer,
              fechaexigible date, fechaultimoabono date, reestructurado boolean,
              relacionado boolean, castigado boolean, estatus text, garantialiquida numeric,
              ivasincuota numeric, montovencido numeric)
LANGUAGE sql STABLE AS $$
  WITH prestamos AS NOT MATERIALIZED (
    SELECT * FROM fcarteraelegidos(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion)),
  adeudo AS (
    SELECT * FROM fcarteracuotas(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion)),
  porprestamo AS (
    SELECT d.prestamoid,
           coalesce(sum(d.cp), 0.00) AS capitalpagado,
           coalesce(sum(d.kc), 0.00) AS saldocapital,
           coalesce(sum(d.kc) FILTER (WHERE NOT d.vencida), 0.00) AS capitalvigente,
           coalesce(sum(d.kc) FILTER (WHERE d.vencida), 0.00) AS capitalvencido,
           coalesce(sum(d.ki) FILTER (WHERE d.vencida), 0.00) AS interesvencido,
           coalesce(sum(d.km) FILTER (WHERE d.vencida), 0.00) AS moratorio,
           coalesce(sum(fivaadeudo(d.t, d.gp + d.kg + d.mp + d.km + d.ip + d.ki, d.vp))
                      FILTER (WHERE d.vencida), 0.00) AS ivavencido,
           coalesce(sum(fivaadeudo(d.t, d.gp + d.mp + d.km + d.ip + d.ki, d.vp))
                      FILTER (WHERE d.vencida), 0.00) AS ivasincuota,
           coalesce(sum(d.kg) FILTER (WHERE d.vencida), 0.00) AS gastocobranza,
           coalesce(sum(greatest(finteresdevengado(d.interes, coalesce(d.anterior, d.fechaentrega), d.fecha,
                                                   p_fecha) - d.ip - d.ib, 0.00))
                      FILTER (WHERE d.corriente), 0.00) AS interesdevengado,
           coalesce(p_fecha - min(d.fecha) FILTER (WHERE d.vencida), 0) AS dias,
           count(*) FILTER (WHERE d.vencida) AS vencidas,
           count(*) FILTER (WHERE d.fecha <= p_fecha) AS exigibles,
           min(d.fecha) FILTER (WHERE NOT d.pagada) AS fechaexigible
      FROM adeudo d GROUP BY d.prestamoid),
  -- the loan's own columns and its written-off flag
  filas AS (
    SELECT x.prestamoid, q.capitalpagado, q.saldocapital, q.capitalvigente, q.capitalvencido,
           q.interesvencido, q.moratorio, q.ivavencido, q.ivasincuota, q.gastocobranza, q.interesdevengado,
           q.dias, q.vencidas, q.exigibles, q.fechaexigible, x.sucursalid, x.clienteid, x.noprestamo, x.producto,
           x.clasificacion, x.monto, x.fechaentrega, x.fechavencimiento, x.noamortizaciones, x.periododias,
           x.garantialiquida, x.reestructurado, x.relacionado, x.castigado,
           coalesce(cl.clave::text, '') AS clave,
           coalesce(CASE WHEN cl.personaid = 2 AND btrim(cl.razonsocial) <> '' THEN btrim(cl.razonsocial)
                         ELSE btrim(regexp_replace(cl.paterno || ' ' || cl.materno || ' ' || cl.nombre,
                                                   '\s+', ' ', 'g')) END, '') AS nombre,
           u.fecha AS fechaultimoabono
      FROM prestamos x
      LEFT JOIN porprestamo q ON q.prestamoid = x.prestamoid
      LEFT JOIN LATERAL fultimoabono(x.prestamoid, p_fecha) u ON true
      LEFT JOIN cliente cl ON cl.clienteid = x.clienteid)
  SELECT f.prestamoid, f.sucursalid, f.clienteid, f.clave, f.nombre, f.noprestamo, f.producto,
         f.clasificacion, f.monto, f.fechaentrega, f.fechavencimiento, f.noamortizaciones, f.periododias,
         coalesce(f.capitalpagado, 0.00), coalesce(f.saldocapital, 0.00), coalesce(f.capitalvigente, 0.00),
         coalesce(f.capitalvencido, 0.00), coalesce(f.interesvencido, 0.00), coalesce(f.moratorio, 0.00),
         coalesce(f.ivavencido, 0.00), coalesce(f.gastocobranza, 0.00),
         coalesce(f.capitalvencido + f.interesvencido + f.moratorio + f.ivavencido + f.gastocobranza, 0.00),
         coalesce(f.interesdevengado, 0.00), coalesce(f.dias, 0)::integer, coalesce(f.vencidas, 0)::integer,
         coalesce(f.exigibles, 0)::integer, f.fechaexigible,
         f.fechaultimoabono, f.reestructurado, f.relacionado, f.castigado,
         CASE WHEN f.castigado THEN 'CASTIGADO' WHEN coalesce(f.dias, 0) > 90 THEN 'VENCIDO' ELSE 'VIGENTE' END,
         f.garantialiquida, coalesce(f.ivasincuota, 0.00),
         coalesce(f.capitalvencido + f.interesvencido + f.moratorio + f.ivasincuota, 0.00)
    FROM filas f
$$;
REVOKE EXECUTE ON FUNCTION fcarterafilas(integer,integer,date,integer) FROM PUBLIC;

-- The same rows by branch, member key and loan.
CREATE FUNCTION fcarteraprestamos(p_sucursalid integer, p_prestamoid integer, p_fecha date,
                                  p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer, monto numeric,
              fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric,
              capitalvigente numeric, capitalvencido numeric, interesvencido numeric,
              moratorio numeric, ivavencido numeric, gastocobranza numeric, totalvencido numeric,
              interesdevengado numeric, dias integer, vencidas integer, cuotasexigibles integer,
              fechaexigible date, fechaultimoabono date, reestructurado boolean,
              relacionado boolean, castigado boolean, estatus text, garantialiquida numeric,
              ivasincuota numeric, montovencido numeric)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcarterafilas(p_sucursalid, p_prestamoid, p_fecha, p_clasificacion) f
   ORDER BY f.sucursalid, f.clave, f.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fcarteraprestamos(integer,integer,date,integer) FROM PUBLIC;

-- The position at D of every loan of a branch (0: of every branch), by the
-- rules above; with p_clasificacion > 0, of the loans of that credit
-- classification only. Only report functions call it. Compiling the plan
-- of a whole portfolio to machine code (jit) costs more than it saves: it
-- is off here.
-- In plpgsql, and planned anew for every call, so that its statement is
-- planned for the branch and date given: one branch's loans are then found
-- by its index, where a plan made for any branch reads every loan.
CREATE FUNCTION fcarterafecha(p_sucursalid integer, p_fecha date, p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer, monto numeric,
              fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric,
              capitalvigente numeric, capitalvencido numeric, interesvencido numeric,
              moratorio numeric, ivavencido numeric, gastocobranza numeric, totalvencido numeric,
              interesdevengado numeric, dias integer, vencidas integer, cuotasexigibles integer,
              fechaexigible date, fechaultimoabono date, reestructurado boolean,
              relacionado boolean, castigado boolean, estatus text, garantialiquida numeric,
              ivasincuota numeric, montovencido numeric)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  RETURN QUERY
  SELECT * FROM fcarteraprestamos(coalesce(p_sucursalid, 0), 0, p_fecha, coalesce(p_clasificacion, 0));
END
$$;
REVOKE EXECUTE ON FUNCTION fcarterafecha(integer,date,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- the portfolio

-- Which loans are the loan portfolio at a date D. Rule: the loans of the
-- position at D (delivered by D and still open at D) that are not written
-- off by D (estatus 'CASTIGADO', the position's rule: status 6 with its
-- write-off date on or before D, or without a date). A written-off loan
-- has left the balance sheet against its reserve: it is not rated,
-- reserved, counted or added into any figure, series or sheet of the
-- portfolio, at D or at any later date. It shows only where a report is
-- about write-offs (R04 I0453, the bureau files' written-off accounts) or
-- lists the loans by status (the balances by status show it CASTIGADO, the
-- balance inquiry and the account statement show what it owes). A SQL
-- helper that the planner inlines.
CREATE FUNCTION fencartera(p_estatus text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_estatus IS DISTINCT FROM 'CASTIGADO'
$$;
REVOKE EXECUTE ON FUNCTION fencartera(text) FROM PUBLIC;

-- The portfolio at D of a branch (0: every branch; of one classification
-- when p_clasificacion > 0): the rows of the
-- position at D (fcarterafecha, its columns and figures unchanged) that
-- the rule above keeps. Every report of the portfolio reads it: the
-- buckets, the analytic, the CNBV's and the committee's listings and the
-- regulatory series (through fcarterareporte), the insurers' listings, the
-- related parties' and common-risk reports. A SQL wrapper that the planner
-- inlines, so the position is still planned for the branch and date given.
CREATE FUNCTION fencarterafecha(p_sucursalid integer, p_fecha date, p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer, monto numeric,
              fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric,
              capitalvigente numeric, capitalvencido numeric, interesvencido numeric,
              moratorio numeric, ivavencido numeric, gastocobranza numeric, totalvencido numeric,
              interesdevengado numeric, dias integer, vencidas integer, cuotasexigibles integer,
              fechaexigible date, fechaultimoabono date, reestructurado boolean,
              relacionado boolean, castigado boolean, estatus text, garantialiquida numeric,
              ivasincuota numeric, montovencido numeric)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcarterafecha(p_sucursalid, p_fecha, p_clasificacion) c WHERE fencartera(c.estatus)
$$;
REVOKE EXECUTE ON FUNCTION fencarterafecha(integer,date,integer) FROM PUBLIC;

-- The same rows, in no order, for a report that is itself planned anew for
-- every call with the branch and date it is given (plpgsql, plan_cache_mode
-- force_custom_plan): a SQL wrapper that the planner inlines into the
-- report's statement, which then works out only the figures the report
-- reads (the state of the portfolio and the reserve sheets read a few, and
-- neither the member's name nor the last payment). A statement planned
-- once for any branch or date reads fencarterafecha instead: this one's
-- plan would then read every loan.
CREATE FUNCTION fencarterafilas(p_sucursalid integer, p_fecha date, p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer, monto numeric,
              fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric,
              capitalvigente numeric, capitalvencido numeric, interesvencido numeric,
              moratorio numeric, ivavencido numeric, gastocobranza numeric, totalvencido numeric,
              interesdevengado numeric, dias integer, vencidas integer, cuotasexigibles integer,
              fechaexigible date, fechaultimoabono date, reestructurado boolean,
              relacionado boolean, castigado boolean, estatus text, garantialiquida numeric,
              ivasincuota numeric, montovencido numeric)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcarterafilas(coalesce(p_sucursalid, 0), 0, p_fecha, coalesce(p_clasificacion, 0)) c
   WHERE fencartera(c.estatus)
$$;
REVOKE EXECUTE ON FUNCTION fencarterafilas(integer,date,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- loan-loss reserve

-- The loan-loss reserve of a loan, by the percentages of eprcporcentaje:
--   owed      = capital balance + interest owed at D (the ordinary interest
--               of the late instalments plus the interest to the day of the
--               running one: interesvencido + interesdevengado; default
--               interest and fees are not reserved);
--   covered   = min(owed, liquid guarantee) (garantialiquida), uncovered = owed - covered;
--   reserve   = round(covered * pctcubierto / 100, 2)
--             + round(uncovered * pctdescubierto / 100, 2),
-- with the percentages of the band of the loan's classification (tipo =
-- the product's clasificacion: 1 commercial, 2 consumer, 3 housing) whose
-- days hold the loan's days late (diasdesde <= dias <= diashasta; of bands
-- that overlap, the one that starts last). No band: 0 %.
--
-- freservaeprc is the rule over values already at hand, for reports over
-- many loans (banda: the first day of the band it took, NULL for none;
-- the reserve sheets group the loans by it): one row always, and a SQL helper that the planner inlines,
-- so a report joins it to the portfolio's rows in the same statement:
--   SELECT c.prestamoid, r.reserva FROM fencarterafecha(0, DATE '2025-03-31') c
--     CROSS JOIN LATERAL freservaeprc(c.clasificacion, c.dias,
--       c.saldocapital + c.interesvencido + c.interesdevengado, c.garantialiquida) r;
CREATE FUNCTION freservaeprc(p_tipo integer, p_dias integer, p_adeudo numeric, p_garantia numeric)
RETURNS TABLE(cubierto numeric, descubierto numeric, pctcubierto numeric, pctdescubierto numeric,
              reserva numeric, banda integer)
LANGUAGE sql STABLE AS $$
  SELECT k.cubierto, k.adeudo - k.cubierto, coalesce(e.pctcubierto, 0), coalesce(e.pctdescubierto, 0),
         round(k.cubierto * coalesce(e.pctcubierto, 0) / 100, 2)
         + round((k.adeudo - k.cubierto) * coalesce(e.pctdescubierto, 0) / 100, 2),
         e.diasdesde
    FROM (SELECT greatest(coalesce(p_adeudo, 0), 0) AS adeudo,
                 least(greatest(coalesce(p_adeudo, 0), 0), greatest(coalesce(p_garantia, 0), 0)) AS cubierto) k
    LEFT JOIN LATERAL (
      SELECT b.pctcubierto, b.pctdescubierto, b.diasdesde FROM eprcporcentaje b
       WHERE b.tipo = p_tipo AND b.diasdesde <= p_dias AND p_dias <= b.diashasta
       ORDER BY b.diasdesde DESC LIMIT 1) e ON true
$$;
REVOKE EXECUTE ON FUNCTION freservaeprc(integer,integer,numeric,numeric) FROM PUBLIC;

-- The deposits of money in the entity (reciprocity) that a loan's rating
-- counts at D: its liquid guarantee (prestamo.garantialiquida, the loan's
-- "Reciprocidad": the member's savings held in the cooperative for that
-- loan), up to the loan's amount subject to rating (capital balance +
-- interest owed at D, freservaeprc's owed). It is freservaeprc's covered
-- part when the liquid guarantee alone covers the loan, never below 0.00.
-- The member's other savings, share capital and leasing are no guarantee
-- of any loan and count for none: a member with a savings balance and two
-- loans adds nothing to either, and a guarantee is its own loan's, so no
-- money is counted on two loans. Owing 10,752.83 with a guarantee of
-- 2,000.00: 2,000.00; owing 5,101.61 with 6,000.00: 5,101.61.
-- The loans analytic's "Depósitos de dinero en la entidad (reciprocidad)"
-- and the reserve sheets' "DEPOSITOS DE DINERO EN LA ENTIDAD
-- (RECIPROCIDAD)" read it here: one figure under one name. Both layouts
-- split the liquid guarantees the reserve counts, as the prudential rules
-- do, into deposits in the entity and other immediate-liquidity means; we
-- hold none of the latter, so that both show 0.00 there.
CREATE FUNCTION fdepositosentidad(p_sujeto numeric, p_garantialiquida numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT least(greatest(coalesce(p_sujeto, 0), 0), greatest(coalesce(p_garantialiquida, 0), 0))
$$;
REVOKE EXECUTE ON FUNCTION fdepositosentidad(numeric,numeric) FROM PUBLIC;

-- The reserve of one loan at D (0 when the loan is not in the portfolio at
-- D: not in the position, or written off by then, fencartera). In plpgsql
-- so that its statement is planned for the loan given, by its index, not
-- for every loan.
CREATE FUNCTION freservaprestamo(p_prestamoid integer, p_fecha date) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_prestamoid, 0) <= 0 THEN
    RETURN 0.00;
  END IF;
  RETURN coalesce((SELECT r.reserva
                     FROM fcarteraprestamos(0, p_prestamoid, p_fecha) c
                     CROSS JOIN LATERAL freservaeprc(c.clasificacion, c.dias,
                                                     c.saldocapital + c.interesvencido + c.interesdevengado,
                                                     c.garantialiquida) r
                    WHERE fencartera(c.estatus)), 0.00);
END
$$;
REVOKE EXECUTE ON FUNCTION freservaprestamo(integer,date) FROM PUBLIC;
