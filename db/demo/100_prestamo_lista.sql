-- A demo loan in force, so that the loan list has one to renew,
-- restructure and print with its payment table: the demo request's terms
-- for the first demo member on the individual level-payment product,
-- numbered, paid out today, with the one guarantor the product asks (the
-- request's guarantor who is not a member), without guarantees, and on no
-- credit line: the request's lines are of the commercial product.
DO $$
DECLARE
  v_id integer;
BEGIN
  v_id := iprestamocopiar((SELECT min(prestamoid) FROM prestamo WHERE clienteid = 1 AND producto = 'COM'), 'ADM');
  UPDATE prestamo
     SET producto = 'IND', tasanormal = 3, tasamoratorio = 6, estatus = 3, monto = 18000,
         lineaprestamoid = 0, noprestamo = fprestamosiguiente(sucursalid, 'IND'),
         fechadispersion = current_date, prestamoorigenid = 0, tipoorigen = 0,
         observaciones = 'PRESTAMO VIGENTE DE DEMOSTRACION'
   WHERE prestamoid = v_id;
  DELETE FROM aval WHERE prestamoid = v_id AND clienteid <> 0;
  DELETE FROM garantia WHERE prestamoid = v_id;
  PERFORM samortizacionregenerar(v_id);
END
$$;
