-- Catalogues that the client keeps in its cache after login and that no
-- record of its own writes: regions, credit-bureau grades, group-member
-- roles, collection-letter ranges, document types, collection events and
-- action codes, related parties, funders and rate strata. Each has its read: by id,
-- NULL gives the whole catalogue in id order.
--
-- Ids come from sequences; a script that loads rows with fixed ids moves the
-- sequence past them (setval).

CREATE FUNCTION sregion(p_id integer) RETURNS TABLE(regionid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the regions of the branches
  SELECT r.regionid, r.descripcion FROM region r
   WHERE p_id IS NULL OR r.regionid = p_id ORDER BY r.regionid
$$;

CREATE FUNCTION scalificacionburo(p_id integer)
RETURNS TABLE(calificacionburoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the credit bureau's grades
  SELECT c.calificacionburoid, c.descripcion FROM calificacionburo c
   WHERE p_id IS NULL OR c.calificacionburoid = p_id ORDER BY c.calificacionburoid
$$;

CREATE FUNCTION stipointegrante(p_id integer)
RETURNS TABLE(tipointegranteid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the roles in a group
  SELECT t.tipointegranteid, t.descripcion FROM tipointegrante t
   WHERE p_id IS NULL OR t.tipointegranteid = p_id ORDER BY t.tipointegranteid
$$;

CREATE FUNCTION srangoscartascobranza(p_id integer)
RETURNS TABLE(rangoscartascobranzaid integer, descripcion varchar, diasdesde integer,
              diashasta integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the arrears ranges of the collection letters
  SELECT r.rangoscartascobranzaid, r.descripcion, r.diasdesde, r.diashasta
    FROM rangoscartascobranza r
   WHERE p_id IS NULL OR r.rangoscartascobranzaid = p_id ORDER BY r.rangoscartascobranzaid
$$;

CREATE FUNCTION stipodocumento(p_id integer)
RETURNS TABLE(tipodocumentoid integer, nombre varchar, persona integer, prestamo integer,
              clave varchar, obligatorio integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of document of a file
  SELECT t.tipodocumentoid, t.nombre, t.persona, t.prestamo, t.clave, t.obligatorio
    FROM tipodocumento t
   WHERE p_id IS NULL OR t.tipodocumentoid = p_id ORDER BY t.tipodocumentoid
$$;

CREATE FUNCTION sevento(p_id integer)
RETURNS TABLE(eventoid integer, etapa integer, nombre varchar, diasdesde integer,
              diashasta integer, prioridad integer, generacarta integer, activo integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the collection events
  SELECT e.eventoid, e.etapa, e.nombre, e.diasdesde, e.diashasta, e.prioridad, e.generacarta,
         e.activo
    FROM evento e
   WHERE p_id IS NULL OR e.eventoid = p_id ORDER BY e.eventoid
$$;

CREATE FUNCTION scodigoaccion(p_id integer)
RETURNS TABLE(codigoaccionid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the collection action codes
  SELECT c.codigoaccionid, c.descripcion FROM codigoaccion c
   WHERE p_id IS NULL OR c.codigoaccionid = p_id ORDER BY c.codigoaccionid
$$;

CREATE FUNCTION srelacionado(p_id integer)
RETURNS TABLE(relacionadoid integer, rfc varchar, nombre varchar, paterno varchar,
              materno varchar, tiporelacion integer, clienteid integer, sucursalid integer,
              activo integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT r.relacionadoid, r.rfc, r.nombre, r.paterno, r.materno, r.tiporelacion, r.clienteid,
         r.sucursalid, r.activo
    FROM relacionado r
   WHERE p_id IS NULL OR r.relacionadoid = p_id ORDER BY r.relacionadoid
$$;

-- Who is a related party, the one rule every report that marks related-party
-- loans keeps:
--   * a member is a related person while an active row of relacionado names
--     its member file (activo = 1, clienteid <> 0): a member of the board of
--     directors, of the supervisory board or of the credit committee, an
--     officer, an employee, or a relative of one of them; the kind of
--     relation is that of its row of lowest id when it has several;
--   * a loan is a related party's when its borrower is a related person, or
--     when the loan is marked related (prestamo.creditorelacionado <> 0).
-- The catalogue keeps no dates: a person counts as related at any date
-- while the row stays active. The loan's half is said once, by the loans'
-- position at a date (fcarterafecha's `relacionado`), and the reports read
-- it there: the portfolio's related-parties bucket, the related-party loans
-- report, the federation's loans analytic and the CNBV's portfolio.
--
-- fsociosrelacionados gives the related persons: one row per member file.
CREATE FUNCTION fsociosrelacionados()
RETURNS TABLE(clienteid integer, tiporelacion integer)
LANGUAGE sql STABLE AS $$
  SELECT DISTINCT ON (r.clienteid) r.clienteid, r.tiporelacion
    FROM relacionado r
   WHERE r.activo = 1 AND r.clienteid <> 0
   ORDER BY r.clienteid, r.relacionadoid
$$;
REVOKE EXECUTE ON FUNCTION fsociosrelacionados() FROM PUBLIC;

CREATE FUNCTION sfondeo(p_id integer)
RETURNS TABLE(fondeoid integer, tipo integer, nombre varchar, lineacredito numeric,
              montodispuesto numeric, montodisponible numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the funders
  SELECT f.fondeoid, f.tipo, f.nombre, f.lineacredito, f.montodispuesto,
         f.lineacredito - f.montodispuesto
    FROM fondeo f
   WHERE p_id IS NULL OR f.fondeoid = p_id ORDER BY f.fondeoid
$$;

CREATE FUNCTION stasa(p_id integer)
RETURNS TABLE(tasaid integer, descripcion varchar, variable integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the rate brackets
  SELECT t.tasaid, t.descripcion, t.variable FROM tasa t
   WHERE p_id IS NULL OR t.tasaid = p_id ORDER BY t.tasaid
$$;
