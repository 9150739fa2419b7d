-- What a load leaves in the catalogue, one line per object, to compare two
-- databases (a fresh load and an upgraded one): functions with their
-- security, settings, owner and grants, tables and columns with their
-- types and defaults, indexes, constraints, triggers, views, sequences.
-- Function bodies are compared by their digest.
SELECT 'rutina ' || p.oid::regprocedure || ' -> ' || pg_get_function_result(p.oid)
       || ' def=' || p.prosecdef || ' cfg=' || coalesce(array_to_string(p.proconfig, ','), '')
       || ' dueño=' || p.proowner::regrole || ' acl=' || coalesce(p.proacl::text, '')
       || ' ' || p.provolatile::text || ' md5=' || md5(coalesce(p.prosrc, ''))
  FROM pg_proc p
 WHERE p.pronamespace = 'public'::regnamespace
   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass
                      AND d.objid = p.oid AND d.deptype = 'e')
UNION ALL
SELECT 'relacion ' || c.relname || ' ' || c.relkind::text || ' dueño=' || c.relowner::regrole
       || ' acl=' || coalesce(c.relacl::text, '')
  FROM pg_class c
 WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'S', 'p')
UNION ALL
SELECT 'columna ' || c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod)
       || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END
       || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')
  FROM pg_attribute a
  JOIN pg_class c ON c.oid = a.attrelid
  LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
 WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'p')
   AND a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT 'indice ' || pg_get_indexdef(i.indexrelid)
  FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid
 WHERE c.relnamespace = 'public'::regnamespace
UNION ALL
SELECT 'restriccion ' || co.conrelid::regclass || ' ' || co.conname || ' ' || pg_get_constraintdef(co.oid)
  FROM pg_constraint co
 WHERE co.connamespace = 'public'::regnamespace
UNION ALL
SELECT 'disparador ' || pg_get_triggerdef(t.oid)
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
 WHERE c.relnamespace = 'public'::regnamespace AND NOT t.tgisinternal
UNION ALL
SELECT 'vista ' || c.relname || ' md5=' || md5(pg_get_viewdef(c.oid))
  FROM pg_class c
 WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'
ORDER BY 1;
