-- Cancelling a cash-desk folio: the folio is marked cancelled (date, user,
-- concept) and every original line of it (smovimiento) gets an opposite
-- line; the original lines are kept as they are. The cancellation is a
-- cash transaction of its own, drawn at the cancellation (folio.
-- transaccioncancelacion): its opposite lines, the money the till hands
-- back (or takes back) for them, dated the day of the cancellation, and it
-- balances at commit as every cash transaction does (fcuadretransaccion).
--
-- Rules (amounts as stored, in cents):
--   * a savings deposit is undone by a withdrawal of the same amount and a
--     withdrawal by a deposit, on the same contract, dated the day of the
--     cancellation: saldo nuevo = saldo - monto (deposit undone) or
--     saldo + monto (withdrawal undone); an undone deposit that would leave
--     the contract below 0 refuses the whole cancellation, and so does an
--     undone withdrawal that would take it past 999,999,999,999.99
--     (fverificacabe). A movement is undone only while its contract is as
--     the movement left it: refused, naming it, when a maturity of the
--     investment was processed after the movement (its interest was
--     worked on the balance the movement left, and a paid-out one closed
--     it: cancel the maturity's receipt first), or when the contract no
--     longer takes movements (cancelled, blocked: fcontratoadmite);
--   * a loan payment is undone only while it is the loan's latest payment
--     still standing (no later payment that is not undone): the instalments
--     and the loan go back to what they were just before the payment (kept
--     by the trigger below when the payment was written), and an opposite
--     payment row records the amounts with their signs turned. A
--     payment is not undone once its loan has changed status since (a
--     loan written off after the payment stays written off: undoing the
--     payment would bring it back to current with its write-off standing);
--     the only status a payment moves a loan to is paid off (4);
--   * a payment or a withdrawal that used an authorisation key (a waiver's,
--     a withdrawal's) frees it when undone: the key is unused again, for the
--     loan and member it was issued for, and the redo takes it;
--   * a maturity's receipt (its transaction holds the maturity,
--     vencimientoinversion) is undone whole: its lines as any savings
--     movement's, and the investment back as it was before the maturity
--     (status in force, its term's start and maturity, its last interest
--     payment and its amount); the maturity leaves the processed ones for
--     vencimientoinversioncancelado, so the investment is due again and is
--     processed anew. The maturity moved no cash, and neither does its
--     undoing: the net interest the opposite lines take back is the
--     cooperative's (fcuadretransaccion), not the till's. Refused when the
--     maturity kept no record of the investment before it (processed by an
--     earlier version), when a later maturity of the investment was
--     processed, or when the investment changed since (a reinvested term
--     moved or ended, a paid-out one reopened);
--   * a disbursement is undone only while its loan has no payment still
--     standing and did not pay off a renewed loan: the loan becomes
--     cancelled (5), owing nothing (fprestamosinadeudo), without payout
--     date or payment table, and an opposite disbursement row records the
--     amounts with their signs turned; the deposit that paid it into the
--     member's savings contract is undone with it, as a savings deposit is
--     (refused when the contract no longer holds the money); a tranche
--     loan gives its tranche back to be paid again, by a new tranche loan
--     (frestableceministracion);
--   * lines are undone from the newest to the oldest: payments, then
--     savings movements, then disbursements;
--   * the till: X = what the opposite lines apply under the balance rule
--     (aplicado of the cancellation's transaction; -1,000.00 for a cash
--     deposit of 1,000.00 undone). Its tabulation is X: when the folio is
--     its transaction's only folio and X = -(what that transaction's
--     tabulation received), the very lines it counted are handed back
--     (each line with its count turned: the same notes, cheque or dollars);
--     otherwise X in pesos, in the largest notes and coins first (in
--     lines of at most 999,999,999,999.99 each), the cents no coin makes
--     as the rounding line (instrument 17). X = 0 (a disbursement or a
--     maturity, which moved no cash) counts nothing. The cash cut of the
--     cancellation's day shows it as paid out (529_caja_reportes.sql);
--   * the bank: when the folio's transaction sent its money to a bank
--     account (the cash desk's deposit, movibanco of origin C), the
--     deposit and its journal entry are cancelled with the folio and the
--     account's balance follows. Refused when the deposit is reconciled
--     with the bank's statement, when its period is closed or its
--     exercise closed (or a later one is), or when it also carries
--     another folio of the transaction that still stands (the deposit is
--     the whole transaction's: one folio does not take it back, and the
--     treasury does not cancel it either, pcancelamovibanco);
--   * a member who left (BAJA) since is given back nothing: the
--     cancellation is refused when it would leave the member a loan to
--     owe or money in a contract (fverificadevolucionsocio, the rule that
--     keeps a member holding either from leaving);
--   * the contracts and loans the folio moved are locked first, in the
--     order the register locks them (fbloqueacontratosprestamos), so a
--     cancellation and a register sharing some never deadlock; a wait
--     that cannot end is refused in words;
--   * refused as well: a folio already cancelled, or of another kind than
--     the function's; a cancellation without a concept; a folio of another
--     branch than the session's (the till that hands the money back is the
--     one that took it); a day whose accounting period is closed for the
--     branch, or whose exercise is closed or lies before a closed one
--     (fverificatransaccion, as for every cash line).
-- A refusal writes nothing.

-- A cash-desk payment (kind 0) is written before anything is applied to
-- its loan: this keeps the state it is applied over.
CREATE FUNCTION tabonoprevio() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.tipo = 0 AND NEW.reversoid = 0 THEN
    INSERT INTO abonoprevio(abonoid, amortizacionid, capitalpagado, interespagado, moratoriopagado,
                            ivapagado, gastocobranzapagado, estatus, fechapago, interesbonificado,
                            moratoriobonificado, moratoriodevengado, fechamoratorio)
    SELECT NEW.abonoid, a.amortizacionid, a.capitalpagado, a.interespagado, a.moratoriopagado,
           a.ivapagado, a.gastocobranzapagado, a.estatus, a.fechapago, a.interesbonificado,
           a.moratoriobonificado, a.moratoriodevengado, a.fechamoratorio
      FROM amortizacion a WHERE a.prestamoid = NEW.prestamoid AND a.estatus = 0;
    INSERT INTO abonoprestamoprevio(abonoid, estatus, fechaultimoabono, fechaliquidacion)
    SELECT NEW.abonoid, p.estatus, p.fechaultimoabono, p.fechaliquidacion
      FROM prestamo p WHERE p.prestamoid = NEW.prestamoid;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER abono_previo AFTER INSERT ON abono FOR EACH ROW EXECUTE FUNCTION tabonoprevio();

-- Frees the authorisation key an undone line used (see the rules above):
-- unused, for the loan and member it was issued for. Nothing for 0.
CREATE FUNCTION fliberaautorizacion(p_autorizacionid integer) RETURNS void
LANGUAGE sql AS $$
  UPDATE autorizacion a SET estatus = 0, utilizada = NULL,
         prestamoid = coalesce(a.prestamoidemision, a.prestamoid),
         clienteid = coalesce(a.clienteidemision, a.clienteid),
         prestamoidemision = NULL, clienteidemision = NULL
   WHERE a.autorizacionid = p_autorizacionid AND p_autorizacionid > 0 AND a.estatus <> 0
$$;
REVOKE EXECUTE ON FUNCTION fliberaautorizacion(integer) FROM PUBLIC;

-- Undoes one cash-desk payment (see the rules above); the opposite row
-- goes to p_transaccionid (the payment's own transaction when none).
CREATE FUNCTION freversaabono(p_abonoid integer, p_usuario text, p_concepto text,
    p_transaccionid integer DEFAULT NULL) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_b abono%ROWTYPE;
  v_p prestamo%ROWTYPE;
  v_estatus integer;
BEGIN
  SELECT * INTO v_b FROM abono b WHERE b.abonoid = p_abonoid;
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = v_b.prestamoid FOR UPDATE;
  IF EXISTS (SELECT 1 FROM abono x
              WHERE x.prestamoid = v_b.prestamoid AND x.abonoid > v_b.abonoid AND x.reversoid = 0
                AND NOT EXISTS (SELECT 1 FROM abono y WHERE y.reversoid = x.abonoid)) THEN
    RAISE EXCEPTION 'El abono al préstamo % no es el último del préstamo: cancele primero los abonos posteriores',
      v_p.noprestamo;
  END IF;
  SELECT a.estatus INTO v_estatus FROM abonoprestamoprevio a WHERE a.abonoid = p_abonoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El abono al préstamo % no guarda el estado anterior del préstamo: no se puede cancelar',
      v_p.noprestamo;
  END IF;
  -- The payment left the loan as it was or paid it off; any other status
  -- came after it, by another operation that stands.
  IF v_p.estatus <> v_estatus AND v_p.estatus <> 4 THEN
    RAISE EXCEPTION 'El préstamo % pasó de % a % después del abono: el abono no se puede cancelar',
      v_p.noprestamo,
      coalesce((SELECT btrim(e.descripcion) FROM estatusprestamo e WHERE e.estatusprestamoid = v_estatus),
               v_estatus::text),
      coalesce((SELECT btrim(e.descripcion) FROM estatusprestamo e WHERE e.estatusprestamoid = v_p.estatus),
               v_p.estatus::text);
  END IF;
  UPDATE amortizacion a SET
         capitalpagado = s.capitalpagado, interespagado = s.interespagado,
         moratoriopagado = s.moratoriopagado, ivapagado = s.ivapagado,
         gastocobranzapagado = s.gastocobranzapagado, estatus = s.estatus, fechapago = s.fechapago,
         interesbonificado = s.interesbonificado, moratoriobonificado = s.moratoriobonificado,
         moratoriodevengado = s.moratoriodevengado, fechamoratorio = s.fechamoratorio
    FROM abonoprevio s
   WHERE s.abonoid = p_abonoid AND a.amortizacionid = s.amortizacionid;
  INSERT INTO abono(transaccionid, clienteid, referenciaid, referencia2id, prestamoid, usuario, fecha,
                    capital, interesnormal, interesmoratorio, iva, total, importe, factura,
                    bonificacionnormal, bonificacionmoratorio, autorizacionid, gastocobranza, concepto,
                    tipo, reversoid)
  VALUES (coalesce(p_transaccionid, v_b.transaccionid), v_b.clienteid, v_b.referenciaid, v_b.referencia2id,
          v_b.prestamoid,
          coalesce(p_usuario, ''), current_date, -v_b.capital, -v_b.interesnormal,
          -v_b.interesmoratorio, -v_b.iva, -v_b.total, -v_b.importe, v_b.factura,
          -v_b.bonificacionnormal, -v_b.bonificacionmoratorio, 0, -v_b.gastocobranza,
          left(p_concepto, 255), v_b.tipo, v_b.abonoid);
  PERFORM fliberaautorizacion(v_b.autorizacionid);
  -- The loan's status and payoff as before the payment; its last payment
  -- by the rule of every list (fultimoabono), the undone one left out.
  UPDATE prestamo p SET estatus = s.estatus,
         fechaultimoabono = (SELECT u.fecha FROM fultimoabono(v_b.prestamoid, 'infinity') u),
         fechaliquidacion = s.fechaliquidacion
    FROM abonoprestamoprevio s
   WHERE s.abonoid = p_abonoid AND p.prestamoid = v_b.prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION freversaabono(integer,text,text,integer) FROM PUBLIC;

-- Undoes one savings movement (see the rules above); the opposite
-- movement goes to p_transaccionid (the movement's own transaction when
-- none).
CREATE FUNCTION freversamovimiento(p_movimientoid integer, p_usuario text, p_concepto text,
    p_transaccionid integer DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_m     movimientoahorro%ROWTYPE;
  v_c     contrato%ROWTYPE;
  v_v     vencimientoinversion%ROWTYPE;
  v_que   text;
  v_saldo numeric;
  v_comp  numeric;
BEGIN
  SELECT * INTO v_m FROM movimientoahorro m WHERE m.movimientoid = p_movimientoid;
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = v_m.contratoid FOR UPDATE;
  v_que := CASE WHEN v_m.tipo = 'D' THEN 'el depósito' ELSE 'el retiro' END || ' de '
           || to_char(v_m.monto, 'FM999,999,999,990.00') || coalesce(' del folio '
           || (SELECT rtrim(f.serie) || '-' || f.numero FROM folio f WHERE f.folioid = v_m.folioid), '')
           || ' en el contrato ' || fnombrecontrato(v_c.contratoid);
  -- A maturity's own lines go back with it: its undoing has checked the
  -- investment (fverificavencimientocancelable).
  IF NOT EXISTS (SELECT 1 FROM vencimientoinversion v
                  WHERE v.contratoid = v_m.contratoid AND v.transaccionid = v_m.transaccionid) THEN
    SELECT * INTO v_v FROM vencimientoinversion v
     WHERE v.contratoid = v_m.contratoid AND v.transaccionid <> v_m.transaccionid
       AND (v.transaccionid > v_m.transaccionid
            OR v.registrado > (SELECT t.creada FROM transaccion t WHERE t.transaccionid = v_m.transaccionid))
     ORDER BY v.fechavencimiento, v.vencimientoinversionid LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION 'No se puede cancelar %: después se procesó su vencimiento del %, que %; cancele primero el recibo de ese vencimiento',
        v_que,
        to_char(v_v.fechavencimiento, 'DD/MM/YYYY')
          || coalesce(' (folio ' || (SELECT rtrim(f.serie) || '-' || f.numero FROM folio f
                                      WHERE f.transaccionid = v_v.transaccionid AND v_v.transaccionid > 0
                                      ORDER BY f.folioid LIMIT 1) || ')', ''),
        CASE WHEN v_v.reinvertido = 1 THEN 'la reinvirtió' ELSE 'la pagó y la canceló' END;
    END IF;
    IF NOT fcontratoadmite(v_c.estatuscontratoid, 'MOVIMIENTO') THEN
      RAISE EXCEPTION 'No se puede cancelar %: el contrato está % y no acepta movimientos',
        v_que, fnombreestatuscontrato(v_c.estatuscontratoid);
    END IF;
  END IF;
  v_saldo := fverificacabe(CASE WHEN v_m.tipo = 'D' THEN v_c.saldo - v_m.monto ELSE v_c.saldo + v_m.monto END,
                           'El saldo del contrato ' || lpad(v_c.nocontrato::text, 6, '0'));
  IF v_saldo < 0 THEN
    RAISE EXCEPTION 'Cancelar el depósito de % dejaría el contrato % con saldo negativo (saldo actual %)',
      to_char(v_m.monto, 'FM999,999,999,990.00'), lpad(v_c.nocontrato::text, 6, '0'),
      to_char(v_c.saldo, 'FM999,999,999,990.00');
  END IF;
  -- Undoing a deposit is a debit: it keeps the contract's pledge as a
  -- withdrawal does (disponible = saldo - comprometido). A disbursement's
  -- undo cancels its own loan, whose pledge goes with it.
  IF v_m.tipo = 'D' THEN
    v_comp := fsaldocomprometido(v_c.contratoid)
              - coalesce((SELECT sum(g.valor) FROM dispersion d
                            JOIN prestamo p ON p.prestamoid = d.prestamoid AND p.estatus IN (1, 2, 3, 6)
                            JOIN garantia g ON g.prestamoid = d.prestamoid AND g.contratoid = v_c.contratoid
                           WHERE v_m.dispersionid > 0 AND d.dispersionid = v_m.dispersionid), 0);
    IF v_saldo < v_comp THEN
      RAISE EXCEPTION 'No se puede cancelar %: el contrato garantiza % de un préstamo y el disponible es %',
        v_que, to_char(v_comp, 'FM999,999,999,990.00'),
        to_char(greatest(v_c.saldo - v_comp, 0), 'FM999,999,999,990.00');
    END IF;
  END IF;
  UPDATE contrato c SET saldo = v_saldo,
         fechaultimomovimiento = greatest(coalesce(c.fechaultimomovimiento, current_date), current_date)
   WHERE c.contratoid = v_c.contratoid;
  INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, referenciaid, contratoid,
      usuario, fecha, producto, monto, efectivo, concepto, saldo, reversoid, dispersionid)
  VALUES (coalesce(p_transaccionid, v_m.transaccionid), v_m.folioid, CASE WHEN v_m.tipo = 'D' THEN 'R' ELSE 'D' END,
      v_m.clienteid, v_m.referenciaid, v_m.contratoid, coalesce(p_usuario, ''), current_date,
      v_m.producto, v_m.monto, v_m.efectivo, left(p_concepto, 255), v_saldo, v_m.movimientoid,
      v_m.dispersionid);
  PERFORM fliberaautorizacion(v_m.autorizacionid);
END
$$;
REVOKE EXECUTE ON FUNCTION freversamovimiento(integer,text,text,integer) FROM PUBLIC;

-- Undoes one disbursement (see the rules above), its opposite rows into
-- p_transaccionid.
CREATE FUNCTION freversadispersion(p_dispersionid integer, p_usuario text, p_transaccionid integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_d dispersion%ROWTYPE;
  v_p prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_d FROM dispersion d WHERE d.dispersionid = p_dispersionid;
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = v_d.prestamoid FOR UPDATE;
  IF v_d.montoliquidado <> 0 THEN
    RAISE EXCEPTION 'La dispersión del préstamo % liquidó el préstamo que renueva: no se puede cancelar',
      v_p.noprestamo;
  END IF;
  IF EXISTS (SELECT 1 FROM abono x
              WHERE x.prestamoid = v_d.prestamoid AND x.reversoid = 0
                AND NOT EXISTS (SELECT 1 FROM abono y WHERE y.reversoid = x.abonoid)) THEN
    RAISE EXCEPTION 'El préstamo % ya tiene abonos: no se puede cancelar su dispersión', v_p.noprestamo;
  END IF;
  IF v_p.estatus <> 3 THEN
    RAISE EXCEPTION 'El préstamo % no está vigente: no se puede cancelar su dispersión', v_p.noprestamo;
  END IF;
  -- A loan whose renewal is authorised is paid off by that renewal's
  -- payout, as a payment that would pay it off is refused (fabonoprestamo):
  -- cancelled under it, it would leave the renewal authorised on a loan
  -- with nothing to renew. The renewal's authorisation holds this loan's
  -- row (fverificarenovacion), so the two never cross.
  IF EXISTS (SELECT 1 FROM prestamo r WHERE r.prestamoorigenid = v_d.prestamoid
                AND r.tipoorigen = 1 AND r.estatus = 2) THEN
    RAISE EXCEPTION 'El % tiene autorizada su renovación (%): su dispersión no se cancela; cancele la renovación con su dictamen antes de cancelar la dispersión',
      fnombreprestamo(v_d.prestamoid),
      (SELECT fnombreprestamo(min(r.prestamoid)) FROM prestamo r
        WHERE r.prestamoorigenid = v_d.prestamoid AND r.tipoorigen = 1 AND r.estatus = 2);
  END IF;
  PERFORM freversamovimiento(m.movimientoid, p_usuario, 'CANCELACION DISPERSION PRESTAMO ' || v_p.noprestamo,
                             p_transaccionid)
     FROM movimientoahorro m
    WHERE m.dispersionid = p_dispersionid AND m.reversoid = 0
      AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid)
    ORDER BY m.movimientoid;
  -- The loan lent nothing: cancelled, without payout date, and without
  -- the payment table it would have paid by (one that a payment cancelled
  -- since reached stays, owing nothing: fprestamosinadeudo). A tranche is
  -- given back to be paid again (frestableceministracion).
  UPDATE prestamo p SET estatus = 5, fechadispersion = NULL WHERE p.prestamoid = v_d.prestamoid;
  IF NOT EXISTS (SELECT 1 FROM amortizacion a JOIN abonoamortizacion x ON x.amortizacionid = a.amortizacionid
                  WHERE a.prestamoid = v_d.prestamoid) THEN
    DELETE FROM amortizacion a WHERE a.prestamoid = v_d.prestamoid;
  END IF;
  PERFORM frestableceministracion(v_d.prestamoid, p_usuario);
  INSERT INTO dispersion(transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto,
                         monto, efectivo, prestamoid, montodispersado, montoliquidado, neto, reversoid)
  VALUES (p_transaccionid, v_d.clienteid, v_d.referenciaid, v_d.contratoid, coalesce(p_usuario, ''),
          current_date, v_d.producto, -v_d.monto, -v_d.efectivo, v_d.prestamoid,
          -v_d.montodispersado, 0, -v_d.neto, v_d.dispersionid);
END
$$;
REVOKE EXECUTE ON FUNCTION freversadispersion(integer,text,integer) FROM PUBLIC;

-- The bank deposit of folio p_f's transaction, cancelled with its journal
-- entry (see the rules above); nothing when the money stayed in the till.
CREATE FUNCTION freversadepositocaja(p_f folio, p_usuario text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_texto  text := rtrim(p_f.serie) || '-' || p_f.numero;
  v_m      movibanco%ROWTYPE;
  v_pe     periodo%ROWTYPE;
  v_cierre integer;
  v_cerrado integer;
  v_otros  text;
BEGIN
  SELECT * INTO v_m FROM movibanco m
   WHERE m.transaccionid = p_f.transaccionid AND m.origen = 'C' AND m.cancelado = 0
   ORDER BY m.movibancoid LIMIT 1;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  PERFORM fbloqueachequera(v_m.chequeraid);
  SELECT * INTO v_m FROM movibanco m WHERE m.movibancoid = v_m.movibancoid FOR UPDATE;
  SELECT string_agg(rtrim(f.serie) || '-' || f.numero, ', ' ORDER BY f.numero) INTO v_otros
    FROM folio f
   WHERE f.transaccionid = p_f.transaccionid AND f.folioid <> p_f.folioid AND f.cancelado = 0;
  IF v_otros IS NOT NULL THEN
    RAISE EXCEPTION 'El depósito a banco % de la transacción % lleva también el folio % que sigue vigente: el depósito es de toda la transacción y no se cancela con un solo folio',
      v_m.movibancoid, p_f.transaccionid, v_otros;
  END IF;
  IF v_m.conciliado = 1 THEN
    RAISE EXCEPTION 'El depósito a banco % del folio % ya está conciliado con el estado de cuenta del banco: el folio no se puede cancelar',
      v_m.movibancoid, v_texto;
  END IF;
  SELECT * INTO v_pe FROM periodo pe WHERE pe.periodoid = v_m.periodoid FOR SHARE;
  IF NOT FOUND OR v_pe.abierto <> 1 THEN
    RAISE EXCEPTION 'El depósito a banco % del folio % es del periodo %/%, que está cerrado: el folio no se puede cancelar',
      v_m.movibancoid, v_texto, extract(month FROM v_m.fecha), extract(year FROM v_m.fecha);
  END IF;
  v_cierre := fejerciciocerrado(v_pe.sucursalid, v_pe.ejercicio);
  IF v_cierre IS NOT NULL THEN
    v_cerrado := (SELECT pe.ejercicio FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
                   WHERE p.polizaid = v_cierre);
    IF v_cerrado = v_pe.ejercicio THEN
      RAISE EXCEPTION 'El depósito a banco % del folio % es del ejercicio %, que está cerrado: el folio no se puede cancelar',
        v_m.movibancoid, v_texto, v_pe.ejercicio;
    END IF;
    RAISE EXCEPTION 'El depósito a banco % del folio % es del ejercicio %, anterior al ejercicio %, que está cerrado: el folio no se puede cancelar',
      v_m.movibancoid, v_texto, v_pe.ejercicio, v_cerrado;
  END IF;
  UPDATE movibanco m SET cancelado = 1 WHERE m.movibancoid = v_m.movibancoid;
  UPDATE poliza p SET cancelada = 1, usuariocancelo = left(rtrim(coalesce(p_usuario, '')), 3),
         fechacancelacion = now()
   WHERE p.polizaid = v_m.polizaid AND p.cancelada = 0;
  PERFORM frecalculachequera(v_m.chequeraid);
END
$$;
REVOKE EXECUTE ON FUNCTION freversadepositocaja(folio, text) FROM PUBLIC;

-- The tabulation of a cancellation's transaction p_tr, which undid folio
-- p_f (see the rules above: the same lines turned, or the amount in pesos
-- by the largest notes and coins). Returns X, what it counted.
CREATE FUNCTION ftabulacioncancelacion(p_f folio, p_tr integer, p_sucursalid integer) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_x     numeric := (SELECT c.aplicado FROM fcuadretransaccion(p_tr) c);
  v_signo integer := sign(v_x);
  v_resto numeric := abs(v_x);
  v_n     numeric;
  v_k     numeric;
  i       record;
BEGIN
  IF v_x = 0 THEN
    RETURN 0;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM folio f WHERE f.transaccionid = p_f.transaccionid AND f.folioid <> p_f.folioid)
     AND (SELECT coalesce(sum(t.importe), 0) FROM tabulacion t WHERE t.transaccionid = p_f.transaccionid) = -v_x THEN
    INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, numcheque, banco, nocuenta,
                           transaccionid)
    SELECT p_sucursalid, t.instrumentoid, -t.cantidad, t.valor, -t.importe, t.numcheque, t.banco, t.nocuenta, p_tr
      FROM tabulacion t WHERE t.transaccionid = p_f.transaccionid
     ORDER BY t.tabulacionid;
    RETURN v_x;
  END IF;
  FOR i IN SELECT * FROM instrumento x
            WHERE x.valor > 0 AND x.moneda = 'MXN' AND x.tabulable = 1
            ORDER BY x.valor DESC, x.instrumentoid LOOP
    v_n := trunc(v_resto / i.valor);
    WHILE v_n > 0 LOOP
      -- A line is worth at most what an amount holds (999,999,999,999.99):
      -- more of one note goes in several lines.
      v_k := least(v_n, trunc(999999999999.99 / i.valor));
      INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid)
      VALUES (p_sucursalid, i.instrumentoid, v_signo * v_k, i.valor, v_signo * v_k * i.valor, p_tr);
      v_resto := v_resto - v_k * i.valor;
      v_n := v_n - v_k;
    END LOOP;
  END LOOP;
  IF v_resto > 0 THEN
    INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid)
    VALUES (p_sucursalid, 17, v_signo, v_resto, v_signo * v_resto, p_tr);
  END IF;
  RETURN v_x;
END
$$;
REVOKE EXECUTE ON FUNCTION ftabulacioncancelacion(folio, integer, integer) FROM PUBLIC;

-- Whether the maturity p_v, whose receipt p_texto is being cancelled, can
-- be undone (see the rules above); locks its investment. Raises the
-- refusal.
CREATE FUNCTION fverificavencimientocancelable(p_v vencimientoinversion, p_texto text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_c         contrato%ROWTYPE;
  v_inv       text := fnombrecontrato(p_v.contratoid);
  v_vence     text := to_char(p_v.fechavencimiento, 'DD/MM/YYYY');
  v_posterior date;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_v.contratoid FOR UPDATE;
  IF p_v.fechacontratoanterior IS NULL OR p_v.fechaultimopagoanterior IS NULL OR p_v.montoanterior IS NULL THEN
    RAISE EXCEPTION 'El folio % es del vencimiento del % de la inversión %, procesado sin guardar cómo estaba la inversión antes: no se puede cancelar',
      p_texto, v_vence, v_inv;
  END IF;
  SELECT min(v.fechavencimiento) INTO v_posterior FROM vencimientoinversion v
   WHERE v.contratoid = p_v.contratoid AND v.fechavencimiento > p_v.fechavencimiento;
  IF v_posterior IS NOT NULL THEN
    RAISE EXCEPTION 'El folio % es del vencimiento del % de la inversión %, que ya procesó su vencimiento del %: cancele primero el recibo de ese vencimiento',
      p_texto, v_vence, v_inv, to_char(v_posterior, 'DD/MM/YYYY');
  END IF;
  -- A reinvested term goes on from the maturity with the same length; a
  -- paid-out investment stays cancelled.
  IF (p_v.reinvertido = 1
      AND (v_c.estatuscontratoid <> 4 OR v_c.fechacontrato <> p_v.fechavencimiento
           OR v_c.fechavencimiento <> p_v.fechavencimiento + (p_v.fechavencimiento - p_v.fechacontratoanterior)))
     OR (p_v.reinvertido = 0 AND v_c.estatuscontratoid <> 3) THEN
    RAISE EXCEPTION 'El folio % es del vencimiento del % de la inversión %, que cambió después de ese vencimiento: no se puede cancelar',
      p_texto, v_vence, v_inv;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificavencimientocancelable(vencimientoinversion, text) FROM PUBLIC;

-- Puts the investment of maturity p_v back as it was before it and moves
-- the maturity to the undone ones, with the cancellation's transaction
-- p_tr (see the rules above). Its lines are undone by the caller.
CREATE FUNCTION fdeshacevencimiento(p_v vencimientoinversion, p_tr integer, p_usuario text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE contrato c SET estatuscontratoid = 4, fechacontrato = p_v.fechacontratoanterior,
         fechaultimopago = p_v.fechaultimopagoanterior, fechavencimiento = p_v.fechavencimiento,
         monto = p_v.montoanterior
   WHERE c.contratoid = p_v.contratoid;
  INSERT INTO vencimientoinversioncancelado(vencimientoinversionid, contratoid, fechavencimiento, transaccionid,
      capital, dias, bruto, isr, neto, reinvertido, accionvencimiento, usuario, fecha, registrado, tasa,
      fechacontratoanterior, fechaultimopagoanterior, montoanterior, transaccioncancelacion, usuariocancelacion)
  VALUES (p_v.vencimientoinversionid, p_v.contratoid, p_v.fechavencimiento, p_v.transaccionid, p_v.capital,
      p_v.dias, p_v.bruto, p_v.isr, p_v.neto, p_v.reinvertido, p_v.accionvencimiento, p_v.usuario, p_v.fecha,
      p_v.registrado, p_v.tasa, p_v.fechacontratoanterior, p_v.fechaultimopagoanterior, p_v.montoanterior, p_tr,
      left(coalesce(p_usuario, ''), 3));
  DELETE FROM vencimientoinversion v WHERE v.vencimientoinversionid = p_v.vencimientoinversionid;
END
$$;
REVOKE EXECUTE ON FUNCTION fdeshacevencimiento(vencimientoinversion, integer, text) FROM PUBLIC;

-- The cancellation both entry points share; p_tipos are the folio kinds the
-- entry point accepts. Returns the folio's id and the lines undone.
CREATE FUNCTION fcancelafoliotipos(p_fecha date, p_serie text, p_folio integer, p_concepto text,
    p_usuario text, p_tipos integer[])
RETURNS TABLE(folioid integer, lineas integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_f        folio%ROWTYPE;
  v_concepto text := btrim(coalesce(p_concepto, ''));
  v_texto    text;
  v_n        integer := 0;
  v_sucursal integer;
  v_sesion   integer;
  v_tr       integer;
  v_v        vencimientoinversion%ROWTYPE;
  v_contratos integer[];
  v_prestamos integer[];
  r          record;
BEGIN
  PERFORM fverificapermiso(311);
  p_usuario := fverificaserie(p_usuario);
  -- A wait that cannot end (another operation holding a contract or loan
  -- past the session's lock limit, or a deadlock with some other writer)
  -- is said in words, under its own code so that it can be retried.
  BEGIN
  SELECT * INTO v_f FROM folio f
   WHERE f.numero = p_folio AND rtrim(f.serie) = btrim(coalesce(p_serie, '')) AND f.fecha = p_fecha
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Folio no encontrado';
  END IF;
  v_texto := rtrim(v_f.serie) || '-' || v_f.numero;
  IF NOT v_f.tipo = ANY(p_tipos) THEN
    RAISE EXCEPTION 'El folio % no es de los que cancela esta función (tipo %)', v_texto, v_f.tipo;
  END IF;
  IF v_f.cancelado = 1 THEN
    RAISE EXCEPTION 'El folio % ya fue cancelado el %', v_texto, to_char(v_f.fechacancelacion, 'DD/MM/YYYY');
  END IF;
  IF v_concepto = '' THEN
    RAISE EXCEPTION 'No ha especificado el concepto de la cancelación';
  END IF;

  -- The till that took the money hands it back, on a day of an open period.
  v_sucursal := v_f.sucursalid;
  v_sesion := fsucursalsesion();
  IF NOT fsuperusuario() AND v_sesion IS DISTINCT FROM v_sucursal THEN
    RAISE EXCEPTION 'El folio % es de la sucursal % y la sesión de la sucursal %: se cancela en la caja que lo cobró',
      v_texto, fnombresucursal(v_sucursal), fnombresucursal(v_sesion);
  END IF;
  IF EXISTS (SELECT 1 FROM periodo pe
              WHERE pe.sucursalid = v_sucursal AND pe.ejercicio = extract(year FROM current_date)
                AND pe.periodo = extract(month FROM current_date) AND pe.abierto = 0) THEN
    RAISE EXCEPTION 'El periodo %/% de la sucursal % está cerrado: el folio % no se puede cancelar con fecha %',
      extract(month FROM current_date), extract(year FROM current_date), fnombresucursal(v_sucursal), v_texto,
      to_char(current_date, 'DD/MM/YYYY');
  END IF;
  SELECT * INTO v_v FROM vencimientoinversion v WHERE v.transaccionid = v_f.transaccionid;
  -- What the folio moved is locked at once, in the register's order
  -- (fbloqueacontratosprestamos), before any line is undone.
  SELECT array_agg(DISTINCT x.id) INTO v_contratos
    FROM (SELECT m.contratoid FROM movimientoahorro m
           WHERE m.transaccionid = v_f.transaccionid AND m.folioid = v_f.folioid
          UNION ALL SELECT d.contratoid FROM dispersion d WHERE d.transaccionid = v_f.transaccionid
          UNION ALL SELECT v_v.contratoid) x(id)
   WHERE x.id > 0;
  SELECT array_agg(DISTINCT x.id) INTO v_prestamos
    FROM (SELECT b.prestamoid FROM abono b WHERE b.transaccionid = v_f.transaccionid
          UNION ALL SELECT d.prestamoid FROM dispersion d WHERE d.transaccionid = v_f.transaccionid) x(id)
   WHERE x.id > 0;
  PERFORM fbloqueacontratosprestamos(v_contratos, v_prestamos);
  IF v_v.vencimientoinversionid IS NOT NULL THEN
    PERFORM fverificavencimientocancelable(v_v, v_texto);
  END IF;
  v_tr := ftransaccionnueva(v_sucursal, 'C');
  -- Its lines are cash lines like any other: today, in an open period and
  -- exercise of the branch.
  PERFORM fverificatransaccion(v_tr, current_date);

  PERFORM freversadepositocaja(v_f, p_usuario);
  FOR r IN SELECT * FROM smovimiento(v_f.folioid, v_f.serie) m
            ORDER BY CASE m.clase WHEN 'ABONO' THEN 1 WHEN 'DISPERSION' THEN 3 ELSE 2 END,
                     m.lineaid DESC
  LOOP
    IF r.clase = 'ABONO' THEN
      PERFORM freversaabono(r.lineaid, p_usuario, 'CANCELACION FOLIO ' || v_texto, v_tr);
    ELSIF r.clase = 'DISPERSION' THEN
      PERFORM freversadispersion(r.lineaid, p_usuario, v_tr);
    ELSE
      PERFORM freversamovimiento(r.lineaid, p_usuario, 'CANCELACION FOLIO ' || v_texto, v_tr);
    END IF;
    v_n := v_n + 1;
  END LOOP;
  IF v_v.vencimientoinversionid IS NOT NULL THEN
    PERFORM fdeshacevencimiento(v_v, v_tr, p_usuario);
  END IF;
  -- Nothing goes back to a member who left since.
  PERFORM fverificadevolucionsocio(x.clienteid, 'cancelar el folio ' || v_texto)
     FROM (SELECT c.clienteid FROM contrato c WHERE c.contratoid = ANY(v_contratos)
           UNION SELECT p.clienteid FROM prestamo p WHERE p.prestamoid = ANY(v_prestamos)) x
    ORDER BY x.clienteid;
  PERFORM ftabulacioncancelacion(v_f, v_tr, v_sucursal);
  UPDATE folio f SET cancelado = 1, fechacancelacion = current_date,
         usuariocancelacion = left(coalesce(p_usuario, ''), 3), conceptocancelacion = left(v_concepto, 255),
         transaccioncancelacion = v_tr
   WHERE f.folioid = v_f.folioid;
  EXCEPTION WHEN deadlock_detected OR lock_not_available THEN
    RAISE EXCEPTION USING ERRCODE = SQLSTATE,
      MESSAGE = format('El folio %s-%s no se pudo cancelar: otra operación tiene en uso sus contratos o préstamos; intente de nuevo',
                       btrim(coalesce(p_serie, '')), p_folio);
  END;
  RETURN QUERY SELECT v_f.folioid, v_n;
END
$$;
REVOKE EXECUTE ON FUNCTION fcancelafoliotipos(date,text,integer,text,text,integer[]) FROM PUBLIC;

-- An ordinary cash receipt (kind 2).
CREATE FUNCTION fcancelafolio(p_fecha date, p_serie text, p_folio integer, p_concepto text,
    p_usuario text)
RETURNS TABLE(folioid integer, lineas integer)
LANGUAGE sql AS $$
  SELECT fverificapermiso(311);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcancelafoliotipos(p_fecha, p_serie, p_folio, p_concepto, p_usuario, ARRAY[2])
$$;

-- A loan disbursement (kind 1) or a group payment (kind 3).
CREATE FUNCTION fcanceladispercion(p_fecha date, p_serie text, p_folio integer, p_concepto text,
    p_usuario text)
RETURNS TABLE(folioid integer, lineas integer)
LANGUAGE sql AS $$
  SELECT fverificapermiso(311);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcancelafoliotipos(p_fecha, p_serie, p_folio, p_concepto, p_usuario, ARRAY[1, 3])
$$;
