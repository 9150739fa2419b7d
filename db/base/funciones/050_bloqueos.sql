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
  IF cardinality(p_clientes) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM cliente WHERE clienteid = ANY($1)'
         || ' ORDER BY clienteid FOR ' || v_modo || ') x' USING p_clientes;
  END IF;
  IF cardinality(p_grupos) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM grupo WHERE grupoid = ANY($1)'
         || ' ORDER BY grupoid FOR ' || v_modo || ') x' USING p_grupos;
  END IF;
  IF cardinality(p_contratos) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM contrato WHERE contratoid = ANY($1)'
         || ' ORDER BY contratoid FOR ' || v_modo || ') x' USING p_contratos;
  END IF;
  IF cardinality(p_prestamos) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM prestamo p'
         || ' WHERE p.prestamoid = ANY($1)'
         || '    OR p.prestamoid IN (SELECT m.prestamopadreid FROM ministracion m'
         || '                         WHERE m.prestamoid = ANY($1) AND m.prestamoid > 0)'
         || ' ORDER BY p.prestamoid FOR ' || v_modo || ') x' USING p_prestamos;
  END IF;
  IF cardinality(p_ministraciones) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM ministracion WHERE ministracionid = ANY($1)'
         || ' ORDER BY ministracionid FOR ' || v_modo || ') x' USING p_ministraciones;
  END IF;
  IF cardinality(p_avales) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM aval WHERE avalid = ANY($1)'
         || ' ORDER BY avalid FOR ' || v_modo || ') x' USING p_avales;
  END IF;
  IF cardinality(p_garantias) > 0 THEN
    EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM garantia WHERE garantiaid = ANY($1)'
         || ' ORDER BY garantiaid FOR ' || v_modo || ') x' USING p_garantias;
  END IF;
  IF cardinality(p_periodos) > 0 THEN
    PERFORM 1 FROM periodo WHERE periodoid = ANY(p_periodos) ORDER BY periodoid FOR SHARE;
  END IF;
  IF cardinality(p_valores) > 0 THEN
    PERFORM pg_advisory_xact_lock(hashtext('fbloqueafilas'), k)
       FROM (SELECT DISTINCT hashtext(v) AS k FROM unnest(p_valores) v WHERE v IS NOT NULL) x
      ORDER BY k;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueafilas(integer[], integer[], integer[], integer[], integer[], integer[],
                                         integer[], integer[], text[], boolean) FROM PUBLIC;
