-- Demo savings products: savings on demand, a fixed-term investment (its
-- yield paid into the savings account; withdrawals only with an
-- authorisation) and the members' share capital. Rates are yearly
-- percentages; terms in days. The two that withhold ISR on their interest
-- name the account it is posted to.
INSERT INTO productop(clave, cuentamovimiento, cuentaisr, cuentaide, cuentaintpagado,
    cuentaordendeudor, cuentaordenacredor, clasificacionproductoid, productorendimiento, descripcion,
    manejasaldo, aceptadepositos, aceptaretiros, aplicaide, aplicaisr, manejacuentaorden, tasa,
    plazoinicial, plazofinal, montoinicial, montofinal, plazodefault, retirorendimientomensual,
    cuentaintdevengado, cuentaintdevnopagado, autorizacionretiro, activo, cuentaiva, aplicaiva)
VALUES
  ('AH', '2101-01-001', '2403-01-001', '', '5101-01-001', '', '', 1, '', 'AHORRO A LA VISTA',
   1, 1, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, '', '', 0, 1, '', 0),
  ('IN', '2102-01-001', '2403-01-001', '', '5101-01-001', '', '', 2, 'AH', 'INVERSION A PLAZO FIJO',
   1, 1, 1, 0, 1, 0, 8.5, 28, 364, 1000, 1000000, 91, 0, '', '', 1, 1, '', 0),
  ('PS', '3101-01-001', '', '', '', '', '', 3, '', 'PARTE SOCIAL',
   1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 1, '', 0);
