-- Branches. Each branch has a schema of its own beside public, named by
-- `esquema`; the session's search path is "public" plus that schema.
CREATE TABLE sucursal (
  sucursalid           serial PRIMARY KEY,
  estadoid             integer NOT NULL DEFAULT 0,
  municipioid          integer NOT NULL DEFAULT 0,
  coloniaid            integer NOT NULL DEFAULT 0,
  regionid             integer NOT NULL DEFAULT 0,
  nombre               varchar(50)  NOT NULL,
  host                 varchar(50)  NOT NULL DEFAULT '',
  basedatos            varchar(50)  NOT NULL DEFAULT '',
  esquema              varchar(50)  NOT NULL UNIQUE,
  calle                varchar(80)  NOT NULL DEFAULT '',
  noext                varchar(10)  NOT NULL DEFAULT '',
  noint                varchar(10)  NOT NULL DEFAULT '',
  cp                   bigint       NOT NULL DEFAULT 0,
  razonsocial          varchar(160) NOT NULL DEFAULT '',
  rfc                  varchar(20)  NOT NULL DEFAULT '',
  gerente              varchar(80)  NOT NULL DEFAULT '',
  contador             varchar(80)  NOT NULL DEFAULT '',
  homoclave            varchar(4)   NOT NULL DEFAULT '',
  niveloperaciones     integer NOT NULL DEFAULT 0,
  nivelprudencial      integer NOT NULL DEFAULT 0,
  tasaisr              double precision NOT NULL DEFAULT 0,
  tasaiva              double precision NOT NULL DEFAULT 0,
  tasaide              double precision NOT NULL DEFAULT 0,
  parteexentaisr       numeric(14,2) NOT NULL DEFAULT 0,
  parteexentaide       numeric(14,2) NOT NULL DEFAULT 0,
  fechaalta            date NOT NULL DEFAULT current_date,
  partesocial          numeric(14,2) NOT NULL DEFAULT 0,
  leyendarecibo        varchar(201) NOT NULL DEFAULT '',
  centralizado         integer NOT NULL DEFAULT 0,
  version              varchar(20)  NOT NULL DEFAULT '',
  estatus              integer NOT NULL DEFAULT 1,
  gerentegeneral       varchar(80)  NOT NULL DEFAULT '',
  contadorgeneral      varchar(80)  NOT NULL DEFAULT '',
  presidenteconsejo    varchar(80)  NOT NULL DEFAULT '',
  presidentevigilancia varchar(80)  NOT NULL DEFAULT '',
  telefono             varchar(20)  NOT NULL DEFAULT '',
  diascambiopassword   integer NOT NULL DEFAULT 0,
  intentosfallidos     integer NOT NULL DEFAULT 3,
  minutosinactividad   integer NOT NULL DEFAULT 0,
  reserva              numeric(14,2) NOT NULL DEFAULT 0
);

-- Transaction numbers are one series for every branch: folios, bank
-- movements and the member history find a transaction by its number alone.
-- They come from a sequence, so tellers never wait for each other's commit
-- to draw one (a branch row counter would hold every other teller of the
-- branch until the first one commits); a rolled-back transaction leaves its
-- number unused. The receipts' folios, numbered per user, stay without gaps.
CREATE SEQUENCE transaccion_seq AS integer;
