-- Deposits into and withdrawals from savings contracts, as the cash desk
-- registers them. Every movement keeps the contract's balance after it.
--
-- Rules (amounts rounded to cents first):
--   * a deposit adds its amount to the contract's balance:
--       saldo nuevo = saldo + monto;
--   * a withdrawal takes its amount away, and only up to what is available:
--       disponible = saldo - comprometido (guarantees, fsaldocomprometido),
--       refused when cantidad > disponible; saldo nuevo = saldo - cantidad;
--   * `efectivo` is the part of the amount paid in (or out) in cash:
--       0 <= efectivo <= amount;
--   * the contract must be the member's, of the product named (a blank
--     product means the contract's own), in status 1 or 4, and its product
--     must accept deposits (or withdrawals);
--   * a withdrawal from a product with `autorizacionretiro` needs an
--     authorisation claimed for the member without a loan
--     (uautorizacionestatus with loan 0) and used by no other withdrawal; an
--     authorisation sent when none is needed is checked the same way;
--   * every movement belongs to a numbered cash transaction and takes the
--     transaction's receipt folio (ffolioasigna).
-- The contract row is locked before its balance is read, so two tellers
-- moving the same contract at once are served one after the other.
CREATE TABLE movimientoahorro (
  movimientoid   serial PRIMARY KEY,
  transaccionid  integer NOT NULL CHECK (transaccionid > 0),
  folioid        integer NOT NULL REFERENCES folio,
  -- 'D' deposit (also of an investment), 'R' withdrawal
  tipo           char(1) NOT NULL CHECK (tipo IN ('D', 'R')),
  clienteid      integer NOT NULL REFERENCES cliente,
  referenciaid   integer NOT NULL DEFAULT 0,
  contratoid     integer NOT NULL REFERENCES contrato,
  usuario        varchar(3) NOT NULL,
  fecha          date NOT NULL,
  producto       varchar(7) NOT NULL,
  monto          numeric(14,2) NOT NULL CHECK (monto > 0),
  efectivo       numeric(14,2) NOT NULL DEFAULT 0 CHECK (efectivo >= 0 AND efectivo <= monto),
  autorizacionid integer NOT NULL DEFAULT 0,
  concepto       varchar(255) NOT NULL DEFAULT '',
  saldo          numeric(14,2) NOT NULL CHECK (saldo >= 0),
  registrado     timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX movimientoahorro_contrato ON movimientoahorro(contratoid, movimientoid);
CREATE INDEX movimientoahorro_transaccion ON movimientoahorro(transaccionid, movimientoid);
-- The lines of a receipt.
CREATE INDEX movimientoahorro_folio ON movimientoahorro(folioid);
CREATE UNIQUE INDEX movimientoahorro_autorizacion ON movimientoahorro(autorizacionid)
  WHERE autorizacionid > 0;
