-- The anti-money-laundering alerts of loan payments: the payment rules of
-- the prevention parameters, and the raiser of a payment entered outside the
-- cash desk (the cash desk's fbuscaalertapld applies the same payment rules
-- to the payments of its transaction). They read only loans and members, so
-- the payment registers of this area call them.

-- The alerts a loan payment raises by the payment rules of the prevention
-- parameters (fparametropld), one row per rule met:
--   * ABONOS EN EL PERIODO: abonosperiodo > 0 and the payments to the same
--     loan dated in the payment's calendar month, up to this one (by id)
--     and this one included, are more than abonosperiodo; cancelled
--     payments and their reversals do not count. Three payments in a month
--     with abonosperiodo 2 raise it on the third only;
--   * LIQUIDACION ANTICIPADA: liquidacionperiodoentrega = 1 and the payment
--     left the loan paid off (status 4) on a date before its first due date
--     (the earliest instalment's).
-- The amount is the payment's.
CREATE FUNCTION falertasabonopld(p_abonoid integer)
RETURNS TABLE(regla text, tipo text, descripcion text, monto numeric, tipooperacion text)
LANGUAGE sql STABLE AS $$
  WITH b AS (
    SELECT b.*, p.noprestamo, p.estatus AS pestatus, p.fechaliquidacion
      FROM abono b JOIN prestamo p ON p.prestamoid = b.prestamoid
     WHERE b.abonoid = p_abonoid AND b.reversoid = 0 AND b.importe > 0),
  prm AS (SELECT * FROM fparametropld()),
  n AS (
    SELECT count(*) AS pagos FROM b
      JOIN abono x ON x.prestamoid = b.prestamoid AND x.abonoid <= b.abonoid
                  AND x.reversoid = 0 AND x.importe > 0
                  AND date_trunc('month', x.fecha) = date_trunc('month', b.fecha)
                  AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = x.abonoid))
  SELECT 'ABONOS EN EL PERIODO', 'INUSUAL',
         'ABONO ' || n.pagos || ' DEL MES AL PRESTAMO ' || b.noprestamo || ' (PERMITIDOS '
           || prm.abonosperiodo || ')',
         b.importe, 'ABONO A PRESTAMO'
    FROM b, prm, n
   WHERE prm.abonosperiodo > 0 AND n.pagos > prm.abonosperiodo
  UNION ALL
  SELECT 'LIQUIDACION ANTICIPADA', 'INUSUAL',
         'PRESTAMO ' || b.noprestamo || ' LIQUIDADO EL ' || to_char(b.fechaliquidacion, 'DD/MM/YYYY')
           || ' ANTES DE SU PRIMER VENCIMIENTO (' || to_char(v.primero, 'DD/MM/YYYY') || ')',
         b.importe, 'ABONO A PRESTAMO'
    FROM b, prm,
         LATERAL (SELECT min(a.fecha) AS primero FROM amortizacion a WHERE a.prestamoid = b.prestamoid) v
   WHERE prm.liquidacionperiodoentrega = 1 AND b.pestatus = 4
     AND b.fechaliquidacion IS NOT NULL AND b.fechaliquidacion < v.primero
$$;
REVOKE EXECUTE ON FUNCTION falertasabonopld(integer) FROM PUBLIC;

-- The alerts a loan payment entered outside the cash desk (transaccionid 0)
-- raises, kept in alertapld with the payment's id, at most one per
-- (payment, rule): the payment rules (falertasabonopld) and the watch list
-- (LISTA PLD, as fbuscaalertapld says) for the payment's member. The
-- registers of such payments call it: fabonoprestamo and fliquidaprestamo.
-- A payment of a cash transaction raises nothing here: the cash desk asks
-- fbuscaalertapld for the whole transaction. Returns how many alerts the
-- payment has.
CREATE FUNCTION fbuscaalertapldabono(p_abonoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  b       record;
  v_lista integer;
  v_grupo text;
  v_suc   integer;
BEGIN
  SELECT x.*, coalesce(nullif(x.clienteid, 0), p.clienteid) AS socio, p.noprestamo
    INTO b FROM abono x JOIN prestamo p ON p.prestamoid = x.prestamoid
   WHERE x.abonoid = p_abonoid;
  IF NOT FOUND OR b.transaccionid <> 0 OR b.reversoid <> 0 OR b.importe <= 0 THEN
    RETURN 0;
  END IF;
  v_grupo := fgrupopldcliente(b.socio);
  v_suc := coalesce((SELECT c.sucursalid FROM cliente c WHERE c.clienteid = b.socio), 0);
  INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, abonoid, sucursalid, tipo, regla,
                        tipooperacion, monto, grupo)
  SELECT b.socio, b.fecha, left(r.descripcion, 255), 0, p_abonoid, v_suc, r.tipo, r.regla,
         r.tipooperacion, r.monto, v_grupo
    FROM falertasabonopld(p_abonoid) r
  ON CONFLICT DO NOTHING;
  v_lista := flistapldcliente(b.socio);
  IF v_lista IS NOT NULL THEN
    INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, abonoid, sucursalid, tipo, regla,
                          tipooperacion, monto, grupo)
    SELECT b.socio, b.fecha,
           left('SOCIO EN LISTA ' || coalesce(t.descripcion, '') || ': '
                || btrim(regexp_replace(l.nombre || ' ' || l.paterno || ' ' || l.materno, '\s+', ' ', 'g'))
                || ' (ABONO AL PRESTAMO ' || b.noprestamo || ')', 255),
           0, p_abonoid, v_suc, 'INUSUAL', 'LISTA PLD', 'ABONO A PRESTAMO', b.importe, v_grupo
      FROM listapld l LEFT JOIN tipolistapld t ON t.tipolistapldid = l.tipolistapldid
     WHERE l.listapldid = v_lista
    ON CONFLICT DO NOTHING;
  END IF;
  RETURN (SELECT count(*) FROM alertapld a WHERE a.transaccionid = 0 AND a.abonoid = p_abonoid);
END
$$;
REVOKE EXECUTE ON FUNCTION fbuscaalertapldabono(integer) FROM PUBLIC;
