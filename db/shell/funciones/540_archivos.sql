-- Files kept as large objects: the owner's row holds the object's id (0 for
-- none). The client stores the file in a new object, records its id with
-- an i... function and, in the same transaction, unlinks the object it
-- replaced; a removal clears the reference and unlinks the object in one
-- transaction too.
--
-- Ids travel as bigint (an oid may be above the integer range).

-- The objects belong to vesko_propietario, like the tables. A file is
-- stored in three steps of one transaction: flargeobjectnuevo creates an
-- empty object that only the calling login may write, the client writes
-- the file into it, and the owner's i... function records it
-- (flargeobjectcomparte), which takes back every right of that login: from
-- then on the object is the system's alone. Users read a stored file only
-- through flargeobjectlee, which checks the modules of the windows that
-- show that kind of file, and never create or read objects with the
-- server's own large-object functions (db/grants/000_grants.sql takes
-- those from them). Users never unlink an object themselves:
-- flargeobjectborra does, and only for an object that no row refers to.
CREATE FUNCTION flargeobjectnuevo() RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
  v_oid oid := lo_create(0);
BEGIN
  PERFORM fverificapermiso(200, 401, 501, 601);
  EXECUTE format('GRANT SELECT, UPDATE ON LARGE OBJECT %s TO %I', v_oid, session_user);
  RETURN v_oid;
END
$$;

-- Only the i... functions of the owners call it, before they write the
-- reference; the i... function has checked the modules of its row. The
-- object must be the file just stored for that row: the one
-- flargeobjectnuevo created for this login in this same transaction (as
-- the client stores a file), which this login may still write. Recording
-- takes that right back, so an object that a row already refers to (a
-- member's photo, a document, another line's PDF) is never attached to
-- another row, where the modules of that row's windows would read it. A
-- superuser (loading, maintenance) may attach any object of the system.
CREATE FUNCTION flargeobjectcomparte(p_oid bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_owner oid;
  v_xmin  xid;
  v_suyo  boolean;
BEGIN
  SELECT m.lomowner, m.xmin,
         EXISTS (SELECT 1 FROM aclexplode(m.lomacl) a
                  WHERE a.grantee = session_user::regrole AND a.privilege_type = 'UPDATE')
    INTO v_owner, v_xmin, v_suyo
    FROM pg_largeobject_metadata m WHERE m.oid = p_oid::oid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No se recibio el archivo: el objeto % no existe', p_oid;
  END IF;
  IF v_owner <> 'vesko_propietario'::regrole THEN
    RAISE EXCEPTION 'No se recibio el archivo: el objeto % no fue creado por el sistema', p_oid;
  END IF;
  IF NOT fsuperusuario() AND (NOT v_suyo OR v_xmin <> pg_current_xact_id()::xid) THEN
    RAISE EXCEPTION 'El archivo guardado % no es el que se acaba de recibir para este registro: no se adjunta', p_oid
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- Written once: the storing login keeps no right on it, not even to read
  -- it past flargeobjectlee's check.
  EXECUTE format('REVOKE SELECT, UPDATE ON LARGE OBJECT %s FROM %I', p_oid::oid, session_user);
END
$$;
REVOKE EXECUTE ON FUNCTION flargeobjectcomparte(bigint) FROM PUBLIC;

-- The columns that hold stored files: every oid column of the tables.
CREATE FUNCTION fcolumnasarchivo() RETURNS TABLE(tabla regclass, columna name)
LANGUAGE sql STABLE AS $$
  SELECT a.attrelid::regclass, a.attname
    FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
   WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
     AND a.atttypid = 'oid'::regtype AND a.attnum > 0 AND NOT a.attisdropped
   ORDER BY c.relname, a.attname
$$;
REVOKE EXECUTE ON FUNCTION fcolumnasarchivo() FROM PUBLIC;

-- The bytes of a stored file, for the windows that show it. The object is
-- found through the rows that refer to it (every oid column of the tables
-- is looked at, as flargeobjectborra does), and the caller must hold a
-- module of a window that shows that kind of file:
--   a member's photo (cliente.fotooid): the windows of sfoto;
--   a member's document (documento.docoid of a line with no loan): those
--     of sdoc, the member file's; a loan's document (a line of a loan):
--     those of sdocprestamo, the loan's: each kind is read with its own
--     check-list's module, as its lines are;
--   a journal line's supplier PDF and XML (movipoliza.pdfoid, xmloid):
--     those of spdf and sxml, and of the line's entry as spdf reads it
--     (fverificapartidabanco: the bank movement window reads only its
--     movements' lines).
-- scripts/permisos holds these lists to the windows' calls. An object that
-- no row refers to is refused; so is one kept in an oid column that is not
-- listed here (a column added later reads nothing until it is listed). An
-- object that rows of two kinds referred to would ask for a module of each.
CREATE FUNCTION flargeobjectlee(p_oid bigint) RETURNS bytea
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_columna record;
  v_usado   boolean;
  v_alguna  boolean := false;
  v_clase   text;
BEGIN
  PERFORM fverificapermiso(200, 401, 501, 601, 800, 801);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se indicó qué archivo guardado leer';
  END IF;
  FOR v_columna IN SELECT * FROM fcolumnasarchivo() LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', v_columna.tabla, v_columna.columna)
       INTO v_usado USING p_oid::oid;
    CONTINUE WHEN NOT v_usado;
    v_alguna := true;
    -- A document line is of the member file or of a loan: a loan's
    -- (prestamoid set) has a list of its own.
    FOR v_clase IN
      SELECT v_columna.tabla::text || '.' || v_columna.columna WHERE v_columna.tabla <> 'documento'::regclass
      UNION
      SELECT CASE WHEN d.prestamoid = 0 THEN 'documento.docoid' ELSE 'documento.docoid.prestamo' END
        FROM documento d WHERE v_columna.tabla = 'documento'::regclass AND d.docoid = p_oid::oid
    LOOP
      PERFORM fverificapermiso(VARIADIC CASE v_clase
                                          WHEN 'cliente.fotooid' THEN ARRAY[200, 800, 801]
                                          WHEN 'documento.docoid' THEN ARRAY[200]
                                          WHEN 'documento.docoid.prestamo' THEN ARRAY[501]
                                          WHEN 'movipoliza.pdfoid' THEN ARRAY[401, 601]
                                          WHEN 'movipoliza.xmloid' THEN ARRAY[401, 601]
                                          ELSE '{}'::integer[] END);
    END LOOP;
    IF v_columna.tabla = 'movipoliza'::regclass THEN
      PERFORM fverificapartidabanco(m.movipolizaid, false)
         FROM movipoliza m WHERE m.pdfoid = p_oid::oid OR m.xmloid = p_oid::oid;
    END IF;
  END LOOP;
  IF NOT v_alguna THEN
    RAISE EXCEPTION 'El archivo guardado % no pertenece a ningún registro', p_oid;
  END IF;
  RETURN lo_get(p_oid::oid);
END
$$;

-- Unlinks an object of the system that no row refers to any more (every
-- oid column of the tables is looked at). 0 when there is nothing to do:
-- id 0, a missing object, an object still referred to, or one the system
-- did not create.
CREATE FUNCTION flargeobjectborra(p_oid bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_columna record;
  v_usado   boolean;
BEGIN
  PERFORM fverificapermiso(200, 401, 501, 601);
  IF coalesce(p_oid, 0) = 0 OR NOT EXISTS (SELECT 1 FROM pg_largeobject_metadata m
                                            WHERE m.oid = p_oid::oid
                                              AND m.lomowner = 'vesko_propietario'::regrole) THEN
    RETURN 0;
  END IF;
  FOR v_columna IN SELECT * FROM fcolumnasarchivo() LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', v_columna.tabla, v_columna.columna)
       INTO v_usado USING p_oid::oid;
    IF v_usado THEN
      RETURN 0;
    END IF;
  END LOOP;
  PERFORM lo_unlink(p_oid::oid);
  RETURN 1;
END
$$;

-- ---------------------------------------------------------------- journal lines
--
-- A line's files go with its entry: held as the entry's lines are
-- (fverificapartidabanco, db/accounting/funciones/505_polizas_acceso.sql),
-- so the bank movement window reaches the files of its movement's lines,
-- and the journal's module those of every line.

-- Records the object holding a line's supplier PDF.
CREATE FUNCTION ipdf(p_oid bigint, p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se recibio el archivo PDF';
  END IF;
  PERFORM flargeobjectcomparte(p_oid);
  UPDATE movipoliza SET pdfoid = p_oid::oid WHERE movipolizaid = p_movipolizaid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el movimiento de poliza %', p_movipolizaid;
  END IF;
  RETURN p_movipolizaid;
END
$$;

CREATE FUNCTION ixml(p_oid bigint, p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se recibio el archivo XML';
  END IF;
  PERFORM flargeobjectcomparte(p_oid);
  UPDATE movipoliza SET xmloid = p_oid::oid WHERE movipolizaid = p_movipolizaid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el movimiento de poliza %', p_movipolizaid;
  END IF;
  RETURN p_movipolizaid;
END
$$;

CREATE FUNCTION spdf(p_movipolizaid integer) RETURNS TABLE(pdfoid oid)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, false);
  RETURN QUERY SELECT m.pdfoid FROM movipoliza m WHERE m.movipolizaid = p_movipolizaid;
END
$$;

CREATE FUNCTION sxml(p_movipolizaid integer) RETURNS TABLE(xmloid oid)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, false);
  RETURN QUERY SELECT m.xmloid FROM movipoliza m WHERE m.movipolizaid = p_movipolizaid;
END
$$;

-- Clear a line's reference; the client unlinks the object in the same
-- transaction.
CREATE FUNCTION dpdf(p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  UPDATE movipoliza SET pdfoid = 0 WHERE movipolizaid = p_movipolizaid RETURNING movipolizaid INTO v_id;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe la partida %: nada se eliminó', coalesce(p_movipolizaid::text, '(ninguna)');
  END IF;
  RETURN v_id;
END
$$;

CREATE FUNCTION dxml(p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(401, 601);
  PERFORM fverificapartidabanco(p_movipolizaid, true);
  UPDATE movipoliza SET xmloid = 0 WHERE movipolizaid = p_movipolizaid RETURNING movipolizaid INTO v_id;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe la partida %: nada se eliminó', coalesce(p_movipolizaid::text, '(ninguna)');
  END IF;
  RETURN v_id;
END
$$;

-- Clears every journal line's reference to an object, before the client
-- unlinks it by its id alone. Returns the number of references cleared.
CREATE FUNCTION dlargeobject(p_oid bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_pdf integer;
  v_xml integer;
BEGIN
  PERFORM fverificapermiso(200, 401, 501, 800, 801, 802);
  IF coalesce(p_oid, 0) = 0 THEN
    RETURN 0;
  END IF;
  UPDATE movipoliza SET pdfoid = 0 WHERE pdfoid = p_oid::oid;
  GET DIAGNOSTICS v_pdf = ROW_COUNT;
  UPDATE movipoliza SET xmloid = 0 WHERE xmloid = p_oid::oid;
  GET DIAGNOSTICS v_xml = ROW_COUNT;
  RETURN v_pdf + v_xml;
END
$$;
-- No window unlinks a stored file by its id: a journal line's "Borrar PDF" and
-- "Borrar XML" go through dpdf and dxml, which know the line. Maintenance only.
REVOKE EXECUTE ON FUNCTION dlargeobject(bigint) FROM PUBLIC;
