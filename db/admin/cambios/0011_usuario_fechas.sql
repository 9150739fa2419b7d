-- The day a user was created and the day it was deactivated, for the
-- report of staff designations and leaves (R17 A1713). Users that exist
-- before this change keep both dates unknown (NULL): they are never
-- reported as created or deactivated in a month. New users take today as
-- their creation day; the deactivation day is kept by a trigger
-- (db/accounting/funciones/576_regulatorio_filas.sql).
ALTER TABLE usuario ADD COLUMN fechaalta date, ADD COLUMN fechabaja date;
ALTER TABLE usuario ALTER COLUMN fechaalta SET DEFAULT current_date;
