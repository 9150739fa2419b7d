-- The minimum catalogue of the supervisor's regulatory series (R01 A0111):
-- the balances of the chart at the end of one month, for one branch or for
-- every branch together (0).
--
-- The rule. Each account's balance is its final balance of the period by
-- the books' balance rule (fsaldoscuenta, 550_saldos_sat.sql), the same one
-- rule the trial balance reads: the applied, not cancelled journal lines
-- keyed up to the period, rolled up the chart, signed by the account's
-- nature (deudora: debits - credits; acreedora: credits - debits). It reads
-- the journal itself, not the stored balances of accrued or closed periods,
-- so an open month shows its balances as they stand. The accounts are those
-- the trial balance lists: every account with a figure up to the period
-- (the accounts whose four figures are all zero are left out), and only
-- those that reach a top account of the chart (acumula '<NINGUNA>'): an
-- account whose chain is broken belongs to no group.
--
-- The rows, each top account's group together (in account order of the
-- top account, its accounts in account order), then:
--   "SUB-TOTAL" after each group: the top account's own balance, which
--               already holds every account under it;
--   "TOTAL"     last: the control total of the books, the debit-nature
--               top accounts' subtotals less the credit-nature ones'
--               (assets + expenses - liabilities - capital - income, and
--               so for any further top accounts, as their nature says).
--               Every journal entry balances, so it is 0.00 whenever every
--               account with lines reaches a top account; a figure other
--               than 0.00 is what the accounts outside the groups (a
--               broken chain) hold, credit less debit. Balances of
--               different natures are never simply added.
-- The subtotal and total rows carry no account. saldo is a plain number
-- with two decimals ("-1500.00"); afectable is 1 for an account that takes
-- journal lines (catalogo.tipo 1), 0 for the others and for the subtotal
-- and total rows. A year outside 1900-2100 or a month outside 1-12 gives
-- no rows.
CREATE FUNCTION r01a0111(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta text, nombre text, saldo text, afectable integer)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(625);
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 2100
     OR p_periodo IS NULL OR p_periodo NOT BETWEEN 1 AND 12 THEN
    RETURN;
  END IF;
  RETURN QUERY
  WITH topes AS (
    SELECT k.subcuenta, k.cuenta AS tope
      FROM fcadenacuentas() k JOIN catalogo t ON t.cuenta = k.cuenta
     WHERE t.acumula = '<NINGUNA>'),
  filas AS (
    SELECT tp.tope AS grupo, rtrim(c.cuenta) AS cuenta, btrim(c.nombre)::text AS nombre, s.saldofinal,
           CASE WHEN c.tipo = 1 THEN 1 ELSE 0 END AS afectable, c.cuenta = tp.tope AS estope,
           CASE WHEN c.naturaleza = 0 THEN 1 ELSE -1 END AS signo
      FROM fsaldoscuenta(coalesce(p_sucursalid, 0), p_ejercicio, p_periodo) s
      JOIN catalogo c ON c.cuenta = s.cuenta
      JOIN topes tp ON tp.subcuenta = c.cuenta)
  SELECT x.cuenta, x.nombre, round(x.saldo, 2)::text, x.afectable
    FROM (SELECT f.grupo, 0 AS orden, f.cuenta, f.nombre, f.saldofinal AS saldo, f.afectable FROM filas f
          UNION ALL
          SELECT f.grupo, 1, '', 'SUB-TOTAL', f.saldofinal, 0 FROM filas f WHERE f.estope
          UNION ALL
          SELECT NULL, 2, '', 'TOTAL', coalesce(sum(f.signo * f.saldofinal), 0), 0 FROM filas f WHERE f.estope) x
   ORDER BY x.orden = 2, x.grupo COLLATE "C", x.orden, x.cuenta COLLATE "C";
END
$$;
