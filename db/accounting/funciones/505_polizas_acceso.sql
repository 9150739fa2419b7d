-- Who reaches which journal entry.
--
-- The journal's module (601, "Pólizas") reaches every entry. The bank
-- movement window (401) writes its movement's entry through the same
-- functions (ipoliza, upoliza, imovipoliza, umovipoliza, dmovipoliza, the
-- lines' PDF and XML, fcuadrada and smovipoliza to read it back), and
-- reaches through them that entry and no other. Held by a caller without
-- 601, they act only on
--   * an entry being made for a bank movement: the one ipoliza wrote in
--     this same transaction (polizabanco), which a live bank movement must
--     name by the commit (tpolizabanco below): the window writes the
--     entry, its lines and then the movement naming it, and no entry of
--     the treasury's stands in the books without its movement;
--   * to change it or its lines: the entry of a live movement the treasury
--     writes, that is every withdrawal (movibancor: the window's, the
--     payment orders') and the window's deposits (movibanco, origen 'B').
--     The cash desk's bank deposit (origen 'C') is written whole by the
--     cash desk (fdepositobancocaja) and cancelled with its movement
--     (pcancelamovibanco) or with its folio: its entry takes no change
--     from the treasury;
--   * to read it or its lines: the entry of any live bank movement, the
--     cash desk's deposits included, which the bank movements list shows
--     and prints (spolizamovimiento reads that entry by the movement), and
--     the cancelled entry of a cancelled movement, which went with it.
-- Every other entry (the accountant's, a closing, a balance transfer, the
-- accrual's, any branch's) is refused with the gate's own words, SQLSTATE
-- 42501, as the journal's window is to such a user. A cancelled movement
-- opens nothing to write: its entry was cancelled with it, and a movement
-- cancelled some other way than its rules allow opens no live entry.
--
-- Whoever writes it (the journal's module too), a bank movement names an
-- entry that exists and was written for it: a new movement one being made
-- in its own transaction, an edited movement the one it already names
-- (fverificapolizamovimiento), and no other movement names the same entry
-- (the movements' rules, 523_movibanco_reglas.sql). Naming an entry written
-- for something else, or one that does not exist yet, is no way into it.
-- A superuser passes (loading, maintenance). An entry that does not exist
-- is nobody's: the function that asked says it does not exist.

-- The gate's refusal, saying in its detail which entry and why.
CREATE FUNCTION frechazapoliza(p_polizaid integer, p_razon text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'No tiene acceso a la opción !!!'
    USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('Usuario %s; la poliza %s %s: la abre el modulo 601', session_user,
                          fpolizatexto(p_polizaid), p_razon);
END
$$;
REVOKE EXECUTE ON FUNCTION frechazapoliza(integer, text) FROM PUBLIC;

-- Whether the entry was written by ipoliza in this transaction, and so may
-- be the entry of a bank movement written in it. A row of polizabanco is
-- seen only by the transaction that wrote it; the transaction id makes sure
-- of it.
CREATE FUNCTION fpolizaenproceso(p_polizaid integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM polizabanco b
                  WHERE b.polizaid = p_polizaid AND b.xid = pg_current_xact_id_if_assigned())
$$;
REVOKE EXECUTE ON FUNCTION fpolizaenproceso(integer) FROM PUBLIC;

-- The hold above on one entry, to read it (p_escribe false) or to change
-- it or its lines (true). Called right after the permission check.
CREATE FUNCTION fverificapolizabanco(p_polizaid integer, p_escribe boolean) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF ftienemodulo(601)
     OR NOT EXISTS (SELECT 1 FROM poliza p WHERE p.polizaid = p_polizaid)
     OR fpolizaenproceso(p_polizaid)
     OR EXISTS (SELECT 1 FROM movibancor r WHERE r.polizaid = p_polizaid AND r.cancelado = 0)
     OR EXISTS (SELECT 1 FROM movibanco d WHERE d.polizaid = p_polizaid AND d.cancelado = 0
                   AND (NOT p_escribe OR d.origen <> 'C'))
     OR (NOT p_escribe
         AND EXISTS (SELECT 1 FROM poliza p WHERE p.polizaid = p_polizaid AND p.cancelada = 1)
         AND EXISTS (SELECT 1 FROM movibancor r WHERE r.polizaid = p_polizaid
                     UNION ALL
                     SELECT 1 FROM movibanco d WHERE d.polizaid = p_polizaid)) THEN
    RETURN;
  END IF;
  PERFORM frechazapoliza(p_polizaid,
    CASE WHEN EXISTS (SELECT 1 FROM movibanco d WHERE d.polizaid = p_polizaid AND d.cancelado = 0)
         THEN 'es del deposito a banco de la caja, que solo la caja escribe'
         WHEN EXISTS (SELECT 1 FROM movibancor r WHERE r.polizaid = p_polizaid
                      UNION ALL
                      SELECT 1 FROM movibanco d WHERE d.polizaid = p_polizaid)
         THEN 'es de un movimiento de banco cancelado'
         ELSE 'no es de un movimiento de banco' END);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificapolizabanco(integer, boolean) FROM PUBLIC;

-- The same hold on the entry of a line, by the line's id; a line that does
-- not exist is nobody's.
CREATE FUNCTION fverificapartidabanco(p_movipolizaid integer, p_escribe boolean) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapolizabanco(m.polizaid, p_escribe) FROM movipoliza m WHERE m.movipolizaid = p_movipolizaid;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificapartidabanco(integer, boolean) FROM PUBLIC;

-- The entry a bank movement is written with (p_polizaid): for a new
-- movement (p_actual NULL) one ipoliza wrote in this transaction; a
-- movement that names one keeps it (an edit changes the entry's lines,
-- never which entry: the one it left would stand in the books with no
-- movement to answer for it). An entry of none (0) is left to the
-- movement's rules, which refuse it at the commit for a live movement. An
-- entry that does not exist is refused in words: a movement never names
-- the number an entry will take later. Any other entry is refused too: to
-- a caller without 601 with the gate's words (it is no way into the
-- entry), to the journal's module in the movement's (an entry written for
-- something else is not the movement's).
CREATE FUNCTION fverificapolizamovimiento(p_polizaid integer, p_actual integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_polizaid, 0) = 0 OR p_polizaid = p_actual OR fsuperusuario() THEN
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM poliza p WHERE p.polizaid = p_polizaid) THEN
    RAISE EXCEPTION 'No existe la poliza %: un movimiento de banco lleva la poliza que se escribe para el',
      p_polizaid;
  END IF;
  IF fpolizaenproceso(p_polizaid) AND coalesce(p_actual, 0) = 0 THEN
    RETURN;
  END IF;
  IF NOT ftienemodulo(601) THEN
    PERFORM frechazapoliza(p_polizaid, 'no es la de este movimiento de banco ni una que se escribe para el');
  END IF;
  RAISE EXCEPTION 'La poliza % no se escribio para este movimiento de banco: un movimiento lleva la poliza que se escribe con el, en la misma operacion',
    fpolizatexto(p_polizaid);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificapolizamovimiento(integer, integer) FROM PUBLIC;

-- At the commit of a transaction in which ipoliza wrote an entry: for a
-- caller without 601 a live bank movement names it, or the transaction is
-- refused (a movement cancelled in the same transaction does not count: it
-- would leave the entry standing with lines and nothing to answer for it).
-- The row goes, whatever the outcome. A deferred trigger runs as the
-- committing user, so this one runs as the owner.
CREATE FUNCTION tpolizabanco() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT ftienemodulo(601)
     AND EXISTS (SELECT 1 FROM poliza p WHERE p.polizaid = NEW.polizaid AND p.cancelada = 0)
     AND NOT EXISTS (SELECT 1 FROM movibanco d WHERE d.polizaid = NEW.polizaid AND d.cancelado = 0)
     AND NOT EXISTS (SELECT 1 FROM movibancor r WHERE r.polizaid = NEW.polizaid AND r.cancelado = 0) THEN
    PERFORM frechazapoliza(NEW.polizaid, 'se escribio para un movimiento de banco y ningun movimiento vigente la nombra');
  END IF;
  DELETE FROM polizabanco b WHERE b.polizaid = NEW.polizaid;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tpolizabanco() FROM PUBLIC;

CREATE CONSTRAINT TRIGGER polizabanco_movimiento AFTER INSERT ON polizabanco
  DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION tpolizabanco();
