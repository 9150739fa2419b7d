-- What a save may change on a loan, by its status. One place, read by the
-- loan's saves for their words and held by the table's trigger
-- (prestamo_terminos) for any other writer:
--   * a loan's member never changes once it is written: another member's
--     loan is a new loan (its pledges, line and renewal are the member's);
--   * an authorised loan (2) is what was authorised: a change of its terms
--     (fterminoscambiadosprestamo) is a new authorisation, so it needs the
--     authorisation's module (505), and the status history records it as
--     one ("CAMBIO AUTORIZADO: ..."); without it the loan goes back to
--     request by its ruling ("Dictamen") and is authorised again;
--   * a paid-out loan keeps its terms: no save changes them;
--   * a request or an authorised loan stays within its product's limits
--     (fverificalimitesproducto), and is paid out only holding the
--     guarantors its product asks (fverificaavalesproducto);
--   * a group loan's member is the borrower's own current membership of
--     the loan's group (fverificaintegranteprestamo);
--   * a collector written on the loan is a collector
--     (fverificagestorprestamo).
-- A superuser (loading, maintenance) is not held.

-- The terms of a loan that changed between two versions of its row, as a
-- list of their names ("su monto, sus tasas"), or NULL when none did.
-- p_pagado asks for the terms a paid-out loan keeps: its dates are
-- rebuilt from the payout by the disbursement and the restructure, so
-- they are an authorised loan's terms only. A date the loan's own rules
-- derive from its terms (a first payment left blank, the maturity of its
-- first payment and term, as its schedule's rebuild writes them) is not
-- a change.
CREATE FUNCTION fterminoscambiadosprestamo(p_old prestamo, p_new prestamo, p_pagado boolean)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(concat_ws(', ',
    CASE WHEN p_old.producto IS DISTINCT FROM p_new.producto THEN 'su producto' END,
    CASE WHEN p_old.monto IS DISTINCT FROM p_new.monto THEN 'su monto' END,
    CASE WHEN p_old.tasanormal IS DISTINCT FROM p_new.tasanormal
           OR p_old.tasamoratorio IS DISTINCT FROM p_new.tasamoratorio THEN 'sus tasas' END,
    CASE WHEN p_old.tasaid IS DISTINCT FROM p_new.tasaid
           OR p_old.puntos IS DISTINCT FROM p_new.puntos THEN 'su tipo de tasa' END,
    CASE WHEN p_old.noamortizaciones IS DISTINCT FROM p_new.noamortizaciones
           OR p_old.periododias IS DISTINCT FROM p_new.periododias
           OR p_old.quincenal IS DISTINCT FROM p_new.quincenal
           OR p_old.meses IS DISTINCT FROM p_new.meses
           OR p_old.pagosgracia IS DISTINCT FROM p_new.pagosgracia THEN 'su plazo' END,
    CASE WHEN NOT p_pagado
          AND (p_old.fechaentrega IS DISTINCT FROM p_new.fechaentrega
               OR p_old.diapago IS DISTINCT FROM p_new.diapago
               OR (p_old.fechaprimerpago IS DISTINCT FROM p_new.fechaprimerpago
                   AND (p_old.fechaprimerpago > DATE '1900-01-01'
                        OR p_new.fechaprimerpago IS DISTINCT FROM
                           ffechaamortizacion(p_new.fechaentrega, fdiasperiodo(p_new.periododias, p_new.quincenal), 2)))
               OR (p_old.fechavencimiento IS DISTINCT FROM p_new.fechavencimiento
                   AND p_new.fechavencimiento IS DISTINCT FROM
                       ffechaamortizacion(p_new.fechaprimerpago, fdiasperiodo(p_new.periododias, p_new.quincenal),
                                          p_new.noamortizaciones))) THEN 'sus fechas' END,
    CASE WHEN p_old.grupoid IS DISTINCT FROM p_new.grupoid
           OR p_old.integranteid IS DISTINCT FROM p_new.integranteid THEN 'su grupo o su integrante' END,
    CASE WHEN p_old.lineaprestamoid IS DISTINCT FROM p_new.lineaprestamoid THEN 'su línea de crédito' END,
    CASE WHEN p_old.comisionapertura IS DISTINCT FROM p_new.comisionapertura
           OR p_old.cargoadicional IS DISTINCT FROM p_new.cargoadicional
           OR p_old.garantialiquida IS DISTINCT FROM p_new.garantialiquida THEN 'sus comisiones y garantía líquida' END
  ), '')
$$;
REVOKE EXECUTE ON FUNCTION fterminoscambiadosprestamo(prestamo, prestamo, boolean) FROM PUBLIC;

-- The product's limits on a loan not yet paid out: its amount from the
-- product's "Monto Inicial" to its "Monto Final" and its number of
-- instalments up to its "Plazo Máximo". A limit of 0 sets none.
CREATE FUNCTION fverificalimitesproducto(p_prestamoid integer, p_producto text, p_monto numeric,
    p_noamortizaciones integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_a     productoa%ROWTYPE;
  v_quien text := coalesce(fnombreprestamo(p_prestamoid), 'préstamo');
BEGIN
  SELECT * INTO v_a FROM productoa a WHERE a.clave = p_producto;
  IF NOT FOUND THEN
    RETURN;  -- the save names the missing product (fvalidaprestamo)
  END IF;
  IF v_a.montoinicial > 0 AND round(p_monto, 2) < v_a.montoinicial THEN
    RAISE EXCEPTION 'El monto % del % es menor que el Monto Inicial del producto % (%)',
      fcifra(round(p_monto, 2)), v_quien, btrim(v_a.clave), fcifra(v_a.montoinicial);
  END IF;
  IF v_a.montofinal > 0 AND round(p_monto, 2) > v_a.montofinal THEN
    RAISE EXCEPTION 'El monto % del % pasa del Monto Final del producto % (%)',
      fcifra(round(p_monto, 2)), v_quien, btrim(v_a.clave), fcifra(v_a.montofinal);
  END IF;
  IF v_a.plazomaximo > 0 AND coalesce(p_noamortizaciones, 0) > v_a.plazomaximo THEN
    RAISE EXCEPTION 'El plazo de % amortizaciones del % pasa del Plazo Máximo del producto % (%)',
      p_noamortizaciones, v_quien, btrim(v_a.clave), v_a.plazomaximo;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificalimitesproducto(integer, text, numeric, integer) FROM PUBLIC;

-- The product's number of guarantors ("No. Avales") on a loan about to be
-- paid out. Guarantors are written after their loan (the loan window saves
-- the loan, then each guarantor on it), so the count is held where the
-- money leaves: a loan with fewer guarantors than its product asks is not
-- paid out. The words say who mends it: on an authorised loan the
-- guarantors are added by the authorisation (its module, 505, in the loan
-- window's "Avales"), not at the cash desk; the cash desk's list of loans
-- to pay out marks such a loan with them. NULL when the loan lacks none.
CREATE FUNCTION favalesfaltantes(p_prestamoid integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_pide     integer;
  v_producto text;
  v_tiene    integer;
BEGIN
  SELECT a.noavales, btrim(a.clave) INTO v_pide, v_producto
    FROM prestamo p JOIN productoa a ON a.clave = p.producto
   WHERE p.prestamoid = p_prestamoid;
  IF coalesce(v_pide, 0) <= 0 THEN
    RETURN NULL;
  END IF;
  SELECT count(*) INTO v_tiene FROM aval v WHERE v.prestamoid = p_prestamoid;
  IF v_tiene >= v_pide THEN
    RETURN NULL;
  END IF;
  RETURN format('El producto %s pide %s %s y el %s tiene %s: no se dispersa hasta que quien autoriza préstamos (Autorización de préstamos, módulo 505) registre los que faltan en sus Avales',
                v_producto, v_pide, CASE WHEN v_pide = 1 THEN 'aval' ELSE 'avales' END,
                coalesce(fnombreprestamo(p_prestamoid), 'préstamo'), v_tiene);
END
$$;
REVOKE EXECUTE ON FUNCTION favalesfaltantes(integer) FROM PUBLIC;

CREATE FUNCTION fverificaavalesproducto(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_falta text := favalesfaltantes(p_prestamoid);
BEGIN
  IF v_falta IS NOT NULL THEN
    RAISE EXCEPTION '%', v_falta;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaavalesproducto(integer) FROM PUBLIC;

-- A loan's group member (integrante) is the borrower's own line in the
-- loan's group, as the group loan window finds it (fbuscaintegranteid):
-- a line of another member or of another group, or one that is no longer
-- there, is refused. A loan filed under no group (group 1, integrante 0)
-- names none.
CREATE FUNCTION fverificaintegranteprestamo(p_prestamoid integer, p_grupoid integer,
    p_integranteid integer, p_clienteid integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_i     integrante%ROWTYPE;
  v_quien text := coalesce(fnombreprestamo(p_prestamoid), 'préstamo');
  v_socio text := coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_clienteid),
                           p_clienteid::text);
BEGIN
  IF coalesce(p_integranteid, 0) = 0 AND fgrupoprestamo(p_grupoid) = 1 THEN
    RETURN;
  END IF;
  SELECT * INTO v_i FROM integrante i WHERE i.integranteid = p_integranteid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'El socio % no es integrante del grupo % (no existe el integrante %): el % se registra con su integrante en el grupo',
      v_socio, coalesce((SELECT btrim(g.nombre) FROM grupo g WHERE g.grupoid = p_grupoid), p_grupoid::text),
      coalesce(p_integranteid, 0), v_quien;
  END IF;
  IF v_i.clienteid IS DISTINCT FROM p_clienteid OR v_i.grupoid IS DISTINCT FROM fgrupoprestamo(p_grupoid) THEN
    RAISE EXCEPTION 'El integrante % es del socio % en el grupo %: el % del socio % en el grupo % se registra con su propio integrante',
      v_i.integranteid,
      coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = v_i.clienteid), v_i.clienteid::text),
      coalesce((SELECT btrim(g.nombre) FROM grupo g WHERE g.grupoid = v_i.grupoid), v_i.grupoid::text),
      v_quien, v_socio,
      coalesce((SELECT btrim(g.nombre) FROM grupo g WHERE g.grupoid = fgrupoprestamo(p_grupoid)),
               fgrupoprestamo(p_grupoid)::text);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaintegranteprestamo(integer, integer, integer, integer) FROM PUBLIC;

-- The collector a loan's save writes: none (blank), the user who saves it
-- (the loan windows propose the capturing user, as they do for the
-- promoter), or a collector as "Asignacion de gestores" takes one
-- (fverificagestor): a user who does not exist, is inactive or lacks the
-- collection module is refused, naming why.
CREATE FUNCTION fverificagestorprestamo(p_gestor text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF btrim(coalesce(p_gestor, '')) = '' OR btrim(p_gestor) = fseriesesion() THEN
    RETURN;
  END IF;
  PERFORM fverificagestor(p_gestor);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificagestorprestamo(text) FROM PUBLIC;

-- The rule for a change of a loan's row from p_old to p_new (see the top
-- of this file). Refuses in words naming the loan, what changed and the
-- way to do it.
CREATE FUNCTION fverificacambioprestamo(p_old prestamo, p_new prestamo) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_quien   text := coalesce(fnombreprestamo(p_old.prestamoid), 'préstamo');
  v_cambios text;
BEGIN
  IF p_old.clienteid IS DISTINCT FROM p_new.clienteid THEN
    RAISE EXCEPTION 'El % es del socio %: el socio de un préstamo no cambia; registre un préstamo nuevo para el socio %',
      v_quien,
      coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_old.clienteid), p_old.clienteid::text),
      coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_new.clienteid), p_new.clienteid::text);
  END IF;
  IF p_old.estatus = 2 AND p_new.estatus = 2 THEN
    v_cambios := fterminoscambiadosprestamo(p_old, p_new, false);
    IF v_cambios IS NOT NULL AND NOT ftienemodulo(505) THEN
      RAISE EXCEPTION 'El % está AUTORIZADO: cambiar % es autorizarlo de nuevo (Autorización de préstamos); sin ella, regréselo a SOLICITUD con su dictamen',
        v_quien, v_cambios
        USING ERRCODE = 'insufficient_privilege';
    END IF;
  ELSIF p_old.estatus IN (3, 4, 6, 8, 9) AND p_new.estatus IN (3, 4, 6, 8, 9) THEN
    v_cambios := fterminoscambiadosprestamo(p_old, p_new, true);
    IF v_cambios IS NOT NULL THEN
      RAISE EXCEPTION 'El % ya fue dispersado: no se cambia %', v_quien, v_cambios;
    END IF;
  END IF;
  IF p_new.estatus IN (1, 2)
     AND (p_old.monto, p_old.noamortizaciones, p_old.producto, p_old.estatus)
         IS DISTINCT FROM (p_new.monto, p_new.noamortizaciones, p_new.producto, p_new.estatus) THEN
    PERFORM fverificalimitesproducto(p_new.prestamoid, p_new.producto, p_new.monto, p_new.noamortizaciones);
  END IF;
  IF (p_old.grupoid, p_old.integranteid) IS DISTINCT FROM (p_new.grupoid, p_new.integranteid) THEN
    PERFORM fverificaintegranteprestamo(p_new.prestamoid, p_new.grupoid, p_new.integranteid, p_new.clienteid);
  END IF;
  IF p_old.gestor IS DISTINCT FROM p_new.gestor THEN
    PERFORM fverificagestorprestamo(p_new.gestor);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacambioprestamo(prestamo, prestamo) FROM PUBLIC;

CREATE FUNCTION tprestamoterminos() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT fsuperusuario() THEN
    PERFORM fverificacambioprestamo(OLD, NEW);
  END IF;
  RETURN NEW;
END
$$;

CREATE TRIGGER prestamo_terminos BEFORE UPDATE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamoterminos();

-- A change of an authorised loan's guarantors, guarantees or hand-typed
-- schedule (p_que: "sus avales" ...) is a change of what was authorised:
-- it needs the authorisation's module and is recorded in the status
-- history as the loan's terms are (tprestamoservicio). A request takes it
-- with the loan's own module; the other statuses are the callers' to
-- refuse (fverificaprestamoabierto).
CREATE FUNCTION fautorizacambioprestamo(p_prestamoid integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF (SELECT p.estatus FROM prestamo p WHERE p.prestamoid = p_prestamoid) IS DISTINCT FROM 2 THEN
    RETURN;
  END IF;
  IF NOT ftienemodulo(505) THEN
    RAISE EXCEPTION 'El % está AUTORIZADO: cambiar % es autorizarlo de nuevo (Autorización de préstamos); sin ella, regréselo a SOLICITUD con su dictamen',
      fnombreprestamo(p_prestamoid), p_que
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  PERFORM fregistracambioautorizado(p_prestamoid, p_que);
END
$$;
REVOKE EXECUTE ON FUNCTION fautorizacambioprestamo(integer, text) FROM PUBLIC;

-- The status history's line of a change authorised on an authorised loan,
-- by the session's user, as the authorisation's own line is written. A
-- superuser's work (loading, maintenance) authorises nothing.
CREATE FUNCTION fregistracambioautorizado(p_prestamoid integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN;
  END IF;
  INSERT INTO prestamoestatuscambio(prestamoid, usuario, estatus, observaciones)
  VALUES (p_prestamoid,
          coalesce(fseriesesion(), session_user::text), 2,
          left('CAMBIO AUTORIZADO: ' || p_que, 255));
END
$$;
REVOKE EXECUTE ON FUNCTION fregistracambioautorizado(integer, text) FROM PUBLIC;
