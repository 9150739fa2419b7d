-- The bank movement a disbursement paid the loan out with, when its money
-- left by the bank's payment order (fdispersacreditoopbancomer): the
-- order's transfer, which the treasury cancels only by undoing the
-- disbursement whole (pcancelamovibanco). 0 for the cash desk's
-- disbursements and the others. The orders written before name their loan
-- in the transfer (columna3): a standing disbursement without a till's
-- transaction is linked to a transfer ("TR") that names its loan and is
-- not cancelled, the one numbered "OP-" and the loan number first (the
-- treasury may have renumbered it since), then the earliest; a transfer
-- goes to one disbursement only. It runs again without changing anything.
ALTER TABLE dispersion ADD COLUMN IF NOT EXISTS movibancoid integer NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS dispersion_movibanco ON dispersion(movibancoid) WHERE movibancoid > 0;
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT d.dispersionid, d.prestamoid, p.noprestamo FROM dispersion d JOIN prestamo p ON p.prestamoid = d.prestamoid
            WHERE d.transaccionid = 0 AND d.reversoid = 0 AND d.montodispersado > 0 AND d.movibancoid = 0
              AND NOT EXISTS (SELECT 1 FROM dispersion x WHERE x.reversoid = d.dispersionid)
            ORDER BY d.dispersionid LOOP
    UPDATE dispersion d SET movibancoid = m.movibancoid
      FROM (SELECT t.movibancoid FROM movibancor t
             WHERE t.columna3 = r.prestamoid AND btrim(t.tipomovimiento) = 'TR' AND t.cancelado = 0
               AND NOT EXISTS (SELECT 1 FROM dispersion x WHERE x.movibancoid = t.movibancoid)
             ORDER BY btrim(t.numero) = left('OP-' || btrim(r.noprestamo), 20) DESC, t.movibancoid
             LIMIT 1) m
     WHERE d.dispersionid = r.dispersionid;
  END LOOP;
END
$$;
