-- Bonuses (Cobranza > Reportes > Bonificaciones): the loan payments on
-- which interest or default interest was waived.
--
-- Rule: one line per standing payment (a payment cancelled at the cash desk,
-- or the opposite line that cancels it, is no payment: the rule of
-- rrecuperacionfecha) dated from p_fechaini to p_fechafin, both included,
-- that waived something (bonificacionnormal > 0 or bonificacionmoratorio
-- > 0), made at branch p_sucursalid (fsucursalabono, 627_recuperacion.sql:
-- the branch of its cash transaction, else the loan's; 0: all), of the
-- members whose key is in the range (fcobranzaclave: empty ends are open,
-- a reversed range holds nothing) and of the collector p_gestor (the
-- loan's gestor; '<TODOS>' or empty: all).
--   grupo        the group's name for a member loan of a group, else empty;
--   folio, serie the number and series of the receipt the payment printed
--                on, by the one rule of freciboabono (627_recuperacion.sql);
--                both empty when it printed none (a renewal's or a
--                restructuring's pay-off, a line outside the cash desk);
--   capital, interes, moratorio, iva  what the payment covered of each;
--   bonifinteres, bonifmoratorio      the interest and the default interest
--                waived on it (not paid: they are no part of the total);
--   total        capital + interes + moratorio + iva + gastocobranza, what
--                the member paid (the collection fee is paid but has no
--                column of its own);
--   formapago    RENOVACION or REESTRUCTURA for the pay-off of a renewed or
--                restructured loan; otherwise the kinds of the cash
--                transaction's tabulation lines (EFECTIVO for notes and
--                coins, CHEQUE, TRANSFERENCIA) joined by ", ", and
--                TRANSFERENCIA when the transaction counted nothing (a
--                payment outside the till): the rule of smatrizriesgo.
-- Order: payment date, member key, payment number. With p_agrupar = 1 the
-- payments of the member loans of a group come together by group name
-- (those of loans outside a group first, as a group with no name), each
-- group closed by a SUB-TOTAL line summing its money columns. The TOTAL
-- line last sums every payment (none: no lines at all).
CREATE FUNCTION rbonificaciones(p_sucursalid integer, p_fechaini date, p_fechafin date,
    p_clavede text, p_clavea text, p_gestor text, p_agrupar integer)
RETURNS TABLE(clave text, nombre text, grupo text, prestamo text, fecha date, folio text, serie text,
              capital numeric, interes numeric, bonifinteres numeric, moratorio numeric,
              bonifmoratorio numeric, iva numeric, total numeric, formapago text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(811);
  SELECT fverificafechas(p_fechaini, p_fechafin);
  WITH sel AS (
    SELECT b.abonoid, b.fecha, b.tipo, b.transaccionid, coalesce(rb.folio, '') AS rfolio,
           coalesce(rb.serie, '') AS rserie, b.capital, b.interesnormal,
           b.bonificacionnormal, b.interesmoratorio, b.bonificacionmoratorio, b.iva, b.gastocobranza,
           p.noprestamo, c.clave::text AS cclave,
           fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre) AS cnombre,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.grupoid ELSE 0 END AS grupoid,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN coalesce(g.nombre::text, '') ELSE '' END AS gnombre
      FROM abono b
      JOIN prestamo p ON p.prestamoid = b.prestamoid
      JOIN cliente c ON c.clienteid = p.clienteid
      LEFT JOIN grupo g ON g.grupoid = p.grupoid
      LEFT JOIN LATERAL freciboabono(b.transaccionid, b.tipo, b.referenciaid) rb ON true
     WHERE b.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid)
       AND (b.bonificacionnormal > 0 OR b.bonificacionmoratorio > 0)
       AND b.fecha BETWEEN p_fechaini AND p_fechafin
       AND (coalesce(p_sucursalid, 0) = 0 OR fsucursalabono(b.transaccionid, p.sucursalid) = p_sucursalid)
       AND fcobranzaclave(c.clave, p_clavede, p_clavea)
       AND (fcobranzatodos(p_gestor) OR p.gestor = btrim(p_gestor))),
  -- the kinds of money each transaction of the selected payments counted
  formas AS (
    SELECT k.transaccionid, string_agg(k.forma, ', ' ORDER BY k.forma) AS forma
      FROM (SELECT DISTINCT t.transaccionid,
                   CASE WHEN i.valor > 0 THEN 'EFECTIVO' WHEN i.instrumentoid = 16 THEN 'CHEQUE'
                        ELSE 'TRANSFERENCIA' END AS forma
              FROM tabulacion t
              JOIN instrumento i ON i.instrumentoid = t.instrumentoid
             WHERE t.transaccionid IN (SELECT s.transaccionid FROM sel s WHERE s.transaccionid > 0)) k
     GROUP BY k.transaccionid),
  filas AS (
    SELECT s.cclave AS clave, s.cnombre AS nombre, s.gnombre AS grupo, s.noprestamo::text AS prestamo,
           s.fecha, s.rfolio AS folio, s.rserie AS serie,
           s.capital, s.interesnormal AS interes, s.bonificacionnormal AS bonifinteres,
           s.interesmoratorio AS moratorio, s.bonificacionmoratorio AS bonifmoratorio, s.iva,
           s.capital + s.interesnormal + s.interesmoratorio + s.iva + s.gastocobranza AS total,
           CASE s.tipo WHEN 1 THEN 'RENOVACION' WHEN 2 THEN 'REESTRUCTURA'
                ELSE coalesce(f.forma, 'TRANSFERENCIA') END AS formapago,
           CASE WHEN p_agrupar = 1 THEN s.gnombre ELSE '' END AS bnombre,
           CASE WHEN p_agrupar = 1 THEN s.grupoid ELSE 0 END AS bgrupo,
           s.abonoid
      FROM sel s
      LEFT JOIN formas f ON f.transaccionid = s.transaccionid AND s.transaccionid > 0)
  SELECT x.clave, x.nombre, x.grupo, x.prestamo, x.fecha, x.folio, x.serie, x.capital, x.interes,
         x.bonifinteres, x.moratorio, x.bonifmoratorio, x.iva, x.total, x.formapago
    FROM (SELECT 0 AS orden, f.bnombre AS xnombre, f.bgrupo AS xgrupo, 0 AS cierre, f.clave, f.nombre,
                 f.grupo, f.prestamo, f.fecha, f.folio, f.serie, f.capital, f.interes, f.bonifinteres,
                 f.moratorio, f.bonifmoratorio, f.iva, f.total, f.formapago, f.abonoid
            FROM filas f
          UNION ALL
          SELECT 0, f.bnombre, f.bgrupo, 1, '', 'SUB-TOTAL', f.bnombre, '', NULL, '', '',
                 sum(f.capital), sum(f.interes), sum(f.bonifinteres), sum(f.moratorio),
                 sum(f.bonifmoratorio), sum(f.iva), sum(f.total), '', NULL
            FROM filas f WHERE p_agrupar = 1 GROUP BY f.bnombre, f.bgrupo
          UNION ALL
          SELECT 1, '', 0, 0, '', 'TOTAL', '', '', NULL, '', '',
                 sum(f.capital), sum(f.interes), sum(f.bonifinteres), sum(f.moratorio),
                 sum(f.bonifmoratorio), sum(f.iva), sum(f.total), '', NULL
            FROM filas f HAVING count(*) > 0) x
   ORDER BY x.orden, x.xnombre, x.xgrupo, x.cierre, x.fecha, x.clave, x.abonoid
$$;
