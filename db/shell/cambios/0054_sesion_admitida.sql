-- Whether the login admitted the session (flogin, within the branch's
-- sessions per user): true admitted, false refused, NULL not judged yet (a
-- session that reported activity before any login). A session the login
-- refused gets nothing a module guards. The rows already here were written
-- by logins of an earlier version, which judged them: they start admitted.
-- From now on a row starts unjudged.
ALTER TABLE sesionactividad ADD COLUMN admitida boolean DEFAULT true;
ALTER TABLE sesionactividad ALTER COLUMN admitida DROP DEFAULT;
