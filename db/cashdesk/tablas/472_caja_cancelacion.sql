-- Cancelling a cash-desk folio: the folio is marked cancelled (date, user,
-- concept) and every original line of it (smovimiento) gets an opposite
-- line; the original lines are kept as they are.
--
-- Rules (amounts as stored, in cents):
--   * a savings deposit is undone by a withdrawal of the same amount and a
--     withdrawal by a deposit, on the same contract, dated the day of the
--     cancellation: saldo nuevo = saldo - monto (deposit undone) or
--     saldo + monto (withdrawal undone); an undone deposit that would leave
--     the contract below 0 refuses the whole cancellation;
--   * a loan payment is undone only while it is the loan's latest payment
--     still standing (no later payment that is not undone): the instalments
--     and the loan go back to what they were just before the payment (kept
--     by the trigger below when the payment was written), and an opposite
--     payment row records the amounts with their signs turned;
--   * a disbursement is undone only while its loan has no payment still
--     standing and did not pay off a renewed loan: the loan becomes
--     cancelled (5) and an opposite disbursement row records the amounts
--     with their signs turned; the deposit that paid it into the member's
--     savings contract is undone with it, as a savings deposit is (refused
--     when the contract no longer holds the money);
--   * lines are undone from the newest to the oldest: payments, then
--     savings movements, then disbursements;
--   * a folio already cancelled, or of another kind than the function's, is
--     refused; so is a cancellation without a concept.
-- The cash counted at the desk (tabulation) and a bank deposit made for the
-- transaction are not touched.

-- What a cash-desk payment found before it was applied: every instalment
-- still owed, and the loan's status and dates.
CREATE TABLE abonoprevio (
  abonoid             integer NOT NULL REFERENCES abono ON DELETE CASCADE,
  amortizacionid      integer NOT NULL REFERENCES amortizacion ON DELETE CASCADE,
  capitalpagado       numeric(14,2) NOT NULL,
  interespagado       numeric(14,2) NOT NULL,
  moratoriopagado     numeric(14,2) NOT NULL,
  ivapagado           numeric(14,2) NOT NULL,
  gastocobranzapagado numeric(14,2) NOT NULL,
  estatus             integer NOT NULL,
  fechapago           date,
  interesbonificado   numeric(14,2) NOT NULL,
  moratoriobonificado numeric(14,2) NOT NULL,
  moratoriodevengado  numeric(14,2) NOT NULL,
  fechamoratorio      date NOT NULL,
  PRIMARY KEY (abonoid, amortizacionid)
);

CREATE TABLE abonoprestamoprevio (
  abonoid          integer PRIMARY KEY REFERENCES abono ON DELETE CASCADE,
  estatus          integer NOT NULL,
  fechaultimoabono date,
  fechaliquidacion date
);
