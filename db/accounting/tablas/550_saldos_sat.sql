-- Account balances of a month, the accrual of a period, and the tax
-- authority's (SAT) electronic-accounting XML files.

-- The balances of a branch's period as they stood when it was last
-- accrued or closed.
CREATE TABLE saldocuenta (
  periodoid     integer NOT NULL REFERENCES periodo ON DELETE CASCADE,
  cuenta        char(40) NOT NULL,
  saldoinicial  numeric(16,2) NOT NULL,
  cargos        numeric(16,2) NOT NULL,
  abonos        numeric(16,2) NOT NULL,
  saldofinal    numeric(16,2) NOT NULL,
  PRIMARY KEY (periodoid, cuenta)
);
