-- A large demo database for the catalogue benchmark, on top of the loaded
-- demo: 5,000 ledger accounts, 2,500 municipalities (all in the state of
-- México, so one state lists them all), 50,000 colonies (10,000 in the
-- first of those municipalities, the rest spread over the others), 200
-- users, 100 loan products and 100 savings products.
BEGIN;

INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel)
SELECT format('%s-%s-001', 8000 + g / 100, lpad((g % 100)::text, 2, '0')), '<NINGUNA>',
       'CUENTA DE PRUEBA NÚMERO ' || g, g % 5, g % 2, 1, '101.01', 0, 3
  FROM generate_series(0, 4999) g;

CREATE TEMP TABLE municipiobench AS
  WITH nuevos AS (
    INSERT INTO municipio(estadoid, nombre)
    SELECT 15, 'MUNICIPIO DE PRUEBA ' || g FROM generate_series(1, 2500) g
    RETURNING municipioid)
  SELECT municipioid, row_number() OVER (ORDER BY municipioid) AS n FROM nuevos;

-- Colonies 1 to 10,000 go to the first municipality; the others round-robin
-- over municipalities 2 to 2,500. Names as a municipality has them: 16 kinds
-- of settlement times 24 names, then their sections ("... SECCIÓN 3").
INSERT INTO colonia(tipoasentamientoid, municipioid, nombre, cp)
SELECT CASE WHEN g % 3 = 0 THEN 19 ELSE 9 END, m.municipioid,
       (ARRAY['JARDINES DE', 'LOMAS DE', 'VILLAS DE', 'REAL DE', 'RESIDENCIAL', 'FRACCIONAMIENTO',
              'BARRIO DE', 'COLINAS DE', 'HACIENDA', 'PRIVADA', 'PASEOS DE', 'BOSQUES DE',
              'VALLE DE', 'RINCONADA', 'AMPLIACIÓN', 'INFONAVIT'])[1 + g % 16] || ' ' ||
       (ARRAY['SAN JOSÉ', 'GUADALUPE', 'LA PAZ', 'LAS FLORES', 'SANTA ANITA', 'EL ROBLE',
              'LOS PINOS', 'SAN MIGUEL', 'LA HERRADURA', 'EL MIRADOR', 'LAS HUERTAS', 'SANTA FE',
              'LOS OLIVOS', 'EL SAUZ', 'LA LUZ', 'SAN ANTONIO', 'LOS ÁLAMOS', 'EL PARAÍSO',
              'LAS PALMAS', 'SANTA MÓNICA', 'EL CARMEN', 'LOS FRESNOS', 'SAN PEDRO',
              'LA CANTERA'])[1 + (g / 16) % 24] ||
       CASE WHEN g >= 384 THEN ' SECCIÓN ' || (g / 384) ELSE '' END,
       50000 + g % 1000
  FROM generate_series(1, 50000) g
  JOIN municipiobench m
    ON m.n = CASE WHEN g <= 10000 THEN 1 ELSE 2 + (g - 10001) % 2499 END;

INSERT INTO usuario(serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio,
                    factura, activo)
SELECT chr(66 + g / 100) || lpad((g % 100)::text, 2, '0'), 1, 0, 1 + g % 8, '1101-01-001',
       'bench' || g, 'USUARIO DE PRUEBA ' || g, g, 0, 1
  FROM generate_series(0, 199) g;

INSERT INTO productoa(clave, cuentaactivovigente, cuentaactivovencida, cuentanordevvig,
    cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva,
    cuentainteresnormal, cuentainteresmoratorio, cuentagastosreserva, formulagastocobranza,
    formulaseguro, formulamoratorio, formulainteres, finalidad, tipotablaamortizacion, descripcion,
    tasanormal, tasamoratorio, tantos, diastraspaso, aplicaiva, noavales, montoinicial, montofinal,
    plazomaximo, clasificacion, activo)
SELECT 'B' || lpad(g::text, 3, '0'), '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001',
       '1303-02-001', '1304-02-001', '1390-01-001', '2401-01-001', '5101-01-001', '5101-02-001',
       '6101-01-001', 4, 1, 3, 2, 1, 1 + g % 3, 'PRODUCTO DE PRUEBA ' || g, 1.5 + g / 100.0,
       3 + g / 50.0, 2, 90, 1, 1, 1000, 100000 + g * 1000, 24, 1 + g % 3, 1
  FROM generate_series(1, 100) g;

INSERT INTO productop(clave, cuentamovimiento, cuentaintpagado, clasificacionproductoid,
    descripcion, tasa, plazoinicial, plazofinal, montoinicial, montofinal, plazodefault)
SELECT 'S' || lpad(g::text, 3, '0'), '2101-01-001', '5101-01-001', 1 + g % 3,
       'AHORRO DE PRUEBA ' || g, 2 + g / 25.0, 0, 364, 0, 1000000, 91
  FROM generate_series(1, 100) g;

COMMIT;
ANALYZE;
