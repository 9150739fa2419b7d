-- "Conoce a tu cliente" (module 1101): the members with their
-- money-laundering risk level, and the customer-knowledge form by member id.
-- The list's id is the member's id, which is also the id of the member's
-- risk profile (clientepld.clientepldid = clienteid).

-- A member's name as the list shows it: a company's business name, a
-- person's surnames and name.
CREATE FUNCTION fnombreclientepld(p_personaid integer, p_razonsocial text, p_paterno text,
                                  p_materno text, p_nombre text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_personaid = 2 AND btrim(coalesce(p_razonsocial, '')) <> '' THEN p_razonsocial
              ELSE btrim(regexp_replace(coalesce(p_paterno, '') || ' ' || coalesce(p_materno, '') || ' ' ||
                                        coalesce(p_nombre, ''), '\s+', ' ', 'g'))
         END
$$;
REVOKE EXECUTE ON FUNCTION fnombreclientepld(integer, text, text, text, text) FROM PUBLIC;

-- The members admitted (given a key; cliente.fechaalta) in a month of a
-- year, or in the whole year with month 0, each with its risk level
-- (fnivelriesgocliente) or "SIN NIVEL", by key. A month outside 0-12 or a year outside 1-9999 lists
-- nobody.
CREATE FUNCTION sclientepldgrid(p_anio integer, p_mes integer)
RETURNS TABLE(id integer, clave text, nombre text, nivelriesgo text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date;
  v_hasta date;
BEGIN
  PERFORM fverificapermiso(1101);
  IF p_anio IS NULL OR p_mes IS NULL OR p_anio NOT BETWEEN 1 AND 9999 OR p_mes NOT BETWEEN 0 AND 12 THEN
    RETURN;
  END IF;
  IF p_mes = 0 THEN
    v_desde := make_date(p_anio, 1, 1);
    v_hasta := (v_desde + interval '1 year')::date;
  ELSE
    v_desde := make_date(p_anio, p_mes, 1);
    v_hasta := (v_desde + interval '1 month')::date;
  END IF;
  RETURN QUERY
    SELECT c.clienteid, c.clave::text,
           fnombreclientepld(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
           coalesce(n.descripcion::text, 'SIN NIVEL')
      FROM cliente c
      LEFT JOIN nivelriesgo n ON n.nivelriesgoid = fnivelriesgocliente(c.clienteid)
     WHERE btrim(c.clave) <> '' AND c.fechaalta::date >= v_desde AND c.fechaalta::date < v_hasta
     ORDER BY c.clave, c.clienteid;
END
$$;

-- The member of a key (compared as fclientexclave does: upper case, blanks
-- around it cut) with its level; an empty key lists nobody.
CREATE FUNCTION sclientepldgrid(p_clave text)
RETURNS TABLE(id integer, clave text, nombre text, nivelriesgo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1101);
  SELECT c.clienteid, c.clave::text,
         fnombreclientepld(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         coalesce(n.descripcion::text, 'SIN NIVEL')
    FROM cliente c
    LEFT JOIN nivelriesgo n ON n.nivelriesgoid = fnivelriesgocliente(c.clienteid)
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> '' AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
   ORDER BY c.clave, c.clienteid
$$;

-- The customer-knowledge form of a member by id: the form of the member's
-- key (fconocimientopldxml(text)). A member without a key, or an unknown
-- id, gives no row. The integer form and the quoted-key form are told apart
-- by their argument's type: 5 is the id, '5' the key.
CREATE FUNCTION fconocimientopldxml(p_clienteid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 1101);
  SELECT f.xml
    FROM cliente c, fconocimientopldxml(c.clave::text) f
   WHERE c.clienteid = p_clienteid AND btrim(c.clave) <> ''
$$;
