-- Demo for the portfolio reports (Préstamos > Reportes > Reportes
-- Financiera): the loan-loss reserve table, and four members of their own
-- (copies of the first demo member's file with other names and keys) whose
-- loans fill the buckets the collection demo leaves empty. With the loans
-- 15, 70 and 120 days late of the earlier demo files, every bucket has a
-- loan at today's date:
--   SJ008100  a consumer loan 45 days late (31 to 60), with a liquid
--             guarantee of 2,000.00;
--   SJ008200  a loan some 230 days late, written off 20 days ago (more than 90);
--   SJ008300  a loan 40 days late, restructured today: the new loan is
--             restructured and, with nothing due yet, "en espera";
--   SJ008400  a related-party loan (a member of the board's relative),
--             its first instalment paid on its day.
-- Dates are relative to the day the demo is loaded.

-- The reserve percentages by days late: our best effort at the table that
-- the prudential rules for savings-and-loan cooperatives give (commercial
-- and consumer loans alike, housing lighter); the part a liquid guarantee
-- covers carries a smaller percentage. An institution keeps this table
-- with its regulator's current figures.
INSERT INTO eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto)
SELECT t.tipo, b.desde, b.hasta,
       CASE WHEN t.tipo = 3 THEN b.vivcub ELSE b.cub END,
       CASE WHEN t.tipo = 3 THEN b.viv ELSE b.pct END
  FROM (VALUES (1), (2), (3)) AS t(tipo),
       (VALUES (0, 0, 0.5, 1, 0.5, 1),
               (1, 7, 1, 4, 1, 2),
               (8, 30, 2, 15, 1, 5),
               (31, 60, 5, 30, 2, 10),
               (61, 90, 10, 50, 5, 20),
               (91, 120, 20, 75, 10, 40),
               (121, 180, 40, 90, 20, 60),
               (181, 365, 70, 100, 40, 80),
               (366, 99999, 100, 100, 100, 100)) AS b(desde, hasta, cub, pct, vivcub, viv)
 ORDER BY t.tipo, b.desde
ON CONFLICT DO NOTHING;

DO $$
DECLARE
  v_id     integer;
  v_viejo  integer;
  v_cuota  numeric;
BEGIN
  INSERT INTO cliente
  SELECT (jsonb_populate_record(c, jsonb_build_object(
            'clienteid', v.id, 'clave', v.clave, 'nombre', v.nombre, 'paterno', v.paterno,
            'materno', v.materno, 'rfc', v.rfc, 'curp', '', 'nosolicitud', v.id, 'sexo', v.sexo,
            'fechanacimiento', v.nacimiento, 'calle', v.calle, 'noext', v.noext, 'celular', v.celular,
            'telefonocasa', '', 'correoelectronico', '', 'conyugeid', NULL, 'conyugenombre', '',
            'conyugepaterno', '', 'conyugematerno', '', 'conyugepuesto', '', 'regimenbienesid', NULL,
            'estadocivilid', 1, 'observaciones', 'SOCIO DE DEMOSTRACION DE CARTERA', 'fotooid', 0))).*
    FROM cliente c,
         (VALUES (81, 'SJ008100', 'ARTURO', 'MÉNDEZ', 'ROJAS', 'MERA800305PL4', 0, DATE '1980-03-05',
                  'CALLE HIDALGO', '12', '4495550181'),
                 (82, 'SJ008200', 'SILVIA', 'NÚÑEZ', 'PARRA', 'NUPS870921GT6', 1, DATE '1987-09-21',
                  'CALLE MORELOS', '340', '4495550182'),
                 (83, 'SJ008300', 'JAVIER', 'OCHOA', 'LUNA', 'OOLJ750110MN2', 0, DATE '1975-01-10',
                  'AV. UNIVERSIDAD', '905', '4495550183'),
                 (84, 'SJ008400', 'PATRICIA', 'QUIROZ', 'SALAS', 'QUSP930402BD9', 1, DATE '1993-04-02',
                  'CALLE ZARAGOZA', '56', '4495550184')) AS v(id, clave, nombre, paterno, materno, rfc,
                                                            sexo, nacimiento, calle, noext, celular)
   WHERE c.clienteid = 1
   ORDER BY v.id;
  PERFORM setval('cliente_clienteid_seq', (SELECT max(clienteid) FROM cliente));

  -- 45 days late: six monthly payments, the first 45 days ago, none paid.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, garantialiquida, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 81, 3, 1, 1, 1, 6, 3, 6, current_date - 75, current_date - 45,
          current_date - 75, 30, 'ADM', 10000, current_date - 75, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 2000, 'COMPRA DE MOTOCICLETA', 'PRESTAMO CON 45 DIAS DE ATRASO')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);

  -- Written off: six monthly payments from about 230 days ago, none paid.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 82, 3, 1, 1, 1, 6, 3, 6, current_date - 260, current_date - 230,
          current_date - 260, 30, 'ADM', 7000, current_date - 260, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'REMODELACION DE COCINA', 'PRESTAMO CASTIGADO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  PERFORM uprestamocastigo(v_id, 'ADM', '', current_date - 20);

  -- 40 days late, restructured today into a new loan of the pay-off.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 83, 3, 1, 1, 1, 6, 3, 6, current_date - 70, current_date - 40,
          current_date - 70, 30, 'ADM', 9000, current_date - 70, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'INVENTARIO DE LA TIENDA', 'PRESTAMO REESTRUCTURADO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_viejo;
  PERFORM samortizacionregenerar(v_viejo);
  -- The guarantor its product asks, whom its restructure keeps.
  INSERT INTO aval(prestamoid, nombre, paterno, materno, parentesco, celular)
  VALUES (v_viejo, 'ROBERTO', 'OCHOA', 'LUNA', 'HERMANO', '4495550283');
  PERFORM reestructurar(v_viejo, 'ADM');

  -- A related party, up to date: its first instalment, due 20 days ago, paid that day.
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, creditorelacionado, relacionadocon, tiporelacion, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 84, 3, 1, 1, 1, 6, 3, 6, current_date - 50, current_date - 20,
          current_date - 50, 30, 'ADM', 15000, current_date - 50, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 1, 'PRESIDENTE DEL CONSEJO DE ADMINISTRACION', 'FAMILIAR',
          'AMPLIACION DE VIVIENDA', 'PRESTAMO RELACIONADO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_id;
  PERFORM samortizacionregenerar(v_id);
  SELECT a.total INTO v_cuota FROM amortizacion a WHERE a.prestamoid = v_id AND a.numero = 1;
  PERFORM fabonoprestamo(0, 84, 0, 0, v_id, 'ADM', current_date - 20, 0, 0, 0, 0, v_cuota, v_cuota, 0, 0, 0,
                         0, 0, 'ABONO EN VENTANILLA');
END
$$;
