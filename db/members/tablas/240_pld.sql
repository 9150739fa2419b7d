-- Prevention of money laundering: alerts on members' operations, training
-- courses, internal notes of worrying operations, watch lists and the
-- parameters of the reports to the authority. Flags are stored as 0 or 1.

-- ---------------------------------------------------------------- alerts
-- The server raises the alerts; the compliance officer marks them and adds
-- observations.
CREATE TABLE alertapld (
  alertapldid       serial PRIMARY KEY,
  clienteid         integer REFERENCES cliente,
  fecha             date          NOT NULL DEFAULT current_date,
  descripcion       varchar(255)  NOT NULL DEFAULT '',
  incluir           integer       NOT NULL DEFAULT 0 CHECK (incluir IN (0, 1)),
  veinticuatrohoras integer       NOT NULL DEFAULT 0 CHECK (veinticuatrohoras IN (0, 1)),
  observaciones     varchar(1024) NOT NULL DEFAULT ''
);

-- ---------------------------------------------------------------- courses
-- `tipo` is the kind of training, 0 to 9 as the course window lists them.
CREATE TABLE cursopld (
  cursopldid    serial PRIMARY KEY,
  tipo          integer      NOT NULL CHECK (tipo >= 0),
  tipoclave     varchar(2)   NOT NULL DEFAULT '',
  nombre        varchar(100) NOT NULL DEFAULT '',
  fechainicio   date         NOT NULL,
  fechafin      date         NOT NULL,
  areas         varchar(255) NOT NULL DEFAULT '',
  totalpersonas integer      NOT NULL DEFAULT 0,
  efectuado     integer      NOT NULL DEFAULT 0 CHECK (efectuado IN (0, 1)),
  documento     varchar(100) NOT NULL DEFAULT ''
);

-- ---------------------------------------------------------------- internal notes
-- A note of a worrying operation, written by a user; never changed.
CREATE TABLE ipreocupante (
  ipreocupanteid serial PRIMARY KEY,
  usuario        char(3)      NOT NULL,
  fecha          date         NOT NULL,
  concepto       varchar(255) NOT NULL CHECK (btrim(concepto) <> '')
);

-- ---------------------------------------------------------------- watch lists

CREATE TABLE tipolistapld (
  tipolistapldid serial PRIMARY KEY,
  descripcion    varchar(80) NOT NULL
);

CREATE TABLE listapld (
  listapldid     serial PRIMARY KEY,
  tipolistapldid integer      NOT NULL REFERENCES tipolistapld,
  nombre         varchar(140) NOT NULL,
  paterno        varchar(40)  NOT NULL DEFAULT '',
  materno        varchar(40)  NOT NULL DEFAULT '',
  rfc            varchar(15)  NOT NULL DEFAULT '',
  alias          varchar(199) NOT NULL DEFAULT '',
  direccion      varchar(440) NOT NULL DEFAULT ''
);

-- ---------------------------------------------------------------- report parameters

CREATE TABLE parametropld (
  parametropldid            serial PRIMARY KEY,
  claveorganosupervisor     varchar(20)   NOT NULL,
  nombreagente              varchar(40)   NOT NULL DEFAULT '',
  paternoagente             varchar(20)   NOT NULL DEFAULT '',
  maternoagente             varchar(20)   NOT NULL DEFAULT '',
  rfcagente                 varchar(15)   NOT NULL DEFAULT '',
  curpagente                varchar(27)   NOT NULL DEFAULT '',
  montousd                  numeric(14,2) NOT NULL DEFAULT 0,
  claveentidad              varchar(23)   NOT NULL DEFAULT '',
  abonosperiodo             integer       NOT NULL DEFAULT 0,
  liquidacionperiodoentrega integer       NOT NULL DEFAULT 0 CHECK (liquidacionperiodoentrega IN (0, 1)),
  considerarnivelriesgo     integer       NOT NULL DEFAULT 0 CHECK (considerarnivelriesgo IN (0, 1)),
  validarusuarios           integer       NOT NULL DEFAULT 0 CHECK (validarusuarios IN (0, 1))
);
