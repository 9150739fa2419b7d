-- The supervisor's regulatory series (Contabilidad > Reportes regulatorios,
-- module 626): eighteen reports, each a PDF (markup) and a SITI text file.
--
-- Every report <k> stands on three pieces:
--   * its settings row in fregulatorioconfig(): key, title (the dialog's),
--     frequency ('M' monthly, 'T' quarterly) and column titles;
--   * its rows, <k>filas(year, period): one text array a line, in the
--     settings' column order, amounts with two decimals and no thousands
--     separator, dates yyyymmdd, keys as texts, at the period's last day.
--     A period outside 1-12 or a year outside 1900-2100 gives no rows. The
--     R04 series and the six series we hold no data for live here; the
--     other row functions in 576_regulatorio_filas.sql;
--   * two public functions, <k>pdf and <k>siti(year, period), one row of
--     one text each, over the two composers below. They are PL/pgSQL so
--     that the rows of 576 need not exist when this file loads.
-- Quarterly reports refuse a period other than 3, 6, 9 or 12.
--
-- The official SITI layouts are not at hand; our documented best effort:
-- a record per row, the report's key as the supervisor writes it without
-- blanks ('R04A0417') first, then the row's values, all ";"-separated;
-- records joined by CR LF, no header; an empty text when there are no
-- rows. A ";" or a line end inside a value becomes a blank so that every
-- record keeps its fields.

-- The settings of the eighteen reports, in the menu's order.
CREATE FUNCTION fregulatorioconfig()
RETURNS TABLE(clave text, titulo text, frecuencia text, columnas text[])
LANGUAGE sql IMMUTABLE AS $$
  SELECT * FROM (VALUES
    ('r03i0391', 'R03 I0391 Desagregado de titulos en inversiones en valores y reportos', 'M',
     ARRAY['EMISORA', 'SERIE', 'TIPO DE VALOR', 'TITULOS', 'VALOR RAZONABLE']),
    ('r04a0417', 'R04 A0417 Calificación de la cartera de crédito y estimación preventiva para riesgos crediticios', 'M',
     ARRAY['CALIFICACION', 'DIAS DE ATRASO', 'CREDITOS', 'SALDO', 'RESERVA']),
    ('r04a0419', 'R04 A0419 Movimientos en la estimación preventiva para riesgos crediticios', 'M',
     ARRAY['CALIFICACION', 'RESERVA MES ANTERIOR', 'RESERVA DEL MES', 'VARIACION']),
    ('r04c0451', 'R04 C0451 Desagregado de créditos para el consumo, la vivienda y comerciales', 'M',
     ARRAY['CLAVE SOCIO', 'NOMBRE', 'CURP', 'CREDITO', 'SUCURSAL', 'PRODUCTO', 'TIPO CREDITO',
           'FECHA OTORGAMIENTO', 'FECHA VENCIMIENTO', 'MONTO', 'TASA', 'DIAS ATRASO', 'SITUACION',
           'CAPITAL VIGENTE', 'CAPITAL VENCIDO', 'INTERES VIGENTE', 'INTERES VENCIDO', 'MORATORIOS',
           'CALIFICACION', 'RESERVA']),
    ('r04i0453', 'R04 I0453 Desagregado de cartera de crédito castigada', 'M',
     ARRAY['CLAVE SOCIO', 'NOMBRE', 'CREDITO', 'FECHA CASTIGO', 'CAPITAL', 'INTERESES', 'MONTO CASTIGADO']),
    ('r08d0842', 'R08 D0842 Desagregado de prestamos bancarios y de otros organismos', 'M',
     ARRAY['ACREDITANTE', 'TIPO DE PRESTAMO', 'FECHA CONTRATACION', 'FECHA VENCIMIENTO', 'TASA', 'SALDO']),
    ('r17a1713', 'R17 A1713 Designaciones y baja de personal', 'M',
     ARRAY['USUARIO', 'NOMBRE', 'SUCURSAL', 'MOVIMIENTO', 'FECHA']),
    ('r20a2011', 'R20 A2011 Desagregado de coeficiente de liquidez', 'M',
     ARRAY['CONCEPTO', 'CUENTA', 'SALDO']),
    ('r21a2112', 'R21 A2112 Desagregado de requerimientos de capital por riesgos', 'M',
     ARRAY['CONCEPTO', 'CUENTA', 'SALDO']),
    ('r26a2610', 'R26 A2610 Altas y bajas de administradores de comisionistas', 'M',
     ARRAY['ADMINISTRADOR', 'RFC', 'MOVIMIENTO', 'FECHA']),
    ('r26a2611', 'R26 A2611 Desagregado de altas y bajas de comisionistas', 'M',
     ARRAY['COMISIONISTA', 'RFC', 'MOVIMIENTO', 'FECHA']),
    ('r26a2612', 'R26 A2612 Desagregado de altas y bajas de módulos o establecimientos de comisionistas', 'M',
     ARRAY['COMISIONISTA', 'MODULO', 'ESTADO', 'MUNICIPIO', 'MOVIMIENTO', 'FECHA']),
    ('r26c2613', 'R26 C2613 Desagregado de seguimiento de operaciones de comisionistas', 'M',
     ARRAY['COMISIONISTA', 'MODULO', 'TIPO DE OPERACION', 'OPERACIONES', 'MONTO']),
    ('r08d0841', 'R08 D0841 Desagregado de depósitos de socios', 'T',
     ARRAY['CLAVE SOCIO', 'CONTRATO', 'PRODUCTO', 'FECHA APERTURA', 'FECHA VENCIMIENTO', 'TASA', 'SALDO']),
    ('r24b2422', 'R24 B2422 Información de variables operativas', 'T',
     ARRAY['CONCEPTO', 'VALOR']),
    ('r24d2441', 'R24 D2441 Información general sobre el uso de servicios financieros', 'T',
     ARRAY['SUCURSAL', 'SOCIOS', 'CONTRATOS', 'PRESTAMOS']),
    ('r24d2442', 'R24 D2442 Información de frecuencia de uso de servicios financieros', 'T',
     ARRAY['SUCURSAL', 'DEPOSITOS', 'RETIROS', 'ABONOS']),
    ('r24d2443', 'R24 D2443 Información de ubicación de los puntos de transacciones de servicios financieros', 'T',
     ARRAY['SUCURSAL', 'ESTADO', 'MUNICIPIO', 'CP'])
  ) AS c(clave, titulo, frecuencia, columnas)
$$;
REVOKE EXECUTE ON FUNCTION fregulatorioconfig() FROM PUBLIC;

-- A report's rows numbered in its order, after its settings' checks: an
-- unknown key is refused; a quarterly report refuses a period other than
-- 3, 6, 9 or 12 (a monthly one out of 1-12 simply has no rows).
CREATE FUNCTION fregulatoriofilas(p_clave text, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(n bigint, valores text[])
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_frecuencia text;
BEGIN
  SELECT c.frecuencia INTO v_frecuencia FROM fregulatorioconfig() c WHERE c.clave = p_clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el reporte regulatorio %', p_clave;
  END IF;
  IF v_frecuencia = 'T' AND p_periodo IS DISTINCT FROM 3 AND p_periodo IS DISTINCT FROM 6
     AND p_periodo IS DISTINCT FROM 9 AND p_periodo IS DISTINCT FROM 12 THEN
    RAISE EXCEPTION 'El reporte % % es trimestral: el periodo debe ser 3, 6, 9 o 12',
      upper(substr(p_clave, 1, 3)), upper(substr(p_clave, 4));
  END IF;
  RETURN QUERY EXECUTE format('SELECT f.n, f.valores FROM %I($1, $2) WITH ORDINALITY AS f(valores, n)',
                              p_clave || 'filas')
    USING p_ejercicio, p_periodo;
END
$$;
REVOKE EXECUTE ON FUNCTION fregulatoriofilas(text,integer,integer) FROM PUBLIC;

-- The period as the reports head it: "MARZO 2025 (AL 31/03/2025)", for a
-- quarter "ENERO A MARZO 2025 (AL 31/03/2025)"; out of range, the numbers
-- as given.
CREATE FUNCTION fregulatorioperiodo(p_ejercicio integer, p_periodo integer, p_trimestral boolean)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN d IS NULL THEN coalesce(p_periodo::text, '') || '/' || coalesce(p_ejercicio::text, '')
    ELSE CASE WHEN p_trimestral AND p_periodo >= 3 THEN m[p_periodo - 2] || ' A ' ELSE '' END
         || m[p_periodo] || ' ' || p_ejercicio || ' (AL ' || to_char(d, 'DD/MM/YYYY') || ')' END
    FROM fcarterafinperiodo(p_ejercicio, p_periodo) AS d,
         (SELECT ARRAY['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO',
                       'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'] AS m) AS meses
$$;
REVOKE EXECUTE ON FUNCTION fregulatorioperiodo(integer,integer,boolean) FROM PUBLIC;

-- The markup of a report: the institution, the title (which begins with
-- the report's key), the period, then a table of the rows under the
-- column titles (amounts to the right), or "SIN OPERACIONES EN EL PERIODO".
-- The PDF prints an amount as the program's other reports do, with
-- thousands commas (41200.00: 41,200.00); the rows (and so the SITI text)
-- keep the plain figure. p_hoja wraps it as a whole html document, the
-- form a spreadsheet opens best (R04 C0451 goes out as ".xls", the same
-- table), its amounts plain so that the sheet reads them as numbers.
CREATE FUNCTION fregulatoriomarkup(p_clave text, p_ejercicio integer, p_periodo integer, p_hoja boolean)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_config record;
  v_filas text;
  v_texto text;
BEGIN
  SELECT * INTO v_config FROM fregulatorioconfig() c WHERE c.clave = p_clave;
  SELECT string_agg('<tr>' || (SELECT string_agg(
                                 CASE WHEN v ~ '^-?[0-9]+\.[0-9]{2}$' THEN '<td align="right">' ELSE '<td>' END
                                 || fxmltexto(CASE WHEN v ~ '^-?[0-9]+\.[0-9]{2}$' AND NOT p_hoja
                                                   THEN to_char(v::numeric, 'FM999,999,999,999,990.00')
                                                   ELSE v END) || '</td>', '' ORDER BY i)
                                 FROM unnest(f.valores) WITH ORDINALITY AS x(v, i)) || '</tr>', '' ORDER BY f.n)
    INTO v_filas
    FROM fregulatoriofilas(p_clave, p_ejercicio, p_periodo) f;
  v_texto := '<p align="center"><b>' || fxmltexto(finstitucionestado()) || '</b><br/><b>'
             || fxmltexto(v_config.titulo) || '</b><br/>PERIODO: '
             || fxmltexto(fregulatorioperiodo(p_ejercicio, p_periodo, v_config.frecuencia = 'T'))
             || '</p><br/>'
             || CASE WHEN v_filas IS NULL
                     THEN '<p align="center"><b>SIN OPERACIONES EN EL PERIODO</b></p>'
                     ELSE '<table border="1" cellpadding="1"><thead><tr bgcolor="#DDDDDD">'
                          || (SELECT string_agg('<th>' || fxmltexto(t) || '</th>', '' ORDER BY i)
                                FROM unnest(v_config.columnas) WITH ORDINALITY AS y(t, i))
                          || '</tr></thead><tbody>' || v_filas || '</tbody></table>' END;
  IF p_hoja THEN
    v_texto := '<html><body>' || v_texto || '</body></html>';
  END IF;
  RETURN v_texto;
END
$$;
REVOKE EXECUTE ON FUNCTION fregulatoriomarkup(text,integer,integer,boolean) FROM PUBLIC;

-- The SITI text of a report, by the best effort written at the top.
CREATE FUNCTION fregulatoriositi(p_clave text, p_ejercicio integer, p_periodo integer)
RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(string_agg(
           upper(p_clave) || ';'
           || (SELECT coalesce(string_agg(regexp_replace(coalesce(v, ''), '[;\r\n]', ' ', 'g'), ';' ORDER BY i), '')
                 FROM unnest(f.valores) WITH ORDINALITY AS x(v, i)),
           E'\r\n' ORDER BY f.n), '')
    FROM fregulatoriofilas(p_clave, p_ejercicio, p_periodo) f
$$;
REVOKE EXECUTE ON FUNCTION fregulatoriositi(text,integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- the R04 series
-- The R04 rows stand on the loan portfolio's report rows (fcarterareporte,
-- the rows of rcarteracnbv and its figures: rating by days late, capital
-- and interest owed, reserve), so that they never disagree with it. Those
-- rows hold only the loans of the portfolio (fencarterafecha, by the
-- portfolio rule fencartera of 395_cartera_fecha.sql): A0417, A0419 and
-- C0451 rate, reserve and count no written-off loan. I0453, the loans
-- written off in the month, reads the loan position (fcarterafecha), where
-- they still are.

-- R04 A0417: the portfolio by rating at the month end D. Rule: per rating
-- (A 0 days late, B 1-30, C 31-90, D 91-180, E more than 180) the count of
-- loans, the balance (capital + ordinary interest owed: the reserve's
-- base, current and past-due sides together) and the reserve (covered +
-- exposed part); only the ratings that have loans; then a TOTAL line of
-- the three sums.
CREATE FUNCTION r04a0417filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_d date := fcarterafinperiodo(p_ejercicio, p_periodo);
BEGIN
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  WITH r AS MATERIALIZED (
    SELECT c.calificacion, c.saldovigente + c.saldovencido + c.interesvigente + c.interesvencido AS saldo,
           c.reservacubierta + c.reservaexpuesta AS reserva
      FROM fcarterareporte(0, v_d) c),
  bandas(calificacion, dias, orden) AS (
    VALUES ('A', '0', 1), ('B', '1 A 30', 2), ('C', '31 A 90', 3), ('D', '91 A 180', 4),
           ('E', 'MAS DE 180', 5)),
  lineas AS (
    SELECT b.orden, b.calificacion, b.dias, count(*) AS creditos, sum(r.saldo) AS saldo,
           sum(r.reserva) AS reserva
      FROM r JOIN bandas b ON b.calificacion = r.calificacion
     GROUP BY b.orden, b.calificacion, b.dias
    UNION ALL
    SELECT 9, 'TOTAL', '', count(*), sum(r.saldo), sum(r.reserva) FROM r HAVING count(*) > 0)
  SELECT ARRAY[l.calificacion, l.dias, l.creditos::text, round(l.saldo, 2)::text, round(l.reserva, 2)::text]
    FROM lineas l
   ORDER BY l.orden;
END
$$;
REVOKE EXECUTE ON FUNCTION r04a0417filas(integer,integer) FROM PUBLIC;

-- R04 A0419: the change of the reserve in the month. Rule: per rating, the
-- reserve of the loans so rated at the previous month's last day and that
-- of the loans so rated at this month's last day D (each by A0417's rule
-- at its own date: a loan that moved from B to C counts in B before and in
-- C now), the change = this month's - the previous one's; the ratings that
-- have a reserve row at either date, then a TOTAL line.
CREATE FUNCTION r04a0419filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_d date := fcarterafinperiodo(p_ejercicio, p_periodo);
BEGIN
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  WITH antes AS (
    SELECT c.calificacion, sum(c.reservacubierta + c.reservaexpuesta) AS reserva
      FROM fcarterareporte(0, make_date(p_ejercicio, p_periodo, 1) - 1) c
     GROUP BY c.calificacion),
  ahora AS (
    SELECT c.calificacion, sum(c.reservacubierta + c.reservaexpuesta) AS reserva
      FROM fcarterareporte(0, v_d) c GROUP BY c.calificacion),
  j AS (
    SELECT coalesce(a.calificacion, h.calificacion) AS calificacion, coalesce(a.reserva, 0) AS antes,
           coalesce(h.reserva, 0) AS ahora
      FROM antes a FULL JOIN ahora h ON h.calificacion = a.calificacion),
  lineas AS (
    SELECT 1 AS orden, j.calificacion, j.antes, j.ahora FROM j
    UNION ALL
    SELECT 2, 'TOTAL', sum(j.antes), sum(j.ahora) FROM j HAVING count(*) > 0)
  SELECT ARRAY[l.calificacion, round(l.antes, 2)::text, round(l.ahora, 2)::text,
               round(l.ahora - l.antes, 2)::text]
    FROM lineas l
   ORDER BY l.orden, l.calificacion;
END
$$;
REVOKE EXECUTE ON FUNCTION r04a0419filas(integer,integer) FROM PUBLIC;

-- R04 C0451: the portfolio loan by loan at D, the rows of rcarteracnbv in
-- its order (no written-off loan: they are out of the portfolio), with
-- twenty of its columns: member key, name and CURP, loan,
-- branch, product, credit classification, disbursement and maturity
-- (yyyymmdd), amount lent, the normal rate a year (the regulator reads
-- the rate as annual: ftasaanual of the loan's monthly rate), days late,
-- situation, capital current / past due,
-- interest current / past due, default interest, rating and reserve
-- (covered + exposed part).
CREATE FUNCTION r04c0451filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_d date := fcarterafinperiodo(p_ejercicio, p_periodo);
BEGIN
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT ARRAY[r.clave, r.nombre, r.curp, r.noprestamo, r.sucursal, r.producto, r.clasificacion,
               replace(r.fechaentrega, '-', ''), replace(r.vencimiento, '-', ''), round(r.monto, 2)::text,
               ftasaanual(r.tasanormal)::text, r.dias::text, r.situacion, round(r.saldovigente, 2)::text,
               round(r.saldovencido, 2)::text, round(r.interesvigente, 2)::text,
               round(r.interesvencido, 2)::text, round(r.moratorio, 2)::text, r.calificacion,
               round(r.reservacubierta + r.reservaexpuesta, 2)::text]
    FROM fcarterareporte(0, v_d) r
   ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION r04c0451filas(integer,integer) FROM PUBLIC;

-- R04 I0453: the loans written off in the month (status 6 with a write-off
-- date from the month's first day to D; one without a date is not known to
-- be of this month), from the loan position at D (fcarterafecha, which
-- keeps them: the portfolio does not). Rule: member key and name, loan,
-- write-off date (yyyymmdd), and what stays written off at D: the capital
-- balance, the ordinary interest owed (that of the late instalments plus
-- the running one's to the day, as the portfolio's rows count it:
-- interesvencido + interesdevengado), and their sum.
CREATE FUNCTION r04i0453filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
  v_d date := fcarterafinperiodo(p_ejercicio, p_periodo);
BEGIN
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT ARRAY[r.clave, r.nombre, r.noprestamo, to_char(p.fechacastigo, 'YYYYMMDD'),
               round(r.saldocapital, 2)::text,
               round(r.interesvencido + r.interesdevengado, 2)::text,
               round(r.saldocapital + r.interesvencido + r.interesdevengado, 2)::text]
    FROM fcarterafecha(0, v_d) r
    JOIN prestamo p ON p.prestamoid = r.prestamoid
   WHERE p.estatus = 6 AND p.fechacastigo BETWEEN make_date(p_ejercicio, p_periodo, 1) AND v_d
   ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION r04i0453filas(integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- series without data
-- Six series are about things this system does not keep: its rows are
-- none, and the reports print "SIN OPERACIONES EN EL PERIODO" and an empty
-- SITI file.

-- R03 I0391: securities held as investments and repos (we keep no
-- securities, only bank accounts).
CREATE FUNCTION r03i0391filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r03i0391filas(integer,integer) FROM PUBLIC;

-- R08 D0842: loans the institution received from banks and other bodies
-- (we keep no borrowings of our own).
CREATE FUNCTION r08d0842filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r08d0842filas(integer,integer) FROM PUBLIC;

-- R26 A2610: administrators of banking agents (we keep no agents).
CREATE FUNCTION r26a2610filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r26a2610filas(integer,integer) FROM PUBLIC;

-- R26 A2611: banking agents taken on and dropped (we keep no agents).
CREATE FUNCTION r26a2611filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r26a2611filas(integer,integer) FROM PUBLIC;

-- R26 A2612: the agents' offices opened and closed (we keep no agents).
CREATE FUNCTION r26a2612filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r26a2612filas(integer,integer) FROM PUBLIC;

-- R26 C2613: operations made through agents (we keep no agents).
CREATE FUNCTION r26c2613filas(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(valores text[])
LANGUAGE sql IMMUTABLE AS $$ SELECT NULL::text[] WHERE false $$;
REVOKE EXECUTE ON FUNCTION r26c2613filas(integer,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- the 36 reports
-- Each report's PDF markup and SITI text, one row of one text, for the
-- regulatory series' window (module 626). R04 C0451's "pdf" gives the same
-- table as a whole html document: the window saves it as a spreadsheet
-- (".xls"), which opens such a table as its sheet.

CREATE FUNCTION r03i0391pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r03i0391', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r03i0391siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r03i0391', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r04a0417pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r04a0417', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r04a0417siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r04a0417', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r04a0419pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r04a0419', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r04a0419siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r04a0419', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r04c0451pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r04c0451', p_ejercicio, p_periodo, true);
END
$$;

CREATE FUNCTION r04c0451siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r04c0451', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r04i0453pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r04i0453', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r04i0453siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r04i0453', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r08d0842pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r08d0842', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r08d0842siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r08d0842', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r17a1713pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r17a1713', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r17a1713siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r17a1713', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r20a2011pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r20a2011', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r20a2011siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r20a2011', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r21a2112pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r21a2112', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r21a2112siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r21a2112', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r26a2610pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r26a2610', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r26a2610siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r26a2610', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r26a2611pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r26a2611', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r26a2611siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r26a2611', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r26a2612pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r26a2612', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r26a2612siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r26a2612', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r26c2613pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r26c2613', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r26c2613siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r26c2613', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r08d0841pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r08d0841', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r08d0841siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r08d0841', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r24b2422pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r24b2422', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r24b2422siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r24b2422', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r24d2441pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r24d2441', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r24d2441siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r24d2441', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r24d2442pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r24d2442', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r24d2442siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r24d2442', p_ejercicio, p_periodo);
END
$$;

CREATE FUNCTION r24d2443pdf(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriomarkup('r24d2443', p_ejercicio, p_periodo, false);
END
$$;

CREATE FUNCTION r24d2443siti(p_ejercicio integer, p_periodo integer) RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(626);
  RETURN QUERY SELECT fregulatoriositi('r24d2443', p_ejercicio, p_periodo);
END
$$;
