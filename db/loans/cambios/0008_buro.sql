-- The institution as the credit bureau knows it: its lender key
-- (clave de otorgante) and the name the bureau has on file, written at the
-- head of every bureau file. One row, which the bureau files read; it
-- starts blank and the institution fills it in once the bureau gives it
-- its key:
--   UPDATE buroparametro SET claveotorgante = '...', nombreotorgante = '...';
CREATE TABLE buroparametro (
  buroparametroid integer     PRIMARY KEY DEFAULT 1 CHECK (buroparametroid = 1),
  claveotorgante  varchar(10) NOT NULL DEFAULT '',
  nombreotorgante varchar(40) NOT NULL DEFAULT ''
);
INSERT INTO buroparametro(buroparametroid) VALUES (1);
