-- Prevention of money laundering: alerts on members' operations, training
-- courses, internal notes of worrying operations, watch lists and the
-- parameters of the reports to the authority. Flags are stored as 0 or 1.

CREATE FUNCTION salertapld(p_id integer)
RETURNS TABLE(alertapldid integer, incluir integer, veinticuatrohoras integer,
              observaciones varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1104);
  SELECT a.alertapldid, a.incluir, a.veinticuatrohoras, a.observaciones FROM alertapld a
   WHERE p_id IS NULL OR a.alertapldid = p_id ORDER BY a.alertapldid
$$;

-- The review of one alert: its two marks and the observations. An alert
-- that does not exist (id 0 included) is refused, so nothing is reported
-- saved that was not.
CREATE FUNCTION ualertapld(p_id integer, p_incluir integer, p_veinticuatrohoras integer,
    p_observaciones text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(1104);
  UPDATE alertapld SET incluir = p_incluir, veinticuatrohoras = p_veinticuatrohoras,
         observaciones = p_observaciones
   WHERE alertapldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la alerta %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION scursopld(p_id integer) RETURNS SETOF cursopld
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(511, 1104);
  SELECT * FROM cursopld WHERE p_id IS NULL OR cursopldid = p_id ORDER BY cursopldid
$$;

-- The branch a course is recorded at: the session's (the branch its login
-- named, else the user's own); a session without one (maintenance) the
-- institution's first branch, else 0.
CREATE FUNCTION fsucursalcurso() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce(fsucursalsesion(), (SELECT min(s.sucursalid) FROM sucursal s), 0)
$$;
REVOKE EXECUTE ON FUNCTION fsucursalcurso() FROM PUBLIC;

-- A course's dates as the program of the year records them: a start and an
-- end, the end not before the start, both from 2000 (before any
-- prevention programme the regulator's file asks for) to the end of next
-- year (a course planned ahead). Refused in words otherwise: the file for
-- the regulator (fcursospldxml) writes them as they stand.
CREATE FUNCTION fverificafechascurso(p_inicio date, p_fin date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_hasta date := make_date(extract(year FROM current_date)::integer + 1, 12, 31);
BEGIN
  PERFORM fverificafechas(p_inicio, p_fin);
  IF p_inicio IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de inicio del curso';
  END IF;
  IF p_fin IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de término del curso';
  END IF;
  IF p_inicio < date '2000-01-01' OR p_inicio > v_hasta OR p_fin < date '2000-01-01' OR p_fin > v_hasta THEN
    RAISE EXCEPTION 'Las fechas de un curso van del 01/01/2000 al %, no del % al %',
      to_char(v_hasta, 'DD/MM/YYYY'), to_char(p_inicio, 'DD/MM/YYYY'), to_char(p_fin, 'DD/MM/YYYY');
  END IF;
  IF p_fin < p_inicio THEN
    RAISE EXCEPTION 'El curso termina el % y empieza el %: no puede terminar antes de empezar',
      to_char(p_fin, 'DD/MM/YYYY'), to_char(p_inicio, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechascurso(date, date) FROM PUBLIC;

-- A course's kind is one of the course window's list (0 NINGUNO to 9
-- CURSOS EN LINEA, ftipocursopld) and the persons trained a count the
-- window takes (0 to 999,999): the regulator's file writes both as they
-- stand.
CREATE FUNCTION fverificadatoscurso(p_tipo integer, p_totalpersonas integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_tipo IS NULL OR p_tipo < 0 OR p_tipo > 9 THEN
    RAISE EXCEPTION 'El «Tipo» de un curso va de 0 (NINGUNO) a 9 (CURSOS EN LINEA), no %',
      coalesce(p_tipo::text, 'vacío') USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF p_totalpersonas IS NULL OR p_totalpersonas < 0 OR p_totalpersonas > 999999 THEN
    RAISE EXCEPTION 'El «Total de personas» de un curso va de 0 a 999,999, no %',
      coalesce(p_totalpersonas::text, 'vacío') USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadatoscurso(integer, integer) FROM PUBLIC;

-- A new course, at the branch of the user who records it. Recording one is
-- the "Nuevo" of the courses list, which asks for module 511 besides the
-- list's own (1104): the user must hold both, here as there (the first
-- check lists every module whose path reaches it; the two after it ask
-- for both).
CREATE FUNCTION icursopld(p_tipo integer, p_tipoclave text, p_nombre text, p_fechainicio date,
    p_fechafin date, p_areas text, p_totalpersonas integer, p_efectuado integer,
    p_documento text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(511, 1104);
  PERFORM fverificafechas(p_fechainicio, p_fechafin);
  PERFORM fverificafechascurso(p_fechainicio, p_fechafin);
  PERFORM fverificadatoscurso(p_tipo, p_totalpersonas);
  PERFORM fverificapermiso(511);
  PERFORM fverificapermiso(1104);
  INSERT INTO cursopld(tipo, tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas,
                       efectuado, documento, sucursalid)
  VALUES (p_tipo, p_tipoclave, p_nombre, p_fechainicio, p_fechafin, p_areas, p_totalpersonas,
          p_efectuado, p_documento, fsucursalcurso())
  RETURNING cursopldid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A course's data; it stays at the branch that recorded it.
CREATE FUNCTION ucursopld(p_id integer, p_tipo integer, p_tipoclave text, p_nombre text,
    p_fechainicio date, p_fechafin date, p_areas text, p_totalpersonas integer,
    p_efectuado integer, p_documento text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(511, 1104);
  PERFORM fverificafechas(p_fechainicio, p_fechafin);
  PERFORM fverificafechascurso(p_fechainicio, p_fechafin);
  PERFORM fverificadatoscurso(p_tipo, p_totalpersonas);
  -- The editor a new course opens in (511) saves its changes here too, but
  -- only inside the courses list (1104): that one always.
  PERFORM fverificapermiso(1104);
  UPDATE cursopld SET tipo = p_tipo, tipoclave = p_tipoclave, nombre = p_nombre,
         fechainicio = p_fechainicio, fechafin = p_fechafin, areas = p_areas,
         totalpersonas = p_totalpersonas, efectuado = p_efectuado, documento = p_documento
   WHERE cursopldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el curso %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- The kind of a course as the course window lists it ("1 CURSO").
CREATE FUNCTION ftipocursopld(p_tipo integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_tipo || ' ' || coalesce((ARRAY['NINGUNO', 'CURSO', 'SEMINARIO', 'DIPLOMADO', 'TALLER',
          'CONFERENCIAS', 'FOROS', 'ESPECIALIDADES', 'MAESTRIAS', 'CURSOS EN LINEA'])[p_tipo + 1], '')
$$;
REVOKE EXECUTE ON FUNCTION ftipocursopld(integer) FROM PUBLIC;

-- The courses of a branch (0: every branch) that start in the year, by
-- start date.
CREATE FUNCTION scursopldgrid(p_sucursalid integer, p_ejercicio integer)
RETURNS TABLE(cursopldid integer, nombre varchar, fechainicio date, fechafin date, tipo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1104);
  SELECT c.cursopldid, c.nombre, c.fechainicio, c.fechafin, ftipocursopld(c.tipo)
    FROM cursopld c
   WHERE (p_sucursalid = 0 OR c.sucursalid = p_sucursalid)
     AND extract(year FROM c.fechainicio) = p_ejercicio
   ORDER BY c.fechainicio, c.cursopldid
$$;

-- A text as one field of the courses' file: no ";" and no line break.
CREATE FUNCTION fcampocursopld(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT translate(coalesce(p_texto, ''), E';\r\n', '   ')
$$;
REVOKE EXECUTE ON FUNCTION fcampocursopld(text) FROM PUBLIC;

-- The regulator's file of the training given in a year, for a branch (0:
-- every branch). The official layout is not at hand; this is our best
-- effort at it: one line per course, by start date, ten fields separated
-- by ";" and no header:
--   1 the entity's key (parametropld.claveentidad), 2 the year,
--   3 the type key, 4 the name, 5 start and 6 end as yyyymmdd,
--   7 the areas trained, 8 the persons trained, 9 held (1) or not (0),
--   10 the document issued.
-- A ";" or a line break inside a text goes out as a blank, so that every
-- line keeps its ten fields. Lines are joined by CR LF; the program ends
-- the last one and writes the file in UTF-8. No course: no row.
CREATE FUNCTION fcursospldxml(p_sucursalid integer, p_ejercicio integer)
RETURNS TABLE(archivo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1104);
  WITH entidad AS (
    SELECT coalesce((SELECT p.claveentidad FROM parametropld p ORDER BY p.parametropldid LIMIT 1), '') AS clave
  )
  SELECT string_agg(concat_ws(';', fcampocursopld(e.clave), p_ejercicio::text,
                              fcampocursopld(c.tipoclave), fcampocursopld(c.nombre),
                              to_char(c.fechainicio, 'YYYYMMDD'), to_char(c.fechafin, 'YYYYMMDD'),
                              fcampocursopld(c.areas), c.totalpersonas::text, c.efectuado::text,
                              fcampocursopld(c.documento)),
                    E'\r\n' ORDER BY c.fechainicio, c.cursopldid)
    FROM cursopld c CROSS JOIN entidad e
   WHERE (p_sucursalid = 0 OR c.sucursalid = p_sucursalid)
     AND extract(year FROM c.fechainicio) = p_ejercicio
  HAVING count(*) > 0
$$;

-- A note is always written in the name of the connected user (its code),
-- whatever code the call carries; only a superuser without a user row
-- (loading, maintenance) records the code it passes. A note is dated as a
-- member's application is (fverificafechasocio): no later than today.
CREATE FUNCTION iipreocupante(p_usuario text, p_fecha date, p_concepto text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1115);
  PERFORM fverificafechas(p_fecha);
  PERFORM fverificafechasocio(p_fecha, 'La fecha de la operación preocupante');
  INSERT INTO ipreocupante(usuario, fecha, concepto)
  VALUES (coalesce(fseriesesion(), fverificaserie(p_usuario)), p_fecha, p_concepto)
  RETURNING ipreocupanteid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- The list types, for the person window's choice.
CREATE FUNCTION stipolistapld() RETURNS SETOF tipolistapld
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1103);
  SELECT * FROM tipolistapld ORDER BY tipolistapldid
$$;

CREATE FUNCTION slistapld(p_id integer) RETURNS SETOF listapld
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1103);
  SELECT * FROM listapld WHERE p_id IS NULL OR listapldid = p_id ORDER BY listapldid
$$;

CREATE FUNCTION ilistapld(p_tipolistapldid integer, p_nombre text, p_paterno text,
    p_materno text, p_rfc text, p_alias text, p_direccion text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1103);
  INSERT INTO listapld(tipolistapldid, nombre, paterno, materno, rfc, alias, direccion)
  VALUES (p_tipolistapldid, p_nombre, p_paterno, p_materno, p_rfc, p_alias, p_direccion)
  RETURNING listapldid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION ulistapld(p_id integer, p_tipolistapldid integer, p_nombre text,
    p_paterno text, p_materno text, p_rfc text, p_alias text, p_direccion text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(1103);
  UPDATE listapld SET tipolistapldid = p_tipolistapldid, nombre = p_nombre, paterno = p_paterno,
         materno = p_materno, rfc = p_rfc, alias = p_alias, direccion = p_direccion
   WHERE listapldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la persona de la lista %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dlistapld(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(1103);
  DELETE FROM listapld WHERE listapldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la persona % de las listas: nada se eliminó', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

CREATE FUNCTION sparametropld(p_id integer) RETURNS SETOF parametropld
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the prevention thresholds the operations are held to
  SELECT * FROM parametropld WHERE p_id IS NULL OR parametropldid = p_id ORDER BY parametropldid
$$;

-- The prevention parameters' figures: the dollar amount of the cash alert
-- (0 leaves that alert off, as the window says; never negative) and the
-- payments of a period are figures no smaller than 0.
CREATE FUNCTION fverificaparametropld(p_montousd numeric, p_abonosperiodo integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  PERFORM fverificaimportes(p_montousd);
  IF p_montousd IS NULL OR p_montousd < 0 THEN
    RAISE EXCEPTION 'El monto en dólares de la alerta no puede ser %: 0 la deja sin efecto',
      coalesce(to_char(p_montousd, 'FM999,999,999,990.00'), 'vacío');
  END IF;
  IF p_abonosperiodo IS NULL OR p_abonosperiodo < 0 THEN
    RAISE EXCEPTION 'Los abonos por periodo no pueden ser %', coalesce(p_abonosperiodo::text, 'vacío');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaparametropld(numeric, integer) FROM PUBLIC;

-- The institution has one set of parameters (every rule reads the first):
-- a second one is refused, and the first is changed in its window.
CREATE FUNCTION iparametropld(p_claveorganosupervisor text, p_nombreagente text,
    p_paternoagente text, p_maternoagente text, p_rfcagente text, p_curpagente text,
    p_montousd numeric, p_claveentidad text, p_abonosperiodo integer,
    p_liquidacionperiodoentrega integer, p_considerarnivelriesgo integer,
    p_validarusuarios integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1100);
  PERFORM fverificaimportes(p_montousd);
  PERFORM fverificaparametropld(p_montousd, p_abonosperiodo);
  -- Two first saves at once take turns here, and the second finds the first.
  LOCK TABLE parametropld IN SHARE ROW EXCLUSIVE MODE;
  IF EXISTS (SELECT 1 FROM parametropld) THEN
    RAISE EXCEPTION 'Los parámetros de prevención ya están registrados: se cambian, no se agregan otros';
  END IF;
  INSERT INTO parametropld(claveorganosupervisor, nombreagente, paternoagente, maternoagente,
      rfcagente, curpagente, montousd, claveentidad, abonosperiodo, liquidacionperiodoentrega,
      considerarnivelriesgo, validarusuarios)
  VALUES (p_claveorganosupervisor, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente,
      p_curpagente, round(p_montousd, 2), p_claveentidad, p_abonosperiodo,
      p_liquidacionperiodoentrega, p_considerarnivelriesgo, p_validarusuarios)
  RETURNING parametropldid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uparametropld(p_id integer, p_claveorganosupervisor text, p_nombreagente text,
    p_paternoagente text, p_maternoagente text, p_rfcagente text, p_curpagente text,
    p_montousd numeric, p_claveentidad text, p_abonosperiodo integer,
    p_liquidacionperiodoentrega integer, p_considerarnivelriesgo integer,
    p_validarusuarios integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(1100);
  PERFORM fverificaimportes(p_montousd);
  PERFORM fverificaparametropld(p_montousd, p_abonosperiodo);
  UPDATE parametropld SET claveorganosupervisor = p_claveorganosupervisor,
         nombreagente = p_nombreagente, paternoagente = p_paternoagente,
         maternoagente = p_maternoagente, rfcagente = p_rfcagente, curpagente = p_curpagente,
         montousd = round(p_montousd, 2), claveentidad = p_claveentidad,
         abonosperiodo = p_abonosperiodo, liquidacionperiodoentrega = p_liquidacionperiodoentrega,
         considerarnivelriesgo = p_considerarnivelriesgo, validarusuarios = p_validarusuarios
   WHERE parametropldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existen los parametros de prevencion %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;
