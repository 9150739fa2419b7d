-- Change to the bank deposits: how the money came in (the instrument) is
-- kept on the deposit itself, beside its amount, not only in the text of
-- its journal entry's lines: the cash amount for cash, -1 a transfer, -2 a
-- cheque or other documents, 0 not said (the deposits recorded before this
-- change). Withdrawals have none. The amount stays in importe, the bank
-- line's amount.
ALTER TABLE movibanco ADD COLUMN instrumento numeric(14,2) NOT NULL DEFAULT 0
  CHECK (instrumento > 0 OR instrumento IN (0, -1, -2));
