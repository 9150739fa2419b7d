-- Loan payments: what a loan owes at a date and how a payment is applied.
--
-- Rules used throughout (money in cents, rounded half away from zero):
--   * The loan's default-interest rate (tasamoratorio) is a monthly
--     percentage; a day of default costs tasamoratorio / 100 / 30 of the
--     capital that is late.
--   * An instalment is late at a date when its due date is before that date
--     and it is not paid up.
--   * IVA is charged at the branch's rate on interest, default interest and
--     collection expense when the product applies IVA (ftasaivaprestamo).

-- A payment, as applied. The amounts by concept are what the payment
-- covered (worked out here from the total received); `tipo` 0 is a payment
-- at the cash desk, 1 the pay-off of a renewed loan, 2 of a restructured one.
CREATE TABLE abono (
  abonoid               serial PRIMARY KEY,
  transaccionid         integer NOT NULL DEFAULT 0,
  clienteid             integer NOT NULL DEFAULT 0,
  referenciaid          integer NOT NULL DEFAULT 0,
  referencia2id         integer NOT NULL DEFAULT 0,
  prestamoid            integer NOT NULL REFERENCES prestamo,
  usuario               varchar(6) NOT NULL DEFAULT '',
  fecha                 date NOT NULL,
  capital               numeric(14,2) NOT NULL DEFAULT 0,
  interesnormal         numeric(14,2) NOT NULL DEFAULT 0,
  interesmoratorio      numeric(14,2) NOT NULL DEFAULT 0,
  iva                   numeric(14,2) NOT NULL DEFAULT 0,
  total                 numeric(14,2) NOT NULL DEFAULT 0,
  importe               numeric(14,2) NOT NULL DEFAULT 0,
  factura               integer NOT NULL DEFAULT 0,
  bonificacionnormal    numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionmoratorio numeric(14,2) NOT NULL DEFAULT 0,
  autorizacionid        integer NOT NULL DEFAULT 0,
  gastocobranza         numeric(14,2) NOT NULL DEFAULT 0,
  concepto              varchar(255) NOT NULL DEFAULT '',
  tipo                  integer NOT NULL DEFAULT 0,
  registrado            timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX abono_prestamoid ON abono(prestamoid);
-- A cash transaction's payments (its receipts, the cash cut).
CREATE INDEX abono_transaccion ON abono(transaccionid);

-- What each payment covered of each instalment.
CREATE TABLE abonoamortizacion (
  abonoid               integer NOT NULL REFERENCES abono ON DELETE CASCADE,
  amortizacionid        integer NOT NULL REFERENCES amortizacion,
  gastocobranza         numeric(14,2) NOT NULL DEFAULT 0,
  iva                   numeric(14,2) NOT NULL DEFAULT 0,
  moratorio             numeric(14,2) NOT NULL DEFAULT 0,
  interes               numeric(14,2) NOT NULL DEFAULT 0,
  capital               numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionnormal    numeric(14,2) NOT NULL DEFAULT 0,
  bonificacionmoratorio numeric(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (abonoid, amortizacionid)
);
-- What the payments applied to one instalment (the accrual, the inquiries).
CREATE INDEX abonoamortizacion_amortizacion ON abonoamortizacion(amortizacionid);
