-- Large demo data of the loan portfolio reports, on top of the money path's
-- (bench/datos_dinero.sql): what the portfolio, reserve and credit-bureau
-- reports read besides the loans themselves. The rows are those the
-- program writes (the member file's icliente/ucliente, the employers'
-- catalogue, the reserve table and the bureau's parameters), made set-wise
-- in one transaction.
--
--   psql -v socios=100000 -f bench/datos_cartera.sql
--
-- `socios` (default 100,000) is the money path's: its members are the last
-- `socios` of the member files (never fewer than 20, as there). At 100,000
-- members: one employer per 500 members (200), and of the money path's
-- members
--   * one in forty with a member key becomes a company (persona moral:
--     company name, a company's RFC of twelve characters, no person's
--     names), about 2,400 members and 3,600 loans for the companies'
--     bureau file;
--   * the persons get what their file keeps and the persons' bureau file
--     writes: civil status, nationality, a home phone for two in three, an
--     employer with a work phone and job title for one in three, cross
--     streets, an inner number for one in ten and an e-mail for one in
--     five.
-- And, when the institution has not filled them in yet, the reserve
-- percentages by days late (the demo's table, db/demo/movimientos/
-- 110_cartera.sql) and the lender key and name the bureau files head with.
-- Random figures come from a fixed seed: two loads give the same data. A
-- few seconds at 100,000 members.
\if :{?socios}
\else
\set socios 100000
\endif
\set ON_ERROR_STOP 1

BEGIN;
SET LOCAL work_mem = '256MB';
SET LOCAL jit = off;
SELECT setseed(0.2626) \g /dev/null

-- ---------------------------------------------------------------- reserve and bureau

-- The reserve percentages: commercial and consumer loans alike, housing
-- lighter; the part a liquid guarantee covers carries a smaller percentage.
INSERT INTO eprcporcentaje(tipo, diasdesde, diashasta, pctcubierto, pctdescubierto)
SELECT t.tipo, b.desde, b.hasta,
       CASE WHEN t.tipo = 3 THEN b.vivcub ELSE b.cub END,
       CASE WHEN t.tipo = 3 THEN b.viv ELSE b.pct END
  FROM (VALUES (1), (2), (3)) AS t(tipo),
       (VALUES (0, 0, 0.5, 1, 0.5, 1),
               (1, 7, 1, 4, 1, 2),
               (8, 30, 2, 15, 1, 5),
               (31, 60, 5, 30, 2, 10),
               (61, 90, 10, 50, 5, 20),
               (91, 120, 20, 75, 10, 40),
               (121, 180, 40, 90, 20, 60),
               (181, 365, 70, 100, 40, 80),
               (366, 99999, 100, 100, 100, 100)) AS b(desde, hasta, cub, pct, vivcub, viv)
 ORDER BY t.tipo, b.desde
ON CONFLICT DO NOTHING;

UPDATE buroparametro SET claveotorgante = 'BM00054321', nombreotorgante = 'CAJA POPULAR DE PRUEBA'
 WHERE btrim(claveotorgante) = '';

-- ---------------------------------------------------------------- employers

CREATE TEMP TABLE gpar ON COMMIT DROP AS
SELECT greatest(:socios::integer, 20) AS socios,
       (SELECT max(clienteid) FROM cliente) - greatest(:socios::integer, 20) AS base,
       ARRAY(SELECT coloniaid FROM colonia WHERE municipioid = 1 ORDER BY coloniaid LIMIT 50) AS colonias;

CREATE TEMP TABLE gemp ON COMMIT DROP AS
SELECT g, (SELECT coalesce(max(empresaid), 0) FROM empresa) + g AS empresaid
  FROM gpar p CROSS JOIN generate_series(1, greatest(p.socios / 500, 4)) g;

INSERT INTO empresa(empresaid, estadoid, municipioid, coloniaid, nombre, calle, noext, noint, entrecalles, cp)
SELECT e.empresaid, 1, 1, p.colonias[1 + e.g % array_length(p.colonias, 1)],
       (ARRAY['COMERCIALIZADORA', 'DISTRIBUIDORA', 'TRANSPORTES', 'CONSTRUCTORA', 'ABARROTES',
              'INDUSTRIAS', 'SERVICIOS', 'AGROPECUARIA'])[1 + e.g % 8]
         || ' ' || (ARRAY['DEL CENTRO', 'DEL BAJÍO', 'SAN JOSÉ', 'LA PROVIDENCIA', 'EL ÁGUILA',
                          'DE LA SIERRA', 'LOS ALTOS'])[1 + e.g % 7] || ' ' || e.g || ' S.A. DE C.V.',
       'AV. ' || (ARRAY['LÓPEZ MATEOS', 'CONVENCIÓN', 'AGUASCALIENTES', 'DE LA INDUSTRIA'])[1 + e.g % 4],
       (100 + e.g % 900)::text, CASE WHEN e.g % 5 = 0 THEN 'L-' || (1 + e.g % 9) ELSE '' END,
       'ENTRE CALLE NORTE Y CALLE SUR', 20000 + e.g % 400
  FROM gemp e CROSS JOIN gpar p
 ORDER BY e.empresaid;
SELECT setval(pg_get_serial_sequence('empresa', 'empresaid'), max(empresaid)) FROM empresa \g /dev/null

-- ---------------------------------------------------------------- members

CREATE TEMP TABLE gmie ON COMMIT DROP AS
SELECT c.clienteid, c.clienteid - p.base AS g, btrim(c.clave) <> '' AND (c.clienteid - p.base) / 20 % 40 = 7 AS moral,
       random() AS r1, random() AS r2, random() AS r3
  FROM cliente c CROSS JOIN gpar p
 WHERE c.clienteid > p.base AND c.personaid = 1;

-- Persons: what the member file keeps of them.
UPDATE cliente c SET
       estadocivilid = 1 + floor(m.r1 * 6)::integer,
       nacionalidadid = CASE WHEN m.g % 200 = 3 THEN 2 ELSE 1 END,
       telefonocasa = CASE WHEN m.r2 < 0.66 THEN '449' || lpad((m.g::bigint * 6151 % 10000000)::text, 7, '0')
                           ELSE '' END,
       empresaid = CASE WHEN m.r3 < 0.33 THEN (SELECT min(empresaid) FROM gemp) + m.g % (SELECT count(*) FROM gemp) END,
       telefonotrabajo = CASE WHEN m.r3 < 0.33 THEN '449-' || lpad((m.g::bigint * 3571 % 10000000)::text, 7, '0')
                              ELSE '' END,
       puesto = CASE WHEN m.r3 < 0.33
                     THEN (ARRAY['EMPLEADO', 'CHOFER', 'AUXILIAR', 'SUPERVISOR', 'VENDEDOR'])[1 + m.g % 5]
                     ELSE '' END,
       entrecalles = 'ENTRE ' || (ARRAY['ABASOLO', 'NIÑOS HÉROES', 'PRIMO VERDAD', 'RAYÓN'])[1 + m.g % 4]
                     || ' Y ' || (ARRAY['VICTORIA', 'OBREGÓN', 'CARRANZA'])[1 + m.g % 3],
       noint = CASE WHEN m.g % 10 = 0 THEN (1 + m.g % 20)::text ELSE '' END,
       correoelectronico = CASE WHEN m.r1 < 0.2 THEN 'socio' || m.g || '@correo.mx' ELSE '' END
  FROM gmie m
 WHERE c.clienteid = m.clienteid AND NOT m.moral;

-- Companies: a company name and RFC, no person's names, sex, civil status
-- or nationality; the date it was incorporated where a person's birth date is.
UPDATE cliente c SET
       personaid = 2,
       razonsocial = (ARRAY['FERRETERA', 'PANIFICADORA', 'TALLER', 'GRANJA', 'MOLINO', 'FARMACIA',
                            'PAPELERÍA', 'TRANSPORTES'])[1 + m.g % 8] || ' '
                     || c.paterno || ' ' || (ARRAY['S.A. DE C.V.', 'S.C. DE R.L.', 'S.P.R. DE R.L.'])[1 + m.g % 3],
       rfc = translate(left(c.paterno, 3), 'ÁÉÍÓÚÑ', 'AEIOUX') || to_char(c.fechanacimiento, 'YYMMDD')
             || chr(65 + m.g % 26) || (m.g % 10)::text || chr(65 + m.g / 26 % 26),
       curp = '', nombre = '', paterno = '', materno = '', sexo = 0, estadocivilid = NULL,
       nacionalidadid = NULL, edad = 0,
       telefonocasa = '449' || lpad((m.g::bigint * 6151 % 10000000)::text, 7, '0')
  FROM gmie m
 WHERE c.clienteid = m.clienteid AND m.moral;

COMMIT;
ANALYZE cliente;
ANALYZE empresa;
