-- The cash desk's alerts are each member's: a transaction that served two
-- members (a deposit for one, a payment for another) measures each member
-- by his own lines and raises a rule for each member it finds, so an alert
-- is unique by its transaction, member and rule, no longer by its
-- transaction and rule alone. The alerts already raised keep their rows
-- (they were one per transaction and rule, and so are one per transaction,
-- member and rule).
DROP INDEX alertapld_transaccion_regla;
CREATE UNIQUE INDEX alertapld_transaccion_socio_regla ON alertapld(transaccionid, clienteid, regla)
 WHERE transaccionid > 0;
