-- Demo files for the member files reports (Promoción > Reportes): a woman
-- registered last year who withdrew on the 10th of last month (RETIRO
-- VOLUNTARIO), and a man registered on the first day of this month. Both
-- are copies of SJ000100's file with their own keys and names, applied for
-- and registered on the same day. The files at
-- a date before the 10th of last month show her active; the movements of
-- last month show her withdrawal, those of this month his registration.
DO $$
DECLARE
  v_mes date := date_trunc('month', current_date)::date;
  v_socio record;
  v_id integer;
BEGIN
  FOR v_socio IN
    SELECT * FROM (VALUES ('EB-00001', 'LAURA', 'CAMPOS', 'REYES', 1, (v_mes - interval '1 year')::date, 3),
                          ('EB-00002', 'PEDRO', 'SALAS', 'ORTIZ', 0, v_mes, 2))
                   AS v(clave, nombre, paterno, materno, sexo, alta, estatus)
  LOOP
    CREATE TEMP TABLE socio_expediente AS SELECT * FROM cliente WHERE clave = 'SJ000100';
    UPDATE socio_expediente SET clienteid = nextval(pg_get_serial_sequence('cliente', 'clienteid')),
           clave = v_socio.clave, nombre = v_socio.nombre, paterno = v_socio.paterno,
           materno = v_socio.materno, sexo = v_socio.sexo, curp = '', rfc = '', conyugeid = NULL,
           estatusclienteid = 2, fechaalta = v_socio.alta + time '10:00',
           fechasolicitud = v_socio.alta;
    INSERT INTO cliente SELECT * FROM socio_expediente RETURNING clienteid INTO v_id;
    DROP TABLE socio_expediente;
    -- She left on the 10th of last month: the move is dated that day, and
    -- her file then takes the status its history already records.
    IF v_socio.estatus = 3 THEN
      INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario)
      VALUES (v_id, 3, (v_mes - interval '1 month' + interval '9 days')::date, 'ADM');
      UPDATE cliente SET estatusclienteid = 3 WHERE clienteid = v_id;
      INSERT INTO clientebaja(clienteid, motivobajaid, estatusclienteid, usuario, fecha)
      VALUES (v_id, 1, 3, 'ADM', (v_mes - interval '1 month' + interval '9 days')::date + time '12:00');
    END IF;
  END LOOP;
END
$$;
