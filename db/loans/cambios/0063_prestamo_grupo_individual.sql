-- Every loan is filed under a group: the individual loan window files the
-- loans it saves under group 1, the group loan windows under their group.
-- A loan stored in group 0 (written by a call that sent no group, or
-- renewed, restructured or copied from such a loan, which kept its group)
-- could not be authorised in "Dictamen", which refused it with "No ha
-- especificado el Grupo", nor could its renewal. Those loans go to group 1,
-- where the window would have filed them; their change log keeps the
-- snapshot of the change. It runs again without changing anything.
--
-- Only the group is written. A loan that an earlier change kept outside a
-- rule it did not validate (0030 kept the loans whose amount is not above
-- zero, cancelled) still breaks that rule, and PostgreSQL checks every rule
-- of the table on any write of the row: those rules are set aside for this
-- one write and put back as they were, still unvalidated.
DO $$
DECLARE
  r record;
  v_reglas text[] := '{}';
  v_regla text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM prestamo WHERE grupoid <= 0) THEN
    RETURN;
  END IF;
  FOR r IN SELECT c.conname, pg_get_constraintdef(c.oid) AS def FROM pg_constraint c
            WHERE c.conrelid = 'prestamo'::regclass AND c.contype = 'c' AND NOT c.convalidated
            ORDER BY c.conname LOOP
    EXECUTE format('ALTER TABLE prestamo DROP CONSTRAINT %I', r.conname);
    v_reglas := v_reglas || format('ALTER TABLE prestamo ADD CONSTRAINT %I %s', r.conname, r.def);
  END LOOP;
  UPDATE prestamo SET grupoid = 1 WHERE grupoid <= 0;
  FOREACH v_regla IN ARRAY v_reglas LOOP
    EXECUTE v_regla;
  END LOOP;
END
$$;
