-- What the data must be, whatever wrote it: the auditor's invariants.
--
-- Each invariant is one function of the schema auditoria named inv_<name>,
-- without arguments, returning the rows that break it:
--
--   tabla    the table of the row that breaks it;
--   clave    the row's key, as "column=value" pairs ("prestamoid=4",
--            "prestamoid=4 numero=6"): never a member's name, RFC or CURP;
--   detalle  the figures that disagree ("saldo 1,000.00, movimientos
--            900.00"), in the same spirit: keys and amounts only.
--
-- Its words, what holds when no row comes back, are the function's comment
-- (COMMENT ON FUNCTION), in Spanish. An invariant reads the tables as they
-- stand, whoever wrote them (a window's function, a trigger, a helper, an
-- undo, an upgrade, a person with psql): it never trusts a check made when
-- the row was written. The files of this folder group them by area; the
-- loader drops the schema and makes it again on every load, so an
-- invariant is edited in place like any function.
--
-- scripts/audita runs every invariant in one snapshot and prints a line per
-- row; the simulator (scripts/simula) runs them after every commit.
-- Nothing here is granted to application users: the schema is the
-- auditor's, read by the database's owner or a superuser.
CREATE SCHEMA auditoria;
COMMENT ON SCHEMA auditoria IS 'Las invariantes del auditor: lo que los datos deben cumplir, los escriba quien los escriba';
REVOKE ALL ON SCHEMA auditoria FROM PUBLIC;

-- Every invariant with its words, by name.
CREATE FUNCTION auditoria.invariantes() RETURNS TABLE(invariante text, palabras text)
LANGUAGE sql STABLE AS $$
  SELECT substr(p.proname, 5), coalesce(obj_description(p.oid, 'pg_proc'), '')
    FROM pg_proc p
   WHERE p.pronamespace = 'auditoria'::regnamespace AND p.proname LIKE 'inv\_%' AND p.pronargs = 0
   ORDER BY 1
$$;

-- The rows that break the invariants named (all when NULL), each with its
-- invariant and words, in the invariants' order and then by table and key.
CREATE FUNCTION auditoria.audita(p_invariantes text[] DEFAULT NULL)
RETURNS TABLE(invariante text, tabla text, clave text, detalle text, palabras text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v record;
BEGIN
  FOR v IN SELECT i.invariante, i.palabras FROM auditoria.invariantes() i
            WHERE p_invariantes IS NULL OR i.invariante = ANY (p_invariantes)
            ORDER BY 1
  LOOP
    RETURN QUERY EXECUTE format(
      'SELECT %L::text, r.tabla::text, r.clave::text, coalesce(r.detalle, '''')::text, %L::text'
      ' FROM auditoria.%I() r ORDER BY 2, 3', v.invariante, v.palabras, 'inv_' || v.invariante);
  END LOOP;
END
$$;

-- A key as the invariants print it: "column=value" pairs joined by blanks.
CREATE FUNCTION auditoria.clave(VARIADIC p_pares text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT string_agg(p_pares[i] || '=' || coalesce(p_pares[i + 1], 'NULL'), ' ' ORDER BY i)
    FROM generate_series(1, coalesce(array_length(p_pares, 1), 0), 2) i
$$;

-- An amount as the invariants print it: 1,234.56 (C conventions, whatever
-- the session's locale).
CREATE FUNCTION auditoria.importe(p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p IS NULL THEN 'NULL' ELSE to_char(p, 'FM999,999,999,999,990.00') END
$$;
