-- The auditor's schema is the owner's, as every function of the database
-- is (db/grants): its invariants belong to vesko_propietario and nobody
-- else executes them, application users least of all; a superuser (or the
-- owner) runs them through scripts/audita. Loaded after every invariant of
-- this folder.
ALTER SCHEMA auditoria OWNER TO vesko_propietario;
DO $$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT p.oid::regprocedure AS firma FROM pg_proc p
            WHERE p.pronamespace = 'auditoria'::regnamespace ORDER BY p.oid LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO vesko_propietario', f.firma);
    EXECUTE format('REVOKE ALL ON ROUTINE %s FROM PUBLIC', f.firma);
  END LOOP;
END
$$;
