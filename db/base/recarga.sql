-- Run by scripts/db on every load, after the change files and before the
-- functions: removes what the functions folders create, so that they load
-- as this version writes them (a function whose arguments or result
-- changed, or that this version no longer has, leaves nothing behind).
-- Tables and their rows stay. So do the functions that an index, a
-- constraint or a column default uses: they belong to the tables, and a
-- change file changes them.
DO $$
DECLARE
  r record;
BEGIN
  -- The auditor's invariants live in a schema of their own, made whole on
  -- every load.
  DROP SCHEMA IF EXISTS auditoria CASCADE;

  FOR r IN
    SELECT t.tgname, t.tgrelid::regclass AS tabla
      FROM pg_trigger t
      JOIN pg_class c ON c.oid = t.tgrelid
     WHERE c.relnamespace = 'public'::regnamespace AND NOT t.tgisinternal
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.tabla);
  END LOOP;

  -- A view may rest on another: CASCADE takes the dependent views (and the
  -- functions that return their rows) along.
  FOR r IN
    SELECT c.oid::regclass AS vista
      FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'
  LOOP
    IF to_regclass(r.vista::text) IS NOT NULL THEN
      EXECUTE format('DROP VIEW %s CASCADE', r.vista);
    END IF;
  END LOOP;

  FOR r IN
    SELECT p.oid::regprocedure AS rutina
      FROM pg_proc p
     WHERE p.pronamespace = 'public'::regnamespace
       AND NOT EXISTS (SELECT 1 FROM pg_depend d
                        WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
       AND NOT EXISTS (SELECT 1 FROM pg_depend d
                        WHERE d.refclassid = 'pg_proc'::regclass AND d.refobjid = p.oid
                          AND d.classid IN ('pg_class'::regclass, 'pg_constraint'::regclass,
                                            'pg_attrdef'::regclass))
  LOOP
    EXECUTE format('DROP ROUTINE %s', r.rutina);
  END LOOP;
END
$$;
