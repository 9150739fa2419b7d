-- The member's photo object (0 when none); no row for an unknown member.
CREATE FUNCTION sfoto(p_clienteid integer) RETURNS TABLE(fotooid oid)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 800, 801);
  SELECT c.fotooid FROM cliente c WHERE c.clienteid = p_clienteid
$$;

-- The photo is written by the member file alone; the consultations that
-- show it (800, 801) only read it.
CREATE FUNCTION ifoto(p_oid bigint, p_clienteid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(200);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se recibio la fotografia';
  END IF;
  PERFORM flargeobjectcomparte(p_oid);
  UPDATE cliente SET fotooid = p_oid::oid WHERE clienteid = p_clienteid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el socio %', p_clienteid;
  END IF;
  RETURN p_clienteid;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dfoto(p_clienteid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(200);
  UPDATE cliente SET fotooid = 0 WHERE clienteid = p_clienteid;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN p_clienteid;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;
