-- The federation's analytic of deposits: the members' savings and
-- investment contracts of a branch (0: every branch) at the end of an
-- accounting month, one row each, with their balances, interest, rate,
-- term and dates. The federation's official layout is not at hand: the
-- columns are the window's, and what each holds is our best effort from
-- what this database keeps, written here.
--
-- Which contracts: those of savings on demand (classification 1) and of
-- fixed-term investments (2) that were open at the month's end:
--   * opened on or before it: the contract date, or its first movement
--     when that comes earlier (an investment's term, dates and rate are
--     those in force at the month's end, fplazocontrato: a reinvestment
--     after it does not move them);
--   * not cancelled by then: a contract is kept no date of its
--     cancellation, so a cancelled one (status 3) counts while it still
--     held money at the month's end or moved after it; one still in
--     process (status 5) was never opened.
-- Share capital (3) is the members' capital and leasing (4) a debt to the
-- cooperative: neither is a deposit, and both are left out (the one rule
-- of which products take deposits, fproductodeposito).
--
-- Money, per contract (d = the days of the month, fin = its last day):
--   balance at a date = the balance after its last movement dated on or
--     before it, 0.00 before the first one (the balance inquiry's rule);
--   capital          = the balance at fin;
--   interesdevengado = the interest accrued and not yet paid at fin, the
--     figure the committee's and the CNBV's deposits reports show: read
--     from fcaptacionperiodo (448_reportes_comite.sql), whose rule is
--     written there (an investment's, finteresdevengado: what its terms
--     earned by fin less what its processed maturities paid; 0.00 for
--     savings on demand, whose interest is credited month by month). A
--     contract that holds nothing at fin owes no interest: 0.00;
--   saldocierre      = capital + interesdevengado;
--   saldopromedio    = the sum of the balance at each day of the month / d,
--     to cents;
--   tasa             = the yearly rate the month's interest is worked with,
--     as kept (never rounded): a savings contract's own, or its product's
--     of fin when the contract has none (ftasasproductos); an investment's
--     own;
--   interesmes       = the interest the month accrued, as the accrual of
--     the month gives it (sdevengamientoahorro, sdevengamientoinversion):
--       savings:     saldopromedio x tasa / 100 x d / 360, to cents; in a
--                    month in which the product's rate changed, for a
--                    contract on the product's rate, per stretch of days
--                    at one rate (finteresahorro);
--       investments: the investment's accrual of the month
--                    (fdevengoinversionmes, 421_contrato_consultas.sql: the
--                    interest of the month's days in each of its terms, on
--                    the capital it held, x rate / 100 x days / 360, to
--                    cents);
--   dias             = d;
--   plazo            = an investment's days from its contract date to its
--     maturity; 0 for savings on demand, which have no maturity;
--   fechavencimiento = an investment's maturity; '' for savings on demand;
--   diasporvencer    = maturity - fin, never below 0 (0 for savings);
--   ultimodeposito   = the date of its last deposit dated on or before fin,
--     leaving out the deposits a folio cancellation undid and the
--     cancellations' own opposite lines (fultimodeposito, the committee's
--     report's rule too); '' when none.
--   6 % on 10,000.00 the first 15 days of June and 20,000.00 the last 15:
--   saldopromedio 15,000.00, interesmes 15,000 x 0.06 x 30 / 360 = 75.00.
--   An investment of 10,000.00 at 9 % from 16 June: at 30 June
--   interesdevengado 10,000 x 0.09 x 14 / 360 = 35.00, saldocierre 10,035.00.
-- Dates as dd/mm/yyyy. tipodeposito: 'A LA VISTA' (savings) or 'A PLAZO'
-- (investments). Rows by member key and contract number.
CREATE FUNCTION ranaliticocaptacion(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, sucursal text, producto text, tipodeposito text, capital numeric,
              interesdevengado numeric, saldocierre numeric, interesmes numeric, saldopromedio numeric,
              dias integer, tasa numeric, plazo integer, fechaapertura text, fechavencimiento text,
              diasporvencer integer, ultimodeposito text, contrato integer)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_ini  date;
  v_fin  date;
  v_dias integer;
BEGIN
  PERFORM fverificapermiso(642);
  PERFORM fvalidames(p_ejercicio, p_periodo, 12);
  v_ini := make_date(p_ejercicio, p_periodo, 1);
  v_fin := (v_ini + interval '1 month')::date - 1;
  v_dias := v_fin - v_ini + 1;
  RETURN QUERY
  WITH k AS MATERIALIZED (
    SELECT c.contratoid, c.sucursalid, c.clienteid, c.nocontrato, z.fechacontrato, z.fechavencimiento,
           z.monto, c.estatuscontratoid, p.clasificacionproductoid AS clase, p.descripcion,
           CASE WHEN p.clasificacionproductoid = 1 AND z.tasa = 0 THEN t.tasa ELSE z.tasa END AS tasa,
           p.clasificacionproductoid = 1 AND z.tasa = 0 AND t.cambia AS tramos
      FROM contrato c
      JOIN productop p ON p.clave = c.producto
      JOIN ftasasproductos(v_ini, v_fin) t ON t.producto = c.producto
      CROSS JOIN LATERAL fplazocontrato(c.contratoid, v_fin) z
     WHERE fproductodeposito(p.clasificacionproductoid)
       AND c.estatuscontratoid <> 5
       AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)),
  -- Every movement of those contracts, read once.
  m AS MATERIALIZED (
    SELECT mo.contratoid, mo.movimientoid, mo.fecha, mo.saldo
      FROM movimientoahorro mo
      JOIN k ON k.contratoid = mo.contratoid),
  -- Per contract, in one pass: the balance after its last movement up to
  -- the month's end (the capital) and up to the day before it began; the
  -- last is the latest by date, then by registration, which is the order
  -- in which ARRAY[days, id, balance] compares.
  mov AS (
    SELECT m.contratoid,
           (max(ARRAY[m.fecha - DATE '1900-01-01', m.movimientoid, m.saldo])
              FILTER (WHERE m.fecha <= v_fin))[3] AS capital,
           (max(ARRAY[m.fecha - DATE '1900-01-01', m.movimientoid, m.saldo])
              FILTER (WHERE m.fecha < v_ini))[3] AS inicial,
           min(m.fecha) AS primero, max(m.fecha) AS ultimo
      FROM m
     GROUP BY m.contratoid),
  -- The balance each contract closed with each day of the month it moved.
  cierre AS (
    SELECT m.contratoid, m.fecha, (max(ARRAY[m.movimientoid, m.saldo]))[2] AS saldo
      FROM m
     WHERE m.fecha BETWEEN v_ini AND v_fin
     GROUP BY m.contratoid, m.fecha),
  -- The month as stretches of days at one balance: from its first day at the
  -- balance it began with, then from each day that moved at that day's
  -- closing balance, each stretch up to the next one (or the month's end).
  tramo AS (
    SELECT t.contratoid, t.saldo,
           coalesce(lead(t.desde) OVER (PARTITION BY t.contratoid ORDER BY t.desde, t.orden), v_fin + 1)
             - t.desde AS dias
      FROM (SELECT mv.contratoid, v_ini AS desde, 0 AS orden, mv.inicial AS saldo
              FROM mov mv WHERE mv.inicial IS NOT NULL
            UNION ALL
            SELECT x.contratoid, x.fecha, 1, x.saldo FROM cierre x) t),
  promedio AS (
    SELECT t.contratoid, round(sum(t.saldo * t.dias) / v_dias, 2) AS saldo
      FROM tramo t
     GROUP BY t.contratoid),
  -- The interest accrued and not paid at the month's end, by the deposits
  -- reports' one rule.
  devengo AS (
    SELECT x.contratoid, x.devengado FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) x),
  r AS (
    SELECT k.*, coalesce(mv.capital, 0.00) AS capital, coalesce(pr.saldo, 0.00) AS promedio,
           ud.fecha AS ultimodeposito, round(coalesce(dv.devengado, 0.00), 2) AS devengado
      FROM k
      LEFT JOIN mov mv ON mv.contratoid = k.contratoid
      LEFT JOIN LATERAL fultimodeposito(k.contratoid, v_fin) ud ON true
      LEFT JOIN promedio pr ON pr.contratoid = k.contratoid
      LEFT JOIN devengo dv ON dv.contratoid = k.contratoid
     WHERE (k.fechacontrato <= v_fin OR mv.primero <= v_fin)
       AND (k.estatuscontratoid <> 3 OR coalesce(mv.capital, 0) > 0 OR mv.ultimo > v_fin))
  SELECT btrim(cl.clave)::text, fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre),
         btrim(s.nombre)::text, btrim(r.descripcion)::text,
         CASE r.clase WHEN 1 THEN 'A LA VISTA' ELSE 'A PLAZO' END,
         r.capital, r.devengado, r.capital + r.devengado,
         CASE WHEN r.clase = 1 AND r.tramos THEN finteresahorro(r.contratoid, v_ini, v_fin, r.promedio)
              WHEN r.clase = 1 THEN round(r.promedio * r.tasa / 100 * v_dias / 360, 2)
              ELSE fdevengoinversionmes(r.contratoid, v_ini, v_fin) END,
         r.promedio, v_dias, r.tasa::numeric,
         CASE WHEN r.clase = 2 THEN r.fechavencimiento - r.fechacontrato ELSE 0 END,
         to_char(r.fechacontrato, 'DD/MM/YYYY'),
         CASE WHEN r.clase = 2 THEN to_char(r.fechavencimiento, 'DD/MM/YYYY') ELSE '' END,
         CASE WHEN r.clase = 2 THEN greatest(0, r.fechavencimiento - v_fin) ELSE 0 END,
         coalesce(to_char(r.ultimodeposito, 'DD/MM/YYYY'), ''),
         r.nocontrato
    FROM r
    JOIN cliente cl ON cl.clienteid = r.clienteid
    JOIN sucursal s ON s.sucursalid = r.sucursalid
   ORDER BY cl.clave, r.nocontrato, r.contratoid;
END
$$;
