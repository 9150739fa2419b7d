-- The federation's analytic report of loans ("Analítico de crédito"): one
-- row per loan of the loan portfolio at the last day of an accounting month,
-- in the 67 columns of the federation's layout. The official layout's notes
-- are not at hand: what follows is our documented best effort at each column.
--
-- D is the last day of the month asked for. The loans are those of the
-- portfolio at D, fencarterafecha(branch, D) (branch 0: every branch): a
-- loan written off by D has left it and is not listed, rated nor reserved
-- (fencartera), so that the report's reserve is R04 A0417's. By member key
-- and loan number. Amounts with their two decimals (0.00 too), rates and
-- percentages as kept; dates as text dd/mm/yyyy, '' when there is none.
--
-- Where each column comes from (N is the column's position, 0 to 66):
--    0 numsocio               the member's key (cliente.clave)
--    1 nombre                 the member's name as the position gives it
--    2 rfc                    cliente.rfc
--    3 sucursal               the name of the loan's branch
--    4 tipoacreditado         the kind of person (persona: física, moral, ...)
--    5 tipozona               the member's locality: URBANA (ambito 0) or RURAL (1)
--    6 numcredito             the loan number
--    7 producto               the product's description
--    8 tipocredito            the product's credit classification (COMERCIAL,
--                             CONSUMO, VIVIENDA)
--    9 clasificacioncontable  the ledger account of the loan's capital: the
--                             product's current-portfolio account while the
--                             loan is VIGENTE, its past-due account otherwise
--   10 tipocartera            NORMAL, RENOVADA (tipoorigen 1) or
--                             REESTRUCTURADA (tipoorigen 2)
--   11 montootorgado          the amount lent
--   12 fechaotorgamiento      the disbursement date
--   13 plazo                  days from the disbursement to the maturity
--   14 fechavencimiento       the maturity: the due date of the last
--                             instalment (the loan's own date when it has no
--                             payment table)
--   15 diasporvencer          days from D to the maturity, 0 once past it
--   16 formaamortizacion      the product's kind of payment table
--   17 situacion              the position's status (VIGENTE, VENCIDO)
--   18 reestructuras          how many renewals and restructurings lead to the
--                             loan: the steps back along prestamoorigenid
--                             through loans made with tipoorigen 1 or 2
--   19 pagosprogramados       the number of instalments
--   20 frecuenciapago         the days of each period
--   21 tipopago               FIJO: every loan keeps a fixed rate
--   22 pagominimo             the scheduled total of the running instalment
--                             (the first one due on or after D); 0.00 when
--                             none is left to fall due
--   23 saldoexigible          what the late instalments owe at D (totalvencido)
--   24 fechaexigible          due date of the oldest instalment not paid up at D
--   25 capitalvigente, 26 capitalvencido   a loan is current or past due
--                             as a whole, by the position's status at D
--                             (fcarterafecha's estatus: VENCIDO when more
--                             than 90 days late), never instalment by
--                             instalment: a VIGENTE loan's whole capital
--                             balance is current (26 is 0.00), a VENCIDO
--                             loan's whole balance is past due (25 is
--                             0.00); the CNBV's portfolio (fcarterareporte)
--                             splits it the same way. A VIGENTE loan of
--                             10,000.00 with an instalment of 1,545.98 late
--                             45 days: 10,000.00 current, 0.00 past due.
--   27 interesesdevengados    interest accrued and not collected: the late
--                             instalments' interest + the running
--                             instalment's interest to the day
--                             (interesvencido + interesdevengado)
--   28 saldototal             capital balance + column 27
--   29 interesesorden         column 27 when the loan is past due (VENCIDO):
--                             it is then kept in memorandum accounts
--   30 interesesvigente       column 27 when the loan is VIGENTE
--   31 interesesvencidos      the late instalments' interest (interesvencido)
--   32 interesesmes           the scheduled interest of the instalments due in
--                             the month (day 1 to D)
--   34 comisionesmes          the opening fee, when the loan was disbursed in
--                             the month; 0.00 otherwise
--   35 depositos              deposits of money in the entity (reciprocity):
--                             the loan's liquid guarantee up to its amount
--                             subject to rating (capital balance + interest
--                             owed), fdepositosentidad (395_cartera_fecha.sql),
--                             the reserve sheets' figure of the same name and
--                             the part the reserve takes as covered. Not the
--                             member's savings: its share capital and leasing
--                             take no deposits (fproductodeposito), its
--                             savings guarantee no loan but the one they are
--                             pledged to, and a balance shown on each of the
--                             member's loans would count it once per loan.
--                             Owing 10,659.87 with a guarantee of 1,000.00:
--                             1,000.00, whatever the member saves
--   36 mediospago             other means of payment of immediate liquidity in
--                             favour of the entity: we hold none (0.00), as
--                             the reserve sheets' column; the liquid guarantee
--                             is the deposits of column 35, counted once
--   37 hipotecarias           the value of the real-estate guarantees
--                             (tipogarantia 1): its commercial value, or its
--                             value when that is 0
--   38 fechavaluacion         the latest appraisal of those (fechaavaluo or
--                             ultimoavaluo)
--   40 otrasgarantias         the value, taken the same way, of the guarantees
--                             other than real estate and the liquid one
--                             (tipogarantia 1 and 3)
--   42 tasaordinaria, 43 tasamoratoria     the loan's normal and default
--                             rates, monthly percentages as the loan keeps them
--   44/45 fechaultpagocapital, montoultpagocapital
--   46/47 fechaultpagointeres, montoultpagointeres
--                             the last payment standing at D (dated on or
--                             before D, not undone by then) that paid capital,
--                             resp. normal interest, and what it paid of it
--   48/49 fechaultamortizacion, importeultamortizacion
--                             the last instalment paid up at D (paid up and
--                             reached by no payment after D): the date of the
--                             last payment that reached it and what the
--                             payments standing at D paid of it (capital,
--                             interest, default interest, IVA and fee)
--   50 fechaprimeranocubierta due date of the oldest instalment not paid up
--                             at D (as column 24)
--   52 diasmora               days late at D
--   53 porcentajeeprc         the reserve's percentage for the uncovered part
--   54 eprccubierta, 55 eprcexpuesta, 56 eprctotal    the reserve, below
--   57 eprcconstituida        the reserve the books hold, spread over the
--                             loans (below)
--   58 relacionado            SI / NO (the position's relacionado)
--   59 tiporelacion           prestamo.tiporelacion
--   60 amortvencidas          the number of late instalments
--   61 montoamortvencidas     what they owe (totalvencido)
--   62 eprcconporcentaje      the reserve with the uncovered percentage alone,
--                             on the whole base (as if there were no guarantee)
--   63 colonia, 64 localidad  the names of the member's colony and locality
--   65 curp                   cliente.curp
--   66 ultpagointeres         date of the last payment standing at D that paid
--                             or waived interest (normal or default)
-- Columns without a source in this database, always '': 33
-- interesesrefinanciados, 39 gradoprelacion, 41 porcentajeaval,
-- 51 concursomercantil.
--
-- The reserve (EPRC) is the one rule's, freservaeprc (395_cartera_fecha.sql),
-- over every loan of the portfolio, as the CNBV's and the committee's
-- portfolio and R04 A0417 take it:
--   base       = capital balance + interesvencido + interesdevengado (the
--                interest owed; default interest and fees are not reserved)
--   covered    = min(base, liquid guarantee), column 35; uncovered = base - covered
--   eprccubierta = round(covered x pctcubierto / 100, 2)
--   eprcexpuesta = round(uncovered x pctdescubierto / 100, 2) (the reserve
--                  less eprccubierta)
--   eprctotal    = eprccubierta + eprcexpuesta
--   percentages of eprcporcentaje for the product's classification and the
--   days late (diasdesde <= dias <= diashasta; of bands that overlap, the
--   one that starts last); none there: 0.
--
--
-- The reserve constituted (57) is the books' figure, the one the total
-- reserve sheet and R21 show (feprcconstituida: the reserve accounts'
-- balance at the month's end of the branch asked for, 0 every branch),
-- spread over the loans listed in proportion to the reserve each requires
-- (56) by feprcconstituidaprestamos (576_regulatorio_filas.sql: the rule and
-- a worked example are there), ties in the report's order; the column adds
-- up to the books' figure exactly. Books at 0.00 give 0.00 on every loan; a
-- branch with a reserve booked and no loan listed shows no row.
--
-- The month is refused outside 1 to 12, and the exercise outside 1900 to 9999
-- (fvalidames).

-- A date as the report's text: dd/mm/yyyy, '' for none (NULL or the empty
-- date 01/01/1900 of the loan tables).
CREATE FUNCTION fcreditofechatexto(p_fecha date) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_fecha IS NULL OR p_fecha <= DATE '1900-01-01' THEN ''
              ELSE to_char(p_fecha, 'DD/MM/YYYY') END
$$;
REVOKE EXECUTE ON FUNCTION fcreditofechatexto(date) FROM PUBLIC;

CREATE FUNCTION ranaliticocreditos(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(
  numsocio text, nombre text, rfc text, sucursal text, tipoacreditado text, tipozona text,
  numcredito text, producto text, tipocredito text, clasificacioncontable text, tipocartera text,
  montootorgado numeric, fechaotorgamiento text, plazo integer, fechavencimiento text,
  diasporvencer integer, formaamortizacion text, situacion text, reestructuras integer,
  pagosprogramados integer, frecuenciapago integer, tipopago text, pagominimo numeric,
  saldoexigible numeric, fechaexigible text, capitalvigente numeric, capitalvencido numeric,
  interesesdevengados numeric, saldototal numeric, interesesorden numeric, interesesvigente numeric,
  interesesvencidos numeric, interesesmes numeric, interesesrefinanciados text, comisionesmes numeric,
  depositos numeric, mediospago numeric, hipotecarias numeric, fechavaluacion text,
  gradoprelacion text, otrasgarantias numeric, porcentajeaval text, tasaordinaria numeric,
  tasamoratoria numeric, fechaultpagocapital text, montoultpagocapital numeric,
  fechaultpagointeres text, montoultpagointeres numeric, fechaultamortizacion text,
  importeultamortizacion numeric, fechaprimeranocubierta text, concursomercantil text,
  diasmora integer, porcentajeeprc numeric, eprccubierta numeric, eprcexpuesta numeric,
  eprctotal numeric, eprcconstituida numeric, relacionado text, tiporelacion text,
  amortvencidas integer, montoamortvencidas numeric, eprcconporcentaje numeric, colonia text,
  localidad text, curp text, ultpagointeres text)
-- Compiling the many expressions of its one query costs more than the
-- compiled code saves over a whole portfolio: no JIT.
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
  v_ini date;
  v_d   date;
BEGIN
  PERFORM fverificapermiso(645);
  PERFORM fvalidames(p_ejercicio, p_periodo, 12);
  v_ini := make_date(p_ejercicio, p_periodo, 1);
  v_d := (v_ini + interval '1 month' - interval '1 day')::date;
  -- The planner cannot tell how many loans the position holds: the steps
  -- below reach each loan's and member's rows through their own indexes,
  -- or through sets that do not depend on the position (the payments after
  -- D), so that one plan serves a small branch and the whole institution.
  RETURN QUERY
  WITH RECURSIVE
  pos AS MATERIALIZED (
    SELECT f.* FROM fencarterafecha(coalesce(p_sucursalid, 0), v_d) f),
  -- Back along the loans each one renewed or restructured.
  cadena(prestamoid, actual, pasos) AS (
    SELECT pos.prestamoid, pos.prestamoid, 0 FROM pos
    UNION ALL
    SELECT c.prestamoid, o.prestamoorigenid, c.pasos + 1
      FROM cadena c JOIN prestamo o ON o.prestamoid = c.actual
     WHERE o.prestamoorigenid <> 0 AND o.tipoorigen IN (1, 2) AND c.pasos < 100),
  reestructura AS (
    SELECT c.prestamoid, max(c.pasos) AS pasos FROM cadena c GROUP BY c.prestamoid),
  -- The payments standing at D: dated on or before it and not undone by then.
  pagos AS (
    SELECT b.abonoid, b.prestamoid, b.fecha, b.capital, b.interesnormal, b.interesmoratorio,
           b.bonificacionnormal, b.bonificacionmoratorio
      FROM pos JOIN abono b ON b.prestamoid = pos.prestamoid
     WHERE b.fecha <= v_d AND b.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.fecha <= v_d)),
  ultimospagos AS (
    SELECT g.prestamoid,
           (array_agg(g.fecha ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE g.capital > 0))[1]
             AS fechacapital,
           (array_agg(g.capital ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE g.capital > 0))[1]
             AS capital,
           (array_agg(g.fecha ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE g.interesnormal > 0))[1]
             AS fechainteres,
           (array_agg(g.interesnormal ORDER BY g.fecha DESC, g.abonoid DESC)
              FILTER (WHERE g.interesnormal > 0))[1] AS interes,
           max(g.fecha) FILTER (WHERE g.interesnormal > 0 OR g.interesmoratorio > 0
                                   OR g.bonificacionnormal > 0 OR g.bonificacionmoratorio > 0)
             AS fechainteresocondonacion
      FROM pagos g GROUP BY g.prestamoid),
  -- The payment table of each loan: its maturity, the interest of the
  -- instalments due in the month, the total of the running instalment.
  tabla AS (
    SELECT a.prestamoid, max(a.fecha) AS vencimiento,
           coalesce(sum(a.interes) FILTER (WHERE a.fecha BETWEEN v_ini AND v_d), 0) AS interesmes,
           (array_agg(a.total ORDER BY a.numero) FILTER (WHERE a.fecha >= v_d))[1] AS minimo
      FROM pos JOIN amortizacion a ON a.prestamoid = pos.prestamoid
     GROUP BY a.prestamoid),
  -- The last instalment paid up at D (paid up, and reached by no payment
  -- dated after D), then the last payment standing at D that reached it and
  -- what those paid of it.
  despues AS (
    SELECT aa.amortizacionid
      FROM abono b JOIN abonoamortizacion aa ON aa.abonoid = b.abonoid
     WHERE b.fecha > v_d),
  ultimacuota AS (
    SELECT DISTINCT ON (a.prestamoid) a.prestamoid, a.amortizacionid
      FROM pos JOIN amortizacion a ON a.prestamoid = pos.prestamoid
     WHERE a.estatus = 1
       AND NOT EXISTS (SELECT 1 FROM despues d WHERE d.amortizacionid = a.amortizacionid)
     ORDER BY a.prestamoid, a.numero DESC),
  ultimacuotapagada AS (
    SELECT u.prestamoid, max(g.fecha) AS fecha,
           coalesce(sum(aa.capital + aa.interes + aa.moratorio + aa.iva + aa.gastocobranza)
                      FILTER (WHERE g.abonoid IS NOT NULL), 0) AS importe
      FROM ultimacuota u
      LEFT JOIN abonoamortizacion aa ON aa.amortizacionid = u.amortizacionid
      LEFT JOIN pagos g ON g.abonoid = aa.abonoid
     GROUP BY u.prestamoid),
  garantias AS (
    SELECT g.prestamoid,
           sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END)
             FILTER (WHERE g.tipogarantiaid = 1) AS hipotecaria,
           max(greatest(g.fechaavaluo, g.ultimoavaluo)) FILTER (WHERE g.tipogarantiaid = 1) AS avaluo,
           sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END)
             FILTER (WHERE g.tipogarantiaid NOT IN (1, 3)) AS otras
      FROM pos JOIN garantia g ON g.prestamoid = pos.prestamoid
     GROUP BY g.prestamoid),
  -- The reserve by its one rule.
  reserva AS (
    SELECT pos.prestamoid, r.*
      FROM pos CROSS JOIN LATERAL freservaeprc(pos.clasificacion, pos.dias,
                                               pos.saldocapital + pos.interesvencido + pos.interesdevengado,
                                               pos.garantialiquida) r),
  fila AS (
    SELECT pos.*, pr.producto AS codigoproducto, pr.tasanormal, pr.tasamoratorio, pr.tipoorigen,
           pr.tiporelacion AS relacion,
           pr.comisionapertura, coalesce(t.vencimiento, nullif(pos.fechavencimiento, DATE '1900-01-01'))
             AS vence,
           pos.interesvencido + pos.interesdevengado AS devengados,
           round(r.cubierto * r.pctcubierto / 100, 2) AS eprcc,
           r.reserva - round(r.cubierto * r.pctcubierto / 100, 2) AS eprce,
           round((r.cubierto + r.descubierto) * r.pctdescubierto / 100, 2) AS eprcpct,
           r.pctdescubierto AS pct
      FROM pos
      JOIN prestamo pr ON pr.prestamoid = pos.prestamoid
      JOIN reserva r ON r.prestamoid = pos.prestamoid
      LEFT JOIN tabla t ON t.prestamoid = pos.prestamoid),
  -- The reserve the books hold, spread over the loans by the rule above.
  constituida AS (
    SELECT k.prestamoid, k.importe
      FROM feprcconstituidaprestamos(
             coalesce(p_sucursalid, 0), p_ejercicio, p_periodo,
             ARRAY(SELECT f.prestamoid FROM fila f ORDER BY f.clave, f.noprestamo, f.prestamoid),
             ARRAY(SELECT f.eprcc + f.eprce FROM fila f ORDER BY f.clave, f.noprestamo, f.prestamoid),
             ARRAY(SELECT f.saldocapital + f.devengados FROM fila f ORDER BY f.clave, f.noprestamo, f.prestamoid)) k)
  SELECT f.clave, f.nombre, coalesce(c.rfc, '')::text, coalesce(s.nombre, '')::text,
         coalesce(pe.descripcion, '')::text,
         CASE lo.ambito WHEN 0 THEN 'URBANA' WHEN 1 THEN 'RURAL' ELSE '' END,
         f.noprestamo, coalesce(pa.descripcion, '')::text, coalesce(cc.descripcion, '')::text,
         coalesce(CASE WHEN f.estatus = 'VIGENTE' THEN pa.cuentaactivovigente
                       ELSE pa.cuentaactivovencida END, '')::text,
         CASE f.tipoorigen WHEN 1 THEN 'RENOVADA' WHEN 2 THEN 'REESTRUCTURADA' ELSE 'NORMAL' END,
         round(f.monto, 2), fcreditofechatexto(f.fechaentrega),
         coalesce(f.vence - f.fechaentrega, 0),
         fcreditofechatexto(f.vence),
         greatest(coalesce(f.vence - v_d, 0), 0),
         coalesce(ta.descripcion, '')::text,
         f.estatus,
         coalesce(re.pasos, 0)::integer,
         f.noamortizaciones, f.periododias, 'FIJO'::text,
         round(coalesce(t.minimo, 0), 2),
         round(f.totalvencido, 2), fcreditofechatexto(f.fechaexigible),
         round(CASE WHEN f.estatus = 'VIGENTE' THEN f.saldocapital ELSE 0.00 END, 2),
         round(CASE WHEN f.estatus = 'VIGENTE' THEN 0.00 ELSE f.saldocapital END, 2),
         round(f.devengados, 2),
         round(f.saldocapital + f.devengados, 2),
         round(CASE WHEN f.estatus = 'VIGENTE' THEN 0 ELSE f.devengados END, 2),
         round(CASE WHEN f.estatus = 'VIGENTE' THEN f.devengados ELSE 0 END, 2),
         round(f.interesvencido, 2),
         round(coalesce(t.interesmes, 0), 2),
         ''::text,
         round(CASE WHEN f.fechaentrega BETWEEN v_ini AND v_d THEN f.comisionapertura ELSE 0 END, 2),
         round(fdepositosentidad(f.saldocapital + f.devengados, f.garantialiquida), 2),
         0.00,
         round(coalesce(g.hipotecaria, 0), 2),
         fcreditofechatexto(g.avaluo),
         ''::text,
         round(coalesce(g.otras, 0), 2),
         ''::text,
         f.tasanormal::numeric, f.tasamoratorio::numeric,
         fcreditofechatexto(u.fechacapital), round(coalesce(u.capital, 0), 2),
         fcreditofechatexto(u.fechainteres), round(coalesce(u.interes, 0), 2),
         fcreditofechatexto(uc.fecha), round(coalesce(uc.importe, 0), 2),
         fcreditofechatexto(f.fechaexigible),
         ''::text,
         f.dias,
         f.pct,
         f.eprcc, f.eprce, f.eprcc + f.eprce, k.importe,
         CASE WHEN f.relacionado THEN 'SI' ELSE 'NO' END,
         btrim(f.relacion)::text,
         f.vencidas, round(f.totalvencido, 2),
         f.eprcpct,
         coalesce(co.nombre, '')::text, coalesce(lo.nombre, '')::text, coalesce(c.curp, '')::text,
         fcreditofechatexto(u.fechainteresocondonacion)
    FROM fila f
    LEFT JOIN cliente c ON c.clienteid = f.clienteid
    LEFT JOIN persona pe ON pe.personaid = c.personaid
    LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
    LEFT JOIN localidad lo ON lo.localidadid = c.localidadid
    LEFT JOIN sucursal s ON s.sucursalid = f.sucursalid
    LEFT JOIN productoa pa ON pa.clave = f.codigoproducto
    LEFT JOIN clasificacioncredito cc ON cc.clasificacioncreditoid = pa.clasificacion
    LEFT JOIN tipotablaamortizacion ta ON ta.tipotablaamortizacionid = pa.tipotablaamortizacion
    LEFT JOIN reestructura re ON re.prestamoid = f.prestamoid
    LEFT JOIN tabla t ON t.prestamoid = f.prestamoid
    LEFT JOIN ultimospagos u ON u.prestamoid = f.prestamoid
    LEFT JOIN ultimacuotapagada uc ON uc.prestamoid = f.prestamoid
    LEFT JOIN garantias g ON g.prestamoid = f.prestamoid
    JOIN constituida k ON k.prestamoid = f.prestamoid
   ORDER BY f.clave, f.noprestamo, f.prestamoid;
END
$$;
