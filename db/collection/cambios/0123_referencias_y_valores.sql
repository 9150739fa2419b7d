-- Values outside a field's list, and references to catalogue rows that do
-- not exist, refused whoever writes the row.
--
-- The checks and keys are NOT VALID: a row an earlier version stored stays
-- as it is (and keeps saving while those fields do not change); every new
-- row, and every change of these fields, is checked. The references whose
-- 0 means "none" are checked by triggers (funciones/, treferencia), not by
-- keys.

-- Flags: 0 or 1. The loan's and the guarantor's writers do not word the
-- table's rules, so their checks raise the field's words themselves; the
-- notice board's editor words its own (restriccionpalabras).
ALTER TABLE prestamo ADD CONSTRAINT prestamo_seguro_check
  CHECK (seguro IN (0, 1) OR frechazavalor('El dato «Seguro» del préstamo es 0 (sin seguro) o 1 (con seguro)',
                                           seguro::text)) NOT VALID;
ALTER TABLE aval ADD CONSTRAINT aval_tienetrabajo_check
  CHECK (tienetrabajo IN (0, 1) OR frechazavalor('El dato «Tiene trabajo» del aval es 0 (no) o 1 (sí)',
                                                 tienetrabajo::text)) NOT VALID;
ALTER TABLE aval ADD CONSTRAINT aval_negociopropio_check
  CHECK (negociopropio IN (0, 1) OR frechazavalor('El dato «Negocio propio» del aval es 0 (no) o 1 (sí)',
                                                  negociopropio::text)) NOT VALID;
ALTER TABLE tablon ADD CONSTRAINT tablon_vigente_check CHECK (vigente IN (0, 1)) NOT VALID;

-- References that never mean "none": a colony's settlement type, a
-- user's module, a member's leave's status, a document's type.
ALTER TABLE colonia ADD CONSTRAINT colonia_tipoasentamientoid_fkey
  FOREIGN KEY (tipoasentamientoid) REFERENCES tipoasentamiento(tipoasentamientoid) NOT VALID;
ALTER TABLE permisomodulo ADD CONSTRAINT permisomodulo_moduloid_fkey
  FOREIGN KEY (moduloid) REFERENCES modulo(moduloid) NOT VALID;
ALTER TABLE clientebaja ADD CONSTRAINT clientebaja_estatusclienteid_fkey
  FOREIGN KEY (estatusclienteid) REFERENCES estatuscliente(estatusclienteid) NOT VALID;
ALTER TABLE documento ADD CONSTRAINT documento_tipodocumentoid_fkey
  FOREIGN KEY (tipodocumentoid) REFERENCES tipodocumento(tipodocumentoid) NOT VALID;
