-- What every credit-bureau file shares: the accounts a file reports at a
-- date and where each stood then, and the way the files write dates,
-- amounts, texts and the payment manner. The bureau's manuals are not at
-- hand; where a code below is the bureau's, it is our best reading of its
-- published layouts.

-- A date as the persons' files write it: ddmmyyyy ('' for none).
CREATE FUNCTION fburofecha(p_fecha date) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(to_char(p_fecha, 'DDMMYYYY'), '')
$$;
REVOKE EXECUTE ON FUNCTION fburofecha(date) FROM PUBLIC;

-- An amount in whole pesos, rounded half up (1234.50 -> 1235, 1234.49 ->
-- 1234); none is 0.
CREATE FUNCTION fburopesos(p_monto numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT round(coalesce(p_monto, 0))::bigint::text
$$;
REVOKE EXECUTE ON FUNCTION fburopesos(numeric) FROM PUBLIC;

-- A text as the files carry it: capitals, blanks at the ends cut, runs of
-- blanks made one, and "|", tabs and line breaks (which would break the
-- file's fields or records) turned into blanks.
CREATE FUNCTION fburotexto(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(regexp_replace(upper(translate(coalesce(p_texto, ''), E'|\t\r\n', '    ')), ' +', ' ', 'g'))
$$;
REVOKE EXECUTE ON FUNCTION fburotexto(text) FROM PUBLIC;

-- The payment manner (MOP) of an account by its days in arrears at the
-- cut-off: 01 current, 02 1-29, 03 30-59, 04 60-89, 05 90-119, 06 120-149,
-- 07 150-364, 96 365 or more.
CREATE FUNCTION fburomop(p_dias integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_dias, 0) <= 0 THEN '01' WHEN p_dias < 30 THEN '02' WHEN p_dias < 60 THEN '03'
              WHEN p_dias < 90 THEN '04' WHEN p_dias < 120 THEN '05' WHEN p_dias < 150 THEN '06'
              WHEN p_dias < 365 THEN '07' ELSE '96' END
$$;
REVOKE EXECUTE ON FUNCTION fburomop(integer) FROM PUBLIC;

-- The payment frequency of the persons' files by the loan's days between
-- instalments: S weekly (up to 7), K fortnightly (up to 14), Q
-- semi-monthly (up to 15), M monthly (up to 31), B every two months (up to
-- 62), T quarterly (up to 92), H half-yearly (up to 183), A yearly beyond.
CREATE FUNCTION fburofrecuencia(p_periododias integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_periododias, 0) <= 7 THEN 'S' WHEN p_periododias <= 14 THEN 'K'
              WHEN p_periododias <= 15 THEN 'Q' WHEN p_periododias <= 31 THEN 'M'
              WHEN p_periododias <= 62 THEN 'B' WHEN p_periododias <= 92 THEN 'T'
              WHEN p_periododias <= 183 THEN 'H' ELSE 'A' END
$$;
REVOKE EXECUTE ON FUNCTION fburofrecuencia(integer) FROM PUBLIC;

-- The accounts a bureau file reports at the cut-off date D, of one branch
-- (0: every branch), of persons (p_moral false: members whose file is not
-- a company's) or of companies (p_moral true: personaid 2), and where each
-- stood at D. Every persons' file (Buró layouts 14, 13, base and partial,
-- their EXT and XML texts, Círculo) reads its accounts here, through
-- fburofisicas, so no two of them can list different borrowers.
--
-- Which accounts (the rule): every loan of the member is one account of
-- that member, whether it stands alone or is the member's loan inside a
-- group loan (grupoid > 0 and integranteid > 0). A group loan has no row of
-- its own: each member's loan in it is that member's debt, with that
-- member's own amounts, payments and dates, and is reported as the
-- member's account, exactly as the loan position at a date lists it:
--   * the loans open at D, by the rule of the loan position at a date
--     (fcarterafecha: delivered by D and in force, written off, or paid
--     off after D), with its figures;
--   * and the loans paid off (status 4, 8 or 9) from p_desde to D, which
--     that position leaves out: the account is closed in the file's period
--     and is reported once more, closed, with nothing owed.
-- p_desde is the first day of D's month for the monthly files, so a loan
-- paid off before that day is not reported.
--
-- Where each stood at D (amounts in cents; the files round them):
--   saldocapital   the capital balance (0 when paid off);
--   saldoactual    everything owed: the capital balance, the overdue
--                  interest, default interest, IVA and collection fee, and
--                  the interest to the day of the running instalment;
--   saldovencido   what the late instalments owe (totalvencido);
--   interes        the ordinary interest owed: overdue plus to the day;
--   dias, vencidas days late of the oldest late instalment, and how many
--                  are late (0 and 0 when paid off);
--   fechaincumplimiento  the due date of the oldest late instalment (D -
--                  dias), none when current;
--   fechacarteravencida  the day the account went past 90 days late (that
--                  due date + 90 days), none while 90 or fewer;
--   fechaultimoabono, montoultimoabono  the last payment at D
--                  (fultimoabono: a waiver without money is none) and what
--                  the payments of that date came to (their totals);
--   fechacierre    the payoff date, for the accounts paid off by D;
--   montopago      what one instalment comes to: the total of instalment 1;
--   castigado, reestructurado  as the loan position says (false for the
--                  closed accounts, which are not written off).
-- Rows by branch, member key and loan. One statement over the whole set:
-- the position is fcarterafecha's, worked once for every loan. In plpgsql,
-- planned anew for every call, so that the statement is planned for the
-- branch given: the loans paid off in the period are then those of its
-- branch, found by its index.
CREATE FUNCTION fburocuentas(p_sucursalid integer, p_desde date, p_fecha date, p_moral boolean)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, saldocapital numeric,
              saldoactual numeric, saldovencido numeric, interes numeric, dias integer, vencidas integer,
              fechaincumplimiento date, fechacarteravencida date, fechaultimoabono date,
              montoultimoabono numeric, fechacierre date, montopago numeric, castigado boolean,
              reestructurado boolean)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  WITH abiertos AS (
    SELECT c.prestamoid, c.sucursalid, c.clienteid, c.clave, c.saldocapital,
           c.saldocapital + c.interesvencido + c.moratorio + c.ivavencido + c.gastocobranza
             + c.interesdevengado AS saldoactual,
           c.totalvencido AS saldovencido, c.interesvencido + c.interesdevengado AS interes,
           c.dias, c.vencidas, c.castigado, c.reestructurado, NULL::date AS fechacierre
      FROM fcarterafecha(coalesce(p_sucursalid, 0), p_fecha) c
      JOIN cliente cl ON cl.clienteid = c.clienteid
     WHERE (cl.personaid = 2) = p_moral),
  cerrados AS (
    SELECT p.prestamoid, p.sucursalid, p.clienteid, cl.clave::text AS clave, 0.00 AS saldocapital,
           0.00 AS saldoactual, 0.00 AS saldovencido, 0.00 AS interes, 0 AS dias, 0 AS vencidas,
           false AS castigado, p.prestamoorigenid <> 0 AND p.tipoorigen = 2 AS reestructurado,
           p.fechaliquidacion AS fechacierre
      FROM prestamo p
      JOIN cliente cl ON cl.clienteid = p.clienteid
     WHERE p.estatus IN (4, 8, 9) AND p.fechaliquidacion BETWEEN p_desde AND p_fecha
       AND p.fechaentrega <= p_fecha AND (cl.personaid = 2) = p_moral
       AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)),
  cuentas AS (SELECT * FROM abiertos UNION ALL SELECT * FROM cerrados),
  -- each account's last payment (fultimoabono) and what the payments of
  -- that date that moved money came to (a reversal names the payment it
  -- undoes: the partial index of the reversals, reversoid > 0, finds it)
  ultimos AS (
    SELECT x.prestamoid, u.fecha,
           (SELECT sum(b.total) FROM abono b
             WHERE b.prestamoid = x.prestamoid AND b.fecha = u.fecha AND b.reversoid = 0 AND b.total > 0
               AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0))
             AS monto
      FROM cuentas x
      CROSS JOIN LATERAL fultimoabono(x.prestamoid, p_fecha) u
     WHERE u.fecha IS NOT NULL)
  SELECT x.prestamoid, x.sucursalid, x.clienteid, x.saldocapital, x.saldoactual, x.saldovencido, x.interes,
         x.dias, x.vencidas,
         CASE WHEN x.dias > 0 THEN p_fecha - x.dias END,
         CASE WHEN x.dias > 90 THEN p_fecha - x.dias + 90 END,
         u.fecha, coalesce(u.monto, 0.00), x.fechacierre, coalesce(a.total, 0.00), x.castigado, x.reestructurado
    FROM cuentas x
    LEFT JOIN ultimos u ON u.prestamoid = x.prestamoid
    LEFT JOIN amortizacion a ON a.prestamoid = x.prestamoid AND a.numero = 1
   ORDER BY x.sucursalid, x.clave, x.prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION fburocuentas(integer,date,date,boolean) FROM PUBLIC;
