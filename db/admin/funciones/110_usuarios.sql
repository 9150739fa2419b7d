CREATE VIEW vusuario AS
  SELECT serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio, factura,
         fechacambiopassword, activo
    FROM usuario;

-- The permission check (fverificapermiso and its kin) is in
-- db/base/funciones/020_permisos.sql.

-- fpermisomodulo, the permission gate's question, is in 112_logacceso.sql:
-- every question is written to the access log.

-- The system keeps an administrator: some user who can act as one, that
-- is active, holds the users and permissions module (102), belongs to the
-- administrators' group and has a login. That is what makes and changes
-- users, so a change that would leave none (the last one taking its own
-- 102 away, saved inactive, renamed without its login or deleted) is
-- refused: nobody could then give it back from the program. The count is
-- read from the roles' catalogue as the statement finds it (not from the
-- session's cache of memberships), so that a change another session
-- committed while this one waited for the lock below counts.
CREATE FUNCTION fadministradores() RETURNS integer
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE grupo(oid) AS (
    SELECT r.oid FROM pg_roles r WHERE r.rolname = 'vesko_admin'
    UNION
    SELECT m.member FROM pg_auth_members m JOIN grupo g ON m.roleid = g.oid)
  SELECT count(DISTINCT u.serie)::integer
    FROM usuario u
    JOIN permisomodulo p ON p.serie = u.serie AND p.moduloid = 102 AND p.valor = 1
    JOIN pg_roles r ON r.rolname = u.usuarioid AND r.rolcanlogin
                   AND (r.rolvaliduntil IS NULL OR r.rolvaliduntil > now())
   WHERE u.activo = 1 AND r.oid IN (SELECT g.oid FROM grupo g)
$$;
REVOKE EXECUTE ON FUNCTION fadministradores() FROM PUBLIC;

-- Every function that gives or takes module 102, or changes a user's
-- active flag, login name or role, takes this lock first (after its
-- permission check, so that nobody else can hold it): two administrators
-- who take 102 from each other at once then take turns, and the second
-- one counts what the first one left. A transaction that reads one
-- snapshot throughout (repeatable read) would not see what the other one
-- committed: it is refused in words, to be saved again. With p_administrador the caller is checked again
-- once the lock is held: another administrator may have taken its 102
-- away while it waited.
CREATE FUNCTION fbloqueaadministradores(p_administrador boolean) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  BEGIN
    INSERT INTO candadoadministradores(candadoid, cambios) VALUES (1, 1)
    ON CONFLICT (candadoid) DO UPDATE SET cambios = candadoadministradores.cambios + 1;
  EXCEPTION WHEN serialization_failure THEN
    RAISE EXCEPTION 'Otro administrador cambió usuarios o permisos mientras se guardaba este cambio: vuelva a guardarlo'
      USING ERRCODE = 'serialization_failure';
  END;
  IF p_administrador THEN
    PERFORM fverificaadministrador(102);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueaadministradores(boolean) FROM PUBLIC;

-- Called at the end of every such change, in its transaction, after the
-- roles were changed. A superuser's maintenance is not held to it.
CREATE FUNCTION fverificaadministradores() RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF fsuperusuario() OR fadministradores() > 0 THEN
    RETURN;
  END IF;
  RAISE EXCEPTION 'Ningún usuario activo con acceso quedaría con el permiso de usuarios y permisos (módulo 102): el último administrador del sistema no puede quitarse ese permiso, desactivarse, borrarse ni quedarse sin su usuario de base de datos; dé antes el permiso a otro usuario';
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaadministradores() FROM PUBLIC;

-- A permission is what the users window's check box stores: 1 allowed, 0
-- not.
CREATE FUNCTION fverificavalorpermiso(p_moduloid integer, p_valor integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_valor IS NULL OR p_valor NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El permiso del módulo % es 1 (permitido) o 0 (no permitido), no %',
      p_moduloid, coalesce(p_valor::text, 'nulo');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificavalorpermiso(integer, integer) FROM PUBLIC;

CREATE FUNCTION ipermisomodulo(p_serie text, p_moduloid integer, p_valor integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = p_serie::char(3)) THEN
    RAISE EXCEPTION 'No existe el usuario con la serie %', p_serie;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM modulo m WHERE m.moduloid = p_moduloid) THEN
    RAISE EXCEPTION 'No existe el módulo %', p_moduloid;
  END IF;
  PERFORM fverificavalorpermiso(p_moduloid, p_valor);
  INSERT INTO permisomodulo(serie, moduloid, valor) VALUES (p_serie, p_moduloid, p_valor)
  ON CONFLICT (serie, moduloid) DO UPDATE SET valor = EXCLUDED.valor
  RETURNING permisomoduloid INTO v_id;
  PERFORM fgrupoadminusuario(p_serie);
  PERFORM fverificaadministradores();
  RETURN v_id;
END
$$;

CREATE FUNCTION upermisomodulo(p_id integer, p_valor integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_serie text;
  v_modulo integer;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  SELECT p.serie, p.moduloid INTO v_serie, v_modulo FROM permisomodulo p WHERE p.permisomoduloid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el permiso %: nada se cambió', coalesce(p_id::text, '(ninguno)');
  END IF;
  PERFORM fverificavalorpermiso(v_modulo, p_valor);
  UPDATE permisomodulo SET valor = p_valor WHERE permisomoduloid = p_id;
  PERFORM fgrupoadminusuario(v_serie);
  PERFORM fverificaadministradores();
  RETURN p_id;
END
$$;

CREATE FUNCTION dpermisomodulo(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_serie text;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  DELETE FROM permisomodulo WHERE permisomoduloid = p_id RETURNING serie INTO v_serie;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el permiso %: nada se eliminó', coalesce(p_id::text, '(ninguno)');
  END IF;
  PERFORM fgrupoadminusuario(v_serie);
  PERFORM fverificaadministradores();
  RETURN p_id;
END
$$;

-- A user's permissions. The login reads the session user's own; another
-- user's are for the users catalogue (102).
CREATE FUNCTION spermisomodulo(p_serie text)
RETURNS TABLE(permisomoduloid integer, serie char(3), moduloid integer, valor integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- every user: the login loads the session user's own permissions
  SELECT fverificapermiso(102)
   WHERE upper(btrim(p_serie)) <> upper(coalesce(fseriesesion(), ''));
  SELECT p.permisomoduloid, p.serie, p.moduloid, p.valor FROM permisomodulo p
   WHERE p.serie = p_serie::char(3) ORDER BY p.moduloid, p.permisomoduloid
$$;

-- Completes the user's permission table: every module without a row gets
-- one with the value 0, so the user window lists all modules. Runs after a
-- new user's permission rows, so it also settles the user's place in the
-- administrators' group.
CREATE FUNCTION ipermisomoduloc(p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_nuevos integer;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  INSERT INTO permisomodulo(serie, moduloid, valor)
  SELECT p_serie, m.moduloid, 0 FROM modulo m
   WHERE NOT EXISTS (SELECT 1 FROM permisomodulo p
                      WHERE p.serie = p_serie::char(3) AND p.moduloid = m.moduloid);
  GET DIAGNOSTICS v_nuevos = ROW_COUNT;
  PERFORM fgrupoadminusuario(p_serie);
  PERFORM fverificaadministradores();
  RETURN v_nuevos;
END
$$;

-- The users catalogue. Every user gets of the others what the lists read:
-- the code and name they show, the branch and the active flag by which the
-- promoters' lists are chosen. The rest of a row (its login name, member,
-- department, cash-box account, receipt and invoice counters and the date
-- of its last password change) goes only to the session's own user (the
-- login reads it) and to holders of the users editor's module (102); for
-- the others those columns are empty.
CREATE FUNCTION susuario(p_serie text) RETURNS SETOF vusuario
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the users' codes and names every list shows; the login reads its own
  SELECT v.serie, v.sucursalid,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.clienteid END,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.departamentoid END,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.cuenta END,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.usuarioid END,
         v.nombre,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.folio END,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.factura END,
         CASE WHEN x.entero OR v.serie = x.propia THEN v.fechacambiopassword END,
         v.activo
    FROM vusuario v
   CROSS JOIN (SELECT ftienemodulo(102) AS entero,
                      coalesce(fseriesesion(), '')::char(3) AS propia) x
   WHERE p_serie IS NULL OR v.serie = p_serie::char(3)
   ORDER BY v.serie
$$;

-- Login roles of application users are created and changed only by these
-- two functions, which run as vesko_roles (the one role that holds
-- CREATEROLE) and are called only by other functions. Identifiers are
-- quoted with %I and the password with %L. Only roles that belong to
-- vesko_usuarios can be changed; the group roles, a superuser or any other
-- existing role are refused. A failing role statement is reported without
-- its text, which may hold a password. A NULL login changes the password of
-- an existing role and leaves its login as it is (a user's own password
-- change never lifts a lock).
CREATE FUNCTION fguardarolusuario(p_usuarioid text, p_password text, p_crear boolean, p_login boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_rol pg_roles%ROWTYPE;
  v_sentencia text;
BEGIN
  IF p_usuarioid IS NULL OR btrim(p_usuarioid) = '' THEN
    RAISE EXCEPTION 'No se ha especificado el UsuarioID';
  END IF;
  IF p_password IS NULL OR p_password = '' THEN
    RAISE EXCEPTION 'No se ha especificado el Password';
  END IF;
  SELECT * INTO v_rol FROM pg_roles WHERE rolname = p_usuarioid;
  IF FOUND THEN
    IF v_rol.rolsuper OR NOT pg_has_role(v_rol.oid, 'vesko_usuarios', 'MEMBER')
       OR v_rol.rolname IN ('vesko_usuarios', 'vesko_admin', 'vesko_propietario', 'vesko_roles',
                            'vesko_bloqueo') THEN
      RAISE EXCEPTION 'El usuario de base de datos % ya existe y no es un usuario del sistema', p_usuarioid;
    END IF;
    v_sentencia := format('ALTER ROLE %I WITH %s PASSWORD %L', p_usuarioid,
                          CASE WHEN p_login THEN 'LOGIN' WHEN NOT p_login THEN 'NOLOGIN' ELSE '' END,
                          p_password);
  ELSE
    v_sentencia := format('CREATE ROLE %I WITH %s PASSWORD %L IN ROLE vesko_usuarios', p_usuarioid,
                          CASE WHEN p_login THEN 'LOGIN' ELSE 'NOLOGIN' END, p_password);
  END IF;
  BEGIN
    EXECUTE v_sentencia;
  EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'No se pudo guardar el usuario de base de datos %: %', p_usuarioid, SQLERRM;
  END;
END
$$;
REVOKE EXECUTE ON FUNCTION fguardarolusuario(text, text, boolean, boolean) FROM PUBLIC;

-- Gives a user's login role its login, or takes it away. Roles that are
-- not application users (and names without a role) are left alone.
CREATE FUNCTION floginusuario(p_usuarioid text, p_login boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_usuarioid AND NOT r.rolsuper
              AND r.rolname NOT IN ('vesko_usuarios', 'vesko_admin', 'vesko_propietario', 'vesko_roles',
                                    'vesko_bloqueo')
              AND pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER')) THEN
    EXECUTE format('ALTER ROLE %I %s', p_usuarioid, CASE WHEN p_login THEN 'LOGIN' ELSE 'NOLOGIN' END);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION floginusuario(text, boolean) FROM PUBLIC;

-- Puts a user's login role into the administrators' group (vesko_admin),
-- or takes it out. Like floginusuario it runs as vesko_roles and touches
-- only application users' roles; others are left alone.
CREATE FUNCTION fadminusuario(p_usuarioid text, p_admin boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_oid oid;
BEGIN
  SELECT r.oid INTO v_oid FROM pg_roles r
   WHERE r.rolname = p_usuarioid AND NOT r.rolsuper
     AND r.rolname NOT IN ('vesko_usuarios', 'vesko_admin', 'vesko_propietario', 'vesko_roles',
                           'vesko_bloqueo')
     AND pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER');
  IF v_oid IS NULL THEN
    RETURN;
  END IF;
  IF p_admin AND NOT EXISTS (SELECT 1 FROM pg_auth_members m
                              WHERE m.roleid = 'vesko_admin'::regrole AND m.member = v_oid) THEN
    EXECUTE format('GRANT vesko_admin TO %I', p_usuarioid);
  ELSIF NOT p_admin AND EXISTS (SELECT 1 FROM pg_auth_members m
                                 WHERE m.roleid = 'vesko_admin'::regrole AND m.member = v_oid) THEN
    EXECUTE format('REVOKE vesko_admin FROM %I', p_usuarioid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fadminusuario(text, boolean) FROM PUBLIC;

-- A user's login name changed: its role goes with it (ALTER ROLE ...
-- RENAME keeps its login, its password and its groups), so the user keeps
-- its way in under the new name. When the new name already is an
-- application user's role (the users window makes it first when a
-- password is typed with the new name), that role is the user's from now
-- on and the old one loses its login and the administrators' group. A
-- session cannot rename the role it is logged in as: an administrator who
-- renames its own login types a new password with it (the window then
-- makes the new role), or asks another administrator. Like the functions
-- above it runs as vesko_roles and touches only application users' roles.
CREATE FUNCTION frenombrarolusuario(p_anterior text, p_nuevo text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_anterior oid;
BEGIN
  IF p_anterior IS NULL OR p_nuevo IS NULL OR p_anterior = p_nuevo THEN
    RETURN;
  END IF;
  SELECT r.oid INTO v_anterior FROM pg_roles r
   WHERE r.rolname = p_anterior AND NOT r.rolsuper
     AND r.rolname NOT IN ('vesko_usuarios', 'vesko_admin', 'vesko_propietario', 'vesko_roles',
                           'vesko_bloqueo')
     AND pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER');
  IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_nuevo) THEN
    IF v_anterior IS NOT NULL THEN
      EXECUTE format('ALTER ROLE %I NOLOGIN', p_anterior);
      IF EXISTS (SELECT 1 FROM pg_auth_members m
                  WHERE m.roleid = 'vesko_admin'::regrole AND m.member = v_anterior) THEN
        EXECUTE format('REVOKE vesko_admin FROM %I', p_anterior);
      END IF;
    END IF;
    RETURN;
  END IF;
  IF v_anterior IS NULL THEN
    RETURN;
  END IF;
  IF p_anterior = session_user THEN
    RAISE EXCEPTION 'No puede cambiar el UsuarioID % por % sin una contraseña nueva: es el usuario con el que trabaja. Escriba también la contraseña con la que entrará como %, o pida el cambio a otro administrador',
      p_anterior, p_nuevo, p_nuevo;
  END IF;
  BEGIN
    EXECUTE format('ALTER ROLE %I RENAME TO %I', p_anterior, p_nuevo);
  EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'No se pudo cambiar el usuario de base de datos % por %: %', p_anterior, p_nuevo, SQLERRM;
  END;
END
$$;
REVOKE EXECUTE ON FUNCTION frenombrarolusuario(text, text) FROM PUBLIC;

-- A user belongs to the administrators' group exactly when its permission
-- for the users catalogue (module 102) is 1: that permission is what lets
-- it make and change users, and the server asks for the group. Every
-- function that writes a permission or a user's login calls this after
-- it, so that 102 given by any of them makes an administrator, and taken
-- away unmakes one.
CREATE FUNCTION fgrupoadminusuario(p_serie text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_usuarioid text;
BEGIN
  SELECT u.usuarioid INTO v_usuarioid FROM usuario u WHERE u.serie = p_serie::char(3);
  IF v_usuarioid IS NULL THEN
    RETURN;
  END IF;
  PERFORM fadminusuario(v_usuarioid,
                        EXISTS (SELECT 1 FROM permisomodulo p
                                 WHERE p.serie = p_serie::char(3) AND p.moduloid = 102 AND p.valor = 1));
END
$$;
REVOKE EXECUTE ON FUNCTION fgrupoadminusuario(text) FROM PUBLIC;

-- The user row: an inactive user (activo 0) has no login; saving it
-- active gives the login back. A changed login name takes the user's role
-- along (frenombrarolusuario). A new user starts its receipt and invoice
-- counters (folio, factura) at the numbers given; from then on only the
-- functions that draw them write them (ffolioasigna, ffacturasiguiente):
-- saving the user keeps the stored counters whatever it is sent, so an
-- editor opened before the user's last receipt never turns its counter
-- back.
-- A new user's login is lower case (the login window looks for it so) and
-- its password, given by the administrator, is due at its first login
-- (the date 01/01/1900 asks for the change whatever date is sent).
-- What a user row must hold, checked before it is written so that a
-- refusal says what is wrong in words: its code, an existing branch and
-- department, a login name no other user has, a name that fits its
-- column, a cash-box account of the chart that takes postings (or none),
-- an active flag of 0 or 1, a member of the member file (or none, 0). A
-- login name the row does not have yet is one the program can make its
-- own (fverificanombrelogin). p_serie is the row's own code (the login
-- name and the member may be its own already).
CREATE FUNCTION fvalidausuario(p_serie text, p_sucursalid integer, p_clienteid integer, p_departamentoid integer,
    p_cuenta text, p_usuarioid text, p_nombre text, p_activo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_otro text;
BEGIN
  IF coalesce(btrim(p_serie), '') = '' THEN
    RAISE EXCEPTION 'No se ha especificado la Serie';
  END IF;
  IF length(btrim(p_serie)) > 3 THEN
    RAISE EXCEPTION 'La serie % tiene más de tres caracteres', btrim(p_serie);
  END IF;
  IF p_sucursalid IS NULL OR NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %: el usuario es de una sucursal registrada',
      coalesce(p_sucursalid::text, 'nula');
  END IF;
  IF p_departamentoid IS NULL
     OR NOT EXISTS (SELECT 1 FROM departamento d WHERE d.departamentoid = p_departamentoid) THEN
    RAISE EXCEPTION 'No existe el departamento %: el usuario es de un departamento registrado',
      coalesce(p_departamentoid::text, 'nulo');
  END IF;
  IF coalesce(p_usuarioid, '') = '' THEN
    RAISE EXCEPTION 'No se ha especificado el UsuarioID';
  END IF;
  IF length(p_usuarioid) > 20 THEN
    RAISE EXCEPTION 'El UsuarioID % tiene más de 20 caracteres', p_usuarioid;
  END IF;
  SELECT rtrim(u.serie) INTO v_otro FROM usuario u
   WHERE u.usuarioid = p_usuarioid AND u.serie <> p_serie::char(3);
  IF FOUND THEN
    RAISE EXCEPTION 'El UsuarioID % ya es del usuario %', p_usuarioid, v_otro;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = p_serie::char(3) AND u.usuarioid = p_usuarioid) THEN
    PERFORM fverificanombrelogin(p_usuarioid);
  END IF;
  IF coalesce(p_clienteid, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid)
     AND NOT EXISTS (SELECT 1 FROM usuario u WHERE u.serie = p_serie::char(3) AND u.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'No existe el socio %: el usuario se liga a un socio registrado, o a ninguno (0)', p_clienteid;
  END IF;
  IF p_nombre IS NULL THEN
    RAISE EXCEPTION 'No se ha especificado el Nombre';
  END IF;
  IF p_cuenta IS NULL THEN
    RAISE EXCEPTION 'No se ha especificado la Cuenta';
  END IF;
  IF length(coalesce(p_nombre, '')) > 80 THEN
    RAISE EXCEPTION 'El nombre del usuario tiene más de 80 caracteres';
  END IF;
  IF length(coalesce(p_cuenta, '')) > 40 THEN
    RAISE EXCEPTION 'La cuenta % tiene más de 40 caracteres', p_cuenta;
  END IF;
  -- The cash desk posts the user's transactions to this account: one given
  -- is in the chart and takes postings. A user who keeps no cash box may
  -- have none (the first administrator is made before there is a chart).
  IF btrim(p_cuenta) <> '' THEN
    PERFORM fverificacuentaafectable(p_cuenta, format('la cuenta de caja del usuario %s', btrim(p_serie)));
  END IF;
  IF p_activo IS NULL OR p_activo NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El usuario está activo (1) o inactivo (0), no %', coalesce(p_activo::text, 'nulo');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidausuario(text, integer, integer, integer, text, text, text, integer) FROM PUBLIC;

-- A login name the program may make a user's: not one the server keeps
-- for itself ("pg_..." and the words it reads as roles), nor the usual
-- superuser's, nor our own roles', nor any existing role that is not an
-- application user's (a superuser, a service's login): the sessions of
-- that role would otherwise act as the user.
CREATE FUNCTION fverificanombrelogin(p_usuarioid text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF p_usuarioid ~ '^pg_' OR p_usuarioid LIKE 'vesko\_%'
     OR p_usuarioid IN ('postgres', 'public', 'none', 'current_user', 'current_role', 'session_user',
                        'system_user', 'user', 'all') THEN
    RAISE EXCEPTION 'El UsuarioID % está reservado para la base de datos: escoja otro', p_usuarioid;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles r
              WHERE r.rolname = p_usuarioid
                AND (r.rolsuper OR NOT pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER'))) THEN
    RAISE EXCEPTION 'El UsuarioID % ya es un usuario de la base de datos que no es del sistema: escoja otro',
      p_usuarioid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificanombrelogin(text) FROM PUBLIC;

-- The session that calls: its server process and when it began (a process
-- number alone comes back for a later session).
CREATE FUNCTION fsesionrol(OUT p_pid integer, OUT p_inicio timestamptz)
LANGUAGE sql STABLE AS $$
  SELECT a.pid, a.backend_start FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()
$$;
REVOKE EXECUTE ON FUNCTION fsesionrol() FROM PUBLIC;

-- Notes that this session has just given the role p_usuarioid a password;
-- notes of sessions that ended go.
CREATE FUNCTION fanotacontrasenatecleada(p_usuarioid text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM rolcontrasenatecleada t
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = t.pid AND a.backend_start = t.inicio);
  INSERT INTO rolcontrasenatecleada(usuarioid, pid, inicio)
  SELECT p_usuarioid, s.p_pid, s.p_inicio FROM fsesionrol() s
  ON CONFLICT DO NOTHING;
END
$$;
REVOKE EXECUTE ON FUNCTION fanotacontrasenatecleada(text) FROM PUBLIC;

-- A user's save that gives it the login p_usuarioid, which its row did not
-- have, makes that role the user's, with whatever password the role holds.
-- A role that already exists is taken only when this session has just
-- typed its password (the users window sends it first, in the same
-- transaction); the note is spent. Otherwise the role keeps a password the
-- administrator does not know it gave (a former login left by a rename, a
-- role whose user was never saved) and whoever knows it would log in as
-- this user: refused in words. A name without a role is free: the user's
-- own role is renamed to it, or made with the password typed.
CREATE FUNCTION fverificarolajeno(p_usuarioid text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_usuarioid) THEN
    RETURN;
  END IF;
  DELETE FROM rolcontrasenatecleada t
   USING fsesionrol() s
   WHERE t.usuarioid = p_usuarioid AND t.pid = s.p_pid AND t.inicio = s.p_inicio;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El usuario de base de datos % ya existe y conserva una contraseña que este guardado no le dio: escriba la contraseña con la que el usuario entrará como %, o escoja otro UsuarioID',
      p_usuarioid, p_usuarioid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificarolajeno(text) FROM PUBLIC;

CREATE FUNCTION iusuarioc(p_serie text, p_sucursalid integer, p_clienteid integer,
    p_departamentoid integer, p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer,
    p_factura integer, p_fechacambiopassword date, p_activo integer) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fverificafechas(p_fechacambiopassword);
  p_usuarioid := lower(btrim(p_usuarioid));
  p_fechacambiopassword := DATE '1900-01-01';
  IF EXISTS (SELECT 1 FROM usuario WHERE serie = p_serie::char(3)) THEN
    RAISE EXCEPTION 'Ya existe un usuario con la serie %', p_serie;
  END IF;
  PERFORM fvalidausuario(p_serie, p_sucursalid, p_clienteid, p_departamentoid, p_cuenta, p_usuarioid, p_nombre,
                         p_activo);
  PERFORM fverificarolajeno(p_usuarioid);
  -- The counters start where the administrator says, leaving room for the
  -- next number each one draws (ffolioasigna, ffacturasiguiente).
  IF coalesce(p_folio, 0) < 0 OR coalesce(p_folio, 0) >= 2147483647 THEN
    RAISE EXCEPTION 'El folio % no es válido: va de 0 a 2147483646, para que haya un folio siguiente', p_folio;
  END IF;
  IF coalesce(p_factura, 0) < 0 OR coalesce(p_factura, 0) >= 2147483647 THEN
    RAISE EXCEPTION 'El número de factura % no es válido: va de 0 a 2147483646, para que haya una factura siguiente',
      p_factura;
  END IF;
  INSERT INTO usuario(serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio,
                      factura, fechacambiopassword, activo)
  VALUES (p_serie, p_sucursalid, coalesce(p_clienteid, 0), p_departamentoid, p_cuenta, p_usuarioid, p_nombre,
          coalesce(p_folio, 0), coalesce(p_factura, 0), p_fechacambiopassword, p_activo);
  PERFORM floginusuario(p_usuarioid, p_activo = 1);
  PERFORM fgrupoadminusuario(p_serie);
  RETURN p_serie;
END
$$;

CREATE FUNCTION uusuarioc(p_serie text, p_sucursalid integer, p_clienteid integer,
    p_departamentoid integer, p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer,
    p_factura integer, p_fechacambiopassword date, p_activo integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_anterior text;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  PERFORM fverificafechas(p_fechacambiopassword);
  p_usuarioid := lower(btrim(p_usuarioid));
  SELECT u.usuarioid INTO v_anterior FROM usuario u WHERE u.serie = p_serie::char(3) FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el usuario con la serie %', p_serie;
  END IF;
  PERFORM fvalidausuario(p_serie, p_sucursalid, p_clienteid, p_departamentoid, p_cuenta, p_usuarioid, p_nombre,
                         p_activo);
  IF v_anterior IS DISTINCT FROM p_usuarioid THEN
    PERFORM fverificarolajeno(p_usuarioid);
  END IF;
  -- The date of the last change moves only earlier (an administrator asks
  -- for a change at the next login), never later: no save extends the life
  -- of a password, nor undoes the change a new password asks for. A login
  -- name that moves to a role made with a password the administrator just
  -- gave has that password due at the next login, as a new user's.
  UPDATE usuario SET sucursalid = p_sucursalid, clienteid = coalesce(p_clienteid, 0),
         departamentoid = p_departamentoid, cuenta = p_cuenta, usuarioid = p_usuarioid,
         nombre = p_nombre,
         fechacambiopassword = CASE
           WHEN v_anterior IS DISTINCT FROM p_usuarioid
                AND EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_usuarioid) THEN DATE '1900-01-01'
           ELSE least(fechacambiopassword, coalesce(p_fechacambiopassword, fechacambiopassword)) END,
         activo = p_activo
   WHERE serie = p_serie::char(3);
  -- A new login name renames the user's role, or moves to the role of
  -- that name.
  PERFORM frenombrarolusuario(v_anterior, p_usuarioid);
  PERFORM floginusuario(p_usuarioid, p_activo = 1);
  -- Runs after the user's permission rows: the group follows module 102.
  PERFORM fgrupoadminusuario(p_serie);
  PERFORM fverificaadministradores();
  IF p_activo <> 1 THEN
    -- A user saved inactive leaves now: its open sessions end (every call
    -- checks the active flag anyway).
    PERFORM pg_terminate_backend(a.pid) FROM pg_stat_activity a
     WHERE a.usename IN (p_usuarioid, v_anterior) AND a.pid <> pg_backend_pid();
  END IF;
  RETURN p_serie;
END
$$;

-- The login role of a user: created (or taken over, when it is already an
-- application user's) with the password. The database and branch
-- arguments are part of the call's shape; every application user may
-- connect to this database through vesko_usuarios. The users window calls
-- it before the user's row (iusuarioc), in the same transaction: the role
-- gets its login only from an active user's row, which iusuarioc gives it
-- once the row is written. A role made for a user that was then refused
-- (another transaction, or psql committing each call) can log in nowhere;
-- a save of that login takes it over only from the session that types
-- its password again (fverificarolajeno).
CREATE FUNCTION iusuarioenpostgresc(p_usuarioid text, p_password text, p_bd text, p_sucursal text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificaadministrador(102);
  p_usuarioid := lower(btrim(p_usuarioid));
  PERFORM fverificanombrelogin(p_usuarioid);
  PERFORM fguardarolusuario(p_usuarioid, p_password, true,
                            EXISTS (SELECT 1 FROM usuario u WHERE u.usuarioid = p_usuarioid AND u.activo = 1));
  PERFORM fanotacontrasenatecleada(p_usuarioid);
  RETURN 1;
END
$$;

-- A password the administrator gives is changed by its user at the next
-- login. The role logs in only as an active user's (a new password lifts
-- a lock); a name no user has yet gets its login from the save that
-- gives a user that name.
CREATE FUNCTION uusuarioenpostgresc(p_usuarioid text, p_password text, p_bd text, p_sucursal text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificaadministrador(102);
  p_usuarioid := lower(btrim(p_usuarioid));
  PERFORM fverificanombrelogin(p_usuarioid);
  UPDATE usuario SET fechacambiopassword = DATE '1900-01-01' WHERE usuarioid = p_usuarioid;
  PERFORM fguardarolusuario(p_usuarioid, p_password, false,
                            EXISTS (SELECT 1 FROM usuario u WHERE u.usuarioid = p_usuarioid AND u.activo = 1));
  PERFORM fanotacontrasenatecleada(p_usuarioid);
  RETURN 1;
END
$$;

-- Deleting a user removes its row and permissions and takes the login away
-- from its role (the role may own history, so it is not dropped).
CREATE FUNCTION dusuario(p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_login text;
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fbloqueaadministradores(true);
  DELETE FROM usuario WHERE serie = p_serie::char(3) RETURNING usuarioid INTO v_login;
  IF v_login IS NOT NULL THEN
    PERFORM floginusuario(v_login, false);
    PERFORM fadminusuario(v_login, false);
  END IF;
  PERFORM fverificaadministradores();
  RETURN 1;
END
$$;
-- No window deletes a user: a user leaves by being saved inactive, which
-- keeps who did what. Maintenance only.
REVOKE EXECUTE ON FUNCTION dusuario(text) FROM PUBLIC;

-- The code of a login name: the session's own (the login asks it), or any
-- for the users editor's module; login names are not for every user.
CREATE FUNCTION fbuscaserie(p_usuarioid text) RETURNS TABLE(serie char(3))
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- every user: the login turns the typed login name into the user's code
  SELECT u.serie FROM usuario u
   WHERE u.usuarioid = p_usuarioid AND (u.usuarioid = session_user::text OR ftienemodulo(102))
$$;

-- The next free three-character user code: 001, 002, ...
CREATE FUNCTION fseriesiguiente() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(102);
  SELECT lpad(n::text, 3, '0') FROM generate_series(1, 999) n
   WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE serie = lpad(n::text, 3, '0')::char(3))
   ORDER BY n LIMIT 1
$$;

-- The user's next receipt folio, as shown at the cash desk: the code and
-- the number that follows the last one issued. The session's own only: a
-- teller reads no other user's counter.
CREATE FUNCTION sfoliosiguiente(p_serie text) RETURNS TABLE(folio text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 312);
  SELECT rtrim(u.serie) || '-' || (u.folio::bigint + 1)::text FROM usuario u
   WHERE u.serie = fverificaserie(p_serie)::char(3)
$$;

-- Draws the user's next invoice number; the row lock serialises two cash
-- desks of the same user. A counter at the highest number has no next one.
CREATE FUNCTION ffacturasiguiente(p_serie text) RETURNS TABLE(factura integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_serie text;
  v_numero integer;
BEGIN
  PERFORM fverificapermiso(312);
  v_serie := fverificaserie(p_serie);
  UPDATE usuario u SET factura = u.factura + 1 WHERE u.serie = v_serie::char(3) AND u.factura < 2147483647
  RETURNING u.factura INTO v_numero;
  IF NOT FOUND THEN
    IF EXISTS (SELECT 1 FROM usuario u WHERE u.serie = v_serie::char(3)) THEN
      RAISE EXCEPTION 'Las facturas del usuario % llegaron al numero mas alto (2147483647): no hay factura siguiente',
        rtrim(v_serie);
    END IF;
    RETURN;
  END IF;
  RETURN QUERY SELECT v_numero;
END
$$;
