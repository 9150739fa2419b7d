-- A key issued for any loan or member is tied to the one it is used for
-- (fusaautorizacion); it keeps the loan and member it was issued for, so
-- that cancelling the payment or withdrawal that used it frees it as it
-- was issued. NULL while unused, and for keys used before this change
-- (freed, they keep serving the loan and member they were used for).
ALTER TABLE autorizacion ADD COLUMN IF NOT EXISTS prestamoidemision integer;
ALTER TABLE autorizacion ADD COLUMN IF NOT EXISTS clienteidemision integer;
