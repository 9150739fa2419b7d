-- Demo for the insurer's listings (Préstamos > Reportes > Reportes
-- Aseguradora): when no loan of the demo carries insurance yet, the loans in
-- force of the portfolio demo's members SJ008100 (45 days late, with a
-- liquid guarantee of 2,000.00) and SJ008400 (up to date) are insured, with
-- a policy number of their own. Both were delivered within the last 75
-- days, so a period that ends today and starts three months ago lists them.
UPDATE prestamo p
   SET seguro = 1,
       polizaseguro = 'POL-DEMO-' || lpad(p.prestamoid::text, 5, '0'),
       montoseguro = round(p.monto * 0.01, 2)
 WHERE p.clienteid IN (81, 84)
   AND p.estatus = 3
   AND NOT EXISTS (SELECT 1 FROM prestamo q WHERE q.seguro <> 0 OR q.aseguradoraid <> 0);
