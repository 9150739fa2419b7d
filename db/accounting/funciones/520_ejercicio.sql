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

-- The branch's live closing entry of an exercise (NULL when it is open).
CREATE FUNCTION fpolizacierreejercicio(p_sucursalid integer, p_ejercicio integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT min(p.polizaid) FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio
     AND p.tipointerno = 'C' AND p.cancelada = 0
$$;
REVOKE EXECUTE ON FUNCTION fpolizacierreejercicio(integer,integer) FROM PUBLIC;

-- The exercise-closing window's list: each branch's period 12 of the
-- exercise, in the columns of speriodos; abierto is 0 when the branch's
-- exercise is already closed, 1 otherwise. By branch.
CREATE FUNCTION speriodocierreejercicio(p_ejercicio integer)
RETURNS TABLE(sucursalid integer, sucursal varchar, periodoid integer, ejercicio integer,
              periodo integer, abierto integer)
LANGUAGE sql STABLE AS $$
  SELECT pe.sucursalid, s.nombre, pe.periodoid, pe.ejercicio, pe.periodo,
         CASE WHEN fpolizacierreejercicio(pe.sucursalid, pe.ejercicio) IS NULL THEN 1 ELSE 0 END
    FROM periodo pe JOIN sucursal s ON s.sucursalid = pe.sucursalid
   WHERE pe.ejercicio = p_ejercicio AND pe.periodo = 12
   ORDER BY pe.sucursalid
$$;

-- Closes a branch's exercise with the entry of the rule above and gives
-- the entry's id. p_usuario is not used: the entry is always the session
-- user's. Refused, with nothing written, when the account is missing, not
-- afectable or not of capital; when the branch's period 12 is missing or
-- closed; when the branch's exercise is already closed; when an earlier
-- exercise of the branch still holds income or expense (an account of
-- rubro 3 or 4 with a balance in its applied entries) and has no closing:
-- years close in order, or those results would stay in no year's result
-- (the refusal names the first year to close). The period 12 row
-- is locked FOR UPDATE, so two closings of one branch run one after the
-- other and the second finds the first's entry; entries being written into
-- period 12 are waited for.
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
  v_resultado numeric(16,2);
  v_anterior integer;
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
  v_id := fpolizacierreejercicio(p_sucursalid, p_ejercicio);
  IF v_id IS NOT NULL THEN
    RAISE EXCEPTION 'El ejercicio % de la sucursal % ya esta cerrado (poliza de cierre %)',
      p_ejercicio, fnombresucursal(p_sucursalid), fpolizatexto(v_id);
  END IF;
  SELECT min(x.ejercicio) INTO v_anterior
    FROM (SELECT pe.ejercicio
            FROM movipoliza m
            JOIN poliza p ON p.polizaid = m.polizaid
            JOIN periodo pe ON pe.periodoid = m.periodoid
            JOIN catalogo c ON c.cuenta = m.cuenta::char(40)
           WHERE m.sucursalid = p_sucursalid AND pe.ejercicio < p_ejercicio
             AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
             AND c.tipo = 1 AND c.rubro IN (3, 4)
           GROUP BY pe.ejercicio, c.cuenta
          HAVING sum(m.cargo - m.abono) <> 0) x
   WHERE fpolizacierreejercicio(p_sucursalid, x.ejercicio) IS NULL;
  IF v_anterior IS NOT NULL THEN
    RAISE EXCEPTION 'El ejercicio % de la sucursal % tiene ingresos y gastos sin cerrar: cierre primero el ejercicio % (los ejercicios se cierran en orden)',
      v_anterior, fnombresucursal(p_sucursalid), v_anterior;
  END IF;

  v_numero := fsiguientenumeropoliza(p_sucursalid, 'D', p_ejercicio, 12);
  PERFORM freservanumeropoliza(NULL, p_sucursalid, 'D', v_periodo, v_numero);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                     concepto, usuariomodifico)
  VALUES (p_sucursalid, v_serie, v_periodo.periodoid, v_periodo.fechafinal, 'D', v_numero, v_numero, 'C',
          v_concepto, v_serie)
  RETURNING polizaid INTO v_id;

  -- One line per result account with a balance, the opposite of it.
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
  SELECT p_sucursalid, v_periodo.periodoid, v_id, rtrim(r.cuenta),
         CASE WHEN r.n < 0 THEN -r.n ELSE 0 END, CASE WHEN r.n > 0 THEN r.n ELSE 0 END, v_concepto
    FROM (SELECT c.cuenta, sum(m.cargo - m.abono) AS n
            FROM movipoliza m
            JOIN poliza p ON p.polizaid = m.polizaid
            JOIN periodo pe ON pe.periodoid = m.periodoid
            JOIN catalogo c ON c.cuenta = m.cuenta::char(40)
           WHERE m.sucursalid = p_sucursalid AND pe.ejercicio = p_ejercicio
             AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
             AND c.tipo = 1 AND c.rubro IN (3, 4)
           GROUP BY c.cuenta) r
   WHERE r.n <> 0
   ORDER BY r.cuenta;

  -- The capital account takes the difference: the lines so far add up to
  -- sum(abono - cargo) = sum(n), which it carries as cargo - abono.
  SELECT coalesce(sum(abono - cargo), 0) INTO v_resultado FROM movipoliza WHERE polizaid = v_id;
  IF v_resultado <> 0 THEN
    INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
    VALUES (p_sucursalid, v_periodo.periodoid, v_id, rtrim(v_cuenta.cuenta),
            CASE WHEN v_resultado > 0 THEN v_resultado ELSE 0 END,
            CASE WHEN v_resultado < 0 THEN -v_resultado ELSE 0 END, v_concepto);
  END IF;
  UPDATE poliza SET fechaaplicacion = current_date WHERE polizaid = v_id;
  RETURN v_id;
END
$$;
