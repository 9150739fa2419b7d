-- Large demo data of the prevention desk, on top of bench/datos_dinero.sql:
-- every member's risk profile ("Conoce a tu cliente"), the alerts the cash
-- desk raised on the cash transactions of the members at the highest risk
-- level, the watch list, the persons related to the institution, the
-- dollar's rate of every day, the training courses of every branch and the
-- internal notes of worrying operations. The rows are those the program
-- writes (fbuscaalertapld's NIVEL DE RIESGO rule, icursopld, the dollar
-- window, the related persons' catalogue), made set-wise in one transaction.
--
--   psql -v socios=100000 -f bench/datos_prevencion.sql
--
-- `socios` (default 100,000) sizes the lists that grow with the members; it
-- must be the figure bench/datos_dinero.sql was loaded with. At 100,000
-- members: 100,000 risk profiles (3% at the highest level), about 90,000
-- alerts over three years, 1,000 watch-list persons, 400 related persons,
-- about 1,100 daily rates, 4 courses a year at each of the 20 branches.
--
-- Rules the data keeps:
--   * every member the money path made has one risk profile (clientepld);
--   * the parameters ask for the risk level (considerarnivelriesgo = 1),
--     and every cash transaction (cash part above 0.00, fefectivotransaccion)
--     of a member at the highest level (friesgomaximocliente) has its one
--     INUSUAL "NIVEL DE RIESGO" alert, as fbuscaalertapld writes it: the
--     transaction's member (fclientetransaccion), the earliest date of its
--     lines, its branch (the tabulation's), the operation's kinds, its cash
--     part and the member's group; no other alert names those transactions;
--   * no watch-list person matches a member (the alerts above are the only
--     ones the data's transactions raise: no cash transaction reaches a
--     threshold of umbralpld);
--   * a related person of the data is a member of the branch named on the
--     row;
--   * the institution's dollar rate (sucursalid 0) exists for every day
--     from three years back to today;
--   * a course ends on or after its start, at the branch that recorded it.
-- Random figures come from a fixed seed: two loads on the same day give the
-- same data. It runs as a superuser in seconds at 2,000 members and in about
-- two minutes at 100,000.
\if :{?socios}
\else
\set socios 100000
\endif
\set ON_ERROR_STOP 1

BEGIN;
SET LOCAL work_mem = '256MB';
SET LOCAL jit = off;
SELECT setseed(0.2718) \g /dev/null

CREATE TEMP TABLE ppar ON COMMIT DROP AS
SELECT greatest(:socios::integer, 20) AS socios, current_date AS hoy,
       (current_date - interval '3 years')::date AS desde,
       (SELECT n.nivelriesgoid FROM nivelriesgo n
         ORDER BY n.puntosdesde DESC NULLS LAST, n.nivelriesgoid DESC LIMIT 1) AS maximo;

-- ---------------------------------------------------------------- risk profiles

-- 85% low, 12% medium, 3% at the highest level; members that already had a
-- profile keep it. A profile is numbered by its member.
INSERT INTO clientepld(clientepldid, clienteid, nivelriesgoid)
SELECT c.clienteid, c.clienteid,
       CASE WHEN x.r < 0.03 THEN p.maximo
            ELSE coalesce((SELECT n.nivelriesgoid FROM nivelriesgo n
                            WHERE n.descripcion = CASE WHEN x.r < 0.15 THEN 'MEDIO' ELSE 'BAJO' END), p.maximo) END
  FROM (SELECT clienteid, random() AS r FROM cliente ORDER BY clienteid) x
  JOIN cliente c ON c.clienteid = x.clienteid
 CROSS JOIN ppar p
 WHERE NOT EXISTS (SELECT 1 FROM clientepld k WHERE k.clienteid = c.clienteid)
 ORDER BY c.clienteid;

UPDATE parametropld SET considerarnivelriesgo = 1;
INSERT INTO parametropld(claveorganosupervisor, considerarnivelriesgo)
SELECT '001-002', 1 WHERE NOT EXISTS (SELECT 1 FROM parametropld);

-- ---------------------------------------------------------------- alerts

-- The cash transactions of the members at the highest level: their lines,
-- cash part, date and branch as fbuscaalertapld reads them.
CREATE TEMP TABLE plin ON COMMIT DROP AS
SELECT m.transaccionid, m.clienteid, m.fecha, CASE m.tipo WHEN 'D' THEN 1 ELSE 2 END AS clase
  FROM movimientoahorro m WHERE m.transaccionid > 0
UNION ALL
SELECT b.transaccionid, nullif(b.clienteid, 0), b.fecha, 3 FROM abono b WHERE b.transaccionid > 0
UNION ALL
SELECT d.transaccionid, nullif(d.clienteid, 0), d.fecha, 4 FROM dispersion d WHERE d.transaccionid > 0;

CREATE TEMP TABLE ptx ON COMMIT DROP AS
SELECT l.transaccionid, min(l.clienteid) AS clienteid, min(l.fecha) AS fecha,
       bool_or(l.clase = 1) AS deposito, bool_or(l.clase = 2) AS retiro,
       bool_or(l.clase = 3) AS abono, bool_or(l.clase = 4) AS disposicion
  FROM plin l GROUP BY l.transaccionid;

CREATE TEMP TABLE pefe ON COMMIT DROP AS
SELECT t.transaccionid, min(t.sucursalid) AS sucursalid,
       coalesce(sum(t.importe) FILTER (WHERE i.valor > 0 AND t.cantidad > 0), 0) AS efectivo
  FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
 WHERE t.transaccionid IN (SELECT x.transaccionid FROM ptx x
                             JOIN clientepld k ON k.clienteid = x.clienteid
                            WHERE k.nivelriesgoid = (SELECT maximo FROM ppar))
 GROUP BY t.transaccionid;

INSERT INTO alertapld(clienteid, fecha, descripcion, transaccionid, sucursalid, tipo, regla, tipooperacion,
                      monto, grupo)
SELECT x.clienteid, x.fecha,
       'OPERACION EN EFECTIVO DE SOCIO CON EL NIVEL DE RIESGO MAS ALTO (TRANSACCION ' || x.transaccionid || ')',
       x.transaccionid, coalesce(t.sucursalid, e.sucursalid, c.sucursalid, 0), 'INUSUAL', 'NIVEL DE RIESGO',
       coalesce(nullif(concat_ws(', ', CASE WHEN x.deposito THEN 'DEPOSITO' END,
                                 CASE WHEN x.retiro THEN 'RETIRO' END,
                                 CASE WHEN x.abono THEN 'ABONO A PRESTAMO' END,
                                 CASE WHEN x.disposicion THEN 'DISPOSICION DE PRESTAMO' END), ''),
                'OPERACION EN CAJA'),
       e.efectivo,
       coalesce((SELECT g.nombre::text FROM integrante i JOIN grupo g ON g.grupoid = i.grupoid
                  WHERE i.clienteid = x.clienteid ORDER BY i.integranteid LIMIT 1), '')
  FROM ptx x
  JOIN pefe e ON e.transaccionid = x.transaccionid
  JOIN cliente c ON c.clienteid = x.clienteid
  LEFT JOIN transaccion t ON t.transaccionid = x.transaccionid
 WHERE e.efectivo > 0
 ORDER BY x.fecha, x.transaccionid
ON CONFLICT DO NOTHING;

-- The compliance officer's review of the older alerts: one in five marked
-- to report, one in ten with an observation.
UPDATE alertapld a
   SET incluir = CASE WHEN a.alertapldid % 5 = 0 THEN 1 ELSE 0 END,
       observaciones = CASE WHEN a.alertapldid % 10 = 0 THEN 'REVISADA: SOCIO CON ACTIVIDAD DECLARADA' ELSE '' END
 WHERE a.regla = 'NIVEL DE RIESGO' AND a.fecha < current_date - 60;

-- ---------------------------------------------------------------- watch list

-- Persons of the public lists, one per hundred members, whose names are
-- not those of any member (their surnames are of other origin); a list of
-- blocked persons when the institution has none.
INSERT INTO tipolistapld(descripcion)
SELECT 'PERSONAS BLOQUEADAS' WHERE NOT EXISTS (SELECT 1 FROM tipolistapld);
INSERT INTO listapld(tipolistapldid, nombre, paterno, materno, rfc, alias, direccion)
SELECT (SELECT t.tipolistapldid FROM tipolistapld t ORDER BY t.tipolistapldid
         OFFSET g % (SELECT count(*) FROM tipolistapld) LIMIT 1),
       (ARRAY['ALEKSANDR', 'DMITRI', 'IVAN', 'OLEG', 'YURI', 'SERGEI', 'BORIS', 'NIKOLAI'])[1 + g % 8],
       (ARRAY['KOVALENKO', 'PETRENKO', 'SHEVCHUK', 'BONDARENKO', 'TKACHENKO', 'KRAVCHUK', 'OLIYNYK'])[1 + g % 7],
       (ARRAY['MELNYK', 'LYSENKO', 'MARCHENKO', 'RUDENKO', 'SAVCHENKO'])[1 + (g / 7) % 5],
       '', 'ALIAS ' || g, 'DOMICILIO DESCONOCIDO ' || g
  FROM generate_series(1, (SELECT socios / 100 FROM ppar)) g;

-- ---------------------------------------------------------------- related persons

-- One member in 250 is related to the institution: board and committee
-- members, officers, employees and their relatives; one in twenty no
-- longer active.
INSERT INTO relacionado(rfc, nombre, paterno, materno, tiporelacion, clienteid, sucursalid, activo)
SELECT left(c.rfc, 20), left(c.nombre, 80), left(c.paterno, 20), left(c.materno, 20),
       (ARRAY[1, 2, 3, 4, 5, 5, 5, 6, 6, 6])[1 + floor(x.r * 10)::integer], c.clienteid, c.sucursalid,
       CASE WHEN x.a < 0.05 THEN 0 ELSE 1 END
  FROM (SELECT clienteid, random() AS r, random() AS a, random() AS e FROM cliente ORDER BY clienteid) x
  JOIN cliente c ON c.clienteid = x.clienteid
 WHERE x.e < 1.0 / 250 AND c.estatusclienteid <> 1
 ORDER BY c.clienteid;

-- ---------------------------------------------------------------- dollar rates

-- The institution's rate of every day: a walk around 18.50, to four
-- decimals; the days that already have one keep it. The first branch keeps
-- its own rate on Mondays.
INSERT INTO tipocambio(fecha, sucursalid, valor)
SELECT d.fecha, 0, round((18.5 + 1.5 * sin(d.n / 90.0) + 0.2 * random())::numeric, 4)
  FROM (SELECT g::date AS fecha, row_number() OVER (ORDER BY g) AS n
          FROM ppar p, generate_series(p.desde, p.hoy, interval '1 day') g) d
ON CONFLICT (fecha, sucursalid) DO NOTHING;
INSERT INTO tipocambio(fecha, sucursalid, valor)
SELECT t.fecha, s.sucursalid, t.valor + 0.05
  FROM tipocambio t
 CROSS JOIN (SELECT min(sucursalid) AS sucursalid FROM sucursal) s
 WHERE t.sucursalid = 0 AND extract(isodow FROM t.fecha) = 1
ON CONFLICT (fecha, sucursalid) DO NOTHING;

-- ---------------------------------------------------------------- courses

-- Four courses a year at each branch, as icursopld records them: the kind
-- and its key, a start in the quarter, two to five days long; those that
-- have ended are done and carry their record.
INSERT INTO cursopld(tipo, tipoclave, nombre, fechainicio, fechafin, areas, totalpersonas, efectuado,
                     documento, sucursalid)
SELECT k.tipo, k.clave, k.nombre || ' ' || extract(year FROM x.inicio), x.inicio, x.inicio + x.dias,
       (ARRAY['CAJA Y ATENCIÓN A SOCIOS', 'CRÉDITO Y COBRANZA', 'DIRECCIÓN Y GERENCIA', 'TODAS LAS ÁREAS'])[1 + x.q],
       5 + floor(x.r * 20)::integer, CASE WHEN x.inicio + x.dias < p.hoy THEN 1 ELSE 0 END,
       CASE WHEN x.inicio + x.dias < p.hoy THEN 'CONSTANCIA DE PARTICIPACIÓN' ELSE '' END, x.sucursalid
  FROM (SELECT s.sucursalid, q, (make_date(a, 1 + 3 * q, 1) + floor(random() * 80)::integer) AS inicio,
               2 + floor(random() * 4)::integer AS dias, random() AS r
          FROM sucursal s
         CROSS JOIN ppar p
         CROSS JOIN generate_series(extract(year FROM p.desde)::integer, extract(year FROM p.hoy)::integer) a
         CROSS JOIN generate_series(0, 3) q
         ORDER BY s.sucursalid, a, q) x
 CROSS JOIN ppar p
  JOIN (VALUES (0, 1, 'CP', 'PREVENCIÓN DE LAVADO DE DINERO PARA CAJEROS'),
               (1, 4, 'TL', 'TALLER DE IDENTIFICACIÓN DE OPERACIONES INUSUALES'),
               (2, 2, 'SM', 'SEMINARIO DE ACTUALIZACIÓN NORMATIVA'),
               (3, 9, 'CL', 'CURSO EN LÍNEA CONOCE A TU SOCIO')) k(q, tipo, clave, nombre) ON k.q = x.q
 WHERE x.inicio <= p.hoy + 90
 ORDER BY x.sucursalid, x.inicio;

-- ---------------------------------------------------------------- internal notes

-- A note a month at every branch, by one of its tellers.
INSERT INTO ipreocupante(usuario, fecha, concepto)
SELECT u.serie, m::date + floor(random() * 27)::integer,
       (ARRAY['EMPLEADO CON NIVEL DE VIDA SUPERIOR A SUS INGRESOS',
              'OPERACIONES DE UN COMPAÑERO FUERA DE SU HORARIO',
              'CAJERO QUE FRACCIONA DEPÓSITOS DE UN MISMO SOCIO'])[1 + floor(random() * 3)::integer]
  FROM (SELECT DISTINCT ON (sucursalid) sucursalid, serie FROM usuario
         WHERE serie <> 'ADM' ORDER BY sucursalid, serie) u
 CROSS JOIN ppar p
 CROSS JOIN generate_series(date_trunc('month', p.desde), date_trunc('month', p.hoy) - interval '1 month',
                            interval '1 month') m
 ORDER BY 2, 1;

COMMIT;
ANALYZE clientepld, alertapld, listapld, relacionado, tipocambio, cursopld, ipreocupante, parametropld;
