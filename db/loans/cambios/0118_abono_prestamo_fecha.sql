-- A loan's payments by their date. The payment path asks of a loan which
-- is its last standing payment at a day and whether a payment is dated
-- after that day, and a loan paid week after week holds hundreds of
-- payments: both are answered from this index by the loan and the date,
-- not by reading every payment of the loan. It serves every look-up by the
-- loan alone as well, which the index on the loan alone served.
CREATE INDEX IF NOT EXISTS abono_prestamo_fecha ON abono(prestamoid, fecha);
DROP INDEX IF EXISTS abono_prestamoid;
