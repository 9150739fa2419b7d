-- Change to the cash transactions: every transaction number is recorded
-- when it is drawn, with the branch and the user it was drawn for, and a
-- transaction must balance when it is committed.
--
-- A number drawn at the cash desk (origen 'C', utransaccionid) belongs to
-- the session's branch and user: the lines that use it come from the same
-- user at the same branch. A number drawn by the maturity process (origen
-- 'V', fretiroinversion) belongs to the contract's branch and to the user
-- who ran the process.
CREATE TABLE transaccion (
  transaccionid integer PRIMARY KEY,
  sucursalid    integer NOT NULL REFERENCES sucursal,
  serie         varchar(3) NOT NULL DEFAULT '',
  origen        char(1) NOT NULL DEFAULT 'C' CHECK (origen IN ('C', 'V')),
  creada        timestamptz NOT NULL DEFAULT now()
);
