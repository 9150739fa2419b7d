-- The texts that the editors write are refused, when longer than their
-- field, in words that name the field as the window labels it. A column of
-- type varchar(n) cannot do that: the value is cut against the type while
-- the row is being built, before any trigger or check sees it, and the
-- error names no column. So the editors' tables keep their limits as
-- named checks instead (<table>_<column>_largo, char_length(column) <= n),
-- and the words come from the checks' names (fpalabrasbd).
--
-- Dropping a varchar's length rewrites nothing; each check reads its table
-- once. The views are made again after the change files on every load; the
-- earlier version's are dropped here, since a column under a view keeps its
-- type.
DO $$
DECLARE
  r record;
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
    SELECT a.attrelid::regclass AS tabla, c.relname, a.attname, a.atttypmod - 4 AS largo
      FROM pg_attribute a
      JOIN pg_class c ON c.oid = a.attrelid
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'
       AND c.relname IN ('alertapld', 'beneficiario', 'cliente', 'clientebaja', 'clientepld',
                         'colonia', 'cursopld', 'documento', 'empresa', 'grupo', 'inhabil',
                         'integrante', 'ipreocupante', 'lineaprestamo', 'listapld', 'municipio',
                         'ocupacion', 'parametropld', 'productoa', 'productop', 'productoptasa',
                         'proveedor', 'sucursal', 'tablon')
       AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'varchar'::regtype AND a.atttypmod > 4
     ORDER BY c.relname, a.attnum
  LOOP
    EXECUTE format('ALTER TABLE %s ALTER COLUMN %I TYPE varchar', r.tabla, r.attname);
    EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I CHECK (char_length(%I) <= %s)',
                   r.tabla, r.relname || '_' || r.attname || '_largo', r.attname, r.largo);
  END LOOP;
END
$$;

-- What the refusals call each field and table: filled on every load from
-- the functions' folder (db/base/funciones/040_palabras.sql), as the
-- windows' labels change with the program. An empty column is the table's
-- own name ("el beneficiario").
CREATE TABLE campoetiqueta (
  tabla    name NOT NULL,
  columna  name NOT NULL,
  etiqueta text NOT NULL,
  PRIMARY KEY (tabla, columna)
);

-- The words of a rule that its field alone does not say (a check over
-- several fields, a value list, a unique pair).
CREATE TABLE restriccionpalabras (
  tabla       name NOT NULL,
  restriccion name NOT NULL,
  palabras    text NOT NULL,
  PRIMARY KEY (tabla, restriccion)
);
