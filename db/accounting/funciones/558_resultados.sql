-- The income statement (of a period, month by month over an exercise,
-- branch by branch), the statement of sources and uses, the financial
-- ratios, and the entity's state with its members' report. Every figure of
-- the books comes from the balance rule written beside fsaldoslibro
-- (550_saldos_sat.sql): the lines of flibro, rolled up by fcadenacuentas;
-- the result of an exercise from the rule written under "the result of the
-- exercise", and the balance sheet's figures from fbalancelineas
-- (554_balance.sql).

-- ---------------------------------------------------------------- the income statement's lines
--
-- The one set of lines every income statement shows, in order:
--
--   INGRESOS                     heading (no amount)
--     every account of rubro 3 that is a ledger account (ctamayor 1), by
--     number, with its movements
--   TOTAL INGRESOS               the rubro 3 root accounts' movements
--   EGRESOS                      heading
--     the rubro 4 ledger accounts
--   TOTAL EGRESOS                the rubro 4 roots
--   RESULTADO DEL EJERCICIO      TOTAL INGRESOS - TOTAL EGRESOS
--
-- The figures are those of the rule of the result of the exercise
-- (554_balance.sql): the MOVEMENTS of the income and expense accounts in a
-- range of the exercise's months p_desde to p_hasta (1 to 12), read through
-- fresultadocuentas, so the exercise's closing (period 13) is left apart
-- and closing an exercise changes no figure of its income statement. The
-- RESULTADO DEL EJERCICIO of months 1 to P is the rule's R, the one the
-- balance sheet shows for period P until the exercise is closed. The
-- totals come from the roots, not from the lines shown, so an account
-- outside the ledger accounts still counts, as in fbalancelineas.
--
-- Several ranges are worked out in one reading of the books: range k
-- (p_desde[k] to p_hasta[k]) is block k. Every block holds the same lines,
-- which depend on the chart alone (an account without movements shows
-- 0.00), in the same order, each with its key (the account's number, or
-- INGRESOS, TOTAL_INGRESOS, EGRESOS, TOTAL_EGRESOS, RESULTADO) and its
-- order number from 1. Headings have a NULL amount; negritas marks the
-- headings, the totals and the result. p_miles = 1 gives each figure in
-- thousands (fimporteestado: a total is its exact amount divided, not the
-- sum of the rounded lines). Branch 0 is every branch.
CREATE FUNCTION fresultadolineas(p_sucursalid integer, p_ejercicio integer, p_desde integer[], p_hasta integer[],
    p_miles integer)
RETURNS TABLE(bloque integer, orden integer, clave text, texto text, importe numeric(16,2), negritas boolean)
LANGUAGE sql STABLE AS $$
  WITH rangos AS (
    SELECT r.i::integer AS bloque
      FROM unnest(p_desde) WITH ORDINALITY AS r(desde, i)),
  -- Every account of the statement in every range (0 without movements);
  -- the months stop at 12, the closing apart.
  saldos AS (
    SELECT * FROM fresultadocuentas(p_sucursalid, p_ejercicio, p_desde, p_hasta)),
  totales AS (
    SELECT r.bloque,
           coalesce(sum(s.importe) FILTER (WHERE s.rubro = 3 AND s.raiz), 0) AS ingresos,
           coalesce(sum(s.importe) FILTER (WHERE s.rubro = 4 AND s.raiz), 0) AS egresos
      FROM rangos r LEFT JOIN saldos s ON s.bloque = r.bloque
     GROUP BY r.bloque),
  -- seccion: 3 INGRESOS, 4 EGRESOS, 5 the result; parte: 0 heading,
  -- 1 accounts, 2 the section's total.
  lineas(bloque, seccion, parte, cuenta, clave, texto, importe, negritas) AS (
    SELECT r.bloque, x.seccion, 0, '', x.nombre, x.nombre, NULL::numeric, true
      FROM rangos r, (VALUES (3, 'INGRESOS'), (4, 'EGRESOS')) AS x(seccion, nombre)
    UNION ALL
    SELECT s.bloque, s.rubro, 1, rtrim(s.cuenta), rtrim(s.cuenta), s.nombre, s.importe, false
      FROM saldos s WHERE s.ctamayor = 1
    UNION ALL
    SELECT t.bloque, x.seccion, 2, '', x.clave, x.texto, x.importe, true
      FROM totales t,
           LATERAL (VALUES (3, 'TOTAL_INGRESOS', 'TOTAL INGRESOS', t.ingresos),
                           (4, 'TOTAL_EGRESOS', 'TOTAL EGRESOS', t.egresos),
                           (5, 'RESULTADO', 'RESULTADO DEL EJERCICIO', t.ingresos - t.egresos))
             AS x(seccion, clave, texto, importe))
  SELECT l.bloque, (row_number() OVER w)::integer, l.clave, l.texto, fimporteestado(l.importe, p_miles), l.negritas
    FROM lineas l
  WINDOW w AS (PARTITION BY l.bloque ORDER BY l.seccion, l.parte, l.cuenta COLLATE "C")
   ORDER BY l.bloque, l.seccion, l.parte, l.cuenta COLLATE "C"
$$;
REVOKE EXECUTE ON FUNCTION fresultadolineas(integer,integer,integer[],integer[],integer) FROM PUBLIC;

-- ---------------------------------------------------------------- income statement

-- The income statement of a period as one markup text ("Estado de
-- Resultados", rendered in portrait at 8 points and saved as it comes as
-- "estadoresultados.xls"): the heading (the institution, the branch or
-- CONSOLIDADO, "ESTADO DE RESULTADOS DEL <1 January> AL <the period's last
-- day>", "(Miles de pesos)" in thousands), the lines of fresultadolineas in
-- a table 190 mm wide with two figures each: DEL PERIODO, the period's own
-- movements, and ACUMULADO, those of months 1 to the period. Period 13 is
-- the closing, which an income statement leaves apart: both columns are the
-- whole exercise, months 1 to 12. Then the signatures of the branch's
-- GERENTE and CONTADOR. The whole inside <html><body>.
CREATE FUNCTION festadoderesultadosxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_miles integer)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(610);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH l AS (
    SELECT * FROM fresultadolineas(coalesce(p_sucursalid, 0), p_ejercicio,
                                   ARRAY[CASE WHEN p_periodo = 13 THEN 1 ELSE p_periodo END, 1],
                                   ARRAY[least(p_periodo, 12), least(p_periodo, 12)], p_miles))
  SELECT fdocumentoestado(p_sucursalid,
                          'ESTADO DE RESULTADOS DEL ' || fformatofecha(make_date(p_ejercicio, 1, 1))
                          || ' AL ' || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)), p_miles,
                          '<table border="0" cellpadding="1" width="190"><col width="110"/><col width="40"/>'
                          || '<col width="40"/><thead><tr><th></th><th align="right">DEL PERIODO</th>'
                          || '<th align="right">ACUMULADO</th></tr></thead><tbody>'
                          || string_agg(fxmlrenglon(ARRAY[p.texto], ARRAY[p.importe, a.importe], p.negritas), ''
                                        ORDER BY p.orden)
                          || '</tbody></table>')
    FROM l p JOIN l a ON a.bloque = 2 AND a.orden = p.orden
   WHERE p.bloque = 1;
END
$$;

-- The income statement month by month: 13 blocks of the same lines, block k
-- the movements of month k alone, block 13 (CIERRE) those of the whole
-- exercise, months 1 to 12 (the closing left apart, as in every income
-- statement). The blocks in order, the lines in theirs; periodo names the
-- block. Headings have a NULL amount.
CREATE FUNCTION redoresultados_ej(p_sucursalid integer, p_ejercicio integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric(16,2), clave text, periodo integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(616);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, 1);
  RETURN QUERY
  SELECT l.texto, l.importe, l.clave, l.bloque
    FROM fresultadolineas(coalesce(p_sucursalid, 0), p_ejercicio,
                          ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1],
                          ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12], p_miles) l
   ORDER BY l.bloque, l.orden;
END
$$;

-- The income statement of months 1 to the period (13: the whole exercise,
-- months 1 to 12) for every active branch (estatus 1), one group of the
-- whole line set per branch, the groups in the order of ssucursal (the
-- order of the window's columns), the lines in theirs. No active branch: no
-- rows.
CREATE FUNCTION redoresultados_suc(p_ejercicio integer, p_periodo integer, p_miles integer)
RETURNS TABLE(texto text, importe numeric(16,2), sucursalid integer, clave text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(617);
  PERFORM fvalidabalance(0, p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT l.texto, l.importe, s.sucursalid, l.clave
    FROM ssucursal(NULL::integer) WITH ORDINALITY AS s
   CROSS JOIN LATERAL fresultadolineas(s.sucursalid, p_ejercicio, ARRAY[1], ARRAY[least(p_periodo, 12)], p_miles) l
   WHERE s.estatus = 1
   ORDER BY s.ordinality, l.orden;
END
$$;

-- ---------------------------------------------------------------- sources and uses
--
-- Where the money of the exercise came from and where it went, up to a
-- period, one branch or every branch (0). The rule: each account line of
-- the balance sheet (fbalancelineas: the ledger accounts, RESULTADO DE
-- EJERCICIOS ANTERIORES NO CERRADOS and RESULTADO DEL EJERCICIO; headings
-- and totals are not changes) changes from B0, the balance sheet at the
-- exercise's opening (period 0 of fbalancelineas: every line before period
-- 1, the previous exercise's closing included, as fcambioscapital's B0,
-- with every earlier result among the earlier exercises' and none in the
-- exercise's), to BP, the balance at the end of the period (with the
-- closing when it is 13). Balances in the nature of their section (assets
-- as debit, liabilities and capital as credit), so for a change C = BP -
-- B0:
--   an asset that grows (C > 0) used money:          APLICACIÓN  C
--   an asset that shrinks gave money:                ORIGEN     -C
--   a liability or capital that grows gave money:    ORIGEN      C
--   a liability or capital that shrinks used money:  APLICACIÓN -C
--   the exercise's result (the change of RESULTADO DEL EJERCICIO, which
--   is 0 at the opening) is an ORIGEN when a profit and an APLICACIÓN when
--   a loss; the earlier exercises' results do not change inside the
--   exercise.
-- Unchanged lines are left out. Since assets = liabilities + capital +
-- results at both ends, TOTAL ORIGEN = TOTAL APLICACIÓN when the books
-- balance. seccion 1 is ORIGEN, 2 APLICACIÓN; orden is the balance sheet's.
CREATE FUNCTION forigenaplicacion(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(seccion integer, orden integer, texto text, importe numeric)
LANGUAGE sql STABLE AS $$
  WITH inicio AS (
    SELECT * FROM fbalancelineas(p_sucursalid, p_ejercicio, 0, 0)),
  fin AS (
    SELECT * FROM fbalancelineas(p_sucursalid, p_ejercicio, p_periodo, 0)),
  -- what each line gave (> 0) or used (< 0)
  cambios AS (
    SELECT f.orden, f.texto,
           CASE WHEN c.rubro = 0 THEN i.importe - f.importe ELSE f.importe - i.importe END AS origen
      FROM fin f
      JOIN inicio i ON i.clave = f.clave
      LEFT JOIN catalogo c ON c.cuenta = f.clave::char(40)
     WHERE f.clave IN ('RESULTADO', 'RESULTADO_ANTERIORES') OR (c.cuenta IS NOT NULL AND c.rubro <= 2))
  SELECT CASE WHEN k.origen > 0 THEN 1 ELSE 2 END, k.orden, k.texto, abs(k.origen)
    FROM cambios k
   WHERE k.origen <> 0
   ORDER BY 1, 2
$$;
REVOKE EXECUTE ON FUNCTION forigenaplicacion(integer,integer,integer) FROM PUBLIC;

-- The statement of sources and uses as one markup text ("Origen -
-- Aplicación", rendered in portrait at 6 points and saved as it comes as
-- "origenaplicacion.xls"): the heading (institution, branch or CONSOLIDADO,
-- "ESTADO DE ORIGEN Y APLICACIÓN DE RECURSOS DEL <1 January> AL <the
-- period's last day>", "(Miles de pesos)" in thousands), a table 190 mm
-- wide of ORIGEN with its lines and TOTAL ORIGEN, then APLICACIÓN with its
-- lines and TOTAL APLICACIÓN (forigenaplicacion; each figure in thousands
-- on its own, the totals from their exact amounts), and the GERENTE and
-- CONTADOR signatures, inside <html><body>.
CREATE FUNCTION forigenaplicacionxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_miles integer)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(611);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH cambios AS MATERIALIZED (
    SELECT * FROM forigenaplicacion(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo)),
  secciones AS (
    SELECT x.seccion, x.titulo,
           fxmlrenglon(ARRAY[x.titulo], ARRAY[NULL::numeric], true)
           || coalesce((SELECT string_agg(fxmlrenglon(ARRAY[c.texto], ARRAY[fimporteestado(c.importe, p_miles)], false),
                                          '' ORDER BY c.orden)
                          FROM cambios c WHERE c.seccion = x.seccion), '')
           || fxmlrenglon(ARRAY['TOTAL ' || x.titulo],
                          ARRAY[fimporteestado(coalesce((SELECT sum(c.importe) FROM cambios c WHERE c.seccion = x.seccion),
                                                        0), p_miles)], true) AS renglones
      FROM (VALUES (1, 'ORIGEN'), (2, 'APLICACIÓN')) AS x(seccion, titulo))
  SELECT fdocumentoestado(p_sucursalid,
                          'ESTADO DE ORIGEN Y APLICACIÓN DE RECURSOS DEL '
                          || fformatofecha(make_date(p_ejercicio, 1, 1)) || ' AL '
                          || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)), p_miles,
                          '<table border="0" cellpadding="1" width="190"><col width="150"/><col width="40"/>'
                          || string_agg(s.renglones, '<tr><td></td><td></td></tr>' ORDER BY s.seccion)
                          || '</table>')
    FROM secciones s;
END
$$;

-- ---------------------------------------------------------------- financial ratios
--
-- The financial ratios of a period, one branch or every branch (0), from
-- the balance sheet at the end of the period (fbalancelineas: TOTAL ACTIVO,
-- TOTAL PASIVO, TOTAL CAPITAL, the latter with every result not closed yet)
-- and the income statement of months 1 to the period (fresultadolineas,
-- 13: the whole exercise; TOTAL INGRESOS and RESULTADO DEL EJERCICIO):
--   SOLVENCIA                  activo / pasivo
--   ENDEUDAMIENTO              pasivo / activo x 100 (%)
--   APALANCAMIENTO             pasivo / capital
--   RENDIMIENTO SOBRE ACTIVOS  resultado / activo x 100 (%)
--   RENDIMIENTO SOBRE CAPITAL  resultado / capital x 100 (%)
--   MARGEN DE UTILIDAD         resultado / ingresos x 100 (%)
-- each from the exact amounts, rounded to two decimals (half away from
-- zero); a ratio whose divisor is zero is "N/D" (no dato). The figures it
-- names are shown in pesos or in thousands; the ratios are the same either
-- way.
CREATE FUNCTION frazonesfinancieras(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(orden integer, razon text, formula text, dividendo numeric, divisor numeric, factor integer,
              valor text)
LANGUAGE sql STABLE AS $$
  WITH balance AS (
    SELECT coalesce(max(b.importe) FILTER (WHERE b.clave = 'TOTAL_ACTIVO'), 0) AS activo,
           coalesce(max(b.importe) FILTER (WHERE b.clave = 'TOTAL_PASIVO'), 0) AS pasivo,
           coalesce(max(b.importe) FILTER (WHERE b.clave = 'TOTAL_CAPITAL'), 0) AS capital
      FROM fbalancelineas(p_sucursalid, p_ejercicio, p_periodo, 0) b),
  resultados AS (
    SELECT coalesce(max(r.importe) FILTER (WHERE r.clave = 'TOTAL_INGRESOS'), 0) AS ingresos,
           coalesce(max(r.importe) FILTER (WHERE r.clave = 'RESULTADO'), 0) AS resultado
      FROM fresultadolineas(p_sucursalid, p_ejercicio, ARRAY[1], ARRAY[least(p_periodo, 12)], 0) r),
  razones AS (
    SELECT x.*
      FROM balance b, resultados r,
           LATERAL (VALUES
             (1, 'SOLVENCIA', 'ACTIVO TOTAL / PASIVO TOTAL', b.activo, b.pasivo, 1),
             (2, 'ENDEUDAMIENTO', 'PASIVO TOTAL / ACTIVO TOTAL x 100', b.pasivo, b.activo, 100),
             (3, 'APALANCAMIENTO', 'PASIVO TOTAL / CAPITAL CONTABLE', b.pasivo, b.capital, 1),
             (4, 'RENDIMIENTO SOBRE ACTIVOS', 'RESULTADO DEL EJERCICIO / ACTIVO TOTAL x 100', r.resultado, b.activo,
              100),
             (5, 'RENDIMIENTO SOBRE CAPITAL', 'RESULTADO DEL EJERCICIO / CAPITAL CONTABLE x 100', r.resultado,
              b.capital, 100),
             (6, 'MARGEN DE UTILIDAD', 'RESULTADO DEL EJERCICIO / INGRESOS DEL EJERCICIO x 100', r.resultado,
              r.ingresos, 100))
             AS x(orden, razon, formula, dividendo, divisor, factor))
  SELECT z.orden, z.razon, z.formula, z.dividendo, z.divisor, z.factor,
         CASE WHEN z.divisor = 0 THEN 'N/D'
              ELSE to_char(round(z.dividendo / z.divisor * z.factor, 2), 'FM999,999,999,990.00')
                   || CASE WHEN z.factor = 100 THEN ' %' ELSE '' END END
    FROM razones z
   ORDER BY z.orden
$$;
REVOKE EXECUTE ON FUNCTION frazonesfinancieras(integer,integer,integer) FROM PUBLIC;

-- The ratios as one markup text ("Razones Financieras", rendered in
-- portrait at 8 points and saved as it comes as "razonesfinancieras.xls"):
-- the heading (institution, branch or CONSOLIDADO, "RAZONES FINANCIERAS AL
-- <the period's last day>", "(Miles de pesos)" in thousands), the figures
-- the ratios stand on, then a table of each ratio: its name, its formula in
-- words, the figures it divides and its value; the GERENTE and CONTADOR
-- signatures, inside <html><body>.
CREATE FUNCTION frazonesfinancierasxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_miles integer)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(613);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH razones AS MATERIALIZED (
    SELECT * FROM frazonesfinancieras(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo)),
  cifras AS (
    SELECT max(r.dividendo) FILTER (WHERE r.orden = 1) AS activo, max(r.dividendo) FILTER (WHERE r.orden = 2) AS pasivo,
           max(r.divisor) FILTER (WHERE r.orden = 3) AS capital, max(r.divisor) FILTER (WHERE r.orden = 6) AS ingresos,
           max(r.dividendo) FILTER (WHERE r.orden = 4) AS resultado
      FROM razones r)
  SELECT fdocumentoestado(p_sucursalid,
                          'RAZONES FINANCIERAS AL ' || fformatofecha(ffinperiodo(p_ejercicio, p_periodo)), p_miles,
                          '<table border="0" cellpadding="1" width="120"><col width="80"/><col width="40"/>'
                          || fxmlrenglon(ARRAY['ACTIVO TOTAL'], ARRAY[fimporteestado(c.activo, p_miles)], false)
                          || fxmlrenglon(ARRAY['PASIVO TOTAL'], ARRAY[fimporteestado(c.pasivo, p_miles)], false)
                          || fxmlrenglon(ARRAY['CAPITAL CONTABLE'], ARRAY[fimporteestado(c.capital, p_miles)], false)
                          || fxmlrenglon(ARRAY['INGRESOS DEL EJERCICIO'], ARRAY[fimporteestado(c.ingresos, p_miles)],
                                         false)
                          || fxmlrenglon(ARRAY['RESULTADO DEL EJERCICIO'],
                                         ARRAY[fimporteestado(c.resultado, p_miles)], false)
                          || '</table><br/>'
                          || '<table border="1" cellpadding="1" width="190">'
                          || '<col width="45"/><col width="70"/><col width="50"/><col width="25"/>'
                          || '<thead><tr bgcolor="#C8D7E6"><th>RAZÓN</th><th>FÓRMULA</th><th>CIFRAS</th>'
                          || '<th>RESULTADO</th></tr></thead><tbody>'
                          || (SELECT string_agg('<tr><td><b>' || fxmltexto(r.razon) || '</b></td><td>'
                                                || fxmltexto(r.formula) || '</td><td align="right">'
                                                || fformatoimporte(fimporteestado(r.dividendo, p_miles)) || ' / '
                                                || fformatoimporte(fimporteestado(r.divisor, p_miles)) || '</td>'
                                                || '<td align="right"><b>' || r.valor || '</b></td></tr>', ''
                                                ORDER BY r.orden)
                                FROM razones r)
                          || '</tbody></table>')
    FROM cifras c;
END
$$;

-- ---------------------------------------------------------------- entity state

-- The entity's state of a period, one branch or every branch (0): every
-- account, acumulable or afectable, with a line in the books in months 1
-- to the period of the exercise, by number. An acumulable account takes
-- the lines of every account that accumulates into it, at any depth. Per
-- account, plain sums whatever its nature:
--   cargos, abonos                       the period's lines
--   cargosacumulados, abonosacumulados   the lines of months 1 to the period
-- The exercise's closing counts only in period 13, as the balance rule
-- says: there cargos and abonos are the closing entries, and the
-- accumulated figures are the whole exercise with its closing; months 1 to
-- 12 never hold it.
CREATE FUNCTION restadoentidad(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta text, nombre text, cargos numeric(16,2), abonos numeric(16,2),
              cargosacumulados numeric(16,2), abonosacumulados numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(606);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH movs AS (
    SELECT l.cuenta,
           sum(l.cargo) FILTER (WHERE l.movimiento) AS cargos, sum(l.abono) FILTER (WHERE l.movimiento) AS abonos,
           sum(l.cargo) AS cargosacumulados, sum(l.abono) AS abonosacumulados
      FROM flibro(coalesce(p_sucursalid, 0), p_ejercicio * 100 + p_periodo, NULL, NULL) l
     WHERE l.clave >= p_ejercicio * 100 + 1
     GROUP BY l.cuenta),
  totales AS (
    SELECT k.cuenta, coalesce(sum(m.cargos), 0) AS cargos, coalesce(sum(m.abonos), 0) AS abonos,
           sum(m.cargosacumulados) AS cargosacumulados, sum(m.abonosacumulados) AS abonosacumulados
      FROM movs m JOIN fcadenacuentas() k ON k.subcuenta = m.cuenta::char(40)
     GROUP BY k.cuenta)
  SELECT rtrim(c.cuenta), btrim(c.nombre), round(t.cargos, 2), round(t.abonos, 2),
         round(t.cargosacumulados, 2), round(t.abonosacumulados, 2)
    FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta
   ORDER BY c.cuenta COLLATE "C";
END
$$;

-- ---------------------------------------------------------------- members by their loans
--
-- The day a members' report speaks of: the period's last day (31/12 for
-- 13), or today when that day has not come yet: the report cannot know the
-- payments still to come.
CREATE FUNCTION fdiaestadoentidad(p_ejercicio integer, p_periodo integer) RETURNS date
LANGUAGE sql STABLE AS $$
  SELECT least(ffinperiodo(p_ejercicio, p_periodo), current_date)
$$;
REVOKE EXECUTE ON FUNCTION fdiaestadoentidad(integer,integer) FROM PUBLIC;

-- The members holding a loan at a period, by how late they pay, one branch
-- (the loan's) or every branch (0). The rule, with D the day of
-- fdiaestadoentidad and the period starting on its month's first day:
--   * the loans held: those of the loan portfolio at D (fencarterafecha:
--     delivered by D, still open at D, and not written off by D: a
--     written-off loan is counted in no figure of the portfolio), and
--     those paid off (status 4 paid off, 8 renewed, 9 restructured) inside
--     the period, on or before D, delivered by D: paid, they owe nothing;
--   * each loan's state at D is the portfolio's (one rule for days late
--     and for past due): Vencido when the position says VENCIDO (more than
--     90 days late), Atrasado when it is late at all (dias > 0), else
--     Pagado (nothing due and unpaid: up to date, waiting for its first
--     instalment, or paid off in the period);
--   * each member (the loan's clienteid) is counted ONCE, in the worst
--     state of the loans they hold: Vencido over Atrasado over Pagado.
-- A member of two loans, one 9 days late and one up to date, is one
-- Atrasado; a member whose only loan was written off on or before D is not
-- counted; one whose loan was written off after D is counted by it.
-- Three rows, always, in this order: Atrasado, Pagado, Vencido.
CREATE FUNCTION fdistribucionclientes(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, socios integer)
LANGUAGE sql STABLE AS $$
  -- Each loan's state as a rank, the worst the highest: 1 Pagado, 2
  -- Atrasado, 3 Vencido.
  WITH prestamos AS (
    SELECT c.clienteid, CASE WHEN c.estatus = 'VENCIDO' THEN 3 WHEN c.dias > 0 THEN 2 ELSE 1 END AS rango
      FROM fencarterafecha(coalesce(p_sucursalid, 0), fdiaestadoentidad(p_ejercicio, p_periodo)) c
    UNION ALL
    SELECT p.clienteid, 1
      FROM prestamo p
     WHERE p.estatus IN (4, 8, 9)
       AND p.fechaliquidacion BETWEEN make_date(p_ejercicio, least(p_periodo, 12), 1)
                                  AND fdiaestadoentidad(p_ejercicio, p_periodo)
       AND p.fechaentrega <= fdiaestadoentidad(p_ejercicio, p_periodo)
       AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)),
  socios AS (
    SELECT x.clienteid, max(x.rango) AS rango
      FROM prestamos x
     WHERE x.clienteid > 0
     GROUP BY x.clienteid),
  conteo AS (
    SELECT count(*) FILTER (WHERE s.rango = 2) AS atrasado,
           count(*) FILTER (WHERE s.rango = 1) AS pagado,
           count(*) FILTER (WHERE s.rango = 3) AS vencido
      FROM socios s)
  SELECT x.concepto, x.socios::integer
    FROM conteo c,
         LATERAL (VALUES (1, 'Atrasado', c.atrasado), (2, 'Pagado', c.pagado), (3, 'Vencido', c.vencido))
           AS x(orden, concepto, socios)
   ORDER BY x.orden
$$;
REVOKE EXECUTE ON FUNCTION fdistribucionclientes(integer,integer,integer) FROM PUBLIC;

-- The distribution the entity state's pie chart draws: the slices
-- "Atrasado", "Pagado" and "Vencido", in that order.
CREATE FUNCTION sdistribucionclientes(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(concepto text, socios integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(606);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY SELECT * FROM fdistribucionclientes(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo);
END
$$;

-- The members' report of the entity state, one row: encabezado and pie, the
-- page's header and footer texts; titulo; xml, the report (rendered on an A4
-- page at 8 points, after the client has drawn "clientes.png", the pie
-- chart of sdistribucionclientes): the institution, the branch or
-- CONSOLIDADO, "INFORME DE SOCIOS DEL <first day> AL <last day of the
-- period>", the chart, the table of fdistribucionclientes with its total
-- (the members holding a loan, each once), and the members of the period:
--   SOCIOS NUEVOS EN EL PERIODO  admitted in the period: files that became
--                                members (status 2 SOCIO ACTIVO) on a day of
--                                the period's month (the whole year for 13):
--                                opened as members on their application
--                                date, accepted, or readmitted; each once;
--   SOCIOS ACTIVOS AL <last day> files SOCIO ACTIVO on the period's last
--                                day.
-- Both read the dated history of the members' status
-- (fclientesestatusfecha, 212_cliente_estatus.sql), as every count of
-- members at a date does: one who left since still counts where he was a
-- member, one readmitted counts from the day he came back.
-- A member belongs to the branch of its file.
CREATE FUNCTION finformeclientesxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sucursal record;
  v_inicio date;
  v_fin date;
  v_dia date;
  v_titulo constant text := 'INFORME DE SOCIOS';
  v_nuevos integer;
  v_activos integer;
  v_xml text;
BEGIN
  PERFORM fverificapermiso(606);
  PERFORM fvalidabalance(p_sucursalid, p_ejercicio, p_periodo);
  SELECT * INTO v_sucursal FROM fsucursalestado(p_sucursalid);
  v_inicio := make_date(p_ejercicio, CASE WHEN p_periodo = 13 THEN 1 ELSE p_periodo END, 1);
  v_fin := ffinperiodo(p_ejercicio, p_periodo);
  v_dia := fdiaestadoentidad(p_ejercicio, p_periodo);
  SELECT count(*) FILTER (WHERE EXISTS (
           SELECT 1 FROM clienteestatus h
            WHERE h.clienteid = c.clienteid AND h.estatusclienteid = 2 AND h.fecha BETWEEN v_inicio AND v_fin
              AND fclienteestatusfecha(c.clienteid, h.fecha - 1) IS DISTINCT FROM 2)),
         count(*) FILTER (WHERE a.estatusclienteid = 2)
    INTO v_nuevos, v_activos
    FROM cliente c
    LEFT JOIN fclientesestatusfecha(v_fin) a ON a.clienteid = c.clienteid
   WHERE coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid;
  SELECT fencabezadoestado(v_sucursal.nombre,
                           v_titulo || ' DEL ' || fformatofecha(v_inicio) || ' AL ' || fformatofecha(v_fin), 0)
         || '<img src="clientes.png" width="70" height="60" align="center"/><br/>'
         || '<table border="1" cellpadding="1" width="120"><col width="90"/><col width="30"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>SOCIOS CON PRÉSTAMO AL ' || fformatofecha(v_dia)
         || '</th><th>SOCIOS</th></tr></thead><tbody>'
         || string_agg('<tr><td>' || fxmltexto(d.concepto) || '</td><td align="right">' || d.socios || '</td></tr>',
                       '' ORDER BY d.orden)
         || '<tr><td><b>TOTAL</b></td><td align="right"><b>' || sum(d.socios) || '</b></td></tr>'
         || '</tbody></table><br/>'
         || '<table border="1" cellpadding="1" width="120"><col width="90"/><col width="30"/>'
         || '<tr><td>SOCIOS NUEVOS EN EL PERIODO</td><td align="right">' || v_nuevos || '</td></tr>'
         || '<tr><td>SOCIOS ACTIVOS AL ' || fformatofecha(v_fin) || '</td><td align="right">' || v_activos
         || '</td></tr></table>'
    INTO v_xml
    FROM fdistribucionclientes(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) WITH ORDINALITY AS d(concepto, socios, orden);
  RETURN QUERY
  SELECT finstitucionestado() || ' - ' || v_titulo,
         'EJERCICIO ' || p_ejercicio || ' PERIODO ' || p_periodo || ' - ' || v_sucursal.nombre,
         v_titulo, v_xml;
END
$$;
