-- Values of a person's file derived from what was typed: the age, the tax
-- id (RFC) and the population registry key (CURP). The RFC and the CURP
-- follow the published rules for persons (the tax authority's algorithm
-- for the RFC with its homonym key and check digit, and the registry's
-- instructions for the CURP), summarised beside each function. A derived
-- CURP carries the differentiator the registry gives when there is no
-- homonym ('0' for people born before 2000, 'A' from 2000 on); the staff
-- correct it by hand when the person's own document says otherwise.

-- The dates of birth come as text (ffechatexto: dd/mm/yyyy or yyyy-mm-dd).
-- A blank one, or the records' empty date 01/01/1900, is no date of birth.

-- Age in whole years on the server's date; 0 for a date still to come and
-- for no date of birth.
CREATE FUNCTION fedad(p_fecha text) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 800, 801);
  SELECT CASE WHEN f.d > DATE '1900-01-01' THEN greatest(0, date_part('year', age(current_date, f.d)))::integer
              ELSE 0 END
    FROM (SELECT ffechatexto(p_fecha) AS d) f
$$;

-- The date of birth of an RFC or a CURP: refused when there is none.
CREATE FUNCTION ffechanacimientoclave(p_fecha date, p_clave text) RETURNS date
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_fecha IS NULL OR p_fecha <= DATE '1900-01-01' THEN
    RAISE EXCEPTION 'No ha especificado la Fecha de Nacimiento: el % se forma con ella', p_clave;
  END IF;
  RETURN p_fecha;
END
$$;
REVOKE EXECUTE ON FUNCTION ffechanacimientoclave(date, text) FROM PUBLIC;

-- ---------------------------------------------------------------- names
--
-- A name is read as words of letters: upper case without accents (Ñ
-- kept), '.', '-', '/' and ',' as blanks, every other sign dropped
-- ("O'Brien" reads OBRIEN, "Ma." reads MA).
CREATE FUNCTION fnombrelimpio(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(regexp_replace(
           regexp_replace(regexp_replace(fmayusculassinacentos(p_texto), '[-./,]', ' ', 'g'),
                          '[^A-ZÑ ]', '', 'g'),
           ' +', ' ', 'g'))
$$;
REVOKE EXECUTE ON FUNCTION fnombrelimpio(text) FROM PUBLIC;

-- The words of a name that count: the particles of compound surnames and
-- names (DA, DAS, DE, DEL, DER, DI, DIE, DD, EL, LA, LAS, LE, LES, LOS,
-- MAC, MC, VAN, VON, Y) are left out ("DE LA FUENTE" counts as FUENTE);
-- a name made of particles only keeps them all.
CREATE FUNCTION fpalabrasnombre(p_texto text) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_todas text[] := coalesce(string_to_array(nullif(fnombrelimpio(p_texto), ''), ' '), '{}');
  v_utiles text[] := '{}';
  v_palabra text;
BEGIN
  FOREACH v_palabra IN ARRAY v_todas LOOP
    IF v_palabra <> ALL (ARRAY['DA', 'DAS', 'DE', 'DEL', 'DER', 'DI', 'DIE', 'DD', 'EL', 'LA',
                               'LAS', 'LE', 'LES', 'LOS', 'MAC', 'MC', 'VAN', 'VON', 'Y']) THEN
      v_utiles := v_utiles || v_palabra;
    END IF;
  END LOOP;
  IF cardinality(v_utiles) = 0 THEN
    RETURN v_todas;
  END IF;
  RETURN v_utiles;
END
$$;
REVOKE EXECUTE ON FUNCTION fpalabrasnombre(text) FROM PUBLIC;

-- The surname that counts: the first word of it that counts ('' for none).
CREATE FUNCTION fapellidoclave(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce((fpalabrasnombre(p_texto))[1], '')
$$;
REVOKE EXECUTE ON FUNCTION fapellidoclave(text) FROM PUBLIC;

-- The given name that counts: the first one, except that MARIA (MA, M) and
-- JOSE (J) followed by another name give way to it ("MARIA DE LOS ANGELES"
-- counts as ANGELES, "JOSE LUIS" as LUIS, "MARIA" alone as MARIA).
CREATE FUNCTION fnombreclave(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_palabras text[] := fpalabrasnombre(p_texto);
BEGIN
  IF cardinality(v_palabras) = 0 THEN
    RETURN '';
  END IF;
  IF cardinality(v_palabras) > 1 AND v_palabras[1] IN ('MARIA', 'MA', 'M', 'JOSE', 'J') THEN
    RETURN v_palabras[2];
  END IF;
  RETURN v_palabras[1];
END
$$;
REVOKE EXECUTE ON FUNCTION fnombreclave(text) FROM PUBLIC;

-- The first vowel after a word's first letter ('X' when there is none).
CREATE FUNCTION fvocalinterna(p_palabra text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(substr(coalesce(p_palabra, ''), 2) FROM '[AEIOU]'), 'X')
$$;
REVOKE EXECUTE ON FUNCTION fvocalinterna(text) FROM PUBLIC;

-- The first consonant after a word's first letter ('X' when there is none).
CREATE FUNCTION fconsonanteinterna(p_palabra text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(substring(substr(coalesce(p_palabra, ''), 2) FROM '[B-DF-HJ-NP-TV-ZÑ]'), 'X')
$$;
REVOKE EXECUTE ON FUNCTION fconsonanteinterna(text) FROM PUBLIC;

-- ---------------------------------------------------------------- RFC
--
-- RFC of a person: 4 letters, the birth date yymmdd, a homonym key of two
-- characters and a check digit (13 characters).
--
-- Letters (the surname and name that count, as above):
--  1. in general: first letter of the paternal surname, its first inner
--     vowel, first letter of the maternal surname, first letter of the name;
--  2. paternal surname of one or two letters: its first letter, first
--     letter of the maternal surname, first two letters of the name
--     ("ALVARO DE LA O LOZANO": OLAL);
--  3. one surname only (whichever of the two was typed): its first two
--     letters and the first two letters of the name ("JUAN MARTINEZ": MAJU);
--  4. missing letters are X; when the four letters spell a word of the
--     inconvenient-word list, the fourth becomes X (BUEY -> BUEX).
-- Homonym key, from the whole name "PATERNO MATERNO NOMBRES" (the parts
-- typed, cleaned, one blank between them, particles included):
--  a. each character becomes two digits: blank 00, 0-9 00-09, & 10,
--     A-I 11-19, J-R 21-29, S-Z 32-39, Ñ 40; a "0" goes in front;
--  b. for each pair of neighbouring digits, the two-digit number they form
--     times the second of them; the products are added;
--  c. the last three digits of the sum, divided by 34: quotient and
--     remainder, each read in "123456789ABCDEFGHIJKLMNPQRSTUVWXYZ"
--     (0 is '1', 33 is 'Z'), are the two characters.
-- Check digit, over the first 12 characters:
--  d. values 0-9 for the digits, A-N 10-23, & 24, O-Z 25-36, blank 37,
--     Ñ 38; the value of the i-th character (from 1) times 14 - i, added;
--  e. 11 minus the sum's remainder by 11; 11 gives '0', 10 gives 'A'.
-- Worked example: EMMA GOMEZ DIAZ, born 31/12/1956 -> GODE561231GR8
-- (letters G O D E; the digits 0 17 26 24 15 39 00 14 19 11 39 00 15 24 24 11
-- give 2535, 535 = 15 x 34 + 25 -> G R; the check sum is 1026, 1026 mod 11
-- = 3, 11 - 3 = 8).

CREATE FUNCTION frfchomoclave(p_nombrecompleto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_digitos text := '0';
  v_c text;
  v_suma integer := 0;
  v_resto integer;
  k_tabla constant text := '123456789ABCDEFGHIJKLMNPQRSTUVWXYZ';
BEGIN
  FOREACH v_c IN ARRAY regexp_split_to_array(p_nombrecompleto, '') LOOP
    v_digitos := v_digitos || CASE
      WHEN v_c = ' ' THEN '00'
      WHEN v_c ~ '^[0-9]$' THEN '0' || v_c
      WHEN v_c = '&' THEN '10'
      WHEN v_c = 'Ñ' THEN '40'
      WHEN v_c BETWEEN 'A' AND 'I' THEN (ascii(v_c) - ascii('A') + 11)::text
      WHEN v_c BETWEEN 'J' AND 'R' THEN (ascii(v_c) - ascii('J') + 21)::text
      WHEN v_c BETWEEN 'S' AND 'Z' THEN (ascii(v_c) - ascii('S') + 32)::text
      ELSE '00' END;
  END LOOP;
  FOR i IN 1 .. length(v_digitos) - 1 LOOP
    v_suma := v_suma + substr(v_digitos, i, 2)::integer * substr(v_digitos, i + 1, 1)::integer;
  END LOOP;
  v_resto := v_suma % 1000;
  RETURN substr(k_tabla, v_resto / 34 + 1, 1) || substr(k_tabla, v_resto % 34 + 1, 1);
END
$$;
REVOKE EXECUTE ON FUNCTION frfchomoclave(text) FROM PUBLIC;

CREATE FUNCTION frfcdigito(p_rfc12 text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k_valores constant text := '0123456789ABCDEFGHIJKLMN&OPQRSTUVWXYZ Ñ';
  v_suma integer := 0;
  v_digito integer;
BEGIN
  FOR i IN 1 .. 12 LOOP
    v_suma := v_suma + (strpos(k_valores, substr(p_rfc12, i, 1)) - 1) * (14 - i);
  END LOOP;
  v_digito := 11 - v_suma % 11;
  RETURN CASE v_digito WHEN 11 THEN '0' WHEN 10 THEN 'A' ELSE v_digito::text END;
END
$$;
REVOKE EXECUTE ON FUNCTION frfcdigito(text) FROM PUBLIC;

CREATE FUNCTION frfc(p_paterno text, p_materno text, p_nombre text, p_fecha text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_paterno text;
  v_materno text;
  v_nombre text;
  v_letras text;
  v_rfc text;
  v_fecha date;
BEGIN
  PERFORM fverificapermiso(200, 800, 801);
  v_fecha := ffechanacimientoclave(ffechatexto(p_fecha), 'RFC');
  v_paterno := fapellidoclave(p_paterno);
  v_materno := fapellidoclave(p_materno);
  v_nombre := fnombreclave(p_nombre);
  IF v_paterno = '' THEN
    v_paterno := v_materno;
    v_materno := '';
  END IF;
  IF v_materno = '' THEN
    v_letras := substr(v_paterno, 1, 2) || substr(v_nombre, 1, 2);
  ELSIF length(v_paterno) <= 2 THEN
    v_letras := substr(v_paterno, 1, 1) || substr(v_materno, 1, 1) || substr(v_nombre, 1, 2);
  ELSE
    v_letras := substr(v_paterno, 1, 1) || fvocalinterna(v_paterno) || substr(v_materno, 1, 1)
                || substr(v_nombre, 1, 1);
  END IF;
  v_letras := rpad(v_letras, 4, 'X');
  IF v_letras IN ('BUEI', 'BUEY', 'CACA', 'CACO', 'CAGA', 'CAGO', 'CAKA', 'CAKO', 'COGE', 'COJA',
                  'COJE', 'COJI', 'COJO', 'CULO', 'FETO', 'GUEY', 'JOTO', 'KACA', 'KACO', 'KAGA',
                  'KAGO', 'KAKA', 'KOGE', 'KOJO', 'KULO', 'MAME', 'MAMO', 'MEAR', 'MEAS', 'MEON',
                  'MION', 'MOCO', 'MULA', 'PEDA', 'PEDO', 'PENE', 'PUTA', 'PUTO', 'QULO', 'RATA',
                  'RUIN') THEN
    v_letras := substr(v_letras, 1, 3) || 'X';
  END IF;
  v_rfc := v_letras || to_char(v_fecha, 'YYMMDD')
           -- the parts typed, one blank between them (an empty part leaves none)
           || frfchomoclave(array_to_string(array_remove(ARRAY[fnombrelimpio(p_paterno),
                                                               fnombrelimpio(p_materno),
                                                               fnombrelimpio(p_nombre)], ''), ' '));
  RETURN v_rfc || frfcdigito(v_rfc);
END
$$;

-- ---------------------------------------------------------------- CURP
--
-- CURP of a person (18 characters):
--  1-4   first letter of the paternal surname, its first inner vowel, first
--        letter of the maternal surname, first letter of the name (the
--        surname and name that count, as above; one surname only is taken
--        as the paternal one; a missing letter is X); when the four spell a
--        word of the registry's inconvenient-word list the second becomes X
--        (PUTO -> PXTO);
--  5-10  the birth date yymmdd;
--  11    H for a man (sex 0), M for a woman (sex 1);
--  12-13 the two-letter registry key of the state of birth (the state
--        catalogue's key), NE when it is not a Mexican state;
--  14-16 the first inner consonant of the paternal surname, of the
--        maternal surname and of the name (X when there is none);
--  17    differentiator: '0' born before 2000, 'A' from 2000 on;
--  18    check digit: the values of "0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"
--        (0 to 36) of the first 17 characters, the i-th (from 1) times
--        19 - i, added; 10 minus the sum's remainder by 10, 10 giving 0.
-- Ñ becomes X in every letter position.
-- Worked example: GLORIA HERNANDEZ GARCIA, woman, born 27/04/1956 in
-- Veracruz (VZ) -> HEGG560427MVZRRL04 (check sum 2246, 10 - 6 = 4).

CREATE FUNCTION fcurpdigito(p_curp17 text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k_valores constant text := '0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ';
  v_suma integer := 0;
BEGIN
  FOR i IN 1 .. 17 LOOP
    v_suma := v_suma + (strpos(k_valores, substr(p_curp17, i, 1)) - 1) * (19 - i);
  END LOOP;
  RETURN ((10 - v_suma % 10) % 10)::text;
END
$$;
REVOKE EXECUTE ON FUNCTION fcurpdigito(text) FROM PUBLIC;

CREATE FUNCTION fcurp(p_paterno text, p_materno text, p_nombre text, p_fecha text, p_sexo integer,
                      p_estadoid integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_paterno text;
  v_materno text;
  v_nombre text;
  v_fecha date;
  v_letras text;
  v_estado text;
  v_curp text;
BEGIN
  PERFORM fverificapermiso(200, 800, 801);
  v_fecha := ffechanacimientoclave(ffechatexto(p_fecha), 'CURP');
  v_paterno := fapellidoclave(p_paterno);
  v_materno := fapellidoclave(p_materno);
  v_nombre := fnombreclave(p_nombre);
  IF v_paterno = '' THEN
    v_paterno := v_materno;
    v_materno := '';
  END IF;
  v_letras := coalesce(nullif(substr(v_paterno, 1, 1), ''), 'X') || fvocalinterna(v_paterno)
              || coalesce(nullif(substr(v_materno, 1, 1), ''), 'X')
              || coalesce(nullif(substr(v_nombre, 1, 1), ''), 'X');
  v_letras := translate(v_letras, 'Ñ', 'X');
  IF v_letras IN ('BACA', 'BAKA', 'BUEI', 'BUEY', 'CACA', 'CACO', 'CAGA', 'CAGO', 'CAKA', 'CAKO',
                  'COGE', 'COGI', 'COJA', 'COJE', 'COJI', 'COJO', 'COLA', 'CULO', 'FALO', 'FETO',
                  'GETA', 'GUEI', 'GUEY', 'JETA', 'JOTO', 'KACA', 'KACO', 'KAGA', 'KAGO', 'KAKA',
                  'KAKO', 'KOGE', 'KOGI', 'KOJA', 'KOJE', 'KOJI', 'KOJO', 'KOLA', 'KULO', 'LILO',
                  'LOCA', 'LOCO', 'LOKA', 'LOKO', 'MAME', 'MAMO', 'MEAR', 'MEAS', 'MEON', 'MIAR',
                  'MION', 'MOCO', 'MOKO', 'MULA', 'MULO', 'NACA', 'NACO', 'PEDA', 'PEDO', 'PENE',
                  'PIPI', 'PITO', 'POPO', 'PUTA', 'PUTO', 'QULO', 'RATA', 'ROBA', 'ROBE', 'ROBO',
                  'RUIN', 'SENO', 'TETA', 'VACA', 'VAGA', 'VAGO', 'VAKA', 'VUEI', 'VUEY', 'WUEI',
                  'WUEY') THEN
    v_letras := substr(v_letras, 1, 1) || 'X' || substr(v_letras, 3, 2);
  END IF;
  SELECT upper(btrim(e.clave)) INTO v_estado FROM estado e WHERE e.estadoid = p_estadoid;
  IF v_estado IS NULL OR v_estado !~ '^[A-Z]{2}$' THEN
    v_estado := 'NE';
  END IF;
  v_curp := v_letras || to_char(v_fecha, 'YYMMDD')
            || CASE WHEN p_sexo = 1 THEN 'M' ELSE 'H' END
            || v_estado
            || translate(fconsonanteinterna(v_paterno) || fconsonanteinterna(v_materno)
                         || fconsonanteinterna(v_nombre), 'Ñ', 'X')
            || CASE WHEN extract(year FROM v_fecha) < 2000 THEN '0' ELSE 'A' END;
  RETURN v_curp || fcurpdigito(v_curp);
END
$$;
