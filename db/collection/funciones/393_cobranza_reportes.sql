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

-- What was due in a period, what was paid of it and what is still owed.
-- Rule: one line per loan that was paid out (in force 3, paid off 4,
-- written off 6, renewed 8, restructured 9) with instalments due from the
-- first to the last date of the period, both included:
--   fechaamort  the first of those due dates; monto the loan's amount;
--   capital, interes, iva, pagototal  the scheduled amounts of those
--               instalments (pagototal = capital + interes + iva);
--   pagado      what payments covered of them: capital paid + interest
--               paid + IVA paid up to the instalment's own IVA (IVA paid on
--               default interest or fees is not part of what was expected);
--   diferencia  what is still owed of them: (capital - capital paid) +
--               (interest - interest paid - interest waived) + (IVA - IVA
--               paid, never below 0); pagototal - pagado - diferencia is
--               the interest waived;
--   vencidas    the loan's instalments due on or before the last date and
--               not paid up (of any period), vencido what they still owe
--               by the same rule as diferencia.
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
              diferencia numeric, vencidas integer, vencido numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(805);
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
      CROSS JOIN LATERAL (
        SELECT min(a.fecha) AS fechaamort, sum(a.monto) AS capital, sum(a.interes) AS interes,
               sum(a.iva) AS iva, sum(a.monto + a.interes + a.iva) AS pagototal,
               sum(a.capitalpagado + a.interespagado + least(a.ivapagado, a.iva)) AS pagado,
               sum((a.monto - a.capitalpagado) + (a.interes - a.interespagado - a.interesbonificado)
                   + greatest(a.iva - a.ivapagado, 0)) AS diferencia
          FROM amortizacion a
         WHERE a.prestamoid = p.prestamoid AND a.fecha BETWEEN p_fechaini AND p_fechafin) e
      CROSS JOIN LATERAL (
        SELECT count(*)::integer AS vencidas,
               coalesce(sum((a.monto - a.capitalpagado) + (a.interes - a.interespagado - a.interesbonificado)
                            + greatest(a.iva - a.ivapagado, 0)), 0.00) AS vencido
          FROM amortizacion a
         WHERE a.prestamoid = p.prestamoid AND a.fecha <= p_fechafin AND a.estatus = 0) v
     WHERE e.fechaamort IS NOT NULL),
  lineas AS (
    SELECT (array_agg(q.gestor ORDER BY q.prestamoid))[1] AS gestor,
           min(q.grupo) AS grupo,
           CASE WHEN q.grupoid > 0 THEN '' ELSE min(q.clave) END AS clave,
           CASE WHEN q.grupoid > 0 THEN min(q.grupo) ELSE min(q.nombre) END AS nombre,
           min(q.fechaamort) AS fechaamort, sum(q.monto) AS monto, sum(q.capital) AS capital,
           sum(q.interes) AS interes, sum(q.iva) AS iva, sum(q.pagototal) AS pagototal,
           sum(q.pagado) AS pagado, sum(q.diferencia) AS diferencia,
           sum(q.vencidas)::integer AS vencidas, sum(q.vencido) AS vencido,
           min(q.prestamoid) AS prestamoid
      FROM porprestamo q
     GROUP BY q.grupoid, q.llave)
  SELECT x.gestor, x.grupo, x.clave, x.nombre, x.fechaamort, x.monto, x.capital, x.interes, x.iva,
         x.pagototal, x.pagado, x.diferencia, x.vencidas, x.vencido
    FROM (SELECT 0 AS orden, l.* FROM lineas l
          UNION ALL
          SELECT 1, '', '', '', 'TOTAL', NULL, sum(l.monto), sum(l.capital), sum(l.interes), sum(l.iva),
                 sum(l.pagototal), sum(l.pagado), sum(l.diferencia), sum(l.vencidas)::integer,
                 sum(l.vencido), NULL
            FROM lineas l HAVING count(*) > 0) x
   ORDER BY x.orden, x.gestor, x.grupo, x.clave, x.prestamoid
$$;
