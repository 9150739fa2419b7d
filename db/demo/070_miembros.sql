-- Demo members of the head office: two married members with their keys in
-- the branch (each the other's spouse, the second with an apostrophe in the
-- surname), a single applicant whose file is not yet accepted (no key, and
-- nothing opened to it), and one notice for the first. Their RFC and
-- CURP are derived by the server's own functions.
INSERT INTO cliente(clienteid, sucursalid, promotor, usuario, medioseenteroid, motivoingresoid,
    municipionacimientoid, estadonacimientoid, tipoviviendaid, regimenbienesid, estadocivilid,
    tipoclienteid, personaid, estatusclienteid, localidadid, coloniaid, municipioid, estadoid,
    ocupacionid, nivelestudioid, empresaid, nosolicitud, fechasolicitud, fechaalta, clave, nombre, paterno,
    materno, telefonocasa, celular, fechanacimiento, edad, rfc, curp, noidentificacion,
    correoelectronico, calle, noext, noint, entrecalles, referenciadomicilio, cp, sexo,
    tiempovivienda, ingresomensual, ingresoextra, gastomensual, dependientes, edadesdependientes,
    compromisoahorro, periodoahorro, puesto, horariotrabajo, observaciones, paisnacimientoid,
    nacionalidadid, nivelriesgoid, montosestimados, montosoperaciones, baseanual, tipooperacion,
    naturaleza, origenrecursos, destinorecursos, tipoidentificacion)
SELECT v.id, 1, 'ADM', 'ADM', v.medio, 1, 1, 1, 1, NULLIF(v.regimen, 0), v.civil, 1, 1, v.estatus, 1, v.colonia,
       1, 1, v.ocupacion, 6, v.empresa, v.id, v.alta, v.alta + time '10:00', v.clave, v.nombre, v.paterno, v.materno,
       v.telefono, v.celular, v.nacimiento, fedad(v.nacimiento::text),
       frfc(v.paterno, v.materno, v.nombre, v.nacimiento::text),
       fcurp(v.paterno, v.materno, v.nombre, v.nacimiento::text, v.sexo, 1), v.ine, v.correo,
       v.calle, v.noext, '', v.entre, v.referencia, (SELECT cp FROM colonia WHERE coloniaid = v.colonia),
       v.sexo, v.tiempo, v.ingreso, 0, v.gasto, v.dependientes, v.edades, v.compromiso, 15, v.puesto,
       v.horario, v.observaciones, 1, 1, 1, v.ingreso * 2, v.ingreso, 12, 'DEPOSITOS Y RETIROS',
       'AHORRO', 'SUELDO', 'AHORRO PERSONAL', 'CREDENCIAL PARA VOTAR'
  FROM (VALUES
    (1, 'SJ000100', 'MARÍA GUADALUPE', 'PÉREZ', 'LÓPEZ', DATE '1985-07-09', 1, 2, 2, 2, 1, 9, 3,
     '2023-02-12'::date, '4491234501', '4499876501', '1234567890123', 'LUPITA.PEREZ@CORREO.MX',
     'AV. MADERO', '315', 'JUÁREZ Y MORELOS', 'FRENTE AL JARDÍN', 'DIEZ AÑOS', 18500.00, 9200.00, 2,
     '8, 12', 500.00, 'MAESTRA', '08:00 A 14:00', 'SOCIA FUNDADORA', 1),
    (2, 'SJ000101', 'JUAN CARLOS', 'MUÑOZ', 'O''BRIEN', DATE '1982-03-21', 0, 2, 2, 2, 2, 11, 2,
     '2023-03-04'::date, '4491234501', '4495550102', '9876543210987', '', 'AV. MADERO', '315',
     'JUÁREZ Y MORELOS', 'FRENTE AL JARDÍN', 'DIEZ AÑOS', 22000.00, 11000.00, 2, '8, 12', 800.00,
     'SUPERVISOR', '07:00 A 15:00', '', 2),
    (3, '', 'ANA SOFÍA', 'NÚÑEZ', '', DATE '2001-11-30', 1, 1, 1, 1, 6, 14, NULL,
     '2023-05-20'::date, '', '4495550103', '5555555555555', 'SOFIA.NUNEZ@CORREO.MX',
     'CALLE NIETO', '120', '', 'CASA AZUL', 'UN AÑO', 9000.00, 6000.00, 0, '', 200.00,
     'ESTUDIANTE', '', 'SOLICITANTE SIN CLAVE', 5)
  ) AS v(id, clave, nombre, paterno, materno, nacimiento, sexo, regimen, civil, estatus, colonia,
         ocupacion, empresa, alta, telefono, celular, ine, correo, calle, noext, entre, referencia,
         tiempo, ingreso, gasto, dependientes, edades, compromiso, puesto, horario, observaciones,
         medio)
 ORDER BY v.id;
UPDATE cliente SET conyugeid = 2, conyugenombre = 'JUAN CARLOS', conyugepaterno = 'MUÑOZ',
       conyugematerno = 'O''BRIEN', conyugeocupacionid = 11, conyugeempresaid = 2,
       conyugepuesto = 'SUPERVISOR'
 WHERE clienteid = 1;
UPDATE cliente SET conyugeid = 1, conyugenombre = 'MARÍA GUADALUPE', conyugepaterno = 'PÉREZ',
       conyugematerno = 'LÓPEZ', conyugeocupacionid = 9, conyugeempresaid = 3,
       conyugepuesto = 'MAESTRA'
 WHERE clienteid = 2;
SELECT setval('cliente_clienteid_seq', (SELECT max(clienteid) FROM cliente));

INSERT INTO tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento,
                   acepto, tipotablonid)
VALUES (1, 'ADM', 1, DATE '2023-02-12', 'ENTREGAR COPIA ACTUALIZADA DEL COMPROBANTE DE DOMICILIO.', 1,
        DATE '2099-12-31', 0, 1);
