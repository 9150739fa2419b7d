-- The refusal of a value outside a field's list, for the checks of tables
-- whose writers do not word the table's rules themselves: the check raises
-- the field's own words (given by the check) instead of the server's
-- "violates check constraint". It belongs to the tables (the checks use
-- it), so only a change file changes it.
CREATE FUNCTION frechazavalor(p_palabras text, p_valor text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_valor IS NULL THEN
    RETURN true;
  END IF;
  RAISE EXCEPTION '%, no %', p_palabras, p_valor USING ERRCODE = 'check_violation';
END
$$;
REVOKE EXECUTE ON FUNCTION frechazavalor(text, text) FROM PUBLIC;
