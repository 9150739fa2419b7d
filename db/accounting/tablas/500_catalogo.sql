-- Chart of accounts. The account number is the key; the client keeps it
-- padded with blanks to 40 characters (char(40) compares without regard to
-- trailing blanks, so '1101' and '1101   ' are the same account).
CREATE TABLE catalogo (
  cuenta      char(40)     PRIMARY KEY,
  -- the account this one accumulates into; '<NINGUNA>' for none
  acumula     char(40)     NOT NULL DEFAULT '<NINGUNA>',
  nombre      varchar(121) NOT NULL,
  -- 0 Activo, 1 Pasivo, 2 Capital, 3 Ingreso, 4 Egreso, 5 Orden, 6 Complementarias
  rubro       integer      NOT NULL CHECK (rubro BETWEEN 0 AND 6),
  -- 0 Deudora, 1 Acreedora
  naturaleza  integer      NOT NULL CHECK (naturaleza IN (0, 1)),
  -- 0 Acumulable, 1 Afectable (only afectable accounts take journal lines)
  tipo        integer      NOT NULL CHECK (tipo IN (0, 1)),
  -- the tax authority's grouping code
  agrupador   varchar(11)  NOT NULL DEFAULT '',
  -- 0 No, 1 Si, 2 Titulo, 3 Sub-Titulo
  ctamayor    integer      NOT NULL DEFAULT 1 CHECK (ctamayor BETWEEN 0 AND 3),
  -- stamped by the server on insert and update
  fecha       date         NOT NULL DEFAULT current_date,
  nivel       integer      NOT NULL DEFAULT 0,
  inactiva    integer      NOT NULL DEFAULT 0 CHECK (inactiva IN (0, 1))
);
CREATE INDEX catalogo_acumula ON catalogo(acumula);
