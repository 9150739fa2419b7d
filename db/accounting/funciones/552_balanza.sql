-- The trial balance, the ledger of an account and the movement
-- auxiliaries. Every figure comes from the balance rule written beside
-- fsaldoslibro (550_saldos_sat.sql): the lines of flibro, rolled up by
-- fcadenacuentas.

-- ---------------------------------------------------------------- helpers

-- The exercise and period of a trial balance or a ledger: a month 1 to 12,
-- or 13 for the exercise's closing.
CREATE FUNCTION fvalidaperiodobalanza(p_ejercicio integer, p_periodo integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es válido: escriba un año de 1900 a 9999', p_ejercicio;
  END IF;
  IF p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 13 THEN
    RAISE EXCEPTION 'El periodo % no es válido: escriba un mes de 1 a 12, o 13 para el cierre del ejercicio',
      p_periodo;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaperiodobalanza(integer,integer) FROM PUBLIC;

-- A range of dates: both given, the first not after the last.
CREATE FUNCTION fvalidafechasbalanza(p_fechaini date, p_fechafin date) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_fechaini IS NULL OR p_fechafin IS NULL THEN
    RAISE EXCEPTION 'Faltan las fechas: escriba la fecha inicial y la final';
  END IF;
  IF p_fechaini > p_fechafin THEN
    RAISE EXCEPTION 'La fecha inicial % es posterior a la final %',
      to_char(p_fechaini, 'DD/MM/YYYY'), to_char(p_fechafin, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidafechasbalanza(date,date) FROM PUBLIC;

-- Whether an account number falls in a range of accounts: from p_ini up
-- to p_fin and every account whose number begins with p_fin (so "1102"
-- takes 1102-01-001 too). An empty end is open. Numbers compare byte by
-- byte, as the chart's lists sort them, whatever the database's collation;
-- p_fin is a plain prefix ("%" and "_" are characters like any other).
CREATE FUNCTION fcuentaenrango(p_cuenta text, p_ini text, p_fin text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT (btrim(coalesce(p_ini, '')) = '' OR p_cuenta COLLATE "C" >= btrim(p_ini))
     AND (btrim(coalesce(p_fin, '')) = '' OR p_cuenta COLLATE "C" <= btrim(p_fin)
          OR left(p_cuenta, length(btrim(p_fin))) = btrim(p_fin))
$$;
REVOKE EXECUTE ON FUNCTION fcuentaenrango(text,text,text) FROM PUBLIC;

-- One row of a markup table: the texts in cells of their own, then the
-- amounts right-aligned as 1,234.50 (a NULL amount is an empty cell); in
-- bold when p_negritas. p_puntos, when given, is the size of the amounts'
-- letters: a statement with many columns shrinks them so that every
-- figure still fits its cell.
CREATE FUNCTION fxmlrenglon(p_textos text[], p_importes numeric[], p_negritas boolean, p_puntos numeric)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<tr>'
         || coalesce((SELECT string_agg('<td>' || CASE WHEN p_negritas THEN '<b>' ELSE '' END || fxmltexto(t)
                                        || CASE WHEN p_negritas THEN '</b>' ELSE '' END || '</td>', '' ORDER BY i)
                        FROM unnest(p_textos) WITH ORDINALITY AS x(t, i)), '')
         || coalesce((SELECT string_agg('<td align="right">'
                                        || CASE WHEN a IS NULL THEN ''
                                                ELSE CASE WHEN p_puntos IS NULL THEN ''
                                                          ELSE '<font size="' || p_puntos || '">' END
                                                     || CASE WHEN p_negritas THEN '<b>' ELSE '' END
                                                     || fformatoimporte(a)
                                                     || CASE WHEN p_negritas THEN '</b>' ELSE '' END
                                                     || CASE WHEN p_puntos IS NULL THEN '' ELSE '</font>' END
                                           END || '</td>', '' ORDER BY i)
                        FROM unnest(p_importes) WITH ORDINALITY AS y(a, i)), '')
         || '</tr>'
$$;
REVOKE EXECUTE ON FUNCTION fxmlrenglon(text[],numeric[],boolean,numeric) FROM PUBLIC;

CREATE FUNCTION fxmlrenglon(p_textos text[], p_importes numeric[], p_negritas boolean) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT fxmlrenglon(p_textos, p_importes, p_negritas, NULL)
$$;
REVOKE EXECUTE ON FUNCTION fxmlrenglon(text[],numeric[],boolean) FROM PUBLIC;

-- The institution a statement is headed with: the head office's (the
-- branch with the lowest id) business name, or its name when it has none.
CREATE FUNCTION finstitucionestado() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT coalesce(nullif(btrim(s.razonsocial), ''), btrim(s.nombre))
                     FROM sucursal s ORDER BY s.sucursalid LIMIT 1), '')
$$;
REVOKE EXECUTE ON FUNCTION finstitucionestado() FROM PUBLIC;

-- The branch a statement is of: its name and the GERENTE and CONTADOR who
-- sign it. Branch 0 (or NULL) is every branch: "CONSOLIDADO", signed by
-- branch 1, or by the branch with the lowest id when there is no branch 1.
-- A branch that does not exist is refused.
CREATE FUNCTION fsucursalestado(p_sucursalid integer, OUT nombre text, OUT gerente text, OUT contador text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v sucursal%ROWTYPE;
BEGIN
  IF coalesce(p_sucursalid, 0) = 0 THEN
    SELECT * INTO v FROM sucursal s ORDER BY s.sucursalid <> 1, s.sucursalid LIMIT 1;
    nombre := 'CONSOLIDADO';
  ELSE
    SELECT * INTO v FROM sucursal s WHERE s.sucursalid = p_sucursalid;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
    END IF;
    nombre := btrim(v.nombre);
  END IF;
  gerente := btrim(coalesce(v.gerente, ''));
  contador := btrim(coalesce(v.contador, ''));
END
$$;
REVOKE EXECUTE ON FUNCTION fsucursalestado(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- trial balance

-- The rows of the trial balance for a selection of the books (a period key,
-- or a range of dates when it is NULL): every account with a figure, from
-- p_ctaini to p_ctafin (fcuentaenrango), of level p_nivel or above (0 or
-- NULL: every level), in account order. suma is 1 for the accounts that
-- accumulate into none (the top of the chart): adding the rows marked 1
-- counts every line once.
CREATE FUNCTION fbalanza(p_sucursalid integer, p_clave integer, p_fechaini date, p_fechafin date,
    p_ctaini text, p_ctafin text, p_nivel integer)
RETURNS TABLE(cuenta text, nivel integer, suma integer, nombre text, naturaleza integer,
              saldoinicial numeric(16,2), cargos numeric(16,2), abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE sql STABLE AS $$
  SELECT rtrim(c.cuenta), c.nivel, CASE WHEN c.acumula = '<NINGUNA>' THEN 1 ELSE 0 END, c.nombre::text,
         c.naturaleza, s.saldoinicial, s.cargos, s.abonos, s.saldofinal
    FROM fsaldoslibro(p_sucursalid, p_clave, p_fechaini, p_fechafin) s
    JOIN catalogo c ON c.cuenta = s.cuenta
   WHERE fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)
     AND (coalesce(p_nivel, 0) = 0 OR c.nivel <= p_nivel)
   ORDER BY c.cuenta COLLATE "C"
$$;
REVOKE EXECUTE ON FUNCTION fbalanza(integer,integer,date,date,text,text,integer) FROM PUBLIC;

-- The trial balance of a period (1 to 12, 13 the exercise's closing) or of
-- a range of dates, for one branch (0: every branch). Columns as the
-- window reads them: account, level, summed flag, name, initial balance,
-- debits, credits, final balance.
CREATE FUNCTION sbalanza(p_ejercicio integer, p_periodo integer, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer)
RETURNS TABLE(cuenta text, nivel integer, suma integer, nombre text, saldoinicial numeric(16,2),
              cargos numeric(16,2), abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  RETURN QUERY
  SELECT b.cuenta, b.nivel, b.suma, b.nombre, b.saldoinicial, b.cargos, b.abonos, b.saldofinal
    FROM fbalanza(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL, p_ctaini, p_ctafin, p_nivel) b;
END
$$;

CREATE FUNCTION sbalanza(p_fechaini date, p_fechafin date, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer)
RETURNS TABLE(cuenta text, nivel integer, suma integer, nombre text, saldoinicial numeric(16,2),
              cargos numeric(16,2), abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY
  SELECT b.cuenta, b.nivel, b.suma, b.nombre, b.saldoinicial, b.cargos, b.abonos, b.saldofinal
    FROM fbalanza(p_sucursalid, NULL, p_fechaini, p_fechafin, p_ctaini, p_ctafin, p_nivel) b;
END
$$;

-- ---------------------------------------------------------------- debtor/creditor statement
--
-- The trial balance as a debtor/creditor statement, in the document markup
-- (docs/markup.md): the institution (the head office's name), the title
-- "BALANZA DE COMPROBACIÓN DEUDOR-ACREEDOR", the period ("EJERCICIO 2024
-- PERIODO 2", "EJERCICIO 2024 PERIODO 13 (CIERRE)" or "DEL 01/02/2024 AL
-- 29/02/2024") and the branch's name or "CONSOLIDADO"; then a table of the
-- rows of sbalanza: account, name, initial balance as debtor or creditor,
-- debits, credits, final balance as debtor or creditor. A balance is put
-- in debit terms, sum(cargo - abono) whatever the account's nature: when it
-- is 0 or more it goes to Deudor, otherwise its opposite goes to Acreedor.
-- The rows of the top of the chart (suma 1) are in bold, and SUMAS adds
-- them: with the whole chart, initial and final Deudor equal Acreedor and
-- the debits equal the credits. Last, the signature lines of the branch's
-- GERENTE and CONTADOR (consolidated: those of branch 1, or of the branch
-- with the lowest id when there is no branch 1).
--
-- One row: titulo, pie (the period and the branch), sucursalid (0 for
-- every branch) and xml, the statement. With p_html the table alone (under
-- its heading, without signatures) inside <html><body>...</body></html>,
-- which is saved as a spreadsheet file as it comes.
CREATE FUNCTION fbalanzaxmlcomun(p_sucursalid integer, p_clave integer, p_fechaini date, p_fechafin date,
    p_ctaini text, p_ctafin text, p_nivel integer, p_html boolean)
RETURNS TABLE(titulo text, pie text, sucursalid integer, xml text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_sucursal integer := coalesce(p_sucursalid, 0);
  v_firmas   record;
  v_nombre   text;
  v_periodo  text;
  v_titulo   constant text := 'BALANZA DE COMPROBACIÓN DEUDOR-ACREEDOR';
  v_cuerpo   text;
BEGIN
  SELECT * INTO v_firmas FROM fsucursalestado(v_sucursal);
  v_nombre := v_firmas.nombre;
  v_periodo := CASE WHEN p_clave IS NULL
                    THEN 'DEL ' || to_char(p_fechaini, 'DD/MM/YYYY') || ' AL ' || to_char(p_fechafin, 'DD/MM/YYYY')
                    ELSE 'EJERCICIO ' || p_clave / 100 || ' PERIODO ' || p_clave % 100
                         || CASE WHEN p_clave % 100 = 13 THEN ' (CIERRE)' ELSE '' END END;

  WITH filas AS (
    SELECT b.cuenta, b.nombre, b.suma,
           CASE WHEN b.naturaleza = 0 THEN b.saldoinicial ELSE -b.saldoinicial END AS inicial,
           b.cargos, b.abonos,
           CASE WHEN b.naturaleza = 0 THEN b.saldofinal ELSE -b.saldofinal END AS final
      FROM fbalanza(v_sucursal, p_clave, p_fechaini, p_fechafin, p_ctaini, p_ctafin, p_nivel) b)
  SELECT '<h2 align="center">' || fxmltexto(finstitucionestado()) || '</h2><h3 align="center">' || fxmltexto(v_titulo) || '</h3>'
         || '<p align="center">' || fxmltexto(v_periodo) || '<br/>' || fxmltexto(v_nombre) || '</p><br/>'
         || '<table border="1" cellpadding="0.5" width="190">'
         || '<col width="24"/><col width="40"/><col width="21"/><col width="21"/><col width="21"/>'
         || '<col width="21"/><col width="21"/><col width="21"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th></th><th></th><th colspan="2">Saldo inicial</th>'
         || '<th colspan="2">Movimientos</th><th colspan="2">Saldo final</th></tr>'
         || '<tr bgcolor="#C8D7E6"><th>Cuenta</th><th>Nombre</th><th>Deudor</th><th>Acreedor</th>'
         || '<th>Cargos</th><th>Abonos</th><th>Deudor</th><th>Acreedor</th></tr></thead><tbody>'
         || coalesce((SELECT string_agg(
                               fxmlrenglon(ARRAY[f.cuenta, f.nombre],
                                           ARRAY[CASE WHEN f.inicial >= 0 THEN f.inicial END,
                                                 CASE WHEN f.inicial < 0 THEN -f.inicial END,
                                                 f.cargos, f.abonos,
                                                 CASE WHEN f.final >= 0 THEN f.final END,
                                                 CASE WHEN f.final < 0 THEN -f.final END],
                                           f.suma = 1),
                               '' ORDER BY f.cuenta COLLATE "C")
                        FROM filas f), '')
         || (SELECT fxmlrenglon(ARRAY['', 'SUMAS'],
                                ARRAY[coalesce(sum(f.inicial) FILTER (WHERE f.inicial >= 0), 0),
                                      coalesce(-sum(f.inicial) FILTER (WHERE f.inicial < 0), 0),
                                      coalesce(sum(f.cargos), 0), coalesce(sum(f.abonos), 0),
                                      coalesce(sum(f.final) FILTER (WHERE f.final >= 0), 0),
                                      coalesce(-sum(f.final) FILTER (WHERE f.final < 0), 0)],
                                true)
               FROM filas f WHERE f.suma = 1)
         || '</tbody></table>'
    INTO v_cuerpo;

  IF p_html THEN
    v_cuerpo := '<html><body>' || v_cuerpo || '</body></html>';
  ELSE
    v_cuerpo := v_cuerpo || fxmlfirmas(ARRAY[v_firmas.gerente, v_firmas.contador], ARRAY['GERENTE', 'CONTADOR']);
  END IF;
  RETURN QUERY SELECT v_titulo, v_periodo || ' - ' || v_nombre, v_sucursal, v_cuerpo;
END
$$;
REVOKE EXECUTE ON FUNCTION fbalanzaxmlcomun(integer,integer,date,date,text,text,integer,boolean) FROM PUBLIC;

-- The statement as the window prints it, for a period or a range of dates.
-- The arguments are those of sbalanza and one more, p_reservado: the window
-- always sends 0 and nothing reads it; it is kept so that the call keeps
-- its shape.
CREATE FUNCTION fbalanzaxml(p_ejercicio integer, p_periodo integer, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer, p_reservado integer)
RETURNS TABLE(titulo text, pie text, sucursalid integer, xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  RETURN QUERY SELECT * FROM fbalanzaxmlcomun(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL,
                                              p_ctaini, p_ctafin, p_nivel, false);
END
$$;

CREATE FUNCTION fbalanzaxml(p_fechaini date, p_fechafin date, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer, p_reservado integer)
RETURNS TABLE(titulo text, pie text, sucursalid integer, xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY SELECT * FROM fbalanzaxmlcomun(p_sucursalid, NULL, p_fechaini, p_fechafin,
                                              p_ctaini, p_ctafin, p_nivel, false);
END
$$;

-- The same statement for a spreadsheet ("balanzada.xls"): the table inside
-- <html><body>. p_reservado as in fbalanzaxml.
CREATE FUNCTION fbalanzaxml2(p_ejercicio integer, p_periodo integer, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer, p_reservado integer)
RETURNS TABLE(titulo text, pie text, sucursalid integer, xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  RETURN QUERY SELECT * FROM fbalanzaxmlcomun(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL,
                                              p_ctaini, p_ctafin, p_nivel, true);
END
$$;

CREATE FUNCTION fbalanzaxml2(p_fechaini date, p_fechafin date, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer, p_reservado integer)
RETURNS TABLE(titulo text, pie text, sucursalid integer, xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY SELECT * FROM fbalanzaxmlcomun(p_sucursalid, NULL, p_fechaini, p_fechafin,
                                              p_ctaini, p_ctafin, p_nivel, true);
END
$$;

-- ---------------------------------------------------------------- ledger of an account
--
-- The movements of an account and of every account that accumulates into
-- it, at any depth, for a selection of the books (a period key, 13 being
-- the exercise's closing, or a range of dates when it is NULL), one branch
-- or every branch (0). Each movement carries the account's balance before
-- and after it, signed by the account's nature: the first starts at the
-- trial balance's initial balance of the account, and each one moves it by
-- cargo - abono (deudora) or abono - cargo (acreedora). In date order; a
-- closing entry after the other entries of its day (the rule), then by
-- type, number and line. An account that is not in the chart has no
-- movements.
CREATE FUNCTION fauxiliar(p_sucursalid integer, p_clave integer, p_fechaini date, p_fechafin date,
    p_cuenta text)
RETURNS TABLE(fecha date, serie text, tipo text, numero integer, concepto text, saldoinicial numeric(16,2),
              cargo numeric(16,2), abono numeric(16,2), saldofinal numeric(16,2), polizaid integer)
LANGUAGE sql STABLE AS $$
  WITH cuenta AS (
    SELECT c.cuenta, CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END AS signo
      FROM catalogo c WHERE c.cuenta = btrim(coalesce(p_cuenta, ''))::char(40)),
  lineas AS (
    SELECT l.* FROM flibro(p_sucursalid, p_clave, p_fechaini, p_fechafin) l
     WHERE l.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k JOIN cuenta ON cuenta.cuenta = k.cuenta)),
  previo AS (
    SELECT coalesce(sum(l.cargo - l.abono), 0) AS previo FROM lineas l WHERE NOT l.movimiento)
  SELECT l.fecha, l.serie, l.tipo, l.numero, l.concepto,
         round(k.signo * (p.previo + sum(l.cargo - l.abono) OVER w - (l.cargo - l.abono)), 2),
         round(l.cargo, 2), round(l.abono, 2),
         round(k.signo * (p.previo + sum(l.cargo - l.abono) OVER w), 2),
         l.polizaid
    FROM lineas l CROSS JOIN previo p CROSS JOIN cuenta k
   WHERE l.movimiento
  WINDOW w AS (ORDER BY l.fecha, l.cierre, l.tipo, l.numero, l.movipolizaid ROWS UNBOUNDED PRECEDING)
   ORDER BY l.fecha, l.cierre, l.tipo, l.numero, l.movipolizaid
$$;
REVOKE EXECUTE ON FUNCTION fauxiliar(integer,integer,date,date,text) FROM PUBLIC;

-- The ledger the trial balance (608), the account balances (623) and the
-- minimum catalogue (625) open on an account: of a period (13: the closing entries) or of a range of
-- dates; branch 0 is every branch.
CREATE FUNCTION sauxiliar(p_ejercicio integer, p_periodo integer, p_cuenta text, p_sucursalid integer)
RETURNS TABLE(fecha date, serie text, tipo text, numero integer, concepto text, saldoinicial numeric(16,2),
              cargo numeric(16,2), abono numeric(16,2), saldofinal numeric(16,2), polizaid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608, 623, 625);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  RETURN QUERY SELECT * FROM fauxiliar(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL, p_cuenta);
END
$$;

CREATE FUNCTION sauxiliar(p_fechaini date, p_fechafin date, p_cuenta text, p_sucursalid integer)
RETURNS TABLE(fecha date, serie text, tipo text, numero integer, concepto text, saldoinicial numeric(16,2),
              cargo numeric(16,2), abono numeric(16,2), saldofinal numeric(16,2), polizaid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(608, 623, 625);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY SELECT * FROM fauxiliar(p_sucursalid, NULL, p_fechaini, p_fechafin, p_cuenta);
END
$$;

-- ---------------------------------------------------------------- movement auxiliaries
--
-- The movement auxiliary of a range of accounts (fcuentaenrango) and a
-- range of dates (the rule's dates), one branch or every branch (0). Every
-- afectable account of the range that has a movement in the dates or an
-- opening balance gets its movements and then one totals row:
--   saldoinicial: the opening balance, sum(cargo - abono) of the lines
--                 before the first date, in debit terms whatever the
--                 account's nature (the window runs debit - credit from
--                 it), on every row of the account;
--   the totals row: concepto "TOTALES ... <account> <name>", no date,
--                 series or number (so it sorts after the movements under
--                 the window's order), cargo and abono the sums of the
--                 range.
-- In the window's order: account, date, series, number (then type and
-- line, so that equal keys keep one order).
CREATE FUNCTION fauxiliarmov(p_sucursalid integer, p_ctaini text, p_ctafin text, p_fechaini date,
    p_fechafin date)
RETURNS TABLE(cuentaid text, fechapoliza date, serieid text, tipo text, nopoliza integer, concepto text,
              saldoinicial numeric(16,2), cargo numeric(16,2), abono numeric(16,2))
LANGUAGE sql STABLE AS $$
  WITH cuentas AS (
    SELECT rtrim(c.cuenta) AS cuenta, c.nombre::text AS nombre FROM catalogo c
     WHERE c.tipo = 1 AND fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)),
  lineas AS (
    SELECT l.* FROM flibro(p_sucursalid, NULL, p_fechaini, p_fechafin) l
     WHERE fcuentaenrango(l.cuenta, p_ctaini, p_ctafin)),
  saldos AS (
    SELECT k.cuenta, k.nombre,
           coalesce(sum(l.cargo - l.abono) FILTER (WHERE NOT l.movimiento), 0) AS previo,
           coalesce(sum(l.cargo) FILTER (WHERE l.movimiento), 0) AS cargos,
           coalesce(sum(l.abono) FILTER (WHERE l.movimiento), 0) AS abonos,
           count(*) FILTER (WHERE l.movimiento) AS movimientos
      FROM cuentas k JOIN lineas l ON l.cuenta = k.cuenta
     GROUP BY k.cuenta, k.nombre)
  SELECT x.cuentaid, x.fechapoliza, x.serieid, x.tipo, x.nopoliza, x.concepto, x.saldoinicial, x.cargo, x.abono
    FROM (SELECT s.cuenta AS cuentaid, l.fecha AS fechapoliza, l.serie AS serieid, l.tipo, l.numero AS nopoliza,
                 l.concepto, round(s.previo, 2) AS saldoinicial, round(l.cargo, 2) AS cargo,
                 round(l.abono, 2) AS abono, l.movipolizaid
            FROM saldos s JOIN lineas l ON l.cuenta = s.cuenta AND l.movimiento
          UNION ALL
          SELECT s.cuenta, NULL, NULL, NULL, NULL, 'TOTALES ... ' || s.cuenta || ' ' || btrim(s.nombre),
                 round(s.previo, 2), round(s.cargos, 2), round(s.abonos, 2), NULL
            FROM saldos s
           WHERE s.movimientos > 0 OR s.previo <> 0) x
   ORDER BY x.cuentaid COLLATE "C", x.fechapoliza, x.serieid, x.nopoliza, x.tipo, x.movipolizaid
$$;
REVOKE EXECUTE ON FUNCTION fauxiliarmov(integer,text,text,date,date) FROM PUBLIC;

-- Every branch (the window sends 0 for "<CONSOLIDADO>"; the branch argument
-- is not read).
CREATE FUNCTION rauxiliarmovx(p_sucursalid integer, p_ctaini text, p_ctafin text, p_fechaini date,
    p_fechafin date)
RETURNS TABLE(cuentaid text, fechapoliza date, serieid text, tipo text, nopoliza integer, concepto text,
              saldoinicial numeric(16,2), cargo numeric(16,2), abono numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(619);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY SELECT * FROM fauxiliarmov(0, p_ctaini, p_ctafin, p_fechaini, p_fechafin);
END
$$;

-- One branch (0 would be every branch, as in rauxiliarmovx).
CREATE FUNCTION rauxiliarmovi(p_sucursalid integer, p_ctaini text, p_ctafin text, p_fechaini date,
    p_fechafin date)
RETURNS TABLE(cuentaid text, fechapoliza date, serieid text, tipo text, nopoliza integer, concepto text,
              saldoinicial numeric(16,2), cargo numeric(16,2), abono numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(619);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY SELECT * FROM fauxiliarmov(p_sucursalid, p_ctaini, p_ctafin, p_fechaini, p_fechafin);
END
$$;

-- The movements of a range of accounts and dates for the auditors, one
-- row per line of the books (the rule's dates), with its reference and
-- branch; one branch or every branch (0). By account, date (a closing
-- entry after the others of its day), type, number and line.
CREATE FUNCTION rauxiliarmovaudi(p_sucursalid integer, p_ctaini text, p_ctafin text, p_fechaini date,
    p_fechafin date)
RETURNS TABLE(cuenta text, fecha date, serie text, tipo text, numero integer, referencia text, concepto text,
              sucursal text, cargo numeric(16,2), abono numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(654);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  RETURN QUERY
  SELECT l.cuenta, l.fecha, l.serie, l.tipo, l.numero, l.referencia, l.concepto, s.nombre::text,
         round(l.cargo, 2), round(l.abono, 2)
    FROM flibro(p_sucursalid, NULL, p_fechaini, p_fechafin) l
    JOIN sucursal s ON s.sucursalid = l.sucursalid
   WHERE l.movimiento AND fcuentaenrango(l.cuenta, p_ctaini, p_ctafin)
   ORDER BY l.cuenta COLLATE "C", l.fecha, l.cierre, l.tipo, l.numero, l.movipolizaid;
END
$$;
