-- The product simulator: the schedule a loan product or a savings (term)
-- product would give, with the texts of its printed headers. Nothing is
-- written. (plpgsql throughout: the savings products and the markup helpers
-- are defined further on.)

-- The interest of a deposit of p_monto held p_dias days at the yearly rate
-- p_tasa (a percentage), simple interest over a year of 360 days:
--   interest = round(p_monto * p_tasa / 100 * p_dias / 360, 2).
-- An investment's interest (finteresinversion) and the savings simulator
-- work it out here.
CREATE FUNCTION finteresplazo(p_monto numeric, p_tasa numeric, p_dias integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT round(p_monto * p_tasa / 100 * p_dias / 360, 2)
$$;
REVOKE EXECUTE ON FUNCTION finteresplazo(numeric,numeric,integer) FROM PUBLIC;

-- Income tax (ISR) withheld on the interest of a deposit of p_monto in the
-- savings product p_producto held p_dias days at the branch p_sucursalid
-- (a branch that does not exist, 0 when none was chosen, is the first one):
--   base = p_monto - the branch's exempt part (parteexentaisr), never below 0;
--   ISR  = round(base * the branch's tasaisr / 100 * p_dias / 365, 2),
--          never below 0, when the product applies ISR (aplicaisr = 1); else 0.
-- The one rule for the withholding on savings interest: the savings
-- simulator and the maturities of investments call it. 80,000.00 for 91
-- days with 20,000.00 exempt at 0.97 %: 60000 * 0.0097 * 91 / 365 = 145.10.
CREATE FUNCTION fisrinversion(p_sucursalid integer, p_producto text, p_monto numeric, p_dias integer)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM productop p
                  WHERE p.clave = upper(btrim(coalesce(p_producto, ''))) AND p.aplicaisr = 1) THEN
    RETURN 0.00;
  END IF;
  RETURN coalesce((
    SELECT greatest(round(greatest(coalesce(p_monto, 0) - s.parteexentaisr, 0) * s.tasaisr::numeric / 100
                          * coalesce(p_dias, 0) / 365, 2), 0)
      FROM sucursal s
     ORDER BY s.sucursalid = p_sucursalid DESC, s.sucursalid
     LIMIT 1), 0.00);
END
$$;
REVOKE EXECUTE ON FUNCTION fisrinversion(integer,text,numeric,integer) FROM PUBLIC;

-- A branch's rate by id (IVA or ISR, a percentage); a branch that does not
-- exist (0: none chosen) takes the first branch's.
CREATE FUNCTION ftasasucursal(p_sucursalid integer, p_iva boolean) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT CASE WHEN p_iva THEN s.tasaiva ELSE s.tasaisr END FROM sucursal s
                    WHERE s.sucursalid = p_sucursalid),
                  (SELECT CASE WHEN p_iva THEN s.tasaiva ELSE s.tasaisr END FROM sucursal s
                    ORDER BY s.sucursalid LIMIT 1), 0)::numeric
$$;
REVOKE EXECUTE ON FUNCTION ftasasucursal(integer,boolean) FROM PUBLIC;

-- A user's name by key; the key itself when it names no user.
CREATE FUNCTION fnombreusuario(p_serie text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(u.nombre) FROM usuario u
                    WHERE u.serie = rpad(btrim(coalesce(p_serie, '')), 3)::char(3)),
                  btrim(coalesce(p_serie, '')))
$$;
REVOKE EXECUTE ON FUNCTION fnombreusuario(text) FROM PUBLIC;

-- The simulated schedule of a loan product: the payment table a loan of
-- that product will have when it is granted with the same terms, so that
-- what the simulator promises a member is what the loan charges.
-- Arguments: branch (its IVA rate), product key, amount, number of
-- instalments n, days between instalments d, delivery date, payment
-- condition id (0 or less: none chosen), first payment date (none or
-- 01/01/1900: one period after the delivery), normal rate: a monthly
-- percentage, the unit the products and the loans keep it in (the window
-- offers the product's own).
-- Rule: the loan's (fregeneraamortizacion): the rate of one period is
-- ftasaperiodo(tasa, d) = tasa / 100 * d / 30; the schedule is
-- ftablaamortizacion's with the product's kind of table and IVA at the
-- branch's rate when the product applies IVA; due dates from the first
-- payment date, a 30-day period on the same day of each month
-- (ffechaamortizacion). 3,000.00 in 4 weekly instalments of a flat-interest
-- product at 4.5 %: 3000 * 0.045 * 7 / 30 = 31.50 of interest each, 750.00
-- of capital, IVA 16 % 5.04.
-- Columns: number, due date, balance before the instalment, capital,
-- interest, IVA, total.
-- Refused (with the reason): an unknown product or payment condition, an
-- amount not above 0, fewer than 1 instalment or day, a negative rate, a
-- first payment before the delivery.
CREATE FUNCTION fsimuladorprestamo(p_sucursalid integer, p_producto text, p_monto numeric,
    p_n integer, p_dias integer, p_fechaentrega date, p_condicionpago integer, p_primerpago date,
    p_tasa numeric)
RETURNS TABLE(numero integer, fecha date, saldo numeric, capital numeric, interes numeric,
              iva numeric, total numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_pa      productoa%ROWTYPE;
  v_monto   numeric := round(coalesce(p_monto, 0), 2);
  v_primera date;
  v_t       numeric := 0;
BEGIN
  PERFORM fverificapermiso(203);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasa);
  PERFORM fverificafechas(p_fechaentrega, p_primerpago);
  SELECT * INTO v_pa FROM productoa pa WHERE pa.clave = upper(btrim(coalesce(p_producto, '')));
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No ha especificado el Tipo de prestamo';
  END IF;
  IF coalesce(p_condicionpago, 0) > 0
     AND NOT EXISTS (SELECT 1 FROM condicionpago c WHERE c.condicionpagoid = p_condicionpago) THEN
    RAISE EXCEPTION 'No existe la condición de pago %', p_condicionpago;
  END IF;
  IF v_monto <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Monto';
  END IF;
  IF coalesce(p_n, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el No. de Amortizaciones';
  END IF;
  IF coalesce(p_dias, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Periodo de Pago';
  END IF;
  IF coalesce(p_tasa, 0) < 0 THEN
    RAISE EXCEPTION 'La tasa no puede ser negativa';
  END IF;
  IF p_fechaentrega IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la Fecha de Entrega';
  END IF;
  v_primera := CASE WHEN p_primerpago IS NULL OR p_primerpago <= DATE '1900-01-01'
                    THEN ffechaamortizacion(p_fechaentrega, p_dias, 2) ELSE p_primerpago END;
  IF v_primera < p_fechaentrega THEN
    RAISE EXCEPTION 'La fecha de primer pago no puede ser anterior a la fecha de entrega';
  END IF;
  IF v_pa.tipotablaamortizacion NOT IN (1, 2, 3) THEN
    RAISE EXCEPTION 'El producto % no tiene un tipo de tabla de amortización válido', v_pa.clave;
  END IF;
  IF v_pa.aplicaiva = 1 THEN
    v_t := ftasasucursal(p_sucursalid, true) / 100;
  END IF;
  RETURN QUERY
  SELECT t.numero, t.fecha, t.saldoinicial, t.capital, t.interes, t.iva, t.total
    FROM ftablaamortizacion(v_monto, p_n, p_dias, ftasaperiodo(p_tasa, p_dias),
                            v_pa.tipotablaamortizacion, v_t, v_primera) t
   ORDER BY t.numero;
END
$$;

-- The describing texts of a loan simulation: 0 the prospect's name, 1 the
-- promoter's name, 2 the product ("key - description"), 3 the amount, 4 the
-- product's rate, 5 the number of payments, 6 the days between payments,
-- 7 the delivery date, 8 the term in days (payments x days), 9 the notice
-- printed under the header. No row for an unknown product. The product's
-- rate is monthly, as every loan rate.
CREATE FUNCTION fsimuladorprestamoencabezado(p_nombre text, p_promotor text, p_producto text,
    p_monto numeric, p_n integer, p_dias integer, p_fecha date)
RETURNS TABLE(nombre text, promotor text, producto text, monto numeric, tasa double precision,
              nopagos integer, periododias integer, fechaentrega date, plazo integer, leyenda text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(203);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  SELECT btrim(coalesce(p_nombre, '')), fnombreusuario(p_promotor),
         (pa.clave || ' - ' || pa.descripcion)::text, round(coalesce(p_monto, 0), 2),
         pa.tasanormal, coalesce(p_n, 0), coalesce(p_dias, 0), p_fecha,
         coalesce(p_n, 0) * coalesce(p_dias, 0),
         'LAS CIFRAS DE ESTA SIMULACION SON INFORMATIVAS Y NO CONSTITUYEN UNA OFERTA DE CREDITO.'::text
    FROM productoa pa WHERE pa.clave = upper(btrim(coalesce(p_producto, '')));
END
$$;

-- The loan simulation as a document of the PDF kit's markup, with the same
-- nine arguments as fsimuladorprestamo (whose refusals it repeats):
-- 0 the page header text, 1 the page footer text, 2 the document's title,
-- 3 the markup: the branch, product, amount, rates (the monthly rate as
-- given and the annual one, ftasaanual), payments, dates and term, then
-- the schedule (number, date, capital, interest, IVA, total,
-- balance after the instalment) with its totals.
CREATE FUNCTION fsimuladorprestamoxml(p_sucursalid integer, p_producto text, p_monto numeric,
    p_n integer, p_dias integer, p_fechaentrega date, p_condicionpago integer, p_primerpago date,
    p_tasa numeric)
RETURNS TABLE(encabezado text, pie text, titulo text, documento text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_pa        productoa%ROWTYPE;
  v_sucursal  text;
  v_condicion text;
  v_filas     text := '';
  v_cap       numeric := 0;
  v_int       numeric := 0;
  v_iva       numeric := 0;
  v_tot       numeric := 0;
  v_ultima    date;
  r           record;
BEGIN
  PERFORM fverificapermiso(203);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasa);
  PERFORM fverificafechas(p_fechaentrega, p_primerpago);
  SELECT * INTO v_pa FROM productoa pa WHERE pa.clave = upper(btrim(coalesce(p_producto, '')));
  SELECT s.nombre INTO v_sucursal FROM sucursal s WHERE s.sucursalid = p_sucursalid;
  SELECT c.descripcion INTO v_condicion FROM condicionpago c WHERE c.condicionpagoid = p_condicionpago;
  FOR r IN SELECT * FROM fsimuladorprestamo(p_sucursalid, p_producto, p_monto, p_n, p_dias,
                                            p_fechaentrega, p_condicionpago, p_primerpago, p_tasa) LOOP
    v_filas := v_filas || '<tr><td align="center">' || r.numero || '</td><td align="center">'
            || fformatofecha(r.fecha) || '</td><td align="right">' || fformatoimporte(r.capital)
            || '</td><td align="right">' || fformatoimporte(r.interes) || '</td><td align="right">'
            || fformatoimporte(r.iva) || '</td><td align="right">' || fformatoimporte(r.total)
            || '</td><td align="right">' || fformatoimporte(r.saldo - r.capital) || '</td></tr>';
    v_cap := v_cap + r.capital;
    v_int := v_int + r.interes;
    v_iva := v_iva + r.iva;
    v_tot := v_tot + r.total;
    v_ultima := r.fecha;
  END LOOP;
  encabezado := 'SIMULACION DE PRESTAMO';
  pie := 'LAS CIFRAS DE ESTA SIMULACION SON INFORMATIVAS Y NO CONSTITUYEN UNA OFERTA DE CREDITO.';
  titulo := 'SIMULADOR DE PRODUCTOS DE PRESTAMO';
  documento := '<p align="center"><b>' || fxmltexto(titulo) || '</b></p><br/>'
    || fxmltabladatos()
    || fxmldatos('SUCURSAL:', coalesce(v_sucursal, ''), 'PRODUCTO:',
                 v_pa.clave || ' - ' || v_pa.descripcion)
    || fxmldatos('MONTO:', fformatoimporte(p_monto), 'CONDICION DE PAGO:', coalesce(v_condicion, ''))
    || fxmldatos('TASA MENSUAL:', to_char(coalesce(p_tasa, 0), 'FM999,990.0099') || '%', 'TASA ANUAL:',
                 to_char(ftasaanual(p_tasa), 'FM999,990.0099') || '%')
    || fxmldatos('NUMERO DE PAGOS:', p_n::text, 'PERIODICIDAD PAGO:', p_dias || ' DIAS')
    || fxmldatos('FECHA DE ENTREGA:', fformatofecha(p_fechaentrega), 'VENCIMIENTO:',
                 fformatofecha(v_ultima))
    || fxmldatos('PLAZO:', (p_n * p_dias) || ' DIAS', NULL, NULL)
    || '</table><br/>'
    || '<table border="1" cellpadding="1" width="190">'
    || '<col width="16"/><col width="29"/><col width="29"/><col width="29"/><col width="29"/>'
    || '<col width="29"/><col width="29"/>'
    || '<tr bgcolor="#C8D7E6"><td align="center"><b>NO</b></td><td align="center"><b>FECHA</b></td>'
    || '<td align="center"><b>CAPITAL</b></td><td align="center"><b>INTERES</b></td>'
    || '<td align="center"><b>IVA</b></td><td align="center"><b>TOTAL</b></td>'
    || '<td align="center"><b>SALDO</b></td></tr>'
    || v_filas
    || '<tr><td colspan="2" align="center"><b>TOTAL</b></td><td align="right"><b>'
    || fformatoimporte(v_cap) || '</b></td><td align="right"><b>' || fformatoimporte(v_int)
    || '</b></td><td align="right"><b>' || fformatoimporte(v_iva) || '</b></td><td align="right"><b>'
    || fformatoimporte(v_tot) || '</b></td><td></td></tr></table>';
  RETURN NEXT;
END
$$;

-- The simulated interest of a term deposit of a savings product.
-- Arguments: branch (its ISR rate and exempt part), product key, amount,
-- term in days, deposit date.
-- Rule: one row for every 30 days of the term and a last row for the days
-- left (a term of 100 days: 30, 30, 30, 10), each dated at its end (deposit
-- date + days so far). The figures are those of the whole term up to the
-- row's end, less those up to the row before, so that the rows add up to
-- the figures of the whole term, rounded once, as the maturity pays them:
--   gross interest = finteresplazo(amount, the product's yearly rate, days so far)
--                    less the same up to the row before;
--   ISR            = fisrinversion(branch, product, amount, days so far) less
--                    the same up to the row before (0 when the product does
--                    not apply ISR);
--   net interest   = gross interest - ISR.
-- 80,000.00 at 8.5 % for 91 days, ISR 0.97 % above 20,000.00 exempt: gross
-- 566.67, 566.66, 566.67, 18.89 (1,718.89 in all, the maturity's
-- 80000 * 0.085 * 91 / 360); ISR 47.84, 47.83, 47.84, 1.59 (145.10).
-- Columns: date, days, gross interest, ISR, net interest.
-- Refused: an unknown product, an amount not above 0, a term below 1 day.
CREATE FUNCTION fsimuladorcaptacion(p_sucursalid integer, p_producto text, p_monto numeric,
    p_plazo integer, p_fecha date)
RETURNS TABLE(fecha date, dias integer, interesbruto numeric, isr numeric, interesneto numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_clave  text := upper(btrim(coalesce(p_producto, '')));
  v_tasa   numeric;
  v_monto  numeric := round(coalesce(p_monto, 0), 2);
  v_hechos integer := 0;
  v_d      integer;
  v_bruto  numeric := 0;
  v_isr    numeric := 0;
  v_brutoa numeric;
  v_isra   numeric;
BEGIN
  PERFORM fverificapermiso(203);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  SELECT p.tasa INTO v_tasa FROM productop p WHERE p.clave = v_clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No ha especificado el Tipo de movimiento';
  END IF;
  IF v_monto <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Monto';
  END IF;
  IF coalesce(p_plazo, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Plazo en Días';
  END IF;
  IF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la Fecha de Deposito';
  END IF;
  WHILE v_hechos < p_plazo LOOP
    v_d := least(30, p_plazo - v_hechos);
    v_hechos := v_hechos + v_d;
    v_brutoa := v_bruto;
    v_isra := v_isr;
    v_bruto := finteresplazo(v_monto, v_tasa, v_hechos);
    v_isr := fisrinversion(p_sucursalid, v_clave, v_monto, v_hechos);
    fecha := p_fecha + v_hechos;
    dias := v_d;
    interesbruto := v_bruto - v_brutoa;
    isr := v_isr - v_isra;
    interesneto := interesbruto - isr;
    RETURN NEXT;
  END LOOP;
END
$$;

-- The describing texts of a savings simulation: 0 the prospect's name, 1 the
-- promoter's name, 2 the product ("key - description"), 3 the amount, 4 the
-- product's yearly rate, 5 the term in days, 6 the notice printed under the
-- header. No row for an unknown product.
CREATE FUNCTION fsimuladorcaptacionencabezado(p_nombre text, p_promotor text, p_producto text,
    p_monto numeric, p_plazo integer, p_fecha date)
RETURNS TABLE(nombre text, promotor text, producto text, monto numeric, tasa numeric,
              plazo integer, leyenda text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(203);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  SELECT btrim(coalesce(p_nombre, '')), fnombreusuario(p_promotor),
         (p.clave || ' - ' || p.descripcion)::text, round(coalesce(p_monto, 0), 2), p.tasa::numeric,
         coalesce(p_plazo, 0),
         'LAS CIFRAS DE ESTA SIMULACION SON INFORMATIVAS; LOS INTERESES SE CALCULAN SOBRE 360 DIAS.'::text
    FROM productop p WHERE p.clave = upper(btrim(coalesce(p_producto, '')));
END
$$;
