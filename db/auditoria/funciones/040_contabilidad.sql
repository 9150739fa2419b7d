-- The books' invariants: entries and their lines.

-- An applied entry balances: its lines' debits equal their credits.
CREATE FUNCTION auditoria.inv_poliza_cuadra() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'poliza', auditoria.clave('polizaid', p.polizaid::text),
         format('cargos %s, abonos %s', auditoria.importe(coalesce(sum(m.cargo), 0)),
                auditoria.importe(coalesce(sum(m.abono), 0)))
    FROM public.poliza p LEFT JOIN public.movipoliza m ON m.polizaid = p.polizaid
   WHERE p.fechaaplicacion IS NOT NULL
   GROUP BY p.polizaid
  HAVING coalesce(sum(m.cargo), 0) <> coalesce(sum(m.abono), 0)
$$;
COMMENT ON FUNCTION auditoria.inv_poliza_cuadra() IS
  'Toda póliza aplicada cuadra: la suma de sus cargos es la de sus abonos';

-- A line is an amount on one side: its debit or its credit, positive, the
-- other zero (a line of nothing is no line).
CREATE FUNCTION auditoria.inv_movipoliza_un_lado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'movipoliza', auditoria.clave('movipolizaid', m.movipolizaid::text),
         format('cargo %s, abono %s', auditoria.importe(m.cargo), auditoria.importe(m.abono))
    FROM public.movipoliza m
   WHERE NOT ((m.cargo > 0 AND m.abono = 0) OR (m.abono > 0 AND m.cargo = 0))
$$;
COMMENT ON FUNCTION auditoria.inv_movipoliza_un_lado() IS
  'Cada línea de póliza es un importe positivo de un solo lado: cargo o abono, el otro en cero';
