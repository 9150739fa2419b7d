-- Demo investments of member SJ000100 for the investment reports: one
-- opened today (so the report of investments opened today lists it), and
-- one in force since 60 days ago whose interest was last paid 30 days ago
-- into the savings account (the balances report at today shows 30 days of
-- interest earned since). Their movements carry "EE-" concepts.
DO $$
DECLARE
  v_hoy date := current_date;
  v_ah integer;
  v_in integer;
BEGIN
  SELECT c.contratoid INTO v_ah FROM contrato c
   WHERE c.clienteid = 1 AND c.producto = 'AH' ORDER BY c.contratoid LIMIT 1;

  -- 20,000.00 at 7.25 % over 28 days, opened today.
  v_in := icontrato(1, 'ADM', 'IN', 0, 1, 'ADM', 0, 0, v_hoy, v_hoy + 28, 20000, 7.25, 1, v_hoy,
                    0, 0, coalesce(v_ah, 0), 4);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_in, 'ADM', v_hoy, 'IN', 20000, 20000, 'EE-APERTURA');

  -- 30,000.00 at 8 % over 91 days from 60 days ago; the interest of its
  -- first 30 days (30,000 x 8 / 100 x 30 / 360 = 200.00) paid into the
  -- savings account 30 days ago.
  v_in := icontrato(1, 'ADM', 'IN', 0, 1, 'ADM', 0, 0, v_hoy - 60, v_hoy + 31, 30000, 8, 1, v_hoy - 30,
                    0, 0, coalesce(v_ah, 0), 4);
  PERFORM fdeposito(utransaccionid(1), 1, 0, v_in, 'ADM', v_hoy - 60, 'IN', 30000, 30000, 'EE-APERTURA');
  IF v_ah IS NOT NULL THEN
    PERFORM fdeposito(utransaccionid(1), 1, 0, v_ah, 'ADM', v_hoy - 30, 'AH', 200, 0, 'EE-INTERESES');
  END IF;
END
$$;
