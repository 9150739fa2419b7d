-- Interest accrued on savings and investments by branch (0: all) and month.
--
-- Savings (products of classification 1), per contract and month:
--   balance of a day   = the balance after the contract's last movement on
--                        or before that day (0 before the first one);
--   average balance    = sum of the month's daily balances / days of the
--                        month, to cents;
--   interest           = average x rate / 100 x days of the month / 360,
--                        to cents;
--   rate               = the contract's, or the product's when the contract
--                        has none: the product's rate of each day
--                        (productoptasa), so that a change of the
--                        product's rate moves the days from its day on and
--                        none before. A month in which that rate changed
--                        is worked per stretch of days at one rate
--                        (finteresahorro): each stretch's average x its
--                        rate / 100 x its days / 360, to cents, added up;
--                        the rate shown is the one of the month's last day.
--   6 % with 10,000.00 the first 15 days of June and 20,000.00 the last 15:
--   average 15,000.00, interest 15,000 x 0.06 x 30 / 360 = 75.00.
--   10,000.00 all June, the product at 2 % until it goes to 20 % on 16 June:
--   10,000 x 0.02 x 15 / 360 = 8.33 and 10,000 x 0.20 x 15 / 360 = 83.33,
--   interest 91.66, rate shown 20 %.
-- Investments (classification 2), per contract, month and term: the days
-- of the month within each of its terms (a reinvested investment has one
-- term before its reinvestment and one after), the capital it held over
-- them and the interest they earned, by the investment's rule
-- (fdevengoinversion, 421_contrato_consultas.sql): over an investment's
-- life its months add up to the interest its maturities paid; a term a
-- late reinvestment began accrues its days before the reinvestment in the
-- month the reinvestment was processed.
-- A month outside 1..12 gives no rows.

-- The average daily balance of a contract between two dates (both counted):
-- the rule of fsaldospromedio (448_reportes_comite.sql), which works it for
-- every contract at once on the one balance rule of a contract; 0.00 for an
-- unknown contract. (plpgsql: that helper is defined further on.)
CREATE FUNCTION fsaldopromedio(p_contratoid integer, p_desde date, p_hasta date) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN coalesce((SELECT a.saldopromedio FROM fsaldospromedio(p_desde, p_hasta) a
                    WHERE a.contratoid = p_contratoid), 0.00);
END
$$;
REVOKE EXECUTE ON FUNCTION fsaldopromedio(integer, date, date) FROM PUBLIC;

-- The savings interest of a contract from p_desde to p_hasta (both
-- counted), by the rule above: the days as stretches at one rate (the
-- contract's own over them all; without one, each rate its product had,
-- ftramostasaproducto), each stretch's average balance (fsaldopromedio)
-- x its rate / 100 x its days / 360, to cents, added up. Days at one rate
-- are one stretch, and give average x rate / 100 x days / 360 to cents,
-- the figure of before product rates had a history. p_promedio, when
-- given, is the average over the whole span, which the caller already has.
-- 0.00 for an unknown contract or an empty span.
CREATE FUNCTION finteresahorro(p_contratoid integer, p_desde date, p_hasta date,
                               p_promedio numeric DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c     record;
  v_t     record;
  v_prom  numeric;
  v_total numeric := 0.00;
BEGIN
  SELECT c.tasa, c.producto INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid;
  IF NOT FOUND OR NOT p_desde <= p_hasta THEN
    RETURN 0.00;
  END IF;
  FOR v_t IN
    SELECT p_desde AS desde, p_hasta AS hasta, v_c.tasa AS tasa WHERE v_c.tasa > 0
    UNION ALL
    SELECT r.desde, r.hasta, r.tasa FROM ftramostasaproducto(v_c.producto, p_desde, p_hasta) r
     WHERE NOT v_c.tasa > 0
  LOOP
    v_prom := CASE WHEN v_t.desde = p_desde AND v_t.hasta = p_hasta AND p_promedio IS NOT NULL
                   THEN p_promedio ELSE fsaldopromedio(p_contratoid, v_t.desde, v_t.hasta) END;
    v_total := v_total + round(v_prom * v_t.tasa / 100 * (v_t.hasta - v_t.desde + 1) / 360, 2);
  END LOOP;
  RETURN v_total;
END
$$;
REVOKE EXECUTE ON FUNCTION finteresahorro(integer, date, date, numeric) FROM PUBLIC;

-- The rate a contract earned on a day: its own, or its product's of that
-- day when it has none (ftasaproducto). NULL for an unknown contract.
CREATE FUNCTION ftasacontrato(p_contratoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN c.tasa > 0 THEN c.tasa ELSE ftasaproducto(c.producto, p_fecha) END
    FROM contrato c WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION ftasacontrato(integer, date) FROM PUBLIC;

-- The savings interest of one contract in one month: average balance,
-- interest and the rate of the month's last day (rules above).
CREATE FUNCTION fdevengamientoahorro(p_contratoid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(saldopromedio numeric, interes numeric, tasa numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_desde date;
  v_hasta date;
  v_tasa  numeric;
  v_prom  numeric;
BEGIN
  IF p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 12 OR p_ejercicio IS NULL
     OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RETURN;
  END IF;
  v_desde := make_date(p_ejercicio, p_periodo, 1);
  v_hasta := (v_desde + interval '1 month')::date - 1;
  v_tasa := ftasacontrato(p_contratoid, v_hasta);
  IF v_tasa IS NULL THEN
    RETURN;
  END IF;
  v_prom := fsaldopromedio(p_contratoid, v_desde, v_hasta);
  RETURN QUERY SELECT v_prom, finteresahorro(p_contratoid, v_desde, v_hasta, v_prom), v_tasa;
END
$$;
REVOKE EXECUTE ON FUNCTION fdevengamientoahorro(integer, integer, integer) FROM PUBLIC;

-- Savings accrual of a month: branch, member key, member name, product,
-- rate, average balance, interest; contracts with a balance in the month.
CREATE FUNCTION sdevengamientoahorro(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(sucursal varchar, clave varchar, nombre text, producto varchar, tasa numeric,
              saldopromedio numeric, interes numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(638);
  SELECT s.nombre, cl.clave,
         btrim(concat_ws(' ', cl.nombre, cl.paterno, cl.materno)), c.producto, d.tasa,
         d.saldopromedio, d.interes
    FROM contrato c
    JOIN productop p ON p.clave = c.producto
    JOIN sucursal s ON s.sucursalid = c.sucursalid
    JOIN cliente cl ON cl.clienteid = c.clienteid
    CROSS JOIN LATERAL fdevengamientoahorro(c.contratoid, p_ejercicio, p_periodo) d
   WHERE p.clasificacionproductoid = 1
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
     AND d.saldopromedio > 0
   ORDER BY s.nombre, cl.clave, c.nocontrato, c.contratoid
$$;

-- Investment accrual of a month: branch, member key, member name, product,
-- rate, classification, the term's start and maturity, days counted in
-- the month, capital held over them, interest; one row per term of an
-- investment that meets the month and held or earned something in it.
CREATE FUNCTION sdevengamientoinversion(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(sucursal varchar, clave varchar, nombre text, producto varchar, tasa numeric,
              clasificacion varchar, inicio date, vencimiento date, dias integer, capital numeric,
              interes numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(638);
  SELECT s.nombre, cl.clave, btrim(concat_ws(' ', cl.nombre, cl.paterno, cl.materno)), c.producto,
         d.tasa, k.descripcion, d.inicio, d.vencimiento, d.dias, d.capital, d.interes
    FROM (SELECT make_date(p_ejercicio, p_periodo, 1) AS desde,
                 (make_date(p_ejercicio, p_periodo, 1) + interval '1 month')::date - 1 AS fin
           WHERE p_periodo BETWEEN 1 AND 12 AND p_ejercicio BETWEEN 1900 AND 9999) m
    CROSS JOIN contrato c
    JOIN productop p ON p.clave = c.producto
    JOIN clasificacionproducto k ON k.clasificacionproductoid = p.clasificacionproductoid
    JOIN sucursal s ON s.sucursalid = c.sucursalid
    JOIN cliente cl ON cl.clienteid = c.clienteid
    CROSS JOIN LATERAL fdevengoinversion(c.contratoid, m.desde, m.fin) d
   WHERE p.clasificacionproductoid = 2
     AND c.estatuscontratoid <> 5
     -- a term of it runs into the month, or a maturity processed in it or
     -- after it (a late reinvestment accrues its new term's earlier days
     -- in the month it was processed)
     AND (c.fechavencimiento >= m.desde
          OR EXISTS (SELECT 1 FROM vencimientoinversion v
                      WHERE v.contratoid = c.contratoid AND v.fecha >= m.desde))
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
   ORDER BY s.nombre, cl.clave, c.nocontrato, c.contratoid, d.inicio
$$;
