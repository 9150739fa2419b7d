-- Printed forms: which route each document takes, and the FDF text that the
-- form filler (pdftk) reads.
--
-- A printed form (an application, a contract, a promissory note ...) is made
-- in one of two ways, and the database decides which:
--   * tipoformato 1, the fill route: the working folder holds a PDF template
--     named after the document ("<documento>.pdf"); the document's data
--     function composes the whole FDF text and pdftk fills the template;
--   * tipoformato 0, the markup route: the document's *xml function composes
--     the page as markup and the client draws it.
-- formatodocumento keeps one row per document. A document takes the markup
-- route unless its row says 1 (a document without a row is 0 as well), so a
-- document is switched to the fill route, once its template is in the
-- working folder, with one row:
--   UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'solicitud';
CREATE TABLE formatodocumento (
  documento   varchar(40) PRIMARY KEY,
  descripcion varchar(100) NOT NULL,
  tipoformato integer NOT NULL DEFAULT 0 CHECK (tipoformato IN (0, 1))
);

INSERT INTO formatodocumento (documento, descripcion) VALUES
  ('solicitud', 'Solicitud de ingreso del socio'),
  ('checklist', 'Lista de documentos del expediente del socio'),
  ('avisoprivacidad', 'Aviso de privacidad'),
  ('solicitudprestamo', 'Solicitud de préstamo individual'),
  ('pagareindividual', 'Pagaré individual'),
  ('contratoindividual', 'Contrato de préstamo individual'),
  ('verificacion', 'Verificación de avales'),
  ('checklistprestamo', 'Lista de documentos del préstamo'),
  ('solicitudprestamogrupal', 'Solicitud de préstamo grupal'),
  ('pagaregrupal', 'Pagaré grupal'),
  ('contratogrupal', 'Contrato de préstamo grupal'),
  ('contratoinversion', 'Contrato de inversión'),
  ('polizacheque', 'Póliza de cheque');
