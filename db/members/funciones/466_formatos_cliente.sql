-- Printed forms of a member's file: the application ("solicitud"), the
-- document checklist ("checklist"), the privacy notice ("avisoprivacidad")
-- and the customer-knowledge form of the prevention of money laundering
-- ("conocimientopld", markup only).
--
-- Every function takes the member key (cliente.clave) that the member-files
-- list shows. An empty or blank key names no member (applicants share it),
-- and a key that names no member gives no row.
--
-- The fill route (tipoformato 1, see 465_formatos.sql) uses our templates,
-- generated from assets/formas/<documento>.campos: the FDF functions give a
-- value for the template's field names. The markup route (tipoformato 0)
-- composes the same contents in the markup of docs/markup.md, which the
-- client draws on an A4 page with "Arial" 8 as the base font.
--
-- Values as the forms print them: dates dd/mm/yyyy (the empty date
-- 1900-01-01 prints nothing), amounts with thousands commas and two
-- decimals, catalogue ids by their descriptions (nothing for an id that is
-- not in its catalogue), a name as names, paternal and maternal surnames.

-- The six numbers that place the member's photo on the application, in the
-- order of the client's photo step (box width and height, page width and
-- height, left and top); no row when the application has no photo place.
CREATE FUNCTION sparametrosfotosolicitud()
RETURNS TABLE(fotoancho integer, fotoalto integer, paginaancho integer, paginaalto integer,
              fotox integer, fotoy integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT f.fotoancho, f.fotoalto, f.paginaancho, f.paginaalto, f.fotox, f.fotoy
    FROM formatodocumento f
   WHERE f.documento = 'solicitud'
     AND f.fotoancho IS NOT NULL AND f.fotoalto IS NOT NULL AND f.paginaancho IS NOT NULL
     AND f.paginaalto IS NOT NULL AND f.fotox IS NOT NULL AND f.fotoy IS NOT NULL
$$;

-- The member of a key whose photo the application shows: its id when it
-- has a photo, 0 when it has none or the key names no member. Always one
-- row. The key is read as the member search reads it
-- (fnormalizaclavecliente: "sj000100" is SJ000100).
CREATE FUNCTION fclienteidfoto(p_clave text) RETURNS TABLE(clienteid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT coalesce((SELECT c.clienteid FROM cliente c
                    WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
                      AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
                      AND c.fotooid <> 0), 0)
$$;

-- ---------------------------------------------------------------- helpers

-- A date as the forms print it: dd/mm/yyyy, nothing for NULL or the empty
-- date (1900-01-01 and before).
-- A member's gender as the reports write it: the position in the member
-- file's list, 0 "MASCULINO", 1 "FEMENINO"; a company (persona 2) has none,
-- and neither has a value the list does not hold.
CREATE FUNCTION fsexocliente(p_personaid integer, p_sexo integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_personaid = 2 THEN '' WHEN p_sexo = 0 THEN 'MASCULINO' WHEN p_sexo = 1 THEN 'FEMENINO'
              ELSE '' END
$$;
REVOKE EXECUTE ON FUNCTION fsexocliente(integer,integer) FROM PUBLIC;

CREATE FUNCTION fformatofecha(p_fecha date) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_fecha IS NULL OR p_fecha <= DATE '1900-01-01' THEN ''
              ELSE to_char(p_fecha, 'DD/MM/YYYY') END
$$;

-- An amount as the forms print it: 1,234.50.
CREATE FUNCTION fformatoimporte(p_importe numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT to_char(round(coalesce(p_importe, 0), 2), 'FM999,999,999,999,990.00')
$$;

-- Words joined by single blanks, empty ones left out.
CREATE FUNCTION fformatounir(p_partes text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(string_agg(btrim(x), ' ' ORDER BY i), '')
    FROM unnest(p_partes) WITH ORDINALITY AS t(x, i)
   WHERE btrim(coalesce(x, '')) <> ''
$$;

-- A text made safe as the content of a markup element: "&", "<" and ">"
-- as entities, control characters (other than tab and line ends) left out.
CREATE FUNCTION fxmltexto(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(
           regexp_replace(coalesce(p_texto, ''), '[\x01-\x08\x0B\x0C\x0E-\x1F\x7F]', '', 'g'),
           '&', '&amp;'), '<', '&lt;'), '>', '&gt;')
$$;

-- One row of a markup table of labels and values: label, value, label,
-- value (the second pair may be left out with NULL labels).
CREATE FUNCTION fxmldatos(p_etiqueta1 text, p_valor1 text, p_etiqueta2 text, p_valor2 text)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<tr><td bgcolor="#EEEEEE"><b>' || fxmltexto(p_etiqueta1) || '</b></td><td'
         || CASE WHEN p_etiqueta2 IS NULL THEN ' colspan="3"' ELSE '' END || '>'
         || fxmltexto(p_valor1) || '</td>'
         || CASE WHEN p_etiqueta2 IS NULL THEN ''
                 ELSE '<td bgcolor="#EEEEEE"><b>' || fxmltexto(p_etiqueta2) || '</b></td><td>'
                      || fxmltexto(p_valor2) || '</td>' END
         || '</tr>'
$$;

-- A section title inside a four-column table of labels and values.
CREATE FUNCTION fxmlseccion(p_titulo text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<tr bgcolor="#C8D7E6"><td colspan="4"><b>' || fxmltexto(p_titulo) || '</b></td></tr>'
$$;

-- The start of a four-column table of labels and values, 190 mm wide.
CREATE FUNCTION fxmltabladatos() RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT '<table border="1" cellpadding="1" width="190">'
         || '<col width="34"/><col width="61"/><col width="34"/><col width="61"/>'
$$;

-- The member of a key with every value its forms print, as text. No row
-- for an empty key or one that names no member. The key is read as the member
-- search reads it (fnormalizaclavecliente).
CREATE FUNCTION fclienteformato(p_clave text)
RETURNS TABLE(clienteid integer, personaid integer, fotooid oid, clave text, nosolicitud text,
              fechasolicitud text, sucursal text, institucion text, domicilioinstitucion text,
              tipocliente text, estatus text, nombre text, paterno text, materno text,
              nombrecompleto text, razonsocial text, fechanacimiento text, edad text, sexo text,
              estadocivil text, regimen text, lugarnacimiento text, nacionalidad text,
              paisnacimiento text, escolaridad text, rfc text, curp text, identificacion text,
              fiel text, calle text, noext text, noint text, cp text, colonia text, municipio text,
              estado text, entrecalles text, referencia text, domicilio text, vivienda text,
              tiempovivienda text, telefonocasa text, celular text, telefonotrabajo text,
              telefonorecados text, correo text, ocupacion text, empresa text, puesto text,
              horario text, ingresomensual text, ingresoextra text, gastomensual text,
              dependientes text, conyuge text, conyugeocupacion text, conyugeempresa text,
              conyugepuesto text, motivoingreso text, compromisoahorro text, periodoahorro text,
              medio text, observaciones text, nivelriesgo text, montosestimados text,
              montosoperaciones text, baseanual text, tipooperacion text, naturaleza text,
              origenrecursos text, destinorecursos text)
LANGUAGE sql STABLE AS $$
  SELECT c.clienteid, c.personaid, c.fotooid, c.clave, c.nosolicitud::text,
         fformatofecha(c.fechasolicitud), coalesce(s.nombre, ''),
         coalesce(nullif(btrim(s.razonsocial), ''), s.nombre, ''),
         fformatounir(ARRAY[s.calle, s.noext, CASE WHEN btrim(s.noint) <> '' THEN 'INT. ' || s.noint END,
                            CASE WHEN sco.nombre IS NOT NULL THEN 'COL. ' || sco.nombre END,
                            CASE WHEN s.cp > 0 THEN 'C.P. ' || lpad(s.cp::text, 5, '0') END,
                            smu.nombre, ses.nombre]),
         coalesce(tc.descripcion, ''), coalesce(ec.descripcion, ''),
         c.nombre, c.paterno, c.materno,
         CASE WHEN c.personaid = 2 THEN c.razonsocial
              ELSE fformatounir(ARRAY[c.nombre, c.paterno, c.materno]) END,
         c.razonsocial, fformatofecha(c.fechanacimiento), c.edad::text,
         CASE c.sexo WHEN 1 THEN 'MUJER' ELSE 'HOMBRE' END,
         coalesce(civ.descripcion, ''), coalesce(rb.descripcion, ''),
         fformatounir(ARRAY[mn.nombre || CASE WHEN en.nombre IS NOT NULL THEN ',' ELSE '' END, en.nombre]),
         coalesce(na.descripcion, ''), coalesce(pa.descripcion, ''), coalesce(ne.descripcion, ''),
         c.rfc, c.curp, fformatounir(ARRAY[c.tipoidentificacion, c.noidentificacion]), c.fiel,
         c.calle, c.noext, c.noint, CASE WHEN c.cp > 0 THEN lpad(c.cp::text, 5, '0') ELSE '' END,
         coalesce(co.nombre, ''), coalesce(mu.nombre, ''), coalesce(es.nombre, ''),
         c.entrecalles, c.referenciadomicilio,
         fformatounir(ARRAY[c.calle, c.noext, CASE WHEN btrim(c.noint) <> '' THEN 'INT. ' || c.noint END,
                            CASE WHEN co.nombre IS NOT NULL THEN 'COL. ' || co.nombre END,
                            CASE WHEN c.cp > 0 THEN 'C.P. ' || lpad(c.cp::text, 5, '0') END,
                            mu.nombre, es.nombre]),
         coalesce(tv.descripcion, ''), c.tiempovivienda, c.telefonocasa, c.celular,
         c.telefonotrabajo, c.telefonorecados, c.correoelectronico, coalesce(oc.nombre, ''),
         coalesce(em.nombre, ''), c.puesto, c.horariotrabajo, fformatoimporte(c.ingresomensual),
         fformatoimporte(c.ingresoextra), fformatoimporte(c.gastomensual), c.dependientes::text,
         fformatounir(ARRAY[c.conyugenombre, c.conyugepaterno, c.conyugematerno]),
         coalesce(coc.nombre, ''), coalesce(cem.nombre, ''), c.conyugepuesto,
         coalesce(mi.descripcion, ''), fformatoimporte(c.compromisoahorro),
         CASE WHEN c.periodoahorro > 0 THEN c.periodoahorro::text ELSE '' END,
         coalesce(me.descripcion, ''), c.observaciones,
         coalesce(nrp.descripcion, nr.descripcion, ''), fformatoimporte(c.montosestimados),
         fformatoimporte(c.montosoperaciones), CASE WHEN c.baseanual > 0 THEN c.baseanual::text ELSE '' END,
         c.tipooperacion, c.naturaleza, c.origenrecursos, c.destinorecursos
    FROM cliente c
    LEFT JOIN sucursal s ON s.sucursalid = c.sucursalid
    LEFT JOIN colonia sco ON sco.coloniaid = s.coloniaid
    LEFT JOIN municipio smu ON smu.municipioid = s.municipioid
    LEFT JOIN estado ses ON ses.estadoid = s.estadoid
    LEFT JOIN tipocliente tc ON tc.tipoclienteid = c.tipoclienteid
    LEFT JOIN estatuscliente ec ON ec.estatusclienteid = c.estatusclienteid
    LEFT JOIN estadocivil civ ON civ.estadocivilid = c.estadocivilid
    LEFT JOIN regimenbienes rb ON rb.regimenbienesid = c.regimenbienesid
    LEFT JOIN municipio mn ON mn.municipioid = c.municipionacimientoid
    LEFT JOIN estado en ON en.estadoid = c.estadonacimientoid
    LEFT JOIN nacionalidad na ON na.nacionalidadid = c.nacionalidadid
    LEFT JOIN pais pa ON pa.paisid = c.paisnacimientoid
    LEFT JOIN nivelestudio ne ON ne.nivelestudioid = c.nivelestudioid
    LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = c.municipioid
    LEFT JOIN estado es ON es.estadoid = c.estadoid
    LEFT JOIN tipovivienda tv ON tv.tipoviviendaid = c.tipoviviendaid
    LEFT JOIN ocupacion oc ON oc.ocupacionid = c.ocupacionid
    LEFT JOIN empresa em ON em.empresaid = c.empresaid
    LEFT JOIN ocupacion coc ON coc.ocupacionid = c.conyugeocupacionid
    LEFT JOIN empresa cem ON cem.empresaid = c.conyugeempresaid
    LEFT JOIN motivoingreso mi ON mi.motivoingresoid = c.motivoingresoid
    LEFT JOIN medioseentero me ON me.medioseenteroid = c.medioseenteroid
    LEFT JOIN nivelriesgo nr ON nr.nivelriesgoid = c.nivelriesgoid
    LEFT JOIN clientepld pld ON pld.clienteid = c.clienteid
    LEFT JOIN nivelriesgo nrp ON nrp.nivelriesgoid = pld.nivelriesgoid
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> '' AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
$$;

-- The lines of a member's document checklist: every document type of the
-- member's file (tipodocumento.persona = 1), in type order, with the
-- member's line of that type in `documento` (its latest one when there are
-- several; lines of a loan's file, prestamoid <> 0, are not the member's).
-- A type without a line is not delivered. (PL/pgSQL: the table of document
-- types loads after this file.)
CREATE FUNCTION fchecklistrenglones(p_clienteid integer)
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
                        WHERE x.clienteid = p_clienteid AND x.prestamoid = 0
                          AND x.tipodocumentoid = t.tipodocumentoid
                        ORDER BY x.documentoid DESC LIMIT 1) d ON true
   WHERE t.persona = 1
   ORDER BY t.tipodocumentoid;
END
$$;

REVOKE EXECUTE ON FUNCTION fformatofecha(date), fformatoimporte(numeric), fformatounir(text[]),
  fxmltexto(text), fxmldatos(text, text, text, text), fxmlseccion(text), fxmltabladatos(),
  fclienteformato(text), fchecklistrenglones(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- fill route

-- The application's FDF for our template (assets/formas/solicitud.campos).
-- p_formato is the field layout the FDF is written for: 1, the field names
-- of our template, is the only one there is (the client always sends 1);
-- any other number is an error rather than a form with its fields empty.
-- A company prints its name in "nombre".
CREATE FUNCTION fsolicitud(p_clave text, p_formato integer) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(200);
  IF p_formato IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION 'No existe el formato % de la solicitud, Verifique !!!', coalesce(p_formato::text, 'NULL');
  END IF;
  RETURN QUERY
  SELECT ffdf(
    ARRAY['sucursal', 'nosolicitud', 'fechasolicitud', 'clave', 'tipocliente', 'estatus',
          'paterno', 'materno', 'nombre', 'fechanacimiento', 'edad', 'sexo', 'estadocivil',
          'regimen', 'lugarnacimiento', 'nacionalidad', 'escolaridad', 'rfc', 'curp',
          'identificacion', 'calle', 'noext', 'noint', 'cp', 'colonia', 'municipio', 'estado',
          'entrecalles', 'referencia', 'vivienda', 'tiempovivienda', 'telefonocasa', 'celular',
          'telefonotrabajo', 'telefonorecados', 'correo', 'ocupacion', 'empresa', 'puesto',
          'horario', 'ingresomensual', 'ingresoextra', 'gastomensual', 'dependientes',
          'conyuge', 'conyugeocupacion', 'conyugeempresa', 'motivoingreso', 'compromisoahorro',
          'periodoahorro', 'medio', 'observaciones'],
    ARRAY[f.sucursal, f.nosolicitud, f.fechasolicitud, f.clave, f.tipocliente, f.estatus,
          CASE WHEN f.personaid = 2 THEN '' ELSE f.paterno END,
          CASE WHEN f.personaid = 2 THEN '' ELSE f.materno END,
          CASE WHEN f.personaid = 2 THEN f.razonsocial ELSE f.nombre END,
          f.fechanacimiento, f.edad, f.sexo, f.estadocivil, f.regimen, f.lugarnacimiento,
          f.nacionalidad, f.escolaridad, f.rfc, f.curp, f.identificacion, f.calle, f.noext,
          f.noint, f.cp, f.colonia, f.municipio, f.estado, f.entrecalles, f.referencia,
          f.vivienda, f.tiempovivienda, f.telefonocasa, f.celular, f.telefonotrabajo,
          f.telefonorecados, f.correo, f.ocupacion, f.empresa, f.puesto, f.horario,
          f.ingresomensual, f.ingresoextra, f.gastomensual, f.dependientes, f.conyuge,
          f.conyugeocupacion, f.conyugeempresa, f.motivoingreso, f.compromisoahorro,
          f.periodoahorro, f.medio, f.observaciones])
    FROM fclienteformato(p_clave) f;
END
$$;

-- The checklist's FDF for our template (assets/formas/checklist.campos):
-- the member, today's date and one line per document type (documentoN,
-- obligatorioN, entregadoN, fechaN). The template has 20 lines: more types
-- than that is an error, never a checklist that leaves documents out.
CREATE FUNCTION fchecklist(p_clave text) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f       record;
  v_campos  text[];
  v_valores text[];
  v_r       record;
  v_lineas  integer;
BEGIN
  PERFORM fverificapermiso(200);
  SELECT * INTO v_f FROM fclienteformato(p_clave);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  SELECT count(*) INTO v_lineas FROM fchecklistrenglones(v_f.clienteid);
  IF v_lineas > 20 THEN
    RAISE EXCEPTION 'La lista de documentos tiene 20 renglones y el expediente pide % documentos, Verifique !!!', v_lineas;
  END IF;
  v_campos := ARRAY['sucursal', 'fecha', 'clave', 'estatus', 'nombre'];
  v_valores := ARRAY[v_f.sucursal, fformatofecha(current_date), v_f.clave, v_f.estatus, v_f.nombrecompleto];
  FOR v_r IN SELECT * FROM fchecklistrenglones(v_f.clienteid) ORDER BY renglon LOOP
    v_campos := v_campos || ARRAY['documento' || v_r.renglon, 'obligatorio' || v_r.renglon,
                                  'entregado' || v_r.renglon, 'fecha' || v_r.renglon];
    v_valores := v_valores || ARRAY[v_r.documento, v_r.obligatorio, v_r.entregado, v_r.fecha];
  END LOOP;
  RETURN QUERY SELECT ffdf(v_campos, v_valores);
END
$$;

-- The privacy notice's FDF for our template
-- (assets/formas/avisoprivacidad.campos): the institution responsible (the
-- member's branch's company name) and its address, the member and today's
-- date; the notice's text is the template's. p_formato as in fsolicitud.
CREATE FUNCTION favisoprivacidad(p_clave text, p_formato integer) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(200);
  IF p_formato IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION 'No existe el formato % del aviso de privacidad, Verifique !!!', coalesce(p_formato::text, 'NULL');
  END IF;
  RETURN QUERY
  SELECT ffdf(ARRAY['institucion', 'domicilio', 'nombre', 'clave', 'sucursal', 'fecha'],
              ARRAY[f.institucion, f.domicilioinstitucion, f.nombrecompleto, f.clave, f.sucursal,
                    fformatofecha(current_date)])
    FROM fclienteformato(p_clave) f;
END
$$;

-- ---------------------------------------------------------------- markup route

-- The application as markup: the same contents as the template, with the
-- member's photo ("foto.jpg", which the client exports from the database
-- before drawing) at the top right when the member has one.
CREATE FUNCTION fsolicitudxml(p_clave text) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT '<h1>SOLICITUD DE INGRESO</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p>'
         || CASE WHEN f.fotooid <> 0 THEN '<img src="foto.jpg" width="30" align="right"/>' ELSE '' END
         || '<br/>' || fxmltabladatos()
         || fxmlseccion('SOLICITUD')
         || fxmldatos('Sucursal', f.sucursal, 'Núm. de solicitud', f.nosolicitud)
         || fxmldatos('Fecha de solicitud', f.fechasolicitud, 'Clave de socio', f.clave)
         || fxmldatos('Tipo de cliente', f.tipocliente, 'Estatus', f.estatus)
         || fxmlseccion('DATOS PERSONALES')
         || CASE WHEN f.personaid = 2 THEN fxmldatos('Razón social', f.razonsocial, NULL, NULL)
                 ELSE fxmldatos('Apellido paterno', f.paterno, 'Apellido materno', f.materno)
                      || fxmldatos('Nombre(s)', f.nombre, 'Sexo', f.sexo) END
         || fxmldatos('Fecha de nacimiento', f.fechanacimiento, 'Edad', f.edad)
         || fxmldatos('Estado civil', f.estadocivil, 'Régimen de bienes', f.regimen)
         || fxmldatos('Lugar de nacimiento', f.lugarnacimiento, 'Nacionalidad', f.nacionalidad)
         || fxmldatos('RFC', f.rfc, 'CURP', f.curp)
         || fxmldatos('Identificación', f.identificacion, 'Escolaridad', f.escolaridad)
         || fxmlseccion('DOMICILIO Y TELÉFONOS')
         || fxmldatos('Domicilio', f.domicilio, NULL, NULL)
         || fxmldatos('Entre calles', f.entrecalles, 'Referencia', f.referencia)
         || fxmldatos('Tipo de vivienda', f.vivienda, 'Tiempo en el domicilio', f.tiempovivienda)
         || fxmldatos('Teléfono de casa', f.telefonocasa, 'Celular', f.celular)
         || fxmldatos('Teléfono del trabajo', f.telefonotrabajo, 'Teléfono de recados', f.telefonorecados)
         || fxmldatos('Correo electrónico', f.correo, NULL, NULL)
         || fxmlseccion('OCUPACIÓN E INGRESOS')
         || fxmldatos('Ocupación', f.ocupacion, 'Puesto', f.puesto)
         || fxmldatos('Empresa donde trabaja', f.empresa, 'Horario de trabajo', f.horario)
         || fxmldatos('Ingreso mensual', f.ingresomensual, 'Otros ingresos', f.ingresoextra)
         || fxmldatos('Gasto mensual', f.gastomensual, 'Dependientes', f.dependientes)
         || fxmlseccion('CÓNYUGE')
         || fxmldatos('Nombre del cónyuge', f.conyuge, 'Ocupación', f.conyugeocupacion)
         || fxmldatos('Empresa', f.conyugeempresa, 'Puesto', f.conyugepuesto)
         || fxmlseccion('SOLICITUD DE INGRESO')
         || fxmldatos('Motivo de ingreso', f.motivoingreso, 'Cómo se enteró', f.medio)
         || fxmldatos('Compromiso de ahorro', f.compromisoahorro, 'Periodicidad (días)', f.periodoahorro)
         || fxmldatos('Observaciones', f.observaciones, NULL, NULL)
         || '</table><br/><br/><br/><br/>'
         || '<table width="190"><tr><td align="center">________________________________</td>'
         || '<td align="center">________________________________</td></tr>'
         || '<tr><td align="center">Firma del solicitante</td>'
         || '<td align="center">Nombre y firma del promotor</td></tr></table>'
    FROM fclienteformato(p_clave) f
$$;

-- The document checklist as markup: the member and one row per document
-- type, as fchecklist.
CREATE FUNCTION fchecklistxml(p_clave text) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT '<h1>LISTA DE DOCUMENTOS DEL EXPEDIENTE</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><br/>' || fxmltabladatos()
         || fxmldatos('Sucursal', f.sucursal, 'Fecha', fformatofecha(current_date))
         || fxmldatos('Clave de socio', f.clave, 'Estatus', f.estatus)
         || fxmldatos('Nombre del socio', f.nombrecompleto, NULL, NULL)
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
                        FROM fchecklistrenglones(f.clienteid) r), '')
         || '</tbody></table><br/><br/><br/><br/>'
         || '<table width="190"><tr><td align="center">________________________________</td>'
         || '<td align="center">________________________________</td></tr>'
         || '<tr><td align="center">Firma del socio</td>'
         || '<td align="center">Revisó (nombre y firma)</td></tr></table>'
    FROM fclienteformato(p_clave) f
$$;

-- The privacy notice as markup: the same text as the template's, with the
-- institution responsible and its address in the first paragraph.
CREATE FUNCTION favisoprivacidadxml(p_clave text) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT '<h1>AVISO DE PRIVACIDAD</h1><br/>'
         || '<p align="justify">' || fxmltexto(f.institucion)
         || CASE WHEN f.domicilioinstitucion <> '' THEN ', con domicilio en ' || fxmltexto(f.domicilioinstitucion) ELSE '' END
         || ', es responsable del uso y protección de sus datos personales y le informa lo siguiente, en '
         || 'términos de la Ley Federal de Protección de Datos Personales en Posesión de los Particulares.</p><br/>'
         || '<p><b>¿Para qué fines utilizaremos sus datos personales?</b></p>'
         || '<p align="justify">Para integrar y mantener su expediente de socio; celebrar, administrar y '
         || 'cumplir las operaciones de ahorro, inversión y crédito que contrate con nosotros; verificar su '
         || 'identidad y la información que nos proporciona; cumplir las obligaciones que nos imponen las '
         || 'disposiciones para prevenir operaciones con recursos de procedencia ilícita y las que '
         || 'establezcan las autoridades financieras; y consultar su historial crediticio cuando usted lo '
         || 'autorice.</p><br/>'
         || '<p><b>¿Qué datos personales utilizaremos?</b></p>'
         || '<p align="justify">Datos de identificación, de contacto, de domicilio, laborales, patrimoniales '
         || 'y financieros, así como su fotografía. No recabamos datos personales sensibles.</p><br/>'
         || '<p><b>¿Con quién compartimos su información?</b></p>'
         || '<p align="justify">Sus datos podrán transferirse, sin que para ello se requiera su '
         || 'consentimiento, a las autoridades financieras y fiscales que los requieran conforme a la ley y '
         || 'a las sociedades de información crediticia que usted autorice consultar.</p><br/>'
         || '<p><b>¿Cómo puede ejercer sus derechos ARCO?</b></p>'
         || '<p align="justify">Usted tiene derecho a conocer qué datos personales tenemos de usted y para '
         || 'qué los utilizamos (Acceso); a pedir la corrección de su información cuando esté '
         || 'desactualizada, sea inexacta o incompleta (Rectificación); a que la eliminemos de nuestros '
         || 'registros cuando considere que no se utiliza conforme a la ley (Cancelación); y a oponerse a '
         || 'su uso para fines específicos (Oposición). Presente su solicitud por escrito en cualquiera de '
         || 'nuestras sucursales; le responderemos en un plazo máximo de veinte días hábiles.</p><br/>'
         || '<p><b>Cambios al aviso de privacidad.</b></p>'
         || '<p align="justify">Cualquier cambio a este aviso se dará a conocer en nuestras sucursales.</p><br/>'
         || '<p><b>Consentimiento.</b></p>'
         || '<p align="justify">Declaro que he leído y entiendo el presente aviso de privacidad y otorgo mi '
         || 'consentimiento para el tratamiento de mis datos personales en los términos que en él se '
         || 'señalan.</p><br/><br/>'
         || fxmltabladatos()
         || fxmldatos('Nombre del socio', f.nombrecompleto, 'Clave de socio', f.clave)
         || fxmldatos('Sucursal', f.sucursal, 'Fecha', fformatofecha(current_date))
         || '</table><br/><br/><br/><br/>'
         || '<p align="center">________________________________<br/>Firma del socio</p>'
    FROM fclienteformato(p_clave) f
$$;

-- The customer-knowledge form of the prevention of money laundering, as
-- markup only: two pages (identity, address and occupation; then the risk
-- level, the operations profile and the member's declaration), each ending
-- with "Página n de {nb}", which the client replaces with the page count.
-- The risk level is the one of the member's risk profile (clientepld) when
-- there is one, otherwise the one of the member's file.
CREATE FUNCTION fconocimientopldxml(p_clave text) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 1101);
  SELECT '<h1>CONOCIMIENTO DEL CLIENTE</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p>'
         || '<p>Identificación del cliente para la prevención de operaciones con recursos de procedencia '
         || 'ilícita.</p><br/>' || fxmltabladatos()
         || fxmlseccion('IDENTIFICACIÓN')
         || fxmldatos('Clave de socio', f.clave, 'Sucursal', f.sucursal)
         || fxmldatos('Nombre', f.nombrecompleto, 'Tipo de cliente', f.tipocliente)
         || fxmldatos('Fecha de nacimiento', f.fechanacimiento, 'Lugar de nacimiento', f.lugarnacimiento)
         || fxmldatos('Nacionalidad', f.nacionalidad, 'País de nacimiento', f.paisnacimiento)
         || fxmldatos('RFC', f.rfc, 'CURP', f.curp)
         || fxmldatos('Identificación', f.identificacion, 'FIEL', f.fiel)
         || fxmlseccion('DOMICILIO')
         || fxmldatos('Domicilio', f.domicilio, NULL, NULL)
         || fxmldatos('Teléfono', fformatounir(ARRAY[f.telefonocasa, f.celular]), 'Correo electrónico', f.correo)
         || fxmlseccion('OCUPACIÓN')
         || fxmldatos('Ocupación', f.ocupacion, 'Empresa donde trabaja', f.empresa)
         || fxmldatos('Puesto', f.puesto, 'Ingreso mensual', f.ingresomensual)
         || '</table><br/><p align="right">Página 1 de {nb}</p>'
         || '<pagebreak/>'
         || '<h1>CONOCIMIENTO DEL CLIENTE</h1>'
         || '<p>' || fxmltexto(f.nombrecompleto) || ' (' || fxmltexto(f.clave) || ')</p><br/>'
         || fxmltabladatos()
         || fxmlseccion('NIVEL DE RIESGO')
         || fxmldatos('Nivel de riesgo', f.nivelriesgo, NULL, NULL)
         || fxmlseccion('PERFIL TRANSACCIONAL')
         || fxmldatos('Montos estimados', f.montosestimados, 'Montos de operaciones', f.montosoperaciones)
         || fxmldatos('Base anual (operaciones)', f.baseanual, 'Tipo de operación', f.tipooperacion)
         || fxmldatos('Naturaleza', f.naturaleza, NULL, NULL)
         || fxmldatos('Origen de los recursos', f.origenrecursos, NULL, NULL)
         || fxmldatos('Destino de los recursos', f.destinorecursos, NULL, NULL)
         || '</table><br/>'
         || '<p align="justify">Declaro bajo protesta de decir verdad que los datos aquí asentados son '
         || 'ciertos, que los recursos con los que opero provienen de actividades lícitas y que actúo por '
         || 'cuenta propia. Me comprometo a informar a la institución de cualquier cambio en ellos.</p>'
         || '<br/><br/><br/><br/>'
         || '<table width="190"><tr><td align="center">________________________________</td>'
         || '<td align="center">________________________________</td></tr>'
         || '<tr><td align="center">Firma del cliente</td>'
         || '<td align="center">Nombre y firma de quien entrevistó</td></tr></table>'
         || '<br/><p align="right">Página 2 de {nb}</p>'
    FROM fclienteformato(p_clave) f
$$;
