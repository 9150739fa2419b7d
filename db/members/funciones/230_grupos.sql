-- By id; NULL gives every group.
CREATE FUNCTION sgrupo(p_id integer) RETURNS SETOF grupo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 401, 501, 510, 800);
  SELECT * FROM grupo WHERE p_id IS NULL OR grupoid = p_id ORDER BY grupoid
$$;

-- What a group's save sends besides its branch and name: a count of
-- members that is not negative and a payment hour written as the window
-- shows it, HH:MM of a day's clock (blank: none given). p_grupo names the
-- group in the refusal.
CREATE FUNCTION fverificadatosgrupo(p_grupo text, p_nointegrantes integer, p_horapago text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_nointegrantes IS NULL OR p_nointegrantes < 0 THEN
    RAISE EXCEPTION 'El «No. de integrantes» del grupo % no puede ser %', p_grupo,
      coalesce(p_nointegrantes::text, 'vacío') USING ERRCODE = 'invalid_parameter_value';
  END IF;
  -- One longer than the field is refused in the field's own words.
  IF btrim(coalesce(p_horapago, '')) <> '' AND char_length(p_horapago) <= 5
     AND btrim(p_horapago) !~ '^([01]?[0-9]|2[0-3]):[0-5][0-9]$' THEN
    RAISE EXCEPTION 'La «Hora de pago» del grupo % es una hora del día como 09:30 (de 00:00 a 23:59), no %',
      p_grupo, p_horapago USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadatosgrupo(text, integer, text) FROM PUBLIC;

CREATE FUNCTION igrupo(p_sucursalid integer, p_nombre text, p_nointegrantes integer,
    p_horapago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM fverificadatosgrupo(btrim(p_nombre), p_nointegrantes, p_horapago);
  INSERT INTO grupo(sucursalid, nombre, nointegrantes, horapago)
  VALUES (p_sucursalid, p_nombre, p_nointegrantes, p_horapago)
  RETURNING grupoid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- Group 1 ("CREDITOS INDIVIDUALES") is the system's: the individual loan
-- window files every loan it saves under it (fgrupoprestamo), so nobody
-- joins it by hand and it keeps its name and branch (a group made by hand
-- never takes number 1). A database of an earlier version whose group 1
-- is a group of members keeps using it as one. True for the system's.
CREATE FUNCTION fgruposistema(p_grupoid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT p_grupoid = 1 AND NOT EXISTS (SELECT 1 FROM integrante i WHERE i.grupoid = 1)
$$;
REVOKE EXECUTE ON FUNCTION fgruposistema(integer) FROM PUBLIC;

-- A group's name as the refusals give it: "2 (LAS FLORES)".
CREATE FUNCTION fnombregrupo(p_grupoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT p_grupoid || coalesce(' (' || (SELECT btrim(g.nombre) FROM grupo g WHERE g.grupoid = p_grupoid) || ')', '')
$$;
REVOKE EXECUTE ON FUNCTION fnombregrupo(integer) FROM PUBLIC;

-- A group's data. The system's group stays as it is. While loans of the
-- group are alive (a request, authorised, current or written off), the
-- group keeps its branch, which those loans were filed at, and its count
-- of members does not fall below the members they name, who cannot leave
-- it (fverificaintegranteprestamo). Those are the group's own loans, each
-- of one of its members: an individual loan of another member that an
-- upgrade filed under a group 1 of members (change 0063) is not the
-- group's. A count is never negative.
CREATE FUNCTION ugrupo(p_id integer, p_sucursalid integer, p_nombre text,
    p_nointegrantes integer, p_horapago text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_g        grupo%ROWTYPE;
  v_prestamo text;
  v_nombrados integer;
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(201);
  SELECT * INTO v_g FROM grupo g WHERE g.grupoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el grupo %', p_id;
  END IF;
  IF fgruposistema(p_id) AND (p_sucursalid, p_nombre, p_nointegrantes, p_horapago)
       IS DISTINCT FROM (v_g.sucursalid, v_g.nombre::text, v_g.nointegrantes, v_g.horapago::text) THEN
    RAISE EXCEPTION 'El grupo % es el de los préstamos individuales: no se cambia', fnombregrupo(p_id);
  END IF;
  -- An hour stored by an earlier version as it stands still saves.
  PERFORM fverificadatosgrupo(fnombregrupo(p_id), p_nointegrantes,
    CASE WHEN p_horapago IS DISTINCT FROM v_g.horapago::text THEN p_horapago END);
  SELECT string_agg(coalesce(nullif(btrim(p.noprestamo), ''), 'solicitud ' || p.nosolicitud), ', '
                    ORDER BY p.prestamoid),
         count(DISTINCT p.clienteid)
    INTO v_prestamo, v_nombrados
    FROM prestamo p
   WHERE p.grupoid = p_id AND p.estatus IN (1, 2, 3, 6)
     AND EXISTS (SELECT 1 FROM integrante i WHERE i.grupoid = p.grupoid AND i.clienteid = p.clienteid);
  IF v_prestamo IS NOT NULL AND NOT fgruposistema(p_id) THEN
    IF p_sucursalid IS DISTINCT FROM v_g.sucursalid THEN
      RAISE EXCEPTION 'El grupo % tiene los préstamos % en curso: no cambia de sucursal',
        fnombregrupo(p_id), v_prestamo;
    END IF;
    IF p_nointegrantes < v_nombrados THEN
      RAISE EXCEPTION 'El grupo % tiene los préstamos % en curso, de % integrantes: no puede tener %',
        fnombregrupo(p_id), v_prestamo, v_nombrados, p_nointegrantes;
    END IF;
  END IF;
  UPDATE grupo SET sucursalid = p_sucursalid, nombre = p_nombre, nointegrantes = p_nointegrantes,
         horapago = p_horapago
   WHERE grupoid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- Removes the group with its members.
CREATE FUNCTION dgrupo(p_id integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(201);
  DELETE FROM grupo WHERE grupoid = p_id RETURNING grupoid
$$;
-- No window deletes a group (the groups list has no delete): maintenance only.
REVOKE EXECUTE ON FUNCTION dgrupo(integer) FROM PUBLIC;

-- By id; NULL gives every member of every group. No window reads it (the
-- frame loads it into a cache nobody reads): it is the groups' and the
-- group loans' windows', which show a group's members.
CREATE FUNCTION sintegrante(p_id integer) RETURNS SETOF integrante
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT * FROM integrante WHERE p_id IS NULL OR integranteid = p_id ORDER BY integranteid
$$;
-- Every group's members at once: no window reads them so (a group's window
-- reads its own, sintegrantesgrupo), and users get nothing of it.
REVOKE EXECUTE ON FUNCTION sintegrante(integer) FROM PUBLIC;

-- The members of one group, by their number in it.
CREATE FUNCTION sintegrantesgrupo(p_grupoid integer) RETURNS SETOF integrante
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(201, 501, 510);
  SELECT * FROM integrante WHERE grupoid = p_grupoid ORDER BY numero, integranteid
$$;

-- A group's loans name their member by group and member (the loan windows
-- and the group's payment show the member's number in the group from
-- here): while a loan of the group names the member, other than a
-- cancelled or rejected one, the member stays in the group with its number.
-- Refuses changing member `p_i` to `p_numero` (NULL: removing it), naming
-- the member and the loan.
CREATE FUNCTION fverificaintegranteprestamo(p_i integer, p_numero integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_i integrante%ROWTYPE;
  v_p prestamo%ROWTYPE;
BEGIN
  SELECT * INTO v_i FROM integrante i WHERE i.integranteid = p_i;
  IF NOT FOUND OR p_numero IS NOT DISTINCT FROM v_i.numero THEN
    RETURN;
  END IF;
  SELECT * INTO v_p FROM prestamo p
   WHERE p.grupoid = v_i.grupoid AND p.clienteid = v_i.clienteid AND p.estatus NOT IN (5, 7)
   ORDER BY p.prestamoid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El socio % es el integrante % del grupo en el % (%): %',
      coalesce((SELECT btrim(c.clave) FROM cliente c WHERE c.clienteid = v_i.clienteid), v_i.clienteid::text),
      v_i.numero, fnombreprestamo(v_p.prestamoid),
      (SELECT e.descripcion FROM estatusprestamo e WHERE e.estatusprestamoid = v_p.estatus),
      CASE WHEN p_numero IS NULL THEN 'no deja el grupo mientras el préstamo lo nombre'
           ELSE 'conserva su número en el grupo mientras el préstamo lo nombre' END;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaintegranteprestamo(integer, integer) FROM PUBLIC;

-- Who may be written as a group's member: a member that exists and is
-- active (fverificaintegrantesocio), in a group that exists and is not
-- the system's.
CREATE FUNCTION fverificaintegrante(p_clienteid integer, p_grupoid integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF fgruposistema(p_grupoid) THEN
    RAISE EXCEPTION 'El grupo % es el de los préstamos individuales: nadie se integra a él',
      fnombregrupo(p_grupoid);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM grupo g WHERE g.grupoid = p_grupoid) THEN
    RAISE EXCEPTION 'No existe el grupo %', coalesce(p_grupoid::text, '(ninguno)');
  END IF;
  PERFORM fverificaintegrantesocio(p_clienteid, p_grupoid);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaintegrante(integer, integer) FROM PUBLIC;

-- Only an active member (SOCIO ACTIVO) joins a group: not an applicant
-- whose file is not accepted yet, a rejected file nor a member who left.
-- Held for every writer of a group's members by integrante_socio: a row
-- written new, or moved to another member or group. The member's row is
-- held until commit, so a move out of active status at the same moment
-- waits for the membership and then sees it.
CREATE FUNCTION fverificaintegrantesocio(p_clienteid integer, p_grupoid integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
  v_clave   text;
  v_nombre  text;
BEGIN
  SELECT c.estatusclienteid, coalesce(nullif(btrim(c.clave), ''), c.clienteid::text),
         coalesce(e.descripcion, c.estatusclienteid::text)
    INTO v_estatus, v_clave, v_nombre
    FROM cliente c LEFT JOIN estatuscliente e ON e.estatusclienteid = c.estatusclienteid
   WHERE c.clienteid = p_clienteid FOR SHARE OF c;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el socio %', coalesce(p_clienteid::text, '(ninguno)');
  END IF;
  IF v_estatus = 3 THEN
    RAISE EXCEPTION 'El socio % está dado de BAJA: no se integra al grupo %', v_clave,
      fnombregrupo(p_grupoid);
  ELSIF v_estatus = 1 THEN
    RAISE EXCEPTION 'El socio % es una SOLICITUD: acepte su expediente como SOCIO ACTIVO antes de integrarlo al grupo %',
      v_clave, fnombregrupo(p_grupoid);
  ELSIF v_estatus IS DISTINCT FROM 2 THEN
    RAISE EXCEPTION 'El socio % no es socio activo (su estatus es %): no se integra al grupo %',
      v_clave, v_nombre, fnombregrupo(p_grupoid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaintegrantesocio(integer, integer) FROM PUBLIC;

CREATE FUNCTION tintegrantesocio() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT fsuperusuario()
     AND (TG_OP = 'INSERT' OR (NEW.clienteid, NEW.grupoid) IS DISTINCT FROM (OLD.clienteid, OLD.grupoid)) THEN
    PERFORM fverificaintegrantesocio(NEW.clienteid, NEW.grupoid);
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tintegrantesocio() FROM PUBLIC;

CREATE TRIGGER integrante_socio BEFORE INSERT OR UPDATE OF clienteid, grupoid ON integrante
  FOR EACH ROW EXECUTE FUNCTION tintegrantesocio();

-- What a write of a group's lines decides on, held until it commits, in
-- the one lock order (fbloqueafilas): the members it writes (shared: a
-- save of the member's file waits, and is waited for), then the groups
-- whose numbers it changes, each whole (two lines written in one group at
-- once take turns, and the second one's numbers are checked against the
-- first one's).
CREATE FUNCTION fbloqueaintegrante(p_clientes integer[], p_grupos integer[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fbloqueafilas(p_clientes => p_clientes, p_compartido => true);
  PERFORM fbloqueafilas(p_grupos => p_grupos);
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueaintegrante(integer[], integer[]) FROM PUBLIC;

-- A number is one member's in its group: checked at commit, so a save that
-- renumbers the members of a group line by line passes through states in
-- between (rule in fverificanumerosgrupo). A deferred trigger runs as the
-- committing user: this one runs as the owner.
CREATE FUNCTION fverificanumerosgrupo(p_grupoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_numero integer;
  v_socios text;
BEGIN
  SELECT i.numero, string_agg(coalesce(nullif(btrim(c.clave), ''), i.clienteid::text), ' y '
                              ORDER BY i.integranteid)
    INTO v_numero, v_socios
    FROM integrante i LEFT JOIN cliente c ON c.clienteid = i.clienteid
   WHERE i.grupoid = p_grupoid
   GROUP BY i.numero HAVING count(*) > 1
   ORDER BY i.numero LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El número % del grupo % lo llevan los socios %: cada integrante lleva su propio número',
      v_numero, fnombregrupo(p_grupoid), v_socios USING ERRCODE = 'unique_violation';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificanumerosgrupo(integer) FROM PUBLIC;

CREATE FUNCTION tnumerosgrupo() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM fverificanumerosgrupo(NEW.grupoid);
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tnumerosgrupo() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER integrante_numeros
  AFTER INSERT OR UPDATE OF grupoid, numero ON integrante DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tnumerosgrupo();

-- A member's number in its group, as the group window's "No." column
-- gives it: not negative.
CREATE FUNCTION fverificanumerointegrante(p_grupoid integer, p_numero integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_numero IS NULL OR p_numero < 0 THEN
    RAISE EXCEPTION 'El «Número» de un integrante del grupo % no puede ser %', fnombregrupo(p_grupoid),
      coalesce(p_numero::text, 'vacío') USING ERRCODE = 'invalid_parameter_value';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificanumerointegrante(integer, integer) FROM PUBLIC;

-- A member already in the group keeps its row: its number and mark are
-- updated and its id returned, so a repeated save never adds them twice.
CREATE FUNCTION iintegrante(p_clienteid integer, p_grupoid integer, p_numero integer,
    p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM fverificanumerointegrante(p_grupoid, p_numero);
  PERFORM fbloqueaintegrante(ARRAY[p_clienteid], ARRAY[p_grupoid]);
  PERFORM fverificaintegrante(p_clienteid, p_grupoid);
  PERFORM fverificaintegranteprestamo(i.integranteid, p_numero)
     FROM integrante i WHERE i.grupoid = p_grupoid AND i.clienteid = p_clienteid;
  INSERT INTO integrante AS i(clienteid, grupoid, numero, marca)
  VALUES (p_clienteid, p_grupoid, p_numero, p_marca)
  ON CONFLICT (grupoid, clienteid) DO UPDATE SET numero = EXCLUDED.numero, marca = EXCLUDED.marca
  RETURNING i.integranteid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- A member that a loan of the group names keeps its member, group and
-- number (fverificaintegranteprestamo); its mark may change.
CREATE FUNCTION uintegrante(p_id integer, p_clienteid integer, p_grupoid integer,
    p_numero integer, p_marca integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_i integrante%ROWTYPE;
  v_grupo integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM fverificanumerointegrante(p_grupoid, p_numero);
  SELECT i.grupoid INTO v_grupo FROM integrante i WHERE i.integranteid = p_id;
  PERFORM fbloqueaintegrante(ARRAY[p_clienteid], ARRAY[v_grupo, p_grupoid]);
  SELECT * INTO v_i FROM integrante i WHERE i.integranteid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el integrante %', p_id;
  END IF;
  -- Moved to another group by a save that committed while this one
  -- waited: that group is not held here.
  IF v_i.grupoid IS DISTINCT FROM v_grupo THEN
    RAISE EXCEPTION 'Otra operación cambió el integrante % mientras se guardaba: intente de nuevo', p_id
      USING ERRCODE = 'serialization_failure';
  END IF;
  IF (p_clienteid, p_grupoid) IS DISTINCT FROM (v_i.clienteid, v_i.grupoid) THEN
    PERFORM fverificaintegranteprestamo(p_id, NULL);
    PERFORM fverificaintegrante(p_clienteid, p_grupoid);
  ELSE
    PERFORM fverificaintegranteprestamo(p_id, p_numero);
  END IF;
  UPDATE integrante SET clienteid = p_clienteid, grupoid = p_grupoid, numero = p_numero,
         marca = p_marca
   WHERE integranteid = p_id;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dintegrante(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(201);
  PERFORM 1 FROM integrante i WHERE i.integranteid = p_id FOR UPDATE;
  PERFORM fverificaintegranteprestamo(p_id, NULL);
  DELETE FROM integrante i WHERE i.integranteid = p_id RETURNING i.integranteid INTO v_id;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe el integrante %: nada se eliminó', p_id;
  END IF;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;
