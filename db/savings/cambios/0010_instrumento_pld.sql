-- What the money-laundering reports need of the cash desk's instruments and
-- of the branches, in the supervisor's terms.
--
-- Each instrument of the cash tabulation gets the currency it is counted in
-- (the ISO key of monedapld) and its key in the supervisor's catalogue of
-- instruments (instrumentopld). Notes and coins (a face value) are cash,
-- 16 the cheque and 15 the transfer, as our own catalogue keys them. An
-- institution that loads the supervisor's lists sets these keys to the
-- official ones.
--
-- A line of an instrument in a foreign currency counts the foreign amount in
-- `cantidad` and its rate in pesos in `valor`, so that its `importe` is the
-- pesos the transaction balances with (600.00 dollars at 17.50: 10,500.00).
-- Such instruments carry no face value.
ALTER TABLE instrumento
  ADD COLUMN moneda   varchar(3)  NOT NULL DEFAULT 'MXN',
  ADD COLUMN clavepld varchar(10) NOT NULL DEFAULT '';
UPDATE instrumento SET clavepld = CASE WHEN valor > 0 THEN '01'
                                       WHEN instrumentoid = 16 THEN '02'
                                       WHEN instrumentoid = 15 THEN '03'
                                       ELSE '' END;

-- The locality of each branch in the supervisor's catalogue (localidadpld),
-- set by the institution. Empty, the reports take the key our catalogue
-- gives the branch's municipality (state and municipality numbers).
ALTER TABLE sucursal ADD COLUMN localidadpld varchar(12) NOT NULL DEFAULT '';
