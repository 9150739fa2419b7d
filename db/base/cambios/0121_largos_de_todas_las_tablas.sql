-- Every other table's texts are refused, when longer than their field, in
-- words naming the field, as the editors' tables' already are: each
-- varchar(n) column left becomes a varchar with a named check
-- (<table>_<column>_largo, char_length(column) <= n), whose name the words
-- function reads. A name longer than PostgreSQL keeps (63 bytes) is cut and
-- made unique with a piece of the column's hash, still ending in "_largo";
-- the words take the field from the check's column and the length from its
-- text, never from its name.
--
-- The values already fit (the type held them to n characters), so nothing
-- is refused. Dropping a varchar's length rewrites nothing, and a table's
-- checks are added in one statement, which reads the table once. The views
-- are made again after the change files on every load; the earlier
-- version's are dropped here, since a column under a view keeps its type.
-- So is a trigger that names such a column (UPDATE OF, WHEN): it is made
-- again as it was once its table is changed.
DO $$
DECLARE
  r          record;
  t          record;
  v_trigger  text;
  v_triggers text[];
BEGIN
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
    SELECT a.attrelid::regclass AS tabla,
           string_agg(format('ALTER COLUMN %I TYPE varchar', a.attname), ', ' ORDER BY a.attnum) AS tipos,
           string_agg(format('ADD CONSTRAINT %I CHECK (char_length(%I) <= %s)',
                             CASE WHEN octet_length(c.relname || '_' || a.attname || '_largo') <= 63
                                  THEN c.relname || '_' || a.attname || '_largo'
                                  ELSE left(c.relname || '_' || a.attname, 40)
                                       || '_' || left(md5(a.attname), 8) || '_largo'
                             END,
                             a.attname, a.atttypmod - 4), ', ' ORDER BY a.attnum) AS largos
      FROM pg_attribute a
      JOIN pg_class c ON c.oid = a.attrelid
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'
       AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'varchar'::regtype AND a.atttypmod > 4
     GROUP BY a.attrelid, c.relname
     ORDER BY c.relname
  LOOP
    v_triggers := '{}';
    FOR t IN
      SELECT g.tgname, pg_get_triggerdef(g.oid) AS def
        FROM pg_trigger g
       WHERE g.tgrelid = r.tabla AND NOT g.tgisinternal
         AND EXISTS (SELECT 1 FROM pg_depend d JOIN pg_attribute a
                              ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
                      WHERE d.classid = 'pg_trigger'::regclass AND d.objid = g.oid
                        AND d.refclassid = 'pg_class'::regclass AND d.refobjid = r.tabla
                        AND a.atttypid = 'varchar'::regtype AND a.atttypmod > 4)
    LOOP
      v_triggers := v_triggers || t.def;
      EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, r.tabla);
    END LOOP;
    EXECUTE format('ALTER TABLE %s %s, %s', r.tabla, r.tipos, r.largos);
    FOREACH v_trigger IN ARRAY v_triggers LOOP
      EXECUTE v_trigger;
    END LOOP;
  END LOOP;
END
$$;
