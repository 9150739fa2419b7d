-- Reads of the address catalogues for the client's catalogue cache and the
-- address windows. Each gives named columns in a fixed order; the windows
-- add their own ORDER BY on those names ("order by coloniaid",
-- "order by nombrecolonia"), so the names are part of the interface.

-- By id; NULL gives every state.
CREATE FUNCTION sestado(p_id integer)
RETURNS TABLE(estadoid integer, clave varchar, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the states of every address and birthplace
  SELECT e.estadoid, e.clave, e.nombre FROM estado e
   WHERE p_id IS NULL OR e.estadoid = p_id ORDER BY e.estadoid
$$;

-- The municipalities of a state; NULL gives every municipality.
CREATE FUNCTION smunicipio(p_estadoid integer)
RETURNS TABLE(municipioid integer, estadoid integer, nombremunicipio varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the municipalities of a state, for every address
  SELECT m.municipioid, m.estadoid, m.nombre FROM municipio m
   WHERE p_estadoid IS NULL OR m.estadoid = p_estadoid ORDER BY m.municipioid
$$;

-- The colonies of a municipality; NULL gives every colony.
CREATE FUNCTION scolonia(p_municipioid integer)
RETURNS TABLE(coloniaid integer, tipoasentamientoid integer, municipioid integer,
              nombrecolonia varchar, cp integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the colonies of a municipality, for every address
  SELECT c.coloniaid, c.tipoasentamientoid, c.municipioid, c.nombre, c.cp FROM colonia c
   WHERE p_municipioid IS NULL OR c.municipioid = p_municipioid ORDER BY c.coloniaid
$$;

-- The localities of a municipality; NULL gives every locality.
CREATE FUNCTION slocalidad(p_municipioid integer)
RETURNS TABLE(localidadid integer, estadoid integer, municipioid integer, clave varchar,
              nombrelocalidad varchar, ambito integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the localities of a municipality, for every address
  SELECT l.localidadid, l.estadoid, l.municipioid, l.clave, l.nombre, l.ambito FROM localidad l
   WHERE p_municipioid IS NULL OR l.municipioid = p_municipioid ORDER BY l.localidadid
$$;

CREATE FUNCTION stipoasentamiento(p_id integer)
RETURNS TABLE(tipoasentamientoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of settlement of the colonies
  SELECT t.tipoasentamientoid, t.descripcion FROM tipoasentamiento t
   WHERE p_id IS NULL OR t.tipoasentamientoid = p_id ORDER BY t.tipoasentamientoid
$$;
