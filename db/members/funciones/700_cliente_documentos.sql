-- The check-list of a member's file: one `documento` line per document type
-- that the member's file asks for (tipodocumento.persona = 1), created the
-- first time the list is asked for. A line of a loan's file has its
-- prestamoid; the member's own lines have prestamoid 0. Where older data
-- holds several lines of one type, the latest (highest documentoid) is the
-- one shown and the one that keeps the scanned copy.

-- Creates the member's missing lines (calling it again adds nothing), then
-- returns them in type order, shaped like sdocumento: entregado 1 or 0,
-- the delivery date (NULL when not given) and digitalizado 1 when a
-- scanned copy is stored.
CREATE FUNCTION sdocumentoingreso(p_clienteid integer)
RETURNS TABLE(documentoid integer, usuario char(3), clienteid integer, tipodocumentoid integer,
              prestamoid integer, entregado integer, fecha date, digitalizado integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(200);
  IF NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio %', p_clienteid;
  END IF;
  -- Two check-lists of one member opened at once wait for each other here.
  PERFORM 1 FROM cliente c WHERE c.clienteid = p_clienteid FOR UPDATE;
  INSERT INTO documento(clienteid, tipodocumentoid, prestamoid)
  SELECT p_clienteid, t.tipodocumentoid, 0
    FROM tipodocumento t
   WHERE t.persona = 1
     AND NOT EXISTS (SELECT 1 FROM documento d WHERE d.clienteid = p_clienteid
                        AND d.tipodocumentoid = t.tipodocumentoid AND d.prestamoid = 0)
   ORDER BY t.tipodocumentoid;
  RETURN QUERY SELECT * FROM flineasdocumento(p_clienteid, 0);
END
$$;

-- The scanned copy of the member's document of one type: its object (0
-- when none); no row when the member has no line of that type.
CREATE FUNCTION sdoc(p_clienteid integer, p_tipodocumentoid integer) RETURNS TABLE(docoid oid)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(200);
  RETURN QUERY
  SELECT d.docoid FROM documento d WHERE d.documentoid = flineadocumento(p_clienteid, 0, p_tipodocumentoid);
END
$$;

-- Records the object holding the scanned copy.
CREATE FUNCTION udoc(p_oid bigint, p_clienteid integer, p_tipodocumentoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(200);
  IF coalesce(p_oid, 0) = 0 THEN
    RAISE EXCEPTION 'No se recibio el documento';
  END IF;
  PERFORM flargeobjectcomparte(p_oid);
  v_id := fcopiadocumento(p_clienteid, 0, p_tipodocumentoid, p_oid);
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe el documento % del socio %', p_tipodocumentoid, p_clienteid;
  END IF;
  RETURN v_id;
END
$$;

-- Clears the reference; the client unlinks the object in the same
-- transaction.
CREATE FUNCTION ddoc(p_clienteid integer, p_tipodocumentoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(200);
  v_id := fcopiadocumento(p_clienteid, 0, p_tipodocumentoid, 0);
  RETURN coalesce(v_id, 0);
END
$$;
