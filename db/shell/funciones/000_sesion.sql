-- The session: the checks the login makes after connecting (client version,
-- workstation date, sessions admitted), the password's age and its change,
-- the user's inactivity, the lock after too many failed logins and the
-- collection alerts the main window shows.
-- The role through which a client locks a user after too many refused
-- logins. It may only execute the lock function below; its password is set
-- by whoever installs the system (scripts/run) and handed to the clients
-- in their configuration, never written in the program.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_bloqueo') THEN
    CREATE ROLE vesko_bloqueo NOLOGIN;
  END IF;
END
$$;

-- 1 when the server accepts the client's version: the branch's version when
-- the branch names one, otherwise the version of the loaded database.
CREATE FUNCTION fversionvalida(p_sucursalid integer, p_version text) RETURNS TABLE(valida integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- every user: the login asks whether the branch accepts this version
  SELECT CASE WHEN coalesce(nullif(btrim((SELECT s.version FROM sucursal s
                                           WHERE s.sucursalid = p_sucursalid)), ''),
                            (SELECT v.version FROM vesko_version v ORDER BY v.cargada DESC LIMIT 1))
                   = btrim(p_version)
              THEN 1 ELSE 0 END
$$;

-- 1 when the workstation's date (yyyy-mm-dd, or dd/mm/yyyy: ffechatexto) is
-- the server's date; 0 when it differs or is not a date (the login's
-- question gets an answer, not a refusal).
CREATE FUNCTION serverdate(p_fecha text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificausuario();  -- every user: the login compares the workstation's date with the server's
  BEGIN
    RETURN CASE WHEN ffechatexto(p_fecha) = current_date THEN 1 ELSE 0 END;
  EXCEPTION WHEN invalid_parameter_value THEN
    RETURN 0;
  END;
END
$$;

-- Registers the calling session and answers 1 when the server admits it:
-- the login role may hold at most the branch's number of sessions on this
-- database (this one included; fadmitesesion). A session it refuses gets
-- nothing a module guards afterwards (fsesionadmitida), whatever the client
-- does with the answer. The login and its answer go to the access log.
CREATE FUNCTION flogin(p_sucursalid integer, p_serie text) RETURNS TABLE(admitida integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM fverificausuario();  -- every user: opening its own session
  p_serie := fverificaserie(p_serie);
  admitida := CASE WHEN fadmitesesion(coalesce(p_sucursalid, 0), p_serie, true) THEN 1 ELSE 0 END;
  INSERT INTO logacceso(serie, usuarioid, modulo, acceso)
  VALUES (left(coalesce(p_serie, ''), 3), session_user, 'INGRESO AL SISTEMA', admitida);
  RETURN NEXT;
END
$$;

-- The client reports that its user did something since the last report.
CREATE FUNCTION factividad() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM fverificausuario();  -- every user: its own session's last activity
  UPDATE sesionactividad SET ultima = now() WHERE pid = pg_backend_pid();
  IF NOT FOUND THEN
    INSERT INTO sesionactividad(pid, usuarioid) VALUES (pg_backend_pid(), session_user);
  END IF;
  RETURN 1;
END
$$;

-- Whole minutes since the calling session's user last did something, and
-- the branch's limit of idle minutes. A branch without a limit (0) never
-- closes a session: its limit is the largest integer.
CREATE FUNCTION sinactividad(p_serie text, p_sucursalid integer)
RETURNS TABLE(minutos integer, limite integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_ultima timestamptz;
  v_limite integer;
BEGIN
  PERFORM fverificausuario();  -- every user: the frame's timer asks about its own session's inactivity
  SELECT a.ultima INTO v_ultima FROM sesionactividad a WHERE a.pid = pg_backend_pid();
  IF v_ultima IS NULL THEN
    SELECT s.backend_start INTO v_ultima FROM pg_stat_activity s WHERE s.pid = pg_backend_pid();
  END IF;
  SELECT s.minutosinactividad INTO v_limite FROM sucursal s WHERE s.sucursalid = p_sucursalid;
  minutos := floor(extract(epoch FROM now() - coalesce(v_ultima, now())) / 60)::integer;
  limite := CASE WHEN coalesce(v_limite, 0) > 0 THEN v_limite ELSE 2147483647 END;
  RETURN NEXT;
END
$$;

-- The password's age in days and the age at which the branch asks for a
-- change; a branch that asks for none (0) answers the largest integer. A
-- password never changed (the date 01/01/1900, as the installation leaves
-- the first administrator's) is due at once, whatever the branch says. It
-- answers for the session's own user only: another user's key is refused.
CREATE FUNCTION scambiopassword(p_serie text, p_sucursalid integer)
RETURNS TABLE(dias integer, diascambio integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- every user: the frame asks whether its own password is due
  SELECT (current_date - u.fechacambiopassword)::integer,
         CASE WHEN u.fechacambiopassword <= DATE '1900-01-01' THEN 0
              WHEN coalesce(s.diascambiopassword, 0) > 0 THEN s.diascambiopassword
              ELSE 2147483647 END
    FROM (SELECT fverificaserie(p_serie) AS serie) v
    JOIN usuario u ON u.serie = v.serie::char(3)
    LEFT JOIN sucursal s ON s.sucursalid = p_sucursalid
$$;

-- A user changes the password of their own login role: the new one given
-- twice the same, at least 6 characters and different from the current
-- one. Records the date of the change.
--
-- The current password is not checked here: the client proves it first by
-- the server's own authentication (a short second connection with it), so
-- the comparison honours the server's normalisation of passwords. A login
-- role may always change its own password in PostgreSQL, so a check here
-- would guard nothing more. The passwords reach this function as bind
-- parameters, never inside the statement's text, and the role statement
-- is never reported with its text.
--
-- A user locked after too many refused logins (its role without LOGIN
-- while the user is active) cannot change its password from a session it
-- still had open: only the administrator's save of the user lifts the
-- lock. The change itself never touches the role's login, so a lock that
-- lands while it runs holds too.
CREATE FUNCTION ucambiopasswordc(p_sucursalid integer, p_serie text, p_actual text, p_nueva text,
                                 p_confirmacion text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_rol text;
BEGIN
  PERFORM fverificausuario();  -- every user: its own password, also when the login forces a change
  p_serie := fverificaserie(p_serie);
  SELECT u.usuarioid INTO v_rol FROM usuario u WHERE u.serie = p_serie::char(3) AND u.activo = 1;
  IF v_rol IS NULL THEN
    RAISE EXCEPTION 'El usuario % no existe o no está activo', btrim(p_serie);
  END IF;
  IF v_rol <> session_user THEN
    RAISE EXCEPTION 'Solo puede cambiar la contraseña de su propio usuario';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = v_rol AND r.rolcanlogin) THEN
    RAISE EXCEPTION 'El usuario % está bloqueado: solo el administrador puede desbloquearlo', v_rol
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF coalesce(p_nueva, '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la contraseña nueva';
  END IF;
  IF p_nueva IS DISTINCT FROM p_confirmacion THEN
    RAISE EXCEPTION 'La contraseña nueva y su confirmación no coinciden';
  END IF;
  IF length(p_nueva) < 6 THEN
    RAISE EXCEPTION 'La contraseña nueva debe tener al menos 6 caracteres';
  END IF;
  IF p_nueva = p_actual THEN
    RAISE EXCEPTION 'La contraseña nueva debe ser distinta de la actual';
  END IF;
  PERFORM fguardarolusuario(v_rol, p_nueva, false, NULL);
  UPDATE usuario SET fechacambiopassword = current_date WHERE serie = p_serie::char(3);
  RETURN 1;
END
$$;

-- Locks the login of a system user after too many refused logins (its role
-- loses LOGIN; saving the user with a new password in the users catalogue
-- gives it back). Roles that are not system users (a superuser, a service,
-- a name that does not exist) are left alone, and so are administrators
-- (members of vesko_admin): locking them out could leave nobody to unlock
-- the others. Every request is recorded. Only vesko_bloqueo may call it.
-- It takes the administrators' lock: a user made an administrator at that
-- moment is either left alone or, locked first, not counted as one.
CREATE FUNCTION uusuarioenpostgresbloqueacontrasena(p_usuarioid text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM fbloqueaadministradores(false);
  IF EXISTS (SELECT 1 FROM pg_roles r
              WHERE r.rolname = p_usuarioid AND NOT r.rolsuper
                AND r.rolname NOT IN ('vesko_usuarios', 'vesko_admin', 'vesko_bloqueo')
                AND pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER')
                AND NOT pg_has_role(r.oid, 'vesko_admin', 'MEMBER')) THEN
    PERFORM floginusuario(p_usuarioid, false);
    INSERT INTO bloqueousuario(usuarioid, bloqueado) VALUES (p_usuarioid, true);
    RETURN 1;
  END IF;
  INSERT INTO bloqueousuario(usuarioid, bloqueado) VALUES (left(coalesce(p_usuarioid, ''), 200), false);
  RETURN 0;
END
$$;
REVOKE EXECUTE ON FUNCTION uusuarioenpostgresbloqueacontrasena(text) FROM PUBLIC;
