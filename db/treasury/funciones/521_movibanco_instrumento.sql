-- The 22 columns the client reads of a deposit, in its order; the last is
-- the instrument.
CREATE VIEW vmovibanco AS
  SELECT movibancoid, columna1, columna2, columna3, serie, columna5, fecha, periodoid, polizaid,
         chequeraid, movipolizacargo, movipolizaabono, conciliado, cancelado, sucursalid, columna15,
         numero, beneficiario, tipomovimiento, importe, transaccionid, instrumento
    FROM movibanco;

CREATE FUNCTION smovibanco(p_movibancoid integer) RETURNS SETOF vmovibanco
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT * FROM vmovibanco WHERE movibancoid = p_movibancoid
$$;

-- The instrument's name as the bank movement window lists it ("EFECTIVO",
-- "TRANSFERENCIA", "CHEQUE O DOCUMENTOS"); NULL when the deposit does not
-- say. The bank movement lists and the reconciliation show it as the
-- deposit's reference.
CREATE FUNCTION finstrumentobanco(p_instrumento numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_instrumento > 0 THEN 'EFECTIVO' WHEN p_instrumento = -1 THEN 'TRANSFERENCIA'
              WHEN p_instrumento = -2 THEN 'CHEQUE O DOCUMENTOS' END
$$;
REVOKE EXECUTE ON FUNCTION finstrumentobanco(numeric) FROM PUBLIC;
