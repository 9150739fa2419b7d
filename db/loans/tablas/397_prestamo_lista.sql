-- What the loan lists ask the database: the loans of a branch in one month,
-- the loans of one member, the loans paid out in tranches, and the
-- guarantors a verification visits. Each function keeps its rule beside it.

-- The permissions the loan list asks inside the window: renewal,
-- restructure and write-off.
INSERT INTO modulo(moduloid, descripcion) VALUES
  (511, 'Renovación de préstamos'),
  (512, 'Reestructura de préstamos'),
  (518, 'Castigo de préstamos')
ON CONFLICT (moduloid) DO NOTHING;
