-- The percentages of the reserve for credit risk (EPRC) by kind of credit and
-- days late: a loan of kind `tipo` late `dias` days reserves pctcubierto % of
-- the part its liquid guarantee covers and pctdescubierto % of the rest, from
-- the row with diasdesde <= dias <= diashasta.
CREATE TABLE eprcporcentaje (
  tipo           integer NOT NULL,   -- the product's clasificacion: 1 comercial, 2 consumo, 3 vivienda
  diasdesde      integer NOT NULL,   -- first day late of the row
  diashasta      integer NOT NULL,   -- last day late of the row
  pctcubierto    numeric NOT NULL,   -- percentage reserved of the covered part
  pctdescubierto numeric NOT NULL,   -- percentage reserved of the uncovered part
  PRIMARY KEY (tipo, diasdesde)
);
