-- Demo prevention desk: today's dollar rate (20.00 for the institution),
-- the prevention parameters with 7,500.00 USD as the relevant amount of
-- cash, and the cash deposits of the demo member SJ000100 into a savings
-- account of her own (AH 900002, opened a month ago: the other demos'
-- accounts, and the numbers a person's new contracts take, stay as they
-- are), each written as the cash desk writes it (the transaction number,
-- the deposit, its count of notes of 1,000) and then handed to the cash
-- desk's alert raiser (fbuscaalertapld), as the cash desk does after every
-- transaction it registers, so that every alert is one the raiser wrote
-- and names its operation:
--   * a month ago, 120,000.00 at the head office at 10:00: a relevant
--     operation (the one-transaction threshold of 100,000.00);
--   * the same day, 40,000.00 at the NORTE branch (090) at 13:00: with the
--     morning's, 160,000.00 in 24 hours, the unusual alert of the sum
--     (threshold 150,000.00) at NORTE, for the officer's review;
--   * today, 150,000.00 at the head office: the threshold, the 24-hour sum
--     (with today's 1,500.00 of the cash-desk demo, 040) and 7,500 USD at
--     20.00.
-- The operations of a month ago are stamped with that day's hours, as the
-- teller's till stamped them, so the raiser's 24 hours are that day's. So
-- "Monitoreo de alertas" lists today's alerts when it opens, "Mostrar
-- alertas" has last month's at both branches, and the relevant-operations
-- file names each operation, its instrument and its account.
INSERT INTO tipocambio(fecha, sucursalid, valor) VALUES (current_date, 0, 20)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO parametropld(claveorganosupervisor, montousd, claveentidad)
SELECT '001002', 7500, '29-001'
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
UPDATE parametropld SET montousd = 7500 WHERE montousd = 0;

DO $$
DECLARE
  v_cliente integer := (SELECT c.clienteid FROM cliente c WHERE c.clave = 'SJ000100');
  v_mes     date := (current_date - interval '1 month')::date;
  v_ah      integer;
  v_tr      integer;
  v_c       record;
  d         record;
BEGIN
  IF v_cliente IS NULL OR NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = 2) THEN
    RETURN;
  END IF;
  v_ah := icontrato(1, 'ADM', 'AH', 0, v_cliente, 'ADM', 0, 900002, v_mes, v_mes, 0, 0, 0, v_mes, 0, 0, 0, 1);
  FOR d IN SELECT * FROM (VALUES (1, v_mes, v_mes + time '10:00', 120000),
                                 (2, v_mes, v_mes + time '13:00', 40000),
                                 (1, current_date, NULL, 150000)) AS x(sucursal, fecha, hora, monto) LOOP
    v_tr := utransaccionid(d.sucursal);
    PERFORM fdeposito(v_tr, v_cliente, 0, v_ah, 'ADM', d.fecha, 'AH', d.monto, d.monto, 'DEPOSITO EN VENTANILLA');
    PERFORM itabulacion(d.sucursal, 1, d.monto / 1000, 1000, d.monto, '', '', '', v_tr);
    IF d.hora IS NOT NULL THEN
      UPDATE transaccion SET creada = d.hora WHERE transaccionid = v_tr;
      UPDATE tabulacion SET registrado = d.hora WHERE transaccionid = v_tr;
    END IF;
    -- The load runs as the superuser, whom the balance check lets through.
    SELECT * INTO v_c FROM fcuadretransaccion(v_tr);
    IF v_c.aplicado <> v_c.tabulado THEN
      RAISE EXCEPTION 'La transacción % de la demostración no cuadra: % y %', v_tr, v_c.aplicado, v_c.tabulado;
    END IF;
    PERFORM fbuscaalertapld(v_tr);
  END LOOP;
END
$$;
