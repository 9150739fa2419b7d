-- Demo leasing product: its contracts are paid off by a level monthly rent
-- (the leasing table, ftabla_arr). Rate a yearly percentage, term in days.
INSERT INTO productop(clave, cuentamovimiento, cuentaintpagado, clasificacionproductoid, descripcion,
    manejasaldo, aceptadepositos, aceptaretiros, tasa, plazoinicial, plazofinal, montoinicial,
    montofinal, plazodefault, activo)
VALUES
  ('AR', '2101-01-001', '5101-01-001', 4, 'ARRENDAMIENTO', 1, 1, 0, 12, 30, 1825, 1000, 1000000,
   365, 1);
