-- The books of a branch at month end. The trial balance, the ledger, the
-- balance sheet and the income statement add up a branch's lines of a run
-- of periods (flibro): this index finds them by branch and period and holds
-- what the balance rule reads of a line, so a year of lines is read from the
-- index alone.
CREATE INDEX movipoliza_sucursal_periodo ON movipoliza(sucursalid, periodoid)
  INCLUDE (polizaid, cuenta, cargo, abono);

-- The entries that count in the books (applied and not cancelled), with the
-- closing mark the period key reads: the lines join them without reading the
-- entries' rows.
CREATE INDEX poliza_aplicada ON poliza(polizaid) INCLUDE (tipointerno)
  WHERE cancelada = 0 AND fechaaplicacion IS NOT NULL;
