-- Base of the database: the program versions that loaded it, each with its
-- date (scripts/db adds a row when the version changes; the login compares
-- the client's version with the latest).
CREATE TABLE vesko_version (
  version   text        NOT NULL,
  cargada   timestamptz NOT NULL DEFAULT now()
);

-- Trigram indexes: the member search finds a name fragment anywhere in a
-- name without reading every member.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
