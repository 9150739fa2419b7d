-- A folio keeps the branch where its transaction was made, whoever's series
-- registered it (a user may log in at any branch), so that a branch's cash
-- reports find its folios of a day or a period by index instead of reading
-- every branch's. New folios take it when they are written (tfoliosucursal,
-- by the rule of fsucursaltransaccion in
-- db/cashdesk/funciones/474_caja_transaccion.sql). The folios written before
-- take it here by that same rule: their transaction's recorded branch, else
-- the branch of its count (tabulacion), else the branch of the user whose
-- series issued them; none when none of them says, and such a folio counts
-- only in the reports of every branch, as it did.
ALTER TABLE folio ADD COLUMN IF NOT EXISTS sucursalid integer REFERENCES sucursal;

UPDATE folio f
   SET sucursalid = coalesce((SELECT t.sucursalid FROM transaccion t WHERE t.transaccionid = f.transaccionid),
                             (SELECT min(b.sucursalid) FROM tabulacion b WHERE b.transaccionid = f.transaccionid),
                             (SELECT u.sucursalid FROM usuario u WHERE u.serie = f.serie))
 WHERE f.sucursalid IS NULL;

CREATE INDEX IF NOT EXISTS folio_sucursal_fecha ON folio(sucursalid, fecha);
