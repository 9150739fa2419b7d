-- Looking members up: the member search, a member's key by id and id by
-- key, the homonyms of a name being captured and the member's notices.

-- The form in which searches compare texts: upper case, no accents, Ñ as N,
-- runs of blanks as one, no blanks at the ends. "Peña", "PENA" and
-- " peña " all read PENA. The indexes below hold it, so it calls no
-- function of ours (it is fmayusculassinacentos with Ñ as N) and only a
-- change file that rebuilds them may change it.
CREATE FUNCTION fclavebusqueda(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(regexp_replace(upper(translate(coalesce(p_texto, ''),
                                              'áàâäãåÁÀÂÄÃÅéèêëÉÈÊËíìîïÍÌÎÏóòôöõÓÒÔÖÕúùûüÚÙÛÜçÇñÑ',
                                              'AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCNN')),
                              '\s+', ' ', 'g'))
$$;
REVOKE EXECUTE ON FUNCTION fclavebusqueda(text) FROM PUBLIC;

-- The forms the member search compares, indexed: a key's beginning and a
-- fragment anywhere inside a name (trigrams), so that a search reads the
-- members it finds and not every member.
CREATE INDEX cliente_busqueda_clave ON cliente(fclavebusqueda(clave) text_pattern_ops);
CREATE INDEX cliente_busqueda_nombre ON cliente USING gin (fclavebusqueda(nombre) gin_trgm_ops);
CREATE INDEX cliente_busqueda_razonsocial ON cliente USING gin (fclavebusqueda(razonsocial) gin_trgm_ops);
CREATE INDEX cliente_busqueda_paterno ON cliente USING gin (fclavebusqueda(paterno) gin_trgm_ops);
CREATE INDEX cliente_busqueda_materno ON cliente USING gin (fclavebusqueda(materno) gin_trgm_ops);
-- A member by key, whatever the letter case and outer blanks it was typed with.
CREATE INDEX cliente_clave_mayusculas ON cliente(upper(btrim(clave)));
