-- Users, modules and module permissions. Every user is also a database
-- login role (usuarioid); its password lives only in the role, never in a
-- table.
CREATE TABLE departamento (
  departamentoid serial PRIMARY KEY,
  descripcion    varchar(80) NOT NULL
);

CREATE TABLE usuario (
  serie               char(3) PRIMARY KEY,
  sucursalid          integer NOT NULL REFERENCES sucursal,
  clienteid           integer NOT NULL DEFAULT 0,
  departamentoid      integer NOT NULL REFERENCES departamento,
  cuenta              varchar(40) NOT NULL,
  usuarioid           varchar(20) NOT NULL UNIQUE,
  nombre              varchar(80) NOT NULL,
  folio               integer NOT NULL DEFAULT 0 CHECK (folio >= 0),
  factura             integer NOT NULL DEFAULT 0,
  fechacambiopassword date NOT NULL DEFAULT current_date,
  activo              integer NOT NULL DEFAULT 1 CHECK (activo IN (0, 1))
);

-- The modules: groups of functions that a permission opens.
CREATE TABLE modulo (
  moduloid    integer PRIMARY KEY,
  descripcion varchar(80) NOT NULL
);

CREATE TABLE permisomodulo (
  permisomoduloid serial PRIMARY KEY,
  serie           char(3) NOT NULL REFERENCES usuario ON DELETE CASCADE,
  moduloid        integer NOT NULL,
  valor           integer NOT NULL DEFAULT 0,
  UNIQUE (serie, moduloid)
);
