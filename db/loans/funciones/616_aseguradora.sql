-- The insurer's listings (Préstamos > Reportes > Reportes Aseguradora),
-- module 508: the insured loans at a date and the borrowers of the loans
-- delivered over a period, for the insurer that covers the members' debts.

-- The insured loans at a date D, of one branch (0: every branch).
--
-- Which loans: those of the portfolio at D (fencarterafecha: delivered by
-- D, open at D and not written off by D) that carry insurance: the
-- insurance flag of the loan is set (seguro <> 0) or the loan names an
-- insurer (aseguradoraid <> 0).
--
-- One row per loan, by member key, loan number and loan id, with the
-- member's key, name, RFC, CURP, birth date (NULL when not captured: the
-- table's 01/01/1900), registration date and occupation, and the money the
-- insurer would cover at D, from the position of the loan at D:
--   saldo        = the capital balance (saldocapital);
--   interes      = the ordinary interest owed: that of the late instalments
--                  plus the interest to the day of the running one
--                  (interesvencido + interesdevengado);
--   iva interes  = round(interes * IVA factor, 2);
--   moratorio    = the default interest owed at D;
--   iva moratorio= round(moratorio * IVA factor, 2);
--   total        = saldo + interes + iva interes + moratorio + iva moratorio.
-- The IVA factor is the branch's IVA rate / 100 when the loan's product
-- applies IVA (aplicaiva = 1), else 0. The collection fee is not covered.
CREATE FUNCTION rprestamosaseguradorafecha(p_sucursalid integer, p_fecha date)
RETURNS TABLE(clave text, nombre text, rfc text, curp text, fechanacimiento date, fechaalta date,
              saldo numeric, interes numeric, ivainteres numeric, moratorio numeric,
              ivamoratorio numeric, total numeric, ocupacion text, noprestamo text, prestamoid integer)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(508);
  SELECT fverificafechas(p_fecha);
  WITH filas AS (
    SELECT c.prestamoid, c.clave, c.nombre, c.noprestamo, c.clienteid, c.saldocapital,
           c.interesvencido + c.interesdevengado AS interes, c.moratorio,
           CASE WHEN pa.aplicaiva = 1 THEN s.tasaiva::numeric / 100 ELSE 0 END AS t
      FROM fencarterafecha(p_sucursalid, p_fecha) c
      JOIN prestamo p ON p.prestamoid = c.prestamoid
      JOIN productoa pa ON pa.clave = p.producto
      JOIN sucursal s ON s.sucursalid = p.sucursalid
     WHERE p.seguro <> 0 OR p.aseguradoraid <> 0),
  importes AS (
    SELECT f.*, round(f.interes * f.t, 2) AS ivai, round(f.moratorio * f.t, 2) AS ivam FROM filas f)
  SELECT i.clave, i.nombre, coalesce(btrim(cl.rfc), ''), coalesce(btrim(cl.curp), ''),
         nullif(cl.fechanacimiento, DATE '1900-01-01'), cl.fechaalta::date,
         i.saldocapital, i.interes, i.ivai, i.moratorio, i.ivam,
         i.saldocapital + i.interes + i.ivai + i.moratorio + i.ivam,
         coalesce(btrim(o.nombre), ''), i.noprestamo, i.prestamoid
    FROM importes i
    LEFT JOIN cliente cl ON cl.clienteid = i.clienteid
    LEFT JOIN ocupacion o ON o.ocupacionid = cl.ocupacionid
   ORDER BY i.clave, i.noprestamo, i.prestamoid
$$;

-- The borrowers of the loans delivered from p_desde to p_hasta, of one
-- branch (0: every branch), with what they hold and owe at p_hasta.
--
-- Which loans: those paid out (any status but request 1, authorised 2,
-- cancelled 5 and rejected 7) with their delivery date in the period,
-- narrowed by
--   product   the loan product's key ('' or '<TODOS>': every product);
--   status    the position in the status list, in ascending id order
--             (0 "<TODOS>" or -1 nothing chosen: every status; a position
--             beyond the list: none): the loan's status now;
--   promoter  the promoter's user key ('' or '<TODOS>': every promoter).
-- One row per loan, by member key, loan number and loan id.
--
-- The member's balances at p_hasta, by the rule of the balance inquiry
-- (sconsultasaldod): each contract's balance is the balance after its last
-- movement dated on or before p_hasta (the last by date, then movement
-- id), 0.00 before the first one. By the classification of the contract's
-- product:
--   share capital (classification 3): the member's holding up to the share
--     the member's branch requires (sucursal.partesocial) is the "parte
--     social", what lies above it the "aportacion adicional"; a branch that
--     requires no amount (0) has it all as "parte social";
--   savings (classifications 1, savings on demand, and 2, fixed-term
--     investments): "ahorro", the sum of their balances;
--   leasing (classification 4) is a debt of the member, not a holding: left out.
-- The loan's own figures:
--   reciprocidad    the liquid guarantee of the loan (garantialiquida);
--   saldo prestamo  its capital balance at p_hasta (fcarterafecha; 0.00 when
--                   the loan was no longer open then);
--   dias mora       its days late at p_hasta (0 when not open then);
--   edad            whole years from the member's birth date to p_hasta (NULL
--                   when the birth date was not captured);
--   sexo            fsexocliente: 'MASCULINO', 'FEMENINO', '' for a company.
CREATE FUNCTION rprestamosaseguradora(p_sucursalid integer, p_desde date, p_hasta date, p_producto text,
                                      p_estatus integer, p_promotor text)
RETURNS TABLE(clave text, nombre text, fechanacimiento date, partesocial numeric,
              aportacionadicional numeric, ahorro numeric, reciprocidad numeric, saldoprestamo numeric,
              diasmora integer, edad integer, sexo text, noprestamo text, prestamoid integer)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(508);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH prestamos AS MATERIALIZED (
    SELECT p.prestamoid, p.clienteid, p.noprestamo::text AS noprestamo, p.garantialiquida
      FROM prestamo p
     WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND p.fechaentrega BETWEEN p_desde AND p_hasta
       AND p.estatus NOT IN (1, 2, 5, 7)
       AND (coalesce(btrim(p_producto), '') IN ('', '<TODOS>') OR p.producto = btrim(p_producto))
       AND (coalesce(btrim(p_promotor), '') IN ('', '<TODOS>') OR p.promotor = btrim(p_promotor))
       AND (coalesce(p_estatus, 0) < 1
            OR p.estatus = (SELECT e.estatusprestamoid FROM estatusprestamo e
                             ORDER BY e.estatusprestamoid OFFSET p_estatus - 1 LIMIT 1))),
  -- each contract of those members: its balance after its last movement by p_hasta
  saldos AS (
    SELECT DISTINCT ON (m.contratoid) m.contratoid, c.clienteid, pp.clasificacionproductoid AS clase, m.saldo
      FROM contrato c
      JOIN productop pp ON pp.clave = c.producto
      JOIN movimientoahorro m ON m.contratoid = c.contratoid
     WHERE c.clienteid IN (SELECT x.clienteid FROM prestamos x)
       AND m.fecha <= p_hasta
     ORDER BY m.contratoid, m.fecha DESC, m.movimientoid DESC),
  haberes AS (
    SELECT s.clienteid,
           coalesce(sum(s.saldo) FILTER (WHERE s.clase = 3), 0.00) AS social,
           coalesce(sum(s.saldo) FILTER (WHERE s.clase IN (1, 2)), 0.00) AS ahorro
      FROM saldos s
     GROUP BY s.clienteid),
  cartera AS (
    SELECT f.prestamoid, f.saldocapital, f.dias
      FROM fcarterafecha(p_sucursalid, p_hasta) f
     WHERE f.prestamoid IN (SELECT x.prestamoid FROM prestamos x))
  SELECT coalesce(cl.clave::text, ''),
         coalesce(CASE WHEN cl.personaid = 2 AND btrim(cl.razonsocial) <> '' THEN btrim(cl.razonsocial)
                       ELSE btrim(regexp_replace(cl.paterno || ' ' || cl.materno || ' ' || cl.nombre,
                                                 '\s+', ' ', 'g')) END, ''),
         nullif(cl.fechanacimiento, DATE '1900-01-01'),
         CASE WHEN coalesce(su.partesocial, 0) > 0 THEN least(coalesce(h.social, 0.00), su.partesocial)
              ELSE coalesce(h.social, 0.00) END,
         CASE WHEN coalesce(su.partesocial, 0) > 0 THEN greatest(coalesce(h.social, 0.00) - su.partesocial, 0.00)
              ELSE 0.00 END,
         coalesce(h.ahorro, 0.00), x.garantialiquida, coalesce(k.saldocapital, 0.00), coalesce(k.dias, 0),
         CASE WHEN cl.fechanacimiento > DATE '1900-01-01'
              THEN extract(year FROM age(p_hasta, cl.fechanacimiento))::integer END,
         fsexocliente(cl.personaid, cl.sexo),
         x.noprestamo, x.prestamoid
    FROM prestamos x
    LEFT JOIN cliente cl ON cl.clienteid = x.clienteid
    LEFT JOIN sucursal su ON su.sucursalid = cl.sucursalid
    LEFT JOIN haberes h ON h.clienteid = x.clienteid
    LEFT JOIN cartera k ON k.prestamoid = x.prestamoid
   ORDER BY 1, x.noprestamo, x.prestamoid
$$;
