-- Demo treasury data: the entry-with-cheque form prints on our own template
-- (the working folder gets it from scripts/run), and an authorised loan of
-- the second demo member, requested last month, waits to be paid out by a
-- payment order ("O.P. Bancomer" of the bank movements list).
UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'polizacheque';

DO $$
DECLARE
  v_id integer;
BEGIN
  v_id := iprestamocopiar((SELECT min(prestamoid) FROM prestamo WHERE clienteid = 1 AND producto = 'COM'), 'ADM');
  UPDATE prestamo
     SET clienteid = 2, estatus = 2, monto = 12500, grupoid = 0, lineaprestamoid = 0,
         noprestamo = fprestamosiguiente(sucursalid, producto), prestamoorigenid = 0, tipoorigen = 0,
         fecha = (date_trunc('month', current_date) - interval '1 month')::date,
         observaciones = 'AUTORIZADO PARA ORDEN DE PAGO'
   WHERE prestamoid = v_id;
  DELETE FROM aval WHERE prestamoid = v_id;
  DELETE FROM garantia WHERE prestamoid = v_id;
END
$$;
