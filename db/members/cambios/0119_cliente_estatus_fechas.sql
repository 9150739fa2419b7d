-- A member's status over time: one dated row per move of its file's
-- status (an application, its acceptance, a rejection, leaving, a
-- readmission), oldest first. The first row opens the file on its
-- application date (cliente.fechasolicitud); every later one is dated the
-- day the move was saved. The status a member had at a date is the one of
-- its last row dated on or before it (fclienteestatusfecha); before its
-- first row the file did not exist yet. The rows are written by the
-- member's own table (the trigger cliente_estatus), never by hand.
CREATE TABLE clienteestatus (
  clienteestatusid serial PRIMARY KEY,
  clienteid        integer NOT NULL REFERENCES cliente ON DELETE CASCADE,
  estatusclienteid integer NOT NULL REFERENCES estatuscliente,
  fecha            date NOT NULL,
  usuario          char(3) NOT NULL DEFAULT '',
  registrado       timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX clienteestatus_cliente ON clienteestatus(clienteid, fecha, clienteestatusid);
CREATE INDEX clienteestatus_fecha ON clienteestatus(fecha);

-- The files an earlier version kept: each opens on its application date
-- in the status it has, except a member who left on a recorded day (its
-- first reason for leaving with status BAJA, clientebaja), who opens as a
-- member and leaves on that day. A member in BAJA with no day recorded
-- has no day a count could read as a member's, so it opens in BAJA, as
-- the counts read it before.
INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario, registrado)
SELECT c.clienteid, CASE WHEN c.estatusclienteid = 3 AND b.fecha IS NOT NULL THEN 2 ELSE c.estatusclienteid END,
       c.fechasolicitud, c.usuario, c.fechaalta
  FROM cliente c
  LEFT JOIN LATERAL (SELECT min(x.fecha) AS fecha FROM clientebaja x
                      WHERE x.clienteid = c.clienteid AND x.estatusclienteid = 3) b ON true
 ORDER BY c.clienteid;
INSERT INTO clienteestatus(clienteid, estatusclienteid, fecha, usuario, registrado)
SELECT c.clienteid, 3, greatest(b.fecha::date, c.fechasolicitud), b.usuario, b.fecha
  FROM cliente c
  JOIN LATERAL (SELECT x.fecha, x.usuario FROM clientebaja x
                 WHERE x.clienteid = c.clienteid AND x.estatusclienteid = 3
                 ORDER BY x.fecha, x.clientebajaid LIMIT 1) b ON true
 WHERE c.estatusclienteid = 3
 ORDER BY c.clienteid;
