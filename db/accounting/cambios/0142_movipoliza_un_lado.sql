-- A journal line is an amount on one side, whatever function or session
-- writes it: its debit or its credit, above zero, the other zero. The line
-- functions refused a line with both sides or with neither, but took a
-- negative one: a debit of -50.00 to 5201-01-001 beside a debit of 50.00 to
-- 1101-01-001 made an entry of no debits and no credits that balanced and
-- was applied.
--
-- The lines written before keep their figures: a line of an applied or a
-- cancelled entry takes no change (the books' rules), and the balances a
-- closed month stored were worked from it as it stands. So the check is
-- added without reading the rows already there, and is validated only when
-- no row breaks it (a fresh load, and most databases). Until then the
-- auditor's invariant movipoliza_un_lado names every such line
-- (scripts/audita); a line of an entry still being written must be put
-- right (a negative debit is a credit of the same amount) the next time it
-- is saved, and its entry is not applied while it holds one
-- (fpolizacuadrada).
ALTER TABLE movipoliza ADD CONSTRAINT movipoliza_un_lado
  CHECK ((cargo > 0 AND abono = 0) OR (abono > 0 AND cargo = 0)) NOT VALID;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM movipoliza m
                  WHERE NOT ((m.cargo > 0 AND m.abono = 0) OR (m.abono > 0 AND m.cargo = 0))) THEN
    ALTER TABLE movipoliza VALIDATE CONSTRAINT movipoliza_un_lado;
  END IF;
END
$$;
