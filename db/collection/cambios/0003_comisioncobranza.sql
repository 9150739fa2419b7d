-- What a collector earns on what is recovered: bands of the days a loan was
-- late on the day of the payment, each with the percentage of the payment's
-- capital, interest and default interest paid as commission
-- (rrecuperacionfecha). Days late outside every band earn nothing.
CREATE TABLE comisioncobranza (
  -- the first days late of the band, included (0: a payment on time)
  diasdesde  integer PRIMARY KEY CHECK (diasdesde >= 0),
  -- the last days late of the band, included
  diashasta  integer NOT NULL,
  -- percentage of capital + interest + default interest paid
  porcentaje numeric NOT NULL DEFAULT 0 CHECK (porcentaje BETWEEN 0 AND 100),
  CHECK (diashasta >= diasdesde)
);
