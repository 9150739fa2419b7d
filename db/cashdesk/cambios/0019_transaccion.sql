-- The record of every transaction number drawn, with the branch and the
-- user it was drawn for (db/cashdesk/tablas/474_caja_transaccion.sql), made
-- before table changes had files of their own: a database loaded by a
-- program of that time lacks it.
--
-- The numbers drawn before it are not recorded afterwards: they were drawn
-- without saying for whom, and their transactions are closed. The lines
-- that use them stay as they are; the reports that name a transaction's
-- branch take, for a number without its row, the branch of its tabulation
-- or of its member, as they say.
CREATE TABLE IF NOT EXISTS transaccion (
  transaccionid integer PRIMARY KEY,
  sucursalid    integer NOT NULL REFERENCES sucursal,
  serie         varchar(3) NOT NULL DEFAULT '',
  origen        char(1) NOT NULL DEFAULT 'C' CHECK (origen IN ('C', 'V')),
  creada        timestamptz NOT NULL DEFAULT now()
);
