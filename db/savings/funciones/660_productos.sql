-- The catalogues of deposit and loan products for the federation
-- (Contabilidad > Reportes federación > Productos captación, Productos
-- colocación): one line per product, every value as text the way the
-- federation's sheet asks for it.
--
-- Products belong to the institution, not to a branch: every branch offers
-- the same catalogue, so the branch argument (0: all branches) filters
-- nothing; it stays in the call because the windows send the branch they
-- show. Amounts carry two decimals, rates their full stored precision.
-- A column the federation asks for that this database keeps nowhere stays
-- empty rather than be guessed.

-- Deposit products (productop), ordered by key:
--   producto        the product's description;
--   tipodeposito    (1) its classification (AHORRO A LA VISTA, INVERSION A
--                   PLAZO FIJO, PARTE SOCIAL, ARRENDAMIENTO);
--   montominimo     (2) and montomaximo (3): the amounts a contract of the
--                   product may open with;
--   tasa            (4) the annual rate;
--   revisiontasa    (5) empty: the rate is revised by hand, no period is kept;
--   aplicacion      (6) the product that receives the yield ("" when the
--                   yield stays in the contract's own product);
--   diasbase        (7) 360: the accrual of every product divides by a year
--                   of 360 days (fdevengamientoahorro);
--   periodicidad    (8) MENSUAL when the yield may be withdrawn every month,
--                   AL VENCIMIENTO for an investment that pays it at
--                   maturity, empty for the rest;
--   estatus         ACTIVO or INACTIVO (only active products open contracts).
CREATE FUNCTION rproductoscaptacion(p_sucursalid integer)
RETURNS TABLE(producto text, tipodeposito text, montominimo text, montomaximo text, tasa text,
              revisiontasa text, aplicacion text, diasbase text, periodicidad text, estatus text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(641);
  SELECT p.descripcion::text, coalesce(c.descripcion::text, ''),
         p.montoinicial::text, p.montofinal::text,
         p.tasa::text, ''::text,
         CASE WHEN btrim(p.productorendimiento) IN ('', p.clave) THEN ''
              ELSE coalesce(r.descripcion::text, '') END,
         '360'::text,
         CASE WHEN p.retirorendimientomensual = 1 THEN 'MENSUAL'
              WHEN p.clasificacionproductoid = 2 THEN 'AL VENCIMIENTO'
              ELSE '' END,
         CASE WHEN p.activo = 1 THEN 'ACTIVO' ELSE 'INACTIVO' END
    FROM productop p
    LEFT JOIN clasificacionproducto c ON c.clasificacionproductoid = p.clasificacionproductoid
    LEFT JOIN productop r ON r.clave = btrim(p.productorendimiento)
   ORDER BY p.clave
$$;

-- Loan products (productoa), ordered by key:
--   nombre           the product's description;
--   plazomaximo      the longest term, in instalments;
--   montominimo, montomaximo  the amounts a loan of the product may have;
--   disposicion      empty: whether a loan is disbursed once or in parts is
--                    decided loan by loan, not by the product;
--   tipoamortizacion (1) the kind of payment table;
--   tipopago         (2) empty: how the member pays is each loan's;
--   frecuencia       empty: the days between payments are each loan's;
--   tipotasa         (3) empty: the product keeps no kind of rate;
--   capital, formulacapital  empty: the product has no capital formula
--                    (capital follows the payment table of column 5);
--   interes          the monthly ordinary rate;
--   formulainteres   the name of the product's interest formula ("" when it
--                    names none);
--   tantos           the product's "tantos", as stored;
--   porcentajegr     empty: no guarantee percentage is kept by product;
--   estatus          ACTIVO or INACTIVO.
CREATE FUNCTION rproductoscolocacion(p_sucursalid integer)
RETURNS TABLE(nombre text, plazomaximo text, montominimo text, montomaximo text, disposicion text,
              tipoamortizacion text, tipopago text, frecuencia text, tipotasa text, capital text,
              formulacapital text, interes text, formulainteres text, tantos text, porcentajegr text,
              estatus text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(644);
  SELECT a.descripcion::text, a.plazomaximo::text,
         a.montoinicial::text, a.montofinal::text,
         ''::text, coalesce(t.descripcion::text, ''), ''::text, ''::text, ''::text, ''::text, ''::text,
         a.tasanormal::text, coalesce(f.nombre::text, ''), a.tantos::text, ''::text,
         CASE WHEN a.activo = 1 THEN 'ACTIVO' ELSE 'INACTIVO' END
    FROM productoa a
    LEFT JOIN tipotablaamortizacion t ON t.tipotablaamortizacionid = a.tipotablaamortizacion
    LEFT JOIN formula f ON f.formulaid = a.formulainteres
   ORDER BY a.clave
$$;
