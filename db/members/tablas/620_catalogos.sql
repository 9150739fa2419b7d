-- Catalogues that the client keeps in its cache after login and that no
-- record of its own writes: regions, credit-bureau grades, group-member
-- roles, collection-letter ranges, document types, collection events and
-- action codes, related parties, funders and rate strata. Each has its read: by id,
-- NULL gives the whole catalogue in id order.
--
-- Ids come from sequences; a script that loads rows with fixed ids moves the
-- sequence past them (setval).

CREATE TABLE region (
  regionid    serial PRIMARY KEY,
  descripcion varchar(50) NOT NULL
);

-- Grades of a loan's risk (as reported to the credit bureau).
CREATE TABLE calificacionburo (
  calificacionburoid serial PRIMARY KEY,
  descripcion        varchar(40) NOT NULL
);

-- Roles of a member in a group loan. The group window takes a role by its
-- position, so the ids run from 1 without gaps; an individual loan is
-- role 4.
CREATE TABLE tipointegrante (
  tipointegranteid integer PRIMARY KEY CHECK (tipointegranteid > 0),
  descripcion      varchar(50) NOT NULL
);

-- Ranges of days overdue for which a collection letter is proposed.
CREATE TABLE rangoscartascobranza (
  rangoscartascobranzaid serial PRIMARY KEY,
  descripcion            varchar(30) NOT NULL,
  diasdesde              integer     NOT NULL CHECK (diasdesde >= 0),
  diashasta              integer     NOT NULL,
  CHECK (diashasta >= diasdesde)
);

-- Documents of the check-lists of a member's file and of a loan's file:
-- which file asks for each (`persona`, `prestamo`) and whether it is
-- required (`obligatorio`), all 0 or 1.
CREATE TABLE tipodocumento (
  tipodocumentoid serial PRIMARY KEY,
  nombre          varchar(50) NOT NULL,
  persona         integer     NOT NULL DEFAULT 0 CHECK (persona IN (0, 1)),
  prestamo        integer     NOT NULL DEFAULT 0 CHECK (prestamo IN (0, 1)),
  clave           varchar(4)  NOT NULL DEFAULT '',
  obligatorio     integer     NOT NULL DEFAULT 0 CHECK (obligatorio IN (0, 1))
);

-- Events of the collection of a loan. `etapa`: 1 preventive, 2
-- administrative, 3 out-of-court, 4 judicial; the days overdue at which the
-- event applies; `prioridad` orders the events of one stage; `generacarta`
-- and `activo` are 0 or 1.
CREATE TABLE evento (
  eventoid    serial PRIMARY KEY,
  etapa       integer     NOT NULL CHECK (etapa BETWEEN 1 AND 4),
  nombre      varchar(40) NOT NULL,
  diasdesde   integer     NOT NULL DEFAULT 0,
  diashasta   integer     NOT NULL DEFAULT 0,
  prioridad   integer     NOT NULL DEFAULT 0,
  generacarta integer     NOT NULL DEFAULT 0 CHECK (generacarta IN (0, 1)),
  activo      integer     NOT NULL DEFAULT 1 CHECK (activo IN (0, 1))
);

-- Collection action codes.
CREATE TABLE codigoaccion (
  codigoaccionid serial PRIMARY KEY,
  descripcion    varchar(50) NOT NULL
);

-- Persons related to the institution (board and committee members,
-- officers, employees), whose loans the regulator wants reported apart.
-- `tiporelacion`: 1 board of directors, 2 supervisory board, 3 credit
-- committee, 4 officer, 5 employee, 6 relative of one of them. `clienteid`
-- is the person's member file (0: none); `activo` 0 or 1.
CREATE TABLE relacionado (
  relacionadoid serial PRIMARY KEY,
  rfc           varchar(20) NOT NULL DEFAULT '',
  nombre        varchar(80) NOT NULL,
  paterno       varchar(20) NOT NULL,
  materno       varchar(20) NOT NULL DEFAULT '',
  tiporelacion  integer     NOT NULL CHECK (tiporelacion BETWEEN 1 AND 6),
  clienteid     integer     NOT NULL DEFAULT 0,
  sucursalid    integer     NOT NULL DEFAULT 0,
  activo        integer     NOT NULL DEFAULT 1 CHECK (activo IN (0, 1))
);

-- Where the money of a loan comes from. `tipo`: 1 own resources, 2
-- development bank, 3 commercial bank, 4 other. The line granted and the
-- part drawn; what is left is the difference.
CREATE TABLE fondeo (
  fondeoid       serial PRIMARY KEY,
  tipo           integer       NOT NULL CHECK (tipo BETWEEN 1 AND 4),
  nombre         varchar(40)   NOT NULL,
  lineacredito   numeric(14,2) NOT NULL DEFAULT 0 CHECK (lineacredito >= 0),
  montodispuesto numeric(14,2) NOT NULL DEFAULT 0 CHECK (montodispuesto >= 0)
);

-- Rate strata of a loan. `variable` 0: the loan's normal and default rates
-- are typed; 1: the rate follows a reference and only the points are typed.
CREATE TABLE tasa (
  tasaid      serial PRIMARY KEY,
  descripcion varchar(80) NOT NULL,
  variable    integer     NOT NULL DEFAULT 0 CHECK (variable IN (0, 1))
);
