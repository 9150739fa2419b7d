-- The departments a user belongs to (the users editor asks for one) and the
-- department that gets each menu's options by default: a database loaded
-- without the demo had none, and no window fills them, so its first users
-- could not be saved. A database that already has departments (its own, or
-- the demo's, which are these) keeps them.
INSERT INTO departamento(departamentoid, descripcion)
SELECT d.id, d.descripcion
  FROM (VALUES (1, 'DIRECCIÓN'), (2, 'CAJA'), (3, 'CRÉDITO'), (4, 'COBRANZA'), (5, 'CONTABILIDAD'),
               (6, 'PROMOCIÓN'), (7, 'SISTEMAS'), (8, 'CUMPLIMIENTO')) d(id, descripcion)
 WHERE NOT EXISTS (SELECT 1 FROM departamento);
SELECT setval('departamento_departamentoid_seq', greatest(8, (SELECT max(departamentoid) FROM departamento)));

-- Menus: 1 Inicio, 2 Promoción, 3 Caja, 4 Tesorería, 5 Préstamos,
-- 6 Contabilidad, 7 Inversiones, 8 Cobranza, 11 Prevención.
INSERT INTO departamentomenu(menu, departamentoid)
SELECT m.menu, m.departamentoid
  FROM (VALUES (1, 7), (2, 6), (3, 2), (4, 5), (5, 3), (6, 5), (7, 2), (8, 4), (11, 8)) m(menu, departamentoid)
 WHERE NOT EXISTS (SELECT 1 FROM departamentomenu)
   AND EXISTS (SELECT 1 FROM departamento d WHERE d.departamentoid = m.departamentoid);
