-- Demo session settings: up to 3 sessions per user at the main branch, and
-- the administrator's password counts as never changed, so the
-- first login asks for a new one.
INSERT INTO parametrosesion(sucursalid, sesionesporusuario) VALUES (1, 3);
UPDATE usuario SET fechacambiopassword = DATE '1900-01-01' WHERE serie = 'ADM';
