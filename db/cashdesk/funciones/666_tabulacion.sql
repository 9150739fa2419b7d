-- Cash tabulation report (Caja > Reportes > Tabulación): the breakdown by
-- payment instrument of the cash transactions of one day.
--
-- Rule: the tabulation lines (tabulacion) of every cash transaction that
-- holds a folio of the day p_fecha that is not cancelled, of the series
-- p_serie (blank: every series) and branch p_sucursalid (0: all), as
-- ffoliosreporte finds the folios (a folio belongs to the branch where its
-- transaction was made, whoever's series issued it). A transaction whose
-- every folio is cancelled is left out; one with a cancelled folio and
-- another standing keeps all its lines (the rule of ftabulacioncaja). Per
-- line:
--   transaccion   the cash transaction;
--   cantidad      pieces counted (negative for the change handed back and
--                 for money paid out);
--   valor         the note's or coin's face value, or the amount of a
--                 cheque or transfer;
--   total         the line's amount as registered: cantidad * valor;
--   instrumento   the instrument's description;
--   cheque, cuenta, banco  the cheque's number, account and bank (empty
--                 for cash);
--   folio         the transaction's standing folios, "SERIE-NUMERO", joined
--                 by ", " in receipt-kind order when it holds more than one.
-- Order: transaction, then the order in which the lines were registered.
CREATE FUNCTION rtabulacion(p_sucursalid integer, p_fecha date, p_serie text)
RETURNS TABLE(transaccion integer, cantidad numeric, valor numeric, total numeric, instrumento text,
              cheque text, cuenta text, banco text, folio text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(303);
  SELECT fverificafechas(p_fecha);
  WITH f AS (
    SELECT x.transaccionid,
           string_agg(rtrim(x.serie) || '-' || x.numero, ', ' ORDER BY x.tipo, x.folioid) AS folios
      FROM ffoliosreporte(p_sucursalid, p_fecha, p_fecha, p_serie) x
     WHERE x.cancelado = 0
     GROUP BY x.transaccionid)
  SELECT t.transaccionid, t.cantidad, t.valor, t.importe, i.descripcion::text,
         t.numcheque::text, t.nocuenta::text, t.banco::text, f.folios
    FROM f
    JOIN tabulacion t ON t.transaccionid = f.transaccionid
    JOIN instrumento i ON i.instrumentoid = t.instrumentoid
   ORDER BY t.transaccionid, t.tabulacionid
$$;
