-- Demo staff for the report of designations and leaves (R17 A1713): a
-- teller of the head office, at work since half a year ago, deactivated
-- today, so this month's report shows its leave beside the administrator's
-- creation (the day the demo was loaded). The user has no login role: it
-- never logs in. Saving it inactive is what records its leave (the trigger
-- on usuario), as the users' window does.
INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre, fechaalta, activo)
VALUES ('CJ1', 1, 2, '1101-01-001', 'cajero1', 'LAURA PATRICIA GÓMEZ HERRERA', current_date - 180, 1);
UPDATE usuario SET activo = 0 WHERE serie = 'CJ1';
