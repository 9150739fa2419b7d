-- The loan account statement (Caja > Reportes > Estado de cuenta), module
-- 308: the loans of a member, and the statement of one of them between two
-- dates as one text in the document markup (docs/markup.md), which the
-- window prints or saves as a spreadsheet.

-- The loans of the member of a key, every status, by loan id. The key is
-- compared as fclientexclave compares it (upper-cased, outer blanks aside);
-- an empty key or one that names no member lists nothing. Columns, in the
-- order the window reads them: loan id, member id, promoter (user code),
-- loan number, delivery date, product key, status, and the capital balance
-- today:
--   saldocapital = sum over the loan's instalments not paid up of
--                  (monto - capitalpagado), for a loan in force (3) or
--                  written off (6); 0.00 for any other status (a request or
--                  an authorised loan owes nothing yet; a paid-off, renewed
--                  or restructured loan owes nothing any more).
CREATE FUNCTION fconsultaprestamosedocta(p_clave text)
RETURNS TABLE(prestamoid integer, clienteid integer, promotor text, noprestamo text, fechaentrega date,
              producto text, estatus text, saldocapital numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(308);
  SELECT p.prestamoid, p.clienteid, btrim(coalesce(p.promotor, ''))::text, coalesce(p.noprestamo, '')::text,
         p.fechaentrega, p.producto::text, coalesce(e.descripcion, '')::text,
         CASE WHEN p.estatus IN (3, 6) THEN coalesce(s.capital, 0.00) ELSE 0.00 END
    FROM cliente c
    JOIN prestamo p ON p.clienteid = c.clienteid
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    LEFT JOIN (SELECT a.prestamoid, sum(CASE WHEN a.estatus = 1 THEN 0 ELSE a.monto - a.capitalpagado END) AS capital
                 FROM amortizacion a
                 JOIN prestamo q ON q.prestamoid = a.prestamoid
                 JOIN cliente k ON k.clienteid = q.clienteid
                WHERE upper(btrim(k.clave)) = fnormalizaclavecliente(coalesce(p_clave, ''))
                GROUP BY a.prestamoid) s ON s.prestamoid = p.prestamoid
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
     AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
   ORDER BY p.prestamoid
$$;

-- The statement of one loan from p_desde to p_hasta, as one markup text:
--
--   * the header: the member (key and name), the loan number, product,
--     status, amount, normal and default rates (monthly percentages), the
--     delivery date and the dates of the statement;
--   * the movements of the loan: the disbursement (the loan's amount,
--     dated fechaentrega, for a loan that was delivered: status 3, 4, 6, 8
--     or 9) and every standing payment (a payment cancelled at the cash
--     desk, and the opposite payment that cancels it, count for nothing:
--     the rule of fcarterafecha's payments);
--   * "SALDO ANTERIOR": the capital balance at the end of the day before
--     p_desde = the disbursement when dated before p_desde, less the capital
--     of the standing payments dated before p_desde;
--   * lines for the movements dated from p_desde to p_hasta, by date, the
--     disbursement before the payments of its day, payments in the order
--     they were made:
--       DISPOSICION  the amount lent;
--       BONIFICACION what a payment waived, before what it paid: the
--                    interest (INTERES) and default interest (MORATORIO)
--                    it waived and the IVA they no longer bear (IVA): of
--                    each instalment's waived interest, fivabonificado
--                    (370_abonos.sql) with the instalment's waivers up to
--                    this one less with those before it; of its waived
--                    default interest, round(waived x t, 2) (t the loan's
--                    IVA factor, ftasaivaprestamo: default interest is
--                    charged by the day, not scheduled); TOTAL their sum.
--                    It takes that much off what the loan owes (the pay-off
--                    below is lower by it) and no capital;
--       ABONO        what a payment applied, when it applied money: its
--                    capital, interest, default interest, IVA and
--                    collection fee as it covered them (TOTAL, what it
--                    received). A waiver alone applied nothing: it has its
--                    BONIFICACION line and no ABONO line;
--     each with the capital balance after it (SALDO: the balance before it
--     plus the disbursement, less the payment's capital; a waiver leaves
--     it as it was). So every line reads CAPITAL + INTERES + MORATORIO + IVA
--     + COMISION = TOTAL, SALDO moves by its CAPITAL, and the interest a
--     loan charged is what its ABONO lines paid plus what its BONIFICACION
--     lines waived. The interest of the instalments not yet due that a
--     pay-off leaves uncharged (fbonificainteresfuturo) was never owed: no
--     line;
--   * "SALDO FINAL": the capital balance at the end of p_hasta (the last
--     line's, or the previous balance when no line falls in the range);
--   * with p_leyenda = 1, the text of the loan's branch's receipt legend
--     (sucursal.leyendarecibo), when it has one;
--   * with p_liquidacion = 1, "Importe para liquidar al <p_hasta>": the
--     pay-off at p_hasta as the payment window's "Liquidar" gives it
--     (scalculoabonoliquida), the loan as it stood at the end of that day
--     (only the payments dated on or before it count): CAPITAL the capital
--     balance then, which is the SALDO FINAL above; INTERES, MORATORIO, IVA
--     and GASTO DE COBRANZA what the instalments due by p_hasta owed then;
--     TOTAL A LIQUIDAR the pay-off amount at p_hasta (fmontoliquidacion).
--     An end date after today gives the pay-off on that day with the
--     instalments due by then and their default interest to then, the
--     payments being those made so far. A loan not yet delivered by p_hasta
--     owes nothing to pay off: all 0.00.
-- Amounts are in cents as recorded; none is worked out here but sums and
-- differences. A loan that does not exist, or dates out of order, are
-- refused with a sentence.
CREATE FUNCTION festadocuentaxml(p_prestamoid integer, p_desde date, p_hasta date, p_leyenda integer,
                                 p_liquidacion integer)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p       record;
  v_t       numeric;
  v_inicial numeric;
  v_final   numeric;
  v_lineas  text;
  v_n       integer;
  v_l       record;
  v_out     text;
BEGIN
  PERFORM fverificapermiso(308);
  PERFORM fverificafechas(p_desde, p_hasta);
  IF p_desde IS NULL OR p_hasta IS NULL THEN
    RAISE EXCEPTION 'Indique la fecha inicial y la final del estado de cuenta';
  END IF;
  IF p_desde > p_hasta THEN
    RAISE EXCEPTION 'La fecha inicial (%) es posterior a la final (%)', to_char(p_desde, 'DD/MM/YYYY'),
      to_char(p_hasta, 'DD/MM/YYYY');
  END IF;
  SELECT p.prestamoid, p.noprestamo, p.producto, p.monto, p.tasanormal, p.tasamoratorio, p.fechaentrega,
         p.estatus IN (3, 4, 6, 8, 9) AS entregado, p.sucursalid,
         coalesce(pa.descripcion, '') AS producto_desc, coalesce(e.descripcion, '') AS estatus,
         coalesce(c.clave, '') AS clave,
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
                  END, '') AS nombre,
         coalesce(s.nombre, '') AS sucursal, coalesce(btrim(s.leyendarecibo), '') AS leyenda
    INTO v_p
    FROM prestamo p
    LEFT JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN sucursal s ON s.sucursalid = p.sucursalid
   WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', coalesce(p_prestamoid, 0);
  END IF;

  v_t := ftasaivaprestamo(p_prestamoid);
  WITH pagos AS (
    SELECT b.abonoid, b.fecha, b.capital, b.interesnormal, b.interesmoratorio, b.iva, b.gastocobranza,
           b.bonificacionnormal, b.bonificacionmoratorio
      FROM abono b
     WHERE b.prestamoid = p_prestamoid
       AND b.reversoid = 0
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)),
  -- each standing payment's waivers by instalment, with the instalment's
  -- interest waived by it and by the standing payments before it
  renglones AS (
    SELECT g.abonoid, a.iva, a.interes, x.bonificacionnormal AS bn, x.bonificacionmoratorio AS bm,
           sum(x.bonificacionnormal) OVER (PARTITION BY x.amortizacionid ORDER BY g.fecha, g.abonoid) AS hasta
      FROM pagos g
      JOIN abonoamortizacion x ON x.abonoid = g.abonoid
      JOIN amortizacion a ON a.amortizacionid = x.amortizacionid),
  ivabonificado AS (
    SELECT r.abonoid,
           sum(fivabonificado(r.iva, r.interes, r.hasta, v_t) - fivabonificado(r.iva, r.interes, r.hasta - r.bn, v_t)
               + round(r.bm * v_t, 2)) AS iva
      FROM renglones r
     WHERE r.bn > 0 OR r.bm > 0
     GROUP BY r.abonoid),
  movimientos AS (
    SELECT v_p.fechaentrega AS fecha, 0 AS orden, 0 AS abonoid, 0 AS parte, 'DISPOSICION'::text AS concepto,
           v_p.monto::numeric AS capital, 0.00 AS interes, 0.00 AS moratorio, 0.00 AS iva, 0.00 AS gasto,
           v_p.monto::numeric AS total, v_p.monto::numeric AS cambio
     WHERE v_p.entregado
    UNION ALL
    SELECT g.fecha, 1, g.abonoid, 0, 'BONIFICACION', 0.00, g.bonificacionnormal, g.bonificacionmoratorio,
           coalesce(v.iva, 0.00), 0.00,
           g.bonificacionnormal + g.bonificacionmoratorio + coalesce(v.iva, 0.00), 0.00
      FROM pagos g LEFT JOIN ivabonificado v ON v.abonoid = g.abonoid
     WHERE g.bonificacionnormal + g.bonificacionmoratorio > 0
    UNION ALL
    SELECT g.fecha, 1, g.abonoid, 1, 'ABONO', g.capital, g.interesnormal, g.interesmoratorio, g.iva,
           g.gastocobranza, g.capital + g.interesnormal + g.interesmoratorio + g.iva + g.gastocobranza,
           -g.capital
      FROM pagos g
     WHERE g.capital + g.interesnormal + g.interesmoratorio + g.iva + g.gastocobranza <> 0
        OR g.bonificacionnormal + g.bonificacionmoratorio = 0),
  antes AS (
    SELECT coalesce(sum(m.cambio), 0.00) AS saldo FROM movimientos m WHERE m.fecha < p_desde),
  rango AS (
    SELECT m.*, a.saldo + sum(m.cambio) OVER (ORDER BY m.fecha, m.orden, m.abonoid, m.parte) AS saldo
      FROM movimientos m, antes a
     WHERE m.fecha BETWEEN p_desde AND p_hasta)
  SELECT (SELECT a.saldo FROM antes a),
         coalesce(string_agg(
           '<tr><td align="center">' || to_char(r.fecha, 'DD/MM/YYYY') || '</td><td>' || r.concepto
           || '</td><td align="right">' || fformatoimporte(r.capital)
           || '</td><td align="right">' || fformatoimporte(r.interes)
           || '</td><td align="right">' || fformatoimporte(r.moratorio)
           || '</td><td align="right">' || fformatoimporte(r.iva)
           || '</td><td align="right">' || fformatoimporte(r.gasto)
           || '</td><td align="right">' || fformatoimporte(r.total)
           || '</td><td align="right">' || fformatoimporte(r.saldo) || '</td></tr>',
           '' ORDER BY r.fecha, r.orden, r.abonoid, r.parte), ''),
         count(r.fecha),
         (SELECT r2.saldo FROM rango r2
           ORDER BY r2.fecha DESC, r2.orden DESC, r2.abonoid DESC, r2.parte DESC LIMIT 1)
    INTO v_inicial, v_lineas, v_n, v_final
    FROM rango r;
  v_final := coalesce(v_final, v_inicial);

  v_out := '<p align="center"><b><font size="11">ESTADO DE CUENTA DE PRESTAMO</font></b></p>'
    || '<p align="center">' || fxmltexto(v_p.sucursal) || '</p><br/>'
    || fxmltabladatos()
    || fxmldatos('SOCIO:', v_p.clave || ' ' || v_p.nombre, NULL, NULL)
    || fxmldatos('PRESTAMO:', v_p.noprestamo, 'PRODUCTO:', v_p.producto || ' ' || v_p.producto_desc)
    || fxmldatos('MONTO:', fformatoimporte(v_p.monto), 'ESTATUS:', v_p.estatus)
    || fxmldatos('TASA NORMAL:', regexp_replace(to_char(v_p.tasanormal, 'FM999,990.0000'), '(\.\d\d\d*?)0+$', '\1') || '% MENSUAL', 'TASA MORATORIA:',
                 regexp_replace(to_char(v_p.tasamoratorio, 'FM999,990.0000'), '(\.\d\d\d*?)0+$', '\1') || '% MENSUAL')
    || fxmldatos('FECHA DE ENTREGA:', fformatofecha(v_p.fechaentrega), 'PERIODO:',
                 'DEL ' || to_char(p_desde, 'DD/MM/YYYY') || ' AL ' || to_char(p_hasta, 'DD/MM/YYYY'))
    || '</table><br/>'
    || '<table border="1" cellpadding="1" width="190">'
    || '<col width="18"/><col width="26"/><col width="20"/><col width="20"/><col width="20"/>'
    || '<col width="18"/><col width="18"/><col width="25"/><col width="25"/>'
    || '<thead><tr bgcolor="#C8D7E6"><th>FECHA</th><th>CONCEPTO</th><th>CAPITAL</th><th>INTERES</th>'
    || '<th>MORATORIO</th><th>IVA</th><th>COMISION</th><th>TOTAL</th><th>SALDO</th></tr></thead><tbody>'
    || '<tr><td colspan="8"><b>SALDO ANTERIOR</b></td><td align="right"><b>' || fformatoimporte(v_inicial)
    || '</b></td></tr>'
    || v_lineas
    || '<tr><td colspan="8"><b>SALDO FINAL</b></td><td align="right"><b>' || fformatoimporte(v_final)
    || '</b></td></tr></tbody></table>';

  IF coalesce(p_liquidacion, 0) = 1 THEN
    SELECT x.saldocapital, x.interesnormal, x.interesmoratorio, x.iva, x.gastocobranza, x.total
      INTO v_l
      FROM scalculoabonoliquida(p_prestamoid, p_hasta) x
     WHERE v_p.entregado AND v_p.fechaentrega <= p_hasta;
    IF NOT FOUND THEN
      SELECT 0.00 AS saldocapital, 0.00 AS interesnormal, 0.00 AS interesmoratorio, 0.00 AS iva,
             0.00 AS gastocobranza, 0.00 AS total
        INTO v_l;
    END IF;
    v_out := v_out || '<br/><table border="1" cellpadding="1" width="100"><col width="60"/><col width="40"/>'
      || '<tr bgcolor="#C8D7E6"><td colspan="2"><b>Importe para liquidar al ' || to_char(p_hasta, 'DD/MM/YYYY')
      || '</b></td></tr>'
      || '<tr><td>CAPITAL</td><td align="right">' || fformatoimporte(v_l.saldocapital) || '</td></tr>'
      || '<tr><td>INTERES</td><td align="right">' || fformatoimporte(v_l.interesnormal) || '</td></tr>'
      || '<tr><td>MORATORIO</td><td align="right">' || fformatoimporte(v_l.interesmoratorio) || '</td></tr>'
      || '<tr><td>IVA</td><td align="right">' || fformatoimporte(v_l.iva) || '</td></tr>'
      || '<tr><td>GASTO DE COBRANZA</td><td align="right">' || fformatoimporte(v_l.gastocobranza) || '</td></tr>'
      || '<tr><td><b>TOTAL A LIQUIDAR</b></td><td align="right"><b>'
      || fformatoimporte(v_l.total) || '</b></td></tr></table>';
  END IF;

  IF coalesce(p_leyenda, 0) = 1 AND v_p.leyenda <> '' THEN
    v_out := v_out || '<br/><p align="justify">' || fxmltexto(v_p.leyenda) || '</p>';
  END IF;
  RETURN v_out;
END
$$;
