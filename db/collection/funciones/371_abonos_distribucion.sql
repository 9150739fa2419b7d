-- What the payment windows ask before a payment is queued: the member's
-- current loans, how a payment would split, and what pays a loan off. They
-- read only; the split is the one the register applies (fcubreabono).

-- The member's current loans: those in force (3) or written off (6), each
-- member loan of a group loan being its member's own loan. Columns: loan
-- id, loan number, capital balance (capital of the instalments still owed).
-- By loan id.
CREATE FUNCTION sprestamosvigentes(p_clienteid integer)
RETURNS TABLE(prestamoid integer, noprestamo varchar, saldocapital numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 801);
  SELECT p.prestamoid, p.noprestamo,
         coalesce((SELECT sum(a.monto - a.capitalpagado) FROM amortizacion a
                    WHERE a.prestamoid = p.prestamoid AND a.estatus = 0), 0)::numeric
    FROM prestamo p
   WHERE p.clienteid = p_clienteid AND p.estatus IN (3, 6)
   ORDER BY p.prestamoid
$$;

-- How a payment would split at a date (today when no date is given), by
-- the plain rule or the global rule (p_global) of fcubreabono: capital,
-- normal interest, default interest, collection expense, IVA and total
-- covered. The due amounts the window sends are not used: the server works
-- them out. An amount at or above the pay-off splits as the pay-off and its
-- total is the pay-off amount (what the window queues; the cash desk gives
-- the rest back). What the register would refuse (a loan not current,
-- negative amounts, a payment with neither money nor waivers, a waiver
-- beyond the interest due, a date before the loan's disbursement or its
-- latest payment) is refused with its text.
CREATE FUNCTION fdistribuirabonomodo(p_prestamoid integer, p_importe numeric,
    p_bonificacionnormal numeric, p_bonificacionmoratorio numeric, p_fecha date, p_global boolean)
RETURNS TABLE(capital numeric, interesnormal numeric, interesmoratorio numeric,
              gastocobranza numeric, iva numeric, total numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_total numeric := round(coalesce(p_importe, 0), 2);
  v_bn    numeric := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm    numeric := round(coalesce(p_bonificacionmoratorio, 0), 2);
  v_fecha date := coalesce(p_fecha, current_date);
BEGIN
  PERFORM fvalidaabono(p_prestamoid, v_total, v_bn, v_bm);
  PERFORM fverificafechaabono(p_prestamoid, v_fecha);
  RETURN QUERY
  SELECT coalesce(sum(x.capital), 0), coalesce(sum(x.interes), 0), coalesce(sum(x.moratorio), 0),
         coalesce(sum(x.gastocobranza), 0), coalesce(sum(x.iva), 0),
         coalesce(sum(x.capital + x.interes + x.moratorio + x.gastocobranza + x.iva), 0)
    FROM fcubreabono(p_prestamoid, v_fecha, v_total, v_bn, v_bm, p_global) x;
END
$$;
REVOKE EXECUTE ON FUNCTION fdistribuirabonomodo(integer,numeric,numeric,numeric,date,boolean) FROM PUBLIC;

-- The plain split (see fdistribuirabonomodo). Arguments: loan, capital,
-- normal interest, default interest, collection expense and IVA due (not
-- used), normal and default interest waived, payment, date.
CREATE FUNCTION fdistribuirabono(p_prestamoid integer, p_capital numeric, p_interesnormal numeric,
    p_interesmoratorio numeric, p_gastocobranza numeric, p_iva numeric,
    p_bonificacionnormal numeric, p_bonificacionmoratorio numeric, p_importe numeric,
    p_fecha date DEFAULT current_date)
RETURNS TABLE(capital numeric, interesnormal numeric, interesmoratorio numeric,
              gastocobranza numeric, iva numeric, total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 801);
  SELECT fverificaimportes(p_capital, p_interesnormal, p_interesmoratorio, p_gastocobranza, p_iva, p_bonificacionnormal, p_bonificacionmoratorio, p_importe);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fdistribuirabonomodo(p_prestamoid, p_importe, p_bonificacionnormal,
                                     p_bonificacionmoratorio, p_fecha, false)
$$;

-- The global split (see fdistribuirabonomodo); arguments as fdistribuirabono.
CREATE FUNCTION fdistribuirabono_global(p_prestamoid integer, p_capital numeric,
    p_interesnormal numeric, p_interesmoratorio numeric, p_gastocobranza numeric, p_iva numeric,
    p_bonificacionnormal numeric, p_bonificacionmoratorio numeric, p_importe numeric,
    p_fecha date DEFAULT current_date)
RETURNS TABLE(capital numeric, interesnormal numeric, interesmoratorio numeric,
              gastocobranza numeric, iva numeric, total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 801);
  SELECT fverificaimportes(p_capital, p_interesnormal, p_interesmoratorio, p_gastocobranza, p_iva, p_bonificacionnormal, p_bonificacionmoratorio, p_importe);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fdistribuirabonomodo(p_prestamoid, p_importe, p_bonificacionnormal,
                                     p_bonificacionmoratorio, p_fecha, true)
$$;

-- What pays a loan off at a date, in scalculoabono's columns: 1 capital
-- balance, 2 the capital to pay (the whole balance), 3 to 5 and 9 the
-- normal interest, default interest, IVA and collection expense due at the
-- date (scalculoabono), 6 the pay-off amount (fmontoliquidacion: the
-- interest of the instalments not yet due is not charged), 7 and 8 as
-- scalculoabono. A payment of column 6 pays the loan off (fabonoprestamo);
-- a larger one splits the same (fdistribuirabono) and is not taken whole.
CREATE FUNCTION scalculoabonoliquida(p_prestamoid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, saldocapital numeric, capital numeric, interesnormal numeric,
              interesmoratorio numeric, iva numeric, total numeric, fechaultimoabono date,
              dias integer, gastocobranza numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 308, 801);
  SELECT fverificafechas(p_fecha);
  SELECT s.prestamoid, s.saldocapital, s.saldocapital, s.interesnormal, s.interesmoratorio, s.iva,
         fmontoliquidacion(p_prestamoid, coalesce(p_fecha, current_date)),
         s.fechaultimoabono, s.dias, s.gastocobranza
    FROM scalculoabono(p_prestamoid, p_fecha) s
$$;
