-- Prevention of money laundering: alerts on members' operations, training
-- courses, internal notes of worrying operations, watch lists and the
-- parameters of the reports to the authority. Flags are stored as 0 or 1.

CREATE FUNCTION salertapld(p_id integer)
RETURNS TABLE(alertapldid integer, incluir integer, veinticuatrohoras integer,
              observaciones varchar)
LANGUAGE sql STABLE AS $$
  SELECT a.alertapldid, a.incluir, a.veinticuatrohoras, a.observaciones FROM alertapld a
   WHERE p_id IS NULL OR a.alertapldid = p_id ORDER BY a.alertapldid
$$;

-- The review of one alert: its two marks and the observations. An alert
-- that does not exist (id 0 included) is refused, so nothing is reported
-- saved that was not.
CREATE FUNCTION ualertapld(p_id integer, p_incluir integer, p_veinticuatrohoras integer,
    p_observaciones text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(1102, 1104, 1116);
  UPDATE alertapld SET incluir = p_incluir, veinticuatrohoras = p_veinticuatrohoras,
         observaciones = p_observaciones
   WHERE alertapldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la alerta';
  END IF;
  RETURN p_id;
END
$$;

CREATE FUNCTION scursopld(p_id integer) RETURNS SETOF cursopld
LANGUAGE sql STABLE AS $$
  SELECT * FROM cursopld WHERE p_id IS NULL OR cursopldid = p_id ORDER BY cursopldid
$$;

CREATE FUNCTION icursopld(p_tipo integer, p_tipoclave text, p_nombre text, p_fechainicio date,
    p_fechafin date, p_areas text, p_totalpersonas integer, p_efectuado integer,
    p_documento text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1104);
  INSERT INTO cursopld(tipo, tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas,
                       efectuado, documento)
  VALUES (p_tipo, p_tipoclave, p_nombre, p_fechainicio, p_fechafin, p_areas, p_totalpersonas,
          p_efectuado, p_documento)
  RETURNING cursopldid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION ucursopld(p_id integer, p_tipo integer, p_tipoclave text, p_nombre text,
    p_fechainicio date, p_fechafin date, p_areas text, p_totalpersonas integer,
    p_efectuado integer, p_documento text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(1104);
  UPDATE cursopld SET tipo = p_tipo, tipoclave = p_tipoclave, nombre = p_nombre,
         fechainicio = p_fechainicio, fechafin = p_fechafin, areas = p_areas,
         totalpersonas = p_totalpersonas, efectuado = p_efectuado, documento = p_documento
   WHERE cursopldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el curso %', p_id;
  END IF;
  RETURN p_id;
END
$$;

-- A note is always written in the name of the connected user (its code),
-- whatever code the call carries; only a superuser without a user row
-- (loading, maintenance) records the code it passes.
CREATE FUNCTION iipreocupante(p_usuario text, p_fecha date, p_concepto text) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(1115);
  INSERT INTO ipreocupante(usuario, fecha, concepto)
  VALUES (coalesce(fseriesesion(), fverificaserie(p_usuario)), p_fecha, p_concepto)
  RETURNING ipreocupanteid
$$;

-- The list types, for the person window's choice.
CREATE FUNCTION stipolistapld() RETURNS SETOF tipolistapld
LANGUAGE sql STABLE AS $$
  SELECT * FROM tipolistapld ORDER BY tipolistapldid
$$;

CREATE FUNCTION slistapld(p_id integer) RETURNS SETOF listapld
LANGUAGE sql STABLE AS $$
  SELECT * FROM listapld WHERE p_id IS NULL OR listapldid = p_id ORDER BY listapldid
$$;

CREATE FUNCTION ilistapld(p_tipolistapldid integer, p_nombre text, p_paterno text,
    p_materno text, p_rfc text, p_alias text, p_direccion text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1103);
  INSERT INTO listapld(tipolistapldid, nombre, paterno, materno, rfc, alias, direccion)
  VALUES (p_tipolistapldid, p_nombre, p_paterno, p_materno, p_rfc, p_alias, p_direccion)
  RETURNING listapldid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION ulistapld(p_id integer, p_tipolistapldid integer, p_nombre text,
    p_paterno text, p_materno text, p_rfc text, p_alias text, p_direccion text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(1103);
  UPDATE listapld SET tipolistapldid = p_tipolistapldid, nombre = p_nombre, paterno = p_paterno,
         materno = p_materno, rfc = p_rfc, alias = p_alias, direccion = p_direccion
   WHERE listapldid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la persona de la lista %', p_id;
  END IF;
  RETURN p_id;
END
$$;

CREATE FUNCTION dlistapld(p_id integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(1103);
  DELETE FROM listapld WHERE listapldid = p_id RETURNING listapldid
$$;

CREATE FUNCTION sparametropld(p_id integer) RETURNS SETOF parametropld
LANGUAGE sql STABLE AS $$
  SELECT * FROM parametropld WHERE p_id IS NULL OR parametropldid = p_id ORDER BY parametropldid
$$;

CREATE FUNCTION iparametropld(p_claveorganosupervisor text, p_nombreagente text,
    p_paternoagente text, p_maternoagente text, p_rfcagente text, p_curpagente text,
    p_montousd numeric, p_claveentidad text, p_abonosperiodo integer,
    p_liquidacionperiodoentrega integer, p_considerarnivelriesgo integer,
    p_validarusuarios integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1100);
  INSERT INTO parametropld(claveorganosupervisor, nombreagente, paternoagente, maternoagente,
      rfcagente, curpagente, montousd, claveentidad, abonosperiodo, liquidacionperiodoentrega,
      considerarnivelriesgo, validarusuarios)
  VALUES (p_claveorganosupervisor, p_nombreagente, p_paternoagente, p_maternoagente, p_rfcagente,
      p_curpagente, round(p_montousd, 2), p_claveentidad, p_abonosperiodo,
      p_liquidacionperiodoentrega, p_considerarnivelriesgo, p_validarusuarios)
  RETURNING parametropldid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION uparametropld(p_id integer, p_claveorganosupervisor text, p_nombreagente text,
    p_paternoagente text, p_maternoagente text, p_rfcagente text, p_curpagente text,
    p_montousd numeric, p_claveentidad text, p_abonosperiodo integer,
    p_liquidacionperiodoentrega integer, p_considerarnivelriesgo integer,
    p_validarusuarios integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(1100);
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
END
$$;
