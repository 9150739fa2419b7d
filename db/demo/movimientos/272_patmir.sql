-- Demo members for the PATMIR report: three members registered on the
-- first day of this month (so a range over this month shows them), copies
-- of SJ000100's file with their own keys and names, and the programme's
-- keys. SJ009710 has paid its share in full (500.00, the share product's
-- required amount), SJ009720 only 200.00; SJ009730 is named "PÉREZ, JUAN",
-- whose comma the layout file keeps inside one quoted field.
UPDATE parametropatmir SET clavesacpyc = '29001', clavepa = 'PA-2026' WHERE parametropatmirid = 1;

DO $$
DECLARE
  v_dia date := date_trunc('month', current_date)::date;
  v_socio record;
  v_id integer;
  v_ps integer;
  v_tr integer;
BEGIN
  FOR v_socio IN
    SELECT * FROM (VALUES ('SJ009710', 'ROSA', 'LUNA', 'SOTO', 1, 500.00),
                          ('SJ009720', 'MARIO', 'VEGA', 'RUIZ', 0, 200.00),
                          ('SJ009730', 'JUAN', 'PÉREZ,', '', 0, 0.00)) AS v(clave, nombre, paterno, materno,
                                                                             sexo, social)
  LOOP
    CREATE TEMP TABLE socio_patmir AS SELECT * FROM cliente WHERE clave = 'SJ000100';
    UPDATE socio_patmir SET clienteid = nextval(pg_get_serial_sequence('cliente', 'clienteid')),
           clave = v_socio.clave, nombre = v_socio.nombre, paterno = v_socio.paterno,
           materno = v_socio.materno, sexo = v_socio.sexo, curp = '', rfc = '', conyugeid = NULL,
           fechaalta = v_dia + time '10:00', fechasolicitud = v_dia;
    INSERT INTO cliente SELECT * FROM socio_patmir RETURNING clienteid INTO v_id;
    DROP TABLE socio_patmir;
    IF v_socio.social > 0 THEN
      v_ps := icontrato(1, 'ADM', 'PS', 0, v_id, 'ADM', 0, 0, v_dia, v_dia, 0, 0, 0, v_dia, 0, 0, 0, 1);
      v_tr := utransaccionid(1);
      PERFORM fdeposito(v_tr, v_id, 0, v_ps, 'ADM', v_dia, 'PS', v_socio.social,
                        v_socio.social, 'PARTE SOCIAL');
      PERFORM pg_temp.tabula_demo(v_tr, 1, v_socio.social, v_dia + time '10:00');
    END IF;
  END LOOP;
END
$$;
