-- Whether the caller is a superuser: loading and maintenance, which every
-- check below lets through.
CREATE FUNCTION fsuperusuario() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper)
$$;
REVOKE EXECUTE ON FUNCTION fsuperusuario() FROM PUBLIC;

-- Whether the caller is an active user holding one of the modules
-- (superusers hold them all): the permission check below, and the rules
-- that widen what a function allows, like the cash desk's date.
CREATE FUNCTION ftienemodulo(VARIADIC p_modulos integer[]) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN EXISTS (SELECT 1 FROM usuario u JOIN permisomodulo p ON p.serie = u.serie
                  WHERE u.usuarioid = session_user::text AND u.activo = 1
                    AND p.moduloid = ANY (p_modulos) AND p.valor = 1)
      OR fsuperusuario();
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
-- its next call, even in a session opened before.
CREATE FUNCTION fverificapermiso(VARIADIC p_modulos integer[]) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF ftienemodulo(VARIADIC p_modulos) THEN
    RETURN;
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
