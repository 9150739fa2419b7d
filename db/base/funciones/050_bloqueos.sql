-- The one order in which every writer locks the rows it is about to
-- write or to decide on (docs/database.md, "Locks"):
--
--   1. members (cliente),
--   2. their groups (grupo: the group's row stands for its lines),
--   3. savings contracts (contrato: a contract's row stands for its
--      beneficiaries),
--   4. loans (prestamo), a parent before its tranches: a tranche loan
--      listed brings its parent (ministracion.prestamopadreid), which the
--      id order takes first (a tranche's loan is made after its parent),
--      then the tranche rows (ministracion),
--   5. guarantors (aval), then guarantees (garantia),
--   6. the periods an entry is written in (periodo, FOR SHARE, as
--      fvalidaperiodoabierto takes them),
--   7. values: a number or key that a check reads across rows (a member's
--      key, an application number, a group's member number) is a value
--      lock held to the commit (p_valores, texts such as
--      'cliente.clave:ZZ000777').
--
-- Each kind in id order. A writer calls this once, before its first write,
-- with every row it will lock; whatever it then locks again with FOR UPDATE
-- it already holds, so two writers that share rows wait for each other in
-- the same order and neither can hold a row the other needs (a deadlock).
-- A writer that only reads rows to decide (the month's accrual reading its
-- loans) passes p_compartido: the rows are locked FOR SHARE instead of FOR
-- UPDATE. Unknown ids are skipped (the writer's own checks say so); NULL
-- and empty arrays lock nothing.
-- The rows of one table whose id column holds one of p_ids, taken in id
-- order FOR p_modo (UPDATE or SHARE): the one place fbloqueafilas spells
-- how a kind of row is locked.
CREATE FUNCTION fbloqueatabla(p_tabla text, p_columna text, p_ids integer[], p_modo text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF cardinality(p_ids) > 0 THEN
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %I WHERE %I = ANY($1) ORDER BY %I FOR %s) x',
                   p_tabla, p_columna, p_columna, p_modo) USING p_ids;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueatabla(text, text, integer[], text) FROM PUBLIC;

CREATE FUNCTION fbloqueafilas(
    p_clientes       integer[] DEFAULT NULL,
    p_grupos         integer[] DEFAULT NULL,
    p_contratos      integer[] DEFAULT NULL,
    p_prestamos      integer[] DEFAULT NULL,
    p_ministraciones integer[] DEFAULT NULL,
    p_avales         integer[] DEFAULT NULL,
    p_garantias      integer[] DEFAULT NULL,
    p_periodos       integer[] DEFAULT NULL,
    p_valores        text[]    DEFAULT NULL,
    p_compartido     boolean   DEFAULT false) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_modo text := CASE WHEN p_compartido THEN 'SHARE' ELSE 'UPDATE' END;
BEGIN
  PERFORM fbloqueatabla('cliente', 'clienteid', p_clientes, v_modo);
  PERFORM fbloqueatabla('grupo', 'grupoid', p_grupos, v_modo);
  PERFORM fbloqueatabla('contrato', 'contratoid', p_contratos, v_modo);
  IF cardinality(p_prestamos) > 0 THEN
    -- A tranche loan brings its parent, which its lower id takes first.
    PERFORM fbloqueatabla('prestamo', 'prestamoid',
      p_prestamos || ARRAY(SELECT m.prestamopadreid FROM ministracion m
                            WHERE m.prestamoid = ANY(p_prestamos) AND m.prestamoid > 0), v_modo);
  END IF;
  PERFORM fbloqueatabla('ministracion', 'ministracionid', p_ministraciones, v_modo);
  PERFORM fbloqueatabla('aval', 'avalid', p_avales, v_modo);
  PERFORM fbloqueatabla('garantia', 'garantiaid', p_garantias, v_modo);
  PERFORM fbloqueatabla('periodo', 'periodoid', p_periodos, 'SHARE');
  IF cardinality(p_valores) > 0 THEN
    PERFORM pg_advisory_xact_lock(hashtext('fbloqueafilas'), k)
       FROM (SELECT DISTINCT hashtext(v) AS k FROM unnest(p_valores) v WHERE v IS NOT NULL) x
      ORDER BY k;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueafilas(integer[], integer[], integer[], integer[], integer[], integer[],
                                         integer[], integer[], text[], boolean) FROM PUBLIC;
