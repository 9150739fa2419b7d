-- The keys the PATMIR programme gives the institution (CVE_SACPYC) and the
-- programme itself (CVE_PA), which head every line of the programme's
-- report and layout file. One row, empty until the institution captures
-- them.
CREATE TABLE parametropatmir (
  parametropatmirid integer PRIMARY KEY DEFAULT 1 CHECK (parametropatmirid = 1),
  clavesacpyc       varchar(20) NOT NULL DEFAULT '',
  clavepa           varchar(20) NOT NULL DEFAULT ''
);
INSERT INTO parametropatmir(parametropatmirid) VALUES (1);
