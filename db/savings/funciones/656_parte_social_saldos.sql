-- Two month reports of the cash desk over the savings contracts: the share
-- capital of every member (rpartesocial) and the balances and movements of
-- every member and savings product (rsaldomovimientos).
--
-- The month's figures of a contract (fmovimientosmes), in plain words:
--   inicial   the balance at the end of the month before (the balance rule
--             of fsaldoscontratos: the balance after the last movement up
--             to that day, 0.00 before the first one);
--   depositos the sum of the contract's deposits dated within the month;
--   retiros   the sum of its withdrawals dated within the month;
--   final     the balance at the month's last day, by the same rule.
-- Every movement keeps the balance after it, so
--   inicial + depositos - retiros = final.
-- A contract with 100.00 at 31 January, deposits of 300.00 and 50.00 and a
-- withdrawal of 120.00 in February closes February with
-- 100.00 + 350.00 - 120.00 = 330.00.
-- A year outside 1900-2100 or a month outside 1-12 gives no rows
-- (fperiodoreporte); a contract without a balance at either end and
-- without movements in the month gives none either.
CREATE FUNCTION fmovimientosmes(p_ejercicio integer, p_periodo integer)
RETURNS TABLE(contratoid integer, inicial numeric, depositos numeric, retiros numeric, final numeric)
LANGUAGE sql STABLE AS $$
  WITH f AS (SELECT * FROM fperiodoreporte(p_ejercicio, p_periodo)),
  mov AS (
    SELECT m.contratoid,
           sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE 0 END) AS depositos,
           sum(CASE WHEN m.tipo = 'R' THEN m.monto ELSE 0 END) AS retiros
      FROM movimientoahorro m
      JOIN f ON m.fecha BETWEEN f.desde AND f.fin
     GROUP BY m.contratoid)
  SELECT s.contratoid, i.saldo, coalesce(v.depositos, 0), coalesce(v.retiros, 0), s.saldo
    FROM f
    CROSS JOIN fsaldoscontratos(f.desde - 1) i
    JOIN fsaldoscontratos(f.fin) s ON s.contratoid = i.contratoid
    LEFT JOIN mov v ON v.contratoid = s.contratoid
   WHERE i.saldo <> 0 OR s.saldo <> 0 OR v.contratoid IS NOT NULL
$$;
REVOKE EXECUTE ON FUNCTION fmovimientosmes(integer, integer) FROM PUBLIC;

-- The same figures, by the same rules, of the contracts of one branch (0 or
-- NULL every branch) and of one product classification (NULL every one):
-- each contract's two balances found by one step back in its movements and
-- its month's movements summed, so that a branch's report reads only that
-- branch's contracts.
CREATE FUNCTION fmovimientosmes(p_ejercicio integer, p_periodo integer, p_sucursalid integer,
                                p_clasificacion integer)
RETURNS TABLE(contratoid integer, inicial numeric, depositos numeric, retiros numeric, final numeric)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, i.saldo, v.depositos, v.retiros, s.saldo
    FROM fperiodoreporte(p_ejercicio, p_periodo) f
    CROSS JOIN contrato c
    JOIN productop p ON p.clave = c.producto
    CROSS JOIN LATERAL (
      SELECT coalesce((SELECT m.saldo FROM movimientoahorro m
                        WHERE m.contratoid = c.contratoid AND m.fecha <= f.desde - 1
                        ORDER BY m.fecha DESC, m.movimientoid DESC LIMIT 1), 0)::numeric AS saldo) i
    CROSS JOIN LATERAL (
      SELECT coalesce((SELECT m.saldo FROM movimientoahorro m
                        WHERE m.contratoid = c.contratoid AND m.fecha <= f.fin
                        ORDER BY m.fecha DESC, m.movimientoid DESC LIMIT 1), 0)::numeric AS saldo) s
    CROSS JOIN LATERAL (
      SELECT count(*) AS n,
             coalesce(sum(CASE WHEN m.tipo = 'D' THEN m.monto ELSE 0 END), 0) AS depositos,
             coalesce(sum(CASE WHEN m.tipo = 'R' THEN m.monto ELSE 0 END), 0) AS retiros
        FROM movimientoahorro m
       WHERE m.contratoid = c.contratoid AND m.fecha BETWEEN f.desde AND f.fin) v
   -- The branch as a range (every id for 0), which the index on the
   -- contracts' branch serves whatever the value the call brings.
   WHERE c.sucursalid BETWEEN CASE WHEN coalesce(p_sucursalid, 0) = 0 THEN -2147483648 ELSE p_sucursalid END
                          AND CASE WHEN coalesce(p_sucursalid, 0) = 0 THEN 2147483647 ELSE p_sucursalid END
     AND (p_clasificacion IS NULL OR p.clasificacionproductoid = p_clasificacion)
     AND (i.saldo <> 0 OR s.saldo <> 0 OR v.n > 0)
$$;
REVOKE EXECUTE ON FUNCTION fmovimientosmes(integer, integer, integer, integer) FROM PUBLIC;

-- The share capital report: a row per share capital contract (products of
-- classification 3) of a branch (0 every branch) with its figures of the
-- month (fmovimientosmes above), 17 columns:
--   0 member key, 1 name (PATERNO MATERNO NOMBRE), 2 opening balance,
--   3 deposits, 4 withdrawals, 5 closing balance, 6 street with its
--   numbers, 7 colony, 8 postal code (five digits, blank when none),
--   9 city (the municipality), 10 state, 11 locality, 12 CURP, 13 RFC,
--   14 sex (fsexocliente: none for a company), 15 telephone (home,
--   else mobile, else work), 16 marital status.
-- Filters, by the position of the window's lists (0 "<TODOS>" and -1,
-- nothing chosen, take every row):
--   p_parte      1 "COMPLETA": the closing balance reaches the share, the
--                product's required amount (productop.montoinicial):
--                final >= montoinicial; 2 "INCOMPLETA": final below it.
--                With a share of 500.00, 500.00 is complete, 499.99 not.
--   p_movimiento 1 "DEPOSITOS": deposits in the month; 2 "RETIROS":
--                withdrawals in the month.
-- By member key, contract number.
CREATE FUNCTION rpartesocial(p_sucursalid integer, p_ejercicio integer, p_periodo integer,
                             p_parte integer, p_movimiento integer)
RETURNS TABLE(clave text, nombre text, saldoinicial text, depositos text, retiros text, saldofinal text,
              calle text, colonia text, cp text, ciudad text, estado text, localidad text, curp text,
              rfc text, sexo text, telefono text, estadocivil text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(306);
  SELECT cl.clave::text, fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre),
         round(r.inicial, 2)::text, round(r.depositos, 2)::text, round(r.retiros, 2)::text,
         round(r.final, 2)::text,
         btrim(regexp_replace(cl.calle || ' ' || cl.noext
                              || CASE WHEN btrim(cl.noint) <> '' THEN ' INT. ' || cl.noint ELSE '' END,
                              '\s+', ' ', 'g')),
         coalesce(co.nombre::text, ''),
         CASE WHEN cl.cp > 0 THEN lpad(cl.cp::text, 5, '0') ELSE '' END,
         coalesce(mu.nombre::text, ''), coalesce(es.nombre::text, ''), coalesce(lo.nombre::text, ''),
         cl.curp::text, cl.rfc::text,
         fsexocliente(cl.personaid, cl.sexo),
         coalesce(nullif(btrim(cl.telefonocasa), ''), nullif(btrim(cl.celular), ''),
                  btrim(cl.telefonotrabajo)),
         coalesce(ec.descripcion::text, '')
    FROM fmovimientosmes(p_ejercicio, p_periodo, p_sucursalid, 3) r
    JOIN contrato c ON c.contratoid = r.contratoid
    JOIN productop p ON p.clave = c.producto
    JOIN cliente cl ON cl.clienteid = c.clienteid
    LEFT JOIN colonia co ON co.coloniaid = cl.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = cl.municipioid
    LEFT JOIN estado es ON es.estadoid = cl.estadoid
    LEFT JOIN localidad lo ON lo.localidadid = cl.localidadid
    LEFT JOIN estadocivil ec ON ec.estadocivilid = cl.estadocivilid
   WHERE p.clasificacionproductoid = 3
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
     AND (coalesce(p_parte, 0) NOT IN (1, 2)
          OR (p_parte = 1 AND r.final >= p.montoinicial)
          OR (p_parte = 2 AND r.final < p.montoinicial))
     AND (coalesce(p_movimiento, 0) NOT IN (1, 2)
          OR (p_movimiento = 1 AND r.depositos > 0)
          OR (p_movimiento = 2 AND r.retiros > 0))
   ORDER BY cl.clave, c.nocontrato, c.contratoid
$$;

-- The balances and movements report: a row per member and savings product
-- (a member's contracts of one product added up) with the figures of the
-- month (fmovimientosmes above). The products are those the member holds
-- money in: savings on demand, fixed-term investments and share capital
-- (classifications 1, 2 and 3, the holdings of fhaberesfecha). Leasing (4)
-- is a debt of the member, not savings (what it still owes is
-- sconsultasaldo_arr's): its contracts are in no row, no SUB-TOTAL and not
-- in the TOTAL, and a leasing product asked for gives no rows. 7 columns:
--   0 member key, 1 name (PATERNO MATERNO NOMBRE), 2 product (its
--   description), 3 opening balance, 4 deposits, 5 withdrawals, 6 closing
--   balance.
-- Filters:
--   p_sucursalid     the contracts' branch (0 every branch);
--   p_delaclave, p_alaclave  the member key range (fcobranzaclave: an empty
--                    end is open, a reversed range gives nothing);
--   p_tipo           the client type by its position in the window's list
--                    (fcobranzaposicion: 0 and -1 every type);
--   p_minimo, p_maximo  the closing balance must lie in [p_minimo,
--                    p_maximo], both ends included; NULL leaves an end open;
--   p_producto       a product key; "<TODOS>" or empty every product.
-- By product key and member key. After each product's members a
-- "SUB-TOTAL" row (key blank, the product in column 2) adds up their four
-- amounts; a last "TOTAL" row (key and product blank) adds up every
-- member's row. No rows at all when no member is listed.
CREATE FUNCTION rsaldomovimientos(p_sucursalid integer, p_delaclave text, p_alaclave text, p_tipo integer,
                                  p_ejercicio integer, p_periodo integer, p_minimo numeric,
                                  p_maximo numeric, p_producto text)
RETURNS TABLE(clave text, nombre text, producto text, saldoinicial text, depositos text, retiros text,
              saldofinal text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(307);
  SELECT fverificaimportes(p_minimo, p_maximo);
  WITH filtro AS (
    SELECT fcobranzaposicion(ARRAY(SELECT tipoclienteid FROM tipocliente), p_tipo) AS tipo),
  filas AS (
    SELECT cl.clave::text AS clave,
           fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre) AS nombre,
           p.clave::text AS pclave, p.descripcion::text AS producto,
           sum(r.inicial) AS inicial, sum(r.depositos) AS depositos, sum(r.retiros) AS retiros,
           sum(r.final) AS final
      FROM fmovimientosmes(p_ejercicio, p_periodo) r
      JOIN contrato c ON c.contratoid = r.contratoid
      JOIN productop p ON p.clave = c.producto
      JOIN cliente cl ON cl.clienteid = c.clienteid
      CROSS JOIN filtro t
     WHERE (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
       AND p.clasificacionproductoid IN (1, 2, 3)
       AND fcobranzaclave(cl.clave, p_delaclave, p_alaclave)
       AND (t.tipo IS NULL OR cl.tipoclienteid = t.tipo)
       AND (fcobranzatodos(p_producto) OR p.clave = btrim(p_producto))
     GROUP BY cl.clienteid, cl.clave, cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre,
              p.clave, p.descripcion
    HAVING (p_minimo IS NULL OR sum(r.final) >= p_minimo)
       AND (p_maximo IS NULL OR sum(r.final) <= p_maximo))
  SELECT x.clave, x.nombre, x.producto, round(x.inicial, 2)::text, round(x.depositos, 2)::text,
         round(x.retiros, 2)::text, round(x.final, 2)::text
    FROM (SELECT 0 AS orden, f.pclave, 0 AS cierre, f.clave, f.nombre, f.producto, f.inicial, f.depositos,
                 f.retiros, f.final
            FROM filas f
          UNION ALL
          SELECT 0, f.pclave, 1, '', 'SUB-TOTAL', f.producto, sum(f.inicial), sum(f.depositos),
                 sum(f.retiros), sum(f.final)
            FROM filas f GROUP BY f.pclave, f.producto
          UNION ALL
          SELECT 1, '', 0, '', 'TOTAL', '', sum(f.inicial), sum(f.depositos), sum(f.retiros), sum(f.final)
            FROM filas f HAVING count(*) > 0) x
   ORDER BY x.orden, x.pclave, x.cierre, x.clave
$$;
