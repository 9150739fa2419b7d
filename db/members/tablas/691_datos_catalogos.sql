-- Reference data of the catalogues every database needs: the choices of a
-- member's file and of the loan and collection windows. Fixed ids (several windows and functions give some of them a
-- meaning, noted beside them); every sequence is moved past its rows.

-- Kind of person: 2 is a company (its own member window).
INSERT INTO persona(personaid, descripcion) VALUES
  (1, 'PERSONA FÍSICA'), (2, 'PERSONA MORAL'), (3, 'PERSONA FÍSICA CON ACTIVIDAD EMPRESARIAL');
SELECT setval('persona_personaid_seq', (SELECT max(personaid) FROM persona));

-- A file starts as 1 (application) and becomes 2 (member, with a member key),
-- 3 (left, with its reason) or 4 (rejected).
INSERT INTO estatuscliente(estatusclienteid, descripcion) VALUES
  (1, 'SOLICITUD'), (2, 'SOCIO ACTIVO'), (3, 'BAJA'),
  (4, 'RECHAZADA');
SELECT setval('estatuscliente_estatusclienteid_seq', (SELECT max(estatusclienteid) FROM estatuscliente));

INSERT INTO tipocliente(tipoclienteid, descripcion) VALUES
  (1, 'SOCIO'), (2, 'MENOR AHORRADOR'), (3, 'USUARIO NO SOCIO');
SELECT setval('tipocliente_tipoclienteid_seq', (SELECT max(tipoclienteid) FROM tipocliente));

-- 2 is married: only then does a property regime other than 1 apply.
INSERT INTO estadocivil(estadocivilid, descripcion) VALUES
  (1, 'SOLTERO(A)'), (2, 'CASADO(A)'), (3, 'DIVORCIADO(A)'),
  (4, 'VIUDO(A)'), (5, 'UNIÓN LIBRE'), (6, 'SEPARADO(A)');
SELECT setval('estadocivil_estadocivilid_seq', (SELECT max(estadocivilid) FROM estadocivil));

INSERT INTO regimenbienes(regimenbienesid, descripcion) VALUES
  (1, 'NO APLICA'), (2, 'SOCIEDAD CONYUGAL'), (3, 'SEPARACIÓN DE BIENES'),
  (4, 'RÉGIMEN MIXTO');
SELECT setval('regimenbienes_regimenbienesid_seq', (SELECT max(regimenbienesid) FROM regimenbienes));

INSERT INTO nivelestudio(nivelestudioid, descripcion) VALUES
  (1, 'SIN ESTUDIOS'), (2, 'PRIMARIA'), (3, 'SECUNDARIA'),
  (4, 'BACHILLERATO'), (5, 'CARRERA TÉCNICA'), (6, 'LICENCIATURA'),
  (7, 'POSGRADO');
SELECT setval('nivelestudio_nivelestudioid_seq', (SELECT max(nivelestudioid) FROM nivelestudio));

INSERT INTO tipovivienda(tipoviviendaid, descripcion) VALUES
  (1, 'PROPIA'), (2, 'RENTADA'), (3, 'FAMILIAR'),
  (4, 'HIPOTECADA'), (5, 'PRESTADA');
SELECT setval('tipovivienda_tipoviviendaid_seq', (SELECT max(tipoviviendaid) FROM tipovivienda));

INSERT INTO motivoingreso(motivoingresoid, descripcion) VALUES
  (1, 'AHORRO'), (2, 'CRÉDITO'), (3, 'INVERSIÓN'),
  (4, 'COBRO DE REMESAS'), (5, 'PAGO DE SERVICIOS');
SELECT setval('motivoingreso_motivoingresoid_seq', (SELECT max(motivoingresoid) FROM motivoingreso));

INSERT INTO medioseentero(medioseenteroid, descripcion) VALUES
  (1, 'RECOMENDACIÓN DE UN SOCIO'), (2, 'PROMOTOR'), (3, 'RADIO'),
  (4, 'PERIÓDICO'), (5, 'REDES SOCIALES'), (6, 'VOLANTE'),
  (7, 'SUCURSAL'), (8, 'OTRO');
SELECT setval('medioseentero_medioseenteroid_seq', (SELECT max(medioseenteroid) FROM medioseentero));

INSERT INTO motivobaja(motivobajaid, descripcion) VALUES
  (1, 'RETIRO VOLUNTARIO'), (2, 'CAMBIO DE DOMICILIO'), (3, 'FALLECIMIENTO'),
  (4, 'EXCLUSIÓN POR INCUMPLIMIENTO'), (5, 'INCONFORMIDAD CON EL SERVICIO'), (6, 'PROBLEMAS ECONÓMICOS');
SELECT setval('motivobaja_motivobajaid_seq', (SELECT max(motivobajaid) FROM motivobaja));

INSERT INTO pais(paisid, descripcion) VALUES
  (1, 'MÉXICO'), (2, 'ESTADOS UNIDOS DE AMÉRICA'), (3, 'CANADÁ'),
  (4, 'GUATEMALA'), (5, 'EL SALVADOR'), (6, 'HONDURAS'),
  (7, 'NICARAGUA'), (8, 'COLOMBIA'), (9, 'VENEZUELA'),
  (10, 'CUBA'), (11, 'ARGENTINA'), (12, 'ESPAÑA'),
  (13, 'OTRO');
SELECT setval('pais_paisid_seq', (SELECT max(paisid) FROM pais));

INSERT INTO nacionalidad(nacionalidadid, descripcion) VALUES
  (1, 'MEXICANA'), (2, 'ESTADOUNIDENSE'), (3, 'CANADIENSE'),
  (4, 'GUATEMALTECA'), (5, 'SALVADOREÑA'), (6, 'HONDUREÑA'),
  (7, 'NICARAGÜENSE'), (8, 'COLOMBIANA'), (9, 'VENEZOLANA'),
  (10, 'CUBANA'), (11, 'ARGENTINA'), (12, 'ESPAÑOLA'),
  (13, 'OTRA');
SELECT setval('nacionalidad_nacionalidadid_seq', (SELECT max(nacionalidadid) FROM nacionalidad));

-- Risk level of a member for the prevention of money laundering.
INSERT INTO nivelriesgo(nivelriesgoid, descripcion) VALUES
  (1, 'BAJO'), (2, 'MEDIO'), (3, 'ALTO');
SELECT setval('nivelriesgo_nivelriesgoid_seq', (SELECT max(nivelriesgoid) FROM nivelriesgo));

-- Occupations of persons, and activities (giros) of companies.
INSERT INTO ocupacion(ocupacionid, nombre) VALUES
  (1, 'AGRICULTOR'), (2, 'GANADERO'), (3, 'JORNALERO AGRÍCOLA'),
  (4, 'COMERCIANTE'), (5, 'COMERCIANTE AMBULANTE'), (6, 'EMPLEADO(A)'),
  (7, 'OBRERO(A)'), (8, 'PROFESIONISTA INDEPENDIENTE'), (9, 'DOCENTE'),
  (10, 'SERVIDOR(A) PÚBLICO(A)'), (11, 'AMA DE CASA'), (12, 'ESTUDIANTE'),
  (13, 'JUBILADO(A) O PENSIONADO(A)'), (14, 'CHOFER'), (15, 'TAXISTA'),
  (16, 'ALBAÑIL'), (17, 'CARPINTERO'), (18, 'COSTURERA'),
  (19, 'MECÁNICO'), (20, 'ELECTRICISTA'), (21, 'PLOMERO'),
  (22, 'ENFERMERO(A)'), (23, 'MÉDICO'), (24, 'ABOGADO'),
  (25, 'CONTADOR'), (26, 'INGENIERO'), (27, 'ARTESANO'),
  (28, 'PANADERO'), (29, 'ESTILISTA'), (30, 'PESCADOR'),
  (31, 'TRABAJADOR(A) DOMÉSTICO(A)'), (32, 'TIENDA DE ABARROTES'), (33, 'RESTAURANTE O FONDA'),
  (34, 'TALLER MECÁNICO'), (35, 'PAPELERÍA'), (36, 'FARMACIA'),
  (37, 'TRANSPORTE DE CARGA'), (38, 'CONSTRUCCIÓN'), (39, 'MANUFACTURA'),
  (40, 'SERVICIOS PROFESIONALES');
SELECT setval('ocupacion_ocupacionid_seq', (SELECT max(ocupacionid) FROM ocupacion));

-- Risk grades of the loan portfolio, from the lowest risk to the highest.
INSERT INTO calificacionburo(calificacionburoid, descripcion) VALUES
  (1, 'A-1'), (2, 'A-2'), (3, 'B-1'),
  (4, 'B-2'), (5, 'B-3'), (6, 'C-1'),
  (7, 'C-2'), (8, 'D'), (9, 'E');
SELECT setval('calificacionburo_calificacionburoid_seq', (SELECT max(calificacionburoid) FROM calificacionburo));

-- Roles in a group; 4 is also the role of an individual loan.
INSERT INTO tipointegrante(tipointegranteid, descripcion) VALUES
  (1, 'PRESIDENTE(A)'), (2, 'TESORERO(A)'), (3, 'SECRETARIO(A)'),
  (4, 'INTEGRANTE');

-- Collection action codes.
INSERT INTO codigoaccion(codigoaccionid, descripcion) VALUES
  (1, 'LLAMADA TELEFÓNICA'), (2, 'VISITA DOMICILIARIA'), (3, 'CARTA DE COBRANZA'),
  (4, 'PROMESA DE PAGO'), (5, 'CONVENIO DE PAGO'), (6, 'REQUERIMIENTO AL AVAL'),
  (7, 'NO LOCALIZADO'), (8, 'TURNADO A JURÍDICO');
SELECT setval('codigoaccion_codigoaccionid_seq', (SELECT max(codigoaccionid) FROM codigoaccion));

-- Ranges of days overdue of the collection letters.
INSERT INTO rangoscartascobranza(rangoscartascobranzaid, descripcion, diasdesde, diashasta) VALUES
  (1, '1 A 30 DIAS', 1, 30), (2, '31 A 60 DIAS', 31, 60), (3, '61 A 90 DIAS', 61, 90),
  (4, 'MAS DE 90 DIAS', 91, 99999);
SELECT setval('rangoscartascobranza_rangoscartascobranzaid_seq', 4);

-- Documents of the check-lists: of the member's file (`persona`), of the
-- loan's file (`prestamo`), required or not.
INSERT INTO tipodocumento(tipodocumentoid, nombre, persona, prestamo, clave, obligatorio) VALUES
  (1, 'IDENTIFICACIÓN OFICIAL (INE)', 1, 1, 'INE', 1),
  (2, 'COMPROBANTE DE DOMICILIO', 1, 1, 'CDOM', 1),
  (3, 'CURP', 1, 0, 'CURP', 1),
  (4, 'ACTA DE NACIMIENTO', 1, 0, 'ACTN', 1),
  (5, 'CONSTANCIA DE SITUACIÓN FISCAL', 1, 0, 'CSF', 0),
  (6, 'FOTOGRAFÍA', 1, 0, 'FOTO', 0),
  (7, 'PASAPORTE', 1, 0, 'PASA', 0),
  (8, 'CÉDULA PROFESIONAL', 1, 0, 'CEDU', 0),
  (9, 'ACTA CONSTITUTIVA', 1, 0, 'ACON', 0),
  (10, 'PODER DEL REPRESENTANTE LEGAL', 1, 0, 'PODR', 0),
  (11, 'COMPROBANTE DE INGRESOS', 0, 1, 'CING', 1),
  (12, 'SOLICITUD DE CRÉDITO', 0, 1, 'SOLC', 1),
  (13, 'PAGARÉ', 0, 1, 'PAGR', 1),
  (14, 'CONTRATO DE CRÉDITO', 0, 1, 'CONT', 1),
  (15, 'IDENTIFICACIÓN DEL AVAL', 0, 1, 'IAVA', 0),
  (16, 'COMPROBANTE DE DOMICILIO DEL AVAL', 0, 1, 'CDAV', 0),
  (17, 'FACTURA O ESCRITURA DE LA GARANTÍA', 0, 1, 'FGAR', 0),
  (18, 'CONSULTA AL BURÓ DE CRÉDITO', 0, 1, 'BURO', 1);
SELECT setval('tipodocumento_tipodocumentoid_seq', (SELECT max(tipodocumentoid) FROM tipodocumento));

-- Events of the collection of a loan, by stage (1 preventive, 2
-- administrative, 3 out-of-court, 4 judicial) and days overdue.
INSERT INTO evento(eventoid, etapa, nombre, diasdesde, diashasta, prioridad, generacarta, activo) VALUES
  (1, 1, 'RECORDATORIO DE PAGO', 0, 0, 1, 0, 1),
  (2, 1, 'AVISO DE ATRASO', 1, 7, 2, 1, 1),
  (3, 2, 'GESTIÓN TELEFÓNICA', 1, 30, 1, 0, 1),
  (4, 2, 'VISITA DE COBRANZA', 8, 60, 2, 1, 1),
  (5, 2, 'NEGOCIACIÓN CON EL SOCIO', 31, 90, 3, 0, 1),
  (6, 3, 'COBRANZA EXTRAJUDICIAL', 61, 180, 1, 1, 1),
  (7, 3, 'REQUERIMIENTO AL AVAL', 61, 180, 2, 1, 1),
  (8, 4, 'DEMANDA', 91, 99999, 1, 0, 1);
SELECT setval('evento_eventoid_seq', (SELECT max(eventoid) FROM evento));

-- Every cooperative lends its own resources; outside funders are added by
-- the institution.
INSERT INTO fondeo(fondeoid, tipo, nombre) VALUES (1, 1, 'RECURSOS PROPIOS');
SELECT setval('fondeo_fondeoid_seq', 1);

INSERT INTO tasa(tasaid, descripcion, variable) VALUES
  (1, 'TASA FIJA', 0), (2, 'TIIE 28 DIAS + PUNTOS', 1), (3, 'CETES 28 DIAS + PUNTOS', 1);
SELECT setval('tasa_tasaid_seq', 3);
