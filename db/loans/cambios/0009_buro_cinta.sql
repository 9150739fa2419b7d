-- How the companies' tape files (cinta) lay out their records: for each
-- layout ('V5', the fifth version of the companies' layout, and 'BASE', the
-- earlier one), each record group (HD header, EM company, AC shareholder,
-- CR credit, DE detail, AV guarantor, TS closing) and each field of that
-- group in its column order, the field's width and how it is padded:
-- 'A' text, left-aligned and padded with blanks; 'N' number, right-aligned
-- and padded with zeros. A value longer than its width is cut, so every
-- record of one group has one length, the sum of its widths.
--
-- The bureau's manual is not at hand: the widths are our best reading of
-- its published layouts, wide enough for what this system keeps (names 75,
-- streets 40, neighbourhoods 60, RFC 13, contract numbers 25, dates 8 as
-- yyyymmdd, amounts in whole pesos 20, days late 5). Dates are 'A' so that
-- a date the account does not have stays blank instead of becoming zeros.
-- The base layout is V5 without the date the account entered overdue
-- portfolio (CR 26) and without the interest (DE 6). An institution whose
-- bureau asks for other widths changes these rows.
CREATE TABLE burocinta (
  layout varchar(4)  NOT NULL CHECK (layout IN ('V5', 'BASE')),
  grupo  char(2)     NOT NULL,
  orden  integer     NOT NULL CHECK (orden > 0),
  campo  varchar(40) NOT NULL,
  ancho  integer     NOT NULL CHECK (ancho > 0),
  tipo   char(1)     NOT NULL CHECK (tipo IN ('A', 'N')),
  PRIMARY KEY (layout, grupo, orden)
);

INSERT INTO burocinta(layout, grupo, orden, campo, ancho, tipo)
SELECT l.layout, c.grupo, c.orden, c.campo, c.ancho, c.tipo
  FROM (VALUES ('V5'), ('BASE')) AS l(layout),
       (VALUES
         ('HD', 1, 'identificador', 2, 'A'), ('HD', 2, 'claveotorgante', 10, 'A'),
         ('HD', 3, 'nombreotorgante', 40, 'A'), ('HD', 4, 'fecha', 8, 'A'),

         ('EM', 1, 'identificador', 2, 'A'), ('EM', 2, 'rfc', 13, 'A'),
         ('EM', 3, 'codigociudadano', 18, 'A'), ('EM', 4, 'numerodun', 10, 'A'),
         ('EM', 5, 'compania', 75, 'A'), ('EM', 6, 'nombre1', 75, 'A'), ('EM', 7, 'nombre2', 75, 'A'),
         ('EM', 8, 'paterno', 25, 'A'), ('EM', 9, 'materno', 25, 'A'), ('EM', 10, 'nacionalidad', 2, 'A'),
         ('EM', 11, 'calificacion', 2, 'A'), ('EM', 12, 'banxico1', 11, 'A'),
         ('EM', 13, 'banxico2', 11, 'A'), ('EM', 14, 'banxico3', 11, 'A'),
         ('EM', 15, 'direccion1', 40, 'A'), ('EM', 16, 'direccion2', 40, 'A'),
         ('EM', 17, 'colonia', 60, 'A'), ('EM', 18, 'municipio', 40, 'A'), ('EM', 19, 'ciudad', 40, 'A'),
         ('EM', 20, 'estado', 4, 'A'), ('EM', 21, 'cp', 5, 'A'), ('EM', 22, 'telefono', 11, 'A'),
         ('EM', 23, 'extension', 8, 'A'), ('EM', 24, 'fax', 11, 'A'), ('EM', 25, 'tipocliente', 1, 'N'),
         ('EM', 26, 'estadoextranjero', 40, 'A'), ('EM', 27, 'pais', 2, 'A'),
         ('EM', 28, 'claveconsolidacion', 8, 'A'),

         ('AC', 1, 'identificador', 2, 'A'), ('AC', 2, 'rfc', 13, 'A'),
         ('AC', 3, 'codigociudadano', 18, 'A'), ('AC', 4, 'numerodun', 10, 'A'),
         ('AC', 5, 'nombrecia', 75, 'A'), ('AC', 6, 'nombre1', 75, 'A'), ('AC', 7, 'nombre2', 75, 'A'),
         ('AC', 8, 'paterno', 25, 'A'), ('AC', 9, 'materno', 25, 'A'), ('AC', 10, 'porcentaje', 3, 'N'),
         ('AC', 11, 'direccion1', 40, 'A'), ('AC', 12, 'direccion2', 40, 'A'),
         ('AC', 13, 'colonia', 60, 'A'), ('AC', 14, 'municipio', 40, 'A'), ('AC', 15, 'ciudad', 40, 'A'),
         ('AC', 16, 'estado', 4, 'A'), ('AC', 17, 'cp', 5, 'A'), ('AC', 18, 'telefono', 11, 'A'),
         ('AC', 19, 'extension', 8, 'A'), ('AC', 20, 'fax', 11, 'A'), ('AC', 21, 'tipocliente', 1, 'N'),
         ('AC', 22, 'estadoextranjero', 40, 'A'), ('AC', 23, 'pais', 2, 'A'),

         ('CR', 1, 'identificador', 2, 'A'), ('CR', 2, 'rfc', 13, 'A'),
         ('CR', 3, 'numeroexperiencias', 6, 'N'), ('CR', 4, 'contrato', 25, 'A'),
         ('CR', 5, 'contratoanterior', 25, 'A'), ('CR', 6, 'fechaapertura', 8, 'A'),
         ('CR', 7, 'plazo', 5, 'N'), ('CR', 8, 'tipocredito', 4, 'A'), ('CR', 9, 'saldoinicial', 20, 'N'),
         ('CR', 10, 'moneda', 3, 'A'), ('CR', 11, 'numeropagos', 4, 'N'),
         ('CR', 12, 'frecuenciapagos', 4, 'N'), ('CR', 13, 'importepagos', 20, 'N'),
         ('CR', 14, 'fechaultimopago', 8, 'A'), ('CR', 15, 'fechareestructura', 8, 'A'),
         ('CR', 16, 'pagoefectivo', 20, 'N'), ('CR', 17, 'fechaliquidacion', 8, 'A'),
         ('CR', 18, 'quita', 20, 'N'), ('CR', 19, 'dacion', 20, 'N'), ('CR', 20, 'quebranto', 20, 'N'),
         ('CR', 21, 'observaciones', 4, 'A'), ('CR', 22, 'especiales', 1, 'A'),
         ('CR', 23, 'fechaprimerincumplimiento', 8, 'A'), ('CR', 24, 'saldoinsoluto', 20, 'N'),
         ('CR', 25, 'creditomaximo', 20, 'N'), ('CR', 26, 'fechacarteravencida', 8, 'A'),

         ('DE', 1, 'identificador', 2, 'A'), ('DE', 2, 'rfc', 13, 'A'), ('DE', 3, 'contrato', 25, 'A'),
         ('DE', 4, 'diasvencimiento', 5, 'N'), ('DE', 5, 'cantidad', 20, 'N'), ('DE', 6, 'interes', 20, 'N'),

         ('AV', 1, 'identificador', 2, 'A'), ('AV', 2, 'rfc', 13, 'A'),
         ('AV', 3, 'codigociudadano', 18, 'A'), ('AV', 4, 'numerodun', 10, 'A'),
         ('AV', 5, 'nombrecia', 75, 'A'), ('AV', 6, 'nombre1', 75, 'A'), ('AV', 7, 'nombre2', 75, 'A'),
         ('AV', 8, 'paterno', 25, 'A'), ('AV', 9, 'materno', 25, 'A'), ('AV', 10, 'direccion1', 40, 'A'),
         ('AV', 11, 'direccion2', 40, 'A'), ('AV', 12, 'colonia', 60, 'A'), ('AV', 13, 'municipio', 40, 'A'),
         ('AV', 14, 'ciudad', 40, 'A'), ('AV', 15, 'estado', 4, 'A'), ('AV', 16, 'cp', 5, 'A'),
         ('AV', 17, 'telefono', 11, 'A'), ('AV', 18, 'extension', 8, 'A'), ('AV', 19, 'fax', 11, 'A'),
         ('AV', 20, 'tipocliente', 1, 'N'), ('AV', 21, 'estadoextranjero', 40, 'A'), ('AV', 22, 'pais', 2, 'A'),

         ('TS', 1, 'identificador', 2, 'A'), ('TS', 2, 'companias', 7, 'N'), ('TS', 3, 'cuentas', 7, 'N'),
         ('TS', 4, 'cantidad', 20, 'N')
       ) AS c(grupo, orden, campo, ancho, tipo)
 WHERE l.layout = 'V5' OR (c.grupo, c.orden) NOT IN (('CR', 26), ('DE', 6))
 ORDER BY 1, 2, 3;
