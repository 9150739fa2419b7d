-- One row that every change to who may administer (module 102 given or
-- taken, a user saved inactive, renamed or deleted) updates first: two
-- such changes at once take turns, so the second one sees what the first
-- left before it counts the administrators that remain.
CREATE TABLE candadoadministradores (
  candadoid integer PRIMARY KEY DEFAULT 1 CHECK (candadoid = 1),
  cambios   bigint NOT NULL DEFAULT 0
);
INSERT INTO candadoadministradores(candadoid, cambios) VALUES (1, 0);
