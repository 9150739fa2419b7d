-- What the collection windows read of the collection actions (they load
-- after the catalogues of events and action codes): a member's actions, the
-- loans offered for collector assignment and the report of the actions of
-- a period. Filters and figures as in 391_cobranza_gestion.sql.

-- ---------------------------------------------------------------- a member's actions

-- The collection actions on the member's loans, the latest first: action
-- id, collector, action date, loan number, validity date (NULL when it has
-- none), event and action code.
CREATE FUNCTION sgestioncliente(p_clienteid integer)
RETURNS TABLE(gestionid integer, gestor varchar, fechagestion date, noprestamo varchar,
              fechavigencia date, evento varchar, codigoaccion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(801);
  SELECT g.gestionid, g.gestor, g.fechagestion, p.noprestamo,
         CASE WHEN g.fechavigencia > DATE '1900-01-01' THEN g.fechavigencia END,
         coalesce(e.nombre, ''), coalesce(ca.descripcion, '')
    FROM gestion g
    JOIN prestamo p ON p.prestamoid = g.prestamoid
    LEFT JOIN evento e ON e.eventoid = g.eventoid
    LEFT JOIN codigoaccion ca ON ca.codigoaccionid = g.codigoaccionid
   WHERE p.clienteid = p_clienteid
   ORDER BY g.fechagestion DESC, g.gestionid DESC
$$;

-- ---------------------------------------------------------------- collector assignment

-- The loans offered to hand over to another collector: those in force (3)
-- or written off (6) of the branch (0: every branch), of the collector ("",
-- "<TODOS>": any), whose member key is in the range, and, for an action
-- code position (0, -1: any; see fcobranzaposicion), whose latest
-- collection action carries that code. Columns: loan id, collector, member
-- key, name, loan number, delivery date, number of instalments, maturity,
-- amount, capital balance, days late today (fcobranzaatraso), date of the
-- latest action (NULL when none) and the initial tick ("0"). By member key
-- and loan id.
CREATE FUNCTION sasignaciongestores(p_sucursalid integer, p_gestor text, p_clavede text,
    p_clavea text, p_codigoaccion integer)
RETURNS TABLE(prestamoid integer, gestor varchar, clave varchar, nombre text, noprestamo varchar,
              fechaentrega date, plazo text, fechavencimiento date, monto numeric, saldo numeric,
              dias integer, ultimagestion date, marca text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(809);
  WITH codigo AS (
    SELECT fcobranzaposicion(ARRAY(SELECT codigoaccionid FROM codigoaccion), p_codigoaccion) AS id)
  SELECT p.prestamoid, p.gestor, c.clave,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         p.noprestamo, p.fechaentrega, p.noamortizaciones::text, p.fechavencimiento, p.monto,
         a.saldo, a.dias, u.fechagestion, '0'
    FROM codigo, prestamo p
    JOIN cliente c ON c.clienteid = p.clienteid
    CROSS JOIN LATERAL fcobranzaatraso(p.prestamoid, current_date) a
    LEFT JOIN LATERAL (SELECT g.fechagestion, g.codigoaccionid FROM gestion g
                        WHERE g.prestamoid = p.prestamoid
                        ORDER BY g.fechagestion DESC, g.gestionid DESC LIMIT 1) u ON true
   WHERE p.estatus IN (3, 6)
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND (fcobranzatodos(p_gestor) OR p.gestor = btrim(p_gestor))
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
     AND (codigo.id IS NULL OR u.codigoaccionid = codigo.id)
   ORDER BY c.clave, p.prestamoid
$$;

-- The collectors a loan may be handed to (fesgestor: active users with the
-- collection module): user key and name, by key.
CREATE FUNCTION sgestoresactivos()
RETURNS TABLE(serie text, nombre text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(809);
  SELECT btrim(u.serie), btrim(u.nombre) FROM usuario u WHERE fesgestor(u.serie) ORDER BY u.serie
$$;

-- ---------------------------------------------------------------- collection actions

-- The collection actions recorded from the first to the last date (action
-- dates, both included) on the loans of the branch, by the collector, on
-- loans of members in the key range, with the action code of the position
-- given. Validity date NULL when the action has none. By action date and id.
CREATE FUNCTION rgestion(p_sucursalid integer, p_fechaini date, p_fechafin date, p_clavede text,
    p_clavea text, p_gestor text, p_codigoaccion integer)
RETURNS TABLE(gestor text, clave text, nombre text, noprestamo text, fechagestion date, evento text,
              fechavigencia date, texto text, resultado text, codigoaccion text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(812);
  SELECT fverificafechas(p_fechaini, p_fechafin);
  WITH codigo AS (
    SELECT fcobranzaposicion(ARRAY(SELECT codigoaccionid FROM codigoaccion), p_codigoaccion) AS id)
  SELECT g.gestor::text, c.clave::text,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         p.noprestamo::text, g.fechagestion, coalesce(e.nombre::text, ''),
         CASE WHEN g.fechavigencia > DATE '1900-01-01' THEN g.fechavigencia END,
         g.texto::text, g.resultado::text, coalesce(ca.descripcion::text, '')
    FROM codigo, gestion g
    JOIN prestamo p ON p.prestamoid = g.prestamoid
    JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN evento e ON e.eventoid = g.eventoid
    LEFT JOIN codigoaccion ca ON ca.codigoaccionid = g.codigoaccionid
   WHERE g.fechagestion BETWEEN p_fechaini AND p_fechafin
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
     AND (fcobranzatodos(p_gestor) OR g.gestor = btrim(p_gestor))
     AND (codigo.id IS NULL OR g.codigoaccionid = codigo.id)
   ORDER BY g.fechagestion, g.gestionid
$$;
