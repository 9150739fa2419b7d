CREATE VIEW vcliente AS
  SELECT clienteid, sucursalid, promotor, usuario, medioseenteroid, motivoingresoid,
         municipionacimientoid, estadonacimientoid, coalesce(tipoviviendaid, 0) AS tipoviviendaid,
         coalesce(regimenbienesid, 0) AS regimenbienesid,
         coalesce(estadocivilid, 0) AS estadocivilid, tipoclienteid, personaid, estatusclienteid,
         localidadid, coloniaid, municipioid, estadoid, ocupacionid,
         coalesce(nivelestudioid, 0) AS nivelestudioid, coalesce(conyugeid, 0) AS conyugeid,
         coalesce(empresaid, 0) AS empresaid, coalesce(conyugeocupacionid, 0) AS conyugeocupacionid,
         coalesce(conyugeempresaid, 0) AS conyugeempresaid, nosolicitud, fechasolicitud, clave,
         nombre, paterno, materno, telefonocasa, telefonotrabajo, celular, telefonorecados,
         fechanacimiento, edad, rfc, curp, noidentificacion, correoelectronico, calle, noext, noint,
         entrecalles, referenciadomicilio, cp, sexo, tiempovivienda, ingresomensual, ingresoextra,
         gastomensual, dependientes, edadesdependientes, conyugenombre, conyugepaterno,
         conyugematerno, compromisoahorro, periodoahorro, negociopropio, horariotrabajo,
         horariodomicilio, puesto, conyugepuesto, observaciones, razonsocial,
         coalesce(paisnacimientoid, 0) AS paisnacimientoid,
         coalesce(nacionalidadid, 0) AS nacionalidadid, fiel,
         coalesce(nivelriesgoid, 0) AS nivelriesgoid, montosestimados, montosoperaciones, baseanual,
         tipooperacion, naturaleza, origenrecursos, destinorecursos, tipoidentificacion
    FROM cliente;

-- By id; NULL gives every member. One member is for the modules of every
-- window that looks a member up (walked over every id it would be the list
-- of them all); every member is the members list's, module 200, as the
-- call by year and month.
CREATE FUNCTION scliente(p_id integer) RETURNS SETOF vcliente
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(102, 200, 204, 301, 309, 310, 501, 510, 800, 801, 1101);
  SELECT fverificapermiso(200) WHERE p_id IS NULL;
  SELECT * FROM vcliente WHERE p_id IS NULL OR clienteid = p_id ORDER BY clienteid
$$;

-- A member key is compared as the windows type it: upper case, without
-- outer blanks, spaces or any other ("sj007100 " and "SJ007100" followed by
-- a tab are SJ007100), and it is stored so (the unique index cliente_clave
-- holds the same value).
CREATE FUNCTION fnormalizaclavecliente(p_clave text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(btrim(p_clave, E' \t\n\r\f\x0B\u00A0'))
$$;
REVOKE EXECUTE ON FUNCTION fnormalizaclavecliente(text) FROM PUBLIC;

-- By member key. An empty or blank key names no member; NULL gives every
-- member, as the call by id does, and checks as it does. A key is compared
-- as the windows type it (upper case, without outer blanks of any kind).
CREATE FUNCTION scliente(p_clave text) RETURNS SETOF vcliente
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(102, 200, 204, 301, 309, 310, 501, 510, 800, 801, 1101);
  SELECT fverificapermiso(200) WHERE p_clave IS NULL;
  SELECT * FROM vcliente
   WHERE p_clave IS NULL OR (fnormalizaclavecliente(p_clave) <> '' AND upper(btrim(clave)) = fnormalizaclavecliente(p_clave))
   ORDER BY clienteid
$$;

-- The files of one period: the members whose application date falls in
-- that year and month (month 0: the whole year). Other numbers give no row.
-- The members list's (Expedientes, module 200) and the know-your-customer
-- list's (Conoce a tu cliente, 1101), which list a period's members.
CREATE FUNCTION scliente(p_anio integer, p_mes integer) RETURNS SETOF vcliente
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date;
  v_hasta date;
BEGIN
  PERFORM fverificapermiso(200, 1101);
  IF p_anio IS NULL OR p_anio < 1 OR p_anio > 9999 OR p_mes IS NULL OR p_mes < 0 OR p_mes > 12 THEN
    RETURN;
  END IF;
  IF p_mes = 0 THEN
    v_desde := make_date(p_anio, 1, 1);
    v_hasta := v_desde + interval '1 year';
  ELSE
    v_desde := make_date(p_anio, p_mes, 1);
    v_hasta := v_desde + interval '1 month';
  END IF;
  RETURN QUERY SELECT * FROM vcliente
                WHERE fechasolicitud >= v_desde AND fechasolicitud < v_hasta
                ORDER BY clienteid;
END
$$;

-- Two members never share one key as fnormalizaclavecliente writes it:
-- the check below holds the key's value until the save commits
-- (fbloqueafilas), so two saves of one key at once take turns, and the
-- second is refused in words.
CREATE FUNCTION fvalidaclavecliente(p_clienteid integer, p_clave text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_otro text;
BEGIN
  IF fnormalizaclavecliente(p_clave) = '' THEN
    RETURN;
  END IF;
  PERFORM fbloqueafilas(p_valores => ARRAY['cliente.clave:' || fnormalizaclavecliente(p_clave)]);
  SELECT btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
    INTO v_otro
    FROM cliente c
   WHERE upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave) AND c.clienteid <> p_clienteid
   ORDER BY c.clienteid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Ya existe un socio con la clave % (%)', fnormalizaclavecliente(p_clave), v_otro;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaclavecliente(integer,text) FROM PUBLIC;

-- The key a member's file is saved with, by its insert and its update.
-- A key once stored stays for good: every later save keeps it, whatever the
-- window sends (a key the window drew and did not use as well). A file
-- without a key takes the one the window sends; and an active member
-- (status 2) that still has none (empty, or only spaces) gets its branch's
-- next key here, in the save's own transaction, whatever order the branch
-- and the status were chosen in.
CREATE FUNCTION fclaveclienteguardar(p_guardada text, p_enviada text, p_estatusclienteid integer,
                                     p_sucursalid integer) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  IF btrim(coalesce(p_guardada, '')) <> '' THEN
    RETURN p_guardada;
  END IF;
  IF btrim(coalesce(p_enviada, '')) <> '' OR p_estatusclienteid IS DISTINCT FROM 2 THEN
    RETURN coalesce(fnormalizaclavecliente(p_enviada), '');
  END IF;
  RETURN fclaveclientesiguiente(p_sucursalid);
END
$$;
REVOKE EXECUTE ON FUNCTION fclaveclienteguardar(text,text,integer,integer) FROM PUBLIC;

-- The dates of a member's file are real ones. The application
-- (fechasolicitud) is dated no later than today and no earlier than
-- 1950-01-01 (fverificafechasocio): the first Mexican cajas populares
-- opened in 1951, so no savings-and-loan file predates that year. The date
-- of birth (a company's: its constitution) lies after 1900-01-01 (the
-- windows' blank date, which says no date was given), no later
-- than today nor than the application; the age is then worked out from it
-- as the window works it (the years completed today), whatever age was
-- sent; without a date of birth the age sent stays, from 0 to 130 years.
-- An update checks only the dates it changes (p_solicitudantes,
-- p_nacimientoantes: the stored ones), so a file loaded from an earlier
-- system with an odd date is still saved as it stands.
CREATE FUNCTION fverificafechasocio(p_fecha date, p_que text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_fecha > current_date THEN
    RAISE EXCEPTION '% (%) es posterior a hoy (%)', p_que, to_char(p_fecha, 'DD/MM/YYYY'),
      to_char(current_date, 'DD/MM/YYYY') USING ERRCODE = 'invalid_parameter_value';
  ELSIF p_fecha < DATE '1950-01-01' THEN
    RAISE EXCEPTION '% (%) es anterior al 01/01/1950: ninguna caja de ahorro tiene registros de antes',
      p_que, to_char(p_fecha, 'DD/MM/YYYY') USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechasocio(date, text) FROM PUBLIC;

CREATE FUNCTION fedadsocio(p_fechasolicitud date, p_fechanacimiento date, p_edad integer,
                           p_solicitudantes date DEFAULT NULL, p_nacimientoantes date DEFAULT NULL)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_fechasolicitud IS DISTINCT FROM p_solicitudantes THEN
    PERFORM fverificafechasocio(p_fechasolicitud, 'La fecha de solicitud');
  END IF;
  IF p_fechanacimiento IS NULL OR p_fechanacimiento = DATE '1900-01-01' THEN
    IF p_edad < 0 OR p_edad > 130 THEN
      RAISE EXCEPTION 'La edad (%) va de 0 a 130 años', p_edad USING ERRCODE = 'invalid_parameter_value';
    END IF;
    RETURN p_edad;
  END IF;
  IF p_fechanacimiento IS DISTINCT FROM p_nacimientoantes
     OR p_fechasolicitud IS DISTINCT FROM p_solicitudantes THEN
    IF p_fechanacimiento > current_date THEN
      RAISE EXCEPTION 'La fecha de nacimiento (%) es posterior a hoy (%)',
        to_char(p_fechanacimiento, 'DD/MM/YYYY'), to_char(current_date, 'DD/MM/YYYY')
        USING ERRCODE = 'invalid_parameter_value';
    ELSIF p_fechanacimiento < DATE '1900-01-01' THEN
      RAISE EXCEPTION 'La fecha de nacimiento (%) debe ser posterior al 01/01/1900',
        to_char(p_fechanacimiento, 'DD/MM/YYYY') USING ERRCODE = 'invalid_parameter_value';
    ELSIF p_fechanacimiento > p_fechasolicitud THEN
      RAISE EXCEPTION 'La fecha de nacimiento (%) es posterior a la de solicitud (%)',
        to_char(p_fechanacimiento, 'DD/MM/YYYY'), to_char(p_fechasolicitud, 'DD/MM/YYYY')
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END IF;
  RETURN greatest(0, date_part('year', age(current_date, p_fechanacimiento)))::integer;
END
$$;
REVOKE EXECUTE ON FUNCTION fedadsocio(date, date, integer, date, date) FROM PUBLIC;

-- What a member's file names besides its catalogues, checked before it is
-- written so that a refusal says it in words. The application number is
-- one member's (0: none given, as files loaded without one carry) and never
-- negative; the promoter, when given, is a user of the system. A file
-- saved with the number and promoter it already holds passes as it stands.
-- A new application number is held until the save commits (fbloqueafilas):
-- two files saved with one number at once take turns, and the second is
-- refused.
CREATE FUNCTION fverificareferenciascliente(p_id integer, p_nosolicitud integer, p_promotor text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_c     cliente%ROWTYPE;
  v_otro  text;
BEGIN
  SELECT * INTO v_c FROM cliente c WHERE c.clienteid = p_id;
  IF p_nosolicitud IS DISTINCT FROM v_c.nosolicitud THEN
    IF p_nosolicitud IS NULL OR p_nosolicitud < 0 THEN
      RAISE EXCEPTION 'El número de solicitud no puede ser %', coalesce(p_nosolicitud::text, 'vacío');
    END IF;
    IF p_nosolicitud > 0 THEN
      PERFORM fbloqueafilas(p_valores => ARRAY['cliente.solicitud:' || p_nosolicitud]);
    END IF;
    SELECT coalesce(nullif(btrim(c.clave), ''), c.clienteid::text) INTO v_otro
      FROM cliente c
     WHERE c.nosolicitud = p_nosolicitud AND p_nosolicitud > 0 AND c.clienteid IS DISTINCT FROM p_id
     ORDER BY c.clienteid LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'El número de solicitud % es del socio %', p_nosolicitud, v_otro;
    END IF;
  END IF;
  IF btrim(coalesce(p_promotor, '')) <> ''
     AND rpad(btrim(p_promotor), 3) IS DISTINCT FROM rpad(btrim(coalesce(v_c.promotor, '')), 3)
     AND NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = rpad(btrim(p_promotor), 3)::char(3)) THEN
    RAISE EXCEPTION 'No existe el promotor "%"', btrim(p_promotor);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificareferenciascliente(integer, integer, text) FROM PUBLIC;

-- The member file writes the member's risk level only while the
-- compliance officer has not set one ("Conoce a tu cliente", clientepld):
-- the officer's level prevails (fnivelriesgocliente), and the member file
-- never changes it. A save that sends another level is refused, naming
-- where it is changed; one that sends the officer's level, or none (0),
-- passes. Returns the level the file keeps.
CREATE FUNCTION fnivelriesgoexpediente(p_clienteid integer, p_nivelriesgoid integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_oficial integer;
BEGIN
  SELECT k.nivelriesgoid INTO v_oficial FROM clientepld k WHERE k.clienteid = p_clienteid;
  IF v_oficial IS NULL THEN
    RETURN NULLIF(p_nivelriesgoid, 0);
  END IF;
  IF coalesce(p_nivelriesgoid, 0) <> 0 AND p_nivelriesgoid <> v_oficial THEN
    RAISE EXCEPTION 'El nivel de riesgo del socio % es % y lo fija el oficial de cumplimiento en "Conoce a tu cliente": el expediente no lo cambia',
      coalesce((SELECT btrim(c.clave) FROM cliente c WHERE c.clienteid = p_clienteid), p_clienteid::text),
      coalesce((SELECT btrim(n.descripcion) FROM nivelriesgo n WHERE n.nivelriesgoid = v_oficial), v_oficial::text);
  END IF;
  RETURN v_oficial;
END
$$;
REVOKE EXECUTE ON FUNCTION fnivelriesgoexpediente(integer, integer) FROM PUBLIC;

-- The figures of a member's file that are never below zero: its incomes,
-- spending, saving commitment and estimated amounts, its saving period and
-- its annual base. Refused naming the field as the file labels it. An
-- update (p_id) checks only the figures it changes, so a file loaded from
-- an earlier system with an odd figure is still saved as it stands.
CREATE FUNCTION fverificacifrassocio(p_id integer, p_ingresomensual numeric, p_ingresoextra numeric,
    p_gastomensual numeric, p_compromisoahorro numeric, p_montosestimados numeric,
    p_montosoperaciones numeric, p_periodoahorro integer, p_baseanual integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c cliente%ROWTYPE;
  v_campo text;
  v_valor numeric;
BEGIN
  SELECT * INTO v_c FROM cliente c WHERE c.clienteid = p_id;
  FOR v_campo, v_valor IN
    SELECT x.campo, x.nuevo FROM (VALUES
      ('Ingreso mensual', p_ingresomensual, v_c.ingresomensual),
      ('Ingreso extra', p_ingresoextra, v_c.ingresoextra),
      ('Gasto mensual', p_gastomensual, v_c.gastomensual),
      ('Compromiso de ahorro', p_compromisoahorro, v_c.compromisoahorro),
      ('Montos estimados', p_montosestimados, v_c.montosestimados),
      ('Montos de operaciones', p_montosoperaciones, v_c.montosoperaciones),
      ('Periodo de ahorro', p_periodoahorro, v_c.periodoahorro),
      ('Base anual', p_baseanual, v_c.baseanual)) x(campo, nuevo, guardado)
     WHERE x.nuevo < 0 AND (p_id IS NULL OR x.nuevo IS DISTINCT FROM x.guardado)
  LOOP
    RAISE EXCEPTION 'El dato «%» del socio no puede ser negativo (%)', v_campo,
      CASE WHEN v_valor = trunc(v_valor) AND v_campo IN ('Periodo de ahorro', 'Base anual')
           THEN v_valor::text ELSE to_char(v_valor, 'FM999,999,999,999,990.00') END
      USING ERRCODE = 'invalid_parameter_value';
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacifrassocio(integer, numeric, numeric, numeric, numeric, numeric,
    numeric, integer, integer) FROM PUBLIC;

-- The insert and the update answer the member's id and the key it was saved
-- with (see fclaveclienteguardar), so the window shows it and the member
-- cache holds it.
CREATE FUNCTION icliente(
    p_sucursalid integer, p_promotor text, p_usuario text, p_medioseenteroid integer,
    p_motivoingresoid integer, p_municipionacimientoid integer, p_estadonacimientoid integer,
    p_tipoviviendaid integer, p_regimenbienesid integer, p_estadocivilid integer,
    p_tipoclienteid integer, p_personaid integer, p_estatusclienteid integer, p_localidadid integer,
    p_coloniaid integer, p_municipioid integer, p_estadoid integer, p_ocupacionid integer,
    p_nivelestudioid integer, p_conyugeid integer, p_empresaid integer,
    p_conyugeocupacionid integer, p_conyugeempresaid integer, p_nosolicitud integer,
    p_fechasolicitud date, p_clave text, p_nombre text, p_paterno text, p_materno text,
    p_telefonocasa text, p_telefonotrabajo text, p_celular text, p_telefonorecados text,
    p_fechanacimiento date, p_edad integer, p_rfc text, p_curp text, p_noidentificacion text,
    p_correoelectronico text, p_calle text, p_noext text, p_noint text, p_entrecalles text,
    p_referenciadomicilio text, p_cp integer, p_sexo integer, p_tiempovivienda text,
    p_ingresomensual numeric, p_ingresoextra numeric, p_gastomensual numeric,
    p_dependientes integer, p_edadesdependientes text, p_conyugenombre text, p_conyugepaterno text,
    p_conyugematerno text, p_compromisoahorro numeric, p_periodoahorro integer,
    p_negociopropio integer, p_horariotrabajo text, p_horariodomicilio text, p_puesto text,
    p_conyugepuesto text, p_observaciones text, p_razonsocial text, p_paisnacimientoid integer,
    p_nacionalidadid integer, p_fiel text, p_nivelriesgoid integer, p_montosestimados numeric,
    p_montosoperaciones numeric, p_baseanual integer, p_tipooperacion text, p_naturaleza text,
    p_origenrecursos text, p_destinorecursos text, p_tipoidentificacion text)
RETURNS TABLE(clienteid integer, clave varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id    integer;
  v_clave text;
BEGIN
  PERFORM fverificapermiso(200);
  PERFORM fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro, p_montosestimados, p_montosoperaciones);
  PERFORM fverificacifrassocio(NULL, p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro,
    p_montosestimados, p_montosoperaciones, p_periodoahorro, p_baseanual);
  PERFORM fverificafechas(p_fechasolicitud, p_fechanacimiento);
  p_edad := fedadsocio(p_fechasolicitud, p_fechanacimiento, p_edad);
  p_usuario := fverificaserie(p_usuario);
  -- A member leaves through the file's save, with its reason and history
  -- (clientebaja): a file is never written new in BAJA.
  IF p_estatusclienteid = 3 THEN
    RAISE EXCEPTION 'Un socio nuevo no se registra con estatus BAJA: se da de alta y, cuando se retira, se guarda su expediente en BAJA con el motivo';
  END IF;
  PERFORM fverificareferenciascliente(NULL, p_nosolicitud, p_promotor);
  v_clave := fclaveclienteguardar('', p_clave, p_estatusclienteid, p_sucursalid);
  PERFORM fvalidaclavecliente(0, v_clave);
  INSERT INTO cliente(
      sucursalid, promotor, usuario, medioseenteroid, motivoingresoid, municipionacimientoid,
      estadonacimientoid, tipoviviendaid, regimenbienesid, estadocivilid, tipoclienteid, personaid,
      estatusclienteid, localidadid, coloniaid, municipioid, estadoid, ocupacionid, nivelestudioid,
      conyugeid, empresaid, conyugeocupacionid, conyugeempresaid, nosolicitud, fechasolicitud,
      clave, nombre, paterno, materno, telefonocasa, telefonotrabajo, celular, telefonorecados,
      fechanacimiento, edad, rfc, curp, noidentificacion, correoelectronico, calle, noext, noint,
      entrecalles, referenciadomicilio, cp, sexo, tiempovivienda, ingresomensual, ingresoextra,
      gastomensual, dependientes, edadesdependientes, conyugenombre, conyugepaterno, conyugematerno,
      compromisoahorro, periodoahorro, negociopropio, horariotrabajo, horariodomicilio, puesto,
      conyugepuesto, observaciones, razonsocial, paisnacimientoid, nacionalidadid, fiel,
      nivelriesgoid, montosestimados, montosoperaciones, baseanual, tipooperacion, naturaleza,
      origenrecursos, destinorecursos, tipoidentificacion)
  VALUES (
      p_sucursalid, p_promotor, p_usuario, p_medioseenteroid, p_motivoingresoid,
      p_municipionacimientoid, p_estadonacimientoid, NULLIF(p_tipoviviendaid, 0),
      NULLIF(p_regimenbienesid, 0), NULLIF(p_estadocivilid, 0), p_tipoclienteid, p_personaid,
      p_estatusclienteid, p_localidadid, p_coloniaid, p_municipioid, p_estadoid, p_ocupacionid,
      NULLIF(p_nivelestudioid, 0), NULLIF(p_conyugeid, 0), NULLIF(p_empresaid, 0),
      NULLIF(p_conyugeocupacionid, 0), NULLIF(p_conyugeempresaid, 0), p_nosolicitud,
      p_fechasolicitud, v_clave, p_nombre, p_paterno, p_materno, p_telefonocasa, p_telefonotrabajo,
      p_celular, p_telefonorecados, p_fechanacimiento, p_edad, p_rfc, p_curp, p_noidentificacion,
      p_correoelectronico, p_calle, p_noext, p_noint, p_entrecalles, p_referenciadomicilio, p_cp,
      p_sexo, p_tiempovivienda, round(p_ingresomensual, 2), round(p_ingresoextra, 2),
      round(p_gastomensual, 2), p_dependientes, p_edadesdependientes, p_conyugenombre,
      p_conyugepaterno, p_conyugematerno, round(p_compromisoahorro, 2), p_periodoahorro,
      p_negociopropio, p_horariotrabajo, p_horariodomicilio, p_puesto, p_conyugepuesto,
      p_observaciones, p_razonsocial, NULLIF(p_paisnacimientoid, 0), NULLIF(p_nacionalidadid, 0),
      p_fiel, NULLIF(p_nivelriesgoid, 0), round(p_montosestimados, 2),
      round(p_montosoperaciones, 2), p_baseanual, p_tipooperacion, p_naturaleza, p_origenrecursos,
      p_destinorecursos, p_tipoidentificacion)
  RETURNING clienteid INTO v_id;
  RETURN QUERY SELECT v_id, v_clave::varchar;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- Only a member (status 2, SOCIO ACTIVO) opens something new: no loan, no
-- credit line, no contract, no deposit for an applicant whose file is not
-- yet accepted (SOLICITUD), a rejected file, a member who left or a file in
-- any other status; the file is accepted first (the member file's status)
-- and everything else follows. Every function that opens one of
-- them calls this first, naming what it opens ("un préstamo", "un
-- contrato", "un depósito"). An unknown member passes: the caller says so
-- in its own words. The member's row is held (the lock a movement's or a
-- loan's own reference to it takes anyway) until the caller commits, so a
-- member moved out of active status at the same moment either waits for
-- what is being opened, and then sees it, or is seen here as it was left.
CREATE FUNCTION fverificasocioactivo(p_clienteid integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_clave   text;
  v_estatus integer;
  v_nombre  text;
BEGIN
  SELECT coalesce(nullif(btrim(c.clave), ''), c.clienteid::text), c.estatusclienteid,
         coalesce(e.descripcion, c.estatusclienteid::text)
    INTO v_clave, v_estatus, v_nombre
    FROM cliente c LEFT JOIN estatuscliente e ON e.estatusclienteid = c.estatusclienteid
   WHERE c.clienteid = p_clienteid FOR KEY SHARE OF c;
  IF v_estatus = 3 THEN
    RAISE EXCEPTION 'El socio % está dado de BAJA: no se le puede abrir %', v_clave, p_que;
  ELSIF v_estatus = 1 THEN
    RAISE EXCEPTION 'El socio % es una SOLICITUD: acepte su expediente como SOCIO ACTIVO antes de abrirle %',
      v_clave, p_que;
  ELSIF v_estatus IS DISTINCT FROM 2 AND FOUND THEN
    RAISE EXCEPTION 'El socio % no es socio activo (su estatus es %): no se le puede abrir %',
      v_clave, v_nombre, p_que;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificasocioactivo(integer, text) FROM PUBLIC;

-- What keeps a member from leaving: the loans it still owes or has on
-- their way (request, authorised, current, written off: the statuses
-- fsaldocomprometido counts) and the money its contracts hold (a balance
-- above 0.00, share capital included, which is handed back on leaving).
-- A member in BAJA holds none of them: leaving is refused while it holds
-- one (fverificabajasocio), and nothing gives one back to it afterwards
-- (fverificadevolucionsocio). Each list NULL when empty.
CREATE FUNCTION fretienesocio(p_clienteid integer)
RETURNS TABLE(prestamos text, contratos text, total numeric)
LANGUAGE sql STABLE AS $$
  SELECT (SELECT string_agg(coalesce(nullif(btrim(p.noprestamo), ''), 'solicitud ' || p.nosolicitud)
                              || ' (' || e.descripcion || ')', ', ' ORDER BY p.prestamoid)
            FROM prestamo p JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
           WHERE p.clienteid = p_clienteid AND p.estatus IN (1, 2, 3, 6)),
         k.contratos, k.total
    FROM (SELECT string_agg(c.producto || ' ' || lpad(c.nocontrato::text, 6, '0') || ' ('
                              || to_char(c.saldo, 'FM999,999,999,990.00') || ')', ', ' ORDER BY c.nocontrato)
                   AS contratos,
                 sum(c.saldo) AS total
            FROM contrato c
           WHERE c.clienteid = p_clienteid AND c.saldo > 0) k
$$;
REVOKE EXECUTE ON FUNCTION fretienesocio(integer) FROM PUBLIC;

-- Leaving is refused naming what the member still holds, so the staff
-- know what to settle first. The same holds for every move out of active
-- status (p_estatus: the one the file moves to): an applicant, a rejected
-- file or a member who left holds nothing.
CREATE FUNCTION fverificabajasocio(p_clienteid integer, p_estatus integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_clave text;
  v_r     record;
BEGIN
  SELECT coalesce(nullif(btrim(c.clave), ''), c.clienteid::text) INTO v_clave
    FROM cliente c WHERE c.clienteid = p_clienteid;
  SELECT * INTO v_r FROM fretienesocio(p_clienteid);
  IF v_r.prestamos IS NOT NULL OR v_r.contratos IS NOT NULL THEN
    RAISE EXCEPTION 'El socio % no puede %: %', v_clave,
      CASE WHEN p_estatus = 3 THEN 'darse de BAJA'
           ELSE 'pasar a ' || coalesce((SELECT e.descripcion FROM estatuscliente e
                                         WHERE e.estatusclienteid = p_estatus), 'estatus ' || p_estatus) END,
      concat_ws('; ',
        'tiene los préstamos ' || v_r.prestamos || ', que debe liquidar o cancelar',
        'tiene ' || to_char(v_r.total, 'FM999,999,999,990.00') || ' en sus contratos ' || v_r.contratos
          || ', que debe retirar');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificabajasocio(integer, integer) FROM PUBLIC;

-- An undo (a folio's cancellation) that would give a member in BAJA a loan
-- to owe or money in its contracts again is refused, by the rule above,
-- once the undo has done its work and before it commits (p_que names the
-- undo: "cancelar el folio CJA-5"). The member's row is held, so a member
-- set to BAJA at the same moment either waits for the undo, and then
-- sees what it gave back, or is seen here as BAJA.
CREATE FUNCTION fverificadevolucionsocio(p_clienteid integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_clave   text;
  v_estatus integer;
  v_r       record;
BEGIN
  SELECT coalesce(nullif(btrim(c.clave), ''), c.clienteid::text), c.estatusclienteid
    INTO v_clave, v_estatus
    FROM cliente c WHERE c.clienteid = p_clienteid FOR SHARE;
  IF v_estatus IS DISTINCT FROM 3 THEN
    RETURN;
  END IF;
  SELECT * INTO v_r FROM fretienesocio(p_clienteid);
  IF v_r.prestamos IS NOT NULL OR v_r.contratos IS NOT NULL THEN
    RAISE EXCEPTION 'El socio % está dado de BAJA: % le devolvería %; un socio dado de BAJA no debe préstamos ni tiene dinero en sus contratos',
      v_clave, p_que,
      concat_ws(' y ', 'los préstamos ' || v_r.prestamos,
                to_char(v_r.total, 'FM999,999,999,990.00') || ' en sus contratos ' || v_r.contratos);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadevolucionsocio(integer, text) FROM PUBLIC;

-- The update also records the member's reason for leaving when it changes.
-- A reason of 0 says nothing about it (a file loaded without asking for its
-- last reason): the reason recorded before is kept. A move to BAJA, though,
-- takes its reason, and is always recorded with it. An active member has
-- no reason for leaving: one sent with its file records nothing. The day
-- of every move of the status is recorded by the member's row itself
-- (cliente_estatus, 212_cliente_estatus.sql), and the counts at a date
-- read it.
CREATE FUNCTION ucliente(p_id integer,
    p_sucursalid integer, p_promotor text, p_usuario text, p_medioseenteroid integer,
    p_motivoingresoid integer, p_municipionacimientoid integer, p_estadonacimientoid integer,
    p_tipoviviendaid integer, p_regimenbienesid integer, p_estadocivilid integer,
    p_tipoclienteid integer, p_personaid integer, p_estatusclienteid integer, p_localidadid integer,
    p_coloniaid integer, p_municipioid integer, p_estadoid integer, p_ocupacionid integer,
    p_nivelestudioid integer, p_conyugeid integer, p_empresaid integer,
    p_conyugeocupacionid integer, p_conyugeempresaid integer, p_nosolicitud integer,
    p_fechasolicitud date, p_clave text, p_nombre text, p_paterno text, p_materno text,
    p_telefonocasa text, p_telefonotrabajo text, p_celular text, p_telefonorecados text,
    p_fechanacimiento date, p_edad integer, p_rfc text, p_curp text, p_noidentificacion text,
    p_correoelectronico text, p_calle text, p_noext text, p_noint text, p_entrecalles text,
    p_referenciadomicilio text, p_cp integer, p_sexo integer, p_tiempovivienda text,
    p_ingresomensual numeric, p_ingresoextra numeric, p_gastomensual numeric,
    p_dependientes integer, p_edadesdependientes text, p_conyugenombre text, p_conyugepaterno text,
    p_conyugematerno text, p_compromisoahorro numeric, p_periodoahorro integer,
    p_negociopropio integer, p_horariotrabajo text, p_horariodomicilio text, p_puesto text,
    p_conyugepuesto text, p_observaciones text, p_razonsocial text, p_paisnacimientoid integer,
    p_nacionalidadid integer, p_fiel text, p_nivelriesgoid integer, p_montosestimados numeric,
    p_montosoperaciones numeric, p_baseanual integer, p_tipooperacion text, p_naturaleza text,
    p_origenrecursos text, p_destinorecursos text, p_tipoidentificacion text, p_motivobajaid integer)
RETURNS TABLE(clienteid integer, clave varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_guardada text;
  v_estatus  integer;
  v_persona  integer;
  v_solicitud date;
  v_nacimiento date;
  v_clave    text;
  v_sesion   text;
  v_nombres  text;
BEGIN
  PERFORM fverificapermiso(200);
  PERFORM fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro, p_montosestimados, p_montosoperaciones);
  PERFORM fverificacifrassocio(p_id, p_ingresomensual, p_ingresoextra, p_gastomensual, p_compromisoahorro,
    p_montosestimados, p_montosoperaciones, p_periodoahorro, p_baseanual);
  PERFORM fverificafechas(p_fechasolicitud, p_fechanacimiento);
  v_sesion := fseriesesion();
  p_usuario := fverificaserie(p_usuario, (SELECT c.usuario FROM cliente c WHERE c.clienteid = p_id));
  -- The row is locked before its key is read: two saves of the same member
  -- at once take turns, and the second one finds the key the first drew.
  SELECT c.clave, c.estatusclienteid, c.personaid, c.fechasolicitud, c.fechanacimiento
    INTO v_guardada, v_estatus, v_persona, v_solicitud, v_nacimiento
    FROM cliente c WHERE c.clienteid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el socio %', p_id;
  END IF;
  p_edad := fedadsocio(p_fechasolicitud, p_fechanacimiento, p_edad, v_solicitud, v_nacimiento);
  -- Leaving active status (BAJA, a rejected file, back to an application):
  -- only with nothing owed nor held. A file saved in the status it has is
  -- saved as it stands.
  IF p_estatusclienteid IS DISTINCT FROM v_estatus AND p_estatusclienteid IS DISTINCT FROM 2 THEN
    PERFORM fverificabajasocio(p_id, p_estatusclienteid);
  END IF;
  IF p_estatusclienteid = 3 AND v_estatus IS DISTINCT FROM 3 THEN
    IF coalesce(p_motivobajaid, 0) <= 0 THEN
      RAISE EXCEPTION 'Indique el motivo de la baja del socio %',
        coalesce(nullif(btrim(v_guardada), ''), p_id::text);
    ELSIF NOT EXISTS (SELECT 1 FROM motivobaja m WHERE m.motivobajaid = p_motivobajaid) THEN
      RAISE EXCEPTION 'No existe el motivo de baja %', p_motivobajaid;
    END IF;
  END IF;
  -- A member's loans and contracts were granted to its kind of person (the
  -- bureau files list them by it): it keeps that kind while it has any.
  IF p_personaid IS DISTINCT FROM v_persona THEN
    SELECT string_agg(x.n, ', ' ORDER BY x.o, x.n) INTO v_nombres
      FROM (SELECT 1 AS o, 'el préstamo ' || coalesce(nullif(btrim(p.noprestamo), ''), 'solicitud ' || p.nosolicitud) AS n
              FROM prestamo p WHERE p.clienteid = p_id
            UNION ALL
            SELECT 2, 'el contrato ' || k.producto || ' ' || lpad(k.nocontrato::text, 6, '0')
              FROM contrato k WHERE k.clienteid = p_id) x;
    IF v_nombres IS NOT NULL THEN
      RAISE EXCEPTION 'El socio % no puede cambiar de tipo de persona (%): tiene %',
        coalesce(nullif(btrim(v_guardada), ''), p_id::text),
        coalesce((SELECT e.descripcion FROM persona e WHERE e.personaid = v_persona), v_persona::text),
        v_nombres;
    END IF;
  END IF;
  PERFORM fverificareferenciascliente(p_id, p_nosolicitud, p_promotor);
  p_nivelriesgoid := fnivelriesgoexpediente(p_id, p_nivelriesgoid);
  v_clave := fclaveclienteguardar(v_guardada, p_clave, p_estatusclienteid, p_sucursalid);
  PERFORM fvalidaclavecliente(p_id, v_clave);
  UPDATE cliente SET
      sucursalid = p_sucursalid, promotor = p_promotor, usuario = p_usuario,
      medioseenteroid = p_medioseenteroid, motivoingresoid = p_motivoingresoid,
      municipionacimientoid = p_municipionacimientoid, estadonacimientoid = p_estadonacimientoid,
      tipoviviendaid = NULLIF(p_tipoviviendaid, 0), regimenbienesid = NULLIF(p_regimenbienesid, 0),
      estadocivilid = NULLIF(p_estadocivilid, 0), tipoclienteid = p_tipoclienteid,
      personaid = p_personaid, estatusclienteid = p_estatusclienteid, localidadid = p_localidadid,
      coloniaid = p_coloniaid, municipioid = p_municipioid, estadoid = p_estadoid,
      ocupacionid = p_ocupacionid, nivelestudioid = NULLIF(p_nivelestudioid, 0),
      conyugeid = NULLIF(p_conyugeid, 0), empresaid = NULLIF(p_empresaid, 0),
      conyugeocupacionid = NULLIF(p_conyugeocupacionid, 0),
      conyugeempresaid = NULLIF(p_conyugeempresaid, 0), nosolicitud = p_nosolicitud,
      fechasolicitud = p_fechasolicitud, clave = v_clave, nombre = p_nombre, paterno = p_paterno,
      materno = p_materno, telefonocasa = p_telefonocasa, telefonotrabajo = p_telefonotrabajo,
      celular = p_celular, telefonorecados = p_telefonorecados, fechanacimiento = p_fechanacimiento,
      edad = p_edad, rfc = p_rfc, curp = p_curp, noidentificacion = p_noidentificacion,
      correoelectronico = p_correoelectronico, calle = p_calle, noext = p_noext, noint = p_noint,
      entrecalles = p_entrecalles, referenciadomicilio = p_referenciadomicilio, cp = p_cp,
      sexo = p_sexo, tiempovivienda = p_tiempovivienda, ingresomensual = round(p_ingresomensual, 2),
      ingresoextra = round(p_ingresoextra, 2), gastomensual = round(p_gastomensual, 2),
      dependientes = p_dependientes, edadesdependientes = p_edadesdependientes,
      conyugenombre = p_conyugenombre, conyugepaterno = p_conyugepaterno,
      conyugematerno = p_conyugematerno, compromisoahorro = round(p_compromisoahorro, 2),
      periodoahorro = p_periodoahorro, negociopropio = p_negociopropio,
      horariotrabajo = p_horariotrabajo, horariodomicilio = p_horariodomicilio, puesto = p_puesto,
      conyugepuesto = p_conyugepuesto, observaciones = p_observaciones, razonsocial = p_razonsocial,
      paisnacimientoid = NULLIF(p_paisnacimientoid, 0),
      nacionalidadid = NULLIF(p_nacionalidadid, 0), fiel = p_fiel,
      nivelriesgoid = NULLIF(p_nivelriesgoid, 0), montosestimados = round(p_montosestimados, 2),
      montosoperaciones = round(p_montosoperaciones, 2), baseanual = p_baseanual,
      tipooperacion = p_tipooperacion, naturaleza = p_naturaleza, origenrecursos = p_origenrecursos,
      destinorecursos = p_destinorecursos, tipoidentificacion = p_tipoidentificacion
   WHERE clienteid = p_id;
  IF coalesce(p_motivobajaid, 0) > 0 AND p_estatusclienteid IS DISTINCT FROM 2
     AND (p_motivobajaid <> fultimomotivobajaid(p_id) OR p_estatusclienteid = 3 AND v_estatus IS DISTINCT FROM 3) THEN
    -- Who recorded the leaving is the session's user (the file keeps its
    -- creator in p_usuario); a superuser without a user code, what it sent.
    INSERT INTO clientebaja(clienteid, motivobajaid, estatusclienteid, usuario)
    VALUES (p_id, p_motivobajaid, p_estatusclienteid, coalesce(v_sesion, p_usuario, ''));
  END IF;
  RETURN QUERY SELECT p_id, v_clave::varchar;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- The member's last reason for leaving; 0 when none was recorded.
CREATE FUNCTION fultimomotivobajaid(p_clienteid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 800, 801);
  SELECT coalesce((SELECT b.motivobajaid FROM clientebaja b WHERE b.clienteid = p_clienteid
                    ORDER BY b.clientebajaid DESC LIMIT 1), 0)
$$;

-- Draws the next value of a counter (see contadorcliente).
CREATE FUNCTION fcontadorclientesiguiente(p_concepto text, p_sucursalid integer) RETURNS integer
LANGUAGE sql AS $$
  INSERT INTO contadorcliente(concepto, sucursalid, ultimo) VALUES (p_concepto, p_sucursalid, 1)
  ON CONFLICT (concepto, sucursalid) DO UPDATE SET ultimo = contadorcliente.ultimo + 1
  RETURNING ultimo
$$;
REVOKE EXECUTE ON FUNCTION fcontadorclientesiguiente(text,integer) FROM PUBLIC;

-- The next application number: drawn from its counter, skipping numbers
-- that a file already carries. A number drawn and not used is not handed
-- out again; a rolled-back draw gives its number back.
CREATE FUNCTION fnosolicitudsiguiente() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v integer;
BEGIN
  PERFORM fverificapermiso(200);
  LOOP
    v := fcontadorclientesiguiente('SOLICITUD', 0);
    EXIT WHEN NOT EXISTS (SELECT 1 FROM cliente WHERE nosolicitud = v);
  END LOOP;
  RETURN v;
END
$$;

-- The branch's key prefix (homoclave), upper-cased.
CREATE FUNCTION fprefijoclavecliente(p_sucursalid integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_prefijo text;
BEGIN
  SELECT upper(btrim(homoclave)) INTO v_prefijo FROM sucursal WHERE sucursalid = p_sucursalid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  RETURN v_prefijo;
END
$$;
REVOKE EXECUTE ON FUNCTION fprefijoclavecliente(integer) FROM PUBLIC;

-- The next member key of a branch: the branch's key prefix (homoclave)
-- followed by a six-digit number drawn from the branch's counter ("SJ000001"),
-- skipping keys already in use.
CREATE FUNCTION fclaveclientesiguiente(p_sucursalid integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_prefijo text;
  v_clave   text;
BEGIN
  PERFORM fverificapermiso(200);
  v_prefijo := fprefijoclavecliente(p_sucursalid);
  LOOP
    v_clave := v_prefijo || lpad(fcontadorclientesiguiente('CLAVE', p_sucursalid)::text, 6, '0');
    EXIT WHEN NOT EXISTS (SELECT 1 FROM cliente WHERE clave = v_clave);
  END LOOP;
  RETURN v_clave;
END
$$;

-- What the next draws would give, without drawing: the consultation of a
-- member's file shows the number and the key a new or newly active member
-- would get, and saves nothing, so it takes no number from anybody. The
-- same rules as the draws (the counter's next values, skipping those a
-- file already carries); another user's draw may take them first.
CREATE FUNCTION fnosolicitudporasignar() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v integer;
BEGIN
  PERFORM fverificapermiso(800, 801);
  v := coalesce((SELECT ultimo FROM contadorcliente WHERE concepto = 'SOLICITUD' AND sucursalid = 0), 0);
  LOOP
    v := v + 1;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM cliente WHERE nosolicitud = v);
  END LOOP;
  RETURN v;
END
$$;

CREATE FUNCTION fclaveclienteporasignar(p_sucursalid integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_prefijo text;
  v_numero  integer;
  v_clave   text;
BEGIN
  PERFORM fverificapermiso(800, 801);
  v_prefijo := fprefijoclavecliente(p_sucursalid);
  v_numero := coalesce((SELECT ultimo FROM contadorcliente
                         WHERE concepto = 'CLAVE' AND sucursalid = p_sucursalid), 0);
  LOOP
    v_numero := v_numero + 1;
    v_clave := v_prefijo || lpad(v_numero::text, 6, '0');
    EXIT WHEN NOT EXISTS (SELECT 1 FROM cliente WHERE clave = v_clave);
  END LOOP;
  RETURN v_clave;
END
$$;
