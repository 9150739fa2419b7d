-- A loan's renewal or restructure names the loan it comes from
-- (prestamoorigenid): a payment that pays a loan off asks whether a renewal
-- of it is already authorised, and the authorisation of a renewal holds the
-- loan it renews. Both look the renewal up by its origin, on the teller's
-- path: by an index, not by reading every loan.
CREATE INDEX IF NOT EXISTS prestamo_origen ON prestamo(prestamoorigenid);
