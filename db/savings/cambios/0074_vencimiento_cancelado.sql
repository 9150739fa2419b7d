-- A processed maturity keeps what it changed of its investment (the term's
-- start, the last interest payment and the amount, as they were before),
-- so that cancelling its receipt puts them back. Maturities processed
-- before this change hold none: their receipt is not cancelled.
ALTER TABLE vencimientoinversion ADD COLUMN IF NOT EXISTS fechacontratoanterior date;
ALTER TABLE vencimientoinversion ADD COLUMN IF NOT EXISTS fechaultimopagoanterior date;
ALTER TABLE vencimientoinversion ADD COLUMN IF NOT EXISTS montoanterior numeric(14,2);

-- A maturity undone by the cancellation of its receipt leaves the
-- processed maturities (the investment is due again and is processed
-- anew) and is kept here as it was, with the cancellation's transaction,
-- who cancelled it and when. Its own transaction still carries its lines:
-- it and the cancellation's transaction both balance with its net interest
-- (fcuadretransaccion).
CREATE TABLE IF NOT EXISTS vencimientoinversioncancelado (
  vencimientoinversionid  integer PRIMARY KEY,
  contratoid              integer NOT NULL REFERENCES contrato,
  fechavencimiento        date NOT NULL,
  transaccionid           integer NOT NULL,
  capital                 numeric(14,2) NOT NULL,
  dias                    integer NOT NULL,
  bruto                   numeric(14,2) NOT NULL,
  isr                     numeric(14,2) NOT NULL,
  neto                    numeric(14,2) NOT NULL,
  reinvertido             integer NOT NULL,
  accionvencimiento       integer NOT NULL,
  usuario                 varchar(3) NOT NULL,
  fecha                   date NOT NULL,
  registrado              timestamptz NOT NULL,
  tasa                    numeric(12,6) NOT NULL,
  fechacontratoanterior   date NOT NULL,
  fechaultimopagoanterior date,
  montoanterior           numeric(14,2) NOT NULL,
  transaccioncancelacion  integer NOT NULL,
  usuariocancelacion      varchar(3) NOT NULL,
  cancelado               timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS vencimientoinversioncancelado_transaccion
  ON vencimientoinversioncancelado(transaccionid);
CREATE INDEX IF NOT EXISTS vencimientoinversioncancelado_cancelacion
  ON vencimientoinversioncancelado(transaccioncancelacion);
-- The balance at commit asks for a transaction's maturities.
CREATE INDEX IF NOT EXISTS vencimientoinversion_transaccion ON vencimientoinversion(transaccionid);
