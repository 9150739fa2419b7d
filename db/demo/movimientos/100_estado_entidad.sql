-- Demo for the income statements and the entity state: applied income of
-- this month in both branches (interest and commissions collected), so that
-- the statements of the current period show income beside the month's
-- expenses; and two members of their own (copies of the first demo
-- member's file with other names and keys), each with a loan: one that
-- paid its first instalment and owes nothing due yet ("Pagado" in the
-- members' chart) and one whose instalments are all 30 to 120 days late
-- ("Vencido"), beside the loans 70 and 15 days late of the collection demo
-- ("Atrasado"). Dates are relative to the day the demo is loaded.
DO $$
DECLARE
  v_anio  integer := extract(year FROM current_date)::integer;
  v_mes   integer := extract(month FROM current_date)::integer;
  v_per   integer;
  v_pol   integer;
  v_sucursal integer;
  v_al_dia integer;
  v_cuota numeric;
BEGIN
  FOR v_sucursal IN SELECT s.sucursalid FROM sucursal s WHERE s.sucursalid IN (1, 2) ORDER BY s.sucursalid LOOP
    v_per := pabreperiodo(v_sucursal, v_anio, v_mes, 'ADM');
    v_pol := ipoliza(v_sucursal, 'ADM', v_per, current_date, 'D',
                     fnopolizasiguiente(v_sucursal, 'D', v_anio, v_mes), 0, 'P',
                     'INTERESES Y COMISIONES COBRADOS EN EL MES', NULL);
    PERFORM imovipoliza(v_sucursal, v_per, v_pol, '1101-01-001', CASE v_sucursal WHEN 1 THEN 3150 ELSE 420 END, 0,
                        'COBROS', 'COBRADO EN CAJA', 0, '', '', 0, '', '');
    PERFORM imovipoliza(v_sucursal, v_per, v_pol, '4101-01-001', 0, CASE v_sucursal WHEN 1 THEN 2800 ELSE 180 END,
                        'COBROS', 'INTERESES DE PRESTAMOS', 0, '', '', 0, '', '');
    PERFORM imovipoliza(v_sucursal, v_per, v_pol, '4102-01-001', 0, CASE v_sucursal WHEN 1 THEN 350 ELSE 240 END,
                        'COBROS', 'COMISIONES POR APERTURA', 0, '', '', 0, '', '');
    PERFORM faplicarpoliza(v_pol);
  END LOOP;

  INSERT INTO cliente
  SELECT (jsonb_populate_record(c, jsonb_build_object(
            'clienteid', v.id, 'clave', v.clave, 'nombre', v.nombre, 'paterno', v.paterno,
            'materno', v.materno, 'rfc', v.rfc, 'curp', '', 'nosolicitud', v.id, 'sexo', v.sexo,
            'fechanacimiento', v.nacimiento, 'calle', v.calle, 'noext', v.noext, 'celular', v.celular,
            'telefonocasa', '', 'correoelectronico', '', 'conyugeid', NULL, 'conyugenombre', '',
            'conyugepaterno', '', 'conyugematerno', '', 'conyugepuesto', '', 'regimenbienesid', NULL,
            'estadocivilid', 1, 'observaciones', 'SOCIO DE DEMOSTRACION DEL ESTADO DE LA ENTIDAD',
            'fotooid', 0))).*
    FROM cliente c,
         (VALUES (73, 'SJ007300', 'ERNESTO', 'CASTILLO', 'MEDINA', 'CAME850214HJ2', 0, DATE '1985-02-14',
                  'CALLE ALLENDE', '77', '4495550173'),
                 (74, 'SJ007400', 'GABRIELA', 'SOTO', 'IBARRA', 'SOIG920617KL8', 1, DATE '1992-06-17',
                  'AV. CONVENCIÓN', '310', '4495550174')) AS v(id, clave, nombre, paterno, materno, rfc,
                                                              sexo, nacimiento, calle, noext, celular)
   WHERE c.clienteid = 1
   ORDER BY v.id;
  PERFORM setval('cliente_clienteid_seq', (SELECT max(clienteid) FROM cliente));

  -- Four monthly payments, the first ten days ago, paid on its day.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 73, 3, 1, 1, 1, 4, 3, 6, current_date - 40, current_date - 10,
          current_date - 40, 30, 'ADM', 6000, current_date - 40, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'MERCANCIA PARA LA TIENDA', 'PRESTAMO AL CORRIENTE DE DEMOSTRACION')
  RETURNING prestamoid INTO v_al_dia;
  PERFORM samortizacionregenerar(v_al_dia);
  SELECT a.total INTO v_cuota FROM amortizacion a WHERE a.prestamoid = v_al_dia AND a.numero = 1;
  PERFORM fabonoprestamo(0, 73, 0, 0, v_al_dia, 'ADM', current_date - 10, 0, 0, 0, 0, v_cuota, v_cuota, 0, 0, 0,
                         0, 0, 'ABONO EN VENTANILLA');

  -- Four monthly payments from 120 days ago, none paid.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 74, 3, 1, 1, 1, 4, 3, 6, current_date - 150, current_date - 120,
          current_date - 150, 30, 'ADM', 8000, current_date - 150, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'EQUIPO DE COCINA', 'PRESTAMO VENCIDO DE DEMOSTRACION');
  PERFORM samortizacionregenerar(currval('prestamo_prestamoid_seq')::integer);
END
$$;
