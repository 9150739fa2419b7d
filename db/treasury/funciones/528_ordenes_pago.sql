-- Loans paid out through the bank's payment orders ("Ordenes de pago
-- bancomer"), and the contract a deposit upload line goes to.

-- ---------------------------------------------------------------- payment orders

-- An authorised loan waiting for its money: status 2, not disbursed, not
-- paid by a live cheque or transfer of the bank movements, and not the
-- renewal of a loan still in force (its pay-off is made at the cash desk,
-- which nets it from the money handed out).
CREATE FUNCTION fprestamoporordenpago(p_prestamoid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (
    SELECT 1 FROM prestamo p
     WHERE p.prestamoid = p_prestamoid
       AND p.estatus = 2
       AND p.fechadispersion IS NULL
       AND NOT EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p.prestamoid)
       AND NOT EXISTS (SELECT 1 FROM movibancor r
                        WHERE r.cancelado = 0 AND r.tipomovimiento IN ('CH', 'TR') AND r.columna3 = p.prestamoid)
       AND NOT (p.tipoorigen = 1 AND p.prestamoorigenid > 0
                AND EXISTS (SELECT 1 FROM prestamo o WHERE o.prestamoid = p.prestamoorigenid AND o.estatus IN (3, 6))))
$$;
REVOKE EXECUTE ON FUNCTION fprestamoporordenpago(integer) FROM PUBLIC;

-- The loans a payment order can pay out, of a branch and a group (0: all),
-- with the fields of the bank's payment-order file already composed (the
-- bank's exact layout is not at hand: a documented best effort, fields as
-- text, nothing padded):
--   0 TIPO DE OPERACION "A" (a new order)      1 REFERENCIA the loan number
--   2 CLAVE DEL PROVEEDOR the institution's RFC 3 TIPO DE SERVICIO "OP"
--   4 CODIGO DE OPERACION "01"                 5 TIPO CUENTA "00" (paid in cash)
--   6 DIVISA "MXP"                             7 IMPORTE "12,500.00"
--   8 TIPO DE CONFIRMACION "1"                 9 NOMBRE DEL BENEFICIARIO the member
--  10 CLAVE DE IDENTIFICACION the member's key (its id when it has none)
--  11-13 FECHA DE PAGO, DE VENCIMIENTO (15 days later) and DE CADUCIDAD
--        (30 days later), dd/mm/yyyy; the payment is due on the delivery
--        date, or today when that has passed
--  14 MAIL the member's e-mail              15 "PRESTAMO " and its number
--  16 the loan product                       17 the institution
-- then 18 the tick (0), 19 the member's savings contract of the loan
-- product's savings product (active, lowest id; 0 for none), 20 the loan,
-- 21 0, 22 the member, 23 the amount, 24 the group, 25 the delivery date,
-- 26 the group's name, 27 the promoter, 28 the request number. By loan id.
CREATE FUNCTION sopbancomer(p_sucursalid integer, p_grupoid integer)
RETURNS TABLE(tipooperacion text, referencia text, claveproveedor text, tiposervicio text,
              codigooperacion text, tipocuenta text, divisa text, importetexto text, tipoconfirmacion text,
              beneficiario text, clavebeneficiario text, fechapago text, fechavencimiento text,
              fechacaducidad text, mail text, leyendacargo1 text, leyendacargo2 text, leyendaabono text,
              marca integer, contratoid integer, prestamoid integer, productopid integer, clienteid integer,
              importe numeric, grupoid integer, fechaentrega date, grupo text, promotor text,
              nosolicitud integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT 'A', coalesce(nullif(p.noprestamo, ''), 'SOL-' || p.nosolicitud)::text,
         coalesce(s.rfc, '')::text, 'OP', '01', '00', 'MXP', fformatoimporte(p.monto), '1',
         fformatounir(ARRAY[c.nombre, c.paterno, c.materno]),
         coalesce(nullif(btrim(c.clave), ''), p.clienteid::text)::text,
         fformatofecha(f.pago), fformatofecha(f.pago + 15), fformatofecha(f.pago + 30),
         coalesce(c.correoelectronico, '')::text, 'PRESTAMO ' || p.noprestamo,
         coalesce(pa.descripcion, '')::text, coalesce(nullif(btrim(s.razonsocial), ''), s.nombre, '')::text,
         0,
         coalesce((SELECT k.contratoid FROM contrato k
                    WHERE k.clienteid = p.clienteid AND k.producto = pa.productop
                      AND k.estatuscontratoid IN (1, 4)
                    ORDER BY k.contratoid LIMIT 1), 0),
         p.prestamoid, 0, p.clienteid, p.monto, p.grupoid, p.fechaentrega,
         coalesce(g.nombre, '')::text, p.promotor::text, p.nosolicitud
    FROM prestamo p
    JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN sucursal s ON s.sucursalid = p.sucursalid
    LEFT JOIN grupo g ON g.grupoid = p.grupoid
    CROSS JOIN LATERAL (SELECT greatest(p.fechaentrega, current_date) AS pago) f
   WHERE p.estatus = 2
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND (coalesce(p_grupoid, 0) = 0 OR p.grupoid = p_grupoid)
     AND fprestamoporordenpago(p.prestamoid)
   ORDER BY p.prestamoid
$$;

-- Pays out an authorised loan by a payment order of the bank account
-- p_chequeraid, inside the caller's transaction:
--   * the disbursement itself is fdispersaprestamo's (same checks: the
--     loan's member and amount, a loan disbursed already is refused);
--   * a journal entry of type "E" dated p_fecha, in the open period of the
--     account's branch: debit the loan product's current-portfolio account
--     ("Activo Vigente"), credit the bank account's ledger account, both
--     for the loan's amount;
--   * a transfer ("TR") withdrawal of the bank account for the loan's
--     amount, naming the member (columna1), the loan (columna3) and the
--     entry, numbered "OP-" and the loan number.
--     The disbursement names it (dispersion.movibancoid): cancelling the
--     transfer in the bank movements undoes the disbursement whole
--     (pcancelamovibanco), the order's own undo.
-- Needs the permission of the bank movements (module 401). The money
-- leaves the bank, not a till: the disbursement carries no cash
-- transaction, and a transaction number given is refused (a number
-- carries only the lines of what drew it). Returns the disbursement, the
-- withdrawal and the entry.
CREATE FUNCTION fdispersacreditoopbancomer(p_transaccionid integer, p_clienteid integer,
    p_referenciaid integer, p_contratoid integer, p_usuario text, p_fecha date, p_producto text,
    p_monto numeric, p_efectivo numeric, p_prestamoid integer, p_montodispersar numeric,
    p_chequeraid integer)
RETURNS TABLE(dispersionid integer, movibancoid integer, polizaid integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_fecha     date := coalesce(p_fecha, current_date);
  v_sucursal  integer;
  v_chequera  chequera%ROWTYPE;
  v_p         prestamo%ROWTYPE;
  v_activo    text;
  v_nombre    text;
  v_periodo   integer;
  v_concepto  text;
  v_poliza    integer;
  v_abono     integer;
  v_disp      integer;
  v_mov       integer;
BEGIN
  PERFORM fverificapermiso(401);
  PERFORM fverificaimportes(p_monto, p_efectivo, p_montodispersar);
  PERFORM fverificafechas(p_fecha);
  p_usuario := fverificaserie(p_usuario);
  IF coalesce(p_transaccionid, 0) <> 0 THEN
    RAISE EXCEPTION 'Una dispersión por orden de pago no es de la caja: no lleva número de transacción (se dio el %)',
      p_transaccionid;
  END IF;
  -- The loan (a tranche's loan before it) comes before the account's
  -- numbering in the lock order.
  PERFORM fbloqueadispersion(p_prestamoid);
  v_sucursal := fbloqueachequera(p_chequeraid);
  SELECT * INTO v_chequera FROM chequera c WHERE c.chequeraid = p_chequeraid;
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF NOT fprestamoporordenpago(p_prestamoid) THEN
    RAISE EXCEPTION 'El % no está pendiente de dispersar por orden de pago', fnombreprestamo(p_prestamoid);
  END IF;
  SELECT d.dispersionid INTO v_disp
    FROM fdispersaprestamo(0, p_clienteid, p_referenciaid, p_contratoid, p_usuario, v_fecha,
                          p_producto, p_monto, p_efectivo, p_prestamoid, p_montodispersar) d;

  SELECT btrim(pa.cuentaactivovigente) INTO v_activo FROM productoa pa WHERE pa.clave = v_p.producto;
  IF coalesce(v_activo, '') = '' THEN
    RAISE EXCEPTION 'El producto % del préstamo % no tiene cuenta de activo vigente', v_p.producto, v_p.noprestamo;
  END IF;
  SELECT x.periodoid INTO v_periodo
    FROM fperiodoid(v_sucursal, extract(year FROM v_fecha)::integer, extract(month FROM v_fecha)::integer) x;
  IF v_periodo IS NULL THEN
    RAISE EXCEPTION 'No se encontro el periodo para la fecha % en la sucursal %, Verifique !!!',
      to_char(v_fecha, 'DD/MM/YYYY'), fnombresucursal(v_sucursal);
  END IF;
  SELECT fformatounir(ARRAY[c.nombre, c.paterno, c.materno]) INTO v_nombre
    FROM cliente c WHERE c.clienteid = v_p.clienteid;
  v_concepto := 'DISPERSION POR ORDEN DE PAGO DEL PRESTAMO ' || v_p.noprestamo;

  v_poliza := ipoliza(v_sucursal, p_usuario, v_periodo, v_fecha, 'E',
                      fnopolizasiguiente(v_sucursal, 'E', extract(year FROM v_fecha)::integer,
                                         extract(month FROM v_fecha)::integer),
                      0, '', v_concepto, NULL);
  PERFORM imovipoliza(v_sucursal, v_periodo, v_poliza, v_activo, v_p.monto, 0, left(v_p.noprestamo, 20),
                      left(v_concepto, 258), 0, '', '', 0, '', '');
  v_abono := imovipoliza(v_sucursal, v_periodo, v_poliza, v_chequera.cuenta, 0, v_p.monto, 'ORDEN DE PAGO',
                         left(v_concepto, 258), 0, '', '', 0, '', '');
  v_mov := imovibancor(v_p.clienteid, 0, v_p.prestamoid, p_usuario, 0, v_fecha, v_periodo, v_poliza,
                       p_chequeraid, 0, v_abono, '', left('OP-' || v_p.noprestamo, 20),
                       left(coalesce(v_nombre, ''), 100), 'TR', v_p.monto);
  UPDATE dispersion d SET movibancoid = v_mov WHERE d.dispersionid = v_disp;
  RETURN QUERY SELECT v_disp, v_mov, v_poliza;
END
$$;

-- ---------------------------------------------------------------- deposit upload

-- The contract a line of the deposit upload goes to: the member's active
-- contract (status 1 or 4) of the savings product, the lowest id; no row
-- when the member has none.
CREATE FUNCTION fcontratocargadep(p_clienteid integer, p_producto text) RETURNS TABLE(contratoid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT c.contratoid FROM contrato c
   WHERE c.clienteid = p_clienteid AND c.producto = upper(btrim(coalesce(p_producto, '')))
     AND c.estatuscontratoid IN (1, 4)
   ORDER BY c.contratoid
   LIMIT 1
$$;
