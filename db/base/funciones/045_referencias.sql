-- A reference to a catalogue row that does not exist, refused whoever
-- writes the row, where the column has no foreign key because 0 (or NULL)
-- in it means "none": a guarantor who is not a member, a loan with no
-- funding source, a branch with no region. A key of text (a user's series,
-- a product's key) is checked the same way, a blank text meaning "none":
-- a loan's promoter, a contract's product.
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
-- SHARE) until commit, so that nobody deletes it meanwhile; the other side,
-- a catalogue row deleted (or its key changed) while rows name it, is
-- treferenciada's, below. Its words name the field and the value: those of
-- restriccionpalabras under '<table>_<column>_ref' (with %s where the value
-- goes), else made from the field's label. Loading and maintenance (a
-- superuser's session) pass, as in the other rules' triggers.
--
-- A text key is compared as its catalogue's type compares it (a series is
-- char(3): "AB" and "AB " are one user), and its value without trailing
-- blanks.
--
-- What "none" is in a reference: NULL, and 0 for a numeric key or a blank
-- text for a text key.
CREATE FUNCTION freferencianinguna(p_valor text, p_texto boolean) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_valor IS NULL OR CASE WHEN p_texto THEN btrim(p_valor) = '' ELSE p_valor = '0' END
$$;
REVOKE EXECUTE ON FUNCTION freferencianinguna(text, boolean) FROM PUBLIC;

-- The type of a catalogue's key, as a cast names it (pg_catalog.bpchar,
-- without a length that would cut the value), and whether it is text.
CREATE FUNCTION freferenciallave(p_catalogo text, p_llave text, OUT tipo text, OUT texto boolean)
LANGUAGE sql STABLE AS $$
  SELECT format('%I.%I', n.nspname, t.typname), t.typcategory = 'S'
    FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace n ON n.oid = t.typnamespace
   WHERE a.attrelid = to_regclass(format('public.%I', p_catalogo)) AND a.attname = p_llave AND NOT a.attisdropped
$$;
REVOKE EXECUTE ON FUNCTION freferenciallave(text, text) FROM PUBLIC;

CREATE FUNCTION treferencia() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_nuevo    jsonb;
  v_viejo    jsonb;
  v_columna  text;
  v_valor    text;
  v_texto    boolean;
  v_tipo     text;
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
    CONTINUE WHEN v_valor IS NULL;
    CONTINUE WHEN v_viejo IS NOT NULL AND (v_viejo ->> v_columna) IS NOT DISTINCT FROM v_valor;
    SELECT l.tipo, l.texto INTO v_tipo, v_texto FROM freferenciallave(TG_ARGV[3 * i + 1], TG_ARGV[3 * i + 2]) l;
    CONTINUE WHEN freferencianinguna(v_valor, v_texto);
    IF v_texto THEN
      v_valor := rtrim(v_valor);
    END IF;
    -- A row that names itself (a savings product that is its own yield's).
    CONTINUE WHEN TG_ARGV[3 * i + 1] = TG_TABLE_NAME AND rtrim(v_nuevo ->> TG_ARGV[3 * i + 2]) = v_valor;
    v_existe := NULL;
    EXECUTE format('SELECT true FROM %I WHERE %I = $1::%s FOR KEY SHARE', TG_ARGV[3 * i + 1], TG_ARGV[3 * i + 2], v_tipo)
      INTO v_existe USING v_valor;
    CONTINUE WHEN v_existe;
    SELECT r.palabras INTO v_palabras FROM restriccionpalabras r
     WHERE r.tabla = TG_TABLE_NAME AND r.restriccion = TG_TABLE_NAME || '_' || v_columna || '_ref';
    RAISE EXCEPTION USING
      MESSAGE = coalesce(replace(v_palabras, '%s', v_valor),
                         format(CASE WHEN v_texto THEN 'El dato «%s» no corresponde a ningún registro: no existe la clave %s'
                                     ELSE 'El dato «%s» no corresponde a ningún registro: no existe el número %s' END,
                                fetiquetacampo(TG_TABLE_NAME, v_columna), v_valor)),
      ERRCODE = 'foreign_key_violation', TABLE = TG_TABLE_NAME, COLUMN = v_columna;
  END LOOP;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION treferencia() FROM PUBLIC;

-- The other side of those references: a catalogue row that rows still name
-- is not deleted, nor is its key changed, as a foreign key refuses it. One
-- trigger per catalogue, AFTER DELETE OR UPDATE OF its key (after, so that
-- the rows its own delete takes with it are gone), with the key column as
-- first argument
-- and, after it, the pairs (table, column) of the references to it that no
-- write checks because the function writes them itself (the user who
-- acted, fverificaserie):
--
--   CREATE TRIGGER usuario_referenciada AFTER DELETE OR UPDATE OF serie ON usuario
--     FOR EACH ROW EXECUTE FUNCTION treferenciada('serie', 'abono', 'usuario', ...);
--
-- The references treferencia checks are read from its triggers, so a new
-- one is covered here too. The refusal says which rows name it, in the
-- words of a foreign key's (ftextorestriccion): "No puede eliminarse: lo
-- nombran registros de «…», que se conservan". Loading and maintenance (a
-- superuser's session) pass.
CREATE FUNCTION treferenciada() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_llave   text := TG_ARGV[0];
  v_valor   text := to_jsonb(OLD) ->> TG_ARGV[0];
  v_tipo    text;
  v_texto   boolean;
  v_hay     boolean;
  r         record;
BEGIN
  IF fsuperusuario() THEN
    RETURN NULL;
  END IF;
  SELECT l.tipo, l.texto INTO v_tipo, v_texto FROM freferenciallave(TG_TABLE_NAME, v_llave) l;
  IF TG_OP = 'UPDATE' THEN
    EXECUTE format('SELECT ($1).%1$I = ($2).%1$I', v_llave) INTO v_hay USING OLD, NEW;
    IF v_hay THEN
      RETURN NULL;
    END IF;
  END IF;
  IF freferencianinguna(v_valor, v_texto) THEN
    RETURN NULL;
  END IF;
  FOR r IN
    SELECT x.tabla, x.columna
      FROM (SELECT TG_ARGV[2 * i - 1] AS tabla, TG_ARGV[2 * i] AS columna
              FROM generate_series(1, (TG_NARGS - 1) / 2) i
            UNION
            SELECT t.tgrelid::regclass::text, a[3 * i + 1]
              FROM pg_trigger t
             CROSS JOIN LATERAL (SELECT string_to_array(rtrim(encode(t.tgargs, 'escape'), '\000'), '\000') a) x
             CROSS JOIN LATERAL generate_series(0, t.tgnargs / 3 - 1) i
             WHERE t.tgfoid = 'treferencia'::regproc AND a[3 * i + 2] = TG_TABLE_NAME
               AND a[3 * i + 3] = v_llave) x
     ORDER BY 1, 2
  LOOP
    IF v_texto THEN
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE rtrim(%I::text) = $1)', r.tabla, r.columna)
        INTO v_hay USING rtrim(v_valor);
    ELSE
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1::bigint)', r.tabla, r.columna)
        INTO v_hay USING v_valor;
    END IF;
    IF v_hay THEN
      RAISE EXCEPTION USING
        MESSAGE = format(CASE WHEN TG_OP = 'DELETE' THEN 'No puede eliminarse: lo nombran registros de «%s», que se conservan'
                              ELSE 'No puede cambiarse su «%2$s»: lo nombran registros de «%1$s», que se conservan' END,
                         fetiquetacampo(r.tabla, ''), fetiquetacampo(TG_TABLE_NAME, v_llave)),
        ERRCODE = 'foreign_key_violation', TABLE = r.tabla, COLUMN = r.columna;
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION treferenciada() FROM PUBLIC;
