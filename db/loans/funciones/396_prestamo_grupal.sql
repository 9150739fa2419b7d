-- What the group loan window reads: the member loans of a group loan, a
-- member's line in a group and a member's loan cycle. A group loan has no
-- row of its own: it is one loan per member sharing the group id and the
-- request number (no. de solicitud).

-- The member loans of a group loan.
-- Rule: the loans whose group id and request number are the given ones
-- (a group id of 0 or less gives none: those are individual loans), leaving
-- out the tranche loans of a loan paid out in tranches (they copy their
-- loan's group and request number); by loan id. Columns: loan id, the
-- member's number in the group (0 when the member has left the group),
-- member key, name ("PATERNO MATERNO NOMBRE", a company's legal name),
-- amount, reciprocity (the loan's liquid guarantee), scoring rating, bureau
-- rating, cycle, role id (tipo de integrante), remarks.
CREATE FUNCTION sintegrantesprestamo(p_grupoid integer, p_nosolicitud integer)
RETURNS TABLE(prestamoid integer, numero integer, clave varchar, nombre text, monto numeric,
              reciprocidad numeric, calificacionscoring double precision,
              calificacionburo integer, ciclo integer, tipointegranteid integer,
              observaciones varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 501, 510);
  SELECT p.prestamoid, coalesce(i.numero, 0), c.clave,
         CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
              ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
         END,
         p.monto, p.garantialiquida, p.calificacionscoring, p.calificacionburo, p.ciclo,
         p.tipointegranteid, p.observaciones
    FROM prestamo p
    JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN integrante i ON i.grupoid = p.grupoid AND i.clienteid = p.clienteid
   WHERE p_grupoid > 0
     AND p.grupoid = p_grupoid
     AND p.nosolicitud = p_nosolicitud
     AND NOT EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamoid = p.prestamoid)
   ORDER BY p.prestamoid
$$;

-- The member's line (integrante id) in the group; no row when the member
-- is not in it.
CREATE FUNCTION fbuscaintegranteid(p_grupoid integer, p_clienteid integer)
RETURNS TABLE(integranteid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT i.integranteid FROM integrante i
   WHERE i.grupoid = p_grupoid AND i.clienteid = p_clienteid
   ORDER BY i.integranteid
$$;

-- The member's loan cycle.
-- Rule: 1 + the number of the member's loans that were ever paid out:
-- those in force (3), paid off (4), written off (6), renewed (8) or
-- restructured (9). Requests, authorised, cancelled and rejected loans do
-- not count. A loan paid out in tranches counts once, however many of its
-- tranche loans were paid out. A member without such loans is in cycle 1.
CREATE FUNCTION fcicloprestamo(p_clienteid integer) RETURNS TABLE(ciclo integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT (1 + count(DISTINCT coalesce(m.prestamopadreid, p.prestamoid)))::integer
    FROM prestamo p
    LEFT JOIN ministracion m ON m.prestamoid = p.prestamoid
   WHERE p.clienteid = p_clienteid AND p.estatus IN (3, 4, 6, 8, 9)
$$;
