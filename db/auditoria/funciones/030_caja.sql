-- The cash desk's invariants: a transaction against its tabulation, and the
-- cash an alert measured against its member's own lines.

-- A cash transaction balances: what its lines applied (deposits and loan
-- payments received, less withdrawals paid out and the net interest of its
-- maturities, its cancellations' opposite lines counted as the lines they
-- undo) is what its tabulation received, by the one rule of
-- fcuadretransaccion (474_caja_transaccion.sql), whatever wrote the lines:
-- the cash desk, a maturity, a folio's cancellation, an upgrade. Every
-- transaction number that some line, count or maturity names.
CREATE FUNCTION auditoria.inv_transaccion_cuadra() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'transaccion', auditoria.clave('transaccionid', t.transaccionid::text),
         format('aplicado %s, tabulado %s', auditoria.importe(c.aplicado), auditoria.importe(c.tabulado))
    FROM (SELECT x.transaccionid FROM public.transaccion x
          UNION SELECT b.transaccionid FROM public.tabulacion b
          UNION SELECT m.transaccionid FROM public.movimientoahorro m
          UNION SELECT a.transaccionid FROM public.abono a
          UNION SELECT v.transaccionid FROM public.vencimientoinversion v
          UNION SELECT v.transaccionid FROM public.vencimientoinversioncancelado v
          UNION SELECT v.transaccioncancelacion FROM public.vencimientoinversioncancelado v) t
   CROSS JOIN LATERAL public.fcuadretransaccion(t.transaccionid) c
   WHERE t.transaccionid > 0 AND c.aplicado <> c.tabulado
$$;
COMMENT ON FUNCTION auditoria.inv_transaccion_cuadra() IS
  'Toda transacción de caja cuadra: lo que aplicaron sus movimientos (depósitos y abonos recibidos, menos retiros e intereses de vencimientos pagados, sus cancelaciones incluidas) es lo que recibió su tabulación';

-- The cash an alert of the cash desk measured is its member's: the alerts
-- of the cash thresholds (UMBRAL <id>, per transaction or in 24 hours), of
-- the dollars (EFECTIVO USD) and of the highest risk level (NIVEL DE
-- RIESGO) name a member with a line in their transaction, and their amount,
-- as it was raised, is no more than that member could have brought in: in
-- the transaction, or, for a sum of 24 hours (veinticuatrohoras = 1), in
-- every transaction where he has a line whose tabulation was written
-- within the 24 hours up to its own, what his own lines took in (his
-- deposits, movimientoahorro tipo 'D' with no opposite line and not paid
-- by a disbursement, and his loan payments at the cash desk, abono tipo 0
-- with no opposite line) and what the till handed back there (the change
-- of the notes he gave). Another member's lines in the same transactions
-- are never his cash: two transactions each with 100.00 for member 1 and
-- 99,000.00 for member 72 give member 1 at most 200.00, and an alert of
-- 198,200.00 in his name breaks it. A transaction undone since still
-- counts here: its lines were there when the alert was raised.
CREATE FUNCTION auditoria.inv_efectivo_socio() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  WITH alertas AS (
    SELECT a.alertapldid, a.clienteid, a.transaccionid, a.monto, a.veinticuatrohoras,
           (SELECT max(r.registrado) FROM public.tabulacion r WHERE r.transaccionid = a.transaccionid) AS momento
      FROM public.alertapld a
     WHERE a.transaccionid > 0
       AND (a.regla LIKE 'UMBRAL %' OR a.regla IN ('EFECTIVO USD', 'NIVEL DE RIESGO'))
  ), lineas AS (
    -- Every line of a member, with what it took in (0 for a withdrawal or
    -- a disbursement).
    SELECT m.transaccionid, m.clienteid,
           CASE WHEN m.tipo = 'D' AND m.reversoid = 0 AND m.dispersionid = 0 THEN m.monto ELSE 0 END AS monto
      FROM public.movimientoahorro m
    UNION ALL
    SELECT b.transaccionid, coalesce(nullif(b.clienteid, 0), p.clienteid),
           CASE WHEN b.tipo = 0 AND b.reversoid = 0 THEN greatest(b.importe, 0) ELSE 0 END
      FROM public.abono b JOIN public.prestamo p ON p.prestamoid = b.prestamoid
    UNION ALL
    SELECT d.transaccionid, coalesce(nullif(d.clienteid, 0), p.clienteid), 0
      FROM public.dispersion d JOIN public.prestamo p ON p.prestamoid = d.prestamoid
  ), medidas AS (
    SELECT a.alertapldid, a.monto,
           EXISTS (SELECT 1 FROM lineas l WHERE l.transaccionid = a.transaccionid AND l.clienteid = a.clienteid)
             AS tiene,
           (SELECT coalesce(sum(l.monto), 0)
              + coalesce(sum((SELECT -sum(t.importe) FROM public.tabulacion t
                               WHERE t.transaccionid = x.transaccionid AND t.importe < 0)), 0)
              FROM (SELECT DISTINCT l.transaccionid FROM lineas l
                     WHERE l.clienteid = a.clienteid
                       AND (l.transaccionid = a.transaccionid
                            OR (a.veinticuatrohoras = 1
                                AND l.transaccionid IN (SELECT t.transaccionid FROM public.tabulacion t
                                                         WHERE t.registrado > a.momento - interval '24 hours'
                                                           AND t.registrado <= a.momento)))) x
              LEFT JOIN LATERAL (SELECT sum(y.monto) AS monto FROM lineas y
                                  WHERE y.transaccionid = x.transaccionid AND y.clienteid = a.clienteid) l ON true)
             AS tope
      FROM alertas a
  )
  SELECT 'alertapld', auditoria.clave('alertapldid', d.alertapldid::text),
         CASE WHEN NOT d.tiene THEN format('efectivo %s de un socio sin movimientos en la transaccion',
                                           auditoria.importe(d.monto))
              ELSE format('efectivo %s; sus movimientos recibieron, con el cambio que se devolvio, %s',
                          auditoria.importe(d.monto), auditoria.importe(d.tope)) END
    FROM medidas d
   WHERE NOT d.tiene OR d.monto > d.tope
$$;
COMMENT ON FUNCTION auditoria.inv_efectivo_socio() IS
  'El efectivo de una alerta de caja (de una transacción o de 24 horas) es de su socio: el socio tiene movimientos en la transacción y la cifra no pasa de lo que recibieron sus propios depósitos y abonos, más el cambio que se le devolvió, en ella o en las 24 horas hasta ella';
