-- By id; NULL gives every line.
CREATE FUNCTION slineaprestamo(p_id integer) RETURNS SETOF lineaprestamo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT * FROM lineaprestamo WHERE p_id IS NULL OR lineaprestamoid = p_id ORDER BY lineaprestamoid
$$;

-- The loans that use a line's room: requests, authorised, current and
-- written-off loans (the statuses a member still owes or has on its way,
-- as fsaldocomprometido counts them). A paid-off, cancelled, rejected,
-- renewed or restructured loan gives its room back.
CREATE FUNCTION fusalineaprestamo(p_estatus integer) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_estatus, 0) IN (1, 2, 3, 6)
$$;
REVOKE EXECUTE ON FUNCTION fusalineaprestamo(integer) FROM PUBLIC;

-- What line p_lineaprestamoid's loans use: the sum of the amounts granted
-- (or requested) of the loans that use its room (fusalineaprestamo), the
-- loan p_excepto left out (the one being saved), and so is the loan that
-- p_excepto renews or restructures, which it replaces. A loan uses its
-- whole amount until it gives its room back: the line is a ceiling on what
-- is lent under it, not on what is still owed.
CREATE FUNCTION fusolineaprestamo(p_lineaprestamoid integer, p_excepto integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(p.monto), 0)
    FROM prestamo p
   WHERE p.lineaprestamoid = p_lineaprestamoid
     AND fusalineaprestamo(p.estatus)
     AND p.prestamoid IS DISTINCT FROM p_excepto
     AND p.prestamoid NOT IN (SELECT e.prestamoorigenid FROM prestamo e
                               WHERE e.prestamoid = p_excepto AND e.tipoorigen IN (1, 2))
$$;
REVOKE EXECUTE ON FUNCTION fusolineaprestamo(integer, integer) FROM PUBLIC;

-- A line as a refusal names it: "línea de crédito 3 (SJ000100-COM-01)".
CREATE FUNCTION fnombrelineaprestamo(p_lineaprestamoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT 'línea de crédito ' || p_lineaprestamoid
         || coalesce((SELECT ' (' || btrim(l.nocontrato) || ')' FROM lineaprestamo l
                       WHERE l.lineaprestamoid = p_lineaprestamoid AND btrim(l.nocontrato) <> ''), '')
$$;
REVOKE EXECUTE ON FUNCTION fnombrelineaprestamo(integer) FROM PUBLIC;

-- What a line's save must hold, new or changed: a member (an id above 0)
-- that exists, a product and a status that exist, a contract number the
-- column holds, and its dates in order: delivery, first payment and
-- maturity, each on or after the one before (the window's term rule puts
-- the first payment one period after the delivery and the maturity the
-- number of drawdowns' periods after it).
CREATE FUNCTION fvalidalineaprestamo(p_producto text, p_clienteid integer, p_estatus integer,
    p_nocontrato text, p_fechaentrega date, p_fechavencimiento date, p_fechaprimerpago date) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(p_estatus, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Estatus';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM estatusprestamo e WHERE e.estatusprestamoid = p_estatus) THEN
    RAISE EXCEPTION 'No existe el estatus %', p_estatus;
  END IF;
  IF length(coalesce(p_nocontrato, '')) > 23 THEN
    RAISE EXCEPTION 'El No. de Contrato "%" es demasiado largo (23 caracteres como máximo)', p_nocontrato;
  END IF;
  IF coalesce(p_clienteid, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Cliente';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio %: una línea de crédito es de un socio registrado', p_clienteid;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = p_producto) THEN
    RAISE EXCEPTION 'No existe el producto %', p_producto;
  END IF;
  IF p_fechavencimiento < p_fechaentrega THEN
    RAISE EXCEPTION 'La línea de crédito vencería el % antes de su entrega el %: el vencimiento va después de la entrega',
      to_char(p_fechavencimiento, 'DD/MM/YYYY'), to_char(p_fechaentrega, 'DD/MM/YYYY');
  END IF;
  IF p_fechaprimerpago < p_fechaentrega OR p_fechaprimerpago > p_fechavencimiento THEN
    RAISE EXCEPTION 'El primer pago de la línea de crédito (%) va entre su entrega (%) y su vencimiento (%)',
      to_char(p_fechaprimerpago, 'DD/MM/YYYY'), to_char(p_fechaentrega, 'DD/MM/YYYY'),
      to_char(p_fechavencimiento, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidalineaprestamo(text, integer, integer, text, date, date, date) FROM PUBLIC;

-- A line belongs to a member and names a product (fvalidalineaprestamo).
CREATE FUNCTION ilineaprestamo(p_producto text, p_gestor text, p_capturista text,
    p_clienteid integer, p_estatus integer, p_nocontrato text, p_nodisposiciones integer,
    p_tasanormal double precision, p_tasamoratorio double precision, p_fechaentrega date,
    p_fechavencimiento date, p_fechaprimerpago date, p_periododias integer, p_promotor text,
    p_monto numeric, p_fecha date, p_nosolicitud integer, p_observaciones text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  PERFORM fvalidalineaprestamo(p_producto, p_clienteid, p_estatus, p_nocontrato, p_fechaentrega, p_fechavencimiento,
                               p_fechaprimerpago);
  PERFORM fverificasocioactivo(p_clienteid, 'una línea de crédito');
  INSERT INTO lineaprestamo(sucursalid, producto, gestor, capturista, clienteid, estatus, nocontrato,
      nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago,
      periododias, promotor, monto, fecha, nosolicitud, observaciones)
  VALUES (fsucursalcaptura(p_capturista), p_producto, p_gestor, p_capturista, p_clienteid, p_estatus,
      p_nocontrato, p_nodisposiciones, p_tasanormal, p_tasamoratorio, p_fechaentrega,
      p_fechavencimiento, p_fechaprimerpago, p_periododias, p_promotor, round(p_monto, 2), p_fecha,
      p_nosolicitud, p_observaciones)
  RETURNING lineaprestamoid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A line changes under the loans that draw on it only as far as they stay
-- within it: its amount never falls below what they use
-- (fusolineaprestamo), and its member and product stay while any loan
-- other than a cancelled or rejected one names it (a paid-off loan's
-- history says whose line it drew on). The line's row is held for the
-- save, so a loan saved on it meanwhile waits and then sees the new
-- figure (fverificalineaprestamo holds it the same way).
CREATE FUNCTION ulineaprestamo(p_id integer, p_producto text, p_gestor text, p_capturista text,
    p_clienteid integer, p_estatus integer, p_nocontrato text, p_nodisposiciones integer,
    p_tasanormal double precision, p_tasamoratorio double precision, p_fechaentrega date,
    p_fechavencimiento date, p_fechaprimerpago date, p_periododias integer, p_promotor text,
    p_monto numeric, p_fecha date, p_nosolicitud integer, p_observaciones text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_l         lineaprestamo%ROWTYPE;
  v_usado     numeric;
  v_prestamos text;
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  PERFORM fvalidalineaprestamo(p_producto, p_clienteid, p_estatus, p_nocontrato, p_fechaentrega, p_fechavencimiento,
                               p_fechaprimerpago);
  SELECT * INTO v_l FROM lineaprestamo l WHERE l.lineaprestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la línea de crédito %', p_id;
  END IF;
  IF v_l.clienteid IS DISTINCT FROM p_clienteid OR v_l.producto IS DISTINCT FROM p_producto THEN
    SELECT string_agg(coalesce(nullif(btrim(p.noprestamo), ''), 'solicitud ' || p.nosolicitud)
                        || ' (' || fdescripcionestatusprestamo(p.estatus) || ')', ', ' ORDER BY p.prestamoid)
      INTO v_prestamos
      FROM prestamo p WHERE p.lineaprestamoid = p_id AND p.estatus NOT IN (5, 7);
    IF v_prestamos IS NOT NULL THEN
      RAISE EXCEPTION 'La % no cambia de % mientras sus préstamos la nombran: %', fnombrelineaprestamo(p_id),
        CASE WHEN v_l.clienteid IS DISTINCT FROM p_clienteid THEN 'socio' ELSE 'producto' END, v_prestamos;
    END IF;
  END IF;
  IF v_l.clienteid IS DISTINCT FROM p_clienteid THEN
    PERFORM fverificasocioactivo(p_clienteid, 'una línea de crédito');
  END IF;
  v_usado := fusolineaprestamo(p_id, NULL);
  IF round(p_monto, 2) < v_usado THEN
    RAISE EXCEPTION 'La % no baja a %: sus préstamos usan %', fnombrelineaprestamo(p_id),
      fcifra(round(p_monto, 2)), fcifra(v_usado);
  END IF;
  UPDATE lineaprestamo SET producto = p_producto, gestor = p_gestor, capturista = p_capturista,
      clienteid = p_clienteid, estatus = p_estatus, nocontrato = p_nocontrato,
      nodisposiciones = p_nodisposiciones, tasanormal = p_tasanormal, tasamoratorio = p_tasamoratorio,
      fechaentrega = p_fechaentrega, fechavencimiento = p_fechavencimiento,
      fechaprimerpago = p_fechaprimerpago, periododias = p_periododias, promotor = p_promotor,
      monto = round(p_monto, 2), fecha = p_fecha, nosolicitud = p_nosolicitud,
      observaciones = p_observaciones
   WHERE lineaprestamoid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- The branch's next credit-line application number.
CREATE FUNCTION fnosolicitudlineaprestamosig(p_sucursalid integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(501);
  SELECT ffoliocredito(p_sucursalid, 'SOLICITUDLINEA')
$$;

-- A credit line is opened, raised (a larger amount), moved to another
-- member or brought back to a live status (fusalineaprestamo) only for an
-- active member (fverificasocioactivo), whatever function writes it; the
-- member's row is held until commit, so a move out of active status at
-- the same moment waits for the line and then sees it. A line lowered,
-- cancelled or otherwise corrected is saved whatever the member's status.
-- A line is dated no earlier than its member's application
-- (fverificafechasolicitudsocio), on its opening and on a change of its
-- date or member.
CREATE FUNCTION tlineaprestamosocio() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' OR (NEW.clienteid, NEW.fecha) IS DISTINCT FROM (OLD.clienteid, OLD.fecha) THEN
    PERFORM fverificafechasolicitudsocio(NEW.clienteid, NEW.fecha,
      CASE WHEN TG_OP = 'INSERT' THEN 'La línea de crédito' ELSE 'La ' || fnombrelineaprestamo(NEW.lineaprestamoid) END);
  END IF;
  IF TG_OP = 'INSERT' OR NEW.clienteid IS DISTINCT FROM OLD.clienteid THEN
    PERFORM fverificasocioactivo(NEW.clienteid, 'una línea de crédito');
  ELSIF NEW.monto > OLD.monto THEN
    PERFORM fverificasocioactivo(NEW.clienteid, 'más crédito en la ' || fnombrelineaprestamo(NEW.lineaprestamoid));
  ELSIF fusalineaprestamo(NEW.estatus) AND NOT fusalineaprestamo(OLD.estatus) THEN
    PERFORM fverificasocioactivo(NEW.clienteid, 'de nuevo la ' || fnombrelineaprestamo(NEW.lineaprestamoid));
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tlineaprestamosocio() FROM PUBLIC;

CREATE TRIGGER lineaprestamo_socio BEFORE INSERT OR UPDATE OF clienteid, monto, estatus, fecha ON lineaprestamo
  FOR EACH ROW EXECUTE FUNCTION tlineaprestamosocio();
