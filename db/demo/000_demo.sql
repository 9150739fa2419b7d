-- Demo data, loaded only when asked (scripts/db --demo): one branch with its
-- schema and an administrator, user "admin", with every module allowed. The
-- role gets no password here: scripts/run gives it a random one, prints it
-- once and keeps it in var/; the first login asks for a new one.
INSERT INTO sucursal(sucursalid, estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos,
    esquema, calle, noext, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones,
    nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr, partesocial, leyendarecibo, version,
    estatus, gerentegeneral, contadorgeneral, presidenteconsejo, presidentevigilancia, telefono,
    diascambiopassword, intentosfallidos, minutosinactividad, reserva)
VALUES (1, 1, 1, 1, 1, 'MATRIZ', 'localhost', current_database(), 'matriz', 'AV. JUÁREZ', '100', 20000,
    'CAJA POPULAR SAN JOSÉ DE LA SIERRA S.C. DE A.P. DE R.L. DE C.V.', 'CPS980512AB1',
    'MARÍA GUADALUPE TORRES RUIZ', 'JOSÉ LUIS PEÑA MORALES', 'SJ', 1, 2, 0.97, 16, 0, 0, 500,
    'ESTE RECIBO ES UN COMPROBANTE DE SU OPERACIÓN. CONSÉRVELO.', '', 1,
    'ROBERTO CARLOS ÁVILA SOTO', 'ANA LAURA MÉNDEZ CRUZ', 'FRANCISCO JAVIER NÚÑEZ LÓPEZ',
    'ELENA BEATRIZ SALAS RÍOS', '4491234567', 90, 3, 30, 100);
SELECT setval('sucursal_sucursalid_seq', (SELECT max(sucursalid) FROM sucursal));
SELECT fcreaesquemasucursal('matriz');

-- The departments come with every database (db/admin/cambios/0036).

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'admin') THEN
    CREATE ROLE admin LOGIN IN ROLE vesko_usuarios, vesko_admin;
  END IF;
END
$$;

INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, folio, factura,
                    fechacambiopassword, activo)
VALUES ('ADM', 1, 7, '1101-01-001', 'admin', 'ADMINISTRADOR DEL SISTEMA', 0, 0, current_date, 1);
INSERT INTO permisomodulo(serie, moduloid, valor) SELECT 'ADM', moduloid, 1 FROM modulo ORDER BY moduloid;
