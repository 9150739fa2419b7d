-- Receipt folios of the cash transactions.
--
-- Every user (serie) numbers the receipts it issues from 1 up; usuario.folio
-- holds the last number issued, so the next one is folio + 1 (what
-- sfoliosiguiente shows at the cash desk). A cash transaction takes one
-- folio for each kind of receipt it prints:
--   1 loan disbursement,
--   2 ordinary cash receipt (deposits, withdrawals, investments and
--     individual loan payments),
--   3 payment of a group (the lines that carry the group payment's
--     reference: referenciaid above 0).
-- The first line of a kind in a transaction draws the folio; the later lines
-- of that kind share it. The draw is an UPDATE of the user's row: its row lock
-- makes a second cash desk of the same user wait until the first commits or
-- rolls back, so no folio is handed out twice, and a transaction rolled back
-- gives its folios back. Transaction numbers are one series for every branch
-- (utransaccionid), so a transaction number names one transaction here.
CREATE TABLE folio (
  folioid       serial PRIMARY KEY,
  serie         char(3) NOT NULL,
  numero        integer NOT NULL CHECK (numero > 0),
  tipo          integer NOT NULL CHECK (tipo IN (1, 2, 3)),
  transaccionid integer NOT NULL CHECK (transaccionid > 0),
  fecha         date NOT NULL,
  registrado    timestamptz NOT NULL DEFAULT now(),
  UNIQUE (serie, numero),
  UNIQUE (transaccionid, tipo)
);
-- The folios of a teller, or of every teller, in a day or a period (the
-- cash cut, the folio reports).
CREATE INDEX folio_serie_fecha ON folio(serie, fecha);
CREATE INDEX folio_fecha ON folio(fecha);
