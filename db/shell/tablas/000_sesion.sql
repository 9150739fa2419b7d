-- The session's tables: sessions admitted per user, the open sessions and
-- the lock requests.

-- Sessions admitted per user at each branch; a branch without a row admits 2.
CREATE TABLE parametrosesion (
  sucursalid         integer PRIMARY KEY REFERENCES sucursal ON DELETE CASCADE,
  sesionesporusuario integer NOT NULL DEFAULT 2 CHECK (sesionesporusuario >= 1)
);

-- One row per open session (server process): who it is and when its user
-- last did something. Written only through flogin and factividad.
CREATE TABLE sesionactividad (
  pid        integer PRIMARY KEY,
  usuarioid  text        NOT NULL,
  serie      char(3)     NOT NULL DEFAULT '',
  sucursalid integer     NOT NULL DEFAULT 0,
  inicio     timestamptz NOT NULL DEFAULT now(),
  ultima     timestamptz NOT NULL DEFAULT now()
);

-- Every lock request that reached the server, locked or not.
CREATE TABLE bloqueousuario (
  bloqueousuarioid serial PRIMARY KEY,
  usuarioid        text        NOT NULL,
  bloqueado        boolean     NOT NULL,
  fecha            timestamptz NOT NULL DEFAULT now()
);
