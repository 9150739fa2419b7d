-- Functions are not executable by every role by default: only the groups
-- granted above may call them, so the lock role reaches nothing but its
-- one function.
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA public FROM PUBLIC;

-- Session bookkeeping and lock records are written only by their functions.
REVOKE ALL ON sesionactividad, bloqueousuario FROM vesko_usuarios;
GRANT EXECUTE ON FUNCTION flogin(integer, text) TO vesko_usuarios;
GRANT EXECUTE ON FUNCTION factividad() TO vesko_usuarios;
GRANT EXECUTE ON FUNCTION sinactividad(text, integer) TO vesko_usuarios;
GRANT EXECUTE ON FUNCTION ucambiopasswordc(integer, text, text, text, text) TO vesko_usuarios;

GRANT EXECUTE ON FUNCTION uusuarioenpostgresbloqueacontrasena(text) TO vesko_bloqueo;
