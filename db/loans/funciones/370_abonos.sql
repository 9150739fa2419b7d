-- Loan payments: what a loan owes at a date and how a payment is applied.
--
-- Rules used throughout (money in cents, rounded half away from zero):
--   * The loan's default-interest rate (tasamoratorio) is a monthly
--     percentage; a day of default costs tasamoratorio / 100 / 30 of the
--     capital that is late.
--   * An instalment is late at a date when its due date is before that date
--     and it is not paid up.
--   * IVA is charged at the branch's rate on interest, default interest and
--     collection expense when the product applies IVA (ftasaivaprestamo).

-- IVA still owed on an instalment: the IVA of everything charged on it
-- (paid plus owed, waived amounts excluded) less the IVA already paid.
CREATE FUNCTION fivaadeudo(p_tasa numeric, p_cargado numeric, p_ivapagado numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT greatest(round(p_cargado * p_tasa, 2) - p_ivapagado, 0)
$$;
REVOKE EXECUTE ON FUNCTION fivaadeudo(numeric,numeric,numeric) FROM PUBLIC;

-- What a loan in a status that ended without its money shows: a cancelled
-- loan (5: refused before its payout, or its disbursement undone at the
-- cash desk or by its payment order) and a rejected one (7) owe nothing,
-- at any date: no capital, interest, default interest, fee, IVA nor days
-- late, whatever rows of its payment table stay (the payout's undo
-- removes the table; one a cancelled payment reached stays, owing
-- nothing). Every figure of what a loan owes (fadeudoamortizaciones, and
-- through it the pay-off, the payment windows, the balance inquiry and
-- the payment table's figures) asks it here. A SQL helper the planner
-- inlines.
CREATE FUNCTION fprestamosinadeudo(p_estatus integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_estatus IN (5, 7), false)
$$;
REVOKE EXECUTE ON FUNCTION fprestamosinadeudo(integer) FROM PUBLIC;

-- What each instalment of a loan owed at a date D, by concept, as the
-- instalments stood at D: only the payments dated on or before D count.
-- The rule is the loan portfolio's at a date (fcarteracuotas, written out
-- in 395_cartera_fecha.sql), which the balance inquiry, the statement, the
-- payments and the collection lists all read through this function:
--   * an instalment that no payment dated after D reached stands at D as
--     its row says, and owes
--       capital       = monto - capitalpagado
--       interes       = interes - interespagado - interesbonificado
--       moratorio     = moratoriodevengado
--                       + (when late) round(capital * tasamoratorio / 100 / 30 * days, 2),
--                       days = D - fechamoratorio (the due date, or the date of the
--                       last payment that reached the instalment), never below 0
--       gastocobranza = (when late) the product's collection fee (valor1 of its
--                       collection-expense formula, once per instalment) - what was paid of it
--       iva           = fivaadeudo(IVA factor, fee + default + interest charged, ivapagado);
--   * an instalment that a payment dated after D reached is rebuilt from
--     its payments dated on or before D: what they paid and waived, and the
--     default interest of the stretches between them (fcarteracuotas);
--   * paid up at D (pagada): it owes nothing. Late (vencida): due before D
--     and not paid up at D.
-- Besides what it owes: what had been paid of it by D (collection fee, IVA,
-- default and normal interest: the charged amounts the IVA rule adds up)
-- and fechapago, the date of the last payment dated by D that put money on
-- it. Rows in instalment order.
-- When no payment of the loan is dated after D (a payment's own date,
-- today, any later date) every instalment stands as its row says, and the
-- figures are worked here from the rows by the formulas above, in one
-- indexed read of the instalments (this stays an inlinable SQL function
-- for the payment path and the collection lists); otherwise they are read
-- from fcarteracuotas (fadeudoamortizacionesfecha).
CREATE FUNCTION fadeudoamortizacionesfecha(p_prestamoid integer, p_fecha date)
RETURNS TABLE(amortizacionid integer, numero integer, fecha date, vencida boolean,
              gastocobranza numeric, iva numeric, moratorio numeric, interes numeric, capital numeric,
              pagada boolean, gastocobranzapagado numeric, ivapagado numeric, moratoriopagado numeric,
              interespagado numeric, fechapago date)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  -- Planned for the loan and the date given, so that the portfolio's
  -- statement reads this loan by its index.
  RETURN QUERY
  SELECT c.amortizacionid, c.numero, c.fecha, c.vencida, c.kg,
         fivaadeudo(c.t, c.gp + c.kg + c.mp + c.km + c.ip + c.ki, c.vp), c.km, c.ki, c.kc,
         c.pagada, c.gp, c.vp, c.mp, c.ip, u.ultimo
    FROM fcarteracuotas(0, p_prestamoid, p_fecha) c
    LEFT JOIN (SELECT aa.amortizacionid AS id, max(g.fecha) AS ultimo
                 FROM fcarterapagos(0, p_prestamoid, p_fecha) g
                 JOIN abonoamortizacion aa ON aa.abonoid = g.abonoid
                WHERE g.fecha <= p_fecha
                  AND aa.gastocobranza + aa.iva + aa.moratorio + aa.interes + aa.capital > 0
                GROUP BY aa.amortizacionid) u ON u.id = c.amortizacionid;
END
$$;
REVOKE EXECUTE ON FUNCTION fadeudoamortizacionesfecha(integer,date) FROM PUBLIC;

CREATE FUNCTION fadeudoamortizaciones(p_prestamoid integer, p_fecha date)
RETURNS TABLE(amortizacionid integer, numero integer, fecha date, vencida boolean,
              gastocobranza numeric, iva numeric, moratorio numeric, interes numeric, capital numeric,
              pagada boolean, gastocobranzapagado numeric, ivapagado numeric, moratoriopagado numeric,
              interespagado numeric, fechapago date)
LANGUAGE sql STABLE AS $$
  -- Materialised: the loan's figures are worked out once, not per instalment.
  WITH par AS MATERIALIZED (
    SELECT p.tasamoratorio::numeric / 100 / 30 AS tm, ftasaivaprestamo(p.prestamoid) AS t,
           coalesce(round(f.valor1::numeric, 2), 0) AS cuota
      FROM prestamo p
      JOIN productoa pa ON pa.clave = p.producto
      LEFT JOIN formula f ON f.formulaid = pa.formulagastocobranza
     WHERE p.prestamoid = p_prestamoid AND NOT fprestamosinadeudo(p.estatus)),
  adeudo AS (
    SELECT a.amortizacionid, a.numero, a.fecha, (a.fecha < p_fecha AND a.estatus = 0) AS vencida,
           a.gastocobranzapagado, a.moratoriopagado, a.interespagado, a.ivapagado, par.t,
           a.estatus = 1 AS pagada, a.fechapago,
           CASE WHEN a.estatus = 0 AND a.fecha < p_fecha
                THEN greatest(par.cuota - a.gastocobranzapagado, 0) ELSE 0 END AS g,
           CASE WHEN a.estatus = 1 THEN 0
                ELSE a.moratoriodevengado
                     + CASE WHEN a.fecha < p_fecha
                            THEN round((a.monto - a.capitalpagado) * par.tm
                                       * greatest(p_fecha - a.fechamoratorio, 0), 2)
                            ELSE 0 END END AS m,
           CASE WHEN a.estatus = 1 THEN 0
                ELSE a.interes - a.interespagado - a.interesbonificado END AS i,
           CASE WHEN a.estatus = 1 THEN 0 ELSE a.monto - a.capitalpagado END AS c
      FROM amortizacion a, par
     WHERE a.prestamoid = p_prestamoid)
  SELECT d.amortizacionid, d.numero, d.fecha, d.vencida, d.g,
         fivaadeudo(d.t, d.gastocobranzapagado + d.g + d.moratoriopagado + d.m + d.interespagado + d.i,
                    d.ivapagado),
         d.m, d.i, d.c, d.pagada, d.gastocobranzapagado, d.ivapagado, d.moratoriopagado, d.interespagado,
         d.fechapago
    FROM adeudo d
   WHERE NOT EXISTS (SELECT 1 FROM abono b WHERE b.prestamoid = p_prestamoid AND b.fecha > p_fecha)
  UNION ALL
  -- a payment dated after D: the rows no longer say what stood at D
  SELECT r.* FROM fadeudoamortizacionesfecha(p_prestamoid, p_fecha) r
   WHERE EXISTS (SELECT 1 FROM abono b WHERE b.prestamoid = p_prestamoid AND b.fecha > p_fecha)
     AND EXISTS (SELECT 1 FROM prestamo p WHERE p.prestamoid = p_prestamoid AND NOT fprestamosinadeudo(p.estatus))
  ORDER BY 2, 1
$$;
REVOKE EXECUTE ON FUNCTION fadeudoamortizaciones(integer,date) FROM PUBLIC;

-- A loan's last payment at a date D: the date of its latest payment that
-- moved money, dated on or before D and standing (neither cancelled at the
-- cash desk nor a cancellation); none (NULL) when it has none. A payment
-- moved money when it applied capital, interest, default interest, IVA or
-- collection expense: its total (what it records as received) is above
-- 0. A waiver with no money is no payment: it leaves the last payment
-- where it was, whatever it waived. One row always. Every window, list
-- and file that shows a loan's last payment reads it here (the loan's
-- fechaultimoabono keeps it at its latest), and the days since it
-- (fdiasultimoabono) stand on it. A SQL function, so that a list of loans
-- joins it loan by loan through the payments' index by loan and date,
-- read from the day backwards until the first standing payment (a loan
-- may hold hundreds of them).
CREATE FUNCTION fultimoabono(p_prestamoid integer, p_fecha date) RETURNS TABLE(fecha date)
LANGUAGE sql STABLE AS $$
  SELECT (SELECT b.fecha FROM abono b
           WHERE b.prestamoid = p_prestamoid AND b.fecha <= p_fecha AND b.reversoid = 0 AND b.total > 0
             AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)
           ORDER BY b.fecha DESC LIMIT 1)
$$;
REVOKE EXECUTE ON FUNCTION fultimoabono(integer,date) FROM PUBLIC;

-- A loan payment is a recovery when it collected money from the member:
-- it applied some (capital + interest + default interest + IVA +
-- collection expense above 0.00) and it is a payment of the member's own
-- (tipo 0, at the cash desk or outside it), not the pay-off of a renewed
-- or restructured loan (tipo 1, 2), which the new loan pays without any
-- money coming in. A waiver alone applied nothing: no recovery either.
-- Every report of recoveries reads it here (the collection's
-- "Recuperación por fechas" and its commissions, the prevention desk's
-- "Recuperacion PLD"), and so does the regulator's count of how often the
-- members use the services (R24 D2442's payments); whether a payment
-- stands (not cancelled at the cash desk, not the opposite line of one) is
-- each report's own filter.
CREATE FUNCTION fabonorecuperacion(p_tipo integer, p_capital numeric, p_interes numeric,
    p_moratorio numeric, p_iva numeric, p_gastocobranza numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_tipo, 0) = 0
         AND coalesce(p_capital, 0) + coalesce(p_interes, 0) + coalesce(p_moratorio, 0) + coalesce(p_iva, 0)
             + coalesce(p_gastocobranza, 0) > 0
$$;
REVOKE EXECUTE ON FUNCTION fabonorecuperacion(integer,numeric,numeric,numeric,numeric,numeric) FROM PUBLIC;

-- The IVA that an instalment no longer bears once p_bonificado of its
-- interest is waived: its schedule's IVA (p_iva) less the IVA of the
-- interest still charged, round((p_interes - p_bonificado) x t, 2), never
-- below 0.00; 0.00 when nothing is waived. t is the loan's IVA factor
-- (ftasaivaprestamo; 0 for a product without IVA). 10.00 waived of 30.00 of
-- interest (IVA 4.80) at 16 %: 4.80 - round(20.00 x 0.16, 2) = 1.60. What a
-- waiver of the instalment took off of IVA is this figure with the
-- instalment's waivers up to it less the same figure with those before it,
-- so that an instalment's waivers add up to the IVA it no longer bears.
-- The expected collection's "Bonificado" and the account statement's
-- BONIFICACION lines read it here.
CREATE FUNCTION fivabonificado(p_iva numeric, p_interes numeric, p_bonificado numeric, p_t numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_bonificado, 0) > 0
              THEN greatest(p_iva - round((p_interes - p_bonificado) * p_t, 2), 0) ELSE 0.00 END
$$;
REVOKE EXECUTE ON FUNCTION fivabonificado(numeric,numeric,numeric,numeric) FROM PUBLIC;

-- The days from a loan's last payment (fultimoabono) to a date D: D less
-- that payment's date; a loan never paid counts from its disbursement
-- (its delivery date while it has none); never below 0. A loan paid last
-- on 20/02/2025 and given an interest waiver without money on 01/05/2025
-- is 70 days from its last payment on 01/05/2025 (8 + 31 + 30 + 1).
CREATE FUNCTION fdiasultimoabono(p_ultimo date, p_dispersion date, p_entrega date, p_fecha date)
RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT greatest(p_fecha - coalesce(p_ultimo, p_dispersion, p_entrega, p_fecha), 0)
$$;
REVOKE EXECUTE ON FUNCTION fdiasultimoabono(date,date,date,date) FROM PUBLIC;

-- What a loan owed at a date D (the payment window's and the balance
-- inquiry's figures), as it stood at D: its instalments as
-- fadeudoamortizaciones reads them at D (only the payments dated on or
-- before D count), so that a past date shows what was owed that day and
-- today or a later date shows the instalments as they stand:
--   0 the loan; 1 capital balance (capital of every instalment still owed);
--   2 to 6 what is due at the date: capital, normal interest, default interest
--   and IVA of the instalments due on or before the date, and the total (2 to 6
--   plus 9); 7 date of the last payment dated on or before D (fultimoabono:
--   a waiver without money is none); 8 days from it to D
--   (fdiasultimoabono: from the disbursement when there is none); 9
--   collection expense of
--   the late instalments. Instalments not yet due owe nothing here: interest
--   is charged by instalment, on its due date.
CREATE FUNCTION scalculoabono(p_prestamoid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, saldocapital numeric, capital numeric, interesnormal numeric,
              interesmoratorio numeric, iva numeric, total numeric, fechaultimoabono date,
              dias integer, gastocobranza numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_p prestamo%ROWTYPE;
  v_f date := coalesce(p_fecha, current_date);
  v_ultimo date;
BEGIN
  PERFORM fverificapermiso(301, 308, 309, 511, 512, 800, 801);
  PERFORM fverificafechas(p_fecha);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  SELECT u.fecha INTO v_ultimo FROM fultimoabono(p_prestamoid, v_f) u;
  RETURN QUERY
  SELECT p_prestamoid,
         coalesce(sum(a.capital), 0.00),
         coalesce(sum(a.capital) FILTER (WHERE a.fecha <= v_f), 0.00),
         coalesce(sum(a.interes) FILTER (WHERE a.fecha <= v_f), 0.00),
         coalesce(sum(a.moratorio) FILTER (WHERE a.fecha <= v_f), 0.00),
         coalesce(sum(a.iva) FILTER (WHERE a.fecha <= v_f), 0.00),
         coalesce(sum(a.capital + a.interes + a.moratorio + a.iva + a.gastocobranza)
                    FILTER (WHERE a.fecha <= v_f), 0.00),
         v_ultimo,
         CASE WHEN fprestamosinadeudo(v_p.estatus) THEN 0
              ELSE fdiasultimoabono(v_ultimo, v_p.fechadispersion, v_p.fechaentrega, v_f) END,
         coalesce(sum(a.gastocobranza) FILTER (WHERE a.fecha <= v_f), 0.00)
    FROM fadeudoamortizaciones(p_prestamoid, v_f) a;
END
$$;

-- One taxable concept of an instalment (collection expense, default or
-- normal interest) out of the money left of a payment, at IVA rate t:
--   p_debe      what the concept owes;
--   p_resto     the money left (r);
--   p_cobrado   what the instalment has collected of its taxable concepts
--               so far (A), this payment's included;
--   p_ivapagado the IVA it has paid so far (P), this payment's included.
-- IVA is owed on what is collected: once an instalment has collected A of
-- taxable concepts it owes round(t * A) of IVA in all.
--   * paid in full when r covers the concept and its IVA,
--     IVA = max(round(t * (A + debe)) - P, 0);
--   * otherwise the concept takes what r pays with its IVA included,
--     d = round((r + P - t * A) / (1 + t)) (round(r / (1 + t)) when the IVA
--     paid is up to date), and the IVA the rest, r - d: within a cent of
--     the IVA of d, which the next payment puts right; when the IVA already
--     paid covers r too, d = r and no IVA.
-- 100.00 on 200.00 of default interest at 16 %, nothing collected before:
-- d = round(100 / 1.16) = 86.21 and IVA 13.79. Without IVA (t = 0) the
-- concept takes r.
CREATE FUNCTION fcubreconcepto(p_debe numeric, p_resto numeric, p_cobrado numeric,
    p_ivapagado numeric, p_tasa numeric, OUT monto numeric, OUT iva numeric)
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x.completo THEN x.debe ELSE x.parte END,
         CASE WHEN x.completo THEN x.ivacompleto ELSE x.resto - x.parte END
    FROM (SELECT d.debe, d.resto, d.ivacompleto, d.debe + d.ivacompleto <= d.resto AS completo,
                 CASE WHEN round(p_tasa * (p_cobrado + d.resto), 2) <= p_ivapagado THEN least(d.resto, d.debe)
                      ELSE least(d.debe, d.resto,
                                 greatest(round((d.resto + p_ivapagado - p_tasa * p_cobrado) / (1 + p_tasa), 2),
                                          0)) END AS parte
            FROM (SELECT greatest(p_debe, 0) AS debe, greatest(p_resto, 0) AS resto,
                         greatest(round(p_tasa * (p_cobrado + greatest(p_debe, 0)), 2) - p_ivapagado, 0)
                           AS ivacompleto) d) x
$$;
REVOKE EXECUTE ON FUNCTION fcubreconcepto(numeric,numeric,numeric,numeric,numeric) FROM PUBLIC;

-- What a payment and its waivers cover of each instalment still owed, at a
-- date, without writing anything (the split the register applies and the
-- payment windows show).
--
-- Waivers reduce the normal and default interest of the instalments due at
-- the date, oldest first; a waiver beyond that interest is refused.
--
-- Pay-off: the loan is paid off by everything the instalments due owe plus
-- the capital of the others, whose interest is not charged (the pay-off
-- waives it: fbonificainteresfuturo); their IVA is only what is owed on
-- what they had already collected. A money amount at or above that pays the
-- loan off and covers exactly that: what is above it is not applied (the
-- cash desk gives it back as change; the register refuses a payment that
-- claims it, faplicaabono). A NULL amount asks for the pay-off
-- (fmontoliquidacion).
--
-- A smaller amount:
--   * the instalments of the payment are those due at the date or, when
--     none is, the next one still owed (the group payment's row);
--   * plain rule: they are paid one after the other, oldest first; global
--     rule (p_global): taken as one, concept by concept (the collection
--     expense of all of them, oldest first, then their default interest,
--     and so on);
--   * within an instalment: the IVA still owed on what it collected before,
--     then the collection expense, the default interest and the normal
--     interest, each with its own IVA (fcubreconcepto), then the capital.
--     A concept the money does not cover takes what is left and the
--     payment ends there;
--   * what is left after them goes to the capital of the later
--     instalments, nearest first (after their collection expense and
--     default interest, if they have any): interest is not collected before
--     it is due.
-- So a complete payment of the instalments of the payment covers exactly
-- what they owe (fadeudoamortizaciones: capital, interest, default, fee and
-- the IVA of the last three), and a partial one pays IVA only on the
-- interest, default and fee it collects.
-- Rows: every instalment still owed at the date, in instalment order;
-- `alcanzada` marks those the payment changes (money, waivers, or settled
-- without either); `saldada` those left owing nothing; `moratorioadeudo` the
-- default interest owed at the date before waivers; `liquida` that the
-- payment pays the loan off.
CREATE FUNCTION fcubreabono(p_prestamoid integer, p_fecha date, p_importe numeric,
    p_bonificacionnormal numeric, p_bonificacionmoratorio numeric, p_global boolean)
RETURNS TABLE(amortizacionid integer, fecha date, alcanzada boolean, saldada boolean,
              moratorioadeudo numeric, gastocobranza numeric, iva numeric, moratorio numeric,
              interes numeric, capital numeric, bonificacionnormal numeric,
              bonificacionmoratorio numeric, liquida boolean)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  r       record;
  c       record;
  v_t     numeric := ftasaivaprestamo(p_prestamoid);
  v_resto numeric := round(coalesce(p_importe, 0), 2);
  v_bn    numeric := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm    numeric := round(coalesce(p_bonificacionmoratorio, 0), 2);
  v_wn    numeric;
  v_wm    numeric;
  v_i     numeric;
  v_x     numeric;
  v_liq   numeric := 0;
  v_liquida boolean;
  v_hay   boolean := false;
  n       integer := 0;
  k       integer;
  q       integer;
  j       integer;
  a_id    integer[] := '{}';
  a_fe    date[] := '{}';
  a_m     numeric[] := '{}';
  a_wn    numeric[] := '{}';
  a_wm    numeric[] := '{}';
  a_fut   numeric[] := '{}';  -- interest not yet due (what the pay-off waives)
  a_cob   numeric[] := '{}';  -- taxable concepts collected before this payment
  a_ivp   numeric[] := '{}';  -- IVA paid before this payment
  a_cuota boolean[] := '{}';  -- an instalment of the payment
  -- owed (after waivers) and paid, by instalment and concept:
  -- 1 collection expense, 2 default, 3 interest, 4 capital; and IVA paid
  a_deb   numeric[] := '{}';
  a_pag   numeric[];
  a_iva   numeric[];
  -- the order of the walk: instalment and concept (0 is the IVA still owed
  -- on what the instalment collected before)
  s_k     integer[] := '{}';
  s_q     integer[] := '{}';
BEGIN
  -- The instalments as they stood at the date, with what they had
  -- collected by then.
  FOR r IN SELECT f.amortizacionid, f.fecha, f.gastocobranza AS g, f.moratorio AS m,
                  f.interes AS i, f.capital AS c, f.gastocobranzapagado AS gp,
                  f.moratoriopagado AS mp, f.interespagado AS ip, f.ivapagado AS vp
             FROM fadeudoamortizaciones(p_prestamoid, p_fecha) f
            WHERE NOT f.pagada
            ORDER BY f.numero, f.amortizacionid
  LOOP
    n := n + 1;
    v_wn := 0;
    v_wm := 0;
    IF r.fecha <= p_fecha THEN
      v_wn := least(v_bn, r.i);
      v_wm := least(v_bm, r.m);
      v_bn := v_bn - v_wn;
      v_bm := v_bm - v_wm;
      v_hay := true;
    END IF;
    a_id := a_id || r.amortizacionid;
    a_fe := a_fe || r.fecha;
    a_m := a_m || r.m;
    a_wn := a_wn || v_wn;
    a_wm := a_wm || v_wm;
    a_fut := a_fut || CASE WHEN r.fecha > p_fecha THEN r.i ELSE 0 END;
    a_cob := a_cob || (r.gp + r.mp + r.ip);
    a_ivp := a_ivp || r.vp;
    a_deb := a_deb || ARRAY[[r.g, r.m - v_wm, r.i - v_wn, r.c]];
    -- What this instalment adds to the pay-off.
    v_liq := v_liq + r.g + (r.m - v_wm) + (r.i - v_wn - a_fut[n]) + r.c
             + greatest(round(v_t * (r.gp + r.mp + r.ip + r.g + (r.m - v_wm) + (r.i - v_wn - a_fut[n])), 2)
                        - r.vp, 0);
  END LOOP;
  IF v_bn > 0 OR v_bm > 0 THEN
    RAISE EXCEPTION 'La bonificación excede el interés adeudado a la fecha por %',
      to_char(v_bn + v_bm, 'FM999,999,999,990.00');
  END IF;
  IF n = 0 THEN
    RETURN;
  END IF;
  v_liquida := p_importe IS NULL OR v_resto >= v_liq;
  a_pag := array_fill(0::numeric, ARRAY[n, 4]);
  a_iva := array_fill(0::numeric, ARRAY[n]);
  -- The instalments of the payment: those due, or else the next one.
  FOR k IN 1..n LOOP
    a_cuota := a_cuota || (a_fe[k] <= p_fecha OR (NOT v_hay AND k = 1));
  END LOOP;

  IF v_liquida THEN
    FOR k IN 1..n LOOP
      a_pag[k][1] := a_deb[k][1];
      a_pag[k][2] := a_deb[k][2];
      a_pag[k][3] := a_deb[k][3] - a_fut[k];
      a_pag[k][4] := a_deb[k][4];
      a_iva[k] := greatest(round(v_t * (a_cob[k] + a_pag[k][1] + a_pag[k][2] + a_pag[k][3]), 2) - a_ivp[k], 0);
    END LOOP;
  ELSE
    IF p_global THEN
      FOR q IN 0..4 LOOP
        FOR k IN 1..n LOOP
          CONTINUE WHEN NOT a_cuota[k];
          s_k := s_k || k;
          s_q := s_q || q;
        END LOOP;
      END LOOP;
    END IF;
    FOR k IN 1..n LOOP
      FOR q IN 0..4 LOOP
        -- Later instalments: no interest before it is due.
        CONTINUE WHEN q = 3 AND NOT a_cuota[k];
        s_k := s_k || k;
        s_q := s_q || q;
      END LOOP;
    END LOOP;
    FOR j IN 1..coalesce(array_length(s_k, 1), 0) LOOP
      EXIT WHEN v_resto <= 0;
      k := s_k[j];
      q := s_q[j];
      IF q = 0 THEN
        v_x := least(v_resto, greatest(round(v_t * (a_cob[k] + a_pag[k][1] + a_pag[k][2] + a_pag[k][3]), 2)
                                       - a_ivp[k] - a_iva[k], 0));
        a_iva[k] := a_iva[k] + v_x;
        v_resto := v_resto - v_x;
      ELSIF q = 4 THEN
        v_x := least(v_resto, a_deb[k][4] - a_pag[k][4]);
        a_pag[k][4] := a_pag[k][4] + v_x;
        v_resto := v_resto - v_x;
      ELSIF a_deb[k][q] - a_pag[k][q] > 0 THEN
        SELECT * INTO c FROM fcubreconcepto(a_deb[k][q] - a_pag[k][q], v_resto,
                                            a_cob[k] + a_pag[k][1] + a_pag[k][2] + a_pag[k][3],
                                            a_ivp[k] + a_iva[k], v_t);
        a_pag[k][q] := a_pag[k][q] + c.monto;
        a_iva[k] := a_iva[k] + c.iva;
        v_resto := v_resto - c.monto - c.iva;
      END IF;
    END LOOP;
    IF v_resto > 0 THEN
      -- Cannot happen: below the pay-off, the walk takes every cent.
      RAISE EXCEPTION 'El pago no se pudo aplicar completo al préstamo: quedan %',
        to_char(v_resto, 'FM999,999,999,990.00');
    END IF;
  END IF;

  FOR k IN 1..n LOOP
    amortizacionid := a_id[k];
    fecha := a_fe[k];
    gastocobranza := round(a_pag[k][1], 2);
    iva := round(a_iva[k], 2);
    moratorio := round(a_pag[k][2], 2);
    interes := round(a_pag[k][3], 2);
    capital := round(a_pag[k][4], 2);
    bonificacionnormal := round(a_wn[k], 2);
    bonificacionmoratorio := round(a_wm[k], 2);
    moratorioadeudo := round(a_m[k], 2);
    liquida := v_liquida;
    v_i := a_deb[k][3] - CASE WHEN v_liquida THEN a_fut[k] ELSE 0 END;
    saldada := a_pag[k][1] = a_deb[k][1] AND a_pag[k][2] = a_deb[k][2] AND a_pag[k][3] = v_i
               AND a_pag[k][4] = a_deb[k][4]
               AND a_ivp[k] + a_iva[k] >= round(v_t * (a_cob[k] + a_deb[k][1] + a_deb[k][2] + v_i), 2);
    alcanzada := a_pag[k][1] + a_pag[k][2] + a_pag[k][3] + a_pag[k][4] + a_iva[k] + a_wn[k] + a_wm[k] > 0
                 OR (saldada AND (a_fe[k] <= p_fecha OR v_liquida));
    RETURN NEXT;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fcubreabono(integer,date,numeric,numeric,numeric,boolean) FROM PUBLIC;

-- Applies money and waivers to a loan's instalments at a date as fcubreabono
-- splits them, and records what was covered under the payment p_abonoid. An
-- instalment reached by the payment keeps the default interest worked out
-- until the date in moratoriodevengado, and accrues from the date on the
-- capital left. A payment that pays the loan off waives first the interest
-- of the instalments not yet due (fbonificainteresfuturo). The loan is paid
-- off (status 4) when no instalment is owed any more.
CREATE FUNCTION faplicaabono(p_abonoid integer, p_prestamoid integer, p_fecha date,
    p_importe numeric, p_bonificacionnormal numeric, p_bonificacionmoratorio numeric,
    p_global boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_aplicado numeric;
  v_liquida boolean := false;
BEGIN
  -- The split is worked out whole before the first row is written.
  FOR r IN SELECT * FROM fcubreabono(p_prestamoid, p_fecha, p_importe, p_bonificacionnormal,
                                     p_bonificacionmoratorio, p_global) x
            WHERE x.alcanzada
  LOOP
    IF r.liquida AND NOT v_liquida THEN
      PERFORM fbonificainteresfuturo(p_prestamoid, p_fecha);
      v_liquida := true;
    END IF;
    -- Capital, interest and their waivers stay within the instalment's
    -- own; what is charged by the day (default interest, its IVA) and
    -- what several payments add up may pass what an amount holds, and is
    -- refused in words (fverificacabe).
    UPDATE amortizacion a SET
           gastocobranzapagado = fverificacabe(a.gastocobranzapagado + r.gastocobranza,
             'El gasto de cobranza pagado de la amortización ' || a.numero || ' del '
             || fnombreprestamo(a.prestamoid)),
           ivapagado = fverificacabe(a.ivapagado + r.iva,
             'El IVA pagado de la amortización ' || a.numero || ' del '
             || fnombreprestamo(a.prestamoid)),
           moratoriopagado = fverificacabe(a.moratoriopagado + r.moratorio,
             'El interés moratorio pagado de la amortización ' || a.numero || ' del '
             || fnombreprestamo(a.prestamoid)),
           interespagado = a.interespagado + r.interes,
           capitalpagado = a.capitalpagado + r.capital,
           interesbonificado = a.interesbonificado + r.bonificacionnormal,
           moratoriobonificado = fverificacabe(a.moratoriobonificado + r.bonificacionmoratorio,
             'El interés moratorio bonificado de la amortización ' || a.numero || ' del '
             || fnombreprestamo(a.prestamoid)),
           moratoriodevengado = fverificacabe(r.moratorioadeudo - r.bonificacionmoratorio - r.moratorio,
             'El interés moratorio de la amortización ' || a.numero || ' del '
             || fnombreprestamo(a.prestamoid)),
           fechamoratorio = greatest(a.fechamoratorio, p_fecha),
           fechapago = CASE WHEN r.gastocobranza + r.iva + r.moratorio + r.interes + r.capital > 0
                            THEN p_fecha ELSE a.fechapago END,
           estatus = CASE WHEN r.saldada THEN 1 ELSE 0 END
     WHERE a.amortizacionid = r.amortizacionid;
    INSERT INTO abonoamortizacion(abonoid, amortizacionid, gastocobranza, iva, moratorio, interes,
                                  capital, bonificacionnormal, bonificacionmoratorio)
    VALUES (p_abonoid, r.amortizacionid, r.gastocobranza, r.iva, r.moratorio, r.interes, r.capital,
            r.bonificacionnormal, r.bonificacionmoratorio);
  END LOOP;
  UPDATE abono b SET
         capital = coalesce(d.capital, 0), interesnormal = coalesce(d.interes, 0),
         interesmoratorio = coalesce(d.moratorio, 0), iva = coalesce(d.iva, 0),
         gastocobranza = coalesce(d.gastocobranza, 0),
         bonificacionnormal = coalesce(d.bn, 0), bonificacionmoratorio = coalesce(d.bm, 0),
         total = coalesce(d.capital + d.interes + d.moratorio + d.iva + d.gastocobranza, 0)
    FROM (SELECT sum(x.capital) AS capital, sum(x.interes) AS interes, sum(x.moratorio) AS moratorio,
                 sum(x.iva) AS iva, sum(x.gastocobranza) AS gastocobranza,
                 sum(x.bonificacionnormal) AS bn, sum(x.bonificacionmoratorio) AS bm
            FROM abonoamortizacion x WHERE x.abonoid = p_abonoid) d
   WHERE b.abonoid = p_abonoid;
  -- What the payment records as received is what it applied (capital,
  -- interest, default interest, IVA and collection expenses; the waivers
  -- are not money): the cash rule counts it.
  UPDATE abono b SET importe = b.total WHERE b.abonoid = p_abonoid
  RETURNING b.total INTO v_aplicado;
  IF v_liquida AND v_aplicado < round(p_importe, 2) THEN
    -- Above the pay-off: the windows send what the split applies.
    RAISE EXCEPTION 'El pago de % excede por % lo que liquida el préstamo % al %: %',
      to_char(round(p_importe, 2), 'FM999,999,999,990.00'),
      to_char(round(p_importe, 2) - v_aplicado, 'FM999,999,999,990.00'),
      (SELECT p.noprestamo FROM prestamo p WHERE p.prestamoid = p_prestamoid),
      to_char(p_fecha, 'DD/MM/YYYY'), to_char(v_aplicado, 'FM999,999,999,990.00');
  END IF;
  IF v_aplicado IS DISTINCT FROM round(coalesce(p_importe, 0), 2) THEN
    RAISE EXCEPTION 'El pago recibió % y aplicó %: no se registró',
      to_char(round(coalesce(p_importe, 0), 2), 'FM999,999,999,990.00'),
      to_char(coalesce(v_aplicado, 0), 'FM999,999,999,990.00');
  END IF;
  -- The last payment moves only with money (fultimoabono): a waiver alone
  -- leaves it where it was.
  UPDATE prestamo p SET
         fechaultimoabono = (SELECT u.fecha FROM fultimoabono(p_prestamoid, 'infinity') u),
         estatus = CASE WHEN EXISTS (SELECT 1 FROM amortizacion a
                                      WHERE a.prestamoid = p_prestamoid AND a.estatus = 0)
                        THEN p.estatus ELSE 4 END,
         fechaliquidacion = CASE WHEN EXISTS (SELECT 1 FROM amortizacion a
                                               WHERE a.prestamoid = p_prestamoid AND a.estatus = 0)
                                 THEN p.fechaliquidacion ELSE p_fecha END
   WHERE p.prestamoid = p_prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION faplicaabono(integer,integer,date,numeric,numeric,numeric,boolean) FROM PUBLIC;

-- What the register refuses of any payment, before its authorisation: a
-- loan that does not exist or is not current (3) or written off (6),
-- negative amounts, and a payment with neither money nor waivers.
CREATE FUNCTION fvalidaabono(p_prestamoid integer, p_total numeric, p_bonificacionnormal numeric,
    p_bonificacionmoratorio numeric)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF v_p.estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El préstamo % no está vigente: no se le pueden aplicar abonos', v_p.noprestamo;
  END IF;
  IF p_total < 0 OR p_bonificacionnormal < 0 OR p_bonificacionmoratorio < 0 THEN
    RAISE EXCEPTION 'Los importes del pago no pueden ser negativos';
  END IF;
  IF p_total = 0 AND p_bonificacionnormal = 0 AND p_bonificacionmoratorio = 0 THEN
    RAISE EXCEPTION 'No ha especificado el importe del pago';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaabono(integer,numeric,numeric,numeric) FROM PUBLIC;

-- What pays a loan off at a date (the payment windows' "Liquidar", every
-- message about a pay-off): everything the instalments due owe, plus the
-- capital of the instalments not yet due, whose interest is not charged
-- (fbonificainteresfuturo waives it): their IVA is only what is owed on
-- what they had already collected. It is what fcubreabono applies of an
-- unlimited amount, so that the amount and the split are one rule. A past
-- date gives that day's pay-off: the instalments as they stood then
-- (fadeudoamortizaciones).
CREATE FUNCTION fmontoliquidacion(p_prestamoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(x.gastocobranza + x.iva + x.moratorio + x.interes + x.capital), 0)
    FROM fcubreabono(p_prestamoid, p_fecha, NULL, 0, 0, false) x
$$;
REVOKE EXECUTE ON FUNCTION fmontoliquidacion(integer,date) FROM PUBLIC;

-- A payment is dated on or after the loan's latest payment still standing
-- (neither cancelled at the cash desk nor a cancellation): the payments
-- after it were applied over what the loan owed once it was paid, and the
-- accrual and the loan's figures at a date read the payments in date order.
-- A payment dated before it is refused, naming that date. Nor is a payment
-- dated before the loan was disbursed (fechadispersion): it would pay what
-- the loan did not owe yet. A superuser (loading, maintenance) is not held
-- to the latter, as it is not to the cash desk's dates.
CREATE FUNCTION fverificafechaabono(p_prestamoid integer, p_fecha date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ultimo date;
  v_p      prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF p_fecha < v_p.fechadispersion AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El préstamo % se dispersó el %: no registra pagos con fecha anterior (%)',
      v_p.noprestamo, to_char(v_p.fechadispersion, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  SELECT max(b.fecha) INTO v_ultimo FROM abono b
   WHERE b.prestamoid = p_prestamoid AND b.reversoid = 0
     AND NOT EXISTS (SELECT 1 FROM abono y WHERE y.prestamoid = p_prestamoid AND y.reversoid = b.abonoid);
  IF v_ultimo > p_fecha THEN
    RAISE EXCEPTION 'El préstamo % tiene un pago del %: no puede registrarse un pago con fecha anterior (%)',
      v_p.noprestamo,
      to_char(v_ultimo, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechaabono(integer,date) FROM PUBLIC;

-- Waives the interest of the instalments not yet due at a date (pay-off).
CREATE FUNCTION fbonificainteresfuturo(p_prestamoid integer, p_fecha date) RETURNS void
LANGUAGE sql AS $$
  UPDATE amortizacion a SET interesbonificado = a.interes - a.interespagado
   WHERE a.prestamoid = p_prestamoid AND a.estatus = 0 AND a.fecha > p_fecha
$$;
REVOKE EXECUTE ON FUNCTION fbonificainteresfuturo(integer,date) FROM PUBLIC;

-- A payment from the cash desk (one line of its register). The money
-- received is the total (p_total; p_importe repeats it, and any other
-- figure there is refused); the server splits it
-- by the priority of faplicaabono and keeps the split it applied, so the
-- amounts by concept the window sends are not used. Waivers of normal and
-- default interest need an authorisation that covers them and that no
-- other payment has used: an unused key is used here, for this member and
-- loan, in the register's transaction (fusaautorizacion), so that a
-- refused register leaves it unused; one claimed beforehand
-- (uautorizacionestatus) must have been claimed for this loan. A payment
-- of no money is taken when it waives something (fvalidaabono). The loan
-- must be current (3) or written off (6), and the payment dated on or
-- after its disbursement and its latest payment (fverificafechaabono).
-- A line whose concept is "GLOBAL" is split by the global rule of
-- fcubreabono. A payment of the pay-off amount (fmontoliquidacion, less
-- what the waivers take off) pays the loan off: the interest not yet due
-- is waived. More than that is refused, stating the pay-off: the payment
-- windows send what the split applies, and the cash desk gives the rest
-- back as change. A payment without a cash transaction raises its alerts
-- (fbuscaalertapldabono). Returns the payment id and what it covered.
CREATE FUNCTION fabonoprestamo(p_transaccionid integer, p_clienteid integer, p_referenciaid integer,
    p_referencia2id integer, p_prestamoid integer, p_usuario text, p_fecha date,
    p_capital numeric, p_interesnormal numeric, p_interesmoratorio numeric, p_iva numeric,
    p_total numeric, p_importe numeric, p_factura integer, p_bonificacionnormal numeric,
    p_bonificacionmoratorio numeric, p_autorizacionid integer, p_gastocobranza numeric,
    p_concepto text)
RETURNS TABLE(abonoid integer, capital numeric, interesnormal numeric, interesmoratorio numeric,
              iva numeric, gastocobranza numeric, total numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_a     autorizacion%ROWTYPE;
  v_fecha date;
  v_usuario text;
  v_total numeric := round(coalesce(p_total, 0), 2);
  v_bn    numeric := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm    numeric := round(coalesce(p_bonificacionmoratorio, 0), 2);
  v_id    integer;
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fverificaimportes(p_capital, p_interesnormal, p_interesmoratorio, p_iva, p_total, p_importe, p_bonificacionnormal, p_bonificacionmoratorio, p_gastocobranza);
  PERFORM fverificafechas(p_fecha);
  v_usuario := fverificaserie(p_usuario);
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  PERFORM fvalidaabono(p_prestamoid, v_total, v_bn, v_bm);
  PERFORM fverificafechaabono(p_prestamoid, v_fecha);
  -- The money received is the total; the importe the window sends repeats
  -- it, and a different figure is refused rather than stored.
  IF p_importe IS NOT NULL AND round(p_importe, 2) <> v_total THEN
    RAISE EXCEPTION 'El importe recibido (%) no es el total del pago (%) al préstamo %',
      to_char(round(p_importe, 2), 'FM999,999,999,990.00'), to_char(v_total, 'FM999,999,999,990.00'),
      v_p.noprestamo;
  END IF;
  IF v_bn > 0 OR v_bm > 0 THEN
    IF coalesce(p_autorizacionid, 0) <= 0 THEN
      RAISE EXCEPTION 'La bonificación requiere una autorización';
    END IF;
    v_a := fusaautorizacion(p_autorizacionid, p_clienteid, p_prestamoid);
    IF v_a.autorizacionid IS NULL OR v_a.estatus = 0 OR v_a.prestamoid <> p_prestamoid THEN
      RAISE EXCEPTION 'La autorización % no fue validada para este préstamo', p_autorizacionid;
    END IF;
    IF v_bn > v_a.interesnormal OR v_bm > v_a.interesmoratorio THEN
      RAISE EXCEPTION 'La bonificación excede lo autorizado (interés normal %, moratorio %)',
        v_a.interesnormal, v_a.interesmoratorio;
    END IF;
    -- A payment undone by its folio's cancellation gave its key back.
    IF EXISTS (SELECT 1 FROM abono b
                WHERE b.autorizacionid = p_autorizacionid AND b.reversoid = 0
                  AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid)) THEN
      RAISE EXCEPTION 'La autorización % ya fue aplicada en otro pago', p_autorizacionid;
    END IF;
  END IF;

  INSERT INTO abono(transaccionid, clienteid, referenciaid, referencia2id, prestamoid, usuario, fecha,
                    importe, factura, autorizacionid, concepto, tipo)
  VALUES (coalesce(p_transaccionid, 0), coalesce(p_clienteid, 0), coalesce(p_referenciaid, 0),
          coalesce(p_referencia2id, 0), p_prestamoid, coalesce(v_usuario, ''), v_fecha,
          v_total, coalesce(p_factura, 0),
          coalesce(p_autorizacionid, 0), coalesce(p_concepto, ''), 0)
  RETURNING abono.abonoid INTO v_id;
  PERFORM faplicaabono(v_id, p_prestamoid, v_fecha, v_total, v_bn, v_bm,
                       upper(btrim(coalesce(p_concepto, ''))) = 'GLOBAL');
  -- A loan whose renewal is authorised is paid off by that renewal's
  -- payout: a payment that pays it off first would leave the renewal
  -- authorised on a loan with nothing to renew. The renewal's authorisation
  -- holds this loan's row (fverificarenovacion), so the two never cross.
  IF (SELECT p.estatus FROM prestamo p WHERE p.prestamoid = p_prestamoid) = 4
     AND EXISTS (SELECT 1 FROM prestamo r WHERE r.prestamoorigenid = p_prestamoid
                    AND r.tipoorigen = 1 AND r.estatus = 2) THEN
    RAISE EXCEPTION 'El % tiene autorizada su renovación (%): el pago que lo liquida no se registra; cancele la renovación con su dictamen antes de liquidarlo',
      fnombreprestamo(p_prestamoid),
      (SELECT fnombreprestamo(min(r.prestamoid)) FROM prestamo r
        WHERE r.prestamoorigenid = p_prestamoid AND r.tipoorigen = 1 AND r.estatus = 2);
  END IF;
  -- A payment entered outside the cash desk raises its anti-money-laundering
  -- alerts here; the cash desk asks fbuscaalertapld for its transaction.
  IF coalesce(p_transaccionid, 0) = 0 THEN
    PERFORM fbuscaalertapldabono(v_id);
  END IF;
  RETURN QUERY SELECT b.abonoid, b.capital, b.interesnormal, b.interesmoratorio, b.iva,
                      b.gastocobranza, b.total
                 FROM abono b WHERE b.abonoid = v_id;
END
$$;

-- Pays a loan off at a date (renewal and restructuring): everything the
-- instalments due owe, plus the capital of the instalments not yet due; the
-- interest of those is not charged (it is recorded as waived on them). The
-- pay-off is recorded as a payment of kind p_tipo, dated on or after the
-- loan's latest payment. Returns the payment id and the amount.
CREATE FUNCTION fliquidaprestamo(p_prestamoid integer, p_fecha date, p_usuario text,
    p_transaccionid integer, p_tipo integer, p_concepto text)
RETURNS TABLE(abonoid integer, total numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_total numeric;
  v_id    integer;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF v_p.estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El préstamo % no está vigente: no se puede liquidar', v_p.noprestamo;
  END IF;
  PERFORM fverificafechaabono(p_prestamoid, p_fecha);
  -- What pays off a loan of the largest amount at the largest rates may
  -- pass what a payment holds: refused in words, nothing written.
  v_total := fverificacabe(fmontoliquidacion(p_prestamoid, p_fecha),
                           'Lo que liquida el ' || fnombreprestamo(p_prestamoid) || ' al '
                           || to_char(p_fecha, 'DD/MM/YYYY'));
  INSERT INTO abono(transaccionid, clienteid, prestamoid, usuario, fecha, importe, concepto, tipo)
  VALUES (coalesce(p_transaccionid, 0), v_p.clienteid, p_prestamoid, coalesce(p_usuario, ''),
          p_fecha, v_total, coalesce(p_concepto, ''), p_tipo)
  RETURNING abono.abonoid INTO v_id;
  PERFORM faplicaabono(v_id, p_prestamoid, p_fecha, v_total, 0, 0, false);
  IF coalesce(p_transaccionid, 0) = 0 THEN
    PERFORM fbuscaalertapldabono(v_id);
  END IF;
  RETURN QUERY SELECT v_id, v_total;
END
$$;
REVOKE EXECUTE ON FUNCTION fliquidaprestamo(integer,date,text,integer,integer,text) FROM PUBLIC;
