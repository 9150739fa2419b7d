-- Catalogues of the loan side: loan statuses, kinds of payment table,
-- payment conditions, loan purposes, guarantee types, credit
-- classifications and the product formulas. Each one has its select
-- function; NULL gives the whole catalogue in id order.

-- Loan statuses. The functions of this database give meaning to these ids:
--   1 request, 2 authorised (the loan has its number; it may be disbursed),
--   3 current (disbursed, being paid), 4 paid off, 5 cancelled,
--   6 written off, 7 rejected, 8 renewed (paid off by its renewal),
--   9 restructured (paid off by its restructuring).
CREATE TABLE estatusprestamo (
  estatusprestamoid integer PRIMARY KEY,
  descripcion       varchar(40) NOT NULL
);
INSERT INTO estatusprestamo(estatusprestamoid, descripcion) VALUES
  (1, 'SOLICITUD'), (2, 'AUTORIZADO'), (3, 'VIGENTE'), (4, 'LIQUIDADO'), (5, 'CANCELADO'),
  (6, 'CASTIGADO'), (7, 'RECHAZADO'), (8, 'RENOVADO'), (9, 'REESTRUCTURADO');

-- Kinds of payment table (see samortizacionregenerar for the rule of each).
CREATE TABLE tipotablaamortizacion (
  tipotablaamortizacionid integer PRIMARY KEY,
  descripcion             varchar(40) NOT NULL
);
INSERT INTO tipotablaamortizacion(tipotablaamortizacionid, descripcion) VALUES
  (1, 'PAGOS IGUALES SOBRE SALDOS INSOLUTOS'),
  (2, 'INTERES GLOBAL (PAGOS FIJOS)'),
  (3, 'CAPITAL IGUAL SOBRE SALDOS INSOLUTOS');

-- How the member pays (the period of the payments is the loan's own
-- "Periodo Días").
CREATE TABLE condicionpago (
  condicionpagoid integer PRIMARY KEY,
  descripcion     varchar(80) NOT NULL
);
INSERT INTO condicionpago(condicionpagoid, descripcion) VALUES
  (1, 'PAGO EN VENTANILLA'), (2, 'DESCUENTO VIA NOMINA'), (3, 'DOMICILIACION BANCARIA');

-- Loan purposes.
CREATE TABLE finalidad (
  finalidadid integer PRIMARY KEY,
  descripcion varchar(80) NOT NULL
);
INSERT INTO finalidad(finalidadid, descripcion) VALUES
  (1, 'CAPITAL DE TRABAJO'), (2, 'CONSUMO'), (3, 'VIVIENDA'), (4, 'ACTIVO FIJO');

-- Guarantee types.
CREATE TABLE tipogarantia (
  tipogarantiaid integer PRIMARY KEY,
  descripcion    varchar(50) NOT NULL
);
INSERT INTO tipogarantia(tipogarantiaid, descripcion) VALUES
  (1, 'HIPOTECARIA'), (2, 'PRENDARIA'), (3, 'LIQUIDA');

-- Credit classifications of the loan products.
CREATE TABLE clasificacioncredito (
  clasificacioncreditoid integer PRIMARY KEY,
  descripcion            varchar(80) NOT NULL
);
INSERT INTO clasificacioncredito(clasificacioncreditoid, descripcion) VALUES
  (1, 'COMERCIAL'), (2, 'CONSUMO'), (3, 'VIVIENDA');

-- Formulas named by the loan products. Of their values this database uses
-- one: for the collection-expense formula of a product, valor1 is the fee
-- charged once for every instalment that falls late (see
-- fadeudoamortizaciones). The other formulas are descriptive.
CREATE TABLE formula (
  formulaid   integer PRIMARY KEY,
  nombre      varchar(50)  NOT NULL,
  expresion   varchar(254) NOT NULL DEFAULT '',
  valor1      double precision NOT NULL DEFAULT 0,
  valor2      double precision NOT NULL DEFAULT 0,
  valor3      double precision NOT NULL DEFAULT 0,
  valor4      double precision NOT NULL DEFAULT 0,
  valor5      double precision NOT NULL DEFAULT 0,
  tipo        integer NOT NULL DEFAULT 0
);
INSERT INTO formula(formulaid, nombre, expresion, valor1, tipo) VALUES
  (1, 'SIN CARGO', '0', 0, 0),
  (2, 'INTERES SEGUN TABLA DE AMORTIZACION', 'tabla', 0, 1),
  (3, 'MORATORIO DIARIO SOBRE CAPITAL VENCIDO', 'capital vencido * tasa moratoria / 30 * dias', 0, 2),
  (4, 'GASTO DE COBRANZA 150.00 POR AMORTIZACION VENCIDA', '150.00 por amortizacion vencida', 150, 3);

-- Running numbers of the loan side, per branch and concept (loan
-- applications, credit-line applications, loan numbers per product). The
-- row lock of the upsert makes two workstations wait for each other, so a
-- number is never handed out twice; a rolled-back transaction gives it back.
CREATE TABLE foliocredito (
  sucursalid integer NOT NULL,
  concepto   varchar(30) NOT NULL,
  ultimo     integer NOT NULL,
  PRIMARY KEY (sucursalid, concepto)
);
