-- The loan balances at a date (Préstamos > Reportes > Saldos de préstamos),
-- module 502: each loan of the portfolio at a date with what it owes, and
-- the portfolio statement of the same loans by promoter and days late.

-- The loans of both reports, by the rules written below, above rsaldoprestamos:
-- one row per loan (no totals), with its id, its group id (0: individual)
-- and the columns of the report. One statement over fencarterafecha's rows,
-- their loans and their instalments.
CREATE FUNCTION fsaldoprestamosfilas(p_sucursalid integer, p_delaclave text, p_alaclave text, p_fecha date,
    p_clasificacion integer, p_producto text, p_promotor text)
RETURNS TABLE(prestamoid integer, grupoid integer, clave text, nombre text, grupo text, promotor text,
              prestamo text, fechaentrega date, fechavencimiento date, monto numeric, ultimaamort integer,
              ciclo integer, tasa numeric, plazo integer, integrantes integer, capitalamort numeric,
              interesamort numeric, ivaamort numeric, totalamort numeric, saldo numeric,
              capitalvencido numeric, interesvencido numeric, ivavencido numeric, moratoriovencido numeric,
              totalvencido numeric, reciprocidad numeric, dias integer, interesdia numeric)
LANGUAGE sql STABLE AS $$
  WITH cartera AS MATERIALIZED (
    SELECT c.*, p.promotor AS ppromotor, p.ciclo AS pciclo, p.tasanormal, p.nosolicitud,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.grupoid ELSE 0 END AS gid
      FROM fencarterafecha(coalesce(p_sucursalid, 0), p_fecha) c
      JOIN prestamo p ON p.prestamoid = c.prestamoid),
  -- the members of each group loan (group and request number) at D
  miembros AS (
    SELECT k.gid, k.nosolicitud, count(DISTINCT k.clienteid)::integer AS n
      FROM cartera k WHERE k.gid > 0 GROUP BY k.gid, k.nosolicitud),
  -- the classification chosen (NULL: all)
  clase AS (
    SELECT fcobranzaposicion(ARRAY(SELECT cc.clasificacioncreditoid FROM clasificacioncredito cc),
                             p_clasificacion) AS id),
  elegidas AS (
    SELECT k.*
      FROM cartera k CROSS JOIN clase z
     WHERE fcobranzaclave(k.clave, p_delaclave, p_alaclave)
       AND (z.id IS NULL OR k.clasificacion = z.id)
       AND (fcobranzatodos(p_producto) OR k.producto = btrim(p_producto))
       AND (fcobranzatodos(p_promotor) OR k.ppromotor = btrim(p_promotor))),
  -- instalments due before the oldest one not paid up at D
  pagadas AS (
    SELECT e.prestamoid, count(*)::integer AS n
      FROM elegidas e
      JOIN amortizacion a ON a.prestamoid = e.prestamoid
     WHERE e.fechaexigible IS NULL OR a.fecha < e.fechaexigible
     GROUP BY e.prestamoid)
  SELECT e.prestamoid, e.gid, e.clave, e.nombre, coalesce(g.nombre::text, ''), e.ppromotor::text,
         e.noprestamo, e.fechaentrega,
         CASE WHEN e.fechavencimiento > DATE '1900-01-01' THEN e.fechavencimiento END,
         e.monto, coalesce(t.n, 0), e.pciclo, e.tasanormal::numeric, e.noamortizaciones,
         CASE WHEN e.gid > 0 THEN coalesce(m.n, 1) ELSE 1 END,
         coalesce(a1.monto, 0.00), coalesce(a1.interes, 0.00), coalesce(a1.iva, 0.00),
         coalesce(a1.total, 0.00),
         e.saldocapital, e.capitalvencido, e.interesvencido, e.ivasincuota, e.moratorio, e.montovencido,
         e.garantialiquida, e.dias, e.interesdevengado
    FROM elegidas e
    LEFT JOIN grupo g ON g.grupoid = e.gid AND e.gid > 0
    LEFT JOIN miembros m ON m.gid = e.gid AND m.nosolicitud = e.nosolicitud
    LEFT JOIN pagadas t ON t.prestamoid = e.prestamoid
    LEFT JOIN amortizacion a1 ON a1.prestamoid = e.prestamoid AND a1.numero = 1
$$;
REVOKE EXECUTE ON FUNCTION fsaldoprestamosfilas(integer,text,text,date,integer,text,text) FROM PUBLIC;

-- The loans of the report: the rows of fencarterafecha(p_sucursalid, p_fecha)
-- (the portfolio at the date, only payments dated on or before it
-- counting, without those written off by the date: a written-off
-- loan is in no portfolio figure; "Saldos de préstamos por estatus" shows
-- it), narrowed by
--   * the member key range p_delaclave .. p_alaclave as typed
--     (fcobranzaclave: case and surrounding blanks do not matter, an empty
--     end is open);
--   * p_clasificacion, the position of the window's classification list:
--     0 ("<TODOS>") and -1 (nothing chosen) are every loan, k the k-th
--     credit classification by ascending id (the loan's product's
--     clasificacion); a position beyond the catalogue matches nothing;
--   * the product key p_producto and the promoter key p_promotor (the
--     loan's promotor); empty or '<TODOS>' are any.
-- A member loan of a group loan is one whose grupoid and integranteid are
-- set; every other loan is individual.
--   grupo         the group's name ('' for an individual loan);
--   integrantes   for a member loan, the members (distinct borrowers) of
--                 the loans of its group and request number (nosolicitud)
--                 in the portfolio at the date (not written off), whatever
--                 the filters; 1 for an individual loan;
--   ultimaamort   the number of the last instalment paid up at the date:
--                 payments cover the instalments in order, so it is the
--                 count of instalments due before the oldest one not paid
--                 up at D (fechaexigible); all of them when none is left;
--   tasa          the loan's ordinary rate as stored (3.5, 2.125: a rate is
--                 not rounded to cents).
-- Money, in cents:
--   monto               the amount granted;
--   capitalamort, interesamort, ivaamort, totalamort
--                       the regular instalment: the loan's instalment number
--                       1 as its payment table sets it (capital, interest, IVA
--                       and total of the amortizacion row, unchanged by
--                       payments);
--   saldo               the capital balance at D (saldocapital);
--   capitalvencido, interesvencido, moratoriovencido
--                       what the instalments late at D owe of each;
--   ivavencido          their IVA on everything but the collection fee still
--                       owed (the position's ivasincuota);
--   totalvencido        the position's "Monto Vencido" (montovencido): what
--                       is overdue without the collection fee and its IVA,
--                       so that the row adds up: capitalvencido +
--                       interesvencido + ivavencido + moratoriovencido;
--   reciprocidad        the loan's liquid guarantee (garantialiquida);
--   interesdia          interest to the day of the running instalment;
--   dias                days late (of the oldest late instalment).
-- Order: by promoter, member key and loan. With p_agrupar = 1 the member
-- loans of a group come together by group name (then group id), individual
-- loans first as a group with no name, each group closed by a SUB-TOTAL
-- row (nombre 'SUB-TOTAL', grupo the group's name) summing the money
-- columns. A TOTAL row (nombre 'TOTAL') always ends the report, summing the
-- money columns of every loan (0.00 with none); count-like columns are
-- NULL on both.
CREATE FUNCTION rsaldoprestamos(p_sucursalid integer, p_delaclave text, p_alaclave text, p_fecha date,
    p_clasificacion integer, p_producto text, p_promotor text, p_agrupar integer)
RETURNS TABLE(clave text, nombre text, grupo text, promotor text, prestamo text, fechaentrega date,
              fechavencimiento date, monto numeric, ultimaamort integer, ciclo integer, tasa numeric,
              plazo integer, integrantes integer, capitalamort numeric, interesamort numeric,
              ivaamort numeric, totalamort numeric, saldo numeric, capitalvencido numeric,
              interesvencido numeric, ivavencido numeric, moratoriovencido numeric, totalvencido numeric,
              reciprocidad numeric, dias integer, interesdia numeric)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(502);
  SELECT fverificafechas(p_fecha);
  WITH filas AS (SELECT * FROM fsaldoprestamosfilas(p_sucursalid, p_delaclave, p_alaclave, p_fecha,
                                                    p_clasificacion, p_producto, p_promotor)),
  bloques AS (
    SELECT f.*,
           CASE WHEN p_agrupar = 1 THEN f.grupo ELSE '' END AS bnombre,
           CASE WHEN p_agrupar = 1 THEN f.grupoid ELSE 0 END AS bgrupo
      FROM filas f)
  SELECT x.clave, x.nombre, x.grupo, x.promotor, x.prestamo, x.fechaentrega, x.fechavencimiento, x.monto,
         x.ultimaamort, x.ciclo, x.tasa, x.plazo, x.integrantes, x.capitalamort, x.interesamort, x.ivaamort,
         x.totalamort, x.saldo, x.capitalvencido, x.interesvencido, x.ivavencido, x.moratoriovencido,
         x.totalvencido, x.reciprocidad, x.dias, x.interesdia
    FROM (SELECT 0 AS orden, b.bnombre AS xnombre, b.bgrupo AS xgrupo, 0 AS cierre, b.prestamoid AS xid,
                 b.clave, b.nombre, b.grupo, b.promotor, b.prestamo, b.fechaentrega, b.fechavencimiento,
                 b.monto, b.ultimaamort, b.ciclo, b.tasa, b.plazo, b.integrantes, b.capitalamort,
                 b.interesamort, b.ivaamort, b.totalamort, b.saldo, b.capitalvencido, b.interesvencido,
                 b.ivavencido, b.moratoriovencido, b.totalvencido, b.reciprocidad, b.dias, b.interesdia
            FROM bloques b
          UNION ALL
          SELECT 0, b.bnombre, b.bgrupo, 1, NULL, '', 'SUB-TOTAL', b.bnombre, '', '', NULL, NULL,
                 sum(b.monto), NULL, NULL, NULL, NULL, NULL, sum(b.capitalamort), sum(b.interesamort),
                 sum(b.ivaamort), sum(b.totalamort), sum(b.saldo), sum(b.capitalvencido),
                 sum(b.interesvencido), sum(b.ivavencido), sum(b.moratoriovencido), sum(b.totalvencido),
                 sum(b.reciprocidad), NULL, sum(b.interesdia)
            FROM bloques b WHERE p_agrupar = 1 GROUP BY b.bnombre, b.bgrupo
          UNION ALL
          SELECT 1, '', 0, 0, NULL, '', 'TOTAL', '', '', '', NULL, NULL,
                 coalesce(sum(b.monto), 0.00), NULL, NULL, NULL, NULL, NULL,
                 coalesce(sum(b.capitalamort), 0.00), coalesce(sum(b.interesamort), 0.00),
                 coalesce(sum(b.ivaamort), 0.00), coalesce(sum(b.totalamort), 0.00),
                 coalesce(sum(b.saldo), 0.00), coalesce(sum(b.capitalvencido), 0.00),
                 coalesce(sum(b.interesvencido), 0.00), coalesce(sum(b.ivavencido), 0.00),
                 coalesce(sum(b.moratoriovencido), 0.00), coalesce(sum(b.totalvencido), 0.00),
                 coalesce(sum(b.reciprocidad), 0.00), NULL, coalesce(sum(b.interesdia), 0.00)
            FROM bloques b) x
   ORDER BY x.orden, x.xnombre, x.xgrupo, x.cierre, x.promotor, x.clave, x.xid
$$;

-- An amount as the statement prints it: "1,234.50".
CREATE FUNCTION fsaldoprestamosimporte(p_importe numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(to_char(coalesce(p_importe, 0), 'FM999,999,999,990.00'))
$$;
REVOKE EXECUTE ON FUNCTION fsaldoprestamosimporte(numeric) FROM PUBLIC;

-- The portfolio statement: the loans of rsaldoprestamos (the same filters;
-- p_agrupar plays no part) as one markup text (docs/markup.md) for
-- "cartera.pdf" and "cartera.xls".
--   * title: "CARTERA AL dd/mm/yyyy - " and the branch's name
--     ("<CONSOLIDADO>" for every branch);
--   * one table whose column titles stand in <thead> (the PDF repeats them
--     on every page): PROMOTOR, DIAS DE ATRASO, PRESTAMOS, SALDO, VENCIDO,
--     % SALDO;
--   * for every promoter (by key) with loans, five rows, one for each range
--     of days late: "0", "1 A 30", "31 A 60", "61 A 90", "MAS DE 90" (a
--     range without loans shows 0 and 0.00), then the promoter's total row;
--   * after the promoters the five ranges of the whole portfolio, then
--     "TOTAL GENERAL".
-- Money, in cents: SALDO the sum of the loans' capital balance at D, VENCIDO
-- the sum of their "Monto Vencido" (the report's totalvencido, the
-- position's montovencido: what the unpaid buckets show), % SALDO the
-- row's SALDO over the portfolio's whole SALDO, times 100, rounded to 2
-- decimals (0.00 when that SALDO is 0). A portfolio without loans gives the
-- title, the titles of the table and a TOTAL GENERAL of zeros.
CREATE FUNCTION rsaldoprestamoscarteraxml(p_sucursalid integer, p_delaclave text, p_alaclave text,
    p_fecha date, p_clasificacion integer, p_producto text, p_promotor text, p_agrupar integer)
RETURNS TABLE(xml text)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(502);
  SELECT fverificafechas(p_fecha);
  WITH filas AS (
    SELECT f.promotor, f.saldo, f.totalvencido,
           CASE WHEN f.dias <= 0 THEN 1 WHEN f.dias <= 30 THEN 2 WHEN f.dias <= 60 THEN 3
                WHEN f.dias <= 90 THEN 4 ELSE 5 END AS rango
      FROM fsaldoprestamosfilas(p_sucursalid, p_delaclave, p_alaclave, p_fecha, p_clasificacion, p_producto,
                                p_promotor) f),
  rangos(rango, titulo) AS (
    VALUES (1, '0'), (2, '1 A 30'), (3, '31 A 60'), (4, '61 A 90'), (5, 'MAS DE 90')),
  -- a promoter's key, or NULL for the whole portfolio
  promotores AS (
    SELECT DISTINCT f.promotor FROM filas f
    UNION ALL SELECT NULL),
  sumas AS (
    SELECT q.promotor, r.rango, r.titulo, count(f.rango) AS n,
           coalesce(sum(f.saldo), 0.00) AS saldo, coalesce(sum(f.totalvencido), 0.00) AS vencido
      FROM promotores q CROSS JOIN rangos r
      LEFT JOIN filas f ON f.rango = r.rango AND (q.promotor IS NULL OR f.promotor = q.promotor)
     GROUP BY q.promotor, r.rango, r.titulo),
  total AS (SELECT coalesce(sum(f.saldo), 0.00) AS saldo FROM filas f),
  renglones AS (
    SELECT s.promotor IS NULL AS general, s.promotor, s.rango,
           '<tr><td>' || CASE WHEN s.promotor IS NULL THEN 'CARTERA' ELSE fxmltexto(s.promotor) END
           || '</td><td>' || s.titulo || '</td><td align="right">' || s.n
           || '</td><td align="right">' || fsaldoprestamosimporte(s.saldo)
           || '</td><td align="right">' || fsaldoprestamosimporte(s.vencido)
           || '</td><td align="right">'
           || fsaldoprestamosimporte(CASE WHEN t.saldo = 0 THEN 0 ELSE round(s.saldo * 100 / t.saldo, 2) END)
           || '</td></tr>' AS texto
      FROM sumas s CROSS JOIN total t
    UNION ALL
    SELECT s.promotor IS NULL, s.promotor, 6,
           '<tr bgcolor="#DDDDDD"><td colspan="2"><b>'
           || CASE WHEN s.promotor IS NULL THEN 'TOTAL GENERAL' ELSE 'TOTAL ' || fxmltexto(s.promotor) END
           || '</b></td><td align="right"><b>' || sum(s.n)
           || '</b></td><td align="right"><b>' || fsaldoprestamosimporte(sum(s.saldo))
           || '</b></td><td align="right"><b>' || fsaldoprestamosimporte(sum(s.vencido))
           || '</b></td><td align="right"><b>'
           || fsaldoprestamosimporte(CASE WHEN t.saldo = 0 THEN 0 ELSE round(sum(s.saldo) * 100 / t.saldo, 2) END)
           || '</b></td></tr>'
      FROM sumas s CROSS JOIN total t
     GROUP BY s.promotor, t.saldo)
  SELECT '<p align="center"><b>CARTERA AL ' || to_char(p_fecha, 'DD/MM/YYYY') || ' - '
         || fxmltexto(coalesce((SELECT s.nombre::text FROM sucursal s
                                 WHERE coalesce(p_sucursalid, 0) > 0 AND s.sucursalid = p_sucursalid),
                               '<CONSOLIDADO>'))
         || '</b></p><br/>'
         || '<table border="1" cellpadding="1"><col width="40"/><col width="40"/><col width="30"/>'
         || '<col width="45"/><col width="45"/><col width="30"/>'
         || '<thead><tr bgcolor="#DDDDDD"><th>PROMOTOR</th><th>DIAS DE ATRASO</th><th>PRESTAMOS</th>'
         || '<th>SALDO</th><th>VENCIDO</th><th>% SALDO</th></tr></thead><tbody>'
         || coalesce((SELECT string_agg(r.texto, '' ORDER BY r.general, r.promotor, r.rango) FROM renglones r), '')
         || '</tbody></table>'
$$;
