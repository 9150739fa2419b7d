-- Demo social capital for the committee's and the CNBV's social capital
-- reports: the share of PARTE SOCIAL is 500.00 (its required amount), and
-- beside SJ000100's 500.00 (one certificate) SJ007100 holds 300.00 (200.00
-- short of the share) and SJ008100 1,250.00 (two certificates), all paid
-- in three months ago, so last month's reports show them. The deposits
-- reports need nothing more: SJ000100's savings account has today's cash
-- desk movements (040_caja.sql), after last month's end.
UPDATE productop SET montoinicial = 500 WHERE clave = 'PS';

DO $$
DECLARE
  v_mes date := (date_trunc('month', current_date) - interval '3 months')::date;
  v_socio record;
  v_ps integer;
  v_tr integer;
BEGIN
  FOR v_socio IN
    SELECT c.clienteid, v.monto FROM cliente c
      JOIN (VALUES ('SJ007100', 300.00), ('SJ008100', 1250.00)) AS v(clave, monto) ON v.clave = c.clave
     ORDER BY c.clave
  LOOP
    v_ps := icontrato(1, 'ADM', 'PS', 0, v_socio.clienteid, 'ADM', 0, 0, v_mes, v_mes, 0, 0, 0, v_mes,
                      0, 0, 0, 1);
    v_tr := utransaccionid(1);
    PERFORM fdeposito(v_tr, v_socio.clienteid, 0, v_ps, 'ADM', v_mes, 'PS', v_socio.monto,
                      v_socio.monto, 'PARTE SOCIAL');
    PERFORM pg_temp.tabula_demo(v_tr, 1, v_socio.monto, v_mes + time '10:00');
  END LOOP;
END
$$;
