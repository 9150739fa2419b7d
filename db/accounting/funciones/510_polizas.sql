-- Accounting periods, journal entries (polizas) and their lines.
--
-- Locks. A period row is the gate of its entries: every function that
-- writes an entry or a line takes the period row FOR SHARE and refuses a
-- closed period; closing takes it FOR UPDATE, so a close waits for the
-- entries being written and the entries that come after it are refused.
-- Entry numbers come from a counter row per branch, type, year and month
-- that the UPDATE locks, so two sessions never get the same number.

-- ---------------------------------------------------------------- periods

-- The period of a branch for a year and month (no row when there is none).
CREATE FUNCTION fperiodoid(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(periodoid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401, 601);
  SELECT p.periodoid FROM periodo p
   WHERE p.sucursalid = p_sucursalid AND p.ejercicio = p_ejercicio AND p.periodo = p_periodo
$$;

-- The accounting periods of an exercise, one row per branch and month,
-- whether the period exists or not: branch id, branch name, period id,
-- exercise, period (month) and 1 open / 0 closed / -1 not opened yet (no
-- period row: its id is NULL). Month 0 (or NULL) gives the twelve months
-- of every branch; a month 1 to 12, that month of every branch; any other
-- month (13 is the exercise's closing entry, which has no period of its
-- own) or a year outside 1900-9999, no row. Every branch of sucursal, by
-- branch id, then month: a year nobody has opened still lists what can be
-- opened.
CREATE FUNCTION speriodos(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(sucursalid integer, sucursal varchar, periodoid integer, ejercicio integer,
              periodo integer, abierto integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(602, 638);
  SELECT s.sucursalid, s.nombre, pe.periodoid, p_ejercicio, m.mes, coalesce(pe.abierto, -1)
    FROM sucursal s
   CROSS JOIN generate_series(1, 12) AS m(mes)
    LEFT JOIN periodo pe
      ON pe.sucursalid = s.sucursalid AND pe.ejercicio = p_ejercicio AND pe.periodo = m.mes
   WHERE p_ejercicio BETWEEN 1900 AND 9999
     AND (coalesce(p_periodo, 0) = 0 OR m.mes = p_periodo)
   ORDER BY s.sucursalid, m.mes
$$;

-- Refuses writing into a period that does not exist or is closed, or whose
-- year a closing shuts (its own or a later year's, fejerciciocerrado; the
-- refusal names `p_quien`, what is being written, by default the period).
-- Holds the period row FOR SHARE until the end of the transaction, so a
-- close waits, and the period 12 rows as the books' rules do
-- (515_polizas_reglas.sql).
CREATE FUNCTION fvalidaperiodoabierto(p_periodoid integer, p_quien text DEFAULT NULL) RETURNS periodo
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_razon text;
BEGIN
  SELECT * INTO v FROM periodo WHERE periodoid = p_periodoid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el periodo contable %', p_periodoid;
  END IF;
  PERFORM fbloqueaejercicio(v.sucursalid, v.ejercicio);
  v_razon := frazonperiodocerrado(v, p_quien);
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  RETURN v;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaperiodoabierto(integer,text) FROM PUBLIC;

-- Opens a branch's period (a month, 1 to 12), creating it when it does not
-- exist yet, dated from the month's first day to its last; opening an open
-- period changes nothing but the user, opening a closed one opens it again.
-- Period 0 opens the twelve months of the exercise the same way, in one
-- call. There is no period 13: the exercise's closing entry
-- (pcierraejercicio, 520_ejercicio.sql) stands for it. Refused, with
-- nothing written, when the branch's exercise is closed (a live closing
-- entry) or a later one is (fejerciciocerrado): a closed exercise takes
-- nothing, nor does an earlier year, and a month of it opened again would
-- take entries. The branch's period 12 rows of the year and of the later
-- years are locked FOR SHARE first, as the entry rules do: an opening
-- waits for a closing being written and then finds it, and a closing
-- waits for the opening and then finds the month open. A month is not
-- opened (again, or for the first time) while a later month of the branch
-- is closed: the later month's stored balances, and the figures read for
-- it, carry every earlier month's lines, so they would move under it while
-- it stays closed. The later months are opened first, from the last, and
-- closed again after it, from the first. Opening a month that is open
-- changes nothing and is not refused. Returns the period's id (for period
-- 0, January's).
CREATE FUNCTION pabreperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
  v_primero integer;
  v_mes integer;
  v_nombre text;
  v_cierre integer;
  v_cerrado integer;
  v_posterior periodo%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(602);
  p_serie := fverificaserie(p_serie);
  IF p_periodo IS NULL OR p_periodo NOT BETWEEN 0 AND 12 THEN
    RAISE EXCEPTION 'El periodo % no es valido: debe estar entre 1 y 12, o ser 0 para abrir todo el ejercicio',
      coalesce(p_periodo::text, 'vacio');
  END IF;
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es valido', p_ejercicio;
  END IF;
  SELECT s.nombre INTO v_nombre FROM sucursal s WHERE s.sucursalid = p_sucursalid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  PERFORM 1 FROM periodo x
    WHERE x.sucursalid = p_sucursalid AND x.ejercicio >= p_ejercicio AND x.periodo = 12
    ORDER BY x.ejercicio
      FOR SHARE;
  v_cierre := fejerciciocerrado(p_sucursalid, p_ejercicio);
  IF v_cierre IS NOT NULL THEN
    SELECT pe.ejercicio INTO v_cerrado FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
     WHERE p.polizaid = v_cierre;
    IF v_cerrado = p_ejercicio THEN
      RAISE EXCEPTION 'El ejercicio % de la sucursal % esta cerrado (poliza de cierre %): no se abre ningun periodo de un ejercicio cerrado',
        p_ejercicio, btrim(v_nombre), fpolizatexto(v_cierre);
    END IF;
    RAISE EXCEPTION 'El ejercicio % de la sucursal % es anterior al ejercicio %, que esta cerrado (poliza de cierre %): no se abre ningun periodo de un ejercicio anterior a uno cerrado',
      p_ejercicio, btrim(v_nombre), v_cerrado, fpolizatexto(v_cierre);
  END IF;
  -- The last closed month after the months asked for, when one of those
  -- is not open yet (period 0 opens the whole year: its own closed months
  -- open with it).
  IF EXISTS (SELECT 1 FROM generate_series(CASE WHEN p_periodo = 0 THEN 1 ELSE p_periodo END,
                                           CASE WHEN p_periodo = 0 THEN 12 ELSE p_periodo END) g
              WHERE NOT EXISTS (SELECT 1 FROM periodo x
                                 WHERE x.sucursalid = p_sucursalid AND x.ejercicio = p_ejercicio
                                   AND x.periodo = g AND x.abierto = 1)) THEN
    SELECT * INTO v_posterior FROM periodo x
     WHERE x.sucursalid = p_sucursalid AND x.abierto = 0
       AND (x.ejercicio > p_ejercicio
            OR (x.ejercicio = p_ejercicio AND p_periodo <> 0 AND x.periodo > p_periodo))
     ORDER BY x.ejercicio DESC, x.periodo DESC
     LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'No se abre % de la sucursal %: el periodo %/%, posterior, esta cerrado y sus saldos guardados dejarian de ser ciertos; abra primero los periodos cerrados posteriores, del ultimo al primero',
        CASE WHEN p_periodo = 0 THEN 'el ejercicio ' || p_ejercicio ELSE 'el periodo ' || p_periodo || '/' || p_ejercicio END,
        btrim(v_nombre), v_posterior.periodo, v_posterior.ejercicio;
    END IF;
  END IF;
  FOR v_mes IN SELECT g FROM generate_series(CASE WHEN p_periodo = 0 THEN 1 ELSE p_periodo END,
                                             CASE WHEN p_periodo = 0 THEN 12 ELSE p_periodo END) g LOOP
    INSERT INTO periodo AS p (sucursalid, serie, ejercicio, periodo, abierto, fechainicial, fechafinal)
    VALUES (p_sucursalid, rtrim(coalesce(p_serie, '')), p_ejercicio, v_mes, 1,
            make_date(p_ejercicio, v_mes, 1),
            (make_date(p_ejercicio, v_mes, 1) + interval '1 month' - interval '1 day')::date)
    ON CONFLICT (sucursalid, ejercicio, periodo)
    DO UPDATE SET abierto = 1, serie = EXCLUDED.serie, fechacierre = NULL
    RETURNING p.periodoid INTO v_id;
    v_primero := coalesce(v_primero, v_id);
  END LOOP;
  RETURN v_primero;
END
$$;

-- Closes a branch's period and keeps its balances (saldocuenta), recorded
-- as they were at the close (saldocierre, fregistrasaldoscierre). The FOR
-- UPDATE waits for the entries being written into it; once closed,
-- entries, lines, cancels, copies and applications into it are refused.
-- Entries of the month neither applied nor cancelled stay as they are,
-- waiting until the month is opened again (the exercise's closing refuses
-- while any is left): the closing names them in a notice, and the periods
-- window reads them with fpolizaspendientesperiodo. Closing a closed
-- period changes nothing. A month of a closed year (a closing shuts it,
-- though its months still read open) is not closed: its stored balances
-- stay as the year closed them. Months close one at a time: period 0 (the whole
-- year) or 13 (the exercise's closing, made by pcierraejercicio) is
-- refused, as is a month never opened.
CREATE FUNCTION pcierraperiodo(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_pendientes text;
  v_razon text;
BEGIN
  PERFORM fverificapermiso(602);
  p_serie := fverificaserie(p_serie);
  IF p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'Escriba el mes que desea cerrar, de 1 a 12 (el periodo % no es un mes): los meses se cierran uno a uno y el ejercicio en Contabilidad > Ejercicio',
      coalesce(p_periodo::text, 'vacio');
  END IF;
  SELECT * INTO v FROM periodo
   WHERE sucursalid = p_sucursalid AND ejercicio = p_ejercicio AND periodo = p_periodo
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el periodo %/% de la sucursal %: no se ha abierto, no hay nada que cerrar',
      p_periodo, p_ejercicio, fnombresucursal(p_sucursalid);
  END IF;
  IF v.abierto = 1 THEN
    -- A month of a closed year keeps the balances it has: the year's
    -- statements read the same forever.
    PERFORM fbloqueaejercicio(v.sucursalid, v.ejercicio);
    v_razon := frazonperiodocerrado(v, 'El cierre del periodo ' || v.periodo || '/' || v.ejercicio);
    IF v_razon IS NOT NULL THEN
      RAISE EXCEPTION '%', v_razon;
    END IF;
    -- the balances as they stand at the close stay with the period, and
    -- the record of what they were at the close with them
    PERFORM fguardasaldosperiodo(v.periodoid);
    PERFORM fregistrasaldoscierre(v.periodoid, 'M');
    UPDATE periodo SET abierto = 0, serie = rtrim(coalesce(p_serie, '')), fechacierre = now()
     WHERE periodoid = v.periodoid;
  END IF;
  v_pendientes := fpolizaspendientes(p_sucursalid, p_ejercicio, p_periodo);
  IF v_pendientes IS NOT NULL THEN
    RAISE NOTICE 'Quedan sin aplicar en el periodo %/% de la sucursal %: %',
      p_periodo, p_ejercicio, fnombresucursal(p_sucursalid), v_pendientes;
  END IF;
  RETURN v.periodoid;
END
$$;

-- An entry as the messages name it: its type and the number it keeps
-- ("C 1"); its id only when no entry has it.
CREATE FUNCTION fpolizatexto(p_polizaid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(p.tipo) || ' ' || p.numero FROM poliza p WHERE p.polizaid = p_polizaid),
                  coalesce(p_polizaid::text, ''))
$$;
REVOKE EXECUTE ON FUNCTION fpolizatexto(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- numbering

-- Hands out the next entry number of a branch, type, year and month. The
-- counter row is locked by the upsert until the caller's transaction ends:
-- a second session asking at the same time waits and gets the number after.
-- A number drawn and not used is skipped. The first number of a new counter
-- follows the highest entry number already stored. The draws run to the
-- highest number an entry holds (2,147,483,647), which the entry then
-- takes (freservanumeropoliza); past it the numbering is used up, and the
-- draw says which one and what to do.
CREATE FUNCTION fsiguientenumeropoliza(p_sucursalid integer, p_tipo text, p_ejercicio integer,
    p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo text := upper(btrim(coalesce(p_tipo, '')));
  v_primero bigint;
  v_numero integer;
BEGIN
  IF v_tipo = '' THEN
    RAISE EXCEPTION 'No ha especificado el tipo de poliza';
  END IF;
  SELECT 1 + coalesce(max(z.numero), 0)::bigint INTO v_primero
    FROM poliza z JOIN periodo pe ON pe.periodoid = z.periodoid
   WHERE z.sucursalid = p_sucursalid AND z.tipo = v_tipo AND pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo;
  IF v_primero <= 2147483647 THEN
    INSERT INTO polizafolio AS f (sucursalid, tipo, ejercicio, periodo, ultimo)
    VALUES (p_sucursalid, v_tipo, p_ejercicio, p_periodo, v_primero)
    ON CONFLICT (sucursalid, tipo, ejercicio, periodo) DO UPDATE SET ultimo = f.ultimo + 1
     WHERE f.ultimo < 2147483647
    RETURNING f.ultimo INTO v_numero;
  END IF;
  IF v_numero IS NULL THEN
    RAISE EXCEPTION 'Se agoto la numeracion de las polizas % del periodo %/% de la sucursal %: llego al numero mas alto (2147483647) y no hay numero siguiente. El contador captura la poliza en Contabilidad > Polizas con un numero libre menor, escrito a mano',
      v_tipo, p_periodo, p_ejercicio, fnombresucursal(p_sucursalid);
  END IF;
  RETURN v_numero;
END
$$;
REVOKE EXECUTE ON FUNCTION fsiguientenumeropoliza(integer,text,integer,integer) FROM PUBLIC;

-- The next number, for the entry windows.
CREATE FUNCTION fnopolizasiguiente(p_sucursalid integer, p_tipo text, p_ejercicio integer,
    p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(401, 601);
  RETURN fsiguientenumeropoliza(p_sucursalid, p_tipo, p_ejercicio, p_periodo);
END
$$;

-- Reserves an entry's number for its branch, type and period: the counter
-- never falls behind a number typed by hand, and a number already taken
-- by another entry is refused. The counter row stays locked until the end
-- of the transaction, so two sessions cannot store the same number. A
-- number typed by hand leaves room for the next one: the highest an entry
-- holds (2,147,483,647) is refused unless the counter handed it out, since
-- after it the type could draw no number that month (the treasury's, the
-- cash desk's bank deposits, the closing); a drawn number is always taken.
CREATE FUNCTION freservanumeropoliza(p_polizaid integer, p_sucursalid integer, p_tipo text,
    p_periodo periodo, p_numero integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF p_numero IS NULL OR p_numero < 1 THEN
    RAISE EXCEPTION 'No ha especificado el numero de poliza';
  END IF;
  IF p_numero >= 2147483647
     AND NOT EXISTS (SELECT 1 FROM polizafolio f
                      WHERE f.sucursalid = p_sucursalid AND f.tipo = p_tipo
                        AND f.ejercicio = p_periodo.ejercicio AND f.periodo = p_periodo.periodo
                        AND f.ultimo >= 2147483647) THEN
    RAISE EXCEPTION 'El numero de poliza % no deja lugar al siguiente: el numero mas alto que se captura es 2147483646',
      p_numero;
  END IF;
  INSERT INTO polizafolio AS f (sucursalid, tipo, ejercicio, periodo, ultimo)
  VALUES (p_sucursalid, p_tipo, p_periodo.ejercicio, p_periodo.periodo, p_numero)
  ON CONFLICT (sucursalid, tipo, ejercicio, periodo)
  DO UPDATE SET ultimo = greatest(f.ultimo, EXCLUDED.ultimo);
  IF EXISTS (SELECT 1 FROM poliza z
              WHERE z.sucursalid = p_sucursalid AND z.tipo = p_tipo AND z.periodoid = p_periodo.periodoid
                AND z.numero = p_numero AND z.polizaid <> coalesce(p_polizaid, 0)) THEN
    RAISE EXCEPTION 'Ya existe la poliza % numero % en el periodo %/% de la sucursal %',
      p_tipo, p_numero, p_periodo.periodo, p_periodo.ejercicio, fnombresucursal(p_sucursalid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION freservanumeropoliza(integer,integer,text,periodo,integer) FROM PUBLIC;

-- ---------------------------------------------------------------- entries
--
-- What holds whatever function writes an entry or a line (applied and
-- cancelled entries closed, dates within the period, closed periods and
-- exercises) is kept by the tables' triggers: 515_polizas_reglas.sql.

CREATE VIEW vpoliza AS
  SELECT polizaid, sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
         concepto, fechaaplicacion
    FROM poliza;

-- The application date is the database's (faplicarpoliza sets it): the
-- value the client sends is not stored, a new entry is not applied. The
-- books are written by the accounting and treasury windows; the cash desk
-- writes its bank deposit's entry through fdepositobancocaja. The internal
-- types C (the exercise's closing) and T (a balance transfer) are written
-- only by pcierraejercicio and ptraspasasaldos: a captured entry is never
-- one of them (a C entry counts as the year's period 13). The entry is
-- marked as written in this transaction (polizabanco), the only kind a
-- bank movement written in it may name; written by a caller without the
-- journal's module (601: the bank movement window), it is one being made
-- for a bank movement, which must name it by the commit
-- (505_polizas_acceso.sql).
CREATE FUNCTION ipoliza(p_sucursalid integer, p_serie text, p_periodoid integer, p_fecha date,
    p_tipo text, p_numero integer, p_numerointerno integer, p_tipointerno text, p_concepto text,
    p_fechaaplicacion date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_periodo periodo%ROWTYPE;
  v_tipo text := upper(btrim(coalesce(p_tipo, '')));
  v_id integer;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificafechas(p_fecha, p_fechaaplicacion);
  p_serie := fverificaserie(p_serie);
  IF NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  IF v_tipo = '' THEN
    RAISE EXCEPTION 'No ha especificado el tipo de poliza';
  END IF;
  IF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de la poliza';
  END IF;
  IF upper(btrim(coalesce(p_tipointerno, ''))) IN ('C', 'T') THEN
    RAISE EXCEPTION 'Una poliza capturada no puede ser de tipo interno % (C es el cierre del ejercicio y T el traspaso de saldos, que escribe el sistema)',
      upper(btrim(p_tipointerno));
  END IF;
  v_periodo := fvalidaperiodoabierto(p_periodoid);
  PERFORM freservanumeropoliza(NULL, p_sucursalid, v_tipo, v_periodo, p_numero);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                     concepto, usuariomodifico)
  VALUES (p_sucursalid, rtrim(coalesce(p_serie, '')), p_periodoid, p_fecha, v_tipo, p_numero,
          coalesce(p_numerointerno, 0), coalesce(p_tipointerno, ''), coalesce(p_concepto, ''),
          rtrim(coalesce(p_serie, '')))
  RETURNING polizaid INTO v_id;
  IF NOT fsuperusuario() THEN
    INSERT INTO polizabanco(polizaid, xid) VALUES (v_id, pg_current_xact_id());
  END IF;
  RETURN v_id;
END
$$;

-- Changes an entry's header. A cancelled entry is not changed; the old and
-- the new period must both be open; the lines follow the entry's period.
-- The application date and the internal type sent are not stored: an
-- entry keeps the internal type it was written with (see ipoliza).
CREATE FUNCTION upoliza(p_polizaid integer, p_sucursalid integer, p_serie text, p_periodoid integer,
    p_fecha date, p_tipo text, p_numero integer, p_numerointerno integer, p_tipointerno text,
    p_concepto text, p_usuario text, p_fechaaplicacion date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_actual poliza%ROWTYPE;
  v_periodo periodo%ROWTYPE;
  v_tipo text := upper(btrim(coalesce(p_tipo, '')));
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapolizabanco(p_polizaid, true);
  PERFORM fverificafechas(p_fecha, p_fechaaplicacion);
  p_serie := fverificaserie(p_serie, (SELECT x.serie FROM poliza x WHERE x.polizaid = p_polizaid));
  p_usuario := fverificaserie(p_usuario);
  SELECT * INTO v_actual FROM poliza WHERE polizaid = p_polizaid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la poliza %', p_polizaid;
  END IF;
  IF v_actual.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: no puede modificarse', v_actual.tipo, v_actual.numero;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  IF v_tipo = '' THEN
    RAISE EXCEPTION 'No ha especificado el tipo de poliza';
  END IF;
  IF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de la poliza';
  END IF;
  PERFORM fvalidaperiodoabierto(v_actual.periodoid);
  v_periodo := fvalidaperiodoabierto(p_periodoid);
  IF (v_actual.sucursalid, v_actual.tipo, v_actual.periodoid, v_actual.numero)
     IS DISTINCT FROM (p_sucursalid, v_tipo, p_periodoid, p_numero) THEN
    PERFORM freservanumeropoliza(p_polizaid, p_sucursalid, v_tipo, v_periodo, p_numero);
  END IF;
  UPDATE poliza SET sucursalid = p_sucursalid, serie = rtrim(coalesce(p_serie, '')),
         periodoid = p_periodoid, fecha = p_fecha, tipo = v_tipo, numero = p_numero,
         numerointerno = coalesce(p_numerointerno, 0),
         concepto = coalesce(p_concepto, ''), usuariomodifico = rtrim(coalesce(p_usuario, '')),
         fechamodificacion = now()
   WHERE polizaid = p_polizaid;
  UPDATE movipoliza SET periodoid = p_periodoid WHERE polizaid = p_polizaid AND periodoid <> p_periodoid;
  RETURN p_polizaid;
END
$$;

CREATE FUNCTION spoliza(p_polizaid integer) RETURNS SETOF vpoliza
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(601);
  SELECT * FROM vpoliza WHERE polizaid = p_polizaid
$$;

-- 1 when the entry has at least two lines, each an amount above zero on
-- one side, and its debits equal its credits, 0 otherwise or when the
-- entry does not exist: an entry with no line or a single one is not an
-- entry the books can take, nor is one holding a line written below zero
-- by an earlier version (0142_movipoliza_un_lado.sql). The amounts are
-- stored in cents, so the sums compare exactly. The books' rules ask it
-- whoever applies an entry (515_polizas_reglas.sql); the windows ask
-- fcuadrada, held as the entry's other reads are.
CREATE FUNCTION fpolizacuadrada(p_polizaid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM poliza WHERE polizaid = p_polizaid) THEN 0
              WHEN count(*) >= 2 AND sum(m.cargo) = sum(m.abono)
               AND bool_and((m.cargo > 0 AND m.abono = 0) OR (m.abono > 0 AND m.cargo = 0)) THEN 1
              ELSE 0 END
    FROM movipoliza m WHERE m.polizaid = p_polizaid
$$;
REVOKE EXECUTE ON FUNCTION fpolizacuadrada(integer) FROM PUBLIC;

CREATE FUNCTION fcuadrada(p_polizaid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401, 601);
  SELECT fverificapolizabanco(p_polizaid, false);
  SELECT fpolizacuadrada(p_polizaid)
$$;

-- ---------------------------------------------------------------- lines

CREATE VIEW vmovipoliza AS
  SELECT movipolizaid, sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto,
         proveedorid, folio, columna11, columna12, tipopago, metodopago, xmloid, pdfoid
    FROM movipoliza;

CREATE FUNCTION smovipoliza(p_polizaid integer) RETURNS SETOF vmovipoliza
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401, 601);
  SELECT fverificapolizabanco(p_polizaid, false);
  SELECT * FROM vmovipoliza WHERE polizaid = p_polizaid ORDER BY movipolizaid
$$;

-- The entry a line is written into: it exists, is not cancelled, and its
-- period is open (locked FOR SHARE until the end of the transaction).
CREATE FUNCTION fvalidapolizaabierta(p_polizaid integer) RETURNS poliza
LANGUAGE plpgsql AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  SELECT * INTO v FROM poliza WHERE polizaid = p_polizaid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la poliza %', p_polizaid;
  END IF;
  IF v.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: no admite cambios', v.tipo, v.numero;
  END IF;
  PERFORM fvalidaperiodoabierto(v.periodoid);
  RETURN v;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidapolizaabierta(integer) FROM PUBLIC;

-- What a line must hold: a branch, an afectable account of the chart, a
-- debit or a credit (not both, neither below zero), an existing supplier
-- when one is named.
-- An inactive account of the chart takes no new journal line, nor does a
-- summary (acumulable) one. The account's row is held FOR SHARE until the
-- end of the transaction: the chart's change of it (ucatalogo, FOR UPDATE)
-- waits for the line being written and then finds it, and a line written
-- while the account is being changed waits and then reads the account as
-- changed.
CREATE FUNCTION fvalidacuentaactiva(p_cuenta text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v catalogo%ROWTYPE;
BEGIN
  SELECT * INTO v FROM catalogo c WHERE c.cuenta = rtrim(p_cuenta)::char(40) FOR SHARE;
  IF FOUND AND v.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % % es acumulable: no admite movimientos', rtrim(v.cuenta), btrim(v.nombre);
  END IF;
  IF FOUND AND v.inactiva = 1 THEN
    RAISE EXCEPTION 'La cuenta % % esta inactiva: no admite movimientos nuevos', rtrim(v.cuenta), btrim(v.nombre);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacuentaactiva(text) FROM PUBLIC;

CREATE FUNCTION fvalidamovipoliza(p_sucursalid integer, p_cuenta text, p_cargo numeric,
    p_abono numeric, p_proveedorid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tipo integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No ha especificado la sucursal !';
  END IF;
  IF coalesce(btrim(p_cuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la cuenta';
  END IF;
  IF coalesce(p_cargo, 0) <> 0 AND coalesce(p_abono, 0) <> 0 THEN
    RAISE EXCEPTION 'No puede registrar cargo y abono en un solo movimiento';
  END IF;
  IF coalesce(p_cargo, 0) = 0 AND coalesce(p_abono, 0) = 0 THEN
    RAISE EXCEPTION 'No ha especificado la cantidad del cargo ó abono';
  END IF;
  -- A debit of -50.00 beside a debit of 50.00 would make an entry of no
  -- debits and no credits that balances: an amount goes on its own side.
  IF coalesce(p_cargo, 0) < 0 OR coalesce(p_abono, 0) < 0 THEN
    RAISE EXCEPTION 'El % de un movimiento de poliza no puede ser negativo (%): un importe va de su lado, mayor que cero (un cargo de -50.00 es un abono de 50.00)',
      CASE WHEN coalesce(p_cargo, 0) < 0 THEN 'cargo' ELSE 'abono' END,
      to_char(CASE WHEN coalesce(p_cargo, 0) < 0 THEN p_cargo ELSE p_abono END, 'FM999,999,999,990.00');
  END IF;
  SELECT c.tipo INTO v_tipo FROM catalogo c WHERE c.cuenta = rtrim(p_cuenta)::char(40);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La cuenta % no existe en el catalogo de cuentas', rtrim(p_cuenta);
  END IF;
  IF v_tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % no es afectable', rtrim(p_cuenta);
  END IF;
  PERFORM fvalidacuentaactiva(p_cuenta);
  IF coalesce(p_proveedorid, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM proveedor WHERE proveedorid = p_proveedorid) THEN
    RAISE EXCEPTION 'No existe el proveedor %', p_proveedorid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidamovipoliza(integer,text,numeric,numeric,integer) FROM PUBLIC;

-- Amounts are stored rounded to cents. The line takes the period of its
-- entry whatever period is sent.
CREATE FUNCTION imovipoliza(p_sucursalid integer, p_periodoid integer, p_polizaid integer,
    p_cuenta text, p_cargo numeric, p_abono numeric, p_referencia text, p_concepto text,
    p_proveedorid integer, p_folio text, p_columna11 text, p_columna12 double precision,
    p_tipopago text, p_metodopago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_poliza poliza%ROWTYPE;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapolizabanco(p_polizaid, true);
  PERFORM fverificaimportes(p_cargo, p_abono, p_columna12::numeric);
  v_poliza := fvalidapolizaabierta(p_polizaid);
  PERFORM fvalidamovipoliza(p_sucursalid, p_cuenta, round(p_cargo, 2), round(p_abono, 2), p_proveedorid);
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto,
                         proveedorid, folio, columna11, columna12, tipopago, metodopago)
  VALUES (p_sucursalid, v_poliza.periodoid, p_polizaid, rtrim(p_cuenta), round(p_cargo, 2),
          round(p_abono, 2), coalesce(p_referencia, ''), coalesce(p_concepto, ''),
          coalesce(p_proveedorid, 0), coalesce(p_folio, ''), coalesce(p_columna11, ''),
          coalesce(p_columna12, 0), coalesce(p_tipopago, ''), coalesce(p_metodopago, ''))
  RETURNING movipolizaid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION umovipoliza(p_movipolizaid integer, p_sucursalid integer, p_periodoid integer,
    p_polizaid integer, p_cuenta text, p_cargo numeric, p_abono numeric, p_referencia text,
    p_concepto text, p_proveedorid integer, p_folio text, p_columna11 text,
    p_columna12 double precision, p_tipopago text, p_metodopago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_actual movipoliza%ROWTYPE;
  v_poliza poliza%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  PERFORM fverificapolizabanco(p_polizaid, true);
  PERFORM fverificaimportes(p_cargo, p_abono, p_columna12::numeric);
  SELECT * INTO v_actual FROM movipoliza WHERE movipolizaid = p_movipolizaid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el movimiento de poliza %', p_movipolizaid;
  END IF;
  PERFORM fvalidapolizaabierta(v_actual.polizaid);
  v_poliza := fvalidapolizaabierta(p_polizaid);
  PERFORM fvalidamovipoliza(p_sucursalid, p_cuenta, round(p_cargo, 2), round(p_abono, 2), p_proveedorid);
  UPDATE movipoliza SET sucursalid = p_sucursalid, periodoid = v_poliza.periodoid,
         polizaid = p_polizaid, cuenta = rtrim(p_cuenta), cargo = round(p_cargo, 2),
         abono = round(p_abono, 2), referencia = coalesce(p_referencia, ''),
         concepto = coalesce(p_concepto, ''), proveedorid = coalesce(p_proveedorid, 0),
         folio = coalesce(p_folio, ''), columna11 = coalesce(p_columna11, ''),
         columna12 = coalesce(p_columna12, 0), tipopago = coalesce(p_tipopago, ''),
         metodopago = coalesce(p_metodopago, '')
   WHERE movipolizaid = p_movipolizaid;
  RETURN p_movipolizaid;
END
$$;

-- Removes a line, and with it the files attached to it (their references go
-- first, then the objects, in the same transaction). A line that does not
-- exist gives 0.
CREATE FUNCTION dmovipoliza(p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v movipoliza%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  SELECT * INTO v FROM movipoliza WHERE movipolizaid = p_movipolizaid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la partida %: nada se eliminó', coalesce(p_movipolizaid::text, '(ninguna)');
  END IF;
  PERFORM fvalidapolizaabierta(v.polizaid);
  DELETE FROM movipoliza WHERE movipolizaid = p_movipolizaid;
  PERFORM flargeobjectborra(v.xmloid::bigint);
  PERFORM flargeobjectborra(v.pdfoid::bigint);
  RETURN p_movipolizaid;
END
$$;

-- ---------------------------------------------------------------- entry operations

-- Cancels an entry: it stays with its number and lines but no longer
-- counts in any balance. 0 when the entry does not exist; an error when it
-- is already cancelled, its period is closed or its year shut by a closing
-- (its own or a later year's), or it belongs to a bank movement that is not
-- cancelled (cancel the movement instead). The journal's window cancels
-- through pcancelapoliza; a bank movement's cancellation
-- (pcancelamovibanco) cancels its entry here, whichever module wrote the
-- movement, once the movement itself is cancelled.
CREATE FUNCTION fcancelapoliza(p_polizaid integer, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  SELECT * INTO v FROM poliza WHERE polizaid = p_polizaid FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF v.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % ya esta cancelada', v.tipo, v.numero;
  END IF;
  IF v.tipointerno = 'C' THEN
    RAISE EXCEPTION 'La poliza % % es el cierre del ejercicio %: un ejercicio cerrado no admite cancelaciones',
      v.tipo, v.numero, (SELECT ejercicio FROM periodo WHERE periodoid = v.periodoid);
  END IF;
  PERFORM fvalidaperiodoabierto(v.periodoid, 'La poliza ' || btrim(v.tipo) || ' ' || v.numero);
  IF EXISTS (SELECT 1 FROM movibanco WHERE polizaid = p_polizaid AND cancelado = 0)
     OR EXISTS (SELECT 1 FROM movibancor WHERE polizaid = p_polizaid AND cancelado = 0) THEN
    RAISE EXCEPTION 'La poliza % % pertenece a un movimiento bancario: cancele el movimiento',
      v.tipo, v.numero;
  END IF;
  UPDATE poliza SET cancelada = 1, usuariocancelo = rtrim(coalesce(p_usuario, '')),
         fechacancelacion = now()
   WHERE polizaid = p_polizaid;
  RETURN 1;
END
$$;
REVOKE EXECUTE ON FUNCTION fcancelapoliza(integer, text) FROM PUBLIC;

CREATE FUNCTION pcancelapoliza(p_polizaid integer, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(601);
  RETURN fcancelapoliza(p_polizaid, fverificaserie(p_usuario));
END
$$;

-- Copies an entry (cancelled or not) to a new date: the copy falls in the
-- period of its branch for that date's year and month (which must be open,
-- in a year no closing shuts), takes the next number of its type there, the
-- user as its series, is not applied and has copies of every line (without
-- the attached files, which belong to the original). Each line is checked
-- as a new line is. The copy of a closing or a balance transfer is an
-- ordinary entry (tipointerno P): only those procedures write their own. 0
-- when the entry does not exist.
CREATE FUNCTION pcopiapoliza(p_polizaid integer, p_usuario text, p_fecha date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v poliza%ROWTYPE;
  v_periodoid integer;
  v_periodo periodo%ROWTYPE;
  v_numero integer;
  v_id integer;
  l movipoliza%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(601);
  PERFORM fverificafechas(p_fecha);
  p_usuario := fverificaserie(p_usuario);
  SELECT * INTO v FROM poliza WHERE polizaid = p_polizaid FOR SHARE;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  IF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha de la poliza';
  END IF;
  SELECT f.periodoid INTO v_periodoid
    FROM fperiodoid(v.sucursalid, extract(year FROM p_fecha)::integer,
                    extract(month FROM p_fecha)::integer) f;
  IF v_periodoid IS NULL THEN
    RAISE EXCEPTION 'No se encontro el periodo para la fecha % en la sucursal %, Verifique !!!',
      to_char(p_fecha, 'DD/MM/YYYY'), fnombresucursal(v.sucursalid);
  END IF;
  v_periodo := fvalidaperiodoabierto(v_periodoid, 'La copia de la poliza ' || btrim(v.tipo) || ' ' || v.numero ||
                                                  ' al ' || to_char(p_fecha, 'DD/MM/YYYY'));
  v_numero := fnopolizasiguiente(v.sucursalid, v.tipo, v_periodo.ejercicio, v_periodo.periodo);
  PERFORM freservanumeropoliza(NULL, v.sucursalid, v.tipo, v_periodo, v_numero);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                     concepto, usuariomodifico, polizaorigen)
  VALUES (v.sucursalid, rtrim(coalesce(p_usuario, '')), v_periodoid, p_fecha, v.tipo, v_numero,
          v.numerointerno, CASE WHEN v.tipointerno IN ('C', 'T') THEN 'P' ELSE v.tipointerno END,
          v.concepto, rtrim(coalesce(p_usuario, '')), v.polizaid)
  RETURNING polizaid INTO v_id;
  FOR l IN SELECT * FROM movipoliza WHERE polizaid = p_polizaid ORDER BY movipolizaid LOOP
    PERFORM imovipoliza(l.sucursalid, v_periodoid, v_id, l.cuenta, l.cargo, l.abono, l.referencia,
                        l.concepto, l.proveedorid, l.folio, l.columna11, l.columna12, l.tipopago,
                        l.metodopago);
  END LOOP;
  RETURN v_id;
END
$$;

-- Applies an entry: from its application date (today) it counts in the
-- balances of its period. Refused for an entry that does not exist, is
-- cancelled, is already applied, has no lines, does not balance, or whose
-- period is closed or year shut by a closing (its own or a later year's).
-- Returns the entry's id.
CREATE FUNCTION faplicarpoliza(p_polizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(601);
  SELECT * INTO v FROM poliza WHERE polizaid = p_polizaid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la poliza %', p_polizaid;
  END IF;
  IF v.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % esta cancelada: no puede aplicarse', v.tipo, v.numero;
  END IF;
  IF v.fechaaplicacion IS NOT NULL THEN
    RAISE EXCEPTION 'La poliza % % ya fue aplicada el %', v.tipo, v.numero,
      to_char(v.fechaaplicacion, 'DD/MM/YYYY');
  END IF;
  PERFORM fvalidaperiodoabierto(v.periodoid, 'La poliza ' || btrim(v.tipo) || ' ' || v.numero);
  IF (SELECT count(*) FROM movipoliza WHERE polizaid = p_polizaid) < 2 THEN
    RAISE EXCEPTION 'La poliza % % no tiene al menos dos movimientos: no puede aplicarse', v.tipo, v.numero;
  END IF;
  IF fpolizacuadrada(p_polizaid) <> 1 THEN
    RAISE EXCEPTION 'No puede aplicarse una poliza descuadrada, Verifique !!!';
  END IF;
  UPDATE poliza SET fechaaplicacion = current_date WHERE polizaid = p_polizaid;
  RETURN p_polizaid;
END
$$;
