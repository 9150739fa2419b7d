-- What one line of a cash transaction's tabulation is worth. Every line is
-- cantidad x valor = importe (the table's CHECK), cantidad negative for
-- what the till hands out, valor above zero. Then, by instrument:
--   * cash (a note or coin: its instrument has a face value): valor is the
--     face value and cantidad whole pieces;
--   * REDONDEO (17): one line per transaction at most, cantidad 1 or -1,
--     worth less than the smallest coin of the institution's catalogue
--     (the cash instruments in pesos: 0.10 in ours). It is the cents the
--     count cannot give; anything more is money and is counted;
--   * a foreign currency (an instrument whose moneda is not MXN): cantidad
--     is the foreign amount and valor the day's rate in pesos kept in the
--     database (ftipocambio, for the branch, today: the day the money is
--     counted). The rate is kept to six decimals and the line's valor to
--     cents, so valor must be that rate rounded to cents, within half a
--     cent (|valor - rate| <= 0.005). A currency with no rate of the day
--     (only the dollar's is kept) is not taken;
--   * a cheque (16) carries its number and its bank; a transfer (15) its
--     reference (the number or the account it came from). cantidad is 1 or
--     -1 and valor the document's amount;
--   * any other instrument with no face value is not counted at the desk.
-- A refusal names the line's instrument and what is wrong.
CREATE FUNCTION fvalidalineatabulacion(p_sucursalid integer, p_i instrumento, p_cantidad numeric,
    p_valor numeric, p_numcheque text, p_banco text, p_nocuenta text, p_transaccionid integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_minima numeric;
  v_tasa   numeric;
BEGIN
  IF p_i.valor > 0 THEN
    IF p_valor <> p_i.valor THEN
      RAISE EXCEPTION 'El valor % no corresponde a % (valor %)',
        to_char(p_valor, 'FM999,999,990.00'), p_i.descripcion, to_char(p_i.valor, 'FM999,999,990.00');
    END IF;
    IF p_cantidad <> trunc(p_cantidad) THEN
      RAISE EXCEPTION 'Las piezas de % deben ser enteras (%)', p_i.descripcion, p_cantidad;
    END IF;
    RETURN;
  END IF;
  IF p_i.instrumentoid IN (15, 16, 17) AND abs(p_cantidad) <> 1 THEN
    RAISE EXCEPTION 'La línea de % lleva cantidad 1 (recibido) o -1 (entregado), no %',
      p_i.descripcion, p_cantidad;
  END IF;
  IF p_i.instrumentoid = 17 THEN
    SELECT min(i.valor) INTO v_minima FROM instrumento i
     WHERE i.valor > 0 AND i.moneda = 'MXN' AND i.tabulable = 1;
    IF v_minima IS NULL OR p_valor >= v_minima THEN
      RAISE EXCEPTION 'El redondeo de % es de la moneda más chica (%) o más: cuéntelo como efectivo',
        to_char(p_valor, 'FM999,999,990.00'), to_char(coalesce(v_minima, 0), 'FM999,999,990.00');
    END IF;
    IF EXISTS (SELECT 1 FROM tabulacion t
                WHERE t.transaccionid = p_transaccionid AND t.instrumentoid = 17) THEN
      RAISE EXCEPTION 'La transacción % ya tiene su línea de redondeo', p_transaccionid;
    END IF;
  ELSIF p_i.moneda <> 'MXN' THEN
    IF p_i.moneda = 'USD' THEN
      v_tasa := ftipocambio(current_date, p_sucursalid);
    END IF;
    IF v_tasa IS NULL THEN
      RAISE EXCEPTION 'No hay tipo de cambio de % para hoy: la línea de % no se puede recibir',
        p_i.moneda, p_i.descripcion;
    END IF;
    IF abs(p_valor - v_tasa) > 0.005 THEN
      RAISE EXCEPTION 'La línea de % va al tipo de cambio del día (%), no a %',
        p_i.descripcion, to_char(v_tasa, 'FM999,990.009999'), to_char(p_valor, 'FM999,999,990.00');
    END IF;
  ELSIF p_i.instrumentoid = 16 THEN
    IF btrim(coalesce(p_numcheque, '')) = '' OR btrim(coalesce(p_banco, '')) = '' THEN
      RAISE EXCEPTION 'El cheque de % no trae su número y su banco',
        to_char(p_valor, 'FM999,999,990.00');
    END IF;
  ELSIF p_i.instrumentoid = 15 THEN
    IF btrim(coalesce(p_numcheque, '')) = '' AND btrim(coalesce(p_nocuenta, '')) = '' THEN
      RAISE EXCEPTION 'La transferencia de % no trae su referencia (número o cuenta de origen)',
        to_char(p_valor, 'FM999,999,990.00');
    END IF;
  ELSE
    RAISE EXCEPTION 'El instrumento % no se recibe en caja', p_i.descripcion;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidalineatabulacion(integer,instrumento,numeric,numeric,text,text,text,integer) FROM PUBLIC;

-- One line of a transaction's tabulation (the rule above). Returns its id.
CREATE FUNCTION itabulacion(p_sucursalid integer, p_instrumentoid integer, p_cantidad numeric,
    p_valor numeric, p_importe numeric, p_numcheque text, p_banco text, p_nocuenta text,
    p_transaccionid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_cantidad numeric := round(p_cantidad, 2);
  v_valor    numeric := round(p_valor, 2);
  v_importe  numeric := round(p_importe, 2);
  v_i        instrumento%ROWTYPE;
  v_id       integer;
BEGIN
  PERFORM fverificapermiso(312);
  PERFORM fverificaimportes(p_cantidad, p_valor, p_importe);
  IF coalesce(p_transaccionid, 0) <= 0 THEN
    RAISE EXCEPTION 'La tabulación no tiene número de transacción';
  END IF;
  PERFORM fverificatransaccion(p_transaccionid, current_date);
  IF EXISTS (SELECT 1 FROM transaccion t
              WHERE t.transaccionid = p_transaccionid AND t.sucursalid <> p_sucursalid) THEN
    RAISE EXCEPTION 'La tabulación es de la sucursal % y la transacción % de otra sucursal', p_sucursalid, p_transaccionid
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_sucursalid;
  END IF;
  SELECT * INTO v_i FROM instrumento i WHERE i.instrumentoid = p_instrumentoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el instrumento %', p_instrumentoid;
  END IF;
  IF v_cantidad IS NULL OR v_cantidad = 0 THEN
    RAISE EXCEPTION 'No ha especificado la cantidad';
  END IF;
  IF v_valor IS NULL OR v_valor <= 0 THEN
    RAISE EXCEPTION 'El valor de la línea de % debe ser mayor a cero', v_i.descripcion;
  END IF;
  PERFORM fvalidalineatabulacion(p_sucursalid, v_i, v_cantidad, v_valor, p_numcheque, p_banco, p_nocuenta,
                                 p_transaccionid);
  IF v_importe IS NULL OR v_importe <> round(v_cantidad * v_valor, 2) THEN
    RAISE EXCEPTION 'El importe de la línea de % (%) no es la cantidad por el valor (%)',
      v_i.descripcion, to_char(coalesce(v_importe, 0), 'FM999,999,999,990.00'),
      to_char(round(v_cantidad * v_valor, 2), 'FM999,999,999,990.00');
  END IF;
  INSERT INTO tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, numcheque, banco,
                         nocuenta, transaccionid)
  VALUES (p_sucursalid, p_instrumentoid, v_cantidad, v_valor, v_importe, coalesce(p_numcheque, ''),
          coalesce(p_banco, ''), coalesce(p_nocuenta, ''), p_transaccionid)
  RETURNING tabulacionid INTO v_id;
  RETURN v_id;
END
$$;

-- The cash of a branch by instrument: every tabulation line added up
-- (change handed back counts negative). Instruments without lines are left
-- out.
CREATE FUNCTION scajasaldo(p_sucursalid integer)
RETURNS TABLE(instrumentoid integer, descripcion varchar, piezas numeric, importe numeric)
LANGUAGE sql STABLE AS $$
  SELECT i.instrumentoid, i.descripcion, sum(t.cantidad), sum(t.importe)
    FROM tabulacion t JOIN instrumento i ON i.instrumentoid = t.instrumentoid
   WHERE t.sucursalid = p_sucursalid
   GROUP BY i.instrumentoid, i.descripcion
   ORDER BY i.instrumentoid
$$;
REVOKE EXECUTE ON FUNCTION scajasaldo(integer) FROM PUBLIC;
