-- Collection actions on loans and the one-time authorisations of interest
-- waivers and withdrawals. Events and action codes are plain ids here.
CREATE TABLE gestion (
  gestionid      serial PRIMARY KEY,
  dato1          integer NOT NULL DEFAULT 0,
  eventoid       integer NOT NULL,
  dato3          integer NOT NULL DEFAULT 0,
  gestor         varchar(3) NOT NULL,
  prestamoid     integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  fechagestion   date NOT NULL,
  -- hour the action was registered, HH:MI
  dato7          varchar(5) NOT NULL DEFAULT to_char(localtime, 'HH24:MI'),
  texto          varchar(255) NOT NULL DEFAULT '',
  resultado      varchar(255) NOT NULL DEFAULT '',
  fechavigencia  date NOT NULL DEFAULT '1900-01-01',
  dato11         integer NOT NULL DEFAULT 0,
  -- date and database user of the last change
  fecha12        date NOT NULL DEFAULT current_date,
  dato13         varchar(7) NOT NULL DEFAULT left(session_user::text, 7),
  dato14         integer NOT NULL DEFAULT 0,
  codigoaccionid integer NOT NULL
);
CREATE INDEX gestion_prestamoid ON gestion(prestamoid);

-- An authorisation is captured with amounts and a reason and gets a key of
-- ten characters made here. The key is used once: uautorizacionestatus
-- claims it for a member and a loan (0 for a withdrawal).
CREATE TABLE autorizacion (
  autorizacionid   serial PRIMARY KEY,
  prestamoid       integer NOT NULL DEFAULT 0,
  serie            varchar(3) NOT NULL,
  fecha            date NOT NULL,
  interesnormal    numeric(14,2) NOT NULL DEFAULT 0,
  interesmoratorio numeric(14,2) NOT NULL DEFAULT 0,
  dato6            integer NOT NULL DEFAULT 0,
  motivo           varchar(255) NOT NULL,
  -- 0 until the key is used
  estatus          integer NOT NULL DEFAULT 0,
  clave            varchar(11) NOT NULL UNIQUE,
  clienteid        integer NOT NULL DEFAULT 0,
  utilizada        timestamptz
);
