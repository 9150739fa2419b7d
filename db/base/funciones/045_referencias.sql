-- A reference to a catalogue row that does not exist, refused whoever
-- writes the row, where the column has no foreign key because 0 (or NULL)
-- in it means "none": a guarantor who is not a member, a loan with no
-- funding source, a branch with no region.
--
-- One trigger per table, BEFORE INSERT OR UPDATE, with the columns it
-- checks as argument triples (column, catalogue table, catalogue key):
--
--   CREATE TRIGGER aval_referencias BEFORE INSERT OR UPDATE ON aval
--     FOR EACH ROW EXECUTE FUNCTION treferencia('coloniaid', 'colonia', 'coloniaid', ...);
--
-- As a foreign key does, it checks a value when the row is written and when
-- the value changes (a row an earlier version stored keeps saving while its
-- reference stays as it was), and holds the catalogue row it found (FOR KEY
-- SHARE) until commit, so that nobody deletes it meanwhile. Its words name
-- the field and the value: those of restriccionpalabras under
-- '<table>_<column>_ref' (with %s where the value goes), else made from the
-- field's label. Loading and maintenance (a superuser's session) pass, as
-- in the other rules' triggers.
CREATE FUNCTION treferencia() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_nuevo    jsonb;
  v_viejo    jsonb;
  v_columna  text;
  v_valor    text;
  v_palabras text;
  v_existe   boolean;
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  v_nuevo := to_jsonb(NEW);
  IF TG_OP = 'UPDATE' THEN
    v_viejo := to_jsonb(OLD);
  END IF;
  FOR i IN 0 .. TG_NARGS / 3 - 1 LOOP
    v_columna := TG_ARGV[3 * i];
    v_valor := v_nuevo ->> v_columna;
    CONTINUE WHEN v_valor IS NULL OR v_valor = '0';
    CONTINUE WHEN v_viejo IS NOT NULL AND (v_viejo ->> v_columna) IS NOT DISTINCT FROM v_valor;
    v_existe := NULL;
    EXECUTE format('SELECT true FROM %I WHERE %I = $1 FOR KEY SHARE', TG_ARGV[3 * i + 1], TG_ARGV[3 * i + 2])
      INTO v_existe USING v_valor::bigint;
    CONTINUE WHEN v_existe;
    SELECT r.palabras INTO v_palabras FROM restriccionpalabras r
     WHERE r.tabla = TG_TABLE_NAME AND r.restriccion = TG_TABLE_NAME || '_' || v_columna || '_ref';
    RAISE EXCEPTION USING
      MESSAGE = coalesce(replace(v_palabras, '%s', v_valor),
                         format('El dato «%s» no corresponde a ningún registro: no existe el número %s',
                                fetiquetacampo(TG_TABLE_NAME, v_columna), v_valor)),
      ERRCODE = 'foreign_key_violation', TABLE = TG_TABLE_NAME, COLUMN = v_columna;
  END LOOP;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION treferencia() FROM PUBLIC;
