-- The risk matrix of "Conoce a tu cliente": the points of each factor of a
-- member's money-laundering risk, and the score bands that turn a total of
-- points into a risk level.

-- Score bands of the risk levels: a total from puntosdesde to puntoshasta
-- (NULL: no upper end) reads as the level. A level without bands is never
-- the result of a score. The shipped levels keep their ids and texts.
ALTER TABLE nivelriesgo ADD COLUMN puntosdesde integer, ADD COLUMN puntoshasta integer;
ALTER TABLE nivelriesgo ADD CONSTRAINT nivelriesgo_banda
  CHECK (puntoshasta IS NULL OR (puntosdesde IS NOT NULL AND puntoshasta >= puntosdesde));
UPDATE nivelriesgo SET puntosdesde = 4, puntoshasta = 5 WHERE descripcion = 'BAJO';
UPDATE nivelriesgo SET puntosdesde = 6, puntoshasta = 8 WHERE descripcion = 'MEDIO';
UPDATE nivelriesgo SET puntosdesde = 9, puntoshasta = NULL WHERE descripcion = 'ALTO';

-- Points of the member's zone: a municipality's own row, else its state's
-- row (municipioid 0); a zone without a row scores 1.
CREATE TABLE puntoszona (
  estadoid    integer NOT NULL REFERENCES estado,
  municipioid integer NOT NULL DEFAULT 0,
  puntos      integer NOT NULL CHECK (puntos >= 0),
  PRIMARY KEY (estadoid, municipioid)
);

-- Points of the kind of person, of the product used and of the instrument
-- it was paid with.
CREATE TABLE puntospersona (
  tipo   varchar(20) PRIMARY KEY,
  puntos integer NOT NULL CHECK (puntos >= 0)
);
INSERT INTO puntospersona(tipo, puntos) VALUES ('NACIONAL', 1), ('MORAL', 2), ('EXTRANJERO', 3);

CREATE TABLE puntosproducto (
  tipo   varchar(20) PRIMARY KEY,
  puntos integer NOT NULL CHECK (puntos >= 0)
);
INSERT INTO puntosproducto(tipo, puntos) VALUES ('AHORRO', 1), ('INVERSION', 2), ('PRESTAMO', 1);

CREATE TABLE puntosinstrumento (
  tipo   varchar(20) PRIMARY KEY,
  puntos integer NOT NULL CHECK (puntos >= 0)
);
INSERT INTO puntosinstrumento(tipo, puntos) VALUES ('TRANSFERENCIA', 1), ('CHEQUE', 2), ('EFECTIVO', 3);

-- A member's risk profile is keyed by the member: the profile's id is the
-- member's id, so that "Conoce a tu cliente" names one thing by one id.
-- Existing rows take their member's id (through negative ids first, so no
-- two rows ever share an id on the way).
UPDATE clientepld SET clientepldid = -clienteid;
UPDATE clientepld SET clientepldid = clienteid;
ALTER TABLE clientepld ADD CONSTRAINT clientepld_por_socio CHECK (clientepldid = clienteid);
