-- The auditor's invariants (db/auditoria) belong to the owner role like
-- every other function, and nobody else executes them: scripts/audita runs
-- as the database's owner or a superuser. Application users reach nothing of
-- the schema (no USAGE either).
DO $$
DECLARE
  f record;
BEGIN
  ALTER SCHEMA auditoria OWNER TO vesko_propietario;
  REVOKE ALL ON SCHEMA auditoria FROM PUBLIC;
  FOR f IN
    SELECT p.oid::regprocedure AS firma FROM pg_proc p
     WHERE p.pronamespace = 'auditoria'::regnamespace ORDER BY p.oid
  LOOP
    EXECUTE format('ALTER FUNCTION %s OWNER TO vesko_propietario', f.firma);
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f.firma);
  END LOOP;
END
$$;
