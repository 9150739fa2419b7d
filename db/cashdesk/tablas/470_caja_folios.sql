-- The cash desk's folios seen from outside the register: which folio a
-- number names, its lines, and the marks its cancellation leaves.
--
-- A folio (430_folios.sql) belongs to one cash transaction and one kind:
--   1 loan disbursement: the transaction's disbursement rows;
--   2 ordinary cash receipt: the savings movements that took the folio and
--     the transaction's cash-desk loan payments without a group reference;
--   3 payment of a group: the savings movements that took the folio and the
--     transaction's cash-desk loan payments with a group reference.
-- A cancelled folio keeps its lines; each line gets an opposite line (same
-- table, reversoid = the id of the line it undoes), see
-- 472_caja_cancelacion.sql.

-- The permissions the cash desk asks inside its window.
INSERT INTO modulo(moduloid, descripcion) VALUES
  (309, 'Consulta de préstamos en caja'),
  (310, 'Consulta de haberes en caja'),
  (311, 'Cancelación de folios'),
  (312, 'Registro de transacciones de caja'),
  (315, 'Fecha de operación de caja'),
  (1111, 'Aviso de alertas de prevención en caja')
ON CONFLICT (moduloid) DO NOTHING;

ALTER TABLE folio
  ADD COLUMN cancelado           integer NOT NULL DEFAULT 0 CHECK (cancelado IN (0, 1)),
  ADD COLUMN fechacancelacion    date,
  ADD COLUMN usuariocancelacion  varchar(3) NOT NULL DEFAULT '',
  ADD COLUMN conceptocancelacion varchar(255) NOT NULL DEFAULT '';

-- Opposite lines point at the line they undo; 0 on every original line.
ALTER TABLE movimientoahorro ADD COLUMN reversoid integer NOT NULL DEFAULT 0;
ALTER TABLE abono ADD COLUMN reversoid integer NOT NULL DEFAULT 0;
ALTER TABLE dispersion ADD COLUMN reversoid integer NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX movimientoahorro_reverso ON movimientoahorro(reversoid) WHERE reversoid > 0;
CREATE UNIQUE INDEX abono_reverso ON abono(reversoid) WHERE reversoid > 0;
CREATE UNIQUE INDEX dispersion_reverso ON dispersion(reversoid) WHERE reversoid > 0;
