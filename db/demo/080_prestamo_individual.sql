-- Demo individual loan: a commercial product of classification 1 (the ones
-- the individual loan window lists) whose reciprocity is kept in savings on
-- demand, two credit lines in force of the first demo member, and a loan
-- request of that member drawing on the first line (of 30,000.00, so that
-- the request's 25,000.00 fits and 5,000.00 are left), with two guarantors
-- and a vehicle as guarantee. Its request numbers come from the branch's
-- counters, so the next request captured gets the following number.
INSERT INTO productoa(clave, cuentaactivovigente, cuentaactivovencida, cuentanordevvig,
    cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva,
    cuentainteresnormal, cuentainteresmoratorio, cuentagastosreserva, formulagastocobranza,
    formulaseguro, formulamoratorio, formulainteres, finalidad, productop, tipotablaamortizacion,
    descripcion, tasanormal, tasamoratorio, tantos, diastraspaso, aplicaiva, aplicaseguro, aplicaide,
    porcentajeseguro, noavales, montoinicial, montofinal, plazomaximo, cobraamortizacioncompleta,
    clasificacion, activo)
VALUES ('COM', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001',
        '1304-02-001', '1390-01-001', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 4, 1,
        3, 2, 1, 'AH', 1, 'COMERCIAL INDIVIDUAL TASA FIJA', 2.125, 4.25, 2, 90, 1, 0, 0, 0, 1, 5000,
        250000, 36, 0, 1, 1);

INSERT INTO lineaprestamo(sucursalid, producto, gestor, capturista, clienteid, estatus, nocontrato,
    nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago,
    periododias, promotor, monto, fecha, nosolicitud, observaciones)
SELECT 1, 'COM', 'ADM', 'ADM', 1, 2, v.contrato, v.disposiciones, 2.125, 4.25, current_date,
       current_date + v.dias, current_date + 30, 30, 'ADM', v.monto, current_date,
       fnosolicitudlineaprestamosig(1), v.observaciones
  FROM (VALUES (1, 'A-1', 30000.00, 3, 730, 'CAPITAL DE TRABAJO'),
               (2, 'B-7', 2500.50, 1, 365, 'COMPRA DE INVENTARIO')) AS v(n, contrato, monto, disposiciones,
                                                                       dias, observaciones)
 ORDER BY v.n;

-- The request: 25,000.00 in 12 payments of 30 days from a week ahead, so
-- its maturity is 360 days and its first payment 30 days after delivery.
INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
    condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
    fechavencimiento, fechaprimerpago, periododias, garantialiquida, calificacionscoring, ciclo,
    calificacionburo, promotor, monto, fecha, nosolicitud, destino, observaciones, tasaid,
    comisionapertura, segurogarantia, lineaprestamoid)
SELECT 1, 'COM', 'ADM', 'ADM', 1, 1, 1, 1, 1, 1, 12, 2.125, 4.25, current_date + 7,
       current_date + 7 + 12 * 30, current_date + 7 + 30, 30,
       (SELECT reciprocidad FROM freciprocidadsolicitud('COM', 'SJ000100', 25000)),
       fcalificacionscoring(1), 1, fcalificacionburo(1), 'ADM', 25000, current_date,
       fnosolicitudprestamosiguiente(1), 'COMPRA DE MERCANCIA PARA LA TIENDA',
       'SOCIA CON HISTORIAL PUNTUAL', 1, 500, 'SEGURO DE AUTO VIGENTE',
       (SELECT lineaprestamoid FROM lineaprestamo WHERE clienteid = 1 AND nocontrato = 'A-1');

INSERT INTO aval(prestamoid, clienteid, empresaid, tipoviviendaid, nombre, paterno, materno, calle,
    noext, cp, celular, tienetrabajo, ingresomensual, parentesco, coloniaid, municipioid, estadoid, rfc)
SELECT p.prestamoid, v.clienteid, v.empresa, 1, v.nombre, v.paterno, v.materno, v.calle, v.noext, 20000,
       v.celular, 1, v.ingreso, v.parentesco, 1, 1, 1, v.rfc
  FROM prestamo p,
       (VALUES (1, 2, 2, 'JUAN CARLOS', 'MUÑOZ', 'O''BRIEN', 'AV. MADERO', '315', '4495550102',
                22000.00, 'ESPOSO', 'MUOJ820321AB1'),
               (2, 0, 1, 'ROSA MARÍA', 'GARCÍA', 'HERNÁNDEZ', 'CALLE ALLENDE', '88', '4495550177',
                15000.00, 'HERMANA', 'GAHR790610CD2')) AS v(n, clienteid, empresa, nombre, paterno,
                                                          materno, calle, noext, celular, ingreso,
                                                          parentesco, rfc)
 WHERE p.clienteid = 1 AND p.producto = 'COM'
 ORDER BY v.n;

INSERT INTO garantia(prestamoid, tipogarantiaid, nombrepropietario, marca, tipo, modelo, valor,
    valorcomercial, noserie, nomotor, fechaavaluo)
SELECT p.prestamoid, 2, 'MARÍA GUADALUPE PÉREZ LÓPEZ', 'NISSAN', 'CAMIONETA NP300', 2019, 180000,
       195000, '3N6AD31A0KK000123', 'QR25-000123', current_date - 10
  FROM prestamo p WHERE p.clienteid = 1 AND p.producto = 'COM';
