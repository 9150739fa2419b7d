-- Demo contracts of member SJ000100 (id 1), with their movements made by the
-- cash functions the cash desk calls: savings on demand moved over the last
-- months, an investment that matures today (its yield and capital go to the
-- savings account, so "Procesar vencimientos" has one to pay or reinvest),
-- the member's share capital and a leasing contract with its first rent paid.
DO $$
DECLARE
  v_ah integer;
  v_in integer;
  v_ps integer;
  v_ar integer;
  v_hoy date := current_date;
  v_mes date := (date_trunc('month', current_date) - interval '3 months')::date;
BEGIN
  v_ah := icontrato(1, 'ADM', 'AH', 0, 1, 'ADM', 0, 0, v_mes, v_mes, 0, 0, 0, v_mes, 0, 0, 0, 1);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_ah, 'ADM', v_mes, 'AH', 5000, 5000, 'APERTURA');
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_ah, 'ADM', v_mes + 14, 'AH', 2500.50, 2500.50, '');
  PERFORM fretiro(utransaccionid(1), 1, 0, v_ah, 'ADM', v_mes + 40, 'AH', 1200, 1200, '', 0);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_ah, 'ADM', v_mes + 65, 'AH', 3000, 3000, 'AHORRO');

  v_ps := icontrato(1, 'ADM', 'PS', 0, 1, 'ADM', 0, 0, v_mes, v_mes, 0, 0, 0, v_mes, 0, 0, 0, 1);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_ps, 'ADM', v_mes, 'PS', 500, 500, 'PARTE SOCIAL');

  -- 50,000.00 at 8.5 % over 91 days, its capital and yield to the savings
  -- account at maturity (action 1).
  v_in := icontrato(1, 'ADM', 'IN', 0, 1, 'ADM', 0, 0, v_hoy - 91, v_hoy, 50000, 8.5, 1, v_hoy - 91,
                    0, 0, v_ah, 4);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_in, 'ADM', v_hoy - 91, 'IN', 50000, 50000, '');

  -- 12,000.00 at 12 % a year over a year, the first rent paid.
  v_ar := icontrato(1, 'ADM', 'AR', 0, 1, 'ADM', 0, 0, v_mes, (v_mes + interval '1 year')::date,
                    12000, 12, 0, v_mes, 0, 0, 0, 1);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_ar, 'ADM', (v_mes + interval '1 month')::date, 'AR',
                    1066.19, 1066.19, 'RENTA 1');
END
$$;
