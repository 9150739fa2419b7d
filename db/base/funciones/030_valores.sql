-- The values a function takes from its caller, checked before anything
-- else is done with them. Every function users may execute that takes an
-- amount, a rate, a quantity or a date passes them here right after its
-- permission check (the tests list any that does not):
--
--   PERFORM fverificaimportes(p_monto, p_efectivo);   -- amounts, quantities
--   PERFORM fverificatasas(p_tasa, p_tasanormal::numeric);
--   PERFORM fverificafechas(p_fecha, p_desde, p_hasta);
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
-- writes them (the checks of change 0064).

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
