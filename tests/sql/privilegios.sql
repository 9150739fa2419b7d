-- The database as the security boundary: everything an application user
-- (vesko_usuarios) or the lock role (vesko_bloqueo) could reach other than
-- through the program's functions, and every function that would run
-- unprotected. One row per fault; no row means the rule of
-- db/grants/000_grants.sql holds. Runs on any loaded database:
--   psql -X -d vesko -f tests/sql/privilegios.sql
WITH funciones AS (
  SELECT p.oid, p.oid::regprocedure::text AS firma, p.prosecdef, p.proconfig, p.proacl,
         p.proowner::regrole::text AS dueno, p.proname::text AS nombre, p.provolatile, p.prosrc,
         l.lanname::text AS lenguaje
    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace JOIN pg_language l ON l.oid = p.prolang
   WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
     AND NOT EXISTS (SELECT 1 FROM pg_depend d
                      WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
),
relaciones AS (
  SELECT c.oid, c.oid::regclass::text AS nombre, c.relkind, c.relowner::regrole::text AS dueno
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
     AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
),
roles(rol) AS (VALUES ('vesko_usuarios'), ('vesko_bloqueo'), ('public'))
SELECT 'funcion' AS clase, f.firma AS objeto,
       'vesko_usuarios la ejecuta y no es SECURITY DEFINER' AS falta
  FROM funciones f
 WHERE has_function_privilege('vesko_usuarios', f.oid, 'EXECUTE') AND NOT f.prosecdef
UNION ALL
SELECT 'funcion', f.firma, 'vesko_usuarios la ejecuta y no fija su search_path (terminado en pg_temp)'
  FROM funciones f
 WHERE has_function_privilege('vesko_usuarios', f.oid, 'EXECUTE')
   AND NOT EXISTS (SELECT 1 FROM unnest(f.proconfig) c WHERE c ~ '^search_path=.*\mpg_temp"?$')
UNION ALL
SELECT 'funcion', f.firma, 'es SECURITY DEFINER y no fija su search_path (terminado en pg_temp)'
  FROM funciones f
 WHERE f.prosecdef
   AND NOT EXISTS (SELECT 1 FROM unnest(f.proconfig) c WHERE c ~ '^search_path=.*\mpg_temp"?$')
UNION ALL
-- Every function users may execute starts with the permission check (its
-- first statement), or is one of the few open to every active user and says
-- why on that line: the frame's own calls ("every user: ...") and the
-- catalogues every window loads ("catalogue: ..."). A report is never open.
SELECT 'funcion', f.firma,
       CASE WHEN f.nombre LIKE 'r%' THEN 'vesko_usuarios la ejecuta, es un reporte y no empieza verificando permisos'
            ELSE 'vesko_usuarios la ejecuta y no empieza verificando permisos ni dice por que esta abierta' END
  FROM funciones f
 WHERE has_function_privilege('vesko_usuarios', f.oid, 'EXECUTE')
   AND (CASE WHEN f.lenguaje = 'plpgsql' THEN regexp_replace(f.prosrc, '^.*?\mBEGIN\M', '', 's') ELSE f.prosrc END)
       !~ (CASE WHEN f.nombre LIKE 'r%'
                THEN '^\s*(--[^\n]*\n\s*)*(PERFORM|SELECT)\s+(fverificapermiso\([0-9, ]+\);|fverificaadministrador\([0-9]+\);)'
                ELSE '^\s*(--[^\n]*\n\s*)*(PERFORM|SELECT)\s+(fverificapermiso\([0-9, ]+\);|fverificaadministrador\([0-9]+\);'
                     || '|fverificausuario\(\);[ \t]*--[ \t]*(every user|catalogue):[ \t]*\S)' END)
UNION ALL
SELECT 'funcion', f.firma, 'cualquier rol (PUBLIC) la ejecuta'
  FROM funciones f
 WHERE f.proacl IS NULL
    OR EXISTS (SELECT 1 FROM aclexplode(f.proacl) a WHERE a.grantee = 0 AND a.privilege_type = 'EXECUTE')
UNION ALL
SELECT 'funcion', f.firma, 'vesko_bloqueo la ejecuta'
  FROM funciones f
 WHERE has_function_privilege('vesko_bloqueo', f.oid, 'EXECUTE')
   AND f.firma <> 'uusuarioenpostgresbloqueacontrasena(text)'
UNION ALL
SELECT 'funcion', f.firma, 'vesko_usuarios ejecuta una funcion que cambia roles'
  FROM funciones f
 WHERE f.dueno = 'vesko_roles' AND has_function_privilege('vesko_usuarios', f.oid, 'EXECUTE')
UNION ALL
SELECT 'funcion', f.firma, 'pertenece a ' || f.dueno || ', no a vesko_propietario ni a vesko_roles'
  FROM funciones f
 WHERE f.dueno NOT IN ('vesko_propietario', 'vesko_roles')
UNION ALL
SELECT CASE WHEN r.relkind = 'S' THEN 'secuencia' WHEN r.relkind = 'v' THEN 'vista' ELSE 'tabla' END,
       r.nombre, p.rol || ' tiene privilegio ' || p.privilegio
  FROM relaciones r CROSS JOIN roles
 CROSS JOIN LATERAL (
   SELECT roles.rol, x.privilegio
     FROM unnest(CASE WHEN r.relkind = 'S' THEN ARRAY['USAGE', 'SELECT', 'UPDATE']
                      ELSE ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']
                 END) AS x(privilegio)
    WHERE CASE WHEN r.relkind = 'S' THEN has_sequence_privilege(roles.rol, r.oid, x.privilegio)
               ELSE has_table_privilege(roles.rol, r.oid, x.privilegio) END) p
UNION ALL
SELECT CASE WHEN r.relkind = 'S' THEN 'secuencia' WHEN r.relkind = 'v' THEN 'vista' ELSE 'tabla' END,
       r.nombre, 'pertenece a ' || r.dueno || ', no a vesko_propietario'
  FROM relaciones r
 WHERE r.dueno <> 'vesko_propietario' AND r.nombre NOT LIKE 'pg\_temp%'
UNION ALL
SELECT 'esquema', n.nspname, roles.rol || ' puede crear objetos en el'
  FROM pg_namespace n CROSS JOIN roles
 WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
   AND has_schema_privilege(roles.rol, n.oid, 'CREATE')
UNION ALL
-- Stored files are read only through flargeobjectlee: nobody but the
-- owner creates or reads a large object with the server's own functions,
-- and no role but an object's owner holds a right on it.
SELECT 'funcion', p.oid::regprocedure::text, roles.rol || ' crea o lee objetos grandes con ella'
  FROM pg_proc p CROSS JOIN roles
 WHERE p.pronamespace = 'pg_catalog'::regnamespace
   AND p.proname IN ('lo_create', 'lo_creat', 'lo_from_bytea', 'lo_import', 'lo_get', 'loread', 'lo_export')
   AND has_function_privilege(roles.rol, p.oid, 'EXECUTE')
UNION ALL
SELECT 'objeto grande', m.oid::text,
       coalesce(nullif(a.grantee, 0)::regrole::text, 'public') || ' tiene privilegio ' || a.privilege_type
  FROM pg_largeobject_metadata m CROSS JOIN LATERAL aclexplode(m.lomacl) a
 WHERE a.grantee <> m.lomowner
UNION ALL
SELECT 'rol', r.rolname, 'puede iniciar sesion o es superusuario'
  FROM pg_roles r
 WHERE r.rolname IN ('vesko_propietario', 'vesko_roles', 'vesko_usuarios', 'vesko_admin')
   AND (r.rolcanlogin OR r.rolsuper)
UNION ALL
SELECT 'rol', 'vesko_propietario', 'falta el rol' WHERE to_regrole('vesko_propietario') IS NULL
ORDER BY 1, 2, 3;
