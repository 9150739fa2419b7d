-- The loan balances by status (Préstamos > Reportes > Saldos de préstamos por
-- estatus, module 507) and the instalment balances of the portfolio
-- (Préstamos > Reportes > Saldos Cartera, module 520), both at a date D and
-- both standing on the portfolio at D of 395_cartera_fecha.sql: only the
-- payments dated on or before D count. Both are planned anew for every call,
-- for the branch given, whose loans are then found by its index; the
-- position's rows are inlined into that plan (fcarterafilas), which then
-- works out only the figures the report shows.

-- One row per loan of the portfolio at D (fcarterafecha: delivered by D and
-- open at D, written-off loans included) of branch p_sucursalid (0: every
-- branch), narrowed by:
--   * the product key p_producto (empty or '<TODOS>': any);
--   * p_estatus, the position of the window's status list at D:
--       1 VIGENTE    not written off, at most 90 days late;
--       2 VENCIDO    not written off, more than 90 days late;
--       3 CASTIGADOS written off by D (status 6, fechacastigo on or before D);
--     0 ("<TODOS>") and -1 (nothing chosen) are every loan; any other
--     position matches nothing.
-- Money:
--   monto          the loan's amount as granted;
--   saldo          the capital it owes at D (capital of every instalment
--                  less the capital the payments dated on or before D paid);
--   montoultimoabono the total of its last payment at D (fultimoabono: the
--                  last standing payment dated on or before D that moved
--                  money; of that date, the one taken last), NULL with the
--                  date when it has none.
-- estatus is fcarterafecha's: 'VIGENTE', 'VENCIDO' or 'CASTIGADO'.
-- By member key and loan id.
CREATE FUNCTION rsaldosprestamos2(p_sucursalid integer, p_fecha date, p_producto text, p_estatus integer)
RETURNS TABLE(clave text, nombre text, noprestamo text, fechaentrega date, fechavencimiento date,
              monto numeric, saldo numeric, fechaultimoabono date, montoultimoabono numeric, estatus text)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(507);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  WITH cartera AS (
    SELECT c.* FROM fcarterafilas(coalesce(p_sucursalid, 0), 0, p_fecha) c
     WHERE (fcobranzatodos(p_producto) OR c.producto = btrim(p_producto))
       AND (coalesce(p_estatus, 0) < 1
            OR c.estatus = (ARRAY['VIGENTE', 'VENCIDO', 'CASTIGADO'])[p_estatus])),
  ultimos AS (
    SELECT DISTINCT ON (g.prestamoid) g.prestamoid, b.total
      FROM fcarterapagos(coalesce(p_sucursalid, 0), 0, p_fecha) g
      JOIN abono b ON b.abonoid = g.abonoid
     WHERE g.fecha <= p_fecha AND b.total > 0
     ORDER BY g.prestamoid, g.fecha DESC, g.abonoid DESC)
  SELECT c.clave, c.nombre, c.noprestamo, c.fechaentrega,
         CASE WHEN c.fechavencimiento > DATE '1900-01-01' THEN c.fechavencimiento END,
         c.monto, c.saldocapital, c.fechaultimoabono, u.total, c.estatus
    FROM cartera c
    LEFT JOIN ultimos u ON u.prestamoid = c.prestamoid
   ORDER BY c.clave, c.prestamoid;
END
$$;

-- One row per instalment that owes something at D, of the loans of the
-- portfolio at D of branch p_sucursalid (0: every branch; a loan written
-- off by D is out of it, fencartera, and only the balances by status above
-- show it, as CASTIGADO), each instalment as fcarteracuotas rebuilds it at
-- D (only payments dated on or before D count). An instalment is late when
-- due before D and not paid up at D; otherwise it is current (due on or
-- after D). Money:
--   capital vigente  capital it owes when current, else 0;
--   capital vencido  capital it owes when late, else 0;
--   interes vigente  interest of the schedule it owes (less paid and waived)
--                    when current, else 0 (not interest to the day);
--   interes vencido  the same when late, else 0;
--   moratorio        default interest it owes at D (what it kept plus the
--                    days from the date it accrues from to D on the capital
--                    owed, at the loan's default rate a day; 0 when current);
--   total            the sum of those five (no IVA nor collection fee).
-- Columns: member key, name, loan number, product (its description), due
-- date, instalment number. By member key, loan id and instalment number.
CREATE FUNCTION rsaldoscartera(p_sucursalid integer, p_fecha date)
RETURNS TABLE(clave text, nombre text, noprestamo text, producto text, fecha date, numero integer,
              capitalvigente numeric, capitalvencido numeric, interesvigente numeric,
              interesvencido numeric, moratorio numeric, total numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(520);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  SELECT cl.clave::text,
         fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre),
         p.noprestamo::text, coalesce(pa.descripcion::text, p.producto::text), d.fecha, d.numero,
         CASE WHEN d.vencida THEN 0.00 ELSE d.kc END,
         CASE WHEN d.vencida THEN d.kc ELSE 0.00 END,
         CASE WHEN d.vencida THEN 0.00 ELSE d.ki END,
         CASE WHEN d.vencida THEN d.ki ELSE 0.00 END,
         d.km,
         d.kc + d.ki + d.km
    FROM fcarteracuotas(coalesce(p_sucursalid, 0), 0, p_fecha) d
    JOIN prestamo p ON p.prestamoid = d.prestamoid
    JOIN cliente cl ON cl.clienteid = p.clienteid
    LEFT JOIN productoa pa ON pa.clave = p.producto
   WHERE NOT d.castigado AND NOT d.pagada AND d.kc + d.ki + d.km > 0
   ORDER BY cl.clave, p.prestamoid, d.numero;
END
$$;
