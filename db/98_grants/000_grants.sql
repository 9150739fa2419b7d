-- What application users may do. Loaded after every table and function.
-- SECURITY DEFINER functions are not granted here: each one grants its
-- callers explicitly below.
GRANT USAGE ON SCHEMA public TO vesko_usuarios;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO vesko_usuarios;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO vesko_usuarios;

DO $$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT p.oid::regprocedure AS sig FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND NOT p.prosecdef AND p.prokind = 'f'
  LOOP
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO vesko_usuarios', f.sig);
  END LOOP;
END
$$;

-- Creating and changing users' roles and branch schemas: administrators only.
GRANT EXECUTE ON FUNCTION fguardarolusuario(text, text, text, boolean) TO vesko_admin;
GRANT EXECUTE ON FUNCTION fquitaloginusuario(text) TO vesko_admin;
GRANT EXECUTE ON FUNCTION fcreaesquemasucursal(text) TO vesko_admin;
