-- Interest accrual of the loans by accounting period: one row per loan and
-- period, written by fdevengaprestamos (which fdevengaperiodo runs for a
-- month) and read by the loan's accrual history.

CREATE TABLE devengoprestamo (
  prestamoid              integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  -- the branch's period (see 510_polizas.sql, loaded later)
  periodoid               integer NOT NULL,
  sucursalid              integer NOT NULL,
  ejercicio               integer NOT NULL,
  periodo                 integer NOT NULL,
  -- the period's last day: the date the figures stand at
  fecha                   date NOT NULL,
  -- capital still owed at that date
  saldoinsoluto           numeric(14,2) NOT NULL DEFAULT 0,
  -- the instalment whose interest was accruing at that date
  noamortizacioninteres   integer NOT NULL DEFAULT 0,
  interesdevengado        numeric(14,2) NOT NULL DEFAULT 0,
  interespagado           numeric(14,2) NOT NULL DEFAULT 0,
  -- the oldest instalment late at that date (0: none)
  noamortizacionmoratorio integer NOT NULL DEFAULT 0,
  moratoriodevengado      numeric(14,2) NOT NULL DEFAULT 0,
  moratoriopagado         numeric(14,2) NOT NULL DEFAULT 0,
  tasanormal              double precision NOT NULL DEFAULT 0,
  tasamoratorio           double precision NOT NULL DEFAULT 0,
  puntos                  double precision NOT NULL DEFAULT 0,
  -- the reference rate (TIE) and its date, for loans at a variable rate
  tie                     double precision NOT NULL DEFAULT 0,
  fechatie                date,
  usuario                 varchar(63) NOT NULL DEFAULT '',
  registrado              timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (prestamoid, periodoid)
);
CREATE INDEX devengoprestamo_periodo ON devengoprestamo(ejercicio, periodo);

-- Normal interest of one instalment accrued up to a date (that day
-- included). The interest of an instalment accrues evenly over its
-- interval: from the day after p_desde (the previous due date, or the
-- disbursement for the first instalment) to its due date p_hasta:
--   accrued(D) = 0                                          when D <= p_desde
--              = interest                                   when D >= p_hasta
--              = round(interest * (D - p_desde) / (p_hasta - p_desde), 2)  otherwise
CREATE FUNCTION finteresdevengado(p_interes numeric, p_desde date, p_hasta date, p_fecha date)
RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_fecha >= p_hasta THEN p_interes
              WHEN p_fecha <= p_desde THEN 0
              ELSE round(p_interes * (p_fecha - p_desde) / (p_hasta - p_desde), 2) END
$$;
REVOKE EXECUTE ON FUNCTION finteresdevengado(numeric,date,date,date) FROM PUBLIC;

-- Accrues the loans of a month (ejercicio, periodo) in every branch that has
-- it open; fdevengaperiodo runs it with the periods locked. Accruing again
-- replaces the rows of those periods; closed periods keep theirs.
--
-- The loans: those in force (status 3) of the branch, paid out (fechadispersion,
-- else the delivery date) on or before the period's last day. With
-- ini = the period's first day, fin = its last day and prev = ini - 1:
--   interesdevengado = sum over the instalments of
--                      finteresdevengado(k, fin) - finteresdevengado(k, prev)
--                      (instalment k from the previous due date, or the
--                      disbursement, to its own due date);
--   moratoriodevengado = sum over the instalments late at fin (due before
--                      fin, capital still owed at fin) of
--                      round(capital owed at fin * tasamoratorio / 100 / 30 * days, 2),
--                      days = fin - greatest(due date, prev): the daily rule of
--                      fadeudoamortizaciones over the days of the period after
--                      the due date. An instalment paid up within the period
--                      accrues no default interest in it (what it owed was
--                      charged with the payment);
--   capital owed at a date = the instalment's capital less the capital of the
--                      payments dated on or before it (abonoamortizacion);
--   interespagado, moratoriopagado = the interest and default interest of
--                      the loan's payments dated within the period;
--   saldoinsoluto = the loan's capital less the capital paid up to fin;
--   noamortizacioninteres = the first instalment due on or after fin (the
--                      last one when all are due);
--   noamortizacionmoratorio = the oldest instalment late at fin (0: none);
--   the rates and points are the loan's.
-- Returns the number of rows written.
CREATE FUNCTION fdevengaprestamos(p_ejercicio integer, p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v       record;
  v_n     integer;
  v_total integer := 0;
BEGIN
  FOR v IN SELECT pe.periodoid, pe.sucursalid, pe.fechainicial, pe.fechafinal FROM periodo pe
            WHERE pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo AND pe.abierto = 1
            ORDER BY pe.sucursalid LOOP
    DELETE FROM devengoprestamo d WHERE d.periodoid = v.periodoid;
    INSERT INTO devengoprestamo(prestamoid, periodoid, sucursalid, ejercicio, periodo, fecha,
        saldoinsoluto, noamortizacioninteres, interesdevengado, interespagado,
        noamortizacionmoratorio, moratoriodevengado, moratoriopagado, tasanormal, tasamoratorio,
        puntos, usuario)
    WITH prestamos AS (
      SELECT p.prestamoid, p.monto, p.tasanormal, p.tasamoratorio, p.puntos,
             coalesce(p.fechadispersion, p.fechaentrega) AS entrega
        FROM prestamo p
       WHERE p.sucursalid = v.sucursalid AND p.estatus = 3
         AND coalesce(p.fechadispersion, p.fechaentrega) <= v.fechafinal),
    cuotas AS (
      SELECT a.prestamoid, a.numero, a.fecha, a.interes, a.monto,
             coalesce(lag(a.fecha) OVER (PARTITION BY a.prestamoid ORDER BY a.numero), x.entrega) AS desde,
             a.monto - coalesce((SELECT sum(aa.capital) FROM abonoamortizacion aa
                                   JOIN abono b ON b.abonoid = aa.abonoid
                                  WHERE aa.amortizacionid = a.amortizacionid
                                    AND b.fecha <= v.fechafinal), 0) AS debe,
             x.tasamoratorio
        FROM amortizacion a JOIN prestamos x ON x.prestamoid = a.prestamoid),
    figuras AS (
      SELECT c.prestamoid,
             sum(finteresdevengado(c.interes, c.desde, c.fecha, v.fechafinal)
                 - finteresdevengado(c.interes, c.desde, c.fecha, v.fechainicial - 1)) AS interes,
             sum(CASE WHEN c.fecha < v.fechafinal AND c.debe > 0
                      THEN round(c.debe * c.tasamoratorio::numeric / 100 / 30
                                 * (v.fechafinal - greatest(c.fecha, v.fechainicial - 1)), 2)
                      ELSE 0 END) AS moratorio,
             coalesce(min(c.numero) FILTER (WHERE c.fecha >= v.fechafinal), max(c.numero)) AS nointeres,
             coalesce(min(c.numero) FILTER (WHERE c.fecha < v.fechafinal AND c.debe > 0), 0) AS nomoratorio
        FROM cuotas c GROUP BY c.prestamoid),
    pagos AS (
      SELECT b.prestamoid,
             sum(aa.interes) FILTER (WHERE b.fecha >= v.fechainicial) AS interes,
             sum(aa.moratorio) FILTER (WHERE b.fecha >= v.fechainicial) AS moratorio,
             sum(aa.capital) AS capital
        FROM abono b JOIN abonoamortizacion aa ON aa.abonoid = b.abonoid
       WHERE b.fecha <= v.fechafinal AND b.prestamoid IN (SELECT prestamoid FROM prestamos)
       GROUP BY b.prestamoid)
    SELECT x.prestamoid, v.periodoid, v.sucursalid, p_ejercicio, p_periodo, v.fechafinal,
           x.monto - coalesce(g.capital, 0), coalesce(f.nointeres, 0), coalesce(f.interes, 0),
           coalesce(g.interes, 0), coalesce(f.nomoratorio, 0), coalesce(f.moratorio, 0),
           coalesce(g.moratorio, 0), x.tasanormal, x.tasamoratorio, x.puntos, session_user::text
      FROM prestamos x
      LEFT JOIN figuras f ON f.prestamoid = x.prestamoid
      LEFT JOIN pagos g ON g.prestamoid = x.prestamoid
     ORDER BY x.prestamoid;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    v_total := v_total + v_n;
  END LOOP;
  RETURN v_total;
END
$$;
REVOKE EXECUTE ON FUNCTION fdevengaprestamos(integer,integer) FROM PUBLIC;

-- The accounting periods of an exercise, for the accrual window: branch id,
-- branch name, period id, exercise, period (month) and 1 open / 0 closed.
-- Branch 0 (or NULL) gives every branch. By branch and month.
CREATE FUNCTION speriodos(p_ejercicio integer, p_sucursalid integer)
RETURNS TABLE(sucursalid integer, sucursal varchar, periodoid integer, ejercicio integer,
              periodo integer, abierto integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
  SELECT pe.sucursalid, s.nombre, pe.periodoid, pe.ejercicio, pe.periodo, pe.abierto
    FROM periodo pe JOIN sucursal s ON s.sucursalid = pe.sucursalid
   WHERE pe.ejercicio = p_ejercicio
     AND (coalesce(p_sucursalid, 0) = 0 OR pe.sucursalid = p_sucursalid)
   ORDER BY pe.sucursalid, pe.periodo, pe.periodoid;
END
$$;
