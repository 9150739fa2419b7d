-- Loans and their payment tables. A loan is individual, a member's share of
-- a group loan, or a tranche loan of a loan paid out in tranches. Members and
-- groups are plain ids here. Money is kept in cents; rates are monthly
-- percentages with their full precision.
CREATE TABLE prestamo (
  prestamoid            serial PRIMARY KEY,
  sucursalid            integer NOT NULL REFERENCES sucursal,
  producto              varchar(4) NOT NULL REFERENCES productoa(clave),
  gestor                varchar(3) NOT NULL DEFAULT '',
  usuario               varchar(6) NOT NULL DEFAULT '',
  grupoid               integer NOT NULL DEFAULT 0,
  integranteid          integer NOT NULL DEFAULT 0,
  clienteid             integer NOT NULL DEFAULT 0,
  estatus               integer NOT NULL REFERENCES estatusprestamo,
  finalidad             integer NOT NULL REFERENCES finalidad,
  -- the loan this one renews, restructures or copies (0: none) and how:
  -- 0 new, 1 renewal, 2 restructuring, 3 copy
  prestamoorigenid      integer NOT NULL DEFAULT 0,
  condicionpago         integer NOT NULL REFERENCES condicionpago,
  fondeoid              integer NOT NULL DEFAULT 0,
  tipoorigen            integer NOT NULL DEFAULT 0,
  noprestamo            varchar(23) NOT NULL DEFAULT '',
  noamortizaciones      integer NOT NULL DEFAULT 0,
  tasanormal            double precision NOT NULL DEFAULT 0,
  tasamoratorio         double precision NOT NULL DEFAULT 0,
  fechaentrega          date NOT NULL DEFAULT '1900-01-01',
  fechavencimiento      date NOT NULL DEFAULT '1900-01-01',
  fechaprimerpago       date NOT NULL DEFAULT '1900-01-01',
  fechadispersion       date,
  fechaultimoabono      date,
  fechaliquidacion      date,
  expedientecompleto    integer NOT NULL DEFAULT 0,
  periododias           integer NOT NULL DEFAULT 0,
  meses                 integer NOT NULL DEFAULT 0,
  diapago               integer NOT NULL DEFAULT 0,
  quincenal             integer NOT NULL DEFAULT 0,
  garantialiquida       numeric(14,2) NOT NULL DEFAULT 0,
  calificacionscoring   double precision NOT NULL DEFAULT 0,
  pagosgracia           integer NOT NULL DEFAULT 0,
  seguro                integer NOT NULL DEFAULT 0,
  polizaseguro          varchar(22) NOT NULL DEFAULT '',
  aseguradoraid         integer NOT NULL DEFAULT 0,
  domiciliado           integer NOT NULL DEFAULT 0,
  cuentadomiciliacion   varchar(86) NOT NULL DEFAULT '',
  montoseguro           numeric(14,2) NOT NULL DEFAULT 0,
  ciclo                 integer NOT NULL DEFAULT 0,
  calificacionburo      integer NOT NULL DEFAULT 0,
  promotor              varchar(7) NOT NULL DEFAULT '',
  monto                 numeric(14,2) NOT NULL DEFAULT 0,
  fecha                 date NOT NULL DEFAULT current_date,
  nosolicitud           integer NOT NULL DEFAULT 0,
  tipointegranteid      integer NOT NULL DEFAULT 0,
  clientefinanciera     varchar(50) NOT NULL DEFAULT '',
  lineafinanciera       varchar(50) NOT NULL DEFAULT '',
  disposicionfinanciera varchar(50) NOT NULL DEFAULT '',
  contratofinanciera    varchar(50) NOT NULL DEFAULT '',
  destino               varchar(255) NOT NULL DEFAULT '',
  observaciones         varchar(255) NOT NULL DEFAULT '',
  noministraciones      integer NOT NULL DEFAULT 1,
  creditorelacionado    integer NOT NULL DEFAULT 0,
  relacionadoid         integer NOT NULL DEFAULT 0,
  relacionadocon        varchar(120) NOT NULL DEFAULT '',
  tiporelacion          varchar(120) NOT NULL DEFAULT '',
  riesgocon             varchar(120) NOT NULL DEFAULT '',
  tiporiesgo            varchar(120) NOT NULL DEFAULT '',
  comisionapertura      numeric(14,2) NOT NULL DEFAULT 0,
  tasaid                integer NOT NULL DEFAULT 0,
  puntos                double precision NOT NULL DEFAULT 0,
  cargoadicional        numeric(14,2) NOT NULL DEFAULT 0,
  referenciapago        varchar(20) NOT NULL DEFAULT '',
  segurogarantia        varchar(102) NOT NULL DEFAULT '',
  lineaprestamoid       integer NOT NULL DEFAULT 0,
  fechacastigo          date
);
-- A loan number is never given twice.
CREATE UNIQUE INDEX prestamo_noprestamo ON prestamo(noprestamo) WHERE noprestamo <> '';
CREATE INDEX prestamo_clienteid ON prestamo(clienteid);
-- The loan lists of a month, of one branch or of all of them.
CREATE INDEX prestamo_sucursal_fecha ON prestamo(sucursalid, fecha);
CREATE INDEX prestamo_fecha ON prestamo(fecha);

-- The payment table: one row per instalment. What was paid of each concept
-- is kept on the instalment; default interest accrues from `fechamoratorio`
-- (the due date, then the date of the last payment that settled it) and what
-- had accrued until then and is still owed stays in `moratoriodevengado`.
CREATE TABLE amortizacion (
  amortizacionid      serial PRIMARY KEY,
  prestamoid          integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  fecha               date NOT NULL,
  saldoinicial        numeric(14,2) NOT NULL DEFAULT 0,
  monto               numeric(14,2) NOT NULL DEFAULT 0,
  interes             numeric(14,2) NOT NULL DEFAULT 0,
  iva                 numeric(14,2) NOT NULL DEFAULT 0,
  total               numeric(14,2) NOT NULL DEFAULT 0,
  capitalpagado       numeric(14,2) NOT NULL DEFAULT 0,
  interespagado       numeric(14,2) NOT NULL DEFAULT 0,
  moratoriopagado     numeric(14,2) NOT NULL DEFAULT 0,
  ivapagado           numeric(14,2) NOT NULL DEFAULT 0,
  gastocobranzapagado numeric(14,2) NOT NULL DEFAULT 0,
  -- 0 owed, 1 paid up
  estatus             integer NOT NULL DEFAULT 0,
  numero              integer NOT NULL,
  fechapago           date,
  interesbonificado   numeric(14,2) NOT NULL DEFAULT 0,
  moratoriobonificado numeric(14,2) NOT NULL DEFAULT 0,
  moratoriodevengado  numeric(14,2) NOT NULL DEFAULT 0,
  fechamoratorio      date NOT NULL,
  UNIQUE (prestamoid, numero)
);
