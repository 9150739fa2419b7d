-- Demo for Prevención > Cursos y capacitaciones: two courses of this year
-- at the head office (branch 1), so that the list opens with rows and its
-- layout file has two lines, one of them with accents.
INSERT INTO cursopld(tipo, tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas,
                     efectuado, documento, sucursalid)
SELECT v.tipo, v.tipoclave, v.nombre, make_date(extract(year FROM current_date)::integer, v.mes, v.dia),
       make_date(extract(year FROM current_date)::integer, v.mes, v.dia + v.dias), v.areas, v.personas,
       v.efectuado, v.documento, 1
  FROM (VALUES
    (1, 'CP', 'PREVENCIÓN DE LAVADO DE DINERO PARA CAJEROS', 2, 10, 2, 'CAJA Y ATENCIÓN A SOCIOS', 12, 1,
     'CONSTANCIA DE PARTICIPACIÓN'),
    (4, 'TL', 'TALLER DE IDENTIFICACIÓN DE OPERACIONES INUSUALES', 3, 14, 0, 'CRÉDITO Y COBRANZA', 8, 0, '')
  ) v(tipo, tipoclave, nombre, mes, dia, dias, areas, personas, efectuado, documento)
 WHERE NOT EXISTS (SELECT 1 FROM cursopld c WHERE c.nombre = v.nombre);
