-- One line of a transaction's tabulation. Returns its id.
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
  PERFORM fverificapermiso(301);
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
  IF v_i.valor > 0 THEN
    IF v_valor <> v_i.valor THEN
      RAISE EXCEPTION 'El valor % no corresponde a % (valor %)',
        to_char(v_valor, 'FM999,999,990.00'), v_i.descripcion, to_char(v_i.valor, 'FM999,999,990.00');
    END IF;
    IF v_cantidad <> trunc(v_cantidad) THEN
      RAISE EXCEPTION 'Las piezas de % deben ser enteras (%)', v_i.descripcion, v_cantidad;
    END IF;
  END IF;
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

-- The lines of a transaction's tabulation, in the order they were written.
CREATE FUNCTION stabulaciontransaccion(p_transaccionid integer) RETURNS SETOF tabulacion
LANGUAGE sql STABLE AS $$
  SELECT * FROM tabulacion WHERE transaccionid = p_transaccionid ORDER BY tabulacionid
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
