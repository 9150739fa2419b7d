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
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  INSERT INTO grupo(sucursalid, nombre, nointegrantes, horapago)
  VALUES (p_sucursalid, p_nombre, p_nointegrantes, p_horapago)
  RETURNING grupoid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION ugrupo(p_id integer, p_sucursalid integer, p_nombre text,
    p_nointegrantes integer, p_horapago text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(201);
  UPDATE grupo SET sucursalid = p_sucursalid, nombre = p_nombre, nointegrantes = p_nointegrantes,
         horapago = p_horapago
   WHERE grupoid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el grupo %', p_id;
  END IF;
  RETURN p_id;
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

-- A member already in the group keeps its row: its number and mark are
-- updated and its id returned, so a repeated save never adds them twice.
CREATE FUNCTION iintegrante(p_clienteid integer, p_grupoid integer, p_numero integer,
    p_marca integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(201);
  INSERT INTO integrante(clienteid, grupoid, numero, marca)
  VALUES (p_clienteid, p_grupoid, p_numero, p_marca)
  ON CONFLICT (grupoid, clienteid) DO UPDATE SET numero = EXCLUDED.numero, marca = EXCLUDED.marca
  RETURNING integranteid
$$;

CREATE FUNCTION uintegrante(p_id integer, p_clienteid integer, p_grupoid integer,
    p_numero integer, p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(201);
  UPDATE integrante SET clienteid = p_clienteid, grupoid = p_grupoid, numero = p_numero,
         marca = p_marca
   WHERE integranteid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el integrante %', p_id;
  END IF;
  RETURN p_id;
END
$$;

CREATE FUNCTION dintegrante(p_id integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(201);
  DELETE FROM integrante WHERE integranteid = p_id RETURNING integranteid
$$;
