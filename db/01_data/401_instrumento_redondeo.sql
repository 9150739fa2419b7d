-- Change to the instruments of the cash tabulation: 17 is the rounding of a
-- transaction whose net the coins in use cannot make to the cent (see
-- TabulacionCuadra in the cash desk). The teller never counts it
-- (tabulable 0), so the tabulation grids do not list it; the register
-- writes it.
ALTER TABLE instrumento ADD COLUMN tabulable integer NOT NULL DEFAULT 1 CHECK (tabulable IN (0, 1));
INSERT INTO instrumento(instrumentoid, descripcion, valor, tabulable) VALUES (17, 'REDONDEO', 0, 0);

-- The instruments the teller counts (p_id NULL), or the one asked for.
CREATE FUNCTION sinstrumento(p_id integer)
RETURNS TABLE(instrumentoid integer, descripcion varchar, valor numeric)
LANGUAGE sql STABLE AS $$
  SELECT i.instrumentoid, i.descripcion, i.valor FROM instrumento i
   WHERE (p_id IS NULL AND i.tabulable = 1) OR i.instrumentoid = p_id ORDER BY i.instrumentoid
$$;
