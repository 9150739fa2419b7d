-- What the treasury windows ask of the bank movements and of the members
-- whose contracts and loans they pay in or out.

-- The live (not cancelled) deposits and withdrawals for the bank movements
-- list. Filters: branch of the account, year, month, series and the bank
-- account number; 0 or '' leaves a filter out. The twelve columns: id,
-- branch, date, series, entry type, entry number, movement type, document
-- number, beneficiary, reference (a deposit's instrument, finstrumentobanco,
-- and otherwise the reference of the entry's bank line), debit (deposits)
-- and credit (withdrawals). By date, then id. A year (and month) is read
-- as a range of dates (a month without a year: that month of every year),
-- so that the movements are found by their index; the query is planned at
-- every call with the filters known (plan_cache_mode), since the best plan
-- of a branch's month is not that of every branch's whole history.
CREATE FUNCTION smovibanco(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_serie text,
    p_cuenta text)
RETURNS TABLE(movibancoid integer, sucursalid integer, fecha date, serie varchar, tipo varchar,
              poliza integer, tipomovimiento varchar, numero varchar, beneficiario varchar,
              referencia varchar, debe numeric, haber numeric)
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
  v_desde date := '-infinity';
  v_hasta date := 'infinity';
  v_mes   integer := 0;  -- a month of every year
BEGIN
  PERFORM fverificapermiso(401);
  IF coalesce(p_periodo, 0) <> 0 AND p_periodo NOT BETWEEN 1 AND 12
     OR coalesce(p_ejercicio, 0) <> 0 AND p_ejercicio NOT BETWEEN 1 AND 9999 THEN
    RETURN;
  END IF;
  IF coalesce(p_ejercicio, 0) = 0 THEN
    v_mes := coalesce(p_periodo, 0);
  ELSIF coalesce(p_periodo, 0) = 0 THEN
    v_desde := make_date(p_ejercicio, 1, 1);
    v_hasta := (v_desde + interval '1 year')::date;
  ELSE
    v_desde := make_date(p_ejercicio, p_periodo, 1);
    v_hasta := (v_desde + interval '1 month')::date;
  END IF;
  RETURN QUERY
  SELECT m.movibancoid, m.sucursalid, m.fecha, m.serie, coalesce(p.tipo, '')::varchar,
         coalesce(p.numero, 0), m.tipomovimiento, m.numero, m.beneficiario,
         coalesce(finstrumentobanco(m.instrumento), l.referencia, '')::varchar, m.debe, m.haber
    FROM (SELECT d.movibancoid, d.sucursalid, d.fecha, d.serie, d.polizaid, d.tipomovimiento, d.numero,
                 d.beneficiario, d.chequeraid, d.cancelado,
                 CASE WHEN d.movipolizacargo > 0 THEN d.movipolizacargo ELSE d.movipolizaabono END AS linea,
                 d.importe AS debe, 0::numeric AS haber, d.instrumento
            FROM public.movibanco d
          UNION ALL
          SELECT r.movibancoid, r.sucursalid, r.fecha, r.serie, r.polizaid, r.tipomovimiento, r.numero,
                 r.beneficiario, r.chequeraid, r.cancelado,
                 CASE WHEN r.movipolizaabono > 0 THEN r.movipolizaabono ELSE r.movipolizacargo END,
                 0::numeric, r.importe, 0::numeric
            FROM public.movibancor r) m
    JOIN public.chequera c ON c.chequeraid = m.chequeraid
    LEFT JOIN public.poliza p ON p.polizaid = m.polizaid
    LEFT JOIN public.movipoliza l ON l.movipolizaid = m.linea
   WHERE m.cancelado = 0
     AND (coalesce(p_sucursalid, 0) = 0 OR m.sucursalid = p_sucursalid)
     AND (v_mes = 0 OR extract(month FROM m.fecha) = v_mes)
     AND (coalesce(btrim(p_serie), '') = '' OR m.serie = btrim(p_serie))
     AND (coalesce(btrim(p_cuenta), '') = '' OR c.nocuenta = btrim(p_cuenta))
     AND m.fecha >= v_desde AND m.fecha < v_hasta
   ORDER BY m.fecha, m.movibancoid;
END
$$;

-- A member's contracts waiting for their money: "EN TRAMITE", with an
-- amount still to come in (monto - saldo > 0) and no live "01" deposit
-- naming them yet. Columns: product key, 0, contract number, pending amount,
-- contract id; by contract id.
CREATE FUNCTION scontratopendientededeposito(p_clienteid integer)
RETURNS TABLE(producto varchar, marca integer, nocontrato integer, pendiente numeric, contratoid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT c.producto, 0, c.nocontrato, c.monto - c.saldo, c.contratoid
    FROM public.contrato c
   WHERE c.clienteid = p_clienteid
     AND c.estatuscontratoid = 5
     AND c.monto - c.saldo > 0
     AND NOT EXISTS (SELECT 1 FROM public.movibanco d
                      WHERE d.tipomovimiento = '01' AND d.cancelado = 0 AND d.columna2 = c.contratoid)
   ORDER BY c.contratoid
$$;

-- What the institution owes a member and a cheque or a transfer can pay:
-- matured fixed-term investments with a balance (flag 0, the balance) and
-- authorised loans not disbursed yet (flag 1, the loan's amount). Items a
-- live cheque or transfer already pays are left out. Columns: product key,
-- flag, contract or loan number, amount, contract id, loan id.
CREATE FUNCTION scontratopendientedepago(p_clienteid integer)
RETURNS TABLE(producto varchar, marca integer, numero varchar, pendiente numeric, contratoid integer,
              prestamoid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT q.producto, q.marca, q.numero, q.pendiente, q.contratoid, q.prestamoid
    FROM (SELECT c.producto, 0 AS marca, c.nocontrato::text::varchar AS numero, c.saldo AS pendiente,
                 c.contratoid, 0 AS prestamoid, 0 AS orden
            FROM public.contrato c
            JOIN public.productop p ON p.clave = c.producto
           WHERE c.clienteid = p_clienteid
             AND p.clasificacionproductoid = 2
             AND c.estatuscontratoid <> 3
             AND c.fechavencimiento <= current_date
             AND c.saldo > 0
             AND NOT EXISTS (SELECT 1 FROM public.movibancor r
                              WHERE r.cancelado = 0 AND r.tipomovimiento IN ('CH', 'TR')
                                AND r.columna2 = c.contratoid)
          UNION ALL
          SELECT l.producto, 1, l.noprestamo, l.monto, 0, l.prestamoid, 1
            FROM public.prestamo l
           WHERE l.clienteid = p_clienteid
             AND l.estatus = 2
             AND l.fechadispersion IS NULL
             AND NOT EXISTS (SELECT 1 FROM public.movibancor r
                              WHERE r.cancelado = 0 AND r.tipomovimiento IN ('CH', 'TR')
                                AND r.columna3 = l.prestamoid)) q
   ORDER BY q.orden, q.contratoid, q.prestamoid
$$;

-- The member's current group (the one joined last): id, key (the id as
-- text) and name; no row when the member is in no group.
CREATE FUNCTION sgrupoactual(p_clienteid integer)
RETURNS TABLE(grupoid integer, clave varchar, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT g.grupoid, g.grupoid::text::varchar, g.nombre
    FROM public.integrante i
    JOIN public.grupo g ON g.grupoid = i.grupoid
   WHERE i.clienteid = p_clienteid
   ORDER BY i.integranteid DESC
   LIMIT 1
$$;
