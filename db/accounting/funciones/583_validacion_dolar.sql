-- The figure validation report and the dollar value report.

-- ---------------------------------------------------------------- figures
--
-- rvalidacioncifras: one row per concept of conceptovalidacion, in `orden`
-- (then id), nine texts:
--   concepto; "Periodo 1" .. "Periodo 6"; "Presupuesto"; "Variación".
-- The six periods are the six months ending at the period asked: Periodo 6
-- is that month itself, Periodo 5 the month before, and so on back into
-- the previous exercise when the period is below 6 (period 2 of 2031 gives
-- 09/2030 .. 02/2031).
-- A month's figure is the closing balance of the books at the month's end
-- by the one balance rule of the statements (fsaldoscuenta: applied,
-- uncancelled entries, balances carried from the months before), whether
-- the branch's period is open, accrued or closed; a month with nothing
-- booked up to it is 0.00. Branch 0 is every branch.
-- A concept's figure is the balance of its prefix by fsaldosprefijos
-- (576_regulatorio_filas.sql): the accounts whose key starts with it, each
-- line of the books counted once. Balances are as the rule signs them (by
-- each account's nature, its usual figure positive).
-- Presupuesto is the budget of the concept for the period and branch
-- (branch 0: the institution's budget row), 0.00 when none.
-- Variación = Periodo 6 - Presupuesto.
-- Figures with two decimals and thousands commas ("12,345.60"), as the
-- window shows, prints and exports them. A period outside 1-12 or an
-- exercise outside 1900-2100 gives no rows.
CREATE FUNCTION rvalidacioncifras(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, periodo1 text, periodo2 text, periodo3 text, periodo4 text, periodo5 text,
              periodo6 text, presupuesto text, variacion text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(634);
  IF p_periodo IS NULL OR p_ejercicio IS NULL OR p_periodo NOT BETWEEN 1 AND 12
     OR p_ejercicio NOT BETWEEN 1900 AND 2100 THEN
    RETURN;
  END IF;
  RETURN QUERY
  WITH meses AS (
    -- months counted from year 0: k = 6 is the period asked
    SELECT k, (p_ejercicio * 12 + p_periodo - 1 - (6 - k)) / 12 AS ejercicio,
           (p_ejercicio * 12 + p_periodo - 1 - (6 - k)) % 12 + 1 AS periodo
      FROM generate_series(1, 6) k),
  -- One reading of the books a month for every concept's prefix
  -- (fsaldosprefijos: each line counted once under a prefix).
  cifras AS (
    SELECT cv.conceptoid, m.k, p.saldo
      FROM meses m
      CROSS JOIN LATERAL fsaldosprefijos(coalesce(p_sucursalid, 0), m.ejercicio, m.periodo,
                                         ARRAY(SELECT DISTINCT c.cuenta::text FROM conceptovalidacion c)) p
      JOIN conceptovalidacion cv ON cv.cuenta::text = p.prefijo),
  tabla AS (
    SELECT cv.conceptoid, cv.orden, cv.concepto,
           array_agg(f.saldo ORDER BY f.k) AS p,
           coalesce((SELECT pr.monto FROM presupuesto pr
                      WHERE pr.conceptoid = cv.conceptoid AND pr.ejercicio = p_ejercicio
                        AND pr.periodo = p_periodo AND pr.sucursalid = coalesce(p_sucursalid, 0)), 0) AS pres
      FROM conceptovalidacion cv
      JOIN cifras f ON f.conceptoid = cv.conceptoid
     GROUP BY cv.conceptoid, cv.orden, cv.concepto)
  SELECT t.concepto::text,
         fformatoimporte(t.p[1]), fformatoimporte(t.p[2]), fformatoimporte(t.p[3]),
         fformatoimporte(t.p[4]), fformatoimporte(t.p[5]), fformatoimporte(t.p[6]),
         fformatoimporte(t.pres), fformatoimporte(t.p[6] - t.pres)
    FROM tabla t
   ORDER BY t.orden, t.conceptoid;
END
$$;

-- ---------------------------------------------------------------- dollar
--
-- rvalordolar: one row per date from p_desde to p_hasta that has a rate in
-- tipocambio, in date order, two texts: the date (yyyy-mm-dd) and the rate
-- in pesos with four decimals. For a branch its own rate of the date comes
-- before the institution's (branch 0); the consolidated report (branch 0)
-- shows the institution's rates only. A date without a rate of either is
-- left out (no rate carried from an earlier date). A range whose start
-- comes after its end gives no rows.
CREATE FUNCTION rvalordolar(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(fecha text, tipocambio text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(1109);
  PERFORM fverificafechas(p_desde, p_hasta);
  RETURN QUERY
  SELECT DISTINCT ON (t.fecha) to_char(t.fecha, 'YYYY-MM-DD'), to_char(round(t.valor, 4), 'FM9999999990.0000')
    FROM tipocambio t
   WHERE t.fecha BETWEEN p_desde AND p_hasta
     AND t.sucursalid IN (0, coalesce(p_sucursalid, 0))
   ORDER BY t.fecha, t.sucursalid DESC;
END
$$;
