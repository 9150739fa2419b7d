-- What the group payment window shows: one row per member loan of a group
-- loan with what the member owes for the instalment.
--
-- Rules:
--   * the loan is the member's loan whose number is p_noprestamo (the first
--     by id); its group loan is every member loan sharing its group id and
--     request number (sintegrantesprestamo) that is current (3) or written
--     off (6); a loan outside a group's members (integranteid 0: an
--     individual loan, filed under group 1 by its window) is shown alone;
--   * the instalment of a member loan is every instalment due at the date
--     (fadeudoamortizaciones); when none is due, the next one still owed;
--     "No" is the number of its last instalment, Atraso the days since the
--     oldest late one was due (0 when none is late);
--   * Capital, Interes, Moratorio and IVA are what those instalments owe;
--     SubTotal adds the collection expense to them (the register takes it
--     first); Pago starts at SubTotal, Mov1 and Mov2 at 0, TOTAL = Pago;
--   * Saldo is the capital of every instalment still owed;
--   * Contratoid1/2 and Prod1/2: the member's first two savings contracts
--     (by id) that are open (status 1 or 4) and whose product takes
--     deposits; 0 and an empty key when there are none.
-- Rows by the member's number in the group, then loan id.
CREATE FUNCTION scalculopagogrupo(p_clienteid integer, p_noprestamo text, p_fecha date)
RETURNS TABLE(prestamoid integer, numero integer, clave varchar, nombre text, noamortizacion integer,
              capital numeric, interes numeric, moratorio numeric, iva numeric, subtotal numeric,
              pago numeric, mov1 numeric, mov2 numeric, total numeric, clienteid integer,
              contratoid1 integer, atraso integer, contratoid2 integer, saldo numeric,
              prod1 varchar, prod2 varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301);
  SELECT fverificafechas(p_fecha);
  WITH base AS (
    SELECT p.prestamoid, CASE WHEN p.integranteid > 0 THEN p.grupoid ELSE 0 END AS grupoid, p.nosolicitud
      FROM prestamo p
     WHERE p.clienteid = p_clienteid AND p.noprestamo = btrim(coalesce(p_noprestamo, ''))
     ORDER BY p.prestamoid LIMIT 1),
  miembros AS (
    SELECT s.prestamoid, s.numero, s.clave, s.nombre
      FROM base b, sintegrantesprestamo(b.grupoid, b.nosolicitud) s
      JOIN prestamo p ON p.prestamoid = s.prestamoid
     WHERE b.grupoid > 0 AND p.integranteid > 0 AND p.estatus IN (3, 6)
    UNION ALL
    SELECT p.prestamoid, 0, c.clave, btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
      FROM base b JOIN prestamo p ON p.prestamoid = b.prestamoid
      JOIN cliente c ON c.clienteid = p.clienteid
     WHERE b.grupoid <= 0),
  cuota AS (
    SELECT m.prestamoid, f.*,
           f.fecha <= p_fecha
             OR f.numero = min(f.numero) FILTER (WHERE f.capital + f.interes + f.moratorio + f.iva
                                                       + f.gastocobranza > 0)
                           OVER (PARTITION BY m.prestamoid)
                AND NOT bool_or(f.fecha <= p_fecha AND f.capital + f.interes + f.moratorio + f.iva
                                                     + f.gastocobranza > 0)
                        OVER (PARTITION BY m.prestamoid) AS toca
      FROM miembros m, fadeudoamortizaciones(m.prestamoid, p_fecha) f),
  debe AS (
    SELECT c.prestamoid,
           coalesce(max(c.numero) FILTER (WHERE c.toca AND c.capital + c.interes + c.moratorio
                                                + c.iva + c.gastocobranza > 0), 0) AS no,
           coalesce(sum(c.capital) FILTER (WHERE c.toca), 0) AS capital,
           coalesce(sum(c.interes) FILTER (WHERE c.toca), 0) AS interes,
           coalesce(sum(c.moratorio) FILTER (WHERE c.toca), 0) AS moratorio,
           coalesce(sum(c.iva) FILTER (WHERE c.toca), 0) AS iva,
           coalesce(sum(c.capital + c.interes + c.moratorio + c.iva + c.gastocobranza)
                    FILTER (WHERE c.toca), 0) AS subtotal,
           coalesce(p_fecha - min(c.fecha) FILTER (WHERE c.vencida), 0) AS atraso,
           coalesce(sum(c.capital), 0) AS saldo
      FROM cuota c GROUP BY c.prestamoid)
  SELECT m.prestamoid, m.numero, m.clave::varchar, m.nombre, coalesce(d.no, 0),
         coalesce(d.capital, 0), coalesce(d.interes, 0), coalesce(d.moratorio, 0),
         coalesce(d.iva, 0), coalesce(d.subtotal, 0), coalesce(d.subtotal, 0), 0::numeric,
         0::numeric, coalesce(d.subtotal, 0),
         p.clienteid, coalesce(k1.contratoid, 0), coalesce(d.atraso, 0), coalesce(k2.contratoid, 0),
         coalesce(d.saldo, 0), coalesce(k1.producto, '')::varchar, coalesce(k2.producto, '')::varchar
    FROM miembros m
    JOIN prestamo p ON p.prestamoid = m.prestamoid
    LEFT JOIN debe d ON d.prestamoid = m.prestamoid
    LEFT JOIN LATERAL (
      SELECT k.contratoid, k.producto, row_number() OVER (ORDER BY k.contratoid) AS n
        FROM contrato k JOIN productop pp ON pp.clave = k.producto
       WHERE k.clienteid = p.clienteid AND k.estatuscontratoid IN (1, 4) AND pp.aceptadepositos = 1
       ORDER BY k.contratoid LIMIT 2) k1 ON k1.n = 1
    LEFT JOIN LATERAL (
      SELECT k.contratoid, k.producto, row_number() OVER (ORDER BY k.contratoid) AS n
        FROM contrato k JOIN productop pp ON pp.clave = k.producto
       WHERE k.clienteid = p.clienteid AND k.estatuscontratoid IN (1, 4) AND pp.aceptadepositos = 1
       ORDER BY k.contratoid LIMIT 2) k2 ON k2.n = 2
   ORDER BY m.numero, m.prestamoid
$$;
