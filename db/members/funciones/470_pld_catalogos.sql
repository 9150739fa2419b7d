-- The banking supervisor's catalogues as the compliance officer browses
-- them (Prevención > Catalogos CNBV): one function per catalogue, each
-- giving its key, its description and its third column, ordered by key.

CREATE FUNCTION scatalogospldlocalidades()
RETURNS TABLE(clave varchar, descripcion varchar, estado varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1117);
  SELECT c.clave, c.descripcion, c.estado FROM localidadpld c ORDER BY c.clave;
$$;

CREATE FUNCTION scatalogospldtipooperacion()
RETURNS TABLE(clave varchar, descripcion varchar, sentido varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1117);
  SELECT c.clave, c.descripcion, c.sentido FROM tipooperacionpld c ORDER BY c.clave;
$$;

CREATE FUNCTION scatalogospldinstrumentos()
RETURNS TABLE(clave varchar, descripcion varchar, efectivo varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1117);
  SELECT c.clave, c.descripcion, c.efectivo FROM instrumentopld c ORDER BY c.clave;
$$;

CREATE FUNCTION scatalogospldmonedas()
RETURNS TABLE(clave varchar, descripcion varchar, pais varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1117);
  SELECT c.clave, c.descripcion, c.pais FROM monedapld c ORDER BY c.clave;
$$;

CREATE FUNCTION scatalogospldactividades()
RETURNS TABLE(clave varchar, descripcion varchar, sector varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1117);
  SELECT c.clave, c.descripcion, c.sector FROM actividadpld c ORDER BY c.clave;
$$;
