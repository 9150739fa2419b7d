-- The loan-loss reserve table (estimación preventiva para riesgos
-- crediticios): for each credit classification, bands of days late with the
-- percentage reserved of the part of a loan that its liquid guarantee
-- covers and of the part it does not (freservaprestamo). The institution
-- keeps it with its regulator's current table; a band whose days are not
-- listed reserves nothing.
CREATE TABLE eprcporcentaje (
  -- the credit classification (clasificacioncredito, the product's
  -- clasificacion): 1 commercial, 2 consumer, 3 housing
  tipo           integer NOT NULL REFERENCES clasificacioncredito,
  -- the first and last days late of the band, both included (0: up to date)
  diasdesde      integer NOT NULL CHECK (diasdesde >= 0),
  diashasta      integer NOT NULL,
  -- percentage reserved of the part covered by the liquid guarantee
  pctcubierto    numeric NOT NULL DEFAULT 0 CHECK (pctcubierto BETWEEN 0 AND 100),
  -- percentage reserved of the part not covered
  pctdescubierto numeric NOT NULL DEFAULT 0 CHECK (pctdescubierto BETWEEN 0 AND 100),
  PRIMARY KEY (tipo, diasdesde),
  CHECK (diashasta >= diasdesde)
);
