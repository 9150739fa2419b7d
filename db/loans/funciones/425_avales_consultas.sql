-- What the guarantor windows consult: the loans a person guarantees, the
-- savings contracts a borrower may pledge, and the guarantor balances of
-- the loan balance inquiry.

-- Names compared as the windows type them: upper case, blanks at the ends
-- dropped and runs of blanks taken as one.
CREATE FUNCTION fnombrenormalizado(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT upper(btrim(regexp_replace(coalesce(p_texto, ''), '\s+', ' ', 'g')))
$$;
REVOKE EXECUTE ON FUNCTION fnombrenormalizado(text) FROM PUBLIC;

-- The loans with a guarantor whose paternal surname, maternal surname and
-- given names all match the three texts (letter case and repeated blanks
-- ignored): the borrower's key, the loan number and the loan's status, one
-- row per guarantor that matches, by loan id (then guarantor id). The
-- first argument is not used (the window always sends 0).
CREATE FUNCTION saval_avala(p_id integer, p_paterno text, p_materno text, p_nombre text)
RETURNS TABLE(clave varchar, noprestamo varchar, estatus varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510, 800);
  SELECT c.clave, p.noprestamo, e.descripcion
    FROM aval a
    JOIN prestamo p ON p.prestamoid = a.prestamoid
    JOIN cliente c ON c.clienteid = p.clienteid
    JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus
   WHERE fnombrenormalizado(a.paterno) = fnombrenormalizado(p_paterno)
     AND fnombrenormalizado(a.materno) = fnombrenormalizado(p_materno)
     AND fnombrenormalizado(a.nombre) = fnombrenormalizado(p_nombre)
   ORDER BY p.prestamoid, a.avalid
$$;

-- The member's savings contracts in status 1 (those that may be pledged),
-- whole rows of contrato, by contract number.
CREATE FUNCTION scontratoxclientegar(p_clienteid integer) RETURNS SETOF contrato
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT * FROM contrato
   WHERE clienteid = p_clienteid AND estatuscontratoid = 1
   ORDER BY nocontrato
$$;

-- The loans in force (status 3) that the member guarantees: loan number,
-- the borrower's key and name, and the balance. Rule:
--   saldo = the loan's amount - the capital paid on its instalments
--           (sum of amortizacion.capitalpagado).
-- One row per loan, by loan id.
CREATE FUNCTION savaladosconsultasaldos(p_clienteid integer)
RETURNS TABLE(noprestamo varchar, clave varchar, nombre text, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT p.noprestamo, c.clave,
         CASE WHEN c.personaid = 2 THEN c.razonsocial::text
              ELSE btrim(regexp_replace(concat_ws(' ', c.paterno, c.materno, c.nombre), '\s+', ' ', 'g'))
         END,
         p.monto - coalesce((SELECT sum(m.capitalpagado) FROM amortizacion m
                              WHERE m.prestamoid = p.prestamoid), 0)
    FROM prestamo p
    JOIN cliente c ON c.clienteid = p.clienteid
   WHERE p.estatus = 3
     AND EXISTS (SELECT 1 FROM aval a WHERE a.prestamoid = p.prestamoid AND a.clienteid = p_clienteid)
   ORDER BY p.prestamoid
$$;

-- The guarantors of a loan in the order savales gives them (by guarantor
-- id), numbered from 1: number, the guarantor's member key (empty for a
-- guarantor who is not a member), the name (given names, paternal and
-- maternal surnames) and the guarantor's id.
CREATE FUNCTION savalesconsultasaldos(p_prestamoid integer)
RETURNS TABLE(numero bigint, clave varchar, nombre text, avalid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(800);
  SELECT row_number() OVER (ORDER BY a.avalid), coalesce(c.clave, ''),
         btrim(regexp_replace(concat_ws(' ', a.nombre, a.paterno, a.materno), '\s+', ' ', 'g')),
         a.avalid
    FROM aval a
    LEFT JOIN cliente c ON c.clienteid = a.clienteid AND a.clienteid > 0
   WHERE a.prestamoid = p_prestamoid
   ORDER BY a.avalid
$$;
