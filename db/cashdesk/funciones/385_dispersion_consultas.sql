-- What the cash desk's disbursement windows read: the loans of a member that
-- wait to be paid out, the member loans of a group loan, and the savings
-- contracts that may receive the money.

-- The member's loans waiting to be paid out.
-- Rule: the loans of the member in status 2 (authorised) with no
-- disbursement row yet; a loan paid out in tranches is paid out by its
-- tranche loans, so it is left out, and each tranche loan is offered from
-- its tranche's date on while its loan is authorised (what
-- fdispersaprestamo takes); by loan id. Columns: loan id, loan number,
-- amount, product key, delivery date, and what the loan still lacks to be
-- paid out, in words ('' when nothing: its guarantors, favalesfaltantes),
-- so that the teller sees it before the member waits for a refusal.
CREATE FUNCTION sprestamosxdispersar(p_clienteid integer)
RETURNS TABLE(prestamoid integer, noprestamo varchar, monto numeric, producto varchar,
              fechaentrega date, pendiente text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT p.prestamoid, p.noprestamo, p.monto, p.producto, p.fechaentrega,
         coalesce(favalesfaltantes(p.prestamoid), '')
    FROM prestamo p
   WHERE p.clienteid = p_clienteid
     AND p.estatus = 2
     AND NOT EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p.prestamoid)
     AND NOT EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamopadreid = p.prestamoid)
     AND NOT EXISTS (SELECT 1 FROM ministracion m JOIN prestamo x ON x.prestamoid = m.prestamopadreid
                      WHERE m.prestamoid = p.prestamoid AND (m.fecha > current_date OR x.estatus <> 2))
   ORDER BY p.prestamoid
$$;

-- The member's oldest active savings contract of product "AA" (the one a
-- loan is paid into): status 1, the lowest contract number; NULL when the
-- member has none.
-- (plpgsql: the contracts are defined further on.)
CREATE FUNCTION fcontratodispersion(p_clienteid integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT c.contratoid FROM contrato c
           WHERE c.clienteid = p_clienteid AND btrim(c.producto) = 'AA' AND c.estatuscontratoid = 1
           ORDER BY c.fechacontrato, c.nocontrato, c.contratoid
           LIMIT 1);
END
$$;
REVOKE EXECUTE ON FUNCTION fcontratodispersion(integer) FROM PUBLIC;

-- The member loans of the group loan that a loan number belongs to, still to
-- be paid out, each with the contract it is paid into.
-- Rule: the loan with that number (blanks around it ignored) gives the group
-- id and the request number; the member loans are the members' loans
-- (integranteid above 0) with the same group id (above 0) and request
-- number, in status 2, without a disbursement row, leaving out tranche
-- loans; a loan number of a loan outside a group's members (an individual
-- loan, which the individual window files under group 1) gives that loan
-- alone. The contract is the member's oldest
-- active "AA" contract (fcontratodispersion); a member without one is an
-- error that names the member, and nothing is returned. An unknown number
-- gives no row. By loan id.
-- Columns: 0 loan id, 1 member id, 2 member key, 3 group id (the
-- disbursement's reference), 4 member's name, 5 amount, 6 contract id,
-- 7 loan number.
CREATE FUNCTION sprestamosxdispersarg(p_noprestamo text)
RETURNS TABLE(prestamoid integer, clienteid integer, clave varchar, grupoid integer, nombre text,
              monto numeric, contratoid integer, noprestamo varchar)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_p prestamo%ROWTYPE;
  r   record;
BEGIN
  PERFORM fverificapermiso(301);
  SELECT * INTO v_p FROM prestamo p
   WHERE p.noprestamo = btrim(coalesce(p_noprestamo, '')) AND p.noprestamo <> ''
   ORDER BY p.prestamoid LIMIT 1;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  FOR r IN
    SELECT p.prestamoid, p.clienteid, c.clave,
           CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
           END AS nombre,
           p.monto, p.noprestamo, fcontratodispersion(p.clienteid) AS contratoid
      FROM prestamo p
      LEFT JOIN cliente c ON c.clienteid = p.clienteid
     WHERE CASE WHEN v_p.grupoid > 0 AND v_p.integranteid > 0
                THEN p.grupoid = v_p.grupoid AND p.nosolicitud = v_p.nosolicitud AND p.integranteid > 0
                ELSE p.prestamoid = v_p.prestamoid END
       AND p.estatus = 2
       AND NOT EXISTS (SELECT 1 FROM dispersion d WHERE d.prestamoid = p.prestamoid)
       AND NOT EXISTS (SELECT 1 FROM ministracion m WHERE m.prestamoid = p.prestamoid)
     ORDER BY p.prestamoid
  LOOP
    IF r.contratoid IS NULL THEN
      RAISE EXCEPTION 'El socio % (%) no tiene un contrato de ahorro AA activo: no se le puede dispersar el préstamo %',
        coalesce(nullif(btrim(r.clave), ''), r.clienteid::text), coalesce(r.nombre, ''), r.noprestamo;
    END IF;
    prestamoid := r.prestamoid;
    clienteid := r.clienteid;
    clave := coalesce(r.clave, '');
    grupoid := v_p.grupoid;
    nombre := coalesce(r.nombre, '');
    monto := r.monto;
    contratoid := r.contratoid;
    noprestamo := r.noprestamo;
    RETURN NEXT;
  END LOOP;
END
$$;

-- The member's savings contracts that may receive a disbursement: those in
-- status 1 (active), the 19 columns of scontrato and the product key
-- without blanks (productopid, for the window's filter); by contract number.
CREATE FUNCTION scontratoxclientedis(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer,
              productopid text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(301);
  RETURN QUERY
  SELECT v.contratoid, v.sucursalid, v.promotor, v.producto, v.idauxiliar1, v.clienteid, v.usuario,
         v.idauxiliar2, v.nocontrato, v.fechacontrato, v.fechavencimiento, v.monto, v.tasa,
         v.accionvencimiento, v.fechaultimopago, v.valorauxiliar1, v.valorauxiliar2, v.cuentaeje,
         v.estatuscontratoid, btrim(v.producto)::text
    FROM vcontrato v
   WHERE v.clienteid = p_clienteid AND v.estatuscontratoid = 1
   ORDER BY v.nocontrato, v.contratoid;
END
$$;
