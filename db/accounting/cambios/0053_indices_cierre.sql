-- The entries the closing of a year looks for. Every entry written, changed
-- or applied asks whether a closing shuts its year (the branch's live
-- closing entries, tipointerno C), and a closing asks for the year's
-- entries neither applied nor cancelled: both are a handful of rows among
-- a branch's entries, found here without reading the others.
CREATE INDEX poliza_cierre ON poliza(sucursalid, periodoid) WHERE tipointerno = 'C' AND cancelada = 0;
CREATE INDEX poliza_pendiente ON poliza(sucursalid, periodoid) WHERE fechaaplicacion IS NULL AND cancelada = 0;
