-- The member files reports of Promoción > Reportes: the files at a date
-- (rexpedientesf) and the files registered or withdrawn over a range of
-- dates (rexpedientesmovs). Both read one rule, fexpedientes, below. They
-- sit here, after the members area, because they read the collection
-- lists' name, address, position and "all" rules.
--
-- The status of a file at a date: the one the dated history of its
-- status gives (fclientesestatusfecha, 212_cliente_estatus.sql, the rule
-- every count of members at a date reads): the file opens on its
-- application date and every move (accepted, rejected, withdrawn,
-- readmitted) is dated the day it was saved. A file registered before its
-- application date is, until then, an application (1, "SOLICITUD"). The
-- reason shown for a file withdrawn at the date is the last one recorded
-- (clientebaja) on or before it.
-- A file is registered on the day of cliente.fechaalta; it withdraws on the
-- day of each move of its status to BAJA (a later reason changes only the
-- reason). The files at a date are those registered or applied for on or
-- before it, so the members among them are those every count at that date
-- counts.
--
-- The filters the windows send:
--   branch    the file's branch (0: every branch);
--   type      the position of the member type in the window's list:
--             k the k-th type by ascending id, 0 ("<TODOS>") and -1
--             (nothing chosen) every type (fcobranzaposicion);
--   status    the same over the statuses, compared with the status at the
--             row's date (above);
--   promoter  the promoter's key ('' or '<TODOS>': every promoter);
--   gender    the position in the window's list "MASCULINO", "FEMENINO",
--             "<TODOS>": 0 men (cliente.sexo 0), 1 women (sexo 1), anything
--             else (2 "<TODOS>", -1 nothing chosen) everybody. A company
--             (persona moral) has no gender nor age: SEXO and EDAD empty, and
--             it is in no gender's list (FECHANAC is its constitution date).
-- The columns, all texts: CLAVE, NOMBRE (PATERNO MATERNO NOMBRE, or a
-- company's name: fcobranzanombre, the order the member search lists
-- them in), DIRECCION (fcobranzadomicilio), FECHA (yyyy-mm-dd), TIPO,
-- ESTATUS, PROMOTOR, SEXO, CURP, FECHANAC (yyyy-mm-dd, empty when not
-- captured), OCUPACION, EDAD (whole years at the row's date, empty without
-- a birth date) and MOTIVOBAJA (empty unless withdrawn at the row's date).

-- The rows of both reports. At a date (p_movimientos false): every file
-- registered on or before p_hasta, FECHA its registration, read at p_hasta.
-- Over a range (true): one row per registration and one per withdrawal
-- dated from p_desde to p_hasta, both included, each read at its own day;
-- a file registered and withdrawn in the range gives both rows. Rows by
-- promoter, date, key, file.
CREATE FUNCTION fexpedientes(p_sucursalid integer, p_desde date, p_hasta date, p_movimientos boolean,
                             p_tipo integer, p_estatus integer, p_promotor text, p_sexo integer)
RETURNS TABLE(clave text, nombre text, direccion text, fecha text, tipo text, estatus text, promotor text,
              sexo text, curp text, fechanac text, ocupacion text, edad text, motivobaja text)
LANGUAGE sql STABLE AS $$
  WITH salidas AS (
    SELECT h.clienteid, h.fecha AS dia
      FROM clienteestatus h
     WHERE h.estatusclienteid = 3
       AND fclienteestatusfecha(h.clienteid, h.fecha - 1) IS DISTINCT FROM 3
       AND NOT EXISTS (SELECT 1 FROM clienteestatus x
                        WHERE x.clienteid = h.clienteid AND x.fecha = h.fecha
                          AND x.clienteestatusid > h.clienteestatusid)
  ), filas AS (
    SELECT c.clienteid, c.fechaalta::date AS dia, p_hasta AS al
      FROM cliente c
     WHERE NOT p_movimientos AND least(c.fechaalta::date, c.fechasolicitud) <= p_hasta
    UNION ALL
    SELECT c.clienteid, c.fechaalta::date, c.fechaalta::date
      FROM cliente c
     WHERE p_movimientos AND c.fechaalta::date BETWEEN p_desde AND p_hasta
    UNION ALL
    SELECT s.clienteid, s.dia, s.dia
      FROM salidas s
     WHERE p_movimientos AND s.dia BETWEEN p_desde AND p_hasta
  ), leidas AS (
    SELECT f.dia, f.al, c.*, coalesce(fclienteestatusfecha(c.clienteid, f.al), 1) AS estatusal
      FROM filas f
      JOIN cliente c ON c.clienteid = f.clienteid
     WHERE (p_sucursalid = 0 OR c.sucursalid = p_sucursalid)
       AND (fcobranzatodos(p_promotor) OR btrim(c.promotor) = upper(btrim(p_promotor)))
       AND (p_sexo NOT IN (0, 1) OR (c.personaid <> 2 AND c.sexo = p_sexo))
  ), elegidos AS (
    SELECT fcobranzaposicion((SELECT array_agg(tipoclienteid) FROM tipocliente), p_tipo) AS tipo,
           fcobranzaposicion((SELECT array_agg(estatusclienteid) FROM estatuscliente), p_estatus) AS estatus
  )
  SELECT btrim(l.clave)::text,
         fcobranzanombre(l.personaid, l.razonsocial, l.paterno, l.materno, l.nombre),
         d.domicilio,
         to_char(l.dia, 'YYYY-MM-DD'),
         coalesce(tc.descripcion, '')::text,
         coalesce(ec.descripcion, '')::text,
         btrim(l.promotor)::text,
         fsexocliente(l.personaid, l.sexo),
         btrim(l.curp)::text,
         CASE WHEN l.fechanacimiento > DATE '1900-01-01' THEN to_char(l.fechanacimiento, 'YYYY-MM-DD') ELSE '' END,
         coalesce(o.nombre, '')::text,
         CASE WHEN l.fechanacimiento > DATE '1900-01-01' AND l.personaid <> 2
              THEN extract(year FROM age(l.al, l.fechanacimiento))::integer::text ELSE '' END,
         CASE WHEN l.estatusal = 3 THEN coalesce(mb.descripcion, '') ELSE '' END::text
    FROM leidas l
   CROSS JOIN elegidos e
    LEFT JOIN tipocliente tc ON tc.tipoclienteid = l.tipoclienteid
    LEFT JOIN estatuscliente ec ON ec.estatusclienteid = l.estatusal
    LEFT JOIN ocupacion o ON o.ocupacionid = l.ocupacionid
   CROSS JOIN LATERAL fcobranzadomicilio(l.clienteid) d
    LEFT JOIN LATERAL (SELECT b.motivobajaid FROM clientebaja b
                        WHERE b.clienteid = l.clienteid AND b.fecha::date <= l.al
                        ORDER BY b.clientebajaid DESC LIMIT 1) ub ON l.estatusal = 3
    LEFT JOIN motivobaja mb ON mb.motivobajaid = ub.motivobajaid
   WHERE (e.tipo IS NULL OR l.tipoclienteid = e.tipo)
     AND (e.estatus IS NULL OR l.estatusal = e.estatus)
   ORDER BY btrim(l.promotor), l.dia, btrim(l.clave), l.clienteid, l.al
$$;
REVOKE EXECUTE ON FUNCTION fexpedientes(integer, date, date, boolean, integer, integer, text, integer) FROM PUBLIC;

-- rexpedientesf(branch, date, type, status, promoter, gender): the files
-- registered on or before the date with their status at it (rules above).
CREATE FUNCTION rexpedientesf(p_sucursalid integer, p_fecha date, p_tipo integer, p_estatus integer,
                              p_promotor text, p_sexo integer)
RETURNS TABLE(clave text, nombre text, direccion text, fecha text, tipo text, estatus text, promotor text,
              sexo text, curp text, fechanac text, ocupacion text, edad text, motivobaja text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(205);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY SELECT * FROM fexpedientes(p_sucursalid, p_fecha, p_fecha, false, p_tipo, p_estatus,
                                          p_promotor, p_sexo);
END
$$;

-- rexpedientesmovs(branch, from, to, type, status, promoter, gender): the
-- registrations and withdrawals dated in the range, FECHA the day of each
-- (rules above); a range backwards holds nothing.
CREATE FUNCTION rexpedientesmovs(p_sucursalid integer, p_desde date, p_hasta date, p_tipo integer,
                                 p_estatus integer, p_promotor text, p_sexo integer)
RETURNS TABLE(clave text, nombre text, direccion text, fecha text, tipo text, estatus text, promotor text,
              sexo text, curp text, fechanac text, ocupacion text, edad text, motivobaja text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(205);
  PERFORM fverificafechas(p_desde, p_hasta);
  RETURN QUERY SELECT * FROM fexpedientes(p_sucursalid, p_desde, p_hasta, true, p_tipo, p_estatus,
                                          p_promotor, p_sexo);
END
$$;
