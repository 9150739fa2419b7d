-- The country of a nationality, as the two-letter country code (ISO 3166
-- alpha-2: MX, US, GT ...) that the credit-bureau files write in their
-- nationality field. Blank when the nationality has none (OTRA): the files
-- then leave the field blank rather than write a code nobody chose.
--
-- The rows this system ships get their code by their name (with or without
-- accents, feminine or masculine); a row whose code is already set keeps
-- it, so an institution's own codes survive running this again. Rows of an
-- institution's own stay blank until someone gives them a code. Written to
-- run again on a database that has the column.
ALTER TABLE nacionalidad ADD COLUMN IF NOT EXISTS clavepais varchar(2) NOT NULL DEFAULT '';

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint
                  WHERE conrelid = 'nacionalidad'::regclass AND conname = 'nacionalidad_clavepais_check') THEN
    ALTER TABLE nacionalidad ADD CONSTRAINT nacionalidad_clavepais_check
      CHECK (clavepais ~ '^([A-Z]{2})?$');
  END IF;
END
$$;

UPDATE nacionalidad n SET clavepais = v.clave
  FROM (VALUES ('MEXICANA', 'MX'), ('MEXICANO', 'MX'),
               ('ESTADOUNIDENSE', 'US'), ('NORTEAMERICANA', 'US'), ('NORTEAMERICANO', 'US'),
               ('CANADIENSE', 'CA'),
               ('GUATEMALTECA', 'GT'), ('GUATEMALTECO', 'GT'),
               ('SALVADORENA', 'SV'), ('SALVADORENO', 'SV'),
               ('HONDURENA', 'HN'), ('HONDURENO', 'HN'),
               ('NICARAGUENSE', 'NI'),
               ('COLOMBIANA', 'CO'), ('COLOMBIANO', 'CO'),
               ('VENEZOLANA', 'VE'), ('VENEZOLANO', 'VE'),
               ('CUBANA', 'CU'), ('CUBANO', 'CU'),
               ('ARGENTINA', 'AR'), ('ARGENTINO', 'AR'),
               ('ESPANOLA', 'ES'), ('ESPANOL', 'ES')) AS v(nombre, clave)
 WHERE n.clavepais = ''
   AND translate(upper(btrim(n.descripcion)), 'ÁÉÍÓÚÜÑáéíóúüñ', 'AEIOUUNAEIOUUN') = v.nombre;
