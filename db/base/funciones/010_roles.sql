-- Group roles. Application users are login roles that belong to
-- vesko_usuarios; administrators (who create and change users) also to
-- vesko_admin. Roles are cluster-wide, so they are created only when missing.
--
-- The database's objects belong to roles that cannot log in:
--   vesko_propietario  owns every table, sequence, view and function; the
--                      functions that application users call run as it
--                      (SECURITY DEFINER), so users need no privilege on
--                      any table.
--   vesko_roles        owns only the two functions that create and change
--                      login roles (it holds CREATEROLE, which nothing else
--                      of the database needs).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_usuarios') THEN
    CREATE ROLE vesko_usuarios NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_admin') THEN
    CREATE ROLE vesko_admin NOLOGIN IN ROLE vesko_usuarios;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_propietario') THEN
    CREATE ROLE vesko_propietario NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_roles') THEN
    CREATE ROLE vesko_roles NOLOGIN CREATEROLE;
  END IF;
END
$$;
-- Their attributes, set again only when they differ: roles belong to the
-- whole cluster, and loads of two databases at once would otherwise write
-- the same rows.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_propietario'
                AND (rolcanlogin OR rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls)) THEN
    ALTER ROLE vesko_propietario NOLOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOBYPASSRLS;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_roles'
                AND (rolcanlogin OR rolsuper OR NOT rolcreaterole OR rolcreatedb OR rolbypassrls)) THEN
    ALTER ROLE vesko_roles NOLOGIN NOSUPERUSER CREATEROLE NOCREATEDB NOBYPASSRLS;
  END IF;
END
$$;
