-- Demo prevention desk: today's dollar rate (20.00 for the institution),
-- the prevention parameters with 7,500.00 USD as the relevant amount of
-- cash, and the alerts the cash desk's raiser (fbuscaalertapld) writes for
-- a cash deposit of 150,000.00 of the demo member SJ000100 at the head
-- office today (the one-transaction threshold of 100,000.00 and 7,500 USD
-- at 20.00), so that "Monitoreo de alertas" lists them when it opens. The
-- rows are written as the raiser writes them, without the deposit itself:
-- the till, the member's balances and the cash cut of the other demos stay
-- as they are.
INSERT INTO tipocambio(fecha, sucursalid, valor) VALUES (current_date, 0, 20)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO parametropld(claveorganosupervisor, montousd, claveentidad)
SELECT '001002', 7500, '29-001'
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
UPDATE parametropld SET montousd = 7500 WHERE montousd = 0;

-- Both alerts name one transaction number, as the raiser's do: they are one
-- operation, which the relevant-operations report gives once.
INSERT INTO alertapld(clienteid, fecha, descripcion, veinticuatrohoras, transaccionid, sucursalid, tipo,
                      regla, tipooperacion, monto, grupo)
SELECT c.clienteid, current_date, x.descripcion, 0, t.id, c.sucursalid, 'RELEVANTE', x.regla, 'DEPOSITO',
       150000, ''
  FROM cliente c,
       (SELECT utransaccionid(1) AS id) t,
       (VALUES ('UMBRAL 1', 'OPERACION EN EFECTIVO: 150,000.00 (UMBRAL 100,000.00)'),
               ('EFECTIVO USD', 'EFECTIVO DE 150,000.00 >= 7,500.00 USD A 20.00')) x(regla, descripcion)
 WHERE c.clave = 'SJ000100';
