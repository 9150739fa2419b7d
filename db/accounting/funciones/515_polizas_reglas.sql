-- The rules of the books, kept by the tables themselves whatever function
-- or session writes an entry (poliza) or its lines (movipoliza):
--
--   * An applied entry (fechaaplicacion set) or a cancelled one
--     (cancelada = 1) is closed: no line is added to it, changed or
--     removed, and its header does not change. The one change an applied
--     entry takes is its cancellation (cancelada 0 -> 1, with who and when);
--     a cancelled entry takes none. An entry is written neither applied nor
--     cancelled: it becomes applied by its application (fechaaplicacion
--     NULL -> a date), once its lines are written and balance. A line's
--     stored PDF and XML (pdfoid, xmloid) are not its accounting: attaching
--     or removing them is allowed whatever its entry.
--   * An entry's date falls within its period (fechainicial .. fechafinal),
--     a period of the entry's own branch; a line carries its entry's period.
--   * A closed period (periodo.abierto = 0) takes nothing: no entry is
--     written, changed or removed in it, and no line.
--   * A closed exercise (a branch's year with a live closing entry,
--     fpolizacierreejercicio) takes nothing but the closing entry's own
--     writes (its lines, its application). The closing entry itself is
--     not cancelled: a closed exercise stays closed.
--   * An entry keeps the internal type it was written with (P captured,
--     C the exercise's closing, T a balance transfer), and it is applied
--     only with at least two lines that balance (fcuadrada); the one
--     exception is a closing with nothing to close, which has no line.
--
-- Refusals name the entry by its type and number. A superuser's work
-- (loading, maintenance) is not held to these rules.
--
-- Locks. The checks take the entry's period row FOR SHARE, as the entry
-- functions do, so closing a period waits for the entries being written
-- into it; they also take the branch's period 12 of the entry's year FOR
-- SHARE, which the exercise's closing locks FOR UPDATE, so an entry of that
-- year written while the closing runs waits and then finds the year closed.
-- A line locks its entry FOR SHARE, so an entry is not applied while a line
-- of it is being written elsewhere.

-- The period an entry is written in, checked against the rules above, with
-- its rows locked (see Locks). Refused when the period does not exist, is of
-- another branch, does not hold the entry's date, is closed, or its year is
-- closed for the branch by a closing entry other than this one.
CREATE FUNCTION fvalidaperiodopoliza(p poliza) RETURNS periodo
LANGUAGE plpgsql AS $$
DECLARE
  v       periodo%ROWTYPE;
  v_cierre integer;
  -- An entry being written has no number of its own yet: it is named by
  -- its type and date, a stored one by the number it keeps.
  v_poliza text := CASE WHEN EXISTS (SELECT 1 FROM poliza z WHERE z.polizaid = p.polizaid)
                        THEN btrim(p.tipo) || ' ' || p.numero
                        ELSE btrim(p.tipo) || ' del ' || coalesce(to_char(p.fecha, 'DD/MM/YYYY'), 'dia vacio') END;
BEGIN
  SELECT * INTO v FROM periodo WHERE periodoid = p.periodoid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La poliza % no tiene periodo contable: el periodo % no existe', v_poliza, p.periodoid;
  END IF;
  IF v.sucursalid <> p.sucursalid THEN
    RAISE EXCEPTION 'La poliza % es de la sucursal % y su periodo %/% es de la sucursal %: una poliza se registra en un periodo de su sucursal',
      v_poliza, fnombresucursal(p.sucursalid), v.periodo, v.ejercicio, fnombresucursal(v.sucursalid);
  END IF;
  IF p.fecha IS NULL OR p.fecha NOT BETWEEN v.fechainicial AND v.fechafinal THEN
    RAISE EXCEPTION 'La poliza % tiene fecha % fuera de su periodo %/% (del % al %): la fecha de una poliza cae en su periodo',
      v_poliza, coalesce(to_char(p.fecha, 'DD/MM/YYYY'), 'vacia'), v.periodo, v.ejercicio,
      to_char(v.fechainicial, 'DD/MM/YYYY'), to_char(v.fechafinal, 'DD/MM/YYYY');
  END IF;
  IF v.abierto <> 1 THEN
    RAISE EXCEPTION 'La poliza % es del periodo %/% de la sucursal %, que esta cerrado: un periodo cerrado no admite movimientos',
      v_poliza, v.periodo, v.ejercicio, fnombresucursal(v.sucursalid);
  END IF;
  PERFORM 1 FROM periodo x
    WHERE x.sucursalid = v.sucursalid AND x.ejercicio = v.ejercicio AND x.periodo = 12
      FOR SHARE;
  v_cierre := fpolizacierreejercicio(v.sucursalid, v.ejercicio);
  IF v_cierre IS NOT NULL AND v_cierre <> p.polizaid THEN
    RAISE EXCEPTION 'La poliza % es del ejercicio % de la sucursal %, que esta cerrado (poliza de cierre %): un ejercicio cerrado no admite movimientos',
      v_poliza, v.ejercicio, fnombresucursal(v.sucursalid), fpolizatexto(v_cierre);
  END IF;
  RETURN v;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaperiodopoliza(poliza) FROM PUBLIC;

CREATE FUNCTION tpolizareglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;

  IF TG_OP = 'INSERT' THEN
    IF NEW.fechaaplicacion IS NOT NULL OR NEW.cancelada <> 0 THEN
      RAISE EXCEPTION 'La poliza % % se registra sin aplicar y sin cancelar: se aplica una vez escritos sus movimientos',
        NEW.tipo, NEW.numero;
    END IF;
    PERFORM fvalidaperiodopoliza(NEW);
    RETURN NEW;
  END IF;

  IF OLD.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: una poliza cancelada no admite cambios', OLD.tipo, OLD.numero;
  END IF;
  IF TG_OP = 'DELETE' THEN
    IF OLD.fechaaplicacion IS NOT NULL THEN
      RAISE EXCEPTION 'La poliza % % esta aplicada: una poliza aplicada no se elimina', OLD.tipo, OLD.numero;
    END IF;
    PERFORM fvalidaperiodopoliza(OLD);
    RETURN OLD;
  END IF;

  IF NEW.tipointerno IS DISTINCT FROM OLD.tipointerno THEN
    RAISE EXCEPTION 'La poliza % % es de tipo interno %: una poliza conserva su tipo interno',
      OLD.tipo, OLD.numero, OLD.tipointerno;
  END IF;
  IF OLD.tipointerno = 'C' AND NEW.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % es el cierre de su ejercicio: un ejercicio cerrado no admite cancelaciones',
      OLD.tipo, OLD.numero;
  END IF;
  IF OLD.fechaaplicacion IS NOT NULL THEN
    -- Only its cancellation: everything else stays as it is.
    v := NEW;
    v.cancelada := OLD.cancelada;
    v.usuariocancelo := OLD.usuariocancelo;
    v.fechacancelacion := OLD.fechacancelacion;
    IF v IS DISTINCT FROM OLD OR NEW.cancelada <> 1 THEN
      RAISE EXCEPTION 'La poliza % % esta aplicada: una poliza aplicada no admite cambios, solo su cancelacion',
        OLD.tipo, OLD.numero;
    END IF;
  END IF;
  PERFORM fvalidaperiodopoliza(OLD);
  IF (NEW.periodoid, NEW.fecha, NEW.sucursalid, NEW.tipo, NEW.numero)
     IS DISTINCT FROM (OLD.periodoid, OLD.fecha, OLD.sucursalid, OLD.tipo, OLD.numero) THEN
    PERFORM fvalidaperiodopoliza(NEW);
  END IF;
  IF OLD.fechaaplicacion IS NULL AND NEW.fechaaplicacion IS NOT NULL AND fcuadrada(NEW.polizaid) <> 1
     AND NOT (NEW.tipointerno = 'C' AND NOT EXISTS (SELECT 1 FROM movipoliza WHERE polizaid = NEW.polizaid)) THEN
    RAISE EXCEPTION 'La poliza % % esta descuadrada o tiene menos de dos movimientos: una poliza se aplica con sus cargos iguales a sus abonos',
      NEW.tipo, NEW.numero;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tpolizareglas() FROM PUBLIC;

CREATE TRIGGER poliza_reglas BEFORE INSERT OR UPDATE OR DELETE ON poliza
  FOR EACH ROW EXECUTE FUNCTION tpolizareglas();

-- The entry a line is written into, changed in or removed from: it exists
-- (a line whose entry is being removed goes with it), is neither applied
-- nor cancelled, and its period takes movements. NULL when the entry is
-- gone.
CREATE FUNCTION fvalidapolizapartida(p_polizaid integer) RETURNS poliza
LANGUAGE plpgsql AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  SELECT * INTO v FROM poliza WHERE polizaid = p_polizaid FOR SHARE;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF v.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: una poliza cancelada no admite cambios en sus movimientos',
      v.tipo, v.numero;
  END IF;
  IF v.fechaaplicacion IS NOT NULL THEN
    RAISE EXCEPTION 'La poliza % % esta aplicada: una poliza aplicada no admite cambios en sus movimientos',
      v.tipo, v.numero;
  END IF;
  PERFORM fvalidaperiodopoliza(v);
  RETURN v;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidapolizapartida(integer) FROM PUBLIC;

CREATE FUNCTION tmovipolizareglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v        poliza%ROWTYPE;
  v_linea  movipoliza%ROWTYPE;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    -- The stored files of a line are not its accounting.
    v_linea := NEW;
    v_linea.pdfoid := OLD.pdfoid;
    v_linea.xmloid := OLD.xmloid;
    IF v_linea IS NOT DISTINCT FROM OLD THEN
      RETURN NEW;
    END IF;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM fvalidapolizapartida(OLD.polizaid);
    IF TG_OP = 'DELETE' THEN
      RETURN OLD;
    END IF;
  END IF;
  v := fvalidapolizapartida(NEW.polizaid);
  IF v.polizaid IS NULL THEN
    RAISE EXCEPTION 'No existe la poliza %', NEW.polizaid;
  END IF;
  IF NEW.periodoid <> v.periodoid THEN
    RAISE EXCEPTION 'Un movimiento de la poliza % % lleva el periodo % y la poliza el %: un movimiento va en el periodo de su poliza',
      v.tipo, v.numero, NEW.periodoid, v.periodoid;
  END IF;
  -- An inactive account takes no new line (its own lines stay as they are).
  IF TG_OP = 'INSERT' OR rtrim(NEW.cuenta) IS DISTINCT FROM rtrim(OLD.cuenta) THEN
    PERFORM fvalidacuentaactiva(NEW.cuenta);
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tmovipolizareglas() FROM PUBLIC;

CREATE TRIGGER movipoliza_reglas BEFORE INSERT OR UPDATE OR DELETE ON movipoliza
  FOR EACH ROW EXECUTE FUNCTION tmovipolizareglas();
