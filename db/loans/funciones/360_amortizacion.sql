-- Payment tables: building them and editing single instalments.

-- IVA factor of a loan: the branch's rate (sucursal.tasaiva, a percentage)
-- divided by 100 when the loan's product applies IVA, else 0.
CREATE FUNCTION ftasaivaprestamo(p_prestamoid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN pa.aplicaiva = 1 THEN s.tasaiva::numeric / 100 ELSE 0 END
    FROM prestamo p
    JOIN productoa pa ON pa.clave = p.producto
    JOIN sucursal s ON s.sucursalid = p.sucursalid
   WHERE p.prestamoid = p_prestamoid
$$;
REVOKE EXECUTE ON FUNCTION ftasaivaprestamo(integer) FROM PUBLIC;

-- The schedule of a loan of amount P in n instalments of d days at the
-- rate i of one period, by the kind of table (tipo); the loan's payment
-- table and the product simulator both come from here.
--
--   payment A = round(P * i / (1 - (1 + i)^-n), 2)   (round(P / n, 2) when i = 0)
--
-- By the product's kind of table (the interest is finteresamortizacion's,
-- the one rule that the hand-typed tables are held to as well):
--   1 level payment on the declining balance:
--       interest_k = round(balance_k * i, 2), capital_k = A - interest_k
--   2 flat interest:
--       interest_k = round(P * i, 2) in every period,  capital_k = round(P / n, 2)
--   3 equal capital on the declining balance:
--       interest_k = round(balance_k * i, 2),          capital_k = round(P / n, 2)
-- where balance_k is what is left of P before instalment k. In every kind the
-- last instalment takes all the capital left (the rounding remainder), so the
-- capital of the rows adds up to P exactly.
--
--   IVA_k = round(interest_k * t, 2), t the IVA factor (0 without IVA);
--   total_k = capital_k + interest_k + IVA_k.
--
-- Due dates: the first is p_primera; a 30-day period falls on the same day of
-- each following month (the last day of a shorter month), any other period
-- every d days (ffechaamortizacion).
CREATE FUNCTION ftablaamortizacion(p_monto numeric, p_n integer, p_d integer, p_i numeric,
    p_tipo integer, p_t numeric, p_primera date)
RETURNS TABLE(numero integer, fecha date, saldoinicial numeric, capital numeric, interes numeric,
              iva numeric, total numeric)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_pago  numeric;
  v_fijo  numeric;
  v_saldo numeric := p_monto;
  v_cap   numeric;
  v_int   numeric;
  v_iva   numeric;
BEGIN
  v_fijo := round(p_monto / p_n, 2);
  IF p_i = 0 THEN
    v_pago := v_fijo;
  ELSE
    v_pago := round(p_monto * p_i / (1 - power(1 + p_i, -p_n::numeric)), 2);
  END IF;
  FOR k IN 1 .. p_n LOOP
    v_int := finteresamortizacion(p_tipo, p_monto, v_saldo, p_i);
    IF k = p_n THEN
      v_cap := v_saldo;
    ELSIF p_tipo = 1 THEN
      v_cap := least(greatest(v_pago - v_int, 0), v_saldo);
    ELSE
      v_cap := least(v_fijo, v_saldo);
    END IF;
    v_iva := round(v_int * p_t, 2);
    numero := k;
    fecha := ffechaamortizacion(p_primera, p_d, k);
    saldoinicial := v_saldo;
    capital := v_cap;
    interes := v_int;
    iva := v_iva;
    total := v_cap + v_int + v_iva;
    RETURN NEXT;
    v_saldo := v_saldo - v_cap;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION ftablaamortizacion(numeric,integer,integer,numeric,integer,numeric,date) FROM PUBLIC;

-- Rebuilds the whole payment table of a loan, which must have no payment
-- applied yet, with ftablaamortizacion:
--
--   P = the loan's amount, n = its number of instalments,
--   d = days per period ("Periodo Días"; a fortnightly loan without it: 15),
--   i = the rate of one period = ftasaperiodo(tasanormal, d) = tasanormal / 100
--       * d / 30: the loan's rate is a monthly percentage and a month counts
--       30 days, so a monthly loan (d = 30) uses tasanormal / 100 as it is, a
--       fortnightly one half of it and a weekly one 7/30 of it;
--   the kind of table is the product's; IVA at the branch's rate when the
--   product applies IVA (ftasaivaprestamo).
--
-- The first due date is the loan's first-payment date (its delivery date plus
-- one period when that is unset). The loan's maturity date becomes the last
-- due date.
--
-- fregeneraamortizacion does it for the functions that pay a loan out
-- (a disbursement, a renewal, a restructuring), whatever window calls
-- them; samortizacionregenerar, for the loan windows that rebuild a table
-- by hand, only to their users.
CREATE FUNCTION fregeneraamortizacion(p_prestamoid integer)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, iva numeric, total numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p       prestamo%ROWTYPE;
  v_tipo    integer;
  v_d       integer;
  v_n       integer;
  v_monto   numeric;
  v_primera date;
  v_fecha   date;
  v_nombre  text;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF EXISTS (SELECT 1 FROM amortizacion a WHERE a.prestamoid = p_prestamoid
                AND a.capitalpagado + a.interespagado + a.moratoriopagado + a.ivapagado
                    + a.gastocobranzapagado + a.interesbonificado + a.moratoriobonificado > 0) THEN
    RAISE EXCEPTION 'El préstamo % ya tiene abonos: su tabla de amortización no se puede regenerar', p_prestamoid;
  END IF;
  v_n := v_p.noamortizaciones;
  v_monto := v_p.monto;
  v_d := fdiasperiodo(v_p.periododias, v_p.quincenal);
  IF v_monto <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Monto del préstamo %', p_prestamoid;
  END IF;
  IF v_n < 1 THEN
    RAISE EXCEPTION 'No ha especificado el No. de Amortizaciones del préstamo %', p_prestamoid;
  END IF;
  IF v_d < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Periodo Días del préstamo %', p_prestamoid;
  END IF;
  SELECT pa.tipotablaamortizacion INTO v_tipo FROM productoa pa WHERE pa.clave = v_p.producto;
  IF v_tipo IS NULL OR v_tipo NOT IN (1, 2, 3) THEN
    RAISE EXCEPTION 'El producto % no tiene un tipo de tabla de amortización válido', v_p.producto;
  END IF;
  IF v_p.fechaprimerpago > DATE '1900-01-01' THEN
    v_primera := v_p.fechaprimerpago;
  ELSIF v_p.fechaentrega > DATE '1900-01-01' THEN
    v_primera := ffechaamortizacion(v_p.fechaentrega, v_d, 2);
  ELSE
    RAISE EXCEPTION 'No ha especificado la Fecha de Entrega del préstamo %', p_prestamoid;
  END IF;

  DELETE FROM amortizacion a WHERE a.prestamoid = p_prestamoid;
  -- The interest of the largest amount at the largest rate a loan takes
  -- does not fit an instalment: refused in words (fverificacabe) before
  -- any row is kept. Capital and IVA stay within the interest and the
  -- total.
  v_nombre := fnombreprestamo(p_prestamoid);
  INSERT INTO amortizacion(prestamoid, fecha, saldoinicial, monto, interes, iva, total, numero,
                           fechamoratorio)
  SELECT p_prestamoid, t.fecha, t.saldoinicial, t.capital,
         fverificacabe(t.interes, 'El interés de la amortización ' || t.numero || ' del ' || v_nombre), t.iva,
         fverificacabe(t.total, 'El total de la amortización ' || t.numero || ' del ' || v_nombre),
         t.numero, t.fecha
    FROM ftablaamortizacion(v_monto, v_n, v_d, ftasaperiodo(v_p.tasanormal::numeric, v_d), v_tipo,
                            ftasaivaprestamo(p_prestamoid), v_primera) t;
  v_fecha := ffechaamortizacion(v_primera, v_d, v_n);
  UPDATE prestamo p SET fechaprimerpago = v_primera, fechavencimiento = v_fecha
   WHERE p.prestamoid = p_prestamoid;

  RETURN QUERY SELECT a.numero, a.fecha, a.monto, a.interes, a.iva, a.total
                 FROM amortizacion a WHERE a.prestamoid = p_prestamoid ORDER BY a.numero;
END
$$;
REVOKE EXECUTE ON FUNCTION fregeneraamortizacion(integer) FROM PUBLIC;

-- The editor's "Regenerar" rebuilds by the loan's rules the table of a
-- request, an authorised loan, or a current loan on which nothing has
-- happened yet: no payment (a cancelled one included, whose lines still
-- name the instalments) and no interest accrued into the books by period.
-- A loan that has ended keeps its table as its history.
CREATE FUNCTION samortizacionregenerar(p_prestamoid integer)
RETURNS TABLE(numero integer, fecha date, capital numeric, interes numeric, iva numeric, total numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
BEGIN
  PERFORM fverificapermiso(501);
  SELECT p.estatus INTO v_estatus FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF v_estatus = 3 THEN
    IF EXISTS (SELECT 1 FROM abono b WHERE b.prestamoid = p_prestamoid) THEN
      RAISE EXCEPTION 'El % ya tiene abonos: su tabla de amortización no se puede regenerar',
        fnombreprestamo(p_prestamoid);
    END IF;
    IF EXISTS (SELECT 1 FROM devengoprestamo d WHERE d.prestamoid = p_prestamoid) THEN
      RAISE EXCEPTION 'El % ya tiene intereses devengados en la contabilidad: su tabla de amortización no se puede regenerar',
        fnombreprestamo(p_prestamoid);
    END IF;
  ELSE
    PERFORM fverificaprestamoabierto(p_prestamoid,
      'su tabla de amortización ya no se regenera (solo la de una solicitud, un préstamo autorizado o uno vigente sin movimientos)');
  END IF;
  RETURN QUERY SELECT * FROM fregeneraamortizacion(p_prestamoid);
END
$$;

-- One instalment by id; NULL gives every instalment.
CREATE FUNCTION samortizacion(p_id integer) RETURNS SETOF vamortizacion
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501);
  SELECT * FROM vamortizacion WHERE p_id IS NULL OR amortizacionid = p_id
   ORDER BY prestamoid, numero, amortizacionid
$$;

-- True when something has been paid or waived on the instalment.
CREATE FUNCTION famortizacionconabonos(p_id integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT a.capitalpagado + a.interespagado + a.moratoriopagado + a.ivapagado
                          + a.gastocobranzapagado + a.interesbonificado + a.moratoriobonificado > 0
                     FROM amortizacion a WHERE a.amortizacionid = p_id), false)
$$;
REVOKE EXECUTE ON FUNCTION famortizacionconabonos(integer) FROM PUBLIC;

-- Checks of an instalment typed in the instalment editor: an existing
-- loan, a date, a number of 1 or more, no negative amount and not both
-- amounts 0, a number the loan does not have yet.
CREATE FUNCTION fvalidaamortizacion(p_id integer, p_prestamoid integer, p_fecha date,
    p_numero integer, p_monto numeric, p_interes numeric) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM prestamo WHERE prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF p_fecha IS NULL OR p_fecha <= DATE '1900-01-01' THEN
    RAISE EXCEPTION 'No ha especificado la Fecha de la amortización';
  END IF;
  IF coalesce(p_numero, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el No. de la amortización';
  END IF;
  IF coalesce(p_monto, 0) < 0 OR coalesce(p_interes, 0) < 0 THEN
    RAISE EXCEPTION 'El monto y el interés de la amortización no pueden ser negativos';
  END IF;
  IF coalesce(p_monto, 0) = 0 AND coalesce(p_interes, 0) = 0 THEN
    RAISE EXCEPTION 'No ha especificado el monto ni el interés de la amortización';
  END IF;
  IF EXISTS (SELECT 1 FROM amortizacion a WHERE a.prestamoid = p_prestamoid AND a.numero = p_numero
                AND a.amortizacionid <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'Ya existe la amortización % del préstamo %', p_numero, p_prestamoid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaamortizacion(integer,integer,date,integer,numeric,numeric) FROM PUBLIC;

-- Instalments are typed by hand only on a request or an authorised loan
-- (fverificaprestamoabierto; on an authorised loan with the authorisation,
-- fautorizacambioprestamo): once paid out, the table changes only by the
-- operations that rebuild it by the loan's rules (the disbursement, a
-- regeneration before any movement) or record what was paid on it.
--
-- What the officer types of an instalment is its number, its due date and
-- its capital; its interest is the loan's terms' (finteresamortizacion on
-- the balance its period owes, fcalendarioregla): a typed interest that is
-- not that figure is refused, naming it. Each hand write then brings the
-- rest of the table to its terms (fajustaamortizaciones): the balance,
-- interest, IVA and total of every instalment (an instalment's capital
-- moves the balance of those after it), and the loan's maturity to its
-- last due date.

-- The interest an instalment numbered p_numero of loan p_prestamoid owes
-- by its terms, the instalment p_id (NULL: a new one) left out of the
-- capital before it.
CREATE FUNCTION finteresamortizacionprestamo(p_prestamoid integer, p_id integer, p_numero integer)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT finteresamortizacion(pa.tipotablaamortizacion, p.monto,
           p.monto - coalesce((SELECT sum(a.monto) FROM amortizacion a
                                WHERE a.prestamoid = p.prestamoid AND a.numero < p_numero
                                  AND a.amortizacionid IS DISTINCT FROM p_id), 0),
           ftasaperiodo(p.tasanormal::numeric, fdiasperiodo(p.periododias, p.quincenal)))
    FROM prestamo p JOIN productoa pa ON pa.clave = p.producto
   WHERE p.prestamoid = p_prestamoid
$$;
REVOKE EXECUTE ON FUNCTION finteresamortizacionprestamo(integer, integer, integer) FROM PUBLIC;

-- The typed interest p_interes of instalment p_numero is its terms'.
CREATE FUNCTION fverificainteresamortizacion(p_prestamoid integer, p_id integer, p_numero integer,
    p_interes numeric) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_regla numeric := finteresamortizacionprestamo(p_prestamoid, p_id, p_numero);
BEGIN
  IF v_regla IS NOT NULL AND round(coalesce(p_interes, 0), 2) <> v_regla THEN
    RAISE EXCEPTION 'El interés de la amortización % del % es el de su tasa sobre su saldo: %, no %',
      p_numero, coalesce(fnombreprestamo(p_prestamoid), 'préstamo'), fcifra(v_regla),
      fcifra(round(coalesce(p_interes, 0), 2));
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificainteresamortizacion(integer, integer, integer, numeric) FROM PUBLIC;

-- Brings loan p_prestamoid's hand-typed table to its terms after a hand
-- write (see above): balance, interest, IVA and total of each instalment,
-- and the loan's maturity to its last due date (kept when the table is
-- empty). A total past what an amount holds is refused in words.
CREATE FUNCTION fajustaamortizaciones(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_t      numeric := ftasaivaprestamo(p_prestamoid);
  v_nombre text := fnombreprestamo(p_prestamoid);
  v_ultima date;
BEGIN
  UPDATE amortizacion a
     SET saldoinicial = r.saldo, interes = r.interesregla, iva = round(r.interesregla * v_t, 2),
         total = fverificacabe(r.capital + r.interesregla + round(r.interesregla * v_t, 2),
                               'El total de la amortización ' || r.numero || ' del ' || coalesce(v_nombre, 'préstamo'))
    FROM fcalendarioregla(p_prestamoid) r
   WHERE a.amortizacionid = r.amortizacionid
     AND (a.saldoinicial, a.interes, a.iva, a.total)
         IS DISTINCT FROM (r.saldo, r.interesregla, round(r.interesregla * v_t, 2),
                           r.capital + r.interesregla + round(r.interesregla * v_t, 2));
  SELECT max(a.fecha) INTO v_ultima FROM amortizacion a WHERE a.prestamoid = p_prestamoid;
  IF v_ultima IS NOT NULL THEN
    UPDATE prestamo p SET fechavencimiento = v_ultima
     WHERE p.prestamoid = p_prestamoid AND p.fechavencimiento IS DISTINCT FROM v_ultima;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fajustaamortizaciones(integer) FROM PUBLIC;

-- An instalment added by hand: its interest is its terms', its IVA and
-- total follow the rule of samortizacionregenerar; its opening balance is
-- the loan's amount less the capital of the instalments numbered before
-- it. A total or an opening
-- balance past what an amount holds is refused in words (fverificacabe).
CREATE FUNCTION iamortizacion(p_prestamoid integer, p_fecha date, p_numero integer,
    p_monto numeric, p_interes numeric)
RETURNS TABLE(amortizacionid integer) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_monto   numeric := round(p_monto, 2);
  v_interes numeric := round(p_interes, 2);
  v_iva     numeric;
  v_saldo   numeric;
  v_id      integer;
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto, p_interes);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidaamortizacion(NULL, p_prestamoid, p_fecha, p_numero, p_monto, p_interes);
  PERFORM fverificaprestamoabierto(p_prestamoid,
    'su tabla de amortización ya no se edita a mano (solo la de una solicitud o un préstamo autorizado)');
  PERFORM fautorizacambioprestamo(p_prestamoid, 'su tabla de amortización');
  PERFORM fverificainteresamortizacion(p_prestamoid, NULL, p_numero, v_interes);
  v_iva := round(v_interes * ftasaivaprestamo(p_prestamoid), 2);
  SELECT p.monto - coalesce((SELECT sum(a.monto) FROM amortizacion a
                              WHERE a.prestamoid = p_prestamoid AND a.numero < p_numero), 0)
    INTO v_saldo FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  INSERT INTO amortizacion(prestamoid, fecha, saldoinicial, monto, interes, iva, total, numero,
                           fechamoratorio)
  VALUES (p_prestamoid, p_fecha,
          fverificacabe(v_saldo, 'El saldo inicial de la amortización ' || p_numero || ' del '
                                 || fnombreprestamo(p_prestamoid)),
          v_monto, v_interes, v_iva,
          fverificacabe(v_monto + v_interes + v_iva, 'El total de la amortización ' || p_numero || ' del '
                                                     || fnombreprestamo(p_prestamoid)),
          p_numero, p_fecha)
  RETURNING amortizacion.amortizacionid INTO v_id;
  PERFORM fajustaamortizaciones(p_prestamoid);
  RETURN QUERY SELECT v_id;
END
$$;

-- An instalment on which something was paid or waived cannot be changed,
-- and an instalment stays with its loan; its interest is its terms'.
CREATE FUNCTION uamortizacion(p_id integer, p_prestamoid integer, p_fecha date, p_numero integer,
    p_monto numeric, p_interes numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_monto   numeric := round(p_monto, 2);
  v_interes numeric := round(p_interes, 2);
  v_iva     numeric;
  v_a       amortizacion%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto, p_interes);
  PERFORM fverificafechas(p_fecha);
  SELECT * INTO v_a FROM amortizacion a WHERE a.amortizacionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la amortización %', p_id;
  END IF;
  IF p_prestamoid IS DISTINCT FROM v_a.prestamoid THEN
    RAISE EXCEPTION 'La amortización % es del %: no pasa a otro préstamo', v_a.numero,
      fnombreprestamo(v_a.prestamoid);
  END IF;
  PERFORM fverificaprestamoabierto(v_a.prestamoid,
    'su tabla de amortización ya no se edita a mano (solo la de una solicitud o un préstamo autorizado)');
  PERFORM fautorizacambioprestamo(v_a.prestamoid, 'su tabla de amortización');
  IF famortizacionconabonos(p_id) THEN
    RAISE EXCEPTION 'La amortización % ya tiene abonos: no se puede cambiar', p_numero;
  END IF;
  PERFORM fvalidaamortizacion(p_id, p_prestamoid, p_fecha, p_numero, p_monto, p_interes);
  PERFORM fverificainteresamortizacion(p_prestamoid, p_id, p_numero, v_interes);
  v_iva := round(v_interes * ftasaivaprestamo(p_prestamoid), 2);
  UPDATE amortizacion a SET prestamoid = p_prestamoid, fecha = p_fecha, numero = p_numero,
         monto = v_monto, interes = v_interes, iva = v_iva,
         total = fverificacabe(v_monto + v_interes + v_iva, 'El total de la amortización ' || p_numero
                                                            || ' del ' || fnombreprestamo(p_prestamoid)),
         fechamoratorio = p_fecha
   WHERE a.amortizacionid = p_id;
  PERFORM fajustaamortizaciones(p_prestamoid);
  RETURN p_id;
END
$$;

CREATE FUNCTION damortizacion(p_id integer) RETURNS TABLE(amortizacionid integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_prestamo integer;
BEGIN
  PERFORM fverificapermiso(501);
  SELECT a.prestamoid INTO v_prestamo FROM amortizacion a WHERE a.amortizacionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la amortización %: nada se eliminó', coalesce(p_id::text, '(ninguna)');
  END IF;
  PERFORM fverificaprestamoabierto(v_prestamo,
    'su tabla de amortización ya no se edita a mano (solo la de una solicitud o un préstamo autorizado)');
  PERFORM fautorizacambioprestamo(v_prestamo, 'su tabla de amortización');
  IF famortizacionconabonos(p_id) THEN
    RAISE EXCEPTION 'La amortización ya tiene abonos: no se puede eliminar';
  END IF;
  DELETE FROM amortizacion a WHERE a.amortizacionid = p_id;
  IF FOUND THEN
    PERFORM fajustaamortizaciones(v_prestamo);
    RETURN QUERY SELECT p_id;
  END IF;
END
$$;
