-- What a contract takes in each of its statuses (estatuscontrato); every
-- function that writes a contract's balance asks here, the undoing of a
-- movement by a folio's cancellation included:
--   MOVIMIENTO  a deposit or a withdrawal, or the undoing of one (which is
--               a movement the other way): 1 ACTIVO and 4 VIGENTE;
--               2 BLOQUEADO, 3 CANCELADO and 5 EN TRAMITE take none;
--   VENCIMIENTO the processing of an investment's maturity
--               (fretiroinversion): 4 VIGENTE alone.
-- A maturity's undoing puts the investment back as the maturity found it
-- (fverificavencimientocancelable): the lines it undoes are the maturity's
-- own, which closed the contract, and are not asked here.
CREATE FUNCTION fcontratoadmite(p_estatus integer, p_operacion text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_operacion
           WHEN 'MOVIMIENTO' THEN coalesce(p_estatus IN (1, 4), false)
           WHEN 'VENCIMIENTO' THEN coalesce(p_estatus = 4, false)
           ELSE false
         END
$$;
REVOKE EXECUTE ON FUNCTION fcontratoadmite(integer, text) FROM PUBLIC;

-- A contract status as the windows name it ("CANCELADO").
CREATE FUNCTION fnombreestatuscontrato(p_estatus integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(e.descripcion) FROM estatuscontrato e WHERE e.estatuscontratoid = p_estatus),
                  p_estatus::text)
$$;
REVOKE EXECUTE ON FUNCTION fnombreestatuscontrato(integer) FROM PUBLIC;

-- The checks a deposit and a withdrawal share. Locks the contract and
-- returns it.
CREATE FUNCTION fcontratomovimiento(p_transaccionid integer, p_clienteid integer,
    p_contratoid integer, p_producto text, p_monto numeric, p_efectivo numeric, p_retiro boolean)
RETURNS contrato LANGUAGE plpgsql AS $$
DECLARE
  v_c   contrato%ROWTYPE;
  v_p   productop%ROWTYPE;
  v_que text := CASE WHEN p_retiro THEN 'retiro' ELSE 'depósito' END;
BEGIN
  IF coalesce(p_transaccionid, 0) <= 0 THEN
    RAISE EXCEPTION 'El % no tiene número de transacción', v_que;
  END IF;
  IF p_monto IS NULL OR p_monto <= 0 THEN
    RAISE EXCEPTION 'El importe del % debe ser mayor a cero', v_que;
  END IF;
  IF p_efectivo IS NULL OR p_efectivo < 0 OR p_efectivo > p_monto THEN
    RAISE EXCEPTION 'El efectivo del % (%) no puede ser negativo ni mayor que su importe (%)',
      v_que, to_char(coalesce(p_efectivo, 0), 'FM999,999,999,990.00'),
      to_char(p_monto, 'FM999,999,999,990.00');
  END IF;
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el contrato %', p_contratoid;
  END IF;
  IF v_c.clienteid <> coalesce(p_clienteid, 0) THEN
    RAISE EXCEPTION 'El contrato % no pertenece al socio %', lpad(v_c.nocontrato::text, 6, '0'),
      p_clienteid;
  END IF;
  IF coalesce(btrim(p_producto), '') <> '' AND upper(btrim(p_producto)) <> v_c.producto THEN
    RAISE EXCEPTION 'El contrato % es del producto %, no del producto %',
      lpad(v_c.nocontrato::text, 6, '0'), v_c.producto, btrim(p_producto);
  END IF;
  IF NOT fcontratoadmite(v_c.estatuscontratoid, 'MOVIMIENTO') THEN
    RAISE EXCEPTION 'El contrato % no está activo (%): no acepta movimientos',
      lpad(v_c.nocontrato::text, 6, '0'), fnombreestatuscontrato(v_c.estatuscontratoid);
  END IF;
  SELECT * INTO v_p FROM productop p WHERE p.clave = v_c.producto;
  IF p_retiro AND v_p.aceptaretiros <> 1 THEN
    RAISE EXCEPTION 'El producto % no acepta retiros', v_p.clave;
  END IF;
  IF NOT p_retiro AND v_p.aceptadepositos <> 1 THEN
    RAISE EXCEPTION 'El producto % no acepta depósitos', v_p.clave;
  END IF;
  RETURN v_c;
END
$$;
REVOKE EXECUTE ON FUNCTION fcontratomovimiento(integer,integer,integer,text,numeric,numeric,boolean) FROM PUBLIC;

-- Writes a movement of a contract already checked and locked
-- (fcontratomovimiento): the contract's new balance (saldo + monto for a
-- deposit 'D', saldo - monto for a withdrawal 'R') and the movement, under
-- the folio given. A movement is never dated before its contract's date
-- (fechacontrato; an investment's, the start of its current term): a
-- balance the contract did not hold yet would count in its interest and
-- its statements. A superuser (loading, maintenance) is not held to it.
-- Returns the movement and the new balance.
CREATE FUNCTION fescribemovimiento(p_c contrato, p_tipo char, p_transaccionid integer, p_folioid integer,
    p_clienteid integer, p_referenciaid integer, p_usuario text, p_fecha date, p_monto numeric,
    p_efectivo numeric, p_autorizacionid integer, p_concepto text, p_dispersionid integer)
RETURNS TABLE(movimientoid integer, saldo numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_saldo numeric := fverificacabe(p_c.saldo + CASE WHEN p_tipo = 'R' THEN -p_monto ELSE p_monto END,
                                   'El saldo del contrato ' || lpad(p_c.nocontrato::text, 6, '0'));
  v_id    integer;
BEGIN
  IF p_fecha < p_c.fechacontrato AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El contrato % es del %: no registra movimientos con fecha anterior (%)',
      fnombrecontrato(p_c.contratoid), to_char(p_c.fechacontrato, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  UPDATE contrato c SET saldo = v_saldo,
         fechaultimomovimiento = greatest(coalesce(c.fechaultimomovimiento, p_fecha), p_fecha)
   WHERE c.contratoid = p_c.contratoid;
  INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, referenciaid, contratoid,
      usuario, fecha, producto, monto, efectivo, autorizacionid, concepto, saldo, dispersionid)
  VALUES (p_transaccionid, p_folioid, p_tipo, p_clienteid, coalesce(p_referenciaid, 0), p_c.contratoid,
      coalesce(p_usuario, ''), p_fecha, p_c.producto, p_monto, p_efectivo, coalesce(p_autorizacionid, 0),
      coalesce(p_concepto, ''), v_saldo, coalesce(p_dispersionid, 0))
  RETURNING movimientoahorro.movimientoid INTO v_id;
  RETURN QUERY SELECT v_id, v_saldo;
END
$$;
REVOKE EXECUTE ON FUNCTION fescribemovimiento(contrato,char,integer,integer,integer,integer,text,date,numeric,numeric,integer,text,integer) FROM PUBLIC;

-- A deposit, or the deposit of an investment (no concept), into a savings
-- contract. Returns the movement and the new balance.
CREATE FUNCTION fdeposito(p_transaccionid integer, p_clienteid integer, p_referenciaid integer,
    p_contratoid integer, p_usuario text, p_fecha date, p_producto text, p_monto numeric,
    p_efectivo numeric, p_concepto text)
RETURNS TABLE(movimientoid integer, saldo numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_monto    numeric := round(p_monto, 2);
  v_efectivo numeric := round(p_efectivo, 2);
  v_fecha    date;
  v_usuario  text;
  v_c        contrato%ROWTYPE;
  v_folio    integer;
BEGIN
  PERFORM fverificapermiso(312, 700);
  PERFORM fverificaimportes(p_monto, p_efectivo);
  PERFORM fverificafechas(p_fecha);
  -- A rejected file or a member who left takes no deposit; a maturity still pays out what an
  -- investment already held.
  IF NOT EXISTS (SELECT 1 FROM transaccion t WHERE t.transaccionid = p_transaccionid AND t.origen = 'V') THEN
    PERFORM fverificasocioactivo(p_clienteid, 'un depósito');
  END IF;
  v_usuario := fverificaserie(p_usuario);
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  v_c := fcontratomovimiento(p_transaccionid, p_clienteid, p_contratoid, p_producto, v_monto,
                             v_efectivo, false);
  v_folio := ffolioasigna(p_transaccionid, v_usuario,
                          CASE WHEN coalesce(p_referenciaid, 0) > 0 THEN 3 ELSE 2 END, v_fecha);
  RETURN QUERY SELECT * FROM fescribemovimiento(v_c, 'D', p_transaccionid, v_folio, p_clienteid,
                                                p_referenciaid, v_usuario, v_fecha, v_monto, v_efectivo, 0,
                                                p_concepto, 0);
END
$$;

-- A disbursement at the cash desk: the loan is paid out (fdispersaprestamo)
-- into the member's savings contract, in the caller's transaction.
-- Rules:
--   * the contract must be the borrower's, of product "AA", open (status 1
--     or 4) and accepting deposits (fcontratomovimiento); otherwise nothing
--     is written;
--   * the contract receives a deposit of the net amount (the loan's amount
--     less what paid off a renewed loan): saldo nuevo = saldo + neto. It is
--     no cash (efectivo 0); it shares the disbursement's receipt folio
--     (kind 1), carries the disbursement's id and the concept
--     "DISPERSION PRESTAMO <number>". A net of 0 deposits nothing.
-- Returns the disbursement id, the pay-off, the net amount and the
-- contract's deposit (NULL when nothing was deposited).
CREATE FUNCTION fdispersacredito(p_transaccionid integer, p_clienteid integer,
    p_referenciaid integer, p_contratoid integer, p_usuario text, p_fecha date, p_producto text,
    p_monto numeric, p_efectivo numeric, p_prestamoid integer, p_montodispersar numeric)
RETURNS TABLE(dispersionid integer, montoliquidado numeric, neto numeric, movimientoid integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_c     contrato%ROWTYPE;
  v_fecha date;
  v_usuario text;
  v_d     record;
  v_folio integer;
  v_mov   integer;
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fverificaimportes(p_monto, p_efectivo, p_montodispersar);
  PERFORM fverificafechas(p_fecha);
  v_usuario := fverificaserie(p_usuario);
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  -- The contract that receives the money, then the loan (a tranche's loan
  -- before it), in the one lock order.
  PERFORM fbloqueafilas(p_contratos => ARRAY[p_contratoid]);
  PERFORM fbloqueadispersion(p_prestamoid);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF coalesce(p_contratoid, 0) <= 0 THEN
    RAISE EXCEPTION 'La dispersión del préstamo % no tiene el contrato de ahorro AA que recibe el dinero',
      v_p.noprestamo;
  END IF;
  -- The amount only has to be above 0 here: the disbursement checks it is
  -- the loan's.
  v_c := fcontratomovimiento(p_transaccionid, v_p.clienteid, p_contratoid, 'AA',
                             greatest(round(coalesce(p_montodispersar, 0), 2), 0.01), 0, false);
  IF coalesce(p_clienteid, 0) <> v_p.clienteid THEN
    RAISE EXCEPTION 'El préstamo % no es del socio %', v_p.noprestamo, p_clienteid;
  END IF;
  SELECT * INTO v_d
    FROM fdispersaprestamo(p_transaccionid, p_clienteid, p_referenciaid, p_contratoid, v_usuario, v_fecha,
                           p_producto, p_monto, p_efectivo, p_prestamoid, p_montodispersar) x;
  IF v_d.neto > 0 THEN
    v_folio := ffolioasigna(p_transaccionid, v_usuario, 1, v_fecha);
    SELECT m.movimientoid INTO v_mov
      FROM fescribemovimiento(v_c, 'D', p_transaccionid, v_folio, v_p.clienteid, p_referenciaid, v_usuario,
                              v_fecha, v_d.neto, 0, 0, 'DISPERSION PRESTAMO ' || v_p.noprestamo,
                              v_d.dispersionid) m;
  END IF;
  RETURN QUERY SELECT v_d.dispersionid, v_d.montoliquidado, v_d.neto, v_mov;
END
$$;

-- The contracts and loans a cash transaction is about to move, locked at
-- once in id order (contracts first) before any of its lines: two tellers
-- whose transactions share some of them then wait for each other in the
-- same order, and neither can hold one the other needs (a deadlock).
-- Unknown ids are skipped: each line's own function says so.
CREATE FUNCTION fbloqueatransaccion(p_contratos integer[], p_prestamos integer[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fbloqueacontratosprestamos(p_contratos, p_prestamos);
END
$$;

-- The cash desk's writers' part of the one lock order (fbloqueafilas):
-- contracts, then loans (a tranche loan's parent before it), each in id
-- order.
CREATE FUNCTION fbloqueacontratosprestamos(p_contratos integer[], p_prestamos integer[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fbloqueafilas(p_contratos => p_contratos, p_prestamos => p_prestamos);
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueacontratosprestamos(integer[], integer[]) FROM PUBLIC;

-- A withdrawal from a savings contract; p_efectivo is the part paid out in
-- cash. Returns the movement and the new balance.
CREATE FUNCTION fretiro(p_transaccionid integer, p_clienteid integer, p_referenciaid integer,
    p_contratoid integer, p_usuario text, p_fecha date, p_producto text, p_cantidad numeric,
    p_efectivo numeric, p_concepto text, p_autorizacionid integer)
RETURNS TABLE(movimientoid integer, saldo numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_monto      numeric := round(p_cantidad, 2);
  v_efectivo   numeric := round(p_efectivo, 2);
  v_fecha      date;
  v_usuario    text;
  v_aut        integer := coalesce(p_autorizacionid, 0);
  v_c          contrato%ROWTYPE;
  v_a          autorizacion%ROWTYPE;
  v_requiere   integer;
  v_disponible numeric;
  v_folio      integer;
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fverificaimportes(p_cantidad, p_efectivo);
  PERFORM fverificafechas(p_fecha);
  v_usuario := fverificaserie(p_usuario);
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  v_c := fcontratomovimiento(p_transaccionid, p_clienteid, p_contratoid, p_producto, v_monto,
                             v_efectivo, true);
  SELECT p.autorizacionretiro INTO v_requiere FROM productop p WHERE p.clave = v_c.producto;
  IF v_requiere = 1 AND v_aut <= 0 THEN
    RAISE EXCEPTION 'Los retiros del producto % requieren una autorización', v_c.producto;
  END IF;
  IF v_aut > 0 THEN
    -- An unused key is used here, in the register's transaction: a
    -- refused register leaves it unused.
    v_a := fusaautorizacion(v_aut, p_clienteid, 0);
    IF v_a.autorizacionid IS NULL OR v_a.estatus <> 1 OR v_a.prestamoid <> 0 OR v_a.clienteid <> p_clienteid THEN
      RAISE EXCEPTION 'La autorización % no fue validada para un retiro de este socio', v_aut;
    END IF;
    -- A withdrawal undone by its folio's cancellation gave its key back.
    IF EXISTS (SELECT 1 FROM movimientoahorro m
                WHERE m.autorizacionid = v_aut AND m.reversoid = 0
                  AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid)) THEN
      RAISE EXCEPTION 'La autorización % ya fue aplicada en otro retiro', v_aut;
    END IF;
  END IF;
  v_disponible := greatest(v_c.saldo - fsaldocomprometido(v_c.contratoid), 0);
  IF v_monto > v_disponible THEN
    RAISE EXCEPTION 'Saldo insuficiente en el contrato %: el disponible es % y se quiere retirar %',
      lpad(v_c.nocontrato::text, 6, '0'), to_char(v_disponible, 'FM999,999,999,990.00'),
      to_char(v_monto, 'FM999,999,999,990.00');
  END IF;
  v_folio := ffolioasigna(p_transaccionid, v_usuario,
                          CASE WHEN coalesce(p_referenciaid, 0) > 0 THEN 3 ELSE 2 END, v_fecha);
  RETURN QUERY SELECT * FROM fescribemovimiento(v_c, 'R', p_transaccionid, v_folio, p_clienteid,
                                                p_referenciaid, v_usuario, v_fecha, v_monto, v_efectivo, v_aut,
                                                p_concepto, 0);
END
$$;

-- The movements of a contract, oldest first, with the balance after each.
CREATE FUNCTION smovimientoscontrato(p_contratoid integer)
RETURNS TABLE(movimientoid integer, transaccionid integer, folio text, tipo char, fecha date,
              monto numeric, efectivo numeric, saldo numeric, concepto varchar)
LANGUAGE sql STABLE AS $$
  SELECT m.movimientoid, m.transaccionid, rtrim(f.serie) || '-' || f.numero, m.tipo, m.fecha,
         m.monto, m.efectivo, m.saldo, m.concepto
    FROM movimientoahorro m JOIN folio f ON f.folioid = m.folioid
   WHERE m.contratoid = p_contratoid
   ORDER BY m.movimientoid
$$;
REVOKE EXECUTE ON FUNCTION smovimientoscontrato(integer) FROM PUBLIC;
