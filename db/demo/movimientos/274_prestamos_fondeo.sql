-- Demo for the housing agency's and the funder's loan lists (Préstamos >
-- Reportes > Prestamos conavi, Préstamos para financiera), over the loans
-- of the portfolio demo (110_cartera.sql):
--   SJ008400  its loan for enlarging the home becomes a housing loan;
--   SJ008100  its loan (45 days late) was financed on FIRA's line: the
--             funder's client, line, drawdown and contract, a rate over the
--             TIIE plus 2.5 points.
UPDATE prestamo p SET finalidad = 3
  FROM cliente c
 WHERE c.clienteid = p.clienteid AND c.clave = 'SJ008400' AND p.estatus = 3;

UPDATE prestamo p
   SET fondeoid = (SELECT f.fondeoid FROM fondeo f WHERE f.nombre = 'FIRA'),
       clientefinanciera = 'FIRA-000123', lineafinanciera = 'L-2024-07',
       disposicionfinanciera = 'D-0045', contratofinanciera = 'CF-8100',
       tasaid = 2, puntos = 2.5
  FROM cliente c
 WHERE c.clienteid = p.clienteid AND c.clave = 'SJ008100' AND p.estatus = 3;
