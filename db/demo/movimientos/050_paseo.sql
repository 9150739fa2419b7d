-- What a newcomer needs to walk the money path through the windows alone
-- (the README's "A first walk"): the savings product "AA" that loans are
-- paid into at the cash desk, an AA account for each demo member who can
-- borrow, two level-payment loan products of the classification the
-- individual loan window lists (3 % a month, one without IVA and one with
-- it), and an authorised loan of the first demo member waiting at the cash
-- desk to be paid out.
INSERT INTO productop(clave, cuentamovimiento, cuentaisr, cuentaide, cuentaintpagado,
    cuentaordendeudor, cuentaordenacredor, clasificacionproductoid, productorendimiento, descripcion,
    manejasaldo, aceptadepositos, aceptaretiros, aplicaide, aplicaisr, manejacuentaorden, tasa,
    plazoinicial, plazofinal, montoinicial, montofinal, plazodefault, retirorendimientomensual,
    cuentaintdevengado, cuentaintdevnopagado, autorizacionretiro, activo, cuentaiva, aplicaiva)
VALUES ('AA', '2101-01-001', '', '', '5101-01-001', '', '', 1, '', 'AHORRO DE ACREDITADOS',
        1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 1, '', 0)
ON CONFLICT (clave) DO NOTHING;

INSERT INTO productoa(clave, cuentaactivovigente, cuentaactivovencida, cuentanordevvig,
    cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva,
    cuentainteresnormal, cuentainteresmoratorio, cuentagastosreserva, formulagastocobranza,
    formulaseguro, formulamoratorio, formulainteres, finalidad, productop, tipotablaamortizacion,
    descripcion, tasanormal, tasamoratorio, tantos, diastraspaso, aplicaiva, aplicaseguro, aplicaide,
    porcentajeseguro, noavales, montoinicial, montofinal, plazomaximo, cobraamortizacioncompleta,
    clasificacion, activo)
VALUES
  ('PER', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001', '1304-02-001',
   '1390-01-001', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 1, 1, 3, 2, 1, '',
   1, 'PERSONAL PAGOS IGUALES', 3, 6, 2, 90, 0, 0, 0, 0, 0, 1000, 100000, 24, 0, 1, 1),
  ('PIV', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001', '1304-02-001',
   '1390-01-001', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 1, 1, 3, 2, 1, '',
   1, 'PERSONAL PAGOS IGUALES CON IVA', 3, 6, 2, 90, 1, 0, 0, 0, 0, 1000, 100000, 24, 0, 1, 1);

DO $$
DECLARE
  v_socio integer;
BEGIN
  FOREACH v_socio IN ARRAY ARRAY[1, 71, 72] LOOP
    CONTINUE WHEN NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = v_socio);
    PERFORM icontrato(1, 'ADM', 'AA', 0, v_socio, 'ADM', 0, 0, current_date, current_date, 0, 0, 0,
                      current_date, 0, 0, 0, 1);
  END LOOP;
END
$$;

-- 5,000.00 of SJ000100 at 3 % a month in 6 monthly payments, authorised
-- today: "Caja > Registro movimientos", F4, F6 pays it into her AA account.
INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, clienteid, estatus, finalidad,
    condicionpago, fondeoid, noamortizaciones, tasanormal, tasamoratorio, fechaentrega,
    fechavencimiento, fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud, noprestamo,
    destino, tasaid)
SELECT 1, 'PER', 'ADM', 'ADM', 1, 1, 2, 1, 1, 1, 6, 3, 6, current_date, current_date + 6 * 30,
       current_date + 30, 30, 'ADM', 5000, current_date, fnosolicitudprestamosiguiente(1),
       fprestamosiguiente(1, 'PER'), 'CAPITAL DE TRABAJO', 1;
