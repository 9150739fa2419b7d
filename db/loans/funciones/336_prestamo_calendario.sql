-- What hangs from a loan by its dates and amounts: its payment table
-- (amortizacion) and its tranches (ministracion). Each table is held by a
-- trigger that asks the loan's state, for any writer, a row inserted or
-- deleted as one changed:
--   * a payment table is the loan's terms' own: typed or rebuilt while the
--     loan is a request or authorised (an authorised loan's, by the
--     functions, with the authorisation), rebuilt by the loan's rules when
--     it is paid out or before anything has happened on it, and dropped
--     when its payout is undone; afterwards its instalments change only
--     by what is paid or waived on them. A change of a request's or an
--     authorised loan's terms clears the table built for the old ones,
--     and the payout builds it again for the new (fcalendarioprestamo);
--   * a loan takes no grace payments: neither its product nor its windows
--     give them (the field is shown greyed); a loan keeps those it was
--     written with by an earlier version, and so does its copy;
--   * a loan's tranches are written while it is a request or authorised
--     (never on a loan paid out whole, cancelled or rejected); on an
--     authorised loan a tranche's number, date and amount are authorised
--     terms: they change with the authorisation (505) and a line of its
--     status history (fautorizacambioprestamo); a paid-out tranche stays
--     as it went out; the tranches add up to no more than the loan, and
--     the loan never falls below what its tranches paid out;
--   * a loan cancelled or rejected by its ruling takes its tranches not
--     paid out with it: the tranche and its tranche loan are cancelled (or
--     rejected) too.
-- A superuser (loading, maintenance) is not held.

-- The interest of one instalment, the one rule of every payment table
-- (ftablaamortizacion builds the tables with it, the hand-typed ones are
-- held to it): the rate of one period p_i on the balance p_saldo the
-- instalment's period owes (what is left of the amount p_monto before it),
-- or on the whole amount in a flat-interest table (kind 2), in cents:
--   interest = round(balance * i, 2)   (kinds 1 and 3)
--   interest = round(amount * i, 2)    (kind 2)
CREATE FUNCTION finteresamortizacion(p_tipo integer, p_monto numeric, p_saldo numeric, p_i numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT round(CASE WHEN p_tipo = 2 THEN p_monto ELSE p_saldo END * p_i, 2)
$$;
REVOKE EXECUTE ON FUNCTION finteresamortizacion(integer, numeric, numeric, numeric) FROM PUBLIC;

-- Loan p_id's payment table as it stands, each instalment beside what its
-- terms give: the balance its period owes (the loan's amount less the
-- capital of the instalments numbered before it) and the interest of the
-- loan's rate of one period on it by its product's kind of table
-- (finteresamortizacion; the rate of one period is ftasaperiodo's).
CREATE FUNCTION fcalendarioregla(p_id integer)
RETURNS TABLE(amortizacionid integer, numero integer, fecha date, capital numeric, interes numeric,
              saldo numeric, interesregla numeric)
LANGUAGE sql STABLE AS $$
  SELECT a.amortizacionid, a.numero, a.fecha, a.monto, a.interes, s.saldo,
         finteresamortizacion(pa.tipotablaamortizacion, p.monto, s.saldo,
                              ftasaperiodo(p.tasanormal::numeric, fdiasperiodo(p.periododias, p.quincenal)))
    FROM prestamo p
    JOIN productoa pa ON pa.clave = p.producto
    JOIN amortizacion a ON a.prestamoid = p.prestamoid
    CROSS JOIN LATERAL (SELECT p.monto - coalesce(sum(b.monto), 0) AS saldo FROM amortizacion b
                         WHERE b.prestamoid = p.prestamoid AND b.numero < a.numero) s
   WHERE p.prestamoid = p_id
   ORDER BY a.numero, a.amortizacionid
$$;
REVOKE EXECUTE ON FUNCTION fcalendarioregla(integer) FROM PUBLIC;

-- What is wrong with a paid-out loan's payment table, in words, or NULL
-- when it is its terms': its capital adds up to the loan's amount, each
-- instalment's interest is its terms' (fcalendarioregla) and the loan
-- matures on its last due date. A loan that has ended (paid off, renewed,
-- restructured) is held to its capital and its maturity only: its product
-- keeps its kind of table only while loans live under it.
CREATE FUNCTION fcalendariofalla(p_id integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_p     prestamo%ROWTYPE;
  v_suma  numeric;
  v_ultima date;
  v_r     record;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_id;
  IF NOT FOUND OR v_p.estatus NOT IN (3, 4, 6, 8, 9) THEN
    RETURN NULL;
  END IF;
  SELECT coalesce(sum(a.monto), 0), max(a.fecha) INTO v_suma, v_ultima FROM amortizacion a WHERE a.prestamoid = p_id;
  IF v_suma <> v_p.monto THEN
    RETURN format('el capital de su tabla de amortización suma %s y el préstamo es de %s',
                  fcifra(v_suma), fcifra(v_p.monto));
  END IF;
  IF v_p.estatus IN (3, 6) THEN
    SELECT * INTO v_r FROM fcalendarioregla(p_id) r WHERE r.interes <> r.interesregla ORDER BY r.numero LIMIT 1;
    IF FOUND THEN
      RETURN format('el interés de su amortización %s es %s y su tasa sobre su saldo de %s da %s',
                    v_r.numero, fcifra(v_r.interes), fcifra(v_r.saldo), fcifra(v_r.interesregla));
    END IF;
  END IF;
  IF v_ultima IS DISTINCT FROM v_p.fechavencimiento THEN
    RETURN format('su última amortización vence el %s y el préstamo el %s',
                  coalesce(to_char(v_ultima, 'DD/MM/YYYY'), '(ninguna)'), to_char(v_p.fechavencimiento, 'DD/MM/YYYY'));
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION fcalendariofalla(integer) FROM PUBLIC;

-- A paid-out loan's payment table is its terms' at every commit that
-- writes it or the terms it is built from, whatever writes them (the
-- payout, a restructure, a regeneration, a trigger, a session with psql):
-- checked once the transaction's work is done, as the cash desk's balance
-- is, so that a table rebuilt row by row is judged whole. Refused in
-- words, and nothing is kept. What moves on a loan without touching its
-- table or its terms (a payment, its undo, a status) is not judged here:
-- a table an earlier version let in stays payable (the auditor names it,
-- auditoria.inv_amortizacion_interes). A superuser (loading, maintenance)
-- is not held.
CREATE FUNCTION tcalendariocommit() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_id    integer;
  v_falla text;
BEGIN
  IF fsuperusuario() THEN
    RETURN NULL;
  END IF;
  FOR v_id IN SELECT DISTINCT x FROM unnest(ARRAY[
                CASE WHEN TG_OP <> 'INSERT' THEN OLD.prestamoid END,
                CASE WHEN TG_OP <> 'DELETE' THEN NEW.prestamoid END]) x WHERE x IS NOT NULL LOOP
    v_falla := fcalendariofalla(v_id);
    IF v_falla IS NOT NULL THEN
      RAISE EXCEPTION 'El % ya fue dispersado y %: su tabla de amortización es la de sus condiciones; no se registró nada',
        fnombreprestamo(v_id), v_falla
        USING ERRCODE = 'check_violation';
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tcalendariocommit() FROM PUBLIC;

-- A superuser's write queues nothing: the loader's change files alter the
-- tables they have just written, which a pending check would forbid.
CREATE CONSTRAINT TRIGGER amortizacion_calendario
  AFTER INSERT OR DELETE OR UPDATE OF prestamoid, fecha, monto, interes, numero
  ON amortizacion DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW WHEN (NOT fsuperusuario()) EXECUTE FUNCTION tcalendariocommit();
CREATE CONSTRAINT TRIGGER prestamo_calendario_commit
  AFTER UPDATE OF producto, monto, tasanormal, noamortizaciones, periododias, quincenal, fechavencimiento
  ON prestamo DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW WHEN (NOT fsuperusuario()) EXECUTE FUNCTION tcalendariocommit();

-- True when loan p_id's payment table is the one its terms give: its
-- number of instalments, numbered from 1, its capital adding up to its
-- amount, each instalment's interest its terms' (fcalendarioregla), its
-- first due date the loan's first payment, each due date after the one
-- before and after the delivery.
CREATE FUNCTION fcalendarioprestamo(p_id integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT count(*) = p.noamortizaciones
     AND NOT EXISTS (SELECT 1 FROM fcalendarioregla(p_id) r WHERE r.interes <> r.interesregla)
     AND coalesce(sum(a.monto), -1) = p.monto
     AND coalesce(bool_and(a.numero BETWEEN 1 AND p.noamortizaciones), false)
     AND count(DISTINCT a.numero) = count(*)
     AND min(a.fecha) FILTER (WHERE a.numero = 1) IS NOT DISTINCT FROM p.fechaprimerpago
     AND coalesce(bool_and(a.fecha > p.fechaentrega), false)
     AND NOT EXISTS (SELECT 1 FROM amortizacion x JOIN amortizacion y
                       ON y.prestamoid = x.prestamoid AND y.numero > x.numero AND y.fecha <= x.fecha
                      WHERE x.prestamoid = p_id)
    FROM prestamo p LEFT JOIN amortizacion a ON a.prestamoid = p.prestamoid
   WHERE p.prestamoid = p_id
   GROUP BY p.prestamoid, p.noamortizaciones, p.monto, p.fechaprimerpago, p.fechaentrega
$$;
REVOKE EXECUTE ON FUNCTION fcalendarioprestamo(integer) FROM PUBLIC;

-- True when the terms a payment table is built from changed between two
-- versions of a loan's row: product (its kind of table), amount, rate,
-- number and length of periods, delivery and first payment. A first
-- payment filled in where it was blank (the table's rebuild writes it) is
-- not a change.
CREATE FUNCTION fterminoscalendario(p_old prestamo, p_new prestamo) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT (p_old.producto, p_old.monto, p_old.tasanormal, p_old.noamortizaciones, p_old.periododias,
          p_old.quincenal, p_old.fechaentrega)
         IS DISTINCT FROM
         (p_new.producto, p_new.monto, p_new.tasanormal, p_new.noamortizaciones, p_new.periododias,
          p_new.quincenal, p_new.fechaentrega)
      OR (p_old.fechaprimerpago IS DISTINCT FROM p_new.fechaprimerpago
          AND coalesce(p_old.fechaprimerpago, DATE '1900-01-01') > DATE '1900-01-01')
$$;
REVOKE EXECUTE ON FUNCTION fterminoscalendario(prestamo, prestamo) FROM PUBLIC;

-- What the loan's tranches paid out.
CREATE FUNCTION fministradoprestamo(p_id integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(m.monto), 0) FROM ministracion m WHERE m.prestamopadreid = p_id AND m.dispersada = 1
$$;
REVOKE EXECUTE ON FUNCTION fministradoprestamo(integer) FROM PUBLIC;

-- The loan's row before it is written: its grace payments, and an amount
-- that stays at or above what its tranches paid out.
CREATE FUNCTION tprestamocalendario() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_tiene  integer := 0;
  v_pagado numeric;
  v_quien  text;
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  v_quien := coalesce(fnombreprestamo(NEW.prestamoid), 'préstamo de la solicitud ' || NEW.nosolicitud);
  IF TG_OP = 'UPDATE' THEN
    v_tiene := OLD.pagosgracia;
  ELSIF coalesce(NEW.prestamoorigenid, 0) > 0 THEN
    v_tiene := coalesce((SELECT o.pagosgracia FROM prestamo o WHERE o.prestamoid = NEW.prestamoorigenid), 0);
  END IF;
  IF coalesce(NEW.pagosgracia, 0) <> 0 AND NEW.pagosgracia IS DISTINCT FROM v_tiene THEN
    RAISE EXCEPTION 'El % lleva % pagos de gracia: ni su producto ni la ventana del préstamo dan pagos de gracia; regístrelo sin ellos',
      v_quien, NEW.pagosgracia;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.monto IS DISTINCT FROM OLD.monto THEN
    v_pagado := fministradoprestamo(NEW.prestamoid);
    IF v_pagado > 0 AND NEW.monto < v_pagado THEN
      RAISE EXCEPTION 'Las ministraciones del % ya dispersaron %: su monto no baja de eso (%)',
        v_quien, fcifra(v_pagado), fcifra(NEW.monto);
    END IF;
  END IF;
  RETURN NEW;
END
$$;

CREATE TRIGGER prestamo_calendario BEFORE INSERT OR UPDATE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamocalendario();

-- After the loan's row is written: a request's or an authorised loan's
-- payment table built for other terms is cleared (the payout builds the
-- one of its terms), and a loan cancelled or rejected by its ruling
-- cancels or rejects its tranches not paid out, with their tranche loans.
CREATE FUNCTION tprestamocalendariohijos() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_m ministracion%ROWTYPE;
BEGIN
  IF fsuperusuario() THEN
    RETURN NULL;
  END IF;
  IF OLD.estatus IN (1, 2) AND NEW.estatus IN (1, 2) AND fterminoscalendario(OLD, NEW) THEN
    DELETE FROM amortizacion a WHERE a.prestamoid = NEW.prestamoid;
  END IF;
  IF OLD.estatus IN (1, 2) AND NEW.estatus IN (5, 7) THEN
    FOR v_m IN SELECT * FROM ministracion m
                WHERE m.prestamopadreid = NEW.prestamoid AND m.dispersada = 0
                ORDER BY m.noministracion FOR UPDATE LOOP
      UPDATE ministracion m SET estatus = NEW.estatus WHERE m.ministracionid = v_m.ministracionid;
      UPDATE prestamo t SET estatus = CASE WHEN t.estatus = 1 THEN 7 ELSE 5 END,
             observaciones = left('CANCELADO CON EL ' || fnombreprestamo(NEW.prestamoid), 255)
       WHERE t.prestamoid = v_m.prestamoid AND t.estatus IN (1, 2);
    END LOOP;
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER prestamo_calendario_hijos AFTER UPDATE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamocalendariohijos();

-- The payment table's rule (see the top of this file). Only the columns
-- that make the table count: what is paid, waived, accrued or dated for
-- default interest moves with the payments and their undo.
CREATE FUNCTION tamortizacionprestamo() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_id      integer;
  v_estatus integer;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'UPDATE'
     AND (NEW.prestamoid, NEW.fecha, NEW.saldoinicial, NEW.monto, NEW.interes, NEW.iva, NEW.total, NEW.numero)
         IS NOT DISTINCT FROM
         (OLD.prestamoid, OLD.fecha, OLD.saldoinicial, OLD.monto, OLD.interes, OLD.iva, OLD.total, OLD.numero) THEN
    RETURN NEW;
  END IF;
  FOR v_id IN SELECT DISTINCT x FROM unnest(ARRAY[
                CASE WHEN TG_OP <> 'INSERT' THEN OLD.prestamoid END,
                CASE WHEN TG_OP <> 'DELETE' THEN NEW.prestamoid END]) x WHERE x IS NOT NULL LOOP
    SELECT p.estatus INTO v_estatus FROM prestamo p WHERE p.prestamoid = v_id;
    CONTINUE WHEN NOT FOUND;  -- the loan's own delete takes its table
    CONTINUE WHEN v_estatus IN (1, 2);
    CONTINUE WHEN v_estatus = 3
      AND NOT EXISTS (SELECT 1 FROM abono b WHERE b.prestamoid = v_id)
      AND NOT EXISTS (SELECT 1 FROM devengoprestamo d WHERE d.prestamoid = v_id);
    CONTINUE WHEN v_estatus = 5 AND TG_OP = 'DELETE';
    RAISE EXCEPTION 'El % está %: su tabla de amortización ya no cambia (solo lo que se le abona)',
      fnombreprestamo(v_id), fdescripcionestatusprestamo(v_estatus);
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

CREATE TRIGGER amortizacion_prestamo BEFORE INSERT OR UPDATE OR DELETE ON amortizacion
  FOR EACH ROW EXECUTE FUNCTION tamortizacionprestamo();

-- The tranches' rule (see the top of this file). The payout's mark, the
-- undo's and the tranche loan a save names are the functions' own.
CREATE FUNCTION tministracionprestamo() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_padre prestamo%ROWTYPE;
  v_suma  numeric;
  v_n     ministracion;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  v_n := CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  IF TG_OP = 'UPDATE'
     AND (NEW.noministracion, NEW.fecha, NEW.monto, NEW.prestamopadreid)
         IS NOT DISTINCT FROM (OLD.noministracion, OLD.fecha, OLD.monto, OLD.prestamopadreid) THEN
    RETURN NEW;
  END IF;
  IF TG_OP <> 'INSERT' AND OLD.dispersada = 1 THEN
    RAISE EXCEPTION 'La ministración % ya fue dispersada: no se cambia su número, su fecha ni su monto, ni se elimina',
      OLD.noministracion;
  END IF;
  SELECT * INTO v_padre FROM prestamo p WHERE p.prestamoid = v_n.prestamopadreid FOR UPDATE;
  IF NOT FOUND THEN
    RETURN v_n;  -- the loan's own delete takes its tranches
  END IF;
  IF v_padre.estatus NOT IN (1, 2) AND NOT (TG_OP = 'DELETE' AND v_padre.estatus IN (5, 7)) THEN
    RAISE EXCEPTION 'El % está %: ya no se le agregan ni cambian ministraciones',
      fnombreprestamo(v_padre.prestamoid), fdescripcionestatusprestamo(v_padre.estatus);
  END IF;
  IF v_padre.estatus = 2 THEN
    PERFORM fautorizacambioprestamo(v_padre.prestamoid, 'sus ministraciones');
  END IF;
  IF TG_OP <> 'DELETE' THEN
    SELECT coalesce(sum(m.monto), 0) + NEW.monto INTO v_suma FROM ministracion m
     WHERE m.prestamopadreid = NEW.prestamopadreid AND m.ministracionid <> NEW.ministracionid;
    IF v_suma > v_padre.monto THEN
      RAISE EXCEPTION 'Las ministraciones del % suman % y el préstamo es de %: no lo rebasan',
        fnombreprestamo(v_padre.prestamoid), fcifra(v_suma), fcifra(v_padre.monto);
    END IF;
  END IF;
  RETURN v_n;
END
$$;

CREATE TRIGGER ministracion_prestamo BEFORE INSERT OR UPDATE OR DELETE ON ministracion
  FOR EACH ROW EXECUTE FUNCTION tministracionprestamo();
