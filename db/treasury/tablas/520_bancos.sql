-- Bank accounts of the institution (chequeras) and their movements:
-- deposits (movibanco) and withdrawals (movibancor: cheques, commissions,
-- transfers). Both kinds of movement take their ids from ONE sequence, so
-- an id names one movement whichever table holds it: cancelling,
-- reconciling and finding a movement's journal entry take only the id.

CREATE TABLE chequera (
  chequeraid       serial PRIMARY KEY,
  sucursalid       integer NOT NULL REFERENCES sucursal,
  -- the ledger account of the bank account
  cuenta           varchar(40) NOT NULL,
  nocuenta         varchar(30) NOT NULL,
  banco            varchar(31) NOT NULL,
  fechainicio      date NOT NULL DEFAULT current_date,
  saldoinicial     numeric(14,2) NOT NULL DEFAULT 0,
  -- kept by the database (see frecalculachequera)
  saldoactual      numeric(14,2) NOT NULL DEFAULT 0,
  -- the number of the next cheque to write
  nocheque         integer NOT NULL DEFAULT 1 CHECK (nocheque >= 0),
  saldoconciliado  numeric(14,2) NOT NULL DEFAULT 0
);

CREATE SEQUENCE movibanco_movibancoid_seq;

-- Deposits. Columns 1, 2, 3, 5 and 15 are carried for the client.
CREATE TABLE movibanco (
  movibancoid      integer PRIMARY KEY DEFAULT nextval('movibanco_movibancoid_seq'),
  columna1         integer NOT NULL DEFAULT 0,
  columna2         integer NOT NULL DEFAULT 0,
  columna3         integer NOT NULL DEFAULT 0,
  serie            varchar(3) NOT NULL DEFAULT '',
  columna5         integer NOT NULL DEFAULT 0,
  fecha            date NOT NULL,
  periodoid        integer NOT NULL DEFAULT 0,
  polizaid         integer NOT NULL DEFAULT 0,
  chequeraid       integer NOT NULL REFERENCES chequera,
  movipolizacargo  integer NOT NULL DEFAULT 0,
  movipolizaabono  integer NOT NULL DEFAULT 0,
  -- 1 when reconciled with the bank's statement
  conciliado       integer NOT NULL DEFAULT 0 CHECK (conciliado IN (0, 1)),
  -- 1 when cancelled
  cancelado        integer NOT NULL DEFAULT 0 CHECK (cancelado IN (0, 1)),
  -- the branch of the bank account
  sucursalid       integer NOT NULL DEFAULT 0,
  columna15        varchar(20) NOT NULL DEFAULT '',
  numero           varchar(20) NOT NULL DEFAULT '',
  beneficiario     varchar(100) NOT NULL DEFAULT '',
  -- DE deposit, 01 deposit to a savings contract
  tipomovimiento   varchar(4) NOT NULL,
  importe          numeric(14,2) NOT NULL CHECK (importe > 0),
  -- the cash transaction that produced it, 0 otherwise
  transaccionid    integer NOT NULL DEFAULT 0,
  -- B from the bank movement window, C from the cash desk
  origen           char(1) NOT NULL DEFAULT 'B'
);
ALTER SEQUENCE movibanco_movibancoid_seq OWNED BY movibanco.movibancoid;

-- Withdrawals: the same columns but the cash transaction.
CREATE TABLE movibancor (
  movibancoid      integer PRIMARY KEY DEFAULT nextval('movibanco_movibancoid_seq'),
  columna1         integer NOT NULL DEFAULT 0,
  columna2         integer NOT NULL DEFAULT 0,
  columna3         integer NOT NULL DEFAULT 0,
  serie            varchar(3) NOT NULL DEFAULT '',
  columna5         integer NOT NULL DEFAULT 0,
  fecha            date NOT NULL,
  periodoid        integer NOT NULL DEFAULT 0,
  polizaid         integer NOT NULL DEFAULT 0,
  chequeraid       integer NOT NULL REFERENCES chequera,
  movipolizacargo  integer NOT NULL DEFAULT 0,
  movipolizaabono  integer NOT NULL DEFAULT 0,
  conciliado       integer NOT NULL DEFAULT 0 CHECK (conciliado IN (0, 1)),
  cancelado        integer NOT NULL DEFAULT 0 CHECK (cancelado IN (0, 1)),
  sucursalid       integer NOT NULL DEFAULT 0,
  columna15        varchar(20) NOT NULL DEFAULT '',
  numero           varchar(20) NOT NULL DEFAULT '',
  beneficiario     varchar(100) NOT NULL DEFAULT '',
  -- CH cheque, CO commission, TR transfer
  tipomovimiento   varchar(4) NOT NULL,
  importe          numeric(14,2) NOT NULL CHECK (importe > 0)
);
CREATE INDEX movibanco_poliza ON movibanco(polizaid);
CREATE INDEX movibancor_poliza ON movibancor(polizaid);
-- The bank movements of a month, and a cash transaction's bank deposit.
CREATE INDEX movibanco_sucursal_fecha ON movibanco(sucursalid, fecha);
CREATE INDEX movibancor_sucursal_fecha ON movibancor(sucursalid, fecha);
CREATE INDEX movibanco_fecha ON movibanco(fecha);
CREATE INDEX movibancor_fecha ON movibancor(fecha);
CREATE INDEX movibanco_transaccion ON movibanco(transaccionid);
CREATE INDEX movibancor_cheque ON movibancor(chequeraid, numero) WHERE tipomovimiento = 'CH';
