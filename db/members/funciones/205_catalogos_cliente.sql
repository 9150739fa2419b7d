-- By id; NULL gives every occupation.
CREATE FUNCTION socupacion(p_id integer)
RETURNS TABLE(ocupacionid integer, dato1 integer, dato2 integer, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the occupations
  SELECT o.ocupacionid, o.dato1, o.dato2, o.nombre FROM ocupacion o
   WHERE p_id IS NULL OR o.ocupacionid = p_id ORDER BY o.ocupacionid
$$;

CREATE FUNCTION iocupacionc(p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(110);
  IF p_nombre IS NULL OR btrim(p_nombre) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre del Ocupacion';
  END IF;
  INSERT INTO ocupacion(nombre) VALUES (p_nombre) RETURNING ocupacionid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uocupacionc(p_id integer, p_nombre text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(110);
  IF p_nombre IS NULL OR btrim(p_nombre) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Nombre del Ocupacion';
  END IF;
  UPDATE ocupacion SET nombre = p_nombre WHERE ocupacionid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la ocupación %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- An occupation that a member's file names is kept (the file would lose it).
CREATE FUNCTION docupacionc(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(110);
  IF EXISTS (SELECT 1 FROM cliente WHERE ocupacionid = p_id OR conyugeocupacionid = p_id) THEN
    RAISE EXCEPTION 'La ocupación % está asignada a clientes: no se puede borrar', p_id;
  END IF;
  DELETE FROM ocupacion WHERE ocupacionid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la ocupación %: nada se eliminó', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

-- By id; NULL gives every company.
CREATE FUNCTION sempresa(p_id integer) RETURNS SETOF empresa
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the companies members work for
  SELECT * FROM empresa WHERE p_id IS NULL OR empresaid = p_id ORDER BY empresaid
$$;

CREATE FUNCTION iempresa(p_estadoid integer, p_municipioid integer, p_coloniaid integer,
    p_nombre text, p_calle text, p_noext text, p_noint text, p_entrecalles text,
    p_referenciadomicilio text, p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(202);
  INSERT INTO empresa(estadoid, municipioid, coloniaid, nombre, calle, noext, noint, entrecalles,
                      referenciadomicilio, cp)
  VALUES (p_estadoid, p_municipioid, p_coloniaid, p_nombre, p_calle, p_noext, p_noint,
          p_entrecalles, p_referenciadomicilio, p_cp)
  RETURNING empresaid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uempresa(p_id integer, p_estadoid integer, p_municipioid integer,
    p_coloniaid integer, p_nombre text, p_calle text, p_noext text, p_noint text,
    p_entrecalles text, p_referenciadomicilio text, p_cp integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(202);
  UPDATE empresa SET estadoid = p_estadoid, municipioid = p_municipioid, coloniaid = p_coloniaid,
         nombre = p_nombre, calle = p_calle, noext = p_noext, noint = p_noint,
         entrecalles = p_entrecalles, referenciadomicilio = p_referenciadomicilio, cp = p_cp
   WHERE empresaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la empresa %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A company that employs members (or their spouses) is kept.
CREATE FUNCTION dempresa(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(202);
  IF EXISTS (SELECT 1 FROM cliente WHERE empresaid = p_id OR conyugeempresaid = p_id) THEN
    RAISE EXCEPTION 'La empresa % está asignada a clientes: no se puede borrar', p_id;
  END IF;
  DELETE FROM empresa WHERE empresaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la empresa %: nada se eliminó', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;
