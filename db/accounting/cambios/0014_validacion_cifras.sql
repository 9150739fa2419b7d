-- The figure validation report: a list of concepts, each the ledger balance
-- of the accounts whose key starts with its prefix, shown by `orden`
-- (rvalidacioncifras), and the budget set for each concept by month.
CREATE TABLE conceptovalidacion (
  conceptoid serial PRIMARY KEY,
  orden      integer NOT NULL DEFAULT 0,
  concepto   varchar(100) NOT NULL,
  -- the account key prefix ('1' every asset account, '1300' the loan
  -- portfolio's title and everything under it)
  cuenta     varchar(40) NOT NULL
);

-- The budget of a concept for one month of an exercise, for one branch
-- (sucursalid 0: the institution's own, which the consolidated report
-- compares with).
CREATE TABLE presupuesto (
  ejercicio  integer NOT NULL CHECK (ejercicio BETWEEN 1900 AND 2100),
  periodo    integer NOT NULL CHECK (periodo BETWEEN 1 AND 12),
  sucursalid integer NOT NULL DEFAULT 0,
  conceptoid integer NOT NULL REFERENCES conceptovalidacion ON DELETE CASCADE,
  monto      numeric(16,2) NOT NULL,
  PRIMARY KEY (ejercicio, periodo, sucursalid, conceptoid)
);

-- The usual concepts over this chart: 1 the assets, 1300 the loan
-- portfolio, 2 the liabilities, 2100 the members' deposits, 3 the capital,
-- 4 the income and 5 the expenses.
INSERT INTO conceptovalidacion(orden, concepto, cuenta) VALUES
  (1, 'ACTIVO', '1'),
  (2, 'CARTERA DE CREDITO', '1300'),
  (3, 'PASIVO', '2'),
  (4, 'CAPTACION', '2100'),
  (5, 'CAPITAL', '3'),
  (6, 'INGRESOS', '4'),
  (7, 'GASTOS', '5');
