-- A loan's last payment (fechaultimoabono) is the date of its latest
-- standing payment that moved money: one whose total (capital, interest,
-- default interest, IVA, collection expense) is above 0, neither cancelled
-- at the cash desk nor a cancellation. A waiver with no money used to move
-- it to the waiver's day, so that a loan months late read "0 days" since
-- its last payment. The loans it moved get back the date of their last
-- payment with money (none when they have none); the others are not
-- touched. Plain SQL: it runs again without changing anything.
UPDATE prestamo p SET fechaultimoabono = u.fecha
  FROM (SELECT q.prestamoid,
               (SELECT max(b.fecha) FROM abono b
                 WHERE b.prestamoid = q.prestamoid AND b.reversoid = 0 AND b.total > 0
                   AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0))
                 AS fecha
          FROM prestamo q) u
 WHERE u.prestamoid = p.prestamoid AND p.fechaultimoabono IS DISTINCT FROM u.fecha;
