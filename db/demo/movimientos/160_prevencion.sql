-- Demo prevention desk: today's dollar rate (20.00 for the institution),
-- the prevention parameters with 7,500.00 USD as the relevant amount of
-- cash, and a cash deposit of 150,000.00 of the demo member SJ000100 at the
-- head office today, written as the cash desk writes it (the transaction
-- number, the deposit, its count of 150 notes of 1,000) into a savings
-- account of its own (AH 900002: the other demos' accounts, and the numbers
-- a person's new contracts take, stay as they are), with the alerts the
-- cash desk's raiser (fbuscaalertapld) writes for it (the one-transaction
-- threshold of 100,000.00, and 7,500 USD at 20.00), so that "Monitoreo de
-- alertas" lists them when it opens and the relevant-operations file names
-- the operation, its instrument and its account.
INSERT INTO tipocambio(fecha, sucursalid, valor) VALUES (current_date, 0, 20)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO parametropld(claveorganosupervisor, montousd, claveentidad)
SELECT '001002', 7500, '29-001'
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
UPDATE parametropld SET montousd = 7500 WHERE montousd = 0;

DO $$
DECLARE
  v_cliente integer := (SELECT c.clienteid FROM cliente c WHERE c.clave = 'SJ000100');
  v_ah      integer;
  v_tr      integer;
  v_c       record;
BEGIN
  IF v_cliente IS NULL THEN
    RETURN;
  END IF;
  v_ah := icontrato(1, 'ADM', 'AH', 0, v_cliente, 'ADM', 0, 900002, current_date, current_date, 0, 0, 0,
                    current_date, 0, 0, 0, 1);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, v_cliente, 0, v_ah, 'ADM', current_date, 'AH', 150000, 150000, 'DEPOSITO EN VENTANILLA');
  PERFORM itabulacion(1, 1, 150, 1000, 150000, '', '', '', v_tr);
  -- The load runs as the superuser, whom the balance check lets through.
  SELECT * INTO v_c FROM fcuadretransaccion(v_tr);
  IF v_c.aplicado <> v_c.tabulado THEN
    RAISE EXCEPTION 'La transacción % de la demostración no cuadra: % y %', v_tr, v_c.aplicado, v_c.tabulado;
  END IF;
  PERFORM fbuscaalertapld(v_tr);
END
$$;
