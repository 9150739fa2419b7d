-- The loan portfolio loan by loan for the banking supervisor (Contabilidad >
-- Reportes CNBV > Cartera CNBV, rcarteracnbv) and for the supervision
-- committee (Contabilidad > Reportes federación > Cartera comite de
-- supervisión, rcarteracomite), at the last day D of an accounting month.
-- The official layouts' notes are not at hand: what follows is our
-- documented best effort at each column.
--
-- Both stand on one helper, fcarterareporte, so that they never disagree on
-- a loan or a figure. Its rows are those of the loan portfolio at D
-- (fencarterafecha(branch, D), branch 0: every branch; called once): a loan
-- written off by D has left the portfolio and is in neither report, nor in
-- any series or sheet that reads these rows (R04 I0453, the loans written
-- off in the month, reads the position itself). The reports list them by
-- branch, member key, loan number and loan id:
--   * the situation is the position's: VIGENTE, or VENCIDO (more than 90
--     days late); no other arrears rule here;
--   * the capital balance goes whole to the current side (saldo / capital
--     vigente) while the loan is VIGENTE and whole to the past-due side
--     (saldo / capital vencido) otherwise, as the regulator moves a loan to
--     the past-due portfolio, not instalment by instalment;
--   * the interest owed at D (the late instalments' ordinary interest plus
--     the running instalment's interest to the day: interesvencido +
--     interesdevengado) goes to the current side while the loan is VIGENTE
--     and to the past-due side otherwise; default interest is the
--     position's moratorio;
--   * the reserve (EPRC) is that of freservaprestamo, worked by its rule
--     freservaeprc over the same values: the product's classification, the
--     days late, capital balance + interest owed, the liquid guarantee. Its
--     two parts: covered = round(covered base x pctcubierto / 100, 2) and
--     exposed = reserve - covered (so that they add up to the reserve);
--   * the debtor's rating by days late: A 0, B 1-30, C 31-90, D 91-180,
--     E more than 180;
--   * the last capital (interest) payment: of the payments standing at D
--     (dated on or before D, not cancelled at the cash desk: fcarterapagos)
--     the latest that paid capital (ordinary interest), by date then payment,
--     and what it paid of it;
--   * the guarantees: the liquid one is the loan's garantialiquida, standing
--     on the savings contracts of its liquid guarantee rows (tipogarantia 3);
--     pledge (2) and mortgage (1) are the sums of their guarantees' value
--     (the commercial value, or the value when that is 0).
--
-- Texts: amounts with two decimals and no thousands separator, dates
-- yyyy-mm-dd ('' when there is none), rates and percentages as kept. A
-- year outside 1900-2100 or a month outside 1-12 gives no rows (the window
-- refuses them before it calls).

-- A date as these reports write it: yyyy-mm-dd, '' for none (NULL or the
-- empty date 01/01/1900 of the loan tables).
CREATE FUNCTION fcarterafechacnbv(p_fecha date) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_fecha IS NULL OR p_fecha <= DATE '1900-01-01' THEN ''
              ELSE to_char(p_fecha, 'YYYY-MM-DD') END
$$;
REVOKE EXECUTE ON FUNCTION fcarterafechacnbv(date) FROM PUBLIC;

-- The last day of an accounting month; NULL for a year outside 1900-2100
-- or a month outside 1-12 (the reports then give no rows).
CREATE FUNCTION fcarterafinperiodo(p_ejercicio integer, p_periodo integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_ejercicio BETWEEN 1900 AND 2100 AND p_periodo BETWEEN 1 AND 12
              THEN (make_date(p_ejercicio, p_periodo, 1) + interval '1 month' - interval '1 day')::date END
$$;
REVOKE EXECUTE ON FUNCTION fcarterafinperiodo(integer,integer) FROM PUBLIC;

-- The side a loan's figure goes to by its situation (the rules above):
-- whole to the current side while the loan is VIGENTE, whole to the
-- past-due side otherwise. The reports and the sheets that read the
-- position itself (578_hojas_cartera.sql) share them. SQL helpers that the
-- planner inlines.
CREATE FUNCTION fcarteravigente(p_situacion text, p_importe numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_situacion = 'VIGENTE' THEN p_importe ELSE 0.00 END
$$;
REVOKE EXECUTE ON FUNCTION fcarteravigente(text,numeric) FROM PUBLIC;

CREATE FUNCTION fcarteravencida(p_situacion text, p_importe numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_situacion = 'VIGENTE' THEN 0.00 ELSE p_importe END
$$;
REVOKE EXECUTE ON FUNCTION fcarteravencida(text,numeric) FROM PUBLIC;

-- The rows both reports read, by the rules above, at D; with
-- p_clasificacion > 0 only the loans of that credit classification
-- (fcarterafecha's), for the sheets about one of them.
CREATE FUNCTION fcarterareporte(p_sucursalid integer, p_fecha date, p_clasificacion integer DEFAULT 0)
RETURNS TABLE(prestamoid integer, sucursalid integer, clave text, nombre text, curp text, noprestamo text,
              sucursal text, finalidad text, producto text, clasificacion text, modalidad text,
              condicion text, fechaentrega text, fechaprimerpago text, vencimiento text, monto numeric,
              plazomeses integer, periododias integer, tasanormal numeric, tasamoratorio numeric,
              fechapagocapital text, pagocapital numeric, fechapagointeres text, pagointeres numeric,
              fechaexigible text, dias integer, situacion text, saldovigente numeric,
              saldovencido numeric, interesvigente numeric, interesvencido numeric, moratorio numeric,
              tipoacreditado text, tipocartera text, calificacion text, pctcubierto numeric,
              pctdescubierto numeric, reservacubierta numeric, reservaexpuesta numeric, reserva numeric,
              garantialiquida numeric, cuentasgarantia text, prendaria numeric, hipotecaria numeric,
              cargorelacionado text)
LANGUAGE sql STABLE AS $$
  WITH pos AS MATERIALIZED (
    SELECT f.* FROM fencarterafecha(coalesce(p_sucursalid, 0), p_fecha, p_clasificacion) f),
  ultimospagos AS (
    SELECT g.prestamoid,
           (array_agg(g.fecha ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE b.capital > 0))[1]
             AS fechacapital,
           (array_agg(b.capital ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE b.capital > 0))[1]
             AS capital,
           (array_agg(g.fecha ORDER BY g.fecha DESC, g.abonoid DESC) FILTER (WHERE b.interesnormal > 0))[1]
             AS fechainteres,
           (array_agg(b.interesnormal ORDER BY g.fecha DESC, g.abonoid DESC)
              FILTER (WHERE b.interesnormal > 0))[1] AS interes
      FROM fcarterapagos(coalesce(p_sucursalid, 0), 0, p_fecha, p_clasificacion) g
      JOIN abono b ON b.abonoid = g.abonoid
     WHERE g.fecha <= p_fecha
     GROUP BY g.prestamoid),
  garantias AS (
    SELECT g.prestamoid,
           sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END)
             FILTER (WHERE g.tipogarantiaid = 1) AS hipotecaria,
           sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END)
             FILTER (WHERE g.tipogarantiaid = 2) AS prendaria,
           string_agg(rtrim(k.producto) || ' ' || lpad(k.nocontrato::text, 6, '0'), ', '
                      ORDER BY k.nocontrato) FILTER (WHERE g.tipogarantiaid = 3 AND k.contratoid IS NOT NULL)
             AS cuentas
      FROM pos JOIN garantia g ON g.prestamoid = pos.prestamoid
      LEFT JOIN contrato k ON k.contratoid = g.contratoid
     GROUP BY g.prestamoid)
  SELECT pos.prestamoid, pos.sucursalid, pos.clave, pos.nombre, coalesce(c.curp, '')::text, pos.noprestamo,
         coalesce(s.nombre, '')::text, coalesce(fi.descripcion, '')::text, coalesce(pa.descripcion, '')::text,
         coalesce(cc.descripcion, '')::text, coalesce(ta.descripcion, '')::text,
         coalesce(cp.descripcion, '')::text,
         fcarterafechacnbv(pos.fechaentrega), fcarterafechacnbv(p.fechaprimerpago),
         fcarterafechacnbv(pos.fechavencimiento), pos.monto,
         CASE WHEN pos.fechavencimiento > DATE '1900-01-01'
              THEN greatest(round((pos.fechavencimiento - pos.fechaentrega) / 30.4375), 0)::integer
              ELSE 0 END,
         pos.periododias, p.tasanormal::numeric, p.tasamoratorio::numeric,
         fcarterafechacnbv(u.fechacapital), coalesce(u.capital, 0.00),
         fcarterafechacnbv(u.fechainteres), coalesce(u.interes, 0.00),
         fcarterafechacnbv(pos.fechaexigible), pos.dias, pos.estatus,
         fcarteravigente(pos.estatus, pos.saldocapital), fcarteravencida(pos.estatus, pos.saldocapital),
         fcarteravigente(pos.estatus, pos.interesvencido + pos.interesdevengado),
         fcarteravencida(pos.estatus, pos.interesvencido + pos.interesdevengado),
         pos.moratorio,
         coalesce(pe.descripcion, '')::text,
         CASE WHEN p.prestamoorigenid <> 0 AND p.tipoorigen = 1 THEN 'RENOVADO'
              WHEN p.prestamoorigenid <> 0 AND p.tipoorigen = 2 THEN 'REESTRUCTURADO'
              ELSE 'NORMAL' END,
         CASE WHEN pos.dias <= 0 THEN 'A' WHEN pos.dias <= 30 THEN 'B' WHEN pos.dias <= 90 THEN 'C'
              WHEN pos.dias <= 180 THEN 'D' ELSE 'E' END,
         r.pctcubierto, r.pctdescubierto,
         round(r.cubierto * r.pctcubierto / 100, 2), r.reserva - round(r.cubierto * r.pctcubierto / 100, 2),
         r.reserva,
         pos.garantialiquida, coalesce(g.cuentas, ''), coalesce(g.prendaria, 0.00),
         coalesce(g.hipotecaria, 0.00),
         CASE WHEN pos.relacionado THEN btrim(p.tiporelacion) ELSE '' END
    FROM pos
    JOIN prestamo p ON p.prestamoid = pos.prestamoid
    CROSS JOIN LATERAL freservaeprc(pos.clasificacion, pos.dias,
                                    pos.saldocapital + pos.interesvencido + pos.interesdevengado,
                                    pos.garantialiquida) r
    LEFT JOIN cliente c ON c.clienteid = pos.clienteid
    LEFT JOIN persona pe ON pe.personaid = c.personaid
    LEFT JOIN sucursal s ON s.sucursalid = pos.sucursalid
    LEFT JOIN finalidad fi ON fi.finalidadid = p.finalidad
    LEFT JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN clasificacioncredito cc ON cc.clasificacioncreditoid = pos.clasificacion
    LEFT JOIN tipotablaamortizacion ta ON ta.tipotablaamortizacionid = pa.tipotablaamortizacion
    LEFT JOIN condicionpago cp ON cp.condicionpagoid = p.condicionpago
    LEFT JOIN ultimospagos u ON u.prestamoid = pos.prestamoid
    LEFT JOIN garantias g ON g.prestamoid = pos.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fcarterareporte(integer,date,integer) FROM PUBLIC;

-- The portfolio for the CNBV, in the 40 columns of its layout. Where each
-- comes from (by the rules at the top of this file):
--    0 clave, 1 nombre    the member's key and name; 2 curp  cliente.curp
--    3 the loan number; 4 the branch's name; 5 the loan's purpose
--    6 the product's description
--    7 disbursement, 8 first payment (prestamo.fechaprimerpago),
--    9 maturity (the last instalment's due date)
--   10 the payment condition (window, payroll, direct debit)
--   11 the amount lent
--   12, 13 days of each period, of capital and of interest alike: every
--      instalment carries both
--   14 the normal rate a year, as the CNBV reads a rate: ftasaanual of the
--      loan's monthly rate
--   15, 16 the last capital payment and what it paid of capital
--   17, 18 the last interest payment and what it paid of ordinary interest
--   19 due date of the oldest instalment not paid up at D
--   20 days late at D
--   21 the product's credit classification (COMERCIAL, CONSUMO, VIVIENDA)
--   22 the situation (VIGENTE, VENCIDO)
--   23, 24 the capital balance, current or past-due side
--   25, 26 the interest owed, current or past-due side
--   27 default interest owed
--   29 the kind of person (persona)
--   30 NORMAL, RENOVADO or REESTRUCTURADO (how the loan began)
--   31 the debtor's rating, A to E
--   32, 33 the reserve's percentages for the covered and the exposed part
--   34, 35 the reserve of the covered and of the exposed part
--   37 reciprocity: the deposits in the entity the loan's rating counts,
--      its liquid guarantee up to the capital and interest owed
--      (fdepositosentidad, 395_cartera_fecha.sql), the loans analytic's
--      and the reserve sheets' figure of that name
--   38 the mortgage guarantees
-- Columns we do not hold: 28 refinanced interest, 36 additional reserve;
-- 39 the credit bureau enquiry (blank).
CREATE FUNCTION rcarteracnbv(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, curp text, noprestamo text, sucursal text, finalidad text,
              producto text, fechaentrega text, fechaprimerpago text, fechavencimiento text,
              condicionpago text, monto text, periododias text, periododiasinteres text, tasanormal text,
              fechaultpagocapital text, capital text, fechaultpagointeres text, interes text,
              fechaultamortizacionnopagada text, diasmora text, tipocredito text, situacioncredito text,
              saldovigente text, saldovencido text, interesdevmenorvencido text, interesesvencidos text,
              interesesmoratorios text, interesesrefinanciados text, tipoacreditado text,
              tipocartera text, calificaciondeudor text, eprccubierta text, eprcexpuesta text,
              montoeprccubierta text, montoeprcexpuesta text, eprcadicional text, reciprocidad text,
              garantiahipotecaria text, consultacc text)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
  v_d date;
BEGIN
  PERFORM fverificapermiso(650);
  v_d := fcarterafinperiodo(p_ejercicio, p_periodo);
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT r.clave, r.nombre, r.curp, r.noprestamo, r.sucursal, r.finalidad, r.producto, r.fechaentrega,
         r.fechaprimerpago, r.vencimiento, r.condicion, round(r.monto, 2)::text, r.periododias::text,
         r.periododias::text, ftasaanual(r.tasanormal)::text, r.fechapagocapital, round(r.pagocapital, 2)::text,
         r.fechapagointeres, round(r.pagointeres, 2)::text, r.fechaexigible, r.dias::text,
         r.clasificacion, r.situacion, round(r.saldovigente, 2)::text, round(r.saldovencido, 2)::text,
         round(r.interesvigente, 2)::text, round(r.interesvencido, 2)::text, round(r.moratorio, 2)::text,
         '0.00', r.tipoacreditado, r.tipocartera, r.calificacion, r.pctcubierto::text,
         r.pctdescubierto::text, round(r.reservacubierta, 2)::text, round(r.reservaexpuesta, 2)::text,
         '0.00',
         round(fdepositosentidad(r.saldovigente + r.saldovencido + r.interesvigente + r.interesvencido,
                                 r.garantialiquida), 2)::text,
         round(r.hipotecaria, 2)::text, ''
    FROM fcarterareporte(p_sucursalid, v_d) r
   ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid;
END
$$;

-- The portfolio for the supervision committee, in the 36 columns of its
-- layout. Where each comes from (by the rules at the top of this file):
--    0 the member's name, 1 key; 2 the loan number; 3 the branch's name
--    4 the product's credit classification; 5 the product's description
--    6 the kind of payment table (the payment modality)
--    7 disbursement, 8 amount lent, 9 maturity
--   10, 11 normal and default rates a year: ftasaanual of the loan's
--      monthly rates
--   12 the term in months: days from disbursement to maturity / 30.4375
--      (a year's twelfth), rounded
--   13, 14 days of each period, of capital and of interest alike
--   15 days late at D
--   16, 17 the capital balance, current or past-due side
--   18, 19 the interest owed, current or past-due side
--   21, 22 the last capital payment and what it paid of capital
--   23, 24 the last interest payment and what it paid of ordinary interest
--   25 NORMAL, RENOVADO or REESTRUCTURADO
--   27 the situation (VIGENTE, VENCIDO)
--   28 a related-party loan's relation (prestamo.tiporelacion), else blank
--   29 the liquid guarantee, 30 the contracts it stands on ("AA 000008, ...")
--   31 the pledge guarantees, 32 the mortgage guarantees
--   33, 34 the reserve of the covered and of the exposed part (the same
--      figures as the CNBV report's columns 34 and 35)
-- Columns we do not hold: 20 interest in memorandum accounts and 35 a
-- reserve apart for the interest of past-due loans (0.00: our reserve
-- covers the interest owed together with the capital, in 33 and 34);
-- 26 troubled loan (blank).
CREATE FUNCTION rcarteracomite(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(nombre text, clave text, contrato text, sucursal text, clasificacion text, producto text,
              modalidad text, fechaotorgamiento text, monto text, fechavencimiento text,
              tasaordinaria text, tasamoratoria text, plazo text, frecuenciacapital text,
              frecuenciainteres text, diasmora text, capitalvigente text, capitalvencido text,
              interesesvigentes text, interesesvencidos text, interesescuentasorden text,
              fechaultpagocapital text, montoultpagocapital text, fechaultpagointeres text,
              montoultpagointeres text, tipocartera text, emproblemado text, situacion text,
              cargorelacionado text, garantialiquida text, cuentasgarantialiquida text,
              garantiaprendaria text, garantiahipotecaria text, eprccubierta text, eprcexpuesta text,
              eprcinteresesvencidos text)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
  v_d date;
BEGIN
  PERFORM fverificapermiso(646);
  v_d := fcarterafinperiodo(p_ejercicio, p_periodo);
  IF v_d IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY
  SELECT r.nombre, r.clave, r.noprestamo, r.sucursal, r.clasificacion, r.producto, r.modalidad,
         r.fechaentrega, round(r.monto, 2)::text, r.vencimiento, ftasaanual(r.tasanormal)::text,
         ftasaanual(r.tasamoratorio)::text, r.plazomeses::text, r.periododias::text, r.periododias::text,
         r.dias::text, round(r.saldovigente, 2)::text, round(r.saldovencido, 2)::text,
         round(r.interesvigente, 2)::text, round(r.interesvencido, 2)::text, '0.00', r.fechapagocapital,
         round(r.pagocapital, 2)::text, r.fechapagointeres, round(r.pagointeres, 2)::text, r.tipocartera,
         '', r.situacion, r.cargorelacionado, round(r.garantialiquida, 2)::text, r.cuentasgarantia,
         round(r.prendaria, 2)::text, round(r.hipotecaria, 2)::text, round(r.reservacubierta, 2)::text,
         round(r.reservaexpuesta, 2)::text, '0.00'
    FROM fcarterareporte(p_sucursalid, v_d) r
   ORDER BY r.sucursalid, r.clave, r.noprestamo, r.prestamoid;
END
$$;
