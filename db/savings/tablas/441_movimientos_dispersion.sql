-- Change to the savings movements: the deposit that pays a loan
-- disbursement into the borrower's contract (fdispersacredito) carries the
-- disbursement's id; 0 for a deposit or withdrawal made at the desk. Such a
-- deposit is the disbursement's money, not cash: its efectivo is 0, and its
-- receipt line is the disbursement's.
ALTER TABLE movimientoahorro ADD COLUMN dispersionid integer NOT NULL DEFAULT 0;
CREATE INDEX movimientoahorro_dispersion ON movimientoahorro(dispersionid) WHERE dispersionid > 0;
