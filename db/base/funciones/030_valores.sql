-- The values a function takes from its caller, checked before anything
-- else is done with them. Every function users may execute that takes an
-- amount, a rate, a quantity or a date passes them here right after its
-- permission check (the tests list any that does not):
--
--   PERFORM fverificaimportes(p_monto, p_efectivo);   -- amounts, quantities
--   PERFORM fverificatasas(p_tasa, p_tasanormal::numeric);
--   PERFORM fverificafechas(p_fecha, p_desde, p_hasta);
--   v_fecha := ffechatexto(p_fecha);                  -- a date sent as text
--
-- PostgreSQL's numeric and double precision take 'NaN', which is greater
-- than every number and equal to itself (so "p_monto > 0" lets it through),
-- and the infinities; its dates take 'infinity' and '-infinity'. None of
-- them is an amount or a day. An amount may not pass what the program
-- accepts (999,999,999,999.99, as the amount columns hold it); a rate,
-- percentage or factor may not pass what the rate columns hold
-- (999,999.999999). Refusals say what was given, in the words of the
-- client's own amount boxes. NULL passes: whether a value may be missing
-- is the function's own rule. The tables refuse such values too, whoever
-- writes them (the checks of change 0064). What a function works out of
-- such values before writing it passes fverificacabe (below).

-- The numbers given, against the largest they may be: p_nombre says what
-- they are in the refusal ("El importe", "El valor"), p_clase what such a
-- number is, p_maximo the largest as the refusal writes it.
CREATE FUNCTION fverificanumeros(p_valores numeric[], p_nombre text, p_clase text, p_maximo text)
RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_maximo numeric := replace(p_maximo, ',', '')::numeric;
  v        numeric;
BEGIN
  FOREACH v IN ARRAY p_valores LOOP
    CONTINUE WHEN v IS NULL;
    IF NOT (v > '-Infinity'::numeric AND v < 'Infinity'::numeric) THEN
      RAISE EXCEPTION '% «%» no es válido: % es un número finito', p_nombre, v, p_clase
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF abs(v) > v_maximo THEN
      RAISE EXCEPTION '% «%» es demasiado grande: el máximo es %.', p_nombre, v, p_maximo
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificanumeros(numeric[], text, text, text) FROM PUBLIC;

CREATE FUNCTION fverificaimportes(VARIADIC p_valores numeric[]) RETURNS void
LANGUAGE sql IMMUTABLE AS $$
  SELECT fverificanumeros(p_valores, 'El importe', 'un importe o una cantidad', '999,999,999,999.99')
$$;
REVOKE EXECUTE ON FUNCTION fverificaimportes(numeric[]) FROM PUBLIC;

CREATE FUNCTION fverificatasas(VARIADIC p_valores numeric[]) RETURNS void
LANGUAGE sql IMMUTABLE AS $$
  SELECT fverificanumeros(p_valores, 'El valor', 'una tasa, un porcentaje o un factor', '999,999.999999')
$$;
REVOKE EXECUTE ON FUNCTION fverificatasas(numeric[]) FROM PUBLIC;

CREATE FUNCTION fverificafechas(VARIADIC p_valores date[]) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v date;
BEGIN
  FOREACH v IN ARRAY p_valores LOOP
    CONTINUE WHEN v IS NULL;
    IF NOT isfinite(v) THEN
      RAISE EXCEPTION 'La fecha «%» no es válida: una fecha es un día del calendario', v
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechas(date[]) FROM PUBLIC;

-- A figure as the windows write it: the thousands separated by commas and
-- p_decimales decimals ("-1,000,000,372,510.49").
CREATE FUNCTION fcifra(p_valor numeric, p_decimales integer DEFAULT 2) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT to_char(round(p_valor, p_decimales), 'FM999,999,999,999,999,999,999,999,999,990'
                 || CASE WHEN p_decimales > 0 THEN '.' || repeat('0', p_decimales) ELSE '' END)
$$;
REVOKE EXECUTE ON FUNCTION fcifra(numeric, integer) FROM PUBLIC;

-- What a function works out from values that each passed their check, and
-- then writes, may still not fit its column: a contract holding 372,510.50
-- that takes a deposit of 999,999,999,999.99, an instalment's interest
-- worked from the largest rate and amount a loan takes, a month's interest
-- of a loan, a year's balance of an account. Such a figure goes through
--
--   fverificacabe(v_saldo, 'El saldo del contrato 000018')
--
-- before it is written (a statement may write what it returns): beyond the
-- most its column holds (p_maximo: 999,999,999,999.99 for the amount
-- columns, numeric(14,2); 99,999,999,999,999.99 for the books' balances,
-- numeric(16,2)) either way, it is refused in words, "El saldo del
-- contrato 000018 pasaría de 999,999,999,999.99, lo más que el sistema
-- puede guardar: sería 1,000,000,372,510.49", and nothing is written,
-- instead of the raw "desbordamiento de campo numeric". The code is 22023,
-- as for an amount past the largest one a function takes
-- (fverificaimportes): every session, the client's included, reads the
-- words, where the client puts its own general sentence in place of the
-- server's 22003. A figure that fits costs one comparison: this is an SQL
-- function the planner puts in line, and the words are made only for a
-- figure refused. NULL passes.
CREATE FUNCTION fexcedemaximo(p_valor numeric, p_que text, p_maximo numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RAISE EXCEPTION '% pasaría de %, lo % que el sistema puede guardar: sería %',
    p_que, fcifra(sign(p_valor) * p_maximo, scale(p_maximo)), CASE WHEN p_valor < 0 THEN 'menos' ELSE 'más' END,
    fcifra(p_valor, scale(p_maximo))
    USING ERRCODE = 'invalid_parameter_value';
END
$$;
REVOKE EXECUTE ON FUNCTION fexcedemaximo(numeric, text, numeric) FROM PUBLIC;

CREATE FUNCTION fverificacabe(p_valor numeric, p_que text, p_maximo numeric DEFAULT 999999999999.99)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN abs(p_valor) > p_maximo THEN fexcedemaximo(p_valor, p_que, p_maximo) ELSE p_valor END
$$;
REVOKE EXECUTE ON FUNCTION fverificacabe(numeric, text, numeric) FROM PUBLIC;

-- A date that comes as text (the windows that send a date as they show
-- it): dd/mm/yyyy or yyyy-mm-dd, read explicitly in either form whatever
-- the session's DateStyle; NULL for a blank text. PostgreSQL's own reading
-- (::date) also takes 'epoch', 'today', 'infinity' and 'allballs', and
-- to_date reads "00/00/0000" as a day of the year 1 before Christ: none of
-- them is a day typed in a date box. Anything but a day of the calendar in
-- one of the two forms is refused in the words of the date checks (22023);
-- the day read then passes fverificafechas, as a date argument does. What
-- the day may be (today only, not after today, not the records' empty
-- date 01/01/1900) is each function's own rule. Every function users may
-- execute that takes a date as text reads it here (the tests list any
-- that does not).
CREATE FUNCTION ffechatexto(p_texto text) RETURNS date
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_t text := btrim(coalesce(p_texto, ''));
  v   text[];
  v_a integer;
  v_m integer;
  v_d integer;
  v_f date;
BEGIN
  IF v_t = '' THEN
    RETURN NULL;
  END IF;
  v := regexp_match(v_t, '^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$');
  IF v IS NOT NULL THEN
    v_d := v[1];
    v_m := v[2];
    v_a := v[3];
  ELSE
    v := regexp_match(v_t, '^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$');
    IF v IS NOT NULL THEN
      v_a := v[1];
      v_m := v[2];
      v_d := v[3];
    END IF;
  END IF;
  IF v_a >= 1 AND v_m BETWEEN 1 AND 12 AND v_d >= 1
     AND v_d <= extract(day FROM make_date(v_a, v_m, 1) + interval '1 month - 1 day') THEN
    v_f := make_date(v_a, v_m, v_d);
    PERFORM fverificafechas(v_f);
    RETURN v_f;
  END IF;
  RAISE EXCEPTION 'La fecha «%» no es válida: una fecha es un día del calendario, escrito día/mes/año (28/02/2026) o año-mes-día (2026-02-28)',
    v_t
    USING ERRCODE = 'invalid_parameter_value';
END
$$;
REVOKE EXECUTE ON FUNCTION ffechatexto(text) FROM PUBLIC;
