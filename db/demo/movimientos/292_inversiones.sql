-- Demo investments for the investment reports, of a member of their own
-- (EE-000001, a copy of SJ000100's file with its own key and name, so the
-- demo member's balances and the till's cut of today stay as they were):
-- one opened today (the report of investments opened today lists it; its
-- capital paid in the same day at the till of CJ1, so ADM's cut of today
-- stays as it was), and one in force since 60
-- days ago whose last interest payment was typed as 30 days ago, though no
-- interest was paid (only a maturity pays it): the balances report, the
-- deposits analytic and the deposits reports at today all show the 60
-- days earned since its contract date, 30,000 x 8 / 100 x 60 / 360 =
-- 400.00. Both pay into the member's savings account (AH), opened with
-- them and empty; it is numbered apart from the contracts' sequence
-- (900001), so that the contracts a person opens on a fresh demo keep the
-- numbers the README's walk names.
DO $$
DECLARE
  v_hoy date := current_date;
  v_id integer;
  v_in integer;
  v_ah integer;
  v_tr integer;
BEGIN
  CREATE TEMP TABLE socio_inversiones AS SELECT * FROM cliente WHERE clave = 'SJ000100';
  UPDATE socio_inversiones SET clienteid = nextval(pg_get_serial_sequence('cliente', 'clienteid')),
         clave = 'EE-000001', nombre = 'ROBERTO', paterno = 'SALAS', materno = 'MEJIA', curp = '', rfc = '', sexo = 0,
         conyugeid = NULL;
  INSERT INTO cliente SELECT * FROM socio_inversiones RETURNING clienteid INTO v_id;
  DROP TABLE socio_inversiones;
  v_ah := icontrato(1, 'ADM', 'AH', 0, v_id, 'ADM', 0, 900001, v_hoy - 60, v_hoy - 60, 0, 0, 0, v_hoy - 60,
                    0, 0, 0, 1);

  -- 20,000.00 at 7.25 % over 28 days, opened today.
  v_in := icontrato(1, 'ADM', 'IN', 0, v_id, 'ADM', 0, 0, v_hoy, v_hoy + 28, 20000, 7.25, 1, v_hoy,
                    0, 0, v_ah, 4);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, v_id, 0, v_in, 'CJ1', v_hoy, 'IN', 20000, 20000, 'EE-APERTURA');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 20000, now());

  -- 30,000.00 at 8 % over 91 days from 60 days ago, a last interest
  -- payment typed as 30 days ago.
  v_in := icontrato(1, 'ADM', 'IN', 0, v_id, 'ADM', 0, 0, v_hoy - 60, v_hoy + 31, 30000, 8, 1, v_hoy - 30,
                    0, 0, v_ah, 1);
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, v_id, 0, v_in, 'ADM', v_hoy - 60, 'IN', 30000, 30000, 'EE-APERTURA');
  PERFORM pg_temp.tabula_demo(v_tr, 1, 30000, (v_hoy - 60) + time '10:00');
  UPDATE contrato SET estatuscontratoid = 4 WHERE contratoid = v_in;
END
$$;
