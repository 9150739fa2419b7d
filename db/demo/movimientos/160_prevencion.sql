-- Demo prevention desk: today's dollar rate (20.00 for the institution),
-- the prevention parameters with 7,500.00 USD as the relevant amount of
-- cash, and a cash deposit of 150,000.00 (150 notes of 1,000) of the demo
-- member SJ000100 registered at the till as the cash desk does, which
-- raised its alerts, so that "Monitoreo de alertas" lists them today.
INSERT INTO tipocambio(fecha, sucursalid, valor) VALUES (current_date, 0, 20)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO parametropld(claveorganosupervisor, montousd, claveentidad)
SELECT '001002', 7500, '29-001'
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
UPDATE parametropld SET montousd = 7500 WHERE montousd = 0;

DO $$
DECLARE
  v_ah integer := (SELECT c.contratoid FROM contrato c WHERE c.clienteid = 1 AND c.producto = 'AH'
                    ORDER BY c.contratoid LIMIT 1);
  v_tr integer;
BEGIN
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ah, 'ADM', current_date, 'AH', 150000, 150000, 'DEPOSITO EN VENTANILLA');
  PERFORM itabulacion(1, 1, 150, 1000, 150000, '', '', '', v_tr);
  PERFORM fbuscaalertapld(v_tr);
END
$$;
