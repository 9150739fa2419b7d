-- The balance inquiry of a member or a group and its viewers: the loans and
-- savings contracts with their balances, the instalments, what a loan owes
-- at a date, the movement analytic, the due-calculation detail, the accrual
-- history and the printable consultation.
--
-- A group loan has no row of its own: it is one loan per member sharing the
-- group id (above 0) and the request number (nosolicitud), and it is named
-- by its lowest member loan id. Every "...grupal(es)" function sums the
-- member loans of the group loan it is given (any of its member loan ids
-- names it). What a loan owes at a date is always the figure of
-- scalculoabono and fadeudoamortizaciones (370_abonos.sql): what it owed that
-- day, only the payments dated on or before it counting, by the portfolio's
-- rule at a date; the instalment figures are those of the payment table
-- (stablaabono, 388_tablaabono.sql), as they stand today.
--
-- Functions that read tables loaded later (contracts, savings movements,
-- folios) are written in PL/pgSQL.

-- The member loans of the group loan that p_prestamoid belongs to: the
-- members' loans (integranteid above 0) with its group id and request
-- number. A loan outside a group's members is a group of its own: an
-- individual loan, which the individual window files under group 1 and
-- whose request number another branch's individual loan may share. No row
-- for an unknown loan.
CREATE FUNCTION fprestamosgrupo(p_prestamoid integer) RETURNS TABLE(prestamoid integer)
LANGUAGE sql STABLE AS $$
  SELECT q.prestamoid FROM prestamo p
    JOIN prestamo q ON (p.grupoid > 0 AND p.integranteid > 0 AND q.integranteid > 0
                        AND q.grupoid = p.grupoid AND q.nosolicitud = p.nosolicitud)
                    OR ((p.grupoid <= 0 OR p.integranteid <= 0) AND q.prestamoid = p.prestamoid)
   WHERE p.prestamoid = p_prestamoid
   ORDER BY q.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fprestamosgrupo(integer) FROM PUBLIC;

-- A group by its number (the group id): id and name; no row when unknown.
CREATE FUNCTION fgrupoxclave(p_grupo integer) RETURNS TABLE(grupoid integer, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT g.grupoid, g.nombre FROM grupo g WHERE g.grupoid = p_grupo
$$;

-- The loans of a member, by member id, for the inquiry's loans grid:
--   0 loan id, 1 member id, 2 promoter, 3 loan number, 4 delivery date,
--   5 product, 6 status description, 7 capital balance today (column 1 of
--   scalculoabono at the server's date: the capital of the instalments
--   still owed). By loan id.
CREATE FUNCTION fconsultaprestamos(p_clienteid integer)
RETURNS TABLE(prestamoid integer, clienteid integer, promotor varchar, noprestamo varchar,
              fechaentrega date, producto varchar, estatus varchar, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT p.prestamoid, p.clienteid, p.promotor, p.noprestamo, p.fechaentrega, p.producto,
         e.descripcion, (SELECT c.saldocapital FROM scalculoabono(p.prestamoid, current_date) c)
    FROM prestamo p JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
   WHERE p.clienteid = p_clienteid
   ORDER BY p.prestamoid
$$;

-- The group loans of a group (its members' loans: integranteid above 0;
-- the individual loans filed under the group are no group loan), one row
-- per request number, named by the
-- lowest member loan id, whose promoter, number, delivery date, product and
-- status they show (column 1 is the group id); the balance is the sum of
-- the member loans' capital balances today. By that id.
CREATE FUNCTION fconsultaprestamosgrupales(p_grupoid integer)
RETURNS TABLE(prestamoid integer, grupoid integer, promotor varchar, noprestamo varchar,
              fechaentrega date, producto varchar, estatus varchar, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  WITH grupos AS (
    SELECT min(p.prestamoid) AS prestamoid, sum(c.saldocapital) AS saldo
      FROM prestamo p
     CROSS JOIN LATERAL scalculoabono(p.prestamoid, current_date) c
     WHERE p_grupoid > 0 AND p.grupoid = p_grupoid AND p.integranteid > 0
     GROUP BY p.nosolicitud)
  SELECT p.prestamoid, p.grupoid, p.promotor, p.noprestamo, p.fechaentrega, p.producto,
         e.descripcion, g.saldo
    FROM grupos g
    JOIN prestamo p ON p.prestamoid = g.prestamoid
    JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
   ORDER BY p.prestamoid
$$;

-- The savings contracts of a member with their balance at a date (today
-- when none is given), by the one balance rule of a contract
-- (fsaldoscontratos, 448_reportes_comite.sql: the balance after the last
-- movement dated on or before it, 0.00 before the first one). Columns:
-- contract id, product, "<product description> <contract number>", balance.
-- By contract id.
CREATE FUNCTION sconsultasaldod(p_clienteid integer, p_fecha date)
RETURNS TABLE(contratoid integer, producto varchar, descripcion text, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(310, 800);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  SELECT c.contratoid, c.producto, (pp.descripcion || ' ' || c.nocontrato)::text, s.saldo
    FROM contrato c JOIN productop pp ON pp.clave = c.producto
    JOIN fsaldoscontratos(coalesce(p_fecha, current_date)) s ON s.contratoid = c.contratoid
   WHERE c.clienteid = p_clienteid
   ORDER BY c.contratoid;
END
$$;

-- The savings contracts of a group's members (sconsultasaldod of each
-- member, the member's key after the description). By contract id.
CREATE FUNCTION sconsultasaldodgrupales(p_grupoid integer, p_fecha date)
RETURNS TABLE(contratoid integer, producto varchar, descripcion text, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(800);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  SELECT s.contratoid, s.producto, s.descripcion || ' ' || cl.clave, s.saldo
    FROM integrante i
    JOIN cliente cl ON cl.clienteid = i.clienteid
    CROSS JOIN LATERAL sconsultasaldod(i.clienteid, p_fecha) s
   WHERE i.grupoid = p_grupoid
   ORDER BY s.contratoid;
END
$$;

-- The instalments of a loan for the inquiry:
--   0 number, 1 due date, 2 capital, 3 interest (scheduled), 4 default
--   interest owed today, 5 IVA (scheduled, plus the IVA of that default
--   interest): columns 2 to 5 of stablaabono;
--   6 to 9 capital, interest, default interest and IVA paid;
--   10 status ("PAGADA", "VENCIDA", "VIGENTE"), 11 date of the last payment
--   that reached it, 12 the instalment id, 13 days late (stablaabono).
-- By instalment number.
CREATE FUNCTION fconsultaamortizacion(p_prestamoid integer)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, moratorio numeric,
              iva numeric, capitalpagado numeric, interespagado numeric, moratoriopagado numeric,
              ivapagado numeric, estatus text, fechapago date, amortizacionid integer, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT t.numero, t.fecha, t.capital, t.interes, t.moratorio, t.iva, a.capitalpagado,
         a.interespagado, a.moratoriopagado, a.ivapagado, t.estatus, t.fechapago,
         a.amortizacionid, t.dias
    FROM stablaabono(p_prestamoid) t
    JOIN amortizacion a ON a.prestamoid = p_prestamoid AND a.numero = t.numero
   ORDER BY t.numero
$$;

-- The instalments of a group loan: the member loans' instalments of the
-- same number added up; the due date and the last payment date are the
-- latest, the days late the most; the status is "PAGADA" when every member
-- paid it up, "VENCIDA" when any member's is late, "VIGENTE" otherwise;
-- column 12 is 0.
CREATE FUNCTION fconsultaamortizaciongrupal(p_prestamoid integer)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, moratorio numeric,
              iva numeric, capitalpagado numeric, interespagado numeric, moratoriopagado numeric,
              ivapagado numeric, estatus text, fechapago date, amortizacionid integer, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT a.numero, max(a.fecha), sum(a.capital), sum(a.interes), sum(a.moratorio), sum(a.iva),
         sum(a.capitalpagado), sum(a.interespagado), sum(a.moratoriopagado), sum(a.ivapagado),
         CASE WHEN bool_and(a.estatus = 'PAGADA') THEN 'PAGADA'
              WHEN bool_or(a.estatus = 'VENCIDA') THEN 'VENCIDA'
              ELSE 'VIGENTE' END,
         max(a.fechapago), 0, max(a.dias)
    FROM fprestamosgrupo(p_prestamoid) g
    CROSS JOIN LATERAL fconsultaamortizacion(g.prestamoid) a
   GROUP BY a.numero
   ORDER BY a.numero
$$;

-- What a loan owes at a date: scalculoabono itself, in its column order.
CREATE FUNCTION scalculoabonod(p_prestamoid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, saldocapital numeric, capital numeric, interesnormal numeric,
              interesmoratorio numeric, iva numeric, total numeric, fechaultimoabono date,
              dias integer, gastocobranza numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM scalculoabono(p_prestamoid, p_fecha)
$$;

-- What a group loan owes at a date: scalculoabono of every member loan added
-- up, named by the id given; the last payment is the latest of the members'
-- and the days the most. No row for an unknown loan.
CREATE FUNCTION scalculoabonodgrupal(p_prestamoid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, saldocapital numeric, capital numeric, interesnormal numeric,
              interesmoratorio numeric, iva numeric, total numeric, fechaultimoabono date,
              dias integer, gastocobranza numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT fverificafechas(p_fecha);
  SELECT p_prestamoid, sum(c.saldocapital), sum(c.capital), sum(c.interesnormal),
         sum(c.interesmoratorio), sum(c.iva), sum(c.total), max(c.fechaultimoabono), max(c.dias),
         sum(c.gastocobranza)
    FROM fprestamosgrupo(p_prestamoid) g
    CROSS JOIN LATERAL scalculoabono(g.prestamoid, p_fecha) c
  HAVING count(*) > 0
$$;

-- What each instalment of a loan owed at a date, as it stood that day
-- (fadeudoamortizaciones):
--   0 number, 1 due date, 2 capital owed, 3 interest owed, 4 overdue
--   interest: the interest owed of an instalment due by the date (0 for
--   the later ones), 5 default interest, 6 IVA, 7 total due: for an
--   instalment due by the date, capital + overdue interest + default
--   interest + IVA + collection fee (so the column adds up to the total of
--   scalculoabono), 0 for the later ones; 8 status at the date ("PAGADA"
--   when paid up by then, "VENCIDA" when due before the date and not paid
--   up, "VIGENTE"), 9 days late (the date - the due date for a late
--   instalment, else 0), 10 date of the last payment dated by the date that
--   put money on it. By instalment number.
CREATE FUNCTION sdetallecalculovenc(p_prestamoid integer, p_fecha date)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, interesvencido numeric,
              moratorio numeric, iva numeric, total numeric, estatus text, dias integer,
              fechapago date)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 800, 801);
  SELECT fverificafechas(p_fecha);
  SELECT d.numero, d.fecha, d.capital, d.interes,
         CASE WHEN d.fecha <= p_fecha THEN d.interes ELSE 0 END,
         d.moratorio, d.iva,
         CASE WHEN d.fecha <= p_fecha
              THEN d.capital + d.interes + d.moratorio + d.iva + d.gastocobranza ELSE 0 END,
         CASE WHEN d.pagada THEN 'PAGADA' WHEN d.vencida THEN 'VENCIDA' ELSE 'VIGENTE' END,
         CASE WHEN d.vencida THEN p_fecha - d.fecha ELSE 0 END,
         d.fechapago
    FROM fadeudoamortizaciones(p_prestamoid, p_fecha) d
   ORDER BY d.numero, d.amortizacionid
$$;

-- The member's loans in force at a date with what they owed that day
-- (scalculoabono). In force at the date as in the portfolio at a date
-- (fcarterafecha): delivered by then (fechaentrega) and current (3) or
-- written off (6), or paid off, renewed or restructured (4, 8, 9) after it.
-- Columns: 0 loan id, 1 loan number, 2 disbursement date (the
-- delivery date when not paid out), 3 maturity date (NULL when not set),
-- 4 product, 5 product description, 6 capital balance, 7 interest,
-- 8 default interest, 9 IVA (those three due at the date), 10 total =
-- columns 6 to 9 plus the collection fee due. By loan id.
CREATE FUNCTION sconsultasaldoprestamos(p_clienteid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, noprestamo varchar, fechaentrega date, fechavencimiento date,
              producto varchar, descripcion varchar, capital numeric, interes numeric,
              moratorio numeric, iva numeric, total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309);
  SELECT fverificafechas(p_fecha);
  SELECT p.prestamoid, p.noprestamo, coalesce(p.fechadispersion, p.fechaentrega),
         nullif(p.fechavencimiento, '1900-01-01'), p.producto, pa.descripcion,
         c.saldocapital, c.interesnormal, c.interesmoratorio, c.iva,
         c.saldocapital + c.interesnormal + c.interesmoratorio + c.iva + c.gastocobranza
    FROM prestamo p
    JOIN productoa pa ON pa.clave = p.producto
    CROSS JOIN LATERAL scalculoabono(p.prestamoid, coalesce(p_fecha, current_date)) c
   WHERE p.clienteid = p_clienteid AND p.fechaentrega <= coalesce(p_fecha, current_date)
     AND (p.estatus IN (3, 6)
          OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion > coalesce(p_fecha, current_date)))
   ORDER BY p.prestamoid
$$;

-- The movements of a set of loans: each disbursement (capital paid out,
-- kind 0) and each payment (kind 1) with what it covered by concept; the
-- series and folio of the cash transaction's receipt when there is one.
CREATE FUNCTION fmovimientosprestamos(p_prestamos integer[])
RETURNS TABLE(tipo integer, id integer, fecha date, serie text, folio text, capital numeric,
              interes numeric, moratorio numeric, iva numeric, total numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT 0, d.dispersionid, d.fecha, coalesce(rtrim(f.serie), '')::text,
         coalesce(f.numero::text, ''), d.montodispersado, 0::numeric, 0::numeric, 0::numeric,
         d.montodispersado
    FROM dispersion d
    LEFT JOIN LATERAL (SELECT x.serie, x.numero FROM folio x WHERE d.transaccionid > 0
                          AND x.transaccionid = d.transaccionid ORDER BY x.folioid LIMIT 1) f ON true
   WHERE d.prestamoid = ANY(p_prestamos)
  UNION ALL
  SELECT 1, b.abonoid, b.fecha, coalesce(rtrim(f.serie), '')::text, coalesce(f.numero::text, ''),
         b.capital, b.interesnormal, b.interesmoratorio, b.iva, b.total
    FROM abono b
    LEFT JOIN LATERAL (SELECT x.serie, x.numero FROM folio x WHERE b.transaccionid > 0
                          AND x.transaccionid = b.transaccionid ORDER BY x.folioid LIMIT 1) f ON true
   WHERE b.prestamoid = ANY(p_prestamos);
END
$$;
REVOKE EXECUTE ON FUNCTION fmovimientosprestamos(integer[]) FROM PUBLIC;

-- The movement analytic of a loan: the disbursement, then each payment, by
-- date (a disbursement before the payments of its day), with
--   0 date, 1 series, 2 folio, 3 capital, 4 interest, 5 default interest,
--   6 IVA, 7 total (a payment's collection fee is in its total only),
--   8 capital balance after the movement = capital paid out so far - capital
--   paid so far.
CREATE FUNCTION sconsultasaldoprestamosd(p_prestamoid integer)
RETURNS TABLE(fecha date, serie text, folio text, capital numeric, interes numeric,
              moratorio numeric, iva numeric, total numeric, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309, 800);
  SELECT m.fecha, m.serie, m.folio, m.capital, m.interes, m.moratorio, m.iva, m.total,
         sum(CASE WHEN m.tipo = 0 THEN m.capital ELSE -m.capital END)
           OVER (ORDER BY m.fecha, m.tipo, m.id ROWS UNBOUNDED PRECEDING)
    FROM fmovimientosprestamos(ARRAY[p_prestamoid]) m
   ORDER BY m.fecha, m.tipo, m.id
$$;

-- The movement analytic of a group loan: the member loans' movements of the
-- same date and kind added up into one line (the series and folios joined
-- by ","), the disbursements of a day before its payments, with the group's
-- running capital balance. Columns as sconsultasaldoprestamosd.
CREATE FUNCTION sconsultasaldoprestamosdgrupales(p_prestamoid integer)
RETURNS TABLE(fecha date, serie text, folio text, capital numeric, interes numeric,
              moratorio numeric, iva numeric, total numeric, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  WITH m AS (
    SELECT x.fecha, x.tipo,
           coalesce(string_agg(DISTINCT nullif(x.serie, ''), ','), '') AS serie,
           coalesce(string_agg(nullif(x.folio, ''), ',' ORDER BY x.folio), '') AS folio,
           sum(x.capital) AS capital, sum(x.interes) AS interes, sum(x.moratorio) AS moratorio,
           sum(x.iva) AS iva, sum(x.total) AS total
      FROM fmovimientosprestamos(ARRAY(SELECT g.prestamoid FROM fprestamosgrupo(p_prestamoid) g)) x
     GROUP BY x.fecha, x.tipo)
  SELECT m.fecha, m.serie, m.folio, m.capital, m.interes, m.moratorio, m.iva, m.total,
         sum(CASE WHEN m.tipo = 0 THEN m.capital ELSE -m.capital END)
           OVER (ORDER BY m.fecha, m.tipo ROWS UNBOUNDED PRECEDING)
    FROM m
   ORDER BY m.fecha, m.tipo
$$;

-- The accrual history of a loan: its rows of devengoprestamo (written by
-- fdevengaprestamos) by date: 0 date, 1 capital balance, 2 instalment of the
-- normal interest, 3 interest accrued, 4 interest paid, 5 instalment of the
-- default interest, 6 default interest accrued, 7 paid, 8 normal rate,
-- 9 default rate, 10 points, 11 TIE, 12 TIE date.
CREATE FUNCTION sconsultadevengamiento(p_prestamoid integer)
RETURNS TABLE(fecha date, saldoinsoluto numeric, noamortizacioninteres integer,
              interesdevengado numeric, interespagado numeric, noamortizacionmoratorio integer,
              moratoriodevengado numeric, moratoriopagado numeric, tasanormal double precision,
              tasamoratorio double precision, puntos double precision, tie double precision,
              fechatie date)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 800, 801);
  -- A pay-off month shows its interest net of what the pay-off waived and
  -- the accrual reversed (interesrevertido), so the column adds up to what
  -- the payments charged.
  SELECT d.fecha, d.saldoinsoluto, d.noamortizacioninteres, d.interesdevengado - d.interesrevertido,
         d.interespagado,
         d.noamortizacionmoratorio, d.moratoriodevengado, d.moratoriopagado, d.tasanormal,
         d.tasamoratorio, d.puntos, d.tie, d.fechatie
    FROM devengoprestamo d
   WHERE d.prestamoid = p_prestamoid
   ORDER BY d.fecha, d.periodoid
$$;

-- An amount as the consultation and the receipts print it: "1,234.50".
-- The pattern holds far more digits than one amount takes, so that a sum
-- of many (a total, a count of notes) prints whole too: 1,999,999,998,000.00,
-- never "###,###,###,###.##".
CREATE FUNCTION fxmlimporte(p_importe numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(to_char(coalesce(p_importe, 0), 'FM999,999,999,999,999,999,999,990.00'))
$$;
REVOKE EXECUTE ON FUNCTION fxmlimporte(numeric) FROM PUBLIC;

-- The printable consultation of a loan (or of a group loan when p_grupal) at
-- the server's date: 0 title, 1 footer, 2 the loan id, 3 the body as markup:
-- the borrower (or the group), the loan, what it owes today (scalculoabono
-- or its group sum) and the instalments (fconsultaamortizacion or its group
-- sum). No row for an unknown loan.
CREATE FUNCTION fconsultasaldosxmlcomun(p_prestamoid integer, p_grupal boolean)
RETURNS TABLE(titulo text, pie text, prestamoid integer, cuerpo text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_quien text;
  v_c     record;
  v_filas text;
  v_hoy   date := current_date;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF p_grupal THEN
    SELECT 'GRUPO: ' || g.grupoid || ' ' || g.nombre INTO v_quien FROM grupo g WHERE g.grupoid = v_p.grupoid;
    SELECT * INTO v_c FROM scalculoabonodgrupal(p_prestamoid, v_hoy);
    SELECT string_agg(fconsultasaldosxmlfila(a.numero, a.fecha, a.capital, a.interes, a.moratorio, a.iva,
                                             a.capitalpagado, a.interespagado, a.estatus, a.dias), ''
                      ORDER BY a.numero)
      INTO v_filas FROM fconsultaamortizaciongrupal(p_prestamoid) a;
  ELSE
    SELECT 'SOCIO: ' || c.clave || ' ' ||
           CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                ELSE btrim(regexp_replace(c.nombre || ' ' || c.paterno || ' ' || c.materno, '\s+', ' ', 'g')) END
      INTO v_quien FROM cliente c WHERE c.clienteid = v_p.clienteid;
    SELECT * INTO v_c FROM scalculoabono(p_prestamoid, v_hoy);
    SELECT string_agg(fconsultasaldosxmlfila(a.numero, a.fecha, a.capital, a.interes, a.moratorio, a.iva,
                                             a.capitalpagado, a.interespagado, a.estatus, a.dias), ''
                      ORDER BY a.numero)
      INTO v_filas FROM fconsultaamortizacion(p_prestamoid) a;
  END IF;
  RETURN QUERY SELECT
    'CONSULTA DE SALDOS'::text,
    ('Consulta al ' || to_char(v_hoy, 'DD/MM/YYYY'))::text,
    p_prestamoid,
    ('<p><b>' || fxmltexto(coalesce(v_quien, '')) || '</b></p>'
     || '<p>PRESTAMO: ' || fxmltexto(v_p.noprestamo) || '   PRODUCTO: ' || fxmltexto(v_p.producto)
     || '   ENTREGA: ' || to_char(v_p.fechaentrega, 'DD/MM/YYYY') || '</p><br/>'
     || '<table border="1" cellpadding="1" width="190"><tr bgcolor="#C8D7E6">'
     || '<td>Saldo capital</td><td>Capital venc.</td><td>Interés</td><td>Moratorio</td>'
     || '<td>Gto. cobranza</td><td>IVA</td><td>Total pago</td></tr><tr>'
     || '<td align="right">' || fxmlimporte(v_c.saldocapital) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.capital) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.interesnormal) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.interesmoratorio) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.gastocobranza) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.iva) || '</td>'
     || '<td align="right">' || fxmlimporte(v_c.total) || '</td></tr></table><br/>'
     || '<table border="1" cellpadding="1" width="190"><tr bgcolor="#C8D7E6">'
     || '<td>No.</td><td>Fecha</td><td>Capital</td><td>Interés</td><td>Moratorio</td><td>IVA</td>'
     || '<td>Capital P.</td><td>Interés P.</td><td>Estatus</td><td>Días</td></tr>'
     || coalesce(v_filas, '') || '</table>')::text;
END
$$;

-- One instalment line of the printable consultation.
CREATE FUNCTION fconsultasaldosxmlfila(p_numero integer, p_fecha date, p_capital numeric,
    p_interes numeric, p_moratorio numeric, p_iva numeric, p_capitalpagado numeric,
    p_interespagado numeric, p_estatus text, p_dias integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN '<tr><td align="right">' || p_numero || '</td><td>' || to_char(p_fecha, 'DD/MM/YYYY')
      || '</td><td align="right">' || fxmlimporte(p_capital) || '</td><td align="right">'
      || fxmlimporte(p_interes) || '</td><td align="right">' || fxmlimporte(p_moratorio)
      || '</td><td align="right">' || fxmlimporte(p_iva) || '</td><td align="right">'
      || fxmlimporte(p_capitalpagado) || '</td><td align="right">' || fxmlimporte(p_interespagado)
      || '</td><td>' || fxmltexto(p_estatus) || '</td><td align="right">' || p_dias || '</td></tr>';
END
$$;
REVOKE EXECUTE ON FUNCTION fconsultasaldosxmlfila(integer,date,numeric,numeric,numeric,numeric,numeric,numeric,text,integer) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION fconsultasaldosxmlcomun(integer,boolean) FROM PUBLIC;

CREATE FUNCTION fconsultasaldosxml(p_prestamoid integer)
RETURNS TABLE(titulo text, pie text, prestamoid integer, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT * FROM fconsultasaldosxmlcomun(p_prestamoid, false)
$$;

CREATE FUNCTION fconsultasaldosxmlgrupal(p_prestamoid integer)
RETURNS TABLE(titulo text, pie text, prestamoid integer, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT * FROM fconsultasaldosxmlcomun(p_prestamoid, true)
$$;
