-- Base of the database: the loaded-version marker. The loader refuses to
-- load a database where this table already exists.
CREATE TABLE vesko_version (
  version   text        NOT NULL,
  cargada   timestamptz NOT NULL DEFAULT now()
);
INSERT INTO vesko_version(version) VALUES ('1.0.21');

-- Trigram indexes: the member search finds a name fragment anywhere in a
-- name without reading every member.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
