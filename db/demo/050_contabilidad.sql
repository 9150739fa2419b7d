-- Demo accounting data: a small chart of accounts of a savings-and-loan
-- cooperative (accumulating accounts with their afectable sub-accounts),
-- the head office's periods of the current year, a bank account and a
-- supplier. Every account the demo's loan and savings products, bank
-- account, supplier and users post to is in the chart, and every account
-- has the tax authority's grouping code (agrupador), so the chart file of
-- the electronic accounting is complete. The loan products keep one
-- account per portfolio (consumo -001, grupal -002, vivienda -003): 1301
-- the loans in force, 1302 the overdue ones, 1303 and 1304 the interest
-- accrued on each (-01 normal, -02 default), 1390 the preventive reserve
-- (acreedora), all under the portfolio's title 1300, whose balance is
-- therefore the portfolio net of its reserve; the interest they earn goes
-- to 4101 and the reserve's charge to 5301.
INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) VALUES
  ('1000-00-000', '<NINGUNA>',   'ACTIVO',                                   0, 0, 0, '100',    2, 1),
  ('1100-00-000', '1000-00-000', 'DISPONIBILIDADES',                         0, 0, 0, '101',    1, 2),
  ('1101-00-000', '1100-00-000', 'CAJA',                                     0, 0, 0, '101.01', 3, 3),
  ('1101-01-001', '1101-00-000', 'CAJA GENERAL MATRIZ',                      0, 0, 1, '101.01', 0, 4),
  ('1102-00-000', '1100-00-000', 'BANCOS',                                   0, 0, 0, '102.01', 3, 3),
  ('1102-01-001', '1102-00-000', 'BANCO MERCANTIL CTA. 0123456789',          0, 0, 1, '102.01', 0, 4),
  ('1300-00-000', '1000-00-000', 'CARTERA DE CRÉDITO',                       0, 0, 0, '105',    1, 2),
  ('1301-01-001', '1300-00-000', 'PRÉSTAMOS AL CONSUMO',                     0, 0, 1, '105.01', 0, 3),
  ('1301-01-002', '1300-00-000', 'PRÉSTAMOS GRUPALES',                       0, 0, 1, '105.01', 0, 3),
  ('1301-01-003', '1300-00-000', 'PRÉSTAMOS A LA VIVIENDA',                  0, 0, 1, '105.01', 0, 3),
  ('1302-01-001', '1300-00-000', 'PRÉSTAMOS AL CONSUMO VENCIDOS',            0, 0, 1, '105.01', 0, 3),
  ('1302-01-002', '1300-00-000', 'PRÉSTAMOS GRUPALES VENCIDOS',              0, 0, 1, '105.01', 0, 3),
  ('1302-01-003', '1300-00-000', 'PRÉSTAMOS VIVIENDA VENCIDOS',              0, 0, 1, '105.01', 0, 3),
  ('1303-01-001', '1300-00-000', 'INT. NORM. DEV. VIG. CONSUMO',             0, 0, 1, '105.01', 0, 3),
  ('1303-01-002', '1300-00-000', 'INT. NORM. DEV. VIG. GRUPALES',            0, 0, 1, '105.01', 0, 3),
  ('1303-01-003', '1300-00-000', 'INT. NORM. DEV. VIG. VIVIENDA',            0, 0, 1, '105.01', 0, 3),
  ('1303-02-001', '1300-00-000', 'INT. MORAT. DEV. VIG. CONSUMO',            0, 0, 1, '105.01', 0, 3),
  ('1303-02-002', '1300-00-000', 'INT. MORAT. DEV. VIG. GRUPALES',           0, 0, 1, '105.01', 0, 3),
  ('1303-02-003', '1300-00-000', 'INT. MORAT. DEV. VIG. VIVIENDA',           0, 0, 1, '105.01', 0, 3),
  ('1304-01-001', '1300-00-000', 'INT. NORM. DEV. VENC. CONSUMO',            0, 0, 1, '105.01', 0, 3),
  ('1304-01-002', '1300-00-000', 'INT. NORM. DEV. VENC. GRUPALES',           0, 0, 1, '105.01', 0, 3),
  ('1304-01-003', '1300-00-000', 'INT. NORM. DEV. VENC. VIVIENDA',           0, 0, 1, '105.01', 0, 3),
  ('1304-02-001', '1300-00-000', 'INT. MORAT. DEV. VENC. CONSUMO',           0, 0, 1, '105.01', 0, 3),
  ('1304-02-002', '1300-00-000', 'INT. MORAT. DEV. VENC. GRUPALES',          0, 0, 1, '105.01', 0, 3),
  ('1304-02-003', '1300-00-000', 'INT. MORAT. DEV. VENC. VIVIENDA',          0, 0, 1, '105.01', 0, 3),
  ('1390-01-001', '1300-00-000', 'ESTIMACIÓN CARTERA CONSUMO',               0, 1, 1, '108.01', 0, 3),
  ('1390-01-002', '1300-00-000', 'ESTIMACIÓN CARTERA GRUPAL',                0, 1, 1, '108.01', 0, 3),
  ('1390-01-003', '1300-00-000', 'ESTIMACIÓN CARTERA VIVIENDA',              0, 1, 1, '108.01', 0, 3),
  ('2000-00-000', '<NINGUNA>',   'PASIVO',                                   1, 1, 0, '200',    2, 1),
  ('2100-00-000', '2000-00-000', 'CAPTACIÓN TRADICIONAL',                    1, 1, 0, '205',    1, 2),
  ('2101-01-001', '2100-00-000', 'DEPÓSITOS DE AHORRO A LA VISTA',           1, 1, 1, '205.01', 0, 3),
  ('2102-01-001', '2100-00-000', 'DEPÓSITOS A PLAZO',                        1, 1, 1, '205.02', 0, 3),
  ('2105-01-001', '2000-00-000', 'PROVEEDORES',                              1, 1, 1, '201.01', 1, 2),
  ('2401-01-001', '2000-00-000', 'IVA TRASLADADO COBRADO',                   1, 1, 1, '208.01', 1, 2),
  ('2403-01-001', '2000-00-000', 'ISR RETENIDO SOBRE INTERESES',             1, 1, 1, '216.04', 1, 2),
  ('3000-00-000', '<NINGUNA>',   'CAPITAL CONTABLE',                         2, 1, 0, '300',    2, 1),
  ('3101-01-001', '3000-00-000', 'CERTIFICADOS DE APORTACIÓN',               2, 1, 1, '301.01', 1, 2),
  ('4000-00-000', '<NINGUNA>',   'INGRESOS',                                 3, 1, 0, '400',    2, 1),
  ('4101-01-001', '4000-00-000', 'INTERESES DE CARTERA DE CRÉDITO',          3, 1, 1, '702.01', 1, 2),
  ('4101-02-001', '4000-00-000', 'INTERESES MORATORIOS DE CARTERA',          3, 1, 1, '702.01', 1, 2),
  ('4102-01-001', '4000-00-000', 'COMISIONES COBRADAS',                      3, 1, 1, '403.01', 1, 2),
  ('5000-00-000', '<NINGUNA>',   'EGRESOS',                                  4, 0, 0, '600',    2, 1),
  ('5101-01-001', '5000-00-000', 'INTERESES PAGADOS SOBRE DEPÓSITOS',        4, 0, 1, '701.01', 1, 2),
  ('5201-01-001', '5000-00-000', 'GASTOS DE ADMINISTRACIÓN',                 4, 0, 1, '603.01', 1, 2),
  ('5202-01-001', '5000-00-000', 'COMISIONES BANCARIAS',                     4, 0, 1, '601.84', 1, 2),
  ('5301-01-001', '5000-00-000', 'GASTO POR ESTIMACIÓN PREVENTIVA',          4, 0, 1, '601.84', 1, 2);

-- The head office's twelve periods of the current year, open.
SELECT pabreperiodo(1, extract(year FROM current_date)::integer, m, 'ADM') FROM generate_series(1, 12) m;

INSERT INTO chequera(sucursalid, cuenta, nocuenta, banco, fechainicio, saldoinicial, saldoactual,
                     nocheque, saldoconciliado)
VALUES (1, '1102-01-001', '0123456789', 'BANCO MERCANTIL', make_date(extract(year FROM current_date)::integer, 1, 1),
        250000, 250000, 1001, 250000);

INSERT INTO proveedor(clave, razonsocial, rfc, calle, noext, colonia, cp, telefono, email, diascredito,
                      contacto1, tipo, nombre, cuentaproveedor0, cuentacompras16, cuentaiva)
VALUES ('PAP001', 'PAPELERÍA Y CONSUMIBLES DEL CENTRO S.A. DE C.V.', 'PCC050101AB1', 'MORELOS', '45',
        'CENTRO', '20000', '4499876543', 'ventas@papeleriacentro.mx', 30, 'LAURA GÓMEZ', 1,
        'PAPELERÍA DEL CENTRO', '2105-01-001', '5201-01-001', '5201-01-001');
