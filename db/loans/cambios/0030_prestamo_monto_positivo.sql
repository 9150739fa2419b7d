-- A loan lends an amount above zero, whatever function or session writes
-- it (the loan window and the loan record refuse it before any call). The
-- loan window used to save a request for -5.00: its authorisation numbered
-- it and the cash desk offered it for disbursement, refusing it only there.
--
-- The loans saved before with an amount not above zero were never paid out
-- (the cash desk refuses them). Those still waiting as a request (1) or
-- authorised (2) are cancelled (5) here, saying why in their observations
-- (their status history records the change), so that neither the
-- authorisations nor the cash desk offer them any more. Their rows stay,
-- with their numbers, guarantors and history: the check is added without
-- reading the rows already there and is validated only when no row breaks
-- it (a fresh load, and most databases). Until then a later write to such a
-- loan must give it an amount above zero; a cancelled or rejected loan may
-- still be deleted.
--
-- Written to run again on a database that has the check: it then changes
-- no loan, and validates the check once no row breaks it.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint c
                  WHERE c.conrelid = 'prestamo'::regclass AND c.conname = 'prestamo_monto_mayor_que_cero') THEN
    UPDATE prestamo p
       SET estatus = 5,
           observaciones = 'CANCELADO AL ACTUALIZAR EL SISTEMA: SU MONTO (' || p.monto::text ||
                           ') NO ES MAYOR QUE CERO'
     WHERE p.monto <= 0 AND p.estatus IN (1, 2)
       AND NOT EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p.prestamoid);
    ALTER TABLE prestamo ADD CONSTRAINT prestamo_monto_mayor_que_cero CHECK (monto > 0) NOT VALID;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.monto <= 0) THEN
    ALTER TABLE prestamo VALIDATE CONSTRAINT prestamo_monto_mayor_que_cero;
  END IF;
END
$$;
