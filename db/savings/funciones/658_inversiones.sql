-- The investment reports: the investments opened in a period and the
-- investments in force at a date with the interest they have earned since
-- their last interest payment.
--
-- Both take the member key range as typed ("De la Clave:", "A la Clave:";
-- an empty end is open, a reversed range gives no rows), the promoter and
-- the product as the first word of their lists (the user's serie, the
-- product key; empty or "<TODOS>" = all) and branch 0 for every branch.
-- Only products of classification 2 (fixed-term investments) are reported.
-- Amounts have two decimals, dates are yyyy-mm-dd, rates are as stored.

-- The investments placed from p_desde to p_hasta, both included: every
-- term of an investment that began in those days, its opening's and each
-- reinvestment's (fplazosinversion: a reinvestment restarts the term on the
-- contract and its processed maturity keeps the term it replaced), each
-- with its own dates, amount and rate; so a reinvestment leaves the
-- period its investment was opened in as it was. By member key, contract
-- number and term: member key, name, contract number (six digits),
-- product key, the term's start, its maturity, its agreed amount, its
-- yearly rate, the promoter's serie and the contract's status. p_estatus is the position of the status in the
-- window's list (the statuses by ascending id after "<TODOS>"): n the n-th
-- status, 0 and -1 every status.
CREATE FUNCTION rinversiones(p_sucursalid integer, p_desde date, p_hasta date, p_declave text,
                             p_aclave text, p_producto text, p_estatus integer, p_promotor text)
RETURNS TABLE(clave text, nombre text, contrato text, tipo text, inicio text, vencimiento text,
              monto text, tasa text, promotor text, estatus text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(702);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH estatus AS (
    SELECT fcobranzaposicion(array_agg(e.estatuscontratoid), p_estatus) AS id FROM estatuscontrato e)
  SELECT cl.clave::text, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         lpad(c.nocontrato::text, 6, '0'), c.producto::text, to_char(z.inicio, 'YYYY-MM-DD'),
         to_char(z.vencimiento, 'YYYY-MM-DD'), round(z.monto, 2)::text, z.tasa::text,
         c.promotor::text, ec.descripcion::text
    FROM contrato c
    JOIN productop p ON p.clave = c.producto AND p.clasificacionproductoid = 2
    JOIN cliente cl ON cl.clienteid = c.clienteid
    JOIN estatuscontrato ec ON ec.estatuscontratoid = c.estatuscontratoid
    CROSS JOIN estatus x
    CROSS JOIN LATERAL fplazosinversion(c.contratoid, p_hasta) z
   WHERE z.inicio BETWEEN p_desde AND p_hasta
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
     AND fcobranzaclave(cl.clave, p_declave, p_aclave)
     AND (fcobranzatodos(p_producto) OR c.producto = upper(btrim(p_producto)))
     AND (fcobranzatodos(p_promotor) OR c.promotor = upper(btrim(p_promotor)))
     AND (x.id IS NULL OR c.estatuscontratoid = x.id)
   ORDER BY cl.clave, c.nocontrato, c.contratoid, z.inicio
$$;

-- The investments held at p_fecha: the term in force that day
-- (fplazocontrato: a later reinvestment does not move it) began on or
-- before it, and capital is still held at it (the balance at the date
-- above 0.00, by the balance rule of fsaldoscontratos). An investment holds
-- its money until its maturity is processed: one matured by the date and
-- not yet processed is listed, its interest stopping at its maturity; the
-- deposits analytic and the CNBV's deposits report count it by the same
-- two rules. For each, the dates, term and rate of that term, and:
--   monto   = what it holds at p_fecha (that balance); the TOTAL row adds
--             what the investments hold, not what was agreed;
--   dias T  = maturity - contract date (the term);
--   the interest owed = the accrued interest's one rule
--             (finteresdevengado, 421_contrato_consultas.sql), which the
--             deposits analytic and the CNBV's deposits report read too:
--             the interest runs from the last payment the books hold (the
--             start of the term in force: the contract date, or the
--             maturity a reinvestment restarted it at), never from a date
--             typed on the contract;
--   ult. pago = that day (desde);
--   dias P  = its days up to p_fecha (dias);
--   bruto   = the interest earned and not paid (devengado): capital held
--             x rate / 100 x dias P / 360;
--   ISR     = fisrinversion on the capital held over those days: (capital -
--             the branch's exempt part) x the branch's ISR rate / 100 x
--             dias P / 365 when the product applies it, never above bruto;
--   neto    = bruto - ISR.
-- 30,000.00 at 8 % paid in on 17/10/2026, a last payment typed as
-- 16/11/2026 and none made, ISR 0.97 % and nothing exempt, at 31/12/2026:
-- dias T 91 for a 91-day term, ult. pago 17/10/2026, dias P 75, bruto
-- 30,000 x 8 / 100 x 75 / 360 = 500.00, ISR 30,000 x 0.97 / 100 x 75 /
-- 365 = 59.79, neto 440.21.
-- Columns: member key, name, contract number, product key, contract date,
-- maturity, last interest payment (as above), rate, amount held, dias T,
-- dias P, bruto, ISR, neto, promoter's serie; by member key and contract
-- number, then a last row "TOTAL" (in the name) adding the amount, bruto,
-- ISR and neto of the rows, when there are rows.
CREATE FUNCTION rsaldosinversiones(p_sucursalid integer, p_fecha date, p_declave text, p_aclave text,
                                   p_producto text, p_promotor text)
RETURNS TABLE(clave text, nombre text, contrato text, tipo text, inicio text, vencimiento text,
              ultimopago text, tasa text, monto text, diast text, diasp text, bruto text, isr text,
              neto text, promotor text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(701);
  SELECT fverificafechas(p_fecha);
  WITH vigentes AS (
    SELECT c.contratoid, cl.clave, fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno,
                                                cl.materno) AS nombre,
           c.nocontrato, c.producto, z.fechacontrato, z.fechavencimiento,
           z.tasa, s.saldo AS monto, c.promotor, c.sucursalid,
           z.fechavencimiento - z.fechacontrato AS diast
      FROM fsaldoscontratos(p_fecha) s
      JOIN contrato c ON c.contratoid = s.contratoid
      JOIN productop p ON p.clave = c.producto AND p.clasificacionproductoid = 2
      CROSS JOIN LATERAL fplazocontrato(c.contratoid, p_fecha) z
      JOIN cliente cl ON cl.clienteid = c.clienteid
     WHERE s.saldo > 0
       AND z.fechacontrato <= p_fecha
       AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
       AND fcobranzaclave(cl.clave, p_declave, p_aclave)
       AND (fcobranzatodos(p_producto) OR c.producto = upper(btrim(p_producto)))
       AND (fcobranzatodos(p_promotor) OR c.promotor = upper(btrim(p_promotor)))),
  intereses AS (
    SELECT v.*, d.desde, d.dias AS diasp, d.devengado AS bruto, x.isr, d.devengado - x.isr AS neto
      FROM vigentes v
      CROSS JOIN LATERAL finteresdevengado(v.contratoid, p_fecha) d
      CROSS JOIN LATERAL (SELECT least(fisrinversion(v.sucursalid, v.producto, d.capital, d.dias),
                                       d.devengado) AS isr) x)
  SELECT x.clave, x.nombre, x.contrato, x.tipo, x.inicio, x.vencimiento, x.ultimopago, x.tasa, x.monto,
         x.diast, x.diasp, x.bruto, x.isr, x.neto, x.promotor
    FROM (SELECT 0 AS orden, i.clave::text AS llave, i.nocontrato,
                 i.clave::text, i.nombre, lpad(i.nocontrato::text, 6, '0') AS contrato, i.producto::text AS tipo,
                 to_char(i.fechacontrato, 'YYYY-MM-DD') AS inicio,
                 to_char(i.fechavencimiento, 'YYYY-MM-DD') AS vencimiento,
                 to_char(i.desde, 'YYYY-MM-DD') AS ultimopago, i.tasa::text AS tasa,
                 round(i.monto, 2)::text AS monto, i.diast::text AS diast, i.diasp::text AS diasp,
                 i.bruto::text AS bruto, i.isr::text AS isr, i.neto::text AS neto,
                 i.promotor::text AS promotor
            FROM intereses i
          UNION ALL
          SELECT 1, '', 0, '', 'TOTAL', '', '', '', '', '', '', round(sum(i.monto), 2)::text, '', '',
                 sum(i.bruto)::text, sum(i.isr)::text, sum(i.neto)::text, ''
            FROM intereses i
          HAVING count(*) > 0) x
   ORDER BY x.orden, x.llave, x.nocontrato
$$;
