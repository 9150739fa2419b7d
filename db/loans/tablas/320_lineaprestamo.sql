-- Credit lines: a ceiling agreed with a member under a product, on which
-- individual loans draw. The member is a plain id (no key to the member
-- table here).
CREATE TABLE lineaprestamo (
  lineaprestamoid  serial PRIMARY KEY,
  sucursalid       integer NOT NULL REFERENCES sucursal,
  producto         varchar(4) NOT NULL REFERENCES productoa(clave),
  gestor           varchar(3) NOT NULL DEFAULT '',
  capturista       varchar(6) NOT NULL DEFAULT '',
  clienteid        integer NOT NULL DEFAULT 0,
  estatus          integer NOT NULL REFERENCES estatusprestamo,
  nocontrato       varchar(23) NOT NULL DEFAULT '',
  nodisposiciones  integer NOT NULL DEFAULT 0,
  tasanormal       double precision NOT NULL DEFAULT 0,
  tasamoratorio    double precision NOT NULL DEFAULT 0,
  fechaentrega     date NOT NULL DEFAULT '1900-01-01',
  fechavencimiento date NOT NULL DEFAULT '1900-01-01',
  fechaprimerpago  date NOT NULL DEFAULT '1900-01-01',
  periododias      integer NOT NULL DEFAULT 0,
  promotor         varchar(7) NOT NULL DEFAULT '',
  monto            numeric(14,2) NOT NULL DEFAULT 0,
  fecha            date NOT NULL DEFAULT current_date,
  nosolicitud      integer NOT NULL DEFAULT 0,
  observaciones    varchar(254) NOT NULL DEFAULT ''
);
