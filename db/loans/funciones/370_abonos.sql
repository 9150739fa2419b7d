-- Loan payments: what a loan owes at a date and how a payment is applied.
--
-- Rules used throughout (money in cents, rounded half away from zero):
--   * The loan's default-interest rate (tasamoratorio) is a monthly
--     percentage; a day of default costs tasamoratorio / 100 / 30 of the
--     capital that is late.
--   * An instalment is late at a date when its due date is before that date
--     and it is not paid up.
--   * IVA is charged at the branch's rate on interest, default interest and
--     collection expense when the product applies IVA (ftasaivaprestamo).

-- IVA still owed on an instalment: the IVA of everything charged on it
-- (paid plus owed, waived amounts excluded) less the IVA already paid.
CREATE FUNCTION fivaadeudo(p_tasa numeric, p_cargado numeric, p_ivapagado numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT greatest(round(p_cargado * p_tasa, 2) - p_ivapagado, 0)
$$;
REVOKE EXECUTE ON FUNCTION fivaadeudo(numeric,numeric,numeric) FROM PUBLIC;

-- What each instalment of a loan owes at a date, by concept:
--   capital       = monto - capitalpagado
--   interes       = interes - interespagado - interesbonificado
--   moratorio     = moratoriodevengado
--                   + (when late) round(capital * tasamoratorio / 100 / 30 * days, 2),
--                   days = date - fechamoratorio (the due date, or the date of the
--                   last payment that reached the instalment), never below 0
--   gastocobranza = (when late) the product's collection fee (valor1 of its
--                   collection-expense formula, once per instalment) - what was paid of it
--   iva           = fivaadeudo(IVA factor, fee + default + interest charged, ivapagado)
-- Instalments paid up owe nothing. Rows in instalment order.
CREATE FUNCTION fadeudoamortizaciones(p_prestamoid integer, p_fecha date)
RETURNS TABLE(amortizacionid integer, numero integer, fecha date, vencida boolean,
              gastocobranza numeric, iva numeric, moratorio numeric, interes numeric, capital numeric)
LANGUAGE sql STABLE AS $$
  -- Materialised: the loan's figures are worked out once, not per instalment.
  WITH par AS MATERIALIZED (
    SELECT p.tasamoratorio::numeric / 100 / 30 AS tm, ftasaivaprestamo(p.prestamoid) AS t,
           coalesce(round(f.valor1::numeric, 2), 0) AS cuota
      FROM prestamo p
      JOIN productoa pa ON pa.clave = p.producto
      LEFT JOIN formula f ON f.formulaid = pa.formulagastocobranza
     WHERE p.prestamoid = p_prestamoid),
  adeudo AS (
    SELECT a.amortizacionid, a.numero, a.fecha, (a.fecha < p_fecha AND a.estatus = 0) AS vencida,
           a.gastocobranzapagado, a.moratoriopagado, a.interespagado, a.ivapagado, par.t,
           CASE WHEN a.estatus = 0 AND a.fecha < p_fecha
                THEN greatest(par.cuota - a.gastocobranzapagado, 0) ELSE 0 END AS g,
           CASE WHEN a.estatus = 1 THEN 0
                ELSE a.moratoriodevengado
                     + CASE WHEN a.fecha < p_fecha
                            THEN round((a.monto - a.capitalpagado) * par.tm
                                       * greatest(p_fecha - a.fechamoratorio, 0), 2)
                            ELSE 0 END END AS m,
           CASE WHEN a.estatus = 1 THEN 0
                ELSE a.interes - a.interespagado - a.interesbonificado END AS i,
           CASE WHEN a.estatus = 1 THEN 0 ELSE a.monto - a.capitalpagado END AS c
      FROM amortizacion a, par
     WHERE a.prestamoid = p_prestamoid)
  SELECT d.amortizacionid, d.numero, d.fecha, d.vencida, d.g,
         fivaadeudo(d.t, d.gastocobranzapagado + d.g + d.moratoriopagado + d.m + d.interespagado + d.i,
                    d.ivapagado),
         d.m, d.i, d.c
    FROM adeudo d ORDER BY d.numero, d.amortizacionid
$$;
REVOKE EXECUTE ON FUNCTION fadeudoamortizaciones(integer,date) FROM PUBLIC;

-- What a loan owes at a date (the payment window's figures):
--   0 the loan; 1 capital balance (capital of every instalment still owed);
--   2 to 6 what is due at the date: capital, normal interest, default interest
--   and IVA of the instalments due on or before the date, and the total (2 to 6
--   plus 9); 7 date of the last payment; 8 days since the last payment (since
--   the disbursement when there is none); 9 collection expense of the late
--   instalments. Instalments not yet due owe nothing here: interest is charged
--   by instalment, on its due date.
CREATE FUNCTION scalculoabono(p_prestamoid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, saldocapital numeric, capital numeric, interesnormal numeric,
              interesmoratorio numeric, iva numeric, total numeric, fechaultimoabono date,
              dias integer, gastocobranza numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_p prestamo%ROWTYPE;
  v_f date := coalesce(p_fecha, current_date);
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  RETURN QUERY
  SELECT p_prestamoid,
         coalesce(sum(a.capital), 0)::numeric,
         coalesce(sum(a.capital) FILTER (WHERE a.fecha <= v_f), 0)::numeric,
         coalesce(sum(a.interes) FILTER (WHERE a.fecha <= v_f), 0)::numeric,
         coalesce(sum(a.moratorio) FILTER (WHERE a.fecha <= v_f), 0)::numeric,
         coalesce(sum(a.iva) FILTER (WHERE a.fecha <= v_f), 0)::numeric,
         coalesce(sum(a.capital + a.interes + a.moratorio + a.iva + a.gastocobranza)
                    FILTER (WHERE a.fecha <= v_f), 0)::numeric,
         v_p.fechaultimoabono,
         greatest(v_f - coalesce(v_p.fechaultimoabono, v_p.fechadispersion, v_p.fechaentrega), 0),
         coalesce(sum(a.gastocobranza) FILTER (WHERE a.fecha <= v_f), 0)::numeric
    FROM fadeudoamortizaciones(p_prestamoid, v_f) a;
END
$$;

-- What a payment and its waivers cover of each instalment still owed, at a
-- date, without writing anything (the split the register applies and the
-- payment window shows).
--
-- Waivers reduce the normal and default interest of the instalments due at
-- the date, oldest first. The IVA owed is then worked out on what is left
-- (fivaadeudo). The money goes:
--   * plain rule: the oldest instalment first (instalment number order);
--     within an instalment: collection expense, IVA, default interest,
--     normal interest, capital. Once the instalments due are paid up, what is
--     left goes to the next instalments the same way (paying them in
--     advance, their interest included);
--   * global rule (p_global): the instalments due at the date are first
--     taken as one, concept by concept: the collection expense of all of
--     them (oldest first), then their IVA, default interest, normal interest
--     and capital; what is left follows the plain rule.
-- Money beyond everything the loan owes, or a waiver beyond the interest due,
-- is refused. A payment of exactly the pay-off amount (fmontoliquidacion)
-- without waivers is split as the pay-off: the interest of the instalments
-- not yet due is left out (fabonoprestamo waives it on them). Rows: every
-- instalment still owed, in instalment order;
-- `alcanzada` marks those the payment reached (the plain walk stops at the
-- first instalment once money and waivers are used up); `saldada` those
-- left owing nothing; `moratorioadeudo` the default interest owed at the
-- date before waivers.
CREATE FUNCTION fcubreabono(p_prestamoid integer, p_fecha date, p_importe numeric,
    p_bonificacionnormal numeric, p_bonificacionmoratorio numeric, p_global boolean)
RETURNS TABLE(amortizacionid integer, fecha date, alcanzada boolean, saldada boolean,
              moratorioadeudo numeric, gastocobranza numeric, iva numeric, moratorio numeric,
              interes numeric, capital numeric, bonificacionnormal numeric,
              bonificacionmoratorio numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  r       record;
  v_t     numeric := ftasaivaprestamo(p_prestamoid);
  v_resto numeric := round(coalesce(p_importe, 0), 2);
  v_bn    numeric := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm    numeric := round(coalesce(p_bonificacionmoratorio, 0), 2);
  v_wn    numeric;
  v_wm    numeric;
  n       integer := 0;
  k       integer;
  q       integer;
  v_x     numeric;
  v_fin   boolean := false;
  v_i     numeric;
  -- A payment of exactly the pay-off amount, without waivers, pays the
  -- loan off: the interest not yet due is not charged.
  v_liquida boolean := v_resto > 0 AND v_bn = 0 AND v_bm = 0
                       AND v_resto = fmontoliquidacion(p_prestamoid, p_fecha);
  a_id    integer[] := '{}';
  a_fe    date[] := '{}';
  a_m     numeric[] := '{}';
  a_wn    numeric[] := '{}';
  a_wm    numeric[] := '{}';
  a_vis   boolean[] := '{}';
  -- owed (after waivers) and paid, by instalment and concept:
  -- 1 collection expense, 2 IVA, 3 default, 4 interest, 5 capital
  a_deb   numeric[] := '{}';
  a_pag   numeric[];
BEGIN
  FOR r IN SELECT f.amortizacionid, f.fecha, f.gastocobranza AS g, f.moratorio AS m,
                  f.interes AS i, f.capital AS c, a.gastocobranzapagado AS gp,
                  a.moratoriopagado AS mp, a.interespagado AS ip, a.ivapagado AS vp
             FROM fadeudoamortizaciones(p_prestamoid, p_fecha) f
             JOIN amortizacion a ON a.amortizacionid = f.amortizacionid
            WHERE a.estatus = 0
            ORDER BY f.numero, f.amortizacionid
  LOOP
    n := n + 1;
    v_i := CASE WHEN v_liquida AND r.fecha > p_fecha THEN 0 ELSE r.i END;
    v_wn := 0;
    v_wm := 0;
    IF r.fecha <= p_fecha THEN
      v_wn := least(v_bn, v_i);
      v_wm := least(v_bm, r.m);
      v_bn := v_bn - v_wn;
      v_bm := v_bm - v_wm;
    END IF;
    a_id := a_id || r.amortizacionid;
    a_fe := a_fe || r.fecha;
    a_m := a_m || r.m;
    a_wn := a_wn || v_wn;
    a_wm := a_wm || v_wm;
    a_deb := a_deb || ARRAY[[r.g,
                             fivaadeudo(v_t, r.gp + r.g + r.mp + (r.m - v_wm) + r.ip + (v_i - v_wn), r.vp),
                             r.m - v_wm, v_i - v_wn, r.c]];
  END LOOP;
  IF v_bn > 0 OR v_bm > 0 THEN
    RAISE EXCEPTION 'La bonificación excede el interés adeudado a la fecha por %',
      to_char(v_bn + v_bm, 'FM999,999,999,990.00');
  END IF;
  IF n = 0 THEN
    IF v_resto > 0 THEN
      RAISE EXCEPTION 'El pago excede el adeudo total del préstamo por %',
        to_char(v_resto, 'FM999,999,999,990.00');
    END IF;
    RETURN;
  END IF;
  a_pag := array_fill(0::numeric, ARRAY[n, 5]);

  IF p_global THEN
    FOR q IN 1..5 LOOP
      FOR k IN 1..n LOOP
        CONTINUE WHEN a_fe[k] > p_fecha;
        v_x := least(v_resto, a_deb[k][q] - a_pag[k][q]);
        a_pag[k][q] := a_pag[k][q] + v_x;
        v_resto := v_resto - v_x;
      END LOOP;
    END LOOP;
  END IF;

  -- The plain walk; the waivers left to place decide, with the money, where it stops.
  v_bn := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm := round(coalesce(p_bonificacionmoratorio, 0), 2);
  FOR k IN 1..n LOOP
    v_fin := v_fin OR (v_resto <= 0 AND v_bn <= 0 AND v_bm <= 0);
    a_vis := a_vis || NOT v_fin;
    CONTINUE WHEN v_fin;
    v_bn := v_bn - a_wn[k];
    v_bm := v_bm - a_wm[k];
    FOR q IN 1..5 LOOP
      v_x := least(v_resto, a_deb[k][q] - a_pag[k][q]);
      a_pag[k][q] := a_pag[k][q] + v_x;
      v_resto := v_resto - v_x;
    END LOOP;
  END LOOP;
  IF v_resto > 0 THEN
    RAISE EXCEPTION 'El pago excede el adeudo total del préstamo por %',
      to_char(v_resto, 'FM999,999,999,990.00');
  END IF;

  FOR k IN 1..n LOOP
    amortizacionid := a_id[k];
    fecha := a_fe[k];
    gastocobranza := a_pag[k][1];
    iva := a_pag[k][2];
    moratorio := a_pag[k][3];
    interes := a_pag[k][4];
    capital := a_pag[k][5];
    bonificacionnormal := a_wn[k];
    bonificacionmoratorio := a_wm[k];
    moratorioadeudo := a_m[k];
    saldada := a_deb[k][1] = a_pag[k][1] AND a_deb[k][2] = a_pag[k][2] AND a_deb[k][3] = a_pag[k][3]
               AND a_deb[k][4] = a_pag[k][4] AND a_deb[k][5] = a_pag[k][5];
    alcanzada := a_vis[k] OR a_pag[k][1] + a_pag[k][2] + a_pag[k][3] + a_pag[k][4] + a_pag[k][5]
                             + a_wn[k] + a_wm[k] > 0;
    RETURN NEXT;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fcubreabono(integer,date,numeric,numeric,numeric,boolean) FROM PUBLIC;

-- Applies money and waivers to a loan's instalments at a date as fcubreabono
-- splits them, and records what was covered under the payment p_abonoid. An
-- instalment reached by the payment keeps the default interest worked out
-- until the date in moratoriodevengado, and accrues from the date on the
-- capital left. The loan is paid off (status 4) when no instalment is owed
-- any more.
CREATE FUNCTION faplicaabono(p_abonoid integer, p_prestamoid integer, p_fecha date,
    p_importe numeric, p_bonificacionnormal numeric, p_bonificacionmoratorio numeric,
    p_global boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_aplicado numeric;
BEGIN
  FOR r IN SELECT * FROM fcubreabono(p_prestamoid, p_fecha, p_importe, p_bonificacionnormal,
                                     p_bonificacionmoratorio, p_global) x
            WHERE x.alcanzada
  LOOP
    IF r.gastocobranza + r.iva + r.moratorio + r.interes + r.capital
       + r.bonificacionnormal + r.bonificacionmoratorio > 0 OR (r.saldada AND r.fecha <= p_fecha) THEN
      UPDATE amortizacion a SET
             gastocobranzapagado = a.gastocobranzapagado + r.gastocobranza,
             ivapagado = a.ivapagado + r.iva,
             moratoriopagado = a.moratoriopagado + r.moratorio,
             interespagado = a.interespagado + r.interes,
             capitalpagado = a.capitalpagado + r.capital,
             interesbonificado = a.interesbonificado + r.bonificacionnormal,
             moratoriobonificado = a.moratoriobonificado + r.bonificacionmoratorio,
             moratoriodevengado = r.moratorioadeudo - r.bonificacionmoratorio - r.moratorio,
             fechamoratorio = greatest(a.fechamoratorio, p_fecha),
             fechapago = CASE WHEN r.gastocobranza + r.iva + r.moratorio + r.interes + r.capital > 0
                              THEN p_fecha ELSE a.fechapago END,
             estatus = CASE WHEN r.saldada THEN 1 ELSE 0 END
       WHERE a.amortizacionid = r.amortizacionid;
      INSERT INTO abonoamortizacion(abonoid, amortizacionid, gastocobranza, iva, moratorio, interes,
                                    capital, bonificacionnormal, bonificacionmoratorio)
      VALUES (p_abonoid, r.amortizacionid, r.gastocobranza, r.iva, r.moratorio, r.interes, r.capital,
              r.bonificacionnormal, r.bonificacionmoratorio);
    END IF;
  END LOOP;
  UPDATE abono b SET
         capital = coalesce(d.capital, 0), interesnormal = coalesce(d.interes, 0),
         interesmoratorio = coalesce(d.moratorio, 0), iva = coalesce(d.iva, 0),
         gastocobranza = coalesce(d.gastocobranza, 0),
         bonificacionnormal = coalesce(d.bn, 0), bonificacionmoratorio = coalesce(d.bm, 0),
         total = coalesce(d.capital + d.interes + d.moratorio + d.iva + d.gastocobranza, 0)
    FROM (SELECT sum(x.capital) AS capital, sum(x.interes) AS interes, sum(x.moratorio) AS moratorio,
                 sum(x.iva) AS iva, sum(x.gastocobranza) AS gastocobranza,
                 sum(x.bonificacionnormal) AS bn, sum(x.bonificacionmoratorio) AS bm
            FROM abonoamortizacion x WHERE x.abonoid = p_abonoid) d
   WHERE b.abonoid = p_abonoid;
  -- What the payment records as received is what it applied (capital,
  -- interest, default interest, IVA and collection expenses; the waivers
  -- are not money): the cash rule counts it.
  UPDATE abono b SET importe = b.total WHERE b.abonoid = p_abonoid
  RETURNING b.total INTO v_aplicado;
  IF v_aplicado IS DISTINCT FROM round(coalesce(p_importe, 0), 2) THEN
    RAISE EXCEPTION 'El pago recibió % y aplicó %: no se registró',
      to_char(round(coalesce(p_importe, 0), 2), 'FM999,999,999,990.00'),
      to_char(coalesce(v_aplicado, 0), 'FM999,999,999,990.00');
  END IF;
  UPDATE prestamo p SET
         fechaultimoabono = greatest(coalesce(p.fechaultimoabono, p_fecha), p_fecha),
         estatus = CASE WHEN EXISTS (SELECT 1 FROM amortizacion a
                                      WHERE a.prestamoid = p_prestamoid AND a.estatus = 0)
                        THEN p.estatus ELSE 4 END,
         fechaliquidacion = CASE WHEN EXISTS (SELECT 1 FROM amortizacion a
                                               WHERE a.prestamoid = p_prestamoid AND a.estatus = 0)
                                 THEN p.fechaliquidacion ELSE p_fecha END
   WHERE p.prestamoid = p_prestamoid;
END
$$;
REVOKE EXECUTE ON FUNCTION faplicaabono(integer,integer,date,numeric,numeric,numeric,boolean) FROM PUBLIC;

-- What the register refuses of any payment, before its authorisation: a
-- loan that does not exist or is not current (3) or written off (6),
-- negative amounts, and a payment with neither money nor waivers.
CREATE FUNCTION fvalidaabono(p_prestamoid integer, p_total numeric, p_bonificacionnormal numeric,
    p_bonificacionmoratorio numeric)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF v_p.estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El préstamo % no está vigente: no se le pueden aplicar abonos', v_p.noprestamo;
  END IF;
  IF p_total < 0 OR p_bonificacionnormal < 0 OR p_bonificacionmoratorio < 0 THEN
    RAISE EXCEPTION 'Los importes del pago no pueden ser negativos';
  END IF;
  IF p_total = 0 AND p_bonificacionnormal = 0 AND p_bonificacionmoratorio = 0 THEN
    RAISE EXCEPTION 'No ha especificado el importe del pago';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaabono(integer,numeric,numeric,numeric) FROM PUBLIC;

-- What pays a loan off at a date: everything the instalments due owe, plus
-- the capital of the instalments not yet due, whose interest is not charged
-- (fbonificainteresfuturo waives it): their IVA is only what is owed on
-- what was already charged on them.
CREATE FUNCTION fmontoliquidacion(p_prestamoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(f.gastocobranza + f.moratorio + f.capital
           + CASE WHEN a.estatus = 0 AND a.fecha > p_fecha
                  THEN fivaadeudo(ftasaivaprestamo(p_prestamoid),
                                  a.gastocobranzapagado + f.gastocobranza + a.moratoriopagado
                                  + f.moratorio + a.interespagado, a.ivapagado)
                  ELSE f.iva + f.interes END), 0)
    FROM fadeudoamortizaciones(p_prestamoid, p_fecha) f
    JOIN amortizacion a ON a.amortizacionid = f.amortizacionid
$$;
REVOKE EXECUTE ON FUNCTION fmontoliquidacion(integer,date) FROM PUBLIC;

-- Waives the interest of the instalments not yet due at a date (pay-off).
CREATE FUNCTION fbonificainteresfuturo(p_prestamoid integer, p_fecha date) RETURNS void
LANGUAGE sql AS $$
  UPDATE amortizacion a SET interesbonificado = a.interes - a.interespagado
   WHERE a.prestamoid = p_prestamoid AND a.estatus = 0 AND a.fecha > p_fecha
$$;
REVOKE EXECUTE ON FUNCTION fbonificainteresfuturo(integer,date) FROM PUBLIC;

-- A payment from the cash desk (one line of its register). The money
-- received is the total (p_total; p_importe repeats it, and any other
-- figure there is refused); the server splits it
-- by the priority of faplicaabono and keeps the split it applied, so the
-- amounts by concept the window sends are not used. Waivers of normal and
-- default interest need an authorisation that was claimed for this loan
-- with its key (uautorizacionestatus), that covers them and that no other
-- payment has used. The loan must be current (3) or written off (6).
-- A line whose concept is "GLOBAL" is split by the global rule of
-- fcubreabono. A payment of exactly the pay-off amount (fmontoliquidacion)
-- without waivers pays the loan off: the interest not yet due is waived
-- first. A payment without a cash transaction raises its alerts
-- (fbuscaalertapldabono). Returns the payment id and what it covered.
CREATE FUNCTION fabonoprestamo(p_transaccionid integer, p_clienteid integer, p_referenciaid integer,
    p_referencia2id integer, p_prestamoid integer, p_usuario text, p_fecha date,
    p_capital numeric, p_interesnormal numeric, p_interesmoratorio numeric, p_iva numeric,
    p_total numeric, p_importe numeric, p_factura integer, p_bonificacionnormal numeric,
    p_bonificacionmoratorio numeric, p_autorizacionid integer, p_gastocobranza numeric,
    p_concepto text)
RETURNS TABLE(abonoid integer, capital numeric, interesnormal numeric, interesmoratorio numeric,
              iva numeric, gastocobranza numeric, total numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_a     record;
  v_fecha date;
  v_usuario text;
  v_total numeric := round(coalesce(p_total, 0), 2);
  v_bn    numeric := round(coalesce(p_bonificacionnormal, 0), 2);
  v_bm    numeric := round(coalesce(p_bonificacionmoratorio, 0), 2);
  v_id    integer;
BEGIN
  PERFORM fverificapermiso(301);
  v_usuario := fverificaserie(p_usuario);
  v_fecha := fverificatransaccion(p_transaccionid, p_fecha);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  PERFORM fvalidaabono(p_prestamoid, v_total, v_bn, v_bm);
  -- The money received is the total; the importe the window sends repeats
  -- it, and a different figure is refused rather than stored.
  IF p_importe IS NOT NULL AND round(p_importe, 2) <> v_total THEN
    RAISE EXCEPTION 'El importe recibido (%) no es el total del pago (%) al préstamo %',
      to_char(round(p_importe, 2), 'FM999,999,999,990.00'), to_char(v_total, 'FM999,999,999,990.00'),
      v_p.noprestamo;
  END IF;
  IF v_bn > 0 OR v_bm > 0 THEN
    IF coalesce(p_autorizacionid, 0) <= 0 THEN
      RAISE EXCEPTION 'La bonificación requiere una autorización';
    END IF;
    SELECT * INTO v_a FROM autorizacion a WHERE a.autorizacionid = p_autorizacionid FOR UPDATE;
    IF NOT FOUND OR v_a.estatus = 0 OR v_a.prestamoid <> p_prestamoid THEN
      RAISE EXCEPTION 'La autorización % no fue validada para este préstamo', p_autorizacionid;
    END IF;
    IF v_bn > v_a.interesnormal OR v_bm > v_a.interesmoratorio THEN
      RAISE EXCEPTION 'La bonificación excede lo autorizado (interés normal %, moratorio %)',
        v_a.interesnormal, v_a.interesmoratorio;
    END IF;
    IF EXISTS (SELECT 1 FROM abono b WHERE b.autorizacionid = p_autorizacionid) THEN
      RAISE EXCEPTION 'La autorización % ya fue aplicada en otro pago', p_autorizacionid;
    END IF;
  END IF;

  INSERT INTO abono(transaccionid, clienteid, referenciaid, referencia2id, prestamoid, usuario, fecha,
                    importe, factura, autorizacionid, concepto, tipo)
  VALUES (coalesce(p_transaccionid, 0), coalesce(p_clienteid, 0), coalesce(p_referenciaid, 0),
          coalesce(p_referencia2id, 0), p_prestamoid, coalesce(v_usuario, ''), v_fecha,
          v_total, coalesce(p_factura, 0),
          coalesce(p_autorizacionid, 0), coalesce(p_concepto, ''), 0)
  RETURNING abono.abonoid INTO v_id;
  IF v_bn = 0 AND v_bm = 0 AND v_total = fmontoliquidacion(p_prestamoid, v_fecha) THEN
    PERFORM fbonificainteresfuturo(p_prestamoid, v_fecha);
  END IF;
  PERFORM faplicaabono(v_id, p_prestamoid, v_fecha, v_total, v_bn, v_bm,
                       upper(btrim(coalesce(p_concepto, ''))) = 'GLOBAL');
  -- A payment entered outside the cash desk raises its anti-money-laundering
  -- alerts here; the cash desk asks fbuscaalertapld for its transaction.
  IF coalesce(p_transaccionid, 0) = 0 THEN
    PERFORM fbuscaalertapldabono(v_id);
  END IF;
  RETURN QUERY SELECT b.abonoid, b.capital, b.interesnormal, b.interesmoratorio, b.iva,
                      b.gastocobranza, b.total
                 FROM abono b WHERE b.abonoid = v_id;
END
$$;

-- Pays a loan off at a date (renewal and restructuring): everything the
-- instalments due owe, plus the capital of the instalments not yet due; the
-- interest of those is not charged (it is recorded as waived on them). The
-- pay-off is recorded as a payment of kind p_tipo. Returns the payment id and
-- the amount.
CREATE FUNCTION fliquidaprestamo(p_prestamoid integer, p_fecha date, p_usuario text,
    p_transaccionid integer, p_tipo integer, p_concepto text)
RETURNS TABLE(abonoid integer, total numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p     prestamo%ROWTYPE;
  v_total numeric;
  v_id    integer;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  IF v_p.estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El préstamo % no está vigente: no se puede liquidar', v_p.noprestamo;
  END IF;
  v_total := fmontoliquidacion(p_prestamoid, p_fecha);
  PERFORM fbonificainteresfuturo(p_prestamoid, p_fecha);
  INSERT INTO abono(transaccionid, clienteid, prestamoid, usuario, fecha, importe, concepto, tipo)
  VALUES (coalesce(p_transaccionid, 0), v_p.clienteid, p_prestamoid, coalesce(p_usuario, ''),
          p_fecha, v_total, coalesce(p_concepto, ''), p_tipo)
  RETURNING abono.abonoid INTO v_id;
  PERFORM faplicaabono(v_id, p_prestamoid, p_fecha, v_total, 0, 0, false);
  IF coalesce(p_transaccionid, 0) = 0 THEN
    PERFORM fbuscaalertapldabono(v_id);
  END IF;
  RETURN QUERY SELECT v_id, v_total;
END
$$;
REVOKE EXECUTE ON FUNCTION fliquidaprestamo(integer,date,text,integer,integer,text) FROM PUBLIC;
