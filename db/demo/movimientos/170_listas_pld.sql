-- Demo for the prevention desk (Prevención > Listas and Parametros de
-- prevención): two watch lists with a few persons, and the institution's
-- prevention parameters when there are none yet.
--
-- SILVIA NUÑEZ PARRA is written without the accent the member SILVIA NÚÑEZ
-- PARRA (key SJ008200, 110_cartera.sql) carries: the watch-list alert
-- compares names in upper case with the accents folded, so her cash
-- operations can be tried against it. In the window, "nu" in Paterno: finds
-- both spellings of the surname.

INSERT INTO tipolistapld(descripcion)
SELECT d FROM (VALUES ('PERSONAS BLOQUEADAS'), ('PERSONAS POLITICAMENTE EXPUESTAS')) v(d)
 WHERE NOT EXISTS (SELECT 1 FROM tipolistapld t WHERE t.descripcion = v.d);

INSERT INTO listapld(tipolistapldid, nombre, paterno, materno, rfc, alias, direccion)
SELECT t.tipolistapldid, v.nombre, v.paterno, v.materno, v.rfc, v.alias, v.direccion
  FROM (VALUES
    ('PERSONAS BLOQUEADAS', 'SILVIA', 'NUÑEZ', 'PARRA', 'NUPS870921GT6', 'LA GÜERA',
     'CALLE 5 DE MAYO 120, ZONA CENTRO, AGUASCALIENTES'),
    ('PERSONAS BLOQUEADAS', 'RAMÓN', 'OCHOA', 'VILLA', '', 'EL CHATO', 'DOMICILIO DESCONOCIDO'),
    ('PERSONAS BLOQUEADAS', 'IMPORTADORA DEL BAJÍO S.A. DE C.V.', '', '', 'IBA100101AB1', '',
     'CARRETERA PANAMERICANA KM 12, LEÓN, GUANAJUATO'),
    ('PERSONAS POLITICAMENTE EXPUESTAS', 'ERNESTO', 'PEÑA', 'GARZA', 'PEGE650412KM2', '',
     'PALACIO MUNICIPAL, AGUASCALIENTES'),
    ('PERSONAS POLITICAMENTE EXPUESTAS', 'MARTHA', 'OLIVARES', 'DÍAZ', 'OIDM720803TT9', '', '')
  ) v(tipo, nombre, paterno, materno, rfc, alias, direccion)
  JOIN tipolistapld t ON t.descripcion = v.tipo
 WHERE NOT EXISTS (SELECT 1 FROM listapld l
                    WHERE l.nombre = v.nombre AND l.paterno = v.paterno AND l.materno = v.materno);

-- The amount in dollars of a relevant operation and the supervisor's keys
-- are an example; an institution types its own in the window.
INSERT INTO parametropld(claveorganosupervisor, nombreagente, paternoagente, maternoagente,
    rfcagente, curpagente, montousd, claveentidad, abonosperiodo, liquidacionperiodoentrega,
    considerarnivelriesgo, validarusuarios)
SELECT '001002', 'LAURA', 'MENDOZA', 'RÍOS', 'MERL800101AB2', 'MERL800101MASNSR05', 7500,
       '29-123', 3, 1, 1, 0
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
