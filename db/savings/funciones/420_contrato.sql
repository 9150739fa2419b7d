-- The 19 columns the client reads, in its order.
CREATE VIEW vcontrato AS
  SELECT contratoid, sucursalid, promotor, producto, idauxiliar1, clienteid, usuario, idauxiliar2,
         nocontrato, fechacontrato, fechavencimiento, monto, tasa, accionvencimiento,
         fechaultimopago, valorauxiliar1, valorauxiliar2, cuentaeje, estatuscontratoid
    FROM contrato;

CREATE FUNCTION scontrato(p_id integer) RETURNS SETOF vcontrato
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT * FROM vcontrato WHERE contratoid = p_id
$$;

-- The number a new contract is proposed: the next of the sequence that no
-- contract holds yet. Every call hands out a new number; one not used is
-- simply skipped.
CREATE FUNCTION fcontratosiguiente() RETURNS TABLE(nocontrato integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_n integer;
BEGIN
  PERFORM fverificapermiso(200, 204);
  LOOP
    v_n := nextval('contrato_nocontrato_seq');
    EXIT WHEN NOT EXISTS (SELECT 1 FROM contrato c WHERE c.nocontrato = v_n);
  END LOOP;
  RETURN QUERY SELECT v_n;
END
$$;

-- The amount of a contract pledged as guarantee: the value of the
-- guarantees that name the contract on loans still owed or on their way
-- (request, authorised, current, written off).
CREATE FUNCTION fsaldocomprometido(p_contratoid integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(g.valor), 0)::numeric
    FROM garantia g JOIN prestamo p ON p.prestamoid = g.prestamoid
   WHERE g.contratoid = p_contratoid AND p.estatus IN (1, 2, 3, 6)
$$;
REVOKE EXECUTE ON FUNCTION fsaldocomprometido(integer) FROM PUBLIC;

-- A contract's pledge is money it keeps: whatever takes money out of it (a
-- withdrawal, a maturity's payout, the undoing of a deposit by a folio's,
-- a disbursement's or a bank movement's cancellation) leaves it at least
-- what it pledges, as a withdrawal's disponible says:
--   saldo after the debit >= fsaldocomprometido;
-- and a contract that pledges anything is not cancelled (status 3) until
-- the loan it guarantees is settled or its guarantee released. Each writer
-- refuses with its own words first; this check, at commit, holds it for
-- every writer and session. It reads the contract as the transaction
-- leaves it, so an undo that cancels the very loan the contract guaranteed
-- (a disbursement's) is weighed without that loan's pledge. A debit of a
-- contract already below its pledge is refused as a withdrawal is (its
-- disponible is 0.00): 5,000.00 pledged of 5,000.00 held takes no debit.
CREATE FUNCTION tcontratocomprometido() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_c    contrato%ROWTYPE;
  v_comp numeric;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = NEW.contratoid;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  v_comp := fsaldocomprometido(v_c.contratoid);
  IF v_comp <= 0 THEN
    RETURN NULL;
  END IF;
  IF v_c.estatuscontratoid = 3 AND OLD.estatuscontratoid <> 3 THEN
    RAISE EXCEPTION 'El contrato % garantiza % de un préstamo: no se puede cancelar mientras su garantía siga vigente',
      fnombrecontrato(v_c.contratoid), to_char(v_comp, 'FM999,999,999,990.00')
      USING ERRCODE = 'check_violation';
  END IF;
  IF NEW.saldo < OLD.saldo AND v_c.saldo < v_comp THEN
    RAISE EXCEPTION 'El contrato % garantiza % de un préstamo: no puede quedar con saldo de %; ningún cargo toca lo comprometido',
      fnombrecontrato(v_c.contratoid), to_char(v_comp, 'FM999,999,999,990.00'),
      to_char(v_c.saldo, 'FM999,999,999,990.00')
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tcontratocomprometido() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER contrato_comprometido
  AFTER UPDATE OF saldo, estatuscontratoid ON contrato DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW
  WHEN (NEW.saldo < OLD.saldo OR (NEW.estatuscontratoid = 3 AND OLD.estatuscontratoid <> 3))
  EXECUTE FUNCTION tcontratocomprometido();

-- A pledge is of the borrower's contracts (fverificacontratogarantia): a
-- contract that a guarantee names keeps its member, whoever saves it, so
-- no loan is left holding another member's contract. A guarantee of any
-- loan counts, paid off or cancelled too: its row says whose money stood
-- behind the loan.
CREATE FUNCTION tcontratogarantia() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_prestamo integer;
BEGIN
  IF fsuperusuario() OR NEW.clienteid IS NOT DISTINCT FROM OLD.clienteid THEN
    RETURN NEW;
  END IF;
  SELECT g.prestamoid INTO v_prestamo FROM garantia g WHERE g.contratoid = NEW.contratoid
   ORDER BY g.garantiaid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El contrato % está en garantía del %: en garantía de un préstamo solo se dan contratos de su acreditado, y el contrato no cambia de socio',
      fnombrecontrato(NEW.contratoid), fnombreprestamo(v_prestamo);
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tcontratogarantia() FROM PUBLIC;

CREATE TRIGGER contrato_garantia BEFORE UPDATE OF clienteid ON contrato
  FOR EACH ROW EXECUTE FUNCTION tcontratogarantia();

-- Balance of a contract: saldo, what is pledged, and what may be withdrawn
-- (disponible = saldo - comprometido, never below 0).
CREATE FUNCTION ssaldocontrato(p_id integer)
RETURNS TABLE(contratoid integer, saldo numeric, comprometido numeric, disponible numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, c.saldo, x.comprometido, greatest(c.saldo - x.comprometido, 0)
    FROM contrato c, LATERAL (SELECT fsaldocomprometido(c.contratoid) AS comprometido) x
   WHERE c.contratoid = p_id
$$;
REVOKE EXECUTE ON FUNCTION ssaldocontrato(integer) FROM PUBLIC;

-- What a contract must hold, on insert and on update (p_id 0 for a new one).
CREATE FUNCTION fvalidacontrato(p_id integer, p_sucursalid integer, p_producto text,
    p_clienteid integer, p_nocontrato integer, p_fechacontrato date, p_fechavencimiento date,
    p_monto numeric, p_tasa numeric, p_accionvencimiento integer, p_fechaultimopago date,
    p_cuentaeje integer, p_estatuscontratoid integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio %', p_clienteid;
  END IF;
  IF coalesce(btrim(p_producto), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el producto del contrato';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productop p WHERE p.clave = upper(btrim(p_producto))) THEN
    RAISE EXCEPTION 'No existe el producto de ahorro %', p_producto;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM estatuscontrato e WHERE e.estatuscontratoid = p_estatuscontratoid) THEN
    RAISE EXCEPTION 'No ha especificado el estatus del contrato';
  END IF;
  IF p_fechacontrato IS NULL OR p_fechavencimiento IS NULL OR p_fechaultimopago IS NULL THEN
    RAISE EXCEPTION 'No ha especificado las fechas del contrato';
  END IF;
  IF p_fechavencimiento < p_fechacontrato THEN
    RAISE EXCEPTION 'La fecha de vencimiento no puede ser menor que la fecha del contrato';
  END IF;
  IF p_fechaultimopago < p_fechacontrato THEN
    RAISE EXCEPTION 'La fecha de ult. pago de interes no puede ser menor que la del contrato';
  END IF;
  IF coalesce(p_monto, 0) < 0 OR coalesce(p_tasa, 0) < 0 THEN
    RAISE EXCEPTION 'El monto y la tasa del contrato no pueden ser negativos';
  END IF;
  IF coalesce(p_accionvencimiento, 0) NOT BETWEEN 0 AND 4 THEN
    RAISE EXCEPTION 'Acción al vencimiento no válida: %', p_accionvencimiento;
  END IF;
  IF coalesce(p_nocontrato, 0) > 0
     AND EXISTS (SELECT 1 FROM contrato c WHERE c.nocontrato = p_nocontrato AND c.contratoid <> p_id) THEN
    RAISE EXCEPTION 'Ya existe el contrato número %', lpad(p_nocontrato::text, 6, '0');
  END IF;
  IF coalesce(p_cuentaeje, 0) <> 0 AND NOT EXISTS (
       SELECT 1 FROM contrato c
        WHERE c.contratoid = p_cuentaeje AND c.clienteid = p_clienteid AND c.contratoid <> p_id) THEN
    RAISE EXCEPTION 'La cuenta eje % no es otro contrato del mismo socio', p_cuentaeje;
  END IF;
  -- The account an investment pays into takes deposits: a savings account.
  IF coalesce(p_cuentaeje, 0) <> 0 AND NOT EXISTS (
       SELECT 1 FROM contrato c JOIN productop p ON p.clave = c.producto
        WHERE c.contratoid = p_cuentaeje AND p.clasificacionproductoid = 1) THEN
    RAISE EXCEPTION 'La cuenta eje % no es un contrato de ahorro: ligue uno de los contratos de ahorro del socio',
      (SELECT c.producto || ' ' || lpad(c.nocontrato::text, 6, '0') FROM contrato c WHERE c.contratoid = p_cuentaeje);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacontrato(integer,integer,text,integer,integer,date,date,numeric,numeric,integer,date,integer,integer) FROM PUBLIC;

-- A contract is dated on or after its member's application: the file
-- existed when the contract was opened (the member file holds the other
-- side: fverificasolicitudsocio). The member's row is held to the commit,
-- so its application date does not move meanwhile. A superuser (loading,
-- maintenance) is not held, as the member file does not hold it.
CREATE FUNCTION fverificafechacontratosocio(p_clienteid integer, p_fecha date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_solicitud date;
BEGIN
  IF fsuperusuario() THEN
    RETURN;
  END IF;
  SELECT c.fechasolicitud INTO v_solicitud FROM cliente c WHERE c.clienteid = p_clienteid FOR SHARE;
  IF p_fecha < v_solicitud THEN
    -- The words of the table's own rule (contrato_solicitud), which holds
    -- every other writer.
    RAISE EXCEPTION 'El contrato del socio % sería del %, anterior a su fecha de solicitud (%): la solicitud va antes',
      fnombresocio(p_clienteid), to_char(p_fecha, 'DD/MM/YYYY'), to_char(v_solicitud, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechacontratosocio(integer, date) FROM PUBLIC;

-- A contract passes to another member only while nothing ties it to its
-- own: no guarantee on a loan that has not ended (a pledge is the
-- borrower's own contract, fverificacontratogarantia, and stays while the
-- loan owes: handed over, it would freeze the new member's deposits), no
-- contract of the member that pays into it (cuentaeje), no movement nor
-- maturity (its money and history are the member's). The new member must
-- be one a contract may be opened to (fverificasocioactivo): never a
-- member in BAJA nor an application.
CREATE FUNCTION fverificacambiosociocontrato(p_id integer, p_clienteid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_c    contrato%ROWTYPE;
  v_que  text;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_id;
  IF v_c.clienteid = p_clienteid THEN
    RETURN;
  END IF;
  SELECT string_agg(fnombreprestamo(p.prestamoid), ', ' ORDER BY p.prestamoid) INTO v_que
    FROM prestamo p
   WHERE p.estatus IN (1, 2, 3, 6)
     AND EXISTS (SELECT 1 FROM garantia g WHERE g.prestamoid = p.prestamoid AND g.contratoid = p_id);
  IF v_que IS NOT NULL THEN
    RAISE EXCEPTION 'El contrato % está en garantía del % de su socio %: no pasa a otro socio mientras la garantía siga vigente',
      fnombrecontrato(p_id), v_que, fnombresocio(v_c.clienteid);
  END IF;
  SELECT string_agg(fnombrecontrato(e.contratoid), ', ' ORDER BY e.nocontrato) INTO v_que
    FROM contrato e WHERE e.cuentaeje = p_id AND e.contratoid <> p_id;
  IF v_que IS NOT NULL THEN
    RAISE EXCEPTION 'El contrato % es la cuenta eje de %: no pasa a otro socio',
      fnombrecontrato(p_id), v_que;
  END IF;
  IF EXISTS (SELECT 1 FROM movimientoahorro m WHERE m.contratoid = p_id) THEN
    RAISE EXCEPTION 'El contrato % tiene movimientos: no se puede cambiar su socio ni su producto',
      lpad(v_c.nocontrato::text, 6, '0');
  END IF;
  IF EXISTS (SELECT 1 FROM vencimientoinversion v WHERE v.contratoid = p_id) THEN
    RAISE EXCEPTION 'El contrato % ya tuvo un vencimiento: no se puede cambiar su socio', fnombrecontrato(p_id);
  END IF;
  PERFORM fverificasocioactivo(p_clienteid, 'un contrato');
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacambiosociocontrato(integer, integer) FROM PUBLIC;

-- A new contract. Number 0 takes the next free number; the product must be
-- active. The two auxiliary ids are stored as sent. Returns the contract id.
CREATE FUNCTION icontrato(p_sucursalid integer, p_promotor text, p_producto text,
    p_idauxiliar1 integer, p_clienteid integer, p_usuario text, p_idauxiliar2 integer,
    p_nocontrato integer, p_fechacontrato date, p_fechavencimiento date, p_monto numeric,
    p_tasa numeric, p_accionvencimiento integer, p_fechaultimopago date, p_valorauxiliar1 integer,
    p_valorauxiliar2 integer, p_cuentaeje integer, p_estatuscontratoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_numero integer := coalesce(p_nocontrato, 0);
  v_id     integer;
BEGIN
  PERFORM fverificapermiso(200, 204);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasa);
  PERFORM fverificafechas(p_fechacontrato, p_fechavencimiento, p_fechaultimopago);
  p_usuario := fverificaserie(p_usuario);
  PERFORM fverificasocioactivo(p_clienteid, 'un contrato');
  PERFORM fverificafechacontratosocio(p_clienteid, p_fechacontrato);
  PERFORM fvalidacontrato(0, p_sucursalid, p_producto, p_clienteid, p_nocontrato, p_fechacontrato,
                          p_fechavencimiento, p_monto, p_tasa, p_accionvencimiento,
                          p_fechaultimopago, p_cuentaeje, p_estatuscontratoid);
  IF NOT EXISTS (SELECT 1 FROM productop p WHERE p.clave = upper(btrim(p_producto)) AND p.activo = 1) THEN
    RAISE EXCEPTION 'El producto % no está activo: no se pueden abrir contratos con él', p_producto;
  END IF;
  IF v_numero <= 0 THEN
    SELECT f.nocontrato INTO v_numero FROM fcontratosiguiente() f;
  END IF;
  INSERT INTO contrato(sucursalid, promotor, producto, idauxiliar1, clienteid, usuario, idauxiliar2,
      nocontrato, fechacontrato, fechavencimiento, monto, tasa, accionvencimiento, fechaultimopago,
      valorauxiliar1, valorauxiliar2, cuentaeje, estatuscontratoid)
  VALUES (p_sucursalid, coalesce(p_promotor, ''), upper(btrim(p_producto)),
      coalesce(p_idauxiliar1, 0), p_clienteid, coalesce(p_usuario, ''), coalesce(p_idauxiliar2, 0),
      v_numero, p_fechacontrato, p_fechavencimiento, round(coalesce(p_monto, 0), 2),
      coalesce(p_tasa, 0), coalesce(p_accionvencimiento, 0), p_fechaultimopago,
      coalesce(p_valorauxiliar1, 0), coalesce(p_valorauxiliar2, 0), coalesce(p_cuentaeje, 0),
      p_estatuscontratoid)
  RETURNING contratoid INTO v_id;
  RETURN v_id;
END
$$;

-- Changes a contract. The client sends 0 for the two auxiliary ids (it
-- never edits them): the stored values stay. The balance is not touched.
-- Its member changes only as fverificacambiosociocontrato allows, and a
-- new date or member keeps the contract after the member's application.
-- A cancelled contract is not reopened, and the terms of one that holds
-- money, has moved or has matured stay as they are (rules below).
CREATE FUNCTION ucontrato(p_id integer, p_sucursalid integer, p_promotor text, p_producto text,
    p_idauxiliar1 integer, p_clienteid integer, p_usuario text, p_idauxiliar2 integer,
    p_nocontrato integer, p_fechacontrato date, p_fechavencimiento date, p_monto numeric,
    p_tasa numeric, p_accionvencimiento integer, p_fechaultimopago date, p_valorauxiliar1 integer,
    p_valorauxiliar2 integer, p_cuentaeje integer, p_estatuscontratoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_c       contrato%ROWTYPE;
  v_estado  text;
  v_cambios text;
BEGIN
  PERFORM fverificapermiso(200, 204);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasa);
  PERFORM fverificafechas(p_fechacontrato, p_fechavencimiento, p_fechaultimopago);
  p_usuario := fverificaserie(p_usuario, (SELECT c.usuario FROM contrato c WHERE c.contratoid = p_id));
  -- Its member and the one it is given to, then the contract (the one
  -- lock order): what decides a change of member holds to the commit.
  PERFORM fbloqueafilas(p_clientes => ARRAY[(SELECT c.clienteid FROM contrato c WHERE c.contratoid = p_id),
                                            p_clienteid], p_compartido => true);
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el contrato %', p_id;
  END IF;
  IF coalesce(p_nocontrato, 0) <= 0 THEN
    RAISE EXCEPTION 'No ha especificado el número de contrato';
  END IF;
  PERFORM fvalidacontrato(p_id, p_sucursalid, p_producto, p_clienteid, p_nocontrato, p_fechacontrato,
                          p_fechavencimiento, p_monto, p_tasa, p_accionvencimiento,
                          p_fechaultimopago, p_cuentaeje, p_estatuscontratoid);
  IF v_c.producto <> upper(btrim(p_producto))
     AND EXISTS (SELECT 1 FROM movimientoahorro m WHERE m.contratoid = p_id) THEN
    RAISE EXCEPTION 'El contrato % tiene movimientos: no se puede cambiar su socio ni su producto',
      lpad(v_c.nocontrato::text, 6, '0');
  END IF;
  PERFORM fverificacambiosociocontrato(p_id, p_clienteid);
  -- A date that a save leaves as it was is not checked again: a contract
  -- loaded from an earlier system with an odd date still saves.
  IF p_fechacontrato <> v_c.fechacontrato OR p_clienteid <> v_c.clienteid THEN
    PERFORM fverificafechacontratosocio(p_clienteid, p_fechacontrato);
  END IF;
  -- A cancelled contract stays cancelled: its money went out and its
  -- maturity, if any, was paid.
  IF v_c.estatuscontratoid = 3 AND p_estatuscontratoid <> 3 THEN
    RAISE EXCEPTION 'El contrato % está CANCELADO: no se puede reabrir', fnombrecontrato(p_id);
  END IF;
  -- Once a contract holds money, has moved or has matured, its amount,
  -- rate, dates and status are what its movements and maturities made
  -- them: the interest and the maturity are worked from them. Only its
  -- closing, once emptied, is still a user's (the balance check below).
  -- Whatever else the window lets change (the linked account, the
  -- promoter, the related persons) and an unchanged save go through.
  v_estado := CASE
    WHEN EXISTS (SELECT 1 FROM vencimientoinversion v WHERE v.contratoid = p_id) THEN 'ya tuvo un vencimiento'
    WHEN v_c.saldo <> 0 THEN 'tiene saldo de ' || to_char(v_c.saldo, 'FM999,999,999,990.00')
    WHEN EXISTS (SELECT 1 FROM movimientoahorro m WHERE m.contratoid = p_id) THEN 'ya tuvo movimientos'
  END;
  IF v_estado IS NOT NULL THEN
    v_cambios := concat_ws(', ',
      CASE WHEN round(coalesce(p_monto, 0), 2) <> v_c.monto THEN 'el monto' END,
      CASE WHEN round(coalesce(p_tasa, 0), 6) <> v_c.tasa THEN 'la tasa' END,
      CASE WHEN p_fechacontrato <> v_c.fechacontrato THEN 'la fecha del contrato' END,
      CASE WHEN p_fechavencimiento <> v_c.fechavencimiento THEN 'el vencimiento' END,
      CASE WHEN p_fechaultimopago <> v_c.fechaultimopago THEN 'la fecha de último pago de interés' END,
      CASE WHEN p_estatuscontratoid <> v_c.estatuscontratoid AND p_estatuscontratoid <> 3 THEN 'el estatus' END);
    IF v_cambios <> '' THEN
      RAISE EXCEPTION 'El contrato % %: no se puede cambiar %', fnombrecontrato(p_id), v_estado, v_cambios;
    END IF;
  END IF;
  IF p_estatuscontratoid = 3 AND v_c.saldo <> 0 THEN
    RAISE EXCEPTION 'El contrato % tiene saldo de %: retírelo antes de cancelarlo',
      lpad(v_c.nocontrato::text, 6, '0'), to_char(v_c.saldo, 'FM999,999,999,990.00');
  END IF;
  IF p_estatuscontratoid = 3 AND v_c.estatuscontratoid <> 3 AND fsaldocomprometido(p_id) > 0 THEN
    RAISE EXCEPTION 'El contrato % garantiza % de un préstamo: no se puede cancelar mientras su garantía siga vigente',
      fnombrecontrato(p_id), to_char(fsaldocomprometido(p_id), 'FM999,999,999,990.00');
  END IF;
  UPDATE contrato c SET sucursalid = p_sucursalid, promotor = coalesce(p_promotor, ''),
         producto = upper(btrim(p_producto)), clienteid = p_clienteid,
         usuario = coalesce(p_usuario, ''), nocontrato = p_nocontrato,
         fechacontrato = p_fechacontrato, fechavencimiento = p_fechavencimiento,
         monto = round(coalesce(p_monto, 0), 2), tasa = coalesce(p_tasa, 0),
         accionvencimiento = coalesce(p_accionvencimiento, 0), fechaultimopago = p_fechaultimopago,
         valorauxiliar1 = coalesce(p_valorauxiliar1, 0), valorauxiliar2 = coalesce(p_valorauxiliar2, 0),
         cuentaeje = coalesce(p_cuentaeje, 0), estatuscontratoid = p_estatuscontratoid
   WHERE c.contratoid = p_id;
  RETURN p_id;
END
$$;

-- ---------------------------------------------------------------- beneficiaries

-- The percentages of a contract's beneficiaries (its related persons) are
-- each between 0 and 100 and never add up to more than 100. Checked at
-- commit, whatever function or session wrote them and in whatever order
-- (a contract's save may lower one person and raise another): the writing
-- functions refuse a single percentage out of range with their own
-- message, this makes the sum true. 60 + 50 is refused naming 110.00.
CREATE FUNCTION fverificaporcentajes(p_contratoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_total numeric;
  v_fuera numeric;
BEGIN
  SELECT sum(b.porcentaje), min(b.porcentaje) FILTER (WHERE b.porcentaje < 0 OR b.porcentaje > 100)
    INTO v_total, v_fuera
    FROM beneficiario b WHERE b.contratoid = p_contratoid;
  IF v_fuera IS NOT NULL THEN
    RAISE EXCEPTION 'El porcentaje de un beneficiario va de 0 a 100, no %',
      to_char(v_fuera, 'FM999,999,990.00') USING ERRCODE = 'check_violation';
  END IF;
  IF v_total > 100 THEN
    RAISE EXCEPTION 'Los porcentajes de los beneficiarios del contrato % suman %: no pueden pasar de 100',
      coalesce((SELECT lpad(c.nocontrato::text, 6, '0') FROM contrato c WHERE c.contratoid = p_contratoid),
               p_contratoid::text),
      to_char(v_total, 'FM999,999,990.00') USING ERRCODE = 'check_violation';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaporcentajes(integer) FROM PUBLIC;

-- At commit, the contract of every beneficiary written or moved (rule
-- above). A deferred trigger runs as the committing user: this one runs as
-- the owner.
CREATE FUNCTION tporcentajesbeneficiarios() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM fverificaporcentajes(OLD.contratoid);
  END IF;
  IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.contratoid <> OLD.contratoid) THEN
    PERFORM fverificaporcentajes(NEW.contratoid);
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tporcentajesbeneficiarios() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER beneficiario_porcentajes
  AFTER INSERT OR UPDATE OF contratoid, porcentaje ON beneficiario DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tporcentajesbeneficiarios();
