-- What application users may do. Loaded after every table and function.
--
-- The rule (it covers every function written in db/ without ceremony):
--   - every table, view and sequence belongs to vesko_propietario, a role
--     that cannot log in; vesko_usuarios (and PUBLIC) hold no privilege on
--     any of them;
--   - every function belongs to vesko_propietario too. A function that
--     application users call becomes SECURITY DEFINER with the search path
--     fixed to "public, pg_temp" (unless it fixes one itself), and only
--     vesko_usuarios may execute it;
--   - a helper that only other functions call (per-row arithmetic, text
--     helpers, the steps of a process) says so in its own file with
--     REVOKE EXECUTE ON FUNCTION ... FROM PUBLIC right after it: it keeps
--     running with its caller's rights (cheap, and a SQL helper stays
--     inlinable), and nobody else may execute it;
--   - trigger functions are not callable and stay as they are.
-- Inside a function the caller is session_user, never current_user.
DO $$
DECLARE
  f          record;
  v_internas oid[];
BEGIN
  -- Helpers marked in their files: EXECUTE already revoked from PUBLIC.
  SELECT coalesce(array_agg(p.oid), '{}') INTO v_internas
    FROM pg_proc p
   WHERE p.pronamespace = 'public'::regnamespace
     AND p.proacl IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM aclexplode(p.proacl) a
                      WHERE a.grantee = 0 AND a.privilege_type = 'EXECUTE');

  FOR f IN
    SELECT c.oid::regclass AS objeto, c.relkind
      FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
     ORDER BY c.oid
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO vesko_propietario',
                   CASE f.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                  WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, f.objeto);
  END LOOP;
  -- Sequences that no column owns (a column's sequence moved with its table).
  FOR f IN
    SELECT c.oid::regclass AS objeto FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'S'
       AND c.relowner <> 'vesko_propietario'::regrole
     ORDER BY c.oid
  LOOP
    EXECUTE format('ALTER SEQUENCE %s OWNER TO vesko_propietario', f.objeto);
  END LOOP;

  FOR f IN
    SELECT p.oid, p.oid::regprocedure AS firma, p.prokind, p.prosecdef,
           p.prorettype = 'trigger'::regtype AS disparador,
           EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search\_path=%') AS con_ruta
      FROM pg_proc p
     WHERE p.pronamespace = 'public'::regnamespace
       AND p.prokind IN ('f', 'p')
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass
                          AND d.objid = p.oid AND d.deptype = 'e')
     ORDER BY p.oid
  LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO vesko_propietario', f.firma);
    EXECUTE format('REVOKE ALL ON ROUTINE %s FROM PUBLIC', f.firma);
    IF f.disparador THEN
      CONTINUE;
    END IF;
    IF NOT f.oid = ANY (v_internas) THEN
      EXECUTE format('ALTER ROUTINE %s SECURITY DEFINER', f.firma);
      EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO vesko_usuarios', f.firma);
    END IF;
    IF (f.prosecdef OR NOT f.oid = ANY (v_internas)) AND NOT f.con_ruta THEN
      EXECUTE format('ALTER ROUTINE %s SET search_path = public, pg_temp', f.firma);
    END IF;
  END LOOP;

  -- Creating and changing login roles: only these functions, as
  -- vesko_roles; the functions of vesko_propietario call them.
  ALTER FUNCTION fguardarolusuario(text, text, boolean, boolean) OWNER TO vesko_roles;
  ALTER FUNCTION floginusuario(text, boolean) OWNER TO vesko_roles;
  ALTER FUNCTION fadminusuario(text, boolean) OWNER TO vesko_roles;
  ALTER FUNCTION frenombrarolusuario(text, text) OWNER TO vesko_roles;
  GRANT EXECUTE ON FUNCTION fguardarolusuario(text, text, boolean, boolean) TO vesko_propietario;
  GRANT EXECUTE ON FUNCTION floginusuario(text, boolean) TO vesko_propietario;
  GRANT EXECUTE ON FUNCTION fadminusuario(text, boolean) TO vesko_propietario;
  GRANT EXECUTE ON FUNCTION frenombrarolusuario(text, text) TO vesko_propietario;

  -- The session functions count and list the server's sessions
  -- (pg_stat_activity shows other roles' sessions only to this group).
  GRANT pg_read_all_stats TO vesko_propietario;
  -- Saving a user inactive ends its open sessions.
  GRANT pg_signal_backend TO vesko_propietario;
  -- Administrators see every connection's address in "Conexiones activas";
  -- for anyone else the server hides other sessions' addresses.
  GRANT pg_read_all_stats TO vesko_admin;

  -- The auditor's invariants (db/auditoria) are the owner's, as every
  -- function: no application user runs them, whatever the schema's usage.
  FOR f IN
    SELECT p.oid::regprocedure AS firma FROM pg_proc p
     WHERE p.pronamespace = 'auditoria'::regnamespace
     ORDER BY p.oid
  LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO vesko_propietario', f.firma);
    EXECUTE format('REVOKE ALL ON ROUTINE %s FROM PUBLIC', f.firma);
  END LOOP;
  ALTER SCHEMA auditoria OWNER TO vesko_propietario;

  -- Branch schemas are created by the branch functions; every user may
  -- connect to the database.
  EXECUTE format('GRANT CREATE ON DATABASE %I TO vesko_propietario', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO vesko_usuarios', current_database());
END
$$;

-- Large objects. Users store a file only into the object flargeobjectnuevo
-- gives them (lo_open, lowrite and lo_close stay theirs for that, also
-- through the client library's fast path) and read one only through
-- flargeobjectlee: the server's functions that create an object or read one
-- are taken from PUBLIC in this database, and given back to the owner of the
-- functions that need them.
REVOKE EXECUTE ON FUNCTION pg_catalog.lo_create(oid), pg_catalog.lo_creat(integer),
                           pg_catalog.lo_from_bytea(oid, bytea),
                           pg_catalog.lo_import(text), pg_catalog.lo_import(text, oid),
                           pg_catalog.lo_get(oid), pg_catalog.lo_get(oid, bigint, integer),
                           pg_catalog.loread(integer, integer), pg_catalog.lo_export(oid, text)
  FROM PUBLIC;
GRANT EXECUTE ON FUNCTION pg_catalog.lo_create(oid), pg_catalog.lo_get(oid) TO vesko_propietario;
-- Objects stored before: a right left to a user or to every user (stored
-- files used to be readable by all) goes; only the owner keeps its own.
-- No object is half stored while the database loads.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT m.oid AS objeto, a.grantee
      FROM pg_largeobject_metadata m CROSS JOIN LATERAL aclexplode(m.lomacl) a
     WHERE a.grantee <> m.lomowner
     GROUP BY 1, 2 ORDER BY 1, 2
  LOOP
    IF r.grantee = 0 THEN
      EXECUTE format('REVOKE ALL ON LARGE OBJECT %s FROM PUBLIC', r.objeto);
    ELSE
      EXECUTE format('REVOKE ALL ON LARGE OBJECT %s FROM %I', r.objeto, r.grantee::regrole::text);
    END IF;
  END LOOP;
END
$$;

REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC, vesko_usuarios;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM PUBLIC, vesko_usuarios;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO vesko_usuarios;
