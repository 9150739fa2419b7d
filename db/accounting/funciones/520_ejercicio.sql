-- Closing an exercise (a year) of a branch.
--
-- The rule. The closing carries the year's result into capital with one
-- journal entry of the branch: type "D", tipointerno "C", concept
-- "CIERRE DEL EJERCICIO <año>", dated the last day of the branch's period
-- 12, in the name of the session's user, written unapplied with its lines
-- and then applied (an applied entry takes no line: 515_polizas_reglas.sql).
-- For every afectable account of rubro 3 (Ingreso) and 4 (Egreso):
--   n = sum(cargo - abono) of the branch's lines of applied, not cancelled
--       entries in periods 1 to 12 of the exercise
-- and each account with n <> 0 gets the opposite line: an abono of n when
-- n > 0, a cargo of -n when n < 0, so that it stands at zero. The capital
-- account chosen takes the difference, sum(n) over those accounts: a
-- profit (income above expenses, sum(n) < 0) is an abono of -sum(n), a
-- loss a cargo of sum(n). The entry therefore balances.
--
-- A branch's exercise is closed while it has a closing entry that is not
-- cancelled. The closing entry takes no cancellation (515_polizas_reglas.sql):
-- once closed, the exercise stays closed, and no month of it opens again.
-- Nor does any earlier year of the branch take anything once a later one
-- is closed: the closed year's statements read the earlier years' books as
-- they stand, so those books stay as they are (fejerciciocerrado).
--
-- Years close in order and leave nothing behind (frazoncierreejercicio): a
-- year closes only when every earlier year of the branch is closed or has
-- neither income and expenses to carry, nor a period open, nor an entry
-- waiting to be applied; and when the year itself holds no entry neither
-- applied nor cancelled, since once closed it could never apply it.

-- The branch's live closing entry of an exercise (NULL when it is open).
CREATE FUNCTION fpolizacierreejercicio(p_sucursalid integer, p_ejercicio integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT min(p.polizaid) FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio
     AND p.tipointerno = 'C' AND p.cancelada = 0
$$;
REVOKE EXECUTE ON FUNCTION fpolizacierreejercicio(integer,integer) FROM PUBLIC;

-- The closing that shuts a branch's year: the year's own live closing
-- entry or, when it has none, the live closing of the first later year of
-- the branch that has one. NULL while the year takes entries.
CREATE FUNCTION fejerciciocerrado(p_sucursalid integer, p_ejercicio integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT p.polizaid FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.sucursalid = p_sucursalid AND pe.ejercicio >= p_ejercicio
     AND p.tipointerno = 'C' AND p.cancelada = 0
   ORDER BY pe.ejercicio, p.polizaid
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fejerciciocerrado(integer,integer) FROM PUBLIC;

-- The entries of a branch's year (p_periodo NULL) or month that are
-- neither applied nor cancelled, as the messages name them: type, number
-- and date ("D 1 del 10/12/2026"), by date, type and number; the first
-- ten and how many more. NULL when there is none.
CREATE FUNCTION fpolizaspendientes(p_sucursalid integer, p_ejercicio integer, p_periodo integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN count(*) > 0 THEN
           flistanombres(array_agg(btrim(p.tipo) || ' ' || p.numero || ' del ' || to_char(p.fecha, 'DD/MM/YYYY')
                                   ORDER BY p.fecha, p.tipo, p.numero, p.polizaid), 10)
         END
    FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio
     AND (p_periodo IS NULL OR pe.periodo = p_periodo)
     AND p.fechaaplicacion IS NULL AND p.cancelada = 0
$$;
REVOKE EXECUTE ON FUNCTION fpolizaspendientes(integer,integer,integer) FROM PUBLIC;

-- The year's result accounts that the closing brings to zero: for every
-- afectable account of rubro 3 (Ingreso) and 4 (Egreso), n = sum(cargo -
-- abono) of the branch's lines of applied, not cancelled entries in
-- periods 1 to 12 of the exercise, where n <> 0 (the rule above).
CREATE FUNCTION fresultadosejercicio(p_sucursalid integer, p_ejercicio integer)
RETURNS TABLE(cuenta char(40), n numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.cuenta, sum(m.cargo - m.abono)
    FROM movipoliza m
    JOIN poliza p ON p.polizaid = m.polizaid
    JOIN periodo pe ON pe.periodoid = m.periodoid
    JOIN catalogo c ON c.cuenta = m.cuenta::char(40)
   WHERE m.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio
     AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
     AND c.tipo = 1 AND c.rubro IN (3, 4)
   GROUP BY c.cuenta
  HAVING sum(m.cargo - m.abono) <> 0
$$;
REVOKE EXECUTE ON FUNCTION fresultadosejercicio(integer,integer) FROM PUBLIC;

-- The periods window's note after closing a month: the month's entries
-- that stay waiting to be applied (fpolizaspendientes), NULL when none.
CREATE FUNCTION fpolizaspendientesperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(602);
  RETURN fpolizaspendientes(p_sucursalid, p_ejercicio, p_periodo);
END
$$;

-- Why a branch's exercise cannot be closed, or NULL when it can, in this
-- order:
--   * it is closed already, or a later year of the branch is
--     (fejerciciocerrado);
--   * years close in order: the first earlier year of the branch that no
--     closing shuts and that still holds income or expense (an account of
--     rubro 3 or 4 with a balance in its applied entries), has a period
--     open, or holds entries neither applied nor cancelled is named, with
--     what it holds: once this year is closed, that year could take
--     nothing more, and its results would stay in no year's result;
--   * the year holds entries neither applied nor cancelled (named by
--     fpolizaspendientes): once closed, it would never apply them.
CREATE FUNCTION frazoncierreejercicio(p_sucursalid integer, p_ejercicio integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sucursal  text := fnombresucursal(p_sucursalid);
  v_cierre    integer;
  v_cerrado   integer;
  v_anio      integer;
  v_abiertos  text[];
  v_pendientes text;
BEGIN
  v_cierre := fejerciciocerrado(p_sucursalid, p_ejercicio);
  IF v_cierre IS NOT NULL THEN
    SELECT pe.ejercicio INTO v_cerrado FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
     WHERE p.polizaid = v_cierre;
    IF v_cerrado = p_ejercicio THEN
      RETURN format('El ejercicio %s de la sucursal %s ya esta cerrado (poliza de cierre %s)',
                    p_ejercicio, v_sucursal, fpolizatexto(v_cierre));
    END IF;
    RETURN format('El ejercicio %s de la sucursal %s es anterior al ejercicio %s, que esta cerrado (poliza de '
                  'cierre %s): un ejercicio anterior a uno cerrado ya no se cierra', p_ejercicio, v_sucursal,
                  v_cerrado, fpolizatexto(v_cierre));
  END IF;

  FOR v_anio IN
    SELECT DISTINCT pe.ejercicio FROM periodo pe
     WHERE pe.sucursalid = p_sucursalid AND pe.ejercicio < p_ejercicio
     ORDER BY pe.ejercicio
  LOOP
    CONTINUE WHEN fejerciciocerrado(p_sucursalid, v_anio) IS NOT NULL;
    IF EXISTS (SELECT 1 FROM fresultadosejercicio(p_sucursalid, v_anio)) THEN
      RETURN format('El ejercicio %s de la sucursal %s tiene ingresos y gastos sin cerrar: cierre primero el '
                    'ejercicio %s (los ejercicios se cierran en orden)', v_anio, v_sucursal, v_anio);
    END IF;
    SELECT array_agg(pe.periodo || '/' || pe.ejercicio ORDER BY pe.periodo) INTO v_abiertos
      FROM periodo pe
     WHERE pe.sucursalid = p_sucursalid AND pe.ejercicio = v_anio AND pe.abierto = 1;
    IF v_abiertos IS NOT NULL THEN
      RETURN format('El ejercicio %s de la sucursal %s tiene %s %s: cierre primero el ejercicio %s o %s '
                    '(los ejercicios se cierran en orden)', v_anio, v_sucursal,
                    CASE WHEN cardinality(v_abiertos) = 1 THEN 'abierto el periodo' ELSE 'abiertos los periodos' END,
                    flistanombres(v_abiertos, 12), v_anio,
                    CASE WHEN cardinality(v_abiertos) = 1 THEN 'ese periodo' ELSE 'esos periodos' END);
    END IF;
    v_pendientes := fpolizaspendientes(p_sucursalid, v_anio, NULL);
    IF v_pendientes IS NOT NULL THEN
      RETURN format('El ejercicio %s de la sucursal %s tiene polizas sin aplicar (%s): apliquelas o cancelelas '
                    'primero (los ejercicios se cierran en orden)', v_anio, v_sucursal, v_pendientes);
    END IF;
  END LOOP;

  v_pendientes := fpolizaspendientes(p_sucursalid, p_ejercicio, NULL);
  IF v_pendientes IS NOT NULL THEN
    RETURN format('El ejercicio %s de la sucursal %s tiene polizas sin aplicar: %s. Apliquelas o cancelelas '
                  'antes de cerrar el ejercicio: un ejercicio cerrado ya no las admite',
                  p_ejercicio, v_sucursal, v_pendientes);
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazoncierreejercicio(integer,integer) FROM PUBLIC;

-- The exercise-closing window's list: each branch's period 12 of the
-- exercise, in the columns of speriodos; abierto is 0 when the branch's
-- exercise is already closed (or a later one is), 1 otherwise. By branch.
CREATE FUNCTION speriodocierreejercicio(p_ejercicio integer)
RETURNS TABLE(sucursalid integer, sucursal varchar, periodoid integer, ejercicio integer,
              periodo integer, abierto integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(605);
  SELECT pe.sucursalid, s.nombre, pe.periodoid, pe.ejercicio, pe.periodo,
         CASE WHEN fejerciciocerrado(pe.sucursalid, pe.ejercicio) IS NULL THEN 1 ELSE 0 END
    FROM periodo pe JOIN sucursal s ON s.sucursalid = pe.sucursalid
   WHERE pe.ejercicio = p_ejercicio AND pe.periodo = 12
   ORDER BY pe.sucursalid
$$;

-- Closes a branch's exercise with the entry of the rule above and gives
-- the entry's id. p_usuario is not used: the entry is always the session
-- user's. The year's months that still read open are shut by it: their
-- balances are stored and recorded as at their closing (saldocierre,
-- origen E). Refused, with nothing written, when the account is missing,
-- not afectable or not of capital; when the branch's period 12 is missing
-- or closed; for the reasons of frazoncierreejercicio (closed already or
-- a later year closed; an earlier year not closed in order; entries of the
-- year waiting to be applied, named); and, when it has income or expenses
-- to carry, while a month of a later year is closed
-- (frazonperiodoposterior: the closing would move its stored opening
-- balances). The period 12 row is locked FOR
-- UPDATE, so two closings of one branch run one after the other and the
-- second finds the first's entry; every entry of the year or of an earlier
-- one locks it FOR SHARE (515_polizas_reglas.sql), so entries being written
-- are waited for and are then seen.
CREATE FUNCTION pcierraejercicio(p_cuenta text, p_usuario text, p_ejercicio integer,
    p_sucursalid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cuenta catalogo%ROWTYPE;
  v_periodo periodo%ROWTYPE;
  v_serie text;
  v_concepto text := 'CIERRE DEL EJERCICIO ' || p_ejercicio;
  v_numero integer;
  v_id integer;
  v_resultado numeric;
  v_razon text;
  v_mes integer;
BEGIN
  PERFORM fverificapermiso(605);
  v_serie := coalesce(fseriesesion(), rtrim(coalesce(p_usuario, '')));
  SELECT * INTO v_cuenta FROM catalogo WHERE cuenta = rtrim(coalesce(p_cuenta, ''))::char(40);
  IF NOT FOUND OR btrim(coalesce(p_cuenta, '')) = '' THEN
    RAISE EXCEPTION 'No existe la cuenta "%": el resultado del ejercicio se lleva a una cuenta de capital',
      rtrim(coalesce(p_cuenta, ''));
  END IF;
  IF v_cuenta.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % es acumulable: el resultado del ejercicio se lleva a una cuenta afectable',
      rtrim(v_cuenta.cuenta);
  END IF;
  IF v_cuenta.rubro <> 2 THEN
    RAISE EXCEPTION 'La cuenta % no es de capital: el resultado del ejercicio se lleva a una cuenta de capital',
      rtrim(v_cuenta.cuenta);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  SELECT * INTO v_periodo FROM periodo
   WHERE sucursalid = p_sucursalid AND ejercicio = p_ejercicio AND periodo = 12
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el periodo 12/% de la sucursal %: el ejercicio no puede cerrarse',
      p_ejercicio, fnombresucursal(p_sucursalid);
  END IF;
  IF v_periodo.abierto <> 1 THEN
    RAISE EXCEPTION 'El periodo 12/% de la sucursal % esta cerrado: el ejercicio no puede cerrarse',
      p_ejercicio, fnombresucursal(p_sucursalid);
  END IF;
  v_razon := frazoncierreejercicio(p_sucursalid, p_ejercicio);
  IF v_razon IS NULL AND EXISTS (SELECT 1 FROM fresultadosejercicio(p_sucursalid, p_ejercicio)) THEN
    v_razon := frazonperiodoposterior(p_sucursalid, p_ejercicio * 100 + 13,
                                      'El cierre del ejercicio ' || p_ejercicio);
  END IF;
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;

  v_numero := fsiguientenumeropoliza(p_sucursalid, 'D', p_ejercicio, 12);
  PERFORM freservanumeropoliza(NULL, p_sucursalid, 'D', v_periodo, v_numero);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                     concepto, usuariomodifico)
  VALUES (p_sucursalid, v_serie, v_periodo.periodoid, v_periodo.fechafinal, 'D', v_numero, v_numero, 'C',
          v_concepto, v_serie)
  RETURNING polizaid INTO v_id;

  -- One line per result account with a balance, the opposite of it. A
  -- line holds what an amount holds: a year's balance past it, or a result
  -- past it, refuses the closing in words (fverificacabe).
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
  SELECT p_sucursalid, v_periodo.periodoid, v_id, rtrim(r.cuenta),
         CASE WHEN r.n < 0 THEN -r.n ELSE 0 END, CASE WHEN r.n > 0 THEN r.n ELSE 0 END, v_concepto
    FROM (SELECT x.cuenta, fverificacabe(x.n, 'El saldo del ejercicio ' || p_ejercicio || ' de la cuenta '
                                               || rtrim(x.cuenta)) AS n
            FROM fresultadosejercicio(p_sucursalid, p_ejercicio) x) r
   ORDER BY r.cuenta;

  -- The capital account takes the difference: the lines so far add up to
  -- sum(abono - cargo) = sum(n), which it carries as cargo - abono.
  SELECT fverificacabe(coalesce(sum(abono - cargo), 0), 'El resultado del ejercicio ' || p_ejercicio)
    INTO v_resultado FROM movipoliza WHERE polizaid = v_id;
  IF v_resultado <> 0 THEN
    INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
    VALUES (p_sucursalid, v_periodo.periodoid, v_id, rtrim(v_cuenta.cuenta),
            CASE WHEN v_resultado > 0 THEN v_resultado ELSE 0 END,
            CASE WHEN v_resultado < 0 THEN -v_resultado ELSE 0 END, v_concepto);
  END IF;
  UPDATE poliza SET fechaaplicacion = current_date WHERE polizaid = v_id;

  -- The year's months that still read open are shut from now on: their
  -- balances are stored as the books give them, and recorded as they were
  -- at the closing, as a month's own closing does (the closing entry counts
  -- after December, so it is in none of them).
  FOR v_mes IN SELECT pe.periodoid FROM periodo pe
                WHERE pe.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio AND pe.abierto = 1
                ORDER BY pe.periodo LOOP
    PERFORM fguardasaldosperiodo(v_mes);
    PERFORM fregistrasaldoscierre(v_mes, 'E');
  END LOOP;
  RETURN v_id;
END
$$;
