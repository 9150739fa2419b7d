-- By key; NULL gives every product in key order.
CREATE FUNCTION sproductoa(p_clave text) RETURNS SETOF productoa
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the loan products
  SELECT * FROM productoa WHERE p_clave IS NULL OR clave = p_clave ORDER BY clave
$$;

-- The ledger accounts of a loan product. Every account it names is in the
-- chart and takes postings (fverificacuentaafectable), as a journal line on
-- it would require. The accounts that hold the product's loans in the
-- books are always named: the portfolio in force and past due, the normal
-- and default interest accrued on each, the reserve and its charge, and the
-- interest income; the IVA liability too when the product charges IVA. The
-- IDE liability, the uncollected and waived interest and the memorandum
-- accounts may stay blank on a product that does not keep them (nothing
-- posts to a blank one).
CREATE FUNCTION fverificacuentasproductoa(p productoa) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT c.cuenta, c.que, c.obligatoria
      FROM (VALUES
        (1, p.cuentaactivovigente, 'la cuenta de activo vigente', true),
        (2, p.cuentaactivovencida, 'la cuenta de activo vencido', true),
        (3, p.cuentanordevvig, 'la cuenta de interés normal devengado vigente', true),
        (4, p.cuentanordevven, 'la cuenta de interés normal devengado vencido', true),
        (5, p.cuentamoradevvig, 'la cuenta de interés moratorio devengado vigente', true),
        (6, p.cuentamoradevven, 'la cuenta de interés moratorio devengado vencido', true),
        (7, p.cuentaactivoreserva, 'la cuenta de activo de la reserva', true),
        (8, p.cuentapasivoiva, 'la cuenta de pasivo de IVA', p.aplicaiva = 1),
        (9, p.cuentapasivoide, 'la cuenta de pasivo de IDE', false),
        (10, p.cuentainteresnormal, 'la cuenta de interés normal', true),
        (11, p.cuentainteresmoratorio, 'la cuenta de interés moratorio', true),
        (12, p.cuentaintnornocobvig, 'la cuenta de interés normal no cobrado vigente', false),
        (13, p.cuentaintmornocobvig, 'la cuenta de interés moratorio no cobrado vigente', false),
        (14, p.cuentaintnornocobven, 'la cuenta de interés normal no cobrado vencido', false),
        (15, p.cuentaintmornocobven, 'la cuenta de interés moratorio no cobrado vencido', false),
        (16, p.cuentagastosreserva, 'la cuenta de gastos de la reserva', true),
        (17, p.cuentaordendeudornormal, 'la cuenta de orden deudora normal', false),
        (18, p.cuentaintnorbon, 'la cuenta de interés normal bonificado', false),
        (19, p.cuentaintmorbon, 'la cuenta de interés moratorio bonificado', false),
        (20, p.cuentaordenacredornormal, 'la cuenta de orden acreedora normal', false),
        (21, p.cuentaordenacredormora, 'la cuenta de orden acreedora moratoria', false),
        (22, p.cuentaordendeudormora, 'la cuenta de orden deudora moratoria', false))
        AS c(n, cuenta, que, obligatoria)
     ORDER BY c.n
  LOOP
    IF r.obligatoria OR coalesce(btrim(r.cuenta), '') <> '' THEN
      PERFORM fverificacuentaafectable(r.cuenta, r.que || ' del producto ' || btrim(p.clave));
    END IF;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacuentasproductoa(productoa) FROM PUBLIC;

-- The catalogue rows a loan product names exist: its reciprocity savings
-- product (blank for none; stored as the savings product's key is, in
-- capitals without blanks, so that it names that row), its four formulas, its purpose, its credit
-- classification and its kind of payment table (0 for one not chosen).
CREATE FUNCTION fverificacatalogosproductoa(p productoa) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r record;
BEGIN
  IF coalesce(btrim(p.productop), '') <> ''
     AND NOT EXISTS (SELECT 1 FROM productop x WHERE x.clave = upper(btrim(p.productop))) THEN
    RAISE EXCEPTION 'No existe el producto de ahorro % (la cuenta de reciprocidad del producto %)',
      btrim(p.productop), btrim(p.clave);
  END IF;
  FOR r IN
    SELECT f.id, f.que FROM (VALUES (1, p.formulagastocobranza, 'de gasto de cobranza'),
                                    (2, p.formulaseguro, 'de seguro'),
                                    (3, p.formulamoratorio, 'de moratorio'),
                                    (4, p.formulainteres, 'de interés')) AS f(n, id, que)
     WHERE coalesce(f.id, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM formula x WHERE x.formulaid = f.id)
     ORDER BY f.n
  LOOP
    RAISE EXCEPTION 'No existe la fórmula % (la fórmula % del producto %)', r.id, r.que, btrim(p.clave);
  END LOOP;
  IF coalesce(p.finalidad, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM finalidad x WHERE x.finalidadid = p.finalidad) THEN
    RAISE EXCEPTION 'No existe la finalidad % (producto %)', p.finalidad, btrim(p.clave);
  END IF;
  IF coalesce(p.clasificacion, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM clasificacioncredito x WHERE x.clasificacioncreditoid = p.clasificacion) THEN
    RAISE EXCEPTION 'No existe la clasificación de crédito % (producto %)', p.clasificacion, btrim(p.clave);
  END IF;
  IF coalesce(p.tipotablaamortizacion, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM tipotablaamortizacion x
                      WHERE x.tipotablaamortizacionid = p.tipotablaamortizacion) THEN
    RAISE EXCEPTION 'No existe el tipo de tabla de amortización % (producto %)', p.tipotablaamortizacion,
      btrim(p.clave);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacatalogosproductoa(productoa) FROM PUBLIC;

-- The loans that still live under a product: every one not cancelled,
-- rejected, paid off, renewed or restructured (requests, authorised,
-- current and written-off loans). They read some of the product's terms
-- each time they are worked (fverificacondicionesproductoa).
CREATE FUNCTION fprestamosvivosproductoa(p_clave text) RETURNS bigint
LANGUAGE sql STABLE AS $$
  SELECT count(*) FROM prestamo p WHERE p.producto = p_clave AND p.estatus IN (1, 2, 3, 6)
$$;
REVOKE EXECUTE ON FUNCTION fprestamosvivosproductoa(text) FROM PUBLIC;

-- A loan keeps the terms it was granted under. Of its product's terms, a
-- granted loan reads these each time it is worked, not a copy of its own:
--   aplicaiva             the IVA on its interest, default interest and
--                         collection fee (payments, pay-off, portfolio,
--                         insurer's report: ftasaivaprestamo, fcarteraelegidos);
--   formulagastocobranza  the fee of a late instalment (fadeudoamortizaciones,
--                         fcarteraelegidos);
--   tipotablaamortizacion the kind of its payment table (samortizacionregenerar);
--   clasificacion         its portfolio (commercial, consumer, housing) in
--                         the reserve sheets and the regulator's reports.
-- So these do not change while loans live under the product (refused with
-- the product's key, the count of those loans and the terms named); the
-- rates, limits and formulas a loan copies when it is captured, the
-- accounts, the description and the rest change freely. Other terms go to
-- a new product. The product's row is locked first, so that no loan is
-- written under it while the count is taken.
CREATE FUNCTION fverificacondicionesproductoa(p_antes productoa, p_despues productoa) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cambios text[] := ARRAY[]::text[];
  v_vivos   bigint;
BEGIN
  IF p_antes.aplicaiva IS DISTINCT FROM p_despues.aplicaiva THEN
    v_cambios := v_cambios || 'si aplica IVA'::text;
  END IF;
  IF p_antes.formulagastocobranza IS DISTINCT FROM p_despues.formulagastocobranza THEN
    v_cambios := v_cambios || 'la fórmula de gasto de cobranza'::text;
  END IF;
  IF p_antes.tipotablaamortizacion IS DISTINCT FROM p_despues.tipotablaamortizacion THEN
    v_cambios := v_cambios || 'el tipo de tabla de amortización'::text;
  END IF;
  IF p_antes.clasificacion IS DISTINCT FROM p_despues.clasificacion THEN
    v_cambios := v_cambios || 'la clasificación'::text;
  END IF;
  IF cardinality(v_cambios) = 0 THEN
    RETURN;
  END IF;
  v_vivos := fprestamosvivosproductoa(p_antes.clave);
  IF v_vivos > 0 THEN
    RAISE EXCEPTION 'El producto % tiene % préstamo(s) en solicitud, autorizados, vigentes o castigados que conservan las condiciones con que se otorgaron: no se puede cambiar %; para préstamos nuevos con otras condiciones dé de alta otro producto',
      btrim(p_antes.clave), v_vivos, array_to_string(v_cambios, ', ');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacondicionesproductoa(productoa, productoa) FROM PUBLIC;

-- A product needs a key, a description and its ledger accounts
-- (fverificacuentasproductoa); what it names exists
-- (fverificacatalogosproductoa).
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
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_nuevo productoa;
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
    p_formulamoratorio, p_formulainteres, p_finalidad, upper(btrim(coalesce(p_productop, ''))), p_tipotablaamortizacion,
    p_descripcion, p_tasanormal, p_tasamoratorio, p_tantos, p_diastraspaso, p_aplicaiva,
    p_aplicaseguro, p_aplicaide, p_porcentajeseguro, p_noavales, round(p_montoinicial, 2),
    round(p_montofinal, 2), p_plazomaximo, p_cobraamortizacioncompleta, p_clasificacion, p_activo)
  RETURNING * INTO v_nuevo;
  PERFORM fverificacuentasproductoa(v_nuevo);
  PERFORM fverificacatalogosproductoa(v_nuevo);
  RETURN p_clave;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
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
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_antes productoa;
  v_nuevo productoa;
BEGIN
  PERFORM fverificapermiso(500);
  PERFORM fverificaimportes(p_montoinicial, p_montofinal);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_porcentajeseguro::numeric);
  IF p_descripcion IS NULL OR btrim(p_descripcion) = '' THEN
    RAISE EXCEPTION 'No ha especificado la Descripción del Producto';
  END IF;
  -- Locked against new loans of the product while its loans are counted.
  SELECT * INTO v_antes FROM productoa pa WHERE pa.clave = p_clave FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el producto %', p_clave;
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
    formulainteres = p_formulainteres, finalidad = p_finalidad,
    productop = upper(btrim(coalesce(p_productop, ''))),
    tipotablaamortizacion = p_tipotablaamortizacion, descripcion = p_descripcion,
    tasanormal = p_tasanormal, tasamoratorio = p_tasamoratorio, tantos = p_tantos,
    diastraspaso = p_diastraspaso, aplicaiva = p_aplicaiva, aplicaseguro = p_aplicaseguro,
    aplicaide = p_aplicaide, porcentajeseguro = p_porcentajeseguro, noavales = p_noavales,
    montoinicial = round(p_montoinicial, 2), montofinal = round(p_montofinal, 2),
    plazomaximo = p_plazomaximo, cobraamortizacioncompleta = p_cobraamortizacioncompleta,
    clasificacion = p_clasificacion, activo = p_activo
   WHERE clave = p_clave
  RETURNING * INTO v_nuevo;
  PERFORM fverificacondicionesproductoa(v_antes, v_nuevo);
  PERFORM fverificacuentasproductoa(v_nuevo);
  PERFORM fverificacatalogosproductoa(v_nuevo);
  RETURN p_clave;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A product that loans or credit lines use stays: it can be made inactive.
CREATE FUNCTION dproductoac(p_clave text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(500);
  IF EXISTS (SELECT 1 FROM prestamo WHERE producto = p_clave)
     OR EXISTS (SELECT 1 FROM lineaprestamo WHERE producto = p_clave) THEN
    RAISE EXCEPTION 'El producto % tiene préstamos o líneas de crédito: no se puede eliminar, desactívelo', p_clave;
  END IF;
  DELETE FROM productoa WHERE clave = p_clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el producto de préstamo %: nada se eliminó', p_clave;
  END IF;
  RETURN p_clave;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;
