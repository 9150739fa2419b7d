CREATE VIEW vcatalogo AS
  SELECT cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, fecha, nivel, inactiva
    FROM catalogo;

-- The parent account as stored: blanks removed, empty means none.
CREATE FUNCTION fcuentaacumula(p_acumula text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(btrim(p_acumula), '') IN ('', '<NINGUNA>') THEN '<NINGUNA>'
              ELSE rtrim(p_acumula) END
$$;
REVOKE EXECUTE ON FUNCTION fcuentaacumula(text) FROM PUBLIC;

-- What an account's row must hold, checked before insert and update with
-- the texts the account window shows.
CREATE FUNCTION fvalidacatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_ctamayor integer, p_inactiva integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_padre text := fcuentaacumula(p_acumula);
BEGIN
  IF coalesce(btrim(p_cuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la cuenta.';
  END IF;
  IF coalesce(btrim(p_nombre), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre de la cuenta';
  END IF;
  IF p_rubro IS NULL OR p_rubro NOT BETWEEN 0 AND 6 THEN
    RAISE EXCEPTION 'No ha especificado el rubro de la cuenta';
  END IF;
  IF p_naturaleza IS NULL OR p_naturaleza NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado la naturaleza de la cuenta';
  END IF;
  IF p_tipo IS NULL OR p_tipo NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado si es afectable, acumulable ..';
  END IF;
  IF p_ctamayor IS NULL OR p_ctamayor NOT BETWEEN 0 AND 3 THEN
    RAISE EXCEPTION 'La cuenta de mayor % no es valida', p_ctamayor;
  END IF;
  IF p_inactiva IS NULL OR p_inactiva NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El indicador de cuenta inactiva % no es valido', p_inactiva;
  END IF;
  IF v_padre <> '<NINGUNA>' THEN
    IF v_padre::char(40) = rtrim(p_cuenta)::char(40) THEN
      RAISE EXCEPTION 'La cuenta % no puede acumular en si misma', rtrim(p_cuenta);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM catalogo WHERE cuenta = v_padre::char(40)) THEN
      RAISE EXCEPTION 'No existe la cuenta acumuladora %', v_padre;
    END IF;
    -- The parent may not be one of the account's own descendants.
    IF EXISTS (
      WITH RECURSIVE ancestros(cuenta, acumula) AS (
        SELECT c.cuenta, c.acumula FROM catalogo c WHERE c.cuenta = v_padre::char(40)
        UNION
        SELECT c.cuenta, c.acumula FROM catalogo c JOIN ancestros a ON c.cuenta = a.acumula)
      SELECT 1 FROM ancestros WHERE cuenta = rtrim(p_cuenta)::char(40)) THEN
      RAISE EXCEPTION 'La cuenta % no puede acumular en %: es una de sus subcuentas', rtrim(p_cuenta), v_padre;
    END IF;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacatalogo(text,text,text,integer,integer,integer,integer,integer) FROM PUBLIC;

-- The date argument is not used: the server stamps the current date.
CREATE FUNCTION icatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_agrupador text, p_ctamayor integer, p_fecha date,
    p_nivel integer, p_inactiva integer) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fvalidacatalogo(p_cuenta, p_acumula, p_nombre, p_rubro, p_naturaleza, p_tipo, p_ctamayor,
                          p_inactiva);
  IF EXISTS (SELECT 1 FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40)) THEN
    RAISE EXCEPTION 'Ya existe la cuenta %', rtrim(p_cuenta);
  END IF;
  INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, fecha,
                       nivel, inactiva)
  VALUES (rtrim(p_cuenta), fcuentaacumula(p_acumula), rtrim(p_nombre), p_rubro, p_naturaleza, p_tipo,
          btrim(coalesce(p_agrupador, '')), p_ctamayor, current_date, coalesce(p_nivel, 0), p_inactiva);
  RETURN rtrim(p_cuenta);
END
$$;

CREATE FUNCTION ucatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_agrupador text, p_ctamayor integer, p_fecha date,
    p_nivel integer, p_inactiva integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_actual catalogo%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fvalidacatalogo(p_cuenta, p_acumula, p_nombre, p_rubro, p_naturaleza, p_tipo, p_ctamayor,
                          p_inactiva);
  SELECT * INTO v_actual FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40) FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la cuenta %', rtrim(p_cuenta);
  END IF;
  -- An account with journal lines stays afectable.
  IF v_actual.tipo = 1 AND p_tipo = 0
     AND EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = rtrim(p_cuenta)) THEN
    RAISE EXCEPTION 'La cuenta % tiene movimientos: no puede cambiarse a acumulable', rtrim(p_cuenta);
  END IF;
  UPDATE catalogo SET acumula = fcuentaacumula(p_acumula), nombre = rtrim(p_nombre), rubro = p_rubro,
         naturaleza = p_naturaleza, tipo = p_tipo, agrupador = btrim(coalesce(p_agrupador, '')),
         ctamayor = p_ctamayor, fecha = current_date, nivel = coalesce(p_nivel, 0),
         inactiva = p_inactiva
   WHERE cuenta = rtrim(p_cuenta)::char(40);
  RETURN rtrim(p_cuenta);
END
$$;

-- An account with journal lines or with accounts that accumulate into it
-- is not deleted. Returns 1 when it was deleted, 0 when it did not exist.
CREATE FUNCTION dcatalogo(p_cuenta text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(600);
  IF EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = rtrim(p_cuenta)) THEN
    RAISE EXCEPTION 'La cuenta % tiene movimientos: no puede borrarse', rtrim(p_cuenta);
  END IF;
  IF EXISTS (SELECT 1 FROM catalogo WHERE acumula = rtrim(p_cuenta)::char(40)) THEN
    RAISE EXCEPTION 'La cuenta % tiene subcuentas: no puede borrarse', rtrim(p_cuenta);
  END IF;
  DELETE FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40);
  RETURN CASE WHEN FOUND THEN 1 ELSE 0 END;
END
$$;

-- One account; NULL gives the whole chart in account order.
CREATE FUNCTION scatalogo(p_cuenta text) RETURNS SETOF vcatalogo
LANGUAGE sql STABLE AS $$
  SELECT * FROM vcatalogo
   WHERE p_cuenta IS NULL OR cuenta = rtrim(p_cuenta)::char(40)
   ORDER BY cuenta
$$;

-- The chart-of-accounts window's list: the accounts whose number begins
-- with the first text and whose name holds the second, letter case ignored
-- (accents as typed); empty texts match everything. By account number.
-- The texts are matched literally: a "%" or "_" typed is just that.
CREATE FUNCTION scatalogogrid(p_cuenta text, p_nombre text)
RETURNS TABLE(cuenta text, tipo integer, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT rtrim(c.cuenta), c.tipo, c.nombre FROM catalogo c
   WHERE starts_with(rtrim(c.cuenta), coalesce(p_cuenta, ''))
     AND strpos(lower(c.nombre), lower(coalesce(p_nombre, ''))) > 0
   ORDER BY c.cuenta
$$;
