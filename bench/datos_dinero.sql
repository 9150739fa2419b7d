-- Large demo data of the money path, on top of db/ with the demo data (and,
-- when present, bench/datos_grandes.sql): branches with their tellers, bank
-- accounts and open periods; members with their savings and investment
-- contracts and years of cash movements; loans in every status with their
-- payment tables, disbursements, payments, guarantors and guarantees, of
-- the three credit classifications in a cooperative's shares. The
-- rows are those the program writes (fdeposito, fretiro, fabonoprestamo,
-- fdispersacredito, the folio functions, itabulacion and the cash desk's
-- bank deposit with its journal entry), made set-wise in one transaction.
--
--   psql -v socios=100000 -f bench/datos_dinero.sql
--
-- `socios` (default 100,000) sizes everything else. At 100,000 members:
-- 20 branches (the demo's and 19 more; a fixed count), 4 tellers each,
-- about 300,000 contracts, 3 million savings movements over the last
-- three years, 150,000 loans with about 1.8 million instalments: six in
-- ten consumer loans, a quarter commercial, the rest housing.
--
-- Rules the data keeps:
--   * a contract's balance is the sum of its movements (deposits less
--     withdrawals) and the running balance of its last movement; a
--     withdrawal never takes more than the balance;
--   * a cash transaction is one member at one branch on one day: its lines
--     (deposits, withdrawals, loan payments, disbursements) share one
--     transaction number and one folio of each kind (1 disbursement,
--     2 cash receipt); each teller's folios run from 1 without gaps in date
--     order, and usuario.folio / usuario.factura are left at the last number
--     used. Transaction numbers come after every number already used,
--     each recorded (transaccion) for its teller's branch, and
--     transaccion_seq is set past the last one;
--   * an instalment's paid amounts are the sums of what its payments
--     covered (abonoamortizacion); a loan's payments cover its instalments
--     oldest first; paid-off loans owe nothing, loans in force owe the
--     instalments not yet due and, for the late payers, a few past ones;
--   * a transaction's tabulation adds up to its net (deposits and payments
--     less withdrawals): 500 and 100 notes, the remainder as a transfer;
--   * a share of the transactions is deposited in the branch's bank
--     account: an "I" journal entry (bank debit, the teller's cash-box
--     credit) and its movibanco row, as the cash desk writes them.
-- Random figures come from a fixed seed: two loads on the same day give the
-- same data. The load runs as a superuser (it quiets the triggers and the
-- per-row reference checks for its own session) and takes about four
-- minutes at 100,000 members, a few seconds at 2,000.
\if :{?socios}
\else
\set socios 100000
\endif
\set ON_ERROR_STOP 1

BEGIN;
SET LOCAL work_mem = '256MB';
SET LOCAL maintenance_work_mem = '1GB';
SET LOCAL synchronous_commit = off;
-- Compiling each statement costs more than it saves on rows made once;
-- every join here is of whole sets, where a nested loop over a helper table
-- (whose row count the planner may guess low) would take hours.
SET LOCAL jit = off;
SET LOCAL enable_nestloop = off;
SELECT setseed(0.4242) \g /dev/null


-- Rows written here go in as the functions would write them, folios
-- included: the triggers that draw folios or log single edits stay quiet,
-- and so do the per-row reference checks, which one set-wise check of every
-- reference of the loaded tables replaces at the end.
SET LOCAL session_replication_role = replica;

CREATE TEMP TABLE gpar ON COMMIT DROP AS
SELECT greatest(:socios::integer, 20) AS socios, current_date AS hoy,
       (current_date - interval '3 years')::date AS desde;

-- ---------------------------------------------------------------- branches

INSERT INTO sucursal(sucursalid, estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos,
    esquema, calle, noext, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones,
    nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr, partesocial, leyendarecibo, version,
    estatus, gerentegeneral, contadorgeneral, presidenteconsejo, presidentevigilancia, telefono,
    diascambiopassword, intentosfallidos, minutosinactividad, reserva, fechaalta)
SELECT b.maximo + g, s.estadoid, s.municipioid, s.coloniaid, s.regionid,
       (ARRAY['SAN PEDRO', 'LA PAZ', 'EL ROSARIO', 'SANTA ANITA', 'TEPEYAC', 'LAS FLORES',
              'SAN MIGUEL', 'GUADALUPE', 'EL CARMEN', 'SANTA FE', 'LOS PINOS', 'SAN ANTONIO',
              'LA CANTERA', 'VALLE VERDE', 'EL MIRADOR', 'SAN JUAN', 'LAS HUERTAS', 'EL SAUZ',
              'LOMA BONITA', 'SAN LUCAS'])[1 + (g - 1) % 20],
       s.host, s.basedatos, 'suc' || lpad((b.maximo + g)::text, 2, '0'), s.calle, (100 + g)::text,
       s.cp, s.razonsocial, s.rfc, s.gerente, s.contador, 'S' || lpad((b.maximo + g)::text, 2, '0'),
       s.niveloperaciones, s.nivelprudencial, s.tasaisr, s.tasaiva, s.tasaide, s.parteexentaisr,
       s.partesocial, s.leyendarecibo, s.version, s.estatus, s.gerentegeneral, s.contadorgeneral,
       s.presidenteconsejo, s.presidentevigilancia, s.telefono, s.diascambiopassword,
       s.intentosfallidos, s.minutosinactividad, s.reserva, (SELECT desde FROM gpar) - 30
  FROM (SELECT max(sucursalid) AS maximo, count(*) AS n FROM sucursal) b
 CROSS JOIN LATERAL (SELECT * FROM sucursal ORDER BY sucursalid LIMIT 1) s
 CROSS JOIN generate_series(1, greatest(20 - b.n::integer, 0)) g;
SELECT fcreaesquemasucursal(esquema) FROM sucursal ORDER BY sucursalid \g /dev/null
SELECT setval(pg_get_serial_sequence('sucursal', 'sucursalid'), max(sucursalid)) FROM sucursal \g /dev/null

-- The first 20 branches, numbered 0 to 19; members are spread over them.
CREATE TEMP TABLE gsuc ON COMMIT DROP AS
SELECT sucursalid, (row_number() OVER (ORDER BY sucursalid) - 1)::integer AS i,
       ((SELECT tasaiva FROM sucursal x WHERE x.sucursalid = s.sucursalid) / 100.0)::numeric AS iva
  FROM sucursal s ORDER BY sucursalid LIMIT 20;

-- Four tellers per branch (series D01..Y04), cash-desk users without a login.
CREATE TEMP TABLE gcaj ON COMMIT DROP AS
SELECT substr('DEFGHJKLMNPQRSTUVWXY', s.i + 1, 1) || lpad(k::text, 2, '0') AS serie, s.sucursalid,
       s.i, k - 1 AS k
  FROM gsuc s CROSS JOIN generate_series(1, 4) k;
INSERT INTO usuario(serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio,
                    factura, activo)
SELECT c.serie, c.sucursalid, 0,
       coalesce((SELECT min(departamentoid) FROM departamento WHERE descripcion = 'CAJA'),
                (SELECT min(departamentoid) FROM departamento)),
       '1101-01-001', 'cajero_' || lower(c.serie), 'CAJERO ' || c.serie, 0, 0, 1
  FROM gcaj c
 WHERE NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = c.serie);
CREATE INDEX ON gcaj(i, k);

-- A bank account per branch (the demo's stays the first branch's).
INSERT INTO chequera(sucursalid, cuenta, nocuenta, banco, fechainicio, saldoinicial, saldoactual,
                     nocheque, saldoconciliado)
SELECT s.sucursalid, '1102-01-001', lpad((7000000000 + s.sucursalid)::text, 10, '0'),
       'BANCO MERCANTIL', (SELECT desde FROM gpar), 100000, 100000, 1, 100000
  FROM gsuc s
 WHERE NOT EXISTS (SELECT 1 FROM chequera c WHERE c.sucursalid = s.sucursalid);
CREATE TEMP TABLE gche ON COMMIT DROP AS
SELECT DISTINCT ON (c.sucursalid) c.sucursalid, c.chequeraid, c.cuenta
  FROM chequera c ORDER BY c.sucursalid, c.chequeraid;

-- Open periods of every branch for every month the data covers.
INSERT INTO periodo(sucursalid, serie, ejercicio, periodo, abierto, fechainicial, fechafinal)
SELECT s.sucursalid, '', extract(year FROM m)::integer, extract(month FROM m)::integer, 1, m::date,
       (m + interval '1 month' - interval '1 day')::date
  FROM gsuc s
 CROSS JOIN gpar p
 CROSS JOIN generate_series(date_trunc('month', p.desde), date_trunc('month', p.hoy), interval '1 month') m
ON CONFLICT (sucursalid, ejercicio, periodo) DO UPDATE SET abierto = 1;

-- ---------------------------------------------------------------- members

-- Given names and surnames; the common surnames come several times, so
-- "GARC" finds about 3 members in a hundred by their first surname.
CREATE TEMP TABLE gnom ON COMMIT DROP AS
SELECT ARRAY['JOSÉ', 'JUAN', 'LUIS', 'CARLOS', 'JORGE', 'MIGUEL', 'FRANCISCO', 'ANTONIO',
             'ALEJANDRO', 'PEDRO', 'MANUEL', 'RICARDO', 'FERNANDO', 'JAVIER', 'RAÚL', 'ROBERTO',
             'SERGIO', 'EDUARDO', 'DANIEL', 'ARTURO', 'JESÚS', 'ÁNGEL', 'MARIO', 'RAFAEL',
             'JOSÉ LUIS', 'JUAN CARLOS', 'JOSÉ ANTONIO', 'MIGUEL ÁNGEL', 'HÉCTOR', 'ENRIQUE',
             'OSCAR', 'VÍCTOR', 'ALBERTO', 'GERARDO', 'ARMANDO', 'RUBÉN', 'SALVADOR', 'ISMAEL'] AS hombres,
       ARRAY['MARÍA', 'GUADALUPE', 'JUANA', 'MARGARITA', 'VERÓNICA', 'ROSA', 'LETICIA', 'PATRICIA',
             'ELIZABETH', 'ALEJANDRA', 'GABRIELA', 'ADRIANA', 'LAURA', 'ANA', 'SILVIA', 'TERESA',
             'MARTHA', 'CLAUDIA', 'SANDRA', 'LUCÍA', 'ISABEL', 'ROCÍO', 'MÓNICA', 'YOLANDA',
             'MARÍA GUADALUPE', 'MARÍA DE JESÚS', 'ANA MARÍA', 'MARÍA ELENA', 'JOSEFINA',
             'ARACELI', 'BEATRIZ', 'CAROLINA', 'DIANA', 'ESTHER', 'GLORIA', 'IRMA', 'NORMA'] AS mujeres,
       ARRAY['GARCÍA', 'GARCÍA', 'GARCÍA', 'HERNÁNDEZ', 'HERNÁNDEZ', 'HERNÁNDEZ', 'HERNÁNDEZ',
             'MARTÍNEZ', 'MARTÍNEZ', 'MARTÍNEZ', 'LÓPEZ', 'LÓPEZ', 'LÓPEZ', 'GONZÁLEZ', 'GONZÁLEZ',
             'GONZÁLEZ', 'PÉREZ', 'PÉREZ', 'RODRÍGUEZ', 'RODRÍGUEZ', 'SÁNCHEZ', 'SÁNCHEZ',
             'RAMÍREZ', 'RAMÍREZ', 'CRUZ', 'CRUZ', 'FLORES', 'FLORES', 'GÓMEZ', 'GÓMEZ', 'MORALES',
             'VÁZQUEZ', 'REYES', 'JIMÉNEZ', 'TORRES', 'DÍAZ', 'GUTIÉRREZ', 'RUIZ', 'MENDOZA',
             'AGUILAR', 'ORTIZ', 'MORENO', 'CASTILLO', 'ROMERO', 'ÁLVAREZ', 'MÉNDEZ', 'CHÁVEZ',
             'RIVERA', 'JUÁREZ', 'RAMOS', 'DOMÍNGUEZ', 'HERRERA', 'MEDINA', 'CASTRO', 'VARGAS',
             'GUZMÁN', 'VELÁZQUEZ', 'MUÑOZ', 'ROJAS', 'DE LA CRUZ', 'CONTRERAS', 'SALAZAR',
             'LUNA', 'ORTEGA', 'SANTIAGO', 'GUERRERO', 'ESTRADA', 'BAUTISTA', 'CORTÉS', 'SOTO',
             'ALVARADO', 'ESPINOZA', 'LARA', 'ÁVILA', 'RÍOS', 'CERVANTES', 'SILVA', 'DELGADO',
             'VEGA', 'MÁRQUEZ', 'SANDOVAL', 'FERNÁNDEZ', 'LEÓN', 'CARRILLO', 'MEJÍA', 'SOLÍS',
             'NÚÑEZ', 'ROSAS', 'VALDEZ', 'IBARRA', 'CAMPOS', 'SANTOS', 'CAMACHO', 'NAVARRO',
             'PEÑA', 'MALDONADO', 'ROSALES', 'ACOSTA', 'MIRANDA', 'TREJO'] AS apellidos,
       ARRAY(SELECT coloniaid FROM colonia WHERE municipioid = 1 ORDER BY coloniaid LIMIT 50) AS colonias,
       ARRAY(SELECT ocupacionid FROM ocupacion ORDER BY ocupacionid) AS ocupaciones;

CREATE TEMP TABLE gcli ON COMMIT DROP AS
SELECT b.base + g AS clienteid, g, (g - 1) % 20 AS i, (g - 1) / 20 + 1001 AS numero,
       p.desde + floor(random() * (p.hoy - p.desde - 5))::integer AS fechasolicitud,
       random() AS r1, random() AS r2, random() AS r3, random() AS r4, random() AS r5, random() AS r6
  FROM gpar p
 CROSS JOIN (SELECT coalesce(max(clienteid), 0) AS base FROM cliente) b
 CROSS JOIN generate_series(1, p.socios) g;
ALTER TABLE gcli ADD COLUMN sucursalid integer, ADD COLUMN estatus integer, ADD COLUMN nombre text,
  ADD COLUMN paterno text, ADD COLUMN materno text, ADD COLUMN clave text, ADD COLUMN sexo integer;
UPDATE gcli c SET
       sucursalid = s.sucursalid,
       estatus = CASE WHEN c.r1 < 0.02 THEN 1 WHEN c.r1 < 0.05 THEN 3 ELSE 2 END,
       sexo = CASE WHEN c.r2 < 0.5 THEN 0 ELSE 1 END,
       nombre = CASE WHEN c.r2 < 0.5
                     THEN n.hombres[1 + floor(c.r3 * array_length(n.hombres, 1))::integer]
                     ELSE n.mujeres[1 + floor(c.r3 * array_length(n.mujeres, 1))::integer] END,
       paterno = n.apellidos[1 + floor(c.r4 * array_length(n.apellidos, 1))::integer],
       materno = n.apellidos[1 + floor(c.r5 * array_length(n.apellidos, 1))::integer],
       clave = CASE WHEN c.r1 < 0.02 THEN ''
                    ELSE (SELECT homoclave FROM sucursal x WHERE x.sucursalid = s.sucursalid)
                         || lpad(c.numero::text, 6, '0') END
  FROM gsuc s, gnom n
 WHERE s.i = c.i;
ANALYZE gcli;

INSERT INTO cliente(clienteid, sucursalid, promotor, usuario, medioseenteroid, motivoingresoid,
    municipionacimientoid, estadonacimientoid, tipoclienteid, personaid, estatusclienteid,
    localidadid, coloniaid, municipioid, estadoid, ocupacionid, estadocivilid, nosolicitud,
    fechasolicitud, clave, nombre, paterno, materno, celular, fechanacimiento, edad, rfc, curp,
    calle, noext, cp, sexo, ingresomensual, gastomensual, dependientes, fechaalta)
SELECT c.clienteid, c.sucursalid, j.serie, j.serie, 1 + floor(c.r6 * 8)::integer, 1,
       1, 1, 1, 1, c.estatus, 1,
       n.colonias[1 + floor(c.r3 * array_length(n.colonias, 1))::integer], 1, 1,
       n.ocupaciones[1 + floor(c.r4 * array_length(n.ocupaciones, 1))::integer], NULL,
       b.base + c.g, c.fechasolicitud, c.clave, c.nombre, c.paterno, c.materno,
       '55' || lpad((c.g::bigint * 7919 % 100000000)::text, 8, '0'), f.nacimiento,
       extract(year FROM age(p.hoy, f.nacimiento))::integer,
       translate(left(c.paterno, 2) || left(c.materno, 1) || left(c.nombre, 1), 'ÁÉÍÓÚÑ', 'AEIOUX')
         || to_char(f.nacimiento, 'YYMMDD') || chr(65 + c.g % 26) || chr(65 + c.g / 26 % 26)
         || (c.g % 10)::text,
       translate(left(c.paterno, 2) || left(c.materno, 1) || left(c.nombre, 1), 'ÁÉÍÓÚÑ', 'AEIOUX')
         || to_char(f.nacimiento, 'YYMMDD') || CASE c.sexo WHEN 0 THEN 'H' ELSE 'M' END
         || 'MCXXX' || (c.g % 10)::text,
       'CALLE ' || (ARRAY['HIDALGO', 'MORELOS', 'JUÁREZ', 'ALLENDE', 'ZARAGOZA', 'MADERO',
                         'GUERRERO', 'ALDAMA', 'REFORMA', 'INDEPENDENCIA'])[1 + c.g % 10],
       (1 + c.g % 400)::text, 50000 + c.g % 1000, c.sexo,
       500 * (8 + floor(c.r5 * 40)), 500 * (4 + floor(c.r5 * 20)), floor(c.r6 * 4)::integer,
       (c.fechasolicitud + floor(c.r2 * 6)::integer + time '09:00' + c.r3 * interval '8 hours')
  FROM gcli c
  JOIN gcaj j ON j.i = c.i AND j.k = c.g % 4
 CROSS JOIN gnom n
 CROSS JOIN gpar p
 CROSS JOIN (SELECT coalesce(max(nosolicitud), 0) AS base FROM cliente) b
 CROSS JOIN LATERAL (SELECT (c.fechasolicitud - (18 * 365 + floor(c.r6 * 45 * 365))::integer) AS nacimiento) f;
SELECT setval(pg_get_serial_sequence('cliente', 'clienteid'), max(clienteid)) FROM cliente \g /dev/null

INSERT INTO contadorcliente AS k (concepto, sucursalid, ultimo)
SELECT 'CLAVE', s.sucursalid, max(c.numero) FROM gcli c JOIN gsuc s ON s.i = c.i GROUP BY s.sucursalid
ON CONFLICT (concepto, sucursalid) DO UPDATE SET ultimo = greatest(k.ultimo, EXCLUDED.ultimo);
INSERT INTO contadorcliente AS k (concepto, sucursalid, ultimo)
SELECT 'SOLICITUD', 0, max(nosolicitud) FROM cliente
ON CONFLICT (concepto, sucursalid) DO UPDATE SET ultimo = greatest(k.ultimo, EXCLUDED.ultimo);

-- The members who may hold contracts and loans (not applicants), densely numbered.
CREATE TEMP TABLE gsoc ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY c.clienteid)::integer AS k, c.clienteid, c.sucursalid, c.i,
       (c.fechasolicitud + floor(c.r2 * 6)::integer) AS alta, c.clave,
       c.nombre, c.paterno, c.materno
  FROM gcli c WHERE c.estatus <> 1;
CREATE UNIQUE INDEX ON gsoc(k);
ANALYZE gsoc;

-- ---------------------------------------------------------------- contracts

-- Every member holds a savings account (AH), a share account (PS) and an
-- investment (IN); one in sixteen also a leasing account (AR).
CREATE TEMP TABLE gcon ON COMMIT DROP AS
SELECT b.base + row_number() OVER (ORDER BY s.clienteid, p.orden) AS contratoid,
       nb.base + row_number() OVER (ORDER BY s.clienteid, p.orden) AS nocontrato,
       s.clienteid, s.sucursalid, s.i, p.producto, p.orden,
       CASE WHEN p.orden <= 2 THEN s.alta
            ELSE s.alta + floor(random() * (g.hoy - s.alta) * 0.6)::integer END AS fecha,
       random() AS r
  FROM gsoc s
 CROSS JOIN gpar g
 CROSS JOIN (SELECT coalesce(max(contratoid), 0) AS base FROM contrato) b
 CROSS JOIN (SELECT greatest(coalesce(max(nocontrato), 0),
                             (SELECT last_value FROM contrato_nocontrato_seq)) AS base FROM contrato) nb
  JOIN (VALUES ('AH', 1), ('PS', 2), ('IN', 3), ('AR', 4)) p(producto, orden)
    ON (p.orden < 4 OR s.clienteid % 16 = 0)
   AND EXISTS (SELECT 1 FROM productop x WHERE x.clave = p.producto);
ANALYZE gcon;

-- ---------------------------------------------------------------- savings movements

-- Movements per contract: about 25 on a savings account, 1 or 2 on the
-- share account, 1 to 4 on an investment, up to 60 rents on a leasing
-- account. The first is the opening deposit on the contract's date; the
-- others fall between it and today. On a savings account a withdrawal can
-- only follow a deposit and takes at most half of it, so the balance never
-- goes below zero.
CREATE TEMP TABLE gmov0 ON COMMIT DROP AS
SELECT c.contratoid, c.clienteid, c.sucursalid, c.i, c.producto, j,
       CASE WHEN j = 1 THEN c.fecha
            ELSE c.fecha + floor(random() * (g.hoy - c.fecha + 1))::integer END AS fecha,
       random() AS r, random() AS ra, random() AS rh
  FROM gcon c
 CROSS JOIN gpar g
 CROSS JOIN LATERAL generate_series(1, CASE c.producto WHEN 'AH' THEN 1 + floor(c.r * 50)
                                                       WHEN 'PS' THEN 1 + (c.r < 0.3)::integer
                                                       WHEN 'IN' THEN 1 + floor(c.r * 4)
                                                       ELSE 1 + floor(c.r * 60) END::integer) j;

CREATE TEMP TABLE gmov ON COMMIT DROP AS
WITH o AS (
  SELECT m.*, row_number() OVER (PARTITION BY m.contratoid ORDER BY m.fecha, m.j) AS pos,
         CASE m.producto WHEN 'AH' THEN 100 * (2 + floor(m.ra * m.ra * 40))
                         WHEN 'PS' THEN 500
                         WHEN 'IN' THEN 1000 * (5 + floor(m.ra * m.ra * 95))
                         ELSE 500 * (4 + floor(m.ra * 16)) END::numeric AS importe
    FROM gmov0 m),
t AS (
  SELECT o.*,
         CASE WHEN o.producto = 'AH' AND o.pos % 2 = 0 AND o.r < 0.7 THEN 'R' ELSE 'D' END AS tipo,
         lag(o.importe) OVER (PARTITION BY o.contratoid ORDER BY o.pos) AS anterior
    FROM o)
SELECT t.contratoid, t.clienteid, t.sucursalid, t.i, t.producto, t.pos, t.fecha, t.tipo,
       CASE WHEN t.tipo = 'R' THEN 100 * floor(t.anterior / 200) ELSE t.importe END AS monto,
       time '09:00' + t.rh * interval '8 hours' AS hora
  FROM t;
ANALYZE gmov;

-- ---------------------------------------------------------------- loans

-- Loans of individual products: 1.5 per member, each of a member chosen at
-- random and dated between the member's admission and today; monthly
-- instalments (6 to 18, 12 on average).
CREATE TEMP TABLE gpre0 ON COMMIT DROP AS
SELECT b.base + g AS prestamoid, g, s.clienteid, s.sucursalid, s.i, s.alta,
       random() AS r1, random() AS r2, random() AS r3, random() AS r4, random() AS r5,
       random() AS r6
  FROM (SELECT g, 1 + floor(random() * n.n)::integer AS k
          FROM gpar p
         CROSS JOIN (SELECT count(*) AS n FROM gsoc) n
         CROSS JOIN generate_series(1, (p.socios * 3 / 2)) g
        OFFSET 0) x
 CROSS JOIN (SELECT coalesce(max(prestamoid), 0) AS base FROM prestamo) b
  JOIN gsoc s ON s.k = x.k;

-- The products, in the shares of a savings cooperative's portfolio: most
-- of it consumer loans, 60 % (CON), commercial 25 % (IND 15 %, COM 10 %),
-- housing 15 % (VIV). The consumer product is this data's own when the
-- database has none of that key: the demo's individual product IND (level
-- payments with IVA, on the consumer portfolio's ledger accounts) of the
-- consumer classification. A product missing from the database leaves its
-- share to the others in proportion. Each product takes the loans whose
-- draw r1 falls in [desde, hasta): the consumer loans draw low and the
-- housing loans high, so that the guarantees below (a pledge when r1 < 0.7,
-- else a mortgage) are pledges on consumer loans and mortgages on housing
-- loans, as a cooperative takes them.
INSERT INTO productoa
SELECT (jsonb_populate_record(pa, jsonb_build_object('clave', 'CON', 'descripcion', 'CONSUMO PAGOS IGUALES',
                                                     'clasificacion', 2))).*
  FROM productoa pa
 WHERE pa.clave = 'IND' AND NOT EXISTS (SELECT 1 FROM productoa x WHERE x.clave = 'CON');

CREATE TEMP TABLE gprod ON COMMIT DROP AS
SELECT x.clave, pa.tasanormal, pa.tasamoratorio, pa.tipotablaamortizacion, pa.aplicaiva,
       coalesce(round(f.valor1::numeric, 2), 0) AS cuota,
       coalesce(sum(x.peso) OVER (ORDER BY x.orden ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)::numeric
         / sum(x.peso) OVER () AS desde,
       sum(x.peso) OVER (ORDER BY x.orden)::numeric / sum(x.peso) OVER () AS hasta
  FROM (VALUES ('CON', 1, 60), ('IND', 2, 15), ('COM', 3, 10), ('VIV', 4, 15)) x(clave, orden, peso)
  JOIN productoa pa ON pa.clave = x.clave
  LEFT JOIN formula f ON f.formulaid = pa.formulagastocobranza;

CREATE TEMP TABLE gpre ON COMMIT DROP AS
WITH d AS (
  SELECT p.*, pr.clave AS producto, pr.tasanormal, pr.tasamoratorio, pr.tipotablaamortizacion AS tabla,
         pr.aplicaiva, pr.cuota,
         (ARRAY[6, 9, 12, 12, 12, 15, 18])[1 + floor(p.r2 * 7)::integer] AS n,
         500 * (10 + floor(p.r3 * p.r3 * 200))::numeric AS monto,
         p.alta + floor(p.r4 ^ 1.4 * (g.hoy - p.alta))::integer AS fecha, g.hoy
    FROM gpre0 p
   CROSS JOIN gpar g
    JOIN gprod pr ON p.r1 >= pr.desde AND p.r1 < pr.hasta),
e AS (
  SELECT d.*, d.fecha + 3 + floor(d.r5 * 8)::integer AS entrega FROM d),
s AS (
  SELECT e.*,
         CASE WHEN e.entrega > e.hoy THEN CASE WHEN e.r6 < 0.5 THEN 1 ELSE 2 END
              WHEN e.entrega + 30 * e.n < e.hoy - 15 THEN
                CASE WHEN e.r5 < 0.80 THEN 4 WHEN e.r5 < 0.88 THEN 6 WHEN e.r5 < 0.94 THEN 8 ELSE 9 END
              WHEN e.fecha > e.hoy - 45 THEN
                CASE WHEN e.r6 < 0.12 THEN 1 WHEN e.r6 < 0.24 THEN 2 WHEN e.r6 < 0.30 THEN 5
                     WHEN e.r6 < 0.36 THEN 7 ELSE 3 END
              ELSE 3 END AS estatus
    FROM e)
SELECT s.prestamoid, s.g, s.clienteid, s.sucursalid, s.i, s.producto, s.tasanormal, s.tasamoratorio,
       s.tabla, s.aplicaiva, s.cuota, s.n, s.monto, s.fecha, s.estatus, s.r1, s.r2, s.r3,
       CASE WHEN s.estatus IN (1, 2, 5, 7) AND s.entrega <= s.hoy THEN s.hoy + 3 ELSE s.entrega END AS entrega,
       (SELECT v.iva FROM gsuc v WHERE v.sucursalid = s.sucursalid) * (s.aplicaiva = 1)::integer AS tiva,
       -- instalments paid: all of a loan paid off; the first ones of a
       -- loan written off; of a loan in force, those due (punctual payers),
       -- all but the last 1 to 3 due (late payers), or half of them
       CASE WHEN s.estatus IN (4, 8, 9) THEN s.n
            WHEN s.estatus = 6 THEN floor(s.r3 * 0.6 * s.n)::integer
            WHEN s.estatus = 3 THEN
              CASE WHEN s.r2 < 0.75 THEN 99 WHEN s.r2 < 0.92 THEN -1 - floor(s.r1 * 3)::integer
                   ELSE -100 END
            ELSE 0 END AS pagadas,
       -- days late of every payment of the late payers
       CASE WHEN s.r3 < 0.8 THEN 0 ELSE 1 + floor(s.r1 * 20)::integer END AS atraso
  FROM s;

-- Numbers of the loans that have one (all but requests, cancelled and
-- rejected ones), per branch and product after the numbers already used.
ALTER TABLE gpre ADD COLUMN noprestamo text NOT NULL DEFAULT '', ADD COLUMN nosolicitud integer;
WITH numerados AS (
  SELECT p.prestamoid,
         coalesce((SELECT f.ultimo FROM foliocredito f
                    WHERE f.sucursalid = p.sucursalid AND f.concepto = 'PRESTAMO ' || p.producto), 0)
         + row_number() OVER (PARTITION BY p.sucursalid, p.producto ORDER BY p.fecha, p.prestamoid) AS n
    FROM gpre p WHERE p.estatus NOT IN (1, 5, 7))
UPDATE gpre p SET noprestamo = p.producto || '-' || lpad(p.sucursalid::text, 2, '0') || '-'
                               || lpad(x.n::text, 6, '0')
  FROM numerados x WHERE x.prestamoid = p.prestamoid;
WITH numerados AS (
  SELECT p.prestamoid,
         coalesce((SELECT f.ultimo FROM foliocredito f
                    WHERE f.sucursalid = p.sucursalid AND f.concepto = 'SOLICITUDPRESTAMO'), 0)
         + row_number() OVER (PARTITION BY p.sucursalid ORDER BY p.fecha, p.prestamoid) AS n
    FROM gpre p)
UPDATE gpre p SET nosolicitud = x.n FROM numerados x WHERE x.prestamoid = p.prestamoid;
ANALYZE gpre;

-- The payment tables. Monthly rate r = tasanormal / 100 on the balance:
--   kind 1 (equal payments): payment = monto * r / (1 - (1 + r)^-n), capital
--     = payment - interest on the balance;
--   kind 2 (global interest): interest = monto * r every month, equal capital;
--   kind 3 (equal capital): capital = monto / n, interest on the balance;
-- capital rounded to cents, the last instalment takes what is left; IVA =
-- interest * the branch's rate when the product applies it.
CREATE TEMP TABLE gamo ON COMMIT DROP AS
WITH c AS (
  SELECT p.prestamoid, j AS numero, p.n, p.monto, p.tabla, p.tasanormal / 100 AS r,
         round(CASE WHEN p.tabla = 1
                    THEN p.monto * (p.tasanormal / 100) / (1 - (1 + p.tasanormal / 100) ^ (-p.n))
                         * (1 + p.tasanormal / 100) ^ (j - 1 - p.n)
                    ELSE p.monto / p.n END::numeric, 2) AS capital0
    FROM gpre p CROSS JOIN LATERAL generate_series(1, p.n) j),
s AS (
  SELECT c.*,
         c.monto - coalesce(sum(c.capital0) OVER w, 0) AS saldoinicial
    FROM c
  WINDOW w AS (PARTITION BY c.prestamoid ORDER BY c.numero ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING))
SELECT s.prestamoid, s.numero, s.saldoinicial,
       CASE WHEN s.numero = s.n THEN s.saldoinicial ELSE s.capital0 END AS capital,
       round((CASE WHEN s.tabla = 2 THEN s.monto ELSE s.saldoinicial END * s.r)::numeric, 2) AS interes
  FROM s;

-- Which instalments were paid, when, and with what: punctual payers pay on
-- the due date, late payers `atraso` days after it with default interest
-- (capital * tasamoratorio / 100 / 30 * days) and the product's collection
-- fee, IVA on interest, default and fee. Loans renewed (8) or restructured
-- (9) pay the instalments up to half of the table, then the rest at once:
-- the capital, with the interest not yet due waived (as fliquidaprestamo).
CREATE TEMP TABLE gcuo ON COMMIT DROP AS
WITH b AS (
  SELECT a.*, p.entrega + 30 * a.numero AS fecha, p.estatus, p.n, p.tasamoratorio, p.tiva, p.cuota,
         p.atraso, p.clienteid, p.sucursalid, p.i, p.pagadas, g.hoy,
         count(*) FILTER (WHERE p.entrega + 30 * a.numero < g.hoy)
           OVER (PARTITION BY a.prestamoid) AS vencidas
    FROM gamo a JOIN gpre p ON p.prestamoid = a.prestamoid CROSS JOIN gpar g),
c AS (
  SELECT b.*,
         CASE WHEN b.estatus IN (1, 2, 5, 7) THEN false
              WHEN b.estatus IN (8, 9) THEN true
              WHEN b.pagadas = 99 THEN b.numero <= b.vencidas
              WHEN b.pagadas = -100 THEN b.numero <= b.vencidas / 2
              WHEN b.pagadas < 0 THEN b.numero <= b.vencidas + b.pagadas
              ELSE b.numero <= b.pagadas END AS pagada,
         (b.estatus IN (8, 9) AND b.numero > b.n / 2) AS liquidada
    FROM b),
d AS (
  SELECT c.*,
         CASE WHEN NOT c.pagada THEN NULL
              WHEN c.liquidada THEN c.fecha - (c.numero - c.n / 2) * 30 + 25
              ELSE least(c.fecha + c.atraso, c.hoy) END AS fechapago
    FROM c),
e AS (
  SELECT d.prestamoid, d.numero, d.fecha, d.saldoinicial, d.capital, d.interes,
         round(d.interes * d.tiva, 2) AS iva, d.pagada, d.liquidada, d.fechapago, d.clienteid,
         d.sucursalid, d.i, d.tiva,
         CASE WHEN d.pagada AND NOT d.liquidada AND d.fechapago > d.fecha
              THEN round(d.capital * d.tasamoratorio::numeric / 100 / 30 * (d.fechapago - d.fecha), 2)
              ELSE 0 END AS moratorio,
         CASE WHEN d.pagada AND NOT d.liquidada AND d.fechapago > d.fecha THEN d.cuota ELSE 0 END AS gasto,
         -- a new payment row: each instalment paid at the desk, and the
         -- first instalment of a pay-off (the pay-off covers the rest)
         (d.pagada AND (NOT d.liquidada OR d.numero = d.n / 2 + 1))::integer AS nuevo
    FROM d),
f AS (
  SELECT e.*,
         CASE WHEN NOT e.pagada OR e.liquidada THEN 0
              ELSE round((e.interes + e.moratorio + e.gasto) * e.tiva, 2) END AS ivapagado,
         row_number() OVER (ORDER BY e.prestamoid, e.numero) AS fila,
         sum(e.nuevo) OVER (ORDER BY e.prestamoid, e.numero) AS pago
    FROM e)
SELECT f.*,
       CASE WHEN NOT f.pagada THEN 0 WHEN f.liquidada THEN f.capital
            ELSE f.capital + f.interes + f.moratorio + f.gasto + f.ivapagado END AS total,
       (SELECT coalesce(max(amortizacionid), 0) FROM amortizacion) + f.fila AS amortizacionid,
       CASE WHEN f.pagada THEN (SELECT coalesce(max(abonoid), 0) FROM abono) + f.pago END AS abonoid
  FROM f;

CREATE INDEX ON gcuo(prestamoid, numero);
ANALYZE gcuo;

-- What each loan paid and when it ended.
CREATE TEMP TABLE gpag ON COMMIT DROP AS
SELECT prestamoid, max(fechapago) AS ultimo, count(*) FILTER (WHERE NOT pagada) AS debe
  FROM gcuo GROUP BY prestamoid;

-- ---------------------------------------------------------------- cash transactions

-- Every line a cash desk registers: savings movements, loan payments (not
-- the pay-off of a renewal or restructuring) and disbursements. A member's
-- lines of one day are one transaction at the member's branch.
CREATE TEMP TABLE glin ON COMMIT DROP AS
SELECT clienteid, i, fecha, hora, 2 AS folio FROM gmov
UNION ALL
SELECT c.clienteid, c.i, c.fechapago, time '09:00' + random() * interval '8 hours', 2
  FROM gcuo c WHERE c.pagada AND NOT c.liquidada
UNION ALL
SELECT p.clienteid, p.i, p.entrega, time '09:00' + random() * interval '8 hours', 1
  FROM gpre p WHERE p.estatus IN (3, 4, 6, 8, 9);

CREATE TEMP TABLE gtx ON COMMIT DROP AS
SELECT b.base + t.n AS transaccionid, j.serie, t.*
  FROM (SELECT row_number() OVER (ORDER BY x.fecha, x.hora, x.clienteid)::integer AS n, x.*,
               random() AS r
          FROM (SELECT clienteid, i, fecha, min(hora) AS hora, bool_or(folio = 1) AS dispersa,
                       bool_or(folio = 2) AS recibo
                  FROM glin GROUP BY clienteid, i, fecha) x) t
  -- numbers after every one already used
 CROSS JOIN (SELECT greatest((SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM transaccion_seq),
                             (SELECT coalesce(max(transaccionid), 0) FROM folio),
                             (SELECT coalesce(max(transaccionid), 0) FROM movimientoahorro),
                             (SELECT coalesce(max(transaccionid), 0) FROM abono),
                             (SELECT coalesce(max(transaccionid), 0) FROM dispersion),
                             (SELECT coalesce(max(transaccionid), 0) FROM tabulacion))::integer AS base) b
  JOIN gcaj j ON j.i = t.i AND j.k = floor(t.r * 4)::integer;
CREATE UNIQUE INDEX ON gtx(clienteid, fecha);
ANALYZE gtx;
SELECT setval('transaccion_seq', max(transaccionid)) FROM gtx \g /dev/null
-- Each number recorded as the cash desk draws it: for the teller's branch,
-- where the transaction was made (its folios keep that branch).
INSERT INTO transaccion(transaccionid, sucursalid, serie, origen, creada)
SELECT t.transaccionid, j.sucursalid, t.serie, 'C', t.fecha + t.hora
  FROM gtx t
  JOIN gcaj j ON j.serie = t.serie
 ORDER BY t.transaccionid;

-- Folios: one per transaction and kind, numbered per teller in date order.
CREATE TEMP TABLE gfol ON COMMIT DROP AS
SELECT (SELECT coalesce(max(folioid), 0) FROM folio)
         + row_number() OVER (ORDER BY t.transaccionid, k.tipo) AS folioid,
       t.serie, u.folio + row_number() OVER (PARTITION BY t.serie ORDER BY t.fecha, t.transaccionid, k.tipo) AS numero,
       k.tipo, t.transaccionid, t.fecha, t.fecha + t.hora AS registrado, u.sucursalid
  FROM gtx t
  JOIN usuario u ON u.serie = t.serie
  JOIN (VALUES (1), (2)) k(tipo) ON (k.tipo = 1 AND t.dispersa) OR (k.tipo = 2 AND t.recibo);
INSERT INTO folio(folioid, serie, numero, tipo, transaccionid, fecha, registrado, sucursalid)
SELECT folioid, serie, numero, tipo, transaccionid, fecha, registrado, sucursalid FROM gfol ORDER BY folioid;
ANALYZE gfol;
SELECT setval(pg_get_serial_sequence('folio', 'folioid'), max(folioid)) FROM folio \g /dev/null
UPDATE usuario u SET folio = x.numero FROM (SELECT serie, max(numero) AS numero FROM gfol GROUP BY serie) x
 WHERE x.serie = u.serie;

-- Invoices: one per transaction with loan payments, numbered per teller.
CREATE TEMP TABLE gabo ON COMMIT DROP AS
SELECT clienteid, fechapago AS fecha, sum(total) AS neto FROM gcuo
 WHERE pagada AND NOT liquidada GROUP BY clienteid, fechapago;
CREATE TEMP TABLE gfac ON COMMIT DROP AS
SELECT t.transaccionid, t.serie,
       u.factura + row_number() OVER (PARTITION BY t.serie ORDER BY t.transaccionid) AS factura
  FROM gtx t
  JOIN gabo a ON a.clienteid = t.clienteid AND a.fecha = t.fecha
  JOIN usuario u ON u.serie = t.serie;
ANALYZE gabo, gfac;
CREATE UNIQUE INDEX ON gfac(transaccionid);
UPDATE usuario u SET factura = x.factura FROM (SELECT serie, max(factura) AS factura FROM gfac GROUP BY serie) x
 WHERE x.serie = u.serie;

-- ---------------------------------------------------------------- writing

INSERT INTO contrato(contratoid, sucursalid, promotor, producto, clienteid, usuario, nocontrato,
    fechacontrato, fechavencimiento, monto, tasa, accionvencimiento, fechaultimopago, cuentaeje,
    estatuscontratoid, saldo, fechaultimomovimiento)
SELECT c.contratoid, c.sucursalid, j.serie, c.producto, c.clienteid, j.serie, c.nocontrato, c.fecha,
       c.fecha + CASE WHEN coalesce(p.plazodefault, 0) > 0 THEN p.plazodefault ELSE 0 END,
       CASE WHEN c.producto = 'IN' THEN coalesce(m.primero, 0) ELSE 0 END, coalesce(p.tasa, 0),
       CASE WHEN c.producto = 'IN' THEN 1 ELSE 0 END, c.fecha,
       coalesce(e.contratoid, 0),
       CASE WHEN c.orden <= 2 THEN 1 ELSE 4 END, coalesce(m.saldo, 0), m.ultimo
  FROM gcon c
  JOIN gcaj j ON j.i = c.i AND j.k = c.contratoid % 4
  LEFT JOIN productop p ON p.clave = c.producto
  LEFT JOIN gcon e ON c.orden = 3 AND e.clienteid = c.clienteid AND e.orden = 1
  LEFT JOIN (SELECT contratoid, sum(CASE tipo WHEN 'D' THEN monto ELSE -monto END) AS saldo,
                    max(fecha) AS ultimo, min(monto) FILTER (WHERE pos = 1) AS primero
               FROM gmov GROUP BY contratoid) m ON m.contratoid = c.contratoid
 ORDER BY c.contratoid;
SELECT setval(pg_get_serial_sequence('contrato', 'contratoid'), max(contratoid)) FROM contrato \g /dev/null
SELECT setval('contrato_nocontrato_seq', max(nocontrato)) FROM contrato \g /dev/null

INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, referenciaid, contratoid, usuario,
    fecha, producto, monto, efectivo, autorizacionid, concepto, saldo, registrado)
SELECT t.transaccionid, f.folioid, m.tipo, m.clienteid, 0, m.contratoid, rtrim(t.serie), m.fecha,
       m.producto, m.monto, m.monto, 0,
       CASE WHEN m.producto = 'IN' THEN '' WHEN m.tipo = 'D' THEN 'DEPOSITO EN VENTANILLA'
            ELSE 'RETIRO EN VENTANILLA' END,
       sum(CASE m.tipo WHEN 'D' THEN m.monto ELSE -m.monto END)
         OVER (PARTITION BY m.contratoid ORDER BY m.pos),
       m.fecha + m.hora
  FROM gmov m
  JOIN gtx t ON t.clienteid = m.clienteid AND t.fecha = m.fecha
  JOIN gfol f ON f.transaccionid = t.transaccionid AND f.tipo = 2
 ORDER BY t.transaccionid, m.contratoid, m.pos;

INSERT INTO prestamo(prestamoid, sucursalid, producto, gestor, usuario, clienteid, estatus, finalidad,
    condicionpago, noprestamo, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
    fechavencimiento, fechaprimerpago, fechadispersion, fechaultimoabono, fechaliquidacion,
    periododias, meses, ciclo, promotor, monto, fecha, nosolicitud, destino, fechacastigo)
SELECT p.prestamoid, p.sucursalid, p.producto, j.serie, j.serie, p.clienteid,
       CASE WHEN p.estatus = 3 AND g.debe = 0 THEN 4 ELSE p.estatus END,
       (SELECT min(finalidadid) FROM finalidad), (SELECT min(condicionpagoid) FROM condicionpago),
       p.noprestamo, p.n, p.tasanormal, p.tasamoratorio, p.entrega, p.entrega + 30 * p.n,
       p.entrega + 30, CASE WHEN p.estatus IN (3, 4, 6, 8, 9) THEN p.entrega END, g.ultimo,
       CASE WHEN p.estatus IN (4, 8, 9) OR (p.estatus = 3 AND g.debe = 0) THEN g.ultimo END, 30, p.n, 1 + floor(p.r1 * 4)::integer,
       j.serie, p.monto, p.fecha, p.nosolicitud, 'CAPITAL DE TRABAJO',
       CASE WHEN p.estatus = 6 THEN least(p.entrega + 30 * p.n + 90, (SELECT hoy FROM gpar)) END
  FROM gpre p
  JOIN gcaj j ON j.i = p.i AND j.k = p.prestamoid % 4
  JOIN gpag g ON g.prestamoid = p.prestamoid
 ORDER BY p.prestamoid;
SELECT setval(pg_get_serial_sequence('prestamo', 'prestamoid'), max(prestamoid)) FROM prestamo \g /dev/null

INSERT INTO foliocredito AS f (sucursalid, concepto, ultimo)
SELECT sucursalid, 'PRESTAMO ' || producto, max(split_part(noprestamo, '-', 3)::integer)
  FROM gpre WHERE noprestamo <> '' GROUP BY sucursalid, producto
ON CONFLICT (sucursalid, concepto) DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);
INSERT INTO foliocredito AS f (sucursalid, concepto, ultimo)
SELECT sucursalid, 'SOLICITUDPRESTAMO', max(nosolicitud) FROM gpre GROUP BY sucursalid
ON CONFLICT (sucursalid, concepto) DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);

INSERT INTO amortizacion(amortizacionid, prestamoid, fecha, saldoinicial, monto, interes, iva, total,
    capitalpagado, interespagado, moratoriopagado, ivapagado, gastocobranzapagado, estatus, numero,
    fechapago, interesbonificado, moratoriobonificado, moratoriodevengado, fechamoratorio)
SELECT c.amortizacionid, c.prestamoid, c.fecha, c.saldoinicial, c.capital, c.interes, c.iva,
       c.capital + c.interes + c.iva,
       CASE WHEN c.pagada THEN c.capital ELSE 0 END,
       CASE WHEN c.pagada AND NOT c.liquidada THEN c.interes ELSE 0 END,
       c.moratorio, c.ivapagado, c.gasto, c.pagada::integer, c.numero, c.fechapago,
       CASE WHEN c.liquidada THEN c.interes ELSE 0 END, 0, 0,
       CASE WHEN c.pagada THEN greatest(c.fecha, c.fechapago) ELSE c.fecha END
  FROM gcuo c ORDER BY c.amortizacionid;
SELECT setval(pg_get_serial_sequence('amortizacion', 'amortizacionid'), max(amortizacionid))
  FROM amortizacion \g /dev/null

-- Payments: one per instalment paid at the cash desk; the pay-off of a
-- renewed (tipo 1) or restructured (tipo 2) loan has no transaction.
INSERT INTO abono(abonoid, transaccionid, clienteid, prestamoid, usuario, fecha, capital, interesnormal,
    interesmoratorio, iva, total, importe, factura, gastocobranza, concepto, tipo, registrado)
SELECT x.abonoid, coalesce(t.transaccionid, 0), x.clienteid, x.prestamoid, coalesce(rtrim(t.serie), ''),
       x.fechapago, x.capital, x.interes, x.moratorio, x.iva, x.total, x.total, coalesce(fa.factura, 0),
       x.gasto,
       CASE WHEN x.liquidada THEN CASE WHEN p.estatus = 8 THEN 'LIQUIDACION POR RENOVACION '
                                       ELSE 'LIQUIDACION POR REESTRUCTURA ' END || p.noprestamo
            ELSE '' END,
       CASE WHEN NOT x.liquidada THEN 0 WHEN p.estatus = 8 THEN 1 ELSE 2 END,
       x.fechapago + coalesce(t.hora, time '12:00')
  FROM (SELECT c.abonoid, min(c.prestamoid) AS prestamoid, min(c.clienteid) AS clienteid,
               min(c.fechapago) AS fechapago, bool_or(c.liquidada) AS liquidada,
               sum(c.capital) AS capital, sum(CASE WHEN c.liquidada THEN 0 ELSE c.interes END) AS interes,
               sum(c.moratorio) AS moratorio, sum(c.ivapagado) AS iva, sum(c.gasto) AS gasto,
               sum(c.total) AS total
          FROM gcuo c WHERE c.pagada GROUP BY c.abonoid) x
  JOIN gpre p ON p.prestamoid = x.prestamoid
  LEFT JOIN gtx t ON NOT x.liquidada AND t.clienteid = x.clienteid AND t.fecha = x.fechapago
  LEFT JOIN gfac fa ON fa.transaccionid = t.transaccionid
 ORDER BY x.abonoid;
SELECT setval(pg_get_serial_sequence('abono', 'abonoid'), max(abonoid)) FROM abono \g /dev/null

INSERT INTO abonoamortizacion(abonoid, amortizacionid, gastocobranza, iva, moratorio, interes, capital,
    bonificacionnormal, bonificacionmoratorio)
SELECT c.abonoid, c.amortizacionid, c.gasto, c.ivapagado, c.moratorio,
       CASE WHEN c.liquidada THEN 0 ELSE c.interes END, c.capital, 0, 0
  FROM gcuo c WHERE c.pagada ORDER BY c.abonoid, c.amortizacionid;

-- Disbursements at the cash desk, as fdispersacredito writes them.
INSERT INTO dispersion(transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto,
    monto, efectivo, prestamoid, montodispersado, montoliquidado, neto, registrado)
SELECT t.transaccionid, p.clienteid, 0, 0, rtrim(t.serie), p.entrega, '00', p.monto, p.monto,
       p.prestamoid, p.monto, 0, p.monto, p.entrega + t.hora
  FROM gpre p
  JOIN gtx t ON t.clienteid = p.clienteid AND t.fecha = p.entrega
 WHERE p.estatus IN (3, 4, 6, 8, 9)
 ORDER BY t.transaccionid, p.prestamoid;

-- Guarantors (two loans in five: another member) and guarantees (one loan
-- in five: a pledge or a mortgage).
INSERT INTO aval(prestamoid, clienteid, nombre, paterno, materno, calle, noext, cp, celular,
                 tienetrabajo, ingresomensual, parentesco, coloniaid, municipioid, estadoid)
SELECT p.prestamoid, s.clienteid, s.nombre, s.paterno, s.materno, 'CALLE MORELOS',
       (1 + p.g % 300)::text, 50000 + p.g % 1000, '55' || lpad((p.g::bigint * 104729 % 100000000)::text, 8, '0'),
       1, 500 * (10 + p.g % 30), (ARRAY['HERMANO', 'CÓNYUGE', 'AMIGO', 'PADRE', 'VECINO'])[1 + p.g % 5],
       1, 1, 1
  FROM gpre p
  JOIN gsoc s ON s.k = 1 + (p.g::bigint * 7919) % (SELECT count(*) FROM gsoc)
 WHERE p.r3 < 0.4 AND s.clienteid <> p.clienteid;
INSERT INTO garantia(prestamoid, tipogarantiaid, dato1, nombrepropietario, ubicacion, valorcomercial,
                     marca, tipo, modelo, valor, noserie, fechaavaluo, ultimoavaluo)
SELECT p.prestamoid, CASE WHEN p.r1 < 0.7 THEN 2 ELSE 1 END, 0,
       s.paterno || ' ' || s.materno || ' ' || s.nombre,
       CASE WHEN p.r1 < 0.7 THEN '' ELSE 'CALLE HIDALGO ' || (1 + p.g % 300) END,
       round(p.monto * 1.5, 2),
       CASE WHEN p.r1 < 0.7 THEN (ARRAY['NISSAN', 'CHEVROLET', 'VOLKSWAGEN', 'FORD'])[1 + p.g % 4] ELSE '' END,
       CASE WHEN p.r1 < 0.7 THEN 'AUTOMÓVIL' ELSE 'CASA HABITACIÓN' END,
       CASE WHEN p.r1 < 0.7 THEN 2010 + p.g % 14 ELSE 0 END, round(p.monto * 1.5, 2),
       CASE WHEN p.r1 < 0.7 THEN 'SER' || lpad(p.g::text, 12, '0') ELSE '' END, p.fecha, p.fecha
  FROM gpre p
  JOIN gsoc s ON s.clienteid = p.clienteid
 WHERE p.r2 < 0.2 AND p.estatus NOT IN (5, 7);

-- ---------------------------------------------------------------- tabulation

-- The net of each transaction (deposits and payments less withdrawals)
-- counted in 500 and 100 notes, the remainder (below 100) as a transfer;
-- paid out money counts negative.
CREATE TEMP TABLE gnet ON COMMIT DROP AS
SELECT t.transaccionid, t.i, t.serie, t.fecha, t.hora, t.clienteid, t.r, coalesce(m.neto, 0) + coalesce(a.neto, 0) AS neto
  FROM gtx t
  LEFT JOIN (SELECT clienteid, fecha, sum(CASE tipo WHEN 'D' THEN monto ELSE -monto END) AS neto
               FROM gmov GROUP BY clienteid, fecha) m ON m.clienteid = t.clienteid AND m.fecha = t.fecha
  LEFT JOIN gabo a ON a.clienteid = t.clienteid AND a.fecha = t.fecha;
ANALYZE gnet;

INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid, registrado)
SELECT s.sucursalid, l.instrumentoid, l.cantidad * sign(n.neto), l.valor, l.cantidad * sign(n.neto) * l.valor,
       n.transaccionid, n.fecha + n.hora
  FROM gnet n
  JOIN gsuc s ON s.i = n.i
 CROSS JOIN LATERAL (VALUES (2, trunc(abs(n.neto) / 500), 500::numeric),
                            (4, trunc(mod(abs(n.neto), 500) / 100), 100::numeric),
                            (15, CASE WHEN mod(abs(n.neto), 100) > 0 THEN 1 ELSE 0 END, mod(abs(n.neto), 100)))
       l(instrumentoid, cantidad, valor)
 WHERE n.neto <> 0 AND l.cantidad > 0
 ORDER BY n.transaccionid, l.instrumentoid;

-- ---------------------------------------------------------------- bank deposits

-- One transaction in ten with money in is taken to the bank as the cash
-- desk does it: an "I" entry numbered per branch and month (bank account
-- debit, teller's cash account credit) and the bank deposit that names it.
CREATE TEMP TABLE gban ON COMMIT DROP AS
SELECT n.*, s.sucursalid, ch.chequeraid, ch.cuenta AS cuentabanco, u.cuenta AS cuentacaja,
       pe.periodoid, pe.ejercicio, pe.periodo, c.clave, c.nombre, c.paterno, c.materno
  FROM gnet n
  JOIN gsuc s ON s.i = n.i
  JOIN gche ch ON ch.sucursalid = s.sucursalid
  JOIN usuario u ON u.serie = n.serie
  JOIN periodo pe ON pe.sucursalid = s.sucursalid AND pe.ejercicio = extract(year FROM n.fecha)::integer
                 AND pe.periodo = extract(month FROM n.fecha)::integer
  JOIN cliente c ON c.clienteid = n.clienteid
 WHERE n.neto > 0 AND (n.r * 1000)::integer % 10 = 0;
ALTER TABLE gban ADD COLUMN polizaid integer, ADD COLUMN numero integer, ADD COLUMN linea integer;
WITH x AS (
  SELECT b.transaccionid,
         (SELECT coalesce(max(polizaid), 0) FROM poliza) + row_number() OVER (ORDER BY b.transaccionid) AS pid,
         coalesce((SELECT f.ultimo FROM polizafolio f
                    WHERE f.sucursalid = b.sucursalid AND f.tipo = 'I' AND f.ejercicio = b.ejercicio
                      AND f.periodo = b.periodo), 0)
           + row_number() OVER (PARTITION BY b.sucursalid, b.ejercicio, b.periodo ORDER BY b.transaccionid) AS num
    FROM gban b)
UPDATE gban b SET polizaid = x.pid, numero = x.num,
       linea = (SELECT coalesce(max(movipolizaid), 0) FROM movipoliza) + 2 * (x.pid - (SELECT coalesce(max(polizaid), 0) FROM poliza)) - 1
  FROM x WHERE x.transaccionid = b.transaccionid;

INSERT INTO poliza(polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                   concepto, usuariomodifico, fechacaptura)
SELECT b.polizaid, b.sucursalid, rtrim(b.serie), b.periodoid, b.fecha, 'I', b.numero, b.numero, 'P',
       'DEPOSITO-' || b.clave || '-' || b.nombre, rtrim(b.serie), b.fecha + b.hora
  FROM gban b ORDER BY b.polizaid;
INSERT INTO movipoliza(movipolizaid, sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto)
SELECT b.linea + l.k, b.sucursalid, b.periodoid, b.polizaid,
       CASE l.k WHEN 0 THEN b.cuentabanco ELSE b.cuentacaja END,
       CASE l.k WHEN 0 THEN b.neto ELSE 0 END, CASE l.k WHEN 0 THEN 0 ELSE b.neto END,
       upper(b.clave), b.clave || '-' || b.nombre
  FROM gban b CROSS JOIN (VALUES (0), (1)) l(k)
 ORDER BY 1;
INSERT INTO movibanco(serie, fecha, periodoid, polizaid, chequeraid, movipolizacargo, sucursalid, numero,
                      beneficiario, tipomovimiento, importe, transaccionid, origen, instrumento)
SELECT rtrim(b.serie), b.fecha, b.periodoid, b.polizaid, b.chequeraid, b.linea, b.sucursalid, 'DEP',
       'ENTIDAD', 'DE', b.neto, b.transaccionid, 'C', b.neto
  FROM gban b ORDER BY b.transaccionid;
INSERT INTO polizafolio AS f (sucursalid, tipo, ejercicio, periodo, ultimo)
SELECT sucursalid, 'I', ejercicio, periodo, max(numero) FROM gban GROUP BY sucursalid, ejercicio, periodo
ON CONFLICT (sucursalid, tipo, ejercicio, periodo) DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);
SELECT setval(pg_get_serial_sequence('poliza', 'polizaid'), max(polizaid)) FROM poliza \g /dev/null
SELECT setval(pg_get_serial_sequence('movipoliza', 'movipolizaid'), max(movipolizaid)) FROM movipoliza \g /dev/null
SELECT frecalculachequera(chequeraid) FROM gche \g /dev/null

-- Every foreign key of the tables loaded holds (what the per-row checks
-- would have said, in one anti-join per key).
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
     WHERE c.contype = 'f'
       AND c.conrelid::regclass::text IN ('sucursal', 'usuario', 'chequera', 'periodo', 'cliente',
           'contrato', 'movimientoahorro', 'transaccion', 'folio', 'prestamo', 'amortizacion', 'abono',
           'abonoamortizacion', 'dispersion', 'aval', 'garantia', 'tabulacion', 'poliza',
           'movipoliza', 'movibanco')
     ORDER BY c.conname
  LOOP
    EXECUTE format('SELECT count(*) FROM %s h WHERE %s AND NOT EXISTS (SELECT 1 FROM %s p WHERE %s)',
                   k.hijo, k.presente, k.padre, k.igual) INTO n;
    IF n > 0 THEN
      RAISE EXCEPTION 'datos del dinero: % filas de % no cumplen %', n, k.hijo, k.conname;
    END IF;
  END LOOP;
END
$$;

COMMIT;
ANALYZE sucursal, usuario, chequera, periodo, polizafolio, contadorcliente, foliocredito, cliente,
  contrato, movimientoahorro, transaccion, folio, prestamo, amortizacion, abono, abonoamortizacion, dispersion,
  aval, garantia, tabulacion, poliza, movipoliza, movibanco;
