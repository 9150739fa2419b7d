-- The collection reports (Cobranza > Reportes): the portfolio in arrears at
-- a date and the collection expected in a period (the collection actions
-- of a period are in 625_cobranza_gestiones.sql). Their filters are those
-- of the collection lists (391_cobranza_gestion.sql): branch 0 is every
-- branch; an empty key bound leaves that side of the range open; a
-- collector or product text that is empty or "<TODOS>" is any; a
-- classification comes as its position in the window's list, 0 and -1
-- meaning any. Both end with a
-- "TOTAL" line when they have rows.

-- ---------------------------------------------------------------- portfolio in arrears

-- The loans in arrears at a date.
-- Rule: the loans in force (3) or written off (6) with at least one
-- instalment due before the date and not paid up; their figures are those
-- of fcobranzaatraso at the date:
--   atraso       days late of the oldest late instalment,
--   vencidas     number of late instalments,
--   capvigente   capital of the instalments not late, capvencido capital of the late ones,
--   interes, moratorio, iva  what the late instalments owe of each,
--   totalpago    capvencido + interes + moratorio + gasto de cobranza + iva,
--   saldo and capitalriesgo  the loan's whole capital balance,
--   impamort     the scheduled total of the oldest instalment owed;
-- monto is the loan's amount, garantia its liquid guarantee, ultimopago its
-- last payment at the date (fultimoabono: a waiver without money is none). Classification: that of
-- the loan's product. By collector, group, member key and loan id; the
-- TOTAL line sums the instalments and amounts.
CREATE FUNCTION rcarteravencida(p_sucursalid integer, p_fecha date, p_clavede text, p_clavea text,
    p_clasificacion integer, p_producto text, p_gestor text)
RETURNS TABLE(gestor text, grupo text, clave text, nombre text, noprestamo text, fechaentrega date,
              fechavencimiento date, monto numeric, saldo numeric, impamort numeric, atraso integer,
              vencidas integer, capvigente numeric, capvencido numeric, interes numeric,
              moratorio numeric, iva numeric, totalpago numeric, garantia numeric, ultimopago date,
              capitalriesgo numeric, direccion text, telefono text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(806);
  SELECT fverificafechas(p_fecha);
  WITH clasif AS (
    SELECT fcobranzaposicion(ARRAY(SELECT clasificacioncreditoid FROM clasificacioncredito),
                             p_clasificacion) AS id),
  filas AS (
    SELECT p.prestamoid, p.gestor::text AS gestor,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN coalesce(g.nombre::text, '') ELSE '' END AS grupo,
           c.clave::text AS clave,
           fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre) AS nombre,
           p.noprestamo::text AS noprestamo, p.fechaentrega, p.fechavencimiento, p.monto, a.saldo,
           a.importeamort, a.dias, a.vencidas, a.capitalvigente, a.capitalvencido, a.interes,
           a.moratorio, a.iva, a.total, p.garantialiquida,
           (SELECT u.fecha FROM fultimoabono(p.prestamoid, p_fecha) u)
             AS ultimopago,
           d.domicilio, d.telefono
      FROM clasif, prestamo p
      JOIN cliente c ON c.clienteid = p.clienteid
      JOIN productoa pa ON pa.clave = p.producto
      LEFT JOIN grupo g ON g.grupoid = p.grupoid
      CROSS JOIN LATERAL fcobranzaatraso(p.prestamoid, p_fecha) a
      CROSS JOIN LATERAL fcobranzadomicilio(p.clienteid) d
     WHERE p.estatus IN (3, 6)
       AND a.vencidas > 0
       AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND fcobranzaclave(c.clave, p_clavede, p_clavea)
       AND (clasif.id IS NULL OR pa.clasificacion = clasif.id)
       AND (fcobranzatodos(p_producto) OR p.producto = btrim(p_producto))
       AND (fcobranzatodos(p_gestor) OR p.gestor = btrim(p_gestor)))
  SELECT x.gestor, x.grupo, x.clave, x.nombre, x.noprestamo, x.fechaentrega, x.fechavencimiento,
         x.monto, x.saldo, x.importeamort, x.dias, x.vencidas, x.capitalvigente, x.capitalvencido,
         x.interes, x.moratorio, x.iva, x.total, x.garantialiquida, x.ultimopago, x.saldo,
         x.domicilio, x.telefono
    FROM (SELECT 0 AS orden, f.* FROM filas f
          UNION ALL
          SELECT 1, NULL, '', '', '', 'TOTAL', '', NULL, NULL, sum(f.monto), sum(f.saldo),
                 sum(f.importeamort), NULL, sum(f.vencidas)::integer, sum(f.capitalvigente),
                 sum(f.capitalvencido), sum(f.interes), sum(f.moratorio), sum(f.iva), sum(f.total),
                 sum(f.garantialiquida), NULL, '', ''
            FROM filas f HAVING count(*) > 0) x
   ORDER BY x.orden, x.gestor, x.grupo, x.clave, x.prestamoid
$$;

-- ---------------------------------------------------------------- expected collection

-- What one instalment counts in the expected collection: its schedule
-- (p_capital, p_interes, p_iva), what was paid of it and the interest
-- waived, with p_t the loan's IVA factor (ftasaivaprestamo):
--   ivabonificado  the IVA the waived interest no longer bears
--                  (fivabonificado, 370_abonos.sql): the schedule's IVA less
--                  the IVA of the interest still charged, round((interes -
--                  interest waived) x t, 2), as the schedule and the payments
--                  charge it; 0.00 when nothing was waived;
--   pagado         capital paid + interest paid + IVA paid up to the IVA the
--                  instalment still bears (IVA paid on default interest or
--                  fees is not part of what was expected);
--   bonificado     interest waived + ivabonificado: what lowers what is owed
--                  without being paid;
--   debe           what is still owed of it: (capital - capital paid) +
--                  (interest - interest paid - interest waived) + (IVA -
--                  ivabonificado - IVA paid, never below 0);
-- so that capital + interes + iva - pagado - bonificado = debe. An
-- instalment of 1,000.00 + 30.00 + 4.80 at 16 %, nothing paid, 10.00 of its
-- interest waived: 4.80 - round(20.00 x 0.16, 2) = 1.60 of IVA waived with
-- it, bonificado 11.60, debe 1,000.00 + 20.00 + 3.20 = 1,023.20. A loan
-- paid off ahead waives the interest of its instalments to come: marked
-- paid, they owe nothing and show that interest and its IVA as waived.
CREATE FUNCTION fcobranzaesperadacuota(p_capital numeric, p_interes numeric, p_iva numeric,
    p_capitalpagado numeric, p_interespagado numeric, p_interesbonificado numeric, p_ivapagado numeric,
    p_t numeric)
RETURNS TABLE(pagado numeric, bonificado numeric, debe numeric)
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_capitalpagado + p_interespagado + least(p_ivapagado, p_iva - k.ivab), p_interesbonificado + k.ivab,
         (p_capital - p_capitalpagado) + (p_interes - p_interespagado - p_interesbonificado)
         + greatest(p_iva - k.ivab - p_ivapagado, 0)
    FROM (SELECT fivabonificado(p_iva, p_interes, p_interesbonificado, p_t) AS ivab) k
$$;
REVOKE EXECUTE ON FUNCTION fcobranzaesperadacuota(numeric,numeric,numeric,numeric,numeric,numeric,numeric,numeric)
  FROM PUBLIC;

-- What was due in a period, what was paid of it, what was waived and what
-- is still owed.
-- Rule: one line per loan that was paid out (in force 3, paid off 4,
-- written off 6, renewed 8, restructured 9) with instalments due from the
-- first to the last date of the period, both included:
--   fechaamort  the first of those due dates; monto the loan's amount;
--   capital, interes, iva, pagototal  the scheduled amounts of those
--               instalments (pagototal = capital + interes + iva);
--   pagado, bonificado, diferencia  the sums of their pagado, bonificado
--               and debe (fcobranzaesperadacuota): what payments covered,
--               what was waived (interest and the IVA it no longer bears)
--               and what is still owed; so every line, and the TOTAL, reads
--               pagototal - pagado - bonificado = diferencia;
--   vencidas    the loan's instalments due on or before the last date and
--               not paid up (of any period), vencido what they still owe
--               (their debe).
-- With p_agrupar = 1 the member loans of a group loan (the loans with a
-- group and a member line sharing group and request number) make one line: the group's name, no member
-- key, the collector of its first loan, the sums of the figures and the
-- first due date. Collector: the loan's collector key. By collector, group,
-- member key and loan id; the TOTAL line sums every line.
CREATE FUNCTION rcobranzaesperada(p_sucursalid integer, p_clavede text, p_clavea text,
    p_fechaini date, p_fechafin date, p_clasificacion integer, p_producto text, p_gestor text,
    p_agrupar integer)
RETURNS TABLE(gestor text, grupo text, clave text, nombre text, fechaamort date, monto numeric,
              capital numeric, interes numeric, iva numeric, pagototal numeric, pagado numeric,
              bonificado numeric, diferencia numeric, vencidas integer, vencido numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(805);
  SELECT fverificafechas(p_fechaini, p_fechafin);
  WITH clasif AS (
    SELECT fcobranzaposicion(ARRAY(SELECT clasificacioncreditoid FROM clasificacioncredito),
                             p_clasificacion) AS id),
  prestamos AS (
    SELECT p.*, c.clave AS cclave,
           fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre) AS cnombre,
           coalesce(g.nombre::text, '') AS gnombre
      FROM clasif, prestamo p
      JOIN cliente c ON c.clienteid = p.clienteid
      JOIN productoa pa ON pa.clave = p.producto
      LEFT JOIN grupo g ON g.grupoid = p.grupoid
     WHERE p.estatus IN (3, 4, 6, 8, 9)
       AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND fcobranzaclave(c.clave, p_clavede, p_clavea)
       AND (clasif.id IS NULL OR pa.clasificacion = clasif.id)
       AND (fcobranzatodos(p_producto) OR p.producto = btrim(p_producto))
       AND (fcobranzatodos(p_gestor) OR p.gestor = btrim(p_gestor))),
  porprestamo AS (
    SELECT p.prestamoid, p.gestor::text AS gestor, p.monto,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.gnombre ELSE '' END AS grupo,
           p.cclave::text AS clave, p.cnombre AS nombre,
           CASE WHEN p_agrupar = 1 AND p.grupoid > 0 AND p.integranteid > 0 THEN p.grupoid ELSE 0 END AS grupoid,
           CASE WHEN p_agrupar = 1 AND p.grupoid > 0 AND p.integranteid > 0 THEN p.nosolicitud ELSE p.prestamoid END AS llave,
           e.*, v.*
      FROM prestamos p
      CROSS JOIN LATERAL (SELECT ftasaivaprestamo(p.prestamoid) AS t) x
      CROSS JOIN LATERAL (
        SELECT min(a.fecha) AS fechaamort, sum(a.monto) AS capital, sum(a.interes) AS interes,
               sum(a.iva) AS iva, sum(a.monto + a.interes + a.iva) AS pagototal, sum(k.pagado) AS pagado,
               sum(k.bonificado) AS bonificado, sum(k.debe) AS diferencia
          FROM amortizacion a
          CROSS JOIN LATERAL fcobranzaesperadacuota(a.monto, a.interes, a.iva, a.capitalpagado, a.interespagado,
                                                    a.interesbonificado, a.ivapagado, x.t) k
         WHERE a.prestamoid = p.prestamoid AND a.fecha BETWEEN p_fechaini AND p_fechafin) e
      CROSS JOIN LATERAL (
        SELECT count(*)::integer AS vencidas, coalesce(sum(k.debe), 0.00) AS vencido
          FROM amortizacion a
          CROSS JOIN LATERAL fcobranzaesperadacuota(a.monto, a.interes, a.iva, a.capitalpagado, a.interespagado,
                                                    a.interesbonificado, a.ivapagado, x.t) k
         WHERE a.prestamoid = p.prestamoid AND a.fecha <= p_fechafin AND a.estatus = 0) v
     WHERE e.fechaamort IS NOT NULL),
  lineas AS (
    SELECT (array_agg(q.gestor ORDER BY q.prestamoid))[1] AS gestor,
           min(q.grupo) AS grupo,
           CASE WHEN q.grupoid > 0 THEN '' ELSE min(q.clave) END AS clave,
           CASE WHEN q.grupoid > 0 THEN min(q.grupo) ELSE min(q.nombre) END AS nombre,
           min(q.fechaamort) AS fechaamort, sum(q.monto) AS monto, sum(q.capital) AS capital,
           sum(q.interes) AS interes, sum(q.iva) AS iva, sum(q.pagototal) AS pagototal,
           sum(q.pagado) AS pagado, sum(q.bonificado) AS bonificado, sum(q.diferencia) AS diferencia,
           sum(q.vencidas)::integer AS vencidas, sum(q.vencido) AS vencido,
           min(q.prestamoid) AS prestamoid
      FROM porprestamo q
     GROUP BY q.grupoid, q.llave)
  SELECT x.gestor, x.grupo, x.clave, x.nombre, x.fechaamort, x.monto, x.capital, x.interes, x.iva,
         x.pagototal, x.pagado, x.bonificado, x.diferencia, x.vencidas, x.vencido
    FROM (SELECT 0 AS orden, l.* FROM lineas l
          UNION ALL
          SELECT 1, '', '', '', 'TOTAL', NULL, sum(l.monto), sum(l.capital), sum(l.interes), sum(l.iva),
                 sum(l.pagototal), sum(l.pagado), sum(l.bonificado), sum(l.diferencia),
                 sum(l.vencidas)::integer, sum(l.vencido), NULL
            FROM lineas l HAVING count(*) > 0) x
   ORDER BY x.orden, x.gestor, x.grupo, x.clave, x.prestamoid
$$;
