-- Stand-ins of the portfolio, federation and movements reports, with the
-- names, arguments and result columns their windows call, until the
-- functions that work the figures out take their place. They give simple
-- rows: the loans, contracts and cash-cut days there are, with the
-- amounts as stored and nothing worked out.

-- ---------------------------------------------------------------- the eight buckets

-- Every loan paid out by the date, one row each by key and loan number,
-- then the TOTAL row; nothing when there is no loan.
CREATE FUNCTION fcartstandin(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  WITH l AS (
    SELECT rtrim(c.clave)::text AS clave,
           btrim(c.nombre || ' ' || c.paterno || ' ' || c.materno)::text AS nombre,
           p.monto::numeric AS monto, rtrim(p.noprestamo)::text AS noprestamo
      FROM prestamo p JOIN cliente c ON c.clienteid = p.clienteid
     WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND p.fechaentrega > DATE '1900-01-01' AND p.fechaentrega <= p_fecha),
  n AS (
    SELECT row_number() OVER (ORDER BY l.clave, l.noprestamo)::integer AS consecutivo, l.* FROM l)
  SELECT x.consecutivo, x.clave, x.nombre, x.monto, x.noprestamo, x.dias
    FROM (SELECT n.consecutivo, n.clave, n.nombre, n.monto, n.noprestamo, 0 AS dias FROM n
          UNION ALL
          SELECT NULL, '', 'TOTAL', sum(n.monto), '', NULL FROM n HAVING count(*) > 0) x
   ORDER BY x.consecutivo NULLS LAST
$$;
REVOKE EXECUTE ON FUNCTION fcartstandin(integer,date) FROM PUBLIC;

CREATE FUNCTION rcartimpago30(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartimpago60(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartimpago90(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartimpago90mayor(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartreestruct(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartespera(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartrelacionada(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

CREATE FUNCTION rcartriesgo(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY SELECT * FROM fcartstandin(p_sucursalid, p_fecha);
END
$$;

-- ---------------------------------------------------------------- the federation analytics

-- One row per savings contract opened by the month's end, its dates as
-- dd/mm/yyyy, the amounts 0.
CREATE FUNCTION ranaliticocaptacion(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, sucursal text, producto text, tipodeposito text, capital numeric,
              interesdevengado numeric, saldocierre numeric, interesmes numeric, saldopromedio numeric,
              dias integer, tasa numeric, plazo integer, fechaapertura text, fechavencimiento text,
              diasporvencer integer, ultimodeposito text, contrato integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fin date;
BEGIN
  PERFORM fverificapermiso(642);
  PERFORM fvalidames(p_ejercicio, p_periodo, 12);
  v_fin := (make_date(p_ejercicio, p_periodo, 1) + interval '1 month' - interval '1 day')::date;
  RETURN QUERY
    SELECT rtrim(c.clave)::text, btrim(c.nombre || ' ' || c.paterno || ' ' || c.materno)::text,
           s.nombre::text, rtrim(k.producto)::text, ''::text, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           0::numeric, 0, 0::numeric, 0, to_char(k.fechacontrato, 'DD/MM/YYYY'),
           to_char(k.fechavencimiento, 'DD/MM/YYYY'), 0, ''::text, k.nocontrato
      FROM contrato k JOIN cliente c ON c.clienteid = k.clienteid JOIN sucursal s ON s.sucursalid = k.sucursalid
     WHERE (coalesce(p_sucursalid, 0) = 0 OR k.sucursalid = p_sucursalid) AND k.fechacontrato <= v_fin
     ORDER BY c.clave, k.nocontrato;
END
$$;

-- One row per loan paid out by the month's end: its key, name, branch,
-- number, product, amount and dates; the other columns blank or 0.
CREATE FUNCTION ranaliticocreditos(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(clave text, nombre text, rfc text, sucursal text, tipoacreditado text, tipozona text,
              noprestamo text, producto text, tipocredito text, clasificacioncontable text, tipocartera text,
              monto numeric, fechaentrega text, plazo integer, fechavencimiento text, diasporvencer integer,
              formaamortizacion text, situacion text, reestructuras integer, pagosprogramados integer,
              frecuenciapago integer, tipopago text, pagominimo numeric, saldoexigible numeric,
              fechaexigible text, capitalvigente numeric, capitalvencido numeric, interesdevengado numeric,
              saldototal numeric, interesorden numeric, interesvigente numeric, interesvencido numeric,
              interesmes numeric, interesrefinanciado numeric, comisionesmes numeric, depositos numeric,
              mediospago numeric, hipotecarias numeric, fechavaluacion text, gradoprelacion text,
              otrasgarantias numeric, porcentajeaval numeric, tasaordinaria numeric, tasamoratoria numeric,
              fechaultimopagocapital text, montoultimopagocapital numeric, fechaultimopagointeres text,
              montoultimopagointeres numeric, fechaultimaamortizacion text, importeultimaamortizacion numeric,
              vencimientoprimeranocubierta text, concursomercantil text, diasmora integer, porcentajeeprc numeric,
              eprccubierta numeric, eprcexpuesta numeric, eprctotal numeric, eprcconstituida numeric,
              relacionado text, tiporelacionado text, amortizacionesvencidas integer, montoamortizacionesvencidas numeric,
              eprcconporcentaje numeric, colonia text, localidad text, curp text, ultimopagointeres text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fin date;
BEGIN
  PERFORM fverificapermiso(645);
  PERFORM fvalidames(p_ejercicio, p_periodo, 12);
  v_fin := (make_date(p_ejercicio, p_periodo, 1) + interval '1 month' - interval '1 day')::date;
  RETURN QUERY
    SELECT rtrim(c.clave)::text, btrim(c.nombre || ' ' || c.paterno || ' ' || c.materno)::text, ''::text,
           s.nombre::text, ''::text, ''::text, rtrim(p.noprestamo)::text, rtrim(p.producto)::text, ''::text,
           ''::text, ''::text, p.monto::numeric, to_char(p.fechaentrega, 'DD/MM/YYYY'), p.noamortizaciones,
           to_char(p.fechavencimiento, 'DD/MM/YYYY'), 0, ''::text, ''::text, 0, p.noamortizaciones,
           p.periododias, ''::text, 0::numeric, 0::numeric, ''::text, 0::numeric, 0::numeric, 0::numeric,
           0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           0::numeric, 0::numeric, ''::text, ''::text, 0::numeric, 0::numeric, p.tasanormal::numeric,
           p.tasamoratorio::numeric, ''::text, 0::numeric, ''::text, 0::numeric, ''::text, 0::numeric, ''::text,
           ''::text, 0, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, ''::text, ''::text, 0,
           0::numeric, 0::numeric, ''::text, ''::text, ''::text, ''::text
      FROM prestamo p JOIN cliente c ON c.clienteid = p.clienteid JOIN sucursal s ON s.sucursalid = p.sucursalid
     WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND p.fechaentrega > DATE '1900-01-01' AND p.fechaentrega <= v_fin
     ORDER BY c.clave, p.noprestamo, p.prestamoid;
END
$$;

-- ---------------------------------------------------------------- the movements analytic

-- The cash cut's lines of every day of the range (fcortecajalineas), summed
-- by type, by instrument and by folio as the cut sums them, the detail
-- with its day and without subtotals; each with its TOTAL row.
CREATE FUNCTION ranaliticomovsresumen(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH g AS (
    SELECT l.orden, l.tp, l.descripcion, sum(l.deposito) AS d, sum(l.retiro) AS r
      FROM generate_series(p_desde, p_hasta, interval '1 day') dia,
           fcortecajalineas(p_sucursalid, dia::date, CASE WHEN p_serie = '<TODOS>' THEN '' ELSE p_serie END) l
     GROUP BY l.orden, l.tp, l.descripcion)
  SELECT x.tp, x.descripcion, x.d, x.r, x.d - x.r
    FROM (SELECT 0 AS k, g.orden, g.tp, g.descripcion, g.d, g.r FROM g
          UNION ALL
          SELECT 1, 0, '', 'TOTAL', sum(g.d), sum(g.r) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.orden, x.tp, x.descripcion;
END
$$;

CREATE FUNCTION ranaliticomovstabulacion(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(instrumento text, cantidad integer, total numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH tr AS (
    SELECT DISTINCT f.transaccionid
      FROM ffoliosreporte(p_sucursalid, p_desde, p_hasta, CASE WHEN p_serie = '<TODOS>' THEN '' ELSE p_serie END) f
     WHERE f.cancelado = 0),
  g AS (
    SELECT i.instrumentoid, i.descripcion, sum(t.cantidad) AS c, sum(t.importe) AS s
      FROM tabulacion t
      JOIN tr ON tr.transaccionid = t.transaccionid
      JOIN instrumento i ON i.instrumentoid = t.instrumentoid
     GROUP BY i.instrumentoid, i.descripcion)
  SELECT x.descripcion::text, round(x.c)::integer, x.s
    FROM (SELECT 0 AS k, g.instrumentoid, g.descripcion, g.c, g.s FROM g
          UNION ALL
          SELECT 1, 0, 'TOTAL', NULL, sum(g.s) FROM g HAVING count(*) > 0) x
   ORDER BY x.k, x.instrumentoid;
END
$$;

CREATE FUNCTION ranaliticomovsdetalle(p_sucursalid integer, p_desde date, p_hasta date, p_serie text)
RETURNS TABLE(tp text, clave text, serie text, folio integer, factura integer, poliza text,
              deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric,
              ide numeric, total numeric, fecha date)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(313);
  RETURN QUERY
  WITH r AS (
    SELECT dia::date AS fecha, l.tp, l.clave, l.serie, l.numero, nullif(max(l.factura), 0) AS factura,
           sum(l.deposito) AS d, sum(l.retiro) AS w, sum(l.interes) AS i, sum(l.moratorio) AS m,
           sum(l.iva) AS v
      FROM generate_series(p_desde, p_hasta, interval '1 day') dia,
           fcortecajalineas(p_sucursalid, dia::date, CASE WHEN p_serie = '<TODOS>' THEN '' ELSE p_serie END) l
     GROUP BY dia, l.tp, l.clave, l.serie, l.numero),
  x AS (
    SELECT 0 AS k, r.fecha, r.tp, r.clave, r.serie, r.numero, r.factura, r.d, r.w, r.i, r.m, r.v FROM r
    UNION ALL
    SELECT 1, NULL, '', 'TOTAL', NULL, NULL, NULL, sum(r.d), sum(r.w), sum(r.i), sum(r.m), sum(r.v)
      FROM r HAVING count(*) > 0)
  SELECT x.tp, x.clave, x.serie, x.numero, x.factura, ''::text, x.d, x.w, x.i, x.m, x.v,
         0.00::numeric, 0.00::numeric, x.d - x.w, x.fecha
    FROM x
   ORDER BY x.k, x.fecha, x.serie, x.numero, x.clave;
END
$$;
