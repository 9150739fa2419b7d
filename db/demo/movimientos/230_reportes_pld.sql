-- Demo for the prevention desk's cash reports and the authority's reports:
-- three transactions of the demo member SJ000100 at the head office today,
-- written as the cash desk writes them (the transaction number, the lines
-- with their folio, the count), each balanced:
--   * a cash deposit of 350,000.00 into her AH account (350 notes of
--     1,000), in "Efectivo 300,000.00 a 500,000.00";
--   * a payment of 2,000.00 to her loan IND-01-000001, 1,000.00 in one note
--     and 1,000.00 by a BANORTE cheque, in "Recuperación de cartera";
--   * a deposit of 600.00 dollars in notes at the day's rate, in "Moneda
--     extranjera", through the instrument DOLARES EN EFECTIVO (kept out of
--     the cash desk's grids: the cash desk does not take foreign currency).
-- Each is handed to the cash desk's alert raiser (fbuscaalertapld) once
-- written, as the cash desk does, so their alerts are the raiser's: the
-- 350,000.00 deposit is a relevant operation (the threshold of 100,000.00
-- and 7,500 USD at 20.00) and brings the member's cash of 24 hours to
-- 501,500.00 (with 040's 1,500.00 and 160's 150,000.00); the payment's
-- 1,000.00 and the dollars' 12,000.00 raise that sum again (502,500.00,
-- 514,500.00). The compliance officer then marks the dollars' alert to be
-- reported, with his observations, as the review window saves it
-- (ualertapld), so the authority's reports list them.
INSERT INTO instrumento(instrumentoid, descripcion, valor, tabulable, moneda, clavepld)
VALUES (18, 'DOLARES EN EFECTIVO', 0, 0, 'USD', '01')
ON CONFLICT (instrumentoid) DO NOTHING;

INSERT INTO tipocambio(fecha, sucursalid, valor) VALUES (current_date, 0, 20)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

DO $$
DECLARE
  v_cliente  integer := (SELECT c.clienteid FROM cliente c WHERE c.clave = 'SJ000100');
  v_ah       integer;
  v_prestamo integer;
  v_tasa     numeric := round(ftipocambio(current_date, 1), 2);
  v_pesos    numeric;
  v_efectivo integer;
  v_abono    integer;
  v_dolares  integer;
  v_tr       integer;
  v_c        record;
BEGIN
  SELECT c.contratoid INTO v_ah FROM contrato c WHERE c.clienteid = v_cliente AND c.producto = 'AH'
   ORDER BY c.contratoid LIMIT 1;
  SELECT p.prestamoid INTO v_prestamo FROM prestamo p
   WHERE p.clienteid = v_cliente AND p.noprestamo = 'IND-01-000001' AND p.estatus = 3;
  IF v_ah IS NULL OR v_prestamo IS NULL THEN
    RETURN;
  END IF;

  v_efectivo := utransaccionid(1);
  PERFORM fdeposito(v_efectivo, v_cliente, 0, v_ah, 'ADM', current_date, 'AH', 350000, 350000,
                    'DEPOSITO EN VENTANILLA');
  PERFORM itabulacion(1, 1, 350, 1000, 350000, '', '', '', v_efectivo);
  PERFORM fbuscaalertapld(v_efectivo);

  v_abono := utransaccionid(1);
  PERFORM fabonoprestamo(v_abono, v_cliente, 0, 0, v_prestamo, 'ADM', current_date, 0, 0, 0, 0, 2000, 2000,
                         0, 0, 0, 0, 0, '');
  PERFORM itabulacion(1, 1, 1, 1000, 1000, '', '', '', v_abono);
  PERFORM itabulacion(1, 16, 1, 1000, 1000, '0004521', 'BANORTE', '0123456789', v_abono);
  PERFORM fbuscaalertapld(v_abono);

  -- 600.00 dollars at the day's rate (20.00: 12,000.00 pesos); no peso
  -- notes, so the deposit has no cash part.
  v_pesos := round(600 * v_tasa, 2);
  v_dolares := utransaccionid(1);
  PERFORM fdeposito(v_dolares, v_cliente, 0, v_ah, 'ADM', current_date, 'AH', v_pesos, 0,
                    'DEPOSITO EN DOLARES');
  INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid)
  VALUES (1, 18, 600, v_tasa, v_pesos, v_dolares);
  PERFORM fbuscaalertapld(v_dolares);

  -- The load runs as the superuser, whom the balance check lets through:
  -- check it here so a change to the rows above cannot leave one unbalanced.
  FOREACH v_tr IN ARRAY ARRAY[v_efectivo, v_abono, v_dolares] LOOP
    SELECT * INTO v_c FROM fcuadretransaccion(v_tr);
    IF v_c.aplicado <> v_c.tabulado THEN
      RAISE EXCEPTION 'La transacción % de la demostración no cuadra: % y %', v_tr, v_c.aplicado, v_c.tabulado;
    END IF;
  END LOOP;

  PERFORM ualertapld(a.alertapldid, 1, a.veinticuatrohoras,
                     'LA SOCIA DEPOSITO DOLARES EN EFECTIVO SIN EXPLICAR SU ORIGEN; SU ACTIVIDAD DECLARADA NO '
                     || 'GENERA INGRESOS EN MONEDA EXTRANJERA')
     FROM alertapld a WHERE a.transaccionid = v_dolares AND a.tipo = 'INUSUAL';
END
$$;
