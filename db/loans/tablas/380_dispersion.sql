-- Disbursement of loans, and the loans made from other loans: renewal,
-- restructuring and copy.

-- A disbursement, as applied. `montoliquidado` is what paid off the loan it
-- renews (0 otherwise) and `neto` what the member received: montodispersado
-- less montoliquidado. `producto` is the movement code the window sends.
CREATE TABLE dispersion (
  dispersionid    serial PRIMARY KEY,
  transaccionid   integer NOT NULL DEFAULT 0,
  clienteid       integer NOT NULL DEFAULT 0,
  referenciaid    integer NOT NULL DEFAULT 0,
  contratoid      integer NOT NULL DEFAULT 0,
  usuario         varchar(6) NOT NULL DEFAULT '',
  fecha           date NOT NULL,
  producto        varchar(7) NOT NULL DEFAULT '',
  monto           numeric(14,2) NOT NULL DEFAULT 0,
  efectivo        numeric(14,2) NOT NULL DEFAULT 0,
  prestamoid      integer NOT NULL REFERENCES prestamo,
  montodispersado numeric(14,2) NOT NULL,
  montoliquidado  numeric(14,2) NOT NULL DEFAULT 0,
  neto            numeric(14,2) NOT NULL,
  registrado      timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX dispersion_prestamoid ON dispersion(prestamoid);
CREATE INDEX dispersion_transaccion ON dispersion(transaccionid);
