-- What hangs off a member's file: the beneficiaries and references of a
-- savings contract, the lines of the document check-lists, and the
-- money-laundering risk level assigned to the member.

-- ---------------------------------------------------------------- beneficiaries
-- `clienteid` is the person's member id when they are a member, 1 when they
-- are not. The savings contracts (`contratoid`) are kept by the savings side.
CREATE TABLE beneficiario (
  beneficiarioid      serial PRIMARY KEY,
  contratoid          integer       NOT NULL,
  nombre              varchar(80)   NOT NULL,
  paterno             varchar(20)   NOT NULL,
  materno             varchar(20)   NOT NULL DEFAULT '',
  porcentaje          numeric(14,2) NOT NULL DEFAULT 0,
  parentesco          varchar(20)   NOT NULL,
  clienteid           integer       NOT NULL DEFAULT 1,
  calle               varchar(80)   NOT NULL DEFAULT '',
  noext               varchar(10)   NOT NULL DEFAULT '',
  noint               varchar(10)   NOT NULL DEFAULT '',
  entrecalles         varchar(80)   NOT NULL DEFAULT '',
  referenciadomicilio varchar(80)   NOT NULL DEFAULT '',
  cp                  integer       NOT NULL DEFAULT 0,
  telefonocasa        varchar(20)   NOT NULL DEFAULT '',
  coloniaid           integer       NOT NULL REFERENCES colonia,
  municipioid         integer       NOT NULL REFERENCES municipio,
  estadoid            integer       NOT NULL REFERENCES estado,
  rfc                 varchar(20)   NOT NULL
);
CREATE INDEX beneficiario_contrato ON beneficiario(contratoid, beneficiarioid);

-- ---------------------------------------------------------------- document check-lists
-- One line per document a member's file (clienteid) or a loan's file
-- (prestamoid) asks for; the check-list functions of those files create the
-- lines. `docoid` is the large object of the scanned copy (0: none); the
-- client sees only whether there is one (`digitalizado`). A delivery date
-- not given is NULL.
CREATE TABLE documento (
  documentoid     serial PRIMARY KEY,
  usuario         char(3) NOT NULL DEFAULT '',
  clienteid       integer NOT NULL DEFAULT 0,
  tipodocumentoid integer NOT NULL,
  prestamoid      integer NOT NULL DEFAULT 0,
  entregado       integer NOT NULL DEFAULT 0 CHECK (entregado IN (0, 1)),
  fecha           date,
  docoid          oid     NOT NULL DEFAULT 0
);
CREATE INDEX documento_cliente ON documento(clienteid, tipodocumentoid);
CREATE INDEX documento_prestamo ON documento(prestamoid, tipodocumentoid);

-- ---------------------------------------------------------------- risk profile
-- One risk level per member ("Conoce a tu cliente").
CREATE TABLE clientepld (
  clientepldid  serial PRIMARY KEY,
  clienteid     integer NOT NULL UNIQUE REFERENCES cliente ON DELETE CASCADE,
  nivelriesgoid integer NOT NULL REFERENCES nivelriesgo
);
