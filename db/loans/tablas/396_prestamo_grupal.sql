-- What the group loan window reads: the member loans of a group loan, a
-- member's line in a group and a member's loan cycle. A group loan has no
-- row of its own: it is one loan per member sharing the group id and the
-- request number (no. de solicitud).

-- Authorising a group loan (status 2) is a permission of its own.
INSERT INTO modulo(moduloid, descripcion) VALUES (505, 'Autorizacion de prestamos grupales')
ON CONFLICT (moduloid) DO NOTHING;
