-- Interest accrual of the loans by accounting period: one row per loan and
-- period, written by fdevengaprestamos (which fdevengaperiodo runs for a
-- month) and read by the loan's accrual history.

-- Normal interest of one instalment accrued up to a date (that day
-- included). The interest of an instalment accrues evenly over its
-- interval: from the day after p_desde (the previous due date, or the
-- disbursement for the first instalment) to its due date p_hasta:
--   accrued(D) = 0                                          when D <= p_desde
--              = interest                                   when D >= p_hasta
--              = round(interest * (D - p_desde) / (p_hasta - p_desde), 2)  otherwise
CREATE FUNCTION finteresdevengado(p_interes numeric, p_desde date, p_hasta date, p_fecha date)
RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_fecha >= p_hasta THEN p_interes
              WHEN p_fecha <= p_desde THEN 0
              ELSE round(p_interes * (p_fecha - p_desde) / (p_hasta - p_desde), 2) END
$$;
REVOKE EXECUTE ON FUNCTION finteresdevengado(numeric,date,date,date) FROM PUBLIC;

-- The default interest charged on one instalment up to a date (that day
-- included), by the daily rule of the payments (fadeudoamortizaciones and
-- faplicaabono): the instalment is late from the day after its due date
-- p_vence, and each day late costs p_tasadiaria (the loan's monthly
-- tasamoratorio / 100 / 30) of the capital it still owes that day. The
-- payments that reached the instalment (p_fechas, in the order they were
-- applied, with the capital each paid in p_capitales) cut the time late into
-- stretches, and each stretch is charged, rounded to cents, when it ends:
--   stretch k runs from the due date or the latest payment before it, to
--   payment k (or to p_fecha for the last one, still open);
--   charged = sum over the stretches of
--             round(capital owed during the stretch * p_tasadiaria * days, 2).
-- Payments dated after p_fecha do not count. What was paid, waived or is
-- still owed of it makes no difference: this is what was charged.
-- 1,000.00 due 15/01 at 5 % a month, 400.00 of capital paid 25/01, at 31/01:
-- round(1000 * 0.05 / 30 * 10, 2) + round(600 * 0.05 / 30 * 6, 2) = 16.67 + 6.00.
CREATE FUNCTION fmoratoriocargado(p_capital numeric, p_tasadiaria numeric, p_vence date,
    p_fechas date[], p_capitales numeric[], p_fecha date) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_debe  numeric := p_capital;
  v_desde date := p_vence;
  v_total numeric := 0;
  k       integer;
BEGIN
  FOR k IN 1..coalesce(array_length(p_fechas, 1), 0) LOOP
    EXIT WHEN p_fechas[k] > p_fecha;
    v_total := v_total + round(v_debe * p_tasadiaria * greatest(p_fechas[k] - v_desde, 0), 2);
    v_debe := v_debe - p_capitales[k];
    v_desde := greatest(v_desde, p_fechas[k]);
  END LOOP;
  RETURN v_total + round(v_debe * p_tasadiaria * greatest(p_fecha - v_desde, 0), 2);
END
$$;
REVOKE EXECUTE ON FUNCTION fmoratoriocargado(numeric,numeric,date,date[],numeric[],date) FROM PUBLIC;

-- Accrues the loans of a month (ejercicio, periodo) in every branch where
-- it takes writes (open, in a year no closing shuts: frazonperiodocerrado);
-- fdevengaperiodo runs it with the periods locked. Accruing again replaces
-- the rows of those periods; closed periods and closed years keep theirs.
--
-- The loans (fprestamosdevengo says the same): every loan of the branch in force at some day of the period,
-- up to its pay-off: paid out (fechadispersion, else the delivery date) on or
-- before the period's last day, and in force (status 3) or paid off (4),
-- renewed (8) or restructured (9) on or after the period's first day
-- (fechaliquidacion). A loan paid off before the period has no row in it;
-- one written off (6), or paid off after it was, has none. With ini = the
-- period's first day, fin = its last day, prev = ini - 1 and, for a loan paid
-- off inside the period, liq = its pay-off date (hasta = liq, else fin):
--   interesdevengado = sum over the instalments of
--                      finteresdevengado(k, hasta) - finteresdevengado(k, prev)
--                      (instalment k from the previous due date, or the
--                      disbursement, to its own due date); a loan paid off
--                      inside the period adds the interest charged on k
--                      (cobrado: what its payments paid of k's interest,
--                      and waived of it once due) beyond
--                      finteresdevengado(k, liq): interest paid in advance
--                      of the days it covers;
--   interesrevertido = for a loan paid off inside the period, the interest
--                      accrued and not charged: the sum over the instalments
--                      of max(finteresdevengado(k, liq) - cobrado(k), 0). The
--                      pay-off waives the interest of the instalments due
--                      after liq (fbonificainteresfuturo): what the earlier
--                      periods and this one accrued of it is reversed here.
--                      Over the loan's life the interesdevengado of its rows
--                      less their interesrevertido is, instalment by
--                      instalment, the interest its payments charged:
--                      finteresdevengado(k, liq) + max(cobrado - that, 0)
--                      - max(that - cobrado, 0) = cobrado. 0 for the others;
--   moratoriodevengado = sum over the instalments of
--                      fmoratoriocargado(k, fin) - fmoratoriocargado(k, prev):
--                      the default interest the payments charged (or will
--                      charge) for the days up to fin, less what the months
--                      before accrued, which is what was charged up to prev.
--                      The days before a payment inside the period accrue on
--                      the capital owed before it, and an instalment paid up
--                      inside the period accrues the default charged up to
--                      its payment (the pay-off's included); month after
--                      month the accruals add up to what the payments
--                      charged, to the cent;
--   the payments: those that are standing (a payment cancelled at the cash
--                      desk, undone by an opposite payment, counts for nothing)
--                      and dated on or before fin;
--   capital owed at a date = the instalment's capital less the capital of the
--                      payments dated on or before it (abonoamortizacion);
--   interespagado, moratoriopagado = the interest and default interest of
--                      the loan's payments dated within the period;
--   saldoinsoluto = the loan's capital less the capital paid up to fin (0
--                      once paid off);
--   noamortizacioninteres = the first instalment due on or after hasta (the
--                      last one when all are due);
--   noamortizacionmoratorio = the oldest instalment late at fin (0: none);
--   the rates and points are the loan's.
-- A loan paid off after the period (a period accrued again later) is there
-- as in force the whole period: its payments after fin do not count.
-- A month's figure of a loan past what an amount holds (the interest of
-- several instalments of the largest amount, default interest at the
-- largest rate) refuses the month in words, naming the loan
-- (fverificacabe): nothing of it is written.
-- 10,000.00 at 3 % a month in six instalments from 15/01, the first
-- (300.00 of interest) paid on 15/02, paid off on 10/04 with the third
-- instalment (205.85 of interest, from 15/03 to 15/04) running: March
-- accrued 205.85 * 16 / 31 = 106.25 of it; April accrues 205.85 * 26 / 31
-- - 106.25 = 66.40 and reverses 172.65, the 26 days waived.
-- The loans the accrual of a month (ejercicio, periodo) writes rows for,
-- in every branch where the month takes writes: the rule of "The loans"
-- below, read as it stands (no lock). fdevengaperiodo takes them before the
-- periods, in the one lock order. The two say the same rule: change them
-- together.
CREATE FUNCTION fprestamosdevengo(p_ejercicio integer, p_periodo integer) RETURNS integer[]
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT coalesce(array_agg(p.prestamoid ORDER BY p.prestamoid), '{}')
    FROM periodo pe JOIN prestamo p ON p.sucursalid = pe.sucursalid
   WHERE pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo
     AND frazonperiodocerrado(pe) IS NULL
     AND (p.estatus = 3
          OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion >= pe.fechainicial
              AND p.fechacastigo IS NULL))
     AND coalesce(p.fechadispersion, p.fechaentrega) <= pe.fechafinal);
END
$$;
REVOKE EXECUTE ON FUNCTION fprestamosdevengo(integer,integer) FROM PUBLIC;

-- Returns the number of rows written.
CREATE FUNCTION fdevengaprestamos(p_ejercicio integer, p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v       record;
  v_n     integer;
  v_total integer := 0;
BEGIN
  FOR v IN SELECT pe.periodoid, pe.sucursalid, pe.fechainicial, pe.fechafinal FROM periodo pe
            WHERE pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo
              AND frazonperiodocerrado(pe) IS NULL
            ORDER BY pe.sucursalid LOOP
    DELETE FROM devengoprestamo d WHERE d.periodoid = v.periodoid;
    INSERT INTO devengoprestamo(prestamoid, periodoid, sucursalid, ejercicio, periodo, fecha,
        saldoinsoluto, noamortizacioninteres, interesdevengado, interesrevertido, interespagado,
        noamortizacionmoratorio, moratoriodevengado, moratoriopagado, tasanormal, tasamoratorio,
        puntos, usuario)
    WITH prestamos AS (
      SELECT p.prestamoid, p.monto, p.tasanormal, p.tasamoratorio, p.puntos,
             coalesce(p.fechadispersion, p.fechaentrega) AS entrega,
             -- paid off inside the period: the day it was
             CASE WHEN p.estatus <> 3 AND p.fechaliquidacion <= v.fechafinal
                  THEN p.fechaliquidacion END AS liquidacion
        FROM prestamo p
       WHERE p.sucursalid = v.sucursalid
         AND (p.estatus = 3
              OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion >= v.fechainicial
                  AND p.fechacastigo IS NULL))
         AND coalesce(p.fechadispersion, p.fechaentrega) <= v.fechafinal),
    cuotas AS (
      SELECT a.prestamoid, a.numero, a.fecha, a.interes, a.monto,
             coalesce(lag(a.fecha) OVER (PARTITION BY a.prestamoid ORDER BY a.numero), x.entrega) AS desde,
             x.liquidacion, coalesce(x.liquidacion, v.fechafinal) AS hasta,
             a.monto - coalesce(pg.capital, 0) AS debe, pg.fechas, pg.capitales,
             coalesce(pg.cobrado, 0) AS cobrado,
             x.tasamoratorio::numeric / 100 / 30 AS tm,
             -- an instalment paid up before the period accrues nothing in it
             a.fecha < v.fechafinal AND (a.estatus = 0 OR a.fechapago >= v.fechainicial) AS mora
        FROM amortizacion a JOIN prestamos x ON x.prestamoid = a.prestamoid
        -- the standing payments that reached an instalment due before fin
        -- (any instalment of a loan paid off inside the period)
        LEFT JOIN LATERAL (
          SELECT sum(aa.capital) AS capital,
                 -- a waiver of interest not yet due is the pay-off's: not charged
                 sum(aa.interes + CASE WHEN a.fecha <= b.fecha THEN aa.bonificacionnormal ELSE 0 END)
                   AS cobrado,
                 array_agg(b.fecha ORDER BY b.fecha, b.abonoid) AS fechas,
                 array_agg(aa.capital ORDER BY b.fecha, b.abonoid) AS capitales
            FROM abonoamortizacion aa JOIN abono b ON b.abonoid = aa.abonoid
           WHERE aa.amortizacionid = a.amortizacionid
             AND (a.fecha < v.fechafinal OR x.liquidacion IS NOT NULL)
             AND b.fecha <= v.fechafinal
             AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)) pg
          ON true),
    devengos AS (
      SELECT c.*,
             finteresdevengado(c.interes, c.desde, c.fecha, c.hasta) AS alcierre,
             finteresdevengado(c.interes, c.desde, c.fecha, v.fechainicial - 1) AS antes
        FROM cuotas c),
    figuras AS (
      SELECT c.prestamoid,
             sum(c.alcierre - c.antes
                 + CASE WHEN c.liquidacion IS NOT NULL THEN greatest(c.cobrado - c.alcierre, 0) ELSE 0 END)
               AS interes,
             sum(CASE WHEN c.liquidacion IS NOT NULL THEN greatest(c.alcierre - c.cobrado, 0) ELSE 0 END)
               AS revertido,
             sum(CASE WHEN c.mora
                      THEN fmoratoriocargado(c.monto, c.tm, c.fecha, c.fechas, c.capitales, v.fechafinal)
                           - fmoratoriocargado(c.monto, c.tm, c.fecha, c.fechas, c.capitales,
                                               v.fechainicial - 1)
                      ELSE 0 END) AS moratorio,
             coalesce(min(c.numero) FILTER (WHERE c.fecha >= c.hasta), max(c.numero)) AS nointeres,
             coalesce(min(c.numero) FILTER (WHERE c.fecha < v.fechafinal AND c.debe > 0), 0) AS nomoratorio
        FROM devengos c GROUP BY c.prestamoid),
    pagos AS (
      SELECT b.prestamoid,
             sum(aa.interes) FILTER (WHERE b.fecha >= v.fechainicial) AS interes,
             sum(aa.moratorio) FILTER (WHERE b.fecha >= v.fechainicial) AS moratorio,
             sum(aa.capital) AS capital
        FROM abono b JOIN abonoamortizacion aa ON aa.abonoid = b.abonoid
       WHERE b.fecha <= v.fechafinal AND b.prestamoid IN (SELECT prestamoid FROM prestamos)
         AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)
       GROUP BY b.prestamoid)
    SELECT x.prestamoid, v.periodoid, v.sucursalid, p_ejercicio, p_periodo, v.fechafinal,
           x.monto - coalesce(g.capital, 0), coalesce(f.nointeres, 0),
           fverificacabe(coalesce(f.interes, 0), 'El interés devengado del ' || fnombreprestamo(x.prestamoid)
                                                 || ' en ' || p_periodo || '/' || p_ejercicio),
           fverificacabe(coalesce(f.revertido, 0), 'El interés revertido del ' || fnombreprestamo(x.prestamoid)
                                                   || ' en ' || p_periodo || '/' || p_ejercicio),
           fverificacabe(coalesce(g.interes, 0), 'El interés pagado del ' || fnombreprestamo(x.prestamoid)
                                                 || ' en ' || p_periodo || '/' || p_ejercicio),
           coalesce(f.nomoratorio, 0),
           fverificacabe(coalesce(f.moratorio, 0), 'El interés moratorio devengado del '
                                                   || fnombreprestamo(x.prestamoid)
                                                   || ' en ' || p_periodo || '/' || p_ejercicio),
           fverificacabe(coalesce(g.moratorio, 0), 'El interés moratorio pagado del '
                                                   || fnombreprestamo(x.prestamoid)
                                                   || ' en ' || p_periodo || '/' || p_ejercicio),
           x.tasanormal, x.tasamoratorio, x.puntos, coalesce(fseriesesion(), '')
      FROM prestamos x
      LEFT JOIN figuras f ON f.prestamoid = x.prestamoid
      LEFT JOIN pagos g ON g.prestamoid = x.prestamoid
     ORDER BY x.prestamoid;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    v_total := v_total + v_n;
  END LOOP;
  RETURN v_total;
END
$$;
REVOKE EXECUTE ON FUNCTION fdevengaprestamos(integer,integer) FROM PUBLIC;
