-- Maturities of fixed-term investments (products of classification 2).
--
-- Rules (amounts to cents; the server recomputes everything, whatever the
-- client shows). Money is paid only on what is held:
--   * an investment is due when it is in status 4 (VIGENTE) and its maturity
--     date is on or before the processing date;
--   * days    = maturity date - contract date (the term just ended);
--   * capital = what the investment held over the term: the average of its
--               daily balances (fcapitalinversion, 421_contrato_consultas.sql);
--               its amount when it was paid in on its contract date, 0.00
--               when it never was;
--   * gross, ISR and net = fliquidacioninversion(the contract's branch,
--               product, capital, rate, days): capital x rate / 100 x days /
--               360; when the product applies it (productop.aplicaisr = 1),
--               ISR = (capital - the branch's parteexentaisr, never below 0)
--               x tasaisr / 100 x days / 365, never above the gross; net =
--               gross - ISR. The savings simulator withholds by the same
--               ISR function;
--   50,000.00 held 91 days at 8 % with ISR 0.15 % and no exempt part:
--   gross 1,011.11, ISR 18.70, net 992.41. 10,000.00 agreed and never paid
--   in: capital 0.00, nothing earned.
-- Processing a maturity is a cash transaction of its own (a new transaction
-- number of the contract's branch, its movements through fdeposito), drawn
-- only when money moves. Its lines keep the cash desk's rules
-- (fverificatransaccion): dated today unless the user holds module 315, in
-- an open period and exercise of the contract's branch; and once the
-- maturity is recorded its number takes no other line:
--   * reinvested (the reinvest flag set) with action 4: the net goes to the
--     linked contract and what the investment holds stays, as the new
--     term's amount;
--   * reinvested with any other action (3, capital + interest): the net is
--     deposited into the investment, and what it then holds is the new
--     term's amount;
--     a reinvested term restarts at the maturity date with the same length;
--   * not reinvested, or reinvested but holding nothing: what the
--     investment holds (its balance) leaves it and that capital + net go to
--     the linked contract; the investment is cancelled (status 3). One that
--     held nothing and earned nothing moves no money: it is cancelled, and
--     the answer says so.
-- The linked contract (fcuentaejeinversion): the member's savings contract
-- the investment names (cuentaeje); when it names none, the member's
-- contract of the product's yield product (productop.productorendimiento,
-- the open one of lowest number). No linked contract where money has to go
-- is refused, naming what to open.
-- Refused: an unknown contract or one that is not an investment, an
-- investment not in force or not yet due, a processing date after today, a
-- pledged investment that would be paid out, no linked contract where the
-- money has to go, a row whose amount no longer matches the investment (the
-- list is stale), and a maturity already processed (one row per contract
-- and maturity date in vencimientoinversion).
-- Its receipt (the folio of kind 2 of its transaction) is cancelled at the
-- cash desk like any other (fcancelafolio): the maturity is undone whole,
-- and the investment is due again (472_caja_cancelacion.sql).

-- The interest of an investment's current term at its maturity: days,
-- capital held, gross, ISR and net (rules above).
CREATE FUNCTION finteresvencimiento(p_contratoid integer)
RETURNS TABLE(dias integer, capital numeric, bruto numeric, isr numeric, neto numeric)
LANGUAGE sql STABLE AS $$
  SELECT x.dias, x.capital, l.bruto, l.isr, l.neto
    FROM (SELECT c.sucursalid, c.producto, c.tasa, c.fechavencimiento - c.fechacontrato AS dias,
                 fcapitalinversion(c.contratoid, c.fechacontrato, c.fechavencimiento) AS capital
            FROM contrato c
           WHERE c.contratoid = p_contratoid) x
    CROSS JOIN LATERAL fliquidacioninversion(x.sucursalid, x.producto, x.capital, x.tasa, x.dias) l
$$;
REVOKE EXECUTE ON FUNCTION finteresvencimiento(integer) FROM PUBLIC;

-- The maturities a member still has to be paid: its investments in force
-- (VIGENTE) whose current term's maturity is not processed and that earned
-- a net interest over it (finteresvencimiento), even when their capital
-- already left them (an early withdrawal in full). Named with what each
-- owes, "IN 000023 (178.04)"; NULL when none. A member owed one is not
-- given BAJA (cliente_vencimientos): its maturity has to reach it first.
CREATE FUNCTION fvencimientospendientes(p_clienteid integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT string_agg(c.producto || ' ' || lpad(c.nocontrato::text, 6, '0') || ' ('
                      || to_char(i.neto, 'FM999,999,999,990.00') || ')', ', ' ORDER BY c.nocontrato)
    FROM contrato c
    JOIN productop p ON p.clave = c.producto AND p.clasificacionproductoid = 2
    CROSS JOIN LATERAL finteresvencimiento(c.contratoid) i
   WHERE c.clienteid = p_clienteid AND fcontratoadmite(c.estatuscontratoid, 'VENCIMIENTO')
     AND NOT EXISTS (SELECT 1 FROM vencimientoinversion v
                      WHERE v.contratoid = c.contratoid AND v.fechavencimiento = c.fechavencimiento)
     AND i.neto > 0);
END
$$;
REVOKE EXECUTE ON FUNCTION fvencimientospendientes(integer) FROM PUBLIC;

-- A member leaves active status (BAJA, or any other) only once every
-- maturity owed to it is processed (fvencimientospendientes): a maturity
-- pays nobody who left. Held for whatever writes the member's status, on
-- top of what the member file asks of a leaving member (its loans and
-- balances, fverificabajasocio).
CREATE FUNCTION tclientevencimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_lista text := fvencimientospendientes(NEW.clienteid);
BEGIN
  IF v_lista IS NOT NULL THEN
    RAISE EXCEPTION 'El socio % no puede %: sus inversiones % tienen intereses por pagar; procese antes su vencimiento',
      coalesce(nullif(btrim(NEW.clave), ''), NEW.clienteid::text),
      CASE WHEN NEW.estatusclienteid = 3 THEN 'darse de BAJA'
           ELSE 'pasar a ' || coalesce((SELECT e.descripcion FROM estatuscliente e
                                         WHERE e.estatusclienteid = NEW.estatusclienteid),
                                        'estatus ' || NEW.estatusclienteid) END,
      v_lista
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tclientevencimientos() FROM PUBLIC;

CREATE TRIGGER cliente_vencimientos
  BEFORE UPDATE OF estatusclienteid ON cliente FOR EACH ROW
  WHEN (NEW.estatusclienteid IS DISTINCT FROM OLD.estatusclienteid AND NEW.estatusclienteid <> 2)
  EXECUTE FUNCTION tclientevencimientos();

-- A contract as the windows name it: its product key and its number
-- ("AH 000018").
CREATE FUNCTION fnombrecontrato(p_contratoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT c.producto || ' ' || lpad(c.nocontrato::text, 6, '0') FROM contrato c WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION fnombrecontrato(integer) FROM PUBLIC;

-- The contract an investment pays into (rules above): its linked contract,
-- or the member's open contract of the product's yield product. Refused
-- when there is none, naming what to open or link.
CREATE FUNCTION fcuentaejeinversion(p_contratoid integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c   contrato%ROWTYPE;
  v_num text;
  v_rend text;
  v_desc text;
  v_eje integer;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid;
  v_num := lpad(v_c.nocontrato::text, 6, '0');
  IF v_c.cuentaeje <> 0 THEN
    IF NOT EXISTS (SELECT 1 FROM contrato e
                    WHERE e.contratoid = v_c.cuentaeje AND e.clienteid = v_c.clienteid
                      AND e.contratoid <> v_c.contratoid) THEN
      RAISE EXCEPTION 'La cuenta eje de la inversión % no es un contrato del socio: ligue uno de sus contratos de ahorro',
        v_num;
    END IF;
    RETURN v_c.cuentaeje;
  END IF;
  SELECT btrim(p.productorendimiento) INTO v_rend FROM productop p WHERE p.clave = v_c.producto;
  IF coalesce(v_rend, '') = '' THEN
    RAISE EXCEPTION 'La inversión % no tiene una cuenta eje a donde depositar y su producto % no tiene producto de rendimiento: ligue uno de los contratos de ahorro del socio',
      v_num, v_c.producto;
  END IF;
  SELECT e.contratoid INTO v_eje FROM contrato e
   WHERE e.clienteid = v_c.clienteid AND e.producto = v_rend AND e.estatuscontratoid IN (1, 4)
     AND e.contratoid <> v_c.contratoid
   ORDER BY e.nocontrato, e.contratoid
   LIMIT 1;
  IF v_eje IS NULL THEN
    SELECT p.descripcion INTO v_desc FROM productop p WHERE p.clave = v_rend;
    RAISE EXCEPTION 'La inversión % no tiene una cuenta eje a donde depositar: abra al socio un contrato % (%) o ligue uno de sus contratos de ahorro',
      v_num, v_rend, coalesce(btrim(v_desc), v_rend);
  END IF;
  RETURN v_eje;
END
$$;
REVOKE EXECUTE ON FUNCTION fcuentaejeinversion(integer) FROM PUBLIC;

-- The investments due today of a branch (0: every branch), by maturity date
-- and contract number. After the action at maturity, what the investment
-- holds now (its balance) beside its agreed amount (monto); the interest
-- is on the capital it held over the term (rules above).
CREATE FUNCTION sprocesarvencimientos(p_sucursalid integer)
RETURNS TABLE(contratoid integer, clave varchar, nocontrato text, producto varchar,
              fechacontrato date, fechavencimiento date, fechaultimopago date, tasa numeric,
              monto numeric, diasplazo integer, diaspago integer, bruto numeric, isr numeric,
              neto numeric, promotor varchar, accionvencimiento integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(700);
  SELECT c.contratoid, cl.clave, lpad(c.nocontrato::text, 6, '0'), c.producto, c.fechacontrato,
         c.fechavencimiento, c.fechaultimopago, c.tasa, c.monto,
         c.fechavencimiento - c.fechacontrato, i.dias, i.bruto, i.isr, i.neto, c.promotor,
         c.accionvencimiento, c.saldo
    FROM contrato c
    JOIN productop p ON p.clave = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
    CROSS JOIN LATERAL finteresvencimiento(c.contratoid) i
   WHERE p.clasificacionproductoid = 2
     AND c.estatuscontratoid = 4
     AND c.fechavencimiento <= current_date
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
   ORDER BY c.fechavencimiento, c.nocontrato, c.contratoid
$$;

-- Processes one maturity (rules above). Only the contract id, the user,
-- the date and the reinvest flag are used; the member key, product, amounts
-- and days the list showed are checked against the investment (the amount)
-- or ignored. Returns the transaction number (0 when no money moved), the
-- capital paid out, the figures applied and what the person processing
-- should know, one sentence a line ('' when nothing): an investment that
-- held nothing (cancelled) or less than agreed, one with nothing left to
-- reinvest, a payment into the yield product's contract for want of a
-- linked one.
CREATE FUNCTION fretiroinversion(p_clave text, p_contratoid integer, p_usuario text, p_fecha text,
    p_producto text, p_monto numeric, p_neto numeric, p_isr numeric, p_dias integer,
    p_reinvierte integer)
RETURNS TABLE(transaccionid integer, capital numeric, bruto numeric, isr numeric, neto numeric,
              aviso text)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_fecha date;
  v_c     contrato%ROWTYPE;
  v_clasif integer;
  v_i     record;
  v_tr    integer := 0;
  v_plazo integer;
  v_folio integer;
  v_capital numeric := 0;
  v_eje   integer;
  v_num   text;
  v_usuario text;
  v_avisos text[] := '{}';
  v_reinv integer := CASE WHEN coalesce(p_reinvierte, 0) = 1 THEN 1 ELSE 0 END;
  v_estatus integer;
  v_socio text;
BEGIN
  PERFORM fverificapermiso(700);
  PERFORM fverificaimportes(p_monto, p_neto, p_isr);
  v_fecha := coalesce(ffechatexto(p_fecha), current_date);
  v_usuario := fverificaserie(p_usuario);
  -- A maturity pays nobody who left: the member is held (before its
  -- contracts, the one lock order) so that it does not leave meanwhile.
  SELECT k.estatusclienteid, coalesce(nullif(btrim(k.clave), ''), k.clienteid::text)
    INTO v_estatus, v_socio
    FROM cliente k WHERE k.clienteid = (SELECT c.clienteid FROM contrato c WHERE c.contratoid = p_contratoid)
   FOR SHARE;
  IF v_estatus = 3 THEN
    RAISE EXCEPTION 'El socio % de la inversión % está dado de BAJA: un vencimiento no le paga; reactive antes su expediente',
      v_socio, fnombrecontrato(p_contratoid);
  END IF;
  -- The investment and the account it pays into, in the cash desk's one
  -- order (fbloqueacontratosprestamos), both before the first is written:
  -- its linked contract or, without one, the member's contract of the
  -- yield product that fcuentaejeinversion pays into.
  PERFORM fbloqueacontratosprestamos(
    ARRAY[p_contratoid,
          (SELECT e.contratoid FROM contrato c
             JOIN contrato e ON e.contratoid = c.cuentaeje AND e.clienteid = c.clienteid
            WHERE c.contratoid = p_contratoid),
          (SELECT e.contratoid FROM contrato c
             JOIN productop p ON p.clave = c.producto
             JOIN contrato e ON e.clienteid = c.clienteid AND e.producto = btrim(p.productorendimiento)
                            AND e.estatuscontratoid IN (1, 4) AND e.contratoid <> c.contratoid
            WHERE c.contratoid = p_contratoid AND c.cuentaeje = 0
            ORDER BY e.nocontrato, e.contratoid LIMIT 1)], '{}');
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el contrato %', p_contratoid;
  END IF;
  v_num := lpad(v_c.nocontrato::text, 6, '0');
  SELECT p.clasificacionproductoid INTO v_clasif FROM productop p WHERE p.clave = v_c.producto;
  IF v_clasif <> 2 THEN
    RAISE EXCEPTION 'El contrato % no es una inversión', v_num;
  END IF;
  IF EXISTS (SELECT 1 FROM vencimientoinversion v
              WHERE v.contratoid = v_c.contratoid AND v.fechavencimiento = v_c.fechavencimiento) THEN
    RAISE EXCEPTION 'El vencimiento del % de la inversión % ya fue procesado',
      to_char(v_c.fechavencimiento, 'DD/MM/YYYY'), v_num;
  END IF;
  IF NOT fcontratoadmite(v_c.estatuscontratoid, 'VENCIMIENTO') THEN
    RAISE EXCEPTION 'La inversión % no está vigente: su vencimiento ya fue procesado o no procede',
      v_num;
  END IF;
  IF v_fecha > current_date THEN
    RAISE EXCEPTION 'No se procesan vencimientos con fecha futura (%)', to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  IF v_c.fechavencimiento > v_fecha THEN
    RAISE EXCEPTION 'La inversión % vence el %: todavía no se procesa', v_num,
      to_char(v_c.fechavencimiento, 'DD/MM/YYYY');
  END IF;
  IF p_monto IS NOT NULL AND round(p_monto, 2) <> v_c.monto THEN
    RAISE EXCEPTION 'El monto de la inversión % cambió (% y no %): actualice la lista', v_num,
      to_char(v_c.monto, 'FM999,999,999,990.00'), to_char(p_monto, 'FM999,999,999,990.00');
  END IF;

  SELECT * INTO v_i FROM finteresvencimiento(v_c.contratoid);
  PERFORM fverificacabe(v_i.bruto, 'El interés de la inversión ' || v_num);
  v_plazo := v_c.fechavencimiento - v_c.fechacontrato;
  IF v_c.saldo = 0 AND v_i.neto = 0 THEN
    v_avisos := v_avisos || format('La inversión %s no recibió depósito: se canceló sin intereses', v_num);
  ELSIF v_i.capital < v_c.monto THEN
    v_avisos := v_avisos || format('La inversión %s ganó intereses sobre %s, lo que tuvo depositado, y no sobre los %s pactados',
      v_num, to_char(v_i.capital, 'FM999,999,999,990.00'), to_char(v_c.monto, 'FM999,999,999,990.00'));
  END IF;
  IF v_reinv = 1 AND v_c.saldo = 0 THEN
    -- Nothing to reinvest: the term ends as a payment.
    v_reinv := 0;
    IF v_i.neto > 0 THEN
      v_avisos := v_avisos || format('La inversión %s no tiene saldo que reinvertir: se canceló', v_num);
    END IF;
  END IF;
  -- Where the money goes, before any number is drawn.
  IF (v_reinv = 1 AND v_c.accionvencimiento = 4 AND v_i.neto > 0)
     OR (v_reinv = 0 AND v_c.saldo + v_i.neto > 0) THEN
    v_eje := fcuentaejeinversion(v_c.contratoid);
    IF v_c.cuentaeje = 0 THEN
      v_avisos := v_avisos || format('La inversión %s no tenía cuenta eje: pagó en %s, el contrato de su producto de rendimiento',
        v_num, fnombrecontrato(v_eje));
    END IF;
  END IF;
  -- Paid out, the investment is cancelled: one that pledges anything keeps
  -- it, even when it holds nothing (the contract's pledge rule).
  IF v_reinv = 0 AND fsaldocomprometido(v_c.contratoid) > 0 THEN
    RAISE EXCEPTION 'La inversión % garantiza un préstamo: no se puede retirar', v_num;
  END IF;
  IF v_eje IS NOT NULL OR (v_reinv = 1 AND v_i.neto > 0) THEN
    v_tr := ftransaccionnueva(v_c.sucursalid, 'V');
    IF v_tr IS NULL THEN
      RAISE EXCEPTION 'No existe la sucursal % de la inversión %', v_c.sucursalid, v_num;
    END IF;
    -- Its lines are cash lines: dated as the cash desk allows, in an open
    -- period and year of the investment's branch, before any is written.
    PERFORM fverificatransaccion(v_tr, v_fecha);
  END IF;

  IF v_reinv = 1 THEN
    IF v_i.neto > 0 THEN
      IF v_c.accionvencimiento = 4 THEN
        PERFORM fdeposito(v_tr, v_c.clienteid, 0, v_eje, v_usuario, v_fecha, '', v_i.neto,
                          0, 'INTERES INVERSION ' || v_num);
      ELSE
        PERFORM fdeposito(v_tr, v_c.clienteid, 0, v_c.contratoid, v_usuario, v_fecha, '',
                          v_i.neto, 0, 'REINVERSION DE INTERES');
      END IF;
    END IF;
    UPDATE contrato c SET fechacontrato = v_c.fechavencimiento,
           fechaultimopago = v_c.fechavencimiento,
           fechavencimiento = v_c.fechavencimiento + v_plazo,
           monto = c.saldo
     WHERE c.contratoid = v_c.contratoid;
  ELSE
    -- The capital leaves the investment: a maturity, not a teller's
    -- withdrawal, so the product's withdrawal rules do not apply.
    v_capital := v_c.saldo;
    IF v_capital > 0 THEN
      v_folio := ffolioasigna(v_tr, v_usuario, 2, v_fecha);
      UPDATE contrato c SET saldo = 0,
             fechaultimomovimiento = greatest(coalesce(c.fechaultimomovimiento, v_fecha), v_fecha)
       WHERE c.contratoid = v_c.contratoid;
      INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario,
          fecha, producto, monto, efectivo, concepto, saldo)
      VALUES (v_tr, v_folio, 'R', v_c.clienteid, v_c.contratoid, coalesce(v_usuario, ''), v_fecha,
          v_c.producto, v_capital, 0, 'VENCIMIENTO INVERSION', 0);
    END IF;
    IF v_capital + v_i.neto > 0 THEN
      PERFORM fdeposito(v_tr, v_c.clienteid, 0, v_eje, v_usuario, v_fecha, '',
                        v_capital + v_i.neto, 0, 'VENCIMIENTO INVERSION ' || v_num);
    END IF;
    UPDATE contrato c SET estatuscontratoid = 3, fechaultimopago = v_c.fechavencimiento
     WHERE c.contratoid = v_c.contratoid;
  END IF;

  -- What the maturity changed of the investment is kept with it: cancelling
  -- its receipt puts it back (472_caja_cancelacion.sql).
  INSERT INTO vencimientoinversion(contratoid, fechavencimiento, transaccionid, capital, dias,
      bruto, isr, neto, reinvertido, accionvencimiento, usuario, fecha, tasa,
      fechacontratoanterior, fechaultimopagoanterior, montoanterior)
  VALUES (v_c.contratoid, v_c.fechavencimiento, v_tr, v_capital, v_i.dias, v_i.bruto, v_i.isr,
      v_i.neto, v_reinv, v_c.accionvencimiento, coalesce(v_usuario, ''), v_fecha, v_c.tasa,
      v_c.fechacontrato, v_c.fechaultimopago, v_c.monto);
  RETURN QUERY SELECT v_tr, v_capital, v_i.bruto, v_i.isr, v_i.neto, array_to_string(v_avisos, E'\n');
END
$$;
