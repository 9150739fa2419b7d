-- Printed forms of a member's file: the application ("solicitud"), the
-- document checklist ("checklist"), the privacy notice ("avisoprivacidad")
-- and the customer-knowledge form of the prevention of money laundering
-- ("conocimientopld", markup only).
--
-- Every function takes the member key (cliente.clave) that the member-files
-- list shows. An empty or blank key names no member (applicants share it),
-- and a key that names no member gives no row.
--
-- The fill route (tipoformato 1, see 465_formatos.sql) uses our templates,
-- generated from assets/formas/<documento>.campos: the FDF functions give a
-- value for the template's field names. The markup route (tipoformato 0)
-- composes the same contents in the markup of docs/markup.md, which the
-- client draws on an A4 page with "Arial" 8 as the base font.
--
-- Values as the forms print them: dates dd/mm/yyyy (the empty date
-- 1900-01-01 prints nothing), amounts with thousands commas and two
-- decimals, catalogue ids by their descriptions (nothing for an id that is
-- not in its catalogue), a name as names, paternal and maternal surnames.

-- Where the photo goes on a document's template, as the client draws it:
-- the photo is scaled to fit the box fotoancho x fotoalto (keeping its
-- shape) and laid with its top-left corner at fotox, fotoy on a page of
-- paginaancho x paginaalto, which is stamped over the filled form. Points
-- (1/72 inch) from the page's top-left corner. A document without all six
-- numbers gets no photo.
ALTER TABLE formatodocumento
  ADD COLUMN fotoancho   integer CHECK (fotoancho > 0),
  ADD COLUMN fotoalto    integer CHECK (fotoalto > 0),
  ADD COLUMN paginaancho integer CHECK (paginaancho > 0),
  ADD COLUMN paginaalto  integer CHECK (paginaalto > 0),
  ADD COLUMN fotox       integer CHECK (fotox >= 0),
  ADD COLUMN fotoy       integer CHECK (fotoy >= 0);

-- Our application (assets/formas/solicitud.campos) is Letter paper with the
-- photo box at 472,36 sized 100 x 125: the photo goes 2 points inside it.
-- An installation with a template of its own sets its numbers here.
UPDATE formatodocumento
   SET fotoancho = 96, fotoalto = 121, paginaancho = 612, paginaalto = 792, fotox = 474, fotoy = 38
 WHERE documento = 'solicitud';
