-- Savings contracts: a member's savings, investment or leasing contract with
-- a savings product. The first 19 columns are those the client reads
-- (scontrato) and sends (icontrato, ucontrato), in its order; the balance
-- is kept by the cash functions (fdeposito, fretiro) and never sent.
--
-- Rules kept here:
--   * the maturity date and the date of the last interest payment are never
--     earlier than the contract date;
--   * contract numbers are unique; fcontratosiguiente hands them out from a
--     sequence, so two windows opened at once never propose the same number;
--   * the balance never goes below zero; a contract is cancelled (status 3)
--     only with a zero balance;
--   * once a contract has movements its member and its product stay.
CREATE SEQUENCE contrato_nocontrato_seq;

CREATE TABLE contrato (
  contratoid            serial PRIMARY KEY,
  sucursalid            integer NOT NULL REFERENCES sucursal,
  promotor              varchar(3) NOT NULL DEFAULT '',
  producto              varchar(7) NOT NULL REFERENCES productop(clave),
  idauxiliar1           integer NOT NULL DEFAULT 0,
  clienteid             integer NOT NULL REFERENCES cliente,
  usuario               varchar(43) NOT NULL DEFAULT '',
  idauxiliar2           integer NOT NULL DEFAULT 0,
  nocontrato            integer NOT NULL UNIQUE CHECK (nocontrato > 0),
  fechacontrato         date NOT NULL,
  fechavencimiento      date NOT NULL,
  monto                 numeric(14,2) NOT NULL DEFAULT 0 CHECK (monto >= 0),
  tasa                  numeric(12,6) NOT NULL DEFAULT 0 CHECK (tasa >= 0),
  accionvencimiento     integer NOT NULL DEFAULT 0 CHECK (accionvencimiento BETWEEN 0 AND 4),
  fechaultimopago       date NOT NULL,
  valorauxiliar1        integer NOT NULL DEFAULT 0,
  valorauxiliar2        integer NOT NULL DEFAULT 0,
  -- the member's savings contract linked to this one; 0 for none
  cuentaeje             integer NOT NULL DEFAULT 0,
  estatuscontratoid     integer NOT NULL REFERENCES estatuscontrato,
  saldo                 numeric(14,2) NOT NULL DEFAULT 0 CHECK (saldo >= 0),
  fechaultimomovimiento date,
  CHECK (fechavencimiento >= fechacontrato),
  CHECK (fechaultimopago >= fechacontrato)
);
CREATE INDEX contrato_clienteid ON contrato(clienteid, contratoid);

-- The beneficiaries and references belong to a contract.
ALTER TABLE beneficiario ADD CONSTRAINT beneficiario_contratoid_fkey
  FOREIGN KEY (contratoid) REFERENCES contrato;
