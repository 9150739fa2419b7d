-- A member's status over time (clienteestatus) and what hangs from it.
-- One place, read by the counts at a date and held by the tables'
-- triggers for every writer, whatever function saves:
--   * every move of a file's status is a dated row: the file opens on its
--     application date as an application (SOLICITUD), and each move
--     (accepted, rejected, leaving, readmitted) is dated the day it is
--     saved (cliente_estatus): a file written already accepted, with an
--     application dated before today, was an application until today and
--     counts as a member from today, not from the day it applied; nobody
--     writes, moves or removes a row by hand (clienteestatus_fila);
--   * the application date is not after the member's first contract or
--     loan, nor after a later move of its status: the file existed when
--     they were made (fverificasolicitudsocio); and from the other side, a
--     contract or loan written or moved to a date before its member's
--     application is refused too (contrato_solicitud, prestamo_solicitud);
--   * leaving active status (BAJA, a rejected file, back to an
--     application) needs the member to hold nothing: no loan owed or on
--     its way and no money (fverificabajasocio), and no live credit line
--     (fverificalineassocio);
--   * a reason for leaving (clientebaja) belongs to a member who is not
--     active: saving an active member's file with a reason records none
--     (clientebaja_fila);
--   * only an active member (fverificasocioactivo) joins a group or has a
--     credit line opened, raised or brought back (integrante_socio,
--     lineaprestamo_socio).
-- A superuser (loading, maintenance) is not held, but its moves of a
-- status are recorded as anybody's; a loader that dates a move itself
-- writes the row first, and the move then adds none.
--
-- The status at a date: that of the member's last row dated on or before
-- it (by date, then by the order rows were written); a member whose first
-- row is later did not exist yet and has none. Every count of members at
-- a date reads it: the R24 counts (fconteosucursal), the entity's risk
-- matrix (fmatrizentidadxml), the entity state's members
-- (finformeclientesxml) and the files at a date (rexpedientesf), so the
-- four agree; a member readmitted counts from the day he came back.

CREATE FUNCTION fclientesestatusfecha(p_fecha date)
RETURNS TABLE(clienteid integer, estatusclienteid integer)
LANGUAGE sql STABLE AS $$
  SELECT DISTINCT ON (h.clienteid) h.clienteid, h.estatusclienteid
    FROM clienteestatus h
   WHERE h.fecha <= p_fecha
   ORDER BY h.clienteid, h.fecha DESC, h.clienteestatusid DESC
$$;
REVOKE EXECUTE ON FUNCTION fclientesestatusfecha(date) FROM PUBLIC;

CREATE FUNCTION fclienteestatusfecha(p_clienteid integer, p_fecha date) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT h.estatusclienteid FROM clienteestatus h
   WHERE h.clienteid = p_clienteid AND h.fecha <= p_fecha
   ORDER BY h.fecha DESC, h.clienteestatusid DESC
   LIMIT 1
$$;
REVOKE EXECUTE ON FUNCTION fclienteestatusfecha(integer, date) FROM PUBLIC;

-- A member as the refusals name it: its key, else its id.
CREATE FUNCTION fnombresocio(p_clienteid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_clienteid),
                  p_clienteid::text)
$$;
REVOKE EXECUTE ON FUNCTION fnombresocio(integer) FROM PUBLIC;

-- The application date p_fecha for member p_clienteid: on or before the
-- day of its first contract (its opening date: a reinvested investment's
-- first term began it, which its maturities keep) and of its first loan (the
-- day it was requested, or paid out when earlier), and on or before the
-- first move of its status after the file opened, and of its first credit
-- line.
CREATE FUNCTION fverificasolicitudsocio(p_clienteid integer, p_fecha date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_que text;
  v_dia date;
BEGIN
  SELECT x.que, x.dia INTO v_que, v_dia
    FROM (SELECT 'el contrato ' || btrim(k.producto) || ' ' || lpad(k.nocontrato::text, 6, '0') AS que,
                 least(k.fechacontrato, (SELECT min(v.fechavencimiento - v.dias) FROM vencimientoinversion v
                                          WHERE v.contratoid = k.contratoid)) AS dia, 1 AS orden
            FROM contrato k WHERE k.clienteid = p_clienteid
          UNION ALL
          SELECT 'el préstamo ' || coalesce(nullif(btrim(p.noprestamo), ''), 'solicitud ' || p.nosolicitud),
                 least(p.fecha, coalesce(p.fechadispersion, p.fecha)), 2
            FROM prestamo p WHERE p.clienteid = p_clienteid
          UNION ALL
          SELECT 'la línea de crédito ' || coalesce(nullif(btrim(l.nocontrato), ''), 'solicitud ' || l.nosolicitud),
                 l.fecha, 3
            FROM lineaprestamo l WHERE l.clienteid = p_clienteid) x
   ORDER BY x.dia, x.orden, x.que
   LIMIT 1;
  IF FOUND AND p_fecha > v_dia THEN
    RAISE EXCEPTION 'La fecha de solicitud del socio % (%) es posterior a su primer contrato o préstamo, % del %: la solicitud va antes',
      fnombresocio(p_clienteid), to_char(p_fecha, 'DD/MM/YYYY'), v_que, to_char(v_dia, 'DD/MM/YYYY')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT e.descripcion, h.fecha INTO v_que, v_dia
    FROM clienteestatus h LEFT JOIN estatuscliente e ON e.estatusclienteid = h.estatusclienteid
   WHERE h.clienteid = p_clienteid
   ORDER BY h.fecha, h.clienteestatusid
   OFFSET 1 LIMIT 1;
  IF FOUND AND p_fecha > v_dia THEN
    RAISE EXCEPTION 'La fecha de solicitud del socio % (%) es posterior a su paso a % del %: la solicitud va antes',
      fnombresocio(p_clienteid), to_char(p_fecha, 'DD/MM/YYYY'), v_que, to_char(v_dia, 'DD/MM/YYYY')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificasolicitudsocio(integer, date) FROM PUBLIC;

-- The other side of the application date's rule: a contract is not
-- opened, nor a loan requested or paid out, before its member's
-- application, whatever function writes it. A date is checked when it is
-- written: a new row's, or one an update changes (its member included);
-- a loan that takes the place of another of the member (a tranche given
-- back keeps its tranche loan's request date) is held to no earlier day
-- than that loan, so an undo never fails on a row an earlier version left.
CREATE FUNCTION tsolicitudsocio() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_solicitud date;
  v_dia       date;
  v_que       text;
  v_origen    date;
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  SELECT c.fechasolicitud INTO v_solicitud FROM cliente c WHERE c.clienteid = NEW.clienteid;
  IF v_solicitud IS NULL THEN
    RETURN NEW;
  END IF;
  IF TG_TABLE_NAME = 'contrato' THEN
    IF TG_OP = 'UPDATE' AND (NEW.clienteid, NEW.fechacontrato) IS NOT DISTINCT FROM (OLD.clienteid, OLD.fechacontrato) THEN
      RETURN NEW;
    END IF;
    v_dia := NEW.fechacontrato;
    v_que := 'El contrato ' || btrim(NEW.producto) || ' ' || lpad(NEW.nocontrato::text, 6, '0');
  ELSE
    IF TG_OP = 'UPDATE' AND NEW.clienteid IS NOT DISTINCT FROM OLD.clienteid THEN
      v_dia := least(CASE WHEN NEW.fecha IS DISTINCT FROM OLD.fecha THEN NEW.fecha END,
                     CASE WHEN NEW.fechadispersion IS DISTINCT FROM OLD.fechadispersion THEN NEW.fechadispersion END);
    ELSE
      v_dia := least(NEW.fecha, NEW.fechadispersion);
    END IF;
    IF TG_OP = 'INSERT' AND coalesce(NEW.prestamoorigenid, 0) > 0 THEN
      SELECT least(o.fecha, o.fechadispersion) INTO v_origen FROM prestamo o
       WHERE o.prestamoid = NEW.prestamoorigenid AND o.clienteid = NEW.clienteid;
      IF v_origen <= v_dia THEN
        RETURN NEW;
      END IF;
    END IF;
    v_que := 'El préstamo ' || coalesce(nullif(btrim(NEW.noprestamo), ''), 'de la solicitud ' || NEW.nosolicitud);
  END IF;
  IF v_dia < v_solicitud THEN
    RAISE EXCEPTION '% del socio % sería del %, anterior a su fecha de solicitud (%): la solicitud va antes',
      v_que, fnombresocio(NEW.clienteid), to_char(v_dia, 'DD/MM/YYYY'), to_char(v_solicitud, 'DD/MM/YYYY')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tsolicitudsocio() FROM PUBLIC;

CREATE TRIGGER contrato_solicitud BEFORE INSERT OR UPDATE OF clienteid, fechacontrato ON contrato
  FOR EACH ROW EXECUTE FUNCTION tsolicitudsocio();
CREATE TRIGGER prestamo_solicitud BEFORE INSERT OR UPDATE OF clienteid, fecha, fechadispersion ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tsolicitudsocio();

-- A live credit line (request, authorised, current or written off: the
-- statuses whose loans use a line's room, fusalineaprestamo) holds its
-- member as a loan does: the member does not leave active status while it
-- has one; the line is cancelled first.
CREATE FUNCTION fverificalineassocio(p_clienteid integer, p_estatus integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_lineas text;
BEGIN
  SELECT string_agg(fnombrelineaprestamo(l.lineaprestamoid) || ' (' || btrim(e.descripcion) || ')', ', '
                    ORDER BY l.lineaprestamoid)
    INTO v_lineas
    FROM lineaprestamo l LEFT JOIN estatusprestamo e ON e.estatusprestamoid = l.estatus
   WHERE l.clienteid = p_clienteid AND fusalineaprestamo(l.estatus);
  IF v_lineas IS NOT NULL THEN
    RAISE EXCEPTION 'El socio % no puede %: tiene la %, que debe cancelar', fnombresocio(p_clienteid),
      CASE WHEN p_estatus = 3 THEN 'darse de BAJA'
           ELSE 'pasar a ' || coalesce((SELECT e.descripcion FROM estatuscliente e
                                         WHERE e.estatusclienteid = p_estatus), 'estatus ' || p_estatus) END,
      v_lineas;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificalineassocio(integer, integer) FROM PUBLIC;

-- The member's own row: the history of its status (rules above).
CREATE FUNCTION tclienteestatus() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_super   boolean := fsuperusuario();
  v_usuario text := coalesce(fseriesesion(), NEW.usuario, '');
  v_ultimo  integer;
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF NOT v_super AND NEW.estatusclienteid IS DISTINCT FROM 1 AND NEW.fechasolicitud < current_date THEN
      INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario)
      VALUES (NEW.clienteid, 1, NEW.fechasolicitud, v_usuario),
             (NEW.clienteid, NEW.estatusclienteid, current_date, v_usuario);
    ELSE
      INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario)
      VALUES (NEW.clienteid, NEW.estatusclienteid, NEW.fechasolicitud, v_usuario);
    END IF;
    RETURN NULL;
  END IF;
  IF NEW.fechasolicitud IS DISTINCT FROM OLD.fechasolicitud THEN
    IF NOT v_super THEN
      PERFORM fverificasolicitudsocio(NEW.clienteid, NEW.fechasolicitud);
    END IF;
    UPDATE clienteestatus h SET fecha = NEW.fechasolicitud
     WHERE h.clienteestatusid = (SELECT x.clienteestatusid FROM clienteestatus x
                                  WHERE x.clienteid = NEW.clienteid
                                  ORDER BY x.fecha, x.clienteestatusid LIMIT 1);
  END IF;
  IF NEW.estatusclienteid IS DISTINCT FROM OLD.estatusclienteid THEN
    IF NOT v_super AND NEW.estatusclienteid IS DISTINCT FROM 2 THEN
      PERFORM fverificabajasocio(NEW.clienteid, NEW.estatusclienteid);
      PERFORM fverificalineassocio(NEW.clienteid, NEW.estatusclienteid);
    END IF;
    SELECT h.estatusclienteid INTO v_ultimo FROM clienteestatus h
     WHERE h.clienteid = NEW.clienteid
     ORDER BY h.fecha DESC, h.clienteestatusid DESC LIMIT 1;
    IF v_ultimo IS DISTINCT FROM NEW.estatusclienteid THEN
      INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario)
      VALUES (NEW.clienteid, NEW.estatusclienteid, greatest(current_date, NEW.fechasolicitud), v_usuario);
    END IF;
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tclienteestatus() FROM PUBLIC;

CREATE TRIGGER cliente_estatus AFTER INSERT OR UPDATE OF estatusclienteid, fechasolicitud ON cliente
  FOR EACH ROW EXECUTE FUNCTION tclienteestatus();

-- The history itself takes only what the member's row writes: a row of
-- the status the file has, dated today or, opening the file, on its
-- application date (the opening row an application's, when the file is
-- written in another status); the opening row's date follows the
-- application's.
-- Nothing else changes or removes a row.
CREATE FUNCTION tclienteestatusfila() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_c cliente%ROWTYPE;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    RAISE EXCEPTION 'La historia de estatus del socio % no se borra', fnombresocio(OLD.clienteid);
  END IF;
  SELECT * INTO v_c FROM cliente c WHERE c.clienteid = NEW.clienteid;
  IF TG_OP = 'INSERT'
     AND NEW.estatusclienteid IS NOT DISTINCT FROM v_c.estatusclienteid
     AND NEW.fecha IN (current_date, v_c.fechasolicitud) THEN
    RETURN NEW;
  ELSIF TG_OP = 'INSERT' AND NEW.estatusclienteid = 1 AND NEW.fecha = v_c.fechasolicitud
     AND NOT EXISTS (SELECT 1 FROM clienteestatus h WHERE h.clienteid = NEW.clienteid) THEN
    -- The opening row of a file written already in another status.
    RETURN NEW;
  ELSIF TG_OP = 'UPDATE'
     AND (NEW.clienteestatusid, NEW.clienteid, NEW.estatusclienteid, NEW.usuario, NEW.registrado)
         IS NOT DISTINCT FROM (OLD.clienteestatusid, OLD.clienteid, OLD.estatusclienteid, OLD.usuario, OLD.registrado)
     AND NEW.fecha IS NOT DISTINCT FROM v_c.fechasolicitud THEN
    RETURN NEW;
  END IF;
  RAISE EXCEPTION 'La historia de estatus del socio % registra sólo los cambios de su expediente, el día en que se guardan',
    fnombresocio(NEW.clienteid);
END
$$;
REVOKE EXECUTE ON FUNCTION tclienteestatusfila() FROM PUBLIC;

CREATE TRIGGER clienteestatus_fila BEFORE INSERT OR UPDATE OR DELETE ON clienteestatus
  FOR EACH ROW EXECUTE FUNCTION tclienteestatusfila();

-- A reason for leaving is recorded for a member who is not active, in the
-- status its file has; the reasons recorded stay as they are.
CREATE FUNCTION tclientebajafila() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_estatus integer;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    RAISE EXCEPTION 'Los motivos de baja registrados del socio % no cambian', fnombresocio(OLD.clienteid);
  END IF;
  SELECT c.estatusclienteid INTO v_estatus FROM cliente c WHERE c.clienteid = NEW.clienteid;
  IF v_estatus = 2 THEN
    RAISE EXCEPTION 'El socio % es SOCIO ACTIVO: un motivo de baja se registra al darlo de BAJA',
      fnombresocio(NEW.clienteid);
  ELSIF NEW.estatusclienteid IS DISTINCT FROM v_estatus THEN
    RAISE EXCEPTION 'El motivo de baja del socio % se registra con el estatus de su expediente',
      fnombresocio(NEW.clienteid);
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tclientebajafila() FROM PUBLIC;

CREATE TRIGGER clientebaja_fila BEFORE INSERT OR UPDATE OR DELETE ON clientebaja
  FOR EACH ROW EXECUTE FUNCTION tclientebajafila();
