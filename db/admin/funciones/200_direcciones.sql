-- ---------------------------------------------------------------- municipalities

CREATE FUNCTION fvalidamunicipio(p_estadoid integer, p_nombre text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM estado WHERE estadoid = p_estadoid) THEN
    RAISE EXCEPTION 'No ha especificado el Estado';
  END IF;
  IF p_nombre IS NULL OR btrim(p_nombre) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre del Municipio';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidamunicipio(integer,text) FROM PUBLIC;

-- Only in this database.
CREATE FUNCTION imunicipio(p_estadoid integer, p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM fvalidamunicipio(p_estadoid, p_nombre);
  INSERT INTO municipio(estadoid, nombre) VALUES (p_estadoid, p_nombre) RETURNING municipioid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION umunicipio(p_id integer, p_estadoid integer, p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM fvalidamunicipio(p_estadoid, p_nombre);
  UPDATE municipio SET estadoid = p_estadoid, nombre = p_nombre WHERE municipioid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el municipio %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- The catalogue's own: the same change, listed for the other databases.
CREATE FUNCTION imunicipioc(p_estadoid integer, p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(106, 107);
  v_id := imunicipio(p_estadoid, p_nombre);
  INSERT INTO cambiocatalogo(tabla, id, operacion) VALUES ('municipio', v_id, 'I');
  RETURN v_id;
END
$$;

CREATE FUNCTION umunicipioc(p_id integer, p_estadoid integer, p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM umunicipio(p_id, p_estadoid, p_nombre);
  INSERT INTO cambiocatalogo(tabla, id, operacion) VALUES ('municipio', p_id, 'U');
  RETURN p_id;
END
$$;

-- ---------------------------------------------------------------- colonies

CREATE FUNCTION fvalidacolonia(p_municipioid integer, p_nombre text, p_cp integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM municipio WHERE municipioid = p_municipioid) THEN
    RAISE EXCEPTION 'No ha especificado el Municipio';
  END IF;
  IF p_cp IS NULL OR p_cp <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el C.P.';
  END IF;
  IF p_nombre IS NULL OR btrim(p_nombre) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre de la Colonia';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacolonia(integer,text,integer) FROM PUBLIC;

CREATE FUNCTION icolonia(p_tipoasentamientoid integer, p_municipioid integer, p_nombre text,
    p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM fvalidacolonia(p_municipioid, p_nombre, p_cp);
  INSERT INTO colonia(tipoasentamientoid, municipioid, nombre, cp)
  VALUES (p_tipoasentamientoid, p_municipioid, p_nombre, p_cp)
  RETURNING coloniaid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION ucolonia(p_id integer, p_tipoasentamientoid integer, p_municipioid integer,
    p_nombre text, p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM fvalidacolonia(p_municipioid, p_nombre, p_cp);
  UPDATE colonia SET tipoasentamientoid = p_tipoasentamientoid, municipioid = p_municipioid,
         nombre = p_nombre, cp = p_cp
   WHERE coloniaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la colonia %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION icoloniac(p_tipoasentamientoid integer, p_municipioid integer, p_nombre text,
    p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(106, 107);
  v_id := icolonia(p_tipoasentamientoid, p_municipioid, p_nombre, p_cp);
  INSERT INTO cambiocatalogo(tabla, id, operacion) VALUES ('colonia', v_id, 'I');
  RETURN v_id;
END
$$;

CREATE FUNCTION ucoloniac(p_id integer, p_tipoasentamientoid integer, p_municipioid integer,
    p_nombre text, p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(106, 107);
  PERFORM ucolonia(p_id, p_tipoasentamientoid, p_municipioid, p_nombre, p_cp);
  INSERT INTO cambiocatalogo(tabla, id, operacion) VALUES ('colonia', p_id, 'U');
  RETURN p_id;
END
$$;
