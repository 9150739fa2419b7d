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
-- as it was raised, is no more than what that member's own lines took in:
-- his deposits (movimientoahorro tipo 'D', no opposite line, not paid by a
-- disbursement) and his loan payments at the cash desk (abono tipo 0, no
-- opposite line) of the transaction, or, for a sum of 24 hours
-- (veinticuatrohoras = 1), of every transaction whose tabulation was
-- written within the 24 hours up to its own. Another member's lines in the
-- same transactions are never his cash: two transactions each with 100.00
-- for member 1 and 99,000.00 for member 72 give member 1 200.00 of lines,
-- and an alert of 198,200.00 in his name breaks it. A transaction undone
-- since still counts its lines here: they were there when it was raised.
CREATE FUNCTION auditoria.inv_efectivo_socio() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  WITH alertas AS (
    SELECT a.alertapldid, a.clienteid, a.transaccionid, a.monto, a.veinticuatrohoras,
           (SELECT max(r.registrado) FROM public.tabulacion r WHERE r.transaccionid = a.transaccionid) AS momento
      FROM public.alertapld a
     WHERE a.transaccionid > 0
       AND (a.regla LIKE 'UMBRAL %' OR a.regla IN ('EFECTIVO USD', 'NIVEL DE RIESGO'))
  ), lineas AS (
    SELECT m.transaccionid, m.clienteid, m.monto
      FROM public.movimientoahorro m
     WHERE m.tipo = 'D' AND m.reversoid = 0 AND m.dispersionid = 0
    UNION ALL
    SELECT b.transaccionid, coalesce(nullif(b.clienteid, 0), p.clienteid), greatest(b.importe, 0)
      FROM public.abono b JOIN public.prestamo p ON p.prestamoid = b.prestamoid
     WHERE b.tipo = 0 AND b.reversoid = 0
  ), medidas AS (
    SELECT a.alertapldid, a.monto,
           EXISTS (SELECT 1 FROM public.movimientoahorro m
                    WHERE m.transaccionid = a.transaccionid AND m.clienteid = a.clienteid)
           OR EXISTS (SELECT 1 FROM public.abono b JOIN public.prestamo p ON p.prestamoid = b.prestamoid
                       WHERE b.transaccionid = a.transaccionid
                         AND coalesce(nullif(b.clienteid, 0), p.clienteid) = a.clienteid) AS tiene,
           coalesce((SELECT sum(l.monto) FROM lineas l
                      WHERE l.clienteid = a.clienteid
                        AND (l.transaccionid = a.transaccionid
                             OR (a.veinticuatrohoras = 1
                                 AND l.transaccionid IN (SELECT t.transaccionid FROM public.tabulacion t
                                                          WHERE t.registrado > a.momento - interval '24 hours'
                                                            AND t.registrado <= a.momento)))), 0) AS recibido
      FROM alertas a
  )
  SELECT 'alertapld', auditoria.clave('alertapldid', d.alertapldid::text),
         CASE WHEN NOT d.tiene THEN format('efectivo %s de un socio sin movimientos en la transaccion',
                                           auditoria.importe(d.monto))
              ELSE format('efectivo %s, sus movimientos recibieron %s', auditoria.importe(d.monto),
                          auditoria.importe(d.recibido)) END
    FROM medidas d
   WHERE NOT d.tiene OR d.monto > d.recibido
$$;
COMMENT ON FUNCTION auditoria.inv_efectivo_socio() IS
  'El efectivo de una alerta de caja (de una transacción o de 24 horas) es de su socio: el socio tiene movimientos en la transacción y la cifra no pasa de lo que recibieron sus propios depósitos y abonos en ella, o en las 24 horas hasta ella';
