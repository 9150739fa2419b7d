-- The balance sheet (of a period, by month of an exercise, by branch), the
-- statement of changes in capital and the catalogue annexes. Every figure
-- is a final balance of the balance rule written beside fsaldoslibro
-- (550_saldos_sat.sql), read through fsaldosbalance or fsaldoscuenta:
-- period 13 is the exercise's closing, which counts there and in every
-- later period, never in months 1 to 12. The result of an exercise is the
-- one rule written below ("the result of the exercise"), which the income
-- statement reads too.

-- ---------------------------------------------------------------- helpers

-- The last day a period of an exercise speaks of: the month's last day, and
-- 31/12 for period 13 (the closing).
CREATE FUNCTION ffinperiodo(p_ejercicio integer, p_periodo integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
  SELECT (make_date(p_ejercicio, least(p_periodo, 12), 1) + interval '1 month' - interval '1 day')::date
$$;
REVOKE EXECUTE ON FUNCTION ffinperiodo(integer,integer) FROM PUBLIC;

-- A figure as a statement shows it: in pesos, or "en miles" (p_miles = 1)
-- rounded to cents from the exact amount divided by 1,000, each figure on
-- its own (a total in thousands is its exact total divided, not the sum of
-- the rounded lines).
CREATE FUNCTION fimporteestado(p_importe numeric, p_miles integer) RETURNS numeric(16,2)
LANGUAGE sql IMMUTABLE AS $$
  SELECT round(CASE WHEN p_miles = 1 THEN round(p_importe / 1000, 2) ELSE p_importe END, 2)
$$;
REVOKE EXECUTE ON FUNCTION fimporteestado(numeric,integer) FROM PUBLIC;

-- The heading of a statement: the institution, the branch (or
-- CONSOLIDADO), the title and, in thousands, "(Miles de pesos)".
CREATE FUNCTION fencabezadoestado(p_sucursal text, p_titulo text, p_miles integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT '<h2 align="center">' || fxmltexto(finstitucionestado()) || '</h2>'
         || '<p align="center">' || fxmltexto(p_sucursal) || '</p>'
         || '<h3 align="center">' || fxmltexto(p_titulo) || '</h3>'
         || CASE WHEN p_miles = 1 THEN '<p align="center">(Miles de pesos)</p>' ELSE '' END
         || '<br/>'
$$;
REVOKE EXECUTE ON FUNCTION fencabezadoestado(text,text,integer) FROM PUBLIC;

-- A statement as one markup text: the heading (fencabezadoestado, with the
-- branch's name or CONSOLIDADO), the statement's own body, and the
-- signatures of the branch's GERENTE and CONTADOR (fsucursalestado), the
-- whole inside <html><body> so that the spreadsheet reads one document. A
-- NULL body gives NULL.
CREATE FUNCTION fdocumentoestado(p_sucursalid integer, p_titulo text, p_miles integer, p_cuerpo text)
RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT '<html><body>' || fencabezadoestado(s.nombre, p_titulo, p_miles) || p_cuerpo
         || fxmlfirmas(ARRAY[s.gerente, s.contador], ARRAY['GERENTE', 'CONTADOR']) || '</body></html>'
    FROM fsucursalestado(p_sucursalid) s
$$;
REVOKE EXECUTE ON FUNCTION fdocumentoestado(integer,text,integer,text) FROM PUBLIC;

-- ---------------------------------------------------------------- the result of the exercise
--
-- The rule. The result of exercise E of a branch (0: every branch) over its
-- periods D to H is what its income and expense accounts MOVED in them, not
-- a balance: the lines of the books (flibro) of those periods of E, each
-- account with every account that accumulates into it, at any depth,
-- signed by the nature of its section whatever the account's own:
--   income (rubro 3):   abono - cargo
--   expense (rubro 4):  cargo - abono
-- so a refund booked as a debit to an income account lowers the income.
-- Periods are those of the balance rule (550_saldos_sat.sql): 1 to 12 the
-- months, 13 the exercise's closing (the entry pcierraejercicio writes),
-- which sets the income and expense accounts at zero and so moves them by
-- minus the result it carries into capital.
--
-- The result is the income roots (the accounts that accumulate into none)
-- less the expense roots, so an account outside the ledger accounts still
-- counts. "The result of exercise E up to period P" (R) is that of periods
-- 1 to P with the closing left apart (months 1 to 12 for P = 13): the
-- closing makes no income nor expense of its own, so closing an exercise
-- changes no figure of its result. What the closing carried into capital
-- (T) is minus the closing's own movement of those roots: something only
-- in period 13 of a closed exercise (of every branch that closed it, for
-- branch 0). The statements read the rule in two ways, each in one reading
-- of the books:
--   fresultadocuentas, the movements of every income and expense account
--     in ranges of months (the closing apart): the income statement
--     (fresultadolineas, 558_resultados.sql), whose RESULTADO DEL
--     EJERCICIO of months 1 to P is R;
--   fsaldosbalance, with every account's balance at the end of P, the part
--     of it that E's months 1 to P moved (ejercicio: R, on the income and
--     expense roots) and the part its closing moved (cierre: minus T): the
--     balance sheet (fbalancelineas), whose RESULTADO DEL EJERCICIO is R -
--     T, the part of the result the closing has not carried into capital
--     yet (all of it in months 1 to 12; none once the exercise is closed,
--     from period 13 on), and the changes in capital (fcambioscapital),
--     which shows R and its transfer T apart.
-- Reading the balances and the exercise's part of them together keeps the
-- balance sheet of a month at the cost of its trial balance: one pass over
-- the lines up to the month.

-- Every income and expense account (rubros 3 and 4) with its movements in
-- each range of months of the exercise by the rule above: range k (months
-- p_desde[k] to p_hasta[k]; the closing is left apart, so 13 counts as 12;
-- an empty range when p_desde[k] > p_hasta[k]) is block k, every account in
-- every block (0 without movements). Several ranges are worked out in one
-- reading of the books. raiz marks the accounts that accumulate into none.
-- A plain query, inlined into the statement that reads it with the branch
-- and the months known: no argument of a call to it may hold a sub-select,
-- which would have it planned apart without them.
CREATE FUNCTION fresultadocuentas(p_sucursalid integer, p_ejercicio integer, p_desde integer[], p_hasta integer[])
RETURNS TABLE(bloque integer, cuenta char(40), rubro integer, raiz boolean, ctamayor integer, nombre text,
              importe numeric)
LANGUAGE sql STABLE AS $$
  WITH rangos AS (
    SELECT r.i::integer AS bloque, r.desde, least(r.hasta, 12) AS hasta
      FROM unnest(p_desde, p_hasta) WITH ORDINALITY AS r(desde, hasta, i)),
  -- Each month of each range with its block, worked out apart: the lines
  -- are read once and each joins the blocks of its month by equality
  -- (folded into the query, the planner would read the books once per
  -- range).
  meses AS MATERIALIZED (
    SELECT m.mes, r.bloque FROM rangos r, generate_series(r.desde, r.hasta) AS m(mes)),
  -- The roll-up of the chart, worked once for the two uses below.
  cadena AS (
    SELECT k.subcuenta, k.cuenta FROM fcadenacuentas() k),
  -- The exercise's months from the first any range starts to the last any
  -- ends (the lines are picked by their period rows, so only those rows'
  -- lines are read; the books up to month 12 leave the closing out), only
  -- the lines of the accounts that roll up into an income or expense
  -- account: abono - cargo of each block and account.
  libro AS (
    SELECT x.bloque, l.cuenta, sum(l.abono - l.cargo) AS neto
      FROM flibro(p_sucursalid, p_ejercicio * 100 + 12, NULL, NULL) l
      JOIN meses x ON x.mes = l.periodo
     WHERE l.ejercicio = p_ejercicio
       AND l.periodo >= ANY (p_desde) AND l.periodo <= ANY (p_hasta)
       AND l.cuenta IN (SELECT rtrim(k.subcuenta) FROM cadena k JOIN catalogo c ON c.cuenta = k.cuenta
                         WHERE c.rubro IN (3, 4))
     GROUP BY x.bloque, l.cuenta),
  porbloque AS (
    SELECT l.bloque, k.cuenta, sum(l.neto) AS neto
      FROM libro l JOIN cadena k ON k.subcuenta = l.cuenta::char(40)
     GROUP BY l.bloque, k.cuenta)
  SELECT r.bloque, c.cuenta, c.rubro, c.acumula = '<NINGUNA>', c.ctamayor, btrim(c.nombre),
         CASE WHEN c.rubro = 3 THEN 1 ELSE -1 END * coalesce(b.neto, 0)
    FROM rangos r
   CROSS JOIN catalogo c
    LEFT JOIN porbloque b ON b.bloque = r.bloque AND b.cuenta = c.cuenta
   WHERE c.rubro IN (3, 4)
$$;
REVOKE EXECUTE ON FUNCTION fresultadocuentas(integer,integer,integer[],integer[]) FROM PUBLIC;

-- ---------------------------------------------------------------- balances of the statements
--
-- The final balance of every account of the balance sheet and of the
-- result (rubros 0 ACTIVO, 1 PASIVO, 2 CAPITAL, 3 INGRESOS, 4 EGRESOS) at
-- the end of period P (13: the closing; 0: the exercise's opening) of
-- exercise E, one branch or every branch (0), by the nature of its section,
-- whatever the account's own:
--   ACTIVO and EGRESOS are deudoras: saldo = sum(cargo - abono)
--   PASIVO, CAPITAL and INGRESOS are acreedoras: saldo = sum(abono - cargo)
-- so a contra account (an acreedora inside ACTIVO, say) comes out
-- negative. The lines are those of the balance rule written beside
-- fsaldoslibro (550_saldos_sat.sql): flibro up to the period, each account
-- with every account that accumulates into it (fcadenacuentas), the same
-- final balance the trial balance gives, turned to the section's side. In
-- the same reading, by the rule of the result above, the two parts of it
-- that exercise E made, on the same side:
--   ejercicio  what E's months 1 to P moved (1 to 12 for P = 13);
--   cierre     what E's closing moved: 0 unless P is 13.
-- So saldo - ejercicio - cierre is the balance at E's opening (every line
-- before its period 1, the previous exercise's closing included) and
-- saldo - cierre the balance at the end of month P (12 for P = 13). Every
-- account of those rubros is present: one the books say nothing of has 0.
-- raiz marks the accounts that accumulate into none, whose balances add up
-- a rubro with every line counted once.
CREATE FUNCTION fsaldosbalance(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta char(40), rubro integer, raiz boolean, ctamayor integer, nombre text, saldo numeric,
              ejercicio numeric, cierre numeric)
LANGUAGE sql STABLE AS $$
  WITH movs AS (
    SELECT l.cuenta, sum(l.cargo - l.abono) AS saldo,
           sum(l.cargo - l.abono) FILTER (WHERE l.ejercicio = p_ejercicio AND NOT l.cierre) AS ejercicio,
           sum(l.cargo - l.abono) FILTER (WHERE l.ejercicio = p_ejercicio AND l.cierre) AS cierre
      FROM flibro(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL) l
     GROUP BY l.cuenta),
  totales AS (
    SELECT k.cuenta, sum(m.saldo) AS saldo, sum(m.ejercicio) AS ejercicio, sum(m.cierre) AS cierre
      FROM movs m JOIN fcadenacuentas() k ON k.subcuenta = m.cuenta::char(40)
     GROUP BY k.cuenta)
  SELECT c.cuenta, c.rubro, c.acumula = '<NINGUNA>', c.ctamayor, btrim(c.nombre),
         x.signo * coalesce(t.saldo, 0), x.signo * coalesce(t.ejercicio, 0), x.signo * coalesce(t.cierre, 0)
    FROM catalogo c
   CROSS JOIN LATERAL (SELECT CASE WHEN c.rubro IN (0, 4) THEN 1 ELSE -1 END AS signo) x
    LEFT JOIN totales t ON t.cuenta = c.cuenta
   WHERE c.rubro BETWEEN 0 AND 4
$$;
REVOKE EXECUTE ON FUNCTION fsaldosbalance(integer,integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- the balance sheet's lines
--
-- The one set of lines every balance sheet shows (the statement of a
-- period, the months of an exercise, the branches side by side), in order:
--
--   ACTIVO                       heading (no amount)
--     every account of rubro 0 that is a ledger account (ctamayor 1), by
--     number, with its final balance
--   TOTAL ACTIVO                 the rubro 0 root accounts' balances
--   PASIVO                       heading
--     the rubro 1 ledger accounts
--   TOTAL PASIVO                 the rubro 1 roots
--   CAPITAL                      heading
--     the rubro 2 ledger accounts
--   RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS
--                                what the earlier exercises made and no
--                                closing carried into capital
--   RESULTADO DEL EJERCICIO      the exercise's own result up to the
--                                period, less what its closing carried
--                                into capital (R - T of the rule)
--   TOTAL CAPITAL                the rubro 2 roots + both results
--   TOTAL PASIVO Y CAPITAL       TOTAL PASIVO + TOTAL CAPITAL
--
-- Balances as fsaldosbalance gives them (by the section's nature). The
-- totals come from the roots, not from the lines shown, so an account
-- outside the ledger accounts still counts.
--
-- The two results split the income and expense balances at the period's
-- end (the income roots less the expense roots, every line of the books up
-- to the period) by exercise. RESULTADO DEL EJERCICIO is their part that
-- the exercise's periods 1 to the period moved (fsaldosbalance's ejercicio
-- and cierre: R - T of the rule of the result), the same figure the income
-- statement of the branch, exercise and months 1 to the period gives, until
-- the exercise is closed: from period 13 on the closing has set the income
-- and expense accounts at zero and carried the result into the capital
-- account chosen, where it stands, and this line is 0. RESULTADO DE
-- EJERCICIOS ANTERIORES NO CERRADOS is the rest of those balances: the
-- lines before the exercise, each earlier exercise's result less what its
-- closing carried, so a closed exercise leaves nothing in it and an
-- exercise left unclosed stays there, whole, until it is closed. Together
-- they are the income and expense balances, so TOTAL CAPITAL holds them
-- all and, when the books balance, TOTAL ACTIVO = TOTAL PASIVO Y CAPITAL in
-- every state of the books.
--
-- The set depends on the chart alone: every period and branch gives the
-- same lines in the same order (an account without balance shows 0.00, and
-- so does RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS when every earlier
-- exercise is closed: the windows of the exercise's months and of the
-- branches side by side place each period's or branch's amounts by the
-- keys of one set, so a line that came and went would leave a column
-- without its figure), each with its key (the account's number, or ACTIVO,
-- TOTAL_ACTIVO, PASIVO, TOTAL_PASIVO, CAPITAL, RESULTADO_ANTERIORES,
-- RESULTADO, TOTAL_CAPITAL, TOTAL_PASIVO_CAPITAL) and its order number
-- from 1. Headings have a NULL amount; negritas marks the headings and
-- totals. p_miles = 1 gives each figure in thousands (fimporteestado).
-- Period 0 is the exercise's opening: the balances before its period 1
-- (the previous exercise's closing included), every earlier result in
-- RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS and none in RESULTADO DEL
-- EJERCICIO.
CREATE FUNCTION fbalancelineas(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(orden integer, clave text, texto text, importe numeric(16,2), negritas boolean)
LANGUAGE sql STABLE AS $$
  WITH saldos AS (
    SELECT * FROM fsaldosbalance(p_sucursalid, p_ejercicio, p_periodo)),
  -- The income roots less the expense roots: of the whole balances
  -- (resultados) and of the exercise's part of them (resultado).
  raices AS (
    SELECT coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 0), 0) AS activo,
           coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 1), 0) AS pasivo,
           coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 2), 0) AS capital,
           coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 3), 0)
             - coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 4), 0) AS resultados,
           coalesce(sum(s.ejercicio + s.cierre) FILTER (WHERE s.rubro = 3), 0)
             - coalesce(sum(s.ejercicio + s.cierre) FILTER (WHERE s.rubro = 4), 0) AS resultado
      FROM saldos s WHERE s.raiz),
  totales AS (
    SELECT r.activo, r.pasivo, r.capital, r.resultado, r.resultados - r.resultado AS anteriores
      FROM raices r),
  -- seccion: 0 ACTIVO, 1 PASIVO, 2 CAPITAL, 3 the last total; parte:
  -- 0 heading, 1 accounts, 2 the earlier results, 3 the exercise's result,
  -- 4 the section's total.
  lineas(seccion, parte, cuenta, clave, texto, importe, negritas) AS (
    SELECT x.seccion, 0, '', x.nombre, x.nombre, NULL::numeric, true
      FROM (VALUES (0, 'ACTIVO'), (1, 'PASIVO'), (2, 'CAPITAL')) AS x(seccion, nombre)
    UNION ALL
    SELECT s.rubro, 1, rtrim(s.cuenta), rtrim(s.cuenta), s.nombre, s.saldo, false
      FROM saldos s WHERE s.rubro <= 2 AND s.ctamayor = 1
    UNION ALL
    SELECT 2, x.parte, '', x.clave, x.texto, x.importe, false
      FROM totales t,
           LATERAL (VALUES (2, 'RESULTADO_ANTERIORES', 'RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS', t.anteriores),
                           (3, 'RESULTADO', 'RESULTADO DEL EJERCICIO', t.resultado))
             AS x(parte, clave, texto, importe)
    UNION ALL
    SELECT x.seccion, 4, '', x.clave, x.texto, x.importe, true
      FROM totales t,
           LATERAL (VALUES (0, 'TOTAL_ACTIVO', 'TOTAL ACTIVO', t.activo),
                           (1, 'TOTAL_PASIVO', 'TOTAL PASIVO', t.pasivo),
                           (2, 'TOTAL_CAPITAL', 'TOTAL CAPITAL', t.capital + t.anteriores + t.resultado),
                           (3, 'TOTAL_PASIVO_CAPITAL', 'TOTAL PASIVO Y CAPITAL',
                            t.pasivo + t.capital + t.anteriores + t.resultado))
             AS x(seccion, clave, texto, importe))
  SELECT (row_number() OVER w)::integer, l.clave, l.texto, fimporteestado(l.importe, p_miles), l.negritas
    FROM lineas l
  WINDOW w AS (ORDER BY l.seccion, l.parte, l.cuenta COLLATE "C")
   ORDER BY l.seccion, l.parte, l.cuenta COLLATE "C"
$$;
REVOKE EXECUTE ON FUNCTION fbalancelineas(integer,integer,integer,integer) FROM PUBLIC;

-- The branch, exercise and period every statement of this file is asked
-- for: a month 1 to 12 or 13 (the closing), a year 1900 to 9999, a branch
-- that exists (0 or NULL: every branch).
CREATE FUNCTION fvalidabalance(p_sucursalid integer, p_ejercicio integer, p_periodo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  IF coalesce(p_sucursalid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidabalance(integer,integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- balance sheet

-- The balance sheet of a period as one markup text ("Balance General",
-- rendered in portrait at 6 points and saved as it comes as
-- "balancegeneral.xls"): the heading (the institution, the branch or
-- CONSOLIDADO, "BALANCE GENERAL AL <the period's last day>", "(Miles de
-- pesos)" in thousands), the lines of fbalancelineas in a two-column table
-- 190 mm wide (headings and totals in bold), and the signatures of the
-- branch's GERENTE and CONTADOR (fsucursalestado). The whole inside
-- <html><body>, so that the spreadsheet reads one document.
CREATE FUNCTION fbalancegeneralxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(609);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT fdocumentoestado(p_sucursalid, 'BALANCE GENERAL AL ' || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)),
                          p_miles,
                          '<table border="0" cellpadding="1" width="190"><col width="150"/><col width="40"/>'
                          || string_agg(fxmlrenglon(ARRAY[l.texto], ARRAY[l.importe], l.negritas), '' ORDER BY l.orden)
                          || '</table>')
    FROM fbalancelineas(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo, p_miles) l;
END
$$;

-- The balance sheet by exercise: the lines with period 1's amounts, in
-- order; rbalance_sdoperiodo gives the amounts of another period (2 to 12,
-- 13 the closing) with the same keys in the same order, and the window
-- places them by key. Headings have a NULL amount.
CREATE FUNCTION rbalancexejercicio(p_sucursalid integer, p_ejercicio integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric(16,2), clave text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(614);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, 1);
  RETURN QUERY
  SELECT l.texto, l.importe, l.clave
    FROM fbalancelineas(coalesce(p_sucursalid, 0), p_ejercicio, 1, p_miles) l
   ORDER BY l.orden;
END
$$;

CREATE FUNCTION rbalance_sdoperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(importe numeric(16,2), clave text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(614);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT l.importe, l.clave
    FROM fbalancelineas(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo, p_miles) l
   ORDER BY l.orden;
END
$$;

-- The balance sheet of a period for every active branch (estatus 1), one
-- group of the whole line set per branch, the groups in the order of
-- ssucursal (the order of the window's columns), the lines in theirs. No
-- active branch: no rows.
CREATE FUNCTION rbalancexsuc(p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric(16,2), sucursalid integer, clave text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(615);
  PERFORM fvalidabalance(0, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT l.texto, l.importe, s.sucursalid, l.clave
    FROM ssucursal(NULL::integer) WITH ORDINALITY AS s
   CROSS JOIN LATERAL fbalancelineas(s.sucursalid, p_ejercicio, p_periodo, p_miles) l
   WHERE s.estatus = 1
   ORDER BY s.ordinality, l.orden;
END
$$;

-- ---------------------------------------------------------------- changes in capital
--
-- The statement of changes in capital of a period, one branch or every
-- branch (0). Columns: each capital ledger account (rubro 2, ctamayor 1)
-- by number, then RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS,
-- RESULTADO DEL EJERCICIO and TOTAL, the balance sheet's capital lines.
-- Three balances (capital by its acreedora nature) stand behind it, all of
-- one reading of fsaldosbalance at the end of the period:
--   B0  at the end of the previous exercise's period 13, that is with every
--       line before this exercise's period 1 (its closing included):
--       saldo - ejercicio - cierre;
--   B12 at the end of the period, or of month 12 for period 13, so without
--       this exercise's closing: saldo - cierre;
--   BP  at the end of the period (with the closing when it is 13): saldo.
-- For a capital account, C the capital roots (the capital of the balance
-- sheet), A the income roots less the expense roots of B0 (what the
-- earlier exercises made and no closing carried: the balance sheet's
-- RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS all through the
-- exercise), and R and T the exercise's result up to the period and what
-- its closing carried into capital (the rule of the result: the income
-- roots less the expense roots of ejercicio, and minus those of cierre; R
-- is the income statement's result, R - T the balance sheet's RESULTADO
-- DEL EJERCICIO), the rows are:
--                             account    ANTERIORES  RESULTADO  TOTAL
--   1 SALDO AL 31/12/<y-1>    B0         A           0          C(B0) + A
--   2 MOVIMIENTOS             B12 - B0   0           0          C(B12) - C(B0)
--   3 TRASPASO DEL RESULTADO  BP - B12   0           -T         C(BP) - C(B12) - T
--   4 RESULTADO DEL EJERCICIO 0          0           R          R
--   5 SALDO AL <end>          BP         A           R - T      C(BP) + A + R - T
-- The capital lines of the closing (BP - B12, 0 unless the period is 13)
-- take what it carried, T, so TOTAL's row 3 is 0 (the closing balances).
-- Row 4 is the result the exercise made up to the period, the part the
-- closing transferred included (the closing moved it out of RESULTADO in
-- row 3). Each column's row 5 is the sum of its rows 1 to 4, and its TOTAL
-- is the balance sheet's TOTAL CAPITAL of the same branch and period. The
-- TOTAL column reads the roots, so it holds the whole capital even when an
-- account hangs from none of the ledger accounts.
CREATE FUNCTION fcambioscapital(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(renglon integer, columna integer, titulo text, importe numeric)
LANGUAGE sql STABLE AS $$
  WITH saldos AS (
    SELECT s.cuenta, s.rubro, s.raiz, s.ctamayor, s.nombre, s.saldo - s.ejercicio - s.cierre AS b0,
           s.saldo - s.cierre AS b12, s.saldo AS bp, s.ejercicio, s.cierre
      FROM fsaldosbalance(p_sucursalid, p_ejercicio, p_periodo) s),
  cuentas AS (
    SELECT (row_number() OVER (ORDER BY s.cuenta COLLATE "C"))::integer AS columna, s.nombre, s.b0, s.b12, s.bp
      FROM saldos s WHERE s.rubro = 2 AND s.ctamayor = 1),
  cifras AS (
    SELECT coalesce(sum(s.b0) FILTER (WHERE s.rubro = 2), 0) AS c0,
           coalesce(sum(s.b12) FILTER (WHERE s.rubro = 2), 0) AS c12,
           coalesce(sum(s.bp) FILTER (WHERE s.rubro = 2), 0) AS cp,
           coalesce(sum(CASE s.rubro WHEN 3 THEN s.b0 WHEN 4 THEN -s.b0 END), 0) AS a,
           coalesce(sum(CASE s.rubro WHEN 3 THEN s.ejercicio WHEN 4 THEN -s.ejercicio END), 0) AS r,
           -coalesce(sum(CASE s.rubro WHEN 3 THEN s.cierre WHEN 4 THEN -s.cierre END), 0) AS t
      FROM saldos s WHERE s.raiz),
  n AS (SELECT count(*)::integer AS n FROM cuentas)
  SELECT x.renglon, k.columna, k.nombre, x.importe
    FROM cuentas k,
         LATERAL (VALUES (1, k.b0), (2, k.b12 - k.b0), (3, k.bp - k.b12), (4, 0), (5, k.bp)) AS x(renglon, importe)
  UNION ALL
  SELECT x.renglon, n.n + x.columna, y.titulo, x.importe
    FROM cifras c, n,
         LATERAL (VALUES (1, 1, c.a), (2, 1, 0), (3, 1, 0), (4, 1, 0), (5, 1, c.a),
                         (1, 2, 0), (2, 2, 0), (3, 2, -c.t), (4, 2, c.r), (5, 2, c.r - c.t),
                         (1, 3, c.c0 + c.a), (2, 3, c.c12 - c.c0), (3, 3, c.cp - c.c12 - c.t), (4, 3, c.r),
                         (5, 3, c.cp + c.a + c.r - c.t))
           AS x(renglon, columna, importe),
         LATERAL (SELECT CASE x.columna WHEN 1 THEN 'RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS'
                                        WHEN 2 THEN 'RESULTADO DEL EJERCICIO' ELSE 'TOTAL' END AS titulo) y
   ORDER BY 1, 2
$$;
REVOKE EXECUTE ON FUNCTION fcambioscapital(integer,integer,integer) FROM PUBLIC;

-- The statement as one markup text ("Cambios en el Capital", rendered on a
-- landscape page at 8 points, 277 mm between the margins, and saved as it
-- comes as "cambioscapital.xls"): the heading (institution, branch or
-- CONSOLIDADO, "ESTADO DE CAMBIOS EN EL CAPITAL CONTABLE AL <the period's
-- last day>", "(Miles de pesos)" in thousands), the table of
-- fcambioscapital (figures in thousands when asked, each rounded on its
-- own) and the GERENTE and CONTADOR signatures, inside <html><body>. The
-- concept column is 55 mm; the figures share the rest, and when a column
-- is narrower than an amount of 8 points needs (about 22 mm for
-- -999,999,999.99, and 1 mm of the cell's padding) their letters shrink
-- in proportion, by half points, so that every figure reads whole.
CREATE FUNCTION fcambioscapitalxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(612);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH cifras AS MATERIALIZED (
    SELECT * FROM fcambioscapital(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo)),
  medidas AS (
    SELECT x.columnas, x.ancho,
           CASE WHEN x.ancho < 23 THEN greatest(4, floor((x.ancho - 1) / 22 * 8 * 2) / 2) END AS puntos
      FROM (SELECT max(c.columna) AS columnas, round(222.0 / max(c.columna), 1) AS ancho FROM cifras c) x),
  renglones AS (
    SELECT c.renglon,
           fxmlrenglon(ARRAY[CASE c.renglon
                               WHEN 1 THEN 'SALDO AL ' || fformatofecha(make_date(p_ejercicio - 1, 12, 31))
                               WHEN 2 THEN 'MOVIMIENTOS'
                               WHEN 3 THEN 'TRASPASO DEL RESULTADO'
                               WHEN 4 THEN 'RESULTADO DEL EJERCICIO'
                               ELSE 'SALDO AL ' || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)) END],
                       array_agg(fimporteestado(c.importe, p_miles) ORDER BY c.columna),
                       c.renglon = 5, (SELECT m.puntos FROM medidas m)) AS xml
      FROM cifras c GROUP BY c.renglon)
  SELECT fdocumentoestado(p_sucursalid,
                          'ESTADO DE CAMBIOS EN EL CAPITAL CONTABLE AL '
                          || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)), p_miles,
                          '<table border="1" cellpadding="0.5" width="277"><col width="55"/>'
                          || repeat('<col width="' || m.ancho || '"/>', m.columnas)
                          || '<thead><tr bgcolor="#C8D7E6"><th>CONCEPTO</th>'
                          || (SELECT string_agg('<th>' || fxmltexto(c.titulo) || '</th>', '' ORDER BY c.columna)
                                FROM cifras c WHERE c.renglon = 1)
                          || '</tr></thead><tbody>'
                          || (SELECT string_agg(r.xml, '' ORDER BY r.renglon) FROM renglones r)
                          || '</tbody></table>')
    FROM medidas m;
END
$$;

-- ---------------------------------------------------------------- catalogue annexes
--
-- The annexes of the chart for a period (13: the closing), one branch or
-- every branch (0), for the accounts from p_ctaini to p_ctafin
-- (fcuentaenrango: '' leaves that end open), by account number. Each
-- account, acumulable or afectable, with
--   mensual   = the period's net movement by the account's nature:
--               cargos - abonos (deudora), abonos - cargos (acreedora),
--               i.e. its final balance less its initial one;
--   acumulado = its final balance by its nature (fsaldoscuenta).
-- An account with no movement in the period and no balance is left out.
CREATE FUNCTION ranexosdelcatalogo(p_sucursalid integer, p_ctaini text, p_ctafin text, p_ejercicio integer,
    p_periodo integer)
RETURNS TABLE(cuenta text, nombre text, tipo text, mensual numeric(16,2), acumulado numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(621);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT rtrim(c.cuenta), btrim(c.nombre), CASE WHEN c.tipo = 0 THEN 'ACUMULABLE' ELSE 'AFECTABLE' END,
         round(s.saldofinal - s.saldoinicial, 2), s.saldofinal
    FROM fsaldoscuenta(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) s
    JOIN catalogo c ON c.cuenta = s.cuenta
   WHERE fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)
   ORDER BY c.cuenta COLLATE "C";
END
$$;
