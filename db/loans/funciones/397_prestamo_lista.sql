-- What the loan lists ask the database: the loans of a branch in one month,
-- the loans of one member, the loans paid out in tranches, and the
-- guarantors a verification visits. Each function keeps its rule beside it.

-- The columns both loan lists show, in order: loan id, request number,
-- loan number (the reference; empty for a request not yet numbered), the
-- loan's date (NULL when it is the empty date 01/01/1900), status
-- description, member key, member name ("PATERNO MATERNO NOMBRE", a
-- company's legal name; empty for a loan without a member) and amount; then
-- the classification:
--   "GRUPAL"     a member's loan inside a group loan: it stands on the
--                member's line of a group (integranteid > 0), which the
--                group loan window writes on every member loan it saves;
--   "INDIVIDUAL" any other loan (the individual loan window always writes
--                group 1 and no member line, so the group id alone tells
--                nothing).
CREATE FUNCTION fprestamogrid_filas(p_sucursalid integer)
RETURNS TABLE(prestamoid integer, nosolicitud integer, noprestamo varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric, clasificacion text)
LANGUAGE sql STABLE AS $$
  SELECT p.prestamoid, p.nosolicitud, p.noprestamo,
         CASE WHEN p.fecha > DATE '1900-01-01' THEN p.fecha END,
         coalesce(e.descripcion, ''),
         coalesce(c.clave, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
                  END, ''),
         p.monto,
         CASE WHEN p.integranteid > 0 THEN 'GRUPAL' ELSE 'INDIVIDUAL' END
    FROM prestamo p
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
   WHERE coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid
$$;
REVOKE EXECUTE ON FUNCTION fprestamogrid_filas(integer) FROM PUBLIC;

-- The loans of a branch (0: every branch) whose date falls in month
-- p_periodo of year p_ejercicio; by loan id. A month outside 1..12 lists
-- nothing. The month is read as a range of dates, so that the branch's
-- loans of that month are found by their index; the query is planned at
-- every call with the branch known (plan_cache_mode), so "every branch"
-- costs no filter.
CREATE FUNCTION sprestamogrid(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(prestamoid integer, nosolicitud integer, noprestamo varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric, clasificacion text)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
DECLARE
  v_desde date;
BEGIN
  PERFORM fverificapermiso(501);
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1 AND 9999 OR p_periodo IS NULL
     OR p_periodo NOT BETWEEN 1 AND 12 THEN
    RETURN;
  END IF;
  v_desde := make_date(p_ejercicio, p_periodo, 1);
  RETURN QUERY
  SELECT f.*
    FROM fprestamogrid_filas(p_sucursalid) f
    JOIN prestamo p ON p.prestamoid = f.prestamoid
   WHERE p.fecha >= v_desde AND p.fecha < (v_desde + interval '1 month')::date
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
   ORDER BY f.prestamoid;
END
$$;

-- The loans of a branch (0: every branch) of the member with key p_clave
-- (outer blanks and letter case aside; a blank key names no member); by
-- loan id. The member is found by the index on the key as typed in any
-- case, whatever the branch, so one plan serves every call: the query
-- keeps it for the session (a plain SQL function would plan its body at
-- every call, which costs more than running it).
CREATE FUNCTION sprestamogridcliente(p_sucursalid integer, p_clave text)
RETURNS TABLE(prestamoid integer, nosolicitud integer, noprestamo varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric, clasificacion text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501);
  RETURN QUERY
  SELECT f.*
    FROM fprestamogrid_filas(p_sucursalid) f
    JOIN prestamo p ON p.prestamoid = f.prestamoid
    JOIN cliente c ON c.clienteid = p.clienteid
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
     AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
   ORDER BY f.prestamoid;
END
$$;

-- The loans paid out in tranches: every loan with at least one tranche row
-- (ministracion.prestamopadreid), by loan id. Columns: loan id, request
-- number, loan number, date (NULL for the empty date), borrower's name (as
-- in the loan list), number of tranches (the loan's noministraciones),
-- amount, amount disbursed (the tranches already paid out, dispersada = 1)
-- and amount still to disburse (amount less disbursed).
CREATE FUNCTION sprestamogridm()
RETURNS TABLE(prestamoid integer, nosolicitud integer, noprestamo varchar, fecha date,
              nombre text, noministraciones integer, monto numeric, ministrado numeric,
              porministrar numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(510);
  SELECT f.prestamoid, f.nosolicitud, f.noprestamo, f.fecha, f.nombre, p.noministraciones, f.monto,
         m.ministrado, f.monto - m.ministrado
    FROM fprestamogrid_filas(0) f
    JOIN prestamo p ON p.prestamoid = f.prestamoid
    JOIN LATERAL (SELECT coalesce(sum(x.monto) FILTER (WHERE x.dispersada = 1), 0) AS ministrado,
                         count(*) AS n
                    FROM ministracion x WHERE x.prestamopadreid = p.prestamoid) m ON m.n > 0
   ORDER BY f.prestamoid
$$;

-- The guarantors a loan's verification visits, in the order they were
-- registered: guarantor id, the guarantor's member id (0 for a guarantor
-- who is not a member) and the guarantor's name ("PATERNO MATERNO NOMBRE").
-- The verification's data call takes the first two.
CREATE FUNCTION savalesverificacion(p_prestamoid integer)
RETURNS TABLE(avalid integer, clienteid integer, nombre text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT a.avalid, a.clienteid,
         btrim(regexp_replace(a.paterno || ' ' || a.materno || ' ' || a.nombre, '\s+', ' ', 'g'))
    FROM aval a
   WHERE a.prestamoid = p_prestamoid
   ORDER BY a.avalid
$$;
