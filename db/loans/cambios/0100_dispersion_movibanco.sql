-- The bank movement a disbursement paid the loan out with, when its money
-- left by the bank's payment order (fdispersacreditoopbancomer): the
-- order's transfer, which the treasury cancels only by undoing the
-- disbursement whole (pcancelamovibanco). 0 for the cash desk's
-- disbursements and the others. The orders written before name their loan
-- in the transfer (columna3) and number it "OP-" and the loan number: they
-- are found that way. Plain SQL: it runs again without changing anything.
ALTER TABLE dispersion ADD COLUMN IF NOT EXISTS movibancoid integer NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS dispersion_movibanco ON dispersion(movibancoid) WHERE movibancoid > 0;
UPDATE dispersion d SET movibancoid = r.movibancoid
  FROM movibancor r JOIN prestamo p ON p.prestamoid = r.columna3
 WHERE d.prestamoid = r.columna3 AND d.transaccionid = 0 AND d.reversoid = 0 AND d.montodispersado > 0
   AND d.movibancoid = 0 AND r.tipomovimiento = 'TR' AND r.numero = left('OP-' || p.noprestamo, 20)
   AND NOT EXISTS (SELECT 1 FROM dispersion x WHERE x.movibancoid = r.movibancoid);
