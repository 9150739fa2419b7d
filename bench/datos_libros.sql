-- Large demo data of the books, on top of db/ with the demo data,
-- bench/datos_dinero.sql (its 20 branches, their users and periods) and,
-- when present, bench/datos_grandes.sql (its 5,000 ledger accounts): one
-- exercise of journal entries of every branch and every month, as the
-- accounting windows and the closing write them (ipoliza, imovipoliza,
-- faplicarpoliza, pcancelapoliza, pcierraejercicio, pcierraperiodo), made
-- set-wise in one transaction.
--
--   psql -v socios=100000 -f bench/datos_libros.sql
--
-- `socios` (default 100,000) sizes everything: about socios entries with
-- 2 to 8 lines each, so about 5 x socios lines (500,000 at 100,000), over
-- the last full year (the exercise), spread over the first 20 branches
-- (the first of them the busiest) and its twelve months; then each
-- branch's closing of the exercise (period 13) and its twelve periods
-- closed with their balances kept.
--
-- Rules the data keeps:
--   * every entry balances: its debits equal its credits, in cents; each
--     line has a debit or a credit, never both;
--   * lines go only to afectable accounts (tipo 1) of the chart, active,
--     of the balance sheet and income statement (rubro 0 to 4), the first
--     accounts by number taking more lines than the last; each line is of
--     its entry's branch and period;
--   * entry numbers run per branch, type and period after those already
--     used, and polizafolio is left at the last one;
--   * every branch has applied entries in every month; about 91% of the
--     entries are applied (fechaaplicacion a few days after their date),
--     6% are not applied yet and 3% are cancelled (some of them after
--     being applied); cancelled and unapplied entries count in no balance;
--   * every branch's exercise is closed by one entry as pcierraejercicio
--     writes it (type D, tipointerno C, dated the last day of period 12):
--     the opposite of each result account's balance of the year, the
--     difference to the first afectable capital account, so the income
--     and expense accounts of the branch stand at zero after it;
--   * the exercise's twelve periods of every branch are closed, each with
--     the balances pcierraperiodo keeps (saldocuenta: the balance rule of
--     fsaldoscuenta for that branch and month).
-- Random figures come from a fixed seed. The load runs as a superuser and
-- takes about a minute at 100,000 members, a few seconds at 2,000.
\if :{?socios}
\else
\set socios 100000
\endif
\set ON_ERROR_STOP 1

BEGIN;
SET LOCAL work_mem = '256MB';
SET LOCAL maintenance_work_mem = '1GB';
SET LOCAL synchronous_commit = off;
SET LOCAL jit = off;
SET LOCAL enable_nestloop = off;
SELECT setseed(0.2718) \g /dev/null
-- As in datos_dinero.sql: the per-row reference checks stay quiet and one
-- set-wise check of every reference of the loaded tables replaces them.
SET LOCAL session_replication_role = replica;

-- The exercise is the last full year.
CREATE TEMP TABLE lpar ON COMMIT DROP AS
SELECT greatest(:socios::integer, 240) AS polizas, extract(year FROM current_date)::integer - 1 AS ejercicio;

-- The branches of the money path's data, numbered 0 to 19, with the user
-- that writes their entries.
CREATE TEMP TABLE lsuc ON COMMIT DROP AS
SELECT s.sucursalid, (row_number() OVER (ORDER BY s.sucursalid) - 1)::integer AS i,
       coalesce((SELECT rtrim(u.serie) FROM usuario u WHERE u.sucursalid = s.sucursalid ORDER BY u.serie LIMIT 1),
                'ADM') AS serie
  FROM sucursal s ORDER BY s.sucursalid LIMIT 20;

-- The exercise's periods of every branch (datos_dinero.sql opened them).
INSERT INTO periodo(sucursalid, serie, ejercicio, periodo, abierto, fechainicial, fechafinal)
SELECT s.sucursalid, s.serie, p.ejercicio, m, 1, make_date(p.ejercicio, m, 1),
       (make_date(p.ejercicio, m, 1) + interval '1 month' - interval '1 day')::date
  FROM lsuc s CROSS JOIN lpar p CROSS JOIN generate_series(1, 12) m
ON CONFLICT (sucursalid, ejercicio, periodo) DO UPDATE SET abierto = 1;
CREATE TEMP TABLE lper ON COMMIT DROP AS
SELECT s.sucursalid, s.i, s.serie, pe.periodoid, pe.periodo, pe.fechainicial, pe.fechafinal
  FROM lsuc s JOIN lpar p ON true
  JOIN periodo pe ON pe.sucursalid = s.sucursalid AND pe.ejercicio = p.ejercicio;
CREATE INDEX ON lper(i, periodo);

-- The accounts lines may go to, numbered from 1 in account order.
CREATE TEMP TABLE lcta ON COMMIT DROP AS
SELECT rtrim(c.cuenta) AS cuenta, row_number() OVER (ORDER BY c.cuenta COLLATE "C")::integer AS n
  FROM catalogo c WHERE c.tipo = 1 AND c.inactiva = 0 AND c.rubro BETWEEN 0 AND 4;
CREATE INDEX ON lcta(n);
ANALYZE lcta;

-- ---------------------------------------------------------------- entries

-- Each entry: its branch (branch 0 the busiest), month, day, type, lines
-- (2 to 8, the first `cargos` of them debits) and total in cents. The
-- first 240 are one applied entry of each branch and month.
CREATE TEMP TABLE lpol ON COMMIT DROP AS
SELECT g, CASE WHEN g <= 240 THEN (g - 1) % 20 ELSE floor(20 * power(x.ri, 1.6))::integer END AS i,
       CASE WHEN g <= 240 THEN 1 + (g - 1) / 20 ELSE 1 + floor(x.rm * 12)::integer END AS mes,
       random() AS dia, CASE WHEN g <= 240 THEN 0.5 ELSE x.r END AS r, random() AS rt, random() AS rc,
       2 + floor(random() * 7)::integer AS lineas, random() AS rd,
       (10000 + floor(power(random(), 3) * 5000000))::bigint AS total
  FROM (SELECT g, random() AS ri, random() AS rm, random() AS r
          FROM lpar p CROSS JOIN generate_series(1, p.polizas) g) x;
ALTER TABLE lpol ADD COLUMN sucursalid integer, ADD COLUMN periodoid integer, ADD COLUMN serie text,
  ADD COLUMN fecha date, ADD COLUMN tipo text, ADD COLUMN cargos integer, ADD COLUMN polizaid integer,
  ADD COLUMN numero integer;
UPDATE lpol l SET sucursalid = pe.sucursalid, periodoid = pe.periodoid, serie = pe.serie,
       fecha = pe.fechainicial + floor(l.dia * (pe.fechafinal - pe.fechainicial + 1))::integer,
       tipo = CASE WHEN l.rt < 0.6 THEN 'D' WHEN l.rt < 0.8 THEN 'I' ELSE 'E' END,
       cargos = 1 + floor(l.rd * (l.lineas - 1))::integer
  FROM lper pe WHERE pe.i = l.i AND pe.periodo = l.mes;
-- Ids after every entry already stored; numbers after the last of each
-- branch, type and period (the counter or the highest stored).
WITH x AS (
  SELECT l.g, (SELECT coalesce(max(polizaid), 0) FROM poliza) + row_number() OVER (ORDER BY l.fecha, l.g) AS pid,
         row_number() OVER (PARTITION BY l.periodoid, l.tipo ORDER BY l.fecha, l.g) AS k
    FROM lpol l)
UPDATE lpol l SET polizaid = x.pid, numero = x.k
  FROM x WHERE x.g = l.g;
WITH usados AS (
  SELECT z.periodoid, z.tipo::text AS tipo, max(z.numero) AS ultimo FROM poliza z
   WHERE z.periodoid IN (SELECT periodoid FROM lper) GROUP BY 1, 2),
contados AS (
  SELECT pe.periodoid, f.tipo::text AS tipo, f.ultimo FROM polizafolio f
    JOIN periodo pe ON pe.sucursalid = f.sucursalid AND pe.ejercicio = f.ejercicio AND pe.periodo = f.periodo
   WHERE pe.periodoid IN (SELECT periodoid FROM lper)),
base AS (
  SELECT b.periodoid, b.tipo, greatest(coalesce(u.ultimo, 0), coalesce(c.ultimo, 0)) AS ultimo
    FROM (SELECT DISTINCT periodoid, tipo FROM lpol) b
    LEFT JOIN usados u ON u.periodoid = b.periodoid AND u.tipo = b.tipo
    LEFT JOIN contados c ON c.periodoid = b.periodoid AND c.tipo = b.tipo)
UPDATE lpol l SET numero = l.numero + b.ultimo
  FROM base b WHERE b.periodoid = l.periodoid AND b.tipo = l.tipo;
ANALYZE lpol;

INSERT INTO poliza(polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                   concepto, fechaaplicacion, cancelada, usuariocancelo, fechacancelacion, usuariomodifico,
                   fechacaptura)
SELECT l.polizaid, l.sucursalid, l.serie, l.periodoid, l.fecha, l.tipo, l.numero, l.numero, '',
       (CASE l.tipo
          WHEN 'I' THEN (ARRAY['COBRO DE COMISIONES', 'INTERESES COBRADOS DE CARTERA', 'INGRESOS POR SERVICIOS',
                               'RECUPERACIÓN DE CARTERA CASTIGADA'])[1 + l.g % 4]
          WHEN 'E' THEN (ARRAY['PAGO A PROVEEDORES', 'PAGO DE NÓMINA', 'PAGO DE RENTA DE LOCAL',
                               'PAGO DE SERVICIOS DE LUZ Y TELÉFONO'])[1 + l.g % 4]
          ELSE (ARRAY['PROVISIÓN DE INTERESES', 'RECLASIFICACIÓN DE CARTERA', 'DEPRECIACIÓN DEL MES',
                      'AJUSTE DE CAPTACIÓN', 'TRASPASO ENTRE CUENTAS'])[1 + l.g % 5] END)
         || ' ' || to_char(l.fecha, 'DD/MM/YYYY'),
       CASE WHEN l.r >= 0.09 OR l.r < 0.015 THEN least(l.fecha + floor(l.rc * 5)::integer, current_date) END,
       CASE WHEN l.r < 0.03 THEN 1 ELSE 0 END,
       CASE WHEN l.r < 0.03 THEN l.serie END,
       CASE WHEN l.r < 0.03 THEN l.fecha + interval '6 days' + interval '12 hours' END,
       l.serie, l.fecha + interval '9 hours' + l.rc * interval '9 hours'
  FROM lpol l ORDER BY l.polizaid;

-- The lines: each side's total split by weights, rounded so that the parts
-- add up to the total exactly (the running rounding of the running sum).
CREATE TEMP TABLE llin ON COMMIT DROP AS
SELECT l.polizaid, l.sucursalid, l.periodoid, l.total, k, k <= l.cargos AS cargo,
       1 + floor(random() * 9)::integer AS peso, random() AS rcta, random() AS rref
  FROM lpol l CROSS JOIN LATERAL generate_series(1, l.lineas) k;
CREATE TEMP TABLE llin2 ON COMMIT DROP AS
SELECT x.*, (floor(x.total * x.acumulado / x.suma) - floor(x.total * (x.acumulado - x.peso) / x.suma))::bigint AS centavos
  FROM (SELECT l.*, sum(l.peso) OVER (PARTITION BY l.polizaid, l.cargo ORDER BY l.k) AS acumulado,
               sum(l.peso) OVER (PARTITION BY l.polizaid, l.cargo) AS suma
          FROM llin l) x;
INSERT INTO movipoliza(movipolizaid, sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto)
SELECT (SELECT coalesce(max(movipolizaid), 0) FROM movipoliza) + row_number() OVER (ORDER BY l.polizaid, l.k),
       l.sucursalid, l.periodoid, l.polizaid, c.cuenta,
       CASE WHEN l.cargo THEN l.centavos / 100.0 ELSE 0 END,
       CASE WHEN l.cargo THEN 0 ELSE l.centavos / 100.0 END,
       CASE WHEN l.rref < 0.3 THEN 'REF-' || lpad((l.polizaid % 100000)::text, 5, '0') ELSE '' END,
       CASE WHEN l.rref > 0.8 THEN 'DETALLE ' || l.k || ' DE LA POLIZA' ELSE '' END
  FROM llin2 l
  JOIN lcta c ON c.n = 1 + floor(power(l.rcta, 3) * (SELECT count(*) FROM lcta))::integer
 ORDER BY l.polizaid, l.k;

INSERT INTO polizafolio AS f (sucursalid, tipo, ejercicio, periodo, ultimo)
SELECT l.sucursalid, l.tipo, (SELECT ejercicio FROM lpar), l.mes, max(l.numero)
  FROM lpol l GROUP BY l.sucursalid, l.tipo, l.mes
ON CONFLICT (sucursalid, tipo, ejercicio, periodo) DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);

-- ---------------------------------------------------------------- closing

-- Each branch's closing of the exercise, as pcierraejercicio writes it:
-- the next D number of period 12, applied today.
CREATE TEMP TABLE lcie ON COMMIT DROP AS
SELECT pe.sucursalid, pe.serie, pe.periodoid, pe.fechafinal,
       (SELECT coalesce(max(polizaid), 0) FROM poliza) + row_number() OVER (ORDER BY pe.sucursalid) AS polizaid,
       1 + coalesce((SELECT f.ultimo FROM polizafolio f WHERE f.sucursalid = pe.sucursalid AND f.tipo = 'D'
                        AND f.ejercicio = (SELECT ejercicio FROM lpar) AND f.periodo = 12), 0) AS numero,
       (SELECT min(rtrim(c.cuenta)) FROM catalogo c WHERE c.tipo = 1 AND c.rubro = 2) AS capital
  FROM lper pe WHERE pe.periodo = 12;
INSERT INTO poliza(polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                   concepto, fechaaplicacion, usuariomodifico)
SELECT k.polizaid, k.sucursalid, k.serie, k.periodoid, k.fechafinal, 'D', k.numero, k.numero, 'C',
       'CIERRE DEL EJERCICIO ' || (SELECT ejercicio FROM lpar), current_date, k.serie
  FROM lcie k ORDER BY k.polizaid;
INSERT INTO polizafolio AS f (sucursalid, tipo, ejercicio, periodo, ultimo)
SELECT k.sucursalid, 'D', (SELECT ejercicio FROM lpar), 12, k.numero FROM lcie k
ON CONFLICT (sucursalid, tipo, ejercicio, periodo) DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);
-- One line per result account with a balance (its opposite), then the
-- capital account with the difference.
CREATE TEMP TABLE lres ON COMMIT DROP AS
SELECT k.sucursalid, k.periodoid, k.polizaid, k.capital, rtrim(c.cuenta) AS cuenta, sum(m.cargo - m.abono) AS n
  FROM lcie k
  JOIN movipoliza m ON m.sucursalid = k.sucursalid
  JOIN poliza p ON p.polizaid = m.polizaid
  JOIN periodo pe ON pe.periodoid = m.periodoid
  JOIN catalogo c ON c.cuenta = m.cuenta::char(40)
 WHERE pe.ejercicio = (SELECT ejercicio FROM lpar) AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
   AND c.tipo = 1 AND c.rubro IN (3, 4)
 GROUP BY k.sucursalid, k.periodoid, k.polizaid, k.capital, c.cuenta
HAVING sum(m.cargo - m.abono) <> 0;
INSERT INTO movipoliza(movipolizaid, sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
SELECT (SELECT max(movipolizaid) FROM movipoliza) + row_number() OVER (ORDER BY x.polizaid, x.orden, x.cuenta),
       x.sucursalid, x.periodoid, x.polizaid, x.cuenta, x.cargo, x.abono,
       'CIERRE DEL EJERCICIO ' || (SELECT ejercicio FROM lpar)
  FROM (SELECT r.sucursalid, r.periodoid, r.polizaid, 0 AS orden, r.cuenta,
               CASE WHEN r.n < 0 THEN -r.n ELSE 0 END AS cargo, CASE WHEN r.n > 0 THEN r.n ELSE 0 END AS abono
          FROM lres r
        UNION ALL
        SELECT r.sucursalid, r.periodoid, r.polizaid, 1, r.capital,
               CASE WHEN sum(r.n) > 0 THEN sum(r.n) ELSE 0 END, CASE WHEN sum(r.n) < 0 THEN -sum(r.n) ELSE 0 END
          FROM lres r GROUP BY r.sucursalid, r.periodoid, r.polizaid, r.capital HAVING sum(r.n) <> 0) x;
SELECT setval(pg_get_serial_sequence('poliza', 'polizaid'), max(polizaid)) FROM poliza \g /dev/null
SELECT setval(pg_get_serial_sequence('movipoliza', 'movipolizaid'), max(movipolizaid)) FROM movipoliza \g /dev/null

-- ---------------------------------------------------------------- closed periods

-- The twelve periods of every branch closed, each with the balances
-- pcierraperiodo keeps: fsaldoscuenta of its branch and month, worked for
-- all of them at once (each branch's lines by period key, rolled up the
-- chart, then added up to each period).
CREATE TEMP TABLE lsal ON COMMIT DROP AS
WITH lineas AS (
  SELECT m.sucursalid, pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END AS clave,
         m.cuenta, sum(m.cargo) AS cargos, sum(m.abono) AS abonos
    FROM movipoliza m
    JOIN poliza p ON p.polizaid = m.polizaid
    JOIN periodo pe ON pe.periodoid = m.periodoid
   WHERE p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
     AND m.sucursalid IN (SELECT sucursalid FROM lsuc)
   GROUP BY 1, 2, 3),
subidas AS (
  SELECT l.sucursalid, l.clave, k.cuenta, sum(l.cargos) AS cargos, sum(l.abonos) AS abonos
    FROM lineas l JOIN fcadenacuentas() k ON k.subcuenta = l.cuenta::char(40)
   GROUP BY 1, 2, 3),
figuras AS (
  SELECT pe.periodoid, s.cuenta,
         coalesce(sum(s.cargos - s.abonos) FILTER (WHERE s.clave < (SELECT ejercicio FROM lpar) * 100 + pe.periodo), 0)
           AS previo,
         coalesce(sum(s.cargos) FILTER (WHERE s.clave = (SELECT ejercicio FROM lpar) * 100 + pe.periodo), 0) AS cargos,
         coalesce(sum(s.abonos) FILTER (WHERE s.clave = (SELECT ejercicio FROM lpar) * 100 + pe.periodo), 0) AS abonos
    FROM lper pe
    JOIN subidas s ON s.sucursalid = pe.sucursalid AND s.clave <= (SELECT ejercicio FROM lpar) * 100 + pe.periodo
   GROUP BY 1, 2)
SELECT f.periodoid, c.cuenta,
       (CASE WHEN c.naturaleza = 0 THEN f.previo ELSE -f.previo END)::numeric(16,2) AS saldoinicial,
       f.cargos::numeric(16,2) AS cargos, f.abonos::numeric(16,2) AS abonos,
       (CASE WHEN c.naturaleza = 0 THEN f.previo + f.cargos - f.abonos
             ELSE -f.previo - f.cargos + f.abonos END)::numeric(16,2) AS saldofinal
  FROM figuras f JOIN catalogo c ON c.cuenta = f.cuenta
 WHERE f.previo <> 0 OR f.cargos <> 0 OR f.abonos <> 0;
DELETE FROM saldocuenta WHERE periodoid IN (SELECT periodoid FROM lper);
INSERT INTO saldocuenta(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal)
SELECT periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal FROM lsal ORDER BY periodoid, cuenta;
UPDATE periodo pe SET abierto = 0, fechacierre = now()
  FROM lper l WHERE l.periodoid = pe.periodoid;

-- Every foreign key of the tables loaded holds.
DO $$
DECLARE
  k record;
  n bigint;
BEGIN
  FOR k IN
    SELECT c.conname, c.conrelid::regclass AS hijo, c.confrelid::regclass AS padre,
           (SELECT string_agg(format('h.%I = p.%I', a.attname, b.attname), ' AND ')
              FROM unnest(c.conkey, c.confkey) AS x(h, p)
              JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = x.h
              JOIN pg_attribute b ON b.attrelid = c.confrelid AND b.attnum = x.p) AS igual,
           (SELECT string_agg(format('h.%I IS NOT NULL', a.attname), ' AND ')
              FROM unnest(c.conkey) AS x(h)
              JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = x.h) AS presente
      FROM pg_constraint c
     WHERE c.contype = 'f' AND c.conrelid::regclass::text IN ('periodo', 'poliza', 'movipoliza', 'saldocuenta')
     ORDER BY c.conname
  LOOP
    EXECUTE format('SELECT count(*) FROM %s h WHERE %s AND NOT EXISTS (SELECT 1 FROM %s p WHERE %s)',
                   k.hijo, k.presente, k.padre, k.igual) INTO n;
    IF n > 0 THEN
      RAISE EXCEPTION 'datos de los libros: % filas de % no cumplen %', n, k.hijo, k.conname;
    END IF;
  END LOOP;
END
$$;

COMMIT;
ANALYZE periodo, polizafolio, poliza, movipoliza, saldocuenta;
