-- What the contract windows read of a member's contracts, and the two money
-- rules of a contract: the interest of an investment and the leasing table.

-- A member's contracts by contract number: the 19 columns of scontrato and
-- then the balance.
CREATE FUNCTION scontratoxcliente(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, c.sucursalid, c.promotor, c.producto, c.idauxiliar1, c.clienteid, c.usuario,
         c.idauxiliar2, c.nocontrato, c.fechacontrato, c.fechavencimiento, c.monto, c.tasa,
         c.accionvencimiento, c.fechaultimopago, c.valorauxiliar1, c.valorauxiliar2, c.cuentaeje,
         c.estatuscontratoid, c.saldo
    FROM contrato c
   WHERE c.clienteid = p_clienteid
   ORDER BY c.nocontrato, c.contratoid
$$;

-- The interest of an investment up to a date (simple interest, a year of
-- 360 days):
--
--   interest = amount x rate / 100 x days / 360, rounded to cents,
--
-- amount and rate those of the contract (the rate a yearly percentage);
-- days are counted from the contract date to p_fecha, never below 0 and,
-- when the contract has a maturity date after its contract date, never
-- past that maturity (the interest stops at maturity). The interest at
-- maturity is finteresinversion(id, fechavencimiento). 50,000.00 at 8 %
-- over 91 days: 50000 x 0.08 x 91 / 360 = 1,011.11. NULL for an unknown
-- contract. The arithmetic is finteresplazo's, which the savings simulator
-- shares.
CREATE FUNCTION finteresinversion(p_contratoid integer, p_fecha date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT finteresplazo(c.monto, c.tasa,
                       greatest(0, CASE WHEN c.fechavencimiento > c.fechacontrato
                                        THEN least(p_fecha, c.fechavencimiento)
                                        ELSE p_fecha END - c.fechacontrato))
    FROM contrato c
   WHERE c.contratoid = p_contratoid
$$;

-- The whole months from one date to another: 15/01 to 15/03 is 2, 15/01 to
-- 14/03 is 1; never below 0.
CREATE FUNCTION fmesesentre(p_desde date, p_hasta date) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT greatest(0, (extract(year FROM age(p_hasta, p_desde)) * 12
                      + extract(month FROM age(p_hasta, p_desde)))::integer)
$$;
REVOKE EXECUTE ON FUNCTION fmesesentre(date, date) FROM PUBLIC;

-- The leasing table of a contract: a level monthly rent that pays off the
-- contract's amount with interest on the balance.
--
--   n    = the whole months from the contract date to the maturity date
--          (at least 1);
--   i    = the yearly rate / 12 / 100 (the monthly rate);
--   rent = amount x i / (1 - (1 + i)^-n), rounded to cents (amount / n
--          when the rate is 0);
--   row k (1 to n), due k months after the contract date: interest = the
--          balance before the row x i, rounded to cents; capital = rent -
--          interest; the balance goes down by the capital.
--   The last row takes what the rounding left: its capital is the whole
--   balance still owed and its rent that capital plus its interest, so the
--   capitals add up to the amount exactly.
--
-- 12,000.00 at 12 % a year over 12 months: rent 1,066.19; row 1 interest
-- 120.00, capital 946.19; row 12 capital 1,055.58, interest 10.56, rent
-- 1,066.14. No rows for an unknown contract or one without an amount.
CREATE FUNCTION ftabla_arr(p_contratoid integer)
RETURNS TABLE(numero integer, fecha date, renta numeric, interes numeric, capital numeric,
              saldo numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_c     contrato%ROWTYPE;
  v_n     integer;
  v_i     numeric;
  v_renta numeric;
  v_saldo numeric;
BEGIN
  SELECT * INTO v_c FROM contrato c WHERE c.contratoid = p_contratoid;
  IF NOT FOUND OR v_c.monto <= 0 THEN
    RETURN;
  END IF;
  v_n := greatest(1, fmesesentre(v_c.fechacontrato, v_c.fechavencimiento));
  v_i := v_c.tasa / 12 / 100;
  IF v_i = 0 THEN
    v_renta := round(v_c.monto / v_n, 2);
  ELSE
    v_renta := round(v_c.monto * v_i / (1 - power(1 + v_i, -v_n)), 2);
  END IF;
  v_saldo := v_c.monto;
  FOR k IN 1 .. v_n LOOP
    numero := k;
    fecha := (v_c.fechacontrato + make_interval(months => k))::date;
    interes := round(v_saldo * v_i, 2);
    IF k = v_n THEN
      capital := v_saldo;
      renta := capital + interes;
    ELSE
      capital := v_renta - interes;
      renta := v_renta;
    END IF;
    v_saldo := v_saldo - capital;
    saldo := v_saldo;
    RETURN NEXT;
  END LOOP;
END
$$;
