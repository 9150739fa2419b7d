-- The member search's key (fclavebusqueda), which the member indexes hold,
-- no longer calls fmayusculassinacentos: that one is a function like any
-- other and may change with a version, the indexes' function may not. The
-- results are the same, so the indexes stay as they are.
CREATE OR REPLACE FUNCTION fclavebusqueda(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(regexp_replace(upper(translate(coalesce(p_texto, ''),
                                              'áàâäãåÁÀÂÄÃÅéèêëÉÈÊËíìîïÍÌÎÏóòôöõÓÒÔÖÕúùûüÚÙÛÜçÇñÑ',
                                              'AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCNN')),
                              '\s+', ' ', 'g'))
$$;
