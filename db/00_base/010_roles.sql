-- Group roles. Application users are login roles that belong to
-- vesko_usuarios; administrators (who create and change users) also to
-- vesko_admin. Roles are cluster-wide, so they are created only when missing.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_usuarios') THEN
    CREATE ROLE vesko_usuarios NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vesko_admin') THEN
    CREATE ROLE vesko_admin NOLOGIN IN ROLE vesko_usuarios;
  END IF;
END
$$;
