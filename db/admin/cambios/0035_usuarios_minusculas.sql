-- Logins are lower case. The users editor of earlier versions saved them in
-- capitals ("CAJERO2"), so a user who typed the name as it was given
-- ("cajero2") was refused as if the password were wrong; the login window
-- now looks for the lower-case name whatever case is typed. Each user's
-- login role (a member of vesko_usuarios) takes its lower-case name, and so
-- does its row; a name whose lower case another role already holds is left
-- as it was. Renaming keeps a SCRAM password (the server's default).
DO $$
DECLARE
  r record;
  v_rol pg_roles%ROWTYPE;
BEGIN
  FOR r IN SELECT u.serie, u.usuarioid FROM usuario u WHERE u.usuarioid <> lower(u.usuarioid) ORDER BY u.serie LOOP
    CONTINUE WHEN EXISTS (SELECT 1 FROM pg_roles x WHERE x.rolname = lower(r.usuarioid));
    SELECT * INTO v_rol FROM pg_roles x WHERE x.rolname = r.usuarioid;
    IF FOUND THEN
      CONTINUE WHEN v_rol.rolsuper OR NOT pg_has_role(v_rol.oid, 'vesko_usuarios', 'MEMBER');
      EXECUTE format('ALTER ROLE %I RENAME TO %I', r.usuarioid, lower(r.usuarioid));
    END IF;
    UPDATE usuario SET usuarioid = lower(r.usuarioid) WHERE serie = r.serie;
  END LOOP;
END
$$;
