-- The cash desk's folios seen from outside the register: which folio a
-- number names, its lines, and the marks its cancellation leaves.
--
-- A folio (430_folios.sql) belongs to one cash transaction and one kind:
--   1 loan disbursement: the transaction's disbursement rows;
--   2 ordinary cash receipt: the savings movements that took the folio and
--     the transaction's cash-desk loan payments without a group reference;
--   3 payment of a group: the savings movements that took the folio and the
--     transaction's cash-desk loan payments with a group reference.
-- A cancelled folio keeps its lines; each line gets an opposite line (same
-- table, reversoid = the id of the line it undoes), see
-- 472_caja_cancelacion.sql.

-- The kind and the id of the folio with that number and series issued on
-- that date. Always one row: kind 0 and id -1 when there is no such folio
-- (a series is compared without its trailing blanks; a longer text names no
-- series). A cancelled folio is still found.
CREATE FUNCTION ftipodefolio(p_folio integer, p_serie text, p_fecha date)
RETURNS TABLE(tipo integer, folioid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 311, 312);
  SELECT fverificafechas(p_fecha);
  SELECT coalesce(f.tipo, 0), coalesce(f.folioid, -1)
    FROM (SELECT 1) x
    LEFT JOIN folio f ON f.numero = p_folio AND rtrim(f.serie) = btrim(coalesce(p_serie, ''))
                     AND f.fecha = p_fecha
$$;

-- The folio of that id issued to that series; no row otherwise.
CREATE FUNCTION ffoliodeserie(p_folioid integer, p_serie text) RETURNS SETOF folio
LANGUAGE sql STABLE AS $$
  SELECT * FROM folio f WHERE f.folioid = p_folioid AND rtrim(f.serie) = btrim(coalesce(p_serie, ''))
$$;
REVOKE EXECUTE ON FUNCTION ffoliodeserie(integer,text) FROM PUBLIC;

-- The original lines of a folio (opposite lines left out), as its receipts
-- print them. Columns: 0 row number; 1 class (DEPOSITO, RETIRO, ABONO,
-- DISPERSION); 2 member id; 3 member key; 4 the receipt the line prints
-- on: the folio's id, or for a group payment (kind 3) the member id, so each
-- member gets a receipt; 5 description (product and contract, or loan
-- number); 6 amount, signed as it moves the member's money at the desk:
-- deposits, loan payments and disbursements positive, withdrawals negative;
-- 7 the line's id in its table. Rows by receipt, then savings movements,
-- loan payments and disbursements, each in id order. The deposit that
-- pays a disbursement into a savings contract is the disbursement's line,
-- not one of its own (the receipt names the contract under it). No row
-- for an unknown folio or another series.
CREATE FUNCTION smovimiento(p_folioid integer, p_serie text)
RETURNS TABLE(renglon integer, clase text, clienteid integer, clave varchar, recibo integer,
              descripcion text, importe numeric, lineaid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 305, 311, 312);
  WITH f AS (SELECT * FROM ffoliodeserie(p_folioid, p_serie)),
  l AS (
    SELECT 1 AS orden, m.movimientoid AS id,
           CASE WHEN m.tipo = 'D' THEN 'DEPOSITO' ELSE 'RETIRO' END AS clase, m.clienteid,
           rtrim(m.producto) || ' ' || lpad(k.nocontrato::text, 6, '0') AS descripcion,
           CASE WHEN m.tipo = 'D' THEN m.monto ELSE -m.monto END AS importe
      FROM f
      JOIN movimientoahorro m ON m.folioid = f.folioid AND m.reversoid = 0 AND m.dispersionid = 0
      JOIN contrato k ON k.contratoid = m.contratoid
    UNION ALL
    SELECT 2, b.abonoid, 'ABONO', b.clienteid, 'PRESTAMO ' || p.noprestamo, b.total
      FROM f
      JOIN abono b ON b.transaccionid = f.transaccionid AND b.tipo = 0 AND b.reversoid = 0
                  AND f.tipo IN (2, 3) AND (b.referenciaid > 0) = (f.tipo = 3)
      JOIN prestamo p ON p.prestamoid = b.prestamoid
    UNION ALL
    SELECT 3, d.dispersionid, 'DISPERSION', d.clienteid, 'PRESTAMO ' || p.noprestamo,
           d.montodispersado
      FROM f
      JOIN dispersion d ON d.transaccionid = f.transaccionid AND d.reversoid = 0 AND f.tipo = 1
      JOIN prestamo p ON p.prestamoid = d.prestamoid),
  r AS (
    SELECT l.*, CASE WHEN f.tipo = 3 THEN l.clienteid ELSE f.folioid END AS recibo
      FROM l, f)
  SELECT (row_number() OVER (ORDER BY r.recibo, r.orden, r.id))::integer, r.clase, r.clienteid,
         coalesce(c.clave, '')::varchar, r.recibo, r.descripcion, r.importe, r.id
    FROM r LEFT JOIN cliente c ON c.clienteid = r.clienteid
   ORDER BY r.recibo, r.orden, r.id
$$;
