-- Demo for "Catálogo de Proveedores": a supplier of purchases and one of
-- both kinds, so that the list (which opens on the purchase suppliers)
-- shows rows.
INSERT INTO proveedor(clave, razonsocial, rfc, calle, noext, colonia, cp, telefono, email, diascredito,
                      limitecredito, contacto1, tipo, nombre, estadoid, municipioid, cuentaproveedor0,
                      cuentacompras16, cuentaiva)
VALUES ('EQU001', 'EQUIPOS DE CÓMPUTO DE AGUASCALIENTES S.A. DE C.V.', 'ECA080312KJ4', 'MADERO', '210',
        'ZONA CENTRO', '20000', '4499123456', 'ventas@equiposags.mx', 15, 50000, 'RAÚL PÉREZ', 0,
        'EQUIPOS DE CÓMPUTO', 1, 1, '2105-01-001', '5201-01-001', '5201-01-001'),
       ('LIM001', 'LIMPIEZA INTEGRAL DEL BAJÍO S.A. DE C.V.', 'LIB110520QW7', 'INDEPENDENCIA', '88',
        'SAN MARCOS', '20070', '4499345678', 'contacto@limpiezabajio.mx', 30, 20000, 'SOFÍA LARA', 2,
        'LIMPIEZA INTEGRAL', 1, 1, '2105-01-001', '5201-01-001', '5201-01-001');
