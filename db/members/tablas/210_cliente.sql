-- Members: the file of a person or of a company. The columns are those the
-- client reads (scliente) and sends (icliente, ucliente), in its order; an
-- optional reference the client sends as 0 is stored as NULL and read back
-- as 0.
CREATE TABLE cliente (
  clienteid               serial PRIMARY KEY,
  sucursalid              integer NOT NULL REFERENCES sucursal,
  promotor                char(3) NOT NULL DEFAULT '',
  usuario                 char(3) NOT NULL DEFAULT '',
  medioseenteroid         integer NOT NULL REFERENCES medioseentero,
  motivoingresoid         integer NOT NULL REFERENCES motivoingreso,
  municipionacimientoid   integer NOT NULL REFERENCES municipio,
  estadonacimientoid      integer NOT NULL REFERENCES estado,
  tipoviviendaid          integer REFERENCES tipovivienda,
  regimenbienesid         integer REFERENCES regimenbienes,
  estadocivilid           integer REFERENCES estadocivil,
  tipoclienteid           integer NOT NULL REFERENCES tipocliente,
  personaid               integer NOT NULL REFERENCES persona,
  estatusclienteid        integer NOT NULL REFERENCES estatuscliente,
  localidadid             integer NOT NULL REFERENCES localidad,
  coloniaid               integer NOT NULL REFERENCES colonia,
  municipioid             integer NOT NULL REFERENCES municipio,
  estadoid                integer NOT NULL REFERENCES estado,
  ocupacionid             integer NOT NULL REFERENCES ocupacion,
  nivelestudioid          integer REFERENCES nivelestudio,
  conyugeid               integer REFERENCES cliente,
  empresaid               integer REFERENCES empresa,
  conyugeocupacionid      integer REFERENCES ocupacion,
  conyugeempresaid        integer REFERENCES empresa,
  nosolicitud             integer NOT NULL DEFAULT 0,
  fechasolicitud          date NOT NULL DEFAULT '1900-01-01',
  clave                   varchar(20) NOT NULL DEFAULT '',
  nombre                  varchar(80) NOT NULL DEFAULT '',
  paterno                 varchar(20) NOT NULL DEFAULT '',
  materno                 varchar(20) NOT NULL DEFAULT '',
  telefonocasa            varchar(20) NOT NULL DEFAULT '',
  telefonotrabajo         varchar(20) NOT NULL DEFAULT '',
  celular                 varchar(20) NOT NULL DEFAULT '',
  telefonorecados         varchar(20) NOT NULL DEFAULT '',
  fechanacimiento         date NOT NULL DEFAULT '1900-01-01',
  edad                    integer NOT NULL DEFAULT 0,
  rfc                     varchar(20) NOT NULL DEFAULT '',
  curp                    varchar(20) NOT NULL DEFAULT '',
  noidentificacion        varchar(20) NOT NULL DEFAULT '',
  correoelectronico       varchar(80) NOT NULL DEFAULT '',
  calle                   varchar(80) NOT NULL DEFAULT '',
  noext                   varchar(10) NOT NULL DEFAULT '',
  noint                   varchar(10) NOT NULL DEFAULT '',
  entrecalles             varchar(80) NOT NULL DEFAULT '',
  referenciadomicilio     varchar(80) NOT NULL DEFAULT '',
  cp                      integer NOT NULL DEFAULT 0,
  sexo                    integer NOT NULL DEFAULT 0,
  tiempovivienda          varchar(15) NOT NULL DEFAULT '',
  ingresomensual          numeric(14,2) NOT NULL DEFAULT 0,
  ingresoextra            numeric(14,2) NOT NULL DEFAULT 0,
  gastomensual            numeric(14,2) NOT NULL DEFAULT 0,
  dependientes            integer NOT NULL DEFAULT 0,
  edadesdependientes      varchar(20) NOT NULL DEFAULT '',
  conyugenombre           varchar(80) NOT NULL DEFAULT '',
  conyugepaterno          varchar(20) NOT NULL DEFAULT '',
  conyugematerno          varchar(20) NOT NULL DEFAULT '',
  compromisoahorro        numeric(14,2) NOT NULL DEFAULT 0,
  periodoahorro           integer NOT NULL DEFAULT 0,
  negociopropio           integer NOT NULL DEFAULT 0,
  horariotrabajo          varchar(20) NOT NULL DEFAULT '',
  horariodomicilio        varchar(20) NOT NULL DEFAULT '',
  puesto                  varchar(40) NOT NULL DEFAULT '',
  conyugepuesto           varchar(40) NOT NULL DEFAULT '',
  observaciones           varchar(254) NOT NULL DEFAULT '',
  razonsocial             varchar(100) NOT NULL DEFAULT '',
  paisnacimientoid        integer REFERENCES pais,
  nacionalidadid          integer REFERENCES nacionalidad,
  fiel                    varchar(100) NOT NULL DEFAULT '',
  nivelriesgoid           integer REFERENCES nivelriesgo,
  montosestimados         numeric(14,2) NOT NULL DEFAULT 0,
  montosoperaciones       numeric(14,2) NOT NULL DEFAULT 0,
  baseanual               integer NOT NULL DEFAULT 0,
  tipooperacion           varchar(50) NOT NULL DEFAULT '',
  naturaleza              varchar(100) NOT NULL DEFAULT '',
  origenrecursos          varchar(100) NOT NULL DEFAULT '',
  destinorecursos         varchar(100) NOT NULL DEFAULT '',
  tipoidentificacion      varchar(100) NOT NULL DEFAULT '',
  fechaalta               timestamptz NOT NULL DEFAULT now()
);
-- A member key is unique; members without one (applicants, rejected files)
-- keep an empty or blank key.
CREATE UNIQUE INDEX cliente_clave ON cliente(clave) WHERE btrim(clave) <> '';
CREATE INDEX cliente_nosolicitud ON cliente(nosolicitud);
CREATE INDEX cliente_fechasolicitud ON cliente(fechasolicitud);

-- The reasons for leaving, oldest first. A member's last reason is the one
-- of the latest row; a row is added only when the reason changes.
CREATE TABLE clientebaja (
  clientebajaid    serial PRIMARY KEY,
  clienteid        integer NOT NULL REFERENCES cliente ON DELETE CASCADE,
  motivobajaid     integer NOT NULL REFERENCES motivobaja,
  estatusclienteid integer NOT NULL,
  usuario          char(3) NOT NULL DEFAULT '',
  fecha            timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX clientebaja_cliente ON clientebaja(clienteid, clientebajaid);

-- Counters of application numbers (concepto 'SOLICITUD', for all branches,
-- sucursalid 0) and of member keys (concepto 'CLAVE', one per branch). A
-- number is drawn by updating its row: the row lock makes two tellers who
-- ask at once wait for each other, so no number is handed out twice.
CREATE TABLE contadorcliente (
  concepto   varchar(20) NOT NULL,
  sucursalid integer     NOT NULL DEFAULT 0,
  ultimo     integer     NOT NULL DEFAULT 0,
  PRIMARY KEY (concepto, sucursalid)
);
