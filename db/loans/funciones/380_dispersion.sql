-- Disbursement of loans, and the loans made from other loans: renewal,
-- restructuring and copy.

-- What a loan's payout holds, in the one lock order (fbloqueafilas): the
-- loan in tranches a tranche loan belongs to, then the tranche loan, then
-- its tranche row. The loan's deletion and a tranche's take them in the
-- same order, so neither can hold a row the other waits for.
CREATE FUNCTION fbloqueadispersion(p_prestamoid integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fbloqueafilas(p_prestamos => ARRAY[p_prestamoid],
                        p_ministraciones => ARRAY(SELECT m.ministracionid FROM ministracion m
                                                   WHERE m.prestamoid = p_prestamoid AND p_prestamoid > 0));
END
$$;
REVOKE EXECUTE ON FUNCTION fbloqueadispersion(integer) FROM PUBLIC;

-- A loan and its tranches at its disbursement on p_fecha (see
-- fdispersaprestamo): the loan in tranches is never paid out itself; a
-- tranche loan is paid out on or after its tranche's date, for its
-- tranche's amount, while the loan it is a tranche of is authorised (one
-- past it was paid out whole, or has ended), and only while what that loan's tranches have paid out, with
-- this one, stays within that loan's amount. The loan in tranches is held
-- until the disbursement ends.
CREATE FUNCTION fverificadispersionministracion(p_p prestamo, p_fecha date) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_m      ministracion%ROWTYPE;
  v_padre  prestamo%ROWTYPE;
  v_pagado numeric;
  v_tramos text;
BEGIN
  IF EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamopadreid = p_p.prestamoid) THEN
    SELECT string_agg(coalesce(nullif(btrim(t.noprestamo), ''), 'ministración ' || m.noministracion)
                      || ' (' || to_char(m.fecha, 'DD/MM/YYYY') || ')', ', ' ORDER BY m.noministracion)
      INTO v_tramos
      FROM ministracion m LEFT JOIN prestamo t ON t.prestamoid = m.prestamoid
     WHERE m.prestamopadreid = p_p.prestamoid;
    RAISE EXCEPTION 'El % se dispersa en ministraciones: se dispersa cada una en su fecha (%), no el préstamo entero',
      fnombreprestamo(p_p.prestamoid), v_tramos;
  END IF;
  SELECT * INTO v_m FROM ministracion m WHERE m.prestamoid = p_p.prestamoid;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  SELECT * INTO v_padre FROM prestamo p WHERE p.prestamoid = v_m.prestamopadreid FOR UPDATE;
  IF v_padre.estatus <> 2 THEN
    RAISE EXCEPTION 'El % es la ministración % del %, que está %: no se dispersa',
      fnombreprestamo(p_p.prestamoid), v_m.noministracion, fnombreprestamo(v_padre.prestamoid),
      fdescripcionestatusprestamo(v_padre.estatus);
  END IF;
  IF p_fecha < v_m.fecha THEN
    RAISE EXCEPTION 'El % es la ministración % del %, que se dispersa el %: no se dispersa antes (%)',
      fnombreprestamo(p_p.prestamoid), v_m.noministracion, fnombreprestamo(v_padre.prestamoid),
      to_char(v_m.fecha, 'DD/MM/YYYY'), to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  IF p_p.producto IS DISTINCT FROM v_padre.producto THEN
    RAISE EXCEPTION 'El % es del producto % y el % del que es ministración del producto %: no se dispersa',
      fnombreprestamo(p_p.prestamoid), btrim(p_p.producto), fnombreprestamo(v_padre.prestamoid), btrim(v_padre.producto);
  END IF;
  IF p_p.monto <> v_m.monto THEN
    RAISE EXCEPTION 'El % es de % y su ministración % del % es de %: se dispersa el monto de la ministración',
      fnombreprestamo(p_p.prestamoid), fcifra(p_p.monto), v_m.noministracion,
      fnombreprestamo(v_padre.prestamoid), fcifra(v_m.monto);
  END IF;
  SELECT coalesce(sum(m.monto), 0) INTO v_pagado FROM ministracion m
   WHERE m.prestamopadreid = v_padre.prestamoid AND m.dispersada = 1 AND m.ministracionid <> v_m.ministracionid;
  IF v_pagado + v_m.monto > v_padre.monto THEN
    RAISE EXCEPTION 'El % es de % y sus ministraciones ya dispersaron %: la ministración % (%) lo rebasa',
      fnombreprestamo(v_padre.prestamoid), fcifra(v_padre.monto), fcifra(v_pagado), v_m.noministracion,
      fcifra(v_m.monto);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificadispersionministracion(prestamo, date) FROM PUBLIC;

-- A loan is paid out only to a SOCIO ACTIVO: an applicant whose file is
-- not accepted yet (an authorised loan an earlier version opened to one),
-- a member who left (BAJA) or one in any other status takes no payout, by
-- the cash desk or by a payment order. The member's row is held until the
-- payout ends, as a loan's opening holds it (fverificasocioactivo): a
-- move of the member out of active status at the same moment waits for
-- the payout, or is waited for and then refuses it here. A superuser
-- (loading a history, maintenance) is not held, and a member that is not
-- there is the caller's to name.
CREATE FUNCTION fverificasociodispersion(p_p prestamo) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_clave   text;
  v_estatus integer;
  v_nombre  text;
BEGIN
  SELECT coalesce(nullif(btrim(c.clave), ''), c.clienteid::text), c.estatusclienteid,
         coalesce(btrim(e.descripcion), c.estatusclienteid::text)
    INTO v_clave, v_estatus, v_nombre
    FROM cliente c LEFT JOIN estatuscliente e ON e.estatusclienteid = c.estatusclienteid
   WHERE c.clienteid = p_p.clienteid FOR KEY SHARE OF c;
  IF v_estatus = 2 OR NOT FOUND OR fsuperusuario() THEN
    RETURN;
  ELSIF v_estatus = 1 THEN
    RAISE EXCEPTION 'El socio % es una SOLICITUD: el % no se dispersa hasta que su expediente se acepte como SOCIO ACTIVO',
      v_clave, fnombreprestamo(p_p.prestamoid);
  ELSIF v_estatus = 3 THEN
    RAISE EXCEPTION 'El socio % está dado de BAJA: el % no se dispersa', v_clave, fnombreprestamo(p_p.prestamoid);
  ELSE
    RAISE EXCEPTION 'El socio % no es SOCIO ACTIVO (su estatus es %): el % no se dispersa',
      v_clave, v_nombre, fnombreprestamo(p_p.prestamoid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificasociodispersion(prestamo) FROM PUBLIC;

-- Pays out an authorised loan (status 2, with its number) to its member, once:
--   * to a SOCIO ACTIVO only (fverificasociodispersion);
--   * the amount disbursed must be the loan's amount, and the member the loan's;
--   * a loan that renews another current loan first pays that one off at the
--     date (fliquidaprestamo); the old loan becomes "renewed" (8) and the
--     member receives the difference; a pay-off larger than the new loan is
--     refused;
--   * the loan becomes current (3) from the date; its payment table is built
--     (fregeneraamortizacion) unless it is the one its terms give on the
--     payout's dates (fcalendarioprestamo: its number of instalments, its
--     capital, its interest, its first payment, its due dates after the
--     delivery); one that is is kept as it is (it may have been edited by
--     hand), and the loan matures on its last due date;
--   * the tranche row of a tranche loan is marked paid out;
--   * it is not dated before the day the loan was authorised (its latest
--     change to status 2 in its status history; a loan without one, its
--     request date): a loan is paid out once it exists. A superuser
--     (loading, maintenance) is not held to it.
--   * the loan is delivered the day its money goes out, with its first
--     payment after it: a loan whose delivery date is another day, whose
--     first payment is not after the payout day, or falls later than two
--     periods after it (a loan has no grace payments), has its dates rebuilt
--     from the payout day by the loan's rule (delivery = the payout day,
--     first payment one period later, as a copy or a renewal is dated)
--     and its payment table built again: no schedule starts before the
--     money, nor years after it. A superuser (loading a history,
--     maintenance) pays out on the dates the loan carries;
--   * a loan paid out in tranches (it has tranche rows) is paid out by
--     its tranche loans, each on or after its tranche's date, never by
--     itself; a tranche loan is paid out for its tranche's amount while
--     its loan is authorised, and what its tranches pay out
--     together never goes above that loan's amount (the loan's row is
--     held, so two tellers paying two tranches at once are counted one
--     after the other) (fverificadispersionministracion);
-- Where the money goes is the caller's: the cash desk pays it into the
-- member's savings contract (fdispersacredito, with the savings movements),
-- a bank order into the member's bank account (fdispersacreditoopbancomer).
-- Returns the disbursement id, the pay-off and the net amount.
CREATE FUNCTION fdispersaprestamo(p_transaccionid integer, p_clienteid integer,
    p_referenciaid integer, p_contratoid integer, p_usuario text, p_fecha date, p_producto text,
    p_monto numeric, p_efectivo numeric, p_prestamoid integer, p_montodispersar numeric)
RETURNS TABLE(dispersionid integer, montoliquidado numeric, neto numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_p         prestamo%ROWTYPE;
  v_fecha     date := coalesce(p_fecha, current_date);
  v_monto     numeric := round(coalesce(p_montodispersar, 0), 2);
  v_liquidado numeric := 0;
  v_estatus   integer;
  v_id        integer;
  v_autorizado date;
  v_d         integer;
  v_rehace    boolean := false;
BEGIN
  PERFORM fbloqueadispersion(p_prestamoid);
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_prestamoid;
  END IF;
  -- An authorised loan carries its number (the table's rule); one that
  -- came without it is refused, named by its request and member.
  IF btrim(v_p.noprestamo) = '' THEN
    RAISE EXCEPTION 'El préstamo de la solicitud % del socio % no tiene número: no se dispersa',
      v_p.nosolicitud, coalesce((SELECT btrim(c.clave) FROM cliente c WHERE c.clienteid = v_p.clienteid),
                                v_p.clienteid::text);
  END IF;
  -- Only an authorised loan is paid out (the loan statuses' table): a
  -- cancelled or rejected one stays so.
  PERFORM fverificaestatusprestamo(p_prestamoid, v_p.estatus, 3, 'dispersion');
  IF v_p.estatus <> 2 OR EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'El préstamo % no está autorizado para dispersarse o ya fue dispersado', v_p.noprestamo;
  END IF;
  IF coalesce(p_clienteid, 0) <> v_p.clienteid THEN
    RAISE EXCEPTION 'El préstamo % no es del socio %', v_p.noprestamo, p_clienteid;
  END IF;
  IF v_monto <> v_p.monto THEN
    RAISE EXCEPTION 'El monto a dispersar (%) no es el monto del préstamo (%)', v_monto, v_p.monto;
  END IF;
  PERFORM fverificasociodispersion(v_p);
  PERFORM fverificaavalesproducto(p_prestamoid);
  v_autorizado := coalesce((SELECT c.fechahora::date FROM prestamoestatuscambio c
                             WHERE c.prestamoid = p_prestamoid AND c.estatus = 2
                             ORDER BY c.prestamoestatuscambioid DESC LIMIT 1), v_p.fecha);
  IF v_fecha < v_autorizado AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'El préstamo % se autorizó el %: no se dispersa con fecha anterior (%)',
      v_p.noprestamo, to_char(v_autorizado, 'DD/MM/YYYY'), to_char(v_fecha, 'DD/MM/YYYY');
  END IF;
  PERFORM fverificadispersionministracion(v_p, v_fecha);
  v_d := fdiasperiodo(v_p.periododias, v_p.quincenal);
  v_rehace := v_d > 0 AND NOT fsuperusuario()
    AND (v_p.fechaentrega IS DISTINCT FROM v_fecha OR v_p.fechaprimerpago IS NULL
         OR v_p.fechaprimerpago <= v_fecha
         OR v_p.fechaprimerpago > ffechaamortizacion(v_fecha, v_d, 3));

  IF v_p.tipoorigen = 1 AND v_p.prestamoorigenid > 0 THEN
    SELECT p.estatus INTO v_estatus FROM prestamo p WHERE p.prestamoid = v_p.prestamoorigenid FOR UPDATE;
    -- The loan it renews still owes (current or written off): one renewed,
    -- restructured or paid off since has nothing left to renew.
    PERFORM fverificarenovacion(p_prestamoid);
    IF v_estatus IS NOT NULL THEN
      PERFORM fverificaestatusprestamo(v_p.prestamoorigenid, v_estatus, 8, 'dispersion');
      SELECT l.total INTO v_liquidado
        FROM fliquidaprestamo(v_p.prestamoorigenid, v_fecha, p_usuario, p_transaccionid, 1,
                              'LIQUIDACION POR RENOVACION ' || v_p.noprestamo) l;
      IF v_liquidado > v_monto THEN
        RAISE EXCEPTION 'El monto del préstamo (%) no cubre el adeudo del préstamo que renueva (%)',
          v_monto, v_liquidado;
      END IF;
      UPDATE prestamo p SET estatus = 8 WHERE p.prestamoid = v_p.prestamoorigenid;
    END IF;
  END IF;

  INSERT INTO dispersion(transaccionid, clienteid, referenciaid, contratoid, usuario, fecha, producto,
                         monto, efectivo, prestamoid, montodispersado, montoliquidado, neto)
  VALUES (coalesce(p_transaccionid, 0), v_p.clienteid, coalesce(p_referenciaid, 0),
          coalesce(p_contratoid, 0), coalesce(p_usuario, ''), v_fecha, coalesce(p_producto, ''),
          round(coalesce(p_monto, 0), 2), round(coalesce(p_efectivo, 0), 2), p_prestamoid, v_monto,
          v_liquidado, v_monto - v_liquidado)
  RETURNING dispersion.dispersionid INTO v_id;

  UPDATE prestamo p SET estatus = 3, fechadispersion = v_fecha,
         fechaentrega = CASE WHEN v_rehace THEN v_fecha ELSE p.fechaentrega END,
         fechaprimerpago = CASE WHEN v_rehace THEN ffechaamortizacion(v_fecha, v_d, 2) ELSE p.fechaprimerpago END
   WHERE p.prestamoid = p_prestamoid;
  IF v_rehace OR NOT fcalendarioprestamo(p_prestamoid) THEN
    PERFORM fregeneraamortizacion(p_prestamoid);
  ELSE
    UPDATE prestamo p SET fechavencimiento = u.fecha
      FROM (SELECT max(a.fecha) AS fecha FROM amortizacion a WHERE a.prestamoid = p_prestamoid) u
     WHERE p.prestamoid = p_prestamoid AND p.fechavencimiento IS DISTINCT FROM u.fecha;
  END IF;
  UPDATE ministracion m SET dispersada = 1, estatus = 3 WHERE m.prestamoid = p_prestamoid;
  RETURN QUERY SELECT v_id, v_liquidado, v_monto - v_liquidado;
END
$$;
REVOKE EXECUTE ON FUNCTION fdispersaprestamo(integer,integer,integer,integer,text,date,text,numeric,numeric,integer,numeric) FROM PUBLIC;

-- The guarantors and guarantees of loan p_desde written again on loan
-- p_hacia, in their order (a loan copied from another: a renewal, a
-- restructure, a tranche given back). A guarantor row an earlier version
-- let in that guarantees nothing (the borrower, a blank row) is not
-- copied, and a guarantor named twice is copied once (fesavalprestamo,
-- fmismoaval): the new loan holds the guarantors the table takes.
CREATE FUNCTION fcopiaavalesgarantias(p_desde integer, p_hacia integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO aval(empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno, calle,
      noext, noint, entrecalles, referenciadomicilio, cp, telefonocasa, telefonotrabajo, celular,
      telefonorecados, tienetrabajo, negociopropio, horariotrabajo, horariodomicilio,
      ingresomensual, ingresoextra, gastomensual, observaciones, parentesco, coloniaid, municipioid,
      estadoid, rfc)
  SELECT empresaid, p_hacia, clienteid, tipoviviendaid, nombre, paterno, materno, calle, noext, noint,
      entrecalles, referenciadomicilio, cp, telefonocasa, telefonotrabajo, celular, telefonorecados,
      tienetrabajo, negociopropio, horariotrabajo, horariodomicilio, ingresomensual, ingresoextra,
      gastomensual, observaciones, parentesco, coloniaid, municipioid, estadoid, rfc
    FROM aval a
   WHERE a.prestamoid = p_desde
     AND fesavalprestamo(p_desde, a.clienteid, a.nombre, a.paterno, a.materno)
     AND NOT EXISTS (SELECT 1 FROM aval b
                      WHERE b.prestamoid = p_desde AND b.avalid < a.avalid
                        AND fmismoaval(b.clienteid, b.nombre, b.paterno, b.materno,
                                       a.clienteid, a.nombre, a.paterno, a.materno))
   ORDER BY a.avalid;
  INSERT INTO garantia(prestamoid, tipogarantiaid, contratoid, dato1, nombrepropietario, ubicacion,
      notomo, noregistro, valorcomercial, dato2, marca, tipo, modelo, valor, noserie, nomotor,
      nopoliza, fechaavaluo, ultimoavaluo)
  SELECT p_hacia, tipogarantiaid, contratoid, dato1, nombrepropietario, ubicacion, notomo, noregistro,
      valorcomercial, dato2, marca, tipo, modelo, valor, noserie, nomotor, nopoliza, fechaavaluo,
      ultimoavaluo
    FROM garantia WHERE prestamoid = p_desde ORDER BY garantiaid;
END
$$;
REVOKE EXECUTE ON FUNCTION fcopiaavalesgarantias(integer, integer) FROM PUBLIC;

-- A new loan request made from loan p_id: same member, product, terms,
-- promoter, collector, group (group 1 for a loan stored without one, as
-- fgrupoprestamo says), guarantors and guarantees; status 1 (request), no
-- number, the next application number, dated today with its delivery today
-- and its first payment one period later; linked to p_id with the kind
-- p_tipoorigen (1 renewal, 2 restructuring, 3 copy). Tranches and payment
-- table are not copied. A renewal or a restructure stays on the loan's
-- credit line, in the place of the loan it replaces; a copy is a loan of
-- its own and starts on no line, to be put on one that has room for it
-- (fverificalineaprestamo). Returns the new loan's id.
CREATE FUNCTION fprestamocopia(p_id integer, p_usuario text, p_tipoorigen integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_p       prestamo%ROWTYPE;
  v_d       integer;
  v_primera date;
  v_id      integer;
BEGIN
  SELECT * INTO v_p FROM prestamo p WHERE p.prestamoid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  PERFORM fverificasocioactivo(v_p.clienteid, 'un préstamo');
  v_d := fdiasperiodo(v_p.periododias, v_p.quincenal);
  v_primera := CASE WHEN v_d > 0 THEN ffechaamortizacion(current_date, v_d, 2) ELSE current_date END;
  v_p.prestamoid := nextval(pg_get_serial_sequence('prestamo', 'prestamoid'));
  v_p.grupoid := fgrupoprestamo(v_p.grupoid);
  v_p.usuario := coalesce(p_usuario, '');
  -- The collector goes with the copy while it still is one (fesgestor);
  -- one who no longer collects is left out, for the loan window to
  -- propose another, as a new loan's save would not take him.
  IF NOT fesgestor(v_p.gestor) THEN
    v_p.gestor := '';
  END IF;
  v_p.estatus := 1;
  v_p.prestamoorigenid := p_id;
  v_p.tipoorigen := p_tipoorigen;
  IF p_tipoorigen NOT IN (1, 2) THEN
    v_p.lineaprestamoid := 0;
  END IF;
  v_p.noprestamo := '';
  v_p.nosolicitud := fnosolicitudprestamosiguiente(v_p.sucursalid);
  v_p.fecha := current_date;
  v_p.fechaentrega := current_date;
  v_p.fechaprimerpago := v_primera;
  v_p.fechavencimiento := CASE WHEN v_d > 0 AND v_p.noamortizaciones > 0
                               THEN ffechaamortizacion(v_primera, v_d, v_p.noamortizaciones)
                               ELSE current_date END;
  v_p.fechadispersion := NULL;
  v_p.fechaultimoabono := NULL;
  v_p.fechaliquidacion := NULL;
  v_p.fechacastigo := NULL;
  INSERT INTO prestamo SELECT v_p.*;
  v_id := v_p.prestamoid;
  PERFORM fcopiaavalesgarantias(p_id, v_id);
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION fprestamocopia(integer,text,integer) FROM PUBLIC;

-- What a renewal or a restructure writes at date p_fecha holds the cash
-- desk's rules for the loan's branch (fverificatransaccion): the month's
-- accounting period is not closed, nor is its year, nor a later one
-- (fvalidaejercicioabierto, the books' own rule and words). The period row
-- is held FOR SHARE, so a closing waits for the operation and then sees
-- it. p_quien names what is refused.
CREATE FUNCTION fverificaperiodoprestamo(p_sucursalid integer, p_fecha date, p_quien text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_periodo periodo%ROWTYPE;
BEGIN
  SELECT * INTO v_periodo FROM periodo p
   WHERE p.sucursalid = p_sucursalid AND p.ejercicio = extract(year FROM p_fecha)
     AND p.periodo = extract(month FROM p_fecha)
     FOR SHARE;
  IF v_periodo.abierto = 0 THEN
    RAISE EXCEPTION 'El periodo %/% de la sucursal % está cerrado: % no se registra con fecha %',
      extract(month FROM p_fecha), extract(year FROM p_fecha), fnombresucursal(p_sucursalid), p_quien,
      to_char(p_fecha, 'DD/MM/YYYY');
  END IF;
  PERFORM fvalidaejercicioabierto(p_sucursalid, extract(year FROM p_fecha)::integer,
                                  initcap(left(p_quien, 1)) || substr(p_quien, 2) || ' del ' || to_char(p_fecha, 'DD/MM/YYYY'));
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaperiodoprestamo(integer,date,text) FROM PUBLIC;

-- The renewal or restructure of loan p_id that is still in process: a
-- renewal request (1) or an authorised one (2). NULL when there is none.
CREATE FUNCTION frenovacionentramite(p_id integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT min(p.prestamoid) FROM prestamo p
   WHERE p.prestamoorigenid = p_id AND p.tipoorigen IN (1, 2) AND p.estatus IN (1, 2)
$$;
REVOKE EXECUTE ON FUNCTION frenovacionentramite(integer) FROM PUBLIC;

-- Renewal of a current loan: a new request (fprestamocopia) for the same
-- amount, with the member's next cycle. The old loan is paid off from the new
-- one when the new one is disbursed (fdispersacredito). A loan has one
-- renewal in process at a time: another is refused while one is a request
-- or authorised, and one rejected or cancelled stays so (the loan
-- statuses' table), so that two renewals are never paid out. Dated today,
-- in an open month and year of the loan's branch (fverificaperiodoprestamo).
-- A loan at the last cycle the column holds has no next one: refused.
CREATE FUNCTION renovar(p_id integer, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_p    prestamo%ROWTYPE;
  v_otro integer;
  v_id   integer;
BEGIN
  PERFORM fverificapermiso(511);
  p_usuario := fverificaserie(p_usuario);
  SELECT * INTO v_p FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  IF v_p.estatus <> 3 THEN
    RAISE EXCEPTION 'Solo se renueva un préstamo vigente: el % está %', fnombreprestamo(p_id),
      fdescripcionestatusprestamo(v_p.estatus);
  END IF;
  v_otro := frenovacionentramite(p_id);
  IF v_otro IS NOT NULL THEN
    RAISE EXCEPTION 'El % ya tiene una renovación en trámite (%): cancélela o recházela antes de renovarlo otra vez',
      fnombreprestamo(p_id), fnombreprestamo(v_otro);
  END IF;
  IF v_p.ciclo >= 2147483647 THEN
    RAISE EXCEPTION 'El % está en el ciclo %, el último que el sistema numera: su renovación no tendría ciclo',
      fnombreprestamo(p_id), v_p.ciclo;
  END IF;
  PERFORM fverificaperiodoprestamo(v_p.sucursalid, current_date, 'la renovación del ' || fnombreprestamo(p_id));
  v_id := fprestamocopia(p_id, p_usuario, 1);
  UPDATE prestamo SET ciclo = ciclo + 1 WHERE prestamoid = v_id;
  RETURN v_id;
END
$$;

-- Restructuring of a current (or written-off) loan, today: the old loan is
-- paid off at today's date by the new one (fliquidaprestamo; interest not yet
-- due is not charged) and becomes "restructured" (9). The new loan, a copy of
-- the old one's terms (fprestamocopia), lends exactly that pay-off: it is
-- numbered, current (3) and disbursed today without cash (its disbursement
-- row shows the pay-off and a net of 0), with its own payment table.
-- Refused while a renewal of the loan is in process (its disbursement
-- would pay off a loan already restructured), and in a closed month or
-- year of the loan's branch (fverificaperiodoprestamo), as the cash desk
-- refuses a payment then. The new loan is a loan of its product like any
-- other, authorised and paid out in the same call: it holds its product's
-- guarantors (fverificaavalesproducto: it takes the old loan's, and no
-- window adds one to it), and its amount, the pay-off, stays within its
-- product's range and its credit line's room (the table's rule at its
-- authorisation, fverificaautorizacionprestamo); a debt past them is
-- renewed instead (a request whose terms the authorisation rules on).
-- A restructure is no way around a product's limits or a line's.
CREATE FUNCTION reestructurar(p_id integer, p_usuario text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
  v_sucursal integer;
  v_otro    integer;
  v_id      integer;
  v_total   numeric;
  v_numero  text;
  v_p       prestamo%ROWTYPE;
  v_pide    integer;
BEGIN
  PERFORM fverificapermiso(512);
  p_usuario := fverificaserie(p_usuario);
  SELECT estatus, sucursalid INTO v_estatus, v_sucursal FROM prestamo WHERE prestamoid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', p_id;
  END IF;
  IF v_estatus NOT IN (3, 6) THEN
    RAISE EXCEPTION 'Solo se reestructura un préstamo vigente o castigado: el % está %', fnombreprestamo(p_id),
      fdescripcionestatusprestamo(v_estatus);
  END IF;
  v_otro := frenovacionentramite(p_id);
  IF v_otro IS NOT NULL THEN
    RAISE EXCEPTION 'El % tiene una renovación en trámite (%): cancélela o recházela antes de reestructurarlo',
      fnombreprestamo(p_id), fnombreprestamo(v_otro);
  END IF;
  PERFORM fverificaperiodoprestamo(v_sucursal, current_date, 'la reestructura del ' || fnombreprestamo(p_id));
  PERFORM fverificaestatusprestamo(p_id, v_estatus, 9, 'reestructura');
  v_id := fprestamocopia(p_id, p_usuario, 2);
  IF favalesfaltantes(v_id) IS NOT NULL THEN
    SELECT a.noavales INTO v_pide FROM prestamo p JOIN productoa a ON a.clave = p.producto WHERE p.prestamoid = p_id;
    RAISE EXCEPTION 'El producto % pide % % y el % tiene %: su reestructura lleva sus avales y no se reestructura sin ellos; renuévelo (su renovación es una solicitud que registra sus avales)',
      (SELECT btrim(p.producto) FROM prestamo p WHERE p.prestamoid = p_id), v_pide,
      CASE WHEN v_pide = 1 THEN 'aval' ELSE 'avales' END, fnombreprestamo(p_id), favalesprestamo(v_id);
  END IF;
  SELECT * INTO v_p FROM prestamo WHERE prestamoid = v_id;
  v_numero := fprestamosiguiente(v_p.sucursalid, v_p.producto);
  SELECT l.total INTO v_total
    FROM fliquidaprestamo(p_id, current_date, p_usuario, 0, 2, 'LIQUIDACION POR REESTRUCTURA ' || v_numero) l;
  UPDATE prestamo SET estatus = 9 WHERE prestamoid = p_id;
  PERFORM fverificaestatusprestamo(v_id, v_p.estatus, 3, 'reestructura');
  UPDATE prestamo SET monto = v_total, noprestamo = v_numero, estatus = 3, fechadispersion = current_date
   WHERE prestamoid = v_id;
  PERFORM fregeneraamortizacion(v_id);
  INSERT INTO dispersion(clienteid, usuario, fecha, prestamoid, montodispersado, montoliquidado, neto)
  VALUES (v_p.clienteid, coalesce(p_usuario, ''), current_date, v_id, v_total, v_total, 0);
  RETURN v_id;
END
$$;

-- A copy of any loan as a new request (fprestamocopia).
CREATE FUNCTION iprestamocopiar(p_id integer, p_usuario text) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(501);
  SELECT fprestamocopia(p_id, fverificaserie(p_usuario), 3)
$$;
