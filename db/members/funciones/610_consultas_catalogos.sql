-- Reads of the two-column catalogues (id and description) of a member's file,
-- of the departments and of the notice types: by id, NULL gives the whole
-- catalogue in id order. Then the modules with their menu.

CREATE FUNCTION spersona(p_id integer) RETURNS TABLE(personaid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of person (individual, company)
  SELECT c.personaid, c.descripcion FROM persona c
   WHERE p_id IS NULL OR c.personaid = p_id ORDER BY c.personaid
$$;

CREATE FUNCTION sestatuscliente(p_id integer) RETURNS TABLE(estatusclienteid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the members' statuses
  SELECT c.estatusclienteid, c.descripcion FROM estatuscliente c
   WHERE p_id IS NULL OR c.estatusclienteid = p_id ORDER BY c.estatusclienteid
$$;

CREATE FUNCTION stipocliente(p_id integer) RETURNS TABLE(tipoclienteid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of member
  SELECT c.tipoclienteid, c.descripcion FROM tipocliente c
   WHERE p_id IS NULL OR c.tipoclienteid = p_id ORDER BY c.tipoclienteid
$$;

CREATE FUNCTION sestadocivil(p_id integer) RETURNS TABLE(estadocivilid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the marital statuses
  SELECT c.estadocivilid, c.descripcion FROM estadocivil c
   WHERE p_id IS NULL OR c.estadocivilid = p_id ORDER BY c.estadocivilid
$$;

CREATE FUNCTION sregimenbienes(p_id integer) RETURNS TABLE(regimenbienesid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the marital property regimes
  SELECT c.regimenbienesid, c.descripcion FROM regimenbienes c
   WHERE p_id IS NULL OR c.regimenbienesid = p_id ORDER BY c.regimenbienesid
$$;

CREATE FUNCTION snivelestudio(p_id integer) RETURNS TABLE(nivelestudioid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the levels of schooling
  SELECT c.nivelestudioid, c.descripcion FROM nivelestudio c
   WHERE p_id IS NULL OR c.nivelestudioid = p_id ORDER BY c.nivelestudioid
$$;

CREATE FUNCTION stipovivienda(p_id integer) RETURNS TABLE(tipoviviendaid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of housing
  SELECT c.tipoviviendaid, c.descripcion FROM tipovivienda c
   WHERE p_id IS NULL OR c.tipoviviendaid = p_id ORDER BY c.tipoviviendaid
$$;

CREATE FUNCTION smotivoingreso(p_id integer) RETURNS TABLE(motivoingresoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the reasons for joining
  SELECT c.motivoingresoid, c.descripcion FROM motivoingreso c
   WHERE p_id IS NULL OR c.motivoingresoid = p_id ORDER BY c.motivoingresoid
$$;

CREATE FUNCTION smedioseentero(p_id integer) RETURNS TABLE(medioseenteroid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: how members heard of the institution
  SELECT c.medioseenteroid, c.descripcion FROM medioseentero c
   WHERE p_id IS NULL OR c.medioseenteroid = p_id ORDER BY c.medioseenteroid
$$;

CREATE FUNCTION smotivobaja(p_id integer) RETURNS TABLE(motivobajaid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the reasons for leaving
  SELECT c.motivobajaid, c.descripcion FROM motivobaja c
   WHERE p_id IS NULL OR c.motivobajaid = p_id ORDER BY c.motivobajaid
$$;

CREATE FUNCTION spais(p_id integer) RETURNS TABLE(paisid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the countries of birth
  SELECT c.paisid, c.descripcion FROM pais c
   WHERE p_id IS NULL OR c.paisid = p_id ORDER BY c.paisid
$$;

CREATE FUNCTION snacionalidad(p_id integer) RETURNS TABLE(nacionalidadid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the nationalities
  SELECT c.nacionalidadid, c.descripcion FROM nacionalidad c
   WHERE p_id IS NULL OR c.nacionalidadid = p_id ORDER BY c.nacionalidadid
$$;

CREATE FUNCTION snivelriesgo(p_id integer) RETURNS TABLE(nivelriesgoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the risk levels
  SELECT c.nivelriesgoid, c.descripcion FROM nivelriesgo c
   WHERE p_id IS NULL OR c.nivelriesgoid = p_id ORDER BY c.nivelriesgoid
$$;

CREATE FUNCTION sdepartamento(p_id integer) RETURNS TABLE(departamentoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the departments of the users
  SELECT c.departamentoid, c.descripcion FROM departamento c
   WHERE p_id IS NULL OR c.departamentoid = p_id ORDER BY c.departamentoid
$$;

CREATE FUNCTION stipotablon(p_id integer) RETURNS TABLE(tipotablonid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of notice
  SELECT c.tipotablonid, c.descripcion FROM tipotablon c
   WHERE p_id IS NULL OR c.tipotablonid = p_id ORDER BY c.tipotablonid
$$;

CREATE FUNCTION smodulo(p_id integer)
RETURNS TABLE(moduloid integer, departamentoid integer, descripcion varchar, menu integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the module numbers and their names
  SELECT m.moduloid, coalesce(d.departamentoid, 0), m.descripcion, m.moduloid / 100
    FROM modulo m LEFT JOIN departamentomenu d ON d.menu = m.moduloid / 100
   WHERE p_id IS NULL OR m.moduloid = p_id
   ORDER BY m.moduloid
$$;
