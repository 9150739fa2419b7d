-- The limits a loan was authorised within, as they stood when it was
-- authorised: its product's range (Monto Inicial, Monto Final, Plazo
-- Máximo; 0 sets none) and, when it draws on a credit line, the line's
-- room for it (the line's amount less what its other loans used). A
-- product or a line may change afterwards; the loan keeps the terms it was
-- granted under, and the auditor reads them here. One row per loan, the
-- latest authorisation's (a change of an authorised loan's terms is a new
-- authorisation), written by the loan table's trigger for every writer.
-- A tranche loan lends within its loan's range, not its product's: its
-- range is recorded as none. The loans authorised before this change have
-- no row: their limits then were not recorded, and nothing is claimed of
-- them. It runs again without changing anything.
CREATE TABLE IF NOT EXISTS prestamolimite (
  prestamoid      integer PRIMARY KEY REFERENCES prestamo ON DELETE CASCADE,
  registrado      timestamptz NOT NULL DEFAULT now(),
  montoinicial    numeric(14,2) NOT NULL DEFAULT 0,
  montofinal      numeric(14,2) NOT NULL DEFAULT 0,
  plazomaximo     integer NOT NULL DEFAULT 0,
  lineaprestamoid integer NOT NULL DEFAULT 0,
  lineadisponible numeric(14,2) NOT NULL DEFAULT 0
);
