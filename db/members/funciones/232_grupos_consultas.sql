-- What the group windows read: a group's members as the group editor shows
-- them, a member's id by key, and the groups with a given name.

-- The members of a group with their key and name, by their number in the
-- group (then by line). Columns: line id, number, member key, name
-- ("PATERNO MATERNO NOMBRE", a company's legal name), mark "1" or "0".
-- p_solo 0 gives every member, 1 only the marked ones.
CREATE FUNCTION sintegrantesgrupo(p_grupoid integer, p_solo integer)
RETURNS TABLE(integranteid integer, numero integer, clave varchar, nombre text, marca text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT i.integranteid, i.numero, c.clave,
         CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
              ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
         END,
         CASE WHEN i.marca = 1 THEN '1' ELSE '0' END
    FROM integrante i
    JOIN cliente c ON c.clienteid = i.clienteid
   WHERE i.grupoid = p_grupoid
     AND (coalesce(p_solo, 0) = 0 OR i.marca = 1)
   ORDER BY i.numero, i.integranteid
$$;

-- The id of the member whose key is the given one (outer blanks aside, the
-- letters as they are); no row when there is none.
CREATE FUNCTION fbuscaclienteid(p_clave text) RETURNS TABLE(clienteid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT c.clienteid
    FROM cliente c
   WHERE btrim(coalesce(p_clave, '')) <> ''
     AND btrim(c.clave) = btrim(p_clave)
   ORDER BY c.clienteid
$$;

-- Blanks trimmed and runs of blanks made one, in capitals: how two group
-- names are compared.
CREATE FUNCTION fnombregrupo(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(btrim(regexp_replace(coalesce(p_texto, ''), '\s+', ' ', 'g')))
$$;
REVOKE EXECUTE ON FUNCTION fnombregrupo(text) FROM PUBLIC;

-- The ids of the groups named as the text (the "Grupo" text of the member
-- search), letter case and repeated blanks aside; no row for an empty text.
CREATE FUNCTION sgrupobusqueda(p_texto text) RETURNS TABLE(grupoid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201);
  SELECT g.grupoid
    FROM grupo g
   WHERE fnombregrupo(p_texto) <> ''
     AND fnombregrupo(g.nombre) = fnombregrupo(p_texto)
   ORDER BY g.grupoid
$$;
