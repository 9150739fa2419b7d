-- Cash at the cash desk: a member's cash deposits of the month with the
-- tax on cash deposits they would bear, and the anti-money-laundering
-- alerts a cash transaction raises.

-- A member's cash deposits in the current month and their cash-deposit tax
-- (IDE). Rule (amounts in cents):
--   * efectivo = the cash part (movimientoahorro.efectivo) of the member's
--     savings and investment deposits dated in the current month, leaving
--     out deposits undone by a folio cancellation;
--   * ide = round(greatest(efectivo of the deposits into products that apply
--     the tax (productop.aplicaide = 1) - the member's branch's exempt part
--     (sucursal.parteexentaide), 0) * sucursal.tasaide / 100, 2).
-- The tax is shown at the cash desk; nothing here collects it. Member 0 (or
-- an unknown one) gives 0 and 0. Always one row.
CREATE FUNCTION fdepositomensualefectivo(p_clienteid integer)
RETURNS TABLE(efectivo numeric, ide numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  WITH d AS (
    SELECT coalesce(sum(m.efectivo), 0) AS efectivo,
           coalesce(sum(m.efectivo) FILTER (WHERE p.aplicaide = 1), 0) AS gravable
      FROM movimientoahorro m
      JOIN productop p ON p.clave = m.producto
     WHERE m.clienteid = p_clienteid AND m.tipo = 'D' AND m.reversoid = 0
       AND m.fecha >= date_trunc('month', current_date)::date
       AND m.fecha < (date_trunc('month', current_date) + interval '1 month')::date
       AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid))
  SELECT d.efectivo,
         coalesce(round(greatest(d.gravable - s.parteexentaide, 0) * s.tasaide::numeric / 100, 2), 0)
    FROM d
    LEFT JOIN cliente c ON c.clienteid = p_clienteid
    LEFT JOIN sucursal s ON s.sucursalid = c.sucursalid
$$;

-- Cash undone: the one rule every anti-money-laundering figure reads. A
-- cash transaction whose folios were all cancelled was undone: the till
-- handed its money back (472_caja_cancelacion.sql), so it is no operation of the member's. Nor is a cancellation's own
-- transaction (the money handed back, or taken back for an undone
-- withdrawal). Such a transaction brings no cash into any figure
-- (fefectivotransaccion: the alerts' cash, the 24-hour sum, the
-- relevant-operations report's amounts; the foreign-currency report), and
-- the alerts it raised count in no report nor in the monitoring: they stay
-- in alertapld as they were raised, for the record. The figures worked
-- from savings movements and payments (fdepositomensualefectivo,
-- foperacionesefectivopld, rdepositosefectivo, rrecuperacionpld) leave out
-- by the same token the lines a cancellation undid. A transaction with a
-- folio still standing counts whole. (The cancellation's clause repeats
-- "> 0" so that the partial index on folio.transaccioncancelacion serves
-- it: the reports ask this of every transaction they read.)
-- The rule is written once, as a one-row table (fanulaciontransaccion) that
-- a report reads beside each row (CROSS JOIN LATERAL ... WHERE NOT
-- anulada): the planner folds it into the report's own query, where a call
-- per row of ftransaccionanulada would run a query of its own each time.
CREATE FUNCTION fanulaciontransaccion(p_transaccionid integer) RETURNS TABLE(anulada boolean)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(p_transaccionid, 0) > 0
     AND (EXISTS (SELECT 1 FROM folio f WHERE f.transaccioncancelacion = p_transaccionid
                                              AND f.transaccioncancelacion > 0)
          OR (EXISTS (SELECT 1 FROM folio f WHERE f.transaccionid = p_transaccionid)
              AND NOT EXISTS (SELECT 1 FROM folio f WHERE f.transaccionid = p_transaccionid AND f.cancelado = 0)))
$$;
REVOKE EXECUTE ON FUNCTION fanulaciontransaccion(integer) FROM PUBLIC;
CREATE FUNCTION ftransaccionanulada(p_transaccionid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT z.anulada FROM fanulaciontransaccion(p_transaccionid) z
$$;
REVOKE EXECUTE ON FUNCTION ftransaccionanulada(integer) FROM PUBLIC;

-- The cash received in a transaction, in pesos: its tabulation lines of
-- notes and coins (instruments with a face value) and of foreign currency
-- (instruments in a currency other than MXN, which the desk takes as notes
-- at the day's rate: their importe) with a positive count; 600.00 dollars
-- at 20.00 are 12,000.00 of cash. Change handed back, cheques, transfers
-- and the rounding line are not cash received. An undone transaction
-- (ftransaccionanulada) received none.
CREATE FUNCTION fefectivotransaccion(p_transaccionid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN ftransaccionanulada(p_transaccionid) THEN 0 ELSE coalesce(sum(t.importe), 0) END
    FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
   WHERE t.transaccionid = p_transaccionid AND (i.valor > 0 OR i.moneda <> 'MXN') AND t.cantidad > 0
$$;
REVOKE EXECUTE ON FUNCTION fefectivotransaccion(integer) FROM PUBLIC;

-- The member a transaction served: the lowest member id among its savings
-- movements, loan payments and disbursements; NULL when it has none. (The
-- alerts and the cash figures are each member's: fefectivosocios.)
CREATE FUNCTION fclientetransaccion(p_transaccionid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT min(x.clienteid) FROM (
    SELECT m.clienteid FROM movimientoahorro m WHERE m.transaccionid = p_transaccionid
    UNION ALL SELECT b.clienteid FROM abono b WHERE b.transaccionid = p_transaccionid AND b.clienteid > 0
    UNION ALL SELECT d.clienteid FROM dispersion d WHERE d.transaccionid = p_transaccionid
                                                 AND d.clienteid > 0) x
$$;
REVOKE EXECUTE ON FUNCTION fclientetransaccion(integer) FROM PUBLIC;

-- Each member a transaction served, with the cash he brought into it: one
-- transaction may carry several members' lines (a deposit for one member
-- and a payment for another), and each member's cash is his own lines',
-- never the transaction's whole cash. Rule (amounts in cents), for
-- transaction T, C being the cash it received (fefectivotransaccion: notes,
-- coins and foreign currency with a positive count; an undone transaction
-- received none):
--   1. each savings or investment deposit of T (movimientoahorro tipo 'D',
--      no opposite line, not the deposit a disbursed loan pays:
--      dispersionid = 0), in id order, takes the cash part it was written
--      with (efectivo), at most what is left of C;
--   2. each loan payment of T at the cash desk (abono tipo 0, no opposite
--      line), in id order, takes at most its importe of what is left;
--   3. what is still left goes to the deposits again, in id order, each up
--      to its monto less what step 1 gave it, so that cash received is
--      somebody's even when a line was written without its cash part;
--   4. what is left after every line (the change handed back from what a
--      member brought, notes received for a withdrawal) is the cash of the
--      member whose line took cash first in the order above, or, when none
--      did, of the transaction's lowest member id: the one member of most
--      transactions, who handed it over.
-- A member's cash is the sum of what his lines took (and step 4's); a
-- payment's member is the payment's (abono.clienteid), otherwise its
-- loan's. Every member with a line in T comes back, 0.00 when he brought
-- no cash (a withdrawal, a disbursement), by member id. The members'
-- figures add up to C.
-- 99,100.00 received for a deposit of 100.00 of member 1 and one of
-- 99,000.00 of member 72: 100.00 and 99,000.00, whether or not the
-- deposits carry their cash parts; 2,500.00 received for a deposit of
-- 1,000.00 (cash part 1,000.00) and a payment of 2,000.00: 1,000.00 and
-- 1,500.00; 700 dollars at 20.00 received for a deposit of 12,000.00 and
-- 2,000.00 handed back: 14,000.00, the depositor's.
CREATE FUNCTION fefectivosocios(p_transaccionid integer) RETURNS TABLE(clienteid integer, efectivo numeric)
LANGUAGE sql STABLE AS $$
  WITH recibido AS (
    SELECT fefectivotransaccion(p_transaccionid) AS c
  ), lineas AS (
    SELECT 1 AS paso, m.movimientoid AS id, m.clienteid, greatest(least(m.efectivo, m.monto), 0) AS pide
      FROM movimientoahorro m
     WHERE m.transaccionid = p_transaccionid AND m.tipo = 'D' AND m.reversoid = 0 AND m.dispersionid = 0
    UNION ALL
    SELECT 2, b.abonoid, coalesce(nullif(b.clienteid, 0), p.clienteid), greatest(b.importe, 0)
      FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid
     WHERE b.transaccionid = p_transaccionid AND b.tipo = 0 AND b.reversoid = 0
    UNION ALL
    SELECT 3, m.movimientoid, m.clienteid, greatest(m.monto - greatest(least(m.efectivo, m.monto), 0), 0)
      FROM movimientoahorro m
     WHERE m.transaccionid = p_transaccionid AND m.tipo = 'D' AND m.reversoid = 0 AND m.dispersionid = 0
  ), tomado AS (
    SELECT l.paso, l.id, l.clienteid,
           greatest(0, least(l.pide, r.c - coalesce(sum(l.pide) OVER (ORDER BY l.paso, l.id
                                                                 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),
                                                    0))) AS efectivo
      FROM lineas l CROSS JOIN recibido r
  ), socios AS (
    SELECT m.clienteid FROM movimientoahorro m WHERE m.transaccionid = p_transaccionid
    UNION
    SELECT coalesce(nullif(b.clienteid, 0), p.clienteid)
      FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid WHERE b.transaccionid = p_transaccionid
    UNION
    SELECT coalesce(nullif(d.clienteid, 0), p.clienteid)
      FROM dispersion d JOIN prestamo p ON p.prestamoid = d.prestamoid WHERE d.transaccionid = p_transaccionid
  ), resto AS (
    SELECT r.c - coalesce((SELECT sum(t.efectivo) FROM tomado t), 0) AS sobra,
           coalesce((SELECT t.clienteid FROM tomado t WHERE t.efectivo > 0 ORDER BY t.paso, t.id LIMIT 1),
                    (SELECT min(s.clienteid) FROM socios s)) AS de
      FROM recibido r
  )
  SELECT s.clienteid,
         coalesce((SELECT sum(t.efectivo) FROM tomado t WHERE t.clienteid = s.clienteid), 0)
         + CASE WHEN s.clienteid = x.de THEN greatest(x.sobra, 0) ELSE 0 END
    FROM socios s CROSS JOIN resto x
   WHERE coalesce(p_transaccionid, 0) > 0 AND s.clienteid IS NOT NULL
   ORDER BY s.clienteid
$$;
REVOKE EXECUTE ON FUNCTION fefectivosocios(integer) FROM PUBLIC;

-- A member's cash in a transaction (fefectivosocios); 0.00 when he has no
-- line in it.
CREATE FUNCTION fefectivosocio(p_transaccionid integer, p_clienteid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT e.efectivo FROM fefectivosocios(p_transaccionid) e WHERE e.clienteid = p_clienteid), 0)
$$;
REVOKE EXECUTE ON FUNCTION fefectivosocio(integer, integer) FROM PUBLIC;

-- A member's cash of the 24 hours up to a transaction, the sum the
-- thresholds of 24 hours measure: the member's own cash (fefectivosocios)
-- in every transaction where he has a line and whose tabulation was
-- written within the 24 hours up to this one's, this one included. Another
-- member's lines in the same transactions bring him nothing. An undone
-- transaction brings none, so a cancellation lowers the sum of every alert
-- it fed. 0.00 for a transaction without tabulation, or a member without
-- lines in the 24 hours.
-- Two transactions each with 100.00 for member 1 and 99,000.00 for member
-- 72, then one of 60,000.00 for member 72 alone: member 72 sums 258,000.00
-- at the third, member 1 200.00 at the second.
CREATE FUNCTION fefectivo24horas(p_transaccionid integer, p_clienteid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(fefectivosocio(x.transaccionid, p_clienteid)), 0)
    FROM (SELECT DISTINCT t.transaccionid
            FROM (SELECT max(r.registrado) AS momento FROM tabulacion r WHERE r.transaccionid = p_transaccionid) w
            JOIN tabulacion t ON t.registrado > w.momento - interval '24 hours' AND t.registrado <= w.momento) x
   WHERE EXISTS (SELECT 1 FROM movimientoahorro m WHERE m.transaccionid = x.transaccionid AND m.clienteid = p_clienteid)
      OR EXISTS (SELECT 1 FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid
                  WHERE b.transaccionid = x.transaccionid
                    AND coalesce(nullif(b.clienteid, 0), p.clienteid) = p_clienteid)
$$;
REVOKE EXECUTE ON FUNCTION fefectivo24horas(integer, integer) FROM PUBLIC;

-- An alert's amount and text as the monitoring, the analysis, the month's
-- alerts and the reports to the authority show them. An alert of a
-- threshold of 24 hours (veinticuatrohoras = 1) of a cash transaction
-- shows the sum its rule gives now for the alert's member
-- (fefectivo24horas: the cash of an operation undone since is out of it),
-- and its text names that sum and, when it differs, the one it was raised
-- with: "DEPOSITOS EN 24 HORAS: 163,500.00 (UMBRAL 150,000.00, TRANSACCION
-- 15, AL GENERARSE 514,500.00)". The alert's row keeps the figure as it
-- was raised. Any other alert shows its own amount and text.
CREATE FUNCTION falertapldcifra(p_veinticuatrohoras integer, p_transaccionid integer, p_clienteid integer,
                                p_monto numeric, p_descripcion text)
RETURNS TABLE(monto numeric, descripcion text)
LANGUAGE sql STABLE AS $$
  SELECT x.monto,
         CASE WHEN x.monto = p_monto OR p_descripcion IS NULL THEN p_descripcion
              ELSE (SELECT CASE WHEN t.texto ~ '\)$'
                                THEN left(t.texto, -1) || ', AL GENERARSE ' || t.raised || ')'
                                ELSE t.texto || ' (AL GENERARSE ' || t.raised || ')' END
                      FROM (SELECT replace(p_descripcion, ': ' || to_char(p_monto, 'FM999,999,999,990.00'),
                                           ': ' || to_char(x.monto, 'FM999,999,999,990.00')) AS texto,
                                   to_char(p_monto, 'FM999,999,999,990.00') AS raised) t) END
    FROM (SELECT CASE WHEN p_veinticuatrohoras = 1 AND p_transaccionid > 0
                      THEN fefectivo24horas(p_transaccionid, p_clienteid) ELSE p_monto END AS monto) x
$$;
REVOKE EXECUTE ON FUNCTION falertapldcifra(integer, integer, integer, numeric, text) FROM PUBLIC;

-- The alerts a registered transaction raises, kept in alertapld; one row per
-- alert, at most one alert per (transaction, member, rule). The rules are
-- asked for each member the transaction served (fefectivosocios), in member
-- id order, each with his own figures: his cash is what his own lines took
-- of the cash received (fefectivosocios), his date the earliest of his
-- lines, his operation the kinds of his lines; the branch is the
-- transaction's. Rules:
--   * UMBRAL <id>, for every threshold of umbralpld (in id order):
--     - per transaction, RELEVANTE: the member's cash >= monto; its amount
--       is that cash;
--     - in 24 hours, INUSUAL: the member's cash in every transaction where
--       he has a line and whose tabulation was written within the 24 hours
--       up to this one's, this one included, >= monto; its amount is that
--       sum (fefectivo24horas: another member's lines bring him nothing; an
--       undone transaction brings none; the lists show the sum as it
--       stands, falertapldcifra).
--       It is an alert for the compliance officer's review (several
--       operations that together reach the amount), not a relevant
--       operation of its own: the relevant-operations report leaves it
--       out, and the unusual-operations report takes it only when the
--       officer marks it "Incluir";
--   * EFECTIVO USD, RELEVANTE: parametropld.montousd > 0 and the member's
--     cash >= round(montousd x the dollar's rate of the date (ftipocambio:
--     the latest rate on or before it, the branch's own before the
--     institution's), 2); no rate, no alert. It complements umbralpld:
--     both apply, each with its own alert (7,500 USD at 20.00: 150,000.00
--     alerts, 149,999.99 does not);
--   * LISTA PLD, INUSUAL: the member matches a watch-list person
--     (flistapldcliente), whatever his operation;
--   * NIVEL DE RIESGO, INUSUAL: parametropld.considerarnivelriesgo = 1, the
--     member brought cash and his level (fnivelriesgocliente: the one
--     recorded in "Conoce a tu cliente", else the file's) is the highest
--     (friesgomaximocliente);
--   * the payment rules (falertasabonopld) of the member's loan payments of
--     the transaction: each rule once, for his first payment (by id) that
--     meets it.
-- Two transactions each with 100.00 in cash for member 1 and 99,000.00 for
-- member 72, then 60,000.00 for member 72 alone: member 72's cash of 24
-- hours is 198,000.00 at the second and 258,000.00 at the third, each an
-- alert of 150,000.00 in 24 hours for him; member 1 (200.00) has none.
-- An alert's amount holds what an amount holds: one past it (a transaction
-- or 24 hours that took in more than 999,999,999,999.99) refuses the
-- register in words (fverificacabe) rather than write a smaller figure.
-- Payments entered outside the cash desk raise theirs through
-- fbuscaalertapldabono, which fabonoprestamo and fliquidaprestamo call.
-- Asking again for the same transaction writes only the rules not written
-- yet and returns every alert of the transaction.
CREATE FUNCTION fbuscaalertapld(p_transaccionid integer)
RETURNS TABLE(alertapldid integer, clienteid integer, descripcion varchar, veinticuatrohoras integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_cliente  integer;
  v_efectivo numeric;
  v_24h      numeric;
  v_fecha    date;
  v_sucursal integer;
  v_operacion text;
  v_clases   integer[];
  v_total    numeric;
  v_grupo    text;
  v_tasa     numeric;
  v_lista    integer;
  s          record;
  u          record;
  p          record;
  v_monto    numeric;
BEGIN
  PERFORM fverificapermiso(312);
  IF coalesce(p_transaccionid, 0) <= 0 THEN
    RETURN;
  END IF;
  v_sucursal := (SELECT t.sucursalid FROM transaccion t WHERE t.transaccionid = p_transaccionid);
  SELECT * INTO p FROM fparametropld();
  FOR s IN SELECT * FROM fefectivosocios(p_transaccionid) LOOP
    v_cliente := s.clienteid;
    v_efectivo := s.efectivo;
    -- The member's lines: their earliest date, what they moved and the
    -- kinds of operation they are, in the order the lists name them.
    SELECT min(x.fecha), coalesce(sum(x.monto), 0), array_agg(DISTINCT x.clase)
      INTO v_fecha, v_total, v_clases
      FROM (SELECT m.fecha, m.monto, CASE m.tipo WHEN 'D' THEN 1 ELSE 2 END AS clase
              FROM movimientoahorro m WHERE m.transaccionid = p_transaccionid AND m.clienteid = v_cliente
            UNION ALL
            SELECT b.fecha, greatest(b.importe, 0), 3
              FROM abono b JOIN prestamo r ON r.prestamoid = b.prestamoid
             WHERE b.transaccionid = p_transaccionid AND coalesce(nullif(b.clienteid, 0), r.clienteid) = v_cliente
            UNION ALL
            SELECT d.fecha, d.monto, 4
              FROM dispersion d JOIN prestamo r ON r.prestamoid = d.prestamoid
             WHERE d.transaccionid = p_transaccionid AND coalesce(nullif(d.clienteid, 0), r.clienteid) = v_cliente) x;
    SELECT coalesce(string_agg(k.nombre, ', ' ORDER BY k.clase), 'OPERACION EN CAJA') INTO v_operacion
      FROM (VALUES (1, 'DEPOSITO'), (2, 'RETIRO'), (3, 'ABONO A PRESTAMO'), (4, 'DISPOSICION DE PRESTAMO'))
           k(clase, nombre)
     WHERE k.clase = ANY (v_clases);
    v_fecha := coalesce(v_fecha, current_date);
    v_sucursal := coalesce(v_sucursal,
                           (SELECT min(t.sucursalid) FROM tabulacion t WHERE t.transaccionid = p_transaccionid),
                           (SELECT c.sucursalid FROM cliente c WHERE c.clienteid = v_cliente), 0);
    v_grupo := fgrupopldcliente(v_cliente);

    IF v_efectivo > 0 THEN
      v_24h := fefectivo24horas(p_transaccionid, v_cliente);
      FOR u IN SELECT * FROM umbralpld ORDER BY umbralpldid LOOP
        v_monto := CASE WHEN u.veinticuatrohoras = 1 THEN v_24h ELSE v_efectivo END;
        IF v_monto >= u.monto THEN
          INSERT INTO alertapld(clienteid, fecha, descripcion, veinticuatrohoras, transaccionid, sucursalid,
                                tipo, regla, tipooperacion, monto, grupo)
          VALUES (v_cliente, v_fecha,
                  left(u.descripcion || ': ' || to_char(v_monto, 'FM999,999,999,990.00')
                       || ' (UMBRAL ' || to_char(u.monto, 'FM999,999,999,990.00') || ', TRANSACCION '
                       || p_transaccionid || ')', 255),
                  u.veinticuatrohoras, p_transaccionid, v_sucursal,
                  CASE WHEN u.veinticuatrohoras = 1 THEN 'INUSUAL' ELSE 'RELEVANTE' END, 'UMBRAL ' || u.umbralpldid,
                  v_operacion,
                  fverificacabe(v_monto, 'El importe de la alerta UMBRAL ' || u.umbralpldid || ' de la transacción '
                                         || p_transaccionid),
                  v_grupo)
          ON CONFLICT DO NOTHING;
        END IF;
      END LOOP;

      IF coalesce(p.montousd, 0) > 0 THEN
        v_tasa := ftipocambio(v_fecha, v_sucursal);
        IF v_tasa IS NOT NULL AND v_efectivo >= round(p.montousd * v_tasa, 2) THEN
          INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla,
                                tipooperacion, monto, grupo)
          VALUES (v_cliente, v_fecha,
                  left('EFECTIVO DE ' || to_char(v_efectivo, 'FM999,999,999,990.00') || ' >= '
                       || to_char(p.montousd, 'FM999,999,999,990.00') || ' USD A '
                       || to_char(v_tasa, 'FM999,990.009999') || ' (TRANSACCION ' || p_transaccionid || ')', 255),
                  p_transaccionid, v_sucursal, 'RELEVANTE', 'EFECTIVO USD', v_operacion,
                  fverificacabe(v_efectivo, 'El importe de la alerta EFECTIVO USD de la transacción '
                                            || p_transaccionid),
                  v_grupo)
          ON CONFLICT DO NOTHING;
        END IF;
      END IF;

      IF coalesce(p.considerarnivelriesgo, 0) = 1 AND friesgomaximocliente(v_cliente) THEN
        INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla,
                              tipooperacion, monto, grupo)
        VALUES (v_cliente, v_fecha,
                'OPERACION EN EFECTIVO DE SOCIO CON EL NIVEL DE RIESGO MAS ALTO (TRANSACCION '
                  || p_transaccionid || ')',
                p_transaccionid, v_sucursal, 'INUSUAL', 'NIVEL DE RIESGO', v_operacion,
                fverificacabe(v_efectivo, 'El importe de la alerta NIVEL DE RIESGO de la transacción '
                                          || p_transaccionid),
                v_grupo)
        ON CONFLICT DO NOTHING;
      END IF;
    END IF;

    v_lista := flistapldcliente(v_cliente);
    IF v_lista IS NOT NULL THEN
      INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla,
                            tipooperacion, monto, grupo)
      SELECT v_cliente, v_fecha,
             left('SOCIO EN LISTA ' || coalesce(t.descripcion, '') || ': '
                  || btrim(regexp_replace(l.nombre || ' ' || l.paterno || ' ' || l.materno, '\s+', ' ', 'g'))
                  || ' (TRANSACCION ' || p_transaccionid || ')', 255),
             p_transaccionid, v_sucursal, 'INUSUAL', 'LISTA PLD', v_operacion,
             fverificacabe(greatest(v_total, v_efectivo), 'El importe de la alerta LISTA PLD de la transacción '
                                                          || p_transaccionid),
             v_grupo
        FROM listapld l LEFT JOIN tipolistapld t ON t.tipolistapldid = l.tipolistapldid
       WHERE l.listapldid = v_lista
      ON CONFLICT DO NOTHING;
    END IF;

    INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, abonoid, sucursalid, tipo, regla,
                          tipooperacion, monto, grupo)
    SELECT DISTINCT ON (r.regla) v_cliente, v_fecha, left(r.descripcion || ' (TRANSACCION ' || p_transaccionid || ')', 255),
           p_transaccionid, b.abonoid, v_sucursal, r.tipo, r.regla, v_operacion, r.monto, v_grupo
      FROM abono b JOIN prestamo x ON x.prestamoid = b.prestamoid, LATERAL falertasabonopld(b.abonoid) r
     WHERE b.transaccionid = p_transaccionid AND coalesce(nullif(b.clienteid, 0), x.clienteid) = v_cliente
     ORDER BY r.regla, b.abonoid
    ON CONFLICT DO NOTHING;
  END LOOP;
  RETURN QUERY SELECT a.alertapldid, a.clienteid, a.descripcion, a.veinticuatrohoras
                 FROM alertapld a WHERE a.transaccionid = p_transaccionid AND p_transaccionid > 0
                ORDER BY a.alertapldid;
END
$$;
