-- Anti-money-laundering alerts: what the rules of the alert raisers
-- (fbuscaalertapld, fbuscaalertapldabono in db/cashdesk/funciones/
-- 473_caja_efectivo.sql) read of the members. The compliance officer's
-- monitoring of the alerts raised (smonitoreopld) reads the cash desk's
-- folios: it is in db/cashdesk/funciones/476_pld_alertas_reportes.sql.

-- The prevention parameters in force: the first row of parametropld (an
-- institution keeps one); none, every rule that needs one is off.
CREATE FUNCTION fparametropld() RETURNS SETOF parametropld
LANGUAGE sql STABLE AS $$
  SELECT * FROM parametropld ORDER BY parametropldid LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fparametropld() FROM PUBLIC;

-- The dollar's rate in pesos at a date for a branch: the latest rate dated on
-- or before the date, among the branch's own and the institution's (branch
-- 0); on the same date the branch's own comes first. NULL when there is none.
CREATE FUNCTION ftipocambio(p_fecha date, p_sucursalid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT t.valor FROM tipocambio t
   WHERE t.fecha <= p_fecha AND t.sucursalid IN (0, coalesce(p_sucursalid, 0))
   ORDER BY t.fecha DESC, t.sucursalid DESC
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION ftipocambio(date, integer) FROM PUBLIC;

-- The first watch-list person a member matches, or NULL: the member's name
-- (a company's business name) against the person's name, surnames joined,
-- both upper-cased with accents folded and blanks collapsed (fclavebusqueda:
-- "pena" matches "PEÑA"); or the same RFC when both have one.
CREATE FUNCTION flistapldcliente(p_clienteid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT l.listapldid
    FROM cliente c
    JOIN listapld l
      ON fclavebusqueda(l.nombre || ' ' || l.paterno || ' ' || l.materno)
           = fclavebusqueda(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial
                                 ELSE c.nombre || ' ' || c.paterno || ' ' || c.materno END)
         OR (btrim(l.rfc) <> '' AND upper(btrim(l.rfc)) = upper(btrim(c.rfc)))
   WHERE c.clienteid = p_clienteid
   ORDER BY l.listapldid
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION flistapldcliente(integer) FROM PUBLIC;

-- A member's money-laundering risk level (nivelriesgo id): one level per
-- member, which the know-your-customer list (sclientepldgrid), the clients
-- report (rclientespld) and the alert of the highest level
-- (friesgomaximocliente) all read. Rule:
--   * the level the compliance officer recorded for the member in "Conoce
--     a tu cliente" (clientepld) when there is one: it is the considered
--     classification, made with the member's matrix at hand, and may raise
--     or lower what the file says;
--   * otherwise the level of the member's file (cliente.nivelriesgoid,
--     captured with the member's transaction profile);
--   * otherwise none (NULL): the lists show "SIN NIVEL".
-- The risk matrix's score is not a level of its own: it is what the officer
-- looks at before recording one.
CREATE FUNCTION fnivelriesgocliente(p_clienteid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT k.nivelriesgoid FROM clientepld k WHERE k.clienteid = p_clienteid),
                  (SELECT c.nivelriesgoid FROM cliente c WHERE c.clienteid = p_clienteid))
$$;
REVOKE EXECUTE ON FUNCTION fnivelriesgocliente(integer) FROM PUBLIC;

-- True when the member's level (fnivelriesgocliente) is the highest one: the
-- level of the highest score band (ALTO, 9 points and up, as shipped);
-- levels without a band come after every banded one, the larger id first.
CREATE FUNCTION friesgomaximocliente(p_clienteid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce(fnivelriesgocliente(p_clienteid)
                    = (SELECT n.nivelriesgoid FROM nivelriesgo n
                        ORDER BY n.puntosdesde DESC NULLS LAST, n.nivelriesgoid DESC
                        LIMIT 1), false)
$$;
REVOKE EXECUTE ON FUNCTION friesgomaximocliente(integer) FROM PUBLIC;

-- The member's group shown beside an alert: the first group joined ('' when
-- none).
CREATE FUNCTION fgrupopldcliente(p_clienteid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT g.nombre::text FROM integrante i JOIN grupo g ON g.grupoid = i.grupoid
                    WHERE i.clienteid = p_clienteid ORDER BY i.integranteid LIMIT 1), '')
$$;
REVOKE EXECUTE ON FUNCTION fgrupopldcliente(integer) FROM PUBLIC;
