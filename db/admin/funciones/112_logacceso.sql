-- The permission of a user for a module: 1 allows. An inactive user gets no
-- row; a session the login refused gets 0. Every question is logged with the session's login role, the module
-- ("number description") and 1 or 0, except module 807: the main window
-- asks it on its own every few minutes (the collection alerts), which is
-- not an access.
CREATE FUNCTION fpermisomodulo(p_serie text, p_moduloid integer) RETURNS TABLE(valor integer)
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_valor integer;
  v_hay   boolean;
BEGIN
  PERFORM fverificausuario();  -- every user: the permission gate's own question about the caller
  p_serie := fverificaserie(p_serie);
  SELECT p.valor INTO v_valor FROM permisomodulo p JOIN usuario u ON u.serie = p.serie
   WHERE p.serie = p_serie::char(3) AND p.moduloid = p_moduloid AND u.activo = 1;
  v_hay := FOUND;
  -- A session the login refused opens no option, as the server refuses it
  -- what the option's functions guard.
  IF v_valor = 1 AND NOT fsuperusuario() AND NOT fsesionadmitida() THEN
    v_valor := 0;
  END IF;
  IF p_moduloid IS DISTINCT FROM 807 THEN
    INSERT INTO logacceso(serie, usuarioid, modulo, acceso)
    SELECT left(coalesce(p_serie, ''), 3), session_user,
           coalesce(p_moduloid::text, '') || ' ' || coalesce(m.descripcion, ''),
           CASE WHEN v_valor = 1 THEN 1 ELSE 0 END
      FROM (SELECT 1) x LEFT JOIN modulo m ON m.moduloid = p_moduloid;
  END IF;
  IF v_hay THEN
    valor := v_valor;
    RETURN NEXT;
  END IF;
END
$$;

-- The access log of a user between two days, both included, oldest first:
-- the user (login role and name), the date and time (dd/mm/yyyy hh:mi:ss),
-- the module and 1 when the access was allowed. Only for the
-- administrators who keep the users catalogue.
CREATE FUNCTION rlogacceso(p_serie text, p_desde date, p_hasta date)
RETURNS TABLE(usuario text, fecha text, modulo text, acceso integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificaadministrador(102);
  PERFORM fverificafechas(p_desde, p_hasta);
  RETURN QUERY
  SELECT btrim(l.usuarioid || ' ' || coalesce(u.nombre, '')), to_char(l.fecha, 'DD/MM/YYYY HH24:MI:SS'),
         l.modulo, l.acceso
    FROM logacceso l LEFT JOIN usuario u ON u.usuarioid = l.usuarioid
   WHERE l.serie = p_serie::char(3)
     AND l.fecha >= p_desde AND l.fecha < p_hasta + 1
   ORDER BY l.fecha, l.logaccesoid;
END
$$;
