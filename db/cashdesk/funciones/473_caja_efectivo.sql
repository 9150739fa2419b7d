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

-- The cash received in a transaction: its tabulation lines of notes and
-- coins (instruments with a face value) with a positive count; change
-- handed back, cheques and transfers are not cash received.
CREATE FUNCTION fefectivotransaccion(p_transaccionid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(t.importe), 0)
    FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
   WHERE t.transaccionid = p_transaccionid AND i.valor > 0 AND t.cantidad > 0
$$;
REVOKE EXECUTE ON FUNCTION fefectivotransaccion(integer) FROM PUBLIC;

-- The member a transaction served: the lowest member id among its savings
-- movements, loan payments and disbursements; NULL when it has none.
CREATE FUNCTION fclientetransaccion(p_transaccionid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT min(x.clienteid) FROM (
    SELECT m.clienteid FROM movimientoahorro m WHERE m.transaccionid = p_transaccionid
    UNION ALL SELECT b.clienteid FROM abono b WHERE b.transaccionid = p_transaccionid AND b.clienteid > 0
    UNION ALL SELECT d.clienteid FROM dispersion d WHERE d.transaccionid = p_transaccionid
                                                 AND d.clienteid > 0) x
$$;
REVOKE EXECUTE ON FUNCTION fclientetransaccion(integer) FROM PUBLIC;

-- The alerts a registered transaction raises, kept in alertapld; one row per
-- alert. Rule, for every threshold of umbralpld (in id order):
--   * per transaction: the cash received in it (fefectivotransaccion) >=
--     monto;
--   * in 24 hours: the cash received in every transaction of the same member
--     whose tabulation was written within the 24 hours up to this one's,
--     this one included, >= monto.
-- The alerts are written once: asking again for the same transaction
-- returns the alerts already written. A transaction without a member or
-- without cash raises none.
CREATE FUNCTION fbuscaalertapld(p_transaccionid integer)
RETURNS TABLE(alertapldid integer, clienteid integer, descripcion varchar, veinticuatrohoras integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_cliente  integer;
  v_momento  timestamptz;
  v_efectivo numeric;
  v_24h      numeric;
  u          record;
  v_monto    numeric;
BEGIN
  PERFORM fverificapermiso(301);
  IF NOT EXISTS (SELECT 1 FROM alertapld a WHERE a.transaccionid = p_transaccionid)
     AND coalesce(p_transaccionid, 0) > 0 THEN
    v_cliente := fclientetransaccion(p_transaccionid);
    v_efectivo := fefectivotransaccion(p_transaccionid);
    IF v_cliente IS NOT NULL AND v_efectivo > 0 THEN
      SELECT max(t.registrado) INTO v_momento FROM tabulacion t WHERE t.transaccionid = p_transaccionid;
      SELECT coalesce(sum(fefectivotransaccion(x.transaccionid)), 0) INTO v_24h
        FROM (SELECT DISTINCT t.transaccionid FROM tabulacion t
               WHERE t.registrado > v_momento - interval '24 hours' AND t.registrado <= v_momento
                 AND fclientetransaccion(t.transaccionid) = v_cliente) x;
      FOR u IN SELECT * FROM umbralpld ORDER BY umbralpldid LOOP
        v_monto := CASE WHEN u.veinticuatrohoras = 1 THEN v_24h ELSE v_efectivo END;
        IF v_monto >= u.monto THEN
          INSERT INTO alertapld(clienteid, fecha, descripcion, veinticuatrohoras, transaccionid)
          VALUES (v_cliente, current_date,
                  left(u.descripcion || ': ' || to_char(v_monto, 'FM999,999,999,990.00')
                       || ' (UMBRAL ' || to_char(u.monto, 'FM999,999,999,990.00') || ', TRANSACCION '
                       || p_transaccionid || ')', 255),
                  u.veinticuatrohoras, p_transaccionid);
        END IF;
      END LOOP;
    END IF;
  END IF;
  RETURN QUERY SELECT a.alertapldid, a.clienteid, a.descripcion, a.veinticuatrohoras
                 FROM alertapld a WHERE a.transaccionid = p_transaccionid AND p_transaccionid > 0
                ORDER BY a.alertapldid;
END
$$;
