-- Demo rows for the contracts and groups lists (Promoción > Reportes): the
-- second and third members with a key each get a savings account and a
-- fixed-term investment (the investment's yield to that account, its
-- capital paid in the day it opened), promoted by ADM; and those two with the fourth keyed member form the group
-- "LOS PINOS", who pay at 08:30.
DO $$
DECLARE
  v_socio record;
  v_ah integer;
  v_in integer;
  v_grupo integer;
  v_hoy date := current_date;
  v_tr integer;
BEGIN
  IF EXISTS (SELECT 1 FROM grupo WHERE nombre = 'LOS PINOS') THEN
    RETURN;
  END IF;
  -- Saved as the groups window saves a group: its members marked.
  v_grupo := igrupo(1, 'LOS PINOS', 3, '08:30');
  FOR v_socio IN SELECT q.clienteid, row_number() OVER (ORDER BY q.clienteid) AS n
                   FROM (SELECT c.clienteid FROM cliente c WHERE btrim(c.clave) <> ''
                          ORDER BY c.clienteid OFFSET 1 LIMIT 3) q
                  ORDER BY q.clienteid LOOP
    PERFORM iintegrante(v_socio.clienteid, v_grupo, v_socio.n::integer, 1);
    IF v_socio.n <= 2 THEN
      v_ah := icontrato(1, 'ADM', 'AH', 0, v_socio.clienteid, 'ADM', 0, 0, v_hoy - 60, v_hoy - 60, 0, 0, 0,
                        v_hoy - 60, 0, 0, 0, 1);
      v_in := icontrato(1, 'ADM', 'IN', 0, v_socio.clienteid, 'ADM', 0, 0, v_hoy - 30, v_hoy + 61,
                        20000 * v_socio.n, 8.5, 1, v_hoy - 30, 0, 0, v_ah, 4);
      v_tr := utransaccionid(1);
      PERFORM fdeposito(v_tr, v_socio.clienteid, 0, v_in, 'ADM', v_hoy - 30, 'IN',
                        20000 * v_socio.n, 20000 * v_socio.n, 'APERTURA');
      PERFORM pg_temp.tabula_demo(v_tr, 1, 20000 * v_socio.n, (v_hoy - 30) + time '10:00');
    END IF;
  END LOOP;
END
$$;
