-- By key; NULL gives every product in key order.
CREATE FUNCTION sproductoa(p_clave text) RETURNS SETOF productoa
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the loan products
  SELECT * FROM productoa WHERE p_clave IS NULL OR clave = p_clave ORDER BY clave
$$;

-- A product needs a key and a description.
CREATE FUNCTION iproductoac(
  p_clave text, p_cuentaactivovigente text, p_cuentaactivovencida text, p_cuentanordevvig text,
  p_cuentanordevven text, p_cuentamoradevvig text, p_cuentamoradevven text,
  p_cuentaactivoreserva text, p_cuentapasivoiva text, p_cuentapasivoide text,
  p_cuentainteresnormal text, p_cuentainteresmoratorio text, p_cuentaintnornocobvig text,
  p_cuentaintmornocobvig text, p_cuentaintnornocobven text, p_cuentaintmornocobven text,
  p_cuentagastosreserva text, p_cuentaordendeudornormal text, p_cuentaintnorbon text,
  p_cuentaintmorbon text, p_cuentaordenacredornormal text, p_cuentaordenacredormora text,
  p_cuentaordendeudormora text, p_formulagastocobranza integer, p_formulaseguro integer,
  p_formulamoratorio integer, p_formulainteres integer, p_finalidad integer, p_productop text,
  p_tipotablaamortizacion integer, p_descripcion text, p_tasanormal double precision,
  p_tasamoratorio double precision, p_tantos integer, p_diastraspaso integer, p_aplicaiva integer,
  p_aplicaseguro integer, p_aplicaide integer, p_porcentajeseguro double precision,
  p_noavales integer, p_montoinicial numeric, p_montofinal numeric, p_plazomaximo integer,
  p_cobraamortizacioncompleta integer, p_clasificacion integer, p_activo integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(500);
  PERFORM fverificaimportes(p_montoinicial, p_montofinal);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_porcentajeseguro::numeric);
  IF p_clave IS NULL OR btrim(p_clave) = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del Producto';
  END IF;
  IF p_descripcion IS NULL OR btrim(p_descripcion) = '' THEN
    RAISE EXCEPTION 'No ha especificado la Descripción del Producto';
  END IF;
  IF EXISTS (SELECT 1 FROM productoa WHERE clave = p_clave) THEN
    RAISE EXCEPTION 'Ya existe el producto %', p_clave;
  END IF;
  INSERT INTO productoa VALUES (p_clave, p_cuentaactivovigente, p_cuentaactivovencida,
    p_cuentanordevvig, p_cuentanordevven, p_cuentamoradevvig, p_cuentamoradevven,
    p_cuentaactivoreserva, p_cuentapasivoiva, p_cuentapasivoide, p_cuentainteresnormal,
    p_cuentainteresmoratorio, p_cuentaintnornocobvig, p_cuentaintmornocobvig,
    p_cuentaintnornocobven, p_cuentaintmornocobven, p_cuentagastosreserva,
    p_cuentaordendeudornormal, p_cuentaintnorbon, p_cuentaintmorbon, p_cuentaordenacredornormal,
    p_cuentaordenacredormora, p_cuentaordendeudormora, p_formulagastocobranza, p_formulaseguro,
    p_formulamoratorio, p_formulainteres, p_finalidad, p_productop, p_tipotablaamortizacion,
    p_descripcion, p_tasanormal, p_tasamoratorio, p_tantos, p_diastraspaso, p_aplicaiva,
    p_aplicaseguro, p_aplicaide, p_porcentajeseguro, p_noavales, round(p_montoinicial, 2),
    round(p_montofinal, 2), p_plazomaximo, p_cobraamortizacioncompleta, p_clasificacion, p_activo);
  RETURN p_clave;
END
$$;

CREATE FUNCTION uproductoac(
  p_clave text, p_cuentaactivovigente text, p_cuentaactivovencida text, p_cuentanordevvig text,
  p_cuentanordevven text, p_cuentamoradevvig text, p_cuentamoradevven text,
  p_cuentaactivoreserva text, p_cuentapasivoiva text, p_cuentapasivoide text,
  p_cuentainteresnormal text, p_cuentainteresmoratorio text, p_cuentaintnornocobvig text,
  p_cuentaintmornocobvig text, p_cuentaintnornocobven text, p_cuentaintmornocobven text,
  p_cuentagastosreserva text, p_cuentaordendeudornormal text, p_cuentaintnorbon text,
  p_cuentaintmorbon text, p_cuentaordenacredornormal text, p_cuentaordenacredormora text,
  p_cuentaordendeudormora text, p_formulagastocobranza integer, p_formulaseguro integer,
  p_formulamoratorio integer, p_formulainteres integer, p_finalidad integer, p_productop text,
  p_tipotablaamortizacion integer, p_descripcion text, p_tasanormal double precision,
  p_tasamoratorio double precision, p_tantos integer, p_diastraspaso integer, p_aplicaiva integer,
  p_aplicaseguro integer, p_aplicaide integer, p_porcentajeseguro double precision,
  p_noavales integer, p_montoinicial numeric, p_montofinal numeric, p_plazomaximo integer,
  p_cobraamortizacioncompleta integer, p_clasificacion integer, p_activo integer)
RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(500);
  PERFORM fverificaimportes(p_montoinicial, p_montofinal);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_porcentajeseguro::numeric);
  IF p_descripcion IS NULL OR btrim(p_descripcion) = '' THEN
    RAISE EXCEPTION 'No ha especificado la Descripción del Producto';
  END IF;
  UPDATE productoa SET cuentaactivovigente = p_cuentaactivovigente,
    cuentaactivovencida = p_cuentaactivovencida, cuentanordevvig = p_cuentanordevvig,
    cuentanordevven = p_cuentanordevven, cuentamoradevvig = p_cuentamoradevvig,
    cuentamoradevven = p_cuentamoradevven, cuentaactivoreserva = p_cuentaactivoreserva,
    cuentapasivoiva = p_cuentapasivoiva, cuentapasivoide = p_cuentapasivoide,
    cuentainteresnormal = p_cuentainteresnormal, cuentainteresmoratorio = p_cuentainteresmoratorio,
    cuentaintnornocobvig = p_cuentaintnornocobvig, cuentaintmornocobvig = p_cuentaintmornocobvig,
    cuentaintnornocobven = p_cuentaintnornocobven, cuentaintmornocobven = p_cuentaintmornocobven,
    cuentagastosreserva = p_cuentagastosreserva, cuentaordendeudornormal = p_cuentaordendeudornormal,
    cuentaintnorbon = p_cuentaintnorbon, cuentaintmorbon = p_cuentaintmorbon,
    cuentaordenacredornormal = p_cuentaordenacredornormal,
    cuentaordenacredormora = p_cuentaordenacredormora,
    cuentaordendeudormora = p_cuentaordendeudormora, formulagastocobranza = p_formulagastocobranza,
    formulaseguro = p_formulaseguro, formulamoratorio = p_formulamoratorio,
    formulainteres = p_formulainteres, finalidad = p_finalidad, productop = p_productop,
    tipotablaamortizacion = p_tipotablaamortizacion, descripcion = p_descripcion,
    tasanormal = p_tasanormal, tasamoratorio = p_tasamoratorio, tantos = p_tantos,
    diastraspaso = p_diastraspaso, aplicaiva = p_aplicaiva, aplicaseguro = p_aplicaseguro,
    aplicaide = p_aplicaide, porcentajeseguro = p_porcentajeseguro, noavales = p_noavales,
    montoinicial = round(p_montoinicial, 2), montofinal = round(p_montofinal, 2),
    plazomaximo = p_plazomaximo, cobraamortizacioncompleta = p_cobraamortizacioncompleta,
    clasificacion = p_clasificacion, activo = p_activo
   WHERE clave = p_clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el producto %', p_clave;
  END IF;
  RETURN p_clave;
END
$$;

-- A product that loans or credit lines use stays: it can be made inactive.
CREATE FUNCTION dproductoac(p_clave text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(500);
  IF EXISTS (SELECT 1 FROM prestamo WHERE producto = p_clave)
     OR EXISTS (SELECT 1 FROM lineaprestamo WHERE producto = p_clave) THEN
    RAISE EXCEPTION 'El producto % tiene préstamos o líneas de crédito: no se puede eliminar, desactívelo', p_clave;
  END IF;
  DELETE FROM productoa WHERE clave = p_clave;
  RETURN p_clave;
END
$$;
