-- What a save may change on a loan, by its status. One place, read by the
-- loan's saves for their words and held by the table's trigger
-- (prestamo_terminos) for any other writer, on the row's insert as on its
-- update (a loan copied from another, a renewal, a restructure, a tranche
-- given back is held as the loan window's save is: fverificaaltaprestamo):
--   * a loan's member never changes once it is written: another member's
--     loan is a new loan (its pledges, line and renewal are the member's);
--   * an authorised loan (2) is what was authorised: a change of its terms
--     (fterminoscambiadosprestamo) is a new authorisation, so it needs the
--     authorisation's module (505), and the status history records it as
--     one ("CAMBIO AUTORIZADO: ..."); without it the loan goes back to
--     request by its ruling ("Dictamen") and is authorised again;
--   * a paid-out loan keeps its terms: no save changes them, nor those
--     of a cancelled or rejected loan, which stays as it was ruled;
--   * a request or an authorised loan stays within its product's limits
--     (fverificalimitesproducto), and is paid out only holding the
--     guarantors its product asks (fverificaavalesproducto);
--   * a group loan's member is the borrower's own current membership of
--     the loan's group (fverificaintegranteprestamo);
--   * a collector written on the loan is a collector
--     (fverificagestorprestamo);
--   * a new loan is of an active member (fverificasocioactivo) and draws
--     on a credit line only as the loan window's save lets it;
--   * the rows that hang from a loan (its guarantors, its guarantees) are
--     written while it is open (fverificahijoprestamo), each table held by
--     its own trigger.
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

-- Who a guarantor row names: the member it is (clienteid above 0) or the
-- person by full name, in capitals without accents and with single spaces
-- ("Maria  Perez" is MARÍA PÉREZ). Two rows with one key are one guarantor.
CREATE FUNCTION fpersonaaval(p_clienteid integer, p_nombre text, p_paterno text, p_materno text)
RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_clienteid, 0) > 0 THEN 'socio ' || p_clienteid
              ELSE 'nombre ' || translate(upper(regexp_replace(btrim(concat_ws(' ', p_nombre, p_paterno, p_materno)),
                                                               '\s+', ' ', 'g')),
                                          'áéíóúüñÁÉÍÓÚÜÑ', 'AEIOUUNAEIOUUN') END
$$;
REVOKE EXECUTE ON FUNCTION fpersonaaval(integer, text, text, text) FROM PUBLIC;

-- The full name of the person a guarantor row names, as fpersonaaval
-- writes a name: a member's own name when the row names a member (what was
-- typed beside the key does not make another person), else the name typed.
CREATE FUNCTION fnombreaval(p_clienteid integer, p_nombre text, p_paterno text, p_materno text)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT fpersonaaval(0, c.nombre, c.paterno, c.materno) FROM cliente c
                    WHERE c.clienteid = p_clienteid AND coalesce(p_clienteid, 0) > 0),
                  fpersonaaval(0, p_nombre, p_paterno, p_materno))
$$;
REVOKE EXECUTE ON FUNCTION fnombreaval(integer, text, text, text) FROM PUBLIC;

-- Whether two guarantor rows name one person: the same member, or, when
-- either is typed by name alone (member 0), the same full name (a member
-- typed once by key and once by name is one guarantor). Two members with
-- one name are two people (homonyms).
CREATE FUNCTION fmismoaval(p_cliente1 integer, p_nombre1 text, p_paterno1 text, p_materno1 text,
    p_cliente2 integer, p_nombre2 text, p_paterno2 text, p_materno2 text)
RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN coalesce(p_cliente1, 0) > 0 AND coalesce(p_cliente2, 0) > 0 THEN p_cliente1 = p_cliente2
              ELSE fnombreaval(p_cliente1, p_nombre1, p_paterno1, p_materno1)
                   = fnombreaval(p_cliente2, p_nombre2, p_paterno2, p_materno2) END
$$;
REVOKE EXECUTE ON FUNCTION fmismoaval(integer, text, text, text, integer, text, text, text) FROM PUBLIC;

-- Whether a guarantor row of loan p_prestamoid guarantees it: a named
-- person (its name is not blank) other than the borrower (not the loan's
-- member, nor someone typed with the borrower's full name).
CREATE FUNCTION fesavalprestamo(p_prestamoid integer, p_clienteid integer, p_nombre text,
    p_paterno text, p_materno text)
RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT btrim(coalesce(p_nombre, '')) <> ''
     AND NOT EXISTS (SELECT 1 FROM prestamo p JOIN cliente c ON c.clienteid = p.clienteid
                      WHERE p.prestamoid = p_prestamoid
                        AND (p.clienteid = p_clienteid
                             OR (coalesce(p_clienteid, 0) = 0
                                 AND fpersonaaval(0, p_nombre, p_paterno, p_materno)
                                     = fpersonaaval(0, c.nombre, c.paterno, c.materno))))
$$;
REVOKE EXECUTE ON FUNCTION fesavalprestamo(integer, integer, text, text, text) FROM PUBLIC;

-- A guarantor row written on loan p_prestamoid (p_avalid: the row itself,
-- NULL for a new one) names a person other than the borrower, by name,
-- who is not a guarantor of the loan already, by key or by name
-- (fmismoaval): refused in words otherwise.
CREATE FUNCTION fverificaaval(p_avalid integer, p_prestamoid integer, p_clienteid integer,
    p_nombre text, p_paterno text, p_materno text)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_quien text := coalesce(fnombreprestamo(p_prestamoid), 'préstamo');
  v_socio text := coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_clienteid),
                           p_clienteid::text);
BEGIN
  IF btrim(coalesce(p_nombre, '')) = '' THEN
    RAISE EXCEPTION 'El aval del % no tiene nombre: un aval es una persona con su nombre', v_quien;
  END IF;
  IF NOT fesavalprestamo(p_prestamoid, p_clienteid, p_nombre, p_paterno, p_materno) THEN
    RAISE EXCEPTION 'El aval % es el acreditado del %: un aval es otra persona que responde por él',
      CASE WHEN coalesce(p_clienteid, 0) > 0 THEN 'socio ' || v_socio
           ELSE btrim(concat_ws(' ', p_nombre, p_paterno, p_materno)) END, v_quien;
  END IF;
  IF EXISTS (SELECT 1 FROM aval a
              WHERE a.prestamoid = p_prestamoid AND a.avalid IS DISTINCT FROM p_avalid
                AND fmismoaval(a.clienteid, a.nombre, a.paterno, a.materno,
                               p_clienteid, p_nombre, p_paterno, p_materno)) THEN
    RAISE EXCEPTION '% ya es aval del %: cada aval se registra una vez',
      CASE WHEN coalesce(p_clienteid, 0) > 0 THEN 'El socio ' || v_socio
           ELSE btrim(concat_ws(' ', p_nombre, p_paterno, p_materno)) END, v_quien;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaaval(integer, integer, integer, text, text, text) FROM PUBLIC;

-- The guarantors loan p_prestamoid holds, each person once.
CREATE FUNCTION favalesprestamo(p_prestamoid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT count(*)::integer
    FROM aval v
   WHERE v.prestamoid = p_prestamoid
     AND fesavalprestamo(p_prestamoid, v.clienteid, v.nombre, v.paterno, v.materno)
     AND NOT EXISTS (SELECT 1 FROM aval w
                      WHERE w.prestamoid = p_prestamoid AND w.avalid < v.avalid
                        AND fesavalprestamo(p_prestamoid, w.clienteid, w.nombre, w.paterno, w.materno)
                        AND fmismoaval(w.clienteid, w.nombre, w.paterno, w.materno,
                                       v.clienteid, v.nombre, v.paterno, v.materno))
$$;
REVOKE EXECUTE ON FUNCTION favalesprestamo(integer) FROM PUBLIC;

-- The product's number of guarantors ("No. Avales") on a loan about to be
-- paid out. Guarantors are written after their loan (the loan window saves
-- the loan, then each guarantor on it, an authorised loan's with the
-- authorisation's module), so the count is held where the money leaves:
-- a loan with fewer guarantors than its product asks is not paid out. A
-- guarantor counts once, by key or by name (fmismoaval), and only a named
-- person other than the borrower counts (fesavalprestamo): a row an
-- earlier version let in for the borrower, or blank, counts none
-- (favalesprestamo). The words say who mends it: on an
-- authorised loan the guarantors are added by the authorisation (its
-- module, 505, in the loan window's "Avales"), not at the cash desk; the
-- cash desk's list of loans to pay out marks such a loan with them. NULL
-- when the loan lacks none.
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
  v_tiene := favalesprestamo(p_prestamoid);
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

-- The group and the member's line a loan's save names, held shared until
-- it commits, in the one lock order: before the loan's own row
-- (fbloqueafilas: the group, then its line). Nothing for a loan filed
-- under no group.
CREATE FUNCTION fbloqueaintegranteprestamo(p_grupoid integer, p_integranteid integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(p_integranteid, 0) = 0 AND fgrupoprestamo(p_grupoid) = 1 THEN
    RETURN;
  END IF;
  PERFORM fbloqueafilas(p_grupos => ARRAY[fgrupoprestamo(p_grupoid)], p_compartido => true);
  PERFORM 1 FROM integrante i WHERE i.integranteid = p_integranteid FOR SHARE;
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueaintegranteprestamo(integer, integer) FROM PUBLIC;

-- A loan's group member (integrante) is the borrower's own line in the
-- loan's group, as the group loan window finds it (fbuscaintegranteid):
-- a line of another member or of another group, or one that is no longer
-- there, is refused. A loan filed under no group (group 1, integrante 0)
-- names none. The group and the line are held until the save commits
-- (fbloqueaintegranteprestamo): a line deleted at the same moment is
-- either gone when it is read here, or is deleted once the loan names it,
-- and then its deletion is refused.
CREATE FUNCTION fverificaintegranteprestamo(p_prestamoid integer, p_grupoid integer,
    p_integranteid integer, p_clienteid integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_i     integrante%ROWTYPE;
  v_quien text := coalesce(fnombreprestamo(p_prestamoid), 'préstamo');
  v_socio text := coalesce((SELECT nullif(btrim(c.clave), '') FROM cliente c WHERE c.clienteid = p_clienteid),
                           p_clienteid::text);
BEGIN
  IF coalesce(p_integranteid, 0) = 0 AND fgrupoprestamo(p_grupoid) = 1 THEN
    RETURN;
  END IF;
  PERFORM fbloqueaintegranteprestamo(p_grupoid, p_integranteid);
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

-- A credit line (p_que names it) is dated no earlier than its member's
-- application (cliente.fechasolicitud): nothing is lent to a member before
-- the member asked to join (a loan's date is held by prestamo_solicitud).
CREATE FUNCTION fverificafechasolicitudsocio(p_clienteid integer, p_fecha date, p_que text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c cliente%ROWTYPE;
BEGIN
  SELECT * INTO v_c FROM cliente c WHERE c.clienteid = p_clienteid;
  IF FOUND AND p_fecha < v_c.fechasolicitud THEN
    RAISE EXCEPTION '% lleva fecha del % y el socio % solicitó su ingreso el %: no es anterior a la solicitud de su socio',
      p_que, to_char(p_fecha, 'DD/MM/YYYY'), coalesce(nullif(btrim(v_c.clave), ''), v_c.clienteid::text),
      to_char(v_c.fechasolicitud, 'DD/MM/YYYY');
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificafechasolicitudsocio(integer, date, text) FROM PUBLIC;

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
  ELSIF p_old.estatus IN (5, 7) AND p_new.estatus = p_old.estatus THEN
    -- A cancelled or rejected loan is the record of what was ruled.
    v_cambios := fterminoscambiadosprestamo(p_old, p_new, false);
    IF v_cambios IS NOT NULL THEN
      RAISE EXCEPTION 'El % está %: queda como se dictaminó, sin cambiar %; registre un préstamo nuevo',
        v_quien, fdescripcionestatusprestamo(p_old.estatus), v_cambios;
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

-- The rule for a loan written by INSERT, whoever writes it (the loan
-- window's save, a copy, a renewal, a restructure, a tranche given back):
-- what the loan window's save of a new loan holds (iprestamo). Its member
-- is an active member (that the member applied no later than the loan's
-- date is the table's other rule's, prestamo_solicitud, which holds it on
-- a change of the date too); a request or an authorised loan is within its
-- product's limits (a tranche given back, written authorised in the place
-- of its tranche loan, lends its tranche's amount, held against its
-- loan's: fverificadispersionministracion); a group loan
-- names the borrower's own line in the
-- group; its collector is a collector; a loan of its own (not the renewal
-- or restructure that takes the place of another on its line) draws on a
-- line only when the line has room for it. The status is the table's other
-- rule's (prestamo_estatus).
CREATE FUNCTION fverificaaltaprestamo(p_new prestamo) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificasocioactivo(p_new.clienteid, 'un préstamo');
  IF p_new.estatus = 1
     OR (p_new.estatus = 2
         AND NOT EXISTS (SELECT 1 FROM ministracion m
                          WHERE m.prestamoid = p_new.prestamoorigenid AND p_new.prestamoorigenid > 0)) THEN
    PERFORM fverificalimitesproducto(p_new.prestamoid, p_new.producto, p_new.monto, p_new.noamortizaciones);
  END IF;
  PERFORM fverificaintegranteprestamo(p_new.prestamoid, p_new.grupoid, p_new.integranteid, p_new.clienteid);
  PERFORM fverificagestorprestamo(p_new.gestor);
  IF p_new.tipoorigen IS DISTINCT FROM 1 AND p_new.tipoorigen IS DISTINCT FROM 2 THEN
    PERFORM fverificalineaprestamo(p_new.prestamoid, p_new.lineaprestamoid, p_new.clienteid, p_new.producto,
                                   p_new.monto, p_new.estatus);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaaltaprestamo(prestamo) FROM PUBLIC;

CREATE FUNCTION tprestamoterminos() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    PERFORM fverificaaltaprestamo(NEW);
  ELSE
    PERFORM fverificacambioprestamo(OLD, NEW);
  END IF;
  RETURN NEW;
END
$$;

CREATE TRIGGER prestamo_terminos BEFORE INSERT OR UPDATE ON prestamo
  FOR EACH ROW EXECUTE FUNCTION tprestamoterminos();

-- A loan is authorised within its product's range and its credit line's
-- room as they stand when it is authorised, whoever authorises it: made
-- authorised (2) by its ruling or its save, with its terms changed while
-- authorised (a new authorisation), or made current (3) without passing
-- through authorised (a restructure, which lends the old loan's pay-off;
-- a loan loaded current). The limits it was authorised within are
-- recorded in prestamolimite, for every writer, so that the auditor reads
-- them as they stood (a product or a line may change later). A tranche
-- loan lends within its loan's range (its tranche's amount, held against
-- that loan's: fverificadispersionministracion), so no product range is
-- recorded for it. A superuser (loading, maintenance) is recorded but not
-- held. The line's words are fverificalineaprestamo's.
CREATE FUNCTION tprestamolimite() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_a          productoa%ROWTYPE;
  v_tramo      boolean;
  v_linea      lineaprestamo%ROWTYPE;
  v_usado      numeric := 0;
  v_disponible numeric := 0;
BEGIN
  IF NOT ((NEW.estatus = 2 AND (TG_OP = 'INSERT' OR OLD.estatus <> 2
                                OR (OLD.monto, OLD.noamortizaciones, OLD.producto, OLD.lineaprestamoid)
                                   IS DISTINCT FROM (NEW.monto, NEW.noamortizaciones, NEW.producto,
                                                     NEW.lineaprestamoid)))
          OR (NEW.estatus = 3 AND (TG_OP = 'INSERT' OR OLD.estatus NOT IN (2, 3)))) THEN
    RETURN NULL;
  END IF;
  v_tramo := EXISTS (SELECT 1 FROM ministracion m
                      WHERE m.prestamoid > 0
                        AND (m.prestamoid = NEW.prestamoid
                             OR (TG_OP = 'INSERT' AND NEW.tipoorigen = 3 AND m.prestamoid = NEW.prestamoorigenid)));
  IF NOT v_tramo THEN
    SELECT * INTO v_a FROM productoa a WHERE a.clave = NEW.producto;
    IF NOT fsuperusuario() THEN
      PERFORM fverificalimitesproducto(NEW.prestamoid, NEW.producto, NEW.monto, NEW.noamortizaciones);
    END IF;
  END IF;
  IF coalesce(NEW.lineaprestamoid, 0) > 0 THEN
    SELECT * INTO v_linea FROM lineaprestamo l WHERE l.lineaprestamoid = NEW.lineaprestamoid FOR UPDATE;
    v_usado := fusolineaprestamo(NEW.lineaprestamoid, NEW.prestamoid);
    v_disponible := greatest(coalesce(v_linea.monto, 0) - v_usado, 0);
    IF NOT fsuperusuario() AND NEW.monto > v_disponible THEN
      RAISE EXCEPTION 'La % es de % y sus préstamos usan %: no alcanza para el % de %',
        fnombrelineaprestamo(NEW.lineaprestamoid), fcifra(coalesce(v_linea.monto, 0)), fcifra(v_usado),
        coalesce(fnombreprestamo(NEW.prestamoid), 'préstamo'), fcifra(NEW.monto);
    END IF;
  END IF;
  INSERT INTO prestamolimite AS x (prestamoid, registrado, montoinicial, montofinal, plazomaximo,
                                   lineaprestamoid, lineadisponible)
  VALUES (NEW.prestamoid, now(), coalesce(v_a.montoinicial, 0), coalesce(v_a.montofinal, 0),
          coalesce(v_a.plazomaximo, 0), coalesce(NEW.lineaprestamoid, 0), v_disponible)
  ON CONFLICT (prestamoid) DO UPDATE
     SET registrado = EXCLUDED.registrado, montoinicial = EXCLUDED.montoinicial,
         montofinal = EXCLUDED.montofinal, plazomaximo = EXCLUDED.plazomaximo,
         lineaprestamoid = EXCLUDED.lineaprestamoid, lineadisponible = EXCLUDED.lineadisponible;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION tprestamolimite() FROM PUBLIC;

CREATE TRIGGER prestamo_limite AFTER INSERT OR UPDATE OF estatus, monto, noamortizaciones, producto, lineaprestamoid
  ON prestamo FOR EACH ROW EXECUTE FUNCTION tprestamolimite();

-- A row that hangs from loan p_prestamoid (a guarantor, a guarantee) is
-- written, changed or removed only while the loan is open: a request or
-- an authorised loan (fverificaprestamoabierto, whose words p_que
-- completes). A loan that is no longer there takes its rows with it (its
-- removal, dprestamo). The authorisation a change on an authorised loan
-- asks, and the line of history that records it, are the functions' that
-- make the change (fautorizacambioprestamo); the loan's own copies and the
-- tranche given back write them as part of a new loan.
CREATE FUNCTION fverificahijoprestamo(p_prestamoid integer, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.prestamoid = p_prestamoid) THEN
    RETURN;
  END IF;
  PERFORM fverificaprestamoabierto(p_prestamoid, p_que);
END
$$;
REVOKE EXECUTE ON FUNCTION fverificahijoprestamo(integer, text) FROM PUBLIC;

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
