-- Two loan listings of Préstamos > Reportes: the borrowers with their
-- holdings for the insurer Imbursa (Reportes Aseguradora > Aseguradora
-- Imbursa, module 508) and the guarantors of the loans still open
-- (Avales, module 520).

-- The borrowers of the portfolio at a date D, of one branch (0: every
-- branch), for the insurer Imbursa: one row per member, by member key.
--
-- Which members: those with at least one loan in the portfolio at D
-- (fencarterafecha: delivered by D, still open at D and not written off by
-- D) of the branch asked.
--
-- Their holdings at D, by the one balance rule of a savings contract
-- (fsaldoscontratos, the rule of sconsultasaldod): each contract's balance
-- after its last movement dated on or before D (by date, then movement id),
-- 0.00 before its first one; a movement dated after D does not count. The
-- contracts are summed by the classification of their product
-- (productop.clasificacionproductoid, catalogue clasificacionproducto):
--   partes sociales   3 PARTE SOCIAL (members' share capital);
--   ahorro            1 AHORRO A LA VISTA (savings on demand);
--   cuenta corriente  no classification of the catalogue is a current
--                     account: always 0.00, the column kept for the
--                     insurer's layout;
--   plazo fijo        2 INVERSION A PLAZO FIJO (fixed-term investments);
--   (4 ARRENDAMIENTO, leasing, is a debt of the member, not a holding: left out)
--   total haberes     partes sociales + ahorro + cuenta corriente + plazo fijo.
-- Every contract of the member counts, whatever its branch.
--   prestamos         the capital balance at D (saldocapital) of the
--                     member's loans in that portfolio, summed;
--   fecha de ingreso  the day the member joined (fechaalta);
--   fecha de nac.     the birth date, NULL when not captured (01/01/1900);
--   edad              whole years from the birth date to D (a member born
--                     05/03/1980 is 44 on 04/03/2025 and 45 on 05/03/2025),
--                     NULL when the birth date was not captured.
CREATE FUNCTION rasegimbursa(p_sucursalid integer, p_fecha date)
RETURNS TABLE(socio text, nombre text, partessociales numeric, ahorro numeric, cuentacorriente numeric,
              plazofijo numeric, totalhaberes numeric, prestamos numeric, fechaingreso date,
              fechanacimiento date, edad integer)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(508);
  PERFORM fverificafechas(p_fecha);
  RETURN QUERY
  WITH cartera AS MATERIALIZED (
    SELECT c.clienteid, sum(c.saldocapital) AS saldo
      FROM fencarterafecha(coalesce(p_sucursalid, 0), p_fecha) c
     GROUP BY c.clienteid),
  haberes AS (
    SELECT * FROM fhaberesfecha(p_fecha, ARRAY(SELECT x.clienteid FROM cartera x)))
  SELECT coalesce(cl.clave::text, ''),
         coalesce(fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre), ''),
         round(coalesce(h.social, 0.00), 2), round(coalesce(h.vista, 0.00), 2), 0.00::numeric,
         round(coalesce(h.plazo, 0.00), 2),
         round(coalesce(h.social, 0.00) + coalesce(h.vista, 0.00) + coalesce(h.plazo, 0.00), 2),
         round(x.saldo, 2),
         cl.fechaalta::date,
         nullif(cl.fechanacimiento, DATE '1900-01-01'),
         CASE WHEN cl.fechanacimiento > DATE '1900-01-01'
              THEN extract(year FROM age(p_fecha, cl.fechanacimiento))::integer END
    FROM cartera x
    LEFT JOIN cliente cl ON cl.clienteid = x.clienteid
    LEFT JOIN haberes h ON h.clienteid = x.clienteid
   ORDER BY 1, x.clienteid;
END
$$;

-- The guarantors of the loans open today (fcarteraelegidos, the choice of
-- loans of fcarterafecha: delivered by today and still open; a written-off
-- loan too: it is out of the portfolio's figures, but its guarantors still
-- answer for what it owes), of one branch (0: every branch): one row per
-- guarantor (aval), by the borrower's key, the loan number and the
-- guarantor's id, with what the guarantor's record holds:
--   clave             the guarantor's member key; '' when the guarantor is
--                     no member (clienteid 0);
--   names, street, numbers, cross streets, address reference, telephones,
--   working hours, hours at home, relationship and remarks as captured;
--   colonia, municipio, estado, tipo vivienda, empresa: the names of their
--                     catalogue entries ('' when none is chosen);
--   c.p.              the postal code in five digits ('' when 0);
--   tiene trabajo, negocio propio: 'SI' for 1, 'NO' otherwise;
--   ingreso mensual, ingreso extra, gasto mensual: amounts, two decimals
--                     and thousands commas ("12,345.50"), as the window
--                     shows and exports them;
--   clave avalado, prestamo avalado: the borrower's key and the loan number.
CREATE FUNCTION ravales(p_sucursalid integer)
RETURNS TABLE(clave text, paterno text, materno text, nombre text, calle text, noexterior text,
              nointerior text, colonia text, municipio text, estado text, cp text, entrecalles text,
              referenciadomicilio text, telefonocasa text, telefonotrabajo text, telefonocelular text,
              telefonorecados text, tipovivienda text, tienetrabajo text, negociopropio text, empresa text,
              horariotrabajo text, horariodomicilio text, ingresomensual text, ingresoextra text,
              gastomensual text, parentesco text, observaciones text, claveavalado text,
              prestamoavalado text)
LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(520);
  RETURN QUERY
  SELECT coalesce(ca.clave::text, ''), a.paterno::text, a.materno::text, a.nombre::text, a.calle::text,
         a.noext::text, a.noint::text, coalesce(co.nombre::text, ''), coalesce(mu.nombre::text, ''),
         coalesce(es.nombre::text, ''), CASE WHEN a.cp > 0 THEN lpad(a.cp::text, 5, '0') ELSE '' END,
         a.entrecalles::text, a.referenciadomicilio::text, a.telefonocasa::text, a.telefonotrabajo::text,
         a.celular::text, a.telefonorecados::text, coalesce(tv.descripcion::text, ''),
         CASE WHEN a.tienetrabajo = 1 THEN 'SI' ELSE 'NO' END,
         CASE WHEN a.negociopropio = 1 THEN 'SI' ELSE 'NO' END,
         coalesce(em.nombre::text, ''), a.horariotrabajo::text, a.horariodomicilio::text,
         fformatoimporte(a.ingresomensual), fformatoimporte(a.ingresoextra), fformatoimporte(a.gastomensual),
         a.parentesco::text, a.observaciones::text, coalesce(cb.clave::text, ''), p.noprestamo::text
    FROM fcarteraelegidos(coalesce(p_sucursalid, 0), 0, current_date) x
    JOIN prestamo p ON p.prestamoid = x.prestamoid
    JOIN aval a ON a.prestamoid = p.prestamoid
    LEFT JOIN cliente cb ON cb.clienteid = p.clienteid
    LEFT JOIN cliente ca ON ca.clienteid = a.clienteid AND a.clienteid > 0
    LEFT JOIN colonia co ON co.coloniaid = a.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = a.municipioid
    LEFT JOIN estado es ON es.estadoid = a.estadoid
    LEFT JOIN tipovivienda tv ON tv.tipoviviendaid = a.tipoviviendaid
    LEFT JOIN empresa em ON em.empresaid = a.empresaid
   ORDER BY coalesce(cb.clave::text, ''), p.noprestamo, a.avalid;
END
$$;
