-- Solidarity groups of members (they take group loans) and their members.
CREATE TABLE grupo (
  grupoid       serial PRIMARY KEY,
  sucursalid    integer     NOT NULL REFERENCES sucursal,
  nombre        varchar(50) NOT NULL,
  nointegrantes integer     NOT NULL DEFAULT 0,
  horapago      varchar(5)  NOT NULL
);

-- A member is in a group once; `numero` is the member's number in the group
-- and `marca` (0 or 1) the mark the group window shows.
CREATE TABLE integrante (
  integranteid serial PRIMARY KEY,
  clienteid    integer NOT NULL REFERENCES cliente,
  grupoid      integer NOT NULL REFERENCES grupo ON DELETE CASCADE,
  numero       integer NOT NULL DEFAULT 0,
  marca        integer NOT NULL DEFAULT 0 CHECK (marca IN (0, 1)),
  UNIQUE (grupoid, clienteid)
);
-- A member's groups, first joined first (the member search shows the first).
CREATE INDEX integrante_cliente ON integrante(clienteid, integranteid);
