-- By id; NULL gives every group.
CREATE FUNCTION sgrupo(p_id integer) RETURNS SETOF grupo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 401, 501, 510, 800);
  SELECT * FROM grupo WHERE p_id IS NULL OR grupoid = p_id ORDER BY grupoid
$$;

CREATE FUNCTION igrupo(p_sucursalid integer, p_nombre text, p_nointegrantes integer,
    p_horapago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  INSERT INTO grupo(sucursalid, nombre, nointegrantes, horapago)
  VALUES (p_sucursalid, p_nombre, p_nointegrantes, p_horapago)
  RETURNING grupoid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION ugrupo(p_id integer, p_sucursalid integer, p_nombre text,
    p_nointegrantes integer, p_horapago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(201);
  UPDATE grupo SET sucursalid = p_sucursalid, nombre = p_nombre, nointegrantes = p_nointegrantes,
         horapago = p_horapago
   WHERE grupoid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el grupo %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- Removes the group with its members.
CREATE FUNCTION dgrupo(p_id integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(201);
  DELETE FROM grupo WHERE grupoid = p_id RETURNING grupoid
$$;
-- No window deletes a group (the groups list has no delete): maintenance only.
REVOKE EXECUTE ON FUNCTION dgrupo(integer) FROM PUBLIC;

-- By id; NULL gives every member of every group. No window reads it (the
-- frame loads it into a cache nobody reads): it is the groups' and the
-- group loans' windows', which show a group's members.
CREATE FUNCTION sintegrante(p_id integer) RETURNS SETOF integrante
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT * FROM integrante WHERE p_id IS NULL OR integranteid = p_id ORDER BY integranteid
$$;
-- Every group's members at once: no window reads them so (a group's window
-- reads its own, sintegrantesgrupo), and users get nothing of it.
REVOKE EXECUTE ON FUNCTION sintegrante(integer) FROM PUBLIC;

-- The members of one group, by their number in it.
CREATE FUNCTION sintegrantesgrupo(p_grupoid integer) RETURNS SETOF integrante
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT * FROM integrante WHERE grupoid = p_grupoid ORDER BY numero, integranteid
$$;

-- A group's loans name their member by group and member (the loan windows
-- and the group's payment show the member's number in the group from
-- here): while a loan of the group names the member, other than a
-- cancelled or rejected one, the member stays in the group with its number.
-- Refuses changing member `p_i` to `p_numero` (NULL: removing it), naming
-- the member and the loan.
CREATE FUNCTION fverificaintegranteprestamo(p_i integer, p_numero integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_i integrante%ROWTYPE;
  v_p prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_i FROM integrante i WHERE i.integranteid = p_i;
  IF NOT FOUND OR p_numero IS NOT DISTINCT FROM v_i.numero THEN
    RETURN;
  END IF;
  SELECT * INTO v_p FROM prestamo p
   WHERE p.grupoid = v_i.grupoid AND p.clienteid = v_i.clienteid AND p.estatus NOT IN (5, 7)
   ORDER BY p.prestamoid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El socio % es el integrante % del grupo en el % (%): %',
      coalesce((SELECT btrim(c.clave) FROM cliente c WHERE c.clienteid = v_i.clienteid), v_i.clienteid::text),
      v_i.numero, fnombreprestamo(v_p.prestamoid),
      (SELECT e.descripcion FROM estatusprestamo e WHERE e.estatusprestamoid = v_p.estatus),
      CASE WHEN p_numero IS NULL THEN 'no deja el grupo mientras el préstamo lo nombre'
           ELSE 'conserva su número en el grupo mientras el préstamo lo nombre' END;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaintegranteprestamo(integer, integer) FROM PUBLIC;

-- A member already in the group keeps its row: its number and mark are
-- updated and its id returned, so a repeated save never adds them twice.
CREATE FUNCTION iintegrante(p_clienteid integer, p_grupoid integer, p_numero integer,
    p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM fverificaintegranteprestamo(i.integranteid, p_numero)
     FROM integrante i WHERE i.grupoid = p_grupoid AND i.clienteid = p_clienteid;
  INSERT INTO integrante AS i(clienteid, grupoid, numero, marca)
  VALUES (p_clienteid, p_grupoid, p_numero, p_marca)
  ON CONFLICT (grupoid, clienteid) DO UPDATE SET numero = EXCLUDED.numero, marca = EXCLUDED.marca
  RETURNING i.integranteid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A member that a loan of the group names keeps its member, group and
-- number (fverificaintegranteprestamo); its mark may change.
CREATE FUNCTION uintegrante(p_id integer, p_clienteid integer, p_grupoid integer,
    p_numero integer, p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_i integrante%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(201);
  SELECT * INTO v_i FROM integrante i WHERE i.integranteid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el integrante %', p_id;
  END IF;
  IF (p_clienteid, p_grupoid) IS DISTINCT FROM (v_i.clienteid, v_i.grupoid) THEN
    PERFORM fverificaintegranteprestamo(p_id, NULL);
  ELSE
    PERFORM fverificaintegranteprestamo(p_id, p_numero);
  END IF;
  UPDATE integrante SET clienteid = p_clienteid, grupoid = p_grupoid, numero = p_numero,
         marca = p_marca
   WHERE integranteid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dintegrante(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM 1 FROM integrante i WHERE i.integranteid = p_id FOR UPDATE;
  PERFORM fverificaintegranteprestamo(p_id, NULL);
  DELETE FROM integrante i WHERE i.integranteid = p_id RETURNING i.integranteid INTO v_id;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe el integrante %: nada se eliminó', p_id;
  END IF;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;
