-- Catalogues of the savings side: contract statuses, savings-product
-- classifications and the instruments of the cash tabulation. Each one has
-- its select function; NULL gives the whole catalogue in id order.

-- Contract statuses. The functions of this database give meaning to these ids:
--   1 active (a savings account: takes deposits and withdrawals),
--   2 blocked (takes no movement),
--   3 cancelled (only with a zero balance),
--   4 current (an investment or term deposit in force: takes movements),
--   5 in process (captured, not opened yet: its terms may still change).
-- Only contracts in status 1 or 4 take deposits and withdrawals.
CREATE TABLE estatuscontrato (
  estatuscontratoid integer PRIMARY KEY,
  descripcion       varchar(40) NOT NULL
);
INSERT INTO estatuscontrato(estatuscontratoid, descripcion) VALUES
  (1, 'ACTIVO'), (2, 'BLOQUEADO'), (3, 'CANCELADO'), (4, 'VIGENTE'), (5, 'EN TRAMITE');

-- Classifications of the savings products; the contract window decides by
-- them which terms of a contract may be typed: 1 savings on demand (the
-- contract date only), 2 fixed-term investment (dates, amount, rate and the
-- action at maturity), 3 members' share capital (nothing), 4 leasing (dates,
-- amount and rate).
CREATE TABLE clasificacionproducto (
  clasificacionproductoid integer PRIMARY KEY,
  descripcion             varchar(80) NOT NULL
);
INSERT INTO clasificacionproducto(clasificacionproductoid, descripcion) VALUES
  (1, 'AHORRO A LA VISTA'), (2, 'INVERSION A PLAZO FIJO'), (3, 'PARTE SOCIAL'),
  (4, 'ARRENDAMIENTO');

-- Instruments of the cash tabulation: the notes and coins in circulation,
-- each with its face value, then the two instruments of any amount (face
-- value 0) as the two highest keys: 15 transfer and 16 cheque.
CREATE TABLE instrumento (
  instrumentoid integer PRIMARY KEY,
  descripcion   varchar(50) NOT NULL,
  valor         numeric(14,2) NOT NULL DEFAULT 0 CHECK (valor >= 0)
);
INSERT INTO instrumento(instrumentoid, descripcion, valor) VALUES
  (1, 'BILLETE DE 1000', 1000), (2, 'BILLETE DE 500', 500), (3, 'BILLETE DE 200', 200),
  (4, 'BILLETE DE 100', 100), (5, 'BILLETE DE 50', 50), (6, 'BILLETE DE 20', 20),
  (7, 'MONEDA DE 20', 20), (8, 'MONEDA DE 10', 10), (9, 'MONEDA DE 5', 5), (10, 'MONEDA DE 2', 2),
  (11, 'MONEDA DE 1', 1), (12, 'MONEDA DE 0.50', 0.50), (13, 'MONEDA DE 0.20', 0.20),
  (14, 'MONEDA DE 0.10', 0.10), (15, 'TRANSFERENCIA', 0), (16, 'CHEQUE', 0);
