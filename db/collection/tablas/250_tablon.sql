-- The collection notice board and the branches' non-working days.
CREATE TABLE tipotablon (
  tipotablonid serial PRIMARY KEY,
  descripcion  varchar(50) NOT NULL
);

-- A notice about a member, for a collector (`serie`, a user's code) of a
-- branch. `vigente` is 1 while the notice is in force; `acepto` 0 or 1.
CREATE TABLE tablon (
  tablonid         serial PRIMARY KEY,
  sucursalid       integer       NOT NULL REFERENCES sucursal,
  serie            char(3)       NOT NULL,
  clienteid        integer       NOT NULL REFERENCES cliente,
  fechatablon      date          NOT NULL,
  texto            varchar(2003) NOT NULL DEFAULT '',
  vigente          integer       NOT NULL DEFAULT 0,
  fechavencimiento date          NOT NULL,
  acepto           integer       NOT NULL DEFAULT 0 CHECK (acepto IN (0, 1)),
  tipotablonid     integer REFERENCES tipotablon
);
CREATE INDEX tablon_cliente ON tablon(clienteid);

-- ---------------------------------------------------------------- non-working days
-- A day is listed once per branch.
CREATE TABLE inhabil (
  inhabilid  serial PRIMARY KEY,
  sucursalid integer     NOT NULL REFERENCES sucursal,
  fecha      date        NOT NULL,
  concepto   varchar(29) NOT NULL,
  UNIQUE (sucursalid, fecha)
);

-- Kinds of notice of the notice board.
INSERT INTO tipotablon(tipotablonid, descripcion) VALUES
  (1, 'AVISO DE COBRANZA'), (2, 'PROMOCIÓN'), (3, 'RECORDATORIO'),
  (4, 'AVISO ADMINISTRATIVO');
SELECT setval('tipotablon_tipotablonid_seq', (SELECT max(tipotablonid) FROM tipotablon));
