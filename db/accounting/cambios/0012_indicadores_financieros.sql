-- The financial ratios of the supervision sheets: each ratio is the sum of
-- the ledger balances of some account key prefixes (the numerator) over
-- that of others (the denominator), times a factor (100 for a percentage),
-- beside the supervisor's reference value. The prefixes are texts of keys
-- separated by commas; a prefix takes the accounts whose key starts with
-- it, each counted once (fsaldosprefijos). Rows are shown by `orden`.
CREATE TABLE indicadorfinanciero (
  indicadorid serial PRIMARY KEY,
  orden       integer NOT NULL DEFAULT 0,
  razon       varchar(100) NOT NULL,
  objetivo    varchar(200) NOT NULL DEFAULT '',
  formula     varchar(200) NOT NULL DEFAULT '',
  numerador   varchar(200) NOT NULL,
  denominador varchar(200) NOT NULL,
  factor      numeric(12,4) NOT NULL DEFAULT 100,
  parametro   varchar(100) NOT NULL DEFAULT ''
);

-- The usual ratios of a savings-and-loan cooperative over this chart:
-- 1301 the loans in force and 1302 the overdue ones (the loan products'
-- asset accounts), 1390 the preventive reserve for credit risks, 1101 cash,
-- 1102 banks, 1200 investments in securities, 2101 and 2102 the deposits
-- on demand and at term, 1 the assets, 3 the capital, 4 the income and
-- 5 the expenses.
INSERT INTO indicadorfinanciero(orden, razon, objetivo, formula, numerador, denominador, factor, parametro)
VALUES
  (1, 'ÍNDICE DE MOROSIDAD', 'MEDIR LA PROPORCIÓN DE LA CARTERA QUE ESTÁ VENCIDA',
   'CARTERA VENCIDA / CARTERA TOTAL', '1302', '1301,1302', 100, 'MENOR O IGUAL A 10%'),
  (2, 'COBERTURA DE CARTERA VENCIDA', 'MEDIR CUÁNTO DE LA CARTERA VENCIDA CUBRE LA ESTIMACIÓN PREVENTIVA',
   'ESTIMACIÓN PREVENTIVA / CARTERA VENCIDA', '1390', '1302', 100, 'MAYOR O IGUAL A 100%'),
  (3, 'SOLVENCIA', 'MEDIR LA PARTE DE LOS ACTIVOS FINANCIADA CON CAPITAL PROPIO',
   'CAPITAL CONTABLE / ACTIVO TOTAL', '3', '1', 100, 'MAYOR O IGUAL A 10%'),
  (4, 'LIQUIDEZ', 'MEDIR LA CAPACIDAD DE DEVOLVER LOS DEPÓSITOS DE LOS SOCIOS',
   'DISPONIBILIDADES E INVERSIONES / DEPÓSITOS A LA VISTA Y A PLAZO', '1101,1102,1200', '2101,2102', 100,
   'MAYOR O IGUAL A 10%'),
  (5, 'CARTERA A ACTIVO TOTAL', 'MEDIR LA PARTE DE LOS ACTIVOS COLOCADA EN PRÉSTAMOS',
   'CARTERA TOTAL / ACTIVO TOTAL', '1301,1302', '1', 100, 'ENTRE 70% Y 80%'),
  (6, 'AUTOSUFICIENCIA OPERATIVA', 'MEDIR SI LOS INGRESOS CUBREN LOS GASTOS',
   'INGRESOS / EGRESOS', '4', '5', 100, 'MAYOR O IGUAL A 100%');
