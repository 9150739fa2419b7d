-- Disbursement tranches of a loan paid out in several parts. Each tranche
-- becomes a loan of its own (the tranche loan, `prestamoid`); the loan it
-- belongs to is `prestamopadreid`. `dispersada` is 1 once the tranche loan
-- has been paid out (set by fdispersacredito).
CREATE TABLE ministracion (
  ministracionid  serial PRIMARY KEY,
  prestamoid      integer NOT NULL DEFAULT 0,
  noministracion  integer NOT NULL CHECK (noministracion >= 1),
  fecha           date NOT NULL,
  monto           numeric(14,2) NOT NULL CHECK (monto > 0),
  estatus         integer NOT NULL DEFAULT 0,
  dispersada      integer NOT NULL DEFAULT 0,
  prestamopadreid integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  UNIQUE (prestamopadreid, noministracion)
);
