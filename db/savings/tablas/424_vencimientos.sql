-- Maturities of fixed-term investments (products of classification 2).
--
-- Rules (amounts to cents; the server recomputes everything, whatever the
-- client shows):
--   * an investment is due when it is in status 4 (VIGENTE) and its maturity
--     date is on or before the processing date;
--   * days  = maturity date - contract date (the term just ended);
--   * gross = finteresinversion(id, maturity date)
--           = amount x rate / 100 x days / 360;
--   * ISR   = fisrinversion(the contract's branch, product, amount, days):
--             when the product applies it (productop.aplicaisr = 1),
--             (amount - the branch's parteexentaisr, never below 0)
--             x tasaisr / 100 x days / 365, to cents; else 0. The savings
--             simulator withholds by the same function;
--   * net   = gross - ISR.
--   50,000.00 at 8 % over 91 days with ISR 0.15 % and no exempt part:
--   gross 1,011.11, ISR 18.70, net 992.41.
-- Processing a maturity is a cash transaction of its own (a new transaction
-- number of the contract's branch, its movements through fdeposito):
--   * reinvested (the reinvest flag set) with action 4: the net goes to the
--     linked contract (cuentaeje) and the capital stays;
--   * reinvested with any other action (3, capital + interest): the net is
--     deposited into the investment and added to its amount;
--     a reinvested term restarts at the maturity date with the same length;
--   * not reinvested: the capital (the investment's balance) leaves the
--     investment and capital + net go to the linked contract; the
--     investment is cancelled (status 3).
-- Refused: an unknown contract or one that is not an investment, an
-- investment not in force or not yet due, a processing date after today, a
-- pledged investment that would be paid out, no linked contract where the
-- money has to go, a row whose amount no longer matches the investment (the
-- list is stale), and a maturity already processed (one row per contract
-- and maturity date in vencimientoinversion).

CREATE TABLE vencimientoinversion (
  vencimientoinversionid serial PRIMARY KEY,
  contratoid       integer NOT NULL REFERENCES contrato,
  fechavencimiento date NOT NULL,
  transaccionid    integer NOT NULL,
  capital          numeric(14,2) NOT NULL,
  dias             integer NOT NULL,
  bruto            numeric(14,2) NOT NULL,
  isr              numeric(14,2) NOT NULL,
  neto             numeric(14,2) NOT NULL,
  reinvertido      integer NOT NULL CHECK (reinvertido IN (0, 1)),
  accionvencimiento integer NOT NULL,
  usuario          varchar(3) NOT NULL,
  fecha            date NOT NULL,
  registrado       timestamptz NOT NULL DEFAULT now(),
  UNIQUE (contratoid, fechavencimiento)
);
