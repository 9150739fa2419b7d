-- The prevention figures ask whether a transaction is a folio's
-- cancellation (ftransaccionanulada).
CREATE INDEX IF NOT EXISTS folio_transaccioncancelacion ON folio(transaccioncancelacion)
  WHERE transaccioncancelacion > 0;
