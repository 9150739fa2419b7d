-- Demo rows for the related-party loans and common-risk reports: the
-- borrower of the oldest loan in force that is not marked related becomes
-- an active related person (an employee's brother), the kinship written on
-- that loan; that loan and the next one in force of another borrower share
-- a common-risk group.
DO $$
DECLARE
  v_prestamo integer;
  v_cliente integer;
  v_otro integer;
BEGIN
  SELECT p.prestamoid, p.clienteid INTO v_prestamo, v_cliente
    FROM prestamo p
   WHERE p.estatus = 3 AND p.creditorelacionado = 0 AND p.clienteid <> 0
   ORDER BY p.prestamoid LIMIT 1;
  IF v_prestamo IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO relacionado(rfc, nombre, paterno, materno, tiporelacion, clienteid, sucursalid, activo)
  SELECT left(c.rfc, 20), left(c.nombre, 80), left(c.paterno, 20), left(c.materno, 20), 6, c.clienteid,
         c.sucursalid, 1
    FROM cliente c WHERE c.clienteid = v_cliente;
  UPDATE prestamo SET tiporelacion = 'HERMANO', relacionadocon = 'EMPLEADO DE CAJA DE LA MATRIZ',
                      riesgocon = 'FAMILIA DEMOSTRACION', tiporiesgo = 'PARENTESCO'
   WHERE prestamoid = v_prestamo;
  SELECT p.prestamoid INTO v_otro
    FROM prestamo p
   WHERE p.estatus = 3 AND p.clienteid NOT IN (0, v_cliente)
   ORDER BY p.prestamoid LIMIT 1;
  UPDATE prestamo SET riesgocon = 'FAMILIA DEMOSTRACION', tiporiesgo = 'PARENTESCO' WHERE prestamoid = v_otro;
END
$$;
