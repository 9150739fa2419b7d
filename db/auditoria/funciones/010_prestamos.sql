-- The loans' invariants: what went out under a loan, what was paid on it,
-- its payment table, the limits it was authorised within and its dates.
--
-- A payment (abono) or a payout (dispersion) stands when it is neither a
-- cancellation (reversoid above 0: the opposite row the cash desk writes)
-- nor cancelled (another row's reversoid names it).

-- What went out under a loan is never above its amount: its own standing
-- payouts and those of its tranche loans (the loans its tranches name).
CREATE FUNCTION auditoria.inv_prestamo_dispersado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  WITH salida AS (
    SELECT coalesce(m.prestamopadreid, d.prestamoid) AS prestamoid, d.montodispersado
      FROM public.dispersion d
      LEFT JOIN public.ministracion m ON m.prestamoid = d.prestamoid AND m.prestamoid > 0
     WHERE d.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM public.dispersion x WHERE x.reversoid = d.dispersionid))
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('monto %s, dispersado %s', auditoria.importe(p.monto), auditoria.importe(sum(s.montodispersado)))
    FROM public.prestamo p JOIN salida s ON s.prestamoid = p.prestamoid
   GROUP BY p.prestamoid, p.monto
  HAVING sum(s.montodispersado) > p.monto
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_dispersado() IS
  'Lo dispersado de un préstamo (sus dispersiones vigentes y las de sus ministraciones) no pasa de su monto';

-- A loan's paid capital (what its instalments record as paid) is the sum
-- of its standing payments' capital.
CREATE FUNCTION auditoria.inv_prestamo_capital_pagado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('capital pagado %s, abonos %s', auditoria.importe(t.pagado), auditoria.importe(b.capital))
    FROM public.prestamo p
    CROSS JOIN LATERAL (SELECT coalesce(sum(a.capitalpagado), 0) AS pagado
                          FROM public.amortizacion a WHERE a.prestamoid = p.prestamoid) t
    CROSS JOIN LATERAL (SELECT coalesce(sum(x.capital), 0) AS capital
                          FROM public.abono x
                         WHERE x.prestamoid = p.prestamoid AND x.reversoid = 0
                           AND NOT EXISTS (SELECT 1 FROM public.abono r WHERE r.reversoid = x.abonoid)) b
   WHERE t.pagado <> b.capital
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_capital_pagado() IS
  'El capital pagado de un préstamo (el de sus amortizaciones) es la suma del capital de sus abonos vigentes';

-- A paid-out loan's payment table adds up to its amount and the loan
-- matures on its last due date (current, paid off, written off, renewed,
-- restructured).
CREATE FUNCTION auditoria.inv_prestamo_calendario() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('monto %s, capital de la tabla %s; vencimiento %s, última amortización %s',
                auditoria.importe(p.monto), auditoria.importe(coalesce(sum(a.monto), 0)),
                p.fechavencimiento, coalesce(max(a.fecha)::text, 'ninguna'))
    FROM public.prestamo p LEFT JOIN public.amortizacion a ON a.prestamoid = p.prestamoid
   WHERE p.estatus IN (3, 4, 6, 8, 9)
   GROUP BY p.prestamoid, p.monto, p.fechavencimiento
  HAVING coalesce(sum(a.monto), 0) <> p.monto OR max(a.fecha) IS DISTINCT FROM p.fechavencimiento
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_calendario() IS
  'La tabla de amortización de un préstamo dispersado suma su monto de capital, y el préstamo vence en su última amortización';

-- Each instalment of a current or written-off loan charges its terms'
-- interest: the loan's rate of one period on the balance its period owes,
-- by the product's kind of table, by the payment tables' one rule
-- (public.fcalendarioregla).
CREATE FUNCTION auditoria.inv_amortizacion_interes() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'amortizacion', auditoria.clave('prestamoid', p.prestamoid::text, 'numero', r.numero::text),
         format('interés %s, su tasa sobre su saldo de %s da %s', auditoria.importe(r.interes),
                auditoria.importe(r.saldo), auditoria.importe(r.interesregla))
    FROM public.prestamo p CROSS JOIN LATERAL public.fcalendarioregla(p.prestamoid) r
   WHERE p.estatus IN (3, 6) AND r.interes <> r.interesregla
$$;
COMMENT ON FUNCTION auditoria.inv_amortizacion_interes() IS
  'Cada amortización de un préstamo vigente o castigado cobra el interés de sus condiciones: su tasa por periodo sobre el saldo de su periodo';

-- A live loan (authorised, current, written off) is within the limits it
-- was authorised under, as they stood then (prestamolimite): its
-- product's range and term, and its credit line's room.
CREATE FUNCTION auditoria.inv_prestamo_limite_autorizado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('monto %s, %s amortizaciones; producto de %s a %s, hasta %s; línea %s con %s disponibles',
                auditoria.importe(p.monto), p.noamortizaciones, auditoria.importe(l.montoinicial),
                auditoria.importe(l.montofinal), l.plazomaximo, l.lineaprestamoid,
                auditoria.importe(l.lineadisponible))
    FROM public.prestamo p JOIN public.prestamolimite l ON l.prestamoid = p.prestamoid
   WHERE p.estatus IN (2, 3, 6)
     AND ((l.montoinicial > 0 AND p.monto < l.montoinicial)
          OR (l.montofinal > 0 AND p.monto > l.montofinal)
          OR (l.plazomaximo > 0 AND p.noamortizaciones > l.plazomaximo)
          OR l.lineaprestamoid <> p.lineaprestamoid
          OR (l.lineaprestamoid > 0 AND p.monto > l.lineadisponible))
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_limite_autorizado() IS
  'Un préstamo autorizado, vigente o castigado está dentro del rango de su producto y del disponible de su línea de crédito como estaban al autorizarlo';

-- No loan is dated before its member's application.
CREATE FUNCTION auditoria.inv_prestamo_fecha_socio() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('fecha %s, solicitud del socio %s', p.fecha, c.fechasolicitud)
    FROM public.prestamo p JOIN public.cliente c ON c.clienteid = p.clienteid
   WHERE p.fecha < c.fechasolicitud
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_fecha_socio() IS
  'Ningún préstamo está fechado antes de la solicitud de ingreso de su socio';

-- No credit line is dated before its member's application.
CREATE FUNCTION auditoria.inv_lineaprestamo_fecha_socio() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'lineaprestamo', auditoria.clave('lineaprestamoid', l.lineaprestamoid::text),
         format('fecha %s, solicitud del socio %s', l.fecha, c.fechasolicitud)
    FROM public.lineaprestamo l JOIN public.cliente c ON c.clienteid = l.clienteid
   WHERE l.fecha < c.fechasolicitud
$$;
COMMENT ON FUNCTION auditoria.inv_lineaprestamo_fecha_socio() IS
  'Ninguna línea de crédito está fechada antes de la solicitud de ingreso de su socio';

-- A written-off loan's write-off is not dated before a payment it already
-- had when it was written off (a standing payment that moved money,
-- recorded before the write-off's line in the status history); what was
-- collected after the write-off is its recovery.
CREATE FUNCTION auditoria.inv_prestamo_castigo_fecha() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'prestamo', auditoria.clave('prestamoid', p.prestamoid::text),
         format('castigo %s, abono del %s', p.fechacastigo, max(b.fecha))
    FROM public.prestamo p
    JOIN public.abono b ON b.prestamoid = p.prestamoid
   WHERE p.fechacastigo IS NOT NULL
     AND b.fecha > p.fechacastigo AND b.total > 0 AND b.reversoid = 0
     AND NOT EXISTS (SELECT 1 FROM public.abono r WHERE r.reversoid = b.abonoid)
     AND b.registrado < coalesce((SELECT max(e.fechahora)::timestamptz FROM public.prestamoestatuscambio e
                                   WHERE e.prestamoid = p.prestamoid AND e.estatus = 6), 'infinity')
   GROUP BY p.prestamoid, p.fechacastigo
$$;
COMMENT ON FUNCTION auditoria.inv_prestamo_castigo_fecha() IS
  'El castigo de un préstamo no está fechado antes de un abono que ya tenía al castigarse';
