-- Printed forms of a loan: the application ("solicitudprestamo"), the
-- amortisation table, the promissory note ("pagareindividual"), the
-- contract ("contratoindividual"), the guarantors' verification
-- ("verificacion") and the document checklist ("checklistprestamo"); and of
-- a whole group loan: its application ("solicitudprestamogrupal"), table,
-- promissory note ("pagaregrupal") and contract ("contratogrupal").
--
-- Each document has its route (the form-kind functions of 465_formatos.sql,
-- 0 unless an installation puts its template in the working folder and
-- switches the document in formatodocumento), an FDF composer for the fill
-- route and a markup composer for the markup route. The FDF composers
-- write ASCII only (ffdf) and name their fields after the columns of
-- fprestamoformato, so a template only needs fields of those names; the
-- markup composers follow docs/markup.md. Texts are a documented best
-- effort at the usual contents of these documents: the member, the
-- address, the product, the amount (in figures and in words), the rates,
-- the term, the due dates, the guarantors; the table comes from
-- `amortizacion`, the checklist from the loan's document types.
--
-- A "framed" markup answer has four columns: the page header's text, the
-- page footer's text, a title (not printed) and the body; the client prints
-- the header and footer on every page with the page number. A "plain"
-- answer has the body alone.

-- ---------------------------------------------------------------- amounts in words

-- A whole number in Spanish words, upper case: 0 "CERO", 1 "UNO" (or "UN"
-- with p_apocope, as before a noun: "UN PESO", "VEINTIÚN MIL"), 100 "CIEN",
-- 101 "CIENTO UNO", 1000 "MIL", 21000 "VEINTIÚN MIL", 1000000 "UN MILLÓN",
-- 2000000 "DOS MILLONES", 1500000000 "MIL QUINIENTOS MILLONES". Negative
-- numbers take their absolute value.
CREATE FUNCTION fnumeroletras(p_numero bigint, p_apocope boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_n        bigint := abs(coalesce(p_numero, 0));
  v_alto     bigint;
  v_resto    bigint;
  v_texto    text;
  v_unidades text[] := ARRAY['UNO', 'DOS', 'TRES', 'CUATRO', 'CINCO', 'SEIS', 'SIETE', 'OCHO', 'NUEVE',
                             'DIEZ', 'ONCE', 'DOCE', 'TRECE', 'CATORCE', 'QUINCE', 'DIECISÉIS',
                             'DIECISIETE', 'DIECIOCHO', 'DIECINUEVE', 'VEINTE', 'VEINTIUNO',
                             'VEINTIDÓS', 'VEINTITRÉS', 'VEINTICUATRO', 'VEINTICINCO', 'VEINTISÉIS',
                             'VEINTISIETE', 'VEINTIOCHO', 'VEINTINUEVE'];
  v_decenas  text[] := ARRAY['', '', 'TREINTA', 'CUARENTA', 'CINCUENTA', 'SESENTA', 'SETENTA',
                             'OCHENTA', 'NOVENTA'];
  v_centenas text[] := ARRAY['CIENTO', 'DOSCIENTOS', 'TRESCIENTOS', 'CUATROCIENTOS', 'QUINIENTOS',
                             'SEISCIENTOS', 'SETECIENTOS', 'OCHOCIENTOS', 'NOVECIENTOS'];
BEGIN
  IF v_n = 0 THEN
    RETURN 'CERO';
  END IF;
  IF v_n >= 1000000 THEN
    v_alto := v_n / 1000000;
    v_resto := v_n % 1000000;
    v_texto := CASE WHEN v_alto = 1 THEN 'UN MILLÓN' ELSE fnumeroletras(v_alto, true) || ' MILLONES' END;
    RETURN v_texto || CASE WHEN v_resto > 0 THEN ' ' || fnumeroletras(v_resto, p_apocope) ELSE '' END;
  END IF;
  IF v_n >= 1000 THEN
    v_alto := v_n / 1000;
    v_resto := v_n % 1000;
    v_texto := CASE WHEN v_alto = 1 THEN 'MIL' ELSE fnumeroletras(v_alto, true) || ' MIL' END;
    RETURN v_texto || CASE WHEN v_resto > 0 THEN ' ' || fnumeroletras(v_resto, p_apocope) ELSE '' END;
  END IF;
  IF v_n = 100 THEN
    RETURN 'CIEN';
  END IF;
  IF v_n > 100 THEN
    v_resto := v_n % 100;
    RETURN v_centenas[v_n / 100]
           || CASE WHEN v_resto > 0 THEN ' ' || fnumeroletras(v_resto, p_apocope) ELSE '' END;
  END IF;
  IF v_n < 30 THEN
    IF p_apocope AND v_n = 1 THEN RETURN 'UN'; END IF;
    IF p_apocope AND v_n = 21 THEN RETURN 'VEINTIÚN'; END IF;
    RETURN v_unidades[v_n];
  END IF;
  v_resto := v_n % 10;
  RETURN v_decenas[v_n / 10]
         || CASE WHEN v_resto = 0 THEN ''
                 WHEN v_resto = 1 AND p_apocope THEN ' Y UN'
                 ELSE ' Y ' || v_unidades[v_resto] END;
END
$$;

-- An amount in words as promissory notes and contracts print it, rounded
-- to cents: the pesos in words, "PESO" for exactly one, "DE PESOS" after a
-- whole number of millions, "PESOS" otherwise, then the cents as nn/100 and
-- "M.N.":
--   1234.50    "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N."
--   1000000.00 "UN MILLÓN DE PESOS 00/100 M.N."
--   21.00      "VEINTIÚN PESOS 00/100 M.N."
--   0.99       "CERO PESOS 99/100 M.N."
-- A negative amount starts with "MENOS"; NULL is 0.
CREATE FUNCTION fimporteletra(p_importe numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_importe  numeric := round(abs(coalesce(p_importe, 0)), 2);
  v_pesos    bigint := trunc(v_importe);
  v_centavos integer := ((v_importe - trunc(v_importe)) * 100)::integer;
BEGIN
  RETURN CASE WHEN round(coalesce(p_importe, 0), 2) < 0 THEN 'MENOS ' ELSE '' END
         || fnumeroletras(v_pesos, true)
         || CASE WHEN v_pesos = 1 THEN ' PESO'
                 WHEN v_pesos >= 1000000 AND v_pesos % 1000000 = 0 THEN ' DE PESOS'
                 ELSE ' PESOS' END
         || ' ' || lpad(v_centavos::text, 2, '0') || '/100 M.N.';
END
$$;
REVOKE EXECUTE ON FUNCTION fimporteletra(numeric) FROM PUBLIC;

-- A rate as the forms print it: every digit it has, no trailing zeros
-- ("2.125", "3"), followed by "%".
CREATE FUNCTION fformatotasa(p_tasa double precision) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT rtrim(rtrim(to_char(coalesce(p_tasa, 0)::numeric, 'FM999999990.999999'), '0'), '.') || '%'
$$;

-- ---------------------------------------------------------------- the loan's values

-- Every value a loan's forms print, as text; no row when the loan does not
-- exist. p_sucursalid is the branch that prints (its name and place head
-- the documents); 0 or an unknown branch takes the loan's own branch.
-- The institution is the printing branch's legal name (its name when it
-- has none). The term reads "12 PAGOS CADA 30 DÍAS"; the payment is the
-- first instalment's total, the total to pay the table's; both empty while
-- the loan has no table. The guarantors are their names joined by ", ".
CREATE FUNCTION fprestamoformato(p_prestamoid integer, p_sucursalid integer)
RETURNS TABLE(prestamoid integer, clienteid integer, grupoid integer, nosolicitud text,
              noprestamo text, fecha text, estatus text, producto text, finalidad text,
              clave text, nombre text, domicilio text, rfc text, curp text, telefono text,
              ocupacion text, ingresomensual text, sucursal text, lugar text, institucion text,
              domicilioinstitucion text, monto text, montoletra text, tasanormal text,
              tasamoratorio text, tasaanual text, noamortizaciones text, periododias text,
              plazo text, fechaentrega text, fechaprimerpago text, fechavencimiento text,
              pago text, totalpagar text, comisionapertura text, garantialiquida text,
              destino text, grupo text, avales text, fechaimpresion text)
LANGUAGE sql STABLE AS $$
  SELECT p.prestamoid, p.clienteid, p.grupoid, p.nosolicitud::text, p.noprestamo::text,
         fformatofecha(p.fecha), coalesce(e.descripcion, ''), coalesce(pa.descripcion, ''),
         coalesce(fi.descripcion, ''), coalesce(c.clave, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                       ELSE fformatounir(ARRAY[c.nombre, c.paterno, c.materno]) END, ''),
         coalesce(fformatounir(ARRAY[c.calle, c.noext,
                                     CASE WHEN btrim(c.noint) <> '' THEN 'INT. ' || c.noint END,
                                     CASE WHEN co.nombre IS NOT NULL THEN 'COL. ' || co.nombre END,
                                     CASE WHEN c.cp > 0 THEN 'C.P. ' || lpad(c.cp::text, 5, '0') END,
                                     mu.nombre, es.nombre]), ''),
         coalesce(c.rfc, ''), coalesce(c.curp, ''),
         coalesce(fformatounir(ARRAY[c.celular, c.telefonocasa]), ''),
         coalesce(oc.nombre, ''), CASE WHEN c.clienteid IS NULL THEN '' ELSE fformatoimporte(c.ingresomensual) END,
         coalesce(s.nombre, ''),
         coalesce(fformatounir(ARRAY[smu.nombre || CASE WHEN ses.nombre IS NOT NULL THEN ',' ELSE '' END,
                                     ses.nombre]), ''),
         coalesce(nullif(btrim(s.razonsocial), ''), s.nombre, ''),
         coalesce(fformatounir(ARRAY[s.calle, s.noext,
                                     CASE WHEN btrim(s.noint) <> '' THEN 'INT. ' || s.noint END,
                                     CASE WHEN sco.nombre IS NOT NULL THEN 'COL. ' || sco.nombre END,
                                     CASE WHEN s.cp > 0 THEN 'C.P. ' || lpad(s.cp::text, 5, '0') END,
                                     smu.nombre, ses.nombre]), ''),
         fformatoimporte(p.monto), fimporteletra(p.monto),
         fformatotasa(p.tasanormal), fformatotasa(p.tasamoratorio), fformatotasa(ftasaanual(p.tasanormal)),
         p.noamortizaciones::text, p.periododias::text,
         p.noamortizaciones || ' PAGOS CADA ' || p.periododias || ' DÍAS',
         fformatofecha(p.fechaentrega), fformatofecha(p.fechaprimerpago), fformatofecha(p.fechavencimiento),
         coalesce((SELECT fformatoimporte(a.total) FROM amortizacion a
                    WHERE a.prestamoid = p.prestamoid ORDER BY a.numero LIMIT 1), ''),
         coalesce((SELECT fformatoimporte(sum(a.total)) FROM amortizacion a
                    WHERE a.prestamoid = p.prestamoid HAVING count(*) > 0), ''),
         fformatoimporte(p.comisionapertura), fformatoimporte(p.garantialiquida), p.destino::text,
         coalesce(CASE WHEN p.integranteid > 0 THEN g.nombre END, ''),
         coalesce((SELECT string_agg(fformatounir(ARRAY[a.nombre, a.paterno, a.materno]), ', ' ORDER BY a.avalid)
                     FROM aval a WHERE a.prestamoid = p.prestamoid), ''),
         fformatofecha(current_date)
    FROM prestamo p
    LEFT JOIN sucursal s ON s.sucursalid = CASE WHEN EXISTS (SELECT 1 FROM sucursal x WHERE x.sucursalid = p_sucursalid)
                                               THEN p_sucursalid ELSE p.sucursalid END
    LEFT JOIN colonia sco ON sco.coloniaid = s.coloniaid
    LEFT JOIN municipio smu ON smu.municipioid = s.municipioid
    LEFT JOIN estado ses ON ses.estadoid = s.estadoid
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    LEFT JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN finalidad fi ON fi.finalidadid = p.finalidad
    LEFT JOIN grupo g ON g.grupoid = p.grupoid
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = c.municipioid
    LEFT JOIN estado es ON es.estadoid = c.estadoid
    LEFT JOIN ocupacion oc ON oc.ocupacionid = c.ocupacionid
   WHERE p.prestamoid = p_prestamoid
$$;

-- The loan's values as the field names and values of an FDF text (every
-- column of fprestamoformato but the ids).
CREATE FUNCTION fprestamofdf(p_prestamoid integer, p_sucursalid integer) RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT ffdf(
    ARRAY['nosolicitud', 'noprestamo', 'fecha', 'estatus', 'producto', 'finalidad', 'clave', 'nombre',
          'domicilio', 'rfc', 'curp', 'telefono', 'ocupacion', 'ingresomensual', 'sucursal', 'lugar',
          'institucion', 'domicilioinstitucion', 'monto', 'montoletra', 'tasanormal', 'tasamoratorio',
          'tasaanual', 'noamortizaciones', 'periododias', 'plazo', 'fechaentrega', 'fechaprimerpago',
          'fechavencimiento', 'pago', 'totalpagar', 'comisionapertura', 'garantialiquida', 'destino',
          'grupo', 'avales', 'fechaimpresion'],
    ARRAY[f.nosolicitud, f.noprestamo, f.fecha, f.estatus, f.producto, f.finalidad, f.clave, f.nombre,
          f.domicilio, f.rfc, f.curp, f.telefono, f.ocupacion, f.ingresomensual, f.sucursal, f.lugar,
          f.institucion, f.domicilioinstitucion, f.monto, f.montoletra, f.tasanormal, f.tasamoratorio,
          f.tasaanual, f.noamortizaciones, f.periododias, f.plazo, f.fechaentrega, f.fechaprimerpago,
          f.fechavencimiento, f.pago, f.totalpagar, f.comisionapertura, f.garantialiquida, f.destino,
          f.grupo, f.avales, f.fechaimpresion])
    FROM fprestamoformato(p_prestamoid, p_sucursalid) f
$$;

-- The data rows of a loan's markup: label/value table of the loan.
CREATE FUNCTION fprestamoxmldatos(p_prestamoid integer, p_sucursalid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT fxmltabladatos()
         || fxmlseccion('SOCIO')
         || fxmldatos('Nombre', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Domicilio', f.domicilio, NULL, NULL)
         || fxmldatos('RFC', f.rfc, 'CURP', f.curp)
         || fxmldatos('Teléfono', f.telefono, 'Ocupación', f.ocupacion)
         || fxmldatos('Ingreso mensual', f.ingresomensual, 'Grupo', f.grupo)
         || fxmlseccion('CRÉDITO')
         || fxmldatos('Núm. de solicitud', f.nosolicitud, 'Núm. de préstamo', f.noprestamo)
         || fxmldatos('Fecha', f.fecha, 'Estatus', f.estatus)
         || fxmldatos('Producto', f.producto, 'Finalidad', f.finalidad)
         || fxmldatos('Monto', f.monto, 'Comisión por apertura', f.comisionapertura)
         || fxmldatos('Monto con letra', f.montoletra, NULL, NULL)
         || fxmldatos('Tasa mensual', f.tasanormal, 'Tasa moratoria mensual', f.tasamoratorio)
         || fxmldatos('Tasa anual', f.tasaanual, 'Plazo', f.plazo)
         || fxmldatos('Fecha de entrega', f.fechaentrega, 'Primer pago', f.fechaprimerpago)
         || fxmldatos('Vencimiento', f.fechavencimiento, 'Pago por periodo', f.pago)
         || fxmldatos('Garantía líquida', f.garantialiquida, 'Total a pagar', f.totalpagar)
         || fxmldatos('Destino del crédito', f.destino, NULL, NULL)
         || fxmldatos('Avales', f.avales, NULL, NULL)
         || '</table>'
    FROM fprestamoformato(p_prestamoid, p_sucursalid) f
$$;

-- A loan's payment table as a markup table (every instalment in number
-- order, with the totals); an empty text when it has no instalment.
CREATE FUNCTION fprestamoxmltabla(p_prestamoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((
    SELECT '<table border="1" cellpadding="1" width="190">'
           || '<col width="12"/><col width="26"/><col width="30"/><col width="30"/><col width="30"/>'
           || '<col width="30"/><col width="32"/>'
           || '<thead><tr bgcolor="#C8D7E6"><th>Núm.</th><th>Fecha</th><th>Saldo inicial</th>'
           || '<th>Capital</th><th>Interés</th><th>IVA</th><th>Pago total</th></tr></thead><tbody>'
           || string_agg('<tr><td align="right">' || a.numero || '</td><td align="center">'
                         || fformatofecha(a.fecha) || '</td><td align="right">' || fformatoimporte(a.saldoinicial)
                         || '</td><td align="right">' || fformatoimporte(a.monto) || '</td><td align="right">'
                         || fformatoimporte(a.interes) || '</td><td align="right">' || fformatoimporte(a.iva)
                         || '</td><td align="right">' || fformatoimporte(a.total) || '</td></tr>',
                         '' ORDER BY a.numero)
           || '<tr><td colspan="3"><b>TOTALES</b></td><td align="right"><b>' || fformatoimporte(sum(a.monto))
           || '</b></td><td align="right"><b>' || fformatoimporte(sum(a.interes))
           || '</b></td><td align="right"><b>' || fformatoimporte(sum(a.iva))
           || '</b></td><td align="right"><b>' || fformatoimporte(sum(a.total)) || '</b></td></tr>'
           || '</tbody></table>'
      FROM amortizacion a WHERE a.prestamoid = p_prestamoid HAVING count(*) > 0), '')
$$;

-- Signature lines: one cell per name, two to a row.
CREATE FUNCTION fxmlfirmas(p_nombres text[], p_leyendas text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<br/><br/><br/><table width="190">'
         || coalesce(string_agg(
              CASE WHEN i % 2 = 1 THEN '<tr>' ELSE '' END
              || '<td align="center">________________________________<br/>' || fxmltexto(p_nombres[i])
              || '<br/>' || fxmltexto(p_leyendas[i]) || '<br/><br/><br/></td>'
              || CASE WHEN i % 2 = 0 OR i = cardinality(p_nombres) THEN '</tr>' ELSE '' END,
              '' ORDER BY i), '')
         || '</table>'
    FROM generate_subscripts(p_nombres, 1) AS i
$$;

REVOKE EXECUTE ON FUNCTION fnumeroletras(bigint, boolean), fformatotasa(double precision),
  fprestamoformato(integer, integer), fprestamofdf(integer, integer),
  fprestamoxmldatos(integer, integer), fprestamoxmltabla(integer), fxmlfirmas(text[], text[]) FROM PUBLIC;

-- ---------------------------------------------------------------- application

-- The application of one loan (a member's loan of a group prints its own).
CREATE FUNCTION fsolicitudprestamo(p_prestamoid integer, p_sucursalid integer) RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT f.fdf FROM fprestamofdf(p_prestamoid, p_sucursalid) f
$$;

-- Plain markup: title, the loan's values, the borrower's and the promoter's
-- signatures.
CREATE FUNCTION fsolicitudprestamoxml(p_prestamoid integer, p_sucursalid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT '<h1>SOLICITUD DE CRÉDITO</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><p>' || fxmltexto(f.domicilioinstitucion) || '</p><br/>'
         || fprestamoxmldatos(p_prestamoid, p_sucursalid)
         || '<br/><p align="justify">Declaro que los datos aquí asentados son ciertos y autorizo a la institución '
         || 'a verificarlos y a consultar mi historial crediticio.</p>'
         || fxmlfirmas(ARRAY[f.nombre, ''], ARRAY['Firma del solicitante', 'Nombre y firma del promotor'])
    FROM fprestamoformato(p_prestamoid, p_sucursalid) f
$$;

-- ---------------------------------------------------------------- amortisation table

-- Framed markup of one loan's table: the header names the document and the
-- member, the footer the loan; the body the loan's terms and the table.
CREATE FUNCTION ftablaindividualxml(p_prestamoid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'TABLA DE AMORTIZACIÓN - ' || f.nombre,
         'Préstamo ' || coalesce(nullif(f.noprestamo, ''), 'solicitud ' || f.nosolicitud) || ' - ' || f.institucion,
         'TABLA DE AMORTIZACIÓN',
         '<h1>TABLA DE AMORTIZACIÓN</h1><br/>' || fxmltabladatos()
         || fxmldatos('Socio', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Núm. de préstamo', f.noprestamo, 'Núm. de solicitud', f.nosolicitud)
         || fxmldatos('Producto', f.producto, 'Monto', f.monto)
         || fxmldatos('Tasa mensual', f.tasanormal, 'Plazo', f.plazo)
         || fxmldatos('Fecha de entrega', f.fechaentrega, 'Vencimiento', f.fechavencimiento)
         || '</table><br/>'
         || coalesce(nullif(fprestamoxmltabla(p_prestamoid), ''),
                     '<p>El préstamo aún no tiene tabla de amortización.</p>')
    FROM fprestamoformato(p_prestamoid, 0) f
$$;

-- ---------------------------------------------------------------- promissory note

-- p_formato is the template's field layout: 1, the field names of
-- fprestamofdf, is the only one; any other number is an error rather than
-- a form with its fields empty.
CREATE FUNCTION fpagareindividual(p_prestamoid integer, p_sucursalid integer, p_formato integer)
RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  IF p_formato IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION 'No existe el formato % del pagaré, Verifique !!!', coalesce(p_formato::text, 'NULL');
  END IF;
  RETURN QUERY SELECT f.fdf FROM fprestamofdf(p_prestamoid, p_sucursalid) f;
END
$$;

-- The promissory note's text for a debtor (or a group) and its guarantors.
CREATE FUNCTION fpagarexmltexto(p_institucion text, p_lugar text, p_monto text, p_montoletra text,
    p_vencimiento text, p_tasamoratorio text, p_deudor text, p_domicilio text, p_plazo text,
    p_primerpago text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<h1>PAGARÉ</h1><p align="right"><b>BUENO POR $ ' || fxmltexto(p_monto) || '</b></p><br/>'
         || '<p align="justify">Debo(emos) y pagaré(mos) incondicionalmente a la orden de <b>'
         || fxmltexto(p_institucion) || '</b>, en ' || fxmltexto(coalesce(nullif(p_lugar, ''), 'su domicilio'))
         || ', la cantidad de <b>$ ' || fxmltexto(p_monto) || ' (' || fxmltexto(p_montoletra) || ')</b>, '
         || 'valor recibido a mi (nuestra) entera satisfacción, en ' || fxmltexto(p_plazo)
         || ' a partir del ' || fxmltexto(p_primerpago) || ' según la tabla de amortización, siendo el último el '
         || fxmltexto(p_vencimiento) || '. La falta de pago de cualquiera de las amortizaciones dará por vencido '
         || 'anticipadamente este pagaré, y causará intereses moratorios a razón del ' || fxmltexto(p_tasamoratorio)
         || ' mensual sobre el saldo vencido hasta su total liquidación.</p><br/>'
         || '<p>Deudor(es): <b>' || fxmltexto(p_deudor) || '</b></p>'
         || '<p>Domicilio: ' || fxmltexto(p_domicilio) || '</p>'
$$;
REVOKE EXECUTE ON FUNCTION fpagarexmltexto(text, text, text, text, text, text, text, text, text, text) FROM PUBLIC;

CREATE FUNCTION fpagareindividualxml(p_prestamoid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'PAGARÉ - ' || coalesce(nullif(f.noprestamo, ''), 'SOLICITUD ' || f.nosolicitud), f.institucion, 'PAGARÉ',
         fpagarexmltexto(f.institucion, f.lugar, f.monto, f.montoletra, f.fechavencimiento, f.tasamoratorio,
                         f.nombre, f.domicilio, f.plazo, f.fechaprimerpago)
         || '<p>' || fxmltexto(f.lugar) || ', a ' || f.fechaimpresion || '</p>'
         || fxmlfirmas(ARRAY[f.nombre] || coalesce((SELECT array_agg(fformatounir(ARRAY[a.nombre, a.paterno, a.materno])
                                                                     ORDER BY a.avalid)
                                                     FROM aval a WHERE a.prestamoid = p_prestamoid), '{}'),
                       ARRAY['DEUDOR'] || coalesce((SELECT array_agg('AVAL'::text ORDER BY a.avalid)
                                                      FROM aval a WHERE a.prestamoid = p_prestamoid), '{}'))
    FROM fprestamoformato(p_prestamoid, 0) f
$$;

-- ---------------------------------------------------------------- contract

CREATE FUNCTION fcontratoindividual(p_prestamoid integer, p_sucursalid integer, p_formato integer)
RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  IF p_formato IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION 'No existe el formato % del contrato, Verifique !!!', coalesce(p_formato::text, 'NULL');
  END IF;
  RETURN QUERY SELECT f.fdf FROM fprestamofdf(p_prestamoid, p_sucursalid) f;
END
$$;

-- The clauses of a loan contract.
CREATE FUNCTION fcontratoxmlclausulas(p_institucion text, p_acreditado text, p_monto text, p_montoletra text,
    p_plazo text, p_primerpago text, p_vencimiento text, p_tasa text, p_tasaanual text, p_moratoria text,
    p_comision text, p_destino text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<p align="justify">Contrato de crédito simple que celebran por una parte <b>' || fxmltexto(p_institucion)
         || '</b> (en lo sucesivo "LA INSTITUCIÓN") y por la otra <b>' || fxmltexto(p_acreditado)
         || '</b> (en lo sucesivo "EL ACREDITADO"), al tenor de las siguientes cláusulas:</p><br/>'
         || '<p align="justify"><b>PRIMERA. MONTO.</b> LA INSTITUCIÓN otorga a EL ACREDITADO un crédito por $ '
         || fxmltexto(p_monto) || ' (' || fxmltexto(p_montoletra) || '), que EL ACREDITADO destinará a: '
         || fxmltexto(coalesce(nullif(p_destino, ''), 'los fines declarados en su solicitud')) || '.</p>'
         || '<p align="justify"><b>SEGUNDA. PLAZO Y FORMA DE PAGO.</b> EL ACREDITADO pagará el crédito en '
         || fxmltexto(p_plazo) || ', el primero el ' || fxmltexto(p_primerpago) || ' y el último el '
         || fxmltexto(p_vencimiento) || ', conforme a la tabla de amortización que forma parte de este contrato.</p>'
         || '<p align="justify"><b>TERCERA. INTERESES.</b> El crédito causará intereses ordinarios a la tasa del '
         || fxmltexto(p_tasa) || ' mensual (' || fxmltexto(p_tasaanual) || ' anual) sobre saldos insolutos, más el '
         || 'impuesto al valor agregado que corresponda. En caso de mora, los pagos vencidos causarán intereses '
         || 'moratorios a la tasa del ' || fxmltexto(p_moratoria) || ' mensual.</p>'
         || '<p align="justify"><b>CUARTA. COMISIONES.</b> EL ACREDITADO pagará una comisión por apertura de $ '
         || fxmltexto(p_comision) || '.</p>'
         || '<p align="justify"><b>QUINTA. PAGARÉ.</b> EL ACREDITADO suscribe un pagaré por el monto del crédito, '
         || 'que documenta la obligación y no implica novación.</p>'
         || '<p align="justify"><b>SEXTA. VENCIMIENTO ANTICIPADO.</b> LA INSTITUCIÓN podrá dar por vencido '
         || 'anticipadamente el crédito si EL ACREDITADO deja de cubrir cualquier pago en la fecha convenida.</p>'
         || '<p align="justify"><b>SÉPTIMA. JURISDICCIÓN.</b> Para la interpretación y cumplimiento de este '
         || 'contrato las partes se someten a los tribunales del domicilio de LA INSTITUCIÓN.</p><br/>'
$$;
REVOKE EXECUTE ON FUNCTION fcontratoxmlclausulas(text, text, text, text, text, text, text, text, text, text,
                                                 text, text) FROM PUBLIC;

CREATE FUNCTION fcontratoindividualxml(p_prestamoid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'CONTRATO DE CRÉDITO - ' || coalesce(nullif(f.noprestamo, ''), 'SOLICITUD ' || f.nosolicitud), f.institucion,
         'CONTRATO DE CRÉDITO',
         '<h1>CONTRATO DE CRÉDITO</h1><br/>'
         || fcontratoxmlclausulas(f.institucion, f.nombre, f.monto, f.montoletra, f.plazo, f.fechaprimerpago,
                                  f.fechavencimiento, f.tasanormal, f.tasaanual, f.tasamoratorio,
                                  f.comisionapertura, f.destino)
         || '<p>Leído que fue el presente contrato, las partes lo firman en ' || fxmltexto(f.lugar) || ', a '
         || f.fechaimpresion || '.</p>'
         || fxmlfirmas(ARRAY[f.institucion, f.nombre] || coalesce((SELECT array_agg(fformatounir(ARRAY[a.nombre, a.paterno, a.materno]) ORDER BY a.avalid)
                                                                     FROM aval a WHERE a.prestamoid = p_prestamoid), '{}'),
                       ARRAY['LA INSTITUCIÓN', 'EL ACREDITADO'] || coalesce((SELECT array_agg('AVAL'::text ORDER BY a.avalid)
                                                                             FROM aval a WHERE a.prestamoid = p_prestamoid), '{}'))
    FROM fprestamoformato(p_prestamoid, 0) f
$$;

-- ---------------------------------------------------------------- verification

-- One guarantor's values for the verification visit, with the loan's.
CREATE FUNCTION favalformato(p_prestamoid integer, p_avalid integer)
RETURNS TABLE(nombre text, domicilio text, telefono text, parentesco text, trabajo text,
              ingresomensual text, gastomensual text, rfc text, clave text, observaciones text)
LANGUAGE sql STABLE AS $$
  SELECT fformatounir(ARRAY[a.nombre, a.paterno, a.materno]),
         fformatounir(ARRAY[a.calle, a.noext, CASE WHEN btrim(a.noint) <> '' THEN 'INT. ' || a.noint END,
                            CASE WHEN co.nombre IS NOT NULL THEN 'COL. ' || co.nombre END,
                            CASE WHEN a.cp > 0 THEN 'C.P. ' || lpad(a.cp::text, 5, '0') END, mu.nombre, es.nombre]),
         fformatounir(ARRAY[a.celular, a.telefonocasa, a.telefonotrabajo]), a.parentesco,
         CASE WHEN a.negociopropio = 1 THEN 'NEGOCIO PROPIO' WHEN a.tienetrabajo = 1 THEN 'EMPLEADO' ELSE '' END,
         fformatoimporte(a.ingresomensual), fformatoimporte(a.gastomensual), a.rfc, coalesce(c.clave, ''),
         a.observaciones
    FROM aval a
    LEFT JOIN cliente c ON c.clienteid = a.clienteid AND a.clienteid > 0
    LEFT JOIN colonia co ON co.coloniaid = a.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = a.municipioid
    LEFT JOIN estado es ON es.estadoid = a.estadoid
   WHERE a.prestamoid = p_prestamoid AND a.avalid = p_avalid
$$;
REVOKE EXECUTE ON FUNCTION favalformato(integer, integer) FROM PUBLIC;

-- The verification of one guarantor (savalesverificacion gives the
-- guarantor id and member id of each): the loan's values plus the
-- guarantor's as avalnombre, avaldomicilio, avaltelefono, avalparentesco,
-- avaltrabajo, avalingreso, avalgasto, avalrfc, avalclave. No row for a
-- guarantor that is not the loan's.
CREATE FUNCTION fverificacion(p_prestamoid integer, p_avalid integer, p_clienteid integer)
RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ffdf(
    ARRAY['noprestamo', 'nosolicitud', 'fecha', 'nombre', 'clave', 'domicilio', 'monto', 'sucursal',
          'avalnombre', 'avaldomicilio', 'avaltelefono', 'avalparentesco', 'avaltrabajo', 'avalingreso',
          'avalgasto', 'avalrfc', 'avalclave', 'fechaimpresion'],
    ARRAY[f.noprestamo, f.nosolicitud, f.fecha, f.nombre, f.clave, f.domicilio, f.monto, f.sucursal,
          a.nombre, a.domicilio, a.telefono, a.parentesco, a.trabajo, a.ingresomensual, a.gastomensual,
          a.rfc, a.clave, f.fechaimpresion])
    FROM fprestamoformato(p_prestamoid, 0) f
    JOIN favalformato(p_prestamoid, p_avalid) a ON true
$$;

-- Every guarantor of the loan, one section each, with the visit's
-- questions to fill by hand.
CREATE FUNCTION fverificacionxml(p_prestamoid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'VERIFICACIÓN DE AVALES - ' || f.nombre, f.institucion, 'VERIFICACIÓN DE AVALES',
         '<h1>VERIFICACIÓN DE AVALES</h1><br/>' || fxmltabladatos()
         || fxmldatos('Socio', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Núm. de préstamo', f.noprestamo, 'Monto', f.monto)
         || '</table><br/>'
         || coalesce((SELECT string_agg(fxmltabladatos()
                                        || fxmlseccion('AVAL ' || v.n || ': ' || a.nombre)
                                        || fxmldatos('Domicilio', a.domicilio, NULL, NULL)
                                        || fxmldatos('Teléfonos', a.telefono, 'Parentesco', a.parentesco)
                                        || fxmldatos('Trabajo', a.trabajo, 'RFC', a.rfc)
                                        || fxmldatos('Ingreso mensual', a.ingresomensual, 'Gasto mensual', a.gastomensual)
                                        || fxmldatos('¿Se localizó el domicilio?', '', '¿Conoce al socio?', '')
                                        || fxmldatos('Observaciones de la visita', '', NULL, NULL)
                                        || '</table><br/>', '' ORDER BY v.n)
                        FROM (SELECT x.avalid, row_number() OVER (ORDER BY x.avalid) AS n
                                FROM aval x WHERE x.prestamoid = p_prestamoid) v
                        CROSS JOIN LATERAL favalformato(p_prestamoid, v.avalid) a),
                     '<p>El préstamo no tiene avales.</p>')
         || fxmlfirmas(ARRAY['', ''], ARRAY['Verificó (nombre y firma)', 'Vo. Bo.'])
    FROM fprestamoformato(p_prestamoid, 0) f
$$;

-- ---------------------------------------------------------------- checklist

-- The lines of a loan's document checklist: every document type of a
-- loan's file (tipodocumento.prestamo = 1), in type order, with the loan's
-- latest line of that type in `documento`. A type without a line is not
-- delivered. (PL/pgSQL: the table of document types loads after this file.)
CREATE FUNCTION fchecklistprestamorenglones(p_prestamoid integer)
RETURNS TABLE(renglon integer, documento text, obligatorio text, entregado text, fecha text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT (row_number() OVER (ORDER BY t.tipodocumentoid))::integer, t.nombre::text,
         CASE WHEN t.obligatorio = 1 THEN 'SÍ' ELSE 'NO' END,
         CASE WHEN d.entregado = 1 THEN 'SÍ' ELSE 'NO' END,
         CASE WHEN d.entregado = 1 THEN fformatofecha(d.fecha) ELSE '' END
    FROM tipodocumento t
    LEFT JOIN LATERAL (SELECT x.entregado, x.fecha FROM documento x
                        WHERE x.prestamoid = p_prestamoid AND p_prestamoid > 0
                          AND x.tipodocumentoid = t.tipodocumentoid
                        ORDER BY x.documentoid DESC LIMIT 1) d ON true
   WHERE t.prestamo = 1
   ORDER BY t.tipodocumentoid;
END
$$;
REVOKE EXECUTE ON FUNCTION fchecklistprestamorenglones(integer) FROM PUBLIC;

-- The checklist's FDF: the loan, the member and documentoN, obligatorioN,
-- entregadoN, fechaN per line.
CREATE FUNCTION fchecklistprestamo(p_prestamoid integer) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f       record;
  v_campos  text[];
  v_valores text[];
  v_r       record;
BEGIN
  PERFORM fverificapermiso(501, 510);
  SELECT * INTO v_f FROM fprestamoformato(p_prestamoid, 0);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_campos := ARRAY['sucursal', 'fecha', 'noprestamo', 'nosolicitud', 'clave', 'nombre'];
  v_valores := ARRAY[v_f.sucursal, v_f.fechaimpresion, v_f.noprestamo, v_f.nosolicitud, v_f.clave, v_f.nombre];
  FOR v_r IN SELECT * FROM fchecklistprestamorenglones(p_prestamoid) ORDER BY renglon LOOP
    v_campos := v_campos || ARRAY['documento' || v_r.renglon, 'obligatorio' || v_r.renglon,
                                  'entregado' || v_r.renglon, 'fecha' || v_r.renglon];
    v_valores := v_valores || ARRAY[v_r.documento, v_r.obligatorio, v_r.entregado, v_r.fecha];
  END LOOP;
  RETURN QUERY SELECT ffdf(v_campos, v_valores);
END
$$;

-- Plain markup of the checklist.
CREATE FUNCTION fchecklistprestamoxml(p_prestamoid integer) RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  RETURN QUERY
  SELECT '<h1>LISTA DE DOCUMENTOS DEL PRÉSTAMO</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><br/>' || fxmltabladatos()
         || fxmldatos('Sucursal', f.sucursal, 'Fecha', f.fechaimpresion)
         || fxmldatos('Núm. de préstamo', f.noprestamo, 'Núm. de solicitud', f.nosolicitud)
         || fxmldatos('Socio', f.nombre, 'Clave de socio', f.clave)
         || '</table><br/>'
         || '<table border="1" cellpadding="1" width="190">'
         || '<col width="10"/><col width="100"/><col width="26"/><col width="26"/><col width="28"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>Núm.</th><th>Documento</th><th>Obligatorio</th>'
         || '<th>Entregado</th><th>Fecha de entrega</th></tr></thead><tbody>'
         || coalesce((SELECT string_agg('<tr><td align="right">' || r.renglon || '</td><td>'
                                        || fxmltexto(r.documento) || '</td><td align="center">'
                                        || r.obligatorio || '</td><td align="center">' || r.entregado
                                        || '</td><td align="center">' || r.fecha || '</td></tr>',
                                        '' ORDER BY r.renglon)
                        FROM fchecklistprestamorenglones(p_prestamoid) r), '')
         || '</tbody></table>'
         || fxmlfirmas(ARRAY['', ''], ARRAY['Firma del socio', 'Revisó (nombre y firma)'])
    FROM fprestamoformato(p_prestamoid, 0) f;
END
$$;

-- ---------------------------------------------------------------- group forms

-- The member loans of a group loan as the group forms print them, in loan
-- id order (sintegrantesprestamo's rule), with each loan's values.
-- (PL/pgSQL: sintegrantesprestamo belongs to the group loan's functions.)
CREATE FUNCTION fgrupoformato(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(n integer, prestamoid integer, rol text, nombre text, clave text, monto numeric,
              montotexto text, domicilio text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT (row_number() OVER (ORDER BY i.prestamoid))::integer, i.prestamoid,
         coalesce((SELECT t.descripcion::text FROM tipointegrante t WHERE t.tipointegranteid = i.tipointegranteid), ''),
         f.nombre, f.clave, p.monto, f.monto, f.domicilio
    FROM sintegrantesprestamo(p_grupoid, p_nosolicitud) i
    JOIN prestamo p ON p.prestamoid = i.prestamoid
    CROSS JOIN LATERAL fprestamoformato(i.prestamoid, p_sucursalid) f
   ORDER BY i.prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION fgrupoformato(integer, integer, integer) FROM PUBLIC;

-- The group's common values (from its first member loan) and totals.
CREATE FUNCTION fgrupoformatototal(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(grupo text, nosolicitud text, noprestamo text, fecha text, producto text, plazo text,
              tasanormal text, tasaanual text, tasamoratorio text, fechaprimerpago text,
              fechavencimiento text, institucion text, lugar text, sucursal text, monto text,
              montoletra text, integrantes integer, fechaimpresion text, comisionapertura text,
              destino text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_total numeric;
  v_n     integer;
  v_id    integer;
BEGIN
  SELECT sum(g.monto), count(*), min(g.prestamoid) INTO v_total, v_n, v_id
    FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g;
  IF coalesce(v_n, 0) = 0 THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT coalesce((SELECT x.nombre::text FROM grupo x WHERE x.grupoid = p_grupoid), ''), f.nosolicitud,
         regexp_replace(f.noprestamo, '-[0-9]+$', ''), f.fecha, f.producto, f.plazo, f.tasanormal,
         f.tasaanual, f.tasamoratorio, f.fechaprimerpago, f.fechavencimiento, f.institucion, f.lugar,
         f.sucursal, fformatoimporte(v_total), fimporteletra(v_total), v_n, f.fechaimpresion,
         f.comisionapertura, f.destino
    FROM fprestamoformato(v_id, p_sucursalid) f;
END
$$;
REVOKE EXECUTE ON FUNCTION fgrupoformatototal(integer, integer, integer) FROM PUBLIC;

-- The group's FDF: the common values and integranteN, claveN, rolN, montoN
-- per member.
CREATE FUNCTION fgrupofdf(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_t       record;
  v_campos  text[];
  v_valores text[];
  v_r       record;
BEGIN
  SELECT * INTO v_t FROM fgrupoformatototal(p_sucursalid, p_grupoid, p_nosolicitud);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_campos := ARRAY['grupo', 'nosolicitud', 'noprestamo', 'fecha', 'producto', 'plazo', 'tasanormal',
                    'tasaanual', 'tasamoratorio', 'fechaprimerpago', 'fechavencimiento', 'institucion',
                    'lugar', 'sucursal', 'monto', 'montoletra', 'integrantes', 'fechaimpresion'];
  v_valores := ARRAY[v_t.grupo, v_t.nosolicitud, v_t.noprestamo, v_t.fecha, v_t.producto, v_t.plazo,
                     v_t.tasanormal, v_t.tasaanual, v_t.tasamoratorio, v_t.fechaprimerpago,
                     v_t.fechavencimiento, v_t.institucion, v_t.lugar, v_t.sucursal, v_t.monto,
                     v_t.montoletra, v_t.integrantes::text, v_t.fechaimpresion];
  FOR v_r IN SELECT * FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) ORDER BY n LOOP
    v_campos := v_campos || ARRAY['integrante' || v_r.n, 'clave' || v_r.n, 'rol' || v_r.n, 'monto' || v_r.n];
    v_valores := v_valores || ARRAY[v_r.nombre, v_r.clave, v_r.rol, v_r.montotexto];
  END LOOP;
  RETURN QUERY SELECT ffdf(v_campos, v_valores);
END
$$;
REVOKE EXECUTE ON FUNCTION fgrupofdf(integer, integer, integer) FROM PUBLIC;

-- The members as a markup table.
CREATE FUNCTION fgrupoxmlintegrantes(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text;
BEGIN
  SELECT '<table border="1" cellpadding="1" width="190">'
         || '<col width="10"/><col width="80"/><col width="30"/><col width="40"/><col width="30"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>Núm.</th><th>Integrante</th><th>Clave</th><th>Cargo</th>'
         || '<th>Monto</th></tr></thead><tbody>'
         || string_agg('<tr><td align="right">' || g.n || '</td><td>' || fxmltexto(g.nombre) || '</td><td>'
                       || fxmltexto(g.clave) || '</td><td>' || fxmltexto(g.rol) || '</td><td align="right">'
                       || g.montotexto || '</td></tr>', '' ORDER BY g.n)
         || '</tbody></table>'
    INTO v_texto
    FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g;
  RETURN coalesce(v_texto, '');
END
$$;
REVOKE EXECUTE ON FUNCTION fgrupoxmlintegrantes(integer, integer, integer) FROM PUBLIC;

CREATE FUNCTION fsolicitudprestamogrupal(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT f.fdf FROM fgrupofdf(p_sucursalid, p_grupoid, p_nosolicitud) f
$$;

CREATE FUNCTION fpagaregrupal(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT f.fdf FROM fgrupofdf(p_sucursalid, p_grupoid, p_nosolicitud) f
$$;

CREATE FUNCTION fcontratogrupal(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT f.fdf FROM fgrupofdf(p_sucursalid, p_grupoid, p_nosolicitud) f
$$;

CREATE FUNCTION fsolicitudprestamogrupalxml(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'SOLICITUD DE CRÉDITO GRUPAL - ' || t.grupo, t.institucion, 'SOLICITUD DE CRÉDITO GRUPAL',
         '<h1>SOLICITUD DE CRÉDITO GRUPAL</h1><br/>' || fxmltabladatos()
         || fxmldatos('Grupo', t.grupo, 'Núm. de solicitud', t.nosolicitud)
         || fxmldatos('Fecha', t.fecha, 'Producto', t.producto)
         || fxmldatos('Monto total', t.monto, 'Integrantes', t.integrantes::text)
         || fxmldatos('Monto con letra', t.montoletra, NULL, NULL)
         || fxmldatos('Tasa mensual', t.tasanormal, 'Plazo', t.plazo)
         || fxmldatos('Primer pago', t.fechaprimerpago, 'Vencimiento', t.fechavencimiento)
         || '</table><br/>' || fgrupoxmlintegrantes(p_sucursalid, p_grupoid, p_nosolicitud)
         || fxmlfirmas(coalesce((SELECT array_agg(g.nombre ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'),
                       coalesce((SELECT array_agg(g.rol ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'))
    FROM fgrupoformatototal(p_sucursalid, p_grupoid, p_nosolicitud) t
$$;

-- Every member loan's table, one after another, each on a page of its own.
CREATE FUNCTION ftablagrupalxml(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'TABLAS DE AMORTIZACIÓN - ' || t.grupo, t.institucion, 'TABLAS DE AMORTIZACIÓN',
         '<h1>TABLAS DE AMORTIZACIÓN DEL GRUPO ' || fxmltexto(t.grupo) || '</h1><br/>'
         || fgrupoxmlintegrantes(p_sucursalid, p_grupoid, p_nosolicitud)
         || coalesce((SELECT string_agg('<pagebreak/><h2>' || fxmltexto(g.nombre) || ' (' || fxmltexto(g.clave)
                                        || ')</h2><br/>'
                                        || coalesce(nullif(fprestamoxmltabla(g.prestamoid), ''),
                                                    '<p>El préstamo aún no tiene tabla de amortización.</p>'),
                                        '' ORDER BY g.n)
                        FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '')
    FROM fgrupoformatototal(p_sucursalid, p_grupoid, p_nosolicitud) t
$$;

CREATE FUNCTION fpagaregrupalxml(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'PAGARÉ GRUPAL - ' || t.grupo, t.institucion, 'PAGARÉ GRUPAL',
         fpagarexmltexto(t.institucion, t.lugar, t.monto, t.montoletra, t.fechavencimiento, t.tasamoratorio,
                         'LOS INTEGRANTES DEL GRUPO ' || t.grupo || ', SOLIDARIAMENTE', '', t.plazo, t.fechaprimerpago)
         || fgrupoxmlintegrantes(p_sucursalid, p_grupoid, p_nosolicitud)
         || '<p>' || fxmltexto(t.lugar) || ', a ' || t.fechaimpresion || '</p>'
         || fxmlfirmas(coalesce((SELECT array_agg(g.nombre ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'),
                       coalesce((SELECT array_agg('DEUDOR SOLIDARIO'::text ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'))
    FROM fgrupoformatototal(p_sucursalid, p_grupoid, p_nosolicitud) t
$$;

CREATE FUNCTION fcontratogrupalxml(p_sucursalid integer, p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(encabezado text, pie text, titulo text, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT 'CONTRATO DE CRÉDITO GRUPAL - ' || t.grupo, t.institucion, 'CONTRATO DE CRÉDITO GRUPAL',
         '<h1>CONTRATO DE CRÉDITO GRUPAL</h1><br/>'
         || fcontratoxmlclausulas(t.institucion, 'LOS INTEGRANTES DEL GRUPO ' || t.grupo
                                  || ', QUIENES SE OBLIGAN SOLIDARIAMENTE', t.monto, t.montoletra, t.plazo,
                                  t.fechaprimerpago, t.fechavencimiento, t.tasanormal, t.tasaanual,
                                  t.tasamoratorio, t.comisionapertura, t.destino)
         || fgrupoxmlintegrantes(p_sucursalid, p_grupoid, p_nosolicitud)
         || '<p>Leído que fue el presente contrato, las partes lo firman en ' || fxmltexto(t.lugar) || ', a '
         || t.fechaimpresion || '.</p>'
         || fxmlfirmas(ARRAY[t.institucion] || coalesce((SELECT array_agg(g.nombre ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'),
                       ARRAY['LA INSTITUCIÓN'] || coalesce((SELECT array_agg(g.rol ORDER BY g.n) FROM fgrupoformato(p_sucursalid, p_grupoid, p_nosolicitud) g), '{}'))
    FROM fgrupoformatototal(p_sucursalid, p_grupoid, p_nosolicitud) t
$$;
