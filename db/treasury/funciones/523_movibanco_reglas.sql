-- The rules of a bank movement (a deposit, movibanco, or a withdrawal,
-- movibancor), whatever function or session writes it:
--
--   * it is dated in an open period of its bank account's branch, in an
--     exercise that no closing shuts (its own or a later year's,
--     fejerciciocerrado), and carries that period;
--   * while it is live (not cancelled) it carries its journal entry: the
--     entry exists, is of the bank account's branch, is in that same period
--     and is not cancelled; the line the movement names belongs to that
--     entry, is on the bank account's ledger account and carries the
--     movement's amount: a deposit names its debit line (movipolizacargo)
--     and no credit line, a withdrawal its credit line (movipolizaabono) and
--     no debit line. Every window that writes a movement writes it with its
--     entry (the treasury's deposits and withdrawals, the payment orders,
--     the cash desk's bank deposit), so none stands without one;
--   * it names an entry that exists (or none, 0), and no other movement
--     names the same entry: an entry is written for one movement
--     (505_polizas_acceso.sql);
--   * it is cancelled only in an open period (the same dates rule), and
--     its entry with it: a cancelled movement names no live entry;
--   * the cash transaction of a deposit is set when the cash desk writes the
--     deposit (fdepositobancocaja) and never changes afterwards, and the
--     deposit stays what that transaction's tabulation received
--     (fverificadepositocaja).
--
-- The treasury windows save an edited movement before its entry's lines, so
-- the movement, its entry and its lines are checked together at the end of
-- the transaction that wrote any of them (deferred triggers). Marking a
-- movement reconciled touches none of the checked columns and is allowed
-- in a closed period: the bank's statement comes after the month's close.
-- A superuser's work (loading, maintenance) is not held to these rules.

-- Checks one movement, by its id, as it stands; nothing when it is gone.
-- A deposit and a withdrawal are read into the same typed variables: a
-- record filled from either table would take the column types of the first
-- movement checked in the session (movibanco.origen is a character, the
-- withdrawal has none), and the next movement of the other kind would then
-- fail against the plan cached for the first.
CREATE FUNCTION fvalidamovimientobancario(p_movibancoid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_deposito boolean := true;
  v_fecha    date;
  v_periodoid integer;
  v_polizaid integer;
  v_chequeraid integer;
  v_cargo    integer;
  v_abono    integer;
  v_cancelado integer;
  v_importe  numeric;
  v_origen   text;
  v_transaccion integer;
  v_nombre   text;
  v_del      text;
  v_chequera chequera%ROWTYPE;
  v_periodo  periodo%ROWTYPE;
  v_poliza   poliza%ROWTYPE;
  v_linea    movipoliza%ROWTYPE;
  v_nombrada integer;
  v_otra     integer;
BEGIN
  SELECT m.fecha, m.periodoid, m.polizaid, m.chequeraid, m.movipolizacargo, m.movipolizaabono,
         m.cancelado, m.importe, m.origen::text, m.transaccionid
    INTO v_fecha, v_periodoid, v_polizaid, v_chequeraid, v_cargo, v_abono, v_cancelado, v_importe,
         v_origen, v_transaccion
    FROM movibanco m WHERE m.movibancoid = p_movibancoid;
  IF NOT FOUND THEN
    v_deposito := false;
    SELECT m.fecha, m.periodoid, m.polizaid, m.chequeraid, m.movipolizacargo, m.movipolizaabono,
           m.cancelado, m.importe, '', 0
      INTO v_fecha, v_periodoid, v_polizaid, v_chequeraid, v_cargo, v_abono, v_cancelado, v_importe,
           v_origen, v_transaccion
      FROM movibancor m WHERE m.movibancoid = p_movibancoid;
    IF NOT FOUND THEN
      RETURN;
    END IF;
  END IF;
  v_nombre := CASE WHEN v_deposito THEN 'El deposito bancario ' ELSE 'El retiro bancario ' END || p_movibancoid;
  v_del := CASE WHEN v_deposito THEN 'del deposito bancario ' ELSE 'del retiro bancario ' END || p_movibancoid;

  SELECT * INTO v_chequera FROM chequera c WHERE c.chequeraid = v_chequeraid;
  SELECT * INTO v_periodo FROM periodo p
   WHERE p.sucursalid = v_chequera.sucursalid AND v_fecha BETWEEN p.fechainicial AND p.fechafinal
   ORDER BY p.periodoid
   LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION '% tiene fecha %, que no cae en ningun periodo contable de la sucursal % de su cuenta de banco',
      v_nombre, to_char(v_fecha, 'DD/MM/YYYY'), fnombresucursal(v_chequera.sucursalid);
  END IF;
  IF v_periodo.abierto <> 1 THEN
    RAISE EXCEPTION '% es del periodo %/% de la sucursal %, que esta cerrado: un periodo cerrado no admite movimientos',
      v_nombre, v_periodo.periodo, v_periodo.ejercicio, fnombresucursal(v_periodo.sucursalid);
  END IF;
  PERFORM fvalidaejercicioabierto(v_periodo.sucursalid, v_periodo.ejercicio, v_nombre);
  IF v_polizaid <> 0 THEN
    SELECT * INTO v_poliza FROM poliza p WHERE p.polizaid = v_polizaid;
    IF NOT FOUND THEN
      RAISE EXCEPTION '% nombra la poliza %, que no existe: un movimiento de banco lleva la poliza que se escribe para el',
        v_nombre, v_polizaid;
    END IF;
    IF EXISTS (SELECT 1 FROM movibanco m WHERE m.polizaid = v_polizaid AND m.movibancoid <> p_movibancoid
               UNION ALL
               SELECT 1 FROM movibancor m WHERE m.polizaid = v_polizaid AND m.movibancoid <> p_movibancoid) THEN
      RAISE EXCEPTION 'La poliza % % % ya es de otro movimiento de banco: cada movimiento lleva la poliza que se escribe para el',
        v_poliza.tipo, v_poliza.numero, v_del;
    END IF;
    IF v_cancelado = 1 AND v_poliza.cancelada = 0 THEN
      RAISE EXCEPTION '% esta cancelado y su poliza % % no: un movimiento se cancela con su poliza',
        v_nombre, v_poliza.tipo, v_poliza.numero;
    END IF;
  END IF;
  IF v_cancelado = 1 THEN
    RETURN;
  END IF;
  IF v_periodoid <> v_periodo.periodoid THEN
    RAISE EXCEPTION '% no lleva el periodo de su fecha %, que cae en el periodo %/% de la sucursal %',
      v_nombre, to_char(v_fecha, 'DD/MM/YYYY'), v_periodo.periodo, v_periodo.ejercicio,
      fnombresucursal(v_periodo.sucursalid);
  END IF;

  SELECT * INTO v_poliza FROM poliza p WHERE p.polizaid = v_polizaid;
  IF NOT FOUND THEN
    RAISE EXCEPTION '% no tiene su poliza: todo movimiento de banco se registra con la poliza que lo contabiliza',
      v_nombre;
  END IF;
  IF v_poliza.sucursalid <> v_chequera.sucursalid THEN
    RAISE EXCEPTION 'La poliza % % % es de la sucursal % y la cuenta de banco de la sucursal %: un movimiento de banco se contabiliza en su sucursal',
      v_poliza.tipo, v_poliza.numero, v_del, fnombresucursal(v_poliza.sucursalid), fnombresucursal(v_chequera.sucursalid);
  END IF;
  IF v_poliza.periodoid <> v_periodo.periodoid THEN
    RAISE EXCEPTION 'La poliza % % % no es de su periodo %/%: la poliza de un movimiento de banco va en el periodo del movimiento',
      v_poliza.tipo, v_poliza.numero, v_del, v_periodo.periodo, v_periodo.ejercicio;
  END IF;
  IF v_poliza.cancelada = 1 THEN
    RAISE EXCEPTION 'La poliza % % % esta cancelada: se cancela el movimiento con su poliza',
      v_poliza.tipo, v_poliza.numero, v_del;
  END IF;

  v_nombrada := CASE WHEN v_deposito THEN v_cargo ELSE v_abono END;
  v_otra := CASE WHEN v_deposito THEN v_abono ELSE v_cargo END;
  SELECT * INTO v_linea FROM movipoliza l WHERE l.movipolizaid = v_nombrada;
  IF NOT FOUND OR v_linea.polizaid <> v_poliza.polizaid OR v_otra <> 0 THEN
    RAISE EXCEPTION '% no nombra su partida de banco de la poliza % %: un deposito nombra su cargo al banco y un retiro su abono',
      v_nombre, v_poliza.tipo, v_poliza.numero;
  END IF;
  IF rtrim(v_linea.cuenta) <> rtrim(v_chequera.cuenta) THEN
    RAISE EXCEPTION 'La partida de banco de la poliza % % % va a la cuenta % y la cuenta de banco lleva la cuenta %',
      v_poliza.tipo, v_poliza.numero, v_del, rtrim(v_linea.cuenta), rtrim(v_chequera.cuenta);
  END IF;
  IF (CASE WHEN v_deposito THEN v_linea.cargo ELSE v_linea.abono END) <> v_importe THEN
    RAISE EXCEPTION 'La partida de banco de la poliza % % % es un % de % y el movimiento es de %: la partida lleva el importe del movimiento',
      v_poliza.tipo, v_poliza.numero, v_del, CASE WHEN v_deposito THEN 'cargo' ELSE 'abono' END,
      to_char(CASE WHEN v_deposito THEN v_linea.cargo ELSE v_linea.abono END, 'FM999,999,999,990.00'),
      to_char(v_importe, 'FM999,999,999,990.00');
  END IF;
  IF v_origen = 'C' AND v_transaccion > 0 THEN
    PERFORM fverificadepositocaja(v_transaccion,
                                  (SELECT coalesce(sum(t.importe), 0) FROM tabulacion t
                                    WHERE t.transaccionid = v_transaccion));
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidamovimientobancario(integer) FROM PUBLIC;

-- A deposit or a withdrawal written or changed. A deferred trigger runs as
-- the committing user, so this one runs as the owner.
CREATE FUNCTION tmovibancoreglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT fsuperusuario() THEN
    PERFORM fvalidamovimientobancario(NEW.movibancoid);
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tmovibancoreglas() FROM PUBLIC;

-- An entry or a line changed or removed: the movements of that entry.
CREATE FUNCTION tpolizamovibancoreglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_id integer;
BEGIN
  IF fsuperusuario() THEN
    RETURN NULL;
  END IF;
  FOR v_id IN SELECT m.movibancoid FROM movibanco m WHERE m.polizaid = OLD.polizaid
              UNION
              SELECT r.movibancoid FROM movibancor r WHERE r.polizaid = OLD.polizaid
              ORDER BY 1 LOOP
    PERFORM fvalidamovimientobancario(v_id);
  END LOOP;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tpolizamovibancoreglas() FROM PUBLIC;

-- The cash transaction of a deposit stays the one it was written with.
CREATE FUNCTION tmovibancotransaccion() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NEW.transaccionid IS DISTINCT FROM OLD.transaccionid AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El deposito bancario % es de la transaccion de caja %: su transaccion no cambia',
      OLD.movibancoid, OLD.transaccionid;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tmovibancotransaccion() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER movibanco_reglas
  AFTER INSERT OR UPDATE OF fecha, periodoid, polizaid, chequeraid, movipolizacargo, movipolizaabono,
                            importe, cancelado, tipomovimiento
  ON movibanco DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tmovibancoreglas();
CREATE CONSTRAINT TRIGGER movibancor_reglas
  AFTER INSERT OR UPDATE OF fecha, periodoid, polizaid, chequeraid, movipolizacargo, movipolizaabono,
                            importe, cancelado, tipomovimiento
  ON movibancor DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tmovibancoreglas();
CREATE CONSTRAINT TRIGGER poliza_movibanco_reglas
  AFTER DELETE OR UPDATE OF fecha, periodoid, sucursalid, cancelada
  ON poliza DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tpolizamovibancoreglas();
CREATE CONSTRAINT TRIGGER movipoliza_movibanco_reglas
  AFTER DELETE OR UPDATE OF polizaid, cuenta, cargo, abono
  ON movipoliza DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tpolizamovibancoreglas();
CREATE TRIGGER movibanco_transaccion BEFORE UPDATE OF transaccionid ON movibanco
  FOR EACH ROW EXECUTE FUNCTION tmovibancotransaccion();

-- ---------------------------------------------------------------- bank accounts under their movements
--
-- A bank account with movements (any deposit or withdrawal, cancelled ones
-- too: their entries posted to it) keeps its ledger account, its branch and
-- its opening balance: its movements' bank lines are on that account, at
-- that branch, and its balances are worked from that opening balance
-- (frecalculachequera). Its next cheque, when it is changed, stays above
-- the highest cheque number used on it (fnumerocheque; cancelled cheques
-- keep theirs), so that no number is handed out twice. The counter moves
-- up by itself as cheques are drawn or typed (fchequesiguiente,
-- fvalidacheque). Movements lock their account's row first
-- (fbloqueachequera), so a change of the account waits for the movement
-- being written and then finds it.
CREATE FUNCTION frazonchequera(p_actual chequera, p_nueva chequera) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cambios text[];
  v_ultimo  bigint;
  v_nombre  text := btrim(p_actual.banco) || ' ' || btrim(p_actual.nocuenta);
BEGIN
  v_cambios := array_remove(ARRAY[
    CASE WHEN rtrim(p_nueva.cuenta) IS DISTINCT FROM rtrim(p_actual.cuenta)
         THEN format('su cuenta contable %s', rtrim(p_actual.cuenta)) END,
    CASE WHEN p_nueva.sucursalid IS DISTINCT FROM p_actual.sucursalid
         THEN format('su sucursal %s', fnombresucursal(p_actual.sucursalid)) END,
    CASE WHEN p_nueva.saldoinicial IS DISTINCT FROM p_actual.saldoinicial
         THEN format('su saldo inicial %s', fformatoimporte(p_actual.saldoinicial)) END], NULL);
  IF cardinality(v_cambios) > 0
     AND (EXISTS (SELECT 1 FROM movibanco m WHERE m.chequeraid = p_actual.chequeraid)
          OR EXISTS (SELECT 1 FROM movibancor m WHERE m.chequeraid = p_actual.chequeraid)) THEN
    RETURN format('La cuenta de banco %s tiene movimientos: conserva %s', v_nombre,
                  flistanombres(v_cambios, 3));
  END IF;
  IF p_nueva.nocheque IS DISTINCT FROM p_actual.nocheque THEN
    SELECT max(n) INTO v_ultimo
      FROM (SELECT fnumerocheque(r.numero) AS n FROM movibancor r
             WHERE r.chequeraid = p_actual.chequeraid AND r.tipomovimiento = 'CH') x
     WHERE n < 2147483647;
    IF v_ultimo IS NOT NULL AND p_nueva.nocheque <= v_ultimo THEN
      RETURN format('El siguiente cheque de la cuenta de banco %s no puede ser el %s: ya se uso hasta el cheque %s '
                    '(el siguiente es el %s o uno mayor)', v_nombre, p_nueva.nocheque, v_ultimo, v_ultimo + 1);
    END IF;
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazonchequera(chequera,chequera) FROM PUBLIC;

CREATE FUNCTION tchequerareglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_razon text;
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  v_razon := frazonchequera(OLD, NEW);
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tchequerareglas() FROM PUBLIC;

CREATE TRIGGER chequera_reglas BEFORE UPDATE OF sucursalid, cuenta, saldoinicial, nocheque ON chequera
  FOR EACH ROW EXECUTE FUNCTION tchequerareglas();

-- A movement whose journal entry is applied keeps its date, its amount,
-- its bank account, its kind (cheque, transfer, deposit ...) and its
-- number (a cheque's, by its value as fnumerocheque reads it): the applied
-- entry takes no change (515_polizas_reglas.sql), the movement says what
-- that entry booked, and a cheque's number stays used by the cheque that
-- was paid. It is still cancelled (with its entry) and reconciled.
CREATE FUNCTION tmovibancoaplicado() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v poliza%ROWTYPE;
BEGIN
  IF fsuperusuario() OR (NEW.fecha, NEW.importe, NEW.chequeraid, btrim(NEW.tipomovimiento))
                        IS NOT DISTINCT FROM (OLD.fecha, OLD.importe, OLD.chequeraid, btrim(OLD.tipomovimiento))
     AND (btrim(NEW.numero) = btrim(OLD.numero)
          OR fnumerocheque(NEW.numero) = fnumerocheque(OLD.numero)) THEN
    RETURN NEW;
  END IF;
  SELECT * INTO v FROM poliza p WHERE p.polizaid = OLD.polizaid;
  IF FOUND AND v.fechaaplicacion IS NOT NULL AND v.cancelada = 0 THEN
    RAISE EXCEPTION '% % tiene su poliza % % aplicada: conserva su fecha %, su importe %, su cuenta de banco, su tipo % y su numero %',
      CASE WHEN TG_TABLE_NAME = 'movibanco' THEN 'El deposito bancario' ELSE 'El retiro bancario' END,
      OLD.movibancoid, btrim(v.tipo), v.numero, to_char(OLD.fecha, 'DD/MM/YYYY'), fformatoimporte(OLD.importe),
      btrim(OLD.tipomovimiento), coalesce(nullif(btrim(OLD.numero), ''), '(sin numero)');
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tmovibancoaplicado() FROM PUBLIC;

CREATE TRIGGER movibanco_aplicado BEFORE UPDATE OF fecha, importe, chequeraid, tipomovimiento, numero ON movibanco
  FOR EACH ROW EXECUTE FUNCTION tmovibancoaplicado();
CREATE TRIGGER movibancor_aplicado BEFORE UPDATE OF fecha, importe, chequeraid, tipomovimiento, numero ON movibancor
  FOR EACH ROW EXECUTE FUNCTION tmovibancoaplicado();
