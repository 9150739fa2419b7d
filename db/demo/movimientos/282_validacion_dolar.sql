-- Demo dollar rates and budget: the institution's rate on every working day
-- of the last three weeks (from 19.6500 up a cent and a half a day) and
-- branch 2's own, five hundredths above, on the days of the last week; so
-- that "Valor del dolar" lists a range with both and skips the weekends.
-- A budget for the current month (institution) for the assets and the
-- members' deposits, for "Validacion de cifras".
INSERT INTO tipocambio(fecha, sucursalid, valor)
SELECT d::date, 0, 19.65 + 0.015 * (21 - (current_date - d::date))
  FROM generate_series(current_date - 20, current_date, interval '1 day') d
 WHERE extract(isodow FROM d) < 6
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO tipocambio(fecha, sucursalid, valor)
SELECT d::date, 2, 19.70 + 0.015 * (21 - (current_date - d::date))
  FROM generate_series(current_date - 6, current_date, interval '1 day') d
 WHERE extract(isodow FROM d) < 6 AND EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = 2)
ON CONFLICT (fecha, sucursalid) DO NOTHING;

INSERT INTO presupuesto(ejercicio, periodo, sucursalid, conceptoid, monto)
SELECT extract(year FROM current_date)::integer, extract(month FROM current_date)::integer, 0, c.conceptoid, x.monto
  FROM (VALUES ('ACTIVO', 30000.00), ('CAPTACION', 1500.00)) x(concepto, monto)
  JOIN conceptovalidacion c ON c.concepto = x.concepto
ON CONFLICT DO NOTHING;
