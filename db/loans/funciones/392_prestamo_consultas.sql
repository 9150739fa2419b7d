-- What the individual loan window learns about a borrower: the credit
-- lines in force, the scoring and bureau ratings, and the liquid guarantee
-- (reciprocity) a loan request needs. Each function keeps its rule beside
-- it; "today" is the server's current date.

-- The member's credit lines in force.
-- Rule: a line is in force when its status is 2 (authorised) and its
-- maturity date is today or later. Columns: line id, contract number,
-- amount; by line id.
CREATE FUNCTION slineasvigentes(p_clienteid integer)
RETURNS TABLE(lineaprestamoid integer, nocontrato varchar, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT l.lineaprestamoid, l.nocontrato, l.monto
    FROM lineaprestamo l
   WHERE l.clienteid = p_clienteid
     AND l.estatus = 2
     AND l.fechavencimiento >= current_date
   ORDER BY l.lineaprestamoid
$$;

-- The member's scoring rating.
-- Rule: 50 points, plus 10 for every loan of the member that is paid off
-- (status 4), less 20 for every loan of the member with an instalment still
-- owed more than 30 days after its due date (today - due date > 30); the
-- result is kept between 0 and 100. A member without loans gets 50.
CREATE FUNCTION fcalificacionscoring(p_clienteid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT greatest(0, least(100,
           50
           + 10 * (SELECT count(*) FROM prestamo p
                    WHERE p.clienteid = p_clienteid AND p.estatus = 4)
           - 20 * (SELECT count(*) FROM prestamo p
                    WHERE p.clienteid = p_clienteid
                      AND EXISTS (SELECT 1 FROM amortizacion a
                                   WHERE a.prestamoid = p.prestamoid
                                     AND a.estatus = 0
                                     AND a.fecha < current_date - 30))))::integer
$$;

-- The member's bureau rating.
-- Rule: the worst payment class among the member's loans in force (status
-- 3). A loan's days overdue run from the due date of its oldest instalment
-- still owed and already due, to today; its class is 1 with none overdue,
-- 2 for 1 to 29 days, 3 for 30 to 59, 4 for 60 to 89 and 5 for 90 or more.
-- 0 when the member has no loan in force.
CREATE FUNCTION fcalificacionburo(p_clienteid integer) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT coalesce(max(CASE WHEN d.dias <= 0 THEN 1
                           WHEN d.dias < 30 THEN 2
                           WHEN d.dias < 60 THEN 3
                           WHEN d.dias < 90 THEN 4
                           ELSE 5 END), 0)::integer
    FROM (SELECT coalesce(current_date - (SELECT min(a.fecha) FROM amortizacion a
                                           WHERE a.prestamoid = p.prestamoid
                                             AND a.estatus = 0
                                             AND a.fecha < current_date), 0) AS dias
            FROM prestamo p
           WHERE p.clienteid = p_clienteid AND p.estatus = 3) d
$$;

-- The liquid guarantee a loan request needs (its reciprocity).
-- Rule: 10% of the requested amount, rounded to cents, less what the member
-- holds (the balance of the member's contracts) in the product's
-- reciprocity savings product (productoa.productop); never below 0.00. The
-- member is named by its key (letter case and outer blanks aside; a blank
-- or unknown key holds nothing). An unknown product gives 0.00.
CREATE FUNCTION freciprocidadsolicitud(p_producto text, p_clave text, p_monto numeric)
RETURNS TABLE(reciprocidad numeric) LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_productop varchar;
  v_tenencia  numeric;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_monto);
  SELECT pa.productop INTO v_productop FROM productoa pa WHERE pa.clave = p_producto;
  IF NOT FOUND THEN
    RETURN QUERY SELECT 0.00::numeric(14,2);
    RETURN;
  END IF;
  SELECT coalesce(sum(c.saldo), 0) INTO v_tenencia
    FROM contrato c
    JOIN cliente cl ON cl.clienteid = c.clienteid
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
     AND upper(btrim(cl.clave)) = fnormalizaclavecliente(p_clave)
     AND c.producto = v_productop;
  RETURN QUERY
    SELECT greatest(0, round(coalesce(p_monto, 0) * 0.10, 2) - v_tenencia)::numeric(14,2);
END
$$;
