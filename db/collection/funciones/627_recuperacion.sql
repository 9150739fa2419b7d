-- Recovery by date (Cobranza > Reportes > Recuperación por fechas): the loan
-- payments collected in a period and the collector's commission on each.
--
-- Rule: one line per standing payment that is a recovery (a payment
-- cancelled at the cash desk, or the opposite line that cancels it, is no
-- payment: the same rule as the payments of fcarterafecha; a payment that
-- collected no money is no recovery and earns no commission, by the one
-- rule of fabonorecuperacion (370_abonos.sql): a waiver alone, which the
-- bonuses report lists, and the pay-off of a renewed or restructured loan,
-- which the new loan paid) dated from p_fechaini to p_fechafin, both
-- included, made at branch p_sucursalid (fsucursalabono: the branch of its
-- cash transaction, else the loan's; 0: all), of the members whose key is
-- in the range (fcobranzaclave: empty ends are open) and of the collector
-- p_gestor (the loan's gestor; '<TODOS>' or empty: all).
--   monto        the loan's amount;
--   tipo         CAJA: a payment of the member's own (tipo 0; the pay-off
--                by a renewal or a restructure is no recovery);
--   folio, serie the number and series of the receipt the payment printed
--                on (freciboabono above); both empty when it printed none;
--   capital, interes, moratorio, iva, gastocobranza  what the payment
--                covered of each concept, as it was applied;
--   total        capital + interes + moratorio + iva + gastocobranza;
--   dias         days the loan was late on the payment's date: the payment's
--                date - the due date of the oldest instalment due before it
--                that the standing payments dated before it had not paid up
--                (capital paid below the instalment's capital, or interest
--                paid plus waived below its interest); 0 when none. Worked
--                from the instalments and those payments only (what the
--                payment itself covered does not count: the loan was late
--                when the collector went for it);
--   estatus      VENCIDO when dias > 90, else VIGENTE (fcarterafecha's
--                line between the two);
--   porcentaje   of the band of comisioncobranza holding dias (0 when none);
--   comision     round((capital + interes + moratorio) * porcentaje / 100, 2).
-- Order: payment date, member key, payment number. With p_agrupar = 1 the
-- payments of the member loans of a group (grupoid and integranteid set)
-- come together by group name (those of loans outside a group first, as a
-- group with no name), each group closed by a SUB-TOTAL line summing its
-- money columns. The TOTAL line last sums every payment (none: no lines).
-- The receipt a loan payment printed on, as the reports show it: the
-- number and the series of the folio of its cash transaction that holds it
-- (the rule of tfolioabono, 430_folios.sql): a payment at the cash desk
-- (tipo 0, with a transaction number) is on the transaction's ordinary
-- receipt (folio kind 2), or on its group receipt (kind 3) when it carries
-- a group payment's reference (referenciaid > 0). A payment that printed
-- none (the pay-off of a renewal or a restructuring, a line outside the
-- cash desk) has neither: no row. The payment's own id is never a folio.
CREATE FUNCTION freciboabono(p_transaccionid integer, p_tipo integer, p_referenciaid integer)
RETURNS TABLE(folio text, serie text)
LANGUAGE sql STABLE AS $$
  SELECT f.numero::text, rtrim(f.serie)::text
    FROM folio f
   WHERE coalesce(p_tipo, 0) = 0 AND coalesce(p_transaccionid, 0) > 0
     AND f.transaccionid = p_transaccionid
     AND f.tipo = CASE WHEN p_referenciaid > 0 THEN 3 ELSE 2 END
$$;
REVOKE EXECUTE ON FUNCTION freciboabono(integer, integer, integer) FROM PUBLIC;

-- The branch where a loan payment was made, in every report that counts or
-- sums payments by branch (a branch's report holds the operations made at
-- that branch, whoever's series registered them and whichever branch holds
-- the loan): the branch of the cash transaction it was made in, as its
-- folios keep it (folio.sucursalid, the rule of fsucursaltransaccion in
-- 474_caja_transaccion.sql; every folio of a transaction has the same
-- branch): a payment at the cash desk has its receipt's, the pay-off of a
-- renewed loan the folios' of the disbursement that renewed it. A payment
-- without a transaction or a folio (a restructure's pay-off, a line
-- written outside the cash desk) was made where the loan is: p_sucursalprestamo.
CREATE FUNCTION fsucursalabono(p_transaccionid integer, p_sucursalprestamo integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT f.sucursalid FROM folio f
                    WHERE coalesce(p_transaccionid, 0) > 0 AND f.transaccionid = p_transaccionid
                    ORDER BY f.tipo LIMIT 1),
                  p_sucursalprestamo)
$$;
REVOKE EXECUTE ON FUNCTION fsucursalabono(integer, integer) FROM PUBLIC;

CREATE FUNCTION rrecuperacionfecha(p_sucursalid integer, p_fechaini date, p_fechafin date,
    p_clavede text, p_clavea text, p_gestor text, p_agrupar integer)
RETURNS TABLE(clave text, nombre text, grupo text, rfc text, prestamo text, monto numeric, tipo text,
              fecha date, folio text, serie text, capital numeric, interes numeric, moratorio numeric,
              iva numeric, gastocobranza numeric, total numeric, dias integer, estatus text,
              porcentaje numeric, comision numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(804);
  SELECT fverificafechas(p_fechaini, p_fechafin);
  WITH pagos AS (
    SELECT b.*
      FROM abono b
     WHERE b.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)),
  sel AS (
    SELECT b.abonoid, b.prestamoid, b.fecha, b.tipo, coalesce(rb.folio, '') AS rfolio,
           coalesce(rb.serie, '') AS rserie, b.capital, b.interesnormal,
           b.interesmoratorio, b.iva, b.gastocobranza, p.monto, p.noprestamo,
           c.clave::text AS cclave, c.rfc::text AS crfc,
           fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre) AS cnombre,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.grupoid ELSE 0 END AS grupoid,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN coalesce(g.nombre::text, '') ELSE '' END AS gnombre
      FROM pagos b
      JOIN prestamo p ON p.prestamoid = b.prestamoid
      JOIN cliente c ON c.clienteid = p.clienteid
      LEFT JOIN grupo g ON g.grupoid = p.grupoid
      LEFT JOIN LATERAL freciboabono(b.transaccionid, b.tipo, b.referenciaid) rb ON true
     WHERE b.fecha BETWEEN p_fechaini AND p_fechafin
       AND fabonorecuperacion(b.tipo, b.capital, b.interesnormal, b.interesmoratorio, b.iva, b.gastocobranza)
       AND (coalesce(p_sucursalid, 0) = 0 OR fsucursalabono(b.transaccionid, p.sucursalid) = p_sucursalid)
       AND fcobranzaclave(c.clave, p_clavede, p_clavea)
       AND (fcobranzatodos(p_gestor) OR p.gestor = btrim(p_gestor))),
  -- the instalments due before each payment, with what the standing
  -- payments dated before it had paid of them
  cubierto AS (
    SELECT s.abonoid, a.fecha, a.monto, a.interes,
           coalesce(sum(aa.capital), 0) AS cap, coalesce(sum(aa.interes + aa.bonificacionnormal), 0) AS int
      FROM sel s
      JOIN amortizacion a ON a.prestamoid = s.prestamoid AND a.fecha < s.fecha
      LEFT JOIN (abonoamortizacion aa JOIN pagos g ON g.abonoid = aa.abonoid)
             ON aa.amortizacionid = a.amortizacionid AND g.fecha < s.fecha
     GROUP BY s.abonoid, a.amortizacionid, a.fecha, a.monto, a.interes),
  atraso AS (
    SELECT k.abonoid, min(k.fecha) AS vence
      FROM cubierto k
     WHERE k.cap < k.monto OR k.int < k.interes
     GROUP BY k.abonoid),
  lineas AS (
    SELECT s.*, coalesce(s.fecha - t.vence, 0) AS ndias
      FROM sel s LEFT JOIN atraso t ON t.abonoid = s.abonoid),
  filas AS (
    SELECT l.cclave AS clave, l.cnombre AS nombre, l.gnombre AS grupo, l.crfc AS rfc,
           l.noprestamo::text AS prestamo, l.monto,
           'CAJA'::text AS tipo,
           l.fecha, l.rfolio AS folio, l.rserie AS serie,
           l.capital, l.interesnormal AS interes, l.interesmoratorio AS moratorio, l.iva, l.gastocobranza,
           l.capital + l.interesnormal + l.interesmoratorio + l.iva + l.gastocobranza AS total,
           l.ndias AS dias, CASE WHEN l.ndias > 90 THEN 'VENCIDO' ELSE 'VIGENTE' END AS estatus,
           coalesce(k.porcentaje, 0) AS porcentaje,
           round((l.capital + l.interesnormal + l.interesmoratorio) * coalesce(k.porcentaje, 0) / 100, 2) AS comision,
           CASE WHEN p_agrupar = 1 THEN l.gnombre ELSE '' END AS bnombre,
           CASE WHEN p_agrupar = 1 THEN l.grupoid ELSE 0 END AS bgrupo,
           l.abonoid
      FROM lineas l
      LEFT JOIN LATERAL (SELECT c.porcentaje FROM comisioncobranza c
                          WHERE c.diasdesde <= l.ndias AND c.diashasta >= l.ndias
                          ORDER BY c.diasdesde DESC LIMIT 1) k ON true)
  SELECT x.clave, x.nombre, x.grupo, x.rfc, x.prestamo, x.monto, x.tipo, x.fecha, x.folio, x.serie,
         x.capital, x.interes, x.moratorio, x.iva, x.gastocobranza, x.total, x.dias, x.estatus,
         x.porcentaje, x.comision
    FROM (SELECT 0 AS orden, f.bnombre AS xnombre, f.bgrupo AS xgrupo, 0 AS cierre, f.clave, f.nombre,
                 f.grupo, f.rfc, f.prestamo, f.monto, f.tipo, f.fecha, f.folio, f.serie, f.capital, f.interes,
                 f.moratorio, f.iva, f.gastocobranza, f.total, f.dias, f.estatus, f.porcentaje, f.comision,
                 f.abonoid
            FROM filas f
          UNION ALL
          SELECT 0, f.bnombre, f.bgrupo, 1, '', 'SUB-TOTAL', f.bnombre, '', '', NULL, '', NULL, '', '',
                 sum(f.capital), sum(f.interes), sum(f.moratorio), sum(f.iva), sum(f.gastocobranza),
                 sum(f.total), NULL, '', NULL, sum(f.comision), NULL
            FROM filas f WHERE p_agrupar = 1 GROUP BY f.bnombre, f.bgrupo
          UNION ALL
          SELECT 1, '', 0, 0, '', 'TOTAL', '', '', '', NULL, '', NULL, '', '',
                 sum(f.capital), sum(f.interes), sum(f.moratorio), sum(f.iva), sum(f.gastocobranza),
                 sum(f.total), NULL, '', NULL, sum(f.comision), NULL
            FROM filas f HAVING count(*) > 0) x
   ORDER BY x.orden, x.xnombre, x.xgrupo, x.cierre, x.fecha, x.clave, x.abonoid
$$;
