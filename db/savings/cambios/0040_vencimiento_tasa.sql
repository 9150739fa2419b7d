-- The rate each processed maturity of an investment earned: the month's
-- accrual works out the days of a term already reinvested at that term's
-- own rate, whatever the contract's rate says afterwards. The maturities
-- processed before this change earned the contract's rate (a contract in
-- force keeps its rate); written to run again on a database that has the
-- column.
ALTER TABLE vencimientoinversion ADD COLUMN IF NOT EXISTS tasa numeric(12,6);
UPDATE vencimientoinversion v SET tasa = c.tasa
  FROM contrato c
 WHERE c.contratoid = v.contratoid AND v.tasa IS NULL;
ALTER TABLE vencimientoinversion ALTER COLUMN tasa SET NOT NULL;
