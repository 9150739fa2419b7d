-- The savings side's invariants: what every contract holds and pledges,
-- what its maturities paid against what its months accrued, and whose it
-- is.

-- A contract's balance is the money its live movements left in it: its
-- deposits less its withdrawals, leaving out a movement that a folio's
-- cancellation undid and the opposite line that undid it (reversoid).
-- A maturity's capital payout and its interest are movements like any
-- other, so nothing moves a balance without a movement that says so.
CREATE FUNCTION auditoria.inv_contrato_saldo_movimientos() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'contrato', auditoria.clave('contratoid', c.contratoid::text),
         format('saldo %s, movimientos %s', auditoria.importe(c.saldo), auditoria.importe(coalesce(m.neto, 0)))
    FROM public.contrato c
    LEFT JOIN (SELECT x.contratoid,
                      sum(CASE WHEN x.tipo = 'D' THEN x.monto ELSE -x.monto END) AS neto
                 FROM public.movimientoahorro x
                WHERE x.reversoid = 0
                  AND NOT EXISTS (SELECT 1 FROM public.movimientoahorro r
                                   WHERE r.reversoid = x.movimientoid AND r.reversoid > 0)
                GROUP BY x.contratoid) m ON m.contratoid = c.contratoid
   WHERE c.saldo <> coalesce(m.neto, 0)
$$;
COMMENT ON FUNCTION auditoria.inv_contrato_saldo_movimientos() IS
  'El saldo de cada contrato es la suma de sus movimientos vivos: depósitos menos retiros, sin los cancelados ni sus contrapartidas';

-- A contract holds at least what it pledges to loans that have not ended
-- (request, authorised, current, written off: fsaldocomprometido, the one
-- rule of a pledge): its disponible is never below zero.
CREATE FUNCTION auditoria.inv_contrato_cubre_garantia() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'contrato', auditoria.clave('contratoid', c.contratoid::text),
         format('saldo %s, comprometido %s', auditoria.importe(c.saldo), auditoria.importe(x.comprometido))
    FROM public.contrato c
   CROSS JOIN LATERAL (SELECT public.fsaldocomprometido(c.contratoid) AS comprometido) x
   WHERE c.estatuscontratoid <> 3 AND c.saldo < x.comprometido
$$;
COMMENT ON FUNCTION auditoria.inv_contrato_cubre_garantia() IS
  'Ningún contrato tiene menos saldo del que tiene comprometido en garantía de préstamos no terminados';

-- A cancelled contract holds nothing and pledges nothing: its money went
-- out and no loan still owed counts on it.
CREATE FUNCTION auditoria.inv_contrato_cancelado_vacio() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'contrato', auditoria.clave('contratoid', c.contratoid::text),
         format('cancelado con saldo %s, comprometido %s', auditoria.importe(c.saldo),
                auditoria.importe(x.comprometido))
    FROM public.contrato c
   CROSS JOIN LATERAL (SELECT public.fsaldocomprometido(c.contratoid) AS comprometido) x
   WHERE c.estatuscontratoid = 3 AND (c.saldo <> 0 OR x.comprometido <> 0)
$$;
COMMENT ON FUNCTION auditoria.inv_contrato_cancelado_vacio() IS
  'Un contrato cancelado no tiene saldo ni garantiza préstamo alguno';

-- A contract pledged to a loan that has not ended is the borrower's: a
-- guarantee pledges only the borrower's own contracts, and the contract
-- keeps its member while the pledge stands.
CREATE FUNCTION auditoria.inv_contrato_garantia_acreditado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'garantia', auditoria.clave('garantiaid', g.garantiaid::text),
         format('contrato %s del socio %s, préstamo %s del socio %s', g.contratoid, c.clienteid, p.prestamoid,
                p.clienteid)
    FROM public.garantia g
    JOIN public.prestamo p ON p.prestamoid = g.prestamoid
    JOIN public.contrato c ON c.contratoid = g.contratoid
   WHERE g.contratoid <> 0 AND p.estatus IN (1, 2, 3, 6) AND c.clienteid <> p.clienteid
$$;
COMMENT ON FUNCTION auditoria.inv_contrato_garantia_acreditado() IS
  'Un contrato en garantía de un préstamo no terminado es del acreditado de ese préstamo';

-- The months a processed term was accrued over add up to the gross its
-- maturity paid: the accrual of each month from the term's start to the
-- day its maturity was processed, by the investment's one rule
-- (fdevengoinversion, 421_contrato_consultas.sql), against
-- vencimientoinversion.bruto. A term is named by its start (maturity less
-- its days) and its maturity.
CREATE FUNCTION auditoria.inv_vencimiento_devengado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'vencimientoinversion', auditoria.clave('vencimientoinversionid', v.vencimientoinversionid::text),
         format('pagó %s, devengado en sus meses %s', auditoria.importe(v.bruto), auditoria.importe(d.devengado))
    FROM public.vencimientoinversion v
   CROSS JOIN LATERAL (
     SELECT coalesce(sum(x.interes), 0.00) AS devengado
       FROM generate_series(date_trunc('month', v.fechavencimiento - v.dias),
                            date_trunc('month', greatest(v.fecha, v.fechavencimiento)), interval '1 month') m(mes)
      CROSS JOIN LATERAL public.fdevengoinversion(v.contratoid, m.mes::date,
                                                  (m.mes + interval '1 month')::date - 1) x
      WHERE x.inicio = v.fechavencimiento - v.dias AND x.vencimiento = v.fechavencimiento) d
   WHERE d.devengado <> v.bruto
$$;
COMMENT ON FUNCTION auditoria.inv_vencimiento_devengado() IS
  'Lo que devengaron los meses de cada plazo de una inversión suma el interés bruto que pagó su vencimiento';

-- No contract is dated before its member's application: the file existed
-- when the contract was opened. A reinvested investment was opened on its
-- first term's start, which its processed maturities keep.
CREATE FUNCTION auditoria.inv_contrato_despues_solicitud() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'contrato', auditoria.clave('contratoid', c.contratoid::text),
         format('abierto el %s, solicitud del socio %s del %s', to_char(a.apertura, 'DD/MM/YYYY'), k.clienteid,
                to_char(k.fechasolicitud, 'DD/MM/YYYY'))
    FROM public.contrato c
    JOIN public.cliente k ON k.clienteid = c.clienteid
   CROSS JOIN LATERAL (SELECT least(c.fechacontrato,
                                    (SELECT min(v.fechavencimiento - v.dias) FROM public.vencimientoinversion v
                                      WHERE v.contratoid = c.contratoid)) AS apertura) a
   WHERE a.apertura < k.fechasolicitud
$$;
COMMENT ON FUNCTION auditoria.inv_contrato_despues_solicitud() IS
  'Ningún contrato tiene fecha anterior a la solicitud de su socio';
