-- The supervision summary sheets of deposits, statistics and financial
-- ratios. No window of the system opens them: they are reached by the
-- regulatory module's permission (626).
--
-- Every sheet takes (branch, exercise, period), 0 as the branch meaning
-- every branch, and reports at the period's last day; an exercise outside
-- 1900-2100 or a period outside 1-12 gives no rows. Every value is text:
-- amounts with two decimals and no thousands separator, dates yyyy-mm-dd,
-- rates as stored. The deposits' figures come from fcaptacionperiodo and
-- fsocialperiodo (448_reportes_comite.sql), which hold the one balance
-- rule of a contract and the accrued interest; an investment's dates,
-- term and rate are those of its term in force at the last day.

-- Deposits for the supervision committee, second layout: a row per
-- savings (classification 1) or fixed-term (2) contract with a balance at
-- the last day (fcaptacionperiodo), 14 columns:
--   0 member key, 1 name, 2 contract number (six digits), 3 branch, 4
--   contract date, 5 kind of account (the product's description), 6 term in
--   days (fixed-term: maturity - contract date; savings 0), 7 maturity date
--   (fixed-term only, blank for savings), 8 yearly rate, 9 average daily
--   balance of the month, 10 days the interest is worked on: savings, the
--   days of the month (their accrual is monthly); fixed-term, the days from
--   the contract date to the last day, never past the maturity (the days
--   the accrued interest counts), 11 capital (the balance), 12 accrued
--   interest not paid, 13 capital + accrued interest.
-- By branch, member key, contract number.
CREATE FUNCTION rcaptacioncomite2(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, contrato text, sucursal text, fechaapertura text,
              tipocuenta text, plazo text, fechavencimiento text, tasa text, saldopromedio text,
              diasintereses text, monto text, interesdevengado text, saldototal text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(626);
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         lpad(c.nocontrato::text, 6, '0'), su.nombre::text, to_char(r.fechacontrato, 'YYYY-MM-DD'),
         p.descripcion::text,
         CASE WHEN r.clasificacion = 2 THEN (r.fechavencimiento - r.fechacontrato)::text ELSE '0' END,
         CASE WHEN r.clasificacion = 2 THEN to_char(r.fechavencimiento, 'YYYY-MM-DD') ELSE '' END,
         r.tasa::text, round(r.promedio, 2)::text,
         CASE WHEN r.clasificacion = 2
              THEN greatest(least(r.fin, r.fechavencimiento) - r.fechacontrato, 0)
              ELSE extract(day FROM r.fin)::integer END::text,
         round(r.saldo, 2)::text, round(r.devengado, 2)::text, round(r.saldo + r.devengado, 2)::text
    FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) r
    JOIN contrato c ON c.contratoid = r.contratoid
    JOIN productop p ON p.clave = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
    JOIN sucursal su ON su.sucursalid = c.sucursalid
   ORDER BY c.sucursalid, cl.clave, c.nocontrato, c.contratoid
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rcaptacioncomite2(integer,integer,integer) FROM PUBLIC;

-- Fixed-term deposits falling due, 5 columns: a row per band of days from
-- the last day to the maturity (maturity - last day): "1 A 30 DIAS",
-- "31 A 90 DIAS", "91 A 180 DIAS", "181 A 365 DIAS", "MAS DE 365 DIAS", and
-- a "TOTAL" row. An investment already due and not yet processed (0 days
-- or fewer) is money to be paid at once: it goes to the first band.
--   1 the capital balance at the last day of the fixed-term (2) contracts
--     of the band with a balance (fcaptacionperiodo; the accrued interest
--     is in the total deposits sheet), 2 how many they are;
--   3 and 4 the balance and the number of loans received from banks and
--     other bodies: the cooperative takes none, so always 0.00 and 0.
-- Every band is shown, with 0.00 and 0 when it holds nothing.
--   Last day 30/06: 10,000.00 due 14/07 (14 days) and 5,000.00 due 28/08
--   (59 days): "1 A 30 DIAS" 10,000.00 1, "31 A 90 DIAS" 5,000.00 1,
--   "TOTAL" 15,000.00 2.
CREATE FUNCTION rcaptacionplazosxvencer(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, saldo text, contratos text, saldoprestamos text, numeroprestamos text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(626);
  WITH plazos AS (
    SELECT r.saldo, r.fechavencimiento - r.fin AS dias
      FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) r
     WHERE r.clasificacion = 2),
  bandas AS (
    SELECT b.orden, b.concepto, coalesce(sum(x.saldo), 0) AS saldo, count(x.saldo) AS n
      FROM fperiodoreporte(p_ejercicio, p_periodo) f
      CROSS JOIN (VALUES (1, '1 A 30 DIAS', NULL::integer, 30), (2, '31 A 90 DIAS', 31, 90),
                         (3, '91 A 180 DIAS', 91, 180), (4, '181 A 365 DIAS', 181, 365),
                         (5, 'MAS DE 365 DIAS', 366, NULL::integer)) b(orden, concepto, desde, hasta)
      LEFT JOIN plazos x ON (b.desde IS NULL OR x.dias >= b.desde) AND (b.hasta IS NULL OR x.dias <= b.hasta)
     GROUP BY b.orden, b.concepto)
  SELECT t.concepto, round(t.saldo, 2)::text, t.n::text, '0.00'::text, '0'::text
    FROM (SELECT orden, concepto, saldo, n FROM bandas
          UNION ALL
          SELECT 6, 'TOTAL', sum(saldo), sum(n) FROM bandas HAVING count(*) > 0) t
   ORDER BY t.orden
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rcaptacionplazosxvencer(integer,integer,integer) FROM PUBLIC;

-- Total deposits, 6 columns: a row per kind of product that takes
-- deposits (savings on demand 1, fixed-term 2, social capital 3, by the
-- classification's description; leasing is a debt of the member, not a
-- deposit) and a "TOTAL" row with the sums:
--   1 capital: the balances above 0.00 at the last day (fcaptacionperiodo,
--     fsocialperiodo);
--   2 accrued interest not paid at the last day (fcaptacionperiodo: the
--     fixed-term interest of the term up to the last day; savings and
--     social capital 0.00);
--   3 capital + accrued interest;
--   4 interest of the month: the gross interest of the maturities processed
--     in the month (vencimientoinversion dated in it, ISR withheld
--     included), by the investment's branch. Savings and social capital
--     0.00: their interest is worked out on request and never credited to
--     the contracts;
--   5 fees of the month: 0.00, the system charges no fee on deposits.
--   A savings balance of 7,500.00 and investments of 10,000.00 (35.00
--   accrued) and 5,000.00 (10.00 accrued), one maturity of the month with
--   80.00 gross: savings 7,500.00 0.00 7,500.00 0.00 0.00; fixed-term
--   15,000.00 45.00 15,045.00 80.00 0.00.
CREATE FUNCTION rcaptaciontotal(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, capital text, interesdevengado text, saldototal text, interesmes text,
              comisionesmes text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(626);
  WITH f AS (SELECT * FROM fperiodoreporte(p_ejercicio, p_periodo)),
  saldos AS (
    SELECT r.clasificacion, r.saldo, r.devengado
      FROM fcaptacionperiodo(p_sucursalid, p_ejercicio, p_periodo) r
    UNION ALL
    SELECT 3, s.saldo, 0 FROM fsocialperiodo(p_sucursalid, p_ejercicio, p_periodo) s),
  intereses AS (
    SELECT p.clasificacionproductoid AS clasificacion, sum(v.bruto) AS interes
      FROM f JOIN vencimientoinversion v ON v.fecha BETWEEN f.desde AND f.fin
      JOIN contrato c ON c.contratoid = v.contratoid
      JOIN productop p ON p.clave = c.producto
     WHERE coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid
     GROUP BY p.clasificacionproductoid),
  tipos AS (
    SELECT k.clasificacionproductoid AS orden, k.descripcion::text AS concepto,
           coalesce((SELECT sum(s.saldo) FROM saldos s WHERE s.clasificacion = k.clasificacionproductoid), 0)
             AS capital,
           coalesce((SELECT sum(s.devengado) FROM saldos s WHERE s.clasificacion = k.clasificacionproductoid), 0)
             AS devengado,
           coalesce((SELECT i.interes FROM intereses i WHERE i.clasificacion = k.clasificacionproductoid), 0)
             AS interes
      FROM f CROSS JOIN clasificacionproducto k
     WHERE k.clasificacionproductoid IN (1, 2, 3))
  SELECT t.concepto, round(t.capital, 2)::text, round(t.devengado, 2)::text,
         round(t.capital + t.devengado, 2)::text, round(t.interes, 2)::text, '0.00'::text
    FROM (SELECT * FROM tipos
          UNION ALL
          SELECT 1000, 'TOTAL', sum(capital), sum(devengado), sum(interes) FROM tipos HAVING count(*) > 0) t
   ORDER BY t.orden
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rcaptaciontotal(integer,integer,integer) FROM PUBLIC;

-- Statistical data, 4 columns: the rows "SOCIOS" (members), "CUENTAS DE
-- AHORRO E INVERSION" (savings and fixed-term contracts with a balance)
-- and "PRESTAMOS" (loans in the portfolio, not written off), each counted
-- by fconteosucursal's rules (the member's, the contract's, the loan's
-- branch) at three dates: 1 the period's last day, 2 the last day of the
-- month before, 3 the period's last day a year before. A member counts at
-- a date when the dated history of its status has it active then.
CREATE FUNCTION rdatosestadisticos(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, total1 text, total2 text, total3 text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(626);
  WITH fechas(columna, ejercicio, periodo) AS (
    SELECT * FROM (VALUES (1, p_ejercicio, p_periodo),
                          (2, CASE WHEN p_periodo = 1 THEN p_ejercicio - 1 ELSE p_ejercicio END,
                              CASE WHEN p_periodo = 1 THEN 12 ELSE p_periodo - 1 END),
                          (3, p_ejercicio - 1, p_periodo)) v
     WHERE EXISTS (SELECT 1 FROM fperiodoreporte(p_ejercicio, p_periodo))),
  conteos AS (
    SELECT d.columna, coalesce(sum(c.socios), 0) AS socios, coalesce(sum(c.contratos), 0) AS contratos,
           coalesce(sum(c.prestamos), 0) AS prestamos
      FROM fechas d
      LEFT JOIN LATERAL fconteosucursal(d.ejercicio, d.periodo) c
             ON coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid
     GROUP BY d.columna)
  SELECT l.concepto,
         max(l.valor) FILTER (WHERE l.columna = 1)::text,
         max(l.valor) FILTER (WHERE l.columna = 2)::text,
         max(l.valor) FILTER (WHERE l.columna = 3)::text
    FROM conteos c
    CROSS JOIN LATERAL (VALUES (1, 'SOCIOS', c.columna, c.socios),
                               (2, 'CUENTAS DE AHORRO E INVERSION', c.columna, c.contratos),
                               (3, 'PRESTAMOS', c.columna, c.prestamos)) l(orden, concepto, columna, valor)
   GROUP BY l.orden, l.concepto
   ORDER BY l.orden
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rdatosestadisticos(integer,integer,integer) FROM PUBLIC;

-- Financial ratios, 7 columns: a row per ratio of indicadorfinanciero, by
-- its order: 0 ratio, 1 objective, 2 formula, 3 the accounts (numerator's
-- prefixes, "/", denominator's), 4 the calculation "N / D", 5 the index and
-- 6 the supervisor's parameter.
--   N = the sum of the ledger balances at the last day of the numerator's
--     prefixes, D the same of the denominator's (fsaldosprefijos: the
--     balances of the applied entries of the books up to the period, by
--     fsaldoscuenta's rule, of the branch or of every branch; an account
--     counted once per prefix);
--   index = N / D x factor, to two decimals; "N/D" when D is 0.00.
--   Overdue portfolio 150.00 over a portfolio of 1,000.00 + 150.00,
--   factor 100: "150.00 / 1150.00", index 13.04.
CREATE FUNCTION rindicadoresfinancieros(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(razon text, objetivo text, formula text, cuentas text, calculo text, indice text,
              parametro text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(626);
  WITH razones AS (
    SELECT i.indicadorid, i.orden, i.razon, i.objetivo, i.formula, i.factor, i.parametro,
           i.numerador, i.denominador,
           ARRAY(SELECT btrim(x) FROM unnest(string_to_array(i.numerador, ',')) x WHERE btrim(x) <> '')
             AS pnum,
           ARRAY(SELECT btrim(x) FROM unnest(string_to_array(i.denominador, ',')) x WHERE btrim(x) <> '')
             AS pden
      FROM indicadorfinanciero i),
  saldos AS (
    SELECT * FROM fsaldosprefijos(p_sucursalid, p_ejercicio, p_periodo,
                                  ARRAY(SELECT DISTINCT x FROM razones r, unnest(r.pnum || r.pden) x))),
  cifras AS (
    SELECT r.*,
           round((SELECT coalesce(sum(s.saldo), 0) FROM saldos s WHERE s.prefijo = ANY (r.pnum)), 2) AS n,
           round((SELECT coalesce(sum(s.saldo), 0) FROM saldos s WHERE s.prefijo = ANY (r.pden)), 2) AS d
      FROM razones r
     WHERE EXISTS (SELECT 1 FROM fperiodoreporte(p_ejercicio, p_periodo)))
  SELECT c.razon::text, c.objetivo::text, c.formula::text,
         array_to_string(c.pnum, ',') || ' / ' || array_to_string(c.pden, ','),
         c.n::text || ' / ' || c.d::text,
         CASE WHEN c.d = 0 THEN 'N/D' ELSE round(c.n / c.d * c.factor, 2)::text END,
         c.parametro::text
    FROM cifras c
   ORDER BY c.orden, c.indicadorid
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rindicadoresfinancieros(integer,integer,integer) FROM PUBLIC;
