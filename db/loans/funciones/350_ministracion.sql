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

-- The loan a tranche pays out and the loan it is a tranche of. The tranche
-- loan is made for the tranche (the loan's save inserts it and then its
-- tranche): a request or authorised loan of the same member and product,
-- on no credit line of its own, not paid out,
-- neither a tranche of another loan nor a loan in tranches itself. The
-- loan in tranches is a request or authorised: a tranche is not added to
-- a loan paid out whole or one that has ended. 0 names no tranche loan
-- yet.
CREATE FUNCTION fverificaprestamoministracion(p_id integer, p_prestamoid integer,
    p_prestamopadreid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_padre prestamo%ROWTYPE;
  v_t     prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_padre FROM prestamo p WHERE p.prestamoid = p_prestamopadreid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamopadreid;
  END IF;
  IF v_padre.estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'El % está %: ya no se le agregan ni cambian ministraciones', fnombreprestamo(v_padre.prestamoid),
      (SELECT e.descripcion FROM estatusprestamo e WHERE e.estatusprestamoid = v_padre.estatus);
  END IF;
  IF coalesce(p_prestamoid, 0) = 0 THEN
    RETURN;
  END IF;
  SELECT * INTO v_t FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF p_prestamoid = p_prestamopadreid THEN
    RAISE EXCEPTION 'El % no es ministración de sí mismo', fnombreprestamo(p_prestamoid);
  END IF;
  IF v_t.estatus NOT IN (1, 2) OR EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'El % está %: una ministración es un préstamo nuevo, por dispersar',
      fnombreprestamo(p_prestamoid),
      (SELECT e.descripcion FROM estatusprestamo e WHERE e.estatusprestamoid = v_t.estatus);
  END IF;
  IF v_t.clienteid <> v_padre.clienteid THEN
    RAISE EXCEPTION 'El % es de otro socio: no es ministración del %', fnombreprestamo(p_prestamoid),
      fnombreprestamo(p_prestamopadreid);
  END IF;
  -- A tranche is part of its loan: of its product, and on its credit line
  -- through it (the loan draws on the line for its whole amount; a tranche
  -- loan on a line of its own would take room twice).
  IF v_t.producto IS DISTINCT FROM v_padre.producto THEN
    RAISE EXCEPTION 'El % es del producto % y el % del producto %: una ministración es del producto de su préstamo',
      fnombreprestamo(p_prestamoid), btrim(v_t.producto), fnombreprestamo(p_prestamopadreid), btrim(v_padre.producto);
  END IF;
  IF coalesce(v_t.lineaprestamoid, 0) <> 0 THEN
    RAISE EXCEPTION 'El % dispone de la %: una ministración no dispone de una línea propia, el % dispone de su línea por toda su cantidad',
      fnombreprestamo(p_prestamoid), fnombrelineaprestamo(v_t.lineaprestamoid), fnombreprestamo(p_prestamopadreid);
  END IF;
  IF EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamoid = p_prestamoid
                AND m.ministracionid <> coalesce(p_id, 0))
     OR EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamopadreid = p_prestamoid) THEN
    RAISE EXCEPTION 'El % ya es ministración de un préstamo o se dispersa en ministraciones: no es ministración del %',
      fnombreprestamo(p_prestamoid), fnombreprestamo(p_prestamopadreid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaprestamoministracion(integer, integer, integer) FROM PUBLIC;

CREATE FUNCTION iministracion(p_prestamoid integer, p_noministracion integer, p_fecha date,
    p_monto numeric, p_estatus integer, p_prestamopadreid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificafechas(p_fecha);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[p_prestamopadreid, p_prestamoid]);
  PERFORM fvalidaministracion(NULL, p_noministracion, p_monto, p_prestamopadreid);
  PERFORM fverificaprestamoministracion(NULL, p_prestamoid, p_prestamopadreid);
  INSERT INTO ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid)
  VALUES (coalesce(p_prestamoid, 0), p_noministracion, p_fecha, round(p_monto, 2), p_estatus,
          p_prestamopadreid)
  RETURNING ministracionid INTO v_id;
  RETURN v_id;
END
$$;

-- The seventh value (dispersada) belongs to the server and is kept as it
-- is. A tranche stays with its loan and, once it names its tranche loan,
-- with that one. A tranche already paid out keeps its number, amount, date
-- and status; one of a loan that has ended takes no change. The loan's
-- save sends every tranche back as it was loaded, which is always taken.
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
  PERFORM fbloqueafilas(p_prestamos => ARRAY(SELECT x FROM ministracion m,
                                               unnest(ARRAY[m.prestamopadreid, m.prestamoid, p_prestamoid]) x
                                              WHERE m.ministracionid = p_id AND x > 0),
                        p_ministraciones => ARRAY[p_id]);
  SELECT * INTO v_m FROM ministracion m WHERE m.ministracionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la ministración %', p_id;
  END IF;
  IF p_prestamopadreid IS DISTINCT FROM v_m.prestamopadreid
     OR (v_m.prestamoid <> 0 AND coalesce(p_prestamoid, 0) <> v_m.prestamoid) THEN
    RAISE EXCEPTION 'La ministración % es del %: no pasa a otro préstamo', v_m.noministracion,
      fnombreprestamo(v_m.prestamopadreid);
  END IF;
  IF (coalesce(p_prestamoid, 0), p_noministracion, p_fecha, round(p_monto, 2), p_estatus)
     IS NOT DISTINCT FROM (v_m.prestamoid, v_m.noministracion, v_m.fecha, v_m.monto, v_m.estatus) THEN
    RETURN QUERY SELECT p_id;
    RETURN;
  END IF;
  PERFORM fvalidaministracion(p_id, p_noministracion, p_monto, p_prestamopadreid);
  IF v_m.dispersada = 1 AND (v_m.monto <> round(p_monto, 2) OR v_m.fecha <> p_fecha) THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se cambia su monto ni su fecha', v_m.noministracion;
  END IF;
  IF v_m.dispersada = 1 THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se cambia su número ni su estatus', v_m.noministracion;
  END IF;
  PERFORM fverificaprestamoministracion(p_id, CASE WHEN v_m.prestamoid = 0 THEN p_prestamoid END,
                                        v_m.prestamopadreid);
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
  -- Its loan, its tranche loan, then the row: the payout's order
  -- (fbloqueadispersion).
  PERFORM fbloqueafilas(p_prestamos => ARRAY(SELECT x FROM ministracion m,
                                               unnest(ARRAY[m.prestamopadreid, m.prestamoid]) x
                                              WHERE m.ministracionid = p_id AND x > 0),
                        p_ministraciones => ARRAY[p_id]);
  SELECT * INTO v_m FROM ministracion m WHERE m.ministracionid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la ministración %: nada se eliminó', coalesce(p_id::text, '(ninguna)');
  END IF;
  IF v_m.dispersada = 1 THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se puede eliminar', v_m.noministracion;
  END IF;
  PERFORM fverificaprestamoministracion(p_id, NULL, v_m.prestamopadreid);
  -- The tranche loan first, while its tranche still names it (dprestamo
  -- takes an authorised tranche loan off only as its loan's tranche).
  IF v_m.prestamoid > 0 THEN
    PERFORM dprestamo(v_m.prestamoid);
  END IF;
  DELETE FROM ministracion m WHERE m.ministracionid = p_id;
  RETURN QUERY SELECT p_id;
END
$$;

-- A tranche loan whose disbursement was undone (its loan is cancelled)
-- gives its tranche back to be paid again, as it stood before the payout:
-- not paid out (dispersada 0), authorised (2), and named by a new tranche
-- loan, a copy of the cancelled one (its member, product, terms, group,
-- guarantors and guarantees, on no credit line, marked a copy of it),
-- authorised and numbered as every authorised loan is (tprestamonumero),
-- for the tranche's amount, delivered on the tranche's date with its first
-- payment one period later. The cancelled loan stays as the record of the
-- payout that was undone. A tranche of a loan no longer authorised (its
-- ruling cancelled or rejected it) is not paid again: it is given back
-- cancelled, naming the cancelled loan, and no new loan is made. Nothing
-- for a loan that is no tranche. Written by the undo of the payout (the
-- cash desk's or the treasury's), whose module is the one asked.
CREATE FUNCTION frestableceministracion(p_prestamoid integer, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_m  ministracion%ROWTYPE;
  v_t  prestamo%ROWTYPE;
  v_id integer;
  v_d  integer;
BEGIN
  SELECT * INTO v_m FROM ministracion m WHERE m.prestamoid = p_prestamoid AND p_prestamoid > 0 FOR UPDATE;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF (SELECT p.estatus FROM prestamo p WHERE p.prestamoid = v_m.prestamopadreid FOR UPDATE) IS DISTINCT FROM 2 THEN
    UPDATE ministracion m SET dispersada = 0, estatus = 5 WHERE m.ministracionid = v_m.ministracionid;
    RETURN NULL;
  END IF;
  SELECT * INTO v_t FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  v_d := fdiasperiodo(v_t.periododias, v_t.quincenal);
  v_id := nextval(pg_get_serial_sequence('prestamo', 'prestamoid'));
  v_t.prestamoid := v_id;
  v_t.usuario := coalesce(nullif(btrim(coalesce(p_usuario, '')), ''), v_t.usuario);
  -- A collector who no longer collects is left out, as a copy leaves him.
  IF NOT fesgestor(v_t.gestor) THEN
    v_t.gestor := '';
  END IF;
  v_t.estatus := 2;
  v_t.noprestamo := '';
  v_t.monto := v_m.monto;
  v_t.lineaprestamoid := 0;
  v_t.prestamoorigenid := p_prestamoid;
  v_t.tipoorigen := 3;
  v_t.fechaentrega := v_m.fecha;
  IF v_d > 0 THEN
    v_t.fechaprimerpago := ffechaamortizacion(v_m.fecha, v_d, 2);
    IF v_t.noamortizaciones > 0 THEN
      v_t.fechavencimiento := ffechaamortizacion(v_t.fechaprimerpago, v_d, v_t.noamortizaciones);
    END IF;
  END IF;
  v_t.fechadispersion := NULL;
  v_t.fechaultimoabono := NULL;
  v_t.fechaliquidacion := NULL;
  v_t.fechacastigo := NULL;
  INSERT INTO prestamo SELECT v_t.*;
  PERFORM fcopiaavalesgarantias(p_prestamoid, v_id);
  UPDATE ministracion m SET prestamoid = v_id, dispersada = 0, estatus = 2
   WHERE m.ministracionid = v_m.ministracionid;
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION frestableceministracion(integer, text) FROM PUBLIC;
