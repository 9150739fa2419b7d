-- Whether the caller is a superuser: loading and maintenance, which every
-- check below lets through. These checks run at every guarded call, so they
-- are PL/pgSQL, which keeps their plans for the session (a SQL function with
-- a subquery is not inlined, and is planned again at every call).
CREATE FUNCTION fsuperusuario() RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper);
END
$$;
REVOKE EXECUTE ON FUNCTION fsuperusuario() FROM PUBLIC;

-- Whether the session's user is active and its permissions hold one of the
-- modules, whatever its session (ftienemodulo below also asks the session).
CREATE FUNCTION fusuariotienemodulo(VARIADIC p_modulos integer[]) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN EXISTS (SELECT 1 FROM usuario u JOIN permisomodulo p ON p.serie = u.serie
                  WHERE u.usuarioid = session_user::text AND u.activo = 1
                    AND p.moduloid = ANY (p_modulos) AND p.valor = 1);
END
$$;
REVOKE EXECUTE ON FUNCTION fusuariotienemodulo(integer[]) FROM PUBLIC;

-- Judges the calling session by the sessions per user (parametrosesion; a
-- branch without a row admits 2): the login role may hold at most that many
-- admitted sessions on this database, this one included. Only sessions
-- admitted count: a live process whose row here says admitted (a row left
-- by an ended process whose number came back is older than the process). A
-- session refused (a reconnection the login turned away, left open until
-- its program's next call) or not judged yet (psql before its first
-- guarded call, a program between connecting and its login) takes no
-- place: it gets nothing a module guards until it is judged and admitted,
-- and it is judged against the admitted ones then. Judgments of one login
-- role wait for each other (a lock until the judging transaction ends), so
-- that two sessions judged at once cannot both take the last place. A
-- session judged without a
-- login (p_sucursalid NULL) is held to its user's own branch's number. A
-- login is held to the lower of the branch it names and the user's own
-- branch, so that naming another branch is no way past the user's limit;
-- a login that names a branch that does not exist is refused. The session
-- is registered (rows of sessions that ended are dropped first) with the
-- branch it named (0 without a login or when the branch does not exist, so
-- fsucursalsesion falls back to the user's) and the answer, which stands
-- until the session is judged again; a refusal is registered only when
-- p_registrarechazo says so (the login's).
CREATE FUNCTION fadmitesesion(p_sucursalid integer, p_serie text, p_registrarechazo boolean) RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_sesiones integer;
  v_propia   integer;
  v_limite   integer;
  v_existe   boolean := true;
  v_admitida boolean;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('fadmitesesion'), hashtext(session_user::text));
  DELETE FROM sesionactividad a
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity s WHERE s.pid = a.pid);
  SELECT 1 + count(*) INTO v_sesiones
    FROM sesionactividad a JOIN pg_stat_activity s ON s.pid = a.pid
   WHERE a.admitida AND a.pid <> pg_backend_pid()
     AND s.usename = session_user AND s.datname = current_database()
     AND s.backend_type = 'client backend' AND a.inicio >= s.backend_start;
  SELECT u.sucursalid INTO v_propia FROM usuario u WHERE u.usuarioid = session_user::text;
  SELECT min(coalesce(p.sesionesporusuario, 2)) INTO v_limite
    FROM (SELECT v_propia AS sucursalid UNION SELECT p_sucursalid) b
    LEFT JOIN parametrosesion p ON p.sucursalid = b.sucursalid
   WHERE b.sucursalid IS NOT NULL;
  IF p_sucursalid IS NOT NULL THEN
    v_existe := EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid);
  END IF;
  v_admitida := v_existe AND v_sesiones <= coalesce(v_limite, 2);
  IF NOT v_admitida AND NOT p_registrarechazo THEN
    RETURN false;
  END IF;
  INSERT INTO sesionactividad(pid, usuarioid, serie, sucursalid, admitida)
  VALUES (pg_backend_pid(), session_user, coalesce(p_serie, ''),
          CASE WHEN v_existe THEN coalesce(p_sucursalid, 0) ELSE 0 END, v_admitida)
  ON CONFLICT (pid) DO UPDATE
     SET usuarioid = EXCLUDED.usuarioid, serie = EXCLUDED.serie, sucursalid = EXCLUDED.sucursalid,
         admitida = EXCLUDED.admitida, inicio = now(), ultima = now();
  RETURN v_admitida;
END
$$;
REVOKE EXECUTE ON FUNCTION fadmitesesion(integer, text, boolean) FROM PUBLIC;

-- Whether the calling session may have what a module guards: the login
-- (flogin) admitted it. A session the login refused (past the branch's
-- sessions per user) gets nothing a module guards until a later login of
-- the same session admits it. A session nobody judged yet (psql, a script,
-- a client that skipped the login's question) is judged at its first
-- guarded call as the login would judge it, at its user's branch: leaving
-- the login out gives no more sessions than the branch allows. Only its
-- admission is kept: refused, it is judged again at its next call. A row left
-- by an ended session whose process number came back belongs to no one:
-- it was written before this process started.
CREATE FUNCTION fsesionadmitida() RETURNS boolean
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_admitida boolean;
BEGIN
  SELECT a.admitida INTO v_admitida FROM sesionactividad a
   WHERE a.pid = pg_backend_pid() AND a.usuarioid = session_user::text
     AND a.inicio >= (SELECT s.backend_start FROM pg_stat_get_activity(pg_backend_pid()) s);
  IF v_admitida IS NOT NULL THEN
    RETURN v_admitida;
  END IF;
  RETURN fadmitesesion(NULL, fseriesesion(), false);
END
$$;
REVOKE EXECUTE ON FUNCTION fsesionadmitida() FROM PUBLIC;

-- Whether the caller is an active user holding one of the modules, in a
-- session the login admitted (superusers hold them all): the permission
-- check below, and the rules that widen what a function allows, like the
-- cash desk's date.
CREATE FUNCTION ftienemodulo(VARIADIC p_modulos integer[]) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (fusuariotienemodulo(VARIADIC p_modulos) AND fsesionadmitida()) OR fsuperusuario();
END
$$;
REVOKE EXECUTE ON FUNCTION ftienemodulo(integer[]) FROM PUBLIC;

-- The one permission check on the server. Every function that application
-- users may execute and that writes starts with it, listing the modules of
-- every menu option whose windows call it (scripts/permisos works them out
-- from the menu and the windows' calls, and the tests hold the two
-- together):
--
--   PERFORM fverificapermiso(301, 401);     -- plpgsql
--   SELECT fverificapermiso(301, 401);      -- sql
--
-- The caller (session_user) must be an active user holding at least one of
-- the modules. A superuser passes (loading, maintenance). A refusal is
-- SQLSTATE 42501 (insufficient_privilege) with the permission gate's own
-- words, so the program and the tests tell it from a business error. The
-- active flag is read at every call: a user saved inactive is refused at
-- its next call, even in a session opened before. A session the login did
-- not admit is refused too, saying so (fsesionadmitida).
CREATE FUNCTION fverificapermiso(VARIADIC p_modulos integer[]) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF ftienemodulo(VARIADIC p_modulos) THEN
    RETURN;
  END IF;
  IF fusuariotienemodulo(VARIADIC p_modulos) THEN
    RAISE EXCEPTION 'DEMASIADAS SESIONES EN LA BASE DE DATOS: esta sesión no fue admitida; cierre otra sesión e inicie de nuevo'
      USING ERRCODE = 'insufficient_privilege',
            DETAIL = format('Usuario %s; sesiones por usuario de la sucursal agotadas', session_user);
  END IF;
  RAISE EXCEPTION 'No tiene acceso a la opción !!!'
    USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('Usuario %s; módulos que la abren: %s', session_user, array_to_string(p_modulos, ', '));
END
$$;
REVOKE EXECUTE ON FUNCTION fverificapermiso(integer[]) FROM PUBLIC;

-- User management: the module, and membership of vesko_admin.
CREATE FUNCTION fverificaadministrador(p_moduloid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN;
  END IF;
  IF NOT pg_has_role(session_user, 'vesko_admin', 'MEMBER') THEN
    RAISE EXCEPTION 'Solo un administrador del sistema puede cambiar usuarios y permisos'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  PERFORM fverificapermiso(p_moduloid);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaadministrador(integer) FROM PUBLIC;

-- The few functions every active user needs whatever its modules (opening
-- a session, its own password, its own notices). Each says why on the line
-- that calls this:
--
--   PERFORM fverificausuario();  -- every user: <why>
CREATE FUNCTION fverificausuario() RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM usuario u WHERE u.usuarioid = session_user::text AND u.activo = 1)
     OR fsuperusuario() THEN
    RETURN;
  END IF;
  RAISE EXCEPTION 'Su usuario no está activo en el sistema'
    USING ERRCODE = 'insufficient_privilege';
END
$$;
REVOKE EXECUTE ON FUNCTION fverificausuario() FROM PUBLIC;

-- ---------------------------------------------------------------- the acting user

-- The session user's series (its three-character code), NULL for a
-- superuser without a user row.
CREATE FUNCTION fseriesesion() RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT rtrim(u.serie) FROM usuario u WHERE u.usuarioid = session_user::text AND u.activo = 1);
END
$$;
REVOKE EXECUTE ON FUNCTION fseriesesion() FROM PUBLIC;

-- The series a function records as the one who acted: always the session
-- user's. The argument the client sends (its own code) may be empty or the
-- session's; any other code is refused with 42501: nobody records work,
-- consumes folios or draws invoices in another user's name.
--
-- An update passes p_guardada, the creator the row already holds (NULL when
-- the row does not exist). The client sends back the code it loaded, so the
-- stored creator is accepted as an argument too, but whatever the argument
-- the answer is the stored creator (the session's when the row holds none):
-- an update keeps who created the row, and no argument can put a name into
-- it. Who made the change is the session's (fseriesesion), which is what
-- the logs of changes record. A superuser (loading, maintenance) records
-- the code it passes.
CREATE FUNCTION fverificaserie(p_serie text, p_guardada text DEFAULT NULL) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sesion   text := fseriesesion();
  v_dada     text := nullif(btrim(coalesce(p_serie, '')), '');
  v_guardada text := nullif(btrim(coalesce(p_guardada, '')), '');
BEGIN
  IF v_sesion IS NULL THEN
    IF fsuperusuario() THEN
      RETURN coalesce(p_serie, '');
    END IF;
    RAISE EXCEPTION 'Su usuario no está activo en el sistema' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF v_dada IS NOT NULL AND upper(v_dada) <> upper(v_sesion)
     AND (v_guardada IS NULL OR upper(v_dada) <> upper(v_guardada)) THEN
    RAISE EXCEPTION 'La operación viene a nombre del usuario % y la sesión es del usuario %: nadie registra a nombre de otro',
      v_dada, v_sesion
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN coalesce(v_guardada, v_sesion);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaserie(text, text) FROM PUBLIC;

-- The branch of the session: the one its login named (flogin), else the
-- user's own branch. NULL for a superuser without either.
CREATE FUNCTION fsucursalsesion() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN coalesce(
    (SELECT nullif(a.sucursalid, 0) FROM sesionactividad a
      WHERE a.pid = pg_backend_pid() AND a.usuarioid = session_user::text),
    (SELECT u.sucursalid FROM usuario u WHERE u.usuarioid = session_user::text));
END
$$;
REVOKE EXECUTE ON FUNCTION fsucursalsesion() FROM PUBLIC;
