-- The words of a refusal that reached the program in the database's own
-- terms. Every call the program sends goes through one place (the data
-- layer's Send); when the server answers a call with a broken rule of a
-- table (class 23) or a value its field does not admit (class 22) that no
-- function worded, the program asks here for the system's words: the
-- field as its window labels it, or the rule's own words (ftextorestriccion),
-- and words of the error's class when the rule has none. So a function of
-- any name, writing any table, answers staff as the editors do.
--
-- The message tells a delete refused by a row that still names the deleted
-- one (it names the referenced table) from a new row naming nothing.
CREATE FUNCTION fpalabraserror(p_estado text, p_restriccion text, p_tabla text,
    p_columna text, p_mensaje text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_referida text;
  v_borrado  boolean := false;
BEGIN
  PERFORM fverificausuario();  -- every user: the program words any refusal of the server the same way
  IF p_estado = '23503' AND coalesce(p_restriccion, '') <> '' AND coalesce(p_tabla, '') <> '' THEN
    SELECT c.relname INTO v_referida
      FROM pg_constraint k JOIN pg_class c ON c.oid = k.confrelid
     WHERE k.conname = p_restriccion AND k.conrelid = to_regclass(format('public.%I', p_tabla));
    v_borrado := v_referida IS NOT NULL AND v_referida <> p_tabla
                 AND (position('«' || v_referida || '»' IN coalesce(p_mensaje, '')) > 0
                      OR position('"' || v_referida || '"' IN coalesce(p_mensaje, '')) > 0);
  END IF;
  RETURN coalesce(ftextorestriccion(p_estado, p_restriccion, p_tabla, p_columna, v_borrado),
                  ftextoerrordato(p_estado));
END
$$;
