-- The journal entries a user without the journal's module (601) is writing
-- for a bank movement, in the transaction that writes them: ipoliza puts
-- the entry here, the bank movement window then writes its lines and the
-- movement that names it, and at the commit the entry must be named by a
-- bank movement (tpolizabanco, db/accounting/funciones/505_polizas_acceso.sql),
-- which takes the row away again. A row never outlives its transaction:
-- `xid` is the transaction that wrote it, and no other one reads it as its
-- own.
CREATE TABLE polizabanco (
  polizaid integer PRIMARY KEY REFERENCES poliza(polizaid) ON DELETE CASCADE,
  xid      xid8 NOT NULL
);
