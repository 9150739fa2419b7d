-- The reports of operations to the money-laundering authority: relevant
-- operations (the operations that raised RELEVANTE alerts), unusual
-- operations (those with INUSUAL alerts the compliance officer marked
-- "Incluir") and worrying internal operations (the notes in ipreocupante),
-- each in the authority's 41 columns, one record per operation, and the
-- file the institution hands in, composed from the same rows. They read the
-- cash desk's transactions and tabulation, so they live with the cash desk.
--
-- The official layout is not at hand: the columns follow the fields the
-- report windows list, as a documented best effort.

-- The 41 fields of the operations of one report, one row per operation in
-- the report's order (date, then id of its first alert), every field a
-- text.
--
-- An operation undone at the cash desk is none: the alerts of a
-- transaction whose folios were all cancelled are left out
-- (ftransaccionanulada, 473_caja_efectivo.sql).
-- An operation is reported once, whatever alerts it raised: the alerts of
-- one member in one cash transaction (transaccionid) are one operation (a
-- transaction that served two members holds one operation of each), those
-- of one loan
-- payment entered outside the cash desk (abonoid) another, and an alert
-- that names neither is one of its own. The relevant report takes the
-- RELEVANTE alerts except the sums of 24 hours (the rules UMBRAL <id> of
-- the thresholds with veinticuatrohoras = 1, whatever type an older alert
-- was written with): a sum of several operations is the officer's to
-- review, not an operation. The unusual report takes the INUSUAL alerts
-- marked "Incluir". The operation's row takes the branch, member and date
-- of its first alert (by date and id).
--
-- Fields:
--   0 report type: 1 relevant, 2 unusual, 3 worrying (p_tipo);
--   1 period: relevant, the year and month of the end date (yyyymm); the
--     others, the end date (yyyymmdd);
--   2 folio: the row's number in the report, six digits ('000001', ...);
--   3, 4 the supervisor's key and the institution's key (parametropld 1;
--     empty when there is no row 1);
--   5 the locality of the operation's branch in the supervisor's catalogue:
--     sucursal.localidadpld, or when empty the key our catalogue gives the
--     branch's municipality (state in two digits, municipality in at least
--     four); empty when the catalogue does not hold that key;
--   6 the branch's id;
--   7 the operation type (tipooperacionpld): an alert raised by a loan
--     payment (abonoid) is a payment, '06'; one raised by a cash transaction
--     takes the first operation of the alert's member in it, looking first
--     for a deposit ('01'), then a withdrawal ('02'), a loan payment ('06')
--     and a disbursement ('05'); lines that undo another (reversoid) do not count;
--     empty when there is none;
--   8 the instrument (instrumento.clavepld) the transaction received most
--     of: the positive tabulation lines summed by key, the largest sum (ties
--     by key); empty without tabulation. A payment's transaction is the
--     payment's;
--   9 the account of the operation of field 7: the contract number of the
--     savings movement, the loan number of the payment; empty otherwise;
--  10 the operation's amount in the currency of field 11, two decimals, no
--     thousands separator. In pesos it is the largest amount of its alerts
--     (what the rules measured of the operation: the cash of a cash
--     transaction, the payment's amount), a sum of 24 hours counting as
--     its member's cash in its own transaction (fefectivosocios). In a
--     foreign currency it is that amount at the rate its transaction's
--     lines were counted at: round(pesos x the lines' foreign amount /
--     their pesos, 2); a 600.00 dollar deposit counted at 20.00 (12,000.00
--     pesos) is 600.00;
--  11 the currency: an operation whose transaction was counted wholly in
--     one foreign currency (every tabulation line, received or handed back,
--     the rounding line aside) is reported in that currency (its ISO key,
--     instrumento.moneda); any other operation in pesos, MXN. An operation
--     paid partly in a foreign currency and partly in pesos (change in
--     pesos included) is reported in pesos with its whole amount: the
--     record holds one amount in one currency, and the operation's amount
--     in pesos is the one its books hold, neither split nor converted at a
--     rate nobody applied to its pesos. Field 8 still names the instrument
--     it received most of;
--  12 the date of the operation of field 7 (yyyymmdd), the alert's when none;
--  13 the date the first alert was raised (yyyymmdd);
--  14-27 the member: nationality 1 Mexican (nacionalidadid 1), 2 other,
--     empty unknown; person type 1 person, 2 company; a company's name, a
--     person's name and surnames; RFC; CURP; birth or incorporation date
--     (empty while it keeps the file's default 1900-01-01); street with its
--     numbers; colonia; municipality; home phone, else mobile, else work;
--     the occupation's activity code (ocupacion.dato1) when above 0;
--  28-32 the insurance agent of parametropld 1;
--  33-38 related accounts and persons: none are kept, all empty;
--  39 what the operation was: the operation and the texts of its alerts,
--     "OP: TEXTO / TEXTO", or the one it has; a sum of 24 hours's text
--     names the sum as it stands (falertapldcifra);
--  40 why it is reported: the observations of its alerts, " / " between.
-- A worrying note (p_tipo 3) has no operation: fields 7, 8, 9 and 11 are
-- empty, the amount 0.00, both dates the note's; the member is the one the
-- user who wrote it is (usuario.clienteid), or, when the user is no member,
-- field 17 carries the user's name and the rest of 14-27 is empty; 39 says
-- OPERACION INTERNA PREOCUPANTE and 40 holds the note.
-- A ";", "|", CR or LF inside any value becomes a blank, so that no value
-- breaks the file's fields or records; values are trimmed.
CREATE FUNCTION fropcampos(p_tipo integer, p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(tiporeporte text, periodo text, folio text, organosupervisor text, claveentidad text,
              localidad text, sucursal text, tipooperacion text, instrumento text, cuenta text,
              monto text, moneda text, fechaoperacion text, fechadeteccion text, nacionalidad text,
              tipopersona text, razonsocial text, nombre text, paterno text, materno text, rfc text,
              curp text, fechanacimiento text, domicilio text, colonia text, ciudad text, telefono text,
              actividad text, nombreagente text, paternoagente text, maternoagente text, rfcagente text,
              curpagente text, consecutivo text, cuentarelacionada text, claverelacionada text,
              nombrerelacionado text, paternorelacionado text, maternorelacionado text,
              descripcion text, razones text)
LANGUAGE sql STABLE AS $$
  WITH alertas AS (
    SELECT a.alertapldid, a.fecha, a.sucursalid, a.clienteid, a.transaccionid, a.abonoid,
           coalesce(nullif(a.transaccionid, 0), b.transaccionid, 0) AS tabulada,
           CASE WHEN a.transaccionid > 0 THEN 'T' || a.transaccionid || ' ' || coalesce(a.clienteid, 0)
                WHEN a.abonoid > 0 THEN 'A' || a.abonoid
                ELSE 'X' || a.alertapldid END AS operacion,
           EXISTS (SELECT 1 FROM umbralpld u
                    WHERE u.veinticuatrohoras = 1 AND a.regla = 'UMBRAL ' || u.umbralpldid) AS suma24,
           a.monto, btrim(a.tipooperacion) AS tipooperacion, btrim(v.descripcion) AS texto,
           btrim(a.observaciones) AS observaciones
      FROM alertapld a
      CROSS JOIN LATERAL falertapldcifra(a.veinticuatrohoras, a.transaccionid, a.clienteid, a.monto, a.descripcion) v
      CROSS JOIN LATERAL fanulaciontransaccion(a.transaccionid) z
      LEFT JOIN abono b ON a.transaccionid = 0 AND a.abonoid > 0 AND b.abonoid = a.abonoid
     WHERE p_tipo IN (1, 2)
       AND a.tipo = CASE p_tipo WHEN 1 THEN 'RELEVANTE' ELSE 'INUSUAL' END
       AND (p_tipo = 1 OR a.incluir = 1)
       AND a.fecha BETWEEN p_desde AND p_hasta
       AND (coalesce(p_sucursalid, 0) = 0 OR a.sucursalid = p_sucursalid)
       AND NOT z.anulada
  ), operaciones AS (
    SELECT (array_agg(a.alertapldid ORDER BY a.fecha, a.alertapldid))[1] AS id,
           min(a.fecha) AS fecha,
           (array_agg(a.sucursalid ORDER BY a.fecha, a.alertapldid))[1] AS sucursalid,
           (array_agg(a.clienteid ORDER BY a.fecha, a.alertapldid))[1] AS clienteid,
           (array_agg(a.transaccionid ORDER BY a.fecha, a.alertapldid))[1] AS transaccionid,
           (array_agg(a.abonoid ORDER BY a.fecha, a.alertapldid))[1] AS abonoid,
           (array_agg(a.tabulada ORDER BY a.fecha, a.alertapldid))[1] AS tabulada,
           max(CASE WHEN a.suma24 THEN fefectivosocio(a.tabulada, a.clienteid) ELSE a.monto END) AS monto,
           (array_agg(a.tipooperacion ORDER BY a.fecha, a.alertapldid))[1] AS tipooperacion,
           coalesce(string_agg(nullif(a.texto, ''), ' / ' ORDER BY a.fecha, a.alertapldid), '') AS texto,
           string_agg(nullif(a.observaciones, ''), ' / ' ORDER BY a.fecha, a.alertapldid) AS razones
      FROM alertas a
     WHERE NOT (p_tipo = 1 AND a.suma24)
     GROUP BY a.operacion
  ), ops AS (
    SELECT o.id, o.fecha, o.sucursalid, o.clienteid, o.transaccionid, o.abonoid, o.tabulada, o.monto,
           CASE WHEN o.tipooperacion <> '' AND o.texto <> '' THEN o.tipooperacion || ': ' || o.texto
                ELSE o.tipooperacion || o.texto END AS descripcion,
           o.razones, NULL::text AS usuarionombre
      FROM operaciones o
    UNION ALL
    SELECT i.ipreocupanteid, i.fecha, u.sucursalid, nullif(u.clienteid, 0), 0, 0, 0, 0,
           'OPERACION INTERNA PREOCUPANTE', i.concepto::text, coalesce(u.nombre::text, '')
      FROM ipreocupante i
      LEFT JOIN usuario u ON u.serie = i.usuario
     WHERE p_tipo = 3
       AND i.fecha BETWEEN p_desde AND p_hasta
       AND (coalesce(p_sucursalid, 0) = 0 OR u.sucursalid = p_sucursalid)
  ), filas AS (
    SELECT row_number() OVER (ORDER BY o.fecha, o.id) AS n, o.*
      FROM ops o
  ), campos AS (
    SELECT f.n, ARRAY[
      p_tipo::text,
      to_char(p_hasta, CASE WHEN p_tipo = 1 THEN 'YYYYMM' ELSE 'YYYYMMDD' END),
      lpad(f.n::text, 6, '0'),
      p.claveorganosupervisor, p.claveentidad,
      l.clave,
      f.sucursalid::text,
      op.clave, ins.clavepld, op.cuenta,
      to_char(CASE WHEN mon.moneda IS NULL THEN f.monto
                   ELSE round(f.monto * mon.cantidad / mon.importe, 2) END, 'FM9999999999990.00'),
      CASE WHEN p_tipo = 3 THEN '' ELSE coalesce(mon.moneda, 'MXN') END,
      to_char(coalesce(op.fecha, f.fecha), 'YYYYMMDD'),
      to_char(f.fecha, 'YYYYMMDD'),
      CASE WHEN c.clienteid IS NULL OR c.nacionalidadid IS NULL THEN ''
           WHEN c.nacionalidadid = 1 THEN '1' ELSE '2' END,
      CASE WHEN c.clienteid IS NULL THEN '' WHEN c.personaid = 2 THEN '2' ELSE '1' END,
      CASE WHEN c.personaid = 2 THEN c.razonsocial END,
      CASE WHEN c.clienteid IS NULL THEN f.usuarionombre WHEN c.personaid <> 2 THEN c.nombre END,
      CASE WHEN c.personaid <> 2 THEN c.paterno END,
      CASE WHEN c.personaid <> 2 THEN c.materno END,
      c.rfc, c.curp,
      CASE WHEN c.fechanacimiento > DATE '1900-01-01' THEN to_char(c.fechanacimiento, 'YYYYMMDD') END,
      regexp_replace(concat_ws(' ', btrim(c.calle), btrim(c.noext), btrim(c.noint)), '\s+', ' ', 'g'),
      co.nombre, mu.nombre,
      coalesce(nullif(btrim(c.telefonocasa), ''), nullif(btrim(c.celular), ''), c.telefonotrabajo),
      CASE WHEN oc.dato1 > 0 THEN oc.dato1::text END,
      p.nombreagente, p.paternoagente, p.maternoagente, p.rfcagente, p.curpagente,
      '', '', '', '', '', '',
      f.descripcion, f.razones]::text[] AS v
      FROM filas f
      LEFT JOIN parametropld p ON p.parametropldid = 1
      LEFT JOIN sucursal s ON s.sucursalid = f.sucursalid
      LEFT JOIN localidadpld l
        ON l.clave = CASE WHEN btrim(s.localidadpld) <> '' THEN btrim(s.localidadpld)
                          ELSE lpad(s.estadoid::text, 2, '0')
                               || lpad(s.municipioid::text, greatest(4, length(s.municipioid::text)), '0') END
      LEFT JOIN cliente c ON c.clienteid = f.clienteid
      LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
      LEFT JOIN municipio mu ON mu.municipioid = c.municipioid
      LEFT JOIN ocupacion oc ON oc.ocupacionid = c.ocupacionid
      -- The operation behind the alert: the payment that raised it, or the
      -- transaction's first operation in the order of field 7.
      LEFT JOIN LATERAL (
        SELECT x.clave, x.cuenta, x.fecha
          FROM (SELECT CASE m.tipo WHEN 'D' THEN 1 ELSE 2 END AS orden, m.movimientoid AS id,
                       CASE m.tipo WHEN 'D' THEN '01' ELSE '02' END AS clave,
                       k.nocontrato::text AS cuenta, m.fecha
                  FROM movimientoahorro m
                  JOIN contrato k ON k.contratoid = m.contratoid
                 WHERE f.transaccionid > 0 AND m.transaccionid = f.transaccionid AND m.reversoid = 0
                   AND m.clienteid = f.clienteid
                UNION ALL
                SELECT 3, b.abonoid, '06', pr.noprestamo::text, b.fecha
                  FROM abono b
                  JOIN prestamo pr ON pr.prestamoid = b.prestamoid
                 WHERE (f.transaccionid > 0 AND b.transaccionid = f.transaccionid AND b.reversoid = 0
                        AND coalesce(nullif(b.clienteid, 0), pr.clienteid) = f.clienteid)
                    OR (f.transaccionid = 0 AND f.abonoid > 0 AND b.abonoid = f.abonoid)
                UNION ALL
                SELECT 4, d.dispersionid, '05', '', d.fecha
                  FROM dispersion d
                  JOIN prestamo pd ON pd.prestamoid = d.prestamoid
                 WHERE f.transaccionid > 0 AND d.transaccionid = f.transaccionid AND d.reversoid = 0
                   AND coalesce(nullif(d.clienteid, 0), pd.clienteid) = f.clienteid) x
         ORDER BY x.orden, x.id
         LIMIT 1) op ON true
      -- What the transaction received most of, by the supervisor's
      -- instrument key.
      LEFT JOIN LATERAL (
        SELECT k.clavepld
          FROM (SELECT i.clavepld, i.moneda, sum(t.importe) AS importe,
                       sum(sum(t.importe)) OVER (PARTITION BY i.clavepld) AS total
                  FROM tabulacion t
                  JOIN instrumento i ON i.instrumentoid = t.instrumentoid
                 WHERE f.tabulada > 0 AND t.transaccionid = f.tabulada AND t.cantidad > 0
                   AND i.clavepld <> ''
                 GROUP BY i.clavepld, i.moneda) k
         ORDER BY k.total DESC, k.clavepld, k.importe DESC, k.moneda
         LIMIT 1) ins ON true
      -- The one foreign currency the whole transaction was counted in, with
      -- its foreign amount and its pesos (none when pesos take part).
      LEFT JOIN LATERAL (
        SELECT min(i.moneda) AS moneda, sum(t.cantidad) AS cantidad, sum(t.importe) AS importe
          FROM tabulacion t
          JOIN instrumento i ON i.instrumentoid = t.instrumentoid
         WHERE f.tabulada > 0 AND t.transaccionid = f.tabulada AND t.instrumentoid <> 17
        HAVING count(DISTINCT i.moneda) = 1 AND min(i.moneda) <> 'MXN' AND sum(t.importe) <> 0) mon ON true
  ), limpios AS (
    SELECT c.n, ARRAY(SELECT btrim(translate(coalesce(u.valor, ''), E';|\r\n', '    '))
                        FROM unnest(c.v) WITH ORDINALITY u(valor, i)
                       ORDER BY u.i) AS v
      FROM campos c
  )
  SELECT v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
         v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27],
         v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35], v[36], v[37], v[38], v[39], v[40],
         v[41]
    FROM limpios
   ORDER BY n
$$;
REVOKE EXECUTE ON FUNCTION fropcampos(integer, integer, date, date) FROM PUBLIC;

-- The shape of a report's row, the 41 fields of fropcampos, named once for
-- the three reports that return it.
CREATE VIEW vropfila AS SELECT * FROM fropcampos(0, 0, NULL, NULL) WHERE false;

-- Relevant operations: the operations of the branch (0: every branch) with
-- RELEVANTE alerts (sums of 24 hours aside) dated from p_desde to p_hasta,
-- both included, each once, by date and id.
CREATE FUNCTION ropr(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS SETOF vropfila
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1106);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT * FROM fropcampos(1, p_sucursalid, p_desde, p_hasta)
$$;

-- Unusual operations: the operations with INUSUAL alerts marked "Incluir"
-- (incluir = 1) of the branch (0: every branch) dated in the range, each
-- once, by date and id.
CREATE FUNCTION ropi(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS SETOF vropfila
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1107);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT * FROM fropcampos(2, p_sucursalid, p_desde, p_hasta)
$$;

-- Worrying internal operations: the notes (ipreocupante) dated in the range
-- written by users of the branch (usuario.sucursalid; 0: every branch), by
-- date and id.
CREATE FUNCTION ropp(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS SETOF vropfila
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1108);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT * FROM fropcampos(3, p_sucursalid, p_desde, p_hasta)
$$;

-- The authority's files: the rows of the report, each its 41 fields joined
-- by ";" in column order, the records joined by CR LF in folio order, with
-- no header and no line end after the last (the window adds it). Always one
-- row; an empty text when the report has no rows.
CREATE FUNCTION froplayout(p_tipo integer, p_sucursalid integer, p_desde date, p_hasta date)
RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(string_agg(array_to_string(ARRAY(SELECT j.value
                                                     FROM json_each_text(row_to_json(r)) WITH ORDINALITY j(key, value, i)
                                                    ORDER BY j.i), ';', ''),
                             E'\r\n' ORDER BY r.folio), '')
    FROM fropcampos(p_tipo, p_sucursalid, p_desde, p_hasta) r
$$;
REVOKE EXECUTE ON FUNCTION froplayout(integer, integer, date, date) FROM PUBLIC;

CREATE FUNCTION roprlayout(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1106);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT froplayout(1, p_sucursalid, p_desde, p_hasta)
$$;

CREATE FUNCTION ropilayout(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1107);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT froplayout(2, p_sucursalid, p_desde, p_hasta)
$$;

CREATE FUNCTION ropplayout(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1108);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT froplayout(3, p_sucursalid, p_desde, p_hasta)
$$;
