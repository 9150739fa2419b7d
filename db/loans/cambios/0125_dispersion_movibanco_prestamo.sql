-- The disbursements of the payment orders, linked again on a database that
-- linked them by the transfer's number alone (0100 as first written): a
-- transfer the treasury had renumbered was missed, leaving its
-- disbursement unlinked (the transfer could be cancelled with the loan
-- still paid out), and a cancelled transfer was linked to a disbursement
-- that stands. A standing disbursement's link to a cancelled transfer is
-- removed; then each standing disbursement without a till's transaction
-- and without a link takes a transfer ("TR") that names its loan
-- (columna3) and is not cancelled, the one numbered "OP-" and the loan
-- number first, then the earliest, as 0100 now does; a transfer goes to
-- one disbursement only. A disbursement undone with its transfer keeps its
-- link. It runs again without changing anything.
UPDATE dispersion d SET movibancoid = 0
  FROM movibancor t
 WHERE t.movibancoid = d.movibancoid AND d.movibancoid > 0 AND t.cancelado = 1
   AND d.reversoid = 0 AND NOT EXISTS (SELECT 1 FROM dispersion x WHERE x.reversoid = d.dispersionid);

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
