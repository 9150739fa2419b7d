-- Files kept as large objects: the owner's row holds the object's id (0 for
-- none). The client imports the file, records its id with an i... function
-- and, in the same transaction, unlinks the object it replaced; a removal
-- clears the reference and unlinks the object in one transaction too.
--
-- Ids travel as bigint (an oid may be above the integer range).

-- A large object belongs to the user who imported it, and only its owner
-- may read it or unlink it. Handing it to the group of application users
-- lets every user of the system see and remove the files of the records.
CREATE FUNCTION flargeobjectcomparte(p_oid bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_owner oid;
BEGIN
  SELECT lomowner INTO v_owner FROM pg_largeobject_metadata WHERE oid = p_oid::oid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No se recibio el archivo: el objeto % no existe', p_oid;
  END IF;
  IF v_owner <> 'vesko_usuarios'::regrole
     AND pg_has_role(current_user, 'vesko_usuarios', 'MEMBER')
     AND pg_has_role(current_user, v_owner, 'MEMBER') THEN
    EXECUTE format('ALTER LARGE OBJECT %s OWNER TO vesko_usuarios', p_oid::oid);
  END IF;
END
$$;

-- Unlinks an object that is no longer referenced; 0 and a missing object
-- are nothing to do.
CREATE FUNCTION flargeobjectborra(p_oid bigint) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(p_oid, 0) = 0 OR NOT EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = p_oid::oid) THEN
    RETURN 0;
  END IF;
  PERFORM lo_unlink(p_oid::oid);
  RETURN 1;
END
$$;

-- ---------------------------------------------------------------- journal lines

-- Records the object holding a line's supplier PDF.
CREATE FUNCTION ipdf(p_oid bigint, p_movipolizaid integer) RETURNS integer
LANGUAGE plpgsql AS $$
BEGIN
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
LANGUAGE sql STABLE AS $$
  SELECT m.pdfoid FROM movipoliza m WHERE m.movipolizaid = p_movipolizaid
$$;

CREATE FUNCTION sxml(p_movipolizaid integer) RETURNS TABLE(xmloid oid)
LANGUAGE sql STABLE AS $$
  SELECT m.xmloid FROM movipoliza m WHERE m.movipolizaid = p_movipolizaid
$$;

-- Clear a line's reference; the client unlinks the object in the same
-- transaction.
CREATE FUNCTION dpdf(p_movipolizaid integer) RETURNS integer
LANGUAGE sql AS $$
  UPDATE movipoliza SET pdfoid = 0 WHERE movipolizaid = p_movipolizaid RETURNING movipolizaid
$$;

CREATE FUNCTION dxml(p_movipolizaid integer) RETURNS integer
LANGUAGE sql AS $$
  UPDATE movipoliza SET xmloid = 0 WHERE movipolizaid = p_movipolizaid RETURNING movipolizaid
$$;

-- Clears every journal line's reference to an object, before the client
-- unlinks it by its id alone. Returns the number of references cleared.
CREATE FUNCTION dlargeobject(p_oid bigint) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_pdf integer;
  v_xml integer;
BEGIN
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
