-- The login roles an administrator's session has just given a password
-- (iusuarioenpostgresc, uusuarioenpostgresc). A user's save moves into a
-- role that already exists only when its password was typed so, by the
-- session that saves, and not yet taken: never a role that keeps somebody
-- else's password (a former login, one left by a refused save).
CREATE TABLE rolcontrasenatecleada (
  usuarioid text NOT NULL,
  pid       integer NOT NULL,
  inicio    timestamptz NOT NULL,
  PRIMARY KEY (usuarioid, pid, inicio)
);
