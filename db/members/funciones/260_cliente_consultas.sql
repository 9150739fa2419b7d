-- Looking members up: the member search, a member's key by id and id by
-- key, the homonyms of a name being captured and the member's notices.

-- A text upper-cased with its accents taken off (Ñ stays Ñ): names are
-- compared and derived in this form whatever the letter case or accents
-- they were typed with.
CREATE FUNCTION fmayusculassinacentos(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(translate(coalesce(p_texto, ''),
                         'áàâäãåÁÀÂÄÃÅéèêëÉÈÊËíìîïÍÌÎÏóòôöõÓÒÔÖÕúùûüÚÙÛÜçÇñ',
                         'AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCÑ'))
$$;
REVOKE EXECUTE ON FUNCTION fmayusculassinacentos(text) FROM PUBLIC;

-- A search form made a LIKE pattern: '%', '_' and the escape character
-- stand for themselves.
CREATE FUNCTION fpatronlike(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(p_texto, '\', '\\'), '%', '\%'), '_', '\_')
$$;
REVOKE EXECUTE ON FUNCTION fpatronlike(text) FROM PUBLIC;

-- The member search. Every argument is a filter; an empty (or blank) one
-- filters nothing. The key matches from its beginning, the other four
-- anywhere inside the text (the name also inside a company's legal name,
-- the group in the name of any group the member belongs to). Letter case,
-- accents, Ñ/N and the blanks at the ends do not matter; '%' and '_' are
-- plain characters. Columns: key, given names (a company's legal name),
-- paternal and maternal surnames, the member's first group, status.
-- The statement carries only the filters given, with their patterns as
-- constants, so that the planner takes the index of each.
CREATE FUNCTION sbusquedacliente(p_clave text, p_nombre text, p_paterno text, p_materno text,
                                 p_grupo text)
RETURNS TABLE(clave varchar, nombre varchar, paterno varchar, materno varchar, grupo varchar,
              estatus varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_clave   text;
  v_nombre  text;
  v_paterno text;
  v_materno text;
  v_grupo   text;
  v_filtros text := '';
BEGIN
  PERFORM fverificapermiso(102, 200, 201, 204, 207, 301, 307, 308, 401, 501, 502, 503, 509, 510, 513, 701, 702, 800, 801, 802, 804, 805, 806, 808, 809, 810, 811, 812, 1101);
  v_clave := fclavebusqueda(p_clave);
  v_nombre := fclavebusqueda(p_nombre);
  v_paterno := fclavebusqueda(p_paterno);
  v_materno := fclavebusqueda(p_materno);
  v_grupo := fclavebusqueda(p_grupo);
  IF v_clave <> '' THEN
    v_filtros := v_filtros || format(' AND fclavebusqueda(c.clave) LIKE %L', fpatronlike(v_clave) || '%');
  END IF;
  IF v_nombre <> '' THEN
    v_filtros := v_filtros
      || format(' AND (fclavebusqueda(c.nombre) LIKE %1$L OR fclavebusqueda(c.razonsocial) LIKE %1$L)',
                '%' || fpatronlike(v_nombre) || '%');
  END IF;
  IF v_paterno <> '' THEN
    v_filtros := v_filtros
      || format(' AND fclavebusqueda(c.paterno) LIKE %L', '%' || fpatronlike(v_paterno) || '%');
  END IF;
  IF v_materno <> '' THEN
    v_filtros := v_filtros
      || format(' AND fclavebusqueda(c.materno) LIKE %L', '%' || fpatronlike(v_materno) || '%');
  END IF;
  IF v_grupo <> '' THEN
    v_filtros := v_filtros
      || format(' AND EXISTS (SELECT 1 FROM integrante i JOIN grupo gr ON gr.grupoid = i.grupoid'
                ' WHERE i.clienteid = c.clienteid AND fclavebusqueda(gr.nombre) LIKE %L)',
                '%' || fpatronlike(v_grupo) || '%');
  END IF;
  RETURN QUERY EXECUTE
    $q$SELECT c.clave,
              CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::varchar
                   ELSE c.nombre END,
              c.paterno, c.materno, coalesce(g.nombre, '')::varchar,
              coalesce(e.descripcion, '')::varchar
         FROM cliente c
         LEFT JOIN LATERAL (SELECT gr.nombre FROM integrante i JOIN grupo gr ON gr.grupoid = i.grupoid
                             WHERE i.clienteid = c.clienteid
                             ORDER BY i.integranteid LIMIT 1) g ON true
         LEFT JOIN estatuscliente e ON e.estatusclienteid = c.estatusclienteid
        WHERE true$q$ || v_filtros || '
        ORDER BY c.paterno, c.materno, c.nombre, c.clave, c.clienteid';
END
$$;

-- The key of a member, by id (no row for an unknown id).
CREATE FUNCTION fbuscaclavecliente(p_clienteid integer) RETURNS TABLE(clave varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(102, 200, 204, 501, 510, 800, 801);
  SELECT c.clave FROM cliente c WHERE c.clienteid = p_clienteid
$$;

-- The member with a key: id and name ("PATERNO MATERNO NOMBRE", a
-- company's legal name). A blank key names no member; the letter case of
-- the key does not matter.
CREATE FUNCTION fclientexclave(p_clave text) RETURNS TABLE(clienteid integer, nombre text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(102, 200, 204, 207, 301, 307, 308, 401, 501, 502, 503, 509, 510, 513, 701, 702, 800, 801, 802, 804, 805, 806, 808, 809, 810, 811, 812, 1101);
  SELECT c.clienteid,
         CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
              ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
         END
    FROM cliente c
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
     AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
   ORDER BY c.clienteid
$$;

-- Members (persons) whose name reads the same as the one being captured:
-- the paternal surname, the maternal surname and the given names each equal
-- in the search form (letter case, accents, Ñ/N and outer blanks aside).
-- Nothing is listed while both the paternal surname and the given names
-- are empty. p_clienteid above 0 leaves that member out. Columns: key,
-- name ("PATERNO MATERNO NOMBRE"), branch.
CREATE FUNCTION shomonimos(p_clienteid integer, p_paterno text, p_materno text, p_nombre text)
RETURNS TABLE(clave varchar, nombre text, sucursal varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 800, 801);
  SELECT c.clave,
         btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g')),
         coalesce(s.nombre, '')::varchar
    FROM cliente c
    LEFT JOIN sucursal s ON s.sucursalid = c.sucursalid
   WHERE (fclavebusqueda(p_paterno) <> '' OR fclavebusqueda(p_nombre) <> '')
     AND c.personaid <> 2
     AND fclavebusqueda(c.paterno) = fclavebusqueda(p_paterno)
     AND fclavebusqueda(c.materno) = fclavebusqueda(p_materno)
     AND fclavebusqueda(c.nombre) = fclavebusqueda(p_nombre)
     AND (coalesce(p_clienteid, 0) <= 0 OR c.clienteid <> p_clienteid)
   ORDER BY c.clave, c.clienteid
$$;

-- The notices of a member, each with its state: 'VIGENTE' while it is in
-- force (marked so and not past its expiry date), 'VENCIDO' otherwise.
-- The windows pick the notices in force and order them themselves.
CREATE FUNCTION ftablon(p_clienteid integer)
RETURNS TABLE(tablonid integer, sucursalid integer, serie char(3), clienteid integer,
              fechatablon date, texto varchar, vigente text, fechavencimiento date,
              acepto integer, tipotablonid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204, 301, 308, 401, 501, 510, 800, 801, 802);
  SELECT t.tablonid, t.sucursalid, t.serie, t.clienteid, t.fechatablon, t.texto,
         CASE WHEN t.vigente = 1 AND t.fechavencimiento >= current_date THEN 'VIGENTE'
              ELSE 'VENCIDO' END,
         t.fechavencimiento, t.acepto, coalesce(t.tipotablonid, 0)
    FROM tablon t
   WHERE t.clienteid = p_clienteid
   ORDER BY coalesce(t.tipotablonid, 0), t.fechatablon, t.tablonid
$$;
