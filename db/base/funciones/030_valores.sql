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

CREATE FUNCTION fverificaimportes(VARIADIC p_valores numeric[]) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v numeric;
BEGIN
  FOREACH v IN ARRAY p_valores LOOP
    CONTINUE WHEN v IS NULL;
    IF NOT (v > '-Infinity'::numeric AND v < 'Infinity'::numeric) THEN
      RAISE EXCEPTION 'El importe «%» no es válido: un importe o una cantidad es un número finito', v
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF abs(v) > 999999999999.99 THEN
      RAISE EXCEPTION 'El importe «%» es demasiado grande: el máximo es 999,999,999,999.99.', v
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaimportes(numeric[]) FROM PUBLIC;

CREATE FUNCTION fverificatasas(VARIADIC p_valores numeric[]) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v numeric;
BEGIN
  FOREACH v IN ARRAY p_valores LOOP
    CONTINUE WHEN v IS NULL;
    IF NOT (v > '-Infinity'::numeric AND v < 'Infinity'::numeric) THEN
      RAISE EXCEPTION 'El valor «%» no es válido: una tasa, un porcentaje o un factor es un número finito', v
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF abs(v) > 999999.999999 THEN
      RAISE EXCEPTION 'El valor «%» es demasiado grande: una tasa, un porcentaje o un factor llega a 999,999.999999.', v
        USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END LOOP;
END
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
