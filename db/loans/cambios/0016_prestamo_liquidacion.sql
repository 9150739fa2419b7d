-- The loans paid off (4), renewed (8) or restructured (9) in a period, by
-- their payoff date: the credit bureau's monthly files report them once
-- more, closed, and find them here instead of reading every loan.
CREATE INDEX prestamo_liquidacion ON prestamo(fechaliquidacion) WHERE estatus IN (4, 8, 9);
