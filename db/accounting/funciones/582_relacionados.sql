-- The related-party loans and the common-risk reports for the regulator,
-- both read from the loan portfolio at a date (fencarterafecha: a loan
-- written off by then is out of it): one call to it, then joins; amounts
-- with two decimals, plain.

-- The names of the kinds of related person (relacionado.tiporelacion):
-- 1 board of directors, 2 supervisory board, 3 credit committee, 4 officer,
-- 5 employee, 6 relative of one of them. Any other number: ''.
CREATE FUNCTION fnombretiporelacion(p_tipo integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_tipo
           WHEN 1 THEN 'CONSEJO DE ADMINISTRACION'
           WHEN 2 THEN 'CONSEJO DE VIGILANCIA'
           WHEN 3 THEN 'COMITE DE CREDITO'
           WHEN 4 THEN 'FUNCIONARIO'
           WHEN 5 THEN 'EMPLEADO'
           WHEN 6 THEN 'FAMILIAR'
           ELSE '' END
$$;
REVOKE EXECUTE ON FUNCTION fnombretiporelacion(integer) FROM PUBLIC;

-- Related-party loans at a date D, of one branch (0: every branch),
-- module 517 (Préstamos > Reportes > Prestamos Relacionados).
--
-- Which loans: the related parties' loans of the portfolio at D, as the
-- position at D says (fencarterafecha: delivered by D, open at D and not written off by D; its
-- `relacionado` by the rule beside fsociosrelacionados: the borrower an
-- active related person, or the loan marked related). The portfolio's
-- related-parties bucket (rcartrelacionada) lists the same loans with the
-- same balances.
--
-- The relation: the borrower's own (fsociosrelacionados: its active
-- relacionado row of lowest id), else the row the loan names
-- (prestamo.relacionadoid), else none.
--
-- Each row, by member key, then loan number and id:
--   clave, curp, nombre    the borrower's key, CURP and name (surnames first);
--   noprestamo             the loan number;
--   monto                  the amount granted (prestamo.monto);
--   saldo                  the capital balance at D (fcarterafecha.saldocapital);
--   tiporelacion           the relation's kind by name (fnombretiporelacion), '' without one;
--   parentesco             the kinship written on the loan (prestamo.tiporelacion,
--                          "HERMANO"), else the relation's kind by name;
--   relacionadocon         whom the borrower is related with (prestamo.relacionadocon);
--   espartede              the group of common risk the loan is part of
--                          (prestamo.riesgocon).
CREATE FUNCTION rprestamosrelacionados(p_sucursalid integer, p_fecha date)
RETURNS TABLE(clave text, curp text, nombre text, noprestamo text, monto text, saldo text,
              tiporelacion text, parentesco text, relacionadocon text, espartede text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(517);
  SELECT fverificafechas(p_fecha);
  SELECT c.clave, coalesce(cl.curp::text, ''), c.nombre, c.noprestamo,
         round(c.monto, 2)::text, round(c.saldocapital, 2)::text,
         fnombretiporelacion(coalesce(pr.tiporelacion, rn.tiporelacion)),
         coalesce(nullif(btrim(p.tiporelacion), ''), fnombretiporelacion(coalesce(pr.tiporelacion, rn.tiporelacion))),
         btrim(p.relacionadocon), btrim(p.riesgocon)
    FROM fencarterafecha(p_sucursalid, p_fecha) c
    JOIN prestamo p ON p.prestamoid = c.prestamoid
    LEFT JOIN cliente cl ON cl.clienteid = c.clienteid
    LEFT JOIN fsociosrelacionados() pr ON pr.clienteid = c.clienteid
    LEFT JOIN relacionado rn ON rn.relacionadoid = p.relacionadoid AND p.relacionadoid <> 0
   WHERE c.relacionado
   ORDER BY c.clave, c.noprestamo, c.prestamoid
$$;

-- Common risk over a range of dates (p_desde to p_hasta), of one branch
-- (0: every branch), module 1105 (Prevención > Reportes > Riesgo comun).
--
-- Which loans: those of the portfolio at p_hasta (fencarterafecha:
-- delivered on or before p_hasta, open then and not written off by then) with a capital balance above 0.00 and
-- a common-risk group written on them (prestamo.riesgocon, blanks around it
-- ignored, not empty). A group is reported only when it holds loans of at
-- least two borrowers: one borrower alone shares its risk with nobody.
-- p_desde only names the report's period: the risk is the balance owed at
-- p_hasta, whenever the loan was delivered; a range that ends before it
-- starts (p_desde > p_hasta) is empty and gives no rows.
--
-- The rows: the groups in the order of their names; in each, one row per
-- borrower by member key: key, name and the capital balance at p_hasta of
-- the borrower's loans of the group; then the group's closing row: empty
-- key, "TOTAL " and the group's name, and the sum of its rows. The amount
-- comes as the window shows and exports it, with thousands commas
-- ("12,345.60").
CREATE FUNCTION rriesgocomun(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(clave text, nombre text, monto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1105);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH prestamos AS (
    SELECT btrim(p.riesgocon) AS grupo, c.clienteid, c.clave, c.nombre, c.saldocapital
      FROM fencarterafecha(p_sucursalid, p_hasta) c
      JOIN prestamo p ON p.prestamoid = c.prestamoid
     WHERE p_desde <= p_hasta AND c.saldocapital > 0 AND btrim(p.riesgocon) <> ''),
  socios AS (
    SELECT x.grupo, x.clienteid, min(x.clave) AS clave, min(x.nombre) AS nombre, sum(x.saldocapital) AS saldo
      FROM prestamos x GROUP BY x.grupo, x.clienteid),
  grupos AS (
    SELECT s.grupo FROM socios s GROUP BY s.grupo HAVING count(*) >= 2),
  filas AS (
    SELECT s.grupo, 0 AS orden, s.clave, s.nombre, s.saldo, s.clienteid
      FROM socios s JOIN grupos g ON g.grupo = s.grupo
    UNION ALL
    SELECT s.grupo, 1, '', 'TOTAL ' || s.grupo, sum(s.saldo), 0
      FROM socios s JOIN grupos g ON g.grupo = s.grupo GROUP BY s.grupo)
  SELECT f.clave, f.nombre, fformatoimporte(f.saldo)
    FROM filas f
   ORDER BY f.grupo, f.orden, f.clave, f.clienteid
$$;
