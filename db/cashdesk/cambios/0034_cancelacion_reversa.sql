-- A cancelled folio names the cash transaction of its cancellation: the
-- opposite lines and the money the till handed back for them
-- (db/cashdesk/funciones/472_caja_cancelacion.sql). 0 for a folio that is
-- not cancelled, and for those cancelled before the cancellation had a
-- transaction of its own (their opposite lines sit in the folio's own
-- transaction and the till counted nothing back).
ALTER TABLE folio ADD COLUMN IF NOT EXISTS transaccioncancelacion integer NOT NULL DEFAULT 0;

-- The cash cut finds the cancellations of its days by their date.
CREATE INDEX IF NOT EXISTS folio_cancelacion ON folio(fechacancelacion) WHERE transaccioncancelacion > 0;
