-- Change to the instruments of the cash tabulation: 17 is the rounding of a
-- transaction whose net the coins in use cannot make to the cent (see
-- TabulacionCuadra in the cash desk). The teller never counts it
-- (tabulable 0), so the tabulation grids do not list it; the register
-- writes it.
ALTER TABLE instrumento ADD COLUMN tabulable integer NOT NULL DEFAULT 1 CHECK (tabulable IN (0, 1));
INSERT INTO instrumento(instrumentoid, descripcion, valor, tabulable) VALUES (17, 'REDONDEO', 0, 0);
