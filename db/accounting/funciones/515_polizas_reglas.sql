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
--     written, changed or removed in it, and no line. An earlier month of
--     its branch takes nothing that moves the books: no entry is applied in
--     it, nor an applied one cancelled (fvalidaposteriores), since the
--     closed month's stored balances carry every earlier applied line in
--     their opening balances and would move under it while it stays
--     closed. An entry still being written there moves no figure: it takes
--     its lines, and it is cancelled, but it waits to be applied.
--   * A line is of its entry's branch, as it is of its entry's period: the
--     books add a branch's lines by their own branch, and a line of another
--     branch's entry would land in that branch's months whatever they hold.
--   * A line is an amount on one side, above zero (the table's check
--     movipoliza_un_lado; fvalidamovipoliza says it in words first).
--   * A closed exercise (a branch's year with a live closing entry,
--     fpolizacierreejercicio) takes nothing but the closing entry's own
--     writes (its lines, its application), and nor does any earlier year
--     of the branch once a later one is closed (fejerciciocerrado): a
--     closed year's statements read the same forever. The closing entry
--     itself is not cancelled: a closed exercise stays closed.
--   * A closing entry is written only when the year may close
--     (frazoncierreejercicio, 520_ejercicio.sql): the earlier years closed
--     in order, and no entry of the year left neither applied nor
--     cancelled, which the closed year could never apply.
--   * The entry another operation wrote is that operation's: a loan's
--     payment order (the transfer a disbursement names, and its entry)
--     and the cash desk's bank deposit (origen 'C'). While its movement
--     stands, the entry and its lines change only by that operation's
--     undo (cancelling the transfer, which undoes the disbursement with
--     it, or the folio at the cash desk), which cancels the movement and
--     then the entry; the one other change it takes is its application.
--     A correction of what it booked is an entry of its own
--     (fpolizaoperacion).
--   * An entry keeps the internal type it was written with (P captured,
--     C the exercise's closing, T a balance transfer), and it is applied
--     only with at least two lines that balance (fpolizacuadrada); the one
--     exception is a closing with nothing to close, which has no line.
--
-- Refusals name the entry by its type and number. A superuser's work
-- (loading, maintenance) is not held to these rules.
--
-- Locks. The checks take the entry's period row FOR SHARE, as the entry
-- functions do, so closing a period waits for the entries being written
-- into it; they also take the branch's period 12 of the entry's year, and
-- of every later year, FOR SHARE, which the exercise's closing locks FOR
-- UPDATE, so an entry of that year or of an earlier one written while the
-- closing runs waits and then finds the year closed (and a closing waits
-- for the entries being written and then sees them).
-- A line locks its entry FOR SHARE, so an entry is not applied while a line
-- of it is being written elsewhere, and its account's chart row FOR SHARE,
-- which the chart's change of the account locks FOR UPDATE
-- (fvalidacuentaactiva, 510_polizas.sql): a line and a change of its
-- account to a summary or inactive one never both go through.

-- Why a write into a branch's year may not be done, or NULL when it may:
-- a closing shuts the year (fejerciciocerrado), its own or a later year's.
-- The words name the closing and the closed year: `p_quien` names what is
-- written ("La poliza D 3", "El periodo 6/2025"); the closing entry
-- `p_propia` writes into its own year. Takes no lock: the writers take
-- them first (fvalidaejercicioabierto, fbloqueaejercicio).
CREATE FUNCTION frazonejerciciocerrado(p_sucursalid integer, p_ejercicio integer, p_quien text,
    p_propia integer DEFAULT NULL) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cierre  integer;
  v_cerrado integer;
BEGIN
  v_cierre := fejerciciocerrado(p_sucursalid, p_ejercicio);
  IF v_cierre IS NULL OR v_cierre = p_propia THEN
    RETURN NULL;
  END IF;
  SELECT pe.ejercicio INTO v_cerrado FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.polizaid = v_cierre;
  IF v_cerrado = p_ejercicio THEN
    RETURN format('%s es del ejercicio %s de la sucursal %s, que esta cerrado (poliza de cierre %s): un ejercicio cerrado no admite movimientos',
      p_quien, p_ejercicio, fnombresucursal(p_sucursalid), fpolizatexto(v_cierre));
  END IF;
  RETURN format('%s es del ejercicio %s de la sucursal %s, anterior al ejercicio %s, que esta cerrado (poliza de cierre %s): un ejercicio anterior a uno cerrado no admite movimientos',
    p_quien, p_ejercicio, fnombresucursal(p_sucursalid), v_cerrado, fpolizatexto(v_cierre));
END
$$;
REVOKE EXECUTE ON FUNCTION frazonejerciciocerrado(integer,integer,text,integer) FROM PUBLIC;

-- The locks above for a write into a branch's year: the branch's period 12
-- of the year and of every later year, FOR SHARE.
CREATE FUNCTION fbloqueaejercicio(p_sucursalid integer, p_ejercicio integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM periodo x
    WHERE x.sucursalid = p_sucursalid AND x.ejercicio >= p_ejercicio AND x.periodo = 12
    ORDER BY x.ejercicio
      FOR SHARE;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueaejercicio(integer,integer) FROM PUBLIC;

-- Why what moves a branch's books in a month may not be done because a
-- later month of the branch is closed, or NULL when none is: a closed
-- month's stored balances (saldocuenta, as recorded at its closing in
-- saldocierre) carry every earlier applied line of the branch in their
-- opening balances, so an entry applied or cancelled in an earlier month,
-- or an exercise's closing of an earlier year, would move them while the
-- month stays closed. p_clave is the key of what is done, ejercicio * 100
-- + month (13 for an exercise's closing, which counts after its December);
-- the words name the latest closed month, where the opening again starts
-- (pabreperiodo opens later closed months first, from the last). Takes no
-- lock: the writers take them first (fvalidaposteriores).
CREATE FUNCTION frazonperiodoposterior(p_sucursalid integer, p_clave integer, p_quien text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT format('%s es anterior al periodo %s/%s de la sucursal %s, que esta cerrado: cambiaria los saldos '
                'guardados de ese periodo (abra primero los periodos cerrados posteriores, del ultimo al '
                'primero)',
                p_quien, x.periodo, x.ejercicio, fnombresucursal(p_sucursalid))
    FROM periodo x
   WHERE x.sucursalid = p_sucursalid AND x.abierto = 0 AND x.ejercicio * 100 + x.periodo > p_clave
   ORDER BY x.ejercicio DESC, x.periodo DESC
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION frazonperiodoposterior(integer,integer,text) FROM PUBLIC;

-- Refuses what moves the books at key p_clave of a branch when a later
-- month is closed (frazonperiodoposterior), after taking every later month
-- of the branch FOR SHARE, in month order: a month's closing (FOR UPDATE)
-- waits for the applications being made in earlier months, and sees them,
-- and one made while it runs waits and then finds it closed.
CREATE FUNCTION fvalidaposteriores(p_sucursalid integer, p_clave integer, p_quien text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_razon text;
BEGIN
  PERFORM 1 FROM periodo x
    WHERE x.sucursalid = p_sucursalid AND x.ejercicio * 100 + x.periodo > p_clave
    ORDER BY x.ejercicio, x.periodo
      FOR SHARE;
  v_razon := frazonperiodoposterior(p_sucursalid, p_clave, p_quien);
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaposteriores(integer,integer,text) FROM PUBLIC;

-- Why nothing may be written into a period, or NULL when it takes writes:
-- the month is closed (abierto = 0), or its year is shut by a closing
-- (frazonejerciciocerrado: a year's months still read open after its
-- closing, so the flag alone does not tell). The one question every writer
-- of a period asks: entries and lines (fvalidaperiodoabierto), the month's
-- closing (pcierraperiodo), the accrual (fdevengaperiodo). Takes no lock.
CREATE FUNCTION frazonperiodocerrado(p periodo, p_quien text DEFAULT NULL) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p.abierto <> 1 THEN
    RETURN format('El periodo %s/%s de la sucursal %s esta cerrado: no admite movimientos',
                  p.periodo, p.ejercicio, fnombresucursal(p.sucursalid));
  END IF;
  RETURN frazonejerciciocerrado(p.sucursalid, p.ejercicio,
                                coalesce(p_quien, 'El periodo ' || p.periodo || '/' || p.ejercicio));
END
$$;
REVOKE EXECUTE ON FUNCTION frazonperiodocerrado(periodo,text) FROM PUBLIC;

-- Refuses a write into a branch's year that a closing shuts
-- (frazonejerciciocerrado), after taking the locks above.
CREATE FUNCTION fvalidaejercicioabierto(p_sucursalid integer, p_ejercicio integer, p_quien text,
    p_propia integer DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_razon text;
BEGIN
  PERFORM fbloqueaejercicio(p_sucursalid, p_ejercicio);
  v_razon := frazonejerciciocerrado(p_sucursalid, p_ejercicio, p_quien, p_propia);
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaejercicioabierto(integer,integer,text,integer) FROM PUBLIC;

-- The period an entry is written in, checked against the rules above, with
-- its rows locked (see Locks). Refused when the period does not exist, is of
-- another branch, does not hold the entry's date, is closed, or its year is
-- shut for the branch by a closing entry other than this one (its own or a
-- later year's).
CREATE FUNCTION fvalidaperiodopoliza(p poliza) RETURNS periodo
LANGUAGE plpgsql AS $$
DECLARE
  v       periodo%ROWTYPE;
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
  PERFORM fvalidaejercicioabierto(v.sucursalid, v.ejercicio, 'La poliza ' || v_poliza, p.polizaid);
  RETURN v;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaperiodopoliza(poliza) FROM PUBLIC;

-- The operation that wrote an entry and stands by it, in words that end
-- the entry's name ("La poliza E 3 es ..."), or NULL for an entry of its
-- own (the journal's, a bank movement window's, a closing's): the live
-- transfer of a loan's payment order, or the live bank deposit of the
-- cash desk. Once its movement is cancelled (the undo cancels it first)
-- the entry is nobody's and its undo cancels it.
CREATE FUNCTION fpolizaoperacion(p_polizaid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT x.texto FROM (
    SELECT 1 AS orden, r.movibancoid,
           format('es la de la orden de pago que dispersó el %s (retiro bancario %s), y solo la cancela la cancelación '
                  'de ese retiro en Movimientos bancarios, que deshace la dispersión',
                  fnombreprestamo(d.prestamoid), r.movibancoid) AS texto
      FROM movibancor r JOIN dispersion d ON d.movibancoid = r.movibancoid AND d.movibancoid > 0
     WHERE r.polizaid = p_polizaid AND r.cancelado = 0
    UNION ALL
    SELECT 2, m.movibancoid,
           format('es la del depósito a banco de la transacción %s de la caja (depósito bancario %s), y solo la cancela '
                  'la cancelación de su folio en Caja', m.transaccionid, m.movibancoid)
      FROM movibanco m
     WHERE m.polizaid = p_polizaid AND m.cancelado = 0 AND m.origen = 'C') x
   ORDER BY x.orden, x.movibancoid
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fpolizaoperacion(integer) FROM PUBLIC;

-- The refusal of a change to an operation's entry (fpolizaoperacion), or
-- nothing when the entry is its own.
CREATE FUNCTION fverificapolizapropia(p_polizaid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_operacion text := fpolizaoperacion(p_polizaid);
BEGIN
  IF v_operacion IS NOT NULL THEN
    RAISE EXCEPTION 'La poliza % %: no admite otro cambio, ni en sus movimientos, que su aplicación (una corrección va en una poliza propia)',
      fpolizatexto(p_polizaid), v_operacion;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificapolizapropia(integer) FROM PUBLIC;

CREATE FUNCTION tpolizareglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v poliza%ROWTYPE;
  v_periodo periodo%ROWTYPE;
  v_razon text;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;

  IF TG_OP = 'INSERT' THEN
    IF NEW.fechaaplicacion IS NOT NULL OR NEW.cancelada <> 0 THEN
      RAISE EXCEPTION 'La poliza % % se registra sin aplicar y sin cancelar: se aplica una vez escritos sus movimientos',
        NEW.tipo, NEW.numero;
    END IF;
    v_periodo := fvalidaperiodopoliza(NEW);
    IF NEW.tipointerno = 'C' THEN
      v_razon := frazoncierreejercicio(NEW.sucursalid, v_periodo.ejercicio);
      IF v_razon IS NOT NULL THEN
        RAISE EXCEPTION '%', v_razon;
      END IF;
    END IF;
    RETURN NEW;
  END IF;

  IF OLD.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: una poliza cancelada no admite cambios', OLD.tipo, OLD.numero;
  END IF;
  IF TG_OP = 'DELETE' THEN
    IF OLD.fechaaplicacion IS NOT NULL THEN
      RAISE EXCEPTION 'La poliza % % esta aplicada: una poliza aplicada no se elimina', OLD.tipo, OLD.numero;
    END IF;
    PERFORM fverificapolizapropia(OLD.polizaid);
    PERFORM fvalidaperiodopoliza(OLD);
    RETURN OLD;
  END IF;
  -- An operation's entry takes its application and nothing else.
  v := NEW;
  v.fechaaplicacion := OLD.fechaaplicacion;
  IF v IS DISTINCT FROM OLD THEN
    PERFORM fverificapolizapropia(OLD.polizaid);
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
  v_periodo := fvalidaperiodopoliza(OLD);
  IF (NEW.periodoid, NEW.fecha, NEW.sucursalid, NEW.tipo, NEW.numero)
     IS DISTINCT FROM (OLD.periodoid, OLD.fecha, OLD.sucursalid, OLD.tipo, OLD.numero) THEN
    PERFORM fvalidaperiodopoliza(NEW);
  END IF;
  -- Its application (with lines) or the cancellation of an applied entry
  -- moves the books of its month and of every later one.
  IF (OLD.fechaaplicacion IS NULL AND NEW.fechaaplicacion IS NOT NULL
      AND EXISTS (SELECT 1 FROM movipoliza m WHERE m.polizaid = OLD.polizaid))
     OR (OLD.fechaaplicacion IS NOT NULL AND NEW.cancelada = 1) THEN
    PERFORM fvalidaposteriores(OLD.sucursalid,
                               v_periodo.ejercicio * 100 + CASE WHEN OLD.tipointerno = 'C' THEN 13
                                                                ELSE v_periodo.periodo END,
                               'La poliza ' || btrim(OLD.tipo) || ' ' || OLD.numero || ' del periodo '
                               || v_periodo.periodo || '/' || v_periodo.ejercicio);
  END IF;
  IF OLD.fechaaplicacion IS NULL AND NEW.fechaaplicacion IS NOT NULL AND fpolizacuadrada(NEW.polizaid) <> 1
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
    PERFORM fverificapolizapropia(OLD.polizaid);
    IF TG_OP = 'DELETE' THEN
      RETURN OLD;
    END IF;
  END IF;
  v := fvalidapolizapartida(NEW.polizaid);
  IF v.polizaid IS NULL THEN
    RAISE EXCEPTION 'No existe la poliza %', NEW.polizaid;
  END IF;
  PERFORM fverificapolizapropia(NEW.polizaid);
  IF NEW.periodoid <> v.periodoid THEN
    RAISE EXCEPTION 'Un movimiento de la poliza % % lleva el periodo % y la poliza el %: un movimiento va en el periodo de su poliza',
      v.tipo, v.numero, NEW.periodoid, v.periodoid;
  END IF;
  IF NEW.sucursalid IS DISTINCT FROM v.sucursalid THEN
    RAISE EXCEPTION 'Un movimiento de la poliza % % lleva la sucursal % y la poliza es de la sucursal %: un movimiento va en la sucursal de su poliza',
      v.tipo, v.numero, fnombresucursal(NEW.sucursalid), fnombresucursal(v.sucursalid);
  END IF;
  -- An inactive or summary account takes no new line (its own lines stay
  -- as they are); the account's row is held against its change meanwhile.
  IF TG_OP = 'INSERT' OR rtrim(NEW.cuenta) IS DISTINCT FROM rtrim(OLD.cuenta) THEN
    PERFORM fvalidacuentaactiva(NEW.cuenta);
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tmovipolizareglas() FROM PUBLIC;

CREATE TRIGGER movipoliza_reglas BEFORE INSERT OR UPDATE OR DELETE ON movipoliza
  FOR EACH ROW EXECUTE FUNCTION tmovipolizareglas();
