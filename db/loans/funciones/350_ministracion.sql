CREATE FUNCTION sministraciones(p_prestamopadreid integer)
RETURNS TABLE(ministracionid integer, prestamoid integer, noministracion integer, fecha date,
              monto numeric, estatus integer, dispersada integer, prestamopadreid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309, 501, 510, 511, 512, 800, 809);
  SELECT m.ministracionid, m.prestamoid, m.noministracion, m.fecha, m.monto, m.estatus, m.dispersada,
         m.prestamopadreid
    FROM ministracion m WHERE m.prestamopadreid = p_prestamopadreid
   ORDER BY m.noministracion, m.ministracionid
$$;

-- A tranche number is used once per loan.
CREATE FUNCTION fvalidaministracion(p_id integer, p_noministracion integer, p_monto numeric,
    p_prestamopadreid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_monto, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el Monto';
  END IF;
  IF coalesce(p_noministracion, 0) < 1 THEN
    RAISE EXCEPTION 'El número de ministración % no es válido', p_noministracion;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM prestamo WHERE prestamoid = p_prestamopadreid) THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamopadreid;
  END IF;
  IF EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamopadreid = p_prestamopadreid
                AND m.noministracion = p_noministracion AND m.ministracionid <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'La ministración % ya está registrada en el préstamo %', p_noministracion, p_prestamopadreid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaministracion(integer,integer,numeric,integer) FROM PUBLIC;

CREATE FUNCTION iministracion(p_prestamoid integer, p_noministracion integer, p_fecha date,
    p_monto numeric, p_estatus integer, p_prestamopadreid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidaministracion(NULL, p_noministracion, p_monto, p_prestamopadreid);
  INSERT INTO ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid)
  VALUES (coalesce(p_prestamoid, 0), p_noministracion, p_fecha, round(p_monto, 2), p_estatus,
          p_prestamopadreid)
  RETURNING ministracionid INTO v_id;
  RETURN v_id;
END
$$;

-- The seventh value (dispersada) belongs to the server and is kept as it
-- is. A tranche already paid out keeps its amount and date.
CREATE FUNCTION uministracion(p_id integer, p_prestamoid integer, p_noministracion integer,
    p_fecha date, p_monto numeric, p_estatus integer, p_dispersada integer,
    p_prestamopadreid integer)
RETURNS TABLE(ministracionid integer) LANGUAGE plpgsql AS $$
DECLARE
  v_m ministracion%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  SELECT * INTO v_m FROM ministracion m WHERE m.ministracionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la ministración %', p_id;
  END IF;
  PERFORM fvalidaministracion(p_id, p_noministracion, p_monto, p_prestamopadreid);
  IF v_m.dispersada = 1 AND (v_m.monto <> round(p_monto, 2) OR v_m.fecha <> p_fecha) THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se cambia su monto ni su fecha', v_m.noministracion;
  END IF;
  UPDATE ministracion m SET prestamoid = coalesce(p_prestamoid, 0), noministracion = p_noministracion,
         fecha = p_fecha, monto = round(p_monto, 2), estatus = p_estatus,
         prestamopadreid = p_prestamopadreid
   WHERE m.ministracionid = p_id;
  RETURN QUERY SELECT p_id;
END
$$;

-- Removes a tranche that has not been paid out, with its tranche loan.
-- A tranche that is not there: nothing.
CREATE FUNCTION dministracion(p_id integer) RETURNS TABLE(ministracionid integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_m ministracion%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501, 510);
  SELECT * INTO v_m FROM ministracion m WHERE m.ministracionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF v_m.dispersada = 1 THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se puede eliminar', v_m.noministracion;
  END IF;
  DELETE FROM ministracion m WHERE m.ministracionid = p_id;
  IF v_m.prestamoid > 0 THEN
    PERFORM dprestamo(v_m.prestamoid);
  END IF;
  RETURN QUERY SELECT p_id;
END
$$;
