-- The loan position at a date: a plain version that reads what each
-- instalment owes today (fadeudoamortizaciones at the date), good enough for
-- loans that had no payment after the date.
CREATE FUNCTION fcarterafecha(p_sucursalid integer, p_fecha date)
RETURNS TABLE(prestamoid integer, sucursalid integer, clienteid integer, clave text, nombre text,
              noprestamo text, producto text, clasificacion integer,
              monto numeric, fechaentrega date, fechavencimiento date, noamortizaciones integer,
              periododias integer, capitalpagado numeric, saldocapital numeric, capitalvigente numeric,
              capitalvencido numeric, interesvencido numeric, moratorio numeric, ivavencido numeric,
              gastocobranza numeric, totalvencido numeric, interesdevengado numeric, dias integer,
              vencidas integer, cuotasexigibles integer, fechaexigible date, fechaultimoabono date,
              reestructurado boolean, relacionado boolean, castigado boolean, estatus text,
              garantialiquida numeric)
LANGUAGE sql STABLE AS $$
  WITH pos AS (
    SELECT p.*
      FROM prestamo p
     WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND p.fechaentrega <= p_fecha
       AND (p.estatus IN (3, 6) OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion > p_fecha))),
  cuotas AS (
    SELECT pos.prestamoid,
           coalesce(sum(d.capital), 0) AS saldo,
           coalesce(sum(d.capital) FILTER (WHERE NOT d.vencida), 0) AS vigente,
           coalesce(sum(d.capital) FILTER (WHERE d.vencida), 0) AS vencido,
           coalesce(sum(d.interes) FILTER (WHERE d.vencida), 0) AS interes,
           coalesce(sum(d.moratorio) FILTER (WHERE d.vencida), 0) AS moratorio,
           coalesce(sum(d.iva) FILTER (WHERE d.vencida), 0) AS iva,
           coalesce(sum(d.gastocobranza) FILTER (WHERE d.vencida), 0) AS gasto,
           coalesce(p_fecha - min(d.fecha) FILTER (WHERE d.vencida), 0) AS dias,
           count(*) FILTER (WHERE d.vencida) AS vencidas,
           count(*) FILTER (WHERE d.fecha <= p_fecha) AS exigibles
      FROM pos
      LEFT JOIN LATERAL fadeudoamortizaciones(pos.prestamoid, p_fecha) d ON true
     GROUP BY pos.prestamoid),
  corriente AS (
    SELECT DISTINCT ON (a.prestamoid) a.prestamoid,
           round(a.interes * (p_fecha - coalesce(
                   (SELECT max(b.fecha) FROM amortizacion b
                     WHERE b.prestamoid = a.prestamoid AND b.numero < a.numero), pos.fechaentrega))
                 / greatest(a.fecha - coalesce(
                   (SELECT max(b.fecha) FROM amortizacion b
                     WHERE b.prestamoid = a.prestamoid AND b.numero < a.numero), pos.fechaentrega), 1), 2)
             AS devengado
      FROM pos JOIN amortizacion a ON a.prestamoid = pos.prestamoid
     WHERE a.fecha >= p_fecha
     ORDER BY a.prestamoid, a.numero)
  SELECT pos.prestamoid, pos.sucursalid, pos.clienteid, coalesce(c.clave, '')::text,
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN btrim(c.razonsocial)
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g')) END, ''),
         pos.noprestamo::text, pos.producto::text, coalesce(pa.clasificacion, 0),
         pos.monto, pos.fechaentrega, pos.fechavencimiento, pos.noamortizaciones, pos.periododias,
         pos.monto - q.saldo, q.saldo, q.vigente, q.vencido, q.interes, q.moratorio, q.iva, q.gasto,
         q.vencido + q.interes + q.moratorio + q.iva + q.gasto,
         coalesce(k.devengado, 0), q.dias::integer, q.vencidas::integer, q.exigibles::integer,
         (SELECT min(a.fecha) FROM amortizacion a WHERE a.prestamoid = pos.prestamoid AND a.estatus = 0),
         (SELECT max(b.fecha) FROM abono b WHERE b.prestamoid = pos.prestamoid AND b.fecha <= p_fecha
             AND b.reversoid = 0),
         pos.prestamoorigenid <> 0 AND pos.tipoorigen = 2,
         pos.creditorelacionado <> 0,
         pos.estatus = 6 AND pos.fechacastigo <= p_fecha,
         CASE WHEN pos.estatus = 6 AND pos.fechacastigo <= p_fecha THEN 'CASTIGADO'
              WHEN q.dias > 90 THEN 'VENCIDO' ELSE 'VIGENTE' END,
         pos.garantialiquida
    FROM pos
    JOIN cuotas q ON q.prestamoid = pos.prestamoid
    LEFT JOIN corriente k ON k.prestamoid = pos.prestamoid
    LEFT JOIN cliente c ON c.clienteid = pos.clienteid
    LEFT JOIN productoa pa ON pa.clave = pos.producto
   ORDER BY pos.sucursalid, coalesce(c.clave, ''), pos.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fcarterafecha(integer,date) FROM PUBLIC;

-- The reserve of one loan at a date: round(covered x pctcubierto/100, 2) +
-- round(uncovered x pctdescubierto/100, 2); covered = min(capital balance +
-- interest owed at the date, liquid guarantee), uncovered = the rest.
CREATE FUNCTION freservaprestamo(p_prestamoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(round(least(b.base, b.garantia) * e.pctcubierto / 100, 2)
                  + round((b.base - least(b.base, b.garantia)) * e.pctdescubierto / 100, 2), 0)
    FROM (SELECT f.saldocapital + f.interesvencido + f.interesdevengado AS base,
                 f.garantialiquida AS garantia, f.clasificacion, f.dias
            FROM prestamo p, fcarterafecha(p.sucursalid, p_fecha) f
           WHERE p.prestamoid = p_prestamoid AND f.prestamoid = p_prestamoid) b
    LEFT JOIN eprcporcentaje e ON e.tipo = b.clasificacion AND b.dias BETWEEN e.diasdesde AND e.diashasta
$$;
REVOKE EXECUTE ON FUNCTION freservaprestamo(integer,date) FROM PUBLIC;
