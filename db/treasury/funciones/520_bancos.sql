-- Bank accounts of the institution (chequeras) and their movements:
-- deposits (movibanco) and withdrawals (movibancor: cheques, commissions,
-- transfers). Both kinds of movement take their ids from ONE sequence, so
-- an id names one movement whichever table holds it: cancelling,
-- reconciling and finding a movement's journal entry take only the id.
-- What every movement carries (an open period, its journal entry and the
-- entry's bank line) is kept by the tables' triggers
-- (523_movibanco_reglas.sql); the cash desk's bank deposit is written whole
-- by fdepositobancocaja (522_deposito_caja.sql).

-- ---------------------------------------------------------------- bank accounts

CREATE VIEW vchequera AS
  SELECT chequeraid, sucursalid, cuenta, nocuenta, banco, fechainicio, saldoinicial, saldoactual,
         nocheque, saldoconciliado
    FROM chequera;

-- The balances of a bank account, recomputed from its movements:
--   saldoactual     = saldoinicial + deposits - withdrawals
--   saldoconciliado = saldoinicial + reconciled deposits - reconciled withdrawals
-- where cancelled movements count for nothing. A balance past what the
-- column holds (999,999,999,999.99 either way) refuses the movement, the
-- cancellation or the reconciliation that would take it there, in words
-- (fverificacabe). The UPDATE locks the account's row, so movements of one
-- account are recorded one at a time.
CREATE FUNCTION frecalculachequera(p_chequeraid integer) RETURNS void
LANGUAGE sql AS $$
  UPDATE chequera c SET
    saldoactual = fverificacabe(c.saldoinicial
      + coalesce((SELECT sum(d.importe) FROM movibanco d
                   WHERE d.chequeraid = c.chequeraid AND d.cancelado = 0), 0)
      - coalesce((SELECT sum(r.importe) FROM movibancor r
                   WHERE r.chequeraid = c.chequeraid AND r.cancelado = 0), 0),
      'El saldo de la cuenta de banco ' || btrim(c.banco) || ' ' || btrim(c.nocuenta)),
    saldoconciliado = fverificacabe(c.saldoinicial
      + coalesce((SELECT sum(d.importe) FROM movibanco d
                   WHERE d.chequeraid = c.chequeraid AND d.cancelado = 0 AND d.conciliado = 1), 0)
      - coalesce((SELECT sum(r.importe) FROM movibancor r
                   WHERE r.chequeraid = c.chequeraid AND r.cancelado = 0 AND r.conciliado = 1), 0),
      'El saldo conciliado de la cuenta de banco ' || btrim(c.banco) || ' ' || btrim(c.nocuenta))
   WHERE c.chequeraid = p_chequeraid
$$;
REVOKE EXECUTE ON FUNCTION frecalculachequera(integer) FROM PUBLIC;

-- A bank account's ledger account is a postable (afectable), active
-- account of the chart: every movement of the account posts its bank line
-- there. Its chart row is held FOR SHARE, as a setting's account is
-- (fverificacuentaafectable). What a bank account with movements keeps is
-- kept by its table (frazonchequera, 523_movibanco_reglas.sql).
CREATE FUNCTION fvalidachequera(p_sucursalid integer, p_cuenta text, p_nocuenta text, p_banco text,
    p_nocheque integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v catalogo%ROWTYPE;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM sucursal WHERE sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No ha especificado la sucursal';
  END IF;
  IF coalesce(btrim(p_cuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la cuenta';
  END IF;
  SELECT * INTO v FROM catalogo c WHERE c.cuenta = rtrim(p_cuenta)::char(40) FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La cuenta % no existe en el catalogo de cuentas', rtrim(p_cuenta);
  END IF;
  IF v.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % % no es afectable: la cuenta de banco lleva una cuenta afectable del catalogo, donde se registran sus movimientos',
      rtrim(v.cuenta), btrim(v.nombre);
  END IF;
  IF v.inactiva = 1 THEN
    RAISE EXCEPTION 'La cuenta % % esta inactiva: la cuenta de banco lleva una cuenta activa del catalogo',
      rtrim(v.cuenta), btrim(v.nombre);
  END IF;
  IF coalesce(btrim(p_nocuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la NoCuenta';
  END IF;
  IF coalesce(btrim(p_banco), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre del banco';
  END IF;
  IF coalesce(p_nocheque, 0) < 0 THEN
    RAISE EXCEPTION 'El numero de cheque % no es valido', p_nocheque;
  END IF;
  -- The counter is the next cheque to write; drawing it moves the counter
  -- one past it, which must still fit.
  IF p_nocheque >= 2147483647 THEN
    RAISE EXCEPTION 'El numero de cheque % no deja lugar al siguiente: el numero mas alto que se captura es 2147483646',
      p_nocheque;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidachequera(integer,text,text,text,integer) FROM PUBLIC;

-- The two balances sent are not stored: the database computes them from
-- the opening balance and the movements (see frecalculachequera).
CREATE FUNCTION ichequera(p_sucursalid integer, p_cuenta text, p_nocuenta text, p_banco text,
    p_fechainicio date, p_saldoinicial numeric, p_saldoactual numeric, p_nocheque integer,
    p_saldoconciliado numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(400);
  PERFORM fverificaimportes(p_saldoinicial, p_saldoactual, p_saldoconciliado);
  PERFORM fverificafechas(p_fechainicio);
  PERFORM fvalidachequera(p_sucursalid, p_cuenta, p_nocuenta, p_banco, p_nocheque);
  INSERT INTO chequera(sucursalid, cuenta, nocuenta, banco, fechainicio, saldoinicial, nocheque)
  VALUES (p_sucursalid, rtrim(p_cuenta), p_nocuenta, p_banco, coalesce(p_fechainicio, current_date),
          round(coalesce(p_saldoinicial, 0), 2), coalesce(p_nocheque, 0))
  RETURNING chequeraid INTO v_id;
  PERFORM frecalculachequera(v_id);
  RETURN v_id;
END
$$;

CREATE FUNCTION uchequera(p_chequeraid integer, p_sucursalid integer, p_cuenta text, p_nocuenta text,
    p_banco text, p_fechainicio date, p_saldoinicial numeric, p_saldoactual numeric,
    p_nocheque integer, p_saldoconciliado numeric) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(400);
  PERFORM fverificaimportes(p_saldoinicial, p_saldoactual, p_saldoconciliado);
  PERFORM fverificafechas(p_fechainicio);
  PERFORM fvalidachequera(p_sucursalid, p_cuenta, p_nocuenta, p_banco, p_nocheque);
  UPDATE chequera SET sucursalid = p_sucursalid, cuenta = rtrim(p_cuenta), nocuenta = p_nocuenta,
         banco = p_banco, fechainicio = coalesce(p_fechainicio, fechainicio),
         saldoinicial = round(coalesce(p_saldoinicial, 0), 2), nocheque = coalesce(p_nocheque, 0)
   WHERE chequeraid = p_chequeraid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la chequera %', p_chequeraid;
  END IF;
  PERFORM frecalculachequera(p_chequeraid);
  RETURN p_chequeraid;
END
$$;

-- One bank account; NULL gives them all.
CREATE FUNCTION schequera(p_chequeraid integer) RETURNS SETOF vchequera
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 312, 400, 401, 402, 403);
  SELECT * FROM vchequera WHERE p_chequeraid IS NULL OR chequeraid = p_chequeraid ORDER BY chequeraid
$$;

-- Hands out the account's next cheque number and moves the counter on.
-- The UPDATE locks the account's row: two withdrawals asking at the same
-- time get consecutive numbers. A number handed out and not used is
-- skipped (the cheque is voided in the checkbook). NULL for an account
-- that does not exist; a counter at the highest number (2,147,483,647)
-- has no next cheque, and the draw says so.
CREATE FUNCTION fchequesiguiente(p_chequeraid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_numero integer;
BEGIN
  PERFORM fverificapermiso(401);
  UPDATE chequera SET nocheque = nocheque + 1
   WHERE chequeraid = p_chequeraid AND nocheque < 2147483647
  RETURNING nocheque - 1 INTO v_numero;
  IF v_numero IS NULL AND EXISTS (SELECT 1 FROM chequera c WHERE c.chequeraid = p_chequeraid) THEN
    RAISE EXCEPTION 'La chequera % llego al numero de cheque mas alto (2147483647): no hay cheque siguiente; capture el numero del cheque',
      p_chequeraid;
  END IF;
  RETURN v_numero;
END
$$;

-- ---------------------------------------------------------------- movements

-- The deposit as the client reads it (vmovibanco, smovibanco) stands after
-- the change that gave deposits their instrument (521_movibanco_instrumento.sql).

CREATE VIEW vmovibancor AS
  SELECT movibancoid, columna1, columna2, columna3, serie, columna5, fecha, periodoid, polizaid,
         chequeraid, movipolizacargo, movipolizaabono, conciliado, cancelado, sucursalid, columna15,
         numero, beneficiario, tipomovimiento, importe
    FROM movibancor;

-- Locks the bank account of a movement and gives its branch.
CREATE FUNCTION fbloqueachequera(p_chequeraid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_sucursal integer;
BEGIN
  SELECT sucursalid INTO v_sucursal FROM chequera WHERE chequeraid = p_chequeraid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la chequera %', coalesce(p_chequeraid, 0);
  END IF;
  RETURN v_sucursal;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueachequera(integer) FROM PUBLIC;

CREATE FUNCTION fvalidamovibanco(p_fecha date, p_tipomovimiento text, p_importe numeric,
    p_deposito boolean) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la fecha del movimiento';
  END IF;
  IF p_deposito AND coalesce(btrim(p_tipomovimiento), '') NOT IN ('DE', '01') THEN
    RAISE EXCEPTION 'El tipo de movimiento "%" no es un deposito', coalesce(p_tipomovimiento, '');
  END IF;
  IF NOT p_deposito AND coalesce(btrim(p_tipomovimiento), '') NOT IN ('CH', 'CO', 'TR') THEN
    RAISE EXCEPTION 'El tipo de movimiento "%" no es un retiro', coalesce(p_tipomovimiento, '');
  END IF;
  IF coalesce(round(p_importe, 2), 0) <= 0 THEN
    RAISE EXCEPTION 'El importe del movimiento debe ser mayor a cero';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidamovibanco(date,text,numeric,boolean) FROM PUBLIC;

-- The instrument of a deposit (movibanco.instrumento, how the money came
-- in): the cash amount for cash, -1 a transfer, -2 a cheque or other
-- documents, 0 not said. Anything else is refused.
CREATE FUNCTION fvalidainstrumentobanco(p_instrumento numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_instrumento IS NULL OR round(p_instrumento, 2) > 0 OR p_instrumento IN (0, -1, -2) THEN
    RETURN round(p_instrumento, 2);
  END IF;
  RAISE EXCEPTION 'El instrumento % del deposito no es valido (efectivo: su importe, -1 transferencia, -2 cheque)',
    p_instrumento;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidainstrumentobanco(numeric) FROM PUBLIC;

CREATE FUNCTION fimovibanco(p_columna1 integer, p_columna2 integer, p_columna3 integer, p_serie text,
    p_columna5 integer, p_fecha date, p_periodoid integer, p_polizaid integer, p_chequeraid integer,
    p_movipolizacargo integer, p_movipolizaabono integer, p_columna15 text, p_numero text,
    p_beneficiario text, p_tipomovimiento text, p_importe numeric, p_origen char,
    p_instrumento numeric, p_transaccionid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_sucursal integer;
  v_id integer;
  v_instrumento numeric := coalesce(fvalidainstrumentobanco(p_instrumento), 0);
BEGIN
  PERFORM fvalidamovibanco(p_fecha, p_tipomovimiento, p_importe, true);
  v_sucursal := fbloqueachequera(p_chequeraid);
  INSERT INTO movibanco(columna1, columna2, columna3, serie, columna5, fecha, periodoid, polizaid,
                        chequeraid, movipolizacargo, movipolizaabono, sucursalid, columna15, numero,
                        beneficiario, tipomovimiento, importe, origen, instrumento, transaccionid)
  VALUES (coalesce(p_columna1, 0), coalesce(p_columna2, 0), coalesce(p_columna3, 0),
          rtrim(coalesce(p_serie, '')), coalesce(p_columna5, 0), p_fecha, coalesce(p_periodoid, 0),
          coalesce(p_polizaid, 0), p_chequeraid, coalesce(p_movipolizacargo, 0),
          coalesce(p_movipolizaabono, 0), v_sucursal, coalesce(p_columna15, ''),
          coalesce(p_numero, ''), coalesce(p_beneficiario, ''), btrim(p_tipomovimiento),
          round(p_importe, 2), p_origen, v_instrumento, coalesce(p_transaccionid, 0))
  RETURNING movibancoid INTO v_id;
  PERFORM frecalculachequera(p_chequeraid);
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION fimovibanco(integer,integer,integer,text,integer,date,integer,integer,integer,integer,integer,text,text,text,text,numeric,character,numeric,integer) FROM PUBLIC;

-- A deposit from the bank movement window; the last value is its
-- instrument (see fvalidainstrumentobanco). Its entry is the one the window
-- has just written for it (fverificapolizamovimiento,
-- 505_polizas_acceso.sql).
CREATE FUNCTION imovibanco(p_columna1 integer, p_columna2 integer, p_columna3 integer, p_serie text,
    p_columna5 integer, p_fecha date, p_periodoid integer, p_polizaid integer, p_chequeraid integer,
    p_movipolizacargo integer, p_movipolizaabono integer, p_columna15 text, p_numero text,
    p_beneficiario text, p_tipomovimiento text, p_importe numeric, p_instrumento numeric DEFAULT 0)
RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(401);
  SELECT fverificapolizamovimiento(p_polizaid, NULL);
  SELECT fverificaimportes(p_importe, p_instrumento);
  SELECT fverificafechas(p_fecha);
  SELECT fimovibanco(p_columna1, p_columna2, p_columna3, fverificaserie(p_serie), p_columna5, p_fecha, p_periodoid,
                     p_polizaid, p_chequeraid, p_movipolizacargo, p_movipolizaabono, p_columna15,
                     p_numero, p_beneficiario, p_tipomovimiento, p_importe, 'B', p_instrumento, 0)
$$;

-- A movement already cancelled or reconciled is not changed, nor is the
-- cash desk's bank deposit (origen 'C'): the cash desk writes it whole
-- with its entry, and the treasury only cancels it. A movement keeps its
-- entry (fverificapolizamovimiento). The instrument left out (NULL) keeps
-- the one stored.
CREATE FUNCTION umovibanco(p_movibancoid integer, p_columna1 integer, p_columna2 integer,
    p_columna3 integer, p_serie text, p_columna5 integer, p_fecha date, p_periodoid integer,
    p_polizaid integer, p_chequeraid integer, p_movipolizacargo integer, p_movipolizaabono integer,
    p_columna15 text, p_numero text, p_beneficiario text, p_tipomovimiento text, p_importe numeric,
    p_instrumento numeric DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v movibanco%ROWTYPE;
  v_sucursal integer;
  v_instrumento numeric;
BEGIN
  PERFORM fverificapermiso(401);
  PERFORM fverificaimportes(p_importe, p_instrumento);
  PERFORM fverificafechas(p_fecha);
  v_instrumento := fvalidainstrumentobanco(p_instrumento);
  p_serie := fverificaserie(p_serie, (SELECT x.serie FROM movibanco x WHERE x.movibancoid = p_movibancoid));
  PERFORM fvalidamovibanco(p_fecha, p_tipomovimiento, p_importe, true);
  SELECT * INTO v FROM movibanco WHERE movibancoid = p_movibancoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el deposito %', p_movibancoid;
  END IF;
  -- both accounts locked in id order, then the movement
  PERFORM fbloqueachequera(c) FROM unnest(ARRAY[v.chequeraid, p_chequeraid]) c ORDER BY c;
  v_sucursal := fbloqueachequera(p_chequeraid);
  SELECT * INTO v FROM movibanco WHERE movibancoid = p_movibancoid FOR UPDATE;
  PERFORM fverificapolizamovimiento(p_polizaid, v.polizaid);
  IF v.origen = 'C' AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El deposito % es el deposito a banco de la transaccion de caja %: lo escribe la caja con su poliza y no se modifica aqui (se cancela con su folio en la caja)',
      p_movibancoid, v.transaccionid;
  END IF;
  IF v.cancelado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta cancelado: no puede modificarse', p_movibancoid;
  END IF;
  IF v.conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta conciliado: no puede modificarse', p_movibancoid;
  END IF;
  UPDATE movibanco SET columna1 = coalesce(p_columna1, 0), columna2 = coalesce(p_columna2, 0),
         columna3 = coalesce(p_columna3, 0), serie = rtrim(coalesce(p_serie, '')),
         columna5 = coalesce(p_columna5, 0), fecha = p_fecha, periodoid = coalesce(p_periodoid, 0),
         polizaid = coalesce(p_polizaid, 0), chequeraid = p_chequeraid,
         movipolizacargo = coalesce(p_movipolizacargo, 0),
         movipolizaabono = coalesce(p_movipolizaabono, 0), sucursalid = v_sucursal,
         columna15 = coalesce(p_columna15, ''), numero = coalesce(p_numero, ''),
         beneficiario = coalesce(p_beneficiario, ''), tipomovimiento = btrim(p_tipomovimiento),
         importe = round(p_importe, 2), instrumento = coalesce(v_instrumento, v.instrumento)
   WHERE movibancoid = p_movibancoid;
  PERFORM frecalculachequera(v.chequeraid);
  PERFORM frecalculachequera(p_chequeraid);
  RETURN p_movibancoid;
END
$$;

-- A cheque's number is its digits, whole: "CH-000042", "CH 42", " 42 " or
-- a bare 42 read as 42. A text with anything else among or after them
-- ("42.", "4,2", "4 2") is no number (NULL), nor is a text without digits:
-- a number is never read from part of what was typed.
CREATE FUNCTION fnumerocheque(p_numero text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT (substring(coalesce(p_numero, '') FROM '^\s*(?:[A-Za-z]+\s*-?\s*)?([0-9]+)\s*$'))::numeric
$$;
REVOKE EXECUTE ON FUNCTION fnumerocheque(text) FROM PUBLIC;

-- A cheque number is used once per bank account (cancelled cheques keep
-- theirs), and the account's counter moves past a number typed by hand.
-- Numbers compare by their value, as fnumerocheque reads them: "05001",
-- "5001" and "CH-5001" are one cheque. A number that is not its digits
-- whole, or beyond the highest the account's counter holds (2,147,483,647),
-- is refused. The caller holds the account's row (fbloqueachequera), so two
-- sessions never take the same number at once. An edited cheque that keeps
-- its account and number is not asked again (an older database may hold
-- two spellings of one number, written before they compared by value, or
-- a number written before it had to be its digits).
CREATE FUNCTION fvalidacheque(p_movibancoid integer, p_chequeraid integer, p_numero text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_n numeric := fnumerocheque(p_numero);
  v_otro text;
BEGIN
  IF coalesce(btrim(p_numero), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el numero del cheque';
  END IF;
  IF EXISTS (SELECT 1 FROM movibancor e
              WHERE e.movibancoid = p_movibancoid AND e.chequeraid = p_chequeraid AND e.tipomovimiento = 'CH'
                AND btrim(e.numero) = btrim(p_numero)) THEN
    RETURN;
  END IF;
  IF v_n IS NULL THEN
    RAISE EXCEPTION 'El numero de cheque "%" no es valido: se escribe con sus digitos, sin puntos, comas ni espacios entre ellos (por ejemplo 5001 o CH-5001)',
      btrim(p_numero);
  END IF;
  IF v_n > 2147483647 THEN
    RAISE EXCEPTION 'El numero de cheque % pasa del mas alto que lleva una chequera (2147483647)', btrim(p_numero);
  END IF;
  SELECT btrim(r.numero) INTO v_otro FROM movibancor r
   WHERE r.chequeraid = p_chequeraid AND r.tipomovimiento = 'CH' AND r.movibancoid <> coalesce(p_movibancoid, 0)
     AND fnumerocheque(r.numero) = v_n
   ORDER BY r.movibancoid
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El cheque % ya fue registrado en la chequera %', btrim(p_numero), p_chequeraid
      USING DETAIL = format('Ya esta registrado como %s: un numero de cheque se usa una vez, se escriba como se escriba',
                            v_otro);
  END IF;
  IF v_n < 2147483647 THEN
    UPDATE chequera SET nocheque = greatest(nocheque, v_n::integer + 1) WHERE chequeraid = p_chequeraid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacheque(integer,integer,text) FROM PUBLIC;

CREATE FUNCTION imovibancor(p_columna1 integer, p_columna2 integer, p_columna3 integer, p_serie text,
    p_columna5 integer, p_fecha date, p_periodoid integer, p_polizaid integer, p_chequeraid integer,
    p_movipolizacargo integer, p_movipolizaabono integer, p_columna15 text, p_numero text,
    p_beneficiario text, p_tipomovimiento text, p_importe numeric) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_sucursal integer;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(401);
  PERFORM fverificaimportes(p_importe);
  PERFORM fverificafechas(p_fecha);
  p_serie := fverificaserie(p_serie);
  PERFORM fvalidamovibanco(p_fecha, p_tipomovimiento, p_importe, false);
  PERFORM fverificapolizamovimiento(p_polizaid, NULL);
  v_sucursal := fbloqueachequera(p_chequeraid);
  IF btrim(p_tipomovimiento) = 'CH' THEN
    PERFORM fvalidacheque(NULL, p_chequeraid, p_numero);
  END IF;
  INSERT INTO movibancor(columna1, columna2, columna3, serie, columna5, fecha, periodoid, polizaid,
                         chequeraid, movipolizacargo, movipolizaabono, sucursalid, columna15, numero,
                         beneficiario, tipomovimiento, importe)
  VALUES (coalesce(p_columna1, 0), coalesce(p_columna2, 0), coalesce(p_columna3, 0),
          rtrim(coalesce(p_serie, '')), coalesce(p_columna5, 0), p_fecha, coalesce(p_periodoid, 0),
          coalesce(p_polizaid, 0), p_chequeraid, coalesce(p_movipolizacargo, 0),
          coalesce(p_movipolizaabono, 0), v_sucursal, coalesce(p_columna15, ''),
          btrim(coalesce(p_numero, '')), coalesce(p_beneficiario, ''), btrim(p_tipomovimiento),
          round(p_importe, 2))
  RETURNING movibancoid INTO v_id;
  PERFORM frecalculachequera(p_chequeraid);
  RETURN v_id;
END
$$;

CREATE FUNCTION umovibancor(p_movibancoid integer, p_columna1 integer, p_columna2 integer,
    p_columna3 integer, p_serie text, p_columna5 integer, p_fecha date, p_periodoid integer,
    p_polizaid integer, p_chequeraid integer, p_movipolizacargo integer, p_movipolizaabono integer,
    p_columna15 text, p_numero text, p_beneficiario text, p_tipomovimiento text, p_importe numeric)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v movibancor%ROWTYPE;
  v_sucursal integer;
BEGIN
  PERFORM fverificapermiso(401);
  PERFORM fverificaimportes(p_importe);
  PERFORM fverificafechas(p_fecha);
  p_serie := fverificaserie(p_serie, (SELECT x.serie FROM movibancor x WHERE x.movibancoid = p_movibancoid));
  PERFORM fvalidamovibanco(p_fecha, p_tipomovimiento, p_importe, false);
  SELECT * INTO v FROM movibancor WHERE movibancoid = p_movibancoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el retiro %', p_movibancoid;
  END IF;
  PERFORM fbloqueachequera(c) FROM unnest(ARRAY[v.chequeraid, p_chequeraid]) c ORDER BY c;
  v_sucursal := fbloqueachequera(p_chequeraid);
  SELECT * INTO v FROM movibancor WHERE movibancoid = p_movibancoid FOR UPDATE;
  -- A loan's payment order is the disbursement's: changed by nobody here.
  IF EXISTS (SELECT 1 FROM dispersion d WHERE d.movibancoid = p_movibancoid AND d.reversoid = 0
                AND NOT EXISTS (SELECT 1 FROM dispersion r WHERE r.reversoid = d.dispersionid))
     AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El retiro % es la orden de pago que dispersó el %: no se modifica aquí (cancelarlo cancela también la dispersión del préstamo)',
      p_movibancoid, (SELECT fnombreprestamo(d.prestamoid) FROM dispersion d WHERE d.movibancoid = p_movibancoid
                       ORDER BY d.dispersionid LIMIT 1);
  END IF;
  PERFORM fverificapolizamovimiento(p_polizaid, v.polizaid);
  IF v.cancelado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta cancelado: no puede modificarse', p_movibancoid;
  END IF;
  IF v.conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta conciliado: no puede modificarse', p_movibancoid;
  END IF;
  IF btrim(p_tipomovimiento) = 'CH' THEN
    PERFORM fvalidacheque(p_movibancoid, p_chequeraid, p_numero);
  END IF;
  UPDATE movibancor SET columna1 = coalesce(p_columna1, 0), columna2 = coalesce(p_columna2, 0),
         columna3 = coalesce(p_columna3, 0), serie = rtrim(coalesce(p_serie, '')),
         columna5 = coalesce(p_columna5, 0), fecha = p_fecha, periodoid = coalesce(p_periodoid, 0),
         polizaid = coalesce(p_polizaid, 0), chequeraid = p_chequeraid,
         movipolizacargo = coalesce(p_movipolizacargo, 0),
         movipolizaabono = coalesce(p_movipolizaabono, 0), sucursalid = v_sucursal,
         columna15 = coalesce(p_columna15, ''), numero = btrim(coalesce(p_numero, '')),
         beneficiario = coalesce(p_beneficiario, ''), tipomovimiento = btrim(p_tipomovimiento),
         importe = round(p_importe, 2)
   WHERE movibancoid = p_movibancoid;
  PERFORM frecalculachequera(v.chequeraid);
  PERFORM frecalculachequera(p_chequeraid);
  RETURN p_movibancoid;
END
$$;

CREATE FUNCTION smovibancor(p_movibancoid integer) RETURNS SETOF vmovibancor
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT * FROM vmovibancor WHERE movibancoid = p_movibancoid
$$;

-- Cancels a deposit or a withdrawal by its id, together with its journal
-- entry (when it has one that is not cancelled yet), which records the
-- session's user as who cancelled it. A reconciled or
-- already cancelled movement is refused, and so is one whose entry falls
-- in a closed period. The account's balances follow.
-- A movement another operation wrote is undone whole or not at all:
--   * the transfer of a loan's payment order (the disbursement names it,
--     dispersion.movibancoid) undoes the disbursement with it, as the cash
--     desk undoes one (freversadispersion: refused once the loan has a
--     payment standing or paid off a renewed loan; the loan is then
--     cancelled, owing nothing);
--   * the cash desk's bank deposit (origin C) is refused: it is the
--     transaction's, and is cancelled with the folio at the cash desk,
--     which hands the money back where it came from.
--   * a transfer that names a loan (columna3) paid out by a payment order
--     whose disbursement names no transfer (one an earlier version wrote
--     without the link, which the upgrade could not find) is refused: its
--     cancellation would leave the loan paid out with its money back in
--     the bank. Once the database's administrator links the disbursement
--     to its transfer, cancelling the transfer undoes both.
CREATE FUNCTION pcancelamovibanco(p_movibancoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_chequera integer;
  v_conciliado integer;
  v_cancelado integer;
  v_poliza integer;
  v_deposito boolean := true;
  v_origen text;
  v_transaccion integer;
  v_dispersion integer;
  v_prestamo integer;
BEGIN
  PERFORM fverificapermiso(401);
  SELECT chequeraid INTO v_chequera FROM movibanco WHERE movibancoid = p_movibancoid;
  IF NOT FOUND THEN
    v_deposito := false;
    SELECT chequeraid INTO v_chequera FROM movibancor WHERE movibancoid = p_movibancoid;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'No existe el movimiento bancario %', p_movibancoid;
    END IF;
  END IF;
  PERFORM fbloqueachequera(v_chequera);
  IF v_deposito THEN
    SELECT conciliado, cancelado, polizaid, origen, transaccionid
      INTO v_conciliado, v_cancelado, v_poliza, v_origen, v_transaccion
      FROM movibanco WHERE movibancoid = p_movibancoid FOR UPDATE;
  ELSE
    SELECT conciliado, cancelado, polizaid INTO v_conciliado, v_cancelado, v_poliza
      FROM movibancor WHERE movibancoid = p_movibancoid FOR UPDATE;
  END IF;
  IF v_cancelado = 1 THEN
    RAISE EXCEPTION 'El movimiento % ya esta cancelado', p_movibancoid;
  END IF;
  IF v_conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta conciliado: no puede cancelarse', p_movibancoid;
  END IF;
  IF v_deposito AND v_origen = 'C' THEN
    RAISE EXCEPTION 'El movimiento % es el depósito a banco de la transacción % de la caja (folio %): se cancela en Caja, cancelando su folio, que devuelve el dinero a donde salió',
      p_movibancoid, v_transaccion,
      coalesce((SELECT string_agg(rtrim(f.serie) || '-' || f.numero, ', ' ORDER BY f.numero) FROM folio f
                 WHERE f.transaccionid = v_transaccion AND f.cancelado = 0), 'sin folio vigente');
  END IF;
  IF NOT v_deposito THEN
    SELECT d.dispersionid INTO v_dispersion FROM dispersion d
     WHERE d.movibancoid = p_movibancoid AND d.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM dispersion r WHERE r.reversoid = d.dispersionid);
    IF v_dispersion IS NOT NULL THEN
      -- The order's own undo: the loan's disbursement goes with its money.
      PERFORM freversadispersion(v_dispersion, coalesce(fseriesesion(), ''), 0);
    ELSE
      SELECT d.dispersionid, d.prestamoid INTO v_dispersion, v_prestamo
        FROM movibancor r JOIN dispersion d ON d.prestamoid = r.columna3
       WHERE r.movibancoid = p_movibancoid AND r.columna3 > 0 AND btrim(r.tipomovimiento) = 'TR'
         AND d.transaccionid = 0 AND d.movibancoid = 0 AND d.reversoid = 0 AND d.montodispersado > 0
         AND NOT EXISTS (SELECT 1 FROM dispersion x WHERE x.reversoid = d.dispersionid)
       ORDER BY d.dispersionid LIMIT 1;
      IF v_dispersion IS NOT NULL THEN
        RAISE EXCEPTION 'El movimiento % es una transferencia del %, pagado por orden de pago, y su dispersión (%) no está ligada a ningún movimiento del banco: cancelarlo dejaría el préstamo dispersado con su dinero de vuelta en el banco. El administrador de la base de datos liga la dispersión a su transferencia (dispersion.movibancoid); entonces cancelar la transferencia deshace también la dispersión',
          p_movibancoid, fnombreprestamo(v_prestamo), v_dispersion;
      END IF;
    END IF;
  END IF;
  IF v_deposito THEN
    UPDATE movibanco SET cancelado = 1 WHERE movibancoid = p_movibancoid;
  ELSE
    UPDATE movibancor SET cancelado = 1 WHERE movibancoid = p_movibancoid;
  END IF;
  IF v_poliza > 0 AND EXISTS (SELECT 1 FROM poliza WHERE polizaid = v_poliza AND cancelada = 0) THEN
    PERFORM fcancelapoliza(v_poliza, coalesce(fseriesesion(), ''));
  END IF;
  PERFORM frecalculachequera(v_chequera);
  RETURN p_movibancoid;
END
$$;

-- Marks a deposit or a withdrawal reconciled (1) or not (0); the account's
-- reconciled balance follows. A cancelled movement is not reconciled.
CREATE FUNCTION uconciliado(p_movibancoid integer, p_conciliado integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_chequera integer;
  v_cancelado integer;
  v_deposito boolean := true;
BEGIN
  PERFORM fverificapermiso(402);
  IF p_conciliado IS NULL OR p_conciliado NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El valor de conciliacion % no es valido', p_conciliado;
  END IF;
  SELECT chequeraid INTO v_chequera FROM movibanco WHERE movibancoid = p_movibancoid;
  IF NOT FOUND THEN
    v_deposito := false;
    SELECT chequeraid INTO v_chequera FROM movibancor WHERE movibancoid = p_movibancoid;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'No existe el movimiento bancario %', p_movibancoid;
    END IF;
  END IF;
  PERFORM fbloqueachequera(v_chequera);
  IF v_deposito THEN
    SELECT cancelado INTO v_cancelado FROM movibanco WHERE movibancoid = p_movibancoid FOR UPDATE;
  ELSE
    SELECT cancelado INTO v_cancelado FROM movibancor WHERE movibancoid = p_movibancoid FOR UPDATE;
  END IF;
  IF v_cancelado = 1 AND p_conciliado = 1 THEN
    RAISE EXCEPTION 'El movimiento % esta cancelado: no puede conciliarse', p_movibancoid;
  END IF;
  IF v_deposito THEN
    UPDATE movibanco SET conciliado = p_conciliado WHERE movibancoid = p_movibancoid;
  ELSE
    UPDATE movibancor SET conciliado = p_conciliado WHERE movibancoid = p_movibancoid;
  END IF;
  PERFORM frecalculachequera(v_chequera);
  RETURN p_movibancoid;
END
$$;

-- The journal entry of a bank movement (deposit or withdrawal), by the
-- movement's id, held as the entry's other reads are: a cancelled
-- movement shows the entry cancelled with it, and no other.
CREATE FUNCTION spolizamovimiento(p_movibancoid integer) RETURNS SETOF vpoliza
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT fverificapolizabanco(m.polizaid, false)
    FROM (SELECT d.polizaid FROM movibanco d WHERE d.movibancoid = p_movibancoid
          UNION ALL
          SELECT r.polizaid FROM movibancor r WHERE r.movibancoid = p_movibancoid) m;
  SELECT p.* FROM vpoliza p
   WHERE p.polizaid = (SELECT m.polizaid FROM movibanco m WHERE m.movibancoid = p_movibancoid
                       UNION ALL
                       SELECT r.polizaid FROM movibancor r WHERE r.movibancoid = p_movibancoid
                       LIMIT 1)
$$;
