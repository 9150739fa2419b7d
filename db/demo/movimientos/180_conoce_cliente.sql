-- Demo "Conoce a tu cliente": the demo member SJ000100 at level ALTO and
-- the next member by key at BAJO (the rest read "SIN NIVEL"), and the
-- municipality of SJ000100 scoring 3 points as a zone, so that the risk
-- matrix of SJ000100 has rows of its operations: its cash deposit and
-- withdrawal of today show AHORRO with EFECTIVO, 3 + 1 + 1 + 3 = 8 points,
-- MEDIO, beside its other savings, investment and loan operations.
INSERT INTO clientepld(clientepldid, clienteid, nivelriesgoid)
SELECT c.clienteid, c.clienteid, (SELECT n.nivelriesgoid FROM nivelriesgo n WHERE n.descripcion = 'ALTO')
  FROM cliente c WHERE c.clave = 'SJ000100'
ON CONFLICT (clienteid) DO NOTHING;

INSERT INTO clientepld(clientepldid, clienteid, nivelriesgoid)
SELECT c.clienteid, c.clienteid, (SELECT n.nivelriesgoid FROM nivelriesgo n WHERE n.descripcion = 'BAJO')
  FROM cliente c WHERE btrim(c.clave) <> '' AND c.clave > 'SJ000100'
 ORDER BY c.clave LIMIT 1
ON CONFLICT (clienteid) DO NOTHING;

-- One level per member: their files say the same.
UPDATE cliente c SET nivelriesgoid = k.nivelriesgoid FROM clientepld k WHERE k.clienteid = c.clienteid;

INSERT INTO puntoszona(estadoid, municipioid, puntos)
SELECT c.estadoid, c.municipioid, 3 FROM cliente c WHERE c.clave = 'SJ000100'
ON CONFLICT (estadoid, municipioid) DO NOTHING;
