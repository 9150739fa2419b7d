-- The 19 columns the client reads of an instalment.
CREATE VIEW vamortizacion AS
  SELECT amortizacionid, prestamoid, fecha, saldoinicial, monto, interes, iva, total, capitalpagado,
         interespagado, moratoriopagado, ivapagado, gastocobranzapagado, estatus, numero, fechapago,
         interesbonificado, moratoriobonificado, moratoriodevengado
    FROM amortizacion;

-- The 70 columns the client reads of a loan, in its order. Columns 14, 16,
-- 17, 33 and 34 are worked out from the payment table at today's date: days
-- late of the oldest instalment owed, instalments paid up, instalments late,
-- capital balance and capital late.
CREATE VIEW vprestamo AS
  SELECT p.prestamoid, p.sucursalid, p.producto, p.gestor, p.usuario, p.grupoid, p.integranteid,
         p.clienteid, p.estatus, p.finalidad, p.prestamoorigenid, p.condicionpago, p.fondeoid,
         p.tipoorigen, coalesce(a.diasatraso, 0) AS diasatraso, p.noprestamo,
         coalesce(a.pagadas, 0) AS amortizacionespagadas,
         coalesce(a.vencidas, 0) AS amortizacionesvencidas, p.noamortizaciones, p.tasanormal,
         p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago, p.fechadispersion,
         p.fechaultimoabono, p.fechaliquidacion, p.expedientecompleto, p.periododias, p.meses,
         p.diapago, p.quincenal, p.garantialiquida, coalesce(a.saldo, 0) AS saldoinsoluto,
         coalesce(a.capitalvencido, 0) AS capitalvencido, p.calificacionscoring, p.pagosgracia,
         p.seguro, p.polizaseguro, p.aseguradoraid, p.domiciliado, p.cuentadomiciliacion,
         p.montoseguro, p.ciclo, p.calificacionburo, p.promotor, p.monto, p.fecha, p.nosolicitud,
         p.tipointegranteid, p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera,
         p.contratofinanciera, p.destino, p.observaciones, p.noministraciones,
         p.creditorelacionado, p.relacionadoid, p.relacionadocon, p.tiporelacion, p.riesgocon,
         p.tiporiesgo, p.comisionapertura, p.tasaid, p.puntos, p.cargoadicional, p.referenciapago,
         p.segurogarantia, p.lineaprestamoid
    FROM prestamo p
    LEFT JOIN LATERAL (
      SELECT sum(m.monto - m.capitalpagado) AS saldo,
             count(*) FILTER (WHERE m.estatus = 1)::integer AS pagadas,
             count(*) FILTER (WHERE m.estatus = 0 AND m.fecha < current_date)::integer AS vencidas,
             sum(m.monto - m.capitalpagado) FILTER (WHERE m.estatus = 0 AND m.fecha < current_date)
               AS capitalvencido,
             (current_date - min(m.fecha) FILTER (WHERE m.estatus = 0 AND m.fecha < current_date))
               AS diasatraso
        FROM amortizacion m WHERE m.prestamoid = p.prestamoid) a ON true;

-- By id; NULL gives every loan. One loan is for the modules of every window
-- that looks a loan up; every loan is the loan lists' (modules 501 and 510),
-- as the call by year and month.
CREATE FUNCTION sprestamo(p_id integer) RETURNS SETOF vprestamo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309, 501, 510, 511, 512, 800, 801, 809);
  SELECT fverificapermiso(501, 510) WHERE p_id IS NULL;
  SELECT * FROM vprestamo WHERE p_id IS NULL OR prestamoid = p_id ORDER BY prestamoid
$$;

-- The loans dated in a year and month (month 0: the whole year).
CREATE FUNCTION sprestamo(p_anio integer, p_mes integer) RETURNS SETOF vprestamo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT * FROM vprestamo
   WHERE extract(year FROM fecha) = p_anio
     AND (coalesce(p_mes, 0) = 0 OR extract(month FROM fecha) = p_mes)
   ORDER BY prestamoid
$$;

-- The refusal of a due date past the last day a date box takes.
CREATE FUNCTION fexcedefechaamortizacion(p_k integer, p_dias integer) RETURNS date
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RAISE EXCEPTION 'La amortización % vencería después del 31/12/9999, la última fecha que el sistema guarda: revise el número de amortizaciones y los días del periodo (%)',
    p_k, p_dias
    USING ERRCODE = 'invalid_parameter_value';
END
$$;
REVOKE EXECUTE ON FUNCTION fexcedefechaamortizacion(integer, integer) FROM PUBLIC;

-- Due date of instalment k (from 1) of a table whose first instalment falls
-- on p_primera, with p_dias days per period: a 30-day period is a calendar
-- month (same day of the month, the month's last day when it is shorter);
-- any other period counts days. A due date after 31/12/9999 (the terms of
-- a loan may ask for one) is refused in words, not with the raw "entero
-- fuera de rango".
CREATE FUNCTION ffechaamortizacion(p_primera date, p_dias integer, p_k integer) RETURNS date
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN CASE WHEN p_dias = 30
                        THEN p_k - 1 > (9999 - extract(year FROM p_primera)) * 12 + 12 - extract(month FROM p_primera)
                        ELSE p_dias::bigint * (p_k - 1) > DATE '9999-12-31' - p_primera END
              THEN fexcedefechaamortizacion(p_k, p_dias)
              WHEN p_dias = 30 THEN (p_primera + make_interval(months => p_k - 1))::date
              ELSE p_primera + p_dias * (p_k - 1) END
$$;
REVOKE EXECUTE ON FUNCTION ffechaamortizacion(date,integer,integer) FROM PUBLIC;

-- Days of a loan's payment period: "Periodo Días", or 15 for a fortnightly
-- loan that gives none.
CREATE FUNCTION fdiasperiodo(p_periododias integer, p_quincenal integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_periododias, 0) > 0 THEN p_periododias
              WHEN coalesce(p_quincenal, 0) = 1 THEN 15 ELSE 0 END
$$;
REVOKE EXECUTE ON FUNCTION fdiasperiodo(integer,integer) FROM PUBLIC;

-- The rates of the loans and of the loan products (tasanormal) are monthly
-- percentages: one unit, the one the payment tables charge by.

-- A loan's rate of one payment period of d days, as a fraction: a month
-- counts 30 days, so the period's rate is tasa / 100 * d / 30. A monthly
-- loan (d = 30) takes the rate as it is, a fortnightly one half of it, a
-- weekly one 7/30 of it: 4.5 % a month over 7 days is 0.0105, 31.50 of
-- interest on 3,000.00. The loans' payment tables (fregeneraamortizacion)
-- and the product simulator (fsimuladorprestamo) both read it, so that a
-- simulation charges what the loan will.
CREATE FUNCTION ftasaperiodo(p_tasa numeric, p_dias integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_tasa, 0) / 100 * coalesce(p_dias, 0) / 30
$$;
REVOKE EXECUTE ON FUNCTION ftasaperiodo(numeric,integer) FROM PUBLIC;

-- A loan's annual rate from its stored (monthly) rate: twelve months of it,
-- a nominal rate that is not compounded: annual = 12 x monthly, with the
-- digits it has (3 % a month is 36 % a year, 2.125 % is 25.5 %, 4.5 % is
-- 54 %). Every report, listing and file whose heading asks for a loan's
-- annual rate (the regulator's series, the supervision committee's
-- listings, the funders' report, the loan forms) reads it here; those that
-- give the rate as it is stored say that it is monthly.
CREATE FUNCTION ftasaanual(p_tasa double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT trim_scale(coalesce(p_tasa, 0)::numeric * 12)
$$;
REVOKE EXECUTE ON FUNCTION ftasaanual(double precision) FROM PUBLIC;

-- Next loan number of a branch and product: product key, branch (two
-- digits at least) and a running number of six digits at least, e.g.
-- IND-01-000007. At most 15 characters, so the numbers of its tranche
-- loans (suffix -M01 ... -M99) fit. Race-free; a number that is already
-- taken is skipped. Drawn in the caller's transaction: a rollback gives
-- it back.
CREATE FUNCTION fnoprestamosiguiente(p_sucursalid integer, p_producto text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_n integer;
  v_numero text;
BEGIN
  IF p_producto IS NULL OR btrim(p_producto) = '' THEN
    RAISE EXCEPTION 'No ha especificado el Producto';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productoa a WHERE a.clave = upper(btrim(p_producto))) THEN
    RAISE EXCEPTION 'No existe el producto de crédito %: no tiene numeración de préstamos', btrim(p_producto);
  END IF;
  LOOP
    v_n := ffoliocredito(p_sucursalid, 'PRESTAMO ' || btrim(p_producto));
    v_numero := btrim(p_producto) || '-'
             || CASE WHEN p_sucursalid BETWEEN 0 AND 9 THEN '0' ELSE '' END || p_sucursalid::text
             || '-' || CASE WHEN v_n < 1000000 THEN to_char(v_n, 'FM000000') ELSE v_n::text END;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM prestamo WHERE noprestamo = v_numero);
  END LOOP;
  RETURN v_numero;
END
$$;
REVOKE EXECUTE ON FUNCTION fnoprestamosiguiente(integer,text) FROM PUBLIC;

-- The loan windows' draw (the group loans number their members from it).
CREATE FUNCTION fprestamosiguiente(p_sucursalid integer, p_producto text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501, 510, 512);
  RETURN fnoprestamosiguiente(p_sucursalid, p_producto);
END
$$;

-- The branch's next loan application number (race-free).
CREATE FUNCTION fnosolicitudprestamosiguiente(p_sucursalid integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(501, 510, 511, 512);
  SELECT ffoliocredito(p_sucursalid, 'SOLICITUDPRESTAMO')
$$;

-- The statuses past a request, which carry the loan's number (the table's
-- rule prestamo_numerado): authorised (2), in force (3), paid off (4),
-- written off (6), renewed (8), restructured (9).
CREATE FUNCTION festatusnumerado(p_estatus integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_estatus, 0) NOT IN (0, 1, 5, 7)
$$;
REVOKE EXECUTE ON FUNCTION festatusnumerado(integer) FROM PUBLIC;

-- The group a loan is filed under: the one sent, or group 1 for a loan sent
-- without one (0). The individual loan window files every loan it saves
-- under group 1, and the loan windows and "Dictamen" refuse a loan without
-- a group ("No ha especificado el Grupo"): a loan left in group 0 could be
-- neither authorised nor renewed into a loan that could. So no function
-- writes one there: the loans saved by a call that sent no group, and the
-- renewal, restructure or copy of a loan stored without one, go where the
-- window would have filed them.
CREATE FUNCTION fgrupoprestamo(p_grupoid integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_grupoid, 0) > 0 THEN p_grupoid ELSE 1 END
$$;
REVOKE EXECUTE ON FUNCTION fgrupoprestamo(integer) FROM PUBLIC;

-- The number a loan saved in a status past a request stands with: the one
-- sent, else the one it had, else the next of its branch and product
-- (fnoprestamosiguiente), drawn here, in the save's transaction, so that a
-- refused save spends none. A request, a cancelled or a rejected loan
-- keeps what was sent (the windows send none). Whoever else writes a loan
-- past a request without its number gets it from the table's trigger
-- (tprestamonumero), by the same draw.
CREATE FUNCTION fnumeroprestamo(p_estatus integer, p_enviado text, p_anterior text,
    p_sucursalid integer, p_producto text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT festatusnumerado(p_estatus) THEN
    RETURN coalesce(p_enviado, '');
  END IF;
  RETURN coalesce(nullif(btrim(coalesce(p_enviado, '')), ''), nullif(btrim(coalesce(p_anterior, '')), ''),
                  fnoprestamosiguiente(p_sucursalid, p_producto));
END
$$;
REVOKE EXECUTE ON FUNCTION fnumeroprestamo(integer,text,text,integer,text) FROM PUBLIC;

-- A loan as a refusal names it: "préstamo IND-01-000001", or "préstamo de
-- la solicitud 31" while it has no number.
CREATE FUNCTION fnombreprestamo(p_prestamoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT 'préstamo ' || coalesce(nullif(btrim(p.noprestamo), ''), 'de la solicitud ' || p.nosolicitud)
    FROM prestamo p WHERE p.prestamoid = p_prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fnombreprestamo(integer) FROM PUBLIC;

-- The life of a loan's status: every move it may make, and the operation
-- that makes it. Nothing else moves it, whatever function or session
-- writes the row (the table's rule prestamo_estatus holds every change to
-- this list), and each operation makes only its own moves:
--   captura       the loan windows' save: a new loan is a request (1) or
--                 authorised (2); a request is authorised (2) or rejected
--                 (7); an authorised loan is cancelled (5);
--   dictamen      the ruling ("Dictamen") on a loan not yet paid out: a
--                 request authorised or rejected; an authorised loan
--                 cancelled, rejected, or sent back to be a request (1);
--   dispersion    an authorised loan is paid out and is current (3); the
--                 current or written-off loan that a renewal pays off is
--                 renewed (8);
--   abono         a payment that leaves nothing owed pays off (4) a
--                 current or a written-off loan;
--   castigo       a current loan is written off (6);
--   reestructura  a current or written-off loan is restructured (9); the
--                 loan that replaces it, made as a request, is current (3)
--                 at once, since it is paid out by the same operation;
--                 the pay-off of a renewal or a restructure passes the old
--                 loan through paid off (4) on its way to 8 or 9;
--   cancelacion   a payment's cancellation puts a paid-off loan back where
--                 the payment found it (current or written off); a
--                 disbursement's cancellation cancels the loan (5).
-- A cancelled (5), rejected (7), renewed (8) or restructured (9) loan stays
-- so, and a written-off loan never becomes current again. Saving a loan in
-- the status it has is no move. p_operacion NULL asks whether any
-- operation makes the move.
CREATE FUNCTION fmovimientoestatusprestamo(p_de integer, p_a integer, p_operacion text)
RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT p_de IS NOT DISTINCT FROM p_a
      OR EXISTS (SELECT 1
                   FROM (VALUES (NULL::integer, 1, 'captura'), (NULL, 2, 'captura'), (1, 2, 'captura'),
                                (1, 7, 'captura'), (2, 5, 'captura'),
                                (1, 2, 'dictamen'), (1, 7, 'dictamen'), (2, 5, 'dictamen'),
                                (2, 7, 'dictamen'), (2, 1, 'dictamen'),
                                (2, 3, 'dispersion'), (3, 8, 'dispersion'), (6, 8, 'dispersion'),
                                (4, 8, 'dispersion'), (4, 9, 'reestructura'),
                                (3, 4, 'abono'), (6, 4, 'abono'),
                                (3, 6, 'castigo'),
                                (3, 9, 'reestructura'), (6, 9, 'reestructura'), (1, 3, 'reestructura'),
                                (4, 3, 'cancelacion'), (4, 6, 'cancelacion'), (3, 5, 'cancelacion'))
                        m(de, a, operacion)
                  WHERE m.de IS NOT DISTINCT FROM p_de AND m.a = p_a
                    AND (p_operacion IS NULL OR m.operacion = p_operacion))
$$;
REVOKE EXECUTE ON FUNCTION fmovimientoestatusprestamo(integer,integer,text) FROM PUBLIC;

-- A loan status's name, or its number when the catalogue has none.
CREATE FUNCTION fdescripcionestatusprestamo(p_estatus integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(e.descripcion) FROM estatusprestamo e WHERE e.estatusprestamoid = p_estatus),
                  coalesce(p_estatus::text, 'sin estatus'))
$$;
REVOKE EXECUTE ON FUNCTION fdescripcionestatusprestamo(integer) FROM PUBLIC;

-- Refuses a move of loan p_prestamoid's status (p_de NULL: a new loan)
-- that operation p_operacion does not make (fmovimientoestatusprestamo),
-- naming the loan, both statuses and why. Every function that sets a
-- loan's status asks it with its own operation before it writes.
CREATE FUNCTION fverificaestatusprestamo(p_prestamoid integer, p_de integer, p_a integer,
    p_operacion text)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_porque text;
BEGIN
  IF fmovimientoestatusprestamo(p_de, p_a, p_operacion) THEN
    RETURN;
  END IF;
  IF p_de IS NULL THEN
    RAISE EXCEPTION 'Un préstamo nuevo se registra como SOLICITUD o AUTORIZADO, no como %',
      fdescripcionestatusprestamo(p_a);
  END IF;
  v_porque := CASE
    WHEN p_de IN (5, 7, 8, 9) THEN
      'un préstamo ' || fdescripcionestatusprestamo(p_de) || ' queda así'
    WHEN p_de = 6 AND p_a = 3 THEN
      'un préstamo castigado no vuelve a estar vigente'
    WHEN p_a = 3 AND p_de = 2 THEN 'un préstamo autorizado pasa a VIGENTE solo al dispersarse'
    WHEN p_a = 4 AND p_de IN (3, 6) THEN 'un préstamo se liquida solo con los abonos que cubren su adeudo'
    WHEN p_a = 6 AND p_de = 3 THEN 'un préstamo se castiga solo desde su ventana de castigo'
    WHEN p_a = 8 AND p_de IN (3, 6) THEN 'un préstamo se renueva solo al dispersarse su renovación'
    WHEN p_a = 9 AND p_de IN (3, 6) THEN 'un préstamo se reestructura solo con su reestructura'
    WHEN p_operacion IN ('captura', 'dictamen')
      THEN 'su estatus lo mueven sus ventanas, la dispersión y los abonos'
    ELSE 'ninguna operación del sistema hace ese cambio' END;
  RAISE EXCEPTION 'El % no puede pasar de % a %: %',
    coalesce(fnombreprestamo(p_prestamoid), 'préstamo ' || coalesce(p_prestamoid, 0)),
    fdescripcionestatusprestamo(p_de), fdescripcionestatusprestamo(p_a), v_porque;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaestatusprestamo(integer,integer,integer,text) FROM PUBLIC;

-- The table's rule: a loan's status moves only as the list above says,
-- whatever function or session writes the row; a function that moves it
-- has asked for its own operation's moves already, so this catches only a
-- writer that did not. A superuser (loading, maintenance) is not held.
CREATE FUNCTION tprestamoestatus() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT fsuperusuario() THEN
    PERFORM fverificaestatusprestamo(NEW.prestamoid, CASE WHEN TG_OP = 'UPDATE' THEN OLD.estatus END,
                                     NEW.estatus, NULL);
  END IF;
  RETURN NEW;
END
$$;

-- A payment that leaves the status as it was (the cash desk's every
-- payment) does not call it.
CREATE TRIGGER prestamo_estatus BEFORE INSERT ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamoestatus();
CREATE TRIGGER prestamo_estatus_cambio BEFORE UPDATE OF estatus ON prestamo
  FOR EACH ROW WHEN (OLD.estatus IS DISTINCT FROM NEW.estatus) EXECUTE FUNCTION tprestamoestatus();

-- What a line of a loan's status history says of a move: the observations
-- typed with it for the moves of the loan windows and the ruling, the
-- operation that made it for the others (a disbursement does not repeat
-- the ruling's words), so that the history tells what happened.
CREATE FUNCTION fnotaestatusprestamo(p_de integer, p_a integer, p_observaciones text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN p_de IS NULL THEN coalesce(p_observaciones, '')
    WHEN fmovimientoestatusprestamo(p_de, p_a, 'captura') OR fmovimientoestatusprestamo(p_de, p_a, 'dictamen')
      THEN coalesce(p_observaciones, '')
    WHEN p_de = 2 AND p_a = 3 THEN 'DISPERSION'
    WHEN p_de = 1 AND p_a = 3 THEN 'DISPERSION POR REESTRUCTURA'
    WHEN p_de = 4 AND p_a IN (3, 6) THEN 'CANCELACION DE ABONO'
    WHEN p_de = 3 AND p_a = 5 THEN 'CANCELACION DE DISPERSION'
    WHEN p_a = 4 THEN 'LIQUIDACION'
    WHEN p_a = 6 THEN 'CASTIGO'
    WHEN p_a = 8 THEN 'RENOVACION'
    WHEN p_a = 9 THEN 'REESTRUCTURA'
    ELSE coalesce(p_observaciones, '') END
$$;
REVOKE EXECUTE ON FUNCTION fnotaestatusprestamo(integer,integer,text) FROM PUBLIC;

-- A renewal (tipoorigen 1) stands on the loan it renews: that loan must
-- still owe as a current or written-off loan when the renewal is
-- authorised or paid out. One renewed (8), restructured (9), paid off,
-- cancelled or rejected already has nothing left to renew, and a second
-- renewal of it would pay nothing off and hand the member the whole
-- amount. Refused, naming both loans. The renewed loan's row is held
-- until the authorisation or payout ends (the renewal's row first, then
-- the loan it renews, as the payout locks them): a pay-off of that loan at
-- the same moment waits, or is waited for and then refused here.
CREATE FUNCTION fverificarenovacion(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_p prestamo%ROWTYPE;
  v_o prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND OR v_p.tipoorigen IS DISTINCT FROM 1 OR coalesce(v_p.prestamoorigenid, 0) <= 0 THEN
    RETURN;
  END IF;
  SELECT * INTO v_o FROM prestamo p WHERE p.prestamoid = v_p.prestamoorigenid FOR UPDATE;
  IF FOUND AND v_o.estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El % renueva el %, que está %: ya no tiene adeudo que la renovación pague: registre un préstamo nuevo',
      fnombreprestamo(p_prestamoid), fnombreprestamo(v_o.prestamoid), fdescripcionestatusprestamo(v_o.estatus);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificarenovacion(integer) FROM PUBLIC;

-- A loan is paid out when its status went past authorised (current, paid
-- off, written off, renewed, restructured) or a disbursement names it (one
-- cancelled since leaves the loan cancelled).
CREATE FUNCTION fprestamodispersado(p_prestamoid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM prestamo p WHERE p.prestamoid = p_prestamoid AND p.estatus NOT IN (0, 1, 2, 5, 7))
      OR EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p_prestamoid)
$$;
REVOKE EXECUTE ON FUNCTION fprestamodispersado(integer) FROM PUBLIC;

-- A loan's cycle is a count from 1 (fcicloprestamo) that its renewal takes
-- one further: a cycle below 0, or one with no next (2147483647, the
-- largest the column holds), is refused in words.
CREATE FUNCTION fverificaciclo(p_ciclo integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_ciclo < 0 OR p_ciclo >= 2147483647 THEN
    RAISE EXCEPTION 'El ciclo % no es válido: va de 0 a 2147483646, para que su renovación tome el siguiente',
      p_ciclo USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaciclo(integer) FROM PUBLIC;

-- A loan draws on a credit line (p_lineaprestamoid above 0) only when the
-- line exists, is of the loan's own member and product, is in force (
-- authorised, not past its maturity: the lines slineasvigentes offers the
-- loan window) and has room for the loan's amount beside what its other
-- loans use (fusolineaprestamo). A loan that gives its room back
-- (fusalineaprestamo: cancelled, rejected ...) draws nothing and is not
-- checked. The line's row is held until the save ends, so two loans saved
-- at once on one line cannot both take its last room. Asked by every save
-- that names a line or moves a loan onto it: a new loan, a change of line,
-- member, product or amount, and the authorisation.
CREATE FUNCTION fverificalineaprestamo(p_prestamoid integer, p_lineaprestamoid integer,
    p_clienteid integer, p_producto text, p_monto numeric, p_estatus integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_l      lineaprestamo%ROWTYPE;
  v_usado  numeric;
  v_quien  text := coalesce(fnombreprestamo(p_prestamoid), 'préstamo');
BEGIN
  IF coalesce(p_lineaprestamoid, 0) = 0 OR NOT fusalineaprestamo(p_estatus) THEN
    RETURN;
  END IF;
  SELECT * INTO v_l FROM lineaprestamo l WHERE l.lineaprestamoid = p_lineaprestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la línea de crédito %: el % no puede disponer de ella', p_lineaprestamoid, v_quien;
  END IF;
  IF v_l.clienteid IS DISTINCT FROM p_clienteid THEN
    RAISE EXCEPTION 'La % es de otro socio: el % dispone solo de las líneas de su socio',
      fnombrelineaprestamo(p_lineaprestamoid), v_quien;
  END IF;
  IF v_l.producto IS DISTINCT FROM p_producto THEN
    RAISE EXCEPTION 'La % es del producto %: el % es del producto %',
      fnombrelineaprestamo(p_lineaprestamoid), btrim(v_l.producto), v_quien, btrim(p_producto);
  END IF;
  IF v_l.estatus <> 2 THEN
    RAISE EXCEPTION 'La % está %: un préstamo dispone solo de una línea AUTORIZADA y vigente',
      fnombrelineaprestamo(p_lineaprestamoid), fdescripcionestatusprestamo(v_l.estatus);
  END IF;
  IF v_l.fechavencimiento < current_date THEN
    RAISE EXCEPTION 'La % venció el %: un préstamo dispone solo de una línea vigente',
      fnombrelineaprestamo(p_lineaprestamoid), to_char(v_l.fechavencimiento, 'DD/MM/YYYY');
  END IF;
  v_usado := fusolineaprestamo(p_lineaprestamoid, p_prestamoid);
  IF v_usado + round(p_monto, 2) > v_l.monto THEN
    RAISE EXCEPTION 'La % es de % y sus préstamos usan %: no alcanza para el % de %',
      fnombrelineaprestamo(p_lineaprestamoid), fcifra(v_l.monto), fcifra(v_usado), v_quien,
      fcifra(round(p_monto, 2));
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificalineaprestamo(integer,integer,integer,text,numeric,integer) FROM PUBLIC;

-- A loan's first payment falls after its delivery: a schedule whose first
-- instalment is due on or before the day the money is handed over charges
-- interest and default interest for days before the loan existed. Asked by
-- the saves of a loan not yet paid out when both dates are given and the
-- loan has a payment period (p_dias, fdiasperiodo: a group member's loan
-- saved before its terms has none, nor a schedule; the empty date,
-- 01/01/1900, leaves the first payment to the delivery plus one period).
-- p_quien names the loan.
CREATE FUNCTION fverificafechasprestamo(p_fechaentrega date, p_fechaprimerpago date, p_dias integer,
    p_quien text)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF coalesce(p_dias, 0) > 0 AND p_fechaentrega > DATE '1900-01-01' AND p_fechaprimerpago > DATE '1900-01-01'
     AND p_fechaprimerpago <= p_fechaentrega THEN
    RAISE EXCEPTION 'La fecha de primer pago del % (%) no es posterior a su fecha de entrega (%): el primer pago vence después de entregar el dinero',
      p_quien, to_char(p_fechaprimerpago, 'DD/MM/YYYY'), to_char(p_fechaentrega, 'DD/MM/YYYY')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechasprestamo(date,date,integer,text) FROM PUBLIC;

-- Checks shared by the insert and the update of a loan.
CREATE FUNCTION fvalidaprestamo(p_id integer, p_producto text, p_noprestamo text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = p_producto) THEN
    RAISE EXCEPTION 'No existe el producto %', p_producto;
  END IF;
  IF length(coalesce(p_noprestamo, '')) > 23 THEN
    RAISE EXCEPTION 'El No. de Prestamo "%" es demasiado largo (23 caracteres como máximo)', p_noprestamo;
  END IF;
  IF coalesce(p_noprestamo, '') <> '' AND EXISTS (
      SELECT 1 FROM prestamo WHERE noprestamo = p_noprestamo AND prestamoid <> coalesce(p_id, 0)) THEN
    RAISE EXCEPTION 'Ya existe un préstamo con el número %', p_noprestamo;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaprestamo(integer,text,text) FROM PUBLIC;

-- A new loan, in the session's branch: a request or an authorised loan
-- (fverificaestatusprestamo), numbered in this transaction when authorised
-- (fnumeroprestamo).
CREATE FUNCTION iprestamo(p_producto text, p_gestor text, p_usuario text, p_grupoid integer,
    p_integranteid integer, p_clienteid integer, p_estatus integer, p_finalidad integer,
    p_condicionpago integer, p_fondeoid integer, p_noprestamo text, p_noamortizaciones integer,
    p_tasanormal double precision, p_tasamoratorio double precision, p_fechaentrega date,
    p_fechavencimiento date, p_fechaprimerpago date, p_expedientecompleto integer,
    p_periododias integer, p_meses integer, p_diapago integer, p_quincenal integer,
    p_garantialiquida numeric, p_calificacionscoring double precision, p_pagosgracia integer,
    p_seguro integer, p_polizaseguro text, p_aseguradoraid integer, p_domiciliado integer,
    p_cuentadomiciliacion text, p_montoseguro numeric, p_ciclo integer, p_calificacionburo integer,
    p_promotor text, p_monto numeric, p_fecha date, p_nosolicitud integer,
    p_tipointegranteid integer, p_clientefinanciera text, p_lineafinanciera text,
    p_disposicionfinanciera text, p_contratofinanciera text, p_destino text, p_observaciones text,
    p_noministraciones integer, p_creditorelacionado integer, p_relacionadoid integer,
    p_relacionadocon text, p_tiporelacion text, p_riesgocon text, p_tiporiesgo text,
    p_comisionapertura numeric, p_tasaid integer, p_puntos double precision,
    p_cargoadicional numeric, p_referenciapago text, p_segurogarantia text,
    p_lineaprestamoid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id         integer;
  v_sucursalid integer;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_garantialiquida, p_montoseguro, p_monto, p_comisionapertura, p_cargoadicional);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_calificacionscoring::numeric, p_puntos::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  PERFORM fverificasocioactivo(p_clienteid, 'un préstamo');
  PERFORM fverificafechasprestamo(p_fechaentrega, p_fechaprimerpago, fdiasperiodo(p_periododias, p_quincenal),
                                  'préstamo nuevo');
  -- A loan written authorised needs the authorisation, whichever window
  -- saves it (the group loan window asks it before it takes status 2).
  IF p_estatus = 2 THEN
    PERFORM fverificapermiso(505);
  END IF;
  p_usuario := fverificaserie(p_usuario);
  PERFORM fverificaestatusprestamo(NULL, NULL, p_estatus, 'captura');
  PERFORM fvalidaprestamo(NULL, p_producto, p_noprestamo);
  PERFORM fverificaciclo(p_ciclo);
  PERFORM fverificalineaprestamo(NULL, p_lineaprestamoid, p_clienteid, p_producto, p_monto, p_estatus);
  -- What the table's rule holds on every later save (fverificacambioprestamo).
  PERFORM fverificalimitesproducto(NULL, p_producto, p_monto, p_noamortizaciones);
  PERFORM fverificaintegranteprestamo(NULL, p_grupoid, p_integranteid, p_clienteid);
  PERFORM fverificagestorprestamo(p_gestor);
  v_sucursalid := fsucursalcaptura(p_usuario);
  INSERT INTO prestamo(sucursalid, producto, gestor, usuario, grupoid, integranteid, clienteid,
      estatus, finalidad, condicionpago, fondeoid, noprestamo, noamortizaciones, tasanormal,
      tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago, expedientecompleto,
      periododias, meses, diapago, quincenal, garantialiquida, calificacionscoring, pagosgracia,
      seguro, polizaseguro, aseguradoraid, domiciliado, cuentadomiciliacion, montoseguro, ciclo,
      calificacionburo, promotor, monto, fecha, nosolicitud, tipointegranteid, clientefinanciera,
      lineafinanciera, disposicionfinanciera, contratofinanciera, destino, observaciones,
      noministraciones, creditorelacionado, relacionadoid, relacionadocon, tiporelacion, riesgocon,
      tiporiesgo, comisionapertura, tasaid, puntos, cargoadicional, referenciapago, segurogarantia,
      lineaprestamoid)
  VALUES (v_sucursalid, p_producto, p_gestor, p_usuario, fgrupoprestamo(p_grupoid), p_integranteid,
      p_clienteid, p_estatus, p_finalidad, p_condicionpago, p_fondeoid,
      fnumeroprestamo(p_estatus, p_noprestamo, NULL, v_sucursalid, p_producto),
      p_noamortizaciones, p_tasanormal, p_tasamoratorio, p_fechaentrega, p_fechavencimiento,
      p_fechaprimerpago, p_expedientecompleto, p_periododias, p_meses, p_diapago, p_quincenal,
      round(p_garantialiquida, 2), p_calificacionscoring, p_pagosgracia, p_seguro, p_polizaseguro,
      p_aseguradoraid, p_domiciliado, p_cuentadomiciliacion, round(p_montoseguro, 2), p_ciclo,
      p_calificacionburo, p_promotor, round(p_monto, 2), p_fecha, p_nosolicitud, p_tipointegranteid,
      p_clientefinanciera, p_lineafinanciera, p_disposicionfinanciera, p_contratofinanciera,
      p_destino, p_observaciones, p_noministraciones, p_creditorelacionado, p_relacionadoid,
      p_relacionadocon, p_tiporelacion, p_riesgocon, p_tiporiesgo, round(p_comisionapertura, 2),
      p_tasaid, p_puntos, round(p_cargoadicional, 2), p_referenciapago, p_segurogarantia,
      p_lineaprestamoid)
  RETURNING prestamoid INTO v_id;
  RETURN v_id;
END
$$;

-- The whole loan (the individual and group member's loan windows).
CREATE FUNCTION uprestamo(p_id integer, p_producto text, p_gestor text, p_usuario text,
    p_grupoid integer, p_integranteid integer, p_clienteid integer, p_estatus integer,
    p_finalidad integer, p_condicionpago integer, p_fondeoid integer, p_noprestamo text,
    p_noamortizaciones integer, p_tasanormal double precision, p_tasamoratorio double precision,
    p_fechaentrega date, p_fechavencimiento date, p_fechaprimerpago date,
    p_expedientecompleto integer, p_periododias integer, p_meses integer, p_diapago integer,
    p_quincenal integer, p_garantialiquida numeric, p_calificacionscoring double precision,
    p_pagosgracia integer, p_seguro integer, p_polizaseguro text, p_aseguradoraid integer,
    p_domiciliado integer, p_cuentadomiciliacion text, p_montoseguro numeric, p_ciclo integer,
    p_calificacionburo integer, p_promotor text, p_monto numeric, p_fecha date,
    p_nosolicitud integer, p_tipointegranteid integer, p_clientefinanciera text,
    p_lineafinanciera text, p_disposicionfinanciera text, p_contratofinanciera text,
    p_destino text, p_observaciones text, p_noministraciones integer,
    p_creditorelacionado integer, p_relacionadoid integer, p_relacionadocon text,
    p_tiporelacion text, p_riesgocon text, p_tiporiesgo text, p_comisionapertura numeric,
    p_tasaid integer, p_puntos double precision, p_cargoadicional numeric,
    p_referenciapago text, p_segurogarantia text, p_lineaprestamoid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_p prestamo%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501, 510);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_id;
  -- Authorising asks the authorisation, as the group loan window does
  -- before it takes status 2; saving an authorised loan again does not.
  IF p_estatus = 2 AND v_p.estatus IS DISTINCT FROM 2 THEN
    PERFORM fverificapermiso(505);
  END IF;
  PERFORM fverificaimportes(p_garantialiquida, p_montoseguro, p_monto, p_comisionapertura, p_cargoadicional);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_calificacionscoring::numeric, p_puntos::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  p_usuario := fverificaserie(p_usuario, (SELECT p.usuario FROM prestamo p WHERE p.prestamoid = p_id));
  -- The group's line the loan names comes before the loan in the lock order.
  PERFORM fbloqueaintegranteprestamo(p_grupoid, p_integranteid);
  -- A loan not paid out yet moves to the line sent before the rest is
  -- saved, so that the rest is checked against it (a paid-out loan's line
  -- is refused below).
  IF v_p.prestamoid IS NOT NULL AND v_p.lineaprestamoid IS DISTINCT FROM p_lineaprestamoid
     AND NOT fprestamodispersado(p_id) THEN
    PERFORM fverificalineaprestamo(p_id, p_lineaprestamoid, p_clienteid, p_producto, p_monto, p_estatus);
    UPDATE prestamo SET lineaprestamoid = p_lineaprestamoid WHERE prestamoid = p_id;
  END IF;
  PERFORM uprestamo(p_id, p_producto, p_gestor, p_usuario, p_grupoid, p_integranteid, p_clienteid,
      p_estatus, p_finalidad, p_condicionpago, p_fondeoid, p_noprestamo, p_noamortizaciones,
      p_tasanormal, p_tasamoratorio, p_fechaentrega, p_fechavencimiento, p_fechaprimerpago,
      p_expedientecompleto, p_periododias, p_meses, p_diapago, p_quincenal, p_garantialiquida,
      p_calificacionscoring, p_pagosgracia, p_seguro, p_polizaseguro, p_aseguradoraid,
      p_domiciliado, p_cuentadomiciliacion, p_montoseguro, p_ciclo, p_calificacionburo, p_promotor,
      p_monto, p_fecha, p_nosolicitud, p_tipointegranteid, p_clientefinanciera, p_lineafinanciera,
      p_disposicionfinanciera, p_contratofinanciera, p_destino, p_observaciones, p_noministraciones,
      p_creditorelacionado, p_relacionadoid, p_relacionadocon, p_tiporelacion, p_riesgocon,
      p_tiporiesgo, p_comisionapertura);
  -- The additional charge and the credit line a paid-out loan was granted
  -- under stay, as its other terms do (see below).
  IF fprestamodispersado(p_id)
     AND (v_p.cargoadicional IS DISTINCT FROM round(p_cargoadicional, 2)
          OR v_p.lineaprestamoid IS DISTINCT FROM p_lineaprestamoid
          OR v_p.tasaid IS DISTINCT FROM p_tasaid OR v_p.puntos IS DISTINCT FROM p_puntos) THEN
    RAISE EXCEPTION 'El % ya fue dispersado: no se cambia %', fnombreprestamo(p_id),
      CASE WHEN v_p.cargoadicional IS DISTINCT FROM round(p_cargoadicional, 2)
             THEN 'su cargo adicional'
           WHEN v_p.lineaprestamoid IS DISTINCT FROM p_lineaprestamoid THEN 'su línea de crédito'
           ELSE 'su tipo de tasa' END;
  END IF;
  UPDATE prestamo SET tasaid = p_tasaid, puntos = p_puntos, cargoadicional = round(p_cargoadicional, 2),
         referenciapago = p_referenciapago, segurogarantia = p_segurogarantia,
         lineaprestamoid = p_lineaprestamoid
   WHERE prestamoid = p_id;
  RETURN p_id;
END
$$;

-- The loan up to its opening commission: the rate stratum, points and the
-- later columns stay as they are. Both updates move the status only as
-- the loan windows do (fverificaestatusprestamo, operation captura), ask
-- the authorisation (505) of the save that authorises, and give a loan
-- past a request its number in this transaction (fnumeroprestamo).
-- Once the loan is paid out (fprestamodispersado) its save changes only
-- what the loan windows still let a user edit on it: promoter, collector,
-- cycle, member's role, destination, observations, insurance and
-- direct-debit data, the funder's references, related parties and risks.
-- Its number, dates, amounts, terms, product, member, group membership
-- and funding source stay: a change of any is refused naming it, and the
-- same values sent again are taken (the windows send the loan as loaded).
-- Its ratings and file flag, shown but not typed, keep their stored
-- values.
CREATE FUNCTION uprestamo(p_id integer, p_producto text, p_gestor text, p_usuario text,
    p_grupoid integer, p_integranteid integer, p_clienteid integer, p_estatus integer,
    p_finalidad integer, p_condicionpago integer, p_fondeoid integer, p_noprestamo text,
    p_noamortizaciones integer, p_tasanormal double precision, p_tasamoratorio double precision,
    p_fechaentrega date, p_fechavencimiento date, p_fechaprimerpago date,
    p_expedientecompleto integer, p_periododias integer, p_meses integer, p_diapago integer,
    p_quincenal integer, p_garantialiquida numeric, p_calificacionscoring double precision,
    p_pagosgracia integer, p_seguro integer, p_polizaseguro text, p_aseguradoraid integer,
    p_domiciliado integer, p_cuentadomiciliacion text, p_montoseguro numeric, p_ciclo integer,
    p_calificacionburo integer, p_promotor text, p_monto numeric, p_fecha date,
    p_nosolicitud integer, p_tipointegranteid integer, p_clientefinanciera text,
    p_lineafinanciera text, p_disposicionfinanciera text, p_contratofinanciera text,
    p_destino text, p_observaciones text, p_noministraciones integer,
    p_creditorelacionado integer, p_relacionadoid integer, p_relacionadocon text,
    p_tiporelacion text, p_riesgocon text, p_tiporiesgo text, p_comisionapertura numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_p      prestamo%ROWTYPE;
  v_n      prestamo%ROWTYPE;
  v_campo  text;
BEGIN
  PERFORM fverificapermiso(501, 510);
  -- Authorising asks the authorisation, as the group loan window does
  -- before it takes status 2; saving an authorised loan again does not.
  IF p_estatus = 2 AND (SELECT p.estatus FROM prestamo p WHERE p.prestamoid = p_id) IS DISTINCT FROM 2 THEN
    PERFORM fverificapermiso(505);
  END IF;
  PERFORM fverificaimportes(p_garantialiquida, p_montoseguro, p_monto, p_comisionapertura);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric, p_calificacionscoring::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  p_usuario := fverificaserie(p_usuario, (SELECT p.usuario FROM prestamo p WHERE p.prestamoid = p_id));
  PERFORM fbloqueaintegranteprestamo(p_grupoid, p_integranteid);
  SELECT * INTO v_p FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  -- A loan's member never changes (fverificacambioprestamo): said before
  -- the checks that would name the other member's line or pledges.
  IF v_p.clienteid IS DISTINCT FROM p_clienteid THEN
    v_n := v_p;
    v_n.clienteid := p_clienteid;
    PERFORM fverificacambioprestamo(v_p, v_n);
  END IF;
  PERFORM fvalidaprestamo(p_id, p_producto, p_noprestamo);
  PERFORM fverificaciclo(p_ciclo);
  PERFORM fverificaestatusprestamo(p_id, v_p.estatus, p_estatus, 'captura');
  IF NOT fprestamodispersado(p_id) THEN
    PERFORM fverificafechasprestamo(p_fechaentrega, p_fechaprimerpago, fdiasperiodo(p_periododias, p_quincenal),
                                    fnombreprestamo(p_id));
  END IF;
  IF p_estatus = 2 AND v_p.estatus <> 2 THEN
    PERFORM fverificarenovacion(p_id);
  END IF;
  IF NOT fprestamodispersado(p_id)
     AND (v_p.clienteid IS DISTINCT FROM p_clienteid OR v_p.producto IS DISTINCT FROM p_producto
          OR v_p.monto IS DISTINCT FROM round(p_monto, 2) OR (p_estatus = 2 AND v_p.estatus <> 2)) THEN
    PERFORM fverificalineaprestamo(p_id, v_p.lineaprestamoid, p_clienteid, p_producto, p_monto, p_estatus);
  END IF;
  IF fprestamodispersado(p_id) THEN
    v_campo := CASE
      WHEN v_p.clienteid IS DISTINCT FROM p_clienteid THEN 'su socio'
      WHEN v_p.producto IS DISTINCT FROM p_producto THEN 'su producto'
      WHEN v_p.monto IS DISTINCT FROM round(p_monto, 2) THEN 'su monto'
      WHEN v_p.noamortizaciones IS DISTINCT FROM p_noamortizaciones THEN 'su número de amortizaciones'
      WHEN v_p.periododias IS DISTINCT FROM p_periododias OR v_p.quincenal IS DISTINCT FROM p_quincenal
        THEN 'su periodo de pago'
      WHEN v_p.tasanormal IS DISTINCT FROM p_tasanormal OR v_p.tasamoratorio IS DISTINCT FROM p_tasamoratorio
        THEN 'sus tasas'
      WHEN nullif(btrim(coalesce(p_noprestamo, '')), '') IS DISTINCT FROM NULL
           AND btrim(p_noprestamo) IS DISTINCT FROM btrim(v_p.noprestamo) THEN 'su número'
      WHEN v_p.fecha IS DISTINCT FROM p_fecha THEN 'su fecha'
      WHEN v_p.fechaentrega IS DISTINCT FROM p_fechaentrega THEN 'su fecha de entrega'
      WHEN v_p.fechaprimerpago IS DISTINCT FROM p_fechaprimerpago THEN 'su fecha de primer pago'
      WHEN v_p.fechavencimiento IS DISTINCT FROM p_fechavencimiento THEN 'su fecha de vencimiento'
      WHEN v_p.pagosgracia IS DISTINCT FROM p_pagosgracia THEN 'sus pagos de gracia'
      WHEN v_p.meses IS DISTINCT FROM p_meses THEN 'sus meses'
      WHEN v_p.diapago IS DISTINCT FROM p_diapago THEN 'su día de pago'
      WHEN v_p.garantialiquida IS DISTINCT FROM round(p_garantialiquida, 2) THEN 'su garantía líquida'
      WHEN v_p.comisionapertura IS DISTINCT FROM round(p_comisionapertura, 2) THEN 'su comisión por apertura'
      WHEN v_p.grupoid IS DISTINCT FROM fgrupoprestamo(p_grupoid)
           OR v_p.integranteid IS DISTINCT FROM p_integranteid THEN 'su grupo ni su integrante'
      WHEN v_p.fondeoid IS DISTINCT FROM p_fondeoid THEN 'su fuente de fondeo'
      WHEN v_p.finalidad IS DISTINCT FROM p_finalidad THEN 'su finalidad'
      WHEN v_p.condicionpago IS DISTINCT FROM p_condicionpago THEN 'su condición de pago'
      WHEN v_p.nosolicitud IS DISTINCT FROM p_nosolicitud THEN 'su número de solicitud'
      WHEN v_p.noministraciones IS DISTINCT FROM p_noministraciones THEN 'su número de ministraciones'
    END;
    IF v_campo IS NOT NULL THEN
      RAISE EXCEPTION 'El % ya fue dispersado: no se % %; su guardado cambia solo promotor, gestor, ciclo, destino, observaciones, seguro, domiciliación y datos adicionales',
        fnombreprestamo(p_id), CASE WHEN v_campo LIKE 'sus %' THEN 'cambian' ELSE 'cambia' END, v_campo;
    END IF;
    p_calificacionscoring := v_p.calificacionscoring;
    p_calificacionburo := v_p.calificacionburo;
    p_expedientecompleto := v_p.expedientecompleto;
  END IF;
  UPDATE prestamo SET producto = p_producto, gestor = p_gestor, usuario = p_usuario,
      grupoid = fgrupoprestamo(p_grupoid), integranteid = p_integranteid, clienteid = p_clienteid,
      estatus = p_estatus, finalidad = p_finalidad, condicionpago = p_condicionpago,
      fondeoid = p_fondeoid,
      noprestamo = fnumeroprestamo(p_estatus, p_noprestamo, v_p.noprestamo, v_p.sucursalid, p_producto),
      noamortizaciones = p_noamortizaciones, tasanormal = p_tasanormal,
      tasamoratorio = p_tasamoratorio, fechaentrega = p_fechaentrega,
      fechavencimiento = p_fechavencimiento, fechaprimerpago = p_fechaprimerpago,
      expedientecompleto = p_expedientecompleto, periododias = p_periododias, meses = p_meses,
      diapago = p_diapago, quincenal = p_quincenal, garantialiquida = round(p_garantialiquida, 2),
      calificacionscoring = p_calificacionscoring, pagosgracia = p_pagosgracia, seguro = p_seguro,
      polizaseguro = p_polizaseguro, aseguradoraid = p_aseguradoraid, domiciliado = p_domiciliado,
      cuentadomiciliacion = p_cuentadomiciliacion, montoseguro = round(p_montoseguro, 2),
      ciclo = p_ciclo, calificacionburo = p_calificacionburo, promotor = p_promotor,
      monto = round(p_monto, 2), fecha = p_fecha, nosolicitud = p_nosolicitud,
      tipointegranteid = p_tipointegranteid, clientefinanciera = p_clientefinanciera,
      lineafinanciera = p_lineafinanciera, disposicionfinanciera = p_disposicionfinanciera,
      contratofinanciera = p_contratofinanciera, destino = p_destino,
      observaciones = p_observaciones, noministraciones = p_noministraciones,
      creditorelacionado = p_creditorelacionado, relacionadoid = p_relacionadoid,
      relacionadocon = p_relacionadocon, tiporelacion = p_tiporelacion, riesgocon = p_riesgocon,
      tiporiesgo = p_tiporiesgo, comisionapertura = round(p_comisionapertura, 2)
   WHERE prestamoid = p_id;
  RETURN p_id;
END
$$;

-- A loan is deleted only while it is a request that was never ruled on:
-- status 1 with no line in its status history (one sent back to request by
-- its ruling has a history, which stays). An authorised loan is taken off
-- by its ruling ("Dictamen": cancelled or rejected), and a cancelled or
-- rejected loan stays as the record of what was ruled, its status history
-- with it; a loan paid out or with payments, or one that ended, stays.
-- Its guarantors, guarantees, payment table and document check-list go
-- with it (a check-list line that holds a scanned copy keeps it: the copy
-- is removed first), and so do its tranches and their tranche loans
-- (fverificaprestamoeliminable). A
-- tranche loan deleted on its own takes its tranche row with it. Deleting
-- a loan that is not there does nothing.
CREATE FUNCTION dprestamo(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
  v_otro    integer;
  v_tramos  integer[];
  e_restriccion text;
  e_tabla   text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(501, 510);
  -- The loan (the loan it is a tranche of before it), then its tranche
  -- loans, then the tranche rows: the payout's order (fbloqueadispersion).
  PERFORM fbloqueafilas(
    p_prestamos => p_id || ARRAY(SELECT m.prestamoid FROM ministracion m
                                  WHERE m.prestamopadreid = p_id AND m.prestamoid > 0),
    p_ministraciones => ARRAY(SELECT m.ministracionid FROM ministracion m
                               WHERE m.prestamopadreid = p_id OR (m.prestamoid = p_id AND p_id > 0)));
  SELECT estatus INTO v_estatus FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %: nada se eliminó', coalesce(p_id::text, '(ninguno)');
  END IF;
  IF v_estatus NOT IN (1, 2, 5, 7)
     OR EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p_id)
     OR EXISTS (SELECT 1 FROM abono a WHERE a.prestamoid = p_id) THEN
    RAISE EXCEPTION 'El préstamo % ya fue dispersado o tiene abonos: no se puede eliminar', p_id;
  END IF;
  PERFORM fverificaprestamoeliminable(p_id, v_estatus);
  IF EXISTS (SELECT 1 FROM ministracion m JOIN prestamo t ON t.prestamoid = m.prestamoid
              WHERE m.prestamopadreid = p_id
                AND (t.estatus NOT IN (1, 2, 5, 7)
                     OR EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = t.prestamoid))) THEN
    RAISE EXCEPTION 'Una ministración del préstamo % ya fue dispersada: no se puede eliminar', p_id;
  END IF;
  FOR v_otro IN SELECT t.prestamoid FROM ministracion m JOIN prestamo t ON t.prestamoid = m.prestamoid
                 WHERE m.prestamopadreid = p_id ORDER BY t.prestamoid FOR UPDATE OF t LOOP
    PERFORM fverificaprestamoeliminable(v_otro, (SELECT t.estatus FROM prestamo t WHERE t.prestamoid = v_otro));
  END LOOP;
  v_tramos := ARRAY(SELECT m.prestamoid FROM ministracion m WHERE m.prestamopadreid = p_id AND m.prestamoid > 0);
  -- The request's check-list goes with it; a line holding a scanned copy
  -- keeps it (treferenciada names them): the copy is removed first. The
  -- tranche rows go before the tranche loans they name.
  DELETE FROM documento d WHERE d.docoid = 0 AND d.prestamoid = ANY (v_tramos || p_id);
  DELETE FROM ministracion WHERE prestamopadreid = p_id OR prestamoid = p_id;
  DELETE FROM prestamo WHERE prestamoid = ANY (v_tramos);
  DELETE FROM prestamo WHERE prestamoid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

-- A loan not paid out that may be deleted (dprestamo): a request never
-- ruled on. Refused otherwise, naming the loan and what takes it off. A
-- tranche loan not paid out goes with its tranche while the loan it is a
-- tranche of is open: it is part of that loan's terms, so on an authorised
-- tranche loan it is the authorisation's (505) to take off.
CREATE FUNCTION fverificaprestamoeliminable(p_id integer, p_estatus integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_estatus IN (1, 2)
     AND EXISTS (SELECT 1 FROM ministracion m JOIN prestamo pa ON pa.prestamoid = m.prestamopadreid
                  WHERE m.prestamoid = p_id AND m.dispersada = 0 AND pa.estatus IN (1, 2)) THEN
    IF p_estatus = 2 AND NOT ftienemodulo(505) THEN
      RAISE EXCEPTION 'El % está AUTORIZADO: quitar su ministración es autorizar de nuevo el préstamo (Autorización de préstamos)',
        fnombreprestamo(p_id)
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN;
  END IF;
  IF p_estatus = 2 THEN
    RAISE EXCEPTION 'El % está AUTORIZADO: no se elimina; se cancela o se rechaza con su dictamen y queda en su historial',
      fnombreprestamo(p_id);
  ELSIF p_estatus IN (5, 7) THEN
    RAISE EXCEPTION 'El % está %: queda como registro de su dictamen, con su historial; no se elimina',
      fnombreprestamo(p_id), fdescripcionestatusprestamo(p_estatus);
  ELSIF EXISTS (SELECT 1 FROM prestamoestatuscambio c WHERE c.prestamoid = p_id) THEN
    RAISE EXCEPTION 'El % ya fue dictaminado y su historial queda: no se elimina; recházelo con su dictamen',
      fnombreprestamo(p_id);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaprestamoeliminable(integer, integer) FROM PUBLIC;

-- A collector: an active user who holds the collection module, 801
-- ("Gestión de cobranza", the one whose window records the collection
-- actions on a loan). The users "Asignacion de gestores" offers as the new
-- collector (sgestoresactivos) and the ones a loan may be handed to
-- (uprestamogestor).
CREATE FUNCTION fesgestor(p_serie text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT btrim(coalesce(p_serie, '')) <> ''
     AND EXISTS (SELECT 1 FROM usuario u JOIN permisomodulo m ON m.serie = u.serie
                  WHERE u.serie = rpad(btrim(p_serie), 3)::char(3) AND u.activo = 1
                    AND m.moduloid = 801 AND m.valor = 1)
$$;
REVOKE EXECUTE ON FUNCTION fesgestor(text) FROM PUBLIC;

-- Hands the loan to another collector ("Asignacion de gestores", module
-- 809), who must be a collector (fesgestor): a user who does not exist,
-- is inactive or lacks the collection module is refused, naming why. Only
-- a loan that owes is handed over (fverificaprestamocobrable).
CREATE FUNCTION uprestamogestor(p_id integer, p_usuario text, p_gestor text) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(809);
  PERFORM fverificaprestamocobrable(p_id);
  p_usuario := fverificaserie(p_usuario, (SELECT p.usuario FROM prestamo p WHERE p.prestamoid = p_id));
  PERFORM fverificagestor(p_gestor);
  UPDATE prestamo SET gestor = p_gestor, usuario = p_usuario WHERE prestamoid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  RETURN p_id;
END
$$;

-- Status change of a loan ("Dictamen"), by the ruling's moves
-- (fverificaestatusprestamo, operation dictamen): a request authorised (2)
-- or rejected (7), an authorised loan cancelled (5), rejected or sent back
-- to be a request (1). A cancelled or rejected loan stays so, and the
-- statuses of a paid-out loan move by the disbursement, the payments, the
-- write-off, the renewals and the restructure: asked for here, they are
-- refused by name. An authorised
-- loan without a number gets the next one in this transaction
-- (fnumeroprestamo); the others keep theirs. The status history records
-- the change (tprestamoservicio), as it does for the loan windows' saves.
CREATE FUNCTION uprestamoestatus(p_id integer, p_usuario text, p_estatus integer, p_observaciones text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_p prestamo%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501);
  -- The ruling authorises (status 2) only for whom holds the authorisation,
  -- here as in its window.
  IF p_estatus = 2 THEN
    PERFORM fverificapermiso(505);
  END IF;
  p_usuario := fverificaserie(p_usuario, (SELECT p.usuario FROM prestamo p WHERE p.prestamoid = p_id));
  SELECT * INTO v_p FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  IF p_estatus IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el Estatus';
  END IF;
  IF p_estatus NOT IN (1, 2, 5, 7) THEN
    RAISE EXCEPTION 'El estatus % no se asigna desde aquí', fdescripcionestatusprestamo(p_estatus);
  END IF;
  PERFORM fverificaestatusprestamo(p_id, v_p.estatus, p_estatus, 'dictamen');
  IF p_estatus = 2 AND v_p.estatus <> 2 THEN
    PERFORM fverificarenovacion(p_id);
    PERFORM fverificalineaprestamo(p_id, v_p.lineaprestamoid, v_p.clienteid, v_p.producto, v_p.monto, p_estatus);
  END IF;
  UPDATE prestamo SET estatus = p_estatus, usuario = p_usuario, observaciones = p_observaciones,
         noprestamo = fnumeroprestamo(p_estatus, noprestamo, NULL, sucursalid, producto)
   WHERE prestamoid = p_id;
  RETURN p_id;
END
$$;

-- The table's rule (prestamo_numerado): no loan past a request stands
-- without its number. A row written without it, by any function or
-- session, gets the next number of its branch and product here, in the
-- writer's transaction.
CREATE FUNCTION tprestamonumero() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  NEW.noprestamo := fnoprestamosiguiente(NEW.sucursalid, NEW.producto);
  RETURN NEW;
END
$$;

CREATE TRIGGER prestamo_numero BEFORE INSERT OR UPDATE ON prestamo
  FOR EACH ROW WHEN (btrim(NEW.noprestamo) = '' AND NEW.estatus NOT IN (1, 5, 7))
  EXECUTE FUNCTION tprestamonumero();
