-- The supervision summary sheets of the loan portfolio, at the last day D
-- of an accounting month (a year outside 1900-2100 or a month outside 1-12
-- gives no rows), for one branch or every branch (0):
--   rcarteracomite2   the portfolio loan by loan, second committee layout;
--   restadocartera    the state of the portfolio by days late, this month
--                     beside the month before;
--   reprccomercio, reprcconsumo, reprcvivienda
--                     the loan-loss reserve (EPRC) of commercial, consumer
--                     and housing loans by the bands of the reserve table;
--   reprctotal        the reserve the rating gives against the one the
--                     books hold.
-- Every loan figure is that of the rows the CNBV and committee portfolio
-- reports read (fcarterareporte, 399_cartera_cnbv.sql): the same loans,
-- balances, interest sides (fcarteravigente, fcarteravencida), guarantees
-- and reserve rule. The committee's listing reads those rows; the state of
-- the portfolio and the reserve sheets, which need only a few of their
-- figures, read the portfolio's position at each date (fencarterafilas)
-- and apply the same rules to it, so that no work goes into the names,
-- last payments and catalogues they do not show. Those rows are the
-- portfolio's, which holds no written-off loan (the rule beside
-- fencartera): the committee's listing, the state of the portfolio and the
-- reserve sheets neither list, count nor reserve one.
-- Texts: amounts with two decimals and no thousands separator, dates
-- yyyy-mm-dd ('' for none), percentages as the reserve table keeps them.
-- Each sheet is planned anew for every call, for the branch given, whose
-- loans are then found by its index (a plan kept for any branch would read
-- every loan).

-- ---------------------------------------------------------------- committee, second layout

-- How each loan came to be, walked back through the loans it renewed or
-- restructured (prestamo.prestamoorigenid, tipoorigen 1 renewal, 2
-- restructure; at most 64 links, so a loop cannot run for ever): how many
-- renewals and restructures its chain holds, itself included, and the
-- delivery date of the latest of each (NULL: none).
CREATE FUNCTION fcarteraorigenes(p_prestamos integer[])
RETURNS TABLE(prestamoid integer, reestructuras integer, renovaciones integer, fechareestructura date,
              fecharenovacion date)
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE cadena(prestamoid, eslabon, tipoorigen, origen, fecha, nivel) AS (
    SELECT p.prestamoid, p.prestamoid, p.tipoorigen, p.prestamoorigenid, p.fechaentrega, 0
      FROM prestamo p WHERE p.prestamoid = ANY (p_prestamos)
    UNION ALL
    SELECT k.prestamoid, o.prestamoid, o.tipoorigen, o.prestamoorigenid, o.fechaentrega, k.nivel + 1
      FROM cadena k JOIN prestamo o ON o.prestamoid = k.origen
     WHERE k.origen <> 0 AND k.tipoorigen IN (1, 2) AND k.nivel < 64)
  SELECT k.prestamoid,
         (count(*) FILTER (WHERE k.origen <> 0 AND k.tipoorigen = 2))::integer,
         (count(*) FILTER (WHERE k.origen <> 0 AND k.tipoorigen = 1))::integer,
         max(k.fecha) FILTER (WHERE k.origen <> 0 AND k.tipoorigen = 2),
         max(k.fecha) FILTER (WHERE k.origen <> 0 AND k.tipoorigen = 1)
    FROM cadena k GROUP BY k.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fcarteraorigenes(integer[]) FROM PUBLIC;

-- The portfolio for the supervision committee in its second layout, 35
-- columns, one row per loan of the portfolio at D (fcarterareporte's rules):
--    0 the member's key, 1 name, 2 RFC (cliente.rfc), 3 the loan number,
--    4 the branch's name, 5 the credit classification (COMERCIAL, CONSUMO,
--    VIVIENDA), 6 the product, 7 disbursement, 8 maturity, 9 the kind of
--    payment table, 10 the amount lent, 11 and 12 days of each period (of
--    capital and interest alike: every instalment carries both), 13 the
--    normal rate a year (ftasaanual of the loan's monthly rate)
--   14, 15 the capital balance, current or past-due side; 16, 17 the
--      interest owed, current or past-due side
--   18, 19 the last capital payment and what it paid of capital; 20, 21
--      the last interest payment and what it paid of ordinary interest
--   22 NORMAL, RENOVADO or REESTRUCTURADO (how the loan began)
--   23, 24 the delivery of the latest restructure and renewal of its chain
--      (fcarteraorigenes), 25, 26 how many of each the chain holds
--   27 the accounting situation (VIGENTE, VENCIDO); 28 days late
--   29 a related-party loan's relation (prestamo.tiporelacion), else blank
--   30 the reserve effectively created: the books' (feprcconstituida, the
--      reserve accounts at the month's end, the figure of the total reserve
--      sheet, R21 and the loans analytic), spread over the loans in
--      proportion to the reserve each requires (feprcconstituidaprestamos,
--      ties in the report's order), so that the column adds up to the books
--   31 the liquid guarantee, 32 the savings contracts it stands on
--   33 the pledge guarantees, 34 the mortgage guarantees (their
--      commercial value, or the value when that is 0)
CREATE FUNCTION rcarteracomite2(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, rfc text, noprestamo text, sucursal text, clasificacion text,
              producto text, fechaotorgamiento text, fechavencimiento text, modalidad text, monto text,
              frecuenciacapital text, frecuenciainteres text, tasaanual text, capitalvigente text,
              capitalvencido text, interesesvigentes text, interesesvencidos text, fechaultpagocapital text,
              montoultpagocapital text, fechaultpagointeres text, montoultpagointeres text, tipocredito text,
              fechareestructura text, fecharenovacion text, reestructuras text, renovaciones text,
              clasificacioncontable text, diasmora text, partesrelacionadas text, reserva text,
              garantialiquida text, cuentasgarantialiquida text, garantiaprendaria text,
              garantiahipotecaria text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_d date;
BEGIN
  PERFORM fverificapermiso(626);
  v_d := fcarterafinperiodo(p_ejercicio, p_periodo);
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  WITH r AS MATERIALIZED (SELECT * FROM fcarterareporte(p_sucursalid, v_d)),
  constituida AS (
    SELECT k.prestamoid, k.importe
      FROM feprcconstituidaprestamos(
             coalesce(p_sucursalid, 0), p_ejercicio, p_periodo,
             ARRAY(SELECT r.prestamoid FROM r ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid),
             ARRAY(SELECT r.reserva FROM r ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid),
             ARRAY(SELECT r.saldovigente + r.saldovencido + r.interesvigente + r.interesvencido
                     FROM r ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid)) k)
  SELECT r.clave, r.nombre, coalesce(btrim(c.rfc), '')::text, r.noprestamo, r.sucursal, r.clasificacion,
         r.producto, r.fechaentrega, r.vencimiento, r.modalidad, round(r.monto, 2)::text,
         r.periododias::text, r.periododias::text, ftasaanual(r.tasanormal)::text,
         round(r.saldovigente, 2)::text, round(r.saldovencido, 2)::text, round(r.interesvigente, 2)::text,
         round(r.interesvencido, 2)::text, r.fechapagocapital, round(r.pagocapital, 2)::text,
         r.fechapagointeres, round(r.pagointeres, 2)::text, r.tipocartera,
         fcarterafechacnbv(o.fechareestructura), fcarterafechacnbv(o.fecharenovacion),
         coalesce(o.reestructuras, 0)::text, coalesce(o.renovaciones, 0)::text, r.situacion, r.dias::text,
         r.cargorelacionado, k.importe::text, round(r.garantialiquida, 2)::text, r.cuentasgarantia,
         round(r.prendaria, 2)::text, round(r.hipotecaria, 2)::text
    FROM r
    JOIN prestamo p ON p.prestamoid = r.prestamoid
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN fcarteraorigenes(ARRAY(SELECT r.prestamoid FROM r)) o ON o.prestamoid = r.prestamoid
    JOIN constituida k ON k.prestamoid = r.prestamoid
   ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid;
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION rcarteracomite2(integer,integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- state of the portfolio

-- The state of the portfolio by days late, 13 columns: the range ("0",
-- "1 A 30", "31 A 90", "91 A 180", "MAS DE 180", then "TOTAL"), and pairs
-- of figures, first at the last day of the month before, then at D:
--   number of loans in the portfolio (fcarterareporte's loans, read from
--     the position at each date: a written-off loan is not one);
--   capital balance (current + past-due side);
--   accrued interest not collected held on the balance sheet: the interest
--     owed of the current (VIGENTE) loans;
--   total balance = capital + that interest;
--   % of the total portfolio = the range's total balance / the portfolio's
--     total balance x 100, to two decimals (0.00 when the portfolio is
--     empty); the TOTAL row is 100.00 then;
--   accrued interest not collected held in memorandum accounts: the
--     interest owed of the past-due (VENCIDO) loans, which leaves the
--     balance sheet when the loan turns past due.
-- A loan written off by a date is in neither side at that date: it left
-- the portfolio (and shows in the written-off loans' series).
CREATE FUNCTION restadocartera(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(diasmora text, creditosanterior text, creditosactual text, capitalanterior text,
              capitalactual text, interesbalanceanterior text, interesbalanceactual text,
              saldoanterior text, saldoactual text, porcentajeanterior text, porcentajeactual text,
              interesordenanterior text, interesordenactual text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_d date;
  v_a date;
BEGIN
  PERFORM fverificapermiso(626);
  v_d := fcarterafinperiodo(p_ejercicio, p_periodo);
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  v_a := date_trunc('month', v_d)::date - 1;
  RETURN QUERY
  WITH rangos(orden, etiqueta, desde, hasta) AS (
    VALUES (1, '0', 0, 0), (2, '1 A 30', 1, 30), (3, '31 A 90', 31, 90), (4, '91 A 180', 91, 180),
           (5, 'MAS DE 180', 181, 2147483647)),
  -- the portfolio at both dates, each side of its capital and interest
  -- owed by the loan's situation (fcarterareporte's rule)
  posiciones AS (
    SELECT 0 AS cual, r.prestamoid, r.dias, r.estatus, r.saldocapital,
           r.interesvencido + r.interesdevengado AS interes
      FROM fencarterafilas(p_sucursalid, v_a) r
    UNION ALL
    SELECT 1, r.prestamoid, r.dias, r.estatus, r.saldocapital, r.interesvencido + r.interesdevengado
      FROM fencarterafilas(p_sucursalid, v_d) r),
  cartera AS (
    SELECT x.cual, x.prestamoid, x.dias,
           fcarteravigente(x.estatus, x.saldocapital) AS saldovigente,
           fcarteravencida(x.estatus, x.saldocapital) AS saldovencido,
           fcarteravigente(x.estatus, x.interes) AS interesvigente,
           fcarteravencida(x.estatus, x.interes) AS interesvencido
      FROM posiciones x),
  porrango AS (
    SELECT g.orden, g.etiqueta, k.cual,
           count(c.prestamoid) AS n,
           coalesce(sum(c.saldovigente + c.saldovencido), 0.00) AS capital,
           coalesce(sum(c.interesvigente), 0.00) AS balance,
           coalesce(sum(c.saldovigente + c.saldovencido + c.interesvigente), 0.00) AS saldo,
           coalesce(sum(c.interesvencido), 0.00) AS orden_
      FROM rangos g CROSS JOIN (VALUES (0), (1)) k(cual)
      LEFT JOIN cartera c ON c.cual = k.cual AND greatest(c.dias, 0) BETWEEN g.desde AND g.hasta
     GROUP BY g.orden, g.etiqueta, k.cual),
  filas AS (
    SELECT p.orden, p.etiqueta, p.cual, p.n, p.capital, p.balance, p.saldo, p.orden_ FROM porrango p
    UNION ALL
    SELECT 6, 'TOTAL', p.cual, sum(p.n), sum(p.capital), sum(p.balance), sum(p.saldo), sum(p.orden_)
      FROM porrango p GROUP BY p.cual),
  conpct AS (
    SELECT f.*, CASE WHEN t.saldo = 0 THEN 0.00 ELSE round(f.saldo * 100 / t.saldo, 2) END AS pct
      FROM filas f JOIN filas t ON t.orden = 6 AND t.cual = f.cual)
  SELECT a.etiqueta, a.n::text, b.n::text, round(a.capital, 2)::text, round(b.capital, 2)::text,
         round(a.balance, 2)::text, round(b.balance, 2)::text, round(a.saldo, 2)::text,
         round(b.saldo, 2)::text, to_char(a.pct, 'FM9999990.00'), to_char(b.pct, 'FM9999990.00'),
         round(a.orden_, 2)::text, round(b.orden_, 2)::text
    FROM conpct a JOIN conpct b ON b.orden = a.orden AND b.cual = 1
   WHERE a.cual = 0
   ORDER BY a.orden;
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION restadocartera(integer,integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- loan-loss reserve sheets

-- The reserve of the portfolio at D (the loans the portfolio rule
-- fencartera keeps: a written-off loan reserves nothing) by classification
-- (tipo: 1 commercial, 2 consumer, 3 housing; productoa.clasificacion) and band of days late of
-- the reserve table (eprcporcentaje): a row per band of each
-- classification (orden its first day), with the band's text ("0" for a
-- band of one day, "d A h", and "MAS DE n" for the last band of the
-- classification, n its first day - 1), then the classification's TOTAL
-- row (orden NULL). Per loan:
--   subject to rating = capital balance + interest owed (current or
--     past-due side: the interest fcarterareporte reserves);
--   deposits in the entity (reciprocity) = fdepositosentidad: the liquid
--     guarantee (prestamo.garantialiquida, savings held in the entity for
--     the loan) up to the subject amount, the figure of the loans
--     analytic's column of the same name;
--   mortgages (commercial loans only) = 75 % of the mortgage guarantees'
--     value (fcarterareporte's hipotecaria), rounded to cents, up to what the
--     deposits leave of the subject amount;
--   other immediate liquidity: we hold none of it (0.00);
--   covered = deposits + mortgages (never above the subject amount),
--   exposed = subject - covered;
--   reserve of the covered part = round(covered x band's covered % / 100, 2),
--   of the exposed part = the reserve - that; the reserve is freservaeprc's
--     over the subject amount and deposits (+ mortgages), so that for the
--     consumer and housing loans, and commercial loans without a mortgage,
--     it is freservaprestamo's figure loan by loan.
-- A band's figures are the sums over its loans; a loan whose days fall in
-- no band of its classification reserves nothing and counts only in the
-- TOTAL row. The % column is the band's percentage of the exposed part (the
-- table's figure for a loan with no guarantee).
-- p_tipo > 0 gives the rows of that classification alone, and the position
-- is then worked out for its loans only (fencarterafilas' classification):
-- a sheet of one classification ages none of the others' loans, and the
-- consumer and housing sheets read no guarantee. 0 gives the three. Its
-- callers are planned for the branch and date given (fencarterafilas).
CREATE FUNCTION feprcbandas(p_sucursalid integer, p_fecha date, p_tipo integer)
RETURNS TABLE(tipo integer, orden integer, dias text, pct numeric, sujeto numeric, hipotecarias numeric,
              depositos numeric, otros numeric, cubierto numeric, descubierto numeric, partecubierta numeric,
              partedescubierta numeric, total numeric)
LANGUAGE sql STABLE AS $$
  WITH pos AS MATERIALIZED (
    SELECT r.prestamoid, r.clasificacion AS tipo, r.dias,
           fcarteravigente(r.estatus, r.saldocapital) + fcarteravencida(r.estatus, r.saldocapital)
           + fcarteravigente(r.estatus, r.interesvencido + r.interesdevengado)
           + fcarteravencida(r.estatus, r.interesvencido + r.interesdevengado) AS sujeto,
           greatest(r.garantialiquida, 0) AS liquida,
           -- the mortgages' value (fcarterareporte's hipotecaria), read for
           -- the commercial loans alone
           CASE WHEN r.clasificacion = 1
                THEN round(greatest(coalesce(
                       (SELECT sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END)
                          FROM garantia g WHERE g.prestamoid = r.prestamoid AND g.tipogarantiaid = 1),
                       0.00), 0) * 0.75, 2)
                ELSE 0.00 END AS hip
      FROM fencarterafilas(p_sucursalid, p_fecha, p_tipo) r),
  prestamos AS (
    SELECT x.tipo, e.banda, x.sujeto, fdepositosentidad(x.sujeto, x.liquida) AS depositos,
           e.cubierto - fdepositosentidad(x.sujeto, x.liquida) AS hipotecarias, e.cubierto, e.descubierto,
           round(e.cubierto * e.pctcubierto / 100, 2) AS partecubierta,
           e.reserva - round(e.cubierto * e.pctcubierto / 100, 2) AS partedescubierta, e.reserva
      FROM pos x CROSS JOIN LATERAL freservaeprc(x.tipo, x.dias, x.sujeto, x.liquida + x.hip) e),
  bandas AS (
    SELECT b.tipo, b.diasdesde, b.diashasta, b.pctdescubierto,
           CASE WHEN b.diasdesde > 0 AND b.diasdesde = max(b.diasdesde) OVER (PARTITION BY b.tipo)
                THEN 'MAS DE ' || (b.diasdesde - 1)
                WHEN b.diasdesde = b.diashasta THEN b.diasdesde::text
                ELSE b.diasdesde || ' A ' || b.diashasta END AS dias
      FROM eprcporcentaje b
     WHERE p_tipo = 0 OR b.tipo = p_tipo)
  SELECT b.tipo, b.diasdesde, b.dias, b.pctdescubierto, coalesce(sum(x.sujeto), 0.00),
         coalesce(sum(x.hipotecarias), 0.00), coalesce(sum(x.depositos), 0.00), 0.00,
         coalesce(sum(x.cubierto), 0.00), coalesce(sum(x.descubierto), 0.00),
         coalesce(sum(x.partecubierta), 0.00), coalesce(sum(x.partedescubierta), 0.00),
         coalesce(sum(x.reserva), 0.00)
    FROM bandas b LEFT JOIN prestamos x ON x.tipo = b.tipo AND x.banda = b.diasdesde
   GROUP BY b.tipo, b.diasdesde, b.dias, b.pctdescubierto
  UNION ALL
  SELECT t.tipo, NULL, 'TOTAL', NULL, coalesce(sum(x.sujeto), 0.00), coalesce(sum(x.hipotecarias), 0.00),
         coalesce(sum(x.depositos), 0.00), 0.00, coalesce(sum(x.cubierto), 0.00),
         coalesce(sum(x.descubierto), 0.00), coalesce(sum(x.partecubierta), 0.00),
         coalesce(sum(x.partedescubierta), 0.00), coalesce(sum(x.reserva), 0.00)
    FROM (VALUES (1), (2), (3)) t(tipo) LEFT JOIN prestamos x ON x.tipo = t.tipo
   WHERE p_tipo = 0 OR t.tipo = p_tipo
   GROUP BY t.tipo
$$;
REVOKE EXECUTE ON FUNCTION feprcbandas(integer, date, integer) FROM PUBLIC;

-- The rows of one classification's sheet, in band order and TOTAL last.
CREATE FUNCTION feprchoja(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_tipo integer)
RETURNS TABLE(dias text, pct text, sujeto text, hipotecarias text, depositos text, otros text,
              cubierto text, descubierto text, partecubierta text, partedescubierta text, total text)
LANGUAGE sql STABLE AS $$
  SELECT b.dias, coalesce(b.pct::text, ''), round(b.sujeto, 2)::text, round(b.hipotecarias, 2)::text,
         round(b.depositos, 2)::text, round(b.otros, 2)::text, round(b.cubierto, 2)::text,
         round(b.descubierto, 2)::text, round(b.partecubierta, 2)::text, round(b.partedescubierta, 2)::text,
         round(b.total, 2)::text
    FROM feprcbandas(p_sucursalid, fcarterafinperiodo(p_ejercicio, p_periodo), p_tipo) b
   WHERE fcarterafinperiodo(p_ejercicio, p_periodo) IS NOT NULL AND b.tipo = p_tipo
   ORDER BY b.orden IS NULL, b.orden
$$;
REVOKE EXECUTE ON FUNCTION feprchoja(integer, integer, integer, integer) FROM PUBLIC;

-- The commercial loans' reserve, 11 columns: days late, %, subject to
-- rating, mortgages at 75 % of their value, deposits in the entity, other
-- immediate liquidity, total covered, exposed, reserve of the covered part,
-- of the exposed part, total (feprcbandas' rules).
CREATE FUNCTION reprccomercio(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(diasmora text, porcentaje text, montosujeto text, hipotecarias text, depositos text,
              otrosmedios text, totalcubierto text, montodescubierto text, partecubierta text,
              partedescubierta text, total text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT * FROM feprchoja(p_sucursalid, p_ejercicio, p_periodo, 1);
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION reprccomercio(integer,integer,integer) FROM PUBLIC;

-- The consumer loans' reserve, 10 columns: the commercial sheet's without
-- the mortgages (feprcbandas' rules).
CREATE FUNCTION reprcconsumo(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(diasmora text, porcentaje text, montosujeto text, depositos text, otrosmedios text,
              totalcubierto text, montodescubierto text, partecubierta text, partedescubierta text, total text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY
  SELECT h.dias, h.pct, h.sujeto, h.depositos, h.otros, h.cubierto, h.descubierto, h.partecubierta,
         h.partedescubierta, h.total
    FROM feprchoja(p_sucursalid, p_ejercicio, p_periodo, 2) h;
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION reprcconsumo(integer,integer,integer) FROM PUBLIC;

-- The housing loans' reserve, 10 columns, as the consumer sheet.
CREATE FUNCTION reprcvivienda(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(diasmora text, porcentaje text, montosujeto text, depositos text, otrosmedios text,
              totalcubierto text, montodescubierto text, partecubierta text, partedescubierta text, total text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY
  SELECT h.dias, h.pct, h.sujeto, h.depositos, h.otros, h.cubierto, h.descubierto, h.partecubierta,
         h.partedescubierta, h.total
    FROM feprchoja(p_sucursalid, p_ejercicio, p_periodo, 3) h;
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION reprcvivienda(integer,integer,integer) FROM PUBLIC;

-- The reserve in total, 5 columns, a row per band of days late of the three
-- sheets (bands of the same days of the three classifications make one
-- row; in the order of their first day), then TOTAL:
--   rating base (C's base) = the subject amounts of the three sheets;
--   reserve derived from the rating (C) = the sum of the three sheets'
--     reserve (feprcbandas);
--   reserve constituted (D) = what the books hold at the month's end, of
--     the branch or of all of them for 0: feprcconstituida, the one rule
--     of that figure (the reserve accounts' balance). The books hold it
--     for the whole portfolio only, so the band rows leave it and the
--     excess blank;
--   excess (or shortfall when negative) = D - C.
CREATE FUNCTION reprctotal(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(diasmora text, carterabase text, eprcderivada text, eprcconstituida text, excesoinsuficiencia text)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  v_d date;
  v_libros numeric;
BEGIN
  PERFORM fverificapermiso(626);
  v_d := fcarterafinperiodo(p_ejercicio, p_periodo);
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  v_libros := feprcconstituida(p_sucursalid, p_ejercicio, p_periodo);
  RETURN QUERY
  WITH b AS MATERIALIZED (SELECT * FROM feprcbandas(p_sucursalid, v_d, 0)),
  filas AS (
    SELECT min(b.orden) AS orden, b.dias, sum(b.sujeto) AS base, sum(b.total) AS derivada
      FROM b WHERE b.orden IS NOT NULL GROUP BY b.dias
    UNION ALL
    SELECT NULL, 'TOTAL', sum(b.sujeto), sum(b.total) FROM b WHERE b.orden IS NULL)
  SELECT f.dias, round(f.base, 2)::text, round(f.derivada, 2)::text,
         CASE WHEN f.orden IS NULL THEN round(v_libros, 2)::text ELSE '' END,
         CASE WHEN f.orden IS NULL THEN round(v_libros - f.derivada, 2)::text ELSE '' END
    FROM filas f
   ORDER BY f.orden IS NULL, f.orden, f.dias;
END
$$;
-- Its window opens from no menu item yet: users get nothing of it.
REVOKE EXECUTE ON FUNCTION reprctotal(integer,integer,integer) FROM PUBLIC;
