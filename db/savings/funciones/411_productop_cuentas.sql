-- The ledger accounts of a savings or investment product. Every account it
-- names is in the chart and takes postings (fverificacuentaafectable), as a
-- journal line on it would require; the account of its movements, where
-- the members' money it holds is booked, is always named, and so is the
-- account of the tax withheld (ISR) of a product that withholds it
-- (aplicaisr = 1): its maturities post what they withhold there. The
-- others (IDE, IVA, interest paid and accrued, memorandum accounts) may
-- stay blank on a product that does not keep them.
CREATE FUNCTION fverificacuentasproductop(p_clave text, p_cuentamovimiento text, p_cuentaisr text,
    p_cuentaide text, p_cuentaintpagado text, p_cuentaordendeudor text, p_cuentaordenacredor text,
    p_cuentaintdevengado text, p_cuentaintdevnopagado text, p_cuentaiva text, p_aplicaisr integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT c.cuenta, c.que, c.obligatoria
      FROM (VALUES
        (1, p_cuentamovimiento, 'la cuenta de movimientos', true),
        (2, p_cuentaisr, 'la cuenta de ISR', p_aplicaisr = 1),
        (3, p_cuentaide, 'la cuenta de IDE', false),
        (4, p_cuentaintpagado, 'la cuenta de interés pagado', false),
        (5, p_cuentaordendeudor, 'la cuenta de orden deudora', false),
        (6, p_cuentaordenacredor, 'la cuenta de orden acreedora', false),
        (7, p_cuentaintdevengado, 'la cuenta de interés devengado', false),
        (8, p_cuentaintdevnopagado, 'la cuenta de interés devengado no pagado', false),
        (9, p_cuentaiva, 'la cuenta de IVA', false)) AS c(n, cuenta, que, obligatoria)
     ORDER BY c.n
  LOOP
    IF r.obligatoria OR coalesce(btrim(r.cuenta), '') <> '' THEN
      PERFORM fverificacuentaafectable(r.cuenta, r.que || ' del producto ' || upper(btrim(p_clave)));
    END IF;
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacuentasproductop(text,text,text,text,text,text,text,text,text,text,integer) FROM PUBLIC;
