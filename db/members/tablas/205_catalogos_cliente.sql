-- The catalogues a member's file refers to: two-column catalogues (id and
-- description), occupations and employer companies.
CREATE TABLE persona        (personaid        serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE estatuscliente (estatusclienteid serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE tipocliente    (tipoclienteid    serial PRIMARY KEY, descripcion varchar(50) NOT NULL);
CREATE TABLE estadocivil    (estadocivilid    serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE regimenbienes  (regimenbienesid  serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE nivelestudio   (nivelestudioid   serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE tipovivienda   (tipoviviendaid   serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE motivoingreso  (motivoingresoid  serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE medioseentero  (medioseenteroid  serial PRIMARY KEY, descripcion varchar(40) NOT NULL);
CREATE TABLE motivobaja     (motivobajaid     serial PRIMARY KEY, descripcion varchar(80) NOT NULL);
CREATE TABLE pais           (paisid           serial PRIMARY KEY, descripcion varchar(50) NOT NULL);
CREATE TABLE nacionalidad   (nacionalidadid   serial PRIMARY KEY, descripcion varchar(50) NOT NULL);
CREATE TABLE nivelriesgo    (nivelriesgoid    serial PRIMARY KEY, descripcion varchar(30) NOT NULL);

-- ---------------------------------------------------------------- occupations
-- `dato1` and `dato2` are codes of the occupation kept for the regulator's
-- catalogues; the client holds them as read and never sends them.
CREATE TABLE ocupacion (
  ocupacionid serial PRIMARY KEY,
  dato1       integer     NOT NULL DEFAULT 0,
  dato2       integer     NOT NULL DEFAULT 0,
  nombre      varchar(80) NOT NULL
);

-- ---------------------------------------------------------------- employer companies

CREATE TABLE empresa (
  empresaid           serial PRIMARY KEY,
  estadoid            integer      NOT NULL REFERENCES estado,
  municipioid         integer      NOT NULL REFERENCES municipio,
  coloniaid           integer      NOT NULL REFERENCES colonia,
  nombre              varchar(100) NOT NULL,
  calle               varchar(80)  NOT NULL,
  noext               varchar(10)  NOT NULL,
  noint               varchar(10)  NOT NULL DEFAULT '',
  entrecalles         varchar(80)  NOT NULL DEFAULT '',
  referenciadomicilio varchar(80)  NOT NULL DEFAULT '',
  cp                  integer      NOT NULL DEFAULT 0
);
