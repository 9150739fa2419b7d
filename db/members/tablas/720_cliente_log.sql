-- The change log of a member's file: a snapshot of the member's row each
-- time it is inserted or updated (and each time the member's risk level is
-- recorded in clientepld), with the time, the series of the user who wrote
-- it (the session's login user; the login name itself when it is no user of
-- the system) and the series of the user who created the file. An update
-- that changes only the stored photo's reference is not logged.
CREATE TABLE logcliente (
  logclienteid  serial PRIMARY KEY,
  clienteid     integer     NOT NULL,
  fecha         timestamptz NOT NULL DEFAULT clock_timestamp(),
  serie         text        NOT NULL,
  seriealta     text        NOT NULL,
  datos         jsonb       NOT NULL
);
CREATE INDEX logcliente_cliente ON logcliente(clienteid, fecha, logclienteid);
