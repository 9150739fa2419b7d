-- The demo's count of a cash transaction, for this folder's files: what
-- the till received (p_importe above 0) or paid out (below 0), in the
-- largest notes and coins first, what is left below the smallest coin as
-- the rounding line, counted at p_momento, the day of the movements it
-- pays (so that a day's cash figures hold that day's money). A transaction
-- balances with its count at its commit (474_caja_transaccion.sql), as the
-- auditor's transaccion_cuadra asks of the demo too. A function of the
-- session: it goes with the load.
CREATE FUNCTION pg_temp.tabula_demo(p_transaccionid integer, p_sucursalid integer, p_importe numeric,
                                    p_momento timestamptz) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_resto numeric := abs(p_importe);
  v_signo integer := sign(p_importe)::integer;
  v_n     integer;
  i       record;
BEGIN
  FOR i IN SELECT x.instrumentoid, x.valor FROM instrumento x
            WHERE x.valor > 0 AND x.moneda = 'MXN' ORDER BY x.valor DESC, x.instrumentoid LOOP
    v_n := floor(v_resto / i.valor);
    IF v_n > 0 THEN
      PERFORM itabulacion(p_sucursalid, i.instrumentoid, v_signo * v_n, i.valor, v_signo * v_n * i.valor,
                          '', '', '', p_transaccionid);
      v_resto := v_resto - v_n * i.valor;
    END IF;
  END LOOP;
  IF v_resto > 0 THEN
    PERFORM itabulacion(p_sucursalid, 17, v_signo, v_resto, v_signo * v_resto, '', '', '', p_transaccionid);
  END IF;
  UPDATE tabulacion SET registrado = p_momento WHERE transaccionid = p_transaccionid;
  UPDATE transaccion SET creada = p_momento WHERE transaccionid = p_transaccionid;
END
$$;

-- Demo contracts of member SJ000100 (id 1), with their movements made by the
-- cash functions the cash desk calls, each counted at the till on its day:
-- savings on demand moved over the last months, an investment that matures
-- today (its yield and capital go to the savings account, so "Procesar
-- vencimientos" has one to pay or reinvest), the member's share capital
-- and a leasing contract with its first rent paid.
DO $$
DECLARE
  v_ah integer;
  v_in integer;
  v_ps integer;
  v_ar integer;
  v_hoy date := current_date;
  v_mes date := (date_trunc('month', current_date) - interval '3 months')::date;
  v_tr integer;
BEGIN
  v_ah := icontrato(1, 'ADM', 'AH', 0, 1, 'ADM', 0, 0, v_mes, v_mes, 0, 0, 0, v_mes, 0, 0, 0, 1);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ah, 'ADM', v_mes, 'AH', 5000, 5000, 'APERTURA');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 5000, v_mes + time '10:00');
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ah, 'ADM', v_mes + 14, 'AH', 2500.50, 2500.50, '');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 2500.50, (v_mes + 14) + time '10:00');
  v_tr := utransaccionid(1);
  PERFORM fretiro(v_tr, 1, 0, v_ah, 'ADM', v_mes + 40, 'AH', 1200, 1200, '', 0);
  PERFORM pg_temp.tabula_demo(v_tr, 1, -1200, (v_mes + 40) + time '10:00');
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ah, 'ADM', v_mes + 65, 'AH', 3000, 3000, 'AHORRO');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 3000, (v_mes + 65) + time '10:00');

  v_ps := icontrato(1, 'ADM', 'PS', 0, 1, 'ADM', 0, 0, v_mes, v_mes, 0, 0, 0, v_mes, 0, 0, 0, 1);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ps, 'ADM', v_mes, 'PS', 500, 500, 'PARTE SOCIAL');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 500, v_mes + time '10:00');

  -- 50,000.00 at 8.5 % over 91 days, its capital and yield to the savings
  -- account at maturity (action 1).
  v_in := icontrato(1, 'ADM', 'IN', 0, 1, 'ADM', 0, 0, v_hoy - 91, v_hoy, 50000, 8.5, 1, v_hoy - 91,
                    0, 0, v_ah, 4);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_in, 'ADM', v_hoy - 91, 'IN', 50000, 50000, '');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 50000, (v_hoy - 91) + time '10:00');

  -- 12,000.00 at 12 % a year over a year, the first rent paid.
  v_ar := icontrato(1, 'ADM', 'AR', 0, 1, 'ADM', 0, 0, v_mes, (v_mes + interval '1 year')::date,
                    12000, 12, 0, v_mes, 0, 0, 0, 1);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ar, 'ADM', (v_mes + interval '1 month')::date, 'AR',
                    1066.19, 1066.19, 'RENTA 1');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 1066.19, (v_mes + interval '1 month')::date + time '10:00');
END
$$;
