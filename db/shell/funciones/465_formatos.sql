-- The route of a document: its row's tipoformato, 0 when it has no row.
CREATE FUNCTION ftipoformato(p_documento text) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT f.tipoformato FROM formatodocumento f WHERE f.documento = p_documento), 0);
$$;

-- The form-kind function of each printed form: one row, one integer, 0 for
-- the markup route and 1 for the fill route, read from formatodocumento.
CREATE FUNCTION fsolicitudtipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT ftipoformato('solicitud')
$$;
CREATE FUNCTION fchecklisttipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT ftipoformato('checklist')
$$;
CREATE FUNCTION favisoprivacidadtipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT ftipoformato('avisoprivacidad')
$$;
CREATE FUNCTION fsolicitudprestamotipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('solicitudprestamo')
$$;
CREATE FUNCTION fpagareindividualtipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('pagareindividual')
$$;
CREATE FUNCTION fcontratoindividualtipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('contratoindividual')
$$;
CREATE FUNCTION fverificaciontipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('verificacion')
$$;
CREATE FUNCTION fchecklistprestamotipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('checklistprestamo')
$$;
CREATE FUNCTION fsolicitudprestamogrupaltipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('solicitudprestamogrupal')
$$;
CREATE FUNCTION fpagaregrupaltipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('pagaregrupal')
$$;
CREATE FUNCTION fcontratogrupaltipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT ftipoformato('contratogrupal')
$$;
CREATE FUNCTION fcontratoinversiontipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT ftipoformato('contratoinversion')
$$;
CREATE FUNCTION rpolizachequetipoformato() RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT ftipoformato('polizacheque')
$$;

-- FDF text. pdftk reads the strings of an FDF file as PDFDocEncoding, or as
-- UTF-16BE when they start with the byte-order mark; the client writes the
-- text into the data file in UTF-8. To reach pdftk byte for byte whatever
-- the file's encoding, the composers write FDF in ASCII only:
--   * a value of printable ASCII goes as a literal string, "(...)", with
--     "\", "(" and ")" escaped by a backslash;
--   * any other value (accents, "ñ", line breaks) goes as a hex string of
--     its UTF-16BE code units after the mark FEFF: "Ñu" is <FEFF00D10075>;
--     characters beyond U+FFFF take their surrogate pair;
--   * NULL is the empty string "()".
-- Field names go as literal strings and must be printable ASCII: pdftk
-- matches a template's field only by a literal name.
CREATE FUNCTION ffdfcadena(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN p_texto IS NULL OR p_texto = '' THEN '()'
    WHEN p_texto ~ '^[ -~]*$' THEN '(' || regexp_replace(p_texto, '([\\()])', '\\\1', 'g') || ')'
    ELSE '<FEFF' || (
      SELECT string_agg(
               CASE WHEN c < 65536 THEN lpad(upper(to_hex(c)), 4, '0')
                    ELSE upper(to_hex(55296 + ((c - 65536) >> 10)))
                         || upper(to_hex(56320 + ((c - 65536) & 1023)))
               END, '' ORDER BY i)
        FROM (SELECT i, ascii(substr(p_texto, i, 1)) AS c
                FROM generate_series(1, length(p_texto)) AS i) AS s) || '>'
  END;
$$;

-- The whole FDF document of a form, fields in the order given: the header,
-- one "<< /T (name) /V value >>" line per field, the trailer; lines joined
-- by CR LF, no line end after "%%EOF" (the client adds it). The two arrays
-- pair names and values one to one.
CREATE FUNCTION ffdf(p_campos text[], p_valores text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_lineas text[] := ARRAY['%FDF-1.2', '1 0 obj', '<< /FDF << /Fields ['];
  v_n      integer := coalesce(array_length(p_campos, 1), 0);
BEGIN
  IF v_n <> coalesce(array_length(p_valores, 1), 0) THEN
    RAISE EXCEPTION 'El formato tiene % campos y % valores', v_n, coalesce(array_length(p_valores, 1), 0);
  END IF;
  FOR i IN 1 .. v_n LOOP
    IF p_campos[i] IS NULL OR p_campos[i] !~ '^[!-~]+$' OR p_campos[i] ~ '[\\()]' THEN
      RAISE EXCEPTION 'Nombre de campo no válido para el formato: %', coalesce(p_campos[i], 'NULL');
    END IF;
    v_lineas := v_lineas || ('<< /T (' || p_campos[i] || ') /V ' || ffdfcadena(p_valores[i]) || ' >>');
  END LOOP;
  v_lineas := v_lineas || ARRAY[']', '>> >>', 'endobj', 'trailer', '<< /Root 1 0 R >>', '%%EOF'];
  RETURN array_to_string(v_lineas, E'\r\n');
END
$$;

-- Helpers of the composers, not called by the client.
REVOKE EXECUTE ON FUNCTION ftipoformato(text), ffdfcadena(text), ffdf(text[], text[]) FROM PUBLIC;

-- A text in lines for a printed layout, broken between words: line k is at
-- most p_anchos[k] columns wide, and the lines past the last width take
-- that last width (ARRAY[40]: every line 40). Runs of blanks and line
-- breaks count as one blank, blanks at either end are dropped, and a word
-- longer than its line is cut at the line's end and goes on in the next.
-- Nothing of the text is left out: the lines joined by blanks give it back
-- (but for the cut words). An empty text gives no line.
CREATE FUNCTION fpartelineas(p_texto text, p_anchos integer[]) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_out   text[] := '{}';
  v_linea text := '';
  v_p     text;
  v_n     integer := coalesce(array_length(p_anchos, 1), 0);
  v_ancho integer;
BEGIN
  IF v_n = 0 OR EXISTS (SELECT 1 FROM unnest(p_anchos) a WHERE a IS NULL OR a < 1) THEN
    RAISE EXCEPTION 'Anchos de renglón no válidos: %', coalesce(p_anchos::text, 'NULL');
  END IF;
  FOREACH v_p IN ARRAY regexp_split_to_array(btrim(coalesce(p_texto, ''), E' \t\r\n'), '\s+') LOOP
    CONTINUE WHEN v_p = '';
    v_ancho := p_anchos[least(coalesce(array_length(v_out, 1), 0) + 1, v_n)];
    IF v_linea <> '' AND length(v_linea) + 1 + length(v_p) <= v_ancho THEN
      v_linea := v_linea || ' ' || v_p;
      CONTINUE;
    END IF;
    IF v_linea <> '' THEN
      v_out := v_out || v_linea;
      v_ancho := p_anchos[least(array_length(v_out, 1) + 1, v_n)];
    END IF;
    WHILE length(v_p) > v_ancho LOOP
      v_out := v_out || left(v_p, v_ancho);
      v_p := substr(v_p, v_ancho + 1);
      v_ancho := p_anchos[least(array_length(v_out, 1) + 1, v_n)];
    END LOOP;
    v_linea := v_p;
  END LOOP;
  IF v_linea <> '' THEN
    v_out := v_out || v_linea;
  END IF;
  RETURN v_out;
END
$$;
REVOKE EXECUTE ON FUNCTION fpartelineas(text, integer[]) FROM PUBLIC;
