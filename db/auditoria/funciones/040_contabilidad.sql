-- The books' invariants: entries and their lines, the entries operations
-- wrote, and the figures of closed months.

-- An applied entry balances: its lines' debits equal their credits, and it
-- has at least two lines, as every application asks (fpolizacuadrada). The
-- one entry applied without lines is an exercise's closing with nothing to
-- close (tipointerno C): no income nor expense to carry. An entry cancelled
-- once applied keeps the lines it was applied with, and so balances too; one
-- cancelled, or still being written, before its application holds no
-- figure of the books and may stand unbalanced.
CREATE FUNCTION auditoria.inv_poliza_cuadra() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'poliza', auditoria.clave('polizaid', p.polizaid::text),
         format('cargos %s, abonos %s, %s movimientos', auditoria.importe(coalesce(sum(m.cargo), 0)),
                auditoria.importe(coalesce(sum(m.abono), 0)), count(m.movipolizaid))
    FROM public.poliza p LEFT JOIN public.movipoliza m ON m.polizaid = p.polizaid
   WHERE p.fechaaplicacion IS NOT NULL
   GROUP BY p.polizaid
  HAVING coalesce(sum(m.cargo), 0) <> coalesce(sum(m.abono), 0)
      OR (count(m.movipolizaid) < 2 AND NOT (p.tipointerno = 'C' AND count(m.movipolizaid) = 0))
$$;
COMMENT ON FUNCTION auditoria.inv_poliza_cuadra() IS
  'Toda póliza aplicada cuadra: la suma de sus cargos es la de sus abonos, con dos movimientos o más (solo el cierre de un ejercicio sin nada que cerrar se aplica sin movimientos)';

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

-- A line is of its entry: of its entry's period and of its entry's branch.
-- The books add a branch's lines by the line's own branch and period, so a
-- line of another branch or period would count in months its entry's
-- rules never saw.
CREATE FUNCTION auditoria.inv_movipoliza_de_su_poliza() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'movipoliza', auditoria.clave('movipolizaid', m.movipolizaid::text),
         format('periodo %s y sucursal %s; su poliza %s: periodo %s y sucursal %s', m.periodoid, m.sucursalid,
                p.polizaid, p.periodoid, p.sucursalid)
    FROM public.movipoliza m JOIN public.poliza p ON p.polizaid = m.polizaid
   WHERE m.periodoid <> p.periodoid OR m.sucursalid <> p.sucursalid
$$;
COMMENT ON FUNCTION auditoria.inv_movipoliza_de_su_poliza() IS
  'Cada línea de póliza es del periodo y de la sucursal de su póliza';

-- The entry an operation wrote says what the operation moved. Every bank
-- movement (a deposit, movibanco, or a withdrawal, movibancor) carries the
-- entry written for it while it stands: the entry exists, is of the bank
-- account's branch and is not cancelled; the line the movement names is of
-- that entry, on the bank account's ledger account (chequera.cuenta), with
-- the movement's amount on the movement's side (a deposit's debit, a
-- withdrawal's credit, the other side named by none); no other movement
-- names the same entry; and a cancelled movement's entry is cancelled. Of
-- the operations that write their whole entry themselves:
--   * the cash desk's bank deposit (movibanco origen C) is what its
--     transaction's tabulation received, and its entry is two lines of
--     that amount: the bank's debit and the till's credit;
--   * a loan's payment order (the transfer, movibancor, a disbursement
--     names) pays the loan's amount, and its entry is two lines of it: the
--     loan's debit and the bank's credit.
-- (A journal line to a bank's ledger account needs no movement: the
-- accountant's entries are his own.)
CREATE FUNCTION auditoria.inv_poliza_operacion() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  WITH movimientos AS (
    SELECT 'movibanco'::text AS tabla, m.movibancoid, true AS deposito, m.polizaid, m.chequeraid,
           m.movipolizacargo AS nombrada, m.movipolizaabono AS otra, m.importe, m.cancelado,
           m.origen = 'C' AND m.transaccionid > 0 AS caja, m.transaccionid, NULL::integer AS prestamoid
      FROM public.movibanco m
    UNION ALL
    SELECT 'movibancor', r.movibancoid, false, r.polizaid, r.chequeraid, r.movipolizaabono, r.movipolizacargo,
           r.importe, r.cancelado, false, 0,
           (SELECT min(d.prestamoid) FROM public.dispersion d WHERE d.movibancoid = r.movibancoid AND d.movibancoid > 0)
      FROM public.movibancor r
  ), revisados AS (
    SELECT m.tabla, m.movibancoid,
           CASE
             WHEN m.cancelado = 1 THEN
               CASE WHEN p.cancelada = 0 THEN format('cancelado y su poliza %s no', p.polizaid) END
             WHEN p.polizaid IS NULL THEN format('no tiene su poliza (polizaid %s)', m.polizaid)
             WHEN p.cancelada = 1 THEN format('su poliza %s esta cancelada', p.polizaid)
             WHEN p.sucursalid <> c.sucursalid THEN
               format('su poliza %s es de la sucursal %s y su cuenta de banco de la %s', p.polizaid, p.sucursalid,
                      c.sucursalid)
             WHEN EXISTS (SELECT 1 FROM movimientos o WHERE o.polizaid = m.polizaid AND o.movibancoid <> m.movibancoid)
               THEN format('su poliza %s es tambien de otro movimiento', p.polizaid)
             WHEN l.movipolizaid IS NULL OR l.polizaid <> p.polizaid OR m.otra <> 0 THEN
               format('no nombra su partida de banco de la poliza %s', p.polizaid)
             WHEN rtrim(l.cuenta) <> rtrim(c.cuenta) THEN
               format('su partida de banco va a la cuenta %s y el banco lleva la %s', rtrim(l.cuenta), rtrim(c.cuenta))
             WHEN (CASE WHEN m.deposito THEN l.cargo ELSE l.abono END) <> m.importe
               OR (CASE WHEN m.deposito THEN l.abono ELSE l.cargo END) <> 0 THEN
               format('importe %s, su partida de banco cargo %s abono %s', auditoria.importe(m.importe),
                      auditoria.importe(l.cargo), auditoria.importe(l.abono))
             WHEN m.caja AND m.importe <> t.tabulado THEN
               format('importe %s, la tabulacion de su transaccion %s recibio %s', auditoria.importe(m.importe),
                      m.transaccionid, auditoria.importe(t.tabulado))
             WHEN m.prestamoid IS NOT NULL AND m.importe <> pr.monto THEN
               format('importe %s, el prestamo %s es de %s', auditoria.importe(m.importe), m.prestamoid,
                      auditoria.importe(pr.monto))
             WHEN (m.caja OR m.prestamoid IS NOT NULL)
              AND (s.lineas <> 2 OR s.cargos <> m.importe OR s.abonos <> m.importe) THEN
               format('importe %s, su poliza %s: %s movimientos, cargos %s, abonos %s', auditoria.importe(m.importe),
                      p.polizaid, s.lineas, auditoria.importe(s.cargos), auditoria.importe(s.abonos))
           END AS detalle
      FROM movimientos m
      LEFT JOIN public.poliza p ON p.polizaid = m.polizaid AND m.polizaid > 0
      LEFT JOIN public.chequera c ON c.chequeraid = m.chequeraid
      LEFT JOIN public.movipoliza l ON l.movipolizaid = m.nombrada AND m.nombrada > 0
      LEFT JOIN public.prestamo pr ON pr.prestamoid = m.prestamoid
      LEFT JOIN LATERAL (SELECT count(*) AS lineas, coalesce(sum(x.cargo), 0) AS cargos,
                                coalesce(sum(x.abono), 0) AS abonos
                           FROM public.movipoliza x WHERE x.polizaid = p.polizaid) s ON true
      LEFT JOIN LATERAL (SELECT coalesce(sum(b.importe), 0) AS tabulado
                           FROM public.tabulacion b WHERE m.caja AND b.transaccionid = m.transaccionid) t ON true
  )
  SELECT r.tabla, auditoria.clave('movibancoid', r.movibancoid::text), r.detalle
    FROM revisados r
   WHERE r.detalle IS NOT NULL
$$;
COMMENT ON FUNCTION auditoria.inv_poliza_operacion() IS
  'La póliza de una operación dice lo que la operación movió: todo movimiento de banco vigente lleva su póliza vigente, cuya partida de banco va a la cuenta contable del banco con su importe; el depósito a banco de la caja es lo que recibió su tabulación y la orden de pago de un préstamo es su monto, cada una en una póliza de dos movimientos de ese importe; un movimiento cancelado lleva su póliza cancelada';

-- The months a closed month's rules hold for: a month closed by its own
-- closing (periodo.abierto = 0), and a month of a year a closing shuts
-- (its own or a later year's live closing entry, fejerciciocerrado), which
-- still reads open.
CREATE FUNCTION auditoria.meses_cerrados() RETURNS SETOF public.periodo
LANGUAGE sql STABLE AS $$
  SELECT pe.* FROM public.periodo pe
   WHERE pe.abierto = 0 OR public.fejerciciocerrado(pe.sucursalid, pe.ejercicio) IS NOT NULL
$$;

-- A month's four figures of an account, as the invariants print them.
CREATE FUNCTION auditoria.cifras(p_inicial numeric, p_cargos numeric, p_abonos numeric, p_final numeric)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_final IS NULL THEN 'nada'
              ELSE format('%s + %s - %s = %s', auditoria.importe(p_inicial), auditoria.importe(p_cargos),
                          auditoria.importe(p_abonos), auditoria.importe(p_final)) END
$$;

-- A closed month's stored balances (saldocuenta) are the figures its
-- applied entries give: for every account, its opening balance, debits,
-- credits and closing balance as the books' one rule works them now
-- (fsaldoscuenta, 550_saldos_sat.sql: every applied, not cancelled line of
-- the branch up to the month, by the chart's roll-up and natures). Nothing
-- written since its closing moved them: no entry of it or of an earlier
-- month, no cancellation, no change of the chart under its lines.
CREATE FUNCTION auditoria.inv_saldos_mes_cerrado() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'saldocuenta', auditoria.clave('periodoid', c.periodoid::text, 'cuenta', rtrim(d.cuenta)),
         format('guardado %s; las polizas dan %s',
                auditoria.cifras(d.g_inicial, d.g_cargos, d.g_abonos, d.g_final),
                auditoria.cifras(d.l_inicial, d.l_cargos, d.l_abonos, d.l_final))
    FROM auditoria.meses_cerrados() c
   CROSS JOIN LATERAL (
     SELECT coalesce(g.cuenta, l.cuenta) AS cuenta,
            g.saldoinicial AS g_inicial, g.cargos AS g_cargos, g.abonos AS g_abonos, g.saldofinal AS g_final,
            l.saldoinicial AS l_inicial, l.cargos AS l_cargos, l.abonos AS l_abonos, l.saldofinal AS l_final
       FROM (SELECT * FROM public.saldocuenta s WHERE s.periodoid = c.periodoid) g
       FULL JOIN public.fsaldoscuenta(c.sucursalid, c.ejercicio, c.periodo) l ON l.cuenta = g.cuenta
      WHERE (g.saldoinicial, g.cargos, g.abonos, g.saldofinal)
            IS DISTINCT FROM (l.saldoinicial, l.cargos, l.abonos, l.saldofinal)) d
$$;
COMMENT ON FUNCTION auditoria.inv_saldos_mes_cerrado() IS
  'Los saldos guardados de un periodo cerrado (o de un ejercicio cerrado) son los que dan sus pólizas aplicadas: saldo inicial, cargos, abonos y saldo final de cada cuenta';

-- A closed month's stored balances are what they were when it closed: the
-- figures its closing recorded (saldocierre: the month's own closing, its
-- exercise's, or what it held at the upgrade that began the record), account
-- by account.
CREATE FUNCTION auditoria.inv_saldos_al_cierre() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT 'saldocuenta', auditoria.clave('periodoid', c.periodoid::text, 'cuenta', rtrim(d.cuenta)),
         format('guardado %s; al cierre %s',
                auditoria.cifras(d.g_inicial, d.g_cargos, d.g_abonos, d.g_final),
                auditoria.cifras(d.r_inicial, d.r_cargos, d.r_abonos, d.r_final))
    FROM auditoria.meses_cerrados() c
   CROSS JOIN LATERAL (
     SELECT coalesce(g.cuenta, r.cuenta) AS cuenta,
            g.saldoinicial AS g_inicial, g.cargos AS g_cargos, g.abonos AS g_abonos, g.saldofinal AS g_final,
            r.saldoinicial AS r_inicial, r.cargos AS r_cargos, r.abonos AS r_abonos, r.saldofinal AS r_final
       FROM (SELECT * FROM public.saldocuenta s WHERE s.periodoid = c.periodoid) g
       FULL JOIN (SELECT * FROM public.saldocierre x WHERE x.periodoid = c.periodoid) r ON r.cuenta = g.cuenta
      WHERE (g.saldoinicial, g.cargos, g.abonos, g.saldofinal)
            IS DISTINCT FROM (r.saldoinicial, r.cargos, r.abonos, r.saldofinal)) d
$$;
COMMENT ON FUNCTION auditoria.inv_saldos_al_cierre() IS
  'Los saldos guardados de un periodo cerrado (o de un ejercicio cerrado) son los que tenía al cerrarse, como los registró su cierre';
