-- The change log of the notice board: every insert and every update of a
-- notice adds one row with the notice's fields after the change, the time,
-- and who changed it (the user code and branch that the session's login
-- recorded in sesionactividad; blank and 0 for a session without a login,
-- such as the loader's). Written only by the trigger.
CREATE TABLE logtablon (
  logtablonid      bigserial PRIMARY KEY,
  tablonid         integer     NOT NULL,
  fecha            timestamptz NOT NULL DEFAULT clock_timestamp(),
  serie            char(3)     NOT NULL DEFAULT '',
  sucursalid       integer     NOT NULL DEFAULT 0,
  seriealta        char(3)     NOT NULL,
  fechatablon      date        NOT NULL,
  texto            varchar(2003) NOT NULL,
  vigente          integer     NOT NULL,
  fechavencimiento date        NOT NULL,
  acepto           integer     NOT NULL,
  tipotablonid     integer     NOT NULL
);
CREATE INDEX logtablon_tablon ON logtablon (tablonid, logtablonid);
