-- What a member holds, as the cash desk and the balance inquiry show it: the
-- savings contracts with their balances and the movements of one, the
-- leasing contracts with what is still owed of them and their payments, and
-- the interest one contract has accrued month by month.
--
-- Dates the windows send as text (dd/mm/yyyy, or yyyy-mm-dd) are read
-- explicitly by ffechatexto; a blank date is today.

-- The savings contracts of a member (every product but leasing) with their
-- balance at a date: the balance after the last movement dated on or before
-- it, 0.00 before the first one (sconsultasaldod). Cancelled contracts are
-- left out unless they still hold money. Columns: contract id, product,
-- "<product description> <contract number>", balance; by product and
-- contract number.
CREATE FUNCTION sconsultasaldocaja(p_clienteid integer, p_fecha text)
RETURNS TABLE(contratoid integer, producto varchar, descripcion text, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(310);
  SELECT s.contratoid, s.producto, s.descripcion, s.saldo
    FROM sconsultasaldod(p_clienteid, coalesce(ffechatexto(p_fecha), current_date)) s
    JOIN contrato c ON c.contratoid = s.contratoid
    JOIN productop p ON p.clave = c.producto
   WHERE p.clasificacionproductoid <> 4
     AND (c.estatuscontratoid <> 3 OR s.saldo <> 0)
   ORDER BY c.producto, c.nocontrato, c.contratoid
$$;

-- The movements of one of the member's contracts, oldest first
-- (smovimientoscontrato): date, folio series and number, deposit, withdrawal,
-- balance after the movement, concept ("DEPOSITO" or "RETIRO" when the
-- movement has none). A blank product means the contract's own; a contract
-- that is not the member's, or not of that product, gives no rows.
CREATE FUNCTION sconsultasaldod(p_clienteid integer, p_producto text, p_contratoid integer)
RETURNS TABLE(fecha date, serie text, folio integer, deposito numeric, retiro numeric,
              saldo numeric, concepto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(310, 800);
  SELECT s.fecha, rtrim(f.serie), f.numero,
         CASE WHEN s.tipo = 'D' THEN s.monto ELSE 0 END,
         CASE WHEN s.tipo = 'R' THEN s.monto ELSE 0 END,
         s.saldo,
         coalesce(nullif(s.concepto, ''), CASE WHEN s.tipo = 'D' THEN 'DEPOSITO' ELSE 'RETIRO' END)
    FROM contrato c
    CROSS JOIN LATERAL smovimientoscontrato(c.contratoid) s
    JOIN movimientoahorro m ON m.movimientoid = s.movimientoid
    JOIN folio f ON f.folioid = m.folioid
   WHERE c.contratoid = p_contratoid
     AND c.clienteid = p_clienteid
     AND (btrim(coalesce(p_producto, '')) = '' OR c.producto = upper(btrim(p_producto)))
   ORDER BY s.movimientoid
$$;

-- Leasing (products of classification 4).
--
-- A payment into a leasing contract is a deposit whose amount includes the
-- IVA when the product applies it (aplicaiva = 1), at the branch's rate:
--   base = amount / (1 + tasaiva / 100), to cents;  iva = amount - base.
-- Without IVA the base is the whole amount. A withdrawal (a reversed
-- payment) takes its base away.
-- The bases paid cover the rows of the leasing table (ftabla_arr) in order,
-- each row's interest first and then its capital; what is still owed is
--   saldo = amount of the contract - capital covered.
-- 12,000.00 at 12 % a year over 12 months (rent 1,066.19; row 1 interest
-- 120.00, capital 946.19), IVA 16 %: a payment of 1,236.78 has a base of
-- 1,066.19 and IVA of 170.59, and leaves 12,000.00 - 946.19 = 11,053.81.

-- The base of a leasing payment (rule above).
CREATE FUNCTION fbasearr(p_monto numeric, p_aplicaiva integer, p_tasaiva numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_aplicaiva = 1 AND coalesce(p_tasaiva, 0) > 0
              THEN round(p_monto / (1 + p_tasaiva / 100), 2)
              ELSE p_monto END
$$;
REVOKE EXECUTE ON FUNCTION fbasearr(numeric, integer, numeric) FROM PUBLIC;

-- The payments of a leasing contract: each movement with its base and IVA,
-- signed (a withdrawal negative).
CREATE FUNCTION fpagosarr(p_contratoid integer)
RETURNS TABLE(movimientoid integer, fecha date, folioid integer, base numeric, iva numeric,
              total numeric, concepto varchar)
LANGUAGE sql STABLE AS $$
  SELECT x.movimientoid, x.fecha, x.folioid, x.signo * x.base, x.signo * (x.monto - x.base),
         x.signo * x.monto, x.concepto
    FROM (SELECT m.movimientoid, m.fecha, m.folioid, m.monto, m.concepto,
                 CASE WHEN m.tipo = 'R' THEN -1 ELSE 1 END AS signo,
                 fbasearr(m.monto, p.aplicaiva, s.tasaiva::numeric) AS base
            FROM movimientoahorro m
            JOIN contrato c ON c.contratoid = m.contratoid
            JOIN productop p ON p.clave = c.producto
            JOIN sucursal s ON s.sucursalid = c.sucursalid
           WHERE m.contratoid = p_contratoid) x
$$;
REVOKE EXECUTE ON FUNCTION fpagosarr(integer) FROM PUBLIC;

-- The capital of a leasing contract that its payments dated on or before a
-- date cover (rule above).
CREATE FUNCTION fcapitalcubiertoarr(p_contratoid integer, p_fecha date) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_pagado   numeric;
  v_cubierto numeric := 0;
  v_parte    numeric;
  r          record;
BEGIN
  SELECT coalesce(sum(p.base), 0) INTO v_pagado
    FROM fpagosarr(p_contratoid) p WHERE p.fecha <= p_fecha;
  FOR r IN SELECT t.interes, t.capital FROM ftabla_arr(p_contratoid) t ORDER BY t.numero LOOP
    EXIT WHEN v_pagado <= 0;
    v_pagado := v_pagado - least(v_pagado, r.interes);
    v_parte := least(v_pagado, r.capital);
    v_cubierto := v_cubierto + v_parte;
    v_pagado := v_pagado - v_parte;
  END LOOP;
  RETURN v_cubierto;
END
$$;
REVOKE EXECUTE ON FUNCTION fcapitalcubiertoarr(integer, date) FROM PUBLIC;

-- The leasing contracts of a member at a date: contract id, product, "<product
-- description> <contract number>", amount, the yearly rate as text (as many
-- decimals as it has), the sum of the table's rents, the rent, the capital
-- still owed (rule above), the status. By product and contract number.
CREATE FUNCTION sconsultasaldo_arr(p_clienteid integer, p_fecha text)
RETURNS TABLE(contratoid integer, producto varchar, descripcion text, monto numeric, tasa text,
              montototal numeric, pago numeric, saldo numeric, estatus varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(310);
  SELECT c.contratoid, c.producto, (p.descripcion || ' ' || c.nocontrato)::text, c.monto,
         trim_scale(c.tasa)::text, coalesce(t.total, 0), coalesce(t.renta, 0),
         greatest(c.monto - fcapitalcubiertoarr(c.contratoid,
                                                coalesce(ffechatexto(p_fecha), current_date)), 0),
         e.descripcion
    FROM contrato c
    JOIN productop p ON p.clave = c.producto
    JOIN estatuscontrato e ON e.estatuscontratoid = c.estatuscontratoid
    CROSS JOIN LATERAL (SELECT sum(a.renta) AS total, (array_agg(a.renta ORDER BY a.numero))[1] AS renta
                          FROM ftabla_arr(c.contratoid) a) t
   WHERE c.clienteid = p_clienteid
     AND p.clasificacionproductoid = 4
   ORDER BY c.producto, c.nocontrato, c.contratoid
$$;

-- The payments of one of the member's leasing contracts, oldest first: date,
-- folio series and number, base, IVA, total (rule above; a withdrawal
-- negative), concept ("PAGO" when the movement has none). A blank product
-- means the contract's own; a contract that is not the member's, or not of
-- that product, gives no rows.
CREATE FUNCTION sconsultasaldoarrd(p_clienteid integer, p_producto text, p_contratoid integer)
RETURNS TABLE(fecha date, serie text, folio integer, deposito numeric, iva numeric, total numeric,
              concepto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(310);
  SELECT x.fecha, rtrim(f.serie), f.numero, x.base, x.iva, x.total,
         coalesce(nullif(x.concepto, ''), 'PAGO')
    FROM contrato c
    CROSS JOIN LATERAL fpagosarr(c.contratoid) x
    JOIN folio f ON f.folioid = x.folioid
   WHERE c.contratoid = p_contratoid
     AND c.clienteid = p_clienteid
     AND (btrim(coalesce(p_producto, '')) = '' OR c.producto = upper(btrim(p_producto)))
   ORDER BY x.movimientoid
$$;

-- The interest a contract (any but leasing) has accrued, month by month,
-- from the month of its contract date to the current one:
--   days            = the days of the month, up to today in the current one;
--   average balance = sum of the daily balances of those days / days, to
--                     cents (fsaldopromedio: the balance of a day is the one
--                     after the last movement on or before it);
--   interest        = average x rate / 100 x days / 360, to cents;
--   rate            = the contract's, or the product's of each day when it
--                     has none: a month in which the product's rate changed
--                     is worked per stretch of days at one rate
--                     (finteresahorro, 423_devengamiento_captacion.sql).
-- A closed month gives what the monthly accrual (sdevengamientoahorro) gives.
-- Columns: the last day counted, average balance, interest; by date.
CREATE FUNCTION sdevengacapconsultasaldos(p_contratoid integer)
RETURNS TABLE(fecha date, saldopromedio numeric, interes numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT x.hasta, x.promedio, finteresahorro(x.contratoid, x.desde, x.hasta, x.promedio)
    FROM (SELECT k.contratoid, m.desde, m.hasta,
                 fsaldopromedio(k.contratoid, m.desde, m.hasta) AS promedio
            FROM (SELECT c.contratoid, c.fechacontrato
                    FROM contrato c JOIN productop p ON p.clave = c.producto
                   WHERE c.contratoid = p_contratoid
                     AND p.clasificacionproductoid <> 4) k
            CROSS JOIN LATERAL (
              SELECT g::date AS desde,
                     least((g + interval '1 month')::date - 1, current_date) AS hasta
                FROM generate_series(date_trunc('month', k.fechacontrato),
                                     date_trunc('month', current_date), interval '1 month') g) m) x
   ORDER BY x.hasta
$$;
