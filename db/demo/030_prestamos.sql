-- Demo loan products: an individual level-payment loan, a group loan with
-- flat interest and a housing loan with equal capital payments. Rates are
-- monthly percentages. The individual product is of credit classification
-- 1 (commercial), the one the individual loan window offers; the group
-- product of 2 (consumption), the one the group loan window offers.
INSERT INTO productoa(clave, cuentaactivovigente, cuentaactivovencida, cuentanordevvig,
    cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva,
    cuentainteresnormal, cuentainteresmoratorio, cuentagastosreserva, formulagastocobranza,
    formulaseguro, formulamoratorio, formulainteres, finalidad, productop, tipotablaamortizacion,
    descripcion, tasanormal, tasamoratorio, tantos, diastraspaso, aplicaiva, aplicaseguro, aplicaide,
    porcentajeseguro, noavales, montoinicial, montofinal, plazomaximo, cobraamortizacioncompleta,
    clasificacion, activo)
VALUES
  ('IND', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', '1303-02-001', '1304-02-001',
   '1390-01-001', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 4, 1, 3, 2, 1, '',
   1, 'INDIVIDUAL PAGOS IGUALES', 3, 6, 2, 90, 1, 0, 0, 0, 1, 1000, 100000, 24, 0, 1, 1),
  ('GRP', '1301-01-002', '1302-01-002', '1303-01-002', '1304-01-002', '1303-02-002', '1304-02-002',
   '1390-01-002', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 4, 1, 3, 2, 1, '',
   2, 'GRUPAL INTERES GLOBAL', 4.5, 9, 2, 90, 1, 0, 0, 0, 0, 2000, 30000, 16, 1, 2, 1),
  ('VIV', '1301-01-003', '1302-01-003', '1303-01-003', '1304-01-003', '1303-02-003', '1304-02-003',
   '1390-01-003', '2401-01-001', '4101-01-001', '4101-02-001', '5301-01-001', 1, 1, 3, 2, 3, '',
   3, 'VIVIENDA CAPITAL IGUAL', 1.5, 3, 2, 90, 0, 0, 0, 0, 2, 20000, 500000, 120, 0, 3, 1);
