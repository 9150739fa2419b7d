-- Demo for the guarantors report (Préstamos > Reportes > Avales) and the
-- insurer Imbursa's borrowers: the loan 70 days late of the collection
-- demo's member SJ007100 (who holds share capital) gets a second
-- guarantor, the first demo member, who is a member of her own (her key
-- shows), has a business of her own and lives at a catalogue colony. Its
-- remark starts with "EA-", so that a second load adds nothing.
INSERT INTO aval(prestamoid, clienteid, empresaid, tipoviviendaid, nombre, paterno, materno, calle, noext,
    noint, entrecalles, referenciadomicilio, cp, telefonocasa, celular, tienetrabajo, negociopropio,
    horariotrabajo, horariodomicilio, ingresomensual, ingresoextra, gastomensual, parentesco, observaciones,
    coloniaid, municipioid, estadoid, rfc)
SELECT p.prestamoid, m.clienteid, 0, 1, m.nombre, m.paterno, m.materno, 'AV. LÓPEZ MATEOS', '1020', 'A',
       'ENTRE MORELOS Y VICTORIA', 'FRENTE AL JARDÍN', 20000, '4499150000', '4495550199', 0, 1,
       '09:00 A 18:00', '19:00 A 21:00', 18500.00, 2500.00, 9000.00, 'COMADRE',
       'EA-DEMO AVAL CON NEGOCIO PROPIO', 1, 1, 1, m.rfc
  FROM prestamo p
  JOIN cliente b ON b.clienteid = p.clienteid AND b.clave = 'SJ007100'
  JOIN cliente m ON m.clave = 'SJ000100'
 WHERE p.estatus = 3
   AND EXISTS (SELECT 1 FROM aval a WHERE a.prestamoid = p.prestamoid)
   AND NOT EXISTS (SELECT 1 FROM aval a WHERE a.observaciones LIKE 'EA-%');
