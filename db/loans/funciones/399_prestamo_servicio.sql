-- Loan servicing: the history of a loan's status changes, the snapshots of
-- the loan's change log, the check-list of a loan's documents with their
-- scanned copies, the instalment editor's list, the authorisation list, and
-- the write-off that keeps the loan's collector.

CREATE FUNCTION tprestamoservicio() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  INSERT INTO prestamolog(prestamoid, datos, avales, garantias)
  VALUES (NEW.prestamoid, to_jsonb(NEW),
          (SELECT count(*) FROM aval a WHERE a.prestamoid = NEW.prestamoid),
          (SELECT count(*) FROM garantia g WHERE g.prestamoid = NEW.prestamoid));
  -- Every status a loan takes after its request is a line of its history,
  -- whichever function or session writes it: "Dictamen" changes it on the
  -- row, the loan window saves a new loan already authorised. A loan
  -- saved as a request (1) has changed nothing yet. The line carries the
  -- observations typed with a window's move, the operation's name with any
  -- other (fnotaestatusprestamo).
  IF (TG_OP = 'UPDATE' AND NEW.estatus IS DISTINCT FROM OLD.estatus)
     OR (TG_OP = 'INSERT' AND NEW.estatus IS DISTINCT FROM 1) THEN
    -- Who changed the status is the session's user, never a column the
    -- caller filled in; only a superuser without a user row (loading,
    -- maintenance) records the code it wrote on the loan.
    INSERT INTO prestamoestatuscambio(prestamoid, usuario, estatus, observaciones)
    VALUES (NEW.prestamoid,
            coalesce(fseriesesion(),
                     CASE WHEN fsuperusuario() THEN nullif(btrim(NEW.usuario), '') END,
                     session_user::text),
            NEW.estatus,
            fnotaestatusprestamo(CASE WHEN TG_OP = 'UPDATE' THEN OLD.estatus END, NEW.estatus,
                                 NEW.observaciones));
  ELSIF TG_OP = 'UPDATE' AND OLD.estatus = 2 AND NEW.estatus = 2
        AND fterminoscambiadosprestamo(OLD, NEW, false) IS NOT NULL THEN
    -- A change of an authorised loan's terms is authorised again
    -- (fverificacambioprestamo): its history says so and what changed.
    PERFORM fregistracambioautorizado(NEW.prestamoid, fterminoscambiadosprestamo(OLD, NEW, false));
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER prestamo_servicio AFTER INSERT OR UPDATE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamoservicio();

-- The status history of a loan, oldest first: the user's name (its code
-- when it names no user), the status, the date, the time and the
-- observations.
CREATE FUNCTION sestatusprestamocambia(p_prestamoid integer)
RETURNS TABLE(usuario varchar, estatus varchar, fecha date, hora text, observaciones varchar)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501);
  RETURN QUERY
  SELECT coalesce(u.nombre, c.usuario)::varchar, coalesce(e.descripcion, c.estatus::text)::varchar,
         c.fechahora::date, to_char(c.fechahora, 'HH24:MI:SS'), c.observaciones
    FROM prestamoestatuscambio c
    LEFT JOIN usuario u ON u.serie = c.usuario
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = c.estatus
   WHERE c.prestamoid = p_prestamoid
   ORDER BY c.prestamoestatuscambioid;
END
$$;

-- The change log of a loan, oldest first: 47 texts per snapshot, ready to
-- show. "Serie" is the user of that change; "Serie alta" and "Fecha alta"
-- those of the loan's first snapshot.
CREATE FUNCTION slogprestamo(p_prestamoid integer)
RETURNS TABLE(fechahora text, serie text, seriealta text, fechaalta text, clave text, grupo text,
              sucursal text, producto text, fecha text, estatus text, solicitud text, noprestamo text,
              ciclo text, promotor text, gestor text, monto text, reciprocidad text, finalidad text,
              condicionpago text, noamortizaciones text, periododias text, destino text,
              pagosgracia text, meses text, diaspago text, quincenal text, fechaentrega text,
              fechavencimiento text, fechaprimerpago text, tasanormal text, tasamoratorio text,
              calificacionburo text, calificacionscoring text, expedientecompleto text,
              garantias text, avales text, clientefinanciera text, lineafinanciera text,
              disposicionfinanciera text, contratofinanciera text, clasificacion text,
              renovaciones text, reestructuras text, ministraciones text, tipointegrante text,
              fondeo text, observaciones text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_alta record;
BEGIN
  PERFORM fverificapermiso(501);
  SELECT l.datos->>'usuario' AS usuario, l.fechahora INTO v_alta
    FROM prestamolog l WHERE l.prestamoid = p_prestamoid ORDER BY l.prestamologid LIMIT 1;
  RETURN QUERY
  SELECT to_char(l.fechahora, 'DD/MM/YYYY HH24:MI:SS'), p.usuario::text, coalesce(v_alta.usuario, ''),
         coalesce(to_char(v_alta.fechahora, 'DD/MM/YYYY'), ''), coalesce(c.clave, '')::text,
         -- A group's name only on a member's loan of a group loan: the
         -- individual loan window writes group 1 on every loan it saves.
         CASE WHEN p.integranteid > 0 THEN coalesce(g.nombre, '') ELSE '' END::text,
         coalesce(s.nombre, '')::text, p.producto::text,
         to_char(p.fecha, 'DD/MM/YYYY'), coalesce(e.descripcion, p.estatus::text)::text,
         p.nosolicitud::text, p.noprestamo::text, p.ciclo::text, p.promotor::text, p.gestor::text,
         to_char(p.monto, 'FM999,999,999,990.00'), to_char(p.garantialiquida, 'FM999,999,999,990.00'),
         coalesce(f.descripcion, p.finalidad::text)::text,
         coalesce(cp.descripcion, p.condicionpago::text)::text, p.noamortizaciones::text,
         p.periododias::text, p.destino::text, p.pagosgracia::text, p.meses::text, p.diapago::text,
         CASE WHEN p.quincenal = 1 THEN 'SI' ELSE 'NO' END,
         to_char(p.fechaentrega, 'DD/MM/YYYY'), to_char(p.fechavencimiento, 'DD/MM/YYYY'),
         to_char(p.fechaprimerpago, 'DD/MM/YYYY'), p.tasanormal::text, p.tasamoratorio::text,
         p.calificacionburo::text, p.calificacionscoring::text,
         CASE WHEN p.expedientecompleto = 1 THEN 'SI' ELSE 'NO' END, l.garantias::text,
         l.avales::text, p.clientefinanciera::text, p.lineafinanciera::text,
         p.disposicionfinanciera::text, p.contratofinanciera::text,
         CASE WHEN p.integranteid > 0 THEN 'GRUPAL' ELSE 'INDIVIDUAL' END,
         CASE WHEN p.tipoorigen = 1 THEN p.prestamoorigenid::text ELSE '' END,
         CASE WHEN p.tipoorigen = 2 THEN p.prestamoorigenid::text ELSE '' END,
         p.noministraciones::text, p.tipointegranteid::text, p.fondeoid::text, p.observaciones::text
    FROM prestamolog l
    CROSS JOIN LATERAL jsonb_populate_record(NULL::prestamo, l.datos) p
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN grupo g ON g.grupoid = p.grupoid
    LEFT JOIN sucursal s ON s.sucursalid = p.sucursalid
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
    LEFT JOIN finalidad f ON f.finalidadid = p.finalidad
    LEFT JOIN condicionpago cp ON cp.condicionpagoid = p.condicionpago
   WHERE l.prestamoid = p_prestamoid
   ORDER BY l.prestamologid;
END
$$;

-- The documents a loan's file asks for (tipodocumento.prestamo = 1): the
-- missing lines are created (calling it again adds nothing), then one line
-- per type is returned in type order, shaped like sdocumento: entregado 1
-- or 0, the date of the last change and digitalizado 1 when a scanned copy
-- is stored.
CREATE FUNCTION sdocumentoprestamo(p_prestamoid integer)
RETURNS TABLE(documentoid integer, usuario char(3), clienteid integer, tipodocumentoid integer,
              prestamoid integer, entregado integer, fecha date, digitalizado integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_clienteid integer;
BEGIN
  PERFORM fverificapermiso(501);
  -- Two check-lists of one loan opened at once wait for each other here.
  SELECT p.clienteid INTO v_clienteid FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  INSERT INTO documento(clienteid, tipodocumentoid, prestamoid)
  SELECT v_clienteid, t.tipodocumentoid, p_prestamoid
    FROM tipodocumento t
   WHERE t.prestamo = 1
     AND NOT EXISTS (SELECT 1 FROM documento d WHERE d.prestamoid = p_prestamoid
                        AND d.tipodocumentoid = t.tipodocumentoid)
   ORDER BY t.tipodocumentoid;
  RETURN QUERY SELECT * FROM flineasdocumento(v_clienteid, p_prestamoid);
END
$$;

-- The scanned copy of the loan's document of one type (0 when none); no
-- row when the loan has no line of that type.
CREATE FUNCTION sdocprestamo(p_prestamoid integer, p_tipodocumentoid integer) RETURNS TABLE(docoid oid)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(501);
  RETURN QUERY
  SELECT d.docoid FROM documento d
   WHERE d.documentoid = flineadocumento(NULL, p_prestamoid, p_tipodocumentoid);
END
$$;

-- Records the object holding the scanned copy.
CREATE FUNCTION udocprestamo(p_oid bigint, p_prestamoid integer, p_tipodocumentoid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se recibio el documento';
  END IF;
  PERFORM flargeobjectcomparte(p_oid);
  v_id := fcopiadocumento(NULL, p_prestamoid, p_tipodocumentoid, p_oid);
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe el documento % del préstamo %', p_tipodocumentoid, p_prestamoid;
  END IF;
  RETURN v_id;
END
$$;

-- Clears the reference; the client unlinks the object in the same
-- transaction.
CREATE FUNCTION ddocprestamo(p_prestamoid integer, p_tipodocumentoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501);
  v_id := fcopiadocumento(NULL, p_prestamoid, p_tipodocumentoid, 0);
  RETURN coalesce(v_id, 0);
END
$$;

-- The instalments of a loan for the editor, in number order: id, number,
-- date, capital, interest, IVA and total.
CREATE FUNCTION samortizacionedicion(p_prestamoid integer)
RETURNS TABLE(amortizacionid integer, numero integer, fecha date, capital numeric, interes numeric,
              iva numeric, total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501);
  SELECT a.amortizacionid, a.numero, a.fecha, a.monto, a.interes, a.iva, a.total
    FROM amortizacion a
   WHERE a.prestamoid = p_prestamoid
   ORDER BY a.numero, a.amortizacionid
$$;

-- The authorisations dated in a month of a year, of the branch of the user
-- who recorded them (0: every branch): id, date, the user who recorded it,
-- its state, the two amounts, the reason, the key and the loan number it
-- was used for.
CREATE FUNCTION sautorizaciongrid(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(autorizacionid integer, fecha date, autorizacion text, estatus text,
              interesnormal numeric, interesmoratorio numeric, motivo varchar, clave varchar,
              prestamo text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(316);
  RETURN QUERY
  SELECT a.autorizacionid, a.fecha, coalesce(u.nombre, a.serie)::text,
         CASE WHEN a.estatus = 0 THEN 'DISPONIBLE' ELSE 'UTILIZADA' END,
         a.interesnormal, a.interesmoratorio, a.motivo, a.clave,
         CASE WHEN a.prestamoid > 0 THEN coalesce(nullif(p.noprestamo, ''), a.prestamoid::text) ELSE '' END
    FROM autorizacion a
    LEFT JOIN usuario u ON u.serie = a.serie
    LEFT JOIN prestamo p ON p.prestamoid = a.prestamoid
   WHERE (coalesce(p_sucursalid, 0) = 0 OR u.sucursalid = p_sucursalid)
     AND extract(year FROM a.fecha) = p_ejercicio AND extract(month FROM a.fecha) = p_periodo
   ORDER BY a.fecha, a.autorizacionid;
END
$$;

-- Collection works on what a loan owes: a current loan (overdue or not)
-- and a written-off one, whose recovery is still collected. A request, an
-- authorised loan not paid out, a paid-off, cancelled, rejected, renewed
-- or restructured loan owes nothing to collect: a collection action on
-- it, or a collector handed it, is refused naming the loan and its status.
-- Holds the loan's row, so a payment that pays it off waits or is seen.
CREATE FUNCTION fverificaprestamocobrable(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
BEGIN
  SELECT p.estatus INTO v_estatus FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', coalesce(p_prestamoid::text, '(ninguno)');
  END IF;
  IF v_estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'El % está %: no tiene adeudo que cobrar', fnombreprestamo(p_prestamoid),
      fdescripcionestatusprestamo(v_estatus);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaprestamocobrable(integer) FROM PUBLIC;

-- A collector named by a write-off or a collection action is a collector
-- (fesgestor), as "Asignacion de gestores" asks (uprestamogestor): a user
-- who does not exist, is inactive or lacks the collection module is
-- refused, naming why. An empty key names none and is the callers' to
-- allow.
CREATE FUNCTION fverificagestor(p_gestor text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_u usuario%ROWTYPE;
BEGIN
  SELECT * INTO v_u FROM usuario u WHERE u.serie = rpad(btrim(coalesce(p_gestor, '')), 3)::char(3);
  IF NOT FOUND OR btrim(coalesce(p_gestor, '')) = '' THEN
    RAISE EXCEPTION 'No existe el gestor "%"', coalesce(p_gestor, '');
  END IF;
  IF v_u.activo <> 1 THEN
    RAISE EXCEPTION 'El usuario % (%) está dado de baja: no puede ser gestor', btrim(v_u.serie), btrim(v_u.nombre);
  END IF;
  IF NOT fesgestor(p_gestor) THEN
    RAISE EXCEPTION 'El usuario % (%) no tiene el módulo de Gestión de cobranza: no puede ser gestor',
      btrim(v_u.serie), btrim(v_u.nombre);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificagestor(text) FROM PUBLIC;

-- The date of an operation recorded on a loan outside the cash desk (its
-- write-off), by the books' rules as the cash desk keeps them
-- (fverificatransaccion): a real day no later than today and not before
-- the loan was paid out (its disbursement date; its delivery date when it
-- has none), in a month the books of the loan's branch hold open (the
-- period exists and is open) and in a year no closing shuts
-- (fvalidaejercicioabierto). `p_que` names the operation in the refusal.
-- Holds the month's period row, so a closing waits or is waited for.
-- Returns the date (today when none is given).
CREATE FUNCTION fverificafechaprestamo(p_prestamoid integer, p_fecha date, p_que text) RETURNS date
LANGUAGE plpgsql AS $$
DECLARE
  v_fecha   date := coalesce(p_fecha, current_date);
  v_p       prestamo%ROWTYPE;
  v_desde   date;
  v_periodo periodo%ROWTYPE;
  v_texto   text;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  v_texto := CASE WHEN isfinite(v_fecha) THEN to_char(v_fecha, 'DD/MM/YYYY') ELSE v_fecha::text END;
  IF NOT isfinite(v_fecha) OR v_fecha > current_date THEN
    RAISE EXCEPTION '% del % con fecha % no se registra: la fecha no puede pasar de hoy (%)',
      p_que, fnombreprestamo(p_prestamoid), v_texto, to_char(current_date, 'DD/MM/YYYY');
  END IF;
  v_desde := coalesce(v_p.fechadispersion,
                      (SELECT min(d.fecha) FROM dispersion d WHERE d.prestamoid = p_prestamoid),
                      v_p.fechaentrega);
  IF v_fecha < v_desde THEN
    RAISE EXCEPTION '% del % con fecha % no se registra: el préstamo se dispersó el %',
      p_que, fnombreprestamo(p_prestamoid), v_texto, to_char(v_desde, 'DD/MM/YYYY');
  END IF;
  SELECT * INTO v_periodo FROM periodo x
   WHERE x.sucursalid = v_p.sucursalid AND x.ejercicio = extract(year FROM v_fecha)
     AND x.periodo = extract(month FROM v_fecha)
     FOR SHARE;
  IF v_periodo.abierto IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION '% del % con fecha % no se registra: el periodo %/% de la sucursal % %',
      p_que, fnombreprestamo(p_prestamoid), v_texto, extract(month FROM v_fecha), extract(year FROM v_fecha),
      fnombresucursal(v_p.sucursalid),
      CASE WHEN v_periodo.periodoid IS NULL THEN 'no está abierto en la contabilidad' ELSE 'está cerrado' END;
  END IF;
  PERFORM fvalidaejercicioabierto(v_p.sucursalid, extract(year FROM v_fecha)::integer,
                                  p_que || ' del ' || fnombreprestamo(p_prestamoid) || ' con fecha ' || v_texto);
  RETURN v_fecha;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechaprestamo(integer, date, text) FROM PUBLIC;

-- Write-off of a current loan: status 6 at the date, which follows the
-- books' rules (fverificafechaprestamo) and is not before the loan's last
-- payment (fultimoabono: a standing payment that moved money): a loan
-- paid on a day was not written off before it, and the balances at a date
-- between the two would lose a loan that was still paying. What is
-- collected after the write-off is its recovery, dated after it. The loan
-- keeps its collector when none is given; one given is a collector
-- (fverificagestor).
CREATE FUNCTION uprestamocastigo(p_id integer, p_usuario text, p_gestor text, p_fecha date)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
  v_fecha   date;
  v_ultimo  date;
BEGIN
  PERFORM fverificapermiso(518);
  PERFORM fverificafechas(p_fecha);
  p_usuario := fverificaserie(p_usuario, (SELECT p.usuario FROM prestamo p WHERE p.prestamoid = p_id));
  SELECT estatus INTO v_estatus FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  IF v_estatus <> 3 THEN
    RAISE EXCEPTION 'Solo se castiga un préstamo vigente: el % está %', fnombreprestamo(p_id),
      fdescripcionestatusprestamo(v_estatus);
  END IF;
  IF btrim(coalesce(p_gestor, '')) <> '' THEN
    PERFORM fverificagestor(p_gestor);
  END IF;
  v_fecha := fverificafechaprestamo(p_id, p_fecha, 'El castigo');
  SELECT u.fecha INTO v_ultimo FROM fultimoabono(p_id, DATE 'infinity') u;
  IF v_ultimo > v_fecha THEN
    RAISE EXCEPTION 'El castigo del % con fecha % no se registra: el préstamo tiene un abono del %; se castiga en esa fecha o después',
      fnombreprestamo(p_id), to_char(v_fecha, 'DD/MM/YYYY'), to_char(v_ultimo, 'DD/MM/YYYY');
  END IF;
  UPDATE prestamo SET estatus = 6, usuario = p_usuario,
         gestor = coalesce(nullif(btrim(p_gestor), ''), gestor),
         fechacastigo = v_fecha
   WHERE prestamoid = p_id;
  RETURN p_id;
END
$$;
