-- The access log: every question of the permission gate (which option a
-- user asked for and whether it was allowed) and every login. Written only
-- by the server (fpermisomodulo and flogin), read through rlogacceso.
CREATE TABLE logacceso (
  logaccesoid bigserial PRIMARY KEY,
  serie       char(3)     NOT NULL DEFAULT '',
  usuarioid   text        NOT NULL,
  fecha       timestamptz NOT NULL DEFAULT now(),
  modulo      text        NOT NULL,
  acceso      integer     NOT NULL CHECK (acceso IN (0, 1))
);
CREATE INDEX logacceso_serie_fecha ON logacceso (serie, fecha);
