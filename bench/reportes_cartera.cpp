/*
 * Builds, for each portfolio report, a pair made of the database function's call and a
 * hand-written query for the same figures. The queries share one long prefix of CTEs, kPosicion,
 * which Posicion fills with branch, date and classification; each Plano function appends its own
 * CTEs and final SELECT. Values enter the SQL as text through marks such as @D, and a mark left in
 * an appended part must be filled before the query is sent. ParesCartera assembles the pairs from
 * a sample; here only the small selects that pick the sample and its dates are run, through Valor.
 */
#include "reportes_cartera.h"

namespace {

// Every "@nombre" of `texto` replaced by its value.
std::string Pon(std::string texto, const std::vector<std::pair<std::string, std::string>>& valores) {
  // Marks are replaced in the order given, each over the whole text, so a value holding a later
  // mark is filled by that later pass. The search resumes after the inserted value: with DATE
  // '2024-05-31' it moves on 17 characters, so a value containing its own mark cannot expand for
  // ever. Matching is by plain text, so a new mark must not begin with one that is replaced before
  // it.
  for (const auto& [marca, valor] : valores)
    for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + valor.size()))
      texto.replace(p, marca.size(), valor);
  return texto;
}

// Where every loan of the portfolio stood at the cut-off @D, as one would
// write it by hand over the loans of the branch (@R: its condition on p, or
// nothing for every branch; @C: the condition on the product pa of a report
// about one credit classification, or nothing), their payments and their
// instalments: the
// loans delivered by @D and open then, their standing payments, each
// instalment rebuilt at @D from the payments dated on or before it (cuotas,
// adeudo) and each loan's figures (posicion), with its last payment.
const char* const kPosicion = R"(
WITH prestamos AS NOT MATERIALIZED (
  SELECT p.prestamoid, p.fechaentrega, p.tasamoratorio::numeric / 100 / 30 AS tm,
         CASE WHEN pa.aplicaiva = 1 THEN s.tasaiva::numeric / 100 ELSE 0 END AS t,
         coalesce(round(f.valor1::numeric, 2), 0) AS cuota
    FROM prestamo p
    JOIN productoa pa ON pa.clave = p.producto
    JOIN sucursal s ON s.sucursalid = p.sucursalid
    LEFT JOIN formula f ON f.formulaid = pa.formulagastocobranza
   WHERE p.fechaentrega <= @D @R @C
     AND (p.estatus IN (3, 6) OR (p.estatus IN (4, 8, 9) AND p.fechaliquidacion > @D))),
pagos AS NOT MATERIALIZED (
  SELECT b.abonoid, b.prestamoid, b.fecha
    FROM prestamos x JOIN abono b ON b.prestamoid = x.prestamoid
   WHERE b.reversoid = 0 AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)),
tocadas AS MATERIALIZED (
  SELECT DISTINCT aa.amortizacionid
    FROM pagos g JOIN abonoamortizacion aa ON aa.abonoid = g.abonoid
   WHERE g.fecha > @D),
tramos AS (
  SELECT aa.amortizacionid, g.fecha, aa.capital, aa.interes, aa.moratorio, aa.iva, aa.gastocobranza,
         aa.bonificacionnormal, aa.bonificacionmoratorio,
         round((a.monto - coalesce(sum(aa.capital) OVER w, 0)) * x.tm
               * greatest(g.fecha - greatest(a.fecha, coalesce(max(g.fecha) OVER w, a.fecha)), 0), 2) AS cargo
    FROM tocadas k
    JOIN abonoamortizacion aa ON aa.amortizacionid = k.amortizacionid
    JOIN pagos g ON g.abonoid = aa.abonoid
    JOIN amortizacion a ON a.amortizacionid = k.amortizacionid
    JOIN prestamos x ON x.prestamoid = a.prestamoid
   WHERE g.fecha <= @D
  WINDOW w AS (PARTITION BY aa.amortizacionid ORDER BY g.fecha, g.abonoid
               ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)),
rehechas AS (
  SELECT t.amortizacionid, sum(t.capital) AS capital, sum(t.interes) AS interes, sum(t.moratorio) AS moratorio,
         sum(t.iva) AS iva, sum(t.gastocobranza) AS gastocobranza, sum(t.bonificacionnormal) AS bonificacionnormal,
         sum(t.bonificacionmoratorio) AS bonificacionmoratorio, sum(t.cargo) AS cargo, max(t.fecha) AS ultimo
    FROM tramos t GROUP BY t.amortizacionid),
cuotas AS (
  SELECT x.prestamoid, a.amortizacionid, a.numero, a.fecha, a.monto, a.interes, x.tm, x.t, x.cuota, x.fechaentrega,
         lag(a.fecha) OVER (PARTITION BY x.prestamoid ORDER BY a.numero) AS anterior,
         k.amortizacionid IS NULL AND a.estatus = 1 AS pagada,
         CASE WHEN k.amortizacionid IS NULL THEN a.capitalpagado ELSE coalesce(r.capital, 0.00) END AS cp,
         CASE WHEN k.amortizacionid IS NULL THEN a.interespagado ELSE coalesce(r.interes, 0.00) END AS ip,
         CASE WHEN k.amortizacionid IS NULL THEN a.moratoriopagado ELSE coalesce(r.moratorio, 0.00) END AS mp,
         CASE WHEN k.amortizacionid IS NULL THEN a.ivapagado ELSE coalesce(r.iva, 0.00) END AS vp,
         CASE WHEN k.amortizacionid IS NULL THEN a.gastocobranzapagado ELSE coalesce(r.gastocobranza, 0.00) END AS gp,
         CASE WHEN k.amortizacionid IS NULL THEN a.interesbonificado ELSE coalesce(r.bonificacionnormal, 0.00) END AS ib,
         CASE WHEN k.amortizacionid IS NULL THEN a.moratoriodevengado
              ELSE coalesce(r.cargo - r.moratorio - r.bonificacionmoratorio, 0.00) END AS mdev,
         CASE WHEN k.amortizacionid IS NULL THEN a.fechamoratorio
              ELSE greatest(a.fecha, coalesce(r.ultimo, a.fecha)) END AS fmor
    FROM prestamos x
    JOIN amortizacion a ON a.prestamoid = x.prestamoid
    LEFT JOIN tocadas k ON k.amortizacionid = a.amortizacionid
    LEFT JOIN rehechas r ON r.amortizacionid = a.amortizacionid),
adeudo AS (
  SELECT c.*, NOT c.pagada AND c.fecha < @D AS vencida,
         c.fecha >= @D AND (c.anterior IS NULL OR c.anterior < @D) AS corriente,
         CASE WHEN c.pagada THEN 0.00 ELSE c.monto - c.cp END AS kc,
         CASE WHEN c.pagada THEN 0.00 ELSE c.interes - c.ip - c.ib END AS ki,
         CASE WHEN c.pagada THEN 0.00
              ELSE c.mdev + CASE WHEN c.fecha < @D THEN round((c.monto - c.cp) * c.tm * greatest(@D - c.fmor, 0), 2)
                                 ELSE 0.00 END END AS km,
         CASE WHEN NOT c.pagada AND c.fecha < @D THEN greatest(c.cuota - c.gp, 0.00) ELSE 0.00 END AS kg
    FROM cuotas c),
porprestamo AS (
  SELECT d.prestamoid, coalesce(sum(d.cp), 0.00) AS capitalpagado, coalesce(sum(d.kc), 0.00) AS saldocapital,
         coalesce(sum(d.kc) FILTER (WHERE NOT d.vencida), 0.00) AS capitalvigente,
         coalesce(sum(d.kc) FILTER (WHERE d.vencida), 0.00) AS capitalvencido,
         coalesce(sum(d.ki) FILTER (WHERE d.vencida), 0.00) AS interesvencido,
         coalesce(sum(d.km) FILTER (WHERE d.vencida), 0.00) AS moratorio,
         coalesce(sum(greatest(round((d.gp + d.kg + d.mp + d.km + d.ip + d.ki) * d.t, 2) - d.vp, 0))
                    FILTER (WHERE d.vencida), 0.00) AS ivavencido,
         coalesce(sum(greatest(round((d.gp + d.mp + d.km + d.ip + d.ki) * d.t, 2) - d.vp, 0))
                    FILTER (WHERE d.vencida), 0.00) AS ivasincuota,
         coalesce(sum(d.kg) FILTER (WHERE d.vencida), 0.00) AS gastocobranza,
         coalesce(sum(greatest(CASE WHEN @D >= d.fecha THEN d.interes
                                    WHEN @D <= coalesce(d.anterior, d.fechaentrega) THEN 0
                                    ELSE round(d.interes * (@D - coalesce(d.anterior, d.fechaentrega))
                                               / (d.fecha - coalesce(d.anterior, d.fechaentrega)), 2) END
                               - d.ip - d.ib, 0.00)) FILTER (WHERE d.corriente), 0.00) AS interesdevengado,
         coalesce(@D - min(d.fecha) FILTER (WHERE d.vencida), 0) AS dias,
         count(*) FILTER (WHERE d.vencida) AS vencidas,
         count(*) FILTER (WHERE d.fecha <= @D) AS exigibles,
         min(d.fecha) FILTER (WHERE NOT d.pagada) AS fechaexigible
    FROM adeudo d GROUP BY d.prestamoid),
ultimos AS (
  SELECT g.prestamoid, max(g.fecha) AS fecha FROM pagos g WHERE g.fecha <= @D GROUP BY g.prestamoid),
filas AS (
  SELECT x.prestamoid, q.capitalpagado, q.saldocapital, q.capitalvigente, q.capitalvencido, q.interesvencido,
         q.moratorio, q.ivavencido, q.ivasincuota, q.gastocobranza, q.interesdevengado, q.dias, q.vencidas,
         q.exigibles,
         q.fechaexigible, p.sucursalid, p.clienteid, p.noprestamo, p.producto, pa.clasificacion, p.monto,
         p.fechaentrega, p.fechavencimiento, p.noamortizaciones, p.periododias, p.garantialiquida,
         p.prestamoorigenid <> 0 AND p.tipoorigen = 2 AS reestructurado,
         p.creditorelacionado <> 0
           OR p.clienteid IN (SELECT r.clienteid FROM relacionado r WHERE r.activo = 1 AND r.clienteid <> 0)
           AS relacionado,
         p.estatus = 6 AND coalesce(p.fechacastigo, @D) <= @D AS castigado,
         coalesce(cl.clave::text, '') AS clave,
         coalesce(CASE WHEN cl.personaid = 2 AND btrim(cl.razonsocial) <> '' THEN btrim(cl.razonsocial)
                       ELSE btrim(regexp_replace(cl.paterno || ' ' || cl.materno || ' ' || cl.nombre, '\s+', ' ', 'g'))
                  END, '') AS nombre,
         u.fecha AS fechaultimoabono
    FROM prestamos x
    JOIN prestamo p ON p.prestamoid = x.prestamoid
    JOIN productoa pa ON pa.clave = p.producto
    LEFT JOIN porprestamo q ON q.prestamoid = x.prestamoid
    LEFT JOIN ultimos u ON u.prestamoid = x.prestamoid
    LEFT JOIN cliente cl ON cl.clienteid = p.clienteid),
posicion AS (
  SELECT f.prestamoid, f.sucursalid, f.clienteid, f.clave, f.nombre, f.noprestamo::text AS noprestamo,
         f.producto::text AS producto, f.clasificacion, f.monto, f.fechaentrega, f.fechavencimiento,
         f.noamortizaciones, f.periododias, coalesce(f.capitalpagado, 0.00) AS capitalpagado,
         coalesce(f.saldocapital, 0.00) AS saldocapital, coalesce(f.capitalvigente, 0.00) AS capitalvigente,
         coalesce(f.capitalvencido, 0.00) AS capitalvencido, coalesce(f.interesvencido, 0.00) AS interesvencido,
         coalesce(f.moratorio, 0.00) AS moratorio, coalesce(f.ivavencido, 0.00) AS ivavencido,
         coalesce(f.gastocobranza, 0.00) AS gastocobranza,
         coalesce(f.capitalvencido + f.interesvencido + f.moratorio + f.ivavencido + f.gastocobranza, 0.00)
           AS totalvencido,
         coalesce(f.interesdevengado, 0.00) AS interesdevengado, coalesce(f.dias, 0)::integer AS dias,
         coalesce(f.vencidas, 0)::integer AS vencidas, coalesce(f.exigibles, 0)::integer AS cuotasexigibles,
         f.fechaexigible, f.fechaultimoabono, f.reestructurado, f.relacionado, f.castigado,
         CASE WHEN f.castigado THEN 'CASTIGADO' WHEN coalesce(f.dias, 0) > 90 THEN 'VENCIDO' ELSE 'VIGENTE' END
           AS estatus,
         f.garantialiquida, coalesce(f.ivasincuota, 0.00) AS ivasincuota,
         coalesce(f.capitalvencido + f.interesvencido + f.moratorio + f.ivasincuota, 0.00) AS montovencido
    FROM filas f)
)";

// The position at a date, the CTEs of kPosicion, for a branch ("0": every
// branch) and a date 'yyyy-mm-dd'; of the loans of one credit
// classification when `clasificacion` is not 0.
std::string Posicion(const std::string& sucursal, const std::string& fecha, int clasificacion = 0) {
  // Each condition starts with AND because it lands after the first test of a WHERE. The text ends
  // after the CTE posicion without a comma: a caller adds one to go on with more CTEs, or goes
  // straight to a SELECT. Only the marks of kPosicion are filled here, so an @D appended later
  // needs its own Pon. Inside, an instalment touched by a standing payment after the date
  // (tocadas) is rebuilt from its payments up to the date and counts as unpaid; an untouched one
  // takes its stored columns.
  return Pon(kPosicion, {{"@R", sucursal == "0" ? "" : "AND p.sucursalid = " + sucursal},
                         {"@C", clasificacion == 0 ? "" : "AND pa.clasificacion = " + std::to_string(clasificacion)},
                         {"@D", "DATE '" + fecha + "'"}});
}

// The loans 1 to 30 days late, numbered by member key and loan, with what
// they owe overdue without the collection fee and its IVA (montovencido),
// and their TOTAL; a loan written off by the date is out of the portfolio
// and of its buckets.
std::string PlanoImpago(const MuestraCartera& m) {
  // The days run from the oldest unpaid instalment due strictly before the date. At 2024-05-31,
  // one due on 2024-05-01 gives 30 and is in, one due on 2024-04-30 gives 31 and is out, and one
  // due that same day gives 0. The IVA is worked out again without the pending fee: at 16%,
  // overdue interest of 100 and a fee of 50 give 24.00 in ivavencido but 16.00 in ivasincuota, the
  // one used in montovencido. HAVING drops the TOTAL of an empty bucket, and its NULL number sorts
  // it last.
  return Posicion(m.sucursal, m.fecha) + R"(,
cubeta AS (
  SELECT c.prestamoid, c.clave, c.nombre, c.noprestamo, c.dias, c.montovencido AS monto
    FROM posicion c
   WHERE c.dias BETWEEN 1 AND 30 AND NOT c.castigado)
SELECT (row_number() OVER (ORDER BY f.clave, f.noprestamo, f.prestamoid))::integer, f.clave, f.nombre, f.monto,
       f.noprestamo, f.dias
  FROM cubeta f
UNION ALL
SELECT NULL, '', 'TOTAL', sum(f.monto), '', NULL FROM cubeta f HAVING count(*) > 0
ORDER BY 1 NULLS LAST)";
}

// Every loan with its capital balance, its last payment (date and total)
// and its situation, by member key and loan.
std::string PlanoSaldosEstatus(const MuestraCartera& m) {
  // The CTE pagos leaves out both a reversal and the payment it reverses, so neither can be the
  // last one. DISTINCT ON keeps one payment per loan: the latest date, then the highest abonoid,
  // while the LEFT JOIN keeps loans never paid. Written-off loans stay in this list as CASTIGADO,
  // which is tested before the days; otherwise 90 days is still VIGENTE and 91 is VENCIDO. The @D
  // in ultimo is left in the text for ParesCartera to fill.
  return Posicion(m.sucursal, m.fecha) + R"(,
ultimo AS (
  SELECT DISTINCT ON (g.prestamoid) g.prestamoid, b.total
    FROM pagos g JOIN abono b ON b.abonoid = g.abonoid
   WHERE g.fecha <= @D
   ORDER BY g.prestamoid, g.fecha DESC, g.abonoid DESC)
SELECT c.clave, c.nombre, c.noprestamo, c.fechaentrega,
       CASE WHEN c.fechavencimiento > DATE '1900-01-01' THEN c.fechavencimiento END,
       c.monto, c.saldocapital, c.fechaultimoabono, u.total, c.estatus
  FROM posicion c LEFT JOIN ultimo u ON u.prestamoid = c.prestamoid
 ORDER BY c.clave, c.prestamoid)";
}

// Every instalment that owes something, current or late, of the loans not
// written off by the date.
std::string PlanoSaldosCartera(const MuestraCartera& m) {
  // Reads adeudo, not posicion, because it needs a row per instalment. Capital and interest each
  // go to the current or the overdue column, never both, so the last column is simply kc + ki +
  // km. The late charge km adds to what was already accrued the unpaid capital times the daily
  // rate times the days since fmor: a monthly rate of 6 is 0.002 a day, so 1,000 over 10 days adds
  // 20.00. The outer Pon fills the @D of the appended part, so the caller has nothing left to
  // replace.
  return Pon(Posicion(m.sucursal, m.fecha) + R"(
SELECT cl.clave::text,
       CASE WHEN cl.personaid = 2 AND btrim(coalesce(cl.razonsocial, '')) <> '' THEN btrim(cl.razonsocial)
            ELSE btrim(regexp_replace(coalesce(cl.paterno, '') || ' ' || coalesce(cl.materno, '') || ' '
                                      || coalesce(cl.nombre, ''), '\s+', ' ', 'g')) END,
       p.noprestamo::text, coalesce(pa.descripcion::text, p.producto::text), d.fecha, d.numero,
       CASE WHEN d.vencida THEN 0.00 ELSE d.kc END, CASE WHEN d.vencida THEN d.kc ELSE 0.00 END,
       CASE WHEN d.vencida THEN 0.00 ELSE d.ki END, CASE WHEN d.vencida THEN d.ki ELSE 0.00 END,
       d.km, d.kc + d.ki + d.km
  FROM adeudo d
  JOIN prestamo p ON p.prestamoid = d.prestamoid
  JOIN cliente cl ON cl.clienteid = p.clienteid
  LEFT JOIN productoa pa ON pa.clave = p.producto
 WHERE NOT d.pagada AND d.kc + d.ki + d.km > 0
   AND NOT (p.estatus = 6 AND coalesce(p.fechacastigo, @D) <= @D)
 ORDER BY cl.clave, p.prestamoid, d.numero)",
             {{"@D", "DATE '" + m.fecha + "'"}});
}

// The state of the portfolio by days late at the month's end and at the
// end of the month before: the position at both dates, summed by range,
// without the loans written off by each date (they left the portfolio).
std::string PlanoEstadoCartera(const MuestraCartera& m, const std::string& anterior) {
  // Each call returns a parenthesised SELECT with its own WITH, so the two positions can use the
  // same CTE names in one statement. The ranges are the left side of the join, and the write-off
  // test stands in its ON: in a WHERE it would remove the ranges that have no loans. Counting
  // prestamoid rather than rows gives those ranges 0.
  auto rangos = [](const std::string& cual, const std::string& posicion) {
    // The interest is the unpaid part of overdue instalments plus the accrued part of the current
    // one, which grows evenly by day: 300 over a 30-day period is 100.00 after 10 days, less what
    // was paid or forgiven and never below zero. It falls in balance for a VIGENTE loan and in
    // orden_ for the others. With capital of 1,000 and interest of 50, a loan 90 days late has a
    // saldo of 1,050; at 91 days its saldo is 1,000 and the 50 moves to orden_.
    return "(" + posicion + R"(
SELECT )" + cual + R"( AS cual, g.orden, g.etiqueta, count(c.prestamoid) AS n,
       coalesce(sum(c.saldocapital), 0.00) AS capital,
       coalesce(sum(c.interesvencido + c.interesdevengado) FILTER (WHERE c.estatus = 'VIGENTE'), 0.00) AS balance,
       coalesce(sum(c.saldocapital + CASE WHEN c.estatus = 'VIGENTE' THEN c.interesvencido + c.interesdevengado
                                          ELSE 0.00 END), 0.00) AS saldo,
       coalesce(sum(c.interesvencido + c.interesdevengado) FILTER (WHERE c.estatus <> 'VIGENTE'), 0.00) AS orden_
  FROM (VALUES (1, '0', 0, 0), (2, '1 A 30', 1, 30), (3, '31 A 90', 31, 90), (4, '91 A 180', 91, 180),
               (5, 'MAS DE 180', 181, 2147483647)) g(orden, etiqueta, desde, hasta)
  LEFT JOIN posicion c ON greatest(c.dias, 0) BETWEEN g.desde AND g.hasta AND c.estatus <> 'CASTIGADO'
 GROUP BY g.orden, g.etiqueta))";
  };
  // cual tells the dates apart: 0 is the month before, 1 the report's month. Row 6 adds up the
  // five ranges of each date, and conpct divides each row by the total of its own date, so 250 of
  // 1,000 gives 25.00; a zero total gives 0.00 instead of a division error. The final self join
  // puts both dates on one line. Since the ranges are fixed, an empty portfolio still returns all
  // six lines.
  return "WITH porrango AS (" + rangos("0", Posicion(m.sucursal, anterior)) + " UNION ALL " +
         rangos("1", Posicion(m.sucursal, m.fecha)) + R"(),
filas AS (
  SELECT p.orden, p.etiqueta, p.cual, p.n, p.capital, p.balance, p.saldo, p.orden_ FROM porrango p
  UNION ALL
  SELECT 6, 'TOTAL', p.cual, sum(p.n), sum(p.capital), sum(p.balance), sum(p.saldo), sum(p.orden_)
    FROM porrango p GROUP BY p.cual),
conpct AS (
  SELECT f.*, CASE WHEN t.saldo = 0 THEN 0.00 ELSE round(f.saldo * 100 / t.saldo, 2) END AS pct
    FROM filas f JOIN filas t ON t.orden = 6 AND t.cual = f.cual)
SELECT a.etiqueta, a.n::text, b.n::text, round(a.capital, 2)::text, round(b.capital, 2)::text,
       round(a.balance, 2)::text, round(b.balance, 2)::text, round(a.saldo, 2)::text, round(b.saldo, 2)::text,
       to_char(a.pct, 'FM9999990.00'), to_char(b.pct, 'FM9999990.00'), round(a.orden_, 2)::text,
       round(b.orden_, 2)::text
  FROM conpct a JOIN conpct b ON b.orden = a.orden AND b.cual = 1
 WHERE a.cual = 0
 ORDER BY a.orden)";
}

// A reserve sheet of one credit classification (1 commercial, 2 consumer,
// 3 housing): the position of that classification's loans, without those
// written off by the date (they reserve nothing and are not counted); each
// loan's subject amount, what its liquid guarantee covers (and, on a
// commercial loan, three quarters of its mortgages' value) and the
// percentages of its band, summed by band of the reserve table, then the
// TOTAL. The commercial sheet has the mortgages' column after the subject
// amount.
std::string PlanoReserva(const MuestraCartera& m, int tipo) {
  const bool comercial = tipo == 1;
  // Both forms define pos with the same columns, so the rest of the query serves every sheet; the
  // form without mortgages puts 0.00 in hip. Mortgages are added up per loan before the join, or a
  // loan with two of them would count twice. valorcomercial is used unless it is 0, and then
  // valor: 400,000 counts as 300,000.00. Each form ends in a comma because more CTEs follow.
  const std::string prestamos = comercial ? R"(,
hipotecas AS (
  SELECT g.prestamoid, sum(CASE WHEN g.valorcomercial <> 0 THEN g.valorcomercial ELSE g.valor END) AS valor
    FROM prestamos x JOIN garantia g ON g.prestamoid = x.prestamoid
   WHERE g.tipogarantiaid = 1
   GROUP BY g.prestamoid),
pos AS (
  SELECT c.prestamoid, c.dias, c.saldocapital + c.interesvencido + c.interesdevengado AS sujeto,
         greatest(c.garantialiquida, 0) AS liquida, round(greatest(coalesce(h.valor, 0), 0) * 0.75, 2) AS hip
    FROM posicion c LEFT JOIN hipotecas h ON h.prestamoid = c.prestamoid
   WHERE c.estatus <> 'CASTIGADO'),)"
                                          : R"(,
pos AS (
  SELECT c.prestamoid, c.dias, c.saldocapital + c.interesvencido + c.interesdevengado AS sujeto,
         greatest(c.garantialiquida, 0) AS liquida, 0.00 AS hip
    FROM posicion c WHERE c.estatus <> 'CASTIGADO'),)";
  // Take a subject amount of 1,000, liquid guarantee of 200 and hip of 300: covered is 500, split
  // into 200 of deposits and 300 of mortgages, and 500 is uncovered. In a band of 1% and 10% the
  // reserve is 5.00 + 50.00 = 55.00. If bands overlap, the LATERAL takes the one with the highest
  // diasdesde. A loan outside every band has no line but still enters the TOTAL, which reads
  // prestamos2 directly. @H carries its own trailing comma, so the column vanishes cleanly from
  // the other sheets.
  return Posicion(m.sucursal, m.fecha, tipo) + prestamos +
         Pon(R"(
montos AS (
  SELECT x.*, greatest(x.sujeto, 0) AS adeudo, least(greatest(x.sujeto, 0), x.liquida + x.hip) AS cubierto
    FROM pos x),
prestamos2 AS (
  SELECT e.diasdesde AS banda, x.sujeto, least(x.liquida, x.sujeto) AS depositos,
         x.cubierto - least(x.liquida, x.sujeto) AS hipotecarias, x.cubierto, x.adeudo - x.cubierto AS descubierto,
         round(x.cubierto * coalesce(e.pctcubierto, 0) / 100, 2) AS partecubierta,
         round((x.adeudo - x.cubierto) * coalesce(e.pctdescubierto, 0) / 100, 2) AS partedescubierta
    FROM montos x
    LEFT JOIN LATERAL (SELECT b.pctcubierto, b.pctdescubierto, b.diasdesde FROM eprcporcentaje b
                        WHERE b.tipo = @T AND b.diasdesde <= x.dias AND x.dias <= b.diashasta
                        ORDER BY b.diasdesde DESC LIMIT 1) e ON true),
bandas AS (
  SELECT b.diasdesde, b.pctdescubierto,
         CASE WHEN b.diasdesde > 0 AND b.diasdesde = max(b.diasdesde) OVER () THEN 'MAS DE ' || (b.diasdesde - 1)
              WHEN b.diasdesde = b.diashasta THEN b.diasdesde::text
              ELSE b.diasdesde || ' A ' || b.diashasta END AS dias
    FROM eprcporcentaje b WHERE b.tipo = @T),
hoja AS (
  SELECT b.diasdesde AS orden, b.dias, b.pctdescubierto AS pct, coalesce(sum(x.sujeto), 0.00) AS sujeto,
         coalesce(sum(x.hipotecarias), 0.00) AS hipotecarias, coalesce(sum(x.depositos), 0.00) AS depositos,
         coalesce(sum(x.cubierto), 0.00) AS cubierto, coalesce(sum(x.descubierto), 0.00) AS descubierto,
         coalesce(sum(x.partecubierta), 0.00) AS partecubierta,
         coalesce(sum(x.partedescubierta), 0.00) AS partedescubierta,
         coalesce(sum(x.partecubierta + x.partedescubierta), 0.00) AS total
    FROM bandas b LEFT JOIN prestamos2 x ON x.banda = b.diasdesde
   GROUP BY b.diasdesde, b.dias, b.pctdescubierto
  UNION ALL
  SELECT NULL, 'TOTAL', NULL, coalesce(sum(x.sujeto), 0.00), coalesce(sum(x.hipotecarias), 0.00),
         coalesce(sum(x.depositos), 0.00), coalesce(sum(x.cubierto), 0.00), coalesce(sum(x.descubierto), 0.00),
         coalesce(sum(x.partecubierta), 0.00), coalesce(sum(x.partedescubierta), 0.00),
         coalesce(sum(x.partecubierta + x.partedescubierta), 0.00)
    FROM prestamos2 x)
SELECT h.dias, coalesce(h.pct::text, ''), round(h.sujeto, 2)::text, @H round(h.depositos, 2)::text, '0.00',
       round(h.cubierto, 2)::text, round(h.descubierto, 2)::text, round(h.partecubierta, 2)::text,
       round(h.partedescubierta, 2)::text, round(h.total, 2)::text
  FROM hoja h
 ORDER BY h.orden IS NULL, h.orden)",
             {{"@T", std::to_string(tipo)}, {"@H", comercial ? "round(h.hipotecarias, 2)::text," : ""}});
}

// The accounts of a bureau file at @D: the loans open then (every loan of
// persons or of companies as @M says, a member's loan inside a group loan
// included) and those paid off from the month's first day (@I) to @D, each
// with where it stood and its last payment date's total.
const char* const kCuentasBuro = R"(,
abiertos AS (
  SELECT c.prestamoid, c.sucursalid, c.clienteid, c.clave, c.saldocapital,
         c.saldocapital + c.interesvencido + c.moratorio + c.ivavencido + c.gastocobranza + c.interesdevengado
           AS saldoactual,
         c.totalvencido AS saldovencido, c.interesvencido + c.interesdevengado AS interes, c.dias, c.vencidas,
         c.castigado, c.reestructurado, NULL::date AS fechacierre
    FROM posicion c
    JOIN cliente cl ON cl.clienteid = c.clienteid
   WHERE (cl.personaid = 2) = @M),
cerrados AS (
  SELECT p.prestamoid, p.sucursalid, p.clienteid, cl.clave::text AS clave, 0.00 AS saldocapital, 0.00 AS saldoactual,
         0.00 AS saldovencido, 0.00 AS interes, 0 AS dias, 0 AS vencidas, false AS castigado,
         p.prestamoorigenid <> 0 AND p.tipoorigen = 2 AS reestructurado, p.fechaliquidacion AS fechacierre
    FROM prestamo p JOIN cliente cl ON cl.clienteid = p.clienteid
   WHERE p.estatus IN (4, 8, 9) AND p.fechaliquidacion BETWEEN @I AND @D AND p.fechaentrega <= @D
     AND (cl.personaid = 2) = @M @R),
cuentas0 AS (SELECT * FROM abiertos UNION ALL SELECT * FROM cerrados),
pagos2 AS (
  SELECT b.prestamoid, b.fecha, b.total
    FROM cuentas0 x JOIN abono b ON b.prestamoid = x.prestamoid
   WHERE b.reversoid = 0 AND b.fecha <= @D
     AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = b.abonoid AND r.reversoid > 0)),
ultimos2 AS (
  SELECT g.prestamoid, g.fecha, sum(g.total) AS monto
    FROM (SELECT h.*, max(h.fecha) OVER (PARTITION BY h.prestamoid) AS ultima FROM pagos2 h) g
   WHERE g.fecha = g.ultima
   GROUP BY g.prestamoid, g.fecha),
cuentas AS (
  SELECT x.prestamoid, x.sucursalid, x.clienteid, x.clave, x.saldocapital, x.saldoactual, x.saldovencido, x.interes,
         x.dias, x.vencidas, CASE WHEN x.dias > 0 THEN @D - x.dias END AS fechaincumplimiento,
         CASE WHEN x.dias > 90 THEN @D - x.dias + 90 END AS fechacarteravencida,
         u.fecha AS fechaultimoabono, coalesce(u.monto, 0.00) AS montoultimoabono, x.fechacierre,
         coalesce(a.total, 0.00) AS montopago, x.castigado, x.reestructurado
    FROM cuentas0 x
    LEFT JOIN ultimos2 u ON u.prestamoid = x.prestamoid
    LEFT JOIN amortizacion a ON a.prestamoid = x.prestamoid AND a.numero = 1)
)";

std::string Cuentas(const MuestraCartera& m, bool moral) {
  const std::string fecha = "DATE '" + m.fecha + "'";
  // UNION ALL cannot repeat a loan: posicion takes paid-off loans only when settled after the
  // date, cerrados only those settled by it. Payments on the last payment day are added up, so 300
  // and 200 on one day give 500. Both default dates are counted back from the days late: at
  // 2024-05-31 with 100 days, the default is 2024-02-21 and the passage to overdue portfolio, 90
  // days later, 2024-05-21; at 90 days or fewer the second is NULL. montopago is the total of
  // instalment number 1. The text ends ready for a SELECT or a comma.
  return Posicion(m.sucursal, m.fecha) +
         Pon(kCuentasBuro, {{"@R", m.sucursal == "0" ? "" : "AND p.sucursalid = " + m.sucursal},
                            {"@M", moral ? "true" : "false"},
                            {"@I", "date_trunc('month', " + fecha + ")::date"},
                            {"@D", fecha}});
}

// The persons' file, layout 14: the 71 fields of each account.
std::string PlanoBuroPersonas(const MuestraCartera& m) {
  // Fields go by position, so the empty ones must stay. A member needs rows in colonia, municipio,
  // localidad and estado, or the inner joins drop the account; nationality and employer may be
  // absent. The CROSS JOIN gives one row per account only while buroparametro holds a single row.
  // The CASE order matters: a restructured loan already closed is RV, not CC. Without meses, the
  // term is worked out from the instalments: 5 of 10 days is 50 / 30.0, rounded to 2, where
  // whole-number division would give 1. The remaining @D is filled by ParesCartera.
  return Cuentas(m, false) + R"(
SELECT fburotexto(bp.claveotorgante), fburotexto(bp.nombreotorgante), fburofecha(@D),
       fburotexto(cl.paterno), fburotexto(cl.materno), '',
       split_part(fburotexto(cl.nombre), ' ', 1),
       btrim(substr(fburotexto(cl.nombre), length(split_part(fburotexto(cl.nombre), ' ', 1)) + 1)),
       fburofecha(cl.fechanacimiento), fburotexto(cl.rfc), '',
       coalesce(na.clavepais::text, ''),
       CASE cl.estadocivilid WHEN 1 THEN 'S' WHEN 2 THEN 'C' WHEN 3 THEN 'D' WHEN 4 THEN 'V' WHEN 5 THEN 'L'
                             WHEN 6 THEN 'E' ELSE '' END,
       CASE cl.sexo WHEN 1 THEN 'F' ELSE 'M' END, '', '',
       fburotexto(cl.calle || ' ' || cl.noext || CASE WHEN btrim(cl.noint) <> '' THEN ' INT ' || cl.noint ELSE '' END),
       fburotexto(cl.entrecalles), fburotexto(co.nombre), fburotexto(mu.nombre), fburotexto(lo.nombre),
       fburotexto(es.clave), CASE WHEN cl.cp > 0 THEN lpad(cl.cp::text, 5, '0') ELSE '' END,
       regexp_replace(CASE WHEN btrim(cl.telefonocasa) <> '' THEN cl.telefonocasa ELSE cl.celular END, '[^0-9]', '', 'g'),
       'MX', fburotexto(em.nombre),
       CASE WHEN em.empresaid IS NULL THEN ''
            ELSE fburotexto(em.calle || ' ' || em.noext
                            || CASE WHEN btrim(em.noint) <> '' THEN ' INT ' || em.noint ELSE '' END) END,
       fburotexto(em.entrecalles), fburotexto(ec.nombre), fburotexto(emu.nombre), fburotexto(emu.nombre),
       fburotexto(ees.clave), CASE WHEN em.cp > 0 THEN lpad(em.cp::text, 5, '0') ELSE '' END,
       regexp_replace(cl.telefonotrabajo, '[^0-9]', '', 'g'),
       fburopesos(cl.ingresomensual), CASE WHEN em.empresaid IS NULL THEN '' ELSE 'MX' END,
       fburotexto(bp.claveotorgante), fburotexto(bp.nombreotorgante),
       fburotexto(p.noprestamo), 'I', 'I', 'PL', 'MX',
       p.noamortizaciones::text, fburofrecuencia(p.periododias), fburofecha(p.fechaentrega),
       CASE WHEN x.fechacierre IS NULL THEN fburopesos(x.montopago) ELSE '0' END,
       fburofecha(x.fechaultimoabono), fburofecha(p.fechaentrega), fburofecha(x.fechacierre),
       fburofecha(@D), fburopesos(p.monto), fburopesos(x.saldoactual), '', fburopesos(x.saldovencido),
       x.vencidas::text, fburomop(x.dias),
       CASE WHEN x.castigado THEN 'UP' WHEN x.reestructurado THEN 'RV' WHEN x.fechacierre IS NOT NULL THEN 'CC'
            ELSE '' END,
       '', '', '',
       fburofecha(x.fechaincumplimiento), fburopesos(x.saldocapital), fburopesos(x.montoultimoabono),
       CASE WHEN p.meses > 0 THEN p.meses ELSE round(p.noamortizaciones * p.periododias / 30.0)::integer END::text,
       fburopesos(p.monto), fburofecha(x.fechacarteravencida), fburopesos(x.interes), fburomop(x.dias), x.dias::text,
       btrim(translate(cl.correoelectronico, E'|\t\r\n', '    '))
  FROM cuentas x
 CROSS JOIN buroparametro bp
  JOIN prestamo p ON p.prestamoid = x.prestamoid
  JOIN cliente cl ON cl.clienteid = x.clienteid
  JOIN colonia co ON co.coloniaid = cl.coloniaid
  JOIN municipio mu ON mu.municipioid = cl.municipioid
  JOIN localidad lo ON lo.localidadid = cl.localidadid
  JOIN estado es ON es.estadoid = cl.estadoid
  LEFT JOIN nacionalidad na ON na.nacionalidadid = cl.nacionalidadid
  LEFT JOIN empresa em ON em.empresaid = cl.empresaid
  LEFT JOIN colonia ec ON ec.coloniaid = em.coloniaid
  LEFT JOIN municipio emu ON emu.municipioid = em.municipioid
  LEFT JOIN estado ees ON ees.estadoid = em.estadoid
 ORDER BY x.sucursalid, cl.clave, x.prestamoid)";
}

// The companies' file, fifth layout: a row per account and guarantor, its
// groups' fields in order, and the closing with the number of companies and
// the sum of the accounts' whole balances.
std::string PlanoBuroMorales(const MuestraCartera& m) {
  // Accounts are numbered and totalled before guarantors are joined, because that join repeats an
  // account: one of 5,000 pesos with two guarantors gives two rows, yet cantidad stays 5,000. A
  // company with several accounts counts once in companias. The LEFT JOIN keeps an account with no
  // guarantor, with its AV fields empty. The closing figures are repeated on every row, so with no
  // accounts there is no row at all. n keeps the guarantors of an account together in the output.
  // No mark remains in the appended part.
  return Cuentas(m, true) + R"(,
numeradas AS (
  SELECT x.*, row_number() OVER (ORDER BY x.sucursalid, cl.clave, x.prestamoid) AS k,
         fburopesos(x.saldoactual)::bigint AS pesos
    FROM cuentas x JOIN cliente cl ON cl.clienteid = x.clienteid),
cierre AS (
  SELECT count(DISTINCT c.clienteid)::text AS companias, coalesce(sum(c.pesos), 0)::text AS cantidad
    FROM numeradas c),
renglones AS (
  SELECT x.*, a.avalid, a.rfc AS avrfc, fburotexto(a.nombre) AS avnombre, a.paterno AS avpaterno,
         a.materno AS avmaterno, a.calle || ' ' || a.noext AS avcalle, a.entrecalles AS aventrecalles, a.cp AS avcp,
         a.telefonocasa AS avtelefono, aco.nombre AS avcolonia, amu.nombre AS avmunicipio, aes.clave AS avestado,
         row_number() OVER (ORDER BY x.k, a.avalid) AS n
    FROM numeradas x
    LEFT JOIN aval a ON a.prestamoid = x.prestamoid
    LEFT JOIN colonia aco ON aco.coloniaid = a.coloniaid
    LEFT JOIN municipio amu ON amu.municipioid = a.municipioid
    LEFT JOIN estado aes ON aes.estadoid = a.estadoid)
SELECT 'EM', fburotexto(cl.rfc), '', '', fburotexto(cl.razonsocial), '', '', '', '', 'MX', '', '', '', '',
       fburotexto(cl.calle || ' ' || cl.noext), fburotexto(cl.entrecalles), fburotexto(co.nombre),
       fburotexto(mu.nombre), fburotexto(lo.nombre), fburotexto(es.clave),
       CASE WHEN cl.cp > 0 THEN lpad(cl.cp::text, 5, '0') ELSE '' END, fburotexto(cl.telefonocasa),
       '', '', '1', '', 'MX', '',
       'AC', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',
       'CR', fburotexto(cl.rfc), '1', fburotexto(p.noprestamo),
       CASE WHEN p.tipoorigen IN (1, 2) THEN fburotexto(o.noprestamo) ELSE '' END,
       coalesce(to_char(p.fechaentrega, 'YYYYMMDD'), ''), (p.fechavencimiento - p.fechaentrega)::text,
       fburotexto(p.producto), fburopesos(p.monto), '001', p.noamortizaciones::text, p.periododias::text,
       fburopesos(f.montopago), coalesce(to_char(f.fechaultimoabono, 'YYYYMMDD'), ''),
       CASE WHEN f.reestructurado THEN to_char(p.fechaentrega, 'YYYYMMDD') ELSE '' END,
       CASE WHEN f.fechacierre IS NOT NULL THEN fburopesos(f.montoultimoabono) ELSE '' END,
       coalesce(to_char(f.fechacierre, 'YYYYMMDD'), ''), '', '',
       CASE WHEN f.castigado THEN f.pesos::text ELSE '' END,
       CASE WHEN f.castigado THEN 'UP' WHEN f.fechacierre IS NOT NULL THEN 'CC' ELSE '' END, '',
       coalesce(to_char(f.fechaincumplimiento, 'YYYYMMDD'), ''), fburopesos(f.saldocapital), fburopesos(p.monto),
       coalesce(to_char(f.fechacarteravencida, 'YYYYMMDD'), ''),
       'DE', fburotexto(cl.rfc), fburotexto(p.noprestamo), f.dias::text, f.pesos::text, fburopesos(f.interes),
       'AV', fburotexto(f.avrfc), '', '', '', split_part(f.avnombre, ' ', 1),
       regexp_replace(f.avnombre, '^[^ ]* ?', ''), fburotexto(f.avpaterno), fburotexto(f.avmaterno),
       fburotexto(f.avcalle), fburotexto(f.aventrecalles), fburotexto(f.avcolonia), fburotexto(f.avmunicipio),
       fburotexto(f.avmunicipio), fburotexto(f.avestado), CASE WHEN f.avcp > 0 THEN lpad(f.avcp::text, 5, '0') ELSE '' END,
       fburotexto(f.avtelefono), '', '', CASE WHEN f.avalid IS NULL THEN '' ELSE '2' END, '',
       CASE WHEN f.avalid IS NULL THEN '' ELSE 'MX' END,
       'TS', z.companias, z.cantidad
  FROM renglones f
 CROSS JOIN cierre z
  JOIN prestamo p ON p.prestamoid = f.prestamoid
  LEFT JOIN prestamo o ON o.prestamoid = p.prestamoorigenid AND p.prestamoorigenid <> 0
  JOIN cliente cl ON cl.clienteid = f.clienteid
  JOIN colonia co ON co.coloniaid = cl.coloniaid
  JOIN municipio mu ON mu.municipioid = cl.municipioid
  JOIN localidad lo ON lo.localidadid = cl.localidadid
  JOIN estado es ON es.estadoid = cl.estadoid
 ORDER BY f.n)";
}

}  // namespace

MuestraCartera EligeMuestraCartera(PGconn* c) {
  MuestraCartera m;
  // Takes the branch with the most loans in states 3 and 6, and the lowest sucursalid on a tie, so
  // the choice is repeatable on the same data. At least one such loan must exist: Valor gives ""
  // for no row, and the branch is written straight into the SQL.
  m.sucursal = Valor(c, "select sucursalid from prestamo where estatus in (3, 6) group by 1 order by count(*) desc, 1 "
                        "limit 1");
  // The last day of the month before the server's current date: any day of June 2024 gives
  // 2024-05-31.
  m.fecha = Valor(c, "select (date_trunc('month', current_date) - interval '1 day')::date::text");
  // Year and month are taken from the cut-off itself, so calls by month and calls by date speak of
  // the same month.
  m.anio = Valor(c, "select extract(year from date '" + m.fecha + "')::int");
  m.mes = Valor(c, "select extract(month from date '" + m.fecha + "')::int");
  return m;
}

std::vector<Par> ParesCartera(PGconn* c, const MuestraCartera& m) {
  const std::string d = "DATE '" + m.fecha + "'";
  // Stepping back from the first day of the cut-off's month gives the previous month's end
  // whatever its length: 2024-03-31 gives 2024-02-29.
  const std::string anterior = Valor(c, "select (date_trunc('month', " + d + ") - interval '1 day')::date::text");
  const std::string sucursalFecha = "(" + m.sucursal + ", '" + m.fecha + "');";
  // The hand-written side uses m.fecha while these calls get only year and month, so a caller's
  // own sample must have as its date the last day of that month. Otherwise the pair would compare
  // different cut-offs.
  const std::string sucursalMes = "(" + m.sucursal + ", " + m.anio + ", " + m.mes + ");";
  std::vector<Par> pares;
  pares.push_back({"Cartera en impago 1 a 30", {"select * from rcartimpago30" + sucursalFecha}, {PlanoImpago(m)}});
  pares.push_back({"Estado de la cartera", {"select * from restadocartera" + sucursalMes},
                   {PlanoEstadoCartera(m, anterior)}});
  // The outer Pon is needed because PlanoSaldosEstatus appends an @D after Posicion has filled its
  // own marks; unfilled, it would reach the server as invalid SQL.
  pares.push_back({"Saldos por estatus",
                   {"select * from rsaldosprestamos2(" + m.sucursal + ", '" + m.fecha + "', '<TODOS>',0 );"},
                   {Pon(PlanoSaldosEstatus(m), {{"@D", d}})}});
  pares.push_back({"Saldos de cartera", {"select * from rsaldoscartera" + sucursalFecha}, {PlanoSaldosCartera(m)}});
  // The number chooses both the loans' classification and the rows of the reserve table, so in
  // these three pairs it must agree with the function called.
  pares.push_back({"Reserva EPRC comercial", {"select * from reprccomercio" + sucursalMes}, {PlanoReserva(m, 1)}});
  pares.push_back({"Reserva EPRC consumo", {"select * from reprcconsumo" + sucursalMes}, {PlanoReserva(m, 2)}});
  pares.push_back({"Reserva EPRC vivienda", {"select * from reprcvivienda" + sucursalMes}, {PlanoReserva(m, 3)}});
  // Like the balances by status, this text still has @D in its final SELECT; the companies' file
  // below has none, so it goes without Pon.
  pares.push_back({"Buro personas V14", {"select * from rburofv14(" + m.sucursal + ", '" + m.fecha + "');"},
                   {Pon(PlanoBuroPersonas(m), {{"@D", d}})}});
  pares.push_back({"Buro morales V5", {"select * from rburomv5(" + m.sucursal + ", '" + m.fecha + "');"},
                   {PlanoBuroMorales(m)}});
  // Each report ages a whole branch's portfolio at the date.
  for (Par& p : pares) p.completo = true;
  return pares;
}

// For callers that don't need the sample itself; it is picked again on each call, so the pairs
// follow the data and the date of that moment.
std::vector<Par> ParesCartera(PGconn* c) { return ParesCartera(c, EligeMuestraCartera(c)); }
