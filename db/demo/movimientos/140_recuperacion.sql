-- Demo for the recovery report (Cobranza > Reportes > Recuperación por
-- fechas): the collectors' commission bands and a payment today of each
-- loan of the group LAS ROSAS (030_cobranza.sql): half of the instalment
-- due today, the rest still in the collector's alert. The grouped report
-- shows the group with its sub-total beside the individual payments of the
-- earlier demo files.

-- Commission on what is recovered, higher the longer the loan was late:
-- an example an institution replaces with its own table.
INSERT INTO comisioncobranza(diasdesde, diashasta, porcentaje)
VALUES (0, 0, 1), (1, 30, 3), (31, 90, 5), (91, 99999, 8)
ON CONFLICT DO NOTHING;

DO $$
DECLARE
  v_prestamo record;
  v_cuota    numeric;
BEGIN
  FOR v_prestamo IN SELECT p.prestamoid, p.clienteid
                      FROM prestamo p JOIN grupo g ON g.grupoid = p.grupoid
                     WHERE g.nombre = 'LAS ROSAS' AND p.integranteid > 0
                     ORDER BY p.prestamoid LOOP
    SELECT round(a.total / 2, 2) INTO v_cuota FROM amortizacion a WHERE a.prestamoid = v_prestamo.prestamoid AND a.numero = 1;
    PERFORM fabonoprestamo(0, v_prestamo.clienteid, 0, 0, v_prestamo.prestamoid, 'ADM', current_date, 0, 0, 0, 0,
                           v_cuota, v_cuota, 0, 0, 0, 0, 0, 'ABONO DEL GRUPO EN VENTANILLA');
  END LOOP;
END
$$;
