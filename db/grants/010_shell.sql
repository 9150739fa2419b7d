-- The lock role reaches nothing but the lock function: application users
-- may not call it (a user could lock the others out).
GRANT EXECUTE ON FUNCTION uusuarioenpostgresbloqueacontrasena(text) TO vesko_bloqueo;
