-- Demo treasury data: the entry-with-cheque form prints on our own template
-- (the working folder gets it from scripts/run), and an authorised loan of
-- the second demo member, requested last month, waits to be paid out by a
-- payment order ("O.P. Bancomer" of the bank movements list): a copy of the
-- demo request (in its group, 1, where the individual loan window files it),
-- numbered, with the one guarantor its product asks (the request's guarantor
-- who is not a member: his sister-in-law) and without guarantees.
UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'polizacheque';

SELECT iprestamocopiar(min(prestamoid), 'ADM') FROM prestamo WHERE clienteid = 1 AND producto = 'COM';
UPDATE prestamo
   SET clienteid = 2, estatus = 2, monto = 12500, lineaprestamoid = 0,
       noprestamo = fprestamosiguiente(sucursalid, producto), prestamoorigenid = 0, tipoorigen = 0,
       fecha = (date_trunc('month', current_date) - interval '1 month')::date,
       observaciones = 'AUTORIZADO PARA ORDEN DE PAGO'
 WHERE prestamoid = (SELECT max(prestamoid) FROM prestamo);
DELETE FROM aval WHERE prestamoid = (SELECT max(prestamoid) FROM prestamo WHERE clienteid = 2) AND clienteid <> 0;
UPDATE aval SET parentesco = 'CUÑADA' WHERE prestamoid = (SELECT max(prestamoid) FROM prestamo WHERE clienteid = 2);
DELETE FROM garantia WHERE prestamoid = (SELECT max(prestamoid) FROM prestamo WHERE clienteid = 2);
