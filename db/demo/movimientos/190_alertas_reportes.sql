-- Demo for the alert analysis and the alerts list: besides today's alerts
-- of the prevention demo (160), an alert on today's cash deposit of the
-- cash-desk demo (040), which carries that transaction's receipt, and
-- alerts of last month at the head office and at the NORTE branch (090),
-- so that a person can see the receipts in "Analisis de Alertas" and try
-- another month and branch in "Mostrar alertas". Written as the raiser
-- writes alerts, without any operation of their own.
INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla,
                      tipooperacion, monto, grupo)
SELECT c.clienteid, current_date,
       'OPERACION EN EFECTIVO DE SOCIO CON EL NIVEL DE RIESGO MAS ALTO (TRANSACCION ' || t.transaccionid || ')',
       t.transaccionid, 1, 'INUSUAL', 'NIVEL DE RIESGO', 'DEPOSITO', 1500, ''
  FROM cliente c,
       (SELECT min(f.transaccionid) AS transaccionid FROM folio f WHERE f.fecha = current_date) t
 WHERE c.clave = 'SJ000100' AND t.transaccionid IS NOT NULL
ON CONFLICT DO NOTHING;

INSERT INTO alertapld(clienteid, fecha, descripcion, sucursalid, tipo, regla, tipooperacion, monto, grupo)
SELECT c.clienteid, (current_date - interval '1 month')::date, x.descripcion, x.sucursalid, x.tipo, x.regla,
       x.tipooperacion, x.monto, ''
  FROM (VALUES ('SJ000100', 1, 'RELEVANTE', 'UMBRAL 1', 'DEPOSITO', 120000,
                'OPERACION EN EFECTIVO: 120,000.00 (UMBRAL 100,000.00)'),
               (NULL, 2, 'INUSUAL', 'ABONOS EN EL PERIODO', 'ABONO A PRESTAMO', 2500,
                'ABONOS EN EL PERIODO: 4 DE 3 PERMITIDOS')
       ) x(clave, sucursalid, tipo, regla, tipooperacion, monto, descripcion)
  JOIN cliente c ON c.clienteid = coalesce((SELECT k.clienteid FROM cliente k WHERE k.clave = x.clave),
                                           (SELECT max(k.clienteid) FROM cliente k WHERE k.clave <> 'SJ000100'))
 WHERE EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = x.sucursalid);
