-- The interest a loan's accrual reverses in the month it is paid off: what
-- the earlier months (and that one) accrued of the interest the pay-off
-- waived (fdevengaprestamos). The rows written before have none: the months
-- accrued before this change never reversed anything. Written to run again
-- on a database that has the column.
ALTER TABLE devengoprestamo ADD COLUMN IF NOT EXISTS interesrevertido numeric(14,2) NOT NULL DEFAULT 0;
