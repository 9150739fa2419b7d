-- The cash desk's bank deposit: when the money a cash transaction received
-- goes to one of the institution's bank accounts instead of the till, the
-- cash desk registers the transaction and then calls this function, in the
-- same database transaction, which writes the whole deposit:
--
--   * the journal entry, type "I", tipointerno "P", of the transaction's
--     branch, dated the operation date, in its open period, numbered as the
--     next "I" of that period, number and internal number alike, in the
--     name of the session's user (a superuser: the code it passes), with
--     the concept the cash desk composes;
--   * its two lines for the amount: a debit to the bank account's ledger
--     account (chequera.cuenta) and a credit to the teller's cash account
--     (usuario.cuenta of the session's user), both with the reference and
--     the concept the cash desk composes; the accounts are the database's,
--     never the caller's;
--   * the deposit (movibanco): type "DE", beneficiary "ENTIDAD", origin
--     "C", linked to the entry, to its debit line and to the transaction,
--     with the instrument and the reference of what the tabulation
--     received: when it received only cash (notes, coins, a foreign
--     currency, the rounding), the cash instrument (the amount) and the
--     number "DEP"; when it received a cheque or a transfer, that document's
--     kind (-2 a cheque, which wins over a transfer, -1 a transfer) and, as
--     the number, the one document's reference (its number, or its account
--     when it has none; "DEP" when several documents came in).
--
-- The amount is what the transaction's tabulation received, net of what it
-- paid out (the sum of its tabulation lines, the rounding included), and
-- above 0; any other amount is refused, and so is a second deposit of the
-- same transaction. The transaction is the session user's own, of the
-- session's branch, dated as the cash desk allows (fverificatransaccion);
-- the bank account is of the transaction's branch. Returns the deposit and
-- the entry.
CREATE FUNCTION fdepositobancocaja(p_transaccionid integer, p_chequeraid integer, p_serie text,
    p_fecha date, p_importe numeric, p_concepto text, p_referencia text, p_conceptopartida text)
RETURNS TABLE(movibancoid integer, polizaid integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_serie    text;
  v_fecha    date;
  v_importe  numeric := round(p_importe, 2);
  v_t        transaccion%ROWTYPE;
  v_tabulado numeric;
  v_sucursal integer;
  v_chequera chequera%ROWTYPE;
  v_caja     text;
  v_periodo  periodo%ROWTYPE;
  v_numero   integer;
  v_poliza   integer;
  v_cargo    integer;
  v_mov      integer;
  v_instrumento numeric;
  v_numero_mov text;
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fverificaimportes(p_importe);
  PERFORM fverificafechas(p_fecha);
  v_serie := rtrim(fverificaserie(p_serie));
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  SELECT * INTO v_t FROM transaccion t WHERE t.transaccionid = p_transaccionid FOR UPDATE;
  IF NOT FOUND OR v_t.origen <> 'C' THEN
    RAISE EXCEPTION 'La transacción % no es de la caja: no se deposita a banco con ella', p_transaccionid;
  END IF;
  IF v_importe IS NULL OR v_importe <= 0 THEN
    RAISE EXCEPTION 'El depósito a banco debe ser mayor a cero: el importe es %',
      to_char(coalesce(v_importe, 0), 'FM999,999,999,990.00');
  END IF;
  SELECT coalesce(sum(x.importe), 0) INTO v_tabulado FROM tabulacion x WHERE x.transaccionid = p_transaccionid;
  IF v_tabulado <> v_importe THEN
    RAISE EXCEPTION 'El depósito a banco de la transacción % es de % y su tabulación recibió %: se deposita lo que se recibió',
      p_transaccionid, to_char(v_importe, 'FM999,999,999,990.00'), to_char(v_tabulado, 'FM999,999,999,990.00');
  END IF;
  IF EXISTS (SELECT 1 FROM movibanco m WHERE m.transaccionid = p_transaccionid AND m.cancelado = 0) THEN
    RAISE EXCEPTION 'La transacción % ya tiene su depósito a banco', p_transaccionid;
  END IF;

  v_sucursal := fbloqueachequera(p_chequeraid);
  SELECT * INTO v_chequera FROM chequera c WHERE c.chequeraid = p_chequeraid;
  IF v_sucursal <> v_t.sucursalid THEN
    RAISE EXCEPTION 'La cuenta de banco % es de la sucursal % y la transacción % de la sucursal %: la caja deposita en las cuentas de su sucursal',
      rtrim(v_chequera.nocuenta), fnombresucursal(v_sucursal), p_transaccionid, fnombresucursal(v_t.sucursalid);
  END IF;
  IF btrim(coalesce(v_chequera.cuenta, '')) = '' THEN
    RAISE EXCEPTION 'La cuenta de banco % no tiene cuenta contable', rtrim(v_chequera.nocuenta);
  END IF;
  SELECT rtrim(u.cuenta) INTO v_caja FROM usuario u WHERE rtrim(u.serie) = v_serie;
  IF coalesce(v_caja, '') = '' THEN
    RAISE EXCEPTION 'El usuario % no tiene cuenta contable de caja', v_serie;
  END IF;

  SELECT * INTO v_periodo FROM periodo pe
   WHERE pe.sucursalid = v_sucursal AND pe.ejercicio = extract(year FROM v_fecha)
     AND pe.periodo = extract(month FROM v_fecha);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No se encontro el periodo para la fecha % en la sucursal %, Verifique !!!',
      to_char(v_fecha, 'DD/MM/YYYY'), fnombresucursal(v_sucursal);
  END IF;
  v_periodo := fvalidaperiodoabierto(v_periodo.periodoid);
  v_numero := fsiguientenumeropoliza(v_sucursal, 'I', v_periodo.ejercicio, v_periodo.periodo);
  PERFORM freservanumeropoliza(NULL, v_sucursal, 'I', v_periodo, v_numero);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, numerointerno, tipointerno,
                     concepto, usuariomodifico)
  VALUES (v_sucursal, v_serie, v_periodo.periodoid, v_fecha, 'I', v_numero, v_numero, 'P',
          left(coalesce(p_concepto, ''), 257), v_serie)
  RETURNING poliza.polizaid INTO v_poliza;

  PERFORM fvalidamovipoliza(v_sucursal, v_chequera.cuenta, v_importe, 0, 0);
  PERFORM fvalidamovipoliza(v_sucursal, v_caja, 0, v_importe, 0);
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto)
  VALUES (v_sucursal, v_periodo.periodoid, v_poliza, rtrim(v_chequera.cuenta), v_importe, 0,
          left(coalesce(p_referencia, ''), 20), left(coalesce(p_conceptopartida, ''), 258))
  RETURNING movipoliza.movipolizaid INTO v_cargo;
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, referencia, concepto)
  VALUES (v_sucursal, v_periodo.periodoid, v_poliza, v_caja, 0, v_importe,
          left(coalesce(p_referencia, ''), 20), left(coalesce(p_conceptopartida, ''), 258));

  SELECT CASE WHEN count(*) = 0 THEN v_importe WHEN bool_or(x.instrumentoid = 16) THEN -2 ELSE -1 END,
         CASE WHEN count(*) = 1 THEN left(coalesce(nullif(btrim(min(x.numcheque)), ''),
                                                   nullif(btrim(min(x.nocuenta)), ''), 'DEP'), 20)
              ELSE 'DEP' END
    INTO v_instrumento, v_numero_mov
    FROM tabulacion x
   WHERE x.transaccionid = p_transaccionid AND x.instrumentoid IN (15, 16) AND x.importe > 0;
  v_mov := fimovibanco(0, 0, 0, v_serie, 0, v_fecha, v_periodo.periodoid, v_poliza, p_chequeraid, v_cargo, 0,
                       '', v_numero_mov, 'ENTIDAD', 'DE', v_importe, 'C', v_instrumento, p_transaccionid);
  RETURN QUERY SELECT v_mov, v_poliza;
END
$$;
