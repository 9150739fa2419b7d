-- Cash at the cash desk: a member's cash deposits of the month with the
-- tax on cash deposits they would bear, and the anti-money-laundering
-- alerts a cash transaction raises.

-- ---------------------------------------------------------------- alerts

-- The amounts of cash at which the cash desk raises an alert: on one
-- transaction (veinticuatrohoras 0) or on what one member brought in 24
-- hours (1). The institution sets its own amounts.
CREATE TABLE umbralpld (
  umbralpldid       serial PRIMARY KEY,
  descripcion       varchar(120) NOT NULL,
  monto             numeric(14,2) NOT NULL CHECK (monto > 0),
  veinticuatrohoras integer NOT NULL DEFAULT 0 CHECK (veinticuatrohoras IN (0, 1))
);
INSERT INTO umbralpld(descripcion, monto, veinticuatrohoras) VALUES
  ('OPERACION EN EFECTIVO', 100000, 0),
  ('EFECTIVO DEL SOCIO EN 24 HORAS', 150000, 1);

-- The transaction that raised an alert (0: raised elsewhere).
ALTER TABLE alertapld ADD COLUMN transaccionid integer NOT NULL DEFAULT 0;
CREATE INDEX alertapld_transaccion ON alertapld(transaccionid) WHERE transaccionid > 0;
CREATE INDEX tabulacion_registrado ON tabulacion(registrado);
