-- Loan servicing: the history of a loan's status changes, the snapshots of
-- the loan's change log, the check-list of a loan's documents with their
-- scanned copies, the instalment editor's list, the authorisation list, and
-- the write-off that keeps the loan's collector.

-- Every change of a loan's status, whichever function made it: the user the
-- loan was saved by (the session user when the loan names none), the
-- status, when, and the loan's observations at that moment.
CREATE TABLE prestamoestatuscambio (
  prestamoestatuscambioid serial PRIMARY KEY,
  prestamoid              integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  usuario                 varchar(20) NOT NULL,
  estatus                 integer NOT NULL,
  fechahora               timestamp NOT NULL DEFAULT clock_timestamp(),
  observaciones           varchar(255) NOT NULL DEFAULT ''
);
CREATE INDEX prestamoestatuscambio_prestamo ON prestamoestatuscambio(prestamoid, prestamoestatuscambioid);

-- A snapshot of the loan after each insert and update, with the number of
-- its guarantees and guarantors at that moment.
CREATE TABLE prestamolog (
  prestamologid serial PRIMARY KEY,
  prestamoid    integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  fechahora     timestamp NOT NULL DEFAULT clock_timestamp(),
  datos         jsonb NOT NULL,
  avales        integer NOT NULL DEFAULT 0,
  garantias     integer NOT NULL DEFAULT 0
);
CREATE INDEX prestamolog_prestamo ON prestamolog(prestamoid, prestamologid);
