-- How the money of a bank deposit came in (movibanco.instrumento, see
-- db/treasury/tablas/521_movibanco_instrumento.sql): the cash amount for
-- cash, -1 a transfer, -2 a cheque or other documents, 0 not said. Made
-- before table changes had files of their own: a database loaded by a
-- program of that time lacks it.
ALTER TABLE movibanco ADD COLUMN IF NOT EXISTS instrumento numeric(14,2) NOT NULL DEFAULT 0;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint
                  WHERE conrelid = 'movibanco'::regclass AND conname = 'movibanco_instrumento_check') THEN
    ALTER TABLE movibanco ADD CONSTRAINT movibanco_instrumento_check
      CHECK (instrumento > 0 OR instrumento IN (0, -1, -2));
  END IF;
END
$$;

-- The deposits recorded before said their instrument in other ways, which
-- give it to them now:
--   * the cash desk's bank deposit (origen 'C') took the till's money to the
--     bank: cash, its amount;
--   * the bank movement window wrote the instrument's name as the reference
--     of the deposit's bank line (its debit line): EFECTIVO is cash, its
--     amount (the line carries the deposit's amount), TRANSFERENCIA -1,
--     CHEQUE O DOCUMENTOS -2.
-- A deposit that says none of these stays 0; one that already has its
-- instrument keeps it.
WITH dicho AS (
  SELECT m.movibancoid,
         CASE WHEN m.origen = 'C' THEN m.importe
              ELSE CASE btrim(l.referencia) WHEN 'EFECTIVO' THEN m.importe
                                            WHEN 'TRANSFERENCIA' THEN -1
                                            WHEN 'CHEQUE O DOCUMENTOS' THEN -2 END
         END AS instrumento
    FROM movibanco m
    LEFT JOIN movipoliza l ON l.movipolizaid = m.movipolizacargo AND m.movipolizacargo > 0
   WHERE m.instrumento = 0 AND m.importe > 0
)
UPDATE movibanco m SET instrumento = d.instrumento
  FROM dicho d
 WHERE d.movibancoid = m.movibancoid AND d.instrumento IS NOT NULL;
