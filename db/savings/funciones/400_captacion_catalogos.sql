-- Catalogues of the savings side: contract statuses, savings-product
-- classifications and the instruments of the cash tabulation. Each one has
-- its select function; NULL gives the whole catalogue in id order.

CREATE FUNCTION sestatuscontrato(p_id integer)
RETURNS TABLE(estatuscontratoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the contracts' statuses
  SELECT e.estatuscontratoid, e.descripcion FROM estatuscontrato e
   WHERE p_id IS NULL OR e.estatuscontratoid = p_id ORDER BY e.estatuscontratoid
$$;

CREATE FUNCTION sclasificacionproducto(p_id integer)
RETURNS TABLE(clasificacionproductoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the savings product classes
  SELECT c.clasificacionproductoid, c.descripcion FROM clasificacionproducto c
   WHERE p_id IS NULL OR c.clasificacionproductoid = p_id ORDER BY c.clasificacionproductoid
$$;
