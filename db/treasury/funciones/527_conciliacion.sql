-- Reconciliation of a bank account with the bank's statement, month by
-- month, and the movements report of an account.
--
-- Money rules (amounts in cents; cancelled movements count for nothing):
--   opening balance  = the account's initial balance (saldoinicial)
--                      + deposits - withdrawals dated before the period;
--   book balance     = opening balance + the period's deposits - the
--                      period's withdrawals;
--   pending items    = deposits and withdrawals dated up to the period's
--                      end that are not reconciled (earlier months'
--                      included): the bank has not shown them yet;
--   statement balance worked out from the books
--                    = book balance - pending deposits + pending withdrawals;
--   difference       = statement balance typed - statement balance worked out
--                      (0.00 when the account reconciles).
-- Worked example: initial 10,000.00; in the month a deposit of 2,000.00
-- (reconciled) and a cheque of 1,500.00 (not reconciled). Book balance
-- 10,500.00; pending cheque 1,500.00; worked-out statement 12,000.00; a
-- statement of 12,000.00 leaves a difference of 0.00.
--
-- An account is named by its bank account number (chequera.nocuenta), as
-- the windows list it; several checkbooks sharing a number count as one.

-- The first and the last day of a year and month (month 0: the whole
-- year); NULL for a year or month out of range.
CREATE FUNCTION fperiodofechas(p_ejercicio integer, p_periodo integer, OUT desde date, OUT hasta date)
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_ejercicio BETWEEN 1900 AND 9999 AND p_periodo BETWEEN 0 AND 12
              THEN make_date(p_ejercicio, greatest(p_periodo, 1), 1) END,
         CASE WHEN p_ejercicio BETWEEN 1900 AND 9999 AND p_periodo BETWEEN 1 AND 12
              THEN (make_date(p_ejercicio, p_periodo, 1) + interval '1 month' - interval '1 day')::date
              WHEN p_ejercicio BETWEEN 1900 AND 9999 AND p_periodo = 0
              THEN make_date(p_ejercicio, 12, 31) END
$$;

-- Every live movement of the checkbooks in `p_chequeras`, deposits as
-- debe and withdrawals as haber, with a deposit's instrument
-- (finstrumentobanco) as its reference, and otherwise the reference of the
-- entry's bank line.
CREATE FUNCTION fmovimientoschequeras(p_chequeras integer[])
RETURNS TABLE(movibancoid integer, sucursalid integer, fecha date, serie varchar, tipomovimiento varchar,
              numero varchar, beneficiario varchar, referencia varchar, debe numeric, haber numeric,
              conciliado integer)
LANGUAGE sql STABLE AS $$
  SELECT m.movibancoid, m.sucursalid, m.fecha, m.serie, m.tipomovimiento, m.numero, m.beneficiario,
         coalesce(finstrumentobanco(m.instrumento), l.referencia, '')::varchar, m.debe, m.haber, m.conciliado
    FROM (SELECT d.movibancoid, d.sucursalid, d.fecha, d.serie, d.tipomovimiento, d.numero, d.beneficiario,
                 CASE WHEN d.movipolizacargo > 0 THEN d.movipolizacargo ELSE d.movipolizaabono END AS linea,
                 d.importe AS debe, 0::numeric AS haber, d.instrumento, d.conciliado
            FROM movibanco d WHERE d.chequeraid = ANY (p_chequeras) AND d.cancelado = 0
          UNION ALL
          SELECT r.movibancoid, r.sucursalid, r.fecha, r.serie, r.tipomovimiento, r.numero, r.beneficiario,
                 CASE WHEN r.movipolizaabono > 0 THEN r.movipolizaabono ELSE r.movipolizacargo END,
                 0::numeric, r.importe, 0::numeric, r.conciliado
            FROM movibancor r WHERE r.chequeraid = ANY (p_chequeras) AND r.cancelado = 0) m
    LEFT JOIN movipoliza l ON l.movipolizaid = m.linea
$$;

-- The opening balance of the checkbooks before a date (rule above).
CREATE FUNCTION fsaldochequeras(p_chequeras integer[], p_antes date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT sum(c.saldoinicial) FROM chequera c WHERE c.chequeraid = ANY (p_chequeras)), 0)
         + coalesce((SELECT sum(m.debe - m.haber) FROM fmovimientoschequeras(p_chequeras) m
                      WHERE m.fecha < p_antes), 0)
$$;

-- The checkbooks of a bank account number.
CREATE FUNCTION fchequerasnocuenta(p_nocuenta text) RETURNS integer[]
LANGUAGE sql STABLE AS $$
  SELECT coalesce(array_agg(c.chequeraid ORDER BY c.chequeraid), '{}')
    FROM chequera c WHERE btrim(coalesce(p_nocuenta, '')) <> '' AND c.nocuenta = btrim(p_nocuenta)
$$;

REVOKE EXECUTE ON FUNCTION fperiodofechas(integer, integer), fmovimientoschequeras(integer[]),
  fsaldochequeras(integer[], date), fchequerasnocuenta(text) FROM PUBLIC;

-- ---------------------------------------------------------------- reconciliation

-- The month's live movements of a bank account with their reconciled flag
-- (1 reconciled) and, in every row, the opening balance (rule above).
-- Filters: branch (0 all), year and month (both needed), series ('' all),
-- account number (needed), order: 0 by date, 1 cheques first by their
-- number, then the rest by date. The statement balance is not used here
-- (rconciliacionxml takes it). No row without an account or a month.
CREATE FUNCTION sconciliacionbancaria(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_serie text, p_cuenta text, p_ordencheque integer, p_saldoedocta numeric)
RETURNS TABLE(movibancoid integer, sucursalid integer, fecha date, serie varchar, tipo varchar,
              numero varchar, beneficiario varchar, referencia varchar, debe numeric, haber numeric,
              conciliado integer, saldoinicial numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(402);
  SELECT fverificaimportes(p_saldoedocta);
  WITH c AS (SELECT fchequerasnocuenta(p_cuenta) AS ids),
       p AS (SELECT f.desde, f.hasta FROM fperiodofechas(p_ejercicio, p_periodo) f WHERE p_periodo > 0)
  SELECT m.movibancoid, m.sucursalid, m.fecha, m.serie, m.tipomovimiento, m.numero, m.beneficiario,
         m.referencia, m.debe, m.haber, m.conciliado, fsaldochequeras(c.ids, p.desde)
    FROM c, p, fmovimientoschequeras(c.ids) m
   WHERE m.fecha BETWEEN p.desde AND p.hasta
     AND (coalesce(p_sucursalid, 0) = 0 OR m.sucursalid = p_sucursalid)
     AND (coalesce(btrim(p_serie), '') = '' OR m.serie = btrim(p_serie))
   ORDER BY CASE WHEN coalesce(p_ordencheque, 0) = 1 AND m.tipomovimiento = 'CH' THEN 0 ELSE 1 END,
            CASE WHEN coalesce(p_ordencheque, 0) = 1 AND m.tipomovimiento = 'CH'
                 THEN fnumerocheque(m.numero) END NULLS LAST,
            m.fecha, m.movibancoid
$$;

-- The reconciliation as markup (the same filters): the account, the
-- balances of the rule above, the pending items and the month's movements
-- with their flags as stored. One row for an existing account number and
-- a valid month; no row otherwise.
-- The columns hold their longest words whole in the 8-point letters of the
-- page (the printed markup cuts a word wider than its cell): a date, a
-- movement's number or reference such as "OP-COM-01-000001" or
-- "TRANSFERENCIA", an amount up to 999,999,999,999.99 and, in the pending
-- items' total and the balances, a sum up to -9,999,999,999,999.99.
CREATE FUNCTION rconciliacionxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
    p_serie text, p_cuenta text, p_ordencheque integer, p_saldoedocta numeric)
RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ids       integer[];
  v_desde     date;
  v_hasta     date;
  v_inicial   numeric;
  v_depositos numeric;
  v_retiros   numeric;
  v_libros    numeric;
  v_pdep      numeric;
  v_pret      numeric;
  v_calculado numeric;
  v_edocta    numeric := round(coalesce(p_saldoedocta, 0), 2);
  v_banco     text;
  v_sucursal  text;
  v_xml       text;
BEGIN
  PERFORM fverificapermiso(402);
  PERFORM fverificaimportes(p_saldoedocta);
  v_ids := fchequerasnocuenta(p_cuenta);
  SELECT f.desde, f.hasta INTO v_desde, v_hasta FROM fperiodofechas(p_ejercicio, p_periodo) f;
  IF cardinality(v_ids) = 0 OR coalesce(p_periodo, 0) = 0 OR v_desde IS NULL THEN
    RETURN;
  END IF;
  SELECT string_agg(DISTINCT c.banco, ', ') INTO v_banco FROM chequera c WHERE c.chequeraid = ANY (v_ids);
  SELECT s.nombre INTO v_sucursal FROM sucursal s WHERE s.sucursalid = p_sucursalid;
  v_inicial := fsaldochequeras(v_ids, v_desde);
  SELECT coalesce(sum(m.debe), 0), coalesce(sum(m.haber), 0) INTO v_depositos, v_retiros
    FROM fmovimientoschequeras(v_ids) m WHERE m.fecha BETWEEN v_desde AND v_hasta;
  v_libros := v_inicial + v_depositos - v_retiros;
  SELECT coalesce(sum(m.debe), 0), coalesce(sum(m.haber), 0) INTO v_pdep, v_pret
    FROM fmovimientoschequeras(v_ids) m WHERE m.fecha <= v_hasta AND m.conciliado = 0;
  v_calculado := v_libros - v_pdep + v_pret;

  v_xml := '<h1 align="center">CONCILIACIÓN BANCARIA</h1>'
    || '<p align="center">' || fxmltexto(v_banco) || ' CUENTA ' || fxmltexto(btrim(p_cuenta))
    || '</p><p align="center">PERIODO ' || lpad(p_periodo::text, 2, '0') || '/' || p_ejercicio
    || ' (' || fformatofecha(v_desde) || ' AL ' || fformatofecha(v_hasta) || ')'
    || CASE WHEN v_sucursal IS NOT NULL THEN ' SUCURSAL ' || fxmltexto(v_sucursal) ELSE '' END
    || CASE WHEN coalesce(btrim(p_serie), '') <> '' THEN ' SERIE ' || fxmltexto(btrim(p_serie)) ELSE '' END
    || '</p><br/>'
    || '<table border="1" cellpadding="1" width="125"><col width="90"/><col width="35"/>'
    || '<tr><td>Saldo inicial del periodo</td><td align="right">' || fformatoimporte(v_inicial) || '</td></tr>'
    || '<tr><td>(+) Depósitos del periodo</td><td align="right">' || fformatoimporte(v_depositos) || '</td></tr>'
    || '<tr><td>(-) Retiros del periodo</td><td align="right">' || fformatoimporte(v_retiros) || '</td></tr>'
    || '<tr bgcolor="#EEEEEE"><td><b>Saldo en libros</b></td><td align="right"><b>'
    || fformatoimporte(v_libros) || '</b></td></tr>'
    || '<tr><td>(-) Depósitos no conciliados</td><td align="right">' || fformatoimporte(v_pdep) || '</td></tr>'
    || '<tr><td>(+) Cheques y retiros no conciliados</td><td align="right">' || fformatoimporte(v_pret)
    || '</td></tr>'
    || '<tr bgcolor="#EEEEEE"><td><b>Saldo según estado de cuenta (calculado)</b></td><td align="right"><b>'
    || fformatoimporte(v_calculado) || '</b></td></tr>'
    || '<tr><td>Saldo según estado de cuenta (capturado)</td><td align="right">'
    || fformatoimporte(v_edocta) || '</td></tr>'
    || '<tr bgcolor="#C8D7E6"><td><b>Diferencia</b></td><td align="right"><b>'
    || fformatoimporte(v_edocta - v_calculado) || '</b></td></tr></table><br/>';

  v_xml := v_xml || '<h3>PARTIDAS EN TRÁNSITO</h3>' || coalesce((
    SELECT '<table border="1" cellpadding="0.5" width="190"><col width="15.5"/><col width="7.5"/>'
           || '<col width="28"/><col width="81"/><col width="29"/><col width="29"/>'
           || '<thead><tr bgcolor="#C8D7E6"><th>Fecha</th><th>Tipo</th><th>No</th><th>Beneficiario</th>'
           || '<th>Depósito</th><th>Retiro</th></tr></thead><tbody>'
           || string_agg('<tr><td>' || fformatofecha(m.fecha) || '</td><td>' || fxmltexto(m.tipomovimiento)
                         || '</td><td>' || fxmltexto(m.numero) || '</td><td>' || fxmltexto(m.beneficiario)
                         || '</td><td align="right">' || fformatoimporte(m.debe) || '</td><td align="right">'
                         || fformatoimporte(m.haber) || '</td></tr>', '' ORDER BY m.fecha, m.movibancoid)
           || '<tr><td colspan="4" align="right" border="T"><b>TOTAL</b></td><td align="right" border="T"><b>'
           || fformatoimporte(sum(m.debe)) || '</b></td><td align="right" border="T"><b>'
           || fformatoimporte(sum(m.haber)) || '</b></td></tr></tbody></table>'
      FROM fmovimientoschequeras(v_ids) m WHERE m.fecha <= v_hasta AND m.conciliado = 0
    HAVING count(*) > 0), '<p>Sin partidas en tránsito.</p>');

  v_xml := v_xml || '<br/><h3>MOVIMIENTOS DEL PERIODO</h3>' || coalesce((
    SELECT '<table border="1" cellpadding="0.5" width="190"><col width="15.5"/><col width="7.5"/>'
           || '<col width="28"/><col width="53"/><col width="28"/><col width="26.5"/><col width="26.5"/>'
           || '<col width="5"/>'
           || '<thead><tr bgcolor="#C8D7E6"><th>Fecha</th><th>Tipo</th><th>No</th><th>Beneficiario</th>'
           || '<th>Referencia</th><th>Debe</th><th>Haber</th><th>*</th></tr></thead><tbody>'
           || string_agg('<tr><td>' || fformatofecha(s.fecha) || '</td><td>' || fxmltexto(s.tipo) || '</td><td>'
                         || fxmltexto(s.numero) || '</td><td>' || fxmltexto(s.beneficiario) || '</td><td>'
                         || fxmltexto(s.referencia) || '</td><td align="right">' || fformatoimporte(s.debe)
                         || '</td><td align="right">' || fformatoimporte(s.haber) || '</td><td align="center">'
                         || CASE WHEN s.conciliado = 1 THEN 'X' ELSE '' END || '</td></tr>', '' ORDER BY s.n)
           || '</tbody></table>'
      FROM sconciliacionbancaria(p_sucursalid, p_ejercicio, p_periodo, p_serie, p_cuenta, p_ordencheque,
                                 p_saldoedocta)
           WITH ORDINALITY AS s(movibancoid, sucursalid, fecha, serie, tipo, numero, beneficiario, referencia,
                                debe, haber, conciliado, saldoinicial, n)
    HAVING count(*) > 0), '<p>Sin movimientos en el periodo.</p>');
  RETURN QUERY SELECT v_xml;
END
$$;

-- ---------------------------------------------------------------- movements report

-- The live movements of the bank accounts booked on a ledger account, in
-- a year and month (month 0: the whole year), each with the balance before
-- it, its deposit, its withdrawal and the balance after it. The balance
-- runs in the order of the rows from the opening balance of the rule above
-- (initial balances plus the movements dated before the period):
--   saldo final = saldo inicial + depósito - retiro, and the next row's
--   saldo inicial is this row's saldo final.
-- Filters: branch of the accounts (0 all); order: 0 by date, 1 cheques
-- first by their number, then the rest by date. No row without a ledger
-- account or with a year or month out of range.
CREATE FUNCTION rmovstesoreria(p_ejercicio integer, p_periodo integer, p_cuenta text, p_sucursalid integer,
    p_orden integer)
RETURNS TABLE(fecha date, movimiento text, tipomovimiento text, saldoinicial numeric, depositos numeric,
              retiros numeric, saldofinal numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(403);
  WITH c AS (SELECT coalesce(array_agg(x.chequeraid ORDER BY x.chequeraid), '{}') AS ids
               FROM chequera x
              WHERE btrim(coalesce(p_cuenta, '')) <> '' AND x.cuenta = rtrim(p_cuenta)
                AND (coalesce(p_sucursalid, 0) = 0 OR x.sucursalid = p_sucursalid)),
       p AS (SELECT f.desde, f.hasta FROM fperiodofechas(p_ejercicio, p_periodo) f WHERE f.desde IS NOT NULL),
       m AS (SELECT y.*,
                    row_number() OVER (ORDER BY
                      CASE WHEN coalesce(p_orden, 0) = 1 AND y.tipomovimiento = 'CH' THEN 0 ELSE 1 END,
                      CASE WHEN coalesce(p_orden, 0) = 1 AND y.tipomovimiento = 'CH'
                           THEN fnumerocheque(y.numero) END NULLS LAST,
                      y.fecha, y.movibancoid) AS n
               FROM c, p, fmovimientoschequeras(c.ids) y
              WHERE y.fecha BETWEEN p.desde AND p.hasta),
       s AS (SELECT m.*, fsaldochequeras(c.ids, p.desde)
                         + sum(m.debe - m.haber) OVER (ORDER BY m.n) AS final
               FROM m, c, p)
  SELECT s.fecha, fformatounir(ARRAY[s.numero, s.beneficiario]),
         CASE btrim(s.tipomovimiento) WHEN 'DE' THEN 'DEPÓSITO' WHEN '01' THEN 'DEPÓSITO A CONTRATO'
              WHEN 'CH' THEN 'CHEQUE' WHEN 'CO' THEN 'COMISIÓN' WHEN 'TR' THEN 'TRANSFERENCIA'
              ELSE s.tipomovimiento::text END,
         s.final - s.debe + s.haber, s.debe, s.haber, s.final
    FROM s
   ORDER BY s.n
$$;
