-- The instruments the teller counts (p_id NULL), or the one asked for.
CREATE FUNCTION sinstrumento(p_id integer)
RETURNS TABLE(instrumentoid integer, descripcion varchar, valor numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the instruments of the cash desk (notes, coins, cheques)
  SELECT i.instrumentoid, i.descripcion, i.valor FROM instrumento i
   WHERE (p_id IS NULL AND i.tabulable = 1) OR i.instrumentoid = p_id ORDER BY i.instrumentoid
$$;
