-- The general ledger, the account balances, the transfer of an account's
-- balance to another, the journal and the chart of accounts report. Every
-- figure comes from the balance rule written beside fsaldoslibro
-- (550_saldos_sat.sql): the lines of flibro (applied, not cancelled
-- entries; the exercise's closing in period 13), rolled up by
-- fcadenacuentas, signed by the account's nature.

-- ---------------------------------------------------------------- helpers

-- A range of periods of one exercise: each a month 1 to 12 or 13 (the
-- closing), the first not after the last.
CREATE FUNCTION fvalidaperiodosmayor(p_ejercicio integer, p_periodoini integer, p_periodofin integer)
RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodoini);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodofin);
  IF p_periodoini > p_periodofin THEN
    RAISE EXCEPTION 'El periodo inicial % es posterior al final %', p_periodoini, p_periodofin;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaperiodosmayor(integer,integer,integer) FROM PUBLIC;

-- A branch a report is asked for: 0 or NULL is every branch, any other
-- must exist.
CREATE FUNCTION fvalidasucursalreporte(p_sucursalid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_sucursalid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidasucursalreporte(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- general ledger
--
-- One line per account of the range (fcuentaenrango: '' leaves that end
-- open), acumulable or afectable, for periods p1 to p2 of an exercise (13
-- is the closing), one branch or every branch (0):
--   cargos, abonos   the debits and credits of the lines keyed p1 to p2;
--   saldo            the final balance at p2, by the account's nature
--                    (deudora: sum(cargo - abono) of every line keyed up
--                    to p2; acreedora: its opposite), the trial balance's
--                    final balance of p2;
--   cargos and abonos acumulados
--                    the debits and credits of the lines keyed 1 to p2 of
--                    the exercise.
-- An acumulable account takes the lines of every account that accumulates
-- into it, at any depth. Accounts whose five figures are all zero are left
-- out. No totals line: the accounts of several levels would count a line
-- more than once. In account order. Only the lines of the accounts that
-- roll up into one of the range are read: a ledger of one account reads
-- that account's lines, not the whole books.
CREATE FUNCTION rlibrodemayor(p_sucursalid integer, p_ctaini text, p_ctafin text, p_ejercicio integer,
    p_periodoini integer, p_periodofin integer)
RETURNS TABLE(cuenta text, cargos numeric(16,2), abonos numeric(16,2), saldo numeric(16,2),
              cargosacumulados numeric(16,2), abonosacumulados numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(622);
  PERFORM fvalidaperiodosmayor(p_ejercicio, p_periodoini, p_periodofin);
  PERFORM fvalidasucursalreporte(p_sucursalid);
  RETURN QUERY
  WITH subcuentas AS (
    SELECT DISTINCT rtrim(k.subcuenta) AS cuenta
      FROM fcadenacuentas() k JOIN catalogo c ON c.cuenta = k.cuenta
     WHERE fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)),
  movs AS (
    SELECT l.cuenta,
           sum(l.cargo - l.abono) AS previo,
           coalesce(sum(l.cargo) FILTER (WHERE l.clave >= p_ejercicio * 100 + p_periodoini), 0) AS cargos,
           coalesce(sum(l.abono) FILTER (WHERE l.clave >= p_ejercicio * 100 + p_periodoini), 0) AS abonos,
           coalesce(sum(l.cargo) FILTER (WHERE l.clave >= p_ejercicio * 100 + 1), 0) AS cargosacum,
           coalesce(sum(l.abono) FILTER (WHERE l.clave >= p_ejercicio * 100 + 1), 0) AS abonosacum
      FROM flibro(coalesce(p_sucursalid, 0), p_ejercicio * 100 + p_periodofin, NULL, NULL) l
     WHERE l.cuenta IN (SELECT s.cuenta FROM subcuentas s)
     GROUP BY l.cuenta),
  totales AS (
    SELECT k.cuenta, sum(m.previo) AS previo, sum(m.cargos) AS cargos, sum(m.abonos) AS abonos,
           sum(m.cargosacum) AS cargosacum, sum(m.abonosacum) AS abonosacum
      FROM movs m JOIN fcadenacuentas() k ON k.subcuenta = m.cuenta::char(40)
     GROUP BY k.cuenta)
  SELECT rtrim(c.cuenta), round(t.cargos, 2), round(t.abonos, 2),
         round(CASE WHEN c.naturaleza = 0 THEN t.previo ELSE -t.previo END, 2),
         round(t.cargosacum, 2), round(t.abonosacum, 2)
    FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta
   WHERE fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)
     AND (t.previo <> 0 OR t.cargos <> 0 OR t.abonos <> 0 OR t.cargosacum <> 0 OR t.abonosacum <> 0)
   ORDER BY c.cuenta COLLATE "C";
END
$$;

-- ---------------------------------------------------------------- account balances
--
-- The final balance of every afectable account of the range (the window
-- always sends '0' to '99999') and level (0: every level) at the end of a
-- period (13: the closing), one branch or every branch (0), in DEBIT TERMS
-- whatever the account's nature: saldo = sum(cargo - abono) of every line
-- up to the period, the trial balance's final balance of a deudora and the
-- opposite of an acreedora's. Only afectable accounts, so every line is
-- counted once: when the books balance, the window's SUMAS of the column
-- is 0.00. Accounts with a zero balance are left out. In account order.
CREATE FUNCTION rsaldoctas(p_ejercicio integer, p_periodo integer, p_ctaini text, p_ctafin text,
    p_nivel integer, p_sucursalid integer)
RETURNS TABLE(cuenta text, nombre text, saldo numeric(16,2))
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(623);
  PERFORM fvalidaperiodobalanza(p_ejercicio, p_periodo);
  PERFORM fvalidasucursalreporte(p_sucursalid);
  RETURN QUERY
  SELECT rtrim(c.cuenta), btrim(c.nombre)::text,
         round(CASE WHEN s.naturaleza = 0 THEN s.saldofinal ELSE -s.saldofinal END, 2)
    FROM fsaldoscuenta(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) s
    JOIN catalogo c ON c.cuenta = s.cuenta
   WHERE c.tipo = 1 AND s.saldofinal <> 0
     AND fcuentaenrango(rtrim(c.cuenta), p_ctaini, p_ctafin)
     AND (coalesce(p_nivel, 0) = 0 OR c.nivel <= p_nivel)
   ORDER BY c.cuenta COLLATE "C";
END
$$;

-- ---------------------------------------------------------------- balance transfer
--
-- The rule. Moves the whole balance of the afectable account p_de into the
-- afectable account p_a, branch by branch: one branch, or every branch that
-- has a balance (0). For each branch:
--   s = sum(cargo - abono) of the branch's lines of p_de (and of any
--       account that accumulates into it) in the books up to today's
--       period: every line of the rule keyed up to this year and month;
-- and when s <> 0 one journal entry of the branch: type "D", tipointerno
-- "T", concept "TRASPASO DE SALDO <de> A <a>", dated today in the branch's
-- period of today's month (which must be open), applied once its lines
-- are written, in the name of the session's user, numbered as the next "D" of the
-- period. Its lines:
--   s > 0: p_a cargo s, p_de abono s
--   s < 0: p_de cargo -s, p_a abono -s
-- so the entry balances, p_de stands at 0.00 from today's period on, and
-- p_a takes s in debit terms. The lines are stored in cents, so s is exact.
--
-- Refused, with nothing written: an account empty, missing, acumulable or
-- inactive; both the same; a branch that does not exist; no branch with a balance;
-- a branch with a balance whose period of today is missing or closed, or
-- whose exercise of this year is closed (the books' rules refuse it).
-- Today's period rows are locked FOR UPDATE (as the exercise's closing
-- locks its period 12) before the balances are read, so entries being
-- written into the month are waited for and two transfers run one after
-- the other. Returns the number of entries written.
CREATE FUNCTION ptraspasasaldos(p_sucursalid integer, p_de text, p_a text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_sucursal  integer := coalesce(p_sucursalid, 0);
  v_de        catalogo%ROWTYPE;
  v_a         catalogo%ROWTYPE;
  v_hoy       constant date := current_date;
  v_ejercicio constant integer := extract(year FROM current_date)::integer;
  v_mes       constant integer := extract(month FROM current_date)::integer;
  v_serie     text;
  v_concepto  text;
  v_sucursales integer[];
  v_saldos    numeric[];
  v_falta     record;
  v_periodo   periodo%ROWTYPE;
  v_numero    integer;
  v_id        integer;
  i           integer;
BEGIN
  PERFORM fverificapermiso(603);
  v_serie := coalesce(fseriesesion(), '');
  IF btrim(coalesce(p_de, '')) = '' OR btrim(coalesce(p_a, '')) = '' THEN
    RAISE EXCEPTION 'Escoja la cuenta de la que sale el saldo y la cuenta que lo recibe';
  END IF;
  SELECT * INTO v_de FROM catalogo WHERE cuenta = btrim(p_de)::char(40);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la cuenta % en el catálogo de cuentas', btrim(p_de);
  END IF;
  SELECT * INTO v_a FROM catalogo WHERE cuenta = btrim(p_a)::char(40);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la cuenta % en el catálogo de cuentas', btrim(p_a);
  END IF;
  IF v_de.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % es acumulable: solo se traspasa el saldo de una cuenta afectable',
      rtrim(v_de.cuenta);
  END IF;
  IF v_a.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % es acumulable: el saldo solo se traspasa a una cuenta afectable',
      rtrim(v_a.cuenta);
  END IF;
  IF v_de.inactiva = 1 OR v_a.inactiva = 1 THEN
    RAISE EXCEPTION 'La cuenta % esta inactiva: el saldo solo se traspasa entre cuentas activas',
      rtrim(CASE WHEN v_de.inactiva = 1 THEN v_de.cuenta ELSE v_a.cuenta END);
  END IF;
  IF v_de.cuenta = v_a.cuenta THEN
    RAISE EXCEPTION 'La cuenta de origen y la de destino son la misma (%): escoja dos cuentas distintas',
      rtrim(v_de.cuenta);
  END IF;
  PERFORM fvalidasucursalreporte(v_sucursal);

  PERFORM 1 FROM periodo pe
    WHERE pe.ejercicio = v_ejercicio AND pe.periodo = v_mes AND (v_sucursal = 0 OR pe.sucursalid = v_sucursal)
    ORDER BY pe.sucursalid
      FOR UPDATE;

  SELECT array_agg(b.sucursalid ORDER BY b.sucursalid), array_agg(b.saldo ORDER BY b.sucursalid)
    INTO v_sucursales, v_saldos
    FROM (SELECT l.sucursalid,
                 -- a line holds what an amount holds: a balance past it is
                 -- refused in words, before any entry is written
                 fverificacabe(sum(l.cargo - l.abono), 'El saldo de la cuenta ' || rtrim(v_de.cuenta)
                                                       || ' en la sucursal ' || fnombresucursal(l.sucursalid))
                   AS saldo
            FROM flibro(v_sucursal, v_ejercicio * 100 + v_mes, NULL, NULL) l
           WHERE l.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k WHERE k.cuenta = v_de.cuenta)
           GROUP BY l.sucursalid
          HAVING sum(l.cargo - l.abono) <> 0) b;
  IF v_sucursales IS NULL THEN
    IF v_sucursal = 0 THEN
      RAISE EXCEPTION 'La cuenta % no tiene saldo en ninguna sucursal: no hay nada que traspasar',
        rtrim(v_de.cuenta);
    END IF;
    RAISE EXCEPTION 'La cuenta % no tiene saldo en la sucursal %: no hay nada que traspasar',
      rtrim(v_de.cuenta), fnombresucursal(v_sucursal);
  END IF;

  -- Every branch with a balance needs today's period open before any entry
  -- is written.
  SELECT b.sucursalid, pe.periodoid INTO v_falta
    FROM unnest(v_sucursales) AS b(sucursalid)
    LEFT JOIN periodo pe ON pe.sucursalid = b.sucursalid AND pe.ejercicio = v_ejercicio AND pe.periodo = v_mes
   WHERE pe.periodoid IS NULL OR pe.abierto <> 1
   ORDER BY b.sucursalid
   LIMIT 1;
  IF FOUND THEN
    IF v_falta.periodoid IS NULL THEN
      RAISE EXCEPTION 'No existe el periodo %/% de la sucursal %: abra el periodo para traspasar el saldo',
        v_mes, v_ejercicio, fnombresucursal(v_falta.sucursalid);
    END IF;
    RAISE EXCEPTION 'El periodo %/% de la sucursal % está cerrado: el saldo no puede traspasarse',
      v_mes, v_ejercicio, fnombresucursal(v_falta.sucursalid);
  END IF;

  v_concepto := 'TRASPASO DE SALDO ' || rtrim(v_de.cuenta) || ' A ' || rtrim(v_a.cuenta);
  FOR i IN 1 .. array_length(v_sucursales, 1) LOOP
    SELECT * INTO v_periodo FROM periodo
     WHERE sucursalid = v_sucursales[i] AND ejercicio = v_ejercicio AND periodo = v_mes;
    v_numero := fsiguientenumeropoliza(v_sucursales[i], 'D', v_ejercicio, v_mes);
    PERFORM freservanumeropoliza(NULL, v_sucursales[i], 'D', v_periodo, v_numero);
    -- Written unapplied, its lines, then applied: an applied entry takes no
    -- line (515_polizas_reglas.sql).
    INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                       concepto, usuariomodifico)
    VALUES (v_sucursales[i], v_serie, v_periodo.periodoid, v_hoy, 'D', v_numero, v_numero, 'T',
            v_concepto, v_serie)
    RETURNING polizaid INTO v_id;
    -- The debit first.
    INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto)
    SELECT v_sucursales[i], v_periodo.periodoid, v_id, x.cuenta, x.cargo, x.abono, v_concepto
      FROM (VALUES (rtrim(v_a.cuenta), greatest(v_saldos[i], 0), greatest(-v_saldos[i], 0)),
                   (rtrim(v_de.cuenta), greatest(-v_saldos[i], 0), greatest(v_saldos[i], 0)))
           AS x(cuenta, cargo, abono)
     ORDER BY x.cargo = 0;
    UPDATE poliza SET fechaaplicacion = v_hoy WHERE polizaid = v_id;
  END LOOP;
  RETURN array_length(v_sucursales, 1);
END
$$;

-- ---------------------------------------------------------------- journal
--
-- The lines of the journal entries of a range of dates, one branch or
-- every branch (0), of one type (D, I, E, O; '<' or '' every type) and one
-- series ('' every series; the letters' case does not matter). Which
-- entries: those of the books, applied and not cancelled (an entry waiting
-- to be applied or cancelled is not in the journal), and which of their
-- lines: the movements of the range by the rule's dates, so the journal of
-- a range holds exactly what the trial balance of those dates adds up. The
-- exercise's closing stands after every other entry of its day: it is in a
-- range that runs past its day (into the next year), and a range that ends
-- on 31/12 is month 12 without it.
--
-- By date (a closing after the others of its day), type, number, branch and
-- line; then one totals line: no number, series, type, date or account,
-- the name "TOTALES" and the sums of the debits and credits (equal when
-- every entry listed balances). No lines: no totals line either.
CREATE FUNCTION rdiario(p_sucursalid integer, p_fechaini date, p_fechafin date, p_tipo text, p_serie text)
RETURNS TABLE(numero integer, serie text, tipo text, fecha date, cuenta text, nombre text,
              debe numeric(16,2), haber numeric(16,2), concepto text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tipo  text := upper(btrim(coalesce(p_tipo, '')));
  v_serie text := upper(btrim(coalesce(p_serie, '')));
BEGIN
  PERFORM fverificapermiso(620);
  PERFORM fverificafechas(p_fechaini, p_fechafin);
  PERFORM fvalidafechasbalanza(p_fechaini, p_fechafin);
  PERFORM fvalidasucursalreporte(p_sucursalid);
  IF v_tipo = '<' THEN
    v_tipo := '';
  END IF;
  RETURN QUERY
  WITH lineas AS (
    SELECT l.numero, l.serie, l.tipo, l.fecha, l.cuenta, c.nombre, l.cargo, l.abono, l.concepto,
           l.cierre, l.sucursalid, l.polizaid, l.movipolizaid
      FROM flibro(coalesce(p_sucursalid, 0), NULL, p_fechaini, p_fechafin) l
      LEFT JOIN catalogo c ON c.cuenta = l.cuenta::char(40)
     WHERE l.movimiento
       AND (v_tipo = '' OR upper(l.tipo) = v_tipo)
       AND (v_serie = '' OR upper(rtrim(l.serie)) = v_serie))
  SELECT x.numero, x.serie, x.tipo, x.fecha, x.cuenta, x.nombre, x.debe, x.haber, x.concepto
    FROM (SELECT 0 AS parte, l.numero, l.serie, l.tipo, l.fecha, l.cuenta,
                 btrim(coalesce(l.nombre, ''))::text AS nombre, round(l.cargo, 2) AS debe,
                 round(l.abono, 2) AS haber, l.concepto,
                 l.cierre, l.sucursalid, l.polizaid, l.movipolizaid
            FROM lineas l
          UNION ALL
          SELECT 1, NULL, NULL, NULL, NULL, NULL, 'TOTALES', round(sum(l.cargo), 2),
                 round(sum(l.abono), 2), NULL, NULL, NULL, NULL, NULL
            FROM lineas l
          HAVING count(*) > 0) x
   ORDER BY x.parte, x.fecha, x.cierre, x.tipo, x.numero, x.sucursalid, x.polizaid, x.movipolizaid;
END
$$;

-- ---------------------------------------------------------------- chart of accounts
--
-- The chart of accounts from p_ctaini to p_ctafin (fcuentaenrango: '' an
-- open end). The window sends the start of a list entry ("1101 CAJA ...")
-- or a bare number from the search: the number is the text before the
-- first blank. There is one chart for the whole institution: the branch
-- does not choose the accounts. Each account with the account it
-- accumulates into ('<NINGUNA>' for none), its name, and in words its
-- rubro (ACTIVO, PASIVO, CAPITAL, INGRESOS, EGRESOS, ORDEN,
-- COMPLEMENTARIAS), nature (DEUDORA, ACREEDORA), type (ACUMULABLE,
-- AFECTABLE) and whether it is a ledger account (NO, SI, TITULO,
-- SUB-TITULO); its grouping code and level. Every account, in account
-- order.
CREATE FUNCTION rcatalogo(p_sucursalid integer, p_ctaini text, p_ctafin text)
RETURNS TABLE(cuenta text, acumula text, nombre text, rubro text, naturaleza text, tipo text, agrupador text,
              ctamayor text, nivel integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(618);
  RETURN QUERY
  SELECT rtrim(c.cuenta), rtrim(c.acumula), btrim(c.nombre)::text,
         (ARRAY['ACTIVO', 'PASIVO', 'CAPITAL', 'INGRESOS', 'EGRESOS', 'ORDEN', 'COMPLEMENTARIAS'])[c.rubro + 1],
         CASE WHEN c.naturaleza = 0 THEN 'DEUDORA' ELSE 'ACREEDORA' END,
         CASE WHEN c.tipo = 0 THEN 'ACUMULABLE' ELSE 'AFECTABLE' END,
         btrim(c.agrupador)::text,
         (ARRAY['NO', 'SI', 'TITULO', 'SUB-TITULO'])[c.ctamayor + 1],
         c.nivel
    FROM catalogo c
   WHERE fcuentaenrango(rtrim(c.cuenta), split_part(btrim(coalesce(p_ctaini, '')), ' ', 1),
                        split_part(btrim(coalesce(p_ctafin, '')), ' ', 1))
   ORDER BY c.cuenta COLLATE "C";
END
$$;
