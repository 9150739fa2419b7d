-- Demo for the credit-bureau files (Préstamos > Reportes > Buro de
-- crédito): the lender key (made up) and name the files head with, and
-- three members of their own whose loans show what the month's files hold
-- besides the loans in force of the earlier demo files:
--   SJ009100  a company (persona moral) with a loan delivered 40 days ago
--             and one guarantor: the companies' files;
--   SJ009200  a person whose loan was paid off today: reported once more,
--             closed, in this month's persons' files;
--   SJ009300  a person whose loan was written off 10 days ago.
-- Dates are relative to the day the demo is loaded.
UPDATE buroparametro SET claveotorgante = 'DM00012345', nombreotorgante = 'CAJA POPULAR SAN JOSE DE LA SIERRA';

DO $$
DECLARE
  v_id integer;
BEGIN
  INSERT INTO cliente
  SELECT (jsonb_populate_record(c, jsonb_build_object(
            'clienteid', v.id, 'clave', v.clave, 'personaid', v.persona, 'nombre', v.nombre,
            'paterno', v.paterno, 'materno', v.materno, 'razonsocial', v.razon, 'rfc', v.rfc, 'curp', '',
            'nosolicitud', v.id, 'calle', v.calle, 'noext', v.noext, 'entrecalles', '',
            'referenciadomicilio', '', 'telefonocasa', v.telefono, 'celular', '', 'correoelectronico', '', 'conyugeid', NULL, 'conyugenombre', '',
            'conyugepaterno', '', 'conyugematerno', '', 'conyugepuesto', '', 'regimenbienesid', NULL,
            'observaciones', 'SOCIO DE DEMOSTRACION DEL BURO DE CREDITO', 'fotooid', 0))).*
    FROM cliente c,
         (VALUES (91, 'SJ009100', 2, '', '', '', 'MAQUINARIA AGRICOLA DEL CENTRO S.A. DE C.V.', 'MAC050817QR4',
                  'CARRETERA A ZACATECAS KM', '8', '4499100091'),
                 (92, 'SJ009200', 1, 'LAURA', 'ESPINOZA', 'REYES', '', 'EIRL900615TS5', 'CALLE ALLENDE', '77',
                  '4495550192'),
                 (93, 'SJ009300', 1, 'RAÚL', 'DOMÍNGUEZ', 'VEGA', '', 'DOVR820228CK8', 'CALLE ABASOLO', '15',
                  '4495550193')) AS v(id, clave, persona, nombre, paterno, materno, razon, rfc, calle, noext,
                                      telefono)
   WHERE c.clienteid = 1
   ORDER BY v.id;
  PERFORM setval('cliente_clienteid_seq', (SELECT max(clienteid) FROM cliente));
  -- Copied from a woman's file: the man is a man, and the company has
  -- neither gender nor age, its date the one it was constituted on (its RFC
  -- says 17 August 2005), as the companies' window writes them.
  UPDATE cliente SET sexo = 0 WHERE clienteid = 93;
  UPDATE cliente SET sexo = 0, edad = 0, fechanacimiento = DATE '2005-08-17' WHERE clienteid = 91;

  -- The company's loan, its first instalment due in 20 days, with a guarantor.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 91, 3, 1, 1, 1, 12, 2.5, 5, current_date - 10, current_date + 20,
          current_date - 10, 30, 'ADM', 80000, current_date - 10, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'COMPRA DE UN TRACTOR', 'PRESTAMO A PERSONA MORAL DE DEMOSTRACION')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  INSERT INTO aval(prestamoid, nombre, paterno, materno, rfc, calle, noext, cp, telefonocasa, coloniaid,
                   municipioid, estadoid, parentesco)
  VALUES (v_id, 'HÉCTOR MANUEL', 'ÁVILA', 'CERVANTES', 'AICH720910LM3', 'CALLE PRIMO VERDAD', '410', 20000,
          '4495550194', 1, 1, 1, 'SOCIO DE LA EMPRESA');

  -- Paid off today: six monthly payments from 30 days ago.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 92, 3, 1, 1, 1, 6, 3, 6, current_date - 60, current_date - 30,
          current_date - 60, 30, 'ADM', 6000, current_date - 60, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'EQUIPO DE COSTURA', 'PRESTAMO LIQUIDADO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  PERFORM fabonoprestamo(0, 92, 0, 0, v_id, 'ADM', current_date, 0, 0, 0, 0,
                         fmontoliquidacion(v_id, current_date), fmontoliquidacion(v_id, current_date),
                         0, 0, 0, 0, 0, 'LIQUIDACION EN VENTANILLA');

  -- Written off 10 days ago: six monthly payments from about 170 days ago, none paid.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 93, 3, 1, 1, 1, 6, 3, 6, current_date - 200, current_date - 170,
          current_date - 200, 30, 'ADM', 5000, current_date - 200, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'MERCANCIA PARA REVENTA', 'PRESTAMO CASTIGADO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  PERFORM uprestamocastigo(v_id, 'ADM', '', current_date - 10);
END
$$;
