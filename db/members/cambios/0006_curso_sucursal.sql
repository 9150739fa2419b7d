-- A training course belongs to a branch: the branch of the user who
-- recorded it. The courses recorded before had none; they go to the
-- institution's first branch (the lowest id), where the branch lists find
-- them, or to 0 ("all branches") in a database without branches.
ALTER TABLE cursopld ADD COLUMN sucursalid integer NOT NULL DEFAULT 0;
UPDATE cursopld SET sucursalid = coalesce((SELECT min(s.sucursalid) FROM sucursal s), 0);
CREATE INDEX cursopld_sucursal_inicio ON cursopld(sucursalid, fechainicio);
