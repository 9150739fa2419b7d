-- What hangs off a member's file: the beneficiaries and references of a
-- savings contract, the lines of the document check-lists, and the
-- money-laundering risk level assigned to the member.

-- The beneficiaries of a contract, in the order they were entered.
CREATE FUNCTION sbeneficiarios(p_contratoid integer) RETURNS SETOF beneficiario
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT * FROM beneficiario WHERE contratoid = p_contratoid ORDER BY beneficiarioid
$$;

-- A beneficiary's percentage goes from 0 to 100 (what a contract's
-- beneficiaries add up to is checked at commit: 420_contrato.sql). Each
-- writer of a contract's beneficiaries holds the contract's row until it
-- commits (fbloqueafilas: the contract stands for its beneficiaries), so
-- two saves at once are added up one after the other.
CREATE FUNCTION fverificaporcentaje(p_porcentaje numeric) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_porcentaje IS NULL OR round(p_porcentaje, 2) < 0 OR round(p_porcentaje, 2) > 100 THEN
    RAISE EXCEPTION 'El porcentaje de un beneficiario va de 0 a 100, no %',
      coalesce(to_char(p_porcentaje, 'FM999,999,990.00'), 'vacío');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaporcentaje(numeric) FROM PUBLIC;

-- The member a beneficiary names, checked before it is written so that a
-- refusal says it in words (0 and 1 are the window's "not a member"; the
-- contract is the table's own reference, worded by fpalabrasbd).
CREATE FUNCTION fverificabeneficiario(p_contratoid integer, p_clienteid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_clienteid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio % que se nombra como beneficiario',
      coalesce(p_clienteid::text, '(ninguno)');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificabeneficiario(integer, integer) FROM PUBLIC;

-- A beneficiary's postcode, as the member's: five digits at most, no sign
-- (0: none given).
CREATE FUNCTION fverificacpbeneficiario(p_cp integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_cp < 0 OR p_cp > 99999 THEN
    RAISE EXCEPTION 'El «C.P.» del beneficiario es un número de cinco cifras a lo más, sin signo, no %', p_cp
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacpbeneficiario(integer) FROM PUBLIC;

CREATE FUNCTION ibeneficiario(p_contratoid integer, p_nombre text, p_paterno text,
    p_materno text, p_porcentaje numeric, p_parentesco text, p_clienteid integer, p_calle text,
    p_noext text, p_noint text, p_entrecalles text, p_referenciadomicilio text, p_cp integer,
    p_telefonocasa text, p_coloniaid integer, p_municipioid integer, p_estadoid integer,
    p_rfc text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(200, 204);
  PERFORM fverificatasas(p_porcentaje);
  PERFORM fverificaporcentaje(p_porcentaje);
  PERFORM fverificacpbeneficiario(p_cp);
  PERFORM fverificabeneficiario(p_contratoid, p_clienteid);
  PERFORM fbloqueafilas(p_contratos => ARRAY[p_contratoid]);
  INSERT INTO beneficiario(contratoid, nombre, paterno, materno, porcentaje, parentesco, clienteid,
      calle, noext, noint, entrecalles, referenciadomicilio, cp, telefonocasa, coloniaid,
      municipioid, estadoid, rfc)
  VALUES (p_contratoid, p_nombre, p_paterno, p_materno, round(p_porcentaje, 2), p_parentesco,
      p_clienteid, p_calle, p_noext, p_noint, p_entrecalles, p_referenciadomicilio, p_cp,
      p_telefonocasa, p_coloniaid, p_municipioid, p_estadoid, p_rfc)
  RETURNING beneficiarioid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A beneficiary is of its contract: it does not pass to another one (the
-- contract's window adds its own).
CREATE FUNCTION ubeneficiario(p_id integer, p_contratoid integer, p_nombre text,
    p_paterno text, p_materno text, p_porcentaje numeric, p_parentesco text, p_clienteid integer,
    p_calle text, p_noext text, p_noint text, p_entrecalles text, p_referenciadomicilio text,
    p_cp integer, p_telefonocasa text, p_coloniaid integer, p_municipioid integer,
    p_estadoid integer, p_rfc text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_contratoid integer;
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(200, 204);
  PERFORM fverificatasas(p_porcentaje);
  PERFORM fverificaporcentaje(p_porcentaje);
  PERFORM fverificacpbeneficiario(p_cp);
  PERFORM fbloqueafilas(p_contratos => ARRAY(SELECT b.contratoid FROM beneficiario b WHERE b.beneficiarioid = p_id));
  SELECT b.contratoid INTO v_contratoid FROM beneficiario b WHERE b.beneficiarioid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el beneficiario %', p_id;
  END IF;
  IF p_contratoid IS DISTINCT FROM v_contratoid THEN
    RAISE EXCEPTION 'El beneficiario % es del contrato %: no pasa a otro contrato', p_id,
      coalesce((SELECT k.producto || ' ' || lpad(k.nocontrato::text, 6, '0') FROM contrato k
                 WHERE k.contratoid = v_contratoid), v_contratoid::text);
  END IF;
  PERFORM fverificabeneficiario(p_contratoid, p_clienteid);
  UPDATE beneficiario SET contratoid = p_contratoid, nombre = p_nombre, paterno = p_paterno,
         materno = p_materno, porcentaje = round(p_porcentaje, 2), parentesco = p_parentesco,
         clienteid = p_clienteid, calle = p_calle, noext = p_noext, noint = p_noint,
         entrecalles = p_entrecalles, referenciadomicilio = p_referenciadomicilio, cp = p_cp,
         telefonocasa = p_telefonocasa, coloniaid = p_coloniaid, municipioid = p_municipioid,
         estadoid = p_estadoid, rfc = p_rfc
   WHERE beneficiarioid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dbeneficiario(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(200, 204);
  PERFORM fbloqueafilas(p_contratos => ARRAY(SELECT b.contratoid FROM beneficiario b WHERE b.beneficiarioid = p_id));
  DELETE FROM beneficiario WHERE beneficiarioid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el beneficiario %: nada se eliminó', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

-- The line of a file that keeps the scanned copy of a document type: the
-- latest of the loan's lines when p_prestamoid is above 0, otherwise the
-- latest of the member's own lines (prestamoid 0). NULL when the file has no
-- line of that type.
CREATE FUNCTION flineadocumento(p_clienteid integer, p_prestamoid integer, p_tipodocumentoid integer)
RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT max(x.documentoid) FROM documento x
   WHERE x.tipodocumentoid = p_tipodocumentoid
     AND CASE WHEN coalesce(p_prestamoid, 0) > 0 THEN x.prestamoid = p_prestamoid
              ELSE x.clienteid = p_clienteid AND x.prestamoid = 0 END
$$;
REVOKE EXECUTE ON FUNCTION flineadocumento(integer, integer, integer) FROM PUBLIC;

-- The check-list of a file (a loan's when p_prestamoid is above 0, otherwise
-- the member's own lines), the latest line of each type, in type order,
-- shaped like sdocumento.
CREATE FUNCTION flineasdocumento(p_clienteid integer, p_prestamoid integer)
RETURNS TABLE(documentoid integer, usuario char(3), clienteid integer, tipodocumentoid integer,
              prestamoid integer, entregado integer, fecha date, digitalizado integer)
LANGUAGE sql STABLE AS $$
  SELECT DISTINCT ON (d.tipodocumentoid) d.documentoid, d.usuario, d.clienteid, d.tipodocumentoid,
         d.prestamoid, d.entregado, d.fecha, CASE WHEN d.docoid <> 0 THEN 1 ELSE 0 END
    FROM documento d
   WHERE CASE WHEN coalesce(p_prestamoid, 0) > 0 THEN d.prestamoid = p_prestamoid
              ELSE d.clienteid = p_clienteid AND d.prestamoid = 0 END
   ORDER BY d.tipodocumentoid, d.documentoid DESC
$$;
REVOKE EXECUTE ON FUNCTION flineasdocumento(integer, integer) FROM PUBLIC;

-- Puts the object of a scanned copy on that line (0 clears it); the line's
-- id, NULL when there is none.
CREATE FUNCTION fcopiadocumento(p_clienteid integer, p_prestamoid integer, p_tipodocumentoid integer,
    p_oid bigint) RETURNS integer
LANGUAGE sql AS $$
  UPDATE documento d SET docoid = p_oid::oid
   WHERE d.documentoid = flineadocumento(p_clienteid, p_prestamoid, p_tipodocumentoid)
  RETURNING d.documentoid
$$;
REVOKE EXECUTE ON FUNCTION fcopiadocumento(integer, integer, integer, bigint) FROM PUBLIC;

-- A line of the check-lists is of one of two kinds: the member's own file
-- (prestamoid 0), whose check-list is the member file's (200), or a loan's
-- file (prestamoid above 0), whose check-list is the loan's (501). The two
-- windows share sdocumento and udocumento, and each reaches through them
-- the lines of its own kind only: a line of the other kind is refused with
-- the gate's words, as the other window is.
CREATE FUNCTION fverificadocumento(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_prestamoid, 0) > 0 THEN
    PERFORM fverificapermiso(501);
  ELSE
    PERFORM fverificapermiso(200);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadocumento(integer) FROM PUBLIC;

-- One line by its id; NULL gives every line of the kinds the caller's
-- modules reach.
CREATE FUNCTION sdocumento(p_id integer)
RETURNS TABLE(documentoid integer, usuario char(3), clienteid integer, tipodocumentoid integer,
              prestamoid integer, entregado integer, fecha date, digitalizado integer)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_socio    boolean;
  v_prestamo boolean;
BEGIN
  PERFORM fverificapermiso(200, 501);
  PERFORM fverificadocumento(d.prestamoid) FROM documento d WHERE d.documentoid = p_id;
  v_socio := ftienemodulo(200);
  v_prestamo := ftienemodulo(501);
  RETURN QUERY
  SELECT d.documentoid, d.usuario, d.clienteid, d.tipodocumentoid, d.prestamoid, d.entregado,
         d.fecha, CASE WHEN d.docoid <> 0 THEN 1 ELSE 0 END
    FROM documento d
   WHERE (p_id IS NULL OR d.documentoid = p_id)
     AND CASE WHEN d.prestamoid > 0 THEN v_prestamo ELSE v_socio END
   ORDER BY d.documentoid;
END
$$;

-- A line's delivery: who checked it, whether the document was delivered
-- and when. The line keeps the member, the loan and the document kind the
-- check-list created it with (sdocumentoingreso, the loan's check-list):
-- a save that names others is refused, so a line never passes to another
-- file.
CREATE FUNCTION udocumento(p_id integer, p_usuario text, p_clienteid integer,
    p_tipodocumentoid integer, p_prestamoid integer, p_entregado integer, p_fecha date)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_d documento%ROWTYPE;
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(200, 501);
  -- The line's kind as it stands and as it would stand (fverificadocumento).
  PERFORM fverificadocumento(d.prestamoid) FROM documento d WHERE d.documentoid = p_id;
  PERFORM fverificadocumento(p_prestamoid);
  PERFORM fverificafechas(p_fecha);
  SELECT * INTO v_d FROM documento d WHERE d.documentoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el documento %', p_id;
  END IF;
  IF p_clienteid IS DISTINCT FROM v_d.clienteid THEN
    RAISE EXCEPTION 'El documento % es del expediente del socio %: no pasa al socio %', p_id,
      coalesce((SELECT btrim(c.clave) FROM cliente c WHERE c.clienteid = v_d.clienteid), v_d.clienteid::text),
      coalesce(p_clienteid::text, '(ninguno)');
  END IF;
  IF p_prestamoid IS DISTINCT FROM v_d.prestamoid THEN
    RAISE EXCEPTION 'El documento % es %: no pasa a %', p_id,
      CASE WHEN v_d.prestamoid > 0 THEN 'del ' || fnombreprestamo(v_d.prestamoid)
           ELSE 'del expediente del socio' END,
      CASE WHEN coalesce(p_prestamoid, 0) > 0 THEN 'otro préstamo (' || p_prestamoid || ')'
           ELSE 'otro expediente' END;
  END IF;
  IF p_tipodocumentoid IS DISTINCT FROM v_d.tipodocumentoid THEN
    RAISE EXCEPTION 'El documento % es de la clase %: no cambia de clase', p_id,
      coalesce((SELECT btrim(t.nombre) FROM tipodocumento t
                 WHERE t.tipodocumentoid = v_d.tipodocumentoid), v_d.tipodocumentoid::text);
  END IF;
  -- The day the check-list records the delivery is today's: one that is
  -- not a day of the cooperative's records is refused (a line saved with
  -- the date it has is saved as it stands).
  IF p_fecha IS DISTINCT FROM v_d.fecha THEN
    PERFORM fverificafechasocio(p_fecha, 'La «Fecha» de entrega del documento ' || p_id);
  END IF;
  IF p_entregado IS NULL OR p_entregado NOT IN (0, 1) THEN
    RAISE EXCEPTION 'Entregado es 0 o 1, no %', coalesce(p_entregado::text, 'vacío');
  END IF;
  p_usuario := fverificaserie(p_usuario, v_d.usuario);
  UPDATE documento SET usuario = p_usuario, entregado = p_entregado, fecha = p_fecha
   WHERE documentoid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- By id; NULL gives every member's level: that is "Conoce a tu cliente"'s
-- (module 1101), as is one row. A member whose level is only in its file
-- (no profile saved yet) comes with that level, so the window shows the
-- level every list shows (fnivelriesgocliente).
CREATE FUNCTION sclientepld(p_id integer) RETURNS SETOF clientepld
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1101);
  SELECT fverificapermiso(1101) WHERE p_id IS NULL;
  SELECT x.* FROM (
    SELECT k.* FROM clientepld k WHERE p_id IS NULL OR k.clientepldid = p_id
    UNION ALL
    SELECT c.clienteid, c.clienteid, c.nivelriesgoid FROM cliente c
     WHERE (p_id IS NULL OR c.clienteid = p_id) AND c.nivelriesgoid IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM clientepld k WHERE k.clienteid = c.clienteid)) x
   ORDER BY x.clientepldid
$$;

-- What a profile names, checked before it is written so that a refusal
-- says it in words: a member that exists and a level of the catalogue.
CREATE FUNCTION fverificaperfilriesgo(p_clienteid integer, p_nivelriesgoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_clienteid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio %', coalesce(p_clienteid::text, '(ninguno)');
  END IF;
  IF p_nivelriesgoid IS NULL THEN
    RAISE EXCEPTION 'No ha especificado el nivel de riesgo';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM nivelriesgo n WHERE n.nivelriesgoid = p_nivelriesgoid) THEN
    RAISE EXCEPTION 'No existe el nivel de riesgo %', p_nivelriesgoid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaperfilriesgo(integer, integer) FROM PUBLIC;

-- A member who already has a level gets the new one in the same row. The
-- profile's id is the member's id (a check on the table keeps it so).
-- One level per member: the member's file takes the level the profile is
-- saved with, so both windows and every list show the same one.
CREATE FUNCTION iclientepld(p_clienteid integer, p_nivelriesgoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(1101);
  PERFORM fverificaperfilriesgo(p_clienteid, p_nivelriesgoid);
  UPDATE cliente SET nivelriesgoid = p_nivelriesgoid WHERE clienteid = p_clienteid;
  INSERT INTO clientepld(clientepldid, clienteid, nivelriesgoid) VALUES (p_clienteid, p_clienteid, p_nivelriesgoid)
  ON CONFLICT (clienteid) DO UPDATE SET nivelriesgoid = EXCLUDED.nivelriesgoid
  RETURNING clientepldid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A profile shown from the member's file (not saved yet) is written here.
-- A profile is its member's (its id is the member's id): it does not pass
-- to another member.
CREATE FUNCTION uclientepld(p_id integer, p_clienteid integer, p_nivelriesgoid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_socio integer;
BEGIN
  PERFORM fverificapermiso(1101);
  SELECT k.clienteid INTO v_socio FROM clientepld k WHERE k.clientepldid = p_id;
  IF FOUND AND v_socio IS DISTINCT FROM p_clienteid THEN
    RAISE EXCEPTION 'El perfil de riesgo % es del socio %: no pasa al socio %', p_id, v_socio,
      coalesce(p_clienteid::text, '(ninguno)');
  END IF;
  IF p_id IS DISTINCT FROM p_clienteid OR NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el perfil de riesgo %', p_id;
  END IF;
  PERFORM fverificaperfilriesgo(p_clienteid, p_nivelriesgoid);
  INSERT INTO clientepld(clientepldid, clienteid, nivelriesgoid) VALUES (p_clienteid, p_clienteid, p_nivelriesgoid)
  ON CONFLICT (clienteid) DO UPDATE SET nivelriesgoid = EXCLUDED.nivelriesgoid;
  UPDATE cliente SET nivelriesgoid = p_nivelriesgoid WHERE clienteid = p_clienteid;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;
