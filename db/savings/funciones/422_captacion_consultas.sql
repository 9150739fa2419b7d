-- The member's contracts the cash desk's entry windows offer: the columns
-- of scontratoxcliente (contract id first, product key in column 3, number
-- in column 8, amount in column 11, status in column 18, balance last).
--   * deposits: contracts in status 1 or 4 whose product accepts deposits;
--   * withdrawals: contracts in status 1 or 4 whose product accepts
--     withdrawals;
--   * investments: the member's investment contracts (classification 2),
--     any status (the window keeps those in status 4).

CREATE FUNCTION scontratoxclientedep(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT x.* FROM scontratoxcliente(p_clienteid) x JOIN productop p ON p.clave = x.producto
   WHERE x.estatuscontratoid IN (1, 4) AND p.aceptadepositos = 1
   ORDER BY x.nocontrato, x.contratoid
$$;

CREATE FUNCTION scontratoxclienteret(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT x.* FROM scontratoxcliente(p_clienteid) x JOIN productop p ON p.clave = x.producto
   WHERE x.estatuscontratoid IN (1, 4) AND p.aceptaretiros = 1
   ORDER BY x.nocontrato, x.contratoid
$$;

CREATE FUNCTION scontratoxclienteinv(p_clienteid integer)
RETURNS TABLE(contratoid integer, sucursalid integer, promotor varchar, producto varchar,
              idauxiliar1 integer, clienteid integer, usuario varchar, idauxiliar2 integer,
              nocontrato integer, fechacontrato date, fechavencimiento date, monto numeric,
              tasa numeric, accionvencimiento integer, fechaultimopago date, valorauxiliar1 integer,
              valorauxiliar2 integer, cuentaeje integer, estatuscontratoid integer, saldo numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT x.* FROM scontratoxcliente(p_clienteid) x JOIN productop p ON p.clave = x.producto
   WHERE p.clasificacionproductoid = 2
   ORDER BY x.nocontrato, x.contratoid
$$;
