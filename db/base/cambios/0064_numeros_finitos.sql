-- No table holds a number that is not one, or a day that is not a day.
-- PostgreSQL's numeric and double precision take 'NaN' (greater than every
-- number and equal to itself, so "monto > 0" lets it through) and the
-- infinities; date and timestamp take 'infinity' and '-infinity'. Every
-- column of those types in every table gets a check that refuses them,
-- whoever writes the row, with a worded message that names the table and
-- the column.
--
-- An upgrade that finds such a value already stored stops here, naming the
-- table and the row (its primary key), and changes nothing: the value is
-- put right by hand (from the documents of the operation) and the upgrade
-- run again.
--
-- The checks cost two comparisons per column on a sound value; the raising
-- function is reached only for a value that is refused (the OR stops at its
-- first true term). Tables made by later change files carry the same check
-- on their columns of these types (the tests list any column without one).

-- The refusals the checks raise. They belong to the tables (the checks use
-- them), so only a change file changes them.
CREATE FUNCTION frechazanumero(p_tabla text, p_columna text, p_valor numeric) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_valor IS NULL OR (p_valor > '-Infinity'::numeric AND p_valor < 'Infinity'::numeric) THEN
    RETURN true;
  END IF;
  RAISE EXCEPTION 'El valor «%» no es válido en %.%: un importe, una tasa o una cantidad es un número finito',
    p_valor, p_tabla, p_columna
    USING ERRCODE = 'check_violation';
END
$$;
REVOKE EXECUTE ON FUNCTION frechazanumero(text, text, numeric) FROM PUBLIC;

CREATE FUNCTION frechazafecha(p_tabla text, p_columna text, p_valor text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_valor IS NULL OR p_valor NOT IN ('infinity', '-infinity') THEN
    RETURN true;
  END IF;
  RAISE EXCEPTION 'La fecha «%» no es válida en %.%: una fecha es un día del calendario',
    p_valor, p_tabla, p_columna
    USING ERRCODE = 'check_violation';
END
$$;
REVOKE EXECUTE ON FUNCTION frechazafecha(text, text, text) FROM PUBLIC;

DO $$
DECLARE
  t        record;
  c        record;
  v_malos  text;
  v_checks text[];
  v_llave  text;
  v_fila   text;
  v_cual   text;
BEGIN
  FOR t IN
    SELECT k.oid, k.relname
      FROM pg_class k
     WHERE k.relnamespace = 'public'::regnamespace AND k.relkind IN ('r', 'p')
       AND NOT k.relispartition
     ORDER BY k.relname
  LOOP
    v_malos := NULL;
    v_checks := '{}';
    FOR c IN
      SELECT a.attname, a.atttypid::regtype::text AS tipo
        FROM pg_attribute a
       WHERE a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped
         AND a.atttypid IN ('numeric'::regtype, 'float8'::regtype, 'float4'::regtype, 'date'::regtype,
                            'timestamp'::regtype, 'timestamptz'::regtype)
       ORDER BY a.attnum
    LOOP
      IF c.tipo IN ('numeric', 'double precision', 'real') THEN
        v_cual := format('(%1$I > ''-Infinity''::%2$s AND %1$I < ''Infinity''::%2$s)', c.attname, c.tipo);
        v_checks := v_checks || format(
          'ADD CONSTRAINT %I CHECK (%I IS NULL OR %s OR frechazanumero(%L, %L, %I::numeric))',
          left(t.relname || '_' || c.attname, 55) || '_finito', c.attname, v_cual, t.relname, c.attname,
          c.attname);
      ELSE
        v_cual := format('isfinite(%I)', c.attname);
        v_checks := v_checks || format(
          'ADD CONSTRAINT %I CHECK (%I IS NULL OR %s OR frechazafecha(%L, %L, %I::text))',
          left(t.relname || '_' || c.attname, 55) || '_finito', c.attname, v_cual, t.relname, c.attname,
          c.attname);
      END IF;
      v_malos := coalesce(v_malos || ' OR ', '') ||
                 format('(%I IS NOT NULL AND NOT %s)', c.attname, v_cual);
    END LOOP;
    CONTINUE WHEN v_malos IS NULL;

    -- A value already stored that the check would refuse: say where.
    SELECT coalesce(string_agg(format('%I::text', a.attname), ' || '', '' || ' ORDER BY x.n), 'ctid::text')
      INTO v_llave
      FROM pg_index i
      CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY x(attnum, n)
      JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = x.attnum
     WHERE i.indrelid = t.oid AND i.indisprimary;
    EXECUTE format('SELECT %s FROM %I WHERE %s LIMIT 1', coalesce(v_llave, 'ctid::text'), t.relname, v_malos)
      INTO v_fila;
    IF v_fila IS NOT NULL THEN
      RAISE EXCEPTION 'La tabla % guarda un número que no lo es (NaN o infinito) o una fecha infinita en la fila %: corríjala y actualice de nuevo; no se cambió nada',
        t.relname, v_fila;
    END IF;

    EXECUTE format('ALTER TABLE %I %s', t.relname, array_to_string(v_checks, ', '));
  END LOOP;
END
$$;
