-- Accounting periods, journal entries (polizas) and their lines.
--
-- Locks. A period row is the gate of its entries: every function that
-- writes an entry or a line takes the period row FOR SHARE and refuses a
-- closed period; closing takes it FOR UPDATE, so a close waits for the
-- entries being written and the entries that come after it are refused.
-- Entry numbers come from a counter row per branch, type, year and month
-- that the UPDATE locks, so two sessions never get the same number.

CREATE TABLE periodo (
  periodoid     serial PRIMARY KEY,
  sucursalid    integer NOT NULL REFERENCES sucursal,
  -- the user who last opened or closed it
  serie         varchar(3) NOT NULL DEFAULT '',
  ejercicio     integer NOT NULL CHECK (ejercicio BETWEEN 1900 AND 9999),
  periodo       integer NOT NULL CHECK (periodo BETWEEN 1 AND 12),
  -- 1 open, 0 closed
  abierto       integer NOT NULL DEFAULT 1 CHECK (abierto IN (0, 1)),
  fechainicial  date NOT NULL,
  fechafinal    date NOT NULL,
  fechacierre   timestamptz,
  fechadevengo  timestamptz,
  UNIQUE (sucursalid, ejercicio, periodo)
);

-- The last entry number handed out per branch, type, year and month.
CREATE TABLE polizafolio (
  sucursalid  integer NOT NULL,
  tipo        varchar(3) NOT NULL,
  ejercicio   integer NOT NULL,
  periodo     integer NOT NULL,
  ultimo      integer NOT NULL,
  PRIMARY KEY (sucursalid, tipo, ejercicio, periodo)
);

CREATE TABLE poliza (
  polizaid          serial PRIMARY KEY,
  sucursalid        integer NOT NULL REFERENCES sucursal,
  serie             varchar(3) NOT NULL DEFAULT '',
  periodoid         integer NOT NULL REFERENCES periodo,
  fecha             date NOT NULL,
  -- D Diario, I Ingreso, E Egreso, O Orden
  tipo              varchar(3) NOT NULL,
  numero            integer NOT NULL CHECK (numero >= 1),
  numerointerno     integer NOT NULL DEFAULT 0,
  tipointerno       varchar(1) NOT NULL DEFAULT '',
  concepto          varchar(257) NOT NULL DEFAULT '',
  -- set by faplicarpoliza; NULL while the entry is not applied
  fechaaplicacion   date,
  cancelada         integer NOT NULL DEFAULT 0 CHECK (cancelada IN (0, 1)),
  usuariocancelo    varchar(3),
  fechacancelacion  timestamptz,
  usuariomodifico   varchar(3),
  fechamodificacion timestamptz,
  -- the entry it was copied from
  polizaorigen      integer,
  fechacaptura      timestamptz NOT NULL DEFAULT now(),
  UNIQUE (sucursalid, tipo, periodoid, numero)
);

CREATE TABLE movipoliza (
  movipolizaid  serial PRIMARY KEY,
  sucursalid    integer NOT NULL REFERENCES sucursal,
  -- always the period of its entry
  periodoid     integer NOT NULL REFERENCES periodo,
  polizaid      integer NOT NULL REFERENCES poliza ON DELETE CASCADE,
  -- account number without trailing blanks
  cuenta        varchar(47) NOT NULL,
  cargo         numeric(14,2) NOT NULL DEFAULT 0,
  abono         numeric(14,2) NOT NULL DEFAULT 0,
  referencia    varchar(20) NOT NULL DEFAULT '',
  concepto      varchar(258) NOT NULL DEFAULT '',
  proveedorid   integer NOT NULL DEFAULT 0,
  folio         varchar(35) NOT NULL DEFAULT '',
  -- carried for the client, no meaning of their own here
  columna11     varchar(7) NOT NULL DEFAULT '',
  columna12     double precision NOT NULL DEFAULT 0,
  tipopago      varchar(30) NOT NULL DEFAULT '',
  metodopago    varchar(40) NOT NULL DEFAULT '',
  -- large objects of the supplier's XML and PDF (0: none)
  xmloid        oid NOT NULL DEFAULT 0,
  pdfoid        oid NOT NULL DEFAULT 0
);
CREATE INDEX movipoliza_poliza ON movipoliza(polizaid);
CREATE INDEX movipoliza_cuenta ON movipoliza(cuenta);
