-- Demo catalogues of the institution itself: its regions, which department
-- gets the modules of each menu by default, the persons related to it, its
-- outside funders and a few employers of its members.
INSERT INTO region(regionid, descripcion) VALUES
  (1, 'REGIÓN CENTRO'), (2, 'REGIÓN ALTOS'), (3, 'REGIÓN SUR');
SELECT setval('region_regionid_seq', 3);

-- Which department gets each menu's options comes with every database
-- (db/admin/cambios/0036).

INSERT INTO relacionado(rfc, nombre, paterno, materno, tiporelacion, sucursalid) VALUES
  ('NULF600312QX4', 'FRANCISCO JAVIER', 'NÚÑEZ', 'LÓPEZ', 1, 1),
  ('SARE650822HT9', 'ELENA BEATRIZ', 'SALAS', 'RÍOS', 2, 1),
  ('GOMA700105LK2', 'ARTURO', 'GÓMEZ', 'MACÍAS', 3, 1),
  ('TORM780214AB3', 'MARÍA GUADALUPE', 'TORRES', 'RUIZ', 4, 1),
  ('PEMJ800930CD5', 'JOSÉ LUIS', 'PEÑA', 'MORALES', 4, 1),
  ('DELR900417EF6', 'ROSA ISELA', 'DELGADO', 'LUNA', 5, 1);

INSERT INTO fondeo(tipo, nombre, lineacredito, montodispuesto) VALUES
  (2, 'FIRA', 5000000, 1250000),
  (2, 'FINANCIERA NACIONAL DE DESARROLLO', 3000000, 0),
  (3, 'BANCO MERCANTIL', 1500000, 400000);

INSERT INTO empresa(estadoid, municipioid, coloniaid, nombre, calle, noext, cp) VALUES
  (1, 1, 1, 'GOBIERNO DEL ESTADO DE AGUASCALIENTES', 'PLAZA DE LA PATRIA', 'S/N', 20000),
  (1, 1, 17, 'AUTOPARTES DEL BAJÍO S.A. DE C.V.', 'AV. JOSÉ MARÍA CHÁVEZ', '2506', 20290),
  (1, 1, 8, 'ESCUELA PRIMARIA JUSTO SIERRA', 'AV. LAS AMÉRICAS', '1102', 20230),
  (1, 11, 35, 'TEXTILES SAN FRANCISCO S.A. DE C.V.', 'CIRCUITO AGUASCALIENTES NORTE', '115', 20355);
