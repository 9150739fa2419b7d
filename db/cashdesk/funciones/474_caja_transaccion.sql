-- Draws a transaction number for a branch and records it. NULL when the
-- branch does not exist.
CREATE FUNCTION ftransaccionnueva(p_sucursalid integer, p_origen char) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid) THEN
    RETURN NULL;
  END IF;
  v_id := nextval('transaccion_seq')::integer;
  INSERT INTO transaccion(transaccionid, sucursalid, serie, origen)
  VALUES (v_id, p_sucursalid, coalesce(fseriesesion(), ''), p_origen);
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION ftransaccionnueva(integer, char) FROM PUBLIC;

-- The branch of a cash transaction, and so of its folios: the branch where
-- it was made, the one its number was drawn for (transaccion.sucursalid:
-- the session's branch at the cash desk), whoever's series registered it,
-- since a user may log in at any branch. A number drawn before numbers
-- were recorded has no row: it takes the branch of its count (tabulacion),
-- and without one, that of the user whose series p_serie issued its folio.
-- NULL when none of them says.
CREATE FUNCTION fsucursaltransaccion(p_transaccionid integer, p_serie text) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT t.sucursalid FROM transaccion t WHERE t.transaccionid = p_transaccionid),
                  (SELECT min(b.sucursalid) FROM tabulacion b WHERE b.transaccionid = p_transaccionid),
                  (SELECT u.sucursalid FROM usuario u WHERE u.serie = rtrim(p_serie)::bpchar))
$$;
REVOKE EXECUTE ON FUNCTION fsucursaltransaccion(integer, text) FROM PUBLIC;

-- A folio keeps its transaction's branch (fsucursaltransaccion), set here
-- whoever writes it, so that a branch's cash reports find its folios by
-- index (folio_sucursal_fecha); every cash report, the folio's
-- cancellation and its receipt's heading read it there.
CREATE FUNCTION tfoliosucursal() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.sucursalid := fsucursaltransaccion(NEW.transaccionid, NEW.serie);
  RETURN NEW;
END
$$;
CREATE TRIGGER folio_sucursal BEFORE INSERT OR UPDATE OF transaccionid, serie, sucursalid ON folio
  FOR EACH ROW EXECUTE FUNCTION tfoliosucursal();

-- The checks every line of a cash transaction passes before it is written,
-- whatever drew its number (the cash desk 'C', a maturity 'V') and whatever
-- function writes the line: the cash desk's own lines, a cancellation's
-- opposite lines, a maturity's movements.
--   * the number was drawn by this system and by the session's user (a
--     number nobody drew, or another user's, is refused);
--   * a number carries only the lines of what drew it: a maturity's number
--     takes its lines while fretiroinversion writes them, and once the
--     maturity is recorded (its vencimientoinversion row names the number,
--     or, once undone, its vencimientoinversioncancelado row) it takes none, so the number a maturity hands back is no way round
--     any rule below;
--   * a cash-desk number belongs to the session's branch; a maturity's is
--     drawn at its investment's branch (the maturity window processes
--     every branch's), and the rules below read that branch;
--   * the line is dated today, unless the user holds module 315 (the cash
--     desk's operation-date picker), which allows a day no later than today
--     of a month the branch's books hold open (its period exists and is
--     open: 01/01/1900 or 'infinity' are no operation's date); a maturity
--     processed on an earlier day than today needs it too;
--   * the date never falls in a closed accounting period of the
--     transaction's branch, nor in a closed exercise, nor in a year before
--     a closed one (fvalidaejercicioabierto: the books' own rule and
--     words). A year's closing leaves its months open, so the month's
--     flag alone does not say it.
-- What a line's own record adds (the writer checks it): a savings movement
-- is not dated before its contract's date (fescribemovimiento), a loan
-- payment not before the loan's disbursement (fverificafechaabono), a
-- disbursement not before the loan's authorisation (fdispersaprestamo).
-- Locks: the month's period row and the branch's period 12 of the year and
-- of every later year FOR SHARE, as the journal entries take them, so that
-- a month's or a year's closing waits for the lines being written and then
-- sees them, and a line written while one runs waits and finds it closed.
-- Refusals of the number, the branch and the permission are 42501. A
-- superuser (loading, maintenance) passes. Returns the date to record
-- (today when none is given).
CREATE FUNCTION fverificatransaccion(p_transaccionid integer, p_fecha date) RETURNS date
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha   date := coalesce(p_fecha, current_date);
  v_t       transaccion%ROWTYPE;
  v_suc     integer;
  v_v       vencimientoinversion%ROWTYPE;
  v_periodo periodo%ROWTYPE;
BEGIN
  IF fsuperusuario() THEN
    RETURN v_fecha;
  END IF;
  SELECT * INTO v_t FROM transaccion t WHERE t.transaccionid = p_transaccionid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El número de transacción % no fue dado por la caja: no se registra nada con él',
      p_transaccionid USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF rtrim(v_t.serie) IS DISTINCT FROM fseriesesion() THEN
    RAISE EXCEPTION 'La transacción % es del usuario %: no se registra desde otra sesión',
      p_transaccionid, rtrim(v_t.serie) USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF v_t.origen = 'V' THEN
    -- Nor once its receipt was cancelled and the maturity undone.
    SELECT x.contratoid, x.fechavencimiento INTO v_v.contratoid, v_v.fechavencimiento
      FROM (SELECT v.vencimientoinversionid, v.contratoid, v.fechavencimiento FROM vencimientoinversion v
             WHERE v.transaccionid = p_transaccionid
            UNION ALL
            SELECT c.vencimientoinversionid, c.contratoid, c.fechavencimiento FROM vencimientoinversioncancelado c
             WHERE c.transaccionid = p_transaccionid) x
     ORDER BY x.vencimientoinversionid LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'La transacción % es la del vencimiento del % de la inversión %, ya procesado: no registra más movimientos',
        p_transaccionid, to_char(v_v.fechavencimiento, 'DD/MM/YYYY'),
        coalesce(fnombrecontrato(v_v.contratoid), v_v.contratoid::text)
        USING ERRCODE = 'insufficient_privilege';
    END IF;
  ELSE
    v_suc := fsucursalsesion();
    IF v_t.sucursalid IS DISTINCT FROM v_suc THEN
      RAISE EXCEPTION 'La transacción % es de la sucursal % y la sesión es de la sucursal %',
        p_transaccionid, fnombresucursal(v_t.sucursalid), fnombresucursal(v_suc) USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  IF v_fecha <> current_date AND NOT ftienemodulo(315) THEN
    RAISE EXCEPTION 'La caja registra con la fecha de hoy (%): otra fecha (%) requiere el permiso de cambiar la fecha de operación',
      to_char(current_date, 'DD/MM/YYYY'), to_char(v_fecha, 'DD/MM/YYYY')
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  SELECT * INTO v_periodo FROM periodo p
   WHERE p.sucursalid = v_t.sucursalid AND isfinite(v_fecha)
     AND p.ejercicio = extract(year FROM v_fecha) AND p.periodo = extract(month FROM v_fecha)
     FOR SHARE;
  -- What the date permission allows: a day no later than today, of a
  -- month the branch's books hold open (its period exists and is open).
  -- Today always passes (the period checks below still apply).
  IF v_fecha <> current_date
     AND (NOT isfinite(v_fecha) OR v_fecha > current_date OR v_periodo.abierto IS DISTINCT FROM 1) THEN
    RAISE EXCEPTION 'La fecha de operación % no se puede usar: la caja registra con una fecha que no pase de hoy (%) y cuyo mes esté abierto en la contabilidad de la sucursal %',
      CASE WHEN isfinite(v_fecha) THEN to_char(v_fecha, 'DD/MM/YYYY') ELSE v_fecha::text END,
      to_char(current_date, 'DD/MM/YYYY'), fnombresucursal(v_t.sucursalid);
  END IF;
  IF v_periodo.abierto = 0 THEN
    RAISE EXCEPTION 'El periodo %/% de la sucursal % está cerrado: la caja no registra movimientos con fecha %',
      extract(month FROM v_fecha), extract(year FROM v_fecha), fnombresucursal(v_t.sucursalid),
      to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  PERFORM fvalidaejercicioabierto(v_t.sucursalid, extract(year FROM v_fecha)::integer,
                                  'La fecha de operación ' || to_char(v_fecha, 'DD/MM/YYYY'));
  RETURN v_fecha;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificatransaccion(integer, date) FROM PUBLIC;

-- ---------------------------------------------------------------- the balance

-- What a cash transaction applied and what its tabulation received.
-- Rule (amounts in cents), for transaction T:
--   aplicado(T) = deposits into savings and investments (movimientoahorro
--                 'D')
--               + loan payments received at the desk (abono of tipo 0: what
--                 the payment applied, its total; the payment records that
--                 same figure as received, its importe)
--               - withdrawals paid out (movimientoahorro 'R')
--               - the net interest a maturity paid (vencimientoinversion.neto;
--                 an undone maturity's, vencimientoinversioncancelado, still
--                 in its own transaction)
--               + the net interest of the maturities a cancellation undid
--                 (vencimientoinversioncancelado.transaccioncancelacion)
--   tabulado(T) = the sum of its tabulation lines (cash by denomination,
--                 cheques and transfers received, less change and what was
--                 paid out; the rounding line included)
--   and aplicado(T) = tabulado(T).
-- Flows that move money without cash, and so are left out of aplicado:
--   * the deposit that pays a disbursed loan into the member's savings
--     contract (movimientoahorro.dispersionid > 0): the loan pays it;
--   * payments made by a renewal or a restructuring (abono tipo 1, 2).
-- The opposite lines of a cancelled folio (reversoid > 0) are in the
-- cancellation's own transaction, whose tabulation hands the money back
-- (472_caja_cancelacion.sql): there each counts as the line it undoes would,
-- with the sign turned (a deposit of 1,000.00 undone, -1,000.00). Opposite
-- lines that earlier versions wrote into the undone line's own transaction
-- count for nothing, as they did then.
-- A transfer between contracts (a withdrawal and a deposit of one amount)
-- balances with no tabulation at all; a maturity moves the capital from the
-- investment to the account (a withdrawal and a deposit) and deposits its
-- net interest, which the rule counts as paid by the cooperative.
CREATE FUNCTION fcuadretransaccion(p_transaccionid integer, OUT aplicado numeric, OUT tabulado numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE -m.monto END)
                     FROM movimientoahorro m
                     LEFT JOIN movimientoahorro o ON o.movimientoid = m.reversoid AND m.reversoid > 0
                    WHERE m.transaccionid = p_transaccionid
                      AND CASE WHEN m.reversoid = 0 THEN m.tipo = 'R' OR m.dispersionid = 0
                               ELSE o.transaccionid <> m.transaccionid AND (o.tipo = 'R' OR o.dispersionid = 0)
                          END), 0)
       + coalesce((SELECT sum(b.total) FROM abono b
                     LEFT JOIN abono o ON o.abonoid = b.reversoid AND b.reversoid > 0
                    WHERE b.transaccionid = p_transaccionid AND b.tipo = 0
                      AND (b.reversoid = 0 OR o.transaccionid <> b.transaccionid)), 0)
       - coalesce((SELECT sum(v.neto) FROM vencimientoinversion v
                    WHERE v.transaccionid = p_transaccionid), 0)
       - coalesce((SELECT sum(v.neto) FROM vencimientoinversioncancelado v
                    WHERE v.transaccionid = p_transaccionid), 0)
       + coalesce((SELECT sum(v.neto) FROM vencimientoinversioncancelado v
                    WHERE v.transaccioncancelacion = p_transaccionid), 0),
         coalesce((SELECT sum(t.importe) FROM tabulacion t WHERE t.transaccionid = p_transaccionid), 0)
$$;
REVOKE EXECUTE ON FUNCTION fcuadretransaccion(integer) FROM PUBLIC;

-- A cash transaction's bank deposit (the live movibanco of origin C that
-- the cash desk writes with fdepositobancocaja) is what its tabulation
-- received: tabulado(T). Checked at commit whenever the transaction's lines
-- or its deposit were written, so that neither a line added after the
-- deposit nor an edit of the deposit leaves the bank holding money the
-- till did not receive.
CREATE FUNCTION fverificadepositocaja(p_transaccionid integer, p_tabulado numeric) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_importe numeric;
BEGIN
  SELECT m.importe INTO v_importe FROM movibanco m
   WHERE m.transaccionid = p_transaccionid AND m.origen = 'C' AND m.cancelado = 0
     AND m.importe <> p_tabulado
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El depósito a banco de la transacción % es de % y su tabulación recibió %: se deposita lo que se recibió',
      p_transaccionid, to_char(v_importe, 'FM999,999,999,990.00'), to_char(p_tabulado, 'FM999,999,999,990.00')
      USING ERRCODE = 'check_violation';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadepositocaja(integer, numeric) FROM PUBLIC;

-- At commit, every transaction a line was written to must balance (rule
-- above), and its bank deposit, if any, must be what it received;
-- otherwise the whole commit fails and nothing of it stays. A
-- superuser's work (loading, maintenance) is not held to it. A deferred
-- trigger runs as the committing user, so this one runs as the owner.
CREATE FUNCTION tcuadretransaccion() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_tr integer;
  v_c  record;
BEGIN
  IF fsuperusuario() THEN
    RETURN NULL;
  END IF;
  v_tr := CASE WHEN TG_OP = 'DELETE' THEN OLD.transaccionid ELSE NEW.transaccionid END;
  IF coalesce(v_tr, 0) <= 0 THEN
    RETURN NULL;
  END IF;
  SELECT * INTO v_c FROM fcuadretransaccion(v_tr);
  IF v_c.aplicado <> v_c.tabulado THEN
    RAISE EXCEPTION 'La transacción % no cuadra: sus movimientos suman % y su tabulación %; no se registró nada',
      v_tr, to_char(v_c.aplicado, 'FM999,999,999,990.00'), to_char(v_c.tabulado, 'FM999,999,999,990.00')
      USING ERRCODE = 'check_violation';
  END IF;
  PERFORM fverificadepositocaja(v_tr, v_c.tabulado);
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tcuadretransaccion() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER movimientoahorro_cuadre
  AFTER INSERT OR DELETE OR UPDATE OF transaccionid, tipo, monto, reversoid, dispersionid
  ON movimientoahorro DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tcuadretransaccion();
CREATE CONSTRAINT TRIGGER abono_cuadre
  AFTER INSERT OR DELETE OR UPDATE OF transaccionid, tipo, total, importe, reversoid
  ON abono DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tcuadretransaccion();
CREATE CONSTRAINT TRIGGER tabulacion_cuadre
  AFTER INSERT OR DELETE OR UPDATE OF transaccionid, importe
  ON tabulacion DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tcuadretransaccion();
CREATE CONSTRAINT TRIGGER vencimientoinversion_cuadre
  AFTER INSERT OR DELETE OR UPDATE OF transaccionid, neto
  ON vencimientoinversion DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tcuadretransaccion();
