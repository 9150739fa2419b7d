-- The banking supervisor's catalogues that the money-laundering reports
-- use: localities, operation types, operation instruments, currencies and
-- economic activities. Each is a key, its description and one more column.
--
-- What ships here is a small list of our own, enough to try the catalogues
-- viewer and to write the reports' keys; the keys are ours, not the
-- supervisor's. An institution loads the supervisor's full lists into these
-- same tables (replacing these rows), and the program reads whatever they
-- hold.

-- Localities: the key, the name and the state it belongs to.
CREATE TABLE localidadpld (
  clave       varchar(12)  PRIMARY KEY,
  descripcion varchar(120) NOT NULL,
  estado      varchar(80)  NOT NULL DEFAULT ''
);

-- Operation types: the key, the name and which way the money goes
-- (ENTRADA into the institution, SALIDA out of it).
CREATE TABLE tipooperacionpld (
  clave       varchar(10)  PRIMARY KEY,
  descripcion varchar(120) NOT NULL,
  sentido     varchar(20)  NOT NULL DEFAULT ''
);

-- Instruments an operation is paid with: the key, the name and whether it
-- is cash (SI / NO), which the reports of cash operations look at.
CREATE TABLE instrumentopld (
  clave       varchar(10)  PRIMARY KEY,
  descripcion varchar(120) NOT NULL,
  efectivo    varchar(2)   NOT NULL DEFAULT 'NO' CHECK (efectivo IN ('SI', 'NO'))
);

-- Currencies: the ISO key, the name and the country or area that issues it.
CREATE TABLE monedapld (
  clave       varchar(10)  PRIMARY KEY,
  descripcion varchar(120) NOT NULL,
  pais        varchar(80)  NOT NULL DEFAULT ''
);

-- Economic activities of the members: the key, the name and the sector of
-- the economy (PRIMARIO, SECUNDARIO, TERCIARIO).
CREATE TABLE actividadpld (
  clave       varchar(10)  PRIMARY KEY,
  descripcion varchar(120) NOT NULL,
  sector      varchar(20)  NOT NULL DEFAULT ''
);

-- Our localities are the municipalities of the address catalogue, each
-- keyed by its state's number (two digits) and its own number (at least
-- four digits), so that the keys sort by state and then by municipality.
INSERT INTO localidadpld(clave, descripcion, estado)
SELECT lpad(m.estadoid::text, 2, '0')
       || lpad(m.municipioid::text, greatest(4, length(m.municipioid::text)), '0'),
       m.nombre, e.nombre
  FROM municipio m JOIN estado e ON e.estadoid = m.estadoid;

INSERT INTO tipooperacionpld(clave, descripcion, sentido) VALUES
  ('01', 'DEPÓSITO', 'ENTRADA'),
  ('02', 'RETIRO', 'SALIDA'),
  ('03', 'COMPRA DE DIVISAS', 'ENTRADA'),
  ('04', 'VENTA DE DIVISAS', 'SALIDA'),
  ('05', 'DISPOSICIÓN DE CRÉDITO', 'SALIDA'),
  ('06', 'PAGO DE CRÉDITO', 'ENTRADA');

INSERT INTO instrumentopld(clave, descripcion, efectivo) VALUES
  ('01', 'EFECTIVO', 'SI'),
  ('02', 'CHEQUE', 'NO'),
  ('03', 'TRANSFERENCIA ELECTRÓNICA', 'NO'),
  ('04', 'TARJETA DE DÉBITO', 'NO'),
  ('05', 'TARJETA DE CRÉDITO', 'NO');

INSERT INTO monedapld(clave, descripcion, pais) VALUES
  ('EUR', 'EURO', 'UNIÓN EUROPEA'),
  ('MXN', 'PESO MEXICANO', 'MÉXICO'),
  ('USD', 'DÓLAR ESTADOUNIDENSE', 'ESTADOS UNIDOS DE AMÉRICA');

INSERT INTO actividadpld(clave, descripcion, sector) VALUES
  ('0100', 'AGRICULTURA, GANADERÍA Y PESCA', 'PRIMARIO'),
  ('0200', 'INDUSTRIA MANUFACTURERA', 'SECUNDARIO'),
  ('0300', 'CONSTRUCCIÓN', 'SECUNDARIO'),
  ('0400', 'COMERCIO AL POR MENOR', 'TERCIARIO'),
  ('0500', 'SERVICIOS PROFESIONALES', 'TERCIARIO'),
  ('0600', 'EMPLEADO ASALARIADO', 'TERCIARIO'),
  ('0700', 'HOGAR', 'TERCIARIO');
