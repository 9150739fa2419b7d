-- Demo for the bonuses report (Cobranza > Reportes > Bonificaciones): today
-- the collection demo's two members in arrears (030_cobranza.sql) each get
-- 10.00 of the interest of their late instalment waived, under an
-- authorisation of their own (keys EF-...), so the report of today shows
-- two waived payments and their TOTAL. Nothing is paid with them: the loans
-- stay as late as they were. The group loan LAS ROSAS gets none: its
-- payments of today are the recovery demo's (140_recuperacion.sql).
DO $$
DECLARE
  v_p  record;
  v_n  integer := 0;
  v_id integer;
BEGIN
  FOR v_p IN SELECT p.prestamoid, p.clienteid
               FROM prestamo p JOIN cliente c ON c.clienteid = p.clienteid
              WHERE c.clave IN ('SJ007100', 'SJ007200') AND p.estatus = 3 AND p.integranteid = 0
              ORDER BY c.clave, p.prestamoid LOOP
    v_n := v_n + 1;
    INSERT INTO autorizacion(prestamoid, serie, fecha, interesnormal, interesmoratorio, motivo, estatus, clave,
                             clienteid)
    VALUES (v_p.prestamoid, 'ADM', current_date, 10, 0, 'CONVENIO DE PAGO', 1, 'EF-' || lpad(v_n::text, 7, '0'),
            v_p.clienteid)
    RETURNING autorizacionid INTO v_id;
    PERFORM fabonoprestamo(0, v_p.clienteid, 0, 0, v_p.prestamoid, 'ADM', current_date, 0, 0, 0, 0,
                           0, 0, 0, 10, 0, v_id, 0, 'BONIFICACION DE INTERES');
  END LOOP;
END
$$;
