-- By key; NULL gives every product in key order.
CREATE FUNCTION sproductop(p_clave text) RETURNS SETOF productop
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the savings and investment products
  SELECT * FROM productop WHERE p_clave IS NULL OR clave = upper(btrim(p_clave)) ORDER BY clave
$$;

-- What a product must hold, on insert and on update. Flags outside 0 and 1
-- are refused by the table.
CREATE FUNCTION fvalidaproductop(p_clave text, p_clasificacionproductoid integer,
    p_productorendimiento text, p_descripcion text, p_tasa numeric, p_plazoinicial integer,
    p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric, p_plazodefault integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_clave IS NULL OR btrim(p_clave) = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del producto';
  END IF;
  IF p_descripcion IS NULL OR btrim(p_descripcion) = '' THEN
    RAISE EXCEPTION 'No ha especificado la descripción del producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM clasificacionproducto c
                  WHERE c.clasificacionproductoid = p_clasificacionproductoid) THEN
    RAISE EXCEPTION 'No ha especificado la clasificación del producto';
  END IF;
  IF coalesce(btrim(p_productorendimiento), '') <> ''
     AND upper(btrim(p_productorendimiento)) <> upper(btrim(p_clave))
     AND NOT EXISTS (SELECT 1 FROM productop p WHERE p.clave = upper(btrim(p_productorendimiento))) THEN
    RAISE EXCEPTION 'No existe el producto de rendimiento %', p_productorendimiento;
  END IF;
  IF coalesce(p_tasa, 0) < 0 OR coalesce(p_plazoinicial, 0) < 0 OR coalesce(p_plazofinal, 0) < 0
     OR coalesce(p_montoinicial, 0) < 0 OR coalesce(p_montofinal, 0) < 0
     OR coalesce(p_plazodefault, 0) < 0 THEN
    RAISE EXCEPTION 'La tasa, los plazos y los montos del producto no pueden ser negativos';
  END IF;
  IF coalesce(p_plazofinal, 0) > 0 AND p_plazoinicial > p_plazofinal THEN
    RAISE EXCEPTION 'El plazo inicial (%) no puede ser mayor que el plazo final (%)',
      p_plazoinicial, p_plazofinal;
  END IF;
  IF coalesce(p_montofinal, 0) > 0 AND p_montoinicial > p_montofinal THEN
    RAISE EXCEPTION 'El monto inicial (%) no puede ser mayor que el monto final (%)',
      p_montoinicial, p_montofinal;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaproductop(text,integer,text,text,numeric,integer,integer,numeric,numeric,integer) FROM PUBLIC;

-- A product's class and its ISR flag stay while contracts of it hold money:
-- the class decides how a contract accrues and whether its maturity is
-- processed, the flag whether the maturity withholds ISR on the days
-- already run. Refused, naming the product and its contracts with a
-- balance (the first five numbers and how many), when either would change;
-- a product whose contracts hold nothing may change both. Other fields pass.
CREATE FUNCTION fverificaproductopvivo(p_clave text, p_clasificacionproductoid integer,
    p_aplicaisr integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p       productop%ROWTYPE;
  v_que     text;
  v_numeros text;
  v_total   integer;
BEGIN
  SELECT * INTO v_p FROM productop p WHERE p.clave = p_clave;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_que := concat_ws(' y ',
    CASE WHEN p_clasificacionproductoid IS DISTINCT FROM v_p.clasificacionproductoid
         THEN 'la clasificación' END,
    CASE WHEN p_aplicaisr IS DISTINCT FROM v_p.aplicaisr THEN 'la aplicación del ISR' END);
  IF v_que = '' THEN
    RETURN;
  END IF;
  SELECT count(*), string_agg(lpad(x.nocontrato::text, 6, '0'), ', ' ORDER BY x.nocontrato)
                     FILTER (WHERE x.n <= 5)
    INTO v_total, v_numeros
    FROM (SELECT c.nocontrato, row_number() OVER (ORDER BY c.nocontrato) AS n
            FROM contrato c WHERE c.producto = p_clave AND c.saldo > 0) x;
  IF v_total > 0 THEN
    RAISE EXCEPTION 'No se puede cambiar % del producto %: tiene % % con saldo (%)', v_que, p_clave,
      v_total, CASE WHEN v_total = 1 THEN 'contrato' ELSE 'contratos' END,
      v_numeros || CASE WHEN v_total > 5 THEN ', ...' ELSE '' END;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaproductopvivo(text, integer, integer) FROM PUBLIC;

-- The rate a savings product had on a day: the one of its rates
-- (productoptasa) that took effect last on or before that day; the
-- earliest one for a day before any. A contract without a rate of its own
-- earns its product's rate of each day.
CREATE FUNCTION ftasaproducto(p_producto text, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
    (SELECT t.tasa FROM productoptasa t WHERE t.producto = p_producto AND t.desde <= p_fecha
      ORDER BY t.desde DESC LIMIT 1),
    (SELECT t.tasa FROM productoptasa t WHERE t.producto = p_producto ORDER BY t.desde LIMIT 1),
    (SELECT p.tasa FROM productop p WHERE p.clave = p_producto))
$$;
REVOKE EXECUTE ON FUNCTION ftasaproducto(text, date) FROM PUBLIC;

-- The days from p_desde to p_hasta (both counted) as stretches at one rate
-- of the product: each rate from the day it took effect (or p_desde) to the
-- day before the next one (or p_hasta), by date. The earliest rate also
-- covers the days before it; a product without a recorded rate has its
-- present one over the whole span. No rows when p_desde is after p_hasta.
-- A span in which the rate did not change is one stretch.
CREATE FUNCTION ftramostasaproducto(p_producto text, p_desde date, p_hasta date)
RETURNS TABLE(desde date, hasta date, tasa numeric)
LANGUAGE sql STABLE AS $$
  SELECT x.desde, x.hasta, x.tasa
    FROM (SELECT CASE WHEN lag(t.desde) OVER w IS NULL THEN p_desde
                      ELSE greatest(t.desde, p_desde) END AS desde,
                 least(lead(t.desde) OVER w - 1, p_hasta) AS hasta, t.tasa
            FROM productoptasa t
           WHERE t.producto = p_producto AND t.desde <= p_hasta
          WINDOW w AS (ORDER BY t.desde)) x
   WHERE x.desde <= x.hasta
  UNION ALL
  SELECT p_desde, p_hasta, p.tasa FROM productop p
   WHERE p.clave = p_producto AND p_desde <= p_hasta
     AND NOT EXISTS (SELECT 1 FROM productoptasa t WHERE t.producto = p_producto AND t.desde <= p_hasta)
   ORDER BY 1
$$;
REVOKE EXECUTE ON FUNCTION ftramostasaproducto(text, date, date) FROM PUBLIC;

-- Every product's rate in force on p_hasta, and whether it changed between
-- p_desde (excluded) and p_hasta: the reports of a month read the rate of
-- its last day, and work the month's interest per stretch only for the
-- products whose rate changed in it (ftramostasaproducto).
CREATE FUNCTION ftasasproductos(p_desde date, p_hasta date)
RETURNS TABLE(producto varchar, tasa numeric, cambia boolean)
LANGUAGE sql STABLE AS $$
  SELECT p.clave, ftasaproducto(p.clave, p_hasta),
         EXISTS (SELECT 1 FROM productoptasa t
                  WHERE t.producto = p.clave AND t.desde > p_desde AND t.desde <= p_hasta)
    FROM productop p
$$;
REVOKE EXECUTE ON FUNCTION ftasasproductos(date, date) FROM PUBLIC;

-- The record of a product's rates, whoever writes the product: a new
-- product's rate holds from the beginning; a changed rate from today, a
-- second change today replacing the first. A change that only puts back
-- the rate in force before today leaves no row of today.
CREATE FUNCTION tproductoptasa() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO productoptasa(producto, desde, tasa) VALUES (NEW.clave, DATE '1900-01-01', NEW.tasa)
        ON CONFLICT (producto, desde) DO UPDATE SET tasa = EXCLUDED.tasa;
  ELSIF NEW.tasa IS DISTINCT FROM OLD.tasa THEN
    INSERT INTO productoptasa(producto, desde, tasa) VALUES (NEW.clave, current_date, NEW.tasa)
        ON CONFLICT (producto, desde) DO UPDATE
          SET tasa = EXCLUDED.tasa, usuario = EXCLUDED.usuario, registrado = EXCLUDED.registrado;
    DELETE FROM productoptasa t
     WHERE t.producto = NEW.clave AND t.desde = current_date
       AND t.tasa = (SELECT a.tasa FROM productoptasa a
                      WHERE a.producto = NEW.clave AND a.desde < current_date
                      ORDER BY a.desde DESC LIMIT 1);
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tproductoptasa() FROM PUBLIC;
CREATE TRIGGER productop_tasa AFTER INSERT OR UPDATE OF tasa ON productop
  FOR EACH ROW EXECUTE FUNCTION tproductoptasa();

-- Returns the key as stored (upper case, without surrounding blanks).
CREATE FUNCTION iproductopc(p_clave text, p_cuentamovimiento text, p_cuentaisr text,
    p_cuentaide text, p_cuentaintpagado text, p_cuentaordendeudor text,
    p_cuentaordenacredor text, p_clasificacionproductoid integer, p_productorendimiento text,
    p_descripcion text, p_manejasaldo integer, p_aceptadepositos integer, p_aceptaretiros integer,
    p_aplicaide integer, p_aplicaisr integer, p_manejacuentaorden integer, p_tasa numeric,
    p_plazoinicial integer, p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric,
    p_plazodefault integer, p_retirorendimientomensual integer, p_cuentaintdevengado text,
    p_cuentaintdevnopagado text, p_autorizacionretiro integer, p_activo integer, p_cuentaiva text,
    p_aplicaiva integer) RETURNS TABLE(clave varchar)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_clave varchar := upper(btrim(p_clave));
BEGIN
  PERFORM fverificapermiso(300);
  PERFORM fverificaimportes(p_montoinicial, p_montofinal);
  PERFORM fverificatasas(p_tasa);
  PERFORM fvalidaproductop(p_clave, p_clasificacionproductoid, p_productorendimiento,
                           p_descripcion, p_tasa, p_plazoinicial, p_plazofinal, p_montoinicial,
                           p_montofinal, p_plazodefault);
  PERFORM fverificacuentasproductop(p_clave, p_cuentamovimiento, p_cuentaisr, p_cuentaide, p_cuentaintpagado,
                                    p_cuentaordendeudor, p_cuentaordenacredor, p_cuentaintdevengado,
                                    p_cuentaintdevnopagado, p_cuentaiva, p_aplicaisr);
  IF EXISTS (SELECT 1 FROM productop p WHERE p.clave = v_clave) THEN
    RAISE EXCEPTION 'Ya existe el producto %', v_clave;
  END IF;
  INSERT INTO productop(clave, cuentamovimiento, cuentaisr, cuentaide, cuentaintpagado,
      cuentaordendeudor, cuentaordenacredor, clasificacionproductoid, productorendimiento,
      descripcion, manejasaldo, aceptadepositos, aceptaretiros, aplicaide, aplicaisr,
      manejacuentaorden, tasa, plazoinicial, plazofinal, montoinicial, montofinal, plazodefault,
      retirorendimientomensual, cuentaintdevengado, cuentaintdevnopagado, autorizacionretiro, activo,
      cuentaiva, aplicaiva)
  VALUES (v_clave, p_cuentamovimiento, p_cuentaisr, p_cuentaide, p_cuentaintpagado,
      p_cuentaordendeudor, p_cuentaordenacredor, p_clasificacionproductoid,
      upper(btrim(coalesce(p_productorendimiento, ''))), p_descripcion, p_manejasaldo,
      p_aceptadepositos, p_aceptaretiros, p_aplicaide, p_aplicaisr, p_manejacuentaorden,
      p_tasa, p_plazoinicial, p_plazofinal, round(p_montoinicial, 2), round(p_montofinal, 2),
      p_plazodefault, p_retirorendimientomensual, p_cuentaintdevengado, p_cuentaintdevnopagado,
      p_autorizacionretiro, p_activo, p_cuentaiva, p_aplicaiva);
  RETURN QUERY SELECT v_clave;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uproductopc(p_clave text, p_cuentamovimiento text, p_cuentaisr text,
    p_cuentaide text, p_cuentaintpagado text, p_cuentaordendeudor text,
    p_cuentaordenacredor text, p_clasificacionproductoid integer, p_productorendimiento text,
    p_descripcion text, p_manejasaldo integer, p_aceptadepositos integer, p_aceptaretiros integer,
    p_aplicaide integer, p_aplicaisr integer, p_manejacuentaorden integer, p_tasa numeric,
    p_plazoinicial integer, p_plazofinal integer, p_montoinicial numeric, p_montofinal numeric,
    p_plazodefault integer, p_retirorendimientomensual integer, p_cuentaintdevengado text,
    p_cuentaintdevnopagado text, p_autorizacionretiro integer, p_activo integer, p_cuentaiva text,
    p_aplicaiva integer) RETURNS TABLE(clave varchar)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_clave varchar := upper(btrim(p_clave));
BEGIN
  PERFORM fverificapermiso(300);
  PERFORM fverificaimportes(p_montoinicial, p_montofinal);
  PERFORM fverificatasas(p_tasa);
  PERFORM fvalidaproductop(p_clave, p_clasificacionproductoid, p_productorendimiento,
                           p_descripcion, p_tasa, p_plazoinicial, p_plazofinal, p_montoinicial,
                           p_montofinal, p_plazodefault);
  PERFORM fverificacuentasproductop(p_clave, p_cuentamovimiento, p_cuentaisr, p_cuentaide, p_cuentaintpagado,
                                    p_cuentaordendeudor, p_cuentaordenacredor, p_cuentaintdevengado,
                                    p_cuentaintdevnopagado, p_cuentaiva, p_aplicaisr);
  PERFORM fverificaproductopvivo(v_clave, p_clasificacionproductoid, p_aplicaisr);
  UPDATE productop p SET cuentamovimiento = p_cuentamovimiento, cuentaisr = p_cuentaisr,
         cuentaide = p_cuentaide, cuentaintpagado = p_cuentaintpagado,
         cuentaordendeudor = p_cuentaordendeudor, cuentaordenacredor = p_cuentaordenacredor,
         clasificacionproductoid = p_clasificacionproductoid,
         productorendimiento = upper(btrim(coalesce(p_productorendimiento, ''))),
         descripcion = p_descripcion, manejasaldo = p_manejasaldo,
         aceptadepositos = p_aceptadepositos, aceptaretiros = p_aceptaretiros,
         aplicaide = p_aplicaide, aplicaisr = p_aplicaisr, manejacuentaorden = p_manejacuentaorden,
         tasa = p_tasa, plazoinicial = p_plazoinicial, plazofinal = p_plazofinal,
         montoinicial = round(p_montoinicial, 2), montofinal = round(p_montofinal, 2),
         plazodefault = p_plazodefault, retirorendimientomensual = p_retirorendimientomensual,
         cuentaintdevengado = p_cuentaintdevengado, cuentaintdevnopagado = p_cuentaintdevnopagado,
         autorizacionretiro = p_autorizacionretiro, activo = p_activo, cuentaiva = p_cuentaiva,
         aplicaiva = p_aplicaiva
   WHERE p.clave = v_clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el producto %', v_clave;
  END IF;
  RETURN QUERY SELECT v_clave;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A product is deleted only while nothing refers to it: no contract, no
-- loan product that pays into it, no product that takes it as its yield.
CREATE FUNCTION dproductopc(p_clave text) RETURNS TABLE(clave varchar)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_clave varchar := upper(btrim(p_clave));
  v_otro  varchar;
BEGIN
  PERFORM fverificapermiso(300);
  IF EXISTS (SELECT 1 FROM contrato c WHERE c.producto = v_clave) THEN
    RAISE EXCEPTION 'El producto % tiene contratos: no se puede eliminar', v_clave;
  END IF;
  SELECT a.clave INTO v_otro FROM productoa a WHERE upper(btrim(a.productop)) = v_clave
   ORDER BY a.clave LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El producto % está ligado al producto de crédito %: no se puede eliminar',
      v_clave, v_otro;
  END IF;
  SELECT p.clave INTO v_otro FROM productop p
   WHERE p.productorendimiento = v_clave AND p.clave <> v_clave ORDER BY p.clave LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El producto % es el producto de rendimiento de %: no se puede eliminar',
      v_clave, v_otro;
  END IF;
  RETURN QUERY DELETE FROM productop p WHERE p.clave = v_clave RETURNING p.clave;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el producto %', v_clave;
  END IF;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

-- Which savings products take deposits, by the product's classification
-- (clasificacionproducto): savings on demand (1) and fixed-term
-- investments (2), money the members place and the cooperative owes back.
-- Share capital (3) is the members' capital, not a debt of the cooperative,
-- and leasing (4) a debt to it: neither is a deposit. Every report of
-- deposits (the deposits analytic, the supervisor's deposits series, the
-- contracts and operations the supervisor's counts call deposits) reads
-- this rule and no list of its own. A SQL helper that the planner inlines.
CREATE FUNCTION fproductodeposito(p_clasificacionproductoid integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_clasificacionproductoid IN (1, 2), false)
$$;
REVOKE EXECUTE ON FUNCTION fproductodeposito(integer) FROM PUBLIC;
