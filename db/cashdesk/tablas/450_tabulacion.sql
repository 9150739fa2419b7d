-- The cash tabulation of each cash transaction: one line per denomination
-- counted (notes and coins received, and with a negative count the change
-- handed back) and one per cheque or transfer received or paid out.
--
-- Rules (amounts in cents):
--   * importe = round(cantidad * valor, 2), for every line;
--   * a note or coin (an instrument with a face value) is counted in whole
--     pieces at its own face value; a cheque or a transfer (face value 0)
--     takes any value above 0;
--   * the cash of a branch by instrument is the sum of its lines: pieces =
--     sum(cantidad), importe = sum(importe) (scajasaldo).
CREATE TABLE tabulacion (
  tabulacionid  serial PRIMARY KEY,
  sucursalid    integer NOT NULL REFERENCES sucursal,
  instrumentoid integer NOT NULL REFERENCES instrumento,
  cantidad      numeric(14,2) NOT NULL CHECK (cantidad <> 0),
  valor         numeric(14,2) NOT NULL CHECK (valor > 0),
  importe       numeric(14,2) NOT NULL,
  numcheque     varchar(10) NOT NULL DEFAULT '',
  banco         varchar(20) NOT NULL DEFAULT '',
  nocuenta      varchar(20) NOT NULL DEFAULT '',
  transaccionid integer NOT NULL CHECK (transaccionid > 0),
  registrado    timestamptz NOT NULL DEFAULT now(),
  CHECK (importe = round(cantidad * valor, 2))
);
CREATE INDEX tabulacion_transaccion ON tabulacion(transaccionid, tabulacionid);
CREATE INDEX tabulacion_sucursal ON tabulacion(sucursalid, instrumentoid);
