-- A loan's payment table as the payment window shows it.

-- One row per instalment, in instalment order:
--   0 number, 1 due date, 2 capital, 3 interest (the scheduled figures);
--   4 default interest owed today (fadeudoamortizaciones at current_date;
--     0 for an instalment paid up);
--   5 IVA = the scheduled IVA + round(default interest owed * the loan's IVA
--     factor, 2);
--   6 total = capital + interest + default interest + IVA;
--   7 "PAGADA" (paid up), "VENCIDA" (due before today and not paid up) or
--     "VIGENTE";
--   8 days late: today - due date for a late instalment; for one paid up,
--     the days between its due date and its last payment (0 when paid on
--     time); 0 otherwise;
--   9 date of the last payment that reached the instalment (NULL: none).
-- An unknown loan gives no row.
CREATE FUNCTION stablaabono(p_prestamoid integer)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, moratorio numeric,
              iva numeric, total numeric, estatus text, dias integer, fechapago date)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 800, 801);
  SELECT a.numero, a.fecha, a.monto, a.interes, round(coalesce(f.moratorio, 0), 2),
         a.iva + round(coalesce(f.moratorio, 0) * ftasaivaprestamo(a.prestamoid), 2),
         a.monto + a.interes + coalesce(f.moratorio, 0)
           + a.iva + round(coalesce(f.moratorio, 0) * ftasaivaprestamo(a.prestamoid), 2),
         CASE WHEN a.estatus = 1 THEN 'PAGADA'
              WHEN a.fecha < current_date THEN 'VENCIDA'
              ELSE 'VIGENTE' END,
         CASE WHEN a.estatus = 1 THEN greatest(coalesce(a.fechapago, a.fecha) - a.fecha, 0)
              WHEN a.fecha < current_date THEN current_date - a.fecha
              ELSE 0 END,
         a.fechapago
    FROM amortizacion a
    LEFT JOIN fadeudoamortizaciones(p_prestamoid, current_date) f ON f.amortizacionid = a.amortizacionid
   WHERE a.prestamoid = p_prestamoid
   ORDER BY a.numero, a.amortizacionid
$$;
