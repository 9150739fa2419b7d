-- A member's numbers stay within what the member file offers: the postcode
-- is five digits at most, the sex one of the two the window lists (0 male,
-- 1 female), "own business" a tick (0 or 1), age and dependants never
-- below zero. Rows an older version stored outside them are kept (the
-- checks are not validated against them); they must be put right the next
-- time the file is saved, and the refusal says which field.
ALTER TABLE cliente
  ADD CONSTRAINT cliente_cp_check CHECK (cp BETWEEN 0 AND 99999) NOT VALID,
  ADD CONSTRAINT cliente_sexo_check CHECK (sexo IN (0, 1)) NOT VALID,
  ADD CONSTRAINT cliente_negociopropio_check CHECK (negociopropio IN (0, 1)) NOT VALID,
  ADD CONSTRAINT cliente_edad_check CHECK (edad BETWEEN 0 AND 150) NOT VALID,
  ADD CONSTRAINT cliente_dependientes_check CHECK (dependientes >= 0) NOT VALID;
