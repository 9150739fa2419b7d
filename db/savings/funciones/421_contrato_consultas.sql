-- What the contract windows read of a member's contracts, and the money
-- rules of a contract: the interest of an investment and the leasing table.

-- A member's contracts by contract number: the 19 columns of scontrato and
-- then the balance.
CREATE FUNCTION scontratoxcliente(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204, 301);
  SELECT c.contratoid, c.sucursalid, c.promotor, c.producto, c.idauxiliar1, c.clienteid, c.usuario,
         c.idauxiliar2, c.nocontrato, c.fechacontrato, c.fechavencimiento, c.monto, c.tasa,
         c.accionvencimiento, c.fechaultimopago, c.valorauxiliar1, c.valorauxiliar2, c.cuentaeje,
         c.estatuscontratoid, c.saldo
    FROM contrato c
   WHERE c.clienteid = p_clienteid
   ORDER BY c.nocontrato, c.contratoid
$$;

-- ---------------------------------------------------------------- an investment's interest
--
-- An investment earns on the money it holds, day by day; reinvested, its
-- terms follow one another. The rules, each in one function below:
--
--   capital held over the days from p_desde to p_hasta - 1 = the average of
--     the contract's balance at the end of each of those days (the balance
--     after its last movement dated on or before the day, 0.00 before the
--     first), to cents (fcapitalinversion). An investment paid in on its
--     contract date holds its amount; one never paid in holds 0.00;
--     10,000.00 paid in on the 11th day of a 30-day term holds
--     10,000 x 20 / 30 = 6,666.67;
--   interest of a term up to a date = capital held from the term's start to
--     that date x rate / 100 x days / 360, to cents (finteresplazo, the
--     savings simulator's arithmetic); the days never run past the term's
--     maturity (finterestramo). 50,000.00 held over 91 days at 8 %:
--     50,000 x 0.08 x 91 / 360 = 1,011.11; the term of 6,666.67 above at
--     8.5 %: 6,666.67 x 0.085 x 30 / 360 = 47.22;
--   ISR = fisrinversion(branch, product, capital held, days), never more
--     than the interest; net = interest - ISR (fliquidacioninversion);
--   a term already processed has, from its maturity on, earned exactly the
--     gross its maturity paid (vencimientoinversion.bruto), so that the
--     months a term is accrued over add up to the interest it paid.
--
-- The terms of an investment (fplazosinversion): each processed maturity
-- (vencimientoinversion: it began its days before its maturity, at its own
-- rate, on the amount agreed before it), then the term in force (the
-- contract's date, maturity, rate and amount) unless that maturity is
-- processed already. Maturities processed before their amount was kept
-- give the contract's.

-- The capital a contract held over the days from p_desde to p_hasta - 1
-- (rule above); 0.00 for no day.
CREATE FUNCTION fcapitalinversion(p_contratoid integer, p_desde date, p_hasta date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_hasta > p_desde
              THEN round(coalesce(sum(t.saldo * t.dias), 0) / (p_hasta - p_desde), 2) ELSE 0.00 END
    FROM (SELECT x.saldo, coalesce(lead(x.dia) OVER (ORDER BY x.dia), p_hasta) - x.dia AS dias
            FROM (SELECT p_desde AS dia,
                         coalesce((SELECT m.saldo FROM movimientoahorro m
                                    WHERE m.contratoid = p_contratoid AND m.fecha <= p_desde
                                    ORDER BY m.fecha DESC, m.movimientoid DESC LIMIT 1), 0) AS saldo
                  UNION ALL
                  (SELECT DISTINCT ON (m.fecha) m.fecha, m.saldo
                     FROM movimientoahorro m
                    WHERE m.contratoid = p_contratoid AND m.fecha > p_desde AND m.fecha < p_hasta
                    ORDER BY m.fecha, m.movimientoid DESC)) x) t
$$;
REVOKE EXECUTE ON FUNCTION fcapitalinversion(integer, date, date) FROM PUBLIC;

-- The interest a term of an investment (from p_inicio to its maturity
-- p_vence, at p_tasa) had earned by p_fecha (rule above): the days from
-- p_inicio up to p_fecha, never below 0 and, when the term has a maturity
-- after its start, never past it. p_bruto: the gross a processed term
-- paid, which it has earned from its maturity on (NULL for the term in
-- force).
CREATE FUNCTION finterestramo(p_contratoid integer, p_inicio date, p_vence date, p_tasa numeric,
                              p_bruto numeric, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_bruto IS NOT NULL AND p_fecha >= p_vence THEN p_bruto
              ELSE finteresplazo(fcapitalinversion(p_contratoid, p_inicio, x.hasta), p_tasa, x.hasta - p_inicio)
         END
    FROM (SELECT greatest(p_inicio, CASE WHEN p_vence > p_inicio THEN least(p_fecha, p_vence)
                                         ELSE p_fecha END) AS hasta) x
$$;
REVOKE EXECUTE ON FUNCTION finterestramo(integer, date, date, numeric, numeric, date) FROM PUBLIC;

-- The terms of an investment as they stood at p_fecha, oldest first (rule
-- above). A maturity counts from the day it was processed
-- (vencimientoinversion.fecha), not from its maturity date: until then its
-- term is still in force, matured and unpaid, and the term its
-- reinvestment began does not exist yet. So a maturity processed after
-- p_fecha gives its term with nothing paid (bruto NULL), and the terms
-- after it (the later maturities' and the contract's own) are left out.
-- 10,000.00 from 01/06 to 31/08 reinvested on 17/12: at 30/09 its one
-- term is 01/06-31/08, unpaid; at 17/12, 01/06-31/08 paid and
-- 31/08-30/11 in force. 'infinity' gives every term.
CREATE FUNCTION fplazosinversion(p_contratoid integer, p_fecha date)
RETURNS TABLE(inicio date, vencimiento date, tasa numeric, bruto numeric, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT x.inicio, x.vencimiento, x.tasa, x.bruto, x.monto
    FROM (SELECT v.fechavencimiento - v.dias AS inicio, v.fechavencimiento AS vencimiento, v.tasa,
                 CASE WHEN v.fecha <= p_fecha THEN v.bruto END AS bruto,
                 coalesce(v.montoanterior,
                          (SELECT c.monto FROM contrato c WHERE c.contratoid = p_contratoid)) AS monto
            FROM vencimientoinversion v
           WHERE v.contratoid = p_contratoid
             AND NOT EXISTS (SELECT 1 FROM vencimientoinversion w
                              WHERE w.contratoid = v.contratoid AND w.fecha > p_fecha
                                AND w.fechavencimiento < v.fechavencimiento)
          UNION ALL
          SELECT c.fechacontrato, c.fechavencimiento, c.tasa, NULL::numeric, c.monto
            FROM contrato c
           WHERE c.contratoid = p_contratoid
             AND NOT EXISTS (SELECT 1 FROM vencimientoinversion v
                              WHERE v.contratoid = c.contratoid
                                AND (v.fechavencimiento = c.fechavencimiento OR v.fecha > p_fecha))) x
   ORDER BY x.inicio, x.vencimiento
$$;
REVOKE EXECUTE ON FUNCTION fplazosinversion(integer, date) FROM PUBLIC;

-- The interest of an investment up to a date: what the term in force that
-- day (the latest to begin on or before it) had earned by then (rule
-- above); 0.00 before the first term, the whole term's interest after its
-- maturity. 50,000.00 paid in on the contract date at 8 % over 91 days:
-- 1,011.11 at maturity, 333.33 after 30 days. NULL for an unknown contract.
CREATE FUNCTION finteresinversion(p_contratoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT finterestramo(c.contratoid, t.inicio, t.vencimiento, t.tasa, t.bruto, p_fecha)
                     FROM fplazosinversion(c.contratoid, p_fecha) t
                    WHERE t.inicio <= p_fecha
                    ORDER BY t.inicio DESC, t.vencimiento DESC
                    LIMIT 1), 0.00)
    FROM contrato c
   WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION finteresinversion(integer,date) FROM PUBLIC;

-- The interest an investment had earned and not been paid at a date (its
-- accrued interest), the one figure every report of deposits shows of it:
-- the investment balances, the deposits analytic and the committee's and
-- the CNBV's deposits reports all read it here.
--   earned  = the interest of each of its terms up to the date
--             (finterestramo: from the term's start, never past its
--             maturity, on the capital it held);
--   paid    = what the books say was paid of it by the date: the gross of
--             each maturity processed on or before the date
--             (vencimientoinversion: its net went to the member, its ISR
--             to the tax). Nothing else pays an investment's interest: the
--             "last interest payment" date kept on the contract is a date
--             typed in its window, not a payment, and counts for nothing;
--   accrued = earned - paid, never below 0.00.
--   desde   = the day the interest owed began to run: the start of the
--             term in force at the date (the contract's date, or the
--             maturity its reinvestment restarted it at); before the first
--             term, the contract's date;
--   dias    = the days from desde to the date, never past that term's
--             maturity and never below 0;
--   capital = what it held over those days (fcapitalinversion).
-- 30,000.00 at 8 % paid in on its contract date, 17/10/2026, a last
-- payment typed as 16/11/2026 and no maturity yet: at 31/12/2026 desde
-- 17/10/2026, dias 14 + 30 + 31 = 75, capital 30,000.00, accrued
-- 30,000 x 8 / 100 x 75 / 360 = 500.00 (not the 45 days from 16/11,
-- 300.00). Reinvested at its maturity, the next day's accrued is that of
-- one day of the new term: the old term's gross was paid.
CREATE FUNCTION finteresdevengado(p_contratoid integer, p_fecha date)
RETURNS TABLE(desde date, dias integer, capital numeric, devengado numeric)
LANGUAGE sql STABLE AS $$
  SELECT t.desde, t.dias, fcapitalinversion(p_contratoid, t.desde, t.desde + t.dias),
         greatest(0.00,
                  coalesce((SELECT sum(finterestramo(p_contratoid, z.inicio, z.vencimiento, z.tasa, z.bruto, p_fecha))
                              FROM fplazosinversion(p_contratoid, p_fecha) z
                             WHERE z.inicio < p_fecha), 0.00)
                  - coalesce((SELECT sum(v.bruto) FROM vencimientoinversion v
                               WHERE v.contratoid = p_contratoid AND v.fecha <= p_fecha), 0.00))
    FROM (SELECT x.inicio AS desde,
                 greatest(0, CASE WHEN x.vencimiento > x.inicio THEN least(p_fecha, x.vencimiento)
                                  ELSE p_fecha END - x.inicio) AS dias
            FROM (SELECT coalesce(
                           (SELECT ARRAY[z.inicio, z.vencimiento] FROM fplazosinversion(p_contratoid, p_fecha) z
                             WHERE z.inicio <= p_fecha ORDER BY z.inicio DESC, z.vencimiento DESC LIMIT 1),
                           ARRAY[c.fechacontrato, c.fechavencimiento]) AS plazo
                    FROM contrato c WHERE c.contratoid = p_contratoid) y
            CROSS JOIN LATERAL (SELECT y.plazo[1] AS inicio, y.plazo[2] AS vencimiento) x) t
$$;
REVOKE EXECUTE ON FUNCTION finteresdevengado(integer, date) FROM PUBLIC;

-- The gross interest, the ISR withheld and the net of p_capital held
-- p_dias days at p_tasa in the product p_producto of branch p_sucursalid
-- (rule above): 20,000.00 at 8.5 % over 28 days with ISR at 0.97 % and
-- nothing exempt: gross 20,000 x 0.085 x 28 / 360 = 132.22, ISR 20,000 x
-- 0.0097 x 28 / 365 = 14.88, net 117.34.
CREATE FUNCTION fliquidacioninversion(p_sucursalid integer, p_producto text, p_capital numeric,
                                      p_tasa numeric, p_dias integer)
RETURNS TABLE(bruto numeric, isr numeric, neto numeric)
LANGUAGE sql STABLE AS $$
  SELECT x.bruto, least(x.isr, x.bruto), x.bruto - least(x.isr, x.bruto)
    FROM (SELECT finteresplazo(p_capital, p_tasa, p_dias) AS bruto,
                 fisrinversion(p_sucursalid, p_producto, p_capital, p_dias) AS isr) x
$$;
REVOKE EXECUTE ON FUNCTION fliquidacioninversion(integer, text, numeric, numeric, integer) FROM PUBLIC;

-- The accrual of an investment over the days from p_desde to p_hasta (a
-- month, both included), one row per term that meets them. A month
-- accrues what the investment's terms had earned by its last day, as they
-- stood that day, less what they had earned by the day before p_desde, as
-- they stood that day (finterestramo over fplazosinversion at each date):
-- so the months of a term add up to the gross its maturity paid, whenever
-- the maturity was processed. Per term: its start, maturity and rate, the
-- days counted (from the later of its start and the day before p_desde,
-- to the earlier of its maturity and p_hasta), the capital it held over
-- them and the interest they earned. A term that did not exist yet on the
-- day before p_desde (a reinvestment processed in the month) counts its
-- days from its own start: whatever it earned before the month had not
-- been accrued by any earlier month, since the days before the
-- reinvestment were still the old term's.
-- 10,000.00 at 8.5 % from 14/11 reinvested on 14/12 as 10,062.86 accrue
-- in December 10,000 x 0.085 x 14 / 360 = 33.06 and, from 14/12,
-- 10,062.86 x 0.085 x 17 / 360 = 40.39.
-- 20,000.00 at 8 % from 01/07 to 29/09, reinvested late on 17/12: July,
-- August and September accrue the first term's 400.00 (133.33 + 137.78 +
-- 128.89); October and November nothing (its term had matured and nothing
-- replaced it yet); December the second term from 29/09 to 28/12 whole,
-- 90 days on what it held, 20,000.00 until 17/12 and 20,352.16 after:
-- (20,000 x 79 + 20,352.16 x 11) / 90 = 20,043.04, x 0.08 x 90 / 360 =
-- 400.86, as much as its maturity pays.
-- Terms that held nothing and earned nothing in the month are left out.
CREATE FUNCTION fdevengoinversion(p_contratoid integer, p_desde date, p_hasta date)
RETURNS TABLE(inicio date, vencimiento date, tasa numeric, dias integer, capital numeric,
              interes numeric)
LANGUAGE sql STABLE AS $$
  SELECT y.inicio, y.vencimiento, y.tasa, greatest(0, y.hasta - y.desde), y.capital, y.interes
    FROM (SELECT t.inicio, t.vencimiento, t.tasa, x.desde, x.hasta,
                 fcapitalinversion(p_contratoid, x.desde, x.hasta) AS capital,
                 finterestramo(p_contratoid, t.inicio, t.vencimiento, t.tasa, t.bruto, p_hasta)
                   - coalesce(finterestramo(p_contratoid, a.inicio, a.vencimiento, a.tasa, a.bruto, p_desde - 1),
                              0.00) AS interes
            FROM fplazosinversion(p_contratoid, p_hasta) t
            LEFT JOIN fplazosinversion(p_contratoid, p_desde - 1) a
              ON a.inicio = t.inicio AND a.vencimiento = t.vencimiento
            CROSS JOIN LATERAL (SELECT CASE WHEN a.inicio IS NULL THEN t.inicio
                                            ELSE greatest(p_desde - 1, t.inicio) END AS desde,
                                       least(p_hasta, t.vencimiento) AS hasta) x
           WHERE t.inicio < p_hasta) y
   WHERE y.interes <> 0 OR (y.hasta > y.desde AND y.capital > 0)
   ORDER BY y.inicio
$$;
REVOKE EXECUTE ON FUNCTION fdevengoinversion(integer, date, date) FROM PUBLIC;

-- What an investment accrued over the days from p_desde to p_hasta (a
-- month): the interest of its rows in fdevengoinversion; 0.00 for none.
CREATE FUNCTION fdevengoinversionmes(p_contratoid integer, p_desde date, p_hasta date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(d.interes), 0.00) FROM fdevengoinversion(p_contratoid, p_desde, p_hasta) d
$$;
REVOKE EXECUTE ON FUNCTION fdevengoinversionmes(integer, date, date) FROM PUBLIC;

-- The whole months from one date to another: 15/01 to 15/03 is 2, 15/01 to
-- 14/03 is 1; never below 0.
CREATE FUNCTION fmesesentre(p_desde date, p_hasta date) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT greatest(0, (extract(year FROM age(p_hasta, p_desde)) * 12
                      + extract(month FROM age(p_hasta, p_desde)))::integer)
$$;
REVOKE EXECUTE ON FUNCTION fmesesentre(date, date) FROM PUBLIC;

-- The leasing table of a contract: a level monthly rent that pays off the
-- contract's amount with interest on the balance.
--
--   n    = the whole months from the contract date to the maturity date
--          (at least 1);
--   i    = the yearly rate / 12 / 100 (the monthly rate);
--   rent = amount x i / (1 - (1 + i)^-n), rounded to cents (amount / n
--          when the rate is 0);
--   row k (1 to n), due k months after the contract date: interest = the
--          balance before the row x i, rounded to cents; capital = rent -
--          interest; the balance goes down by the capital.
--   The last row takes what the rounding left: its capital is the whole
--   balance still owed and its rent that capital plus its interest, so the
--   capitals add up to the amount exactly.
--
-- 12,000.00 at 12 % a year over 12 months: rent 1,066.19; row 1 interest
-- 120.00, capital 946.19; row 12 capital 1,055.58, interest 10.56, rent
-- 1,066.14. No rows for an unknown contract or one without an amount.
CREATE FUNCTION ftabla_arr(p_contratoid integer)
RETURNS TABLE(numero integer, fecha date, renta numeric, interes numeric, capital numeric,
              saldo numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c     contrato%ROWTYPE;
  v_n     integer;
  v_i     numeric;
  v_renta numeric;
  v_saldo numeric;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid;
  IF NOT FOUND OR v_c.monto <= 0 THEN
    RETURN;
  END IF;
  v_n := greatest(1, fmesesentre(v_c.fechacontrato, v_c.fechavencimiento));
  v_i := v_c.tasa / 12 / 100;
  IF v_i = 0 THEN
    v_renta := round(v_c.monto / v_n, 2);
  ELSE
    v_renta := round(v_c.monto * v_i / (1 - power(1 + v_i, -v_n)), 2);
  END IF;
  v_saldo := v_c.monto;
  FOR k IN 1 .. v_n LOOP
    numero := k;
    fecha := (v_c.fechacontrato + make_interval(months => k))::date;
    interes := round(v_saldo * v_i, 2);
    IF k = v_n THEN
      capital := v_saldo;
      renta := capital + interes;
    ELSE
      capital := v_renta - interes;
      renta := v_renta;
    END IF;
    v_saldo := v_saldo - capital;
    saldo := v_saldo;
    RETURN NEXT;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION ftabla_arr(integer) FROM PUBLIC;
