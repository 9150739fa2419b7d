-- Demo for the loan account statement (Caja > Reportes > Estado de
-- cuenta): a loan of the first demo member (SJ000100) paid out 100 days
-- ago, six monthly payments from 70 days ago, the first two paid on their
-- days, so that a statement from its delivery to today has the
-- disbursement and two payments.
DO $$
DECLARE
  v_id    integer;
  v_cuota numeric;
BEGIN
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 1, 3, 1, 1, 1, 6, 3, 6, current_date - 100, current_date - 70,
          current_date - 100, 30, 'ADM', 12000, current_date - 100, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'CAPITAL DE TRABAJO', 'PRESTAMO PARA EL ESTADO DE CUENTA')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  SELECT a.total INTO v_cuota FROM amortizacion a WHERE a.prestamoid = v_id AND a.numero = 1;
  PERFORM fabonoprestamo(0, 1, 0, 0, v_id, 'ADM', current_date - 70, 0, 0, 0, 0, v_cuota, v_cuota, 0, 0, 0,
                         0, 0, 'ABONO EN VENTANILLA');
  SELECT a.total INTO v_cuota FROM amortizacion a WHERE a.prestamoid = v_id AND a.numero = 2;
  PERFORM fabonoprestamo(0, 1, 0, 0, v_id, 'ADM', current_date - 40, 0, 0, 0, 0, v_cuota, v_cuota, 0, 0, 0,
                         0, 0, 'ABONO EN VENTANILLA');
END
$$;
