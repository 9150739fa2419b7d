-- The compliance officer's reports of the alerts raised: the analysis of a
-- date range with the receipt of the operation behind each alert, the
-- alerts of one month as the prevention desk lists them, and the alerts
-- the officer reviews. The alerts of an operation undone at the cash desk
-- count in none of them (ftransaccionanulada, 473_caja_efectivo.sql). An
-- alert of 24 hours shows the sum its rule gives now, the cash of an
-- operation undone since left out (falertapldcifra); its row keeps the
-- figure it was raised with. They
-- read the cash desk's folios and the loan payments, so they live with the
-- cash desk.

-- The receipt behind each alert: the folios of the cash transaction that
-- raised it (transaccionid), or, for an alert raised by a loan payment
-- (abonoid), of the transaction that payment belongs to. A payment entered
-- outside the cash desk has no transaction and no folio, and neither has an
-- alert written by hand: both show empty folio and series. A transaction
-- with several receipts (a deposit and a group payment) shows their numbers
-- in order, "15,16"; its series is the teller's code, the tellers' codes in
-- order when receipts of two tellers share it.
CREATE FUNCTION sanalisisalertas(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(fecha date, clave text, nombre text, movimiento text, folio text, serie text,
              monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1102);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH alertas AS (
    SELECT a.alertapldid, a.fecha, a.clienteid, a.tipooperacion, a.regla, v.monto,
           coalesce(nullif(a.transaccionid, 0), b.transaccionid, 0) AS transaccionid
      FROM alertapld a
      CROSS JOIN LATERAL falertapldcifra(a.veinticuatrohoras, a.transaccionid, a.clienteid, a.monto, a.descripcion) v
      CROSS JOIN LATERAL fanulaciontransaccion(a.transaccionid) z
      LEFT JOIN abono b ON a.transaccionid = 0 AND a.abonoid > 0 AND b.abonoid = a.abonoid
     WHERE (coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid)
       AND a.fecha BETWEEN p_desde AND p_hasta
       AND NOT z.anulada
  ), recibos AS (
    SELECT f.transaccionid,
           string_agg(f.numero::text, ',' ORDER BY f.numero) AS folio,
           string_agg(DISTINCT rtrim(f.serie), ',') AS serie
      FROM folio f
     WHERE f.transaccionid IN (SELECT x.transaccionid FROM alertas x WHERE x.transaccionid > 0)
     GROUP BY f.transaccionid
  )
  SELECT a.fecha, coalesce(c.clave::text, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN btrim(c.razonsocial)
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre,
                                                 '\s+', ' ', 'g')) END, ''),
         CASE WHEN a.tipooperacion = '' THEN a.regla::text ELSE a.tipooperacion::text END,
         coalesce(r.folio, ''), coalesce(r.serie, ''), a.monto
    FROM alertas a
    LEFT JOIN cliente c ON c.clienteid = a.clienteid
    LEFT JOIN recibos r ON r.transaccionid = a.transaccionid
   ORDER BY a.fecha, a.alertapldid
$$;

-- The alerts of a branch (0: every branch) dated in one month of a year,
-- by date and id: date, the member's key and name, the alert's text (what
-- the rule found; the rule's name when the alert carries no text), its
-- amount and the branch's name. A month outside 1 to 12 or a year outside
-- 1 to 9999 (what a box that holds no number sends) has no alerts.
-- (A PL/pgSQL body: the session keeps its query's plan from one call to
-- the next, as the window asks month after month.)
CREATE FUNCTION salertaspld(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(fecha date, clave text, nombre text, alerta text, monto numeric, sucursal text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(1116);
  RETURN QUERY
  WITH mes AS (
    -- The clamps only keep make_date from failing; the WHERE drops the month.
    SELECT make_date(greatest(1, least(p_ejercicio, 9999)), greatest(1, least(p_periodo, 12)), 1) AS desde
     WHERE p_ejercicio BETWEEN 1 AND 9999 AND p_periodo BETWEEN 1 AND 12
  )
  SELECT a.fecha, coalesce(c.clave::text, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN btrim(c.razonsocial)
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre,
                                                 '\s+', ' ', 'g')) END, ''),
         coalesce(nullif(btrim(v.descripcion), ''), a.regla::text), v.monto,
         coalesce(s.nombre::text, '')
    FROM mes m
    JOIN alertapld a ON a.fecha >= m.desde AND a.fecha < (m.desde + interval '1 month')::date
    CROSS JOIN LATERAL falertapldcifra(a.veinticuatrohoras, a.transaccionid, a.clienteid, a.monto, a.descripcion) v
    CROSS JOIN LATERAL fanulaciontransaccion(a.transaccionid) z
    LEFT JOIN cliente c ON c.clienteid = a.clienteid
    LEFT JOIN sucursal s ON s.sucursalid = a.sucursalid
   WHERE (coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid)
     AND NOT z.anulada
   ORDER BY a.fecha, a.alertapldid;
END
$$;

-- The alerts of a branch (0: every branch) dated between two dates, both
-- included, by date and id: id, date, the member's key and name, the
-- operation with the rule that raised the alert, its amount, the member's
-- group and the two marks of the review (0 or 1). The alerts of an
-- operation undone at the cash desk are none to review
-- (ftransaccionanulada, 473_caja_efectivo.sql).
CREATE FUNCTION smonitoreopld(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(alertapldid integer, fecha date, clave text, nombre text, tipooperacion text,
              monto numeric, grupo text, incluir integer, veinticuatrohoras integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1104);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT a.alertapldid, a.fecha, coalesce(c.clave::text, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN btrim(c.razonsocial)
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre,
                                                 '\s+', ' ', 'g')) END, ''),
         CASE WHEN a.tipooperacion = '' THEN a.regla::text
              ELSE a.tipooperacion || ' - ' || a.regla END,
         v.monto, a.grupo::text, a.incluir, a.veinticuatrohoras
    FROM alertapld a
    CROSS JOIN LATERAL falertapldcifra(a.veinticuatrohoras, a.transaccionid, a.clienteid, a.monto, a.descripcion) v
    CROSS JOIN LATERAL fanulaciontransaccion(a.transaccionid) z
    LEFT JOIN cliente c ON c.clienteid = a.clienteid
   WHERE (coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid)
     AND a.fecha BETWEEN p_desde AND p_hasta
     AND NOT z.anulada
   ORDER BY a.fecha, a.alertapldid
$$;
