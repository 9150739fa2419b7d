-- Demo collection: two members of their own (copies of the first demo
-- member's file with other names and keys), a loan of each in arrears (70
-- and 15 days late), the first with a guarantor and two collection
-- actions, and a group loan of both whose first instalment falls due today,
-- so that the administrator's collection alert, the collection reports, the
-- letters and the collector assignment have something to show. Dates are
-- relative to the day the demo is loaded; nothing is paid, so the demo loans
-- can be deleted with their actions.
DO $$
DECLARE
  v_mora    integer;
  v_reciente integer;
  v_grupo   integer;
  v_solicitud integer;
  v_id      integer;
  v_miembro record;
BEGIN
  INSERT INTO cliente
  SELECT (jsonb_populate_record(c, jsonb_build_object(
            'clienteid', v.id, 'clave', v.clave, 'nombre', v.nombre, 'paterno', v.paterno,
            'materno', v.materno, 'rfc', v.rfc, 'curp', '', 'nosolicitud', v.id, 'sexo', v.sexo,
            'fechanacimiento', v.nacimiento, 'calle', v.calle, 'noext', v.noext, 'celular', v.celular,
            'telefonocasa', '', 'correoelectronico', '', 'conyugeid', NULL, 'conyugenombre', '',
            'conyugepaterno', '', 'conyugematerno', '', 'conyugepuesto', '', 'regimenbienesid', NULL,
            'estadocivilid', 1, 'observaciones', 'SOCIO DE DEMOSTRACION DE COBRANZA', 'fotooid', 0))).*
    FROM cliente c,
         (VALUES (71, 'SJ007100', 'ROBERTO', 'HERNÁNDEZ', 'GÓMEZ', 'HEGR780412QX1', 0, DATE '1978-04-12',
                  'CALLE NIETO', '58', '4495550140'),
                 (72, 'SJ007200', 'LETICIA', 'RAMOS', 'VEGA', 'RAVL900823TR5', 1, DATE '1990-08-23',
                  'AV. LÓPEZ MATEOS', '1120', '4495550151')) AS v(id, clave, nombre, paterno, materno, rfc,
                                                                  sexo, nacimiento, calle, noext, celular)
   WHERE c.clienteid = 1
   ORDER BY v.id;
  PERFORM setval('cliente_clienteid_seq', (SELECT max(clienteid) FROM cliente));

  -- The individual loan window files every loan it saves under group 1, and
  -- the demo's individual loans sit there as it would have filed them, so
  -- the branch's first group is the one of individual loans, without
  -- members: LAS ROSAS then holds its members' loans only.
  INSERT INTO grupo(grupoid, sucursalid, nombre, nointegrantes, horapago)
  VALUES (1, 1, 'CREDITOS INDIVIDUALES', 0, '')
  ON CONFLICT (grupoid) DO NOTHING;

  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 71, 3, 1, 1, 1, 6, 3, 6, current_date - 100, current_date - 70,
          current_date - 100, 30, 'ADM', 12000, current_date - 100, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'AMPLIACION DEL TALLER', 'PRESTAMO EN MORA DE DEMOSTRACION')
  RETURNING prestamoid INTO v_mora;
  PERFORM samortizacionregenerar(v_mora);

  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
      condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
      fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
      noprestamo, destino, observaciones)
  VALUES (1, 'IND', 'ADM', 'ADM', 1, 72, 3, 1, 1, 1, 4, 3, 6, current_date - 45, current_date - 15,
          current_date - 45, 30, 'ADM', 4000, current_date - 45, fnosolicitudprestamosiguiente(1), 1,
          fprestamosiguiente(1, 'IND'), 'UTILES ESCOLARES', 'PRESTAMO CON ATRASO DE DEMOSTRACION')
  RETURNING prestamoid INTO v_reciente;
  PERFORM samortizacionregenerar(v_reciente);

  INSERT INTO aval(prestamoid, clienteid, empresaid, tipoviviendaid, nombre, paterno, materno, calle,
      noext, cp, celular, tienetrabajo, ingresomensual, parentesco, coloniaid, municipioid, estadoid, rfc)
  VALUES (v_mora, 0, 0, 1, 'PEDRO', 'SALAZAR', 'RUIZ', 'CALLE JUÁREZ', '204', 20000, '4495550188', 1,
          14000, 'HERMANO', 1, 1, 1, 'SARP800101AB3');

  INSERT INTO gestion(eventoid, gestor, prestamoid, fechagestion, texto, resultado, fechavigencia,
      dato11, codigoaccionid)
  VALUES (3, 'ADM', v_mora, current_date - 35, 'LLAMADA AL SOCIO PARA RECORDAR SU PAGO VENCIDO',
          'PROMETE PAGAR LA SEMANA PROXIMA', current_date - 28, 1, 4),
         (4, 'ADM', v_mora, current_date - 8, 'VISITA AL DOMICILIO DEL SOCIO', 'NO SE ENCONTRO AL SOCIO',
          current_date - 1, 1, 7);

  -- A group of both members whose weekly payments start today, saved as
  -- the groups window (Promoción > Grupos) saves it: each member added is
  -- marked, so the group loan window lists them.
  v_grupo := igrupo(1, 'LAS ROSAS', 2, '10:00');
  v_solicitud := fnosolicitudprestamosiguiente(1);
  FOR v_miembro IN SELECT c.clienteid, row_number() OVER (ORDER BY c.clienteid) AS n
                     FROM cliente c WHERE c.clienteid IN (71, 72) ORDER BY c.clienteid LOOP
    v_id := iintegrante(v_miembro.clienteid, v_grupo, v_miembro.n::integer, 1);
    INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, integranteid, clienteid, estatus,
        finalidad, condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
        fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud, tasaid,
        tipointegranteid, noprestamo, observaciones)
    VALUES (1, 'GRP', 'ADM', 'ADM', v_grupo, v_id, v_miembro.clienteid, 3, 1, 1, 1, 8, 4.5, 9,
            current_date - 7, current_date, current_date - 7, 7, 'ADM', 3000 * v_miembro.n, current_date - 7,
            v_solicitud, 1, 4, fprestamosiguiente(1, 'GRP'), 'PRESTAMO GRUPAL DE DEMOSTRACION')
    RETURNING prestamoid INTO v_id;
    PERFORM samortizacionregenerar(v_id);
  END LOOP;
END
$$;
