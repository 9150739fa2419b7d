-- Addresses: states, municipalities, neighbourhoods (colonias, each with its
-- postal code and settlement type) and localities. The catalogues are
-- shared by every branch.
--
-- Ids come from sequences; a script that loads rows with fixed ids moves the
-- sequence past them (setval) so that the windows can go on adding rows.
CREATE TABLE estado (
  estadoid serial PRIMARY KEY,
  clave    varchar(10) NOT NULL DEFAULT '',
  nombre   varchar(80) NOT NULL
);

-- Settlement types of the postal catalogue (9 is "Colonia", the type the
-- colony window gives every colony it saves).
CREATE TABLE tipoasentamiento (
  tipoasentamientoid serial PRIMARY KEY,
  descripcion        varchar(80) NOT NULL
);

CREATE TABLE municipio (
  municipioid serial PRIMARY KEY,
  estadoid    integer NOT NULL REFERENCES estado,
  nombre      varchar(80) NOT NULL
);
CREATE INDEX municipio_estado ON municipio(estadoid, municipioid);

-- Two colonies of one municipality may share a name (with different postal
-- codes): names are not unique.
CREATE TABLE colonia (
  coloniaid          serial PRIMARY KEY,
  tipoasentamientoid integer NOT NULL DEFAULT 9,
  municipioid        integer NOT NULL REFERENCES municipio,
  nombre             varchar(80) NOT NULL,
  cp                 integer NOT NULL CHECK (cp > 0)
);
CREATE INDEX colonia_municipio ON colonia(municipioid, coloniaid);

-- Localities of a municipality; `ambito` 0 urban, 1 rural.
CREATE TABLE localidad (
  localidadid serial PRIMARY KEY,
  estadoid    integer NOT NULL REFERENCES estado,
  municipioid integer NOT NULL REFERENCES municipio,
  clave       varchar(4)  NOT NULL DEFAULT '',
  nombre      varchar(80) NOT NULL,
  ambito      integer     NOT NULL DEFAULT 0
);
CREATE INDEX localidad_municipio ON localidad(municipioid, localidadid);

-- Changes of the shared address catalogues made through the catalogue
-- functions (the ones whose names end in c), listed for sending to the
-- other databases of the institution. A change saved "Solo en BD local"
-- goes through the plain functions and is not listed.
CREATE TABLE cambiocatalogo (
  cambiocatalogoid serial PRIMARY KEY,
  tabla            varchar(30) NOT NULL,
  id               integer     NOT NULL,
  operacion        char(1)     NOT NULL CHECK (operacion IN ('I', 'U')),
  fecha            timestamptz NOT NULL DEFAULT now(),
  usuario          text        NOT NULL DEFAULT session_user,
  enviado          boolean     NOT NULL DEFAULT false
);
