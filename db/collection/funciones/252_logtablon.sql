CREATE FUNCTION tlogtablon() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_serie      char(3) := '';
  v_sucursalid integer := 0;
BEGIN
  -- Who changed the notice is the session's user (a session that never
  -- logged in through the program still has one); the branch is the one
  -- its login named. A superuser (loading, maintenance) is named by its
  -- program login, if any.
  v_serie := coalesce(fseriesesion(),
                      CASE WHEN fsuperusuario() THEN coalesce((SELECT a.serie FROM sesionactividad a
                                                                WHERE a.pid = pg_backend_pid()), '') END,
                      left(session_user::text, 3));
  v_sucursalid := coalesce(fsucursalsesion(), 0);
  INSERT INTO logtablon(tablonid, serie, sucursalid, seriealta, fechatablon, texto, vigente,
                        fechavencimiento, acepto, tipotablonid)
  VALUES (NEW.tablonid, coalesce(v_serie, ''), coalesce(v_sucursalid, 0), NEW.serie, NEW.fechatablon,
          NEW.texto, NEW.vigente, NEW.fechavencimiento, NEW.acepto, coalesce(NEW.tipotablonid, 0));
  RETURN NULL;
END
$$;

CREATE TRIGGER tablon_log AFTER INSERT OR UPDATE ON tablon
  FOR EACH ROW EXECUTE FUNCTION tlogtablon();

-- The log of one notice, oldest first, as the log window shows it: the
-- time of the change (dd/mm/yyyy hh:mi:ss), who changed it, the branch,
-- the notice's gestor and date, its text, "1"/"0" in force, its expiry
-- date, "1"/"0" accepted and its type.
CREATE FUNCTION slogtablon(p_tablonid integer)
RETURNS TABLE(fechahora text, serie text, sucursal text, seriealta text, fechaalta text, texto text,
              vigente text, fechavencimiento text, acepto text, tipo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(802);
  SELECT to_char(l.fecha, 'DD/MM/YYYY HH24:MI:SS'), rtrim(l.serie), coalesce(s.nombre, l.sucursalid::text),
         rtrim(l.seriealta), to_char(l.fechatablon, 'DD/MM/YYYY'), l.texto::text, l.vigente::text,
         to_char(l.fechavencimiento, 'DD/MM/YYYY'), l.acepto::text,
         coalesce(t.descripcion, l.tipotablonid::text)
    FROM logtablon l
    LEFT JOIN sucursal s ON s.sucursalid = l.sucursalid
    LEFT JOIN tipotablon t ON t.tipotablonid = l.tipotablonid
   WHERE l.tablonid = p_tablonid
   ORDER BY l.logtablonid
$$;
